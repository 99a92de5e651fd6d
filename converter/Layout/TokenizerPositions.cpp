// Token positions and reading order: the rows and columns of a page's
// tokens, the sequential chain the writers walk, and its finishing (empty
// rows and columns squeezed out, compatible columns joined, paragraph
// alignment, running headers and footers).
//
// The steps scan the chains once and bucket the tokens by row and column
// where the cells are visited; the result is the one a scan of the whole
// chain per cell gives.

#include "converter/ConversionSection.h"
#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Layout/TokenizerPositionsSupport.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace Positions {

// Turns token coordinates into row and column numbers, then builds a second chain of copies in
// reading order. The numbers are written to the tokens of pFirst, rows before columns, because
// paragraph columns are counted per row. SortTokensForSequentialAccess then copies and merges the
// tokens cell by cell into pSecondChain, which the tokenizer owns, and the finishing steps
// renumber, align or set aside those copies. CalculateTokenPositions and
// CalculateTokenPositionsNew drive the steps in two different selections, and both delete the
// earlier chain first. The helpers in Positions keep the links and the ownership straight while a
// chain is under construction.
Extent RotatedExtent(const Token& t, bool rotatedLayout, bool rawRight)
{
    Extent e;
    if (rotatedLayout && t.iRotation != 0) {
        // iRotation is in degrees; a value of 500 or more either way counts as angle 0. With a
        // height of 10 and a rotation of 30 the extent runs from fXMin - 5 to fXMin + 5.
        const double a = std::abs(t.iRotation) < 500 ? t.iRotation * 3.14159265359 / 180.0 : 0.0;
        const double h = static_cast<double>(t.fYBottom) - t.fYTop;
        e.left = t.fXMin - h * std::sin(a);
        e.right = e.left + h;
    } else {
        e.left = t.fXMin;
        e.right = rawRight ? t.fXMaxRaw : t.fXMax;
    }
    return e;
}

// The caller owns the copy until it hands it to a Chain. The links are cleared because they would
// otherwise lead into the chain of the source token.
Token* CopyOf(const Token& t)
{
    Token* copy = new Token(t);
    copy->pNext = nullptr;
    copy->pPrev = nullptr;
    return copy;
}

// A token without a predecessor is taken to be the head, so t must belong to the chain that head
// starts; otherwise head would be overwritten with an unrelated successor.
void UnlinkFrom(Token*& head, Token* t)
{
    if (t->pPrev)
        t->pPrev->pNext = t->pNext;
    else
        head = t->pNext;
    if (t->pNext)
        t->pNext->pPrev = t->pPrev;
    t->pNext = t->pPrev = nullptr;
}

// Both links of t are overwritten, so a caller that relinks an existing chain must have collected
// its tokens beforehand. From here on the chain owns t.
void Chain::Append(Token* t)
{
    t->pPrev = tail;
    t->pNext = nullptr;
    if (tail)
        tail->pNext = t;
    else
        head = t;
    tail = t;
}

// The neighbours are taken from old, so with must not be linked elsewhere. Afterwards old belongs
// to the caller, who has to delete it.
void Chain::Replace(Token* old, Token* with)
{
    with->pPrev = old->pPrev;
    with->pNext = old->pNext;
    if (old->pPrev)
        old->pPrev->pNext = with;
    else
        head = with;
    if (old->pNext)
        old->pNext->pPrev = with;
    else
        tail = with;
    old->pNext = old->pPrev = nullptr;
}

void Chain::Remove(Token* t)
{
    // The tail must move before UnlinkFrom runs, since that call clears t->pPrev.
    if (t == tail)
        tail = t->pPrev;
    UnlinkFrom(head, t);
}

Chain::~Chain()
{
    Tokenizer::DeleteTokenChain(head);
}

Token* Chain::Release()
{
    Token* h = head;
    // With both ends cleared the destructor finds nothing to delete, and the caller becomes the
    // owner of the tokens.
    head = tail = nullptr;
    return h;
}

// The cells point at the tokens of the given chain and copy nothing. Tokens in row 0 or column 0,
// which have no place, are left out. For example a(2,1), b(1,3), c(2,1) give the cells (1,3) with
// b and (2,1) with a and c.
std::vector<Cell> CellsOf(Token* first, int maxRow, int maxColumn, const std::function<bool(const Token&)>& take)
{
    std::vector<Token*> tokens;
    for (Token* t = first; t; t = t->pNext)
        if (t->bActive && t->iType == Token::Text && t->iRow >= 1 && t->iRow <= maxRow && t->iColumn >= 1 &&
            t->iColumn <= maxColumn && take(*t))
            tokens.push_back(t);
    // The sort must be stable: the first token of a cell has to be its first in chain order, which
    // SortTokensForSequentialAccess compares with the stream order.
    std::stable_sort(tokens.begin(), tokens.end(), [](const Token* a, const Token* b) {
        return a->iRow != b->iRow ? a->iRow < b->iRow : a->iColumn < b->iColumn;
    });
    std::vector<Cell> cells;
    for (Token* t : tokens) {
        // Sorting has put the tokens of one cell next to each other, so comparing with the last
        // cell is enough to know when a new one begins.
        if (cells.empty() || cells.back().row != t->iRow || cells.back().column != t->iColumn)
            cells.push_back(Cell{t->iRow, t->iColumn, {}});
        cells.back().tokens.push_back(t);
    }
    return cells;
}

std::vector<Token*> ByLeftEdge(const std::vector<Token*>& found)
{
    std::vector<Token*> sorted = found;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Token* a, const Token* b) { return a->fXMin < b->fXMin; });
    return sorted;
}

} // namespace Positions

using namespace Positions;

namespace {

bool IsActiveText(const Token* t)
{
    return t->bActive && t->iType == Token::Text;
}

// Runs of the sequential chain for joining and alignment: a run starts at a
// token `starts` accepts and takes the following active text tokens that
// `continues` accepts together with the first.
template <typename Starts, typename Continues, typename Visit>
void ForEachRun(Token* head, Starts starts, Continues continues, Visit visit)
{
    Token* t = head;
    while (t) {
        if (!IsActiveText(t) || !starts(*t)) {
            t = t->pNext;
            continue;
        }
        // The run handed to visit excludes stop. An inactive token, an image or a control token
        // ends a run even if continues would accept it.
        Token* stop = t->pNext;
        while (stop && stop->bActive && stop->iType != Token::Image && stop->iType != Token::Control &&
               continues(*t, *stop))
            stop = stop->pNext;
        visit(t, stop);
        // The token that ended the run is tested as a start itself, so a following block opens its
        // own run. Since stop lies at least one token beyond t, the loop moves on every time.
        t = stop;
    }
}

} // namespace

Token* Tokenizer::CalculateTokenPositions(std::shared_ptr<Page> page, bool deleteSections)
{
    // A failure below leaves no chain of an earlier call behind.
    DeleteTokenChain(pSecondChain);
    pSecondChain = nullptr;
    // The order is fixed: the column step reads iRow and iMaxRow, which the row step sets.
    CalculateTokenPositions_Rows();
    CalculateTokenPositions_Columns(page);
    bool dividers = false;
    if (page) {
        const std::size_t most = page->GetVertLinesMaxNum();
        dividers = most != 0 && pDocument->IsCustSpreadsheetModeEnabled();
    }
    pSecondChain = dividers ? SortTokensForSequentialAccessVLines(page) : SortTokensForSequentialAccess();
    if (pSecondChain) {
        EliminateEmptyRows();
        if (!pDocument->IsCustSpreadsheetModeEnabled()) {
            // Joining runs twice because it compares only neighbouring column numbers. If columns
            // 1 and 3 are used and 2 is empty, the first pass cannot join them; once the empty
            // column is gone, 3 has become 2 and the second pass can.
            JoinCompatibleColumns();
            EliminateEmptyColumns();
            JoinCompatibleColumns();
            JustifyParagraphs();
        }
        // Measured last, so that the lengths are filed under the final column numbers.
        CalcMaxColumnTextLength();
    }
    // The sections can go only now, because the column step looks up the left lines in vSections.
    if (deleteSections && pDocument->ConvOptions.GetDeleteTokSections())
        DeleteSections();
    return pSecondChain;
}

Token* Tokenizer::CalculateTokenPositionsNew(int, std::shared_ptr<Page> page, bool markHeadFoot)
{
    const Options& options = pDocument->ConvOptions;
    DeleteTokenChain(pSecondChain);
    pSecondChain = nullptr;
    CalculateTokenPositions_Rows();
    CalculateTokenPositions_Columns(nullptr);
    // Must come before the sort, which places the tokens by iColumn.
    CorrectTokenPositions_Columns();
    pSecondChain = SortTokensForSequentialAccess();
    if (pSecondChain) {
        // Marked tokens become inactive, so the steps below that look at active text, such as
        // paragraph alignment, pass over them.
        if (markHeadFoot)
            MarkHeadFootTokens();
        if (options.GetMSWordTables())
            SortTokensForMSWordTables(page);
        if (!options.GetNoColPars())
            CalcTextColumns(page);
        ReadSideBySideBlocksInOrder();
        ReadDrawnRegionsInOrder();
        for (Token* t = pSecondChain; t; t = t->pNext) {
            if (IsActiveText(t)) {
                t->bColParBreak = false;
                t->bInColumnParagraph = false;
            }
        }
        // Comes after the reordering, since a paragraph is recognised as a run of neighbours in
        // the chain.
        JustifyParagraphs();
    }
    pCurrent = nullptr;
    pPrevInStream = nullptr;
    if (options.GetDeleteTokSections())
        DeleteSections();
    return pSecondChain;
}

void Tokenizer::CalculateTokenPositions_Rows()
{
    iMaxRow = 0;
    iMaxTable = 0;
    // The lines' values by index, read once: what GetLineYPos gives.
    std::vector<std::int32_t> values;
    if (pLineSorter)
        for (const Line& line : *pLineSorter->pLines)
            values.push_back(line.iValue);
    for (Token* t = pFirst; t; t = t->pNext) {
        if (!IsActiveText(t))
            continue;
        const int index = pLineSorter ? pLineSorter->GetClosestLineIndex(TruncToIntRange(t->fYBottom), false) : -1;
        // Line indexes start at 0 and rows at 1. Without a line sorter the index is -1, the row
        // becomes 0 and CellsOf later leaves the token out of the chain.
        t->iRow = index + 1;
        // An index of -1 reads the first line's value when there are lines; an index past the end
        // is reset to -1 just below.
        t->iRowY = values.empty() ? -1 : values[std::min<std::size_t>(std::max(index, 0), values.size() - 1)];
        if (index >= static_cast<int>(values.size()))
            t->iRowY = -1;
        iMaxRow = std::max(iMaxRow, t->iRow);
        if (!t->bInParagraph)
            iMaxTable = std::max(iMaxTable, t->iBlock);
    }
}

// A column comes from one of three sources: the page's vertical lines in spreadsheet mode, the
// left lines of the token's section for table text, or a running count within the row for
// paragraph text.
void Tokenizer::CalculateTokenPositions_Columns(std::shared_ptr<Page> page)
{
    iMaxColumn = 0;
    const bool dividers = page && pDocument->IsCustSpreadsheetModeEnabled() && page->GetVertLinesMaxNum() != 0;
    // One counter per row, starting at column 1. Slot 0 also serves tokens whose row is out of
    // range.
    std::vector<std::int32_t> next(static_cast<std::size_t>(std::max(iMaxRow, 0)) + 1, 1);
    for (Token* t = pFirst; t; t = t->pNext) {
        if (!IsActiveText(t))
            continue;
        std::int64_t column;
        if (dividers) {
            column = static_cast<std::int64_t>(GetClosestLineIndexExcel(t, page)) + 1;
        } else if (!t->bInParagraph) {
            if (t->iBlock < 0 || static_cast<std::size_t>(t->iBlock) >= vSections.size() || !vSections[t->iBlock] ||
                !vSections[t->iBlock]->LeftLines)
                throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE, t->iBlock);
            const Extent e = RotatedExtent(*t, bRotatedLayout, true);
            // Table text is matched by its middle: a token from 100 to 140 looks for the left line
            // closest to 120.
            const int middle = TruncToIntRange((e.left + e.right) / 2);
            column = 1 + static_cast<std::int64_t>(
                             vSections[t->iBlock]->LeftLines->GetClosestLineIndex(middle, t->bIsNumber));
        } else {
            const std::size_t row = t->iRow >= 0 && t->iRow <= iMaxRow ? static_cast<std::size_t>(t->iRow) : 0;
            // Numbers follow the order of the pFirst chain, so the third paragraph token of a row
            // gets column 3 wherever it stands; table tokens in the row do not advance the count.
            column = next[row]++;
        }
        // Must precede the cast: it throws for a column too large for 32 bits and makes room in
        // the per-column arrays.
        HoldColumn(column);
        t->iColumn = static_cast<std::int32_t>(column);
        iMaxColumn = std::max(iMaxColumn, t->iColumn);
    }
    if (!dividers)
        SeparateColumnsAtGutters();
}

// Makes the per-column arrays long enough to be indexed by column itself. Column 5 needs six
// elements, as slot 0 exists too. A negative column needs no room.
void Tokenizer::HoldColumn(std::int64_t column)
{
    if (column >= std::numeric_limits<std::int32_t>::max())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<int>(std::min<std::int64_t>(column, 1 << 30)));
    if (column < 0)
        return;
    const std::size_t needed = static_cast<std::size_t>(column) + 1;
    if (needed <= vColumnTextLength.size() && needed <= vColumnXMin.size())
        return;
    // Taking the larger of the two sizes keeps an array from shrinking; added slots start at zero
    // and existing values stay.
    vColumnTextLength.resize(std::max(needed, vColumnTextLength.size()), 0u);
    vColumnXMin.resize(std::max(needed, vColumnXMin.size()), 0.0f);
    vColumnXMax.resize(std::max(needed, vColumnXMax.size()), 0.0f);
    vColumnYMin.resize(std::max(needed, vColumnYMin.size()), 0.0f);
}

void Tokenizer::CorrectTokenPositions_Columns()
{
    // Only tokens of one row and block are compared; bucketed by both, in
    // chain order, the pairs meet in the order the whole-chain scan gives.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Token*>> groups;
    for (Token* t = pFirst; t; t = t->pNext)
        groups[{t->iRow, t->iBlock}].push_back(t);
    for (auto& entry : groups) {
        std::vector<Token*>& group = entry.second;
        for (Token* t : group) {
            if (!IsActiveText(t))
                continue;
            for (Token* u : group) {
                // Within a row and block, columns have to rise with the left edge. With t at 50 in
                // column 3 and u at 80 in column 2, the swap gives t column 2 and u column 3; t
                // goes on with its new column into the remaining comparisons. Row and block, the
                // keys of the groups, do not change.
                if (u->fXMin > t->fXMin && u->iColumn < t->iColumn)
                    std::swap(u->iColumn, t->iColumn);
            }
        }
    }
}

// Builds the chain from copies: images first, then the text cells row by row. Tokens that share a
// cell are merged into one, and a lone token may be merged into its left neighbour. Should a step
// throw, the local chain deletes what it holds and pSecondChain stays null.
Token* Tokenizer::SortTokensForSequentialAccess()
{
    DeleteTokenChain(pSecondChain);
    pSecondChain = nullptr;

    Chain chain;
    for (Token* t = pFirst; t; t = t->pNext)
        if (t->bActive && t->iType == Token::Image)
            chain.Append(CopyOf(*t));

    // Points at the source token, not at its copy, because pPrevInStream is compared with it
    // below.
    const Token* previousCellFirst = nullptr;
    for (const Cell& cell : CellsOf(pFirst, iMaxRow, iMaxColumn, [](const Token&) { return true; })) {
        Token* const first = cell.tokens.front();
        Token* copy = CopyOf(*first);
        chain.Append(copy);
        if (cell.tokens.size() > 1) {
            const std::vector<Token*> sorted = ByLeftEdge(cell.tokens);
            // The leftmost token has to be the one that absorbs the others, so the copy of another
            // token gives way to a copy of the leftmost.
            if (sorted.front() != first) {
                Token* replacement = CopyOf(*sorted.front());
                chain.Replace(copy, replacement);
                delete copy;
                copy = replacement;
            }
            for (std::size_t k = 1; k < sorted.size(); ++k)
                bMergeTokens(copy, sorted[k], false, -1.0f);
        } else {
            Token* prev = copy->pPrev;
            // Joins a word split over two cells: same row, font sizes less than 10% apart and a
            // gap or overlap below a fifth of the font size. At size 10 for both, a gap of 1.5
            // passes and one of 2.5 does not. Tokens that directly follow each other in the stream
            // stay separate. The check for active text keeps the first cell from merging into an
            // image.
            if (prev && IsActiveText(prev) && prev->iRow == copy->iRow &&
                std::fabs(prev->dFontSize - copy->dFontSize) < 0.1 * std::min(prev->dFontSize, copy->dFontSize) &&
                std::fabs(static_cast<double>(copy->fXMin) - prev->fXMax) < 0.2 * copy->dFontSize &&
                first->pPrevInStream != previousCellFirst && !bColumnsApart(*prev, *copy)) {
                bMergeTokens(prev, copy, false, -1.0f);
                // After this prev is the tail again, so the next cell can be merged into the same
                // token.
                chain.Remove(copy);
                delete copy;
            }
        }
        previousCellFirst = first;
    }
    pSecondChain = chain.Release();
    return pSecondChain;
}

// Closes gaps in the row numbers of the chain. With rows 1, 3 and 4 in use, gaps is 1 from row 2
// on, and the rows become 1, 2 and 3. iMaxRow is not lowered and remains an upper bound.
void Tokenizer::EliminateEmptyRows()
{
    if (iMaxRow < 1)
        return;
    std::vector<char> used(static_cast<std::size_t>(iMaxRow) + 1, 0);
    for (Token* t = pSecondChain; t; t = t->pNext)
        if (IsActiveText(t) && t->iRow >= 1 && t->iRow <= iMaxRow)
            used[t->iRow] = 1;
    // gaps[r]: unused rows from 1 to r.
    std::vector<std::int32_t> gaps(used.size(), 0);
    for (std::size_t r = 1; r < used.size(); ++r)
        gaps[r] = gaps[r - 1] + (used[r] ? 0 : 1);
    for (Token* t = pSecondChain; t; t = t->pNext)
        if (IsActiveText(t) && t->iRow >= 1 && t->iRow <= iMaxRow)
            t->iRow -= gaps[t->iRow];
}

// Works per table, since a column empty in one block may be used in another. A block that uses
// columns 2 and 5 has gaps of 1 and 3 there and ends with columns 1 and 2. Paragraph tokens keep
// their numbers.
void Tokenizer::EliminateEmptyColumns()
{
    if (iMaxColumn < 1)
        return;
    std::map<std::int32_t, std::vector<Token*>> tables;
    for (Token* t = pSecondChain; t; t = t->pNext)
        if (IsActiveText(t) && !t->bInParagraph && t->iBlock >= 0 && t->iBlock <= iMaxTable)
            tables[t->iBlock].push_back(t);
    for (auto& entry : tables) {
        std::vector<char> used(static_cast<std::size_t>(iMaxColumn) + 1, 0);
        for (Token* t : entry.second)
            if (t->iColumn >= 1 && t->iColumn <= iMaxColumn)
                used[t->iColumn] = 1;
        std::vector<std::int32_t> gaps(used.size(), 0);
        for (std::size_t c = 1; c < used.size(); ++c)
            gaps[c] = gaps[c - 1] + (used[c] ? 0 : 1);
        for (Token* t : entry.second)
            if (t->iColumn >= 1 && t->iColumn <= iMaxColumn)
                t->iColumn -= gaps[t->iColumn];
    }
}

// The runs keep paragraph and table text apart and stay within one block, so a join never
// renumbers the columns of a neighbouring block.
void Tokenizer::JoinCompatibleColumns()
{
    ForEachRun(
        pSecondChain, [](const Token& t) { return t.bInParagraph || !t.bInColumnParagraph; },
        [](const Token& first, const Token& t) {
            if (t.iType != Token::Text || t.iBlock != first.iBlock)
                return false;
            return first.bInParagraph ? t.bInParagraph : !t.bInParagraph && !t.bInColumnParagraph;
        },
        [this](Token* first, Token* stop) { JoinCompatibleColumns_Helper(first, stop); });
}

// Folds column i + 1 into column i when no row holds a token of both and some token of the right
// column starts before the left column ends. Say column 1 fills rows 1 and 2 up to 120 and column
// 2 has one token in row 3 starting at 100: they become one column, and column 3 becomes 2.
void Tokenizer::JoinCompatibleColumns_Helper(Token* first, Token* stop)
{
    std::vector<Token*> run;
    std::int32_t maxRow = 0;
    std::int32_t maxColumn = 0;
    for (Token* t = first; t && t != stop; t = t->pNext) {
        run.push_back(t);
        maxRow = std::max(maxRow, t->iRow);
        maxColumn = std::max(maxColumn, t->iColumn);
    }
    // Beyond the run's last column there is nothing to join.
    const std::int32_t last = std::min(iMaxColumn, maxColumn);
    // Holds the stamp of the last pass that saw a token in the row. A new stamp per pass makes
    // older marks invalid without clearing the array.
    std::vector<std::int32_t> marked(static_cast<std::size_t>(std::max(maxRow, 0)) + 1, 0);
    std::int32_t stamp = 0;
    const auto rowOf = [&](const Token* t) { return t->iRow >= 0 ? static_cast<std::size_t>(t->iRow) : 0; };
    for (std::int32_t i = 1; i < last;) {
        ++stamp;
        // The low start value means that an empty column i finds no overlap and is stepped over.
        int rightEdge = -10000;
        for (const Token* t : run) {
            if (t->iColumn != i)
                continue;
            marked[rowOf(t)] = stamp;
            rightEdge = std::max(rightEdge, TruncToIntRange(t->fXMaxRaw));
        }
        bool shareRow = false;
        bool overlap = false;
        for (const Token* t : run) {
            if (t->iColumn != i + 1)
                continue;
            if (marked[rowOf(t)] == stamp)
                shareRow = true;
            if (t->fXMin < rightEdge)
                overlap = true;
        }
        if (shareRow || !overlap) {
            ++i;
            continue;
        }
        // i stays where it is after a join, so the widened column is tested against its new right
        // neighbour. The shift applies to this run alone.
        for (Token* t : run)
            if (t->iColumn > i)
                --t->iColumn;
    }
}

// Derives the alignment of each paragraph from the edges of its lines: 1 for a common left edge, 2
// for a common centre, 3 for a common right edge, 4 for both edges.
void Tokenizer::JustifyParagraphs()
{
    ForEachRun(
        pSecondChain, [](const Token& t) { return t.bInParagraph; },
        [](const Token& first, const Token& t) { return t.bInParagraph && t.iBlock == first.iBlock; },
        [](Token* first, Token* stop) {
            std::vector<Token*> lines;
            for (Token* t = first; t != stop; t = t->pNext)
                lines.push_back(t);
            std::int32_t alignment = 0;
            // One or two lines do not show a pattern and count as left aligned.
            if (lines.size() <= 2) {
                alignment = 1;
            } else {
                const auto left = [](const Token* t) { return static_cast<double>(t->fXMin); };
                const auto right = [](const Token* t) { return static_cast<double>(t->fXMaxRaw); };
                const auto centre = [](const Token* t) { return (static_cast<double>(t->fXMin) + t->fXMaxRaw) / 2; };
                // Whether lines `from` to `to` (exclusive) match the second
                // line on the edge.
                const auto match = [&lines](auto edge, std::size_t from, std::size_t to) {
                    // The second line is the reference because the first may be indented and the
                    // last may end short. Edges within 4 units of it count as equal.
                    const double reference = edge(lines[1]);
                    for (std::size_t k = from; k < to; ++k)
                        if (std::fabs(edge(lines[k]) - reference) > 4.0)
                            return false;
                    return true;
                };
                const std::size_t n = lines.size();
                const bool allLeft = match(left, 0, n), allRight = match(right, 0, n);
                const bool allCentre = match(centre, 0, n);
                // The body leaves out the last line and the tail leaves out the first. Left edges
                // 70, 50, 50 with right edges 300, 300, 180 fail the tests over all lines, but
                // body right and tail left both hold, which gives 4.
                const bool bodyRight = match(right, 0, n - 1);
                const bool tailLeft = match(left, 1, n), tailCentre = match(centre, 1, n);
                // Has to be tested before the centre: lines that agree on both edges agree on
                // their centre as well.
                if (allLeft && allRight)
                    alignment = 4;
                else if (allCentre)
                    alignment = 2;
                else if (allRight)
                    alignment = 3;
                else if (allLeft)
                    alignment = 1;
                else if (bodyRight && tailLeft)
                    alignment = 4;
                else if (tailCentre)
                    alignment = 2;
                else if (bodyRight)
                    alignment = 3;
                else if (tailLeft)
                    alignment = 1;
            }
            // 0 means that no pattern fitted; the lines then keep the alignment they had.
            if (alignment != 0)
                for (Token* t : lines)
                    t->iAlignment = alignment;
        });
}

void Tokenizer::MarkHeadFootTokens()
{
    const std::shared_ptr<Page> page = pPage.lock();
    if (!page)
        return;
    const Options& o = pDocument->ConvOptions;
    // Reset before the early returns, so that the page does not keep flags from an earlier call.
    page->HasHeaderTokens = false;
    page->HasFooterTokens = false;
    const bool addHeader = o.GetAddHeader(), addFooter = o.GetAddFooter();
    const double headerSize = o.GetHeaderSize(), footerSize = o.GetFooterSize();
    if ((!addHeader && !addFooter) || (!(headerSize > 0) && !(footerSize > 0)))
        return;
    for (Token* t = pSecondChain; t; t = t->pNext)
        t->iHeadFoot = 0;
    const double length = page->GetPageLength(true);
    const double spacing = o.GetHeaderLineSpacing();
    const double largest = o.GetMaxHeadFootFontSize();
    const bool header = addHeader && headerSize > 0;
    const bool footer = addFooter && footerSize > 0;
    // With a header size of 50 and a spacing of 10, text ending above 60 is in the header band. On
    // a page 800 long, a footer of 50 begins with text starting below 740.
    const auto inHeaderBand = [&](const Token* t) { return t->fYBottom < headerSize + spacing; };
    const auto inFooterBand = [&](const Token* t) { return t->fYTop > length - footerSize - spacing; };
    const auto qualifies = [&](const Token* t) { return t->dFontSize < largest; };

    // This pass only checks and marks nothing. A single candidate that matches none of the
    // document's known texts ends the method, so no token of the page is marked. The marking must
    // therefore not be moved into this loop.
    if (!o.GetDifferentHeadersFooters() && (o.GetAutoHeader() || o.GetAutoFooter())) {
        for (Token* t = pSecondChain; t; t = t->pNext) {
            if (!IsActiveText(t))
                continue;
            if (header && o.GetAutoHeader() && (inHeaderBand(t) || t->iRow < 1) && qualifies(t)) {
                const bool found = std::any_of(
                    pDocument->HeaderTexts.begin(), pDocument->HeaderTexts.end(),
                    [t](const std::u16string& text) { return iCompareHeadFootTokens(t->sText, text, -1, -1) >= 0; });
                if (!found)
                    return;
            } else if (footer && o.GetAutoFooter() && (inFooterBand(t) || t->iRow > 9999) && qualifies(t)) {
                const bool found = std::any_of(
                    pDocument->FooterTexts.begin(), pDocument->FooterTexts.end(),
                    [t](const std::u16string& text) { return iCompareHeadFootTokens(t->sText, text, -1, -1) >= 0; });
                if (!found)
                    return;
            }
        }
    }

    // The start values claim no ordinary row. Once a token of row 2 is marked as header, later
    // tokens of rows up to 2 are marked too, even when they reach out of the band, provided their
    // font is small enough. The footer grows upwards in the same way from its lowest row number.
    std::int32_t headerRow = 0;
    std::int32_t footerRow = 10000;
    for (Token* t = pSecondChain; t; t = t->pNext) {
        if (!IsActiveText(t))
            continue;
        if (header && (inHeaderBand(t) || t->iRow <= headerRow) && qualifies(t)) {
            t->iHeadFoot = 1;
            t->bSetAside = true;
            // Later steps that take active text skip the token, though it stays linked in the
            // chain.
            t->bActive = false;
            page->HasHeaderTokens = true;
            headerRow = std::max(headerRow, t->iRow);
        } else if (footer && (inFooterBand(t) || t->iRow >= footerRow) && qualifies(t)) {
            t->iHeadFoot = 2;
            t->bSetAside = true;
            t->bActive = false;
            page->HasFooterTokens = true;
            footerRow = std::min(footerRow, t->iRow);
        }
    }
}

// Lengths only grow: a value already stored for a column stays if it is larger than what this
// chain holds.
void Tokenizer::CalcMaxColumnTextLength()
{
    for (const Token* t = pSecondChain; t; t = t->pNext) {
        if (!IsActiveText(t) || t->iColumn < 0 || static_cast<std::size_t>(t->iColumn) >= vColumnTextLength.size())
            continue;
        std::uint32_t& longest = vColumnTextLength[t->iColumn];
        longest = std::max(longest, static_cast<std::uint32_t>(CharCount(t->sText)));
    }
}

// Places the right part of the page below the left one by renumbering; the links of the chain are
// not touched. If columns 1 to 4 reach down to row 10, a token in row 3 and column 7 moves to row
// 14 and column 2.
void Tokenizer::UnwindParagraphsAndTables()
{
    std::int32_t rows = 1;
    for (const Token* t = pSecondChain; t; t = t->pNext)
        if (IsActiveText(t) && t->iColumn >= 1 && t->iColumn <= 4)
            rows = std::max(rows, t->iRow);
    for (Token* t = pSecondChain; t; t = t->pNext) {
        if (IsActiveText(t) && t->iColumn >= 6 && t->iColumn <= 99) {
            // The extra 1 leaves an empty row between the parts: with 10 rows on the left, row 1
            // of the right part becomes 12. The count was finished in the loop above, so moved
            // tokens do not affect it.
            t->iRow += rows + 1;
            t->iColumn -= 5;
        }
    }
}

} // namespace VUD
} // namespace Corvanta
