#include "converter/FontTrackers.h"

#include "converter/FontEnum.h"
#include "converter/Util/Path.h"

#include <algorithm>

namespace Corvanta {
namespace VUD {

namespace {

const wchar_t kWordTableFont[] = L"MSWordTableFont";

// Advances below this are no advance at all.
constexpr double kSmallestAdvance = 0.01;

std::shared_ptr<FontFileCache::Entry> LoadFile(const std::wstring& path, const FreeType::Library::Ptr& library)
{
    auto entry = std::make_shared<FontFileCache::Entry>();
    if (!FontTracker::GetSystemFontData(path, entry->data))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    entry->face = std::make_shared<FreeType::Face>(library, entry->data.data(), entry->data.size());
    return entry;
}

} // namespace

std::shared_ptr<const FontFileCache::Entry> FontFileCache::Open(const std::wstring& path)
{
    const auto found = m_files.find(path);
    if (found != m_files.end())
        return found->second;
    std::shared_ptr<const Entry> entry = LoadFile(path, m_library);
    m_files.emplace(path, entry);
    return entry;
}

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

bool FontTracker::OpenFace()
{
    try {
        m_file = OpenFile(fontPath);
        return true;
    } catch (...) {
    }
    try {
        std::wstring matchedName;
        std::wstring matchedSecond;
        std::wstring matchedPath;
        FontEnum_GetBestMatch(faceName, false, matchedName, matchedSecond, matchedPath);
        m_file = OpenFile(matchedPath);
        return true;
    } catch (...) {
    }
    return false;
}

double FontTracker::GetHorAdvance(unsigned short c, double fallback)
{
    double advance = c < 256 ? m_advances[c] : 0.0;
    if (advance == 0.0) {
        if (!m_file && !OpenFace())
            return fallback;
        FreeType::Face& face = *m_file->face;
        try {
            FreeType::GID glyph = 0;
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
            if (glyph != 0)
                advance = face.GetGlyphHorAdvance(glyph, FT_LOAD_NO_SCALE);
        } catch (const Error&) {
            advance = 0.0;
        }
        if (c < 256)
            m_advances[c] = advance;
    }
    return advance >= kSmallestAdvance ? advance : fallback;
}

FontTrackers::FontTrackers()
    : m_library(std::make_shared<FreeType::Library>()), m_files(std::make_shared<FontFileCache>(m_library))
{
    m_trackers.reserve(10);
}

FontTrackers::~FontTrackers()
{
    m_trackers.clear();
    m_files.reset();
    m_library.reset();
}

unsigned int FontTrackers::Append(FontTracker::Ptr tracker)
{
    m_trackers.push_back(std::move(tracker));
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
    if (!font->useTextSize)
        size = 8.0;
    // Text smaller than a point (a figure's labels, small print) is set at a
    // point, the smallest size the formats that carry sizes show; only a
    // glyph without a size (zero, or no number) takes the last size of a
    // point or more.
    if (!(size > 0.0)) {
        size = m_lastSize;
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
    if (last.id != 0 && last.size == size && last.color == color && last.isUnderlined == font->isUnderlined &&
        last.isItalic == font->isItalic && last.isBold == font->isBold && last.name == name)
        return last.id;
    unsigned int id = 0;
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

unsigned int FontTrackers::GetFontIdForMSWordTable(Color color)
{
    for (std::size_t i = 0; i < m_trackers.size(); ++i)
        if (m_trackers[i]->color == color && m_trackers[i]->faceName == kWordTableFont)
            return static_cast<unsigned int>(i) + 2;
    return Append(std::make_shared<FontTracker>(m_library, 8.0, color, false, kWordTableFont, kWordTableFont,
                                                std::wstring(), false, false, m_files));
}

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

unsigned int FontTrackers::GetFontsNumber() const
{
    return static_cast<unsigned int>(m_trackers.size()) + 1;
}

void FontTrackers::ClearTrackerList()
{
    m_trackers.clear();
    m_trackers.reserve(10);
    m_files = std::make_shared<FontFileCache>(m_library);
    m_lastSize = 12.0;
    m_sizeSetInWatch = false;
    m_carriedSizeUsed = false;
    m_lastFont = LastFont();
}

} // namespace VUD
} // namespace Corvanta
