/*
 * Keeps the font table of a conversion: one tracker for each distinct look of text, found by
 * linear search and appended when missing, with an id that is its position plus 2. Trackers open
 * their font file lazily through a cache the table shares, so measuring and glyph lookups for one
 * path use one face. When a tracker's face lacks a character, the table scores the installed faces
 * by their names, tests their character maps and issues the id of a tracker for the closest face
 * that has it. Those character maps are process-wide and guarded by a mutex, while the tables and
 * trackers have no lock of their own. Ids, the remembered last font and the covering answers all
 * depend on tracker positions, so they are reset together.
 */
#include "converter/FontTrackers.h"

#include "converter/FontEnum.h"
#include "converter/Util/Path.h"

#include "converter/CharRemap.h"

#include <algorithm>
#include <mutex>

namespace Corvanta {
namespace VUD {

namespace {

// Marks a tracker made without a font file. The covering lookups compare against this name to
// leave such trackers alone, so the tracker's creation and those tests must use the same text.
const wchar_t kWordTableFont[] = L"MSWordTableFont";

// Advances below this are no advance at all.
constexpr double kSmallestAdvance = 0.01;

// Opens a file as a face that reads the entry's own bytes in place. The data must therefore be
// complete before the face is made and must not change afterwards. Any failure leaves by
// exception, so a returned entry has its face.
std::shared_ptr<FontFileCache::Entry> LoadFile(const std::wstring& path, const FreeType::Library::Ptr& library)
{
    auto entry = std::make_shared<FontFileCache::Entry>();
    if (!FontTracker::GetSystemFontData(path, entry->data))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    entry->face = std::make_shared<FreeType::Face>(library, entry->data.data(), entry->data.size());
    return entry;
}

// The installed faces with the characters each has, shared by every table
// of the process: a face's file is read once, when a character is first
// looked for in it, and only its character map is kept.
class CoveringFaces {
public:
    // The function-local static is built once even when several threads arrive together, and it
    // lives until the process ends, so its answers outlast any single table.
    static CoveringFaces& Process()
    {
        static CoveringFaces faces;
        return faces;
    }

    // The index in FontEnum_ListedFaces of the closest face that has `c`
    // for a request of kind `kind` (0 fixed pitch, 1 serif, 2 sans) and the
    // given style, with its name and file; -1 when none has it.
    long Find(unsigned short c, int kind, bool bold, bool italic, std::wstring& name, std::wstring& path)
    {
        // Closest and Has below change the shared maps and use the shared library, so the lock is
        // held through the whole search, file reads included.
        std::lock_guard<std::mutex> lock(m_lock);
        // Packs the request into one number without collisions: serif, bold and italic is 1 * 4 +
        // 2 + 1 = 7, and sans without either is 2 * 4 = 8.
        const int key = kind * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
        auto found = m_answers.find({c, key});
        // A result of -1 is stored like any other, so a character that no face has costs one
        // search per kind and style.
        if (found == m_answers.end()) {
            const long best = Closest(kind, bold, italic, [&](const std::wstring& file) { return Has(file, c); });
            found = m_answers.emplace(std::make_pair(c, key), best).first;
        }
        return Named(found->second, name, path);
    }

    // The same for every character of `cs` at once: the closest face that
    // has them all; -1 when none has.
    long FindAll(const std::vector<unsigned short>& cs, int kind, bool bold, bool italic, std::wstring& name,
                 std::wstring& path)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The set's answer is not stored, but each file's character map is, so a repeated search
        // mostly repeats lookups in memory. An empty set would pass for every face; the caller
        // returns before that can happen.
        const long best = Closest(kind, bold, italic, [&](const std::wstring& file) {
            return std::all_of(cs.begin(), cs.end(), [&](unsigned short c) { return Has(file, c); });
        });
        return Named(best, name, path);
    }

private:
    std::mutex m_lock;
    // Separate from the tables' libraries, because a table belongs to one thread while this object
    // serves them all. It is used only with m_lock held.
    FreeType::Library::Ptr m_library;
    // Filled once and then left unchanged, since m_answers here and the tables' covering ids refer
    // to faces by their index in it.
    std::vector<FontEnum_Face> m_faces;
    // A file's characters below 65536 (empty: none, or not readable).
    std::map<std::wstring, std::vector<bool>> m_files;
    std::map<std::pair<unsigned short, int>, long> m_answers;

    // Finds a whole word bounded by spaces, hyphens or the ends of the name. "Mono" is found in
    // "Some Mono-Bold" but not in "Monotype Sample". The search goes on after a rejected hit,
    // because a later one may stand alone.
    static bool HasWord(const std::wstring& name, const wchar_t* word)
    {
        const std::wstring w = word;
        for (std::size_t at = name.find(w); at != std::wstring::npos; at = name.find(w, at + 1)) {
            const bool starts = at == 0 || name[at - 1] == L' ' || name[at - 1] == L'-';
            const std::size_t end = at + w.size();
            const bool ends = end == name.size() || name[end] == L' ' || name[end] == L'-';
            if (starts && ends)
                return true;
        }
        return false;
    }

    // Lower is closer: a style other than the request's weighs most, then a
    // narrowed or lightened cut, then another kind of face.
    static int Score(const std::wstring& name, int kind, bool bold, bool italic)
    {
        const bool faceBold = HasWord(name, L"Bold") || HasWord(name, L"Black") || HasWord(name, L"Heavy");
        const bool faceItalic = HasWord(name, L"Italic") || HasWord(name, L"Oblique");
        bool cut = false;
        // "ExtraLight" needs its own entry: the "Light" inside it does not start a word, so
        // HasWord passes over it.
        for (const wchar_t* word : {L"Condensed", L"Narrow", L"Light", L"ExtraLight", L"Thin", L"Sharp"})
            cut = cut || HasWord(name, word);
        // The order of the tests decides mixed names: "Sample Sans Mono" is fixed pitch, "Sample
        // Sans Serif" is sans, and a name with none of the words counts as sans.
        const int faceKind = HasWord(name, L"Mono") || HasWord(name, L"Courier")                               ? 0
                             : (HasWord(name, L"Serif") && !HasWord(name, L"Sans")) || HasWord(name, L"Roman") ? 1
                                                                                                               : 2;
        // One wrong style (8) outweighs a cut and a wrong kind together (2 + 1 = 3). For a bold
        // serif request, "Sample Sans Bold" scores 1, "Sample Serif Bold Condensed" 2 and "Sample
        // Serif" 8, so the bold sans face is preferred.
        return (faceBold != bold ? 8 : 0) + (faceItalic != italic ? 8 : 0) + (cut ? 2 : 0) + (faceKind != kind ? 1 : 0);
    }

    // Builds a file's character map on the first question and answers from it afterwards. The
    // opened face and its bytes are dropped as soon as the map is built. The caller holds m_lock.
    bool Has(const std::wstring& path, unsigned short c)
    {
        auto file = m_files.find(path);
        if (file == m_files.end()) {
            std::vector<bool> chars;
            try {
                if (!m_library)
                    m_library = std::make_shared<FreeType::Library>();
                const std::shared_ptr<FontFileCache::Entry> entry = LoadFile(path, m_library);
                FreeType::Face& face = *entry->face;
                // Only a Unicode character map counts here, unlike in GlyphOf: a face with nothing
                // but a symbol map keeps an empty vector and is never offered as covering.
                if (face.SetCharmap(FreeType::Face::Unicode)) {
                    chars.assign(65536, false);
                    // Starts at 0xA1 because MayLackGlyph refuses everything below. Characters it
                    // refuses stay false even when the face draws them, so this map answers only
                    // for characters that pass that test.
                    for (unsigned long code = 0xA1; code < 65536; ++code)
                        if (FontTrackers::MayLackGlyph(static_cast<unsigned short>(code)))
                            chars[code] = face.GetGID(code) != 0;
                }
            } catch (...) {
                // A map cut short by an error is discarded, and the empty vector is stored below,
                // so an unreadable file is not opened again for the next character.
                chars.clear();
            }
            file = m_files.emplace(path, std::move(chars)).first;
        }
        return !file->second.empty() && file->second[c];
    }

    // The index of the closest face (lowest Score, the first of equals)
    // whose file passes `has`; -1 when none does. The caller holds m_lock.
    // A face whose score cannot beat the best so far is not tested, so
    // that files are read only as far as the answer needs them.
    template <typename Test> long Closest(int kind, bool bold, bool italic, const Test& has)
    {
        if (m_faces.empty())
            m_faces = FontEnum_ListedFaces();
        long best = -1;
        int bestScore = 0;
        for (std::size_t i = 0; i < m_faces.size(); ++i) {
            const int score = Score(m_faces[i].name, kind, bold, italic);
            // Equal scores are skipped too, which keeps the first of equals. With scores 9, 3, 3,
            // 1, if the first two faces pass, the third is never read and the fourth still is.
            // Once a face scoring 0 passes, no more files are read.
            if (best >= 0 && score >= bestScore)
                continue;
            if (!has(m_faces[i].path))
                continue;
            best = static_cast<long>(i);
            bestScore = score;
        }
        return best;
    }

    // `index` back, with the face's name and file when it names one.
    long Named(long index, std::wstring& name, std::wstring& path) const
    {
        // On -1 the caller's strings are left as they were, so they may be used only after
        // checking the index.
        if (index >= 0) {
            name = m_faces[static_cast<std::size_t>(index)].name;
            path = m_faces[static_cast<std::size_t>(index)].path;
        }
        return index;
    }
};

} // namespace

std::shared_ptr<const FontFileCache::Entry> FontFileCache::Open(const std::wstring& path)
{
    // The key is the path exactly as written, so two spellings of one file are opened as two
    // entries.
    const auto found = m_files.find(path);
    if (found != m_files.end())
        return found->second;
    std::shared_ptr<const Entry> entry = LoadFile(path, m_library);
    m_files.emplace(path, entry);
    return entry;
}

// Each tracker holds its own references to the library and the cache, so one still held elsewhere
// keeps working after the table has dropped it.
FontTracker::FontTracker(FreeType::Library::Ptr library_, double size_, Color color_, bool isUnderlined_,
                         const std::wstring& faceName_, const std::wstring& secondName_, const std::wstring& fontPath_,
                         bool isItalic_, bool isBold_, FontFileCache::Ptr files)
    : library(std::move(library_)), size(size_), color(color_), isUnderlined(isUnderlined_), isItalic(isItalic_),
      isBold(isBold_), faceName(faceName_), secondName(secondName_.empty() ? faceName_ : secondName_),
      fontPath(fontPath_), m_files(std::move(files))
{
    std::fill(std::begin(m_advances), std::end(m_advances), 0.0);
}

FontTracker::~FontTracker()
{
    // The face goes before its bytes (both in the entry), the entry before
    // the library reference.
    m_file.reset();
    m_files.reset();
    library.reset();
}

bool FontTracker::GetSystemFontData(const std::wstring& path, std::string& data)
{
    // Cleared first, so that no earlier content is left to be taken for the file's when the read
    // fails.
    data.clear();
    try {
        FileGetContent(path, data);
    } catch (const Error& error) {
        // The engine's whole-file read refuses an empty file this way.
        if (error.Code() != ERR_WRONG_FORMAT)
            throw;
        data.clear();
        return false;
    }
    return !data.empty();
}

std::shared_ptr<const FontFileCache::Entry> FontTracker::OpenFile(const std::wstring& path)
{
    if (m_files)
        return m_files->Open(path);
    return LoadFile(path, library);
}

// Tries the tracker's own file, then the file matched to its face name. The matched names are not
// taken over: faceName and fontPath stay as given, because the table searches by them. On failure
// m_file stays null, so the next question tries again.
bool FontTracker::OpenFace()
{
    try {
        m_file = OpenFile(fontPath);
        return true;
    } catch (...) {
        // The font's own file does not open: the best match by name is tried.
    }
    try {
        std::wstring matchedName;
        std::wstring matchedSecond;
        std::wstring matchedPath;
        FontEnum_GetBestMatch(faceName, false, matchedName, matchedSecond, matchedPath);
        m_file = OpenFile(matchedPath);
        return true;
    } catch (...) {
        // No match opens either: the callers take their fallbacks.
    }
    return false;
}

// Needs an open face; GetHorAdvance and HasChar both make sure of that first. A result of 0 means
// no glyph.
FreeType::GID FontTracker::GlyphOf(unsigned short c)
{
    FreeType::Face& face = *m_file->face;
    FreeType::GID glyph = 0;
    // The chosen character map is a state of the face, and trackers of the same file share that
    // face, so it is set anew for each lookup.
    if (face.SetCharmap(FreeType::Face::Unicode))
        glyph = face.GetGID(static_cast<unsigned long>(c));
    if (glyph == 0 && face.SetCharmap(FreeType::Face::MsSymbol)) {
        // Symbol fonts put their characters at 0xF000 and above.
        for (unsigned long offset : {0x0000UL, 0xF000UL, 0xF100UL, 0xF200UL}) {
            glyph = face.GetGID(c + offset);
            if (glyph != 0)
                break;
        }
    }
    return glyph;
}

double FontTracker::GetHorAdvance(unsigned short c, double fallback)
{
    // The array has 256 entries, so the range test must guard each access. Characters from 256 up
    // are measured anew on each call.
    double advance = c < 256 ? m_advances[c] : 0.0;
    if (advance == 0.0) {
        if (!m_file && !OpenFace())
            return fallback;
        try {
            const FreeType::GID glyph = GlyphOf(c);
            if (glyph != 0)
                advance = m_file->face->GetGlyphHorAdvance(glyph, FT_LOAD_NO_SCALE);
        } catch (const Error&) {
            advance = 0.0;
        }
        // The raw advance is stored, not the fallback, because the fallback may differ from call
        // to call. A stored 0.005 still yields the caller's own fallback at the return, and a 0 is
        // looked up again next time.
        if (c < 256)
            m_advances[c] = advance;
    }
    return advance >= kSmallestAdvance ? advance : fallback;
}

int FontTracker::HasChar(unsigned short c)
{
    // A nonzero advance is only ever stored for a character whose glyph was found, so it proves
    // the glyph without touching the face. Characters below 256 without one go through m_has like
    // the rest.
    if (c < 256 && m_advances[c] != 0.0)
        return 1;
    const auto known = m_has.find(c);
    if (known != m_has.end())
        return known->second ? 1 : 0;
    // The -1 is not stored, so a later call can still get a real answer once a face opens.
    if (!m_file && !OpenFace())
        return -1;
    bool has = false;
    try {
        has = GlyphOf(c) != 0;
    } catch (const Error&) {
        has = false;
    }
    m_has.emplace(c, has);
    return has ? 1 : 0;
}

// The library is declared before the cache in the class and so is built first, which the cache's
// construction relies on.
FontTrackers::FontTrackers()
    : m_library(std::make_shared<FreeType::Library>()), m_files(std::make_shared<FontFileCache>(m_library))
{
    m_trackers.reserve(10);
}

FontTrackers::~FontTrackers()
{
    // Trackers go first, then the cache with its faces, and the library reference last, so that
    // faces are released while their library is still there.
    m_trackers.clear();
    m_files.reset();
    m_library.reset();
}

unsigned int FontTrackers::Append(FontTracker::Ptr tracker)
{
    m_trackers.push_back(std::move(tracker));
    // The size is taken after the push: the first tracker makes it 1 and gets id 2, the position 0
    // plus 2.
    return static_cast<unsigned int>(m_trackers.size()) + 1;
}

unsigned int FontTrackers::GetFontID(const Font::ConstPtr& font, double size, Color color, bool useUnicodeFace)
{
    return GetFontID(font.get(), size, color, useUnicodeFace);
}

unsigned int FontTrackers::GetFontID(const Font* font, double size, Color color, bool useUnicodeFace)
{
    if (!font)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The 8 goes through the rules below like any other size, so it also becomes the last size
    // that a later glyph without a size takes.
    if (!font->useTextSize)
        size = 8.0;
    // Text smaller than a point (a figure's labels, small print) is set at a
    // point, the smallest size the formats that carry sizes show; only a
    // glyph without a size (zero, or no number) takes the last size of a
    // point or more.
    if (!(size > 0.0)) {
        size = m_lastSize;
        // Once set, the flag stays set until the watch restarts. It records that a result depended
        // on the size carried in, which no size of 1 or more had yet replaced.
        m_carriedSizeUsed = m_carriedSizeUsed || !m_sizeSetInWatch;
    } else if (size >= 1.0) {
        m_lastSize = size;
        m_sizeSetInWatch = true;
    } else {
        size = 1.0;
    }
    const std::wstring& name = useUnicodeFace ? font->unicodeFaceName : font->faceName;
    // Glyphs come in runs of one font: the last answer is kept. Trackers are
    // only ever appended, so the first tracker that matches a key stays the
    // first.
    LastFont& last = m_lastFont;
    // Id 0 is never issued, so it marks the state before any answer. The key must hold everything
    // the search below compares, or a run could be given the wrong tracker.
    if (last.id != 0 && last.size == size && last.color == color && last.isUnderlined == font->isUnderlined &&
        last.isItalic == font->isItalic && last.isBold == font->isBold && last.name == name)
        return last.id;
    unsigned int id = 0;
    // The search ends at the first match, and sizes are compared exactly: 10 and 10.01 are two
    // trackers.
    for (std::size_t i = 0; i < m_trackers.size() && id == 0; ++i) {
        const FontTracker& t = *m_trackers[i];
        if (t.size == size && t.color == color && t.isUnderlined == font->isUnderlined &&
            t.isItalic == font->isItalic && t.isBold == font->isBold && t.faceName == name)
            id = static_cast<unsigned int>(i) + 2;
    }
    if (id == 0)
        id = Append(std::make_shared<FontTracker>(m_library, size, color, font->isUnderlined, name, font->secondName,
                                                  font->fontPath, font->isItalic, font->isBold, m_files));
    last = LastFont{id, size, color, font->isUnderlined, font->isItalic, font->isBold, name};
    return id;
}

// Needs no table, so the process-wide character maps are built with the same test that the
// covering lookups use. Both must agree, or a character could be looked up that the maps never
// recorded.
bool FontTrackers::MayLackGlyph(unsigned short c)
{
    // 0xA0, the no-break space, falls below the first bound, and 0xAD is the soft hyphen.
    if (c < 0xA1 || c == 0xAD)
        return false;
    // Typographic spaces, zero-width and direction marks, line and paragraph separators, and
    // invisible operators. The dashes, quotes and bullets from 0x2010 to 0x2027 lie between the
    // ranges and stay eligible.
    if ((c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F))
        return false;
    // The first range joins the surrogates (0xD800 to 0xDFFF) and the private-use codes (0xE000 to
    // 0xF8FF). 0xFEFF is the byte order mark.
    if ((c >= 0xD800 && c <= 0xF8FF) || c == 0xFEFF || c >= 0xFFF0)
        return false;
    return true;
}

namespace {

// The style and kind of face a tracker's letters are looked for in: kind 0
// fixed pitch, 1 serif, 2 sans, as the face's name says.
struct CoveringRequest {
    bool bold;
    bool italic;
    int kind;
};

// Words are sought anywhere in the name, not bounded as in HasWord, so names that run together are
// understood: "TimesNewRoman-BoldItalic" asks for a bold italic serif face even when both style
// flags are off.
CoveringRequest RequestOf(const FontTracker& matched)
{
    const std::wstring& face = matched.faceName;
    const auto has = [&face](const wchar_t* word) { return face.find(word) != std::wstring::npos; };
    CoveringRequest request;
    request.bold = matched.isBold || has(L"Bold");
    request.italic = matched.isItalic || has(L"Italic") || has(L"Oblique");
    request.kind = has(L"Courier") || has(L"Mono")                                      ? 0
                   : has(L"Times") || has(L"Roman") || (has(L"Serif") && !has(L"Sans")) ? 1
                                                                                        : 2;
    return request;
}

} // namespace

unsigned int FontTrackers::GetCoveringFontID(unsigned int id, unsigned short c)
{
    // The test for ids below 2 must come before the subtraction: the ids are unsigned, and 1 - 2
    // would wrap to a huge number.
    if (!MayLackGlyph(c) || id < 2 || id - 2 >= m_trackers.size())
        return id;
    FontTracker& matched = *m_trackers[id - 2];
    // HasChar's -1 also keeps the id: when no face opens, nothing shows that the character is
    // lacking.
    if (matched.faceName == kWordTableFont || matched.HasChar(c) != 0)
        return id;
    const CoveringRequest request = RequestOf(matched);
    std::wstring name, path;
    const long found = CoveringFaces::Process().Find(c, request.kind, request.bold, request.italic, name, path);
    if (found < 0)
        return id;
    return CoveringTracker(id, static_cast<std::size_t>(found), name, path);
}

unsigned int FontTrackers::GetWordCoveringFontID(unsigned int id, const std::u16string& letters)
{
    // Here 0 stands for "no single tracker will do", also for an id of no tracker, where
    // GetCoveringFontID gives the id back. Callers must test for it before using the result as an
    // id.
    if (id < 2 || id - 2 >= m_trackers.size())
        return 0;
    FontTracker& matched = *m_trackers[id - 2];
    if (matched.faceName == kWordTableFont)
        return 0;
    std::vector<unsigned short> lacking;
    // Collects each lacking letter once. A face that cannot be opened answers -1, which does not
    // count as lacking, so such a word keeps its id.
    for (const char16_t c : letters)
        if (MayLackGlyph(c) && matched.HasChar(c) == 0 &&
            std::find(lacking.begin(), lacking.end(), static_cast<unsigned short>(c)) == lacking.end())
            lacking.push_back(static_cast<unsigned short>(c));
    if (lacking.empty())
        return id;
    const CoveringRequest request = RequestOf(matched);
    std::wstring name, path;
    const long found =
        CoveringFaces::Process().FindAll(lacking, request.kind, request.bold, request.italic, name, path);
    // One letter that no face shares with the others is enough to end here, even if each letter
    // alone could be covered.
    if (found < 0)
        return 0;
    return CoveringTracker(id, static_cast<std::size_t>(found), name, path);
}

// Both callers have checked `id`, so it is used here without a test. The new tracker takes the
// size, colour, underline, strike-out and style flags of the matched one, and only the face name
// and file change.
unsigned int FontTrackers::CoveringTracker(unsigned int id, std::size_t found, const std::wstring& name,
                                           const std::wstring& path)
{
    // The reference stays good across Append: the vector may move its pointers, but the tracker
    // itself stays where it is.
    const FontTracker& matched = *m_trackers[id - 2];
    const auto key = std::make_pair(id, found);
    const auto known = m_coveringIds.find(key);
    if (known != m_coveringIds.end())
        return known->second;
    unsigned int covering = 0;
    // Another tracker's letters may already have led to the same face in the same look, so the
    // table is searched before a tracker is added. The path is compared too, since the file
    // decides the widths.
    for (std::size_t i = 0; i < m_trackers.size() && covering == 0; ++i) {
        const FontTracker& t = *m_trackers[i];
        if (t.size == matched.size && t.color == matched.color && t.isUnderlined == matched.isUnderlined &&
            t.isStrikeOut == matched.isStrikeOut && t.isItalic == matched.isItalic && t.isBold == matched.isBold &&
            t.faceName == name && t.fontPath == path)
            covering = static_cast<unsigned int>(i) + 2;
    }
    if (covering == 0) {
        auto tracker = std::make_shared<FontTracker>(m_library, matched.size, matched.color, matched.isUnderlined, name,
                                                     name, path, matched.isItalic, matched.isBold, m_files);
        tracker->isStrikeOut = matched.isStrikeOut;
        covering = Append(std::move(tracker));
    }
    m_coveringIds.emplace(key, covering);
    return covering;
}

unsigned int FontTrackers::GetFontIdForMSWordTable(Color color)
{
    // Colour and name are enough to identify one of these, because size and style are fixed when
    // it is made.
    for (std::size_t i = 0; i < m_trackers.size(); ++i)
        if (m_trackers[i]->color == color && m_trackers[i]->faceName == kWordTableFont)
            return static_cast<unsigned int>(i) + 2;
    return Append(std::make_shared<FontTracker>(m_library, 8.0, color, false, kWordTableFont, kWordTableFont,
                                                std::wstring(), false, false, m_files));
}

// The result shares ownership, so a holder keeps the tracker alive even after ClearTrackerList.
FontTracker::Ptr FontTrackers::GetTrackerFromID(unsigned int id) const
{
    if (id < 2 || id - 2 >= m_trackers.size())
        return nullptr;
    return m_trackers[id - 2];
}

FontTracker::Ptr FontTrackers::GetTrackerFromFontName(const std::wstring& name) const
{
    for (const FontTracker::Ptr& tracker : m_trackers)
        if (tracker->faceName == name)
            return tracker;
    return nullptr;
}

// Turns an unknown id into an error for GetVariant. The reference outlives the local pointer
// because the table still holds the tracker.
const FontTracker& FontTrackers::Source(unsigned int id) const
{
    const FontTracker::Ptr tracker = GetTrackerFromID(id);
    if (!tracker)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, id);
    return *tracker;
}

unsigned int FontTrackers::GetUnderlined(unsigned int id)
{
    return GetVariant(id, false);
}

unsigned int FontTrackers::GetStrikeOut(unsigned int id)
{
    return GetVariant(id, true);
}

// Searches for a tracker with the wanted line and otherwise copies the source with it. A source
// that already has the line matches as well, so asking twice for the same variant adds nothing.
unsigned int FontTrackers::GetVariant(unsigned int id, bool strikeOut)
{
    if (m_trackers.empty())
        return id;
    const FontTracker& source = Source(id);
    for (std::size_t i = 0; i < m_trackers.size(); ++i) {
        const FontTracker& t = *m_trackers[i];
        if (t.size == source.size && t.color == source.color && t.faceName == source.faceName &&
            (strikeOut ? t.isStrikeOut : t.isUnderlined) && t.isBold == source.isBold && t.isItalic == source.isItalic)
            return static_cast<unsigned int>(i) + 2;
    }
    auto tracker =
        std::make_shared<FontTracker>(m_library, source.size, source.color, !strikeOut, source.faceName,
                                      source.secondName, source.fontPath, source.isItalic, source.isBold, m_files);
    tracker->isStrikeOut = strikeOut;
    return Append(std::move(tracker));
}

// The descriptions are copies and do not depend on the table living on. A `from` at or past the
// count gives an empty list, so a count taken earlier yields just the trackers added since.
std::vector<FontTrackers::Description> FontTrackers::Describe(std::size_t from) const
{
    std::vector<Description> list;
    for (std::size_t i = from; i < m_trackers.size(); ++i) {
        const FontTracker& t = *m_trackers[i];
        list.push_back(Description{t.size, t.color, t.isUnderlined, t.isStrikeOut, t.isItalic, t.isBold, t.faceName,
                                   t.secondName, t.fontPath});
    }
    return list;
}

// The file path is not compared, so the tracker already present keeps its own. Since missing
// trackers are appended, adopting descriptions in order keeps that order among the new ones. The
// last size and its watch are untouched.
void FontTrackers::Adopt(const Description& d)
{
    for (const FontTracker::Ptr& t : m_trackers)
        if (t->size == d.size && t->color == d.color && t->isUnderlined == d.isUnderlined &&
            t->isStrikeOut == d.isStrikeOut && t->isItalic == d.isItalic && t->isBold == d.isBold &&
            t->faceName == d.faceName)
            return;
    auto tracker = std::make_shared<FontTracker>(m_library, d.size, d.color, d.isUnderlined, d.faceName, d.secondName,
                                                 d.fontPath, d.isItalic, d.isBold, m_files);
    tracker->isStrikeOut = d.isStrikeOut;
    Append(std::move(tracker));
}

// An empty table gives 1, which is below the first id, so a loop from 2 up to this number visits
// nothing.
unsigned int FontTrackers::GetFontsNumber() const
{
    return static_cast<unsigned int>(m_trackers.size()) + 1;
}

void FontTrackers::ClearTrackerList()
{
    m_trackers.clear();
    m_trackers.reserve(10);
    // A fresh cache lets go of the open files. Trackers still held elsewhere keep the old cache
    // and go on measuring with it.
    m_files = std::make_shared<FontFileCache>(m_library);
    m_lastSize = 12.0;
    m_sizeSetInWatch = false;
    m_carriedSizeUsed = false;
    // The remembered answer must go with the trackers: a kept id of 5 would otherwise be returned
    // for a table that no longer has such a position. The covering ids below are cleared for the
    // same reason.
    m_lastFont = LastFont();
    m_coveringIds.clear();
}

} // namespace VUD
} // namespace Corvanta
