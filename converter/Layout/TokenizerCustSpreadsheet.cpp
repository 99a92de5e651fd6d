// Token placement in the custom spreadsheet mode: the user's sections and
// column dividers decide the cells of a page. Tokens get the section their
// row lies in and the column between two dividers; tokens that a divider runs
// through are moved or cut as the page range's split setting says.
//
// Divider positions are taken in 64 bits with the even-page shift added, so
// that dividers at any position compare without overflow.

#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Layout/TokenizerPositionsSupport.h"
#include "converter/Page.h"
#include "converter/Section.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {

using namespace Positions;

namespace {

// The range's sections; ERR_OBJ_NOT_SUPPORTED_OPERATION outside the mode
// (the page's own check).
const std::vector<std::shared_ptr<Section>>& SectionsOf(const Page& page)
{
    // Called for its check alone, the count being dropped. It must stay ahead of the next line so
    // that RangeCSData is not read outside the mode.
    page.GetNumberOfSections();
    return page.RangeCSData->Sections;
}

// The shift of every divider of the page.
std::int64_t DividerShift(const Page& page)
{
    return page.GetPageNo() % 2 == 0 ? page.GetEvenPagesShift() : 0;
}

// The stored split setting (0 never, 1 at spaces, 2 always) and the number
// of spaces to cut at.
void SplitSetting(const Page& page, int& kind, int& spaces)
{
    const PageRangeProps::SplitMode mode = page.GetSplitMode();
    spaces = 0;
    if (mode == PageRangeProps::SplitNever) {
        kind = 0;
    } else if (mode == PageRangeProps::SplitAlways) {
        kind = 2;
    } else {
        kind = 1;
        // SplitBetweenWords itself gives 0 and each step above it one more. The caller cuts when
        // it finds more spaces than this, so 0 asks for at least one space and 1 for at least two.
        spaces = static_cast<int>(mode) - static_cast<int>(PageRangeProps::SplitBetweenWords);
    }
}

bool IsNumberStrict(const Document& document, const std::u16string& text)
{
    const Options& o = document.ConvOptions;
    return IsAnyKindOfNumberStrict(text, o.GetTrailMinusesExcel(), 0, o.GetEuropNumbers()) != 0;
}

// The token's extent in whole points, right being fXMax for upright tokens.
void IntExtent(const Token& t, bool rotatedLayout, std::int64_t& left, std::int64_t& right)
{
    const Extent e = RotatedExtent(t, rotatedLayout, false);
    left = TruncToIntRange(e.left);
    right = TruncToIntRange(e.right);
}

} // namespace

// Gives the index of a section that is not skipped, -1 for anything but an active text token on a
// page, and 0 both when there are no sections and when all are skipped. Callers therefore still
// have to check the index against the number of sections.
int Tokenizer::iSectForToken(std::shared_ptr<Page> page, Token* t)
{
    if (!t || !t->bActive || t->iType != Token::Text || !page)
        return -1;
    const std::vector<std::shared_ptr<Section>>& sections = SectionsOf(*page);
    const std::size_t n = sections.size();
    if (n == 0)
        return 0;
    const std::int64_t y = t->iRowY;
    std::size_t i = 0;
    // Stops at the first section whose successor starts at or below the row, so the tops must
    // ascend. With tops 0, 100 and 200, a row at 100 is still in section 0 and one at 101 is in
    // section 1. The first top is not tested, so rows above it also get section 0.
    while (i + 1 < n && y > sections[i + 1]->PosTop)
        ++i;
    if (!sections[i]->IsSkipped())
        return static_cast<int>(i);
    // In a skipped section, a token that begins at or above the section's top goes to the section
    // before it if that one is kept. Otherwise the nearest kept section below is taken, and only
    // then the nearest one above.
    if (t->fYTop <= sections[i]->PosTop && i > 0 && !sections[i - 1]->IsSkipped())
        return static_cast<int>(i - 1);
    for (std::size_t k = i + 1; k < n; ++k)
        if (!sections[k]->IsSkipped())
            return static_cast<int>(k);
    for (std::size_t k = i; k-- > 0;)
        if (!sections[k]->IsSkipped())
            return static_cast<int>(k);
    return 0;
}

// Returns the zero-based index of the divider that opens the token's column, or -1 without a page
// or usable token. The token is left as it is, but the HitCount of a divider may go up, so calling
// this twice for one token counts it twice.
int Tokenizer::GetClosestLineIndexExcel(Token* t, std::shared_ptr<Page> page)
{
    if (!page)
        return -1;
    const int section = iSectForToken(page, t);
    if (section < 0)
        return -1;
    const std::vector<std::shared_ptr<Section>>& sections = SectionsOf(*page);
    // This also catches a page without sections, for which the section index is 0.
    if (static_cast<std::size_t>(section) >= sections.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, section);
    std::vector<VertLine>& lines = sections[section]->VertLines;
    if (lines.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, section);
    const std::int64_t shift = DividerShift(*page);
    const auto at = [&](std::size_t k) { return static_cast<std::int64_t>(lines[k].Pos) + shift; };
    std::int64_t left, right;
    IntExtent(*t, bRotatedLayout, left, right);
    const std::size_t count = lines.size();

    // d becomes the first divider to the right of the token's left edge. This relies on the
    // dividers being in ascending order; a divider exactly on the left edge counts as passed.
    std::size_t d = 0;
    while (d < count && at(d) <= left)
        ++d;
    std::size_t column;
    if (d == count) {
        column = count - 1;
    } else {
        const std::int64_t p = at(d);
        // A number goes to the column right of p when its middle lies beyond p: with extent 90 to
        // 130 and p at 100, the middle is 110 and column d is taken.
        const bool number = IsNumberStrict(*pDocument, t->sText) && p < (left + right) * 0.5;
        // Since p is greater than left here and both are whole, this holds only when p is one
        // point to the right of the left edge.
        const bool wide = p - 2 < left && t->fXMax - t->fXMin > 10;
        // Less than a fifth of the token may stick out to the left of p, and any part beyond the
        // following divider must be smaller still. For 100 to 200 with p at 115 and the next
        // divider at 205, 15 is below 20 and -5 below 15, so the token goes to column d.
        const bool nearLeft = p - left < (right - left) * 0.2 && (d + 1 == count || right - at(d + 1) < p - left);
        column = number || wide || nearLeft ? d : (d == 0 ? 0 : d - 1);
    }
    // The token also reaches over the divider that closes its column, so it may have to go one
    // column further. It moves by one column at most.
    if (column + 1 < count && at(column + 1) < right) {
        int kind, spaces;
        SplitSetting(*page, kind, spaces);
        const bool useHeader = page->GetUseHeader(), useFooter = page->GetUseFooter();
        const std::int64_t headerPos = page->GetHeaderPos(), footerPos = page->GetFooterPos();
        if (kind != 0 && (!useHeader || headerPos - 30 < t->iRowY) && (!useFooter || t->iRowY < footerPos)) {
            // Rows in the 30 points above the header position may still be moved but are not
            // counted: with the header at 100, a row at 80 can move without raising HitCount.
            if (!useHeader || headerPos < t->iRowY)
                ++lines[column + 1].HitCount;
            if (bMoveTokenToNextCol(t, TruncToIntRange(static_cast<double>(at(column))),
                                    TruncToIntRange(static_cast<double>(at(column + 1)))))
                ++column;
        }
    }
    return static_cast<int>(std::min<std::size_t>(column, 1u << 30));
}

// Only decides whether the token belongs beyond rightDivider; the caller does the moving. A token
// that ends at or before that divider stays.
bool Tokenizer::bMoveTokenToNextCol(Token* t, int leftDivider, int rightDivider)
{
    if (!t)
        return false;
    std::int64_t left, right;
    IntExtent(*t, bRotatedLayout, left, right);
    const std::int64_t overhang = right - rightDivider;
    if (right <= rightDivider)
        return false;
    const Options& o = pDocument->ConvOptions;
    // A number of two or more characters is judged by its overhang alone, which has to exceed the
    // font size.
    if (t->sText.size() >= 2 && IsAnyKindOfNumber(t->sText, o.GetTrailMinusesExcel(), 0, o.GetEuropNumbers()))
        return overhang > t->dFontSize;
    const std::int64_t inside = rightDivider - left;
    // Other text moves when the part before the divider is smaller than both the free space to its
    // left and the part beyond. With dividers at 0 and 100, a token from 80 to 150 has 20 inside
    // against 80 and 50 and moves; one from 40 to 150 has 60 against 40 and stays.
    return inside < left - leftDivider && inside < overhang;
}

// The divider has to lie strictly inside the token's extent; touching an edge is no hit. The
// answer also depends on the token's pPrev link and its row and column, so these must be up to
// date in the chain being walked.
bool Tokenizer::bVLineHitsToken(int x, Token* t, std::shared_ptr<Page> page)
{
    if (!t || t->iType != Token::Text)
        return false;
    const Extent e = RotatedExtent(*t, bRotatedLayout, true);
    const float left = static_cast<float>(e.left), right = static_cast<float>(e.right);
    const float fx = static_cast<float>(x);
    if (fx <= left || fx >= right)
        return false;
    if (page) {
        if (page->GetUseHeader() && t->fYBottom <= static_cast<float>(page->GetHeaderPos()))
            return false;
        // The token counts as footer once the footer position is no lower than a fifth of the way
        // down it. For a token from 700 to 710 that limit is 702.
        if (page->GetUseFooter() && page->GetFooterPos() <= 0.8 * t->fYTop + 0.2 * t->fYBottom)
            return false;
    }
    // A token that follows another one in the same cell is not reported as hit.
    if (t->pPrev && t->pPrev->iColumn == t->iColumn && t->pPrev->iRow == t->iRow)
        return false;
    return true;
}

// Counts the spaces around the character at x, negative when the run before it was chosen. x is
// passed by reference and may be moved into the neighbouring space, so that a cut there does not
// go through a character.
int Tokenizer::iKSpacesNearXPos(Token* t, int& x)
{
    if (!t)
        return 0;
    const std::u16string& text = t->sText;
    const std::vector<float>& X = t->vCharX;
    // Limits k to indexes valid in both the text and the character positions.
    const std::size_t n = std::min(text.size(), X.size());
    if (n <= 2 || x < t->fXMin || x > t->fXMax)
        return 0;
    std::size_t k = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (X[i] <= x && X[i] < t->fXMax && (i + 1 == n || x <= X[i + 1])) {
            k = i;
            break;
        }
    }
    if (k == n)
        return 0;
    int before = 0, after = 0;
    const bool space = text[k] == u' ';
    for (std::size_t i = space ? k + 1 : k; i-- > 0 && text[i] == u' ';)
        ++before;
    for (std::size_t i = space ? k : k + 1; i < n && text[i] == u' '; ++i)
        ++after;
    // With x on a space, both runs counted that space, hence the minus one: on the middle one of
    // three spaces it is 2 + 2 - 1 = 3. x stays where it is.
    if (space)
        return before + after - 1;
    // Equal runs on both sides are decided at 60 percent of the character's width: for a character
    // from 100 to 110, x up to 106 takes the spaces before it, a larger x those after it.
    const double m = 0.6 * (k + 1 < n ? X[k + 1] : t->fXMax) + 0.4 * X[k];
    if (before > after || (before == after && before > 0 && x <= m)) {
        if (k > 0)
            x = TruncToIntRange((static_cast<double>(X[k - 1]) + X[k]) / 2);
        return -before;
    }
    // The middle of the following space needs the left edge of the character behind it. If that
    // space is the last character, x is left alone and just the count is returned.
    if (k + 2 < n && (after > before || (after > 0 && x > m))) {
        x = TruncToIntRange((static_cast<double>(X[k + 1]) + X[k + 2]) / 2);
        return after;
    }
    return after;
}

// Rebuilds pSecondChain from copies of the tokens in pFirst: images first, then one merged token
// per cell by row and column, and finally, if splitting is on, cuts and moves at the dividers. The
// previous second chain is deleted at the start, so pointers into it end with this call.
Token* Tokenizer::SortTokensForSequentialAccessVLines(std::shared_ptr<Page> page)
{
    DeleteTokenChain(pSecondChain);
    // Cleared at once because the calls below can throw or return early, and the member must not
    // keep pointing at deleted tokens.
    pSecondChain = nullptr;
    if (!page)
        return nullptr;
    const std::size_t most = page->GetVertLinesMaxNum();
    int kind, spaces;
    SplitSetting(*page, kind, spaces);
    const std::int64_t shift = DividerShift(*page);
    const std::vector<std::shared_ptr<Section>>& sections = SectionsOf(*page);

    Chain chain;
    for (Token* t = pFirst; t; t = t->pNext)
        if (t->bActive && t->iType == Token::Image)
            chain.Append(CopyOf(*t));
    const std::uint32_t rowLines = pLineSorter ? pLineSorter->uCount : 0;
    if (rowLines == 0 || most == 0)
        return nullptr;

    const bool rotated = bRotatedLayout;
    const auto isRotated = [rotated](const Token& t) { return rotated && t.iRotation != 0; };
    // A copy for the chain: rotated copies get their rotated extent.
    const auto copyFor = [&](const Token& t) {
        Token* copy = CopyOf(t);
        if (isRotated(t)) {
            const Extent e = RotatedExtent(t, true, false);
            const double h = static_cast<double>(t.fYBottom) - t.fYTop;
            copy->fXMin = static_cast<float>(e.left);
            // A rotated token is as wide on the page as its own height: with the left edge at 50
            // and a top and bottom of 200 and 212, the copy runs from 50 to 62.
            copy->fXMaxRaw = copy->fXMax = static_cast<float>(e.left + h);
        }
        return copy;
    };
    const auto take = [&](const Token& t) {
        // Rows and columns count from 1. The unsigned cast turns 0 and negative values into huge
        // ones, so one comparison checks both ends of the range.
        return static_cast<std::uint64_t>(t.iRow - 1) < rowLines && static_cast<std::uint64_t>(t.iColumn - 1) < most &&
               (!t.bEmpty || isRotated(t));
    };

    // Cells by (row, column); a token moved on to the next cell joins it.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Token*>> cells;
    for (Cell& cell : CellsOf(pFirst, iMaxRow, iMaxColumn, take))
        cells[{cell.row, cell.column}] = std::move(cell.tokens);
    std::set<std::pair<std::int32_t, std::int32_t>> inChain;
    std::set<std::pair<std::int32_t, std::int32_t>> passOver;

    // The map may grow during the loop: a token moved on goes to the cell with the next higher
    // column, which sorts after the current one and is therefore still visited, and inserting into
    // a map leaves the iterator valid.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const std::int32_t r = it->first.first, c = it->first.second;
        if (passOver.count(it->first))
            continue;
        const std::vector<Token*> found = it->second;
        Token* const first = found.front();
        Token* copy = copyFor(*first);
        chain.Append(copy);
        inChain.insert({copy->iRow, copy->iColumn});
        if (found.size() < 2)
            continue;
        const std::vector<Token*> sorted = ByLeftEdge(found);
        Token* firstCopy = copy;
        if (sorted.front() != first) {
            copy = copyFor(*sorted.front());
            // The leftmost token takes the place of the first one in the chain. From here
            // firstCopy is outside the chain, and it is either appended again as the next cell's
            // token or deleted below.
            chain.Replace(firstCopy, copy);
        }
        bool moved = false;
        // When splitting is off, two tokens sharing a cell are not merged if the right-hand one
        // can move into a free next cell.
        if (kind == 0 && found.size() == 2) {
            Token* right = sorted[1];
            const int s = iSectForToken(page, right);
            if (s < 0 || static_cast<std::size_t>(s) >= sections.size())
                throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, s);
            const auto nextCell = std::make_pair(r, c + 1);
            const bool nextFree = !inChain.count(nextCell) && !cells.count(nextCell);
            for (const VertLine& line : sections[s]->VertLines) {
                if (!nextFree)
                    break;
                const std::int64_t x = static_cast<std::int64_t>(line.Pos) + shift;
                // The divider must also be more than 30 percent of the token's width away from its
                // right edge. For a token from 0 to 100, a divider at 60 moves it and one at 80
                // does not.
                if (!bVLineHitsToken(TruncToIntRange(static_cast<double>(x)), right, page) ||
                    !(std::fabs(x - right->fXMax) > 0.3 * (static_cast<double>(right->fXMax) - right->fXMin)))
                    continue;
                moved = true;
                right->iColumn = c + 1;
                if (right == first) {
                    // The first copy stays a token of its own behind the
                    // cell's token, and the next cell is passed over.
                    firstCopy->iColumn = c + 1;
                    chain.Append(firstCopy);
                    inChain.insert(nextCell);
                    passOver.insert(nextCell);
                    firstCopy = copy;
                } else {
                    cells[nextCell].push_back(right);
                }
                break;
            }
        }
        if (firstCopy != copy)
            delete firstCopy;
        if (moved)
            continue;
        if (isRotated(*copy) && !copy->sText.empty()) {
            const FontID font = copy->vFontIds.empty() ? 0 : copy->vFontIds.back();
            copy->PushBackChar(u'\n', font, copy->fXMax, false);
        }
        for (std::size_t k = 1; k < sorted.size(); ++k)
            bMergeTokens(copy, sorted[k], false, -1.0f);
    }

    if (kind == 1 || kind == 2) {
        // A reference, so that unlinking the first token also updates the chain's own head.
        Token*& head = chain.head;
        std::size_t firstDivider = 0;
        for (Token* t = head; t;) {
            // Images give -1 here and are passed over.
            const int s = iSectForToken(page, t);
            if (s < 0) {
                t = t->pNext;
                firstDivider = 0;
                continue;
            }
            if (static_cast<std::size_t>(s) >= sections.size())
                break;
            const std::vector<VertLine>& lines = sections[s]->VertLines;
            Token* continueWith = nullptr;
            for (std::size_t k = firstDivider; k < lines.size(); ++k) {
                // Worked out anew for each divider, because the search for spaces may change x.
                // Both the cut and the test for moving further down use the changed value.
                int x = TruncToIntRange(static_cast<double>(static_cast<std::int64_t>(lines[k].Pos) + shift));
                if (!bVLineHitsToken(x, t, page))
                    continue;
                // Divider k closes column k and opens column k + 1, as iColumn counts from 1.
                // After a cut at divider 2 the left piece belongs in column 2 or before and the
                // right piece in column 3 or after.
                const std::int32_t kk = static_cast<std::int32_t>(std::min<std::size_t>(k, 1u << 30));
                bool tryCut = kind == 2;
                if (kind == 1)
                    tryCut = std::abs(iKSpacesNearXPos(t, x)) > spaces;
                if (tryCut && bSplitToken(t, static_cast<float>(x), false)) {
                    Token* right = t->pNext;
                    Token* prev = t->pPrev;
                    if (t->iColumn > kk) {
                        if (prev && prev->iType == Token::Text && prev->iRow == t->iRow && prev->iColumn >= kk) {
                            // The left piece joins the token before it, and t then takes over the
                            // content of the right piece. The copy has to come before right is
                            // deleted, and the column is set after the copy. The loop goes on with
                            // the same t at the next divider.
                            bMergeTokens(prev, t, false, -1.0f);
                            t->CleanAndCopyWithoutLinks(*right);
                            UnlinkFrom(head, right);
                            delete right;
                            t->iColumn = std::max(prev->iColumn, kk) + 1;
                            continue;
                        }
                        t->iColumn = kk;
                    }
                    right->iColumn = std::max(t->iColumn, kk) + 1;
                    // The right piece may begin beyond further dividers. If it starts at 310 and
                    // the divider with index 2 is at 300, its column becomes at least 3.
                    for (std::size_t j = k + 1; j < lines.size(); ++j)
                        if (static_cast<double>(lines[j].Pos) + shift < right->fXMin + 0.5)
                            right->iColumn = std::max<std::int32_t>(right->iColumn, static_cast<std::int32_t>(j + 1));
                    Token* after = right->pNext;
                    // Keeps columns ascending within the row: if the piece would land on or beyond
                    // the next token's column, it takes that column and absorbs the token.
                    if (after && after->iRow == right->iRow && after->iColumn <= right->iColumn) {
                        right->iColumn = after->iColumn;
                        bMergeTokens(right, after, false, -1.0f);
                        after->bEmpty = true;
                        UnlinkFrom(head, after);
                        delete after;
                    }
                    // The right-hand piece is looked at from the next divider.
                    continueWith = right;
                    firstDivider = k + 1;
                    break;
                }
                // No cut was made, but the token sits left of a divider that has the larger part
                // of it on the right, so it may move over as a whole.
                if (kk == t->iColumn && x - t->fXMin < t->fXMax - x) {
                    const std::size_t n = t->sText.size();
                    double f = t->fXMin;
                    if (n == 2 && t->vCharX.size() >= 2)
                        f = (static_cast<double>(t->fXMin) + t->vCharX[1]) / 2;
                    else if (n > 2 && t->vCharX.size() >= 2)
                        f = (5.0 * t->vCharX[1] + t->fXMin) / 6;
                    // Text moves only if the divider runs through the front of its first
                    // character, while a strict number always moves. With the token at 100 and its
                    // second character at 112, the limit f is 110, or 106 for a text of two
                    // characters.
                    if (!(x >= f && !IsNumberStrict(*pDocument, t->sText))) {
                        t->iColumn = kk + 1;
                        Token* after = t->pNext;
                        // The column moved into may already be taken by the next token, which is
                        // then merged in so that the cell keeps a single token.
                        if (after && after->iRow == t->iRow && after->iColumn == t->iColumn) {
                            bMergeTokens(t, after, false, -1.0f);
                            after->bEmpty = true;
                            UnlinkFrom(head, after);
                            delete after;
                        }
                    }
                }
            }
            if (continueWith) {
                t = continueWith;
            } else {
                t = t->pNext;
                firstDivider = 0;
            }
        }
    }
    pSecondChain = chain.Release();
    return pSecondChain;
}

} // namespace VUD
} // namespace Corvanta
