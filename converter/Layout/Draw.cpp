#include "converter/Layout/Draw.h"

#include "converter/CharRemap.h"
#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/PageGridMap.h"
#include "converter/Util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// The gap grid of a page is never asked for more than this many points a
// side (the grid itself refuses sizes beyond its cell bound).
constexpr unsigned int kMaxGridSide = 1u << 20;
// Gap grids up to this many cells (a page of about 2000 points a side) are
// kept from page to page.
constexpr std::int64_t kMaxKeptGridCells = 4'000'000;

} // namespace

Draw::Draw(Document* document) : pDocument(document)
{
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Draw::~Draw()
{
    pPage.reset();
    delete pGlyphSorter;
    pGlyphSorter = nullptr;
}

void Draw::LetGoOfPage(const Page* page)
{
    if (page && pPage.get() == page)
        pPage.reset();
}

void Draw::DrawSelectedPage(PageNumber page, bool glyphPass, bool retokenize, ProgressMonitor* monitor,
                            Options::FormConversionMethod method)
{
    const Page::Ptr target = pDocument->GetPage(page);
    if (!pDocument->IsAnythingSelectedOnPage(page))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, page);
    if (retokenize)
        target->PageTokenizer.reset();
    if (target->PageTokenizer && target->PageTokenizer->bHasFormFields &&
        target->PageTokenizer->iFormConversionMethod != static_cast<std::int32_t>(method))
        target->PageTokenizer.reset();
    if (!target->PageTokenizer || !target->PageTokenizer->pFirst)
        DrawThePage(page, TokensWithGaps, false, true, glyphPass, method, monitor);
}

void Draw::CompletePageTokenizationProcess(PageTokenizationType type)
{
    if (!pPage || !pPage->PageTokenizer)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    Tokenizer& tokenizer = *pPage->PageTokenizer;
    if (!tokenizer.bTokenized) {
        if (!pGlyphSorter)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        const bool gaps = type != TokensOnly;
        PageGridMap* grid = nullptr;
        if (gaps) {
            const int width = static_cast<int>(std::min(pPage->GetPageWidth(true), kMaxGridSide));
            const int height = static_cast<int>(std::min(pPage->GetPageLength(true), kMaxGridSide));
            if (m_GapGrid)
                m_GapGrid->Reset(width, height);
            else
                m_GapGrid = std::make_unique<PageGridMap>(width, height);
            grid = m_GapGrid.get();
        }
        SortGlyphsInsideEachRow();
        ChangeGlyphsOrder();
        const std::shared_ptr<Glyphs> glyphs = pGlyphSorter->pGlyphs;
        if (grid) {
            for (const Glyph& g : *glyphs)
                if (g.iRotation == 0)
                    grid->AddNewGlyph(g.uChar, TruncToIntRange(g.fX), TruncToIntRange(g.fY),
                                      TruncToIntRange(g.fWidth + 0.5), 2);
            grid->IdentifyGaps(static_cast<int>(pDocument->ConvOptions.GetNumOfRowsForGlyphGap()));
        }

        tokenizer.iGlyphState = 0;
        tokenizer.bGlyphFlag = false;
        // The tokenizer never reaches the sorter's list, which this loop
        // holds: plain list positions serve. Nothing but the glyphs changes
        // the tokens while it runs. The list also keeps the glyphs' fonts
        // alive, and the tokenizer keeps no font past its call: it is handed
        // each font as a pointer without a count of its own.
        {
            Tokenizer::GlyphRun run(tokenizer);
            for (auto it = glyphs->begin(); it != glyphs->end(); ++it) {
                const Glyph& g = *it;
                const auto next = std::next(it);
                const UCS2Char nextChar = next == glyphs->end() ? 0 : next->uChar;
                const bool gap = grid && grid->GapAt(TruncToIntRange(g.fX), TruncToIntRange(g.fY));
                const Font::Ptr font(Font::Ptr(), g.pFont);
                if (g.fInkLeft != g.fX || g.fInkRight != g.fX + g.fWidth) {
                    tokenizer.oNextGlyphInk.bSet = true;
                    tokenizer.oNextGlyphInk.fLeft = g.fInkLeft;
                    tokenizer.oNextGlyphInk.fRight = g.fInkRight;
                }
                tokenizer.bNextGlyphJoins = g.bJoinsPrevious;
                tokenizer.bNextMarkBeforeBase = g.bBeforeBase;
                tokenizer.AddNewGlyph(g.uChar, g.fX, g.fY, g.fWidth, g.fHeight, g.uColor, font, false, nullptr,
                                      0xff000000u, 0, false, false, gap, false, g.iZOrder, nullptr, -1, g.iRotation,
                                      false, nextChar);
            }
            tokenizer.PlacePendingMarks();
        }
        // The grid of a very large page is not kept for the document's life.
        if (grid && static_cast<std::int64_t>(grid->Stride) * (grid->Height + 5) > kMaxKeptGridCells)
            m_GapGrid.reset();
        delete pGlyphSorter;
        pGlyphSorter = nullptr;

        if (Token* current = tokenizer.pCurrent) {
            DotsBeforeToken& dots = tokenizer.oDotsBefore;
            if (dots.uCount >= 6 && dots.uCount <= 999)
                dots.bPending = true;
            current->CloseToken(false, &dots, pDocument);
            tokenizer.SplitLastNumbers();
            tokenizer.ReviveBeforeLastToken();
            // A token merged away is taken out of the chain by the merge
            // itself, its neighbours joined.
            if (current->bOverlaps)
                tokenizer.bMergeOverlapped(current);
        }
        tokenizer.EliminateShadowTokens();
        if (!pDocument->CADConversion)
            tokenizer.ChangeTokensOrder();
        tokenizer.bTokenized = true;
        pPage->DrawingCollected = true;
    }
    for (Token* token = tokenizer.pFirst; token; token = token->pNext)
        if (token->bEmpty)
            token->bActive = false;
}

namespace {

bool BetweenD(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

float Right(const Glyph& g)
{
    return g.fX + g.fWidth;
}

float Centre(const Glyph& g)
{
    return g.fX + 0.5f * g.fWidth;
}

// Whether glyph b goes on the line of glyph a, drawn just before it: of a's
// height, from a's start on to at most an em after its end, its baseline at
// most a step of a tilted line above or below a's. The words of a tilted
// line step up or down from one to the next: a line that rises is read on
// from its start, not taken for text above it.
bool ContinuesLineOf(const Glyph& a, const Glyph& b)
{
    const float h = std::fabs(a.fHeight);
    return a.iRotation == 0 && b.iRotation == 0 && std::fabs(std::fabs(b.fHeight) - h) <= 0.2f * h && b.fX >= a.fX &&
           b.fX <= Right(a) + h && std::fabs(b.fY - a.fY) <= static_cast<float>(Token::dTiltStepRate) * h;
}

// Whether `m` is a combining mark (or a letter that joins its character)
// drawn without advance on `base`: on its row, and from its left edge to a
// little after its right edge.
bool IsMarkOf(const Glyph& m, const Glyph& base)
{
    const float reach = 0.25f * std::fabs(base.fHeight);
    return m.fWidth == 0.0f && (IsCombiningMark(m.uChar) || m.bJoinsPrevious) && m.iRotation == base.iRotation &&
           std::fabs(m.fY - base.fY) < 1.0f && m.fX >= std::min(base.fX, Right(base)) - reach &&
           m.fX <= std::max(base.fX, Right(base)) + reach;
}

// How far, in glyph heights, a right-to-left mark's origin may lie from its
// letter's baseline: a font that places its marks by anchors moves a mark's
// origin off the baseline (a superscript alef over a tatweel lies more than
// half an em below it).
constexpr float kMarkBand = 0.75f;

bool IsRightToLeftMarkGlyph(const Glyph& g)
{
    return g.fWidth == 0.0f && g.iRotation == 0 && IsCombiningMark(g.uChar) &&
           ((g.uChar >= 0x0590 && g.uChar <= 0x08FF) || g.uChar == 0xFB1E);
}

// Sets Glyph::bBeforeBase from the drawing order, before the rows are
// sorted: a right-to-left mark belongs to the glyph drawn before it when the
// line is drawn from right to left (in reading order), else to the glyph
// drawn after it. The glyphs looked at are the nearest ones with an advance
// on the mark's row.
void MarkRightToLeftMarksDrawnBeforeTheirBase(Glyphs& list)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!IsRightToLeftMarkGlyph(*it))
            continue;
        const float band = kMarkBand * std::fabs(it->fHeight);
        const auto onRow = [&](const Glyph& g) {
            return g.fWidth > 0.0f && g.iRotation == 0 && std::fabs(g.fY - it->fY) <= band;
        };
        auto next = std::next(it);
        while (next != list.end() && next->fWidth == 0.0f && IsCombiningMark(next->uChar))
            ++next;
        if (next == list.end() || !onRow(*next))
            continue;
        const Glyph* before = nullptr;
        for (auto back = it; back != list.begin();) {
            --back;
            if (back->fWidth == 0.0f && IsCombiningMark(back->uChar))
                continue;
            if (onRow(*back))
                before = &*back;
            break;
        }
        it->bBeforeBase = !before || next->fX > before->fX;
    }
}

// Whether g overlaps its neighbour n so that their order is left alone.
bool OverlapsNeighbour(const Glyph& g, const Glyph& n)
{
    return BetweenD(g.fX, n.fX, n.fX + 0.9 * n.fWidth) || BetweenD(Right(g), n.fX + 0.1 * n.fWidth, Right(n)) ||
           BetweenD(n.fX, g.fX, g.fX + 0.9 * g.fWidth);
}

} // namespace

void Draw::SortGlyphsInsideEachRow()
{
    if (!pGlyphSorter || !pGlyphSorter->pGlyphs)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    Glyphs& list = *pGlyphSorter->pGlyphs;
    MarkRightToLeftMarksDrawnBeforeTheirBase(list);
    const auto none = list.end();
    auto S = none;
    auto Q = none;
    for (auto it = list.begin(); it != list.end();) {
        // The combining marks drawn right after a glyph, without an advance
        // of their own, go wherever it goes: a glyph moved among a line's
        // spaces (drawn before its letters) keeps its marks.
        // Right-to-left marks go with the letter the drawing order gives
        // them (see MarkRightToLeftMarksDrawnBeforeTheirBase): marks drawn
        // before their letter and the letter are one run, placed by the
        // letter; marks drawn after a letter follow it.
        auto key = it;
        auto next = std::next(it);
        if (IsRightToLeftMarkGlyph(*it) && it->bBeforeBase) {
            while (next != none && IsRightToLeftMarkGlyph(*next) && next->bBeforeBase)
                ++next;
            if (next != none && next->fWidth > 0.0f && next->iRotation == 0)
                key = next++;
        }
        while (next != none &&
               (IsMarkOf(*next, *key) || (IsRightToLeftMarkGlyph(*next) && !next->bBeforeBase &&
                                          std::fabs(next->fY - key->fY) <= kMarkBand * std::fabs(next->fHeight))))
            ++next;
        const Glyph& g = *key;
        // Turned glyphs keep the order they were drawn in: their line does
        // not run along x, and sorting a line turned upside down by x would
        // reverse it piecemeal.
        if (g.iRotation != 0) {
            it = next;
            continue;
        }
        // The page's first glyph starts its row as any other does: a glyph
        // drawn later left of it on its row goes before it, never into the
        // word it begins (a label drawn before the plot around it, a right-
        // to-left line drawn in reading order).
        if (S == none || std::fabs(S->fY - g.fY) > 1.0f)
            S = it;
        const bool candidate = S != none && S != it && Q != none && std::fabs(S->fY - g.fY) < 1.0f && Q->fX > Centre(g);
        if (!candidate) {
            Q = it;
            it = next;
            continue;
        }
        // A and B are glyphs with an advance: a mark without one stands
        // with its letter (after it, or before it when drawn before it), and
        // a mark of a right-to-left letter often lies beyond its letter's
        // box, over its neighbour's.
        const auto isMark = [](const Glyph& m) { return m.fWidth == 0.0f && IsCombiningMark(m.uChar); };
        auto A = std::next(S);
        while (A != it && (!(A->fX > Centre(g)) || isMark(*A)))
            ++A;
        while (A != it && std::prev(A) != S && IsRightToLeftMarkGlyph(*std::prev(A)) && std::prev(A)->bBeforeBase)
            --A;
        auto B = std::prev(A);
        while (B != S && isMark(*B))
            --B;
        // When no glyph lies between the row start and g, A is g itself,
        // which says nothing about where g belongs.
        if (OverlapsNeighbour(g, *B) || (A != it && OverlapsNeighbour(g, *A))) {
            Q = it;
            it = next;
            continue;
        }
        if (B == S && S->fX > Centre(g)) {
            list.splice(S, list, it, next);
            S = it;
        } else if (A != it) {
            list.splice(A, list, it, next);
        }
        it = next;
    }
}

namespace {

// The glyphs between the first band and the one being placed, cut into
// blocks, each with the largest "top" (topK) of its glyphs, so that the
// search for a glyph's place skips blocks that lie wholly above it instead
// of walking them glyph by glyph. A block runs from its start to the next
// block's start (the last one to the glyph being placed). A block's bound
// may be larger than its glyphs' after glyphs leave it, never smaller; a
// glyph whose top is not a number makes its block's bound infinite, so the
// block is never skipped.
class BandBlocks {
public:
    using Iterator = Glyphs::iterator;
    struct Block {
        Iterator start;
        float bound;
        std::size_t size;
    };

    static float Bound(float top) { return std::isnan(top) ? std::numeric_limits<float>::infinity() : top; }

    std::vector<Block> blocks;

    // `g`, at the end of the glyphs before the one being placed, joins them.
    void Append(Iterator g, float top)
    {
        if (blocks.empty() || blocks.back().size >= kBlock)
            blocks.push_back({g, Bound(top), 1});
        else {
            Block& last = blocks.back();
            last.bound = std::max(last.bound, Bound(top));
            ++last.size;
        }
    }

    // A run of `count` glyphs whose largest top is `top` now stands right
    // before `at` (a glyph of block `block`); `runStart` is the run's first
    // glyph.
    template <typename TopK>
    void Inserted(std::size_t block, Iterator at, Iterator runStart, std::size_t count, float top, const TopK& topK)
    {
        std::size_t j = block;
        if (blocks[j].start == at) {
            if (j == 0)
                blocks[0].start = runStart; // the run opens the first block
            else
                --j; // the run ends the block before
        }
        Block& b = blocks[j];
        b.bound = std::max(b.bound, Bound(top));
        b.size += count;
        if (b.size > 2 * kBlock)
            Split(j, topK);
    }

    // The glyphs from `first` up to (not including) `last`, the end of the
    // glyphs before the one being placed, leave them.
    void Removed(Iterator first, Iterator last)
    {
        for (Iterator it = last; it != first;) {
            --it;
            if (blocks.empty())
                return;
            if (blocks.back().start == it)
                blocks.pop_back();
            else if (blocks.back().size > 0)
                --blocks.back().size;
        }
    }

private:
    static constexpr std::size_t kBlock = 64;

    template <typename TopK> void Split(std::size_t j, const TopK& topK)
    {
        Block& b = blocks[j];
        Iterator it = b.start;
        float firstBound = -std::numeric_limits<float>::infinity();
        for (std::size_t n = 0; n < kBlock; ++n, ++it)
            firstBound = std::max(firstBound, Bound(topK(*it)));
        Block second{it, -std::numeric_limits<float>::infinity(), b.size - kBlock};
        Iterator stop = j + 1 < blocks.size() ? blocks[j + 1].start : Iterator();
        // The second half's bound keeps what the whole block's was when its
        // end is not known here (the last block ends at the glyph being
        // placed): never smaller than its glyphs' tops.
        if (j + 1 < blocks.size()) {
            for (Iterator g = it; g != stop; ++g)
                second.bound = std::max(second.bound, Bound(topK(*g)));
        } else {
            second.bound = b.bound;
        }
        b.bound = firstBound;
        b.size = kBlock;
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(j + 1), second);
    }
};

} // namespace

void Draw::ChangeGlyphsOrder()
{
    if (!pGlyphSorter || !pGlyphSorter->pGlyphs)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    Glyphs& list = *pGlyphSorter->pGlyphs;
    if (list.empty())
        return;
    for (const Glyph& g : list)
        if (g.iRotation != 0)
            return;
    const float k = static_cast<float>(Token::dYTopBotDiffRate);
    const auto top = [](const Glyph& g) { return g.fY - g.fHeight; };
    const auto topK = [k](const Glyph& g) { return g.fY - g.fHeight + k * g.fHeight; };
    const auto botK = [k](const Glyph& g) { return g.fY - k * g.fHeight; };
    const auto end = list.end();

    // The first band stays where it is.
    const Glyph& F = list.front();
    auto P = list.begin();
    for (auto n = std::next(P); n != end; n = std::next(P)) {
        if (!(n->fY<F.fY + 0.2 * F.fHeight&& static_cast<double>(top(*n))> F.fY - 1.2 * F.fHeight))
            break;
        P = n;
    }
    if (std::next(P) == end)
        return;

    float lowestY = 0.0f;
    float lowestTopK = 0.0f;
    // The moves always make progress on real pages; the bound keeps a
    // hostile one from cycling.
    const std::size_t bound = 64 * list.size() + 1000000;
    std::size_t steps = 0;
    // The glyphs after the first band and before b.
    BandBlocks before;
    auto b = std::next(P);
    const auto advance = [&]() {
        before.Append(b, topK(*b));
        ++b;
    };
    while (b != end && ++steps < bound) {
        if (b->fY > lowestY) {
            lowestY = b->fY;
            lowestTopK = topK(*b);
        }
        // The run directly after b that lies wholly above it.
        auto u = std::next(b);
        float maxY = 0.0f;
        bool risen = false;
        for (; u != end && botK(*u) < topK(*b); ++u) {
            maxY = std::max(maxY, u->fY);
            risen = true;
        }
        if (risen && (u == end || top(*u) > maxY)) {
            auto first = b;
            while (true) {
                const auto e = std::prev(first);
                if (e == P || !(botK(*b) > topK(*e) && botK(*e) > topK(*b)))
                    break;
                first = e;
            }
            before.Removed(first, b);
            const auto nextB = std::next(b);
            list.splice(u, list, first, nextB);
            b = nextB;
            continue;
        }
        if (lowestTopK > botK(*b) && std::prev(b) != P && ContinuesLineOf(*std::prev(b), *b)) {
            advance();
            continue;
        }
        if (lowestTopK > botK(*b)) {
            // The first glyph C after the first band that b does not follow:
            // b follows every glyph whose top lies above both of b's lines,
            // so a block of such glyphs is passed whole.
            const float bTop = topK(*b);
            const float bBot = botK(*b);
            const float above = std::min(bTop, bBot);
            const auto follows = [&](const Glyph& c) { return bBot > topK(c) && (bTop > topK(c) || b->fX > c.fX); };
            std::size_t block = 0;
            auto C = b;
            while (block < before.blocks.size() && before.blocks[block].bound < above)
                ++block;
            if (block < before.blocks.size()) {
                C = before.blocks[block].start;
                while (C != b && follows(*C)) {
                    ++C;
                    if (block + 1 < before.blocks.size() && C == before.blocks[block + 1].start) {
                        ++block;
                        while (block + 1 < before.blocks.size() && before.blocks[block].bound < above) {
                            ++block;
                            C = before.blocks[block].start;
                        }
                        if (before.blocks[block].bound < above)
                            C = b; // the last block is passed whole
                    }
                }
            }
            const bool atStart = C == std::next(P);
            if (C == b || (!atStart && topK(*b) <= botK(*std::prev(C)))) {
                advance();
                continue;
            }
            auto E = std::next(b);
            bool abandon = false;
            for (; E != end && b->fY > top(*E); ++E) {
                if ((botK(*E) > topK(*C) && (topK(*E) > topK(*C) || E->fX > C->fX)) ||
                    (!atStart && botK(*std::prev(C)) > top(*E) + k * b->fHeight)) {
                    abandon = true;
                    break;
                }
            }
            if (abandon) {
                advance();
                continue;
            }
            std::size_t count = 0;
            float runTop = -std::numeric_limits<float>::infinity();
            for (auto g = b; g != E; ++g, ++count)
                runTop = std::max(runTop, BandBlocks::Bound(topK(*g)));
            const auto runStart = b;
            list.splice(C, list, b, E);
            before.Inserted(block, C, runStart, count, runTop, topK);
            b = E;
            continue;
        }
        advance();
    }
}

ImageConverter::Ptr Draw::GetBackgroundImage(std::shared_ptr<Page> page, bool second, bool first, int leftTw,
                                             int rightTw, int topTw, int bottomTw, ProgressMonitor* monitor)
{
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ImageConverter::Ptr image =
        DrawThePage(page->GetPageNo(), BackgroundImage, first, second, false, Options::FormConversionNothing, monitor);
    if (!image || !image->IsLoaded())
        return nullptr;
    if (leftTw == 0 && rightTw == 0 && topTw == 0 && bottomTw == 0)
        return image;
    const double s = pDocument->ConvOptions.GetBackgroundImageSPI() / 72.0;
    const double width = page->GetPageWidth(true);
    const double length = page->GetPageLength(true);
    const int left = static_cast<int>(leftTw * s / 20.0);
    const int top = static_cast<int>(topTw * s / 20.0);
    const int right = static_cast<int>((width - rightTw / 20.0) * s);
    const int bottom = static_cast<int>((length - bottomTw / 20.0) * s);
    image->Crop(left, top, right, bottom);
    return image;
}

bool bGlyph1_below_Glyph2(const Glyph& g1, const Glyph& g2, float f)
{
    const float a = g1.fY - g1.fHeight + f * g1.fHeight;
    return g2.fY - f * g2.fHeight > a && (g2.fY - g2.fHeight + f * g2.fHeight > a || g2.fX > g1.fX);
}

std::vector<bool> PicturesOfMostOfPage(const std::vector<PictureBox>& pictures, double pageWidth, double pageLength)
{
    std::vector<bool> page(pictures.size(), false);
    if (!(pageWidth > 0.0) || !(pageLength > 0.0))
        return page;
    const auto mostOf = [&](const PictureBox& b) {
        return b.right - b.left >= 0.75 * pageWidth && b.bottom - b.top >= 0.75 * pageLength;
    };
    // On the page; a picture with no room there takes no part.
    std::vector<PictureBox> boxes;
    for (const PictureBox& b : pictures)
        boxes.push_back({std::max(b.left, 0.0), std::max(b.top, 0.0), std::min(b.right, pageWidth),
                         std::min(b.bottom, pageLength)});
    const auto empty = [](const PictureBox& b) { return !(b.right > b.left) || !(b.bottom > b.top); };
    // A strip of the same width above or below, or of the same height
    // beside (a grid of tiles is both); a picture of another size (a stamp
    // over the scan) is none.
    const auto adjoin = [](const PictureBox& b, const PictureBox& c) {
        const bool touches =
            c.left <= b.right + 1.0 && b.left <= c.right + 1.0 && c.top <= b.bottom + 1.0 && b.top <= c.bottom + 1.0;
        const bool sameWidth = std::fabs(c.left - b.left) <= 1.0 && std::fabs(c.right - b.right) <= 1.0;
        const bool sameHeight = std::fabs(c.top - b.top) <= 1.0 && std::fabs(c.bottom - b.bottom) <= 1.0;
        return touches && (sameWidth || sameHeight);
    };
    // The groups of adjoining pictures, each measured once. Thousands of
    // pictures (the tiles of a map) are measured one by one.
    const bool grouped = boxes.size() <= kMostPicturesGrouped;
    std::vector<bool> in(boxes.size(), false);
    for (std::size_t at = 0; at < boxes.size(); ++at) {
        if (in[at])
            continue;
        in[at] = true;
        std::vector<std::size_t> group{at};
        PictureBox round = boxes[at];
        for (std::size_t k = 0; grouped && !empty(boxes[at]) && k < group.size(); ++k)
            for (std::size_t j = 0; j < boxes.size(); ++j) {
                const PictureBox& c = boxes[j];
                if (in[j] || empty(c) || !adjoin(boxes[group[k]], c))
                    continue;
                in[j] = true;
                group.push_back(j);
                round = {std::min(round.left, c.left), std::min(round.top, c.top), std::max(round.right, c.right),
                         std::max(round.bottom, c.bottom)};
            }
        bool whole = false;
        if (group.size() >= 2 && mostOf(round)) {
            // The area they fill, overlaps counted once: the box round them
            // cut at every picture edge into cells, each counted when a
            // picture holds it; many strips have their areas added (strips
            // edge to edge overlap little).
            const double roundArea = (round.right - round.left) * (round.bottom - round.top);
            double filled = 0.0;
            if (group.size() > 32) {
                for (const std::size_t g : group)
                    filled += (boxes[g].right - boxes[g].left) * (boxes[g].bottom - boxes[g].top);
            } else {
                std::vector<double> xs, ys;
                for (const std::size_t g : group) {
                    xs.insert(xs.end(), {boxes[g].left, boxes[g].right});
                    ys.insert(ys.end(), {boxes[g].top, boxes[g].bottom});
                }
                std::sort(xs.begin(), xs.end());
                std::sort(ys.begin(), ys.end());
                for (std::size_t i = 0; i + 1 < xs.size(); ++i)
                    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
                        const double cx = (xs[i] + xs[i + 1]) / 2.0, cy = (ys[j] + ys[j + 1]) / 2.0;
                        for (const std::size_t g : group)
                            if (cx >= boxes[g].left && cx <= boxes[g].right && cy >= boxes[g].top &&
                                cy <= boxes[g].bottom) {
                                filled += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
                                break;
                            }
                    }
            }
            whole = filled >= 0.9 * roundArea;
        }
        for (const std::size_t g : group)
            page[g] = whole || mostOf(boxes[g]);
    }
    return page;
}

} // namespace VUD
} // namespace Corvanta
