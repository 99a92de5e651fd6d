#pragma once
// The glyphs of one page as a source draws them, and the collector that
// holds them until the page's tokens are made.
//
// A page source adds every glyph its text operators draw to the page's
// GlyphSorter, in drawing order; the tokenization driver (converter/Layout/
// Draw.h) reorders the list into reading order, feeds it to the page's
// tokenizer and deletes the collector. Positions are page points of the page
// as displayed, y growing downwards; a glyph's box runs from fX to fX + fWidth
// and from fY - fHeight (its top) to fY (its baseline).
//
// A glyph points at its font without owning it: the list a GlyphSorter holds
// keeps every font its glyphs were added with alive for its own life, so that
// adding, copying and freeing a glyph touch no reference count. A glyph made
// by hand points at a font its maker keeps alive.

#include "converter/Font.h"
#include "converter/Layout/Iterator.h"
#include "converter/Types.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

struct Glyph {
    UCS2Char uChar = 0;
    float fX = 0.0f;
    float fWidth = 0.0f;
    float fY = 0.0f;
    float fHeight = 0.0f;
    // The index of the content operator that drew the glyph.
    std::int32_t iZOrder = 0;
    // The part of the glyph's box the page shows across: fX to fX + fWidth,
    // cut to the clip the glyph was drawn under where that clip is a
    // rectangle (SetLastGlyphInk).
    float fInkLeft = 0.0f;
    float fInkRight = 0.0f;
    // The direction of the text in whole degrees, 0 to 359; 0 upright.
    std::int32_t iRotation = 0;
    Color uColor = 0xff000000u;
    // Not owned (see above); null without font.
    Font* pFont = nullptr;
    std::wstring sFontName;
    // A letter of the character drawn just before, without an advance of
    // its own: what a replacement text or a map entry gives after a mark,
    // or leaves over when no glyph with a width took it. It belongs after
    // that character as its combining marks do.
    bool bJoinsPrevious = false;
    // A combining mark of a right-to-left script drawn before the letter it
    // sits on (a page drawn from left to right), not after it (a page drawn
    // in reading order): set by the row sort from the drawing order.
    bool bBeforeBase = false;

    // ERR_WRONG_PARAM for a null name.
    void setFontName(const wchar_t* name);
    std::wstring getFontName() const { return sFontName; }
};

namespace Detail {
// The list nodes of glyph lists: a page holds one node per glyph and gives
// them all back when its tokens are made, so that freed nodes are kept (per
// thread, up to a bound) for the next page instead of going back to the heap.
void* AllocateGlyphNode(std::size_t bytes);
void FreeGlyphNode(void* node, std::size_t bytes) noexcept;
} // namespace Detail

// The allocator of glyph lists. It holds no state, so that any two lists
// splice and compare as with the standard allocator.
template <typename T> struct GlyphAllocator {
    using value_type = T;
    GlyphAllocator() noexcept = default;
    template <typename U> GlyphAllocator(const GlyphAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n != 1)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(Detail::AllocateGlyphNode(sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1)
            std::allocator<T>().deallocate(p, n);
        else
            Detail::FreeGlyphNode(p, sizeof(T));
    }
    template <typename U> bool operator==(const GlyphAllocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!=(const GlyphAllocator<U>&) const noexcept { return false; }
};

// A list of glyphs and the fonts they point at. Held through a shared pointer
// so that iterators can watch it.
class Glyphs : public std::list<Glyph, GlyphAllocator<Glyph>> {
public:
    using std::list<Glyph, GlyphAllocator<Glyph>>::list;

    // Keeps `font` alive as long as this list (a copy of the list keeps the
    // same fonts) and returns it; null for null.
    template <typename F> Font* Hold(const std::shared_ptr<F>& font)
    {
        Font* f = font.get();
        if (f && f != m_pLastHeld)
            HoldNew(font);
        return f;
    }
    // Keeps every font `other` keeps.
    void HoldFontsOf(const Glyphs& other);

private:
    void HoldNew(Font::Ptr font);

    std::vector<Font::Ptr> m_vFonts;
    // The font held last, which most glyphs share with their predecessor.
    Font* m_pLastHeld = nullptr;
};

class GlyphSorter {
public:
    // No glyph, iMaxX and iMaxY -10000, an empty list.
    GlyphSorter();
    ~GlyphSorter();
    GlyphSorter(const GlyphSorter&) = delete;
    GlyphSorter& operator=(const GlyphSorter&) = delete;

    // Empties the list; ERR_NOT_INITIALIZED without one.
    void DeleteGlyphs();
    // Appends a glyph (with no font name) and returns an iterator at it.
    // Raises iMaxX (iMaxY) to x (y) truncated when x (y) is larger.
    // ERR_NOT_INITIALIZED without a list. The glyph observer of the drawing
    // base, when set, sees every call.
    Iterator<Glyphs> AddNewGlyph(UCS2Char ch, float x, float y, float width, float height, Color colour, Font::Ptr font,
                                 int zOrder, int rotation);
    // AddNewGlyph without the iterator: what the page sources call per glyph.
    // The list keeps the font alive.
    template <typename F>
    void AppendGlyph(UCS2Char ch, float x, float y, float width, float height, Color colour,
                     const std::shared_ptr<F>& font, int zOrder, int rotation)
    {
        AppendGlyph(ch, x, y, width, height, colour, pGlyphs ? pGlyphs->Hold(font) : nullptr, zOrder, rotation);
    }
    // The same with a font the caller keeps alive while the list lives.
    // ERR_NOT_INITIALIZED without a list.
    void AppendGlyph(UCS2Char ch, float x, float y, float width, float height, Color colour, Font* font, int zOrder,
                     int rotation);
    // The part of the last glyph appended that the page shows across
    // (Glyph::fInkLeft, fInkRight); nothing without a glyph.
    void SetLastGlyphInk(float left, float right);
    // The last glyph appended joins the one before (Glyph::bJoinsPrevious);
    // nothing without a glyph.
    void SetLastGlyphJoins();
    // Orders the list by rows (fY truncated) and within a row by columns (fX
    // truncated), stable for equal keys; every sorted glyph is upright and
    // has no font name. ERR_NOT_INITIALIZED without a list.
    void SortGlyphs();
    // This sorter's list becomes a new list holding a copy of `other`'s
    // glyphs (iterators into the old list become invalid). ERR_NOT_INITIALIZED
    // when `other` has no list.
    void CopyGlyphs(const GlyphSorter& other);

    // Scratch sorter of SortGlyphs; null otherwise.
    GlyphSorter* pSorted = nullptr;
    // The largest x and y seen, truncated towards zero; -10000 before the
    // first glyph.
    std::int32_t iMaxX = -10000;
    std::int32_t iMaxY = -10000;
    std::shared_ptr<Glyphs> pGlyphs;
    // False for a list kept aside until its glyphs are known to be the
    // page's: the glyph observer does not see what is appended to it.
    bool bObserved = true;
};

} // namespace VUD
} // namespace Corvanta
