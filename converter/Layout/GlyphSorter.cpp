#include "converter/Layout/GlyphSorter.h"

#include "converter/Layout/Draw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// Truncates towards zero; values beyond the int range are clamped and a NaN
// counts as 0, so that hostile coordinates cannot reach an undefined
// conversion.
std::int32_t Truncate(float v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Freed glyph nodes of this thread, linked through their first bytes. Only
// blocks of one size are kept (the node size of the glyph list, the only
// single-object allocation of GlyphAllocator), at most kMaxKeptNodes of them.
struct GlyphNodePool {
    struct Free {
        Free* next;
    };
    static constexpr std::size_t kMaxKeptNodes = 1u << 16;
    Free* head = nullptr;
    std::size_t kept = 0;
    std::size_t size = 0;
    ~GlyphNodePool();
};

// Set once this thread's pool is destroyed: nodes freed after that (by lists
// that outlive it at thread or program exit) go straight back to the heap.
thread_local bool tPoolGone = false;
thread_local GlyphNodePool tPool;

GlyphNodePool::~GlyphNodePool()
{
    tPoolGone = true;
    while (head) {
        Free* next = head->next;
        ::operator delete(static_cast<void*>(head));
        head = next;
    }
    kept = 0;
}

} // namespace

void* Detail::AllocateGlyphNode(std::size_t bytes)
{
    if (!tPoolGone) {
        GlyphNodePool& pool = tPool;
        if (pool.head && bytes == pool.size) {
            GlyphNodePool::Free* node = pool.head;
            pool.head = node->next;
            --pool.kept;
            return node;
        }
    }
    return ::operator new(bytes);
}

void Detail::FreeGlyphNode(void* node, std::size_t bytes) noexcept
{
    if (!node)
        return;
    if (!tPoolGone && bytes >= sizeof(GlyphNodePool::Free)) {
        GlyphNodePool& pool = tPool;
        if (pool.size == 0)
            pool.size = bytes;
        if (bytes == pool.size && pool.kept < GlyphNodePool::kMaxKeptNodes) {
            auto* free = static_cast<GlyphNodePool::Free*>(node);
            free->next = pool.head;
            pool.head = free;
            ++pool.kept;
            return;
        }
    }
    ::operator delete(node);
}

void Glyphs::HoldNew(Font::Ptr font)
{
    m_pLastHeld = font.get();
    // Only the fonts held last are looked at: a font held twice costs one
    // entry more, and a page that changes among many fonts stays linear.
    constexpr std::size_t kLooked = 8;
    const std::size_t n = m_vFonts.size();
    for (std::size_t i = n > kLooked ? n - kLooked : 0; i < n; ++i)
        if (m_vFonts[i] == font)
            return;
    m_vFonts.push_back(std::move(font));
}

void Glyphs::HoldFontsOf(const Glyphs& other)
{
    if (&other != this)
        m_vFonts.insert(m_vFonts.end(), other.m_vFonts.begin(), other.m_vFonts.end());
}

void Glyph::setFontName(const wchar_t* name)
{
    if (!name)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    sFontName = name;
}

GlyphSorter::GlyphSorter() : pGlyphs(std::make_shared<Glyphs>()) {}

GlyphSorter::~GlyphSorter()
{
    if (pGlyphs)
        pGlyphs->clear();
    pGlyphs.reset();
    delete pSorted;
}

void GlyphSorter::DeleteGlyphs()
{
    if (!pGlyphs)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    pGlyphs->clear();
}

Iterator<Glyphs> GlyphSorter::AddNewGlyph(UCS2Char ch, float x, float y, float width, float height, Color colour,
                                          Font::Ptr font, int zOrder, int rotation)
{
    AppendGlyph(ch, x, y, width, height, colour, font, zOrder, rotation);
    return Iterator<Glyphs>(pGlyphs, std::prev(pGlyphs->end()));
}

void GlyphSorter::AppendGlyph(UCS2Char ch, float x, float y, float width, float height, Color colour, Font* font,
                              int zOrder, int rotation)
{
    if (!pGlyphs)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (x > static_cast<float>(iMaxX))
        iMaxX = Truncate(x);
    if (y > static_cast<float>(iMaxY))
        iMaxY = Truncate(y);
    Glyph& glyph = pGlyphs->emplace_back();
    glyph.uChar = ch;
    glyph.fX = x;
    glyph.fWidth = width;
    glyph.fY = y;
    glyph.fHeight = height;
    glyph.iZOrder = zOrder;
    glyph.fInkLeft = x;
    glyph.fInkRight = x + width;
    glyph.iRotation = rotation;
    glyph.uColor = colour;
    glyph.pFont = font;
    if (!bObserved)
        return;
    if (GlyphObserver* observer = Draw::GetGlyphObserver())
        observer->OnCollectorGlyph(glyph);
}

void GlyphSorter::SetLastGlyphInk(float left, float right)
{
    if (pGlyphs && !pGlyphs->empty()) {
        pGlyphs->back().fInkLeft = left;
        pGlyphs->back().fInkRight = right;
    }
}

void GlyphSorter::SetLastGlyphJoins()
{
    if (pGlyphs && !pGlyphs->empty())
        pGlyphs->back().bJoinsPrevious = true;
}

void GlyphSorter::SortGlyphs()
{
    if (!pGlyphs)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (pGlyphs->empty())
        return;
    // Rows ascending by truncated y, columns within a row ascending by
    // truncated x, equal keys in the order added: one stable sort over the
    // keys gives the order a bucket walk over the distinct keys gives.
    struct Keyed {
        std::int32_t row;
        std::int32_t column;
        const Glyph* glyph;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(pGlyphs->size());
    for (const Glyph& g : *pGlyphs)
        keyed.push_back({Truncate(g.fY), Truncate(g.fX), &g});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });

    delete pSorted;
    pSorted = nullptr;
    pSorted = new GlyphSorter();
    GlyphSorter& sorted = *pSorted;
    sorted.pGlyphs->HoldFontsOf(*pGlyphs);
    for (const Keyed& k : keyed) {
        const Glyph& g = *k.glyph;
        // Straight into the scratch list: the copies are no new glyphs of the
        // page, so the observer does not see them.
        if (g.fX > static_cast<float>(sorted.iMaxX))
            sorted.iMaxX = Truncate(g.fX);
        if (g.fY > static_cast<float>(sorted.iMaxY))
            sorted.iMaxY = Truncate(g.fY);
        Glyph copy;
        copy.uChar = g.uChar;
        copy.fX = g.fX;
        copy.fWidth = g.fWidth;
        copy.fY = g.fY;
        copy.fHeight = g.fHeight;
        copy.iZOrder = g.iZOrder;
        copy.fInkLeft = g.fInkLeft;
        copy.fInkRight = g.fInkRight;
        copy.iRotation = 0;
        copy.uColor = g.uColor;
        copy.pFont = g.pFont;
        copy.bJoinsPrevious = g.bJoinsPrevious;
        sorted.pGlyphs->push_back(std::move(copy));
    }
    CopyGlyphs(sorted);
    delete pSorted;
    pSorted = nullptr;
}

void GlyphSorter::CopyGlyphs(const GlyphSorter& other)
{
    if (!other.pGlyphs)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (&other == this)
        return;
    pGlyphs = std::make_shared<Glyphs>(*other.pGlyphs);
}

} // namespace VUD
} // namespace Corvanta
