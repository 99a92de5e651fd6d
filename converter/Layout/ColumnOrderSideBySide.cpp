// Gutters down a page: the two parts of the same lines either side of one
// (a listing and its comments), letters and outdented entries of an index
// hanging into it, and two pages printed side by side on one sheet, which
// read one page after the other.

#include "converter/Layout/ColumnOrderParts.h"

namespace Corvanta {
namespace VUD {
namespace ColumnOrder {

// Whether rows [from, to) of `rows` hold, left and right of the gutter
// `minGutter` wide before `margin`, the two parts of the same lines
// (ColPar::PartsOfOneLine): a listing's code and its comments, the names
// of a synopsis and their arguments.
bool PartsOfOneLine(const std::vector<Token*>& tokens, const std::vector<TextRow>& rows, float margin, float minGutter,
                    std::size_t from, std::size_t to)
{
    std::vector<ColPar::RowParts> parts;
    for (std::size_t r = from; r < to; ++r) {
        ColPar::RowParts row;
        for (const std::size_t k : rows[r].tokens)
            ColPar::AddToRowParts(row, *tokens[k], tokens[k]->fXMax <= margin - minGutter);
        if (row.left || row.right)
            parts.push_back(row);
    }
    return ColPar::PartsOfOneLine(parts);
}

// Two pages printed side by side on one sheet (a listing printed two-up):
// in a band of the page, two columns of monospaced lines, one each side of
// the page's middle, with an empty gutter between them through the whole
// band. The two pages' lines share rows, but a line of one page beside a
// line of the other is no row of a table, and each page reads down on its
// own. What tells them from a table of two or more columns:
// - the characters of both columns are set at one pitch, and the lines of
//   each start on its character grid (at its left margin or indented from
//   it by whole characters);
// - the gutter is the only space that runs down the band (a table has one
//   between each two of its columns, and the lines of a listing cover every
//   other place of its width in some row);
// - both columns are wide (a listing's lines run for 30 characters and
//   more), each at least twice as wide as the gutter, and long (ten lines
//   or more each).
// Tried where the column scan finds no band of text columns (a page it
// reads column by column keeps its order).
// `sideOf` gets, for each token, 1 on the left page and 2 on the right one,
// 0 above the band and 3 below it; -1 for a token of no row (no text).
bool FindSideBySidePages(const std::vector<Token*>& tokens, float middle, std::vector<std::int32_t>& sideOf)
{
    // The advances from one drawn character to the next.
    const auto pitchesOf = [&](const std::vector<std::size_t>& ks) {
        std::vector<float> pitches;
        for (const std::size_t k : ks) {
            const Token* t = tokens[k];
            if (t->vCharX.size() != t->sText.size())
                continue;
            for (std::size_t i = 0; i + 1 < t->sText.size(); ++i)
                if (t->sText[i] != u' ' && t->sText[i + 1] != u' ' && t->vCharX[i + 1] > t->vCharX[i])
                    pitches.push_back(t->vCharX[i + 1] - t->vCharX[i]);
        }
        return pitches;
    };

    using Row = TextRow;
    std::map<std::int32_t, Row> byRow;
    std::vector<std::size_t> text;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token* t = tokens[k];
        if (!IsActiveText(t) || t->bSetAside || t->iRotation != 0 || t->iRow < 0 || t->sText.empty())
            continue;
        text.push_back(k);
        const auto entry = byRow.emplace(t->iRow, Row{t->fYTop, t->fYBottom, {}});
        entry.first->second.top = std::min(entry.first->second.top, t->fYTop);
        entry.first->second.bottom = std::max(entry.first->second.bottom, t->fYBottom);
        entry.first->second.tokens.push_back(k);
    }
    std::vector<float> all = pitchesOf(text);
    if (byRow.size() < kSideBySideLines || all.size() < kLeastPitches)
        return false;
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), all.end());
    const float pitch = all[all.size() / 2];
    if (!(pitch > 0.0f))
        return false;
    const float tolerance = pitch / kPitchTolerance;
    const float minGutter = pitch / kGutterOfPitch;

    std::vector<Row> rows;
    for (auto& entry : byRow) {
        std::sort(entry.second.tokens.begin(), entry.second.tokens.end(),
                  [&](std::size_t a, std::size_t b) { return tokens[a]->fXMin < tokens[b]->fXMin; });
        rows.push_back(entry.second);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.top < b.top; });

    // The right page's margin: of the left edges at or right of the page's
    // middle at which a row starts a token after a space, the one that
    // leaves the gutter before it empty through a run of rows (the band)
    // with the most lines on its shorter side.
    const GutterBand band =
        FindGutterBand(tokens, rows, middle, 1, tolerance, minGutter, 0.0f,
                       [&](float margin, std::size_t from, std::size_t to, std::size_t, std::size_t, std::size_t) {
                           return !PartsOfOneLine(tokens, rows, margin, minGutter, from, to);
                       });
    const float margin = band.margin;
    const std::size_t bandFirst = band.first, bandEnd = band.end, bandLines = band.lines;
    const auto leftOfGutter = [&](const Token* t) { return t->fXMax <= margin - minGutter; };
    if (bandLines < kSideBySideLines)
        return false;

    // Each page of the band: the left edges of its lines, its extent, the
    // spans its tokens cover and its tokens.
    struct Side {
        std::vector<float> firsts;
        float left = 0.0f;
        float right = 0.0f;
        std::vector<std::tuple<float, float, std::size_t>> spans;
        std::vector<std::size_t> tokens;
        std::vector<std::vector<std::size_t>> lines;
    };
    Side sides[2];
    for (std::size_t r = bandFirst; r < bandEnd; ++r)
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[s];
            bool first = true;
            std::vector<std::size_t> line;
            for (const std::size_t k : rows[r].tokens) {
                const Token* t = tokens[k];
                if ((s == 0) != leftOfGutter(t))
                    continue;
                if (side.tokens.empty()) {
                    side.left = t->fXMin;
                    side.right = t->fXMax;
                }
                if (first)
                    side.firsts.push_back(t->fXMin);
                first = false;
                side.left = std::min(side.left, t->fXMin);
                side.right = std::max(side.right, t->fXMax);
                side.spans.emplace_back(t->fXMin, t->fXMax, r);
                side.tokens.push_back(k);
                line.push_back(k);
            }
            if (!line.empty())
                side.lines.push_back(std::move(line));
        }
    const float gutter = margin - sides[0].right;
    bool found = sides[0].right <= middle + tolerance;
    for (const Side& side : sides) {
        // Lines off the character grid of the column's margin (where most
        // of them start), and spaces down the column with three lines or
        // more each side (a page number beside a heading is no column) and
        // eight characters or more before them (nor are the line numbers
        // before a listing's lines).
        float origin = side.left;
        std::size_t most = 0;
        for (const float x : side.firsts) {
            const std::size_t at = static_cast<std::size_t>(std::count_if(
                side.firsts.begin(), side.firsts.end(), [&](float y) { return std::abs(y - x) <= tolerance; }));
            if (at > most) {
                most = at;
                origin = x;
            }
        }
        const std::size_t offGrid =
            static_cast<std::size_t>(std::count_if(side.firsts.begin(), side.firsts.end(), [&](float x) {
                const float chars = (x - origin) / pitch;
                return std::abs(chars - std::round(chars)) * pitch > tolerance;
            }));
        auto spans = side.spans;
        std::sort(spans.begin(), spans.end());
        std::size_t spaces = 0;
        ScanGapsBetweenRows(spans, minGutter, [&](std::size_t, float covered) {
            if (covered - side.left >= kNarrowColumn * pitch)
                ++spaces;
            return false;
        });
        // Lines set at the pitch: nine in ten of their advances (five or
        // more) are one pitch.
        std::size_t measured = 0, even = 0;
        for (const std::vector<std::size_t>& line : side.lines) {
            const std::vector<float> pitches = pitchesOf(line);
            if (pitches.size() < kLeastLinePitches)
                continue;
            ++measured;
            const std::size_t at = static_cast<std::size_t>(std::count_if(
                pitches.begin(), pitches.end(), [&](float p) { return std::abs(p - pitch) <= pitch / kOnePitch; }));
            even += kTenths * at >= kEvenPitchTenths * pitches.size();
        }
        const float width = side.right - side.left;
        found = found && side.firsts.size() >= kSideBySideLines && kTenths * offGrid <= side.firsts.size() &&
                spaces == 0 && width >= kSideBySideWidth * pitch && width >= kPageGutters * gutter &&
                kHalf * measured >= kSideBySideLines && kHalf * even >= measured;
    }
    if (!found)
        return false;

    // A sheet of four pages, two above two: where both sides start a page
    // again on one row inside the band (a header in a larger size than the
    // band's lines, after a space of two lines or more, with ten lines or
    // more of the band above and below it), the upper two pages read before
    // the lower two.
    std::vector<float> heights, sizes;
    for (std::size_t r = bandFirst; r < bandEnd; ++r) {
        heights.push_back(rows[r].bottom - rows[r].top);
        for (const std::size_t k : rows[r].tokens)
            sizes.push_back(static_cast<float>(tokens[k]->dFontSize));
    }
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
    const float lineHeight = heights[heights.size() / 2];
    const float size = sizes[sizes.size() / 2];
    // The lower right page may be missing (the last sheet of an odd count):
    // then the right side has no line in the ten rows from that row on.
    const auto rightBelow = [&](std::size_t r) {
        for (std::size_t q = r; q < r + kSideBySideLines; ++q)
            if (!leftOfGutter(tokens[rows[q].tokens.back()]))
                return true;
        return false;
    };
    std::size_t split = bandEnd;
    for (std::size_t r = bandFirst + kSideBySideLines; r + kSideBySideLines <= bandEnd && split == bandEnd; ++r) {
        const std::vector<std::size_t>& row = rows[r].tokens;
        const bool headers = leftOfGutter(tokens[row.front()]) &&
                             (!leftOfGutter(tokens[row.back()]) || !rightBelow(r)) &&
                             std::all_of(row.begin(), row.end(),
                                         [&](std::size_t k) { return tokens[k]->dFontSize >= kHeaderSizes * size; });
        if (headers && rows[r].top - rows[r - 1].bottom >= kHeaderGapLines * lineHeight)
            split = r;
    }
    sideOf.assign(tokens.size(), -1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const std::size_t k : rows[r].tokens) {
            const std::int32_t side = leftOfGutter(tokens[k]) ? 1 : 2;
            sideOf[k] = r < bandFirst ? 0 : r < split ? side : r < bandEnd ? side + 2 : (split < bandEnd ? 5 : 3);
        }
    return true;
}

} // namespace ColumnOrder
} // namespace VUD
} // namespace Corvanta
