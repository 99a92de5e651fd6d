// The reading order of column paragraphs for the writers that write a page's
// text as it flows. The detectors run in this order: the column-paragraph
// scan (CalcColumns, on copies of the chain); within its bands, a narrow
// column of cells split off prose at its gutter (SplitColumnsAtGutters),
// tables inside one column folded into the page's columns
// (FoldInnerTables), bands that continue one another joined
// (JoinContinuedBands); each band judged as text columns
// (IsTextColumnBand), a joined band that fails tried in its parts. Where no
// band reads as text columns: two pages printed side by side
// (FindSideBySidePages), else two columns whose lines do not stand row for
// row (FindSideColumns), else the page keeps its chain order. Bands that
// read as text columns take the rows beside them (JoinAdjacentRows) and are
// read column by column (ReadBandsColumnByColumn). Last, on every page
// (FinishColumnOrder): blocks set side by side under names, table halves,
// and regions drawn side by side. The sequential chain gives a page row by row; where a
// band of the page holds two or more independent columns of text, a row
// holds a line of each column and the text read along the chain interleaves
// them line by line. The column-paragraph scan of the word-processor path
// (CalcColumns) finds such bands; here it runs on copies of the chain, so
// that what it moves, merges or renumbers while it looks stays out of the
// writers' tokens, and only the order it finds is taken over. Tables are
// not column paragraphs (a table's rows are its reading order), and a page
// without column paragraphs keeps its chain token for token.

#include "converter/Document.h"
#include "converter/Layout/ColumnOrderParts.h"
#include "converter/Layout/ColumnParagraphSupport.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Layout/TokenizerPositionsSupport.h"
#include "converter/Page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {

using namespace ColumnOrder;

namespace {

// The parts of a band of columns that read one after the other, each
// column by column, per token of `ks` (in the chain's order): where a space
// more than three line heights high runs across all the band's columns
// (pages printed two above two), with ten lines or more of every column
// each side, and no figure of one of the columns in it (`drawn`), the rows
// above it read before the rows below (and so do the rows of boxes of a
// grid of text boxes, `BoxRowTops`); a first row that stands apart from the rows below it (a step of
// more than one and a half times the band's usual step from one row to the
// next: a running head a line or more above the columns) and stands over
// one column other than the first, where the first holds text, reads before
// all of them, in the chain's order (part 0; the others count from 1). `columnOf` gives a token's
// column (0 none).
constexpr std::size_t kHeadRowBandRows = 12;
template <typename ColumnOf>
std::vector<std::int32_t> BandParts(const std::vector<Token*>& tokens, const std::vector<Drawn>& drawn,
                                    const std::vector<std::size_t>& ks, const ColumnOf& columnOf)
{
    std::map<std::int32_t, std::pair<float, float>> rowsOf;
    for (const std::size_t k : ks) {
        const Token* t = tokens[k];
        if (!IsActiveText(t) || t->sText.empty())
            continue;
        const auto entry = rowsOf.emplace(t->iRow, std::make_pair(t->fYTop, t->fYBottom));
        entry.first->second.first = std::min(entry.first->second.first, t->fYTop);
        entry.first->second.second = std::max(entry.first->second.second, t->fYBottom);
    }
    std::vector<std::pair<float, float>> rows;
    for (const auto& entry : rowsOf)
        rows.push_back(entry.second);
    std::sort(rows.begin(), rows.end());
    std::vector<std::int32_t> parts(ks.size(), 1);
    // A grid of text boxes reads row of boxes by row of boxes.
    {
        std::int32_t columns = 0;
        for (const std::size_t k : ks)
            columns = std::max(columns, columnOf(k));
        std::vector<ColumnLines> lines(static_cast<std::size_t>(columns));
        for (const std::size_t k : ks)
            if (IsActiveText(tokens[k]) && !tokens[k]->sText.empty() && columnOf(k) >= 1)
                AddToLine(lines[static_cast<std::size_t>(columnOf(k) - 1)], tokens[k]->iRow, LineOf(*tokens[k]));
        const BoxRows boxRows = BoxRowTops(lines);
        if (!boxRows.empty()) {
            for (std::size_t i = 0; i < ks.size(); ++i) {
                const float middle = (tokens[ks[i]]->fYTop + tokens[ks[i]]->fYBottom) / 2;
                const std::int32_t column = columnOf(ks[i]);
                parts[i] = 1 + static_cast<std::int32_t>(boxRows.RowOf(
                                   column >= 1 ? static_cast<std::size_t>(column - 1) : lines.size(), middle));
            }
            return parts;
        }
    }
    if (rows.size() < kHeadRowBandRows)
        return parts;
    std::vector<float> heights, steps;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        heights.push_back(rows[r].second - rows[r].first);
        if (r > 0)
            steps.push_back(rows[r].first - rows[r - 1].first);
    }
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    const float height = heights[heights.size() / 2];
    const float step = steps[steps.size() / 2];
    // Each part holds a row of pages: ten lines or more in every column (a
    // footnote below one column after a space is no part).
    std::int32_t columns = 0;
    for (const std::size_t k : ks)
        columns = std::max(columns, columnOf(k));
    // A figure inside one of the columns (`PicturesInColumns`) that reaches
    // across the middle of a space fills it: the column runs on through it.
    std::vector<std::pair<float, float>> extents(
        static_cast<std::size_t>(columns),
        {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()});
    for (const std::size_t k : ks) {
        const Token* t = tokens[k];
        if (!IsActiveText(t) || columnOf(k) < 1)
            continue;
        auto& e = extents[static_cast<std::size_t>(columnOf(k) - 1)];
        e.first = std::min(e.first, t->fXMin);
        e.second = std::max(e.second, t->fXMax);
    }
    const auto filled = [&](float from, float to) {
        const float middle = (from + to) / 2;
        return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) {
            return d.top < middle && d.bottom > middle &&
                   std::any_of(extents.begin(), extents.end(), [&](const auto& e) {
                       return d.left >= e.first - kEdgeSlack && d.right <= e.second + kEdgeSlack;
                   });
        });
    };
    // The tops of the rows that start a part after a space across the band.
    std::vector<float> splits;
    float bottom = rows.front().second;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].first - bottom > kBandPartingGap * height && !filled(bottom, rows[r].first))
            splits.push_back(rows[r].first);
        bottom = std::max(bottom, rows[r].second);
    }
    const auto holdsPages = [&](float from, float to) {
        std::map<std::int32_t, std::set<std::int32_t>> linesOf;
        for (const std::size_t k : ks) {
            const Token* t = tokens[k];
            const float middle = (t->fYTop + t->fYBottom) / 2;
            if (IsActiveText(t) && !t->sText.empty() && middle >= from && middle < to && columnOf(k) >= 1)
                linesOf[columnOf(k)].insert(t->iRow);
        }
        return columns >= 2 &&
               static_cast<std::int32_t>(std::count_if(linesOf.begin(), linesOf.end(), [](const auto& entry) {
                   return entry.second.size() >= kSideColumnGridLines;
               })) == columns;
    };
    for (std::size_t i = 0; i < splits.size();) {
        const float from = i == 0 ? -std::numeric_limits<float>::infinity() : splits[i - 1];
        const float to = i + 1 < splits.size() ? splits[i + 1] : std::numeric_limits<float>::infinity();
        if (holdsPages(from, splits[i]) && holdsPages(splits[i], to))
            ++i;
        else
            splits.erase(splits.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const auto inHead = [&](const Token* t) {
        return (t->fYTop + t->fYBottom) / 2 < rows[1].first && t->fYBottom <= rows[0].second + height / 2;
    };
    // The first column holds text (three words a line or more), not the
    // numbers of the lines beside it.
    std::map<std::int32_t, std::size_t> firstColumnWords;
    for (const std::size_t k : ks)
        if (IsActiveText(tokens[k]) && columnOf(k) == 1)
            firstColumnWords[tokens[k]->iRow] += WordCount(tokens[k]->sText);
    std::size_t words = 0;
    for (const auto& entry : firstColumnWords)
        words += entry.second;
    bool head = step > 0.0f && rows[1].first - rows[0].first > kHeadRowStep * step &&
                (splits.empty() || splits.front() > rows[1].first) && words >= 3 * firstColumnWords.size();
    std::int32_t headColumn = -1;
    for (std::size_t i = 0; head && i < ks.size(); ++i) {
        const Token* t = tokens[ks[i]];
        if (!IsActiveText(t) || t->sText.empty() || !inHead(t))
            continue;
        const std::int32_t c = columnOf(ks[i]);
        head = c != 1 && (headColumn < 0 || c == headColumn);
        headColumn = c;
    }
    for (std::size_t i = 0; i < ks.size(); ++i) {
        const Token* t = tokens[ks[i]];
        const float middle = (t->fYTop + t->fYBottom) / 2;
        if (head && inHead(t)) {
            parts[i] = 0;
            continue;
        }
        parts[i] = 1 + static_cast<std::int32_t>(
                           std::count_if(splits.begin(), splits.end(), [&](float y) { return middle >= y; }));
    }
    return parts;
}

// Orders each accepted band of `order` (its entries of one `range` in a
// row) column by column, part by part of the band (BandParts); the columns
// of a table inside a column of the page (`groupsOf`) become that one
// column, read row by row. Renumbers the tokens' columns to their groups.
void ReadBandsColumnByColumn(const std::vector<Token*>& tokens, const std::vector<Drawn>& drawn,
                             const std::vector<std::vector<std::int32_t>>& groupsOf,
                             const std::vector<std::int32_t>& range, std::vector<std::size_t>& order,
                             std::vector<Place>& places)
{
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && range[end] == range[i])
            ++end;
        const auto from = order.begin() + static_cast<std::ptrdiff_t>(i);
        const auto to = order.begin() + static_cast<std::ptrdiff_t>(end);
        if (range[i] != 0) {
            // The columns of a table inside a column of the page become
            // that one column, read row by row (in the chain's order); the
            // tokens that fit no column still follow the columns.
            const std::vector<std::int32_t>& groupOf = groupsOf[static_cast<std::size_t>(range[i])];
            std::vector<std::int32_t> members(groupOf.size() + 1, 0);
            for (const std::int32_t g : groupOf)
                ++members[static_cast<std::size_t>(g)];
            const auto groupOfToken = [&](std::size_t k) {
                const std::int32_t column = places[k].column;
                return column >= 1 ? groupOf[static_cast<std::size_t>(column - 1)]
                                   : static_cast<std::int32_t>(groupOf.size());
            };
            std::unordered_map<std::size_t, std::size_t> at;
            for (std::size_t j = i; j < end; ++j)
                at[order[j]] = j;
            const std::vector<std::int32_t> parts = BandParts(tokens, drawn, std::vector<std::size_t>(from, to),
                                                              [&](std::size_t k) { return places[k].column; });
            std::unordered_map<std::size_t, std::int32_t> partOf;
            for (std::size_t j = i; j < end; ++j)
                partOf[order[j]] = parts[j - i];
            std::stable_sort(from, to, [&](std::size_t a, std::size_t b) {
                if (partOf[a] != partOf[b])
                    return partOf[a] < partOf[b];
                if (partOf[a] == 0)
                    return at[a] < at[b];
                const std::int32_t ga = groupOfToken(a), gb = groupOfToken(b);
                if (ga != gb)
                    return ga < gb;
                const bool table =
                    static_cast<std::size_t>(ga) < groupOf.size() && members[static_cast<std::size_t>(ga)] > 1;
                return table ? a < b : at[a] < at[b];
            });
            for (std::size_t j = i; j < end; ++j)
                if (places[order[j]].column >= 1)
                    places[order[j]].column = groupOfToken(order[j]) + 1;
        }
        i = end;
    }
}

// Each column of a column paragraph numbers its cells from 1 again: the
// paragraph lines by their order on the row within the column, the
// cells of a table from its first column within the column. Its
// paragraph lines become a paragraph of their own: the column after
// another is not the continuation of the lines beside it.
void RenumberColumnCells(const std::vector<Token*>& tokens, const std::vector<Place>& places, const Token* pFirst,
                         const Token* pSecondChain)
{
    std::int32_t nextBlock = 0;
    for (const Token* t = pFirst; t; t = t->pNext)
        nextBlock = std::max(nextBlock, t->iBlock + 1);
    for (const Token* t = pSecondChain; t; t = t->pNext)
        nextBlock = std::max(nextBlock, t->iBlock + 1);
    using Key = std::tuple<std::int32_t, std::int32_t, bool, std::int32_t>;
    std::map<Key, std::int32_t> first;
    const auto keyOf = [&](const Token* t, std::size_t k) {
        return Key{places[k].colPar, places[k].column, t->bInParagraph, t->bInParagraph ? t->iRow : t->iBlock};
    };
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token* t = tokens[k];
        if (!IsActiveText(t) || places[k].colPar == 0)
            continue;
        const auto entry = first.emplace(keyOf(t, k), t->iColumn);
        entry.first->second = std::min(entry.first->second, t->iColumn);
    }
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::int32_t> blocks;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        Token* t = tokens[k];
        if (!IsActiveText(t) || places[k].colPar == 0)
            continue;
        t->iColumn = t->iColumn - first[keyOf(t, k)] + 1;
        if (t->bInParagraph && places[k].column > 1) {
            const auto entry =
                blocks.emplace(std::make_tuple(places[k].colPar, places[k].column, t->iBlock), nextBlock);
            if (entry.second)
                ++nextBlock;
            t->iBlock = entry.first->second;
        }
    }
}

} // namespace

void Tokenizer::CalcTextColumns(std::shared_ptr<Page> page)
{
    if (!page || !pSecondChain)
        return;
    CalcColumns(page);
    if (vColParColumns.empty())
        return;
    std::vector<Token*> tokens;
    for (Token* t = pSecondChain; t; t = t->pNext)
        tokens.push_back(t);
    const std::size_t bands = vColParColumns.size();
    std::vector<Place> places(tokens.size());
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token* t = tokens[k];
        if (t->iColParCount >= 1 && static_cast<std::size_t>(t->iColParCount) <= bands && t->iColParColumn >= 1 &&
            static_cast<std::size_t>(t->iColParColumn) <=
                vColParColumns[static_cast<std::size_t>(t->iColParCount - 1)].size())
            places[k] = Place{t->iColParCount, t->iColParColumn};
    }
    // Each band's first new number, and the tops of its rows of boxes where
    // it is a grid of text boxes.
    std::vector<std::int32_t> first(bands + 1, 0);
    std::vector<BoxRows> boxRows(bands + 1);
    std::int32_t next = 1;
    bool changed = false;
    for (std::size_t p = 1; p <= bands; ++p) {
        const std::int32_t band = static_cast<std::int32_t>(p);
        const std::size_t columns = vColParColumns[p - 1].size();
        std::vector<ColumnLines> lines(columns);
        for (std::size_t k = 0; k < tokens.size(); ++k)
            if (places[k].colPar == band && IsActiveText(tokens[k]) && !tokens[k]->sText.empty())
                AddToLine(lines[static_cast<std::size_t>(places[k].column - 1)], tokens[k]->iRow, LineOf(*tokens[k]));
        boxRows[p] = BoxRowTops(lines);
        changed = changed || !boxRows[p].empty();
        first[p] = next;
        next += static_cast<std::int32_t>(boxRows[p].Rows());
    }
    if (!changed)
        return;
    // A grid of text boxes becomes a band per row of boxes, each read
    // column by column; the later bands take their new numbers.
    for (std::size_t i = 0; i < tokens.size();) {
        const std::int32_t band = tokens[i]->iColParCount;
        std::size_t end = i + 1;
        while (end < tokens.size() && tokens[end]->iColParCount == band)
            ++end;
        const auto from = tokens.begin() + static_cast<std::ptrdiff_t>(i);
        const auto to = tokens.begin() + static_cast<std::ptrdiff_t>(end);
        const std::size_t p = static_cast<std::size_t>(band);
        if (band < 1 || p > bands) {
            i = end;
            continue;
        }
        const BoxRows& rows = boxRows[p];
        if (rows.empty()) {
            for (auto t = from; t != to; ++t)
                (*t)->iColParCount = first[p];
            i = end;
            continue;
        }
        const auto partOf = [&](const Token* t) {
            const std::size_t column = t->iColParColumn >= 1 ? static_cast<std::size_t>(t->iColParColumn - 1)
                                                             : std::numeric_limits<std::size_t>::max();
            return static_cast<std::int32_t>(rows.RowOf(column, (t->fYTop + t->fYBottom) / 2));
        };
        std::stable_sort(from, to, [&](const Token* a, const Token* b) { return partOf(a) < partOf(b); });
        const std::int32_t columns = static_cast<std::int32_t>(vColParColumns[p - 1].size());
        // The break marks of each band: its first token, the first of each
        // later column, the last token of its columns.
        Token* open = nullptr;
        Token* last = nullptr;
        std::int32_t column = 0;
        std::int32_t part = -1;
        const auto close = [&]() {
            if (last)
                last->iColParState = last->iColParState == 2 ? 6 : 3;
            else if (open)
                open->iColParState = 3;
        };
        for (auto it = from; it != to; ++it) {
            Token* t = *it;
            const std::int32_t own = partOf(t);
            if (own != part) {
                close();
                part = own;
                open = t;
                last = nullptr;
                column = 0;
            }
            t->iColParCount = first[p] + own;
            t->iColParState = t == open ? 1 : 0;
            if (IsActiveText(t) && t->iColParColumn >= 1 && t->iColParColumn <= columns) {
                if (column != 0 && t->iColParColumn != column)
                    t->iColParState = 2;
                column = t->iColParColumn;
                last = t;
            }
        }
        close();
        i = end;
    }
    std::vector<std::vector<Column>> sections;
    for (std::size_t p = 1; p <= bands; ++p)
        sections.insert(sections.end(), boxRows[p].Rows(), vColParColumns[p - 1]);
    vColParColumns.swap(sections);
    Positions::Chain relinked;
    for (Token* t : tokens)
        relinked.Append(t);
    pSecondChain = relinked.Release();
}

Token* Tokenizer::ReadColumnParagraphsInOrder()
{
    const std::shared_ptr<Page> page = pPage.lock();
    if (!pSecondChain || !page || !pDocument || pDocument->IsCustSpreadsheetModeEnabled() ||
        pDocument->ConvOptions.GetNoColPars())
        return ReadDrawnRegionsInOrder();

    std::vector<Token*> tokens;
    for (Token* t = pSecondChain; t; t = t->pNext)
        tokens.push_back(t);
    std::vector<std::size_t> order;
    std::vector<Place> places(tokens.size());
    std::vector<char> seen(tokens.size(), 0);
    // Where the page is read in groups (pages side by side, side
    // columns): each token's group and place.
    std::vector<std::int32_t> groupOf;
    std::vector<Place> placeOf;
    {
        std::unordered_map<const Token*, std::size_t> indexOf;
        indexOf.reserve(tokens.size());
        Positions::Chain copies;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            Token* copy = Positions::CopyOf(*tokens[k]);
            indexOf[copy] = k;
            copies.Append(copy);
        }

        // The scan works on the tokenizer's chain and column list: both are
        // the copies' while it runs.
        std::vector<std::vector<Column>> kept;
        kept.swap(vColParColumns);
        Token* const real = pSecondChain;
        pSecondChain = copies.Release();
        const auto restore = [&]() {
            DeleteTokenChain(pSecondChain);
            pSecondChain = real;
            vColParColumns.swap(kept);
        };
        // Per entry of `order`: the column paragraph whose range the scan
        // reordered it in (0 none).
        std::vector<std::int32_t> range;
        // The number of columns of each column paragraph found.
        std::vector<std::int32_t> columnsOf;
        std::vector<std::vector<Column>> bandColumns;
        try {
            CalcColumns(page);
            bandColumns = vColParColumns;
            for (const std::vector<Column>& columns : vColParColumns)
                columnsOf.push_back(static_cast<std::int32_t>(columns.size()));
            const std::size_t colPars = columnsOf.size();
            if (colPars != 0) {
                for (Token* c = pSecondChain; c; c = c->pNext) {
                    const auto found = indexOf.find(c);
                    if (found == indexOf.end() || seen[found->second])
                        continue;
                    const std::size_t k = found->second;
                    seen[k] = 1;
                    order.push_back(k);
                    const bool inRange = c->iColParCount >= 1 && static_cast<std::size_t>(c->iColParCount) <= colPars;
                    range.push_back(inRange ? c->iColParCount : 0);
                    // A token of the range that fits none of its columns
                    // follows the columns and belongs to none.
                    if (inRange && c->iColParColumn >= 1 && c->iColParColumn <= columnsOf[c->iColParCount - 1])
                        places[k] = Place{c->iColParCount, c->iColParColumn};
                }
            }
        } catch (...) {
            restore();
            throw;
        }
        restore();
        // A band across a table inside one column of the page takes the
        // page's columns; bands that continue one another are tried as
        // one; where the joined band does not read as text columns, its
        // parts are tried each on its own.
        const std::vector<Drawn> drawn = DrawnParts(tokens, *page);
        SplitColumnsAtGutters(tokens, range, order, places, columnsOf, bandColumns);
        FoldInnerTables(tokens, drawn, order, range, places, columnsOf, bandColumns);
        const std::vector<std::int32_t> scanRange = range;
        const std::vector<Place> scanPlaces = places;
        JoinContinuedBands(tokens, order, range, places, bandColumns);

        // Only bands of text columns are read column by column; the ranges of
        // the others go back to the order they had.
        std::vector<char> accepted(columnsOf.size() + 1, 0);
        std::vector<std::vector<std::int32_t>> groupsOf(columnsOf.size() + 1);
        bool any = false;
        for (std::size_t p = 1; p <= columnsOf.size(); ++p) {
            const std::int32_t band = static_cast<std::int32_t>(p);
            accepted[p] = IsTextColumnBand(tokens, drawn, places, band, columnsOf[p - 1], groupsOf[p]);
            if (!accepted[p] && range != scanRange) {
                bool joined = false;
                for (std::size_t j = 0; j < order.size(); ++j)
                    if (range[j] == band && scanRange[j] != band) {
                        joined = true;
                        break;
                    }
                if (joined) {
                    for (std::size_t j = 0; j < order.size(); ++j)
                        if (range[j] == band) {
                            range[j] = scanRange[j];
                            places[order[j]] = scanPlaces[order[j]];
                        }
                    accepted[p] = IsTextColumnBand(tokens, drawn, places, band, columnsOf[p - 1], groupsOf[p]);
                    // The later parts come after this one in the loop.
                }
            }
            any = any || accepted[p];
        }
        // Where no band of the scan reads as text columns, the page may
        // be two pages printed side by side, or hold two columns side by
        // side whose lines do not stand row for row.
        if (!any) {
            if (FindSideBySidePages(tokens, static_cast<float>(page->GetPageWidth(true)) / 2, groupOf)) {
                // A sheet of four: the upper left, upper right, lower left
                // and lower right pages.
                const std::int32_t bands = *std::max_element(groupOf.begin(), groupOf.end()) >= 4 ? 2 : 1;
                placeOf.assign(tokens.size(), Place{});
                for (std::size_t k = 0; k < tokens.size(); ++k)
                    if (groupOf[k] >= 1 && groupOf[k] <= 2 * bands)
                        placeOf[k] = Place{(groupOf[k] + 1) / 2, 2 - groupOf[k] % 2};
            } else if (!FindSideColumns(tokens, groupOf, placeOf)) {
                return FinishColumnOrder(false);
            }
        }
        // The bands that do not read as text columns go back to the chain's
        // order and are no bands; then the rows next to those that do and
        // that stand in their columns join them.
        for (std::size_t i = 0; any && i < order.size();) {
            std::size_t end = i + 1;
            while (end < order.size() && range[end] == range[i])
                ++end;
            if (range[i] != 0 && !accepted[static_cast<std::size_t>(range[i])]) {
                std::sort(order.begin() + static_cast<std::ptrdiff_t>(i),
                          order.begin() + static_cast<std::ptrdiff_t>(end));
                for (std::size_t j = i; j < end; ++j) {
                    places[order[j]] = Place{};
                    range[j] = 0;
                }
            }
            i = end;
        }
        if (any)
            JoinAdjacentRows(tokens, order, range, places, accepted);
        if (any)
            ReadBandsColumnByColumn(tokens, drawn, groupsOf, range, order, places);
    }

    if (!groupOf.empty()) {
        order.clear();
        places = placeOf;
        // Group by group, each in the chain's order; the other tokens
        // follow the token before them.
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (groupOf[k] < 0) {
                groupOf[k] = k > 0 ? groupOf[k - 1] : 0;
                places[k] = k > 0 ? places[k - 1] : Place{};
            }
            order.push_back(k);
            seen[k] = 1;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return groupOf[a] < groupOf[b]; });
    }

    // A token the scan merged into the one before it comes right behind
    // that token, in its place.
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (seen[k])
            continue;
        auto at = order.begin();
        if (k > 0) {
            at = std::find(order.begin(), order.end(), k - 1);
            if (at != order.end())
                ++at;
            places[k] = places[k - 1];
        }
        order.insert(at, k);
        seen[k] = 1;
    }

    Positions::Chain relinked;
    for (const std::size_t k : order)
        relinked.Append(tokens[k]);
    pSecondChain = relinked.Release();

    RenumberColumnCells(tokens, places, pFirst, pSecondChain);
    return FinishColumnOrder(true);
}

Token* Tokenizer::FinishColumnOrder(bool ordered)
{
    if (ReadSideBySideBlocksInOrder() && !ordered) {
        JustifyParagraphs();
        CalcMaxColumnTextLength();
    }
    const bool halves = ReadTableHalvesInOrder(pSecondChain);
    if (ordered)
        JustifyParagraphs();
    if (ordered || halves)
        CalcMaxColumnTextLength();
    return ReadDrawnRegionsInOrder();
}

} // namespace VUD
} // namespace Corvanta
