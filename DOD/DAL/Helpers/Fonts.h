#pragma once
// The fonts of a document and the index of the fonts installed on the
// machine.
//
// `Fonts::FontCollector` is the process-wide index of the font folders
// (/usr/share/fonts, /usr/local/share/fonts, ~/.local/share/fonts, ~/.fonts,
// or the folders named by the environment variable CORVANTA_FONT_DIRS,
// separated by ":"), then the "Fonts" folder of every data directory, each
// in sorted path order so that the same fonts give the same index on every
// machine. Every face of a font file is one record (a collection's faces
// keep their index), named by the words of its PostScript name. Alongside, a
// table of well-known families (Arial, Times New Roman, Courier New, ...)
// that falls back on metric-compatible fonts where the family itself is not
// installed (Liberation Sans, Serif and Mono, Nimbus Sans Narrow, Standard
// Symbols PS, DejaVu Sans). The conversion engine's common fonts take their
// stand-ins from this one table.
//
// Nothing is read before a font is first needed: starting the layer or
// opening a document touches no font folder. The index is then taken from
// the user's index cache (FontIndexCache) while its folders are unchanged,
// and only otherwise made by opening every font file, after which the cache
// is rewritten. Either way it is the same index in the same order.
//
// The index is made under a process-wide lock and read-only afterwards; the
// last stop of the layer forgets it (with the data directories it was made
// of).

#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/DAL/Helpers/CMaps.h"
#include "DOD/DAL/Helpers/FontIndexCache.h"
#include "DOD/Util/FTFace.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

class Fonts {
public:
    // One indexed face.
    struct FontRecord {
        // The name's words joined by single spaces ("Times New Roman PS MT"
        // for TimesNewRomanPSMT).
        std::string m_Name;
        std::vector<std::string> m_Components;
        // The family the font itself names (FreeType's family name: the
        // name other programs list the face under, "DejaVu Sans" for
        // DejaVuSans-Bold); empty when the font names none.
        std::string m_Family;
        Util::U8String m_Path;
        // The face's index within its file (0 unless a collection).
        std::int32_t m_FaceIndex = 0;
    };

    // How well a request matches a record: the weight of the record's words
    // found in the request and of those not found. Kept per matching, so
    // that documents on several threads match at once.
    struct MatchScore {
        std::uint32_t m_Score = 0;
        std::uint32_t m_Unmatched = 0;
    };

    using SystemFontList = std::vector<std::pair<std::string, Util::U8String>>;

    class FontCollector {
    public:
        using Ptr = std::shared_ptr<FontCollector>;

        enum CommonFont {
            CF_ARIAL = 0,
            CF_ARIAL_BOLD = 1,
            CF_ARIAL_ITALIC = 2,
            CF_ARIAL_BOLD_ITALIC = 3,
            CF_ARIAL_NARROW = 4,
            CF_ARIAL_NARROW_BOLD = 5,
            CF_GILL_SANS_CONDENSED = 6,
            CF_TIMES_NEW_ROMAN = 7,
            CF_TIMES_NEW_ROMAN_BOLD = 8,
            CF_TIMES_NEW_ROMAN_ITALIC = 9,
            CF_TIMES_NEW_ROMAN_BOLD_ITALIC = 10,
            CF_COURIER_NEW = 11,
            CF_COURIER_NEW_BOLD = 12,
            CF_COURIER_NEW_ITALIC = 13,
            CF_COURIER_NEW_BOLD_ITALIC = 14,
            CF_ARIAL_NARROW_ITALIC = 15,
            CF_ARIAL_NARROW_BOLD_ITALIC = 16,
            CF_SYMBOL = 17,
            CF_ARIAL_UNICODE_MS = 18,
        };

        // The collector of the process for the current font folders and
        // data directories: kept while they stay the same, else taken from
        // the index cache when it is current, else scanned (and the cache
        // rewritten). A failed scan is thrown and the next call scans again.
        static Ptr Instance();
        // Forgets the collector of the process; the next Instance makes one
        // anew. Collectors handed out stay valid.
        static void Forget();

        // The system font folders the process walks, in order.
        static std::vector<Util::U8String> SystemFontFolders();
        // The "Fonts" folders of the data directories, in order.
        static std::vector<Util::U8String> DataFontFolders();

        // Font files opened by the scans of this process, and the indexes
        // taken from the index cache.
        static std::uint64_t ScannedFiles();
        static std::uint64_t CacheLoads();

        // Scans `systemFolders` (each walked when it exists) and the "Fonts"
        // folder of every data directory. ERR_NOT_INITIALIZED when no font
        // is found; the data directories' errors pass through.
        explicit FontCollector(const std::vector<Util::U8String>& systemFolders);
        // The same with the data directories' folders given (data folders
        // do not index their "ZAPFDING.TTF").
        FontCollector(const std::vector<Util::U8String>& systemFolders, const std::vector<Util::U8String>& dataFolders);
        // The index read from the index cache. ERR_NOT_INITIALIZED when it
        // holds no font.
        explicit FontCollector(const FontIndexCache::Index& index);
        FontCollector(const FontCollector&) = delete;
        FontCollector& operator=(const FontCollector&) = delete;

        // Fills `record` from face `faceIndex` of the font file; false when
        // it gives no usable font (unreadable, no PostScript name, no words).
        bool InitFontRecord(const Util::U8String& path, std::int32_t faceIndex, FontRecord& record) const;
        // Appends the words of the record's m_Name, or else of the
        // PostScript name, to m_Components; true when it then has any.
        static bool SplitPSNameComponents(FontRecord& record, const std::string& psName);
        // Whether the record is exactly `family`, apart from the ignorable
        // words (each may be null). ERR_WRONG_PARAM for an empty family.
        static bool IsExactMatch(const FontRecord& record, const std::string& family, const char* ignore1,
                                 const char* ignore2, const char* ignore3, const char* ignore4);

        // One (name, path) pair per record, in index order.
        void GetSystemFonts(SystemFontList& fonts) const;

        // The installed font that stands in for a PDF font: its family name,
        // path and face index. The standard 14 fonts and their base-35
        // relatives go to the URW base 35 fonts; Arial, Times New Roman and
        // Courier New, by name or reached by style, to the common-font
        // table; other names to the record whose words match best, then by
        // style to the common families; in the end the first record.
        // ZapfDingbats without D050000L takes the data directory's
        // "Fonts/ZAPFDING.TTF" (ERR_MISSING_RESOURCE pushed on the error
        // when that is missing too). ERR_WRONG_PARAM for a null font.
        void GetFontMapping(ADP::Dictionary_FontPtr font, std::string& family, Util::U8String& path,
                            std::int32_t& faceIndex) const;
        // How the words of `record` occur in `request`.
        static MatchScore Compare(const std::string& request, const FontRecord& record);

        const std::vector<FontRecord>& GetRecords() const { return m_Records; }
        const std::map<CommonFont, FontRecord>& GetCommonFonts() const { return m_CommonFonts; }
        // The index as the cache keeps it.
        const FontIndexCache::Index& GetIndex() const { return m_Index; }

    private:
        std::vector<FontRecord> m_Records;
        std::map<CommonFont, FontRecord> m_CommonFonts;
        std::shared_ptr<FreeType::Library> m_Library;
        // The folders asked for and walked; the faces are filled in last.
        FontIndexCache::Index m_Index;

        static Ptr m_Instance;
        static std::mutex m_Lock;

        static bool RecordFromFace(const FreeType::Face& face, FontRecord& record);
        // The record whose name is exactly `name`, or null.
        const FontRecord* FindByName(const std::string& name) const;
        void ScanFolder(const Util::U8String& folder, bool dataFolder);
        // Stamps `folder` and the folders below it (no links followed) and
        // adds their candidate files to `files`.
        void WalkFolder(const Util::U8String& folder, int depth, std::vector<Util::U8String>& files);
        void Finish();
        void FillCommonFonts();
    };

    // The cache of one document: a FreeType library, the CMap registry and
    // the use clock. The collector of the process is asked for only when a
    // font is first needed (ERR_NOT_INITIALIZED there when no font is
    // installed).
    Fonts();
    virtual ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The font object of a font dictionary, built on its first request with
    // its installed substitute: the same dictionary object gives the same
    // font. Before a new font is built, a cache of kCacheSize or more fonts
    // drops the one used longest ago that nobody else holds. The matching's
    // and the font constructors' errors pass through and add nothing.
    BasicFont::Ptr CacheFont(ADP::Dictionary_FontPtr font);

    // Drops the cached font of the dictionary when only the cache holds it.
    // True when no font of it is cached any more (also when none was).
    bool Forget(const ADP::Dictionary_FontPtr& font);

    // The installed fonts as (name, path) pairs, in index order.
    void GetSystemFonts(SystemFontList& fonts) const;

    // The fonts cached now, oldest first.
    const std::vector<BasicFont::Ptr>& GetCachedFonts() const { return m_Fonts; }
    CMaps& GetCMaps() { return m_CMaps; }

    static constexpr std::size_t kCacheSize = 10;

    // The installed files read and opened for fonts without a program of
    // their own: one per face, whatever the number of font objects it
    // stands in for.
    std::uint64_t StandInLoads() const { return m_StandIns.Loads(); }

private:
    const FontCollector& Collector() const;

    FreeType::Library::Ptr m_Library;
    StandInFaces m_StandIns;
    std::vector<BasicFont::Ptr> m_Fonts;
    mutable FontCollector::Ptr m_Collector;
    CMaps m_CMaps;
    BasicFont::Clock m_TimeStampCounter;
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
