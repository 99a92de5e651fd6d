// The reading order of column paragraphs for the writers that write a page's
// text as it flows. The sequential chain gives a page row by row; where a
// band of the page holds two or more independent columns of text, a row
// holds a line of each column and the text read along the chain interleaves
// them line by line. The column-paragraph scan of the word-processor path
// (CalcColumns) finds such bands; here it runs on copies of the chain, so
// that what it moves, merges or renumbers while it looks stays out of the
// writers' tokens, and only the order it finds is taken over. Tables are
// not column paragraphs (a table's rows are its reading order), and a page
// without column paragraphs keeps its chain token for token.

#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Layout/TokenizerPositionsSupport.h"
#include "converter/Page.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

bool IsActiveText(const Token* t)
{
    return t->bActive && t->iType == Token::Text;
}

// Where the scan put a token: its column paragraph (1-based, 0 none) and
// its column in it.
struct Place {
    std::int32_t colPar = 0;
    std::int32_t column = 0;
};

// The words of a text, as blanks separate them.
std::size_t WordCount(const std::u16string& text)
{
    std::size_t words = 0;
    bool inWord = false;
    for (const char16_t c : text) {
        const bool blank = c == u' ' || c == u'\t' || c == 0xA0;
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

// Whether the columns of column paragraph `colPar` hold text that runs
// down each column, rather than a table, whose rows are its reading order:
// - every column has at least three lines, and its lines fill it from top
//   to bottom: the gaps between two of its lines that are more than twice
//   its usual line height (the space above a heading) take a quarter of its
//   height at most (justified text with wide word spaces, or a page number
//   beside a heading, can make the scan see a narrow column of a few words
//   far apart beside a full one);
// - and the columns flow apart: in every column most lines have no line
//   of another column on their row; or, where the lines stand side by side
//   row for row, every column reads as prose: its lines hold five words or
//   more on average, or they hold three or more and fill the column (at
//   least seven in ten of them run across three quarters of its width or
//   more, as lines wrapped at the column's edge do, where the cells of a
//   table are as wide as their text).
struct Line {
    float top;
    float bottom;
    float left;
    float right;
    std::size_t words;
};
// The lines of one column (or of a group of columns) by row.
using ColumnLines = std::map<std::int32_t, Line>;

void AddToLine(ColumnLines& column, std::int32_t row, const Line& part)
{
    const auto entry = column.emplace(row, part);
    if (entry.second)
        return;
    Line& line = entry.first->second;
    line.top = std::min(line.top, part.top);
    line.bottom = std::max(line.bottom, part.bottom);
    line.left = std::min(line.left, part.left);
    line.right = std::max(line.right, part.right);
    line.words += part.words;
}

// Whether the lines of a column read as prose: five words or more on
// average, or three or more that fill the column (at least seven in ten
// of them run across three quarters of its width or more).
bool ReadsAsProse(const ColumnLines& column)
{
    if (column.empty())
        return false;
    float left = column.begin()->second.left;
    float right = column.begin()->second.right;
    std::size_t words = 0;
    for (const auto& entry : column) {
        left = std::min(left, entry.second.left);
        right = std::max(right, entry.second.right);
        words += entry.second.words;
    }
    std::size_t full = 0;
    for (const auto& entry : column)
        if (4.0f * (entry.second.right - entry.second.left) >= 3.0f * (right - left))
            ++full;
    return words >= 5 * column.size() || (words >= 3 * column.size() && 10 * full >= 7 * column.size());
}

bool IsTextColumnSet(const std::vector<ColumnLines>& lines)
{
    if (lines.size() < 2)
        return false;
    bool apart = true;
    bool prose = true;
    for (std::size_t c = 0; c < lines.size(); ++c) {
        const ColumnLines& column = lines[c];
        if (column.size() < 3)
            return false;
        std::vector<Line> byTop;
        std::vector<float> heights;
        std::size_t paired = 0;
        for (const auto& entry : column) {
            byTop.push_back(entry.second);
            heights.push_back(entry.second.bottom - entry.second.top);
            for (std::size_t o = 0; o < lines.size(); ++o)
                if (o != c && lines[o].count(entry.first)) {
                    ++paired;
                    break;
                }
        }
        std::sort(byTop.begin(), byTop.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
        std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                         heights.end());
        const float usual = heights[heights.size() / 2];
        float wide = 0.0f;
        for (std::size_t i = 1; i < byTop.size(); ++i) {
            const float gap = byTop[i].top - byTop[i - 1].bottom;
            if (gap > 2.0f * usual)
                wide += gap;
        }
        float bottom = byTop.front().bottom;
        for (const Line& line : byTop)
            bottom = std::max(bottom, line.bottom);
        if (4.0f * wide > bottom - byTop.front().top)
            return false;
        apart = apart && 10 * paired < 6 * column.size();
        prose = prose && ReadsAsProse(column);
    }
    return apart || prose;
}

// Whether the columns of column paragraph `colPar` hold text that runs
// down each column, rather than a table, whose rows are its reading order:
// - every column has at least three lines, and its lines fill it from top
//   to bottom: the gaps between two of its lines that are more than twice
//   its usual line height (the space above a heading) take a quarter of its
//   height at most (justified text with wide word spaces, or a page number
//   beside a heading, can make the scan see a narrow column of a few words
//   far apart beside a full one);
// - and the columns flow apart: in every column most lines have no line
//   of another column on their row; or, where the lines stand side by side
//   row for row, every column reads as prose (`ReadsAsProse`), as lines
//   wrapped at the column's edge do, where the cells of a table are as
//   wide as their text.
// Where the columns fail as they are, a column that does not read as prose
// and stands row for row with its neighbour (seven in ten of the lines of
// the shorter one share a row with a line of the other) is a column of a
// table inside one column of the page, such as commands beside what they
// do: the two are tested as one column, which they are in `groupOf` (each
// column's group, counted from 0 from the left), and read row by row.
bool IsTextColumnBand(const std::vector<Token*>& tokens, const std::vector<Place>& places, std::int32_t colPar,
                      std::int32_t columns, std::vector<std::int32_t>& groupOf)
{
    const std::size_t n = static_cast<std::size_t>(std::max(columns, 0));
    groupOf.assign(n, 0);
    for (std::size_t c = 0; c < n; ++c)
        groupOf[c] = static_cast<std::int32_t>(c);
    std::vector<ColumnLines> lines(n);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token* t = tokens[k];
        if (!IsActiveText(t) || places[k].colPar != colPar || places[k].column < 1 || places[k].column > columns)
            continue;
        AddToLine(lines[static_cast<std::size_t>(places[k].column - 1)], t->iRow,
                  Line{t->fYTop, t->fYBottom, t->fXMin, t->fXMax, WordCount(t->sText)});
    }
    if (IsTextColumnSet(lines))
        return true;
    bool merged = false;
    std::int32_t group = 0;
    for (std::size_t c = 1; c < n; ++c) {
        const ColumnLines& a = lines[c - 1];
        const ColumnLines& b = lines[c];
        std::size_t shared = 0;
        for (const auto& entry : a)
            shared += b.count(entry.first);
        const bool rowForRow = !a.empty() && !b.empty() && 10 * shared >= 7 * std::min(a.size(), b.size());
        if (rowForRow && (!ReadsAsProse(a) || !ReadsAsProse(b)))
            merged = true;
        else
            ++group;
        groupOf[c] = group;
    }
    if (!merged)
        return false;
    std::vector<ColumnLines> grouped(static_cast<std::size_t>(group + 1));
    for (std::size_t c = 0; c < n; ++c)
        for (const auto& entry : lines[c])
            AddToLine(grouped[static_cast<std::size_t>(groupOf[c])], entry.first, entry.second);
    return IsTextColumnSet(grouped);
}

} // namespace

Token* Tokenizer::ReadColumnParagraphsInOrder()
{
    const std::shared_ptr<Page> page = pPage.lock();
    if (!pSecondChain || !page || !pDocument || pDocument->IsCustSpreadsheetModeEnabled() ||
        pDocument->ConvOptions.GetNoColPars())
        return pSecondChain;

    std::vector<Token*> tokens;
    std::unordered_map<const Token*, std::size_t> indexOf;
    Positions::Chain copies;
    for (Token* t = pSecondChain; t; t = t->pNext) {
        Token* copy = Positions::CopyOf(*t);
        indexOf[copy] = tokens.size();
        tokens.push_back(t);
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
    std::vector<std::size_t> order;
    // Per entry of `order`: the column paragraph whose range the scan
    // reordered it in (0 none).
    std::vector<std::int32_t> range;
    std::vector<Place> places(tokens.size());
    std::vector<char> seen(tokens.size(), 0);
    // The number of columns of each column paragraph found.
    std::vector<std::int32_t> columnsOf;
    try {
        CalcColumns(page);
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

    // Only bands of text columns are read column by column; the ranges of
    // the others go back to the order they had.
    std::vector<char> accepted(columnsOf.size() + 1, 0);
    std::vector<std::vector<std::int32_t>> groupsOf(columnsOf.size() + 1);
    bool any = false;
    for (std::size_t p = 1; p <= columnsOf.size(); ++p) {
        accepted[p] = IsTextColumnBand(tokens, places, static_cast<std::int32_t>(p), columnsOf[p - 1], groupsOf[p]);
        any = any || accepted[p];
    }
    if (!any)
        return pSecondChain;
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && range[end] == range[i])
            ++end;
        const auto from = order.begin() + static_cast<std::ptrdiff_t>(i);
        const auto to = order.begin() + static_cast<std::ptrdiff_t>(end);
        if (range[i] != 0 && !accepted[static_cast<std::size_t>(range[i])]) {
            std::sort(from, to);
            for (std::size_t j = i; j < end; ++j)
                places[order[j]] = Place{};
        } else if (range[i] != 0) {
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
            std::stable_sort(from, to, [&](std::size_t a, std::size_t b) {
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

    // Each column of a column paragraph numbers its cells from 1 again: the
    // paragraph lines by their order on the row within the column, the
    // cells of a table from its first column within the column. Its
    // paragraph lines become a paragraph of their own: the column after
    // another is not the continuation of the lines beside it.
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
    JustifyParagraphs();
    CalcMaxColumnTextLength();
    return pSecondChain;
}

} // namespace VUD
} // namespace Corvanta
