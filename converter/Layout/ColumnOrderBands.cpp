// Corrections of the bands the scan found before they are read: columns
// split at a gutter that runs down them, tables inside a column folded into
// it, a band continued below an interruption joined to it, adjacent rows
// of one band joined.

#include "converter/Layout/ColumnOrderParts.h"

namespace Corvanta {
namespace VUD {
namespace ColumnOrder {

// A column of the scan's band down which an empty gutter runs, as wide as
// two of its usual sizes or more, with three lines or more each side, prose
// left of it and right of it a narrow column (narrower than the scan's
// least column width, 97.2 points) of cells that are no prose: the scan's
// merging of narrow columns has joined a column of the page and the first
// column of a table beside it (an abstract beside a table set in the middle
// of the other column), so that the band's columns are the text and the
// table's first column, then the table's others. Such a column is the two
// columns either side of the gutter: the tokens' places and the band's
// columns are renumbered. A table inside one column of the page is then a
// group of the band's columns (IsTextColumnBand) as where the scan found
// its columns itself.
void SplitColumnsAtGutters(const std::vector<Token*>& tokens, const std::vector<std::int32_t>& range,
                           const std::vector<std::size_t>& order, std::vector<Place>& places,
                           std::vector<std::int32_t>& columnsOf, std::vector<std::vector<Tokenizer::Column>>& columns)
{
    for (std::size_t p = 1; p <= columnsOf.size(); ++p) {
        const std::int32_t band = static_cast<std::int32_t>(p);
        if (columns[p - 1].size() != static_cast<std::size_t>(columnsOf[p - 1]))
            continue;
        // Per column of the band: the left edges at which it is cut.
        std::vector<std::vector<float>> cuts(static_cast<std::size_t>(columnsOf[p - 1]));
        bool any = false;
        for (std::int32_t c = 1; c <= columnsOf[p - 1]; ++c) {
            std::vector<std::tuple<float, float, std::int32_t>> spans;
            std::vector<double> sizes;
            for (std::size_t j = 0; j < order.size(); ++j) {
                const Token* t = tokens[order[j]];
                const Place& place = places[order[j]];
                if (range[j] == band && IsActiveText(t) && place.colPar == band && place.column == c &&
                    !t->sText.empty()) {
                    spans.emplace_back(t->fXMin, t->fXMax, t->iRow);
                    sizes.push_back(t->dFontSize);
                }
            }
            if (spans.size() < kInnerGutterSpans)
                continue;
            std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
            const float gutter = static_cast<float>(kInnerGutterSizes * sizes[sizes.size() / 2]);
            std::sort(spans.begin(), spans.end());
            ScanGapsBetweenRows(spans, gutter, [&](std::size_t i, float) {
                // Prose left of the gutter, a narrow column of short cells
                // right of it.
                const float at = std::get<0>(spans[i]);
                ColumnLines left, right;
                float rightEnd = at;
                for (std::size_t j = 0; j < order.size(); ++j) {
                    const Token* t = tokens[order[j]];
                    const Place& place = places[order[j]];
                    if (range[j] != band || !IsActiveText(t) || place.colPar != band || place.column != c)
                        continue;
                    const Line line = LineOf(*t);
                    AddToLine(t->fXMin < at ? left : right, t->iRow, line);
                    if (t->fXMin >= at)
                        rightEnd = std::max(rightEnd, t->fXMax);
                }
                if (left.size() >= kGapRowsEachSide && ReadsAsProse(left) && !Flows(right) &&
                    rightEnd - at < kNarrowPart) {
                    cuts[static_cast<std::size_t>(c - 1)].push_back(at);
                    any = true;
                    return true;
                }
                return false;
            });
        }
        if (!any)
            continue;
        // The new column of each old column's part, and the parts' extents.
        std::vector<std::int32_t> firstOf(cuts.size() + 1, 1);
        for (std::size_t c = 0; c < cuts.size(); ++c)
            firstOf[c + 1] = firstOf[c] + 1 + static_cast<std::int32_t>(cuts[c].size());
        const std::size_t n = static_cast<std::size_t>(firstOf.back() - 1);
        std::vector<float> lefts(n, std::numeric_limits<float>::infinity()),
            rights(n, -std::numeric_limits<float>::infinity());
        for (std::size_t j = 0; j < order.size(); ++j) {
            const Token* t = tokens[order[j]];
            Place& place = places[order[j]];
            if (range[j] != band || place.colPar != band || place.column < 1 || place.column > columnsOf[p - 1])
                continue;
            const std::vector<float>& at = cuts[static_cast<std::size_t>(place.column - 1)];
            place.column =
                firstOf[static_cast<std::size_t>(place.column - 1)] +
                static_cast<std::int32_t>(std::count_if(at.begin(), at.end(), [&](float x) { return t->fXMin >= x; }));
            if (IsActiveText(t)) {
                lefts[static_cast<std::size_t>(place.column - 1)] =
                    std::min(lefts[static_cast<std::size_t>(place.column - 1)], t->fXMin);
                rights[static_cast<std::size_t>(place.column - 1)] =
                    std::max(rights[static_cast<std::size_t>(place.column - 1)], t->fXMax);
            }
        }
        std::vector<Tokenizer::Column> split(n);
        for (std::size_t c = 0; c < n; ++c)
            if (lefts[c] <= rights[c])
                split[c] = Tokenizer::Column{static_cast<std::int32_t>(lefts[c] * kTwipsPerPoint) - kCutColumnLead,
                                             static_cast<std::int32_t>((rights[c] - lefts[c]) * kTwipsPerPoint)};
        columns[p - 1] = split;
        columnsOf[p - 1] = static_cast<std::int32_t>(n);
    }
}

// A table inside one column of the page, such as names beside what they
// become, makes the scan cut the page's columns into bands: the band across
// the table has a column more per column of the table, and so continues
// neither the band above it nor the one below. Where such a band reads as
// text columns once the table's columns are taken as one column
// (`IsTextColumnBand`), it becomes that band of fewer columns here: its
// tokens' places, its columns (the table's columns one column from the
// first one's left edge to the last one's right edge) and the order of its
// entries, each column after the other, the table's rows in the chain's
// order. Bands above and below with the columns of the page then continue
// it (JoinContinuedBands).
void FoldInnerTables(const std::vector<Token*>& tokens, const std::vector<Drawn>& drawn,
                     std::vector<std::size_t>& order, const std::vector<std::int32_t>& range,
                     std::vector<Place>& places, std::vector<std::int32_t>& columnsOf,
                     std::vector<std::vector<Tokenizer::Column>>& columns)
{
    // The band's columns as the columns of the band `other` hold them
    // (each inside one, each of those holding one or more), or nothing.
    const auto within = [&](std::size_t band, std::size_t other) {
        const std::vector<Tokenizer::Column>& a = columns[other];
        const std::vector<Tokenizer::Column>& b = columns[band];
        std::vector<std::int32_t> groupOf;
        if (a.size() < 2 || a.size() >= b.size())
            return groupOf;
        for (const Tokenizer::Column& column : b) {
            std::int32_t in = -1;
            for (std::size_t c = 0; c < a.size() && in < 0; ++c) {
                const std::int32_t left = c == 0 ? std::numeric_limits<std::int32_t>::min()
                                                 : (a[c - 1].iLeft + a[c - 1].iWidth + a[c].iLeft) / 2;
                const std::int32_t right = c + 1 == a.size() ? std::numeric_limits<std::int32_t>::max()
                                                             : (a[c].iLeft + a[c].iWidth + a[c + 1].iLeft) / 2;
                if (column.iLeft >= left && column.iLeft + column.iWidth <= right)
                    in = static_cast<std::int32_t>(c);
            }
            if (in < 0 || (!groupOf.empty() && in != groupOf.back() && in != groupOf.back() + 1) ||
                (groupOf.empty() && in != 0))
                return std::vector<std::int32_t>{};
            groupOf.push_back(in);
        }
        if (groupOf.back() + 1 != static_cast<std::int32_t>(a.size()))
            groupOf.clear();
        return groupOf;
    };
    std::vector<char> text(columnsOf.size(), 0);
    for (std::size_t p = 1; p <= columnsOf.size(); ++p) {
        std::vector<std::int32_t> groupOf;
        text[p - 1] = columns[p - 1].size() == static_cast<std::size_t>(columnsOf[p - 1]) &&
                      IsTextColumnBand(tokens, drawn, places, static_cast<std::int32_t>(p), columnsOf[p - 1], groupOf);
    }
    for (std::size_t p = 1; p <= columnsOf.size(); ++p) {
        const std::int32_t band = static_cast<std::int32_t>(p);
        const std::int32_t n = columnsOf[p - 1];
        if (n < kLeastGroupedColumns || columns[p - 1].size() != static_cast<std::size_t>(n))
            continue;
        std::vector<std::int32_t> groupOf;
        const bool accepted = IsTextColumnBand(tokens, drawn, places, band, n, groupOf);
        if (accepted && groupOf.back() + 1 == n)
            continue;
        if (!accepted) {
            // A band of a few rows across a space inside one column of the
            // page (a wide word space of justified lines, a short table):
            // its columns stand inside the columns of the band above or
            // below it, which reads as text columns.
            groupOf.clear();
            for (const std::size_t other : {p - 1, p + 1})
                if (groupOf.empty() && other >= 1 && other <= columnsOf.size() && text[other - 1])
                    groupOf = within(p - 1, other - 1);
            if (groupOf.empty())
                continue;
        }
        const std::int32_t groups = groupOf.back() + 1;
        if (groups == n || groups < 2)
            continue;
        std::vector<std::int32_t> members(static_cast<std::size_t>(groups), 0);
        for (const std::int32_t g : groupOf)
            ++members[static_cast<std::size_t>(g)];
        const auto groupOfToken = [&](std::size_t k) {
            const std::int32_t column = places[k].column;
            return column >= 1 ? groupOf[static_cast<std::size_t>(column - 1)] : groups;
        };
        for (std::size_t i = 0; i < order.size();) {
            std::size_t end = i + 1;
            while (end < order.size() && range[end] == range[i])
                ++end;
            if (range[i] == band) {
                std::unordered_map<std::size_t, std::size_t> at;
                for (std::size_t j = i; j < end; ++j)
                    at[order[j]] = j;
                std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(i),
                                 order.begin() + static_cast<std::ptrdiff_t>(end), [&](std::size_t a, std::size_t b) {
                                     const std::int32_t ga = groupOfToken(a), gb = groupOfToken(b);
                                     if (ga != gb)
                                         return ga < gb;
                                     const bool table = ga < groups && members[static_cast<std::size_t>(ga)] > 1;
                                     return table ? a < b : at[a] < at[b];
                                 });
            }
            i = end;
        }
        for (std::size_t k = 0; k < tokens.size(); ++k)
            if (places[k].colPar == band && places[k].column >= 1)
                places[k].column = groupOfToken(k) + 1;
        std::vector<Tokenizer::Column> folded(static_cast<std::size_t>(groups));
        std::vector<char> started(static_cast<std::size_t>(groups), 0);
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            const Tokenizer::Column& column = columns[p - 1][c];
            const std::size_t g = static_cast<std::size_t>(groupOf[c]);
            if (!started[g]) {
                folded[g] = column;
                started[g] = 1;
                continue;
            }
            const std::int32_t right = std::max(folded[g].iLeft + folded[g].iWidth, column.iLeft + column.iWidth);
            folded[g].iLeft = std::min(folded[g].iLeft, column.iLeft);
            folded[g].iWidth = right - folded[g].iLeft;
        }
        columns[p - 1] = folded;
        columnsOf[p - 1] = groups;
    }
}

// Bands of the scan that continue one another: a band whose columns stand
// where the columns of the band before it stand (the same number, each
// left edge within an eighth of the narrower column's width; or each
// column of one band inside the other's, as a table set in the middle of
// a column makes it narrower), with nothing
// between the two that reaches across a gutter (only what stands in one
// column, such as a line that a glyph set lower than the others makes as
// tall as two, which ends a band of the scan), are one band of the page:
// its columns read down through both. The later band's entries take the
// earlier one's number in `range` and `places`; what stands between them
// becomes part of the column it stands in. `columns` holds each band's
// columns (twips from the page's left).
void JoinContinuedBands(const std::vector<Token*>& tokens, const std::vector<std::size_t>& order,
                        std::vector<std::int32_t>& range, std::vector<Place>& places,
                        const std::vector<std::vector<Tokenizer::Column>>& columns)
{
    // The column a token stands in (1-based): each column reaches to the
    // middle of the gutter beside it, and a line of it that runs on
    // through the gutter (an overfull line) into the line of the next
    // column on its row, up to half its size past that column's left edge,
    // is still its line; 0 for a token across more, or across the middle
    // where no line of the next column stands beside it (a heading between
    // two bands).
    const auto columnOf = [&](const std::vector<Tokenizer::Column>& cols, const Token* t) {
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const float left = c == 0 ? -1e9f
                                      : static_cast<float>(cols[c - 1].iLeft + cols[c - 1].iWidth + cols[c].iLeft) /
                                            (2 * kTwipsPerPoint);
            const float right =
                c + 1 == cols.size()
                    ? 1e9f
                    : static_cast<float>(cols[c].iLeft + cols[c].iWidth + cols[c + 1].iLeft) / (2 * kTwipsPerPoint);
            if (t->fXMin >= left && t->fXMax <= right)
                return static_cast<std::int32_t>(c + 1);
            if (t->fXMin < left || t->fXMin >= right || c + 1 == cols.size())
                continue;
            const float next = static_cast<float>(cols[c + 1].iLeft) / kTwipsPerPoint;
            if (t->fXMax > next + kOverhangSizes * static_cast<float>(t->dFontSize))
                continue;
            for (const Token* u : tokens)
                if (u != t && IsActiveText(u) && !u->sText.empty() && u->iRow == t->iRow &&
                    u->fXMin >= next - kEdgeSlack &&
                    u->fXMin < static_cast<float>(cols[c + 1].iLeft + cols[c + 1].iWidth) / kTwipsPerPoint)
                    return static_cast<std::int32_t>(c + 1);
        }
        return std::int32_t{0};
    };
    std::int32_t head = 0;
    std::size_t headEnd = 0;
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && range[end] == range[i])
            ++end;
        const std::int32_t band = range[i];
        if (band == 0) {
            i = end;
            continue;
        }
        bool joins = false;
        // The columns of the two bands together, each from the leftmost
        // of its two left edges to the rightmost of its two right ones.
        std::vector<Tokenizer::Column> both;
        if (head != 0) {
            const std::vector<Tokenizer::Column>& a = columns[static_cast<std::size_t>(head - 1)];
            const std::vector<Tokenizer::Column>& b = columns[static_cast<std::size_t>(band - 1)];
            joins = a.size() >= 2 && a.size() == b.size();
            const auto inside = [](const Tokenizer::Column& inner, const Tokenizer::Column& outer) {
                return inner.iLeft >= outer.iLeft - kEdgeSlackTwips &&
                       inner.iLeft + inner.iWidth <= outer.iLeft + outer.iWidth + kEdgeSlackTwips;
            };
            bool near = joins, aInB = joins, bInA = joins;
            for (std::size_t c = 0; joins && c < a.size(); ++c) {
                near = near && kNearEighths * std::abs(a[c].iLeft - b[c].iLeft) <= std::min(a[c].iWidth, b[c].iWidth);
                aInB = aInB && inside(a[c], b[c]);
                bInA = bInA && inside(b[c], a[c]);
                const std::int32_t left = std::min(a[c].iLeft, b[c].iLeft);
                both.push_back({left, std::max(a[c].iLeft + a[c].iWidth, b[c].iLeft + b[c].iWidth) - left});
            }
            joins = near || aInB || bInA;
            for (std::size_t j = headEnd; joins && j < i; ++j) {
                const Token* t = tokens[order[j]];
                joins = !IsActiveText(t) || t->sText.empty() || columnOf(both, t) != 0;
            }
        }
        if (joins) {
            const std::vector<Tokenizer::Column>& a = both;
            for (std::size_t j = headEnd; j < i; ++j) {
                range[j] = head;
                const std::int32_t c = columnOf(a, tokens[order[j]]);
                if (c != 0)
                    places[order[j]] = Place{head, c};
            }
            for (std::size_t j = i; j < end; ++j) {
                range[j] = head;
                if (places[order[j]].colPar != 0)
                    places[order[j]].colPar = head;
            }
        } else {
            head = band;
        }
        headEnd = end;
        i = end;
    }
}

// Lines next to a band of text columns that stand in its columns: the
// scan ends a band where one of its columns runs on below the others (the
// left column the longer one, or beside a figure), and starts one below the
// first lines of its columns where a table across the page stands above
// them. A row right above or below a band read as text columns (at most
// two and a half of the band's line heights from it), outside every such
// band, whose every token lies inside one of the band's columns (a point to
// spare, half its size at the right) and starts at that column's left edge
// (a paragraph's indent of two of its sizes to spare) or stands centred in
// it (within its size), is a row of the band: each token joins the column
// it stands in. Rows are taken outward from the band, each next to the last
// one taken, up to the first that does not fit. A table's cells set across
// the gutter start anywhere in the columns, and a line across the page
// fits none of them.
void JoinAdjacentRows(const std::vector<Token*>& tokens, std::vector<std::size_t>& order,
                      std::vector<std::int32_t>& range, std::vector<Place>& places, const std::vector<char>& accepted)
{
    const auto inAccepted = [&](std::size_t j) {
        return range[j] > 0 && static_cast<std::size_t>(range[j]) < accepted.size() &&
               accepted[static_cast<std::size_t>(range[j])];
    };
    for (std::size_t b = 1; b < accepted.size(); ++b) {
        if (!accepted[b])
            continue;
        const std::int32_t band = static_cast<std::int32_t>(b);
        struct Extent {
            float left = std::numeric_limits<float>::infinity();
            float right = -std::numeric_limits<float>::infinity();
        };
        std::vector<Extent> columns;
        std::vector<float> heights;
        float top = std::numeric_limits<float>::infinity(), bottom = -std::numeric_limits<float>::infinity();
        std::size_t first = order.size(), last = 0;
        for (std::size_t j = 0; j < order.size(); ++j) {
            if (range[j] != band)
                continue;
            first = std::min(first, j);
            last = j;
            const Token* t = tokens[order[j]];
            const Place& place = places[order[j]];
            if (!IsActiveText(t) || place.colPar != band || place.column < 1)
                continue;
            if (columns.size() < static_cast<std::size_t>(place.column))
                columns.resize(static_cast<std::size_t>(place.column));
            Extent& e = columns[static_cast<std::size_t>(place.column - 1)];
            e.left = std::min(e.left, t->fXMin);
            e.right = std::max(e.right, t->fXMax);
            heights.push_back(t->fYBottom - t->fYTop);
            top = std::min(top, t->fYTop);
            bottom = std::max(bottom, t->fYBottom);
        }
        if (columns.size() < 2 || heights.empty())
            continue;
        std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                         heights.end());
        const float reach = kGutterReach * heights[heights.size() / 2];
        // The column of the band that token t stands in, 0 none.
        const auto columnOf = [&](const Token* t) {
            const float size = static_cast<float>(t->dFontSize);
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (t->fXMin >= columns[c].left - kEdgeSlack &&
                    t->fXMax <= columns[c].right + std::max(kEdgeSlack, kOverhangSizes * size))
                    return static_cast<std::int32_t>(c + 1);
            return 0;
        };
        // Whether t, the first token of a row in column c, starts the line
        // there: at its left edge or centred in it.
        const auto starts = [&](const Token* t, std::int32_t c) {
            const Extent& e = columns[static_cast<std::size_t>(c - 1)];
            const float size = static_cast<float>(t->dFontSize);
            return t->fXMin <= e.left + kLineStartSizes * size ||
                   std::fabs((t->fXMin + t->fXMax) - (e.left + e.right)) <= kLineStartSizes * size;
        };
        // The row of entries [from, to) of `order` joins the band when it
        // fits (see above); `edge` is the band's side it is next to.
        const auto join = [&](std::size_t from, std::size_t to, float& edge, bool above) {
            float rowTop = std::numeric_limits<float>::infinity(), rowBottom = -rowTop;
            std::vector<std::int32_t> in;
            for (std::size_t j = from; j < to; ++j) {
                const Token* t = tokens[order[j]];
                if (!IsActiveText(t) || inAccepted(j))
                    return false;
                const std::int32_t c = columnOf(t);
                if (c == 0)
                    return false;
                in.push_back(c);
                rowTop = std::min(rowTop, t->fYTop);
                rowBottom = std::max(rowBottom, t->fYBottom);
            }
            if (in.empty() || (above ? edge - rowBottom : rowTop - edge) > reach)
                return false;
            for (std::size_t c = 1; c <= columns.size(); ++c) {
                const Token* leftmost = nullptr;
                for (std::size_t j = from; j < to; ++j)
                    if (in[j - from] == static_cast<std::int32_t>(c) &&
                        (!leftmost || tokens[order[j]]->fXMin < leftmost->fXMin))
                        leftmost = tokens[order[j]];
                if (leftmost && !starts(leftmost, static_cast<std::int32_t>(c)))
                    return false;
            }
            for (std::size_t j = from; j < to; ++j) {
                range[j] = band;
                places[order[j]] = Place{band, in[j - from]};
            }
            edge = above ? rowTop : rowBottom;
            return true;
        };
        for (float edge = top; first > 0;) {
            const std::int32_t row = tokens[order[first - 1]]->iRow;
            std::size_t from = first - 1;
            while (from > 0 && tokens[order[from - 1]]->iRow == row)
                --from;
            if (!join(from, first, edge, true))
                break;
            first = from;
        }
        for (float edge = bottom; last + 1 < order.size();) {
            const std::int32_t row = tokens[order[last + 1]]->iRow;
            std::size_t to = last + 2;
            while (to < order.size() && tokens[order[to]]->iRow == row)
                ++to;
            if (!join(last + 1, to, edge, false))
                break;
            last = to - 1;
        }
    }
}

} // namespace ColumnOrder
} // namespace VUD
} // namespace Corvanta
