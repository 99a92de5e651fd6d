#pragma once
// The output font table of a conversion document.
//
// Layout analysis asks FontTrackers for a small id for every combination of
// font, size, colour and style in the text; the writers turn ids back into
// FontTracker objects to write font tables and styles and to measure text.
// Ids start at 2 (0 and 1 are never issued): the tracker at position i has id
// i + 2, and ids stay valid until ClearTrackerList.
//
// A tracker measures with the installed font file it names, opened the first
// time an advance is asked for. Trackers of one table that name the same
// file share one copy of its bytes and one FreeType face. A file that cannot
// be opened as a font is replaced by the file the font matching finds for the
// tracker's face name; failing that, the caller's fallback is the answer. A
// table and its trackers are used by one thread at a time.

#include "converter/FTFace.h"
#include "converter/Font.h"
#include "converter/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

// Font files opened for one table's trackers, by path.
class FontFileCache {
public:
    struct Entry {
        std::string data; // the whole file; the face reads it
        FreeType::Face::Ptr face;
    };
    using Ptr = std::shared_ptr<FontFileCache>;

    explicit FontFileCache(FreeType::Library::Ptr library) : m_library(std::move(library)) {}

    // The file at `path` opened as a face, read on the first request.
    // Throws what reading (FileGetContent) or FreeType throws; ERR_WRONG_FORMAT
    // for an empty file. A failed open is not remembered.
    std::shared_ptr<const Entry> Open(const std::wstring& path);

    const FreeType::Library::Ptr& GetLibrary() const { return m_library; }
    std::size_t GetOpenFilesNumber() const { return m_files.size(); }

private:
    FreeType::Library::Ptr m_library;
    std::map<std::wstring, std::shared_ptr<const Entry>> m_files;
};

class FontTracker {
public:
    using Ptr = std::shared_ptr<FontTracker>;
    using ConstPtr = std::shared_ptr<const FontTracker>;

    // Copies the arguments; an empty second name becomes the face name. Opens
    // nothing. Without `files` the tracker opens its file for itself.
    FontTracker(FreeType::Library::Ptr library, double size, Color color, bool isUnderlined,
                const std::wstring& faceName, const std::wstring& secondName, const std::wstring& fontPath,
                bool isItalic, bool isBold, FontFileCache::Ptr files = nullptr);
    FontTracker(const FontTracker&) = delete;
    FontTracker& operator=(const FontTracker&) = delete;
    ~FontTracker();

    // The advance of character `c` as a fraction of the em (the caller
    // multiplies by the size), or `fallback` when the face has no usable
    // advance (below 0.01) or no face can be opened. Characters below 256
    // are cached. Never throws for a missing or broken font file.
    double GetHorAdvance(unsigned short c, double fallback);

    // Reads the whole file into `data`: false for an empty file (data then
    // empty). Other read errors are thrown (ERR_WRONG_PARAM for an empty path,
    // ERR_FILE_OPEN, ERR_FILE_IO, ERR_NOT_ENOUGH_RESOURCES).
    static bool GetSystemFontData(const std::wstring& path, std::string& data);

    FreeType::Library::Ptr library;
    double size;
    Color color;
    bool isUnderlined;
    bool isStrikeOut = false;
    bool isItalic;
    bool isBold;
    std::wstring faceName;
    std::wstring secondName;
    std::wstring fontPath;

    // Whether the face has a glyph for character `c` (as GetHorAdvance looks
    // it up): 1 when it has, 0 when not, -1 when no face can be opened.
    int HasChar(unsigned short c);

    // Whether a face is open.
    bool HasFace() const { return m_file != nullptr; }

private:
    FontFileCache::Ptr m_files;
    std::shared_ptr<const FontFileCache::Entry> m_file;
    // Advances of the characters 0 to 255; 0 while not known.
    double m_advances[256];
    // HasChar's answers for characters above 255.
    std::map<unsigned short, bool> m_has;

    FreeType::GID GlyphOf(unsigned short c);

    bool OpenFace();
    std::shared_ptr<const FontFileCache::Entry> OpenFile(const std::wstring& path);
};

class FontTrackers {
public:
    // ERR_UNKNOWN when FreeType cannot start.
    FontTrackers();
    FontTrackers(const FontTrackers&) = delete;
    FontTrackers& operator=(const FontTrackers&) = delete;
    ~FontTrackers();

    // The id of the tracker for `font` at `size` in `color`, made when new.
    // A font with useTextSize false is tracked at 8; a size of 0 or less
    // (or not a number) is the last size of 1 or more (12 at first), and a
    // size between 0 and 1 is 1 (it leaves the last size alone). The face
    // name is the font's Unicode face name when `useUnicodeFace`, else its
    // face name; the file is the first match's either way. ERR_WRONG_PARAM
    // for a null font.
    unsigned int GetFontID(const Font::ConstPtr& font, double size, Color color, bool useUnicodeFace);
    // The same for a font held elsewhere (the layout asks for every glyph and
    // need not share the font for it).
    unsigned int GetFontID(const Font* font, double size, Color color, bool useUnicodeFace);
    // The id of the tracker character `c` of tracker `id` is written with:
    // `id`, unless its face has no glyph for `c` (a character above ASCII
    // that a face draws: not a control, blank, format character, surrogate
    // or private-use code) and an installed face has one: then the id of
    // the tracker of the closest such face (FontEnum_ListedFaces; the same
    // style first, then no narrowed or lightened cut, then the same kind:
    // fixed pitch, serif or sans, as the matched face's name says), under
    // that face's name, made when new. A reader given the matched face's
    // name draws such letters with a face of its own choice, whose widths
    // the writers cannot know; the face written and measured is one that
    // has them. An id of no tracker is given back.
    unsigned int GetCoveringFontID(unsigned int id, unsigned short c);
    // The same for the letters of one word at once, so that the letters
    // its face lacks are written in one face (a reader joins and spaces a
    // word's letters, Arabic ones above all, within one face only): `id`
    // when its face has them all, else the tracker of the closest installed
    // face that has all it lacks; 0 when none has them all.
    unsigned int GetWordCoveringFontID(unsigned int id, const std::u16string& letters);
    // Whether a face may lack `c` in the sense above.
    static bool MayLackGlyph(unsigned short c);
    // The id of the face "MSWordTableFont" at size 8 in `color`, made when
    // new (it has no file).
    unsigned int GetFontIdForMSWordTable(Color color);
    // Empty for an id below 2 or above the highest.
    FontTracker::Ptr GetTrackerFromID(unsigned int id) const;
    // The same tracker, not shared: null when there is none. Trackers live
    // until ClearTrackerList or the end of this table.
    const FontTracker* TrackerAt(unsigned int id) const
    {
        return id < 2 || id - 2 >= m_trackers.size() ? nullptr : m_trackers[id - 2].get();
    }
    // The first tracker with exactly this face name; empty when none.
    FontTracker::Ptr GetTrackerFromFontName(const std::wstring& name) const;
    // The id of the underlined (struck-out) variant of tracker `id`, made
    // when new. An empty table gives `id` back; ERR_WRONG_PARAM for an id of
    // no tracker otherwise.
    unsigned int GetUnderlined(unsigned int id);
    unsigned int GetStrikeOut(unsigned int id);
    // The highest id: the number of trackers plus 1.
    unsigned int GetFontsNumber() const;
    // Drops every tracker; the next id is 2 again and the last size 12.
    void ClearTrackerList();
    // The size that stands for a size of 0 or less, and a watch over it for
    // page conversions that run on tables of their own: since StartSizeWatch,
    // whether such a size took the size carried in from before the watch
    // (no size of 1 or more came first), and whether any size of 1 or more
    // came.
    double GetLastSize() const { return m_lastSize; }
    void SetLastSize(double size) { m_lastSize = size; }
    void StartSizeWatch()
    {
        m_sizeSetInWatch = false;
        m_carriedSizeUsed = false;
    }
    bool CarriedSizeUsed() const { return m_carriedSizeUsed; }
    bool SizeSetInWatch() const { return m_sizeSetInWatch; }
    // What a tracker is made from, for making the same tracker in another
    // table: Describe gives the trackers from position `from` on, in order;
    // Adopt makes a tracker of the description unless one of the same face,
    // size, colour and style is there already.
    struct Description {
        double size = 0;
        Color color{};
        bool isUnderlined = false;
        bool isStrikeOut = false;
        bool isItalic = false;
        bool isBold = false;
        std::wstring faceName, secondName, fontPath;
    };
    std::size_t GetTrackerCount() const { return m_trackers.size(); }
    std::vector<Description> Describe(std::size_t from) const;
    void Adopt(const Description& description);
    // How many font files the trackers hold open (each once, however many
    // trackers measure with it).
    std::size_t GetOpenFontFilesNumber() const { return m_files->GetOpenFilesNumber(); }

private:
    FreeType::Library::Ptr m_library;
    FontFileCache::Ptr m_files;
    double m_lastSize = 12.0;
    bool m_sizeSetInWatch = false;
    bool m_carriedSizeUsed = false;
    std::vector<FontTracker::Ptr> m_trackers;
    // GetCoveringFontID's answers: (id of the matched face's tracker, index
    // of the face that has the character) to the id of that face's tracker.
    std::map<std::pair<unsigned int, std::size_t>, unsigned int> m_coveringIds;
    // The id of the tracker of face `found` (FontEnum_ListedFaces: `name`
    // and `path`) for tracker `id`'s letters, made when new.
    unsigned int CoveringTracker(unsigned int id, std::size_t found, const std::wstring& name,
                                 const std::wstring& path);
    // GetFontID's last key and answer (id 0: none).
    struct LastFont {
        unsigned int id = 0;
        double size = 0.0;
        Color color{};
        bool isUnderlined = false;
        bool isItalic = false;
        bool isBold = false;
        std::wstring name;
    } m_lastFont;

    unsigned int Append(FontTracker::Ptr tracker);
    // The underlined (or struck-out) variant of tracker `id`.
    unsigned int GetVariant(unsigned int id, bool strikeOut);
    const FontTracker& Source(unsigned int id) const;
};

} // namespace VUD
} // namespace Corvanta
