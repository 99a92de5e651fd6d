// The page's graphic-line lists and the recognition of the tables they
// frame: candidates are rectangles of a top line, a bottom line and two
// borders around selected text; their inner lines are cleaned (floating
// pieces, unanchored ends, doubled rules) before the grid of row and column
// boundaries is built.

#include "converter/Document.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvanta {
namespace VUD {

namespace {

// v rounded as the boundaries are: add 0.5 and truncate.
int Rounded(double v)
{
    return TruncToIntRange(v + 0.5);
}

bool Between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

std::size_t Used(std::int32_t count, std::size_t size)
{
    return count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), size);
}

double LineLength(const VGHorLine& l)
{
    return l.X2 - l.X1;
}

double LineLength(const VGVertLine& l)
{
    return l.Y2 - l.Y1;
}

// Guard against a cleaning loop that fails to settle on hostile input: each
// pass removes or adds a line, so a bound well above the lines' count is
// never reached by a sound candidate.
constexpr long kCleaningSteps = 200000;

// One candidate table while it is cleaned.
struct Candidate {
    std::vector<VGHorLine> hor;
    std::vector<VGVertLine> vert;
};

// Removes the synthetic vertical lines made for horizontal line m and
// renumbers those of later lines, whose index falls by one.
void DropSyntheticFor(Candidate& c, int m)
{
    c.vert.erase(std::remove_if(c.vert.begin(), c.vert.end(), [m](const VGVertLine& v) { return v.Source == -m; }),
                 c.vert.end());
    for (VGVertLine& v : c.vert)
        if (v.Source < -m)
            v.Source += 1;
}

// Floating-line removal (extended cleaning): one pass over the inner
// horizontal lines; true when something was removed.
bool RemoveFloatingLines(Candidate& c)
{
    std::vector<VGHorLine>& hor = c.hor;
    std::vector<VGVertLine>& vert = c.vert;
    for (std::size_t j = 1; j + 1 < hor.size(); ++j) {
        const VGHorLine h = hor[j];
        const double a = VGAnchorTolerance(LineLength(h));
        bool anchored = false;
        for (const VGVertLine& v : vert) {
            const double t = 3 * std::min(a, VGAnchorTolerance(LineLength(v)));
            if ((std::fabs(h.X1 - v.X) < t || std::fabs(h.X2 - v.X) < t) && v.Y1 + t < h.Y && h.Y < v.Y2 - t) {
                anchored = true;
                break;
            }
        }
        if (anchored)
            continue;
        double left = h.X1 - 2 * a, right = h.X2 + 2 * a, top = h.Y - 2 * a, bottom = h.Y + 2 * a;
        bool leave = false;
        for (std::size_t round = 0; round <= vert.size() + hor.size(); ++round) {
            bool touched = false;
            for (const VGVertLine& v : vert) {
                if (Between(v.X, left, right) && (Between(top, v.Y1, v.Y2) || Between(bottom, v.Y1, v.Y2))) {
                    const double band = VGBandTolerance(LineLength(v));
                    bottom = std::max(bottom, v.Y2 + band);
                    top = std::min(top, v.Y1 - band);
                    touched = true;
                }
            }
            if (!touched)
                break;
            if (top < hor.front().Y + 3 * a || bottom > hor.back().Y - 3 * a || left < vert.front().X + 3 * a ||
                right > vert.back().X - 3 * a) {
                leave = true;
                break;
            }
            bool widened = false;
            for (std::size_t k = 1; k + 1 < hor.size(); ++k) {
                const VGHorLine& kl = hor[k];
                if (k == j)
                    continue;
                if ((Between(left, kl.X1, kl.X2) || Between(right, kl.X1, kl.X2)) &&
                    Between(kl.Y, top - 2 * a, bottom + 2 * a)) {
                    left = std::min(left, kl.X1 - 2 * a);
                    right = std::max(right, kl.X2 + 2 * a);
                    widened = true;
                    break;
                }
            }
            if (!widened)
                break;
        }
        if (leave)
            continue;
        const bool h1 = Page::bDeleteHorLinesInsideRect(hor, left, right, top, bottom);
        const bool v1 = Page::bDeleteVertLinesInsideRect(vert, left, right, top, bottom);
        if (h1 || v1)
            return true;
    }
    return false;
}

// Snaps the left (toLeft) or right end of inner line j onto a vertical line
// that spans its row, or onto the facing end of a neighbouring piece of the
// same row. True when the end was snapped.
bool SnapEnd(Candidate& c, std::size_t j, bool toLeft)
{
    VGHorLine& h = c.hor[j];
    const double end = toLeft ? h.X1 : h.X2;
    const std::vector<VGVertLine>& vert = c.vert;
    for (std::size_t vi = 0; vi < vert.size(); ++vi) {
        const VGVertLine& v = vert[vi];
        if (!(std::fabs(end - v.X) <= 3 && (std::fabs(h.Y - v.Y1) <= 3 || std::fabs(h.Y - v.Y2) <= 3)))
            continue;
        // Search from v outwards for a line that crosses the row.
        for (long ui = static_cast<long>(vi); ui >= 0 && ui < static_cast<long>(vert.size()); ui += toLeft ? -1 : 1) {
            const VGVertLine& u = vert[static_cast<std::size_t>(ui)];
            if (u.Y1 + 3 < h.Y && h.Y < u.Y2 - 3) {
                (toLeft ? h.X1 : h.X2) = u.X;
                return true;
            }
            if (c.hor.size() >= 3 && (std::fabs(u.Y1 - h.Y) <= 3 || std::fabs(u.Y2 - h.Y) <= 3)) {
                for (std::size_t k = 1; k + 1 < c.hor.size(); ++k) {
                    const VGHorLine& kl = c.hor[k];
                    if (k == j || std::fabs(kl.Y - h.Y) > 3)
                        continue;
                    if (std::fabs((toLeft ? kl.X2 : kl.X1) - u.X) <= 3) {
                        (toLeft ? h.X1 : h.X2) = toLeft ? kl.X2 : kl.X1;
                        return true;
                    }
                }
            }
        }
        return false;
    }
    return false;
}

bool EndAnchored(const std::vector<VGVertLine>& vert, double x, double y)
{
    for (const VGVertLine& v : vert)
        if (std::fabs(x - v.X) < 3 && v.Y1 + 3 < y && y < v.Y2 - 3)
            return true;
    return false;
}

// Tries a synthetic vertical line at the left end of inner line j, between
// the nearest lines above and below that pass over that x. True when added.
bool AddSyntheticLine(Candidate& c, std::size_t j, const Token* tokens)
{
    const VGHorLine& h = c.hor[j];
    const double x = h.X1;
    const VGHorLine* above = nullptr;
    const VGHorLine* below = nullptr;
    for (const VGHorLine& k : c.hor) {
        if (!(k.X1 + 3 < x && x < k.X2 - 3))
            continue;
        if (k.Y <= h.Y - 3 && (!above || k.Y > above->Y))
            above = &k;
        if (k.Y >= h.Y + 3 && (!below || k.Y < below->Y))
            below = &k;
    }
    if (!above || !below)
        return false;
    VGVertLine line;
    line.Y1 = above->Y;
    line.Y2 = below->Y;
    line.X = x;
    line.Source = -static_cast<std::int32_t>(j);
    line.Colour = 0;
    for (const Token* t = tokens; t; t = t->pNext) {
        const double middle = (static_cast<double>(t->fYTop) + t->fYBottom) / 2;
        if (Between(middle, line.Y1, line.Y2) && t->fXMin + 1 < x && x < t->fXMax - 1)
            return false;
    }
    std::vector<VGVertLine>& vert = c.vert;
    std::size_t at = vert.size() - 1;
    for (std::size_t k = 1; k + 1 < vert.size(); ++k) {
        const VGVertLine& v = vert[k];
        if (v.X < x - 4)
            continue;
        const bool overlap =
            Between(v.Y1, line.Y1, line.Y2) || Between(v.Y2, line.Y1, line.Y2) || Between(line.Y1, v.Y1, v.Y2);
        if (std::fabs(v.X - x) <= 4 && overlap)
            return false;
        if (v.X > x + 3 || v.Y1 > line.Y1 + 3) {
            at = k;
            break;
        }
    }
    vert.insert(vert.begin() + static_cast<std::ptrdiff_t>(at), line);
    return true;
}

// Step over the inner horizontal lines; true when the candidate changed
// (the caller repeats until nothing changes).
bool RefineHorizontal(Candidate& c, bool extended, const Token* tokens, long& budget)
{
    bool changed = false;
    for (std::size_t j = 1; j + 1 < c.hor.size() && budget > 0; ++j, --budget) {
        VGHorLine& h = c.hor[j];
        bool left = EndAnchored(c.vert, h.X1, h.Y);
        bool right = EndAnchored(c.vert, h.X2, h.Y);
        if (extended) {
            const double x1 = h.X1, x2 = h.X2;
            if (!left && SnapEnd(c, j, true))
                left = true;
            if (!right && SnapEnd(c, j, false))
                right = true;
            if (h.X1 != x1 || h.X2 != x2)
                changed = true;
        }
        if (left && right)
            continue;
        if (extended && !left && AddSyntheticLine(c, j, tokens)) {
            changed = true;
            j = 0;
            continue;
        }
        DropSyntheticFor(c, static_cast<int>(j));
        c.hor.erase(c.hor.begin() + static_cast<std::ptrdiff_t>(j));
        changed = true;
        j = 0;
    }
    return changed;
}

bool EndOnLine(const std::vector<VGHorLine>& hor, double y, double x, bool extended)
{
    for (const VGHorLine& k : hor) {
        if (std::fabs(y - k.Y) < 3 && k.X1 + 3 < x && x < k.X2 - 3)
            return true;
        if (extended && std::fabs(y - k.Y) < 1.5 && (std::fabs(x - k.X1) <= 3 || std::fabs(x - k.X2) <= 3))
            return true;
    }
    return false;
}

// Removes the first inner vertical line with an unanchored end (and, for a
// synthetic one, the horizontal line it was made for); true when one went.
bool RefineVertical(Candidate& c, bool extended)
{
    for (std::size_t k = 1; k + 1 < c.vert.size(); ++k) {
        const VGVertLine v = c.vert[k];
        if (EndOnLine(c.hor, v.Y1, v.X, extended) && EndOnLine(c.hor, v.Y2, v.X, extended))
            continue;
        c.vert.erase(c.vert.begin() + static_cast<std::ptrdiff_t>(k));
        if (v.Source < 0) {
            const int m = -v.Source;
            DropSyntheticFor(c, m);
            if (m > 0 && static_cast<std::size_t>(m) + 1 < c.hor.size())
                c.hor.erase(c.hor.begin() + m);
        }
        return true;
    }
    return false;
}

// Doubled rules: the first pair of doubled inner horizontal lines loses its
// shorter line, and the search goes on until no pair is left. A pair's
// verdict depends on its two lines alone, so the search resumes where it
// found the last pair instead of starting again.
void MergeDoubledHorizontal(std::vector<VGHorLine>& hor)
{
    std::size_t i = 1, k = 2;
    while (i + 1 < hor.size()) {
        if (k + 1 >= hor.size()) {
            ++i;
            k = i + 1;
            continue;
        }
        const VGHorLine& a = hor[i];
        const VGHorLine& b = hor[k];
        const double d = std::fabs(a.Y - b.Y);
        const bool overlap = a.X1 + 1 <= b.X2 && b.X1 + 1 <= a.X2;
        if (!(d < 5 && (d >= 2 || overlap))) {
            ++k;
            continue;
        }
        if (LineLength(b) <= LineLength(a)) {
            hor.erase(hor.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            hor.erase(hor.begin() + static_cast<std::ptrdiff_t>(i));
            k = i + 1;
        }
    }
}

void MergeDoubledVertical(std::vector<VGVertLine>& vert)
{
    std::size_t i = 0, k = 1;
    // Both borders alone never merge away: the table keeps two lines.
    while (i < vert.size() && vert.size() > 2) {
        if (k >= vert.size()) {
            ++i;
            k = i + 1;
            continue;
        }
        const VGVertLine& a = vert[i];
        const VGVertLine& b = vert[k];
        const double d = std::fabs(a.X - b.X);
        const bool overlap = a.Y1 + 1 <= b.Y2 && b.Y1 + 1 <= a.Y2;
        if (!(d < 3 && (d >= 2 || overlap))) {
            ++k;
            continue;
        }
        if ((LineLength(b) > LineLength(a) && i != 0) || k + 1 == vert.size()) {
            vert.erase(vert.begin() + static_cast<std::ptrdiff_t>(i));
            k = i + 1;
        } else {
            vert.erase(vert.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

// Row (or column) boundaries of sorted lines: pos gives a line's position,
// order its position along the rule; lines of one rule are put in order.
template <typename Line, typename Pos, typename Order>
void BuildBounds(std::vector<Line>& lines, std::vector<std::int32_t>& bounds, std::vector<std::int32_t>& lineBound,
                 Pos pos, Order order)
{
    bounds.clear();
    lineBound.assign(lines.size(), 0);
    const int last = Rounded(pos(lines.back()));
    bounds.push_back(Rounded(pos(lines.front())));
    for (std::size_t p = 1; p + 1 < lines.size(); ++p) {
        const int r = Rounded(pos(lines[p]));
        const int boundary = bounds.back();
        if (static_cast<long long>(r) < static_cast<long long>(boundary) + 3) {
            lineBound[p] = static_cast<std::int32_t>(bounds.size() - 1);
            // Lines of one rule by their start.
            std::size_t q = p;
            while (q > 1 && std::llabs(static_cast<long long>(Rounded(pos(lines[q - 1]))) - boundary) <= 2 &&
                   order(lines[q - 1]) > order(lines[q])) {
                std::swap(lines[q - 1], lines[q]);
                std::swap(lineBound[q - 1], lineBound[q]);
                --q;
            }
            continue;
        }
        if (std::llabs(static_cast<long long>(r) - last) > 2)
            bounds.push_back(r);
        lineBound[p] = static_cast<std::int32_t>(bounds.size() - 1);
    }
    bounds.push_back(last);
    lineBound.back() = static_cast<std::int32_t>(bounds.size() - 1);
}

// A table's rows parted where a shaded band ends inside a ruled row: a
// filled rectangle within the table whose top or bottom edge runs between
// lines of text inside the rectangle's width, with no rule there, adds an
// undrawn row line along that edge (a heading shaded in the same ruled row
// as the first item). `centres` are the centres of the page's text tokens.
void SplitRowsAtFills(Candidate& c, const ShapeRecords& fills, const std::vector<std::pair<int, int>>& centres)
{
    if (c.hor.size() < 2 || c.vert.size() < 2)
        return;
    const double top = c.hor.front().Y, bottom = c.hor.back().Y;
    const double left = c.vert.front().X, right = c.vert.back().X;
    std::vector<VGHorLine> added;
    for (const Shape& s : fills) {
        const double x1 = std::min(s.iX1, s.iX2), x2 = std::max(s.iX1, s.iX2);
        const double y1 = std::min(s.iY1, s.iY2), y2 = std::max(s.iY1, s.iY2);
        if (x1 < left - 2 || x2 > right + 2 || y1 < top - 2 || y2 > bottom + 2)
            continue;
        for (const double y : {y1, y2}) {
            // The rules above and below the edge across the band's width.
            double above = top, below = bottom;
            bool ruled = false;
            for (const VGHorLine& h : c.hor) {
                if (std::min(h.X1, h.X2) > x2 - 2 || std::max(h.X1, h.X2) < x1 + 2)
                    continue;
                if (std::fabs(h.Y - y) < 3)
                    ruled = true;
                else if (h.Y < y)
                    above = std::max(above, h.Y);
                else
                    below = std::min(below, h.Y);
            }
            if (ruled || std::any_of(added.begin(), added.end(), [&](const VGHorLine& a) {
                    return std::fabs(a.Y - y) < 3 && a.X1 < x2 && x1 < a.X2;
                }))
                continue;
            const auto textBetween = [&](double from, double to) {
                return std::any_of(centres.begin(), centres.end(), [&](const std::pair<int, int>& m) {
                    return x1 < m.first && m.first < x2 && from < m.second && m.second < to;
                });
            };
            if (!textBetween(above, y) || !textBetween(y, below))
                continue;
            VGHorLine line;
            line.X1 = x1;
            line.X2 = x2;
            line.Y = y;
            line.Source = -1;
            line.Colour = c.hor.front().Colour;
            added.push_back(line);
        }
    }
    for (const VGHorLine& line : added) {
        // After the lines above it (never before the top line, never after
        // the bottom one); the lines made for later rows move down by one.
        std::size_t at = 1;
        while (at + 1 < c.hor.size() && c.hor[at].Y <= line.Y)
            ++at;
        c.hor.insert(c.hor.begin() + static_cast<std::ptrdiff_t>(at), line);
        for (VGVertLine& v : c.vert)
            if (v.Source < 0 && -v.Source >= static_cast<std::int32_t>(at))
                v.Source -= 1;
    }
}

// Whether T lies in, or crosses, a table recognised before.
bool InTable(const VGTable& table, const VGHorLine& t)
{
    if (table.VertLines.empty())
        return false;
    const VGVertLine& f = table.VertLines.front();
    const VGVertLine& g =
        table.ColumnCount < table.VertLines.size() ? table.VertLines[table.ColumnCount] : table.VertLines.back();
    const long long left = TruncToIntRange(f.X) - 1LL, top = TruncToIntRange(f.Y1) - 1LL;
    const long long right = TruncToIntRange(g.X) + 1LL, bottom = TruncToIntRange(f.Y2) + 1LL;
    const long long y = TruncToIntRange(t.Y);
    auto inside = [&](long long x) { return left <= x && x <= right && top <= y && y <= bottom; };
    if (inside(TruncToIntRange(t.X1)) || inside(TruncToIntRange(t.X2)))
        return true;
    return Between(t.Y, f.Y1 - 1, f.Y2 + 1) && std::min(t.X1, t.X2) < f.X + 1 && std::max(t.X1, t.X2) > g.X - 1;
}

} // namespace

void Page::SortVectHorLines()
{
    const std::size_t n = Used(VGHorLineCount, VGHorLines.size());
    std::stable_sort(VGHorLines.begin(), VGHorLines.begin() + static_cast<std::ptrdiff_t>(n),
                     [](const VGHorLine& a, const VGHorLine& b) {
                         const int ya = TruncToIntRange(a.Y), yb = TruncToIntRange(b.Y);
                         return ya != yb ? ya < yb : TruncToIntRange(a.X1) < TruncToIntRange(b.X1);
                     });
}

void Page::SortVectVertLines()
{
    const std::size_t n = Used(VGVertLineCount, VGVertLines.size());
    std::stable_sort(VGVertLines.begin(), VGVertLines.begin() + static_cast<std::ptrdiff_t>(n),
                     [](const VGVertLine& a, const VGVertLine& b) {
                         const int xa = TruncToIntRange(a.X), xb = TruncToIntRange(b.X);
                         return xa != xb ? xa < xb : TruncToIntRange(a.Y1) < TruncToIntRange(b.Y1);
                     });
}

const VGHorLine* Page::GetVGHorLine(unsigned long i) const
{
    return i < Used(VGHorLineCount, VGHorLines.size()) ? &VGHorLines[i] : nullptr;
}

const VGVertLine* Page::GetVGVertLine(unsigned long i) const
{
    return i < Used(VGVertLineCount, VGVertLines.size()) ? &VGVertLines[i] : nullptr;
}

int Page::VGVertLineNumAtPoints(float x, float ya, float yb) const
{
    const std::size_t n = Used(VGVertLineCount, VGVertLines.size());
    const float top = std::min(ya, yb), bottom = std::max(ya, yb);
    for (std::size_t i = 0; i < n; ++i) {
        const VGVertLine& v = VGVertLines[i];
        const double t = VGEndTolerance(LineLength(v));
        const float y1 = static_cast<float>(v.Y1), y2 = static_cast<float>(v.Y2);
        if (std::fabs(v.X - x) <= t && t > std::fabs(std::min(y1, y2) - top) &&
            t > std::fabs(std::max(y1, y2) - bottom))
            return static_cast<int>(i);
    }
    return -1;
}

void Page::AddTableHLn(std::vector<VGHorLine>& lines, int i) const
{
    const VGHorLine* line = GetVGHorLine(static_cast<unsigned long>(i));
    if (i < 0 || !line)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, i);
    lines.push_back(*line);
    lines.back().Source = i;
}

void Page::AddTableVLn(std::vector<VGVertLine>& lines, int i) const
{
    const VGVertLine* line = GetVGVertLine(static_cast<unsigned long>(i));
    if (i < 0 || !line)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, i);
    lines.push_back(*line);
    lines.back().Source = i;
}

bool Page::bDeleteHorLinesInsideRect(std::vector<VGHorLine>& lines, double xa, double xb, double ya, double yb)
{
    bool removed = false;
    for (std::size_t k = lines.size() < 2 ? 0 : lines.size() - 2; k >= 1; --k) {
        const VGHorLine& l = lines[k];
        if (Between((l.X1 + l.X2) / 2, xa, xb) && Between(l.Y, ya, yb)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
            removed = true;
        }
    }
    return removed;
}

bool Page::bDeleteVertLinesInsideRect(std::vector<VGVertLine>& lines, double xa, double xb, double ya, double yb)
{
    bool removed = false;
    for (std::size_t k = lines.size() < 2 ? 0 : lines.size() - 2; k >= 1; --k) {
        const VGVertLine& l = lines[k];
        if (Between((l.Y1 + l.Y2) / 2, ya, yb) && Between(l.X, xa, xb)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
            removed = true;
        }
    }
    return removed;
}

void Page::RecognizeVgrTables()
{
    SortVectHorLines();
    SortVectVertLines();
    std::vector<VGTable>().swap(VGTables);
    const Options& options = OwnerDocument->ConvOptions;
    const float minLength = static_cast<float>(options.GetMSWordTableHLnLenMin());
    const bool extended = options.GetMSWordTablesExtended();
    const std::size_t hc = Used(VGHorLineCount, VGHorLines.size());
    const std::size_t vc = Used(VGVertLineCount, VGVertLines.size());
    if (hc < 2 || vc < 2)
        return;
    const Tokenizer* tokenizer = PageTokenizer.get();
    // Centres of the selected text tokens, in whole units.
    std::vector<std::pair<int, int>> centres;
    if (tokenizer)
        for (const Token* token = tokenizer->pFirst; token; token = token->pNext)
            if (token->bActive && token->iType == Token::Text)
                centres.emplace_back(TruncToIntRange((static_cast<double>(token->fXMin) + token->fXMax) / 2),
                                     TruncToIntRange((static_cast<double>(token->fYTop) + token->fYBottom) / 2));

    for (std::size_t ti = 0; ti < hc; ++ti) {
        const VGHorLine& t = VGHorLines[ti];
        const float tMin = static_cast<float>(std::min(t.X1, t.X2));
        const float tMax = static_cast<float>(std::max(t.X1, t.X2));
        if (static_cast<float>(t.X2) - static_cast<float>(t.X1) < minLength)
            continue;
        if (std::any_of(VGTables.begin(), VGTables.end(), [&t](const VGTable& table) { return InTable(table, t); }))
            continue;
        for (std::size_t bi = hc - 1; bi > ti; --bi) {
            const VGHorLine& b = VGHorLines[bi];
            const double tol = VGEndTolerance(LineLength(b));
            const float bMin = static_cast<float>(std::min(b.X1, b.X2));
            const float bMax = static_cast<float>(std::max(b.X1, b.X2));
            if (!(tol > std::fabs(tMin - bMin) && tol > std::fabs(tMax - bMax) && b.Y - t.Y >= 5))
                continue;
            const int li = VGVertLineNumAtPoints(tMin, static_cast<float>(t.Y), static_cast<float>(b.Y));
            const int ri = VGVertLineNumAtPoints(tMax, static_cast<float>(t.Y), static_cast<float>(b.Y));
            if (li < 0 || ri < 0)
                continue;

            // The candidate needs selected text inside; the test depends only
            // on its frame, which the cleaning never changes, so it comes
            // first and spares the cleaning of frames around no text.
            const VGVertLine& l = VGVertLines[static_cast<std::size_t>(li)];
            const VGVertLine& r = VGVertLines[static_cast<std::size_t>(ri)];
            if (!tokenizer || !tokenizer->bUseMSWordTable(tokenizer->pFirst, &l, &t))
                continue;
            if (std::none_of(centres.begin(), centres.end(), [&](const std::pair<int, int>& m) {
                    return t.Y < m.second && m.second < b.Y && l.X < m.first && m.first < r.X;
                }))
                continue;

            Candidate c;
            AddTableHLn(c.hor, static_cast<int>(ti));
            for (std::size_t k = 1; k + 1 < hc; ++k) {
                const VGHorLine& h = VGHorLines[k];
                if (h.Y < t.Y + 3)
                    continue;
                if (h.Y > b.Y - 3)
                    break;
                if (std::min(h.X1, h.X2) >= tMin - 2 && std::max(h.X1, h.X2) <= tMax + 2)
                    AddTableHLn(c.hor, static_cast<int>(k));
            }
            AddTableHLn(c.hor, static_cast<int>(bi));
            AddTableVLn(c.vert, li);
            for (std::size_t k = 1; k + 1 < vc; ++k) {
                if (k == static_cast<std::size_t>(li) || k == static_cast<std::size_t>(ri))
                    continue;
                const VGVertLine& v = VGVertLines[k];
                if (v.X < l.X - 3)
                    continue;
                if (v.X > r.X + 3)
                    break;
                const double vt = VGEndTolerance(LineLength(v));
                if (std::min(v.Y1, v.Y2) >= t.Y - vt && std::max(v.Y1, v.Y2) <= b.Y + vt)
                    AddTableVLn(c.vert, static_cast<int>(k));
            }
            AddTableVLn(c.vert, ri);

            // Cleaning.
            bool dropped = false;
            for (long guard = 0;; ++guard) {
                if ((c.hor.size() <= 2 && c.vert.size() < 3) || guard > kCleaningSteps) {
                    dropped = true;
                    break;
                }
                if (!extended || c.hor.size() < 3 || !RemoveFloatingLines(c))
                    break;
            }
            if (dropped)
                continue;

            // Refinement: unanchored ends, then unanchored inner verticals,
            // until a whole pass changes nothing.
            for (long budget = kCleaningSteps; budget > 0; --budget) {
                bool changed = RefineHorizontal(c, extended, tokenizer->pFirst, budget);
                if (RefineVertical(c, extended))
                    changed = true;
                if (!changed)
                    break;
            }

            // Doubled rules.
            MergeDoubledHorizontal(c.hor);
            MergeDoubledVertical(c.vert);

            if (c.hor.size() < 4 && c.vert.size() < 4)
                continue;
            if (PathShapes)
                SplitRowsAtFills(c, *PathShapes, centres);
            if (VGTables.size() % 10 == 0)
                VGTables.reserve(VGTables.size() + 10);
            VGTables.emplace_back();
            VGTable& table = VGTables.back();
            BuildBounds(
                c.hor, table.RowBounds, table.HorLineRow, [](const VGHorLine& h) { return h.Y; },
                [](const VGHorLine& h) { return h.X1; });
            BuildBounds(
                c.vert, table.ColumnBounds, table.VertLineColumn, [](const VGVertLine& v) { return v.X; },
                [](const VGVertLine& v) { return v.Y1; });
            table.RowCount = static_cast<std::uint32_t>(table.RowBounds.size() - 1);
            table.ColumnCount = static_cast<std::uint32_t>(table.ColumnBounds.size() - 1);
            table.HorLines = std::move(c.hor);
            table.VertLines = std::move(c.vert);
            table.LastHorLine = static_cast<std::int32_t>(table.HorLines.size()) - 1;
            table.LastVertLine = static_cast<std::int32_t>(table.VertLines.size()) - 1;
        }
    }
}

} // namespace VUD
} // namespace Corvanta
