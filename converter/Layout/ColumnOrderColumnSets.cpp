// Whether the columns of a band the scan found are columns of text to read
// one after the other, not a table: what the page draws in them, text set
// as a grid of boxes, and the band's columns taken together where a table
// stands inside one of them.

#include "converter/Layout/ColumnOrderParts.h"

namespace Corvanta {
namespace VUD {
namespace ColumnOrder {

std::vector<Drawn> DrawnParts(const std::vector<Token*>& tokens, const Page& page)
{
    std::vector<Drawn> drawn;
    for (const Token* t : tokens)
        if (t->bActive && t->iType == Token::Image && t->fYBottom > t->fYTop)
            drawn.push_back({t->fXMin, t->fXMax, t->fYTop, t->fYBottom});
    for (const ImageRect& r : page.ImageRects)
        if (r.iBottom > r.iTop && r.iRight > r.iLeft)
            drawn.push_back({static_cast<float>(r.iLeft), static_cast<float>(r.iRight), static_cast<float>(r.iTop),
                             static_cast<float>(r.iBottom)});
    return drawn;
}

ColumnPictures PicturesInColumns(const std::vector<Drawn>& drawn, const std::vector<ColumnLines>& lines)
{
    ColumnPictures pictures(lines.size());
    for (std::size_t c = 0; c < lines.size(); ++c) {
        if (lines[c].empty())
            continue;
        float left = lines[c].begin()->second.left, right = lines[c].begin()->second.right;
        float top = lines[c].begin()->second.top, bottom = lines[c].begin()->second.bottom;
        for (const auto& entry : lines[c]) {
            left = std::min(left, entry.second.left);
            right = std::max(right, entry.second.right);
            top = std::min(top, entry.second.top);
            bottom = std::max(bottom, entry.second.bottom);
        }
        for (const Drawn& d : drawn)
            if (d.left >= left - kEdgeSlack && d.right <= right + kEdgeSlack && d.top >= top && d.bottom <= bottom)
                pictures[c].emplace_back(d.top, d.bottom);
    }
    return pictures;
}

// Whether a line of a column stands apart from all its other lines across
// the page (a label that the scan took into the column, beside its boxes).
bool StandsApart(const ColumnLines& column, const ColumnLines::value_type& line)
{
    return std::none_of(column.begin(), column.end(), [&](const ColumnLines::value_type& other) {
        return other.first != line.first && other.second.left < line.second.right &&
               line.second.left < other.second.right;
    });
}

// Whether every column holds, in every one of its boxes (the lines whose
// row of boxes is one), two lines or more but fewer than
// `kSideColumnGridLines`, one of them a heading (`IsHeadingLine`).
bool HoldsHeadedBoxes(const std::vector<ColumnLines>& columns, const BoxRows& rows)
{
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (rows.Label(c))
            continue;
        const float columnUsual = UsualHeight(columns[c]);
        std::vector<std::size_t> lines(rows.Rows(), 0);
        std::vector<char> headed(rows.Rows(), 0);
        for (const auto& entry : columns[c]) {
            if (rows.staggered && StandsApart(columns[c], entry))
                continue;
            const std::size_t part = rows.RowOf(c, (entry.second.top + entry.second.bottom) / 2);
            ++lines[part];
            headed[part] = headed[part] || IsHeadingLine(entry.second, columnUsual);
        }
        for (std::size_t part = 0; part < lines.size(); ++part)
            if (lines[part] < kLeastBoxLines || lines[part] >= kSideColumnGridLines || !headed[part])
                return false;
    }
    return true;
}

// The rows of boxes of a band set as a grid of text boxes, each with a
// heading of its own over (or under) its lines, as a slide sets two or
// three boxes a row: spaces across all the band's columns, more than three
// usual line heights high, part the band, and every column holds, in every
// part, two lines or more but fewer than `kSideColumnGridLines`, one of them
// a heading (`IsHeadingLine`). Where the boxes of a row do not stand at one
// height (a slide that staggers them), no space runs across the band: each
// column is parted by its own spaces, more than two of its usual line
// heights high, into as many boxes as every other column, each headed as
// above, and the boxes of one row stand beside one another (each overlaps
// the height of the others' boxes of its row and of no other row). None
// where the band is no such grid (two columns of a page run on across a
// space, and a table's columns hold no heading in each of its parts).
BoxRows BoxRowTops(const std::vector<ColumnLines>& columns)
{
    if (columns.size() < 2)
        return {};
    std::vector<std::pair<float, float>> spans;
    ColumnLines all;
    std::int32_t key = 0;
    for (const ColumnLines& column : columns)
        for (const auto& entry : column) {
            spans.emplace_back(entry.second.top, entry.second.bottom);
            all.emplace(key++, entry.second);
        }
    if (spans.empty())
        return {};
    const float usual = UsualHeight(all);
    std::sort(spans.begin(), spans.end());
    std::vector<float> tops;
    float bottom = spans.front().second;
    for (const auto& span : spans) {
        if (span.first - bottom > kBandPartingGap * usual)
            tops.push_back(span.first);
        bottom = std::max(bottom, span.second);
    }
    if (!tops.empty()) {
        BoxRows rows;
        rows.tops = std::vector<std::vector<float>>(columns.size(), tops);
        return HoldsHeadedBoxes(columns, rows) ? rows : BoxRows{};
    }
    // Staggered boxes: each column's own boxes, with their extents.
    BoxRows rows;
    rows.staggered = true;
    std::vector<std::vector<std::pair<float, float>>> extents;
    std::size_t boxColumns = 0;
    for (const ColumnLines& column : columns) {
        if (column.empty())
            return {};
        std::vector<std::pair<float, float>> lines;
        for (const auto& entry : column)
            if (!StandsApart(column, entry))
                lines.emplace_back(entry.second.top, entry.second.bottom);
        rows.labels.push_back(lines.empty());
        if (lines.empty()) {
            rows.tops.emplace_back();
            extents.emplace_back();
            continue;
        }
        ++boxColumns;
        std::sort(lines.begin(), lines.end());
        const float columnUsual = UsualHeight(column);
        std::vector<float> own;
        std::vector<std::pair<float, float>> boxes = {lines.front()};
        for (const auto& line : lines) {
            if (line.first - boxes.back().second > kBreakGap * columnUsual) {
                own.push_back(line.first);
                boxes.push_back(line);
            }
            boxes.back().second = std::max(boxes.back().second, line.second);
        }
        if (own.empty() || (boxColumns > 1 && own.size() + 1 != rows.Rows()))
            return {};
        rows.tops.push_back(own);
        extents.push_back(boxes);
    }
    if (boxColumns < 2)
        return {};
    const auto overlap = [](const std::pair<float, float>& a, const std::pair<float, float>& b) {
        return a.first < b.second && b.first < a.second;
    };
    for (std::size_t a = 0; a < extents.size(); ++a)
        for (std::size_t b = 0; b < extents.size(); ++b)
            for (std::size_t i = 0; a != b && i < extents[a].size(); ++i)
                for (std::size_t j = 0; j < extents[b].size(); ++j)
                    if (overlap(extents[a][i], extents[b][j]) != (i == j))
                        return {};
    return HoldsHeadedBoxes(columns, rows) ? rows : BoxRows{};
}

// The test of IsTextColumnSet on the lines as they are.
bool IsTextColumnSetAsIs(const std::vector<ColumnLines>& lines, const ColumnPictures& pictures)
{
    if (lines.size() < 2)
        return false;
    bool apart = true;
    bool prose = true;
    for (std::size_t c = 0; c < lines.size(); ++c) {
        const ColumnLines& column = lines[c];
        if (column.size() < kLeastLines)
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
        // The page number that the band took in, far below (or above) the
        // column's other lines, is not part of what fills it.
        const auto alone = [&](const Line& line, const Line& next) {
            return byTop.size() >= kFolioApartLines && line.folio &&
                   std::max(next.top - line.bottom, line.top - next.bottom) > kBreakGap * usual;
        };
        if (alone(byTop.back(), byTop[byTop.size() - 2]))
            byTop.pop_back();
        if (alone(byTop.front(), byTop[1]))
            byTop.erase(byTop.begin());
        // The space of a picture inside the column is no gap in its fill:
        // of a gap, only the parts that no picture covers count.
        std::vector<std::pair<float, float>> shown = c < pictures.size() ? pictures[c] : ColumnPictures::value_type{};
        std::sort(shown.begin(), shown.end());
        float wide = 0.0f;
        for (std::size_t i = 1; i < byTop.size(); ++i) {
            float from = byTop[i - 1].bottom;
            const float to = byTop[i].top;
            for (const auto& picture : shown) {
                if (picture.second <= from || picture.first >= to)
                    continue;
                if (picture.first - from > kBreakGap * usual)
                    wide += picture.first - from;
                from = std::max(from, picture.second);
            }
            if (to - from > kBreakGap * usual)
                wide += to - from;
        }
        float bottom = byTop.front().bottom;
        for (const Line& line : byTop)
            bottom = std::max(bottom, line.bottom);
        if (kBreakParts * wide > bottom - byTop.front().top)
            return false;
        apart = apart && kTenths * paired < kApartTenths * column.size();
        prose = prose && Flows(column);
    }
    return apart || prose;
}

// Whether the lines of a band's columns (`IsTextColumnBand`) run down each
// column; a grid of text boxes (`BoxRowTops`) does where each of its rows
// of boxes does.
bool IsTextColumnSet(const std::vector<ColumnLines>& lines, const ColumnPictures& pictures = {})
{
    if (IsTextColumnSetAsIs(lines, pictures))
        return true;
    const BoxRows rows = BoxRowTops(lines);
    for (std::size_t part = 0; !rows.empty() && part < rows.Rows(); ++part) {
        std::vector<ColumnLines> row;
        for (std::size_t c = 0; c < lines.size(); ++c)
            if (!rows.Label(c))
                row.emplace_back();
        for (std::size_t c = 0, at = 0; c < lines.size(); at += !rows.Label(c), ++c)
            for (const auto& entry : lines[c])
                if (!rows.Label(c) && rows.RowOf(c, (entry.second.top + entry.second.bottom) / 2) == part)
                    row[at].insert(entry);
        if (!IsTextColumnSetAsIs(row, pictures))
            return false;
    }
    return !rows.empty();
}

// Whether the columns of column paragraph `colPar` hold text that runs
// down each column, rather than a table, whose rows are its reading order:
// - every column has at least three lines, and its lines fill it from top
//   to bottom: the gaps between two of its lines that are more than twice
//   its usual line height (the space above a heading) take a quarter of its
//   height at most (justified text with wide word spaces, or a page number
//   beside a heading, can make the scan see a narrow column of a few words
//   far apart beside a full one); a picture or a drawing inside the
//   column (a figure) fills the part of a gap it covers;
// - and the columns flow apart: in every column most lines have no line
//   of another column on their row; or, where the lines stand side by side
//   row for row, every column reads as prose (`ReadsAsProse`), as lines
//   wrapped at the column's edge do, where the cells of a table are as
//   wide as their text, or as the entries of an index (`ReadsAsIndex`).
// Where the columns fail as they are, a column that does not read as prose
// and stands row for row with its neighbour (seven in ten of the lines of
// the shorter one share a row with a line of the other) is a column of a
// table inside one column of the page, such as commands beside what they
// do: the two are tested as one column, which they are in `groupOf` (each
// column's group, counted from 0 from the left), and read row by row.
// A grid of text boxes (`BoxRowTops`) is tested row of boxes by row of
// boxes: the spaces between its rows are no gaps in its columns' fill.
bool IsTextColumnBand(const std::vector<Token*>& tokens, const std::vector<Drawn>& drawn,
                      const std::vector<Place>& places, std::int32_t colPar, std::int32_t columns,
                      std::vector<std::int32_t>& groupOf)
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
        AddToLine(lines[static_cast<std::size_t>(places[k].column - 1)], t->iRow, LineOf(*t));
    }
    if (IsTextColumnSet(lines, PicturesInColumns(drawn, lines)))
        return true;
    bool merged = false;
    std::int32_t group = 0;
    for (std::size_t c = 1; c < n; ++c) {
        const ColumnLines& a = lines[c - 1];
        const ColumnLines& b = lines[c];
        std::size_t shared = 0;
        for (const auto& entry : a)
            shared += b.count(entry.first);
        const bool rowForRow =
            !a.empty() && !b.empty() && kTenths * shared >= kMostTenths * std::min(a.size(), b.size());
        if (rowForRow && (!Flows(a) || !Flows(b)))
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

} // namespace ColumnOrder
} // namespace VUD
} // namespace Corvanta
