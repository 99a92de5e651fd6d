// Two columns side by side that the scan left as one: an index in two
// columns, two columns of prose whose lines stand row for row, pages
// printed three to a sheet. Each side must be long enough to be told from
// a table.

#include "converter/Layout/ColumnOrderParts.h"

namespace Corvanta {
namespace VUD {
namespace ColumnOrder {

// Two columns of text side by side that do not stand row for row, such as
// a narrow list of links beside the body text of a page printed from a web
// browser, or a list set in two columns: in a band of the page, an empty
// gutter runs down between the two columns, and the lines of each column
// mostly have no line of the other on their row (their line heights,
// headings and wrapped items set them apart). The cells of a table's row
// share a row, row after row, so a table is no such band; but two columns
// of prose set on one grid of lines, ten lines or more each, whose lines
// share their rows (TeX's two columns with a gutter too narrow for the
// column scan), are one, and so are two columns of an index set on one
// grid, ten lines or more each, whose lines are mostly entries followed by
// their page numbers. A space down the
// band more than two and a half usual line heights high ends it (the space
// above what follows a list set in two columns).
// A column of such a band that holds a gutter of its own through ten
// lines or more each side, both sides prose whose lines fill their column
// (seven in ten run across three quarters of its width or more, where the
// cells of a table's columns are as wide as their text), is two columns
// (three columns of prose, pages printed three to a sheet): the band is the rows that
// both gutters run through.
// A band's first row that stands apart from the lines below it over one
// column other than the first (a running head a line or more above the
// columns) is no row of the band.
// `groupOf` gets, for each token, the group it is read in (groups read in
// ascending order: what stands above a band, each column of the band left
// to right, what stands below), -1 for a token of no row (no text);
// `placeOf` its band (1-based) and column, or nothing outside a band.
// Whether two columns of an index side by side, `earlier` lines left of
// `later` lines, are long enough to be told from a table:
// `kSideColumnGridLines` lines or more each, or the later one shorter but
// `kSideColumnLines` lines or more (the last column of an index, shorter
// than the one before it). A shorter column before a longer one is a
// table's, as a glyph table whose row labels stand in its last column.
bool IndexSides(std::size_t earlier, std::size_t later)
{
    return earlier >= kSideColumnGridLines && later >= kSideColumnLines;
}

class SideColumnSearch {
public:
    explicit SideColumnSearch(const std::vector<Token*>& tokens) : tokens(tokens) {}

    bool Find(std::vector<std::int32_t>& groupOf, std::vector<Place>& placeOf)
    {
        std::map<std::int32_t, TextRow> byRow;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            const Token* t = tokens[k];
            if (!IsActiveText(t) || t->bSetAside || t->iRotation != 0 || t->iRow < 0 || t->sText.empty())
                continue;
            const auto entry = byRow.emplace(t->iRow, TextRow{t->fYTop, t->fYBottom, {}});
            entry.first->second.top = std::min(entry.first->second.top, t->fYTop);
            entry.first->second.bottom = std::max(entry.first->second.bottom, t->fYBottom);
            entry.first->second.tokens.push_back(k);
        }
        if (byRow.size() < 2 * kSideColumnLines)
            return false;
        std::vector<TextRow> rows;
        std::vector<float> heights;
        for (auto& entry : byRow) {
            std::sort(entry.second.tokens.begin(), entry.second.tokens.end(),
                      [&](std::size_t a, std::size_t b) { return tokens[a]->fXMin < tokens[b]->fXMin; });
            rows.push_back(entry.second);
            heights.push_back(entry.second.bottom - entry.second.top);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const TextRow& a, const TextRow& b) { return a.top < b.top; });
        std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                         heights.end());
        usual = heights[heights.size() / 2];
        if (!(usual > 0.0f))
            return false;
        tolerance = usual / kLineTolerance;
        minGutter = usual / kGutterOfLine;

        groupOf.assign(tokens.size(), -1);
        placeOf.assign(tokens.size(), Place{});
        group = 0;
        bands = 0;
        Search(rows, groupOf, placeOf);
        return bands > 0;
    }

private:
    const std::vector<Token*>& tokens;
    float usual = 0.0f;
    float tolerance = 0.0f;
    float minGutter = 0.0f;
    std::int32_t group = 0;
    std::int32_t bands = 0;

    bool LeftOf(const Token* t, float margin) const { return t->fXMax <= margin - minGutter; }

    // Whether token `k` of a row (its tokens left to right) is the number
    // of its line: a number of four digits at most followed on its row by
    // a token of words (text, not a table's next cell of figures).
    bool IsLineNumber(const std::vector<std::size_t>& row, std::size_t k) const
    {
        const std::u16string& text = tokens[k]->sText;
        if (text.empty() || text.size() > kLineNumberDigits ||
            !std::all_of(text.begin(), text.end(), [](char16_t c) { return IsDigit(c); }))
            return false;
        const auto at = std::find(row.begin(), row.end(), k);
        return at != row.end() && at + 1 != row.end() && !StartsWithDigit(tokens[*(at + 1)]->sText);
    }

    // The column of a token of a band with the gutters before `margins`
    // (0 the leftmost).
    std::size_t ColumnOf(const Token* t, const std::vector<float>& margins) const
    {
        return static_cast<std::size_t>(
            std::count_if(margins.begin(), margins.end(), [&](float m) { return !LeftOf(t, m); }));
    }

    // The lines of rows [from, to) each side of the gutter before `margin`.
    void SideLines(const std::vector<TextRow>& rows, float margin, std::size_t from, std::size_t to,
                   ColumnLines (&sides)[2]) const
    {
        for (std::size_t r = from; r < to; ++r)
            for (const std::size_t k : rows[r].tokens) {
                const Token* t = tokens[k];
                AddToLine(sides[LeftOf(t, margin) ? 0 : 1], static_cast<std::int32_t>(r), LineOf(*t));
            }
    }

    // Whether rows [from, to) hold, left of the gutter before `margin`, the
    // source of an example in a monospaced font and right of it what the
    // source prints in a text font: of the tokens that tell, two or more
    // each side, eight in ten of the left side's monospaced and no more
    // than two in ten of the right side's.
    bool SourceBesideResult(const std::vector<TextRow>& rows, float margin, std::size_t from, std::size_t to) const
    {
        std::size_t told[2] = {0, 0};
        std::size_t mono[2] = {0, 0};
        for (std::size_t r = from; r < to; ++r)
            for (const std::size_t k : rows[r].tokens) {
                const int pitch = Monospaced(*tokens[k]);
                if (pitch < 0)
                    continue;
                const std::size_t side = LeftOf(tokens[k], margin) ? 0 : 1;
                ++told[side];
                mono[side] += pitch == 1;
            }
        return told[0] >= kLeastTold && told[1] >= kLeastTold && kTenths * mono[0] >= kMonospacedTenths * told[0] &&
               kTenths * mono[1] <= kProportionalTenths * told[1];
    }

    // Whether the lines of rows [from, to) each side of the gutter before
    // `margin` read as prose: two columns of text set on one grid of
    // lines, as TeX sets them, whose lines share their rows.
    bool SidesReadAsProse(const std::vector<TextRow>& rows, float margin, std::size_t from, std::size_t to,
                          bool filled = false) const
    {
        ColumnLines sides[2];
        SideLines(rows, margin, from, to, sides);
        return sides[0].size() >= kSideColumnGridLines && sides[1].size() >= kSideColumnGridLines &&
               ReadsAsProse(sides[0]) && ReadsAsProse(sides[1]) && (!filled || (Fills(sides[0]) && Fills(sides[1])));
    }

    // Whether the lines of rows [from, to) each side of the gutter before
    // `margin` read as the entries of an index (`ReadsAsEntries`): two
    // columns of an index set on one grid of lines, whose lines share their
    // rows (`IndexSides` lines each).
    bool SidesReadAsEntries(const std::vector<TextRow>& rows, float margin, std::size_t from, std::size_t to) const
    {
        ColumnLines sides[2];
        SideLines(rows, margin, from, to, sides);
        return IndexSides(sides[0].size(), sides[1].size()) && ReadsAsEntries(sides[0]) && ReadsAsEntries(sides[1]);
    }

    // Whether seven in ten lines of a column or more run across three
    // quarters of its width, as lines wrapped at its edge do (the cells of
    // a table's column are as wide as their text).
    static bool Fills(const ColumnLines& column)
    {
        float left = column.begin()->second.left;
        float right = column.begin()->second.right;
        for (const auto& entry : column) {
            left = std::min(left, entry.second.left);
            right = std::max(right, entry.second.right);
        }
        const std::size_t full =
            static_cast<std::size_t>(std::count_if(column.begin(), column.end(), [&](const auto& entry) {
                return kQuarters * (entry.second.right - entry.second.left) >= kFilledQuarters * (right - left);
            }));
        return kTenths * full >= kMostTenths * column.size();
    }

    // Whether the lines each side of a gutter (`lefts` and `rights` rows
    // of them, `paired` with both) do not stand row for row: on each side,
    // fewer than six in ten share a row with a line of the other.
    static bool Apart(std::size_t lefts, std::size_t rights, std::size_t paired)
    {
        return kTenths * paired < kApartTenths * std::max(lefts, rights) &&
               kTenths * paired < kApartTenths * std::min(lefts, rights);
    }

    // The gutters of the band of `rows` with the most lines: the margins
    // of its columns after the first (none when the rows hold no band) and
    // its rows [first, end).
    std::vector<float> Band(const std::vector<TextRow>& rows, std::size_t& first, std::size_t& end) const
    {
        if (rows.size() < kLeastSideRows)
            return {};
        // The right column's margin: a left edge at which two rows or more
        // start a token after a space. The columns do not stand row for
        // row (on each side, fewer than six in ten lines share a row with
        // a line of the other), or both read as prose.
        GutterBand band;
        if (rows.size() >= 2 * kSideColumnLines)
            band = FindGutterBand(tokens, rows, -std::numeric_limits<float>::infinity(), kLeastMarginStarts, tolerance,
                                  minGutter, kGutterReach * usual,
                                  [&](float margin, std::size_t from, std::size_t to, std::size_t lefts,
                                      std::size_t rights, std::size_t paired) {
                                      return (Apart(lefts, rights, paired) &&
                                              !PartsOfOneLine(tokens, rows, margin, minGutter, from, to)) ||
                                             SidesReadAsProse(rows, margin, from, to) ||
                                             SidesReadAsEntries(rows, margin, from, to);
                                  });
        if (band.lines < kSideColumnLines) {
            // The source of an example beside what it prints: fewer lines
            // do, where the source is set in a monospaced font and the
            // result is not, and their lines do not share rows.
            band = FindGutterBand(
                tokens, rows, -std::numeric_limits<float>::infinity(), kLeastMarginStarts, tolerance, minGutter,
                kGutterReach * usual,
                [&](float margin, std::size_t from, std::size_t to, std::size_t lefts, std::size_t rights,
                    std::size_t paired) {
                    return Apart(lefts, rights, paired) && std::min(lefts, rights) >= kLeastSourceLines &&
                           std::max(lefts, rights) >= kLeastResultLines && SourceBesideResult(rows, margin, from, to);
                },
                true);
            if (band.lines < kLeastSourceLines)
                return {};
        }
        std::vector<float> margins{band.margin};
        first = band.first;
        end = band.end;
        const std::vector<float> twoMargins = margins;
        const std::size_t twoFirst = first, twoEnd = end;
        // A column with a gutter of its own between two columns of prose.
        for (bool split = true; split && margins.size() + 1 < kMostColumns;) {
            split = false;
            for (std::size_t c = 0; c <= margins.size() && !split; ++c) {
                std::vector<TextRow> part;
                std::vector<std::size_t> from;
                for (std::size_t r = first; r < end; ++r) {
                    TextRow row{0.0f, 0.0f, {}};
                    for (const std::size_t k : rows[r].tokens) {
                        const Token* t = tokens[k];
                        if (ColumnOf(t, margins) != c)
                            continue;
                        row.top = row.tokens.empty() ? t->fYTop : std::min(row.top, t->fYTop);
                        row.bottom = row.tokens.empty() ? t->fYBottom : std::max(row.bottom, t->fYBottom);
                        row.tokens.push_back(k);
                    }
                    if (!row.tokens.empty()) {
                        part.push_back(std::move(row));
                        from.push_back(r);
                    }
                }
                if (part.size() < kSideColumnGridLines)
                    continue;
                const GutterBand inner =
                    FindGutterBand(tokens, part, -std::numeric_limits<float>::infinity(), kLeastMarginStarts, tolerance,
                                   minGutter, kGutterReach * usual,
                                   [&](float margin, std::size_t a, std::size_t b, std::size_t, std::size_t,
                                       std::size_t) { return SidesReadAsProse(part, margin, a, b, true); });
                if (inner.lines < kSideColumnGridLines)
                    continue;
                first = from[inner.first];
                end = from[inner.end - 1] + 1;
                margins.push_back(inner.margin);
                std::sort(margins.begin(), margins.end());
                split = true;
            }
        }
        // Three columns or more: each of them ten lines or more of prose that
        // fills it.
        if (margins.size() >= 2) {
            const std::vector<ColumnLines> columns = LinesOf(rows, margins, first, end);
            bool prose = true;
            for (const ColumnLines& column : columns)
                prose = prose && column.size() >= kSideColumnGridLines && ReadsAsProse(column) && Fills(column);
            // Otherwise the band is the two columns found first.
            if (!prose) {
                margins = twoMargins;
                first = twoFirst;
                end = twoEnd;
            }
        }
        // A first row a line or more above the next over one column other
        // than the first (a running head above the columns).
        if (end - first >= 2 * kSideColumnLines) {
            std::vector<float> steps;
            for (std::size_t r = first + 1; r < end; ++r)
                steps.push_back(rows[r].top - rows[r - 1].top);
            std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
            const float step = steps[steps.size() / 2];
            const std::vector<std::size_t>& head = rows[first].tokens;
            const std::size_t column = ColumnOf(tokens[head.front()], margins);
            // The first column holds text (three words a line or more), not
            // the numbers of the lines beside it.
            std::size_t lines = 0, words = 0;
            for (std::size_t r = first + 1; r < end; ++r) {
                bool inFirst = false;
                for (const std::size_t k : rows[r].tokens)
                    if (ColumnOf(tokens[k], margins) == 0) {
                        inFirst = true;
                        words += WordCount(tokens[k]->sText);
                    }
                lines += inFirst;
            }
            if (rows[first + 1].top - rows[first].top > kHeadRowStep * step && column > 0 &&
                words >= kHeadColumnWords * lines && std::all_of(head.begin(), head.end(), [&](std::size_t k) {
                    return ColumnOf(tokens[k], margins) == column;
                }))
                ++first;
        }
        if (Holds(rows, margins, first, end))
            return margins;
        if (margins.size() < 2 || !Holds(rows, twoMargins, twoFirst, twoEnd))
            return {};
        first = twoFirst;
        end = twoEnd;
        return twoMargins;
    }

    // The lines of each column of the band of rows [first, end) with the
    // gutters before `margins`.
    std::vector<ColumnLines> LinesOf(const std::vector<TextRow>& rows, const std::vector<float>& margins,
                                     std::size_t first, std::size_t end) const
    {
        std::vector<ColumnLines> columns(margins.size() + 1);
        for (std::size_t r = first; r < end; ++r)
            for (const std::size_t k : rows[r].tokens) {
                const Token* t = tokens[k];
                AddToLine(columns[ColumnOf(t, margins)], static_cast<std::int32_t>(r), LineOf(*t));
            }
        return columns;
    }

    // Whether the band of rows [first, end) with the gutters before
    // `margins` holds columns of text.
    bool Holds(const std::vector<TextRow>& rows, const std::vector<float>& margins, std::size_t first,
               std::size_t end) const
    {
        const std::size_t columns = margins.size() + 1;
        // Right-to-left text reads its right column first: such a band is
        // left as it is.
        for (std::size_t r = first; r < end; ++r)
            for (const std::size_t k : rows[r].tokens)
                for (const char16_t c : tokens[k]->sText)
                    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
                        return false;
        // One column at least reads as text: half its lines run for 20
        // characters or more (a diagram's labels and formulas do not).
        std::size_t longestMedian = 0;
        for (std::size_t s = 0; s < columns; ++s) {
            std::vector<std::size_t> lengths;
            for (std::size_t r = first; r < end; ++r) {
                std::size_t length = 0;
                for (const std::size_t k : rows[r].tokens)
                    if (ColumnOf(tokens[k], margins) == s)
                        length += tokens[k]->sText.size() + (length > 0 ? 1 : 0);
                if (length > 0)
                    lengths.push_back(length);
            }
            if (lengths.empty())
                return false;
            std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                             lengths.end());
            longestMedian = std::max(longestMedian, lengths[lengths.size() / 2]);
        }
        // The entries of an index are short, but many lines of words and
        // their page numbers are no diagram's labels either.
        const std::vector<ColumnLines> lines = LinesOf(rows, margins, first, end);
        // Every column of the index as long as a grid's but the last, which
        // may be shorter.
        bool index = !lines.empty();
        for (std::size_t c = 0; c < lines.size() && index; ++c)
            index = (c + 1 < lines.size() ? lines[c].size() >= kSideColumnGridLines
                                          : IndexSides(lines[c > 0 ? c - 1 : c].size(), lines[c].size())) &&
                    ReadsAsEntries(lines[c]);
        if (longestMedian < kSideColumnProse && !index)
            return false;
        // Nor are labels in the margin beside a column of text.
        if (columns == 2 && (MarginLabelsBeside(rows, margins, first, end, 0, 1) ||
                             MarginLabelsBeside(rows, margins, first, end, 1, 0)))
            return false;
        // No column is a table of its own: no space runs down it with three
        // lines or more each side (a spreadsheet's columns, a last column of
        // a few cells beside the others). The numbers of every fifth line
        // set in the margin before a column's lines are no column of it,
        // and the dot leader drawn after an entry (an index's) fills the
        // space up to the next word of its line, its page numbers.
        for (std::size_t s = 0; s < columns; ++s) {
            std::vector<std::tuple<float, float, std::size_t>> placed;
            for (std::size_t r = first; r < end; ++r) {
                const std::vector<std::size_t>& row = rows[r].tokens;
                for (std::size_t i = 0; i < row.size(); ++i) {
                    const std::size_t k = row[i];
                    if (ColumnOf(tokens[k], margins) != s || IsLineNumber(row, k))
                        continue;
                    float right = tokens[k]->fXMax;
                    if (!tokens[k]->sLeaderText.empty()) {
                        right = std::max(right, tokens[k]->fDotsEndX);
                        if (i + 1 < row.size() && ColumnOf(tokens[row[i + 1]], margins) == s)
                            right = std::max(right, tokens[row[i + 1]]->fXMin);
                    }
                    placed.emplace_back(tokens[k]->fXMin, right, r);
                }
            }
            std::sort(placed.begin(), placed.end());
            bool parted = false;
            ScanGapsBetweenRows(placed, minGutter, [&](std::size_t, float) { return parted = true; });
            if (parted)
                return false;
        }
        return true;
    }

    // Whether column `labels` of the band of rows [first, end) with the
    // gutters before `margins` holds labels in the margin beside column
    // `body` (ColPar::MarginLabels), whose text is as wide as the scan's
    // least column width or wider.
    bool MarginLabelsBeside(const std::vector<TextRow>& rows, const std::vector<float>& margins, std::size_t first,
                            std::size_t end, std::size_t labels, std::size_t body) const
    {
        std::vector<ColPar::LineBox> lines[2];
        for (std::size_t r = first; r < end; ++r) {
            ColPar::LineBox line[2];
            bool any[2] = {false, false};
            for (const std::size_t k : rows[r].tokens) {
                const std::size_t c = ColumnOf(tokens[k], margins);
                if (c != labels && c != body)
                    continue;
                const std::size_t side = c == labels ? 0 : 1;
                ColPar::AddToLineBox(line[side], *tokens[k], !any[side]);
                any[side] = true;
            }
            for (std::size_t side = 0; side < 2; ++side)
                if (any[side])
                    lines[side].push_back(line[side]);
        }
        return ColPar::MarginLabels(lines[0], lines[1], kNarrowPart);
    }

    // Finds the band of `rows` with the most lines, then the bands of the
    // rows above it and of those below it (two examples set beside what
    // they print, one after the other); false where `rows` hold none.
    bool Search(const std::vector<TextRow>& rows, std::vector<std::int32_t>& groupOf, std::vector<Place>& placeOf)
    {
        std::size_t first = 0, end = 0;
        const std::vector<float> margins = Band(rows, first, end);
        if (margins.empty())
            return false;
        const std::vector<TextRow> above(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(first));
        if (!Search(above, groupOf, placeOf))
            Rest(above, groupOf);
        ++bands;
        for (std::size_t r = first; r < end; ++r)
            for (const std::size_t k : rows[r].tokens) {
                const std::size_t c = ColumnOf(tokens[k], margins);
                groupOf[k] = group + static_cast<std::int32_t>(c);
                placeOf[k] = Place{bands, static_cast<std::int32_t>(c + 1)};
            }
        group += static_cast<std::int32_t>(margins.size() + 1);
        const std::vector<TextRow> below(rows.begin() + static_cast<std::ptrdiff_t>(end), rows.end());
        if (!Search(below, groupOf, placeOf))
            Rest(below, groupOf);
        return true;
    }

    // The rows above or below the band: one group, in the chain's order.
    void Rest(const std::vector<TextRow>& rows, std::vector<std::int32_t>& groupOf)
    {
        for (const TextRow& row : rows)
            for (const std::size_t k : row.tokens)
                groupOf[k] = group;
        ++group;
    }
};

bool FindSideColumns(const std::vector<Token*>& tokens, std::vector<std::int32_t>& groupOf, std::vector<Place>& placeOf)
{
    return SideColumnSearch(tokens).Find(groupOf, placeOf);
}

} // namespace ColumnOrder
} // namespace VUD
} // namespace Corvanta
