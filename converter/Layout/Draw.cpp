#include "converter/Layout/Draw.h"

#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/PageGridMap.h"
#include "converter/Util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>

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
                tokenizer.AddNewGlyph(g.uChar, g.fX, g.fY, g.fWidth, g.fHeight, g.uColor, font, false, nullptr,
                                      0xff000000u, 0, false, false, gap, false, g.iZOrder, nullptr, -1, g.iRotation,
                                      false, nextChar);
            }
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
    const auto none = list.end();
    auto S = none;
    auto Q = none;
    for (auto it = list.begin(); it != list.end();) {
        const auto next = std::next(it);
        const Glyph& g = *it;
        if ((S == none || std::fabs(S->fY - g.fY) > 1.0f) && it != list.begin())
            S = it;
        const bool candidate = S != none && S != it && Q != none && std::fabs(S->fY - g.fY) < 1.0f && Q->fX > Centre(g);
        if (!candidate) {
            Q = it;
            it = next;
            continue;
        }
        auto A = std::next(S);
        while (A != it && !(A->fX > Centre(g)))
            ++A;
        const auto B = std::prev(A);
        // When no glyph lies between the row start and g, A is g itself,
        // which says nothing about where g belongs.
        if (OverlapsNeighbour(g, *B) || (A != it && OverlapsNeighbour(g, *A))) {
            Q = it;
            it = next;
            continue;
        }
        if (B == S && S->fX > Centre(g)) {
            list.splice(S, list, it);
            S = it;
        } else if (A != it) {
            list.splice(A, list, it);
        }
        it = next;
    }
}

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
    auto b = std::next(P);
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
            const auto nextB = std::next(b);
            list.splice(u, list, first, nextB);
            b = nextB;
            continue;
        }
        if (lowestTopK > botK(*b)) {
            auto C = std::next(P);
            while (C != b && botK(*b) > topK(*C) && (topK(*b) > topK(*C) || b->fX > C->fX))
                ++C;
            const bool atStart = C == std::next(P);
            if (C == b || (!atStart && topK(*b) <= botK(*std::prev(C)))) {
                ++b;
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
                ++b;
                continue;
            }
            list.splice(C, list, b, E);
            b = E;
            continue;
        }
        ++b;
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

} // namespace VUD
} // namespace Corvanta
