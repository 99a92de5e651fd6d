/*
 * Carries out option changes, on-demand page building, the per-page selection and the lookup of
 * token boxes. GetPage fills an empty slot of Pages and puts back what KeepPageState recorded when
 * the page was let go. Selections is keyed by page number from 1 and serves two paths:
 * MarkAllSelectedTokens needs tokens that are already made, while GetSelectedTokenInfos goes
 * through GetTokenInfos, which draws the page itself when the cache has no entry. Both paths
 * decide by the same strict overlap test.
 */
#include "converter/Document.h"

#include "converter/Error.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/OCR.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Util/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace VUD {

namespace {

// The overlap rule of selections: strictly overlapping ranges, in either order.
bool RangesOverlap(double a1, double a2, double s1, double s2)
{
    // Ranges 0 to 10 and 10 to 20 give 20 > 0 but not 10 > 10, so touching does not count; a
    // zero-width range at 5 does overlap 0 to 10.
    return std::max(s1, s2) > std::min(a1, a2) && std::max(a1, a2) > std::min(s1, s2);
}

bool InRectangle(double left, double right, double top, double bottom, const Document::Selection& rect)
{
    return RangesOverlap(left, right, rect.Left, rect.Right) && RangesOverlap(top, bottom, rect.Top, rect.Bottom);
}

// Drops a page's tokenizer when it leaves scope.
struct DropTokenizer {
    Page& page;
    ~DropTokenizer() { page.Flush(false, true); }
};

} // namespace

Document::Document(DocumentType type, const Options& options) : Type(type), ConvOptions(options) {}

Document::~Document()
{
    // Callers may still share a page, so its tokenizer is dropped here and not left to the page's
    // own end.
    for (const Page::Ptr& page : Pages)
        if (page)
            page->Flush(false, true);
}

void Document::SetOptions(const Options& options)
{
    // A reference, not a copy: every comparison has to come before ConvOptions is assigned, or old
    // and new would be the same object.
    const Options& old = ConvOptions;
    if (old.GetKeepOrigFontNames() != options.GetKeepOrigFontNames())
        OutputFonts.ClearTrackerList();

    const double dx = old.GetDefaultConversionFactorDX();
    const double newDx = options.GetDefaultConversionFactorDX();
    // A NaN factor on either side counts as a change, even when both are NaN.
    bool analysisChanged = std::isnan(dx) || std::isnan(newDx) || dx != newDx;
    analysisChanged =
        analysisChanged || old.GetForceSpaces() != options.GetForceSpaces() ||
        old.GetForceSpacesForNumbers() != options.GetForceSpacesForNumbers() ||
        old.GetForceSpacesForOCR() != options.GetForceSpacesForOCR() ||
        old.GetSmallerSpaceGap() != options.GetSmallerSpaceGap() ||
        old.GetShowInvalidUnicodeChars() != options.GetShowInvalidUnicodeChars() ||
        (OCR::IsEngineAvailable() && old.GetInvalidUnicodeCharsFromOCR() != options.GetInvalidUnicodeCharsFromOCR()) ||
        old.GetEliminateRepeatedChars() != options.GetEliminateRepeatedChars() ||
        old.GetEliminateRepeatedForExcelOnly() != options.GetEliminateRepeatedForExcelOnly() ||
        old.GetSplitBkgrImage() != options.GetSplitBkgrImage() ||
        old.GetFormConversionMethod1() != options.GetFormConversionMethod1();
    if (analysisChanged) {
        for (const Page::Ptr& page : Pages)
            if (page)
                page->Flush(false, true);
        // The cached boxes were measured from tokens made under the old settings, so they go
        // together with the tokens.
        TokenInfosCache.clear();
    }
    ConvOptions = options;
}

Page::Ptr Document::GetPage(PageNumber n) const
{
    if (n == 0 || n > Pages.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, n);
    // A reference into the vector, so that a page built below stays in its slot and later calls
    // return the same object.
    Page::Ptr& page = Pages[n - 1];
    if (!page) {
        page = MakePage(n);
        if (page)
            RestorePageState(*page);
    }
    return page;
}

void Document::HoldAllPages()
{
    AllPagesHeld = true;
    for (PageNumber n = 1; n <= GetPagesNum(); ++n)
        GetPage(n);
    // Cleared only after the loop, because GetPage reads these records while it builds the missing
    // pages.
    KeptPageStates.clear();
    KeptPageStates.shrink_to_fit();
}

namespace {

std::uint8_t KindBits(Page::PageKind kind)
{
    switch (kind) {
    case Page::PK_IMAGE:
        return 1;
    case Page::PK_TEXT:
        return 2;
    default:
        return 0;
    }
}

Page::PageKind KindOf(std::uint8_t bits)
{
    // The inverse of KindBits; the unused pattern 3 reads as unknown, like 0.
    switch (bits) {
    case 1:
        return Page::PK_IMAGE;
    case 2:
        return Page::PK_TEXT;
    default:
        return Page::PK_UNKNOWN;
    }
}

} // namespace

void Document::KeepPageState(const Page& page)
{
    const PageNumber n = page.Number;
    if (n == 0 || n > Pages.size())
        return;
    if (KeptPageStates.size() < Pages.size())
        KeptPageStates.resize(Pages.size(), 0);
    // Bit 0 marks the record as present, so an unturned, unsettled page of unknown kind is 1 and
    // not the 0 of "no record". A text page turned by 270 with its rotation settled gives 1 + 6 +
    // 8 + 32 = 47.
    KeptPageStates[n - 1] = static_cast<std::uint8_t>(
        1 | ((page.Rotation / 90) & 3) << 1 | (page.RotationDetermined ? 1 : 0) << 3 | KindBits(page.Kind) << 4);
}

void Document::RestorePageState(Page& page) const
{
    const PageNumber n = page.Number;
    // The record list stays empty until a page is first kept, so its own size is checked, not that
    // of Pages; without a record the page stays as it was built.
    if (n == 0 || n > KeptPageStates.size() || KeptPageStates[n - 1] == 0)
        return;
    const std::uint8_t bits = KeptPageStates[n - 1];
    // For 47, bits 1 and 2 give 3 quarter turns, or 270; bit 3 gives settled and bits 4 and 5 give
    // 2, a text page.
    page.Rotation = ((bits >> 1) & 3) * 90u;
    page.RotationDetermined = (bits >> 3) & 1;
    page.Kind = KindOf((bits >> 4) & 3);
}

void Document::FlushAllPages(bool flushDrawing, bool dropTokenizer)
{
    for (const Page::Ptr& page : Pages)
        if (page)
            page->Flush(flushDrawing, dropTokenizer);
}

void Document::RefuseInCustomMode(const char* function, unsigned line) const
{
    if (CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
}

Document::PageSelections Document::GetSelection(const PageNumber page) const
{
    RefuseInCustomMode(CORVANTA_HERE);
    // The lookup inserts nothing, since an entry alone makes a page count as selected; a page
    // number the document lacks also gives an empty list.
    const auto found = Selections.find(page);
    return found == Selections.end() ? PageSelections() : found->second;
}

void Document::SetSelection(const PageNumber page, const PageSelections& list)
{
    RefuseInCustomMode(CORVANTA_HERE);
    if (page == 0 || page > GetPagesNum())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, page);
    Selections[page] = list;
}

void Document::SelectPage(const PageNumber page)
{
    RefuseInCustomMode(CORVANTA_HERE);
    if (page == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, page);
    // A page not built yet is built to be measured only.
    const bool built = page <= Pages.size() && Pages[page - 1];
    Page::Ptr target = GetPage(page);
    // The members run Top, Bottom, Left, Right, so the length becomes Bottom and the width Right.
    Selections[page] = {Selection{0.0, static_cast<double>(target->GetPageLength(true)), 0.0,
                                  static_cast<double>(target->GetPageWidth(true))}};
    // Released before PageDone, which expects that only the document still holds the page.
    target.reset();
    if (!built)
        PageDone(page);
}

void Document::SelectAllPages()
{
    RefuseInCustomMode(CORVANTA_HERE);
    Selections.clear();
    for (PageNumber page = 1; page <= GetPagesNum(); ++page)
        SelectPage(page);
}

void Document::ClearSelection(const PageNumber page)
{
    RefuseInCustomMode(CORVANTA_HERE);
    if (page == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, page);
    Selections.erase(page);
}

void Document::ClearAllSelections()
{
    RefuseInCustomMode(CORVANTA_HERE);
    Selections.clear();
}

bool Document::IsAnythingSelectedOnPage(const PageNumber page) const
{
    if (page == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, page);
    return Selections.count(page) != 0;
}

void Document::MarkAllSelectedTokens(const PageNumber page)
{
    const PageNumber first = page == 0 ? 1 : page;
    const PageNumber last = page == 0 ? GetPagesNum() : page;
    // The test for 0 ends the loop if counting past the largest page number wraps around, where
    // number <= last would hold again.
    for (PageNumber number = first; number <= last && number != 0; ++number) {
        const auto entry = Selections.find(number);
        if (entry == Selections.end())
            continue;
        const PageSelections& rects = entry->second;
        // Skipped before the tokenizer is looked for, so an entry without rectangles raises no
        // error on a page without tokens.
        if (rects.empty())
            continue;
        const Page::Ptr target = GetPage(number);
        if (!target->PageTokenizer)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, number);
        // In the custom spreadsheet mode the rectangles follow the range's
        // column lines, which on even pages stand the even-page shift further
        // right: so do the rectangles there.
        const double shift = CustSpreadsheetMode && number % 2 == 0 && target->RangeCSData
                                 ? target->RangeCSData->RangeProps.ShiftEvenPages
                                 : 0.0;
        // One walk of the chain, each token against every rectangle: the
        // marks are only ever set, so the order of the tests does not matter.
        for (Token* token = target->PageTokenizer->pFirst; token; token = token->pNext) {
            if (token->bEmpty)
                continue;
            // The shift is taken off the token and not added to each rectangle: with a shift of
            // 10, a token from 203 to 208 is tested as 193 to 198 and lies in a rectangle from 100
            // to 200.
            for (const Selection& rect : rects)
                if (InRectangle(token->fXMin - shift, token->fXMax - shift, token->fYTop, token->fYBottom, rect)) {
                    token->bActive = true;
                    break;
                }
        }
    }
}

void Document::UnMarkAllSelectedTokens() const
{
    for (const Page::Ptr& page : Pages)
        if (page && page->PageTokenizer)
            for (Token* token = page->PageTokenizer->pFirst; token; token = token->pNext)
                token->bActive = false;
}

void Document::GetTokenInfos(const PageNumber page, TokenInfos& infos, ProgressMonitor* monitor)
{
    // Cleared before the checks, so a refused call does not leave the caller with boxes of an
    // earlier page.
    infos.clear();
    if (page == 0 || page > GetPagesNum())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, page);
    // A cached page is answered before the drawer is needed, so it works without one.
    const auto cached = TokenInfosCache.find(page);
    if (cached != TokenInfosCache.end()) {
        infos = cached->second;
        return;
    }
    if (!Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const Page::Ptr target = GetPage(page);
    // Tokens the page already held are lost here, their selection marks included; a caller that
    // still needs them must not ask for uncached boxes in between.
    target->Flush(false, true);
    {
        // The tokens serve this query only, also when the drawing fails.
        DropTokenizer drop{*target};
        Drawer->DrawThePage(page, Draw::TokensOnly, false, false, true, ConvOptions.GetFormConversionMethod1(),
                            monitor);
        if (target->PageTokenizer)
            for (const Token* token = target->PageTokenizer->pFirst; token; token = token->pNext) {
                // Capacity is requested in steps of 100: 99 boxes ask for room for 100, and 100
                // boxes for 200.
                const std::size_t step = (infos.size() / 100 + 1) * 100;
                if (infos.capacity() < step)
                    infos.reserve(step);
                // The range test relies on the order of the type values: whatever lies between
                // Text and Control is taken.
                if (token->bEmpty || token->iType < Token::Text || token->iType > Token::Control)
                    continue;
                TokenInfo info;
                info.Left = std::min(token->fXMin, token->fXMax);
                info.Right = std::max(token->fXMin, token->fXMax);
                info.Top = std::min(token->fYTop, token->fYBottom);
                info.Bottom = std::max(token->fYTop, token->fYBottom);
                info.Type = static_cast<std::uint32_t>(token->iType);
                infos.push_back(info);
            }
    }
    // Reached only when the drawing succeeded, so a failed or cancelled one is not cached and the
    // next call draws again. A page without boxes is cached as an empty list.
    TokenInfosCache[page] = infos;
}

void Document::GetSelectedTokenInfos(const PageNumber page, TokenInfos& infos, ProgressMonitor* monitor)
{
    infos.clear();
    if (page == 0 || page > GetPagesNum())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, page);
    const auto entry = Selections.find(page);
    if (entry == Selections.end())
        return;
    GetTokenInfos(page, infos, monitor);
    const PageSelections& rects = entry->second;
    // Only the caller's copy is filtered. The cache keeps every box of the page, so a changed
    // selection needs no new drawing.
    infos.erase(std::remove_if(infos.begin(), infos.end(),
                               [&rects](const TokenInfo& info) {
                                   // With no rectangles in the entry this is true for every box,
                                   // and the result is empty.
                                   return std::none_of(rects.begin(), rects.end(), [&info](const Selection& rect) {
                                       return InRectangle(info.Left, info.Right, info.Top, info.Bottom, rect);
                                   });
                               }),
                infos.end());
}

bool Document::TokenIsSelected(double a1, double a2, double b1, double b2, double s1, double s2, double t1, double t2)
{
    return RangesOverlap(a1, a2, s1, s2) && RangesOverlap(b1, b2, t1, t2);
}

void Document::RotateSelectionClockwise(const PageNumber page, unsigned int angle)
{
    const Page::Ptr target = GetPage(page);
    RotateSelectionClockwise(page, target->GetPageWidth(true), target->GetPageLength(true), angle);
}

void Document::RotateSelectionClockwise(const PageNumber page, double width, double length, unsigned int angle)
{
    const auto entry = Selections.find(page);
    // This return comes before the angle check, so a wrong angle is refused only for a page that
    // has an entry.
    if (entry == Selections.end())
        return;
    if (angle % 90 != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, angle);
    // The arguments go as left, top, right, bottom, which is not the order of the members in
    // Selection.
    for (Selection& rect : entry->second)
        UpdateRectOnPageRotation(rect.Left, rect.Top, rect.Right, rect.Bottom, width, length, angle);
}

} // namespace VUD
} // namespace Corvanta
