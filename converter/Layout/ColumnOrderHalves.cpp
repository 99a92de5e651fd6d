// A table set as two halves side by side (an index of numbered entries,
// references beside their entries): the left half is read before the
// right.

#include "converter/Layout/ColumnOrderParts.h"
#include "converter/CharacterClasses.h"

namespace Corvanta {
namespace VUD {
namespace ColumnOrder {

// The number a cell's text starts with (its digits up to the first
// other character: "1035," and "8550:" give 1035 and 8550), or -1.
long LeadingNumber(const std::u16string& text)
{
    long value = -1;
    for (const char16_t c : text) {
        if (!IsDigit(c))
            break;
        if (value > 100000000L)
            return -1;
        value = (value < 0 ? 0 : 10 * value) + static_cast<long>(c - u'0');
    }
    return value;
}

// The first columns of the halves of a table set as a list in columns.
// From the left, each column joins the half before it while the numbers
// that start the half's cells, read row by row and each row left to right,
// still rise; the first column that breaks the rise starts the next half.
// Such halves count where there are two or more, each holding three
// numbers or more, and the numbers run on from half to half: read half
// after half they rise all the way, and the step from one half's last
// number to the next half's first is no larger than the largest step
// inside a half (a table's column of years beside a column of counts
// rises too, but jumps). Read row by row across the table, the numbers do
// not rise. The table has three rows or more.
std::vector<std::int32_t> NumberedHalves(const std::vector<Token*>& tokens, const std::vector<std::size_t>& members)
{
    std::map<std::int32_t, std::vector<const Token*>> columns;
    std::set<std::int32_t> rows;
    for (const std::size_t k : members) {
        columns[tokens[k]->iColumn].push_back(tokens[k]);
        rows.insert(tokens[k]->iRow);
    }
    if (rows.size() < kLeastLines || columns.size() < 2)
        return {};
    // The numbers of a group of cells read row by row; empty where they do
    // not rise.
    const auto risingNumbers = [](std::vector<const Token*> cells) {
        std::stable_sort(cells.begin(), cells.end(), [](const Token* a, const Token* b) {
            return std::make_pair(a->iRow, a->iColumn) < std::make_pair(b->iRow, b->iColumn);
        });
        std::vector<long> numbers;
        for (const Token* t : cells) {
            const long n = LeadingNumber(t->sText);
            if (n < 0)
                continue;
            if (!numbers.empty() && n <= numbers.back())
                return std::vector<long>{};
            numbers.push_back(n);
        }
        return numbers;
    };
    std::vector<const Token*> all;
    for (const auto& column : columns)
        all.insert(all.end(), column.second.begin(), column.second.end());
    if (!risingNumbers(all).empty())
        return {};
    std::vector<std::int32_t> starts;
    std::vector<std::vector<long>> halves;
    std::vector<const Token*> half;
    for (const auto& column : columns) {
        std::vector<const Token*> joined = half;
        joined.insert(joined.end(), column.second.begin(), column.second.end());
        if (!half.empty() && risingNumbers(joined).empty()) {
            halves.push_back(risingNumbers(half));
            half = column.second;
            starts.push_back(column.first);
            continue;
        }
        if (half.empty())
            starts.push_back(column.first);
        half = joined;
    }
    halves.push_back(risingNumbers(half));
    if (halves.size() < 2)
        return {};
    long inside = 0;
    for (const std::vector<long>& numbers : halves) {
        if (numbers.size() < kLeastHalfNumbers)
            return {};
        for (std::size_t i = 1; i < numbers.size(); ++i)
            inside = std::max(inside, numbers[i] - numbers[i - 1]);
    }
    for (std::size_t h = 1; h < halves.size(); ++h) {
        const long step = halves[h].front() - halves[h - 1].back();
        if (step <= 0 || step > inside)
            return {};
    }
    return starts;
}

// Whether a cell holds page references only: figures, and the commas,
// blanks and dashes between them ("26", "5, 23, 31", "12-14").
bool PageReferences(const std::u16string& text)
{
    bool figure = false;
    for (const char16_t c : text) {
        if (IsDigit(c))
            figure = true;
        else if (c != u',' && c != u' ' && c != u'-' && c != 0x2013)
            return false;
    }
    return figure;
}

// Whether a cell starts an entry of words: its first character a letter or
// a command's backslash, and a letter in it.
bool EntryText(const std::u16string& text)
{
    if (text.empty() || !(CIsAlpha(static_cast<wint_t>(text[0])) || text[0] == u'\\'))
        return false;
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return CIsAlpha(static_cast<wint_t>(c)) != 0; });
}

// Whether a line of an index or a list of changes ends with its page
// references: a cell of references alone, or words that end with a figure
// ("glasses, 12").
bool EndsWithReference(const std::u16string& text)
{
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return end > 0 && IsDigit(text[end - 1]) &&
           (PageReferences(text) || std::any_of(text.begin(), text.end(),
                                                [](char16_t c) { return CIsAlpha(static_cast<wint_t>(c)) != 0; }));
}

// The first columns of the halves of an index, a glossary or a list of
// changes set in columns that the row analysis made one table: each half
// holds entries of words and ends with a column of page references, the
// next half starting at the first column of entries after it. Such halves
// count where there are two or more, the table has six rows or more, each
// half three entries or more, no fewer entries than cells of figures and
// two lines or more that end with their references, the halves stand apart
// left to right and none is less than 0.6 times as wide as another. (A
// table whose rows end in amounts, or whose columns of figures outnumber
// its names, has no such halves.)
std::vector<std::int32_t> ReferenceHalves(const std::vector<Token*>& tokens, const std::vector<std::size_t>& members)
{
    std::map<std::int32_t, std::vector<const Token*>> columns;
    std::set<std::int32_t> rows;
    for (const std::size_t k : members) {
        columns[tokens[k]->iColumn].push_back(tokens[k]);
        rows.insert(tokens[k]->iRow);
    }
    if (rows.size() < kLeastReferenceRows || columns.size() < kLeastReferenceColumns)
        return {};
    std::vector<std::int32_t> starts;
    bool referenced = false;
    for (const auto& column : columns) {
        const std::size_t n = column.second.size();
        std::size_t references = 0, entries = 0;
        for (const Token* t : column.second) {
            references += PageReferences(t->sText);
            entries += EntryText(t->sText);
        }
        if (starts.empty()) {
            starts.push_back(column.first);
        } else if (referenced && n >= kLeastLines && kFifths * entries >= kEntryFifths * n) {
            starts.push_back(column.first);
            referenced = false;
        }
        if (references >= kLeastReferences && kFifths * references >= kEntryFifths * n)
            referenced = true;
    }
    if (starts.size() < 2)
        return {};
    const auto halfOf = [&](const Token* t) {
        std::size_t h = 0;
        while (h + 1 < starts.size() && t->iColumn >= starts[h + 1])
            ++h;
        return h;
    };
    struct Half {
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        std::size_t entries = 0;
        std::size_t references = 0;
        std::map<std::int32_t, const Token*> lastOfRow;
    };
    std::vector<Half> halves(starts.size());
    for (const std::size_t k : members) {
        const Token* t = tokens[k];
        Half& half = halves[halfOf(t)];
        half.left = std::min(half.left, t->fXMin);
        half.right = std::max(half.right, t->fXMax);
        half.entries += EntryText(t->sText);
        half.references += PageReferences(t->sText);
        const Token*& last = half.lastOfRow[t->iRow];
        if (!last || t->iColumn > last->iColumn)
            last = t;
    }
    for (std::size_t h = 0; h < halves.size(); ++h) {
        const Half& half = halves[h];
        std::size_t referencedLines = 0;
        for (const auto& line : half.lastOfRow)
            referencedLines += EndsWithReference(line.second->sText);
        if (half.entries < kLeastHalfEntries || half.entries < half.references ||
            referencedLines < kLeastReferencedLines)
            return {};
        if (h > 0 && !(half.left > halves[h - 1].right))
            return {};
        const float width = half.right - half.left;
        const float first = halves[0].right - halves[0].left;
        if (!(width >= kHalfWidthShare * first && first >= kHalfWidthShare * width))
            return {};
    }
    return starts;
}

// A table set in two or more halves side by side, as a long table of two
// columns is set to save room: its heading row repeats the same headings
// once per half ("Note", "Points", "Note", "Points"). Each half is read
// whole, row by row, before the next, as readers take such a table; a row
// of the table is then a row of one half, its cells numbered from the
// half's first column. The heading row has four cells or more, each half
// two or more headings that differ, each holding a letter, and the table
// three rows or more; a half starts at the column of its first heading.
// The halves end above the first row that runs across one of them; the
// rows from there on, and the tokens of other blocks, keep their places in
// the chain. (The word processors keep such a table as the page sets it,
// each row across the halves.) A list set in columns without headings (the
// page numbers of an index carried on from the page before, a glyph table's
// code points) is such a table where its numbers run on half after half
// (`NumberedHalves`).
bool ReadTableHalvesInOrder(Token*& chain)
{
    std::vector<Token*> tokens;
    for (Token* t = chain; t; t = t->pNext)
        tokens.push_back(t);
    std::map<std::int32_t, std::vector<std::size_t>> tables;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token* t = tokens[k];
        if (IsActiveText(t) && !t->bInParagraph && t->iBlock >= 0 && t->iColumn >= 1 && t->iRow >= 0 &&
            t->iColParCount == 0)
            tables[t->iBlock].push_back(k);
    }
    bool changed = false;
    for (const auto& table : tables) {
        const std::vector<std::size_t>& members = table.second;
        std::set<std::int32_t> rows;
        for (const std::size_t k : members)
            rows.insert(tokens[k]->iRow);
        if (rows.size() < kLeastLines)
            continue;
        const std::int32_t top = *rows.begin();
        std::vector<const Token*> heading;
        for (const std::size_t k : members)
            if (tokens[k]->iRow == top)
                heading.push_back(tokens[k]);
        std::stable_sort(heading.begin(), heading.end(),
                         [](const Token* a, const Token* b) { return a->iColumn < b->iColumn; });
        const std::size_t n = heading.size();
        std::size_t period = 0;
        for (std::size_t k = 2; period == 0 && 2 * k <= n; ++k) {
            if (n % k != 0)
                continue;
            bool repeats = true;
            for (std::size_t i = k; repeats && i < n; ++i)
                repeats = heading[i]->sText == heading[i - k]->sText;
            // The headings of one half differ from each other, and each
            // is a word (not the figures of a diagram's axis).
            std::set<std::u16string> own;
            bool words = true;
            for (std::size_t i = 0; i < k; ++i) {
                own.insert(heading[i]->sText);
                words = words && std::any_of(heading[i]->sText.begin(), heading[i]->sText.end(),
                                             [](char16_t c) { return CIsAlpha(static_cast<wint_t>(c)) != 0; });
            }
            if (repeats && words && own.size() == k)
                period = k;
        }
        std::vector<std::int32_t> starts;
        std::vector<float> edges;
        for (std::size_t i = 0; period != 0 && i < n; i += period) {
            starts.push_back(heading[i]->iColumn);
            edges.push_back(heading[i]->fXMin);
        }
        if (period == 0) {
            starts = NumberedHalves(tokens, members);
            if (starts.empty())
                starts = ReferenceHalves(tokens, members);
            for (const std::int32_t column : starts) {
                float left = std::numeric_limits<float>::max();
                for (const std::size_t k : members)
                    if (tokens[k]->iColumn == column)
                        left = std::min(left, tokens[k]->fXMin);
                edges.push_back(left);
            }
        }
        if (starts.size() < 2)
            continue;
        // The halves end above the first row with a token across the left
        // edge of a half (a caption, or text under the table that its
        // block took in).
        std::int32_t end = std::numeric_limits<std::int32_t>::max();
        for (const std::size_t k : members) {
            const Token* t = tokens[k];
            for (std::size_t h = 1; h < edges.size(); ++h)
                if (t->fXMin < edges[h] - kEdgeSlack && t->fXMax > edges[h] + kEdgeSlack)
                    end = std::min(end, t->iRow);
        }
        std::vector<std::size_t> halved;
        for (const std::size_t k : members)
            if (tokens[k]->iRow < end)
                halved.push_back(k);
        rows.clear();
        for (const std::size_t k : halved)
            rows.insert(tokens[k]->iRow);
        if (rows.size() < kLeastLines)
            continue;
        const auto halfOf = [&](const Token* t) {
            std::size_t h = 0;
            while (h + 1 < starts.size() && t->iColumn >= starts[h + 1])
                ++h;
            return h;
        };
        std::vector<std::size_t> order = halved;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return halfOf(tokens[a]) < halfOf(tokens[b]); });
        std::vector<Token*> placed;
        for (const std::size_t k : order) {
            Token* t = tokens[k];
            const std::size_t h = halfOf(t);
            t->iColumn = h == 0 ? t->iColumn : t->iColumn - starts[h] + 1;
            placed.push_back(t);
        }
        for (std::size_t i = 0; i < halved.size(); ++i)
            tokens[halved[i]] = placed[i];
        changed = true;
    }
    if (!changed)
        return false;
    Positions::Chain relinked;
    for (Token* t : tokens)
        relinked.Append(t);
    chain = relinked.Release();
    return true;
}

} // namespace ColumnOrder
} // namespace VUD
} // namespace Corvanta
