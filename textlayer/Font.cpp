#include "textlayer/Font.h"

#include "DOD/Util/Libfreetype.h"
#include "textlayer/Error.h"
#include "textlayer/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace Corvanta {
namespace TDL {

namespace fs = std::filesystem;

std::mutex Font::FontCollector::m_Lock;
Font::FontCollector::Ptr Font::FontCollector::m_Instance;

namespace {

// Starts a FreeType library of the layer's own (FreeType is loaded on first
// use); ERR_UNKNOWN, with the loader's reason when it cannot be loaded.
void StartFreeType(FT_Library& library)
{
    library = nullptr;
    std::string why;
    const DOD::Util::Libfreetype* freetype = DOD::Util::FindLibfreetype(&why);
    if (!freetype)
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, why);
    if (freetype->Init_FreeType(&library) != 0) {
        library = nullptr;
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    }
}

// Folders that later indexes are built from; empty until set (then the
// system's default folders apply). Guarded by FontCollector's lock.
std::vector<std::wstring>& ConfiguredFolders()
{
    static std::vector<std::wstring> folders;
    return folders;
}
bool& FoldersConfigured()
{
    static bool configured = false;
    return configured;
}

bool CompareNoCaseASCII(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

std::vector<std::string> SplitAtSpaces(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ')
            ++j;
        if (j > i)
            words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

bool HasFontExtension(const fs::path& path)
{
    std::string ext = path.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return ext == ".ttf" || ext == ".otf" || ext == ".tte";
}

// Names the system asks for that Linux lacks, mapped to the metric-compatible
// fonts Debian installs: the Windows core fonts to Liberation, the standard
// PDF fonts to the URW base 35. Longer keys come before their prefixes.
struct FontAlias {
    const char* from;
    const char* to;
    const char* italicWord; // how the target family names its slanted style
    bool appendRegular;     // the target family names its upright style "Regular"
};

const FontAlias kFontAliases[] = {
    {"Times New Roman", "Liberation Serif", "Italic", true},
    {"TimesNewRoman", "Liberation Serif", "Italic", true},
    {"Courier New", "Liberation Mono", "Italic", true},
    {"CourierNew", "Liberation Mono", "Italic", true},
    {"Arial Narrow", "Nimbus Sans Narrow", "Oblique", true},
    {"ArialNarrow", "Nimbus Sans Narrow", "Oblique", true},
    {"Arial", "Liberation Sans", "Italic", true},
    {"Helvetica", "Nimbus Sans", "Italic", true},
    {"Times", "Nimbus Roman", "Italic", true},
    {"Courier", "Nimbus Mono", "Italic", true},
    {"ZapfDingbats", "D050000L", "", false},
    {"Zapf Dingbats", "D050000L", "", false},
    {"Symbol", "Standard Symbols", "", false},
};

struct FallbackKey {
    const char* key;
    const char* fourthIgnorable;
};

const FallbackKey kFallbackKeys[] = {
    {"Arial", "Regular"},
    {"Arial Bold", nullptr},
    {"Arial Italic", nullptr},
    {"Arial Bold Italic", nullptr},
    {"Times New Roman", "Regular"},
    {"Times New Roman Bold", nullptr},
    {"Times New Roman Italic", nullptr},
    {"Times New Roman Bold Italic", nullptr},
};

} // namespace

// ---------------------------------------------------------------- FontCollector

std::vector<std::wstring> Font::FontCollector::GetDefaultFontFolders()
{
    std::vector<std::wstring> folders = {L"/usr/share/fonts", L"/usr/local/share/fonts"};
    const char* home = std::getenv("HOME");
    if (home && *home) {
        try {
            const std::wstring base = ToWStr(U8String(reinterpret_cast<const unsigned char*>(home)));
            folders.push_back(base + L"/.local/share/fonts");
            folders.push_back(base + L"/.fonts");
        } catch (const Error&) {
            // a home folder whose name is not UTF-8 has no fonts for us
        }
    }
    return folders;
}

void Font::FontCollector::SetFontFolders(const std::vector<std::wstring>& folders)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    ConfiguredFolders() = folders;
    FoldersConfigured() = true;
    m_Instance.reset();
}

std::vector<std::wstring> Font::FontCollector::GetFontFolders()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return FoldersConfigured() ? ConfiguredFolders() : GetDefaultFontFolders();
}

Font::FontCollector::Ptr Font::FontCollector::Instance()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Instance)
        m_Instance = std::make_shared<FontCollector>();
    return m_Instance;
}

Font::FontCollector::FontCollector()
{
    StartFreeType(m_Library);
    try {
        // Called under m_Lock (from Instance), so the folder list is stable.
        const std::vector<std::wstring> folders = FoldersConfigured() ? ConfiguredFolders() : GetDefaultFontFolders();
        for (const std::wstring& folder : folders) {
            // Files of one folder tree in byte order of their paths, so that
            // the index (and every tie it breaks) is the same on every machine
            // with the same fonts. Unreadable subfolders are passed over.
            std::vector<std::string> files;
            std::error_code ec;
            const U8String folderU8 = ToU8(folder);
            const fs::path root(std::string(folderU8.begin(), folderU8.end()));
            if (!fs::is_directory(root, ec))
                continue;
            fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
            for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                std::error_code fileError;
                if (HasFontExtension(it->path()) && it->is_regular_file(fileError))
                    files.push_back(it->path().string());
            }
            std::sort(files.begin(), files.end());
            for (const std::string& file : files) {
                std::wstring path;
                try {
                    path = ToWStr(U8String(file.begin(), file.end()));
                } catch (const Error&) {
                    continue; // a file name that is not UTF-8 cannot be named to the layer
                }
                FontRecord record;
                if (InitFontRecord(record, path))
                    m_Records.push_back(record);
            }
        }
        for (const FontRecord& record : m_Records) {
            for (const FallbackKey& key : kFallbackKeys) {
                if (IsExactMatch(record, ApplyFontAlias(key.key, true), "PS", "MT", "MS", key.fourthIgnorable)) {
                    m_FallbackFonts[key.key] = record;
                    break;
                }
            }
        }
    } catch (...) {
        DOD::Util::GetLibfreetype().Done_FreeType(m_Library);
        m_Library = nullptr;
        throw;
    }
}

Font::FontCollector::~FontCollector()
{
    if (m_Library)
        DOD::Util::GetLibfreetype().Done_FreeType(m_Library);
}

bool Font::FontCollector::InitFontRecord(FontRecord& record, const std::wstring& path)
{
    if (path.empty())
        return false;
    record.m_Path = path;
    FT_Face face = nullptr;
    try {
        // FreeType reads only the tables it needs for the names and char maps,
        // which keeps the one-time scan of all installed fonts short.
        const U8String pathU8 = ToU8(path);
        const std::string pathText(pathU8.begin(), pathU8.end());
        if (DOD::Util::GetLibfreetype().New_Face(m_Library, pathText.c_str(), 0, &face) != 0)
            return false;
        if (!TryToSetUnicodeCharMap(face)) {
            DOD::Util::GetLibfreetype().Done_Face(face);
            return false;
        }
        const char* psName = DOD::Util::GetLibfreetype().Get_Postscript_Name(face);
        if (psName == nullptr || *psName == 0) {
            // Without a name the font cannot be asked for: leave it out.
            DOD::Util::GetLibfreetype().Done_Face(face);
            return false;
        }
        record.m_PSName = psName;
        SplitPSNameComponents(record);
    } catch (...) {
        if (face)
            DOD::Util::GetLibfreetype().Done_Face(face);
        return false;
    }
    DOD::Util::GetLibfreetype().Done_Face(face);
    return true;
}

bool Font::FontCollector::TryToSetUnicodeCharMap(FT_Face const& face)
{
    if (face == nullptr)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->encoding == FT_ENCODING_UNICODE && DOD::Util::GetLibfreetype().Set_Charmap(face, map) == 0)
            return true;
    }
    return false;
}

void Font::FontCollector::SplitPSNameComponents(FontRecord& record)
{
    if (!record.m_FullName.empty()) {
        for (std::string& word : SplitAtSpaces(record.m_FullName))
            record.m_Components.push_back(std::move(word));
        return;
    }
    if (record.m_PSName.empty())
        return;

    enum State { Start, Upper, Lower, Separator } state = Start;
    std::string word;
    auto emit = [&]() {
        if (!word.empty())
            record.m_Components.push_back(word);
        word.clear();
    };
    for (const char c : record.m_PSName) {
        if (c >= 'A' && c <= 'Z') {
            if (word.empty() || state == Upper) {
                word.push_back(c);
            } else {
                emit();
                word.assign(1, c);
            }
            if (word.size() == 2 && (word == "MT" || word == "MS" || word == "PS" || word == "MV" || word == "UI" ||
                                     word == "GK" || word == "CY")) {
                if (word != "MT" && word != "PS")
                    emit();
                word.clear();
                state = Separator;
            } else {
                state = Upper;
            }
        } else if (c >= 'a' && c <= 'z') {
            if (state == Upper && word.size() >= 2) {
                const char last = word.back();
                word.pop_back();
                emit();
                word.assign(1, last);
            }
            word.push_back(c);
            state = Lower;
        } else if (c >= '0' && c <= '9') {
            if (word == "Wingdings" || word == "Pinpoint" || word == "Outline")
                emit();
            word.push_back(c);
        } else {
            emit();
            state = Separator;
        }
    }
    emit();
    std::string full;
    for (const std::string& part : record.m_Components) {
        if (!full.empty())
            full.push_back(' ');
        full += part;
    }
    record.m_FullName = full;
}

bool Font::FontCollector::IsExactMatch(FontRecord record, std::string name, const char* ignorable1,
                                       const char* ignorable2, const char* ignorable3, const char* ignorable4)
{
    if (name == record.m_FullName)
        return true;
    const std::vector<std::string> words = SplitAtSpaces(name);
    const char* ignorables[] = {ignorable1, ignorable2, ignorable3, ignorable4};
    std::size_t cursor = 0;
    for (const std::string& component : record.m_Components) {
        if (cursor < words.size() && component == words[cursor]) {
            ++cursor;
            continue;
        }
        bool ignorable = false;
        for (const char* word : ignorables)
            if (word && component == word)
                ignorable = true;
        if (!ignorable)
            return false;
    }
    return cursor == words.size();
}

void Font::FontCollector::IsMatched(const std::string& fontName, FontRecord& record)
{
    record.m_MatchedCount = 0;
    record.m_UnmatchedCount = 0;
    record.m_IsCandidate = false;
    const std::vector<std::string>& words = record.m_Components;
    if (fontName.empty() || words.empty())
        return;
    std::size_t lead = 0;
    if (CompareNoCaseASCII(words[0], "MS") || CompareNoCaseASCII(words[0], "MT") ||
        CompareNoCaseASCII(words[0], "MV")) {
        lead = 1;
        if (words.size() >= 2 && CompareNoCaseASCII(words[1], "UI"))
            lead = 2;
    }
    if (lead >= words.size())
        return;
    const std::string& leading = words[lead];
    if (fontName.find(leading) == std::string::npos)
        return;
    if (leading == "Italic" && !Contains(fontName, " Italic"))
        return;
    if (leading == "RomanC" && Contains(fontName, "RomanCondensed"))
        return;
    if (leading == "Berlin" && Contains(fontName, "Berling"))
        return;
    record.m_MatchedCount = 1;
    record.m_IsCandidate = true;
    for (std::size_t i = lead + 1; i < words.size(); ++i) {
        if (fontName.find(words[i]) != std::string::npos)
            ++record.m_MatchedCount;
        else
            ++record.m_UnmatchedCount;
    }
}

// ------------------------------------------------------------------------ Font

std::string Font::ApplyFontAlias(const std::string& fontName, bool forExactTest)
{
    // A subset tag ("ABCDEF+") is passed over when looking for the family.
    std::size_t start = 0;
    if (fontName.size() > 7 && fontName[6] == '+')
        start = 7;
    for (const FontAlias& alias : kFontAliases) {
        const std::size_t length = std::char_traits<char>::length(alias.from);
        if (fontName.compare(start, length, alias.from) != 0)
            continue;
        const std::size_t end = start + length;
        if (end < fontName.size() && fontName[end] >= 'a' && fontName[end] <= 'z')
            continue; // a longer family name that only begins like the alias
        std::string rest = fontName.substr(end);
        const std::string italic = alias.italicWord;
        if (italic == "Italic")
            ReplaceAll(rest, "Oblique", "Italic");
        else if (italic == "Oblique")
            ReplaceAll(rest, "Italic", "Oblique");
        std::string result = std::string(alias.to) + rest;
        if (!forExactTest && alias.appendRegular && !Contains(rest, "Bold") && !Contains(rest, "Italic") &&
            !Contains(rest, "Oblique") && !Contains(rest, "Black"))
            result += " Regular";
        return result;
    }
    return fontName;
}

std::string Font::NormalizeFontName(const std::string& fontName)
{
    std::string name = fontName;
    if (Contains(name, "Extra") && !Contains(name, "MT"))
        name.replace(name.find("Extra"), 5, "     ");

    if (name == "Times-Roman")
        name = "Times New Roman";
    else if (name == "Times-Bold")
        name = "Times New Roman Bold";
    else if (name == "Times-Italic")
        name = "Times New Roman Italic";
    else if (name == "Times-BoldItalic")
        name = "Times New Roman Bold Italic";

    if (Contains(name, "Condensed") || Contains(name, "Narrow")) {
        std::string narrow = "Arial";
        if (Contains(name, "Condensed"))
            narrow += " Narrow";
        if (Contains(name, "Bold"))
            narrow += " Bold";
        if (Contains(name, "Oblique"))
            narrow += " Italic";
        name = narrow;
    }

    if (name == "Courier")
        name = "Courier New";
    else if (name == "Courier-Bold")
        name = "Courier New Bold";
    else if (name == "Courier-Oblique")
        name = "Courier New Italic";
    else if (name == "Courier-BoldOblique")
        name = "Courier New Bold Italic";

    if (Contains(name, "+Symbol") || name.compare(0, 6, "Symbol") == 0)
        name = "Symbol";

    if (Contains(name, "Wingdings3") || Contains(name, "Wingdings.3"))
        name = "Wingdings 3";
    else if (Contains(name, "Wingdings2") || Contains(name, "Wingdings.2"))
        name = "Wingdings 2";
    else if (Contains(name, "Wingdings"))
        name = "Wingdings";

    return ApplyFontAlias(name, false);
}

bool Font::MatchFontRecords(std::vector<FontRecord>& records, std::string fontName, std::string& matchedName,
                            std::wstring& fontPath) const
{
    for (FontRecord& record : records) {
        FontCollector::IsMatched(fontName, record);
        if (Contains(record.m_FullName, "Gothic"))
            record.m_MatchedCount = 0;
    }
    const FontRecord* best = nullptr;
    int32 bestMatched = 0, bestUnmatched = 0;
    for (const FontRecord& record : records) {
        if (record.m_MatchedCount == 0 || !record.m_IsCandidate)
            continue;
        bool take = false;
        if (record.m_MatchedCount > bestMatched) {
            take = true;
        } else if (record.m_MatchedCount == bestMatched && record.m_UnmatchedCount < bestUnmatched) {
            take = !(Contains(record.m_FullName, "Goudy") && Contains(record.m_FullName, "Stout") &&
                     Contains(fontName, "Goudy") && !Contains(fontName, "Stout"));
        }
        if (take) {
            best = &record;
            bestMatched = record.m_MatchedCount;
            bestUnmatched = record.m_UnmatchedCount;
        }
    }
    if (best == nullptr)
        return false;
    if (best->m_MatchedCount == 1 && best->m_UnmatchedCount >= 2 &&
        std::find(best->m_Components.begin(), best->m_Components.end(), "Old") != best->m_Components.end())
        return false;
    matchedName = best->m_FullName;
    fontPath = best->m_Path;
    return true;
}

bool Font::GetSystemFontMatch(std::string fontName, std::string& matchedName, std::wstring& fontPath) const
{
    fontPath.clear();
    const std::string name = NormalizeFontName(fontName);
    {
        // The scores live in the shared records: one whole pass at a time.
        std::lock_guard<std::mutex> guard(FontCollector::m_Lock);
        if (MatchFontRecords(m_Collector->m_Records, name, matchedName, fontPath))
            return true;
    }
    const bool bold = Contains(name, "Bold") || Contains(name, "Black");
    const bool italic = Contains(name, "Italic");
    const bool sans = Contains(name, "Sans") || Contains(name, "Arial");
    std::vector<const char*> keys;
    if (bold && italic)
        keys.push_back(sans ? "Arial Bold Italic" : "Times New Roman Bold Italic");
    if (italic)
        keys.push_back(sans ? "Arial Italic" : "Times New Roman Italic");
    if (bold)
        keys.push_back(sans ? "Arial Bold" : "Times New Roman Bold");
    keys.push_back(sans ? "Arial" : "Times New Roman");
    const std::map<std::string, FontRecord>& fallbacks = m_Collector->m_FallbackFonts;
    for (const char* key : keys) {
        const auto found = fallbacks.find(key);
        if (found != fallbacks.end()) {
            matchedName = found->second.m_FullName;
            fontPath = found->second.m_Path;
            return true;
        }
    }
    if (!m_Collector->m_Records.empty()) {
        matchedName = m_Collector->m_Records.front().m_FullName;
        fontPath = m_Collector->m_Records.front().m_Path;
    }
    return true;
}

Font::Font(const std::string& fontName, Point fontSize) : m_FontName(fontName), m_FontSize(fontSize)
{
    // A size that is not a finite number would make every width and
    // position of the document meaningless.
    if (fontName.empty() || !(fontSize >= 0) || !std::isfinite(fontSize))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    StartFreeType(m_Library);
    try {
        m_Collector = FontCollector::Instance();
        GetSystemFontMatch(fontName, m_MatchedFontName, m_FontPath);
        if (m_FontPath.empty())
            throw Error(ERR_UNKNOWN, CORVANTA_HERE);
        const uint32 size = FileGetContent(m_FontPath, 0, m_FontData);
        if (DOD::Util::GetLibfreetype().New_Memory_Face(m_Library, m_FontData.get(), FT_Long(size), 0, &m_Face) != 0) {
            m_Face = nullptr;
            throw Error(ERR_UNKNOWN, CORVANTA_HERE);
        }
        if (!FontCollector::TryToSetUnicodeCharMap(m_Face))
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        m_WidthCache.assign(0x10000, std::numeric_limits<double>::quiet_NaN());
    } catch (...) {
        if (m_Face)
            DOD::Util::GetLibfreetype().Done_Face(m_Face);
        DOD::Util::GetLibfreetype().Done_FreeType(m_Library);
        throw;
    }
}

Font::~Font()
{
    if (m_Face)
        DOD::Util::GetLibfreetype().Done_Face(m_Face);
    if (m_Library)
        DOD::Util::GetLibfreetype().Done_FreeType(m_Library);
}

double Font::GetWidth(unsigned short codeUnit) const
{
    double& cached = m_WidthCache[codeUnit];
    if (!std::isnan(cached))
        return cached;
    const double unitsPerEm = m_Face->units_per_EM;
    double width = 0.0;
    if (unitsPerEm > 0) {
        const FT_UInt index = DOD::Util::GetLibfreetype().Get_Char_Index(m_Face, codeUnit);
        if (index != 0 && DOD::Util::GetLibfreetype().Load_Glyph(m_Face, index, FT_LOAD_NO_SCALE) == 0 &&
            m_Face->glyph != nullptr)
            width = double(m_Face->glyph->metrics.horiAdvance) / unitsPerEm;
        else
            width = double(m_Face->max_advance_width) / unitsPerEm;
    }
    cached = width;
    return width;
}

} // namespace TDL
} // namespace Corvanta
