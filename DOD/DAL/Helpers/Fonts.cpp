/*
 * Indexes the fonts installed on the machine and builds, per document, the font objects that draw
 * on that index. Instance hands out one shared collector: the one in memory while the folder lists
 * stay the same, else one rebuilt from the index cache, else one from a full scan. Both
 * constructors end in Finish, which filters the records, fills the common-font table and writes
 * the face list back into the index, so a scanned and a loaded collector pass through the same
 * last steps. A Fonts object asks for the collector on first need, keeps it, and uses it in
 * CacheFont to find the substitute passed to each new font. Names take one form throughout, words
 * joined by single spaces, and matching compares those words.
 */
#include "DOD/DAL/Helpers/Fonts.h"

#include "DOD/DAL/Helpers/FontType0.h"
#include "DOD/DAL/Helpers/SimpleFont.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/Util/Locale.h"
#include "DOD/Util/MachineFailure.h"
#include "DOD/Util/Path.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

Fonts::FontCollector::Ptr Fonts::FontCollector::m_Instance;
// Guards m_Instance, which Instance and Forget replace. The records of a finished collector are
// read without it.
std::mutex Fonts::FontCollector::m_Lock;

namespace {

// Font folders nest a few levels; a deeper tree is not walked further.
constexpr int kMaxFolderDepth = 32;

// Atomic because the public scanning constructors run without m_Lock and the counters are read
// without it.
std::atomic<std::uint64_t> l_ScannedFiles{0};
std::atomic<std::uint64_t> l_CacheLoads{0};

// Tests the name only, ignoring ASCII case: "Arial.TTF" gives ".ttf" and passes. A file named just
// ".ttf" has no extension for std::filesystem and is left out.
bool IsCandidate(const std::filesystem::path& path)
{
    const std::string extension = Util::ToLowerASCII(path.extension().string());
    for (const char* wanted : {".ttf", ".otf", ".ttc", ".otc", ".pfb", ".pfa", ".t1"})
        if (extension == wanted)
            return true;
    return false;
}

// The families of the common-font table: the family, whether "Regular" may
// stand among its words, and the metric-compatible family that stands in
// when it is not installed.
struct CommonFamily {
    Fonts::FontCollector::CommonFont key;
    const char* family;
    bool regular;
    // Null when nothing stands in, as for Gill Sans Condensed; the alias pass of FillCommonFonts
    // then skips the row.
    const char* alias;
};

// The rows must stand in the order of the CommonFont values, starting at 0, since Family and
// FillCommonFonts use the value as the row number. A new enumerator needs its row at the same
// position.
const CommonFamily kCommonFamilies[] = {
    {Fonts::FontCollector::CF_ARIAL, "Arial", true, "Liberation Sans"},
    {Fonts::FontCollector::CF_ARIAL_BOLD, "Arial Bold", false, "Liberation Sans Bold"},
    {Fonts::FontCollector::CF_ARIAL_ITALIC, "Arial Italic", false, "Liberation Sans Italic"},
    {Fonts::FontCollector::CF_ARIAL_BOLD_ITALIC, "Arial Bold Italic", false, "Liberation Sans Bold Italic"},
    {Fonts::FontCollector::CF_ARIAL_NARROW, "Arial Narrow", false, "Nimbus Sans Narrow"},
    {Fonts::FontCollector::CF_ARIAL_NARROW_BOLD, "Arial Narrow Bold", false, "Nimbus Sans Narrow Bold"},
    {Fonts::FontCollector::CF_GILL_SANS_CONDENSED, "Gill Sans Condensed", true, nullptr},
    {Fonts::FontCollector::CF_TIMES_NEW_ROMAN, "Times New Roman", true, "Liberation Serif"},
    {Fonts::FontCollector::CF_TIMES_NEW_ROMAN_BOLD, "Times New Roman Bold", false, "Liberation Serif Bold"},
    {Fonts::FontCollector::CF_TIMES_NEW_ROMAN_ITALIC, "Times New Roman Italic", false, "Liberation Serif Italic"},
    {Fonts::FontCollector::CF_TIMES_NEW_ROMAN_BOLD_ITALIC, "Times New Roman Bold Italic", false,
     "Liberation Serif Bold Italic"},
    {Fonts::FontCollector::CF_COURIER_NEW, "Courier New", true, "Liberation Mono"},
    {Fonts::FontCollector::CF_COURIER_NEW_BOLD, "Courier New Bold", false, "Liberation Mono Bold"},
    {Fonts::FontCollector::CF_COURIER_NEW_ITALIC, "Courier New Italic", false, "Liberation Mono Italic"},
    {Fonts::FontCollector::CF_COURIER_NEW_BOLD_ITALIC, "Courier New Bold Italic", false, "Liberation Mono Bold Italic"},
    // Aliases are matched by the words of the faces' PostScript names:
    // DejaVuSans gives "Deja Vu Sans".
    {Fonts::FontCollector::CF_ARIAL_NARROW_ITALIC, "Arial Narrow Italic", false, "Nimbus Sans Narrow Oblique"},
    {Fonts::FontCollector::CF_ARIAL_NARROW_BOLD_ITALIC, "Arial Narrow Bold Italic", false,
     "Nimbus Sans Narrow Bold Oblique"},
    {Fonts::FontCollector::CF_SYMBOL, "Symbol", false, "Standard Symbols PS"},
    {Fonts::FontCollector::CF_ARIAL_UNICODE_MS, "Arial Unicode MS", false, "Deja Vu Sans"},
};

const CommonFamily& Family(Fonts::FontCollector::CommonFont key)
{
    return kCommonFamilies[static_cast<int>(key)];
}

} // namespace

std::vector<Util::U8String> Fonts::FontCollector::SystemFontFolders()
{
    std::vector<Util::U8String> folders;
    // The variable replaces the default folders altogether. Set but empty it gives an empty list,
    // so that only the data directories' folders are scanned.
    if (const char* pinned = std::getenv("CORVANTA_FONT_DIRS")) {
        const std::string list = pinned;
        std::size_t start = 0;
        while (start <= list.size()) {
            // The clamp turns "not found" into the end of the list. For "/a::/b" the pieces are
            // [0,2), [3,3) and [4,6): the empty middle one is dropped, and start becomes 7, past
            // the size of 6, which ends the loop.
            const std::size_t end = std::min(list.find(':', start), list.size());
            if (end > start)
                folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return folders;
    }
    folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    // Without a home folder the two per-user folders are left out; an empty value would otherwise
    // yield "/.fonts" at the root.
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(std::string(home) + "/.local/share/fonts");
        folders.push_back(std::string(home) + "/.fonts");
    }
    return folders;
}

// Holds m_Lock through loading or scanning, so that threads asking at the same time wait for one
// index instead of each making their own.
Fonts::FontCollector::Ptr Fonts::FontCollector::Instance()
{
    // The layer's lock is taken (and left) before this one: the layer's
    // stop takes this one while it holds its own.
    const std::vector<Util::U8String> system = SystemFontFolders();
    const std::vector<Util::U8String> data = DataFontFolders();
    std::lock_guard<std::mutex> lock(m_Lock);
    // Only the folder lists are compared here, not the folders' contents: a font installed while
    // the collector lives is not seen until Forget is called or the lists change.
    if (m_Instance && m_Instance->m_Index.systemFolders == system && m_Instance->m_Index.dataFolders == data)
        return m_Instance;
    // Dropped before the new one is made. If loading or scanning throws, the pointer stays null
    // and the next call starts over instead of returning an index for other folders.
    m_Instance.reset();

    // Folders named relative to the working folder are other folders in
    // another process: such an index is not shared.
    bool shared = true;
    // One relative or empty entry is enough to turn the cache off: with "fonts:/opt/fonts" the
    // first entry has no leading slash, the cache path stays empty, and the index is neither
    // loaded nor saved.
    for (const std::vector<Util::U8String>* list : {&system, &data})
        for (const Util::U8String& folder : *list)
            shared = shared && !folder.empty() && folder[0] == '/';
    const Util::U8String cache = shared ? FontIndexCache::DefaultPath(system, data) : Util::U8String();
    FontIndexCache::Index index;
    // The folder lists read from the file are compared again, so an index made for other folders
    // is never used even if it was found under this path. IsCurrent comes last and runs only for
    // an index that passed the rest.
    if (!cache.empty() && FontIndexCache::Load(cache, index) && index.systemFolders == system &&
        index.dataFolders == data && FontIndexCache::IsCurrent(index)) {
        try {
            m_Instance = std::make_shared<FontCollector>(index);
            ++l_CacheLoads;
            return m_Instance;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // An index without any usable font: scanned again below.
        }
    }
    auto made = std::make_shared<FontCollector>(system, data);
    // A folder changed within the last moments could change again unseen:
    // such an index is used but not kept.
    bool settled = true;
    for (const FontIndexCache::Folder& folder : made->m_Index.folders)
        settled = settled && !FontIndexCache::IsRecent(folder);
    // The constructor has already run Finish, so the faces being saved are the filtered ones and
    // the folder stamps are complete.
    if (!cache.empty() && settled)
        FontIndexCache::Save(cache, made->m_Index);
    m_Instance = made;
    return m_Instance;
}

// Drops only the process's own reference. A Fonts object that already holds the collector goes on
// using it.
void Fonts::FontCollector::Forget()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Instance.reset();
}

std::uint64_t Fonts::FontCollector::ScannedFiles()
{
    return l_ScannedFiles;
}

std::uint64_t Fonts::FontCollector::CacheLoads()
{
    return l_CacheLoads;
}

std::vector<Util::U8String> Fonts::FontCollector::DataFontFolders()
{
    std::vector<Util::U8String> folders;
    const std::size_t dataDirs = GetDataDirPathsNum();
    // The name is appended without a separator, so each data directory path has to end in one.
    for (std::size_t i = 0; i < dataDirs; ++i)
        folders.push_back(GetDataDirPath(i) + "Fonts");
    return folders;
}

Fonts::FontCollector::FontCollector(const std::vector<Util::U8String>& systemFolders)
    : FontCollector(systemFolders, DataFontFolders())
{
}

// System folders are scanned before data folders, and this order becomes the index order: system
// fonts come first in m_Records. The library serves the scan alone and is released before Finish,
// leaving m_Library null in a finished collector.
Fonts::FontCollector::FontCollector(const std::vector<Util::U8String>& systemFolders,
                                    const std::vector<Util::U8String>& dataFolders)
{
    m_Library = std::make_shared<FreeType::Library>();
    m_Index.systemFolders = systemFolders;
    m_Index.dataFolders = dataFolders;
    for (const Util::U8String& folder : m_Index.systemFolders)
        ScanFolder(folder, false);
    for (const Util::U8String& folder : m_Index.dataFolders)
        ScanFolder(folder, true);
    m_Library.reset();
    Finish();
}

// Rebuilds the records without opening a font file. The folder lists and stamps come over with the
// copied index; the words are split again from the stored name, and a face with an empty name is
// dropped because it yields none.
Fonts::FontCollector::FontCollector(const FontIndexCache::Index& index) : m_Index(index)
{
    m_Records.reserve(index.faces.size());
    for (const FontIndexCache::Face& face : index.faces) {
        FontRecord record;
        record.m_Name = face.name;
        record.m_Path = face.path;
        record.m_FaceIndex = face.faceIndex;
        record.m_Family = face.family;
        if (SplitPSNameComponents(record, std::string()))
            m_Records.push_back(std::move(record));
    }
    Finish();
}

void Fonts::FontCollector::Finish()
{
    // Drops every face with "Gothic" anywhere in its name, so "MS Gothic" and "Century Gothic"
    // both go. This comes before the emptiness test: a machine with only such faces counts as
    // having no fonts.
    m_Records.erase(std::remove_if(m_Records.begin(), m_Records.end(),
                                   [](const FontRecord& r) { return r.m_Name.find("Gothic") != std::string::npos; }),
                    m_Records.end());
    if (m_Records.empty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    FillCommonFonts();
    // The face list is rebuilt from the records that are left, so that the saved index and
    // m_Records agree in content and order. The words are not stored, as the name alone gives them
    // back.
    m_Index.faces.clear();
    m_Index.faces.reserve(m_Records.size());
    for (const FontRecord& record : m_Records)
        m_Index.faces.push_back({record.m_Name, record.m_Path, record.m_FaceIndex, record.m_Family});
}

// Adds a stamp for each folder visited, a missing one included, and collects candidate files in no
// particular order; ScanFolder sorts them afterwards.
void Fonts::FontCollector::WalkFolder(const Util::U8String& folder, int depth, std::vector<Util::U8String>& files)
{
    namespace fs = std::filesystem;
    // Stamped before it is read: a change made while it is read moves its
    // time past the stamp.
    m_Index.folders.push_back(FontIndexCache::Stamp(folder));
    if (!m_Index.folders.back().exists)
        return;
    std::error_code error;
    std::vector<fs::path> below;
    // An error on opening or advancing ends the loop without throwing. The files and subfolders
    // found up to then are kept.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code ignored;
        // Links to folders are not followed (no loops); links to files are.
        if (fs::is_directory(it->symlink_status(ignored)))
            below.push_back(it->path());
        else if (it->is_regular_file(ignored) && IsCandidate(it->path()))
            files.push_back(it->path().string());
    }
    // The starting folder has depth 0. A folder at depth 32 is still stamped and its own files are
    // listed, but its subfolders are not entered.
    if (depth >= kMaxFolderDepth)
        return;
    // Directory order is unspecified, so sorting keeps the order of the stamps in m_Index.folders
    // repeatable.
    std::sort(below.begin(), below.end());
    for (const fs::path& sub : below)
        WalkFolder(sub.string(), depth + 1, files);
}

// Appends one record per usable face, ordered by file path and then by face index. GetSystemFonts
// and the common-font table depend on this order.
void Fonts::FontCollector::ScanFolder(const Util::U8String& folder, bool dataFolder)
{
    namespace fs = std::filesystem;
    std::vector<Util::U8String> found;
    WalkFolder(folder, 0, found);
    // Sorted (by path components), so that the index and the choices made
    // from it are the same wherever the same fonts are installed.
    // Unreadable entries are passed over.
    std::vector<fs::path> files(found.begin(), found.end());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const Util::U8String path = file.string();
        // ZAPFDING.TTF of the data directories is served to ZapfDingbats
        // fonts directly.
        if (dataFolder && path.find("ZAPFDING.TTF") != Util::U8String::npos)
            continue;
        // A file that gives no record is left out, wherever it lies: one
        // damaged font must not take the whole index with it. The file is
        // read once for all faces of a collection.
        std::string data;
        int err = 0;
        // Counted before the read, so files that turn out to be unreadable or damaged are
        // included.
        ++l_ScannedFiles;
        const Util::ReadStatus read = Util::ReadWholeFile(path, 0, data, err);
        // A file the machine failed to read is no damaged font: the index
        // would lack it (and a later one made again would have it), so the
        // failure passes on and no index is kept.
        if (read != Util::ReadStatus::Ok && IsMachineErrno(err))
            ThrowReadFailure(err, path, CORVANTA_HERE);
        if (read != Util::ReadStatus::Ok)
            continue;
        // The number of faces is known only once a face is open, so the loop starts with one and
        // raises the limit from num_faces. For a collection of three, face 0 sets it to 3 and
        // indexes 1 and 2 follow.
        FT_Long faces = 1;
        for (FT_Long index = 0; index < faces; ++index) {
            FontRecord record;
            record.m_Path = path;
            record.m_FaceIndex = static_cast<std::int32_t>(index);
            try {
                FreeType::Face face(m_Library, data.data(), data.size(), index);
                faces = std::max<FT_Long>(1, face.GetHandle()->num_faces);
                // A face without a usable name skips only itself; the other faces of the
                // collection are still tried.
                if (!RecordFromFace(face, record))
                    continue;
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                // A face that cannot be opened ends the work on this file. Records already taken
                // from its earlier faces stay.
                break;
            }
            m_Records.push_back(std::move(record));
        }
    }
}

bool Fonts::FontCollector::RecordFromFace(const FreeType::Face& face, FontRecord& record)
{
    if (face.GetHandle()->num_faces < 1)
        return false;
    const std::string psName = face.GetPostScriptName();
    // FreeType may give a null family name. m_Family then stays empty, which does not make the
    // face unusable.
    if (const char* family = face.GetHandle()->family_name)
        record.m_Family = family;
    return !psName.empty() && SplitPSNameComponents(record, psName);
}

// Expects a fresh record: words are appended to m_Components, and an m_Name already set would be
// split in place of the face's PostScript name. The path and face index are written even when the
// result is false.
bool Fonts::FontCollector::InitFontRecord(const Util::U8String& path, std::int32_t faceIndex, FontRecord& record) const
{
    if (path.empty())
        return false;
    record.m_Path = path;
    record.m_FaceIndex = faceIndex;
    try {
        // The scan's library is gone once the collector is built, so a call on a finished
        // collector makes its own and shares no FreeType state with other callers.
        FreeType::Library::Ptr library = m_Library ? m_Library : std::make_shared<FreeType::Library>();
        FreeType::Face face(library, path, faceIndex);
        return RecordFromFace(face, record);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
}

// A name already present is cut at spaces only. Otherwise the PostScript name is cut at case
// changes, vendor tags and punctuation: "TimesNewRomanPSMT" gives Times, New, Roman, PS, MT. The
// joined result splits back into the same words, which rebuilding from the cached index depends
// on.
bool Fonts::FontCollector::SplitPSNameComponents(FontRecord& record, const std::string& psName)
{
    if (!record.m_Name.empty()) {
        std::size_t start = 0;
        while (start < record.m_Name.size()) {
            const std::size_t space = record.m_Name.find(' ', start);
            const std::size_t end = space == std::string::npos ? record.m_Name.size() : space;
            // Repeated, leading and trailing spaces produce empty pieces, which are skipped.
            if (end > start)
                record.m_Components.push_back(record.m_Name.substr(start, end - start));
            start = end + 1;
        }
        return !record.m_Components.empty();
    }
    // Whole PostScript names that get a fixed one-word name instead of being split; the comparison
    // is exact.
    static const std::pair<const char*, const char*> kSpecial[] = {{"JCsmPC", "PCMyungjo"},
                                                                   {"SIL-Hei-Med-Jian", "Hei"},
                                                                   {"SIL-Kai-Reg-Jian", "Kai"},
                                                                   {"JCfg", "PilGi"},
                                                                   {"JCHEadA", "HeadLineA"}};
    for (const auto& special : kSpecial) {
        if (psName == special.first) {
            record.m_Name = special.second;
            record.m_Components.push_back(special.second);
            return true;
        }
    }
    enum State { Start, AfterUpper, AfterLower, AfterBreak } state = Start;
    std::vector<std::string> words;
    std::string word;
    const auto push = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (char c : psName) {
        if (c >= 'A' && c <= 'Z') {
            // A capital opens a new word unless it follows another capital, so runs of capitals
            // stay together until a tag or a lower-case letter ends them.
            if (!word.empty() && state != AfterUpper)
                push();
            word += c;
            state = AfterUpper;
            // Tested as soon as the word has two letters, so tags that follow each other come
            // apart: "PSMT" becomes PS and MT, not one word of four letters.
            if (word.size() == 2) {
                for (const char* vendor : {"MT", "MS", "PS", "MV", "UI", "GK", "CY"}) {
                    if (word == vendor) {
                        push();
                        state = AfterBreak;
                        break;
                    }
                }
            }
        } else if (c >= 'a' && c <= 'z') {
            // The last capital of a run belongs to the word that follows. In "CMUSerif" the run is
            // "CMUS" when "e" arrives: "S" is taken back, "CMU" is pushed, and "Serif" grows from
            // the "S".
            if (state == AfterUpper && word.size() >= 2) {
                const char last = word.back();
                word.pop_back();
                push();
                word = std::string(1, last);
            }
            word += c;
            state = AfterLower;
        } else if (c >= '0' && c <= '9') {
            // After these three words a number is a word of its own: "Wingdings2" gives Wingdings
            // and 2. Elsewhere digits stay attached, and state is left as it was, so "D050000L"
            // remains one word: its "L" still counts as following a capital.
            if (word == "Wingdings" || word == "Pinpoint" || word == "Outline")
                push();
            word += c;
        } else {
            // Any other character ends the word and is dropped: "Arial-BoldMT" gives Arial, Bold,
            // MT.
            state = AfterBreak;
            push();
        }
    }
    push();
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        // Rejoins names that the capital rule cut after "Li": "LiSu" was split into Li and Su and
        // becomes LiSu again. Longer words such as "Liberation" are not affected.
        if (words[i] == "Li") {
            words[i] += words[i + 1];
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    for (const std::string& w : words) {
        if (!record.m_Name.empty())
            record.m_Name += ' ';
        record.m_Name += w;
        record.m_Components.push_back(w);
    }
    return !record.m_Components.empty();
}

namespace {

// The words of a family name, as IsExactMatch compares them.
std::vector<std::string> FamilyWords(const std::string& family)
{
    Fonts::FontRecord words;
    // With m_Name set, the split is at spaces only, so table entries have to be written in already
    // separated words, as in "Deja Vu Sans". An empty family gives no words.
    words.m_Name = family;
    Fonts::FontCollector::SplitPSNameComponents(words, std::string());
    // A member of a local object is not moved implicitly; without std::move the vector would be
    // copied.
    return std::move(words.m_Components);
}

// Whether the record is exactly the family of words `wanted`, apart from
// the ignorable words.
bool IsExactMatchOfWords(const Fonts::FontRecord& record, const std::string& family,
                         const std::vector<std::string>& wanted, const char* ignore1, const char* ignore2,
                         const char* ignore3, const char* ignore4)
{
    if (family == record.m_Name)
        return true;
    // Without this test, a family without words would match a record made up of ignorable words
    // alone.
    if (wanted.empty())
        return false;
    std::size_t next = 0;
    for (const std::string& word : record.m_Components) {
        // The wanted word is tested before the ignorable ones. For "Standard Symbols PS" the "PS"
        // must count as the third wanted word; skipped as ignorable, it would leave next at 2 and
        // the match would fail.
        if (next < wanted.size() && word == wanted[next]) {
            ++next;
            continue;
        }
        bool ignorable = false;
        for (const char* ignore : {ignore1, ignore2, ignore3, ignore4})
            if (ignore && word == ignore)
                ignorable = true;
        // One extra word that is not ignorable rules the record out: "Arial Bold MT" is not
        // "Arial", because Bold is neither wanted nor ignorable.
        if (!ignorable)
            return false;
    }
    // Ignorable words may stand anywhere, but all wanted words must have been met in order: "Times
    // New Roman PS MT" reaches 3 of 3, whereas "Times New" would stop at 2.
    return next == wanted.size();
}

} // namespace

bool Fonts::FontCollector::IsExactMatch(const FontRecord& record, const std::string& family, const char* ignore1,
                                        const char* ignore2, const char* ignore3, const char* ignore4)
{
    if (family.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (family == record.m_Name)
        return true;
    return IsExactMatchOfWords(record, family, FamilyWords(family), ignore1, ignore2, ignore3, ignore4);
}

void Fonts::FontCollector::FillCommonFonts()
{
    // Each family's words are split once, not once for every record.
    std::vector<std::vector<std::string>> familyWords, aliasWords;
    for (const CommonFamily& family : kCommonFamilies) {
        familyWords.push_back(FamilyWords(family.family));
        aliasWords.push_back(family.alias ? FamilyWords(family.alias) : std::vector<std::string>());
    }
    const auto matches = [&](const FontRecord& record, CommonFont key) {
        const CommonFamily& family = Family(key);
        return IsExactMatchOfWords(record, family.family, familyWords[static_cast<std::size_t>(key)], "PS", "MT", "MS",
                                   family.regular ? "Regular" : nullptr);
    };
    static const CommonFont kChainA[] = {CF_ARIAL, CF_ARIAL_NARROW, CF_ARIAL_NARROW_BOLD};
    static const CommonFont kChainB[] = {
        CF_GILL_SANS_CONDENSED, CF_ARIAL_BOLD,           CF_ARIAL_ITALIC,           CF_ARIAL_BOLD_ITALIC,
        CF_TIMES_NEW_ROMAN,     CF_TIMES_NEW_ROMAN_BOLD, CF_TIMES_NEW_ROMAN_ITALIC, CF_TIMES_NEW_ROMAN_BOLD_ITALIC,
        CF_COURIER_NEW,         CF_COURIER_NEW_BOLD,     CF_COURIER_NEW_ITALIC,     CF_COURIER_NEW_BOLD_ITALIC};
    for (const FontRecord& record : m_Records) {
        for (const auto* chain : {&kChainA[0], &kChainB[0]}) {
            // The loop variable is a plain pointer that carries no array length, so the length is
            // looked up by comparing it with the first chain.
            const std::size_t length = chain == kChainA ? std::size(kChainA) : std::size(kChainB);
            for (std::size_t i = 0; i < length; ++i) {
                if (matches(record, chain[i])) {
                    // Assignment overwrites, so when several records match a family the last in
                    // index order stays: "Arial" followed by "Arial MT" leaves the latter. The
                    // break ends only this chain.
                    m_CommonFonts[chain[i]] = record;
                    break;
                }
            }
        }
    }
    // Families Linux lacks stand in for by their metric-compatible fonts,
    // whose bold and italic faces may also name "Regular".
    for (std::size_t i = 0; i < std::size(kCommonFamilies); ++i) {
        const CommonFamily& family = kCommonFamilies[i];
        if (!family.alias || m_CommonFonts.count(family.key))
            continue;
        for (const FontRecord& record : m_Records)
            if (IsExactMatchOfWords(record, family.alias, aliasWords[i], "PS", "MT", "MS", "Regular"))
                m_CommonFonts[family.key] = record;
    }
}

// Faces of one collection give separate pairs with the same path, and the face index is not part
// of the pair.
void Fonts::FontCollector::GetSystemFonts(SystemFontList& fonts) const
{
    fonts.clear();
    fonts.reserve(m_Records.size());
    for (const FontRecord& record : m_Records)
        fonts.emplace_back(record.m_Name, record.m_Path);
}

// m_StandIns is built from m_Library, so the library must stay declared before it in the class.
// The counter is handed to every font made here, which makes their time stamps comparable when
// CacheFont looks for the oldest.
Fonts::Fonts()
    : m_Library(std::make_shared<FreeType::Library>()), m_StandIns(m_Library),
      m_TimeStampCounter(std::make_shared<unsigned long long>(0))
{
    m_Fonts.reserve(kCacheSize);
}

// Keeps its own reference after the first call, so the document works with one index for its whole
// life, even after FontCollector::Forget. When Instance throws, the pointer stays null and the
// next call tries again.
const Fonts::FontCollector& Fonts::Collector() const
{
    if (!m_Collector)
        m_Collector = FontCollector::Instance();
    return *m_Collector;
}

Fonts::~Fonts() = default;

BasicFont::Ptr Fonts::CacheFont(ADP::Dictionary_FontPtr font)
{
    if (font.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Identity is the dictionary's object reference: two dictionaries with equal contents but
    // different references get separate fonts.
    for (const BasicFont::Ptr& cached : m_Fonts)
        if (cached->GetFontDictionary().GetRef() == font.GetRef())
            return cached;

    // Drop the font used longest ago that only the cache holds.
    if (m_Fonts.size() >= kCacheSize) {
        // A use count of 1 means that only m_Fonts holds the font. If all ten are held elsewhere,
        // nothing is dropped and the cache grows to eleven; each call drops one font at most. On
        // equal time stamps the one stored earlier goes.
        auto oldest = m_Fonts.end();
        for (auto it = m_Fonts.begin(); it != m_Fonts.end(); ++it)
            if (it->use_count() == 1 && (oldest == m_Fonts.end() || (*it)->GetTimeStamp() < (*oldest)->GetTimeStamp()))
                oldest = it;
        if (oldest != m_Fonts.end())
            m_Fonts.erase(oldest);
    }

    std::string family;
    Util::U8String path;
    std::int32_t faceIndex = 0;
    // The font to drop is already gone by now, so an error from the mapping or a constructor can
    // leave the cache one font smaller, though nothing half-built is ever added.
    Collector().GetFontMapping(font, family, path, faceIndex);
    BasicFont::Ptr created;
    switch (font->subtype) {
    case ADP::Dictionary_Font::Type0:
        created = std::make_shared<FontType0>(m_TimeStampCounter, m_CMaps, font, m_Library, family, path, faceIndex,
                                              &m_StandIns);
        break;
    case ADP::Dictionary_Font::TrueType:
        created = std::make_shared<FontTrueType>(m_TimeStampCounter, m_CMaps, font, m_Library, family, path, faceIndex,
                                                 &m_StandIns);
        break;
    case ADP::Dictionary_Font::Type3:
        created = std::make_shared<FontType3>(m_TimeStampCounter, m_CMaps, font, m_Library, family, path, faceIndex,
                                              &m_StandIns);
        break;
    // Multiple master fonts share the Type 1 class.
    case ADP::Dictionary_Font::Type1:
    case ADP::Dictionary_Font::MMType1:
        created = std::make_shared<FontType1>(m_TimeStampCounter, m_CMaps, font, m_Library, family, path, faceIndex,
                                              &m_StandIns);
        break;
    default:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    }
    // Stored last, after the constructor has succeeded. Appending, together with order-preserving
    // erases, keeps m_Fonts in order of creation.
    m_Fonts.push_back(created);
    return created;
}

bool Fonts::Forget(const ADP::Dictionary_FontPtr& font)
{
    if (font.IsEmpty())
        return true;
    for (auto it = m_Fonts.begin(); it != m_Fonts.end(); ++it)
        if ((*it)->GetFontDictionary().GetRef() == font.GetRef()) {
            // A holder outside the cache raises the count above 1. The entry then stays, so that
            // CacheFont goes on returning the same object for this dictionary.
            if (it->use_count() != 1)
                return false;
            // The erase invalidates the iterator, so the function has to return here; CacheFont
            // stores one font per reference, so no second entry needs looking for.
            m_Fonts.erase(it);
            return true;
        }
    return true;
}

// Can trigger the loading or scanning of the index when no font has been needed yet, and passes on
// its errors.
void Fonts::GetSystemFonts(SystemFontList& fonts) const
{
    Collector().GetSystemFonts(fonts);
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
