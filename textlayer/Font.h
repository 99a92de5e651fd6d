#pragma once
// The text font: a requested font name matched to an installed font file and
// opened with FreeType, serving advance widths and the face.

#include "textlayer/Types.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvanta {
namespace TDL {

class Font {
public:
    using Ptr = std::shared_ptr<Font>;
    using ConstPtr = std::shared_ptr<const Font>;

    // One installed font file, and its score in the latest match.
    struct FontRecord {
        std::string m_PSName;
        std::string m_FullName;                // the name words joined by single spaces
        std::vector<std::string> m_Components; // the name words
        std::wstring m_Path;
        int32 m_MatchedCount = 0;   // name words found in the requested name
        int32 m_UnmatchedCount = 0; // words after the leading one that were not found
        bool m_IsCandidate = false; // the leading word was found
    };

    // The index of installed fonts: one per process, built on first use from
    // the font folders in a sorted, deterministic order.
    class FontCollector {
    public:
        using Ptr = std::shared_ptr<FontCollector>;

        FontCollector();
        ~FontCollector();
        FontCollector(const FontCollector&) = delete;
        FontCollector& operator=(const FontCollector&) = delete;

        static Ptr Instance();

        // The system's font folders: /usr/share/fonts, /usr/local/share/fonts,
        // ~/.local/share/fonts and ~/.fonts, in this order.
        static std::vector<std::wstring> GetDefaultFontFolders();
        // Replaces the folders that later indexes are built from (the
        // application adds its data directory's "Fonts" folder; tests pin
        // their own). Drops the current index; fonts already made keep theirs.
        static void SetFontFolders(const std::vector<std::wstring>& folders);
        static std::vector<std::wstring> GetFontFolders();

        bool InitFontRecord(FontRecord& record, const std::wstring& path);
        static bool TryToSetUnicodeCharMap(FT_Face const& face);
        static void SplitPSNameComponents(FontRecord& record);
        static bool IsExactMatch(FontRecord record, std::string name, const char* ignorable1, const char* ignorable2,
                                 const char* ignorable3, const char* ignorable4);
        static void IsMatched(const std::string& fontName, FontRecord& record);

        const std::vector<FontRecord>& GetRecords() const { return m_Records; }
        const std::map<std::string, FontRecord>& GetFallbackFonts() const { return m_FallbackFonts; }

    private:
        friend class Font;

        std::vector<FontRecord> m_Records;
        std::map<std::string, FontRecord> m_FallbackFonts;
        FT_Library m_Library = nullptr;

        static std::mutex m_Lock;
        static Ptr m_Instance;
    };

    // Throws ERR_WRONG_PARAM for an empty name or a negative size, ERR_UNKNOWN
    // when no usable font is installed, ERR_INCONSISTENCY for a font without
    // a Unicode char map; a file reading error passes through.
    Font(const std::string& fontName, Point fontSize);
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Advance width of one UTF-16 code unit in ems; the face's maximum
    // advance for a unit the font has no glyph for. Never throws.
    double GetWidth(unsigned short codeUnit) const;
    Point GetFontSize() const { return m_FontSize; }
    FT_Face GetFace() const { return m_Face; }
    std::string GetMatchedFontName() const { return m_MatchedFontName; }
    std::string GetFontName() const { return m_FontName; }
    std::wstring GetFontPath() const { return m_FontPath; }

    // Normalises the name, scores the index and falls back; an empty path
    // afterwards means that no font was found. Returns true.
    bool GetSystemFontMatch(std::string fontName, std::string& matchedName, std::wstring& fontPath) const;
    bool MatchFontRecords(std::vector<FontRecord>& records, std::string fontName, std::string& matchedName,
                          std::wstring& fontPath) const;

    // The name the index is searched for: the fixed normalisations of
    // requested names, then the aliases to the metric-compatible fonts that
    // Linux has in place of the standard PDF and Windows fonts.
    static std::string NormalizeFontName(const std::string& fontName);
    // Only the aliases; `forExactTest` leaves out the added "Regular".
    static std::string ApplyFontAlias(const std::string& fontName, bool forExactTest);

private:
    std::string m_FontName;
    std::string m_MatchedFontName;
    std::wstring m_FontPath;
    Point m_FontSize;
    FT_Library m_Library = nullptr;
    std::unique_ptr<unsigned char[]> m_FontData;
    FT_Face m_Face = nullptr;
    FontCollector::Ptr m_Collector;
    // Widths by code unit, measured on first use (NaN: not measured yet).
    mutable std::vector<double> m_WidthCache;
};

} // namespace TDL
} // namespace Corvanta
