// Work on a page's token chain outside the analysis passes: hiding shadow
// tokens, putting the tokens of a row into order and merging those that
// touch, turning drawn underlines and strike-outs into fonts, and appending
// control tokens.

#include "converter/ControlToken.h"
#include "converter/Document.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/NumberRecognition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Corvanta {
namespace VUD {

namespace {

// A walk of the chain stops here, so that a loop of links cannot hang.
constexpr std::size_t kMaxWalk = 50000000;

bool HasText(const Token* t)
{
    return t && t->iType == Token::Text && !t->bEmpty && !t->sText.empty();
}

bool Between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

float Height(const Token& t)
{
    return std::fabs(t.fYBottom - t.fYTop);
}

// How the layer passes below read a token's characters as the cells of a
// row: a character with a box of its own is a cell; a mark drawn without
// one belongs to the cell it is attached to.
class LayerCells {
public:
    explicit LayerCells(Document& document) : fonts(document.OutputFonts) {}

protected:
    static bool Usable(const Token* t)
    {
        return t && t->iType == Token::Text && !t->bEmpty && !t->sText.empty() && t->iRotation == 0 && t->HasInk() &&
               t->vCharX.size() == t->sText.size() && t->vFontIds.size() == t->sText.size();
    }

    double SizeOf(const Token& t, std::size_t m) const
    {
        if (const FontTracker* tracker = fonts.TrackerAt(t.vFontIds[m]))
            return tracker->size;
        return t.dFontSize;
    }

    static float Tolerance(double size) { return static_cast<float>(std::max(0.05 * size, 0.05)); }

    static float Baseline(const Token& t, std::size_t m)
    {
        return t.vCharInk[m].bBaseline ? t.vCharInk[m].fBaseline : t.fYBottom;
    }

    // Where character m of t ends: its glyph's box, or for a character put
    // in without one, where the next character starts.
    static float Right(const Token& t, std::size_t m, float tol)
    {
        const Token::CharInk& ink = t.vCharInk[m];
        if (ink.fRight - ink.fLeft >= tol)
            return ink.fRight;
        const std::size_t next = CharEnd(t.sText, m);
        if (next < t.sText.size())
            return std::max(t.vCharX[m], t.vCharX[next]);
        return std::max(t.vCharX[m], t.fXMaxRaw);
    }

    // Whether character m of t shows nothing of its own width: a mark
    // attached to the character before it, in that character's place.
    static bool IsMark(const Token& t, std::size_t m, float tol)
    {
        const Token::CharInk& ink = t.vCharInk[m];
        if (ink.fRight - ink.fLeft >= tol)
            return false;
        return (m > 0 && std::fabs(t.vCharX[m] - t.vCharX[m - 1]) < tol) || Right(t, m, tol) - t.vCharX[m] < tol;
    }

    // Whether character m of t is drawn where the character after it is
    // drawn (a mark the font sets without advance before its cell).
    static bool Stacked(const Token& t, std::size_t m, float tol)
    {
        const std::size_t next = CharEnd(t.sText, m);
        return !IsMark(t, m, tol) && next < t.sText.size() && std::fabs(t.vCharX[next] - t.vCharX[m]) < tol &&
               !IsSpace(t.sText[next]) && !IsMark(t, next, tol);
    }

    static bool NotACell(const Token& t, std::size_t m, float tol) { return IsMark(t, m, tol) || Stacked(t, m, tol); }

    static std::size_t CharStart(const Token& t, std::size_t end)
    {
        if (end == 0)
            return 0;
        std::size_t m = end - 1;
        if (IsPairSecondHalf(t.sText, m))
            --m;
        return m;
    }

    static void RecomputeUniformFont(Token& t)
    {
        t.uUniformFontId = t.vFontIds.empty() ? 0 : t.vFontIds.front();
        for (std::size_t k = 0; k < t.sText.size(); ++k)
            if (!IsSpace(t.sText[k]) && t.vFontIds[k] != t.vFontIds.front())
                t.uUniformFontId = 0;
    }

    FontTrackers& fonts;
};

// Layers drawn over each other. Charts and symbol fonts draw a row two or
// three times at the same places in different glyphs (a grey background
// layer, a grid, the symbols over them): what shows is the top layer.
// A run of two or more glyphs of one word that lands cell for cell on
// characters of earlier text of the same size and baseline (each glyph with
// the box of the character under it, drawn later) replaces them, as a
// correction drawn over a character does; the run leaves the token that
// took it. Labels drawn at one place differ in their letters' widths
// somewhere, and a single symbol drawn on another (a note head on a note
// head) is no layer: they stand beside each other.
class CoveredLayers : LayerCells {
public:
    explicit CoveredLayers(Document& document) : LayerCells(document) {}

    void Run(Token* first, std::size_t maxWalk)
    {
        std::vector<Token*> tokens;
        std::size_t steps = 0;
        for (Token* t = first; t && steps < maxWalk; t = t->pNext, ++steps)
            if (Usable(t))
                tokens.push_back(t);
        std::vector<std::pair<float, std::size_t>> byBottom;
        for (std::size_t i = 0; i < tokens.size(); ++i)
            byBottom.push_back({tokens[i]->fYBottom, i});
        std::stable_sort(byBottom.begin(), byBottom.end(),
                         [](const std::pair<float, std::size_t>& a, const std::pair<float, std::size_t>& b) {
                             return a.first < b.first;
                         });
        vReach.resize(tokens.size());
        for (std::size_t i = 0; i < tokens.size(); ++i)
            MeasureReach(*tokens[i], vReach[i]);
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            Token& b = *tokens[i];
            // Each covering run leaves b, so the runs are looked for again
            // from its start; every pass removes characters.
            for (std::size_t guard = 0; Usable(&b) && guard < 4096; ++guard) {
                if (!CoverOnce(b, i, tokens, byBottom))
                    break;
            }
        }
    }

private:
    struct Partner {
        Token* token = nullptr;
        // The token's place in the pass's list.
        std::size_t index = 0;
        std::size_t first = 0;
        std::size_t last = 0;
    };

    std::vector<std::size_t> vCells;
    // Per token of the pass, how far right its characters reach from its
    // first one up to each: the largest x so far (a character without a
    // number as its x reaches everywhere). Kept in step with the tokens
    // that a covering run changes.
    std::vector<std::vector<float>> vReach;

    static void MeasureReach(const Token& t, std::vector<float>& reach)
    {
        reach.resize(t.vCharX.size());
        float most = -std::numeric_limits<float>::infinity();
        for (std::size_t k = 0; k < t.vCharX.size(); ++k) {
            const float x = t.vCharX[k];
            most = std::isnan(x) ? std::numeric_limits<float>::infinity() : std::max(most, x);
            reach[k] = most;
        }
    }

    // The first character of u (before `limit`) that may start within
    // `tol` of `left`: every character before it starts at least `tol`
    // left of it.
    std::size_t FirstNear(const Token& u, std::size_t index, std::size_t limit, float left, float tol) const
    {
        const std::vector<float>& reach = vReach[index];
        if (reach.size() != u.sText.size())
            return 0;
        const auto far = [left, tol](float most) { return most <= left && left - most >= tol; };
        std::size_t j = static_cast<std::size_t>(
            std::partition_point(reach.begin(), reach.begin() + static_cast<std::ptrdiff_t>(limit), far) -
            reach.begin());
        if (IsPairSecondHalf(u.sText, j))
            --j;
        return j;
    }

    bool SameCell(const Token& u, std::size_t j, const Token& b, std::size_t m, float tol) const
    {
        if (j >= u.sText.size() || IsSpace(u.sText[j]) || CodePointAt(u.sText, j) == CodePointAt(b.sText, m))
            return false;
        const Token::CharInk& under = u.vCharInk[j];
        const Token::CharInk& over = b.vCharInk[m];
        return std::fabs(u.vCharX[j] - b.vCharX[m]) < tol && std::fabs(Right(u, j, tol) - over.fRight) < tol &&
               over.fRight - b.vCharX[m] > tol && std::fabs(Baseline(u, j) - Baseline(b, m)) < tol &&
               std::fabs(SizeOf(u, j) - SizeOf(b, m)) < 1.0 && under.iZOrder < over.iZOrder;
    }

    // Looks for one run of b that covers an earlier text and applies it.
    bool CoverOnce(Token& b, std::size_t index, const std::vector<Token*>& tokens,
                   const std::vector<std::pair<float, std::size_t>>& byBottom)
    {
        const std::size_t n = b.sText.size();
        std::size_t start = 0;
        // The cells of the run, refilled for each word (and kept from token
        // to token).
        std::vector<std::size_t>& cells = vCells;
        while (start < n) {
            // The run: a word whose cells follow each other without a gap.
            while (start < n && IsSpace(b.sText[start]))
                ++start;
            if (start >= n)
                break;
            const float tol = Tolerance(SizeOf(b, start));
            std::size_t end = start;
            cells.clear();
            float right = 0.0f;
            while (end < n && !IsSpace(b.sText[end])) {
                // A cell, or a mark stacked before one, starts where the
                // cell before it ends.
                const bool cell = !NotACell(b, end, tol);
                if ((cell || Stacked(b, end, tol)) && !cells.empty() && std::fabs(b.vCharX[end] - right) > tol)
                    break;
                if (cell) {
                    cells.push_back(end);
                    right = b.vCharInk[end].fRight;
                }
                end = CharEnd(b.sText, end);
            }
            if (cells.size() >= 2 && !Stacked(b, CharStart(b, end), tol)) {
                std::vector<Partner> partners;
                if (FindPartners(b, index, start, cells, tol, tokens, byBottom, partners) &&
                    !MarksOnWords(b, cells, partners, tol)) {
                    Apply(b, start, end, cells, tol, partners);
                    MeasureReach(b, vReach[index]);
                    for (const Partner& p : partners)
                        MeasureReach(*p.token, vReach[p.index]);
                    return true;
                }
            }
            if (end == start)
                end = CharEnd(b.sText, start);
            start = end;
        }
        return false;
    }

    // Whether character m of t was drawn together with a character that
    // touches it (in one text operation, as a word is).
    static bool DrawnWithNeighbour(const Token& t, std::size_t m, float tol)
    {
        for (std::size_t k = 0; k < t.sText.size(); k = CharEnd(t.sText, k)) {
            if (k == m || IsSpace(t.sText[k]) || NotACell(t, k, tol) || t.vCharInk[k].iZOrder != t.vCharInk[m].iZOrder)
                continue;
            if (std::fabs(t.vCharX[k] - Right(t, m, tol)) < tol || std::fabs(Right(t, k, tol) - t.vCharX[m]) < tol)
                return true;
        }
        return false;
    }

    // Whether the run's cells are marks drawn one by one (each a text
    // operation of its own) on cells of words drawn whole: no layer of the
    // row, so the words keep their letters and the marks stand beside them.
    static bool MarksOnWords(const Token& b, const std::vector<std::size_t>& cells, const std::vector<Partner>& partners,
                             float tol)
    {
        for (std::size_t k = 1; k < cells.size(); ++k)
            if (b.vCharInk[cells[k]].iZOrder == b.vCharInk[cells[k - 1]].iZOrder)
                return false;
        for (const Partner& p : partners) {
            std::size_t cell = p.first;
            while (cell < p.last && NotACell(*p.token, cell, tol))
                cell = CharEnd(p.token->sText, cell);
            if (cell >= p.last || !DrawnWithNeighbour(*p.token, cell, tol))
                return false;
        }
        return true;
    }

    // The characters [first, last) of `token` that make one cell: the
    // marks stacked before it, its character and the marks attached to it.
    static Partner CellAt(Token& token, std::size_t j, float tol)
    {
        std::size_t first = j;
        while (first > 0) {
            const std::size_t before = CharStart(token, first);
            if (IsSpace(token.sText[before]) || !Stacked(token, before, tol) ||
                std::fabs(token.vCharX[before] - token.vCharX[j]) >= tol)
                break;
            first = before;
        }
        std::size_t last = CharEnd(token.sText, j);
        while (last < token.sText.size() && IsMark(token, last, tol))
            last = CharEnd(token.sText, last);
        Partner p;
        p.token = &token;
        p.first = first;
        p.last = last;
        return p;
    }

    // The cells under the run's cells, one for each, in earlier text of
    // the row; false when one of them has none.
    bool FindPartners(const Token& b, std::size_t index, std::size_t start, const std::vector<std::size_t>& cells,
                      float tol, const std::vector<Token*>& tokens,
                      const std::vector<std::pair<float, std::size_t>>& byBottom, std::vector<Partner>& found) const
    {
        const double size = SizeOf(b, cells.front());
        const float reach = static_cast<float>(0.2 * size) + 1.0f;
        const auto from = std::lower_bound(byBottom.begin(), byBottom.end(), b.fYBottom - reach,
                                           [](const std::pair<float, std::size_t>& e, float v) { return e.first < v; });
        found.clear();
        for (const std::size_t cell : cells) {
            const float left = b.vCharX[cell];
            bool matched = false;
            for (auto it = from; it != byBottom.end() && it->first <= b.fYBottom + reach && !matched; ++it) {
                if (it->second > index)
                    continue;
                Token& u = *tokens[it->second];
                if (!Usable(&u) || u.fXMin > left + tol || std::max(u.fXMax, u.fXMaxRaw) < left)
                    continue;
                // Within b only the characters before the run are earlier.
                const std::size_t limit = &u == &b ? start : u.sText.size();
                for (std::size_t j = FirstNear(u, it->second, limit, left, tol); j < limit; j = CharEnd(u.sText, j)) {
                    // Where the character starts first: most of a row's
                    // characters stand elsewhere, and that is the cheapest
                    // of the tests a cell under the run passes.
                    if (std::fabs(u.vCharX[j] - left) >= tol || NotACell(u, j, tol) || !SameCell(u, j, b, cell, tol))
                        continue;
                    Partner p = CellAt(u, j, tol);
                    p.index = it->second;
                    if (p.last > limit)
                        break;
                    found.push_back(p);
                    matched = true;
                    break;
                }
            }
            if (!matched)
                return false;
        }
        return true;
    }

    // The run [start, end) of b replaces what lies under it: each of its
    // cells (with the marks that go with it) the partner cell.
    static void Apply(Token& b, std::size_t start, std::size_t end, const std::vector<std::size_t>& cells, float tol,
                      const std::vector<Partner>& partners)
    {
        struct Piece {
            UCS2Char ch;
            FontID font;
            float x;
            Token::CharInk ink;
        };
        // The run's pieces, cell by cell: the marks before a cell's
        // character go with it, and the marks after it.
        std::vector<std::vector<Piece>> pieces(cells.size());
        std::size_t k = 0;
        for (std::size_t m = start; m < end; ++m) {
            while (k + 1 < cells.size() && m > cells[k] && !IsMark(b, m, tol) && !IsPairSecondHalf(b.sText, m))
                ++k;
            pieces[k].push_back({b.sText[m], b.vFontIds[m], b.vCharX[m], b.vCharInk[m]});
        }
        // The run leaves b first: within one token it lies after the cells
        // it covers.
        const bool atStart = start == 0;
        const bool atEnd = end == b.sText.size();
        for (std::size_t m = end; m > start; --m)
            b.RemoveChar(m - 1);
        if (atStart) {
            while (!b.sText.empty() && IsSpace(b.sText.front()))
                b.RemoveFirstChar();
        } else if (atEnd) {
            while (!b.sText.empty() && IsSpace(b.sText.back()))
                b.RemoveChar(b.sText.size() - 1);
        } else if (start < b.sText.size() && IsSpace(b.sText[start]) && IsSpace(b.sText[start - 1])) {
            b.RemoveChar(start);
        }
        // The covered cells, last first within each token so that the
        // places of the others hold.
        std::vector<std::size_t> order(partners.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            if (partners[x].token != partners[y].token)
                return partners[x].token < partners[y].token;
            return partners[x].first > partners[y].first;
        });
        for (const std::size_t i : order) {
            Token& u = *partners[i].token;
            for (std::size_t m = partners[i].last; m > partners[i].first; --m)
                u.RemoveChar(m - 1);
            for (std::size_t q = 0; q < pieces[i].size(); ++q) {
                const std::size_t at = partners[i].first + q;
                u.InsertChar(at, pieces[i][q].ch, pieces[i][q].font, pieces[i][q].x);
                if (u.vCharInk.size() == u.sText.size())
                    u.vCharInk[at] = pieces[i][q].ink;
            }
        }
        for (const Partner& p : partners)
            RecomputeUniformFont(*p.token);
        if (b.sText.empty()) {
            b.bEmpty = true;
            b.bActive = false;
            return;
        }
        if (atStart)
            b.fXMin = b.vCharX.front();
        if (atEnd && std::none_of(partners.begin(), partners.end(), [&b](const Partner& p) { return p.token == &b; })) {
            float last = b.vCharX.back();
            for (std::size_t q = 0; q < b.sText.size(); ++q)
                if (!IsSpace(b.sText[q]))
                    last = std::max(last, Right(b, q, tol));
            b.fXMax = b.fXMaxRaw = b.fXMaxClosed = last;
        }
        RecomputeUniformFont(b);
    }
};

// Two layers of a row taken into one token. A page that draws marks
// first and then a grid or a word over them at the same places (a chart's
// grey marks under its symbols, a letter under the grid that covers it)
// hands the layers on mixed: the word's glyphs continue past a mark and
// later come back over it, so that the token reads the marks among the
// word's letters and the word's letters after them ("bqbbqoob" for
// "bobbob" over "q" at two of its cells). Every character that comes back
// left of where the characters before it reach, onto an earlier character
// of another glyph drawn before it with the same box (same left and right
// edge, baseline and size), other cells between the two, shows it is such
// a layer: the
// characters under them leave the token, each run of touching ones a token
// of its own right after it, and the rest read left to right. A token with
// a character that comes back any other way (a letter kerned back, a
// glyph over the last character) is left as it is.
class InterleavedLayers : LayerCells {
public:
    explicit InterleavedLayers(Document& document) : LayerCells(document) {}

    // Answers the number of tokens it parted.
    std::size_t Run(Token* first, std::size_t maxWalk)
    {
        std::size_t parted = 0;
        std::size_t steps = 0;
        for (Token* t = first; t && steps < maxWalk; t = t->pNext, ++steps)
            if (Usable(t) && t->vSubSupScripts.empty() && t->GetLinkCount() == 0 && t->sLeaderText.empty() && Part(*t))
                ++parted;
        return parted;
    }

private:
    // A character and what goes with it.
    struct Piece {
        UCS2Char ch;
        FontID font;
        float x;
        Token::CharInk ink;
    };
    // The characters [first, last) of a token: a cell with the marks
    // stacked before it and attached after it, or a blank.
    struct Unit {
        std::size_t first;
        std::size_t last;
        std::size_t cell;
        bool under = false;
    };

    // The units of t into `units`, which the walk over the tokens reuses.
    void Units(const Token& t, float tol, std::vector<Unit>& units) const
    {
        units.clear();
        const std::size_t n = t.sText.size();
        for (std::size_t m = 0; m < n;) {
            Unit u{m, m, m};
            std::size_t k = m;
            while (k < n && Stacked(t, k, tol))
                k = CharEnd(t.sText, k);
            u.cell = k < n ? k : m;
            std::size_t last = CharEnd(t.sText, std::min(k, n - 1));
            while (last < n && IsMark(t, last, tol) && !IsSpace(t.sText[last]))
                last = CharEnd(t.sText, last);
            u.last = last;
            units.push_back(u);
            m = last;
        }
    }

    bool IsCell(const Token& t, std::size_t m, float tol) const
    {
        return !IsSpace(t.sText[m]) && t.vCharInk[m].fRight - t.vCharInk[m].fLeft >= tol;
    }

    bool SameBox(const Token& t, std::size_t a, std::size_t b, float tol) const
    {
        const Token::CharInk& x = t.vCharInk[a];
        const Token::CharInk& y = t.vCharInk[b];
        return std::fabs(t.vCharX[a] - t.vCharX[b]) < tol && std::fabs(x.fRight - y.fRight) < tol &&
               std::fabs(Baseline(t, a) - Baseline(t, b)) < tol && std::fabs(SizeOf(t, a) - SizeOf(t, b)) < 1.0 &&
               CodePointAt(t.sText, a) != CodePointAt(t.sText, b);
    }

    bool Part(Token& t)
    {
        const float tol = Tolerance(t.dFontSize > 0.0 ? t.dFontSize : SizeOf(t, 0));
        // Nothing comes back unless some cell starts left of where the cells
        // of all the characters before it reach: the units' cells are some
        // of those characters, and reach no further.
        {
            float before = -std::numeric_limits<float>::infinity();
            bool back = false;
            for (std::size_t m = 0; m < t.sText.size() && !back; ++m) {
                if (!IsCell(t, m, tol))
                    continue;
                back = t.vCharX[m] < before - tol;
                before = std::max(before, t.vCharInk[m].fRight);
            }
            if (!back)
                return false;
        }
        std::vector<Unit>& units = vUnits;
        Units(t, tol, units);
        // Where the cells before each unit reach, and which units come
        // back under it.
        float reach = -std::numeric_limits<float>::infinity();
        bool any = false;
        // Each unit that comes back, with the unit it comes back onto.
        std::vector<std::pair<std::size_t, std::size_t>> back;
        for (std::size_t i = 0; i < units.size(); ++i) {
            const std::size_t c = units[i].cell;
            if (!IsCell(t, c, tol))
                continue;
            if (t.vCharX[c] < reach - tol) {
                // It comes back: onto the cell of an earlier unit drawn
                // before it, after other cells (a glyph drawn right over
                // the character before it is no layer).
                bool found = false;
                for (std::size_t j = 0; j < i && !found; ++j) {
                    const std::size_t d = units[j].cell;
                    if (units[j].under || !IsCell(t, d, tol) || !SameBox(t, d, c, tol) ||
                        !(t.vCharInk[d].iZOrder < t.vCharInk[c].iZOrder))
                        continue;
                    bool passed = false;
                    for (std::size_t k = j + 1; k < i && !passed; ++k)
                        passed = IsCell(t, units[k].cell, tol) && !SameBox(t, d, units[k].cell, tol);
                    if (passed) {
                        units[j].under = true;
                        back.push_back({i, j});
                        found = any = true;
                    }
                }
                if (!found)
                    return false;
            }
            reach = std::max(reach, t.vCharInk[c].fRight);
        }
        if (!any)
            return false;
        // A glyph drawn on its own over one cell of a word (no cell that
        // touches it drawn with it) is a mark on the word, not a layer of
        // the row: where the cell under it was drawn with the cells beside
        // it, the word keeps its letter, and the mark stands beside it.
        const auto drawnWithNeighbour = [&](std::size_t i) {
            const std::size_t c = units[i].cell;
            for (std::size_t k = 0; k < units.size(); ++k) {
                const std::size_t d = units[k].cell;
                if (k == i || !IsCell(t, d, tol) || t.vCharInk[d].iZOrder != t.vCharInk[c].iZOrder)
                    continue;
                if (std::fabs(t.vCharX[d] - t.vCharInk[c].fRight) < tol ||
                    std::fabs(t.vCharInk[d].fRight - t.vCharX[c]) < tol)
                    return true;
            }
            return false;
        };
        for (const auto& [i, j] : back)
            if (!drawnWithNeighbour(i) && drawnWithNeighbour(j)) {
                units[j].under = false;
                units[i].under = true;
            }

        const auto pieces = [&t](const Unit& u) {
            std::vector<Piece> out;
            for (std::size_t m = u.first; m < u.last; ++m)
                out.push_back({t.sText[m], t.vFontIds[m], t.vCharX[m], t.vCharInk[m]});
            return out;
        };
        // What stays, left to right (blanks where they stand), and the runs
        // of touching characters under it.
        std::vector<std::pair<float, std::vector<Piece>>> kept;
        std::vector<std::vector<Piece>> runs;
        float runRight = 0.0f;
        std::vector<const Unit*> under;
        for (const Unit& u : units) {
            if (u.under)
                under.push_back(&u);
            else
                kept.push_back({t.vCharX[u.cell], pieces(u)});
        }
        std::stable_sort(under.begin(), under.end(),
                         [&t](const Unit* a, const Unit* b) { return t.vCharX[a->cell] < t.vCharX[b->cell]; });
        for (const Unit* u : under) {
            if (runs.empty() || std::fabs(t.vCharX[u->cell] - runRight) >= tol)
                runs.emplace_back();
            for (const Piece& p : pieces(*u))
                runs.back().push_back(p);
            runRight = t.vCharInk[u->cell].fRight;
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [](const std::pair<float, std::vector<Piece>>& a, const std::pair<float, std::vector<Piece>>& b) {
                             return a.first < b.first;
                         });
        std::vector<Piece> text;
        for (const auto& k : kept)
            text.insert(text.end(), k.second.begin(), k.second.end());
        while (!text.empty() && IsSpace(text.back().ch))
            text.pop_back();
        while (!text.empty() && IsSpace(text.front().ch))
            text.erase(text.begin());
        if (text.empty())
            return false;

        Token* after = t.pNext;
        Token* before = &t;
        for (const std::vector<Piece>& run : runs) {
            Token* u = new Token(t);
            Fill(*u, run, tol);
            u->pOverlapped = nullptr;
            u->bOverlaps = false;
            u->iZOrder = run.front().ink.iZOrder >= 0 ? run.front().ink.iZOrder : t.iZOrder;
            u->pPrev = before;
            u->pNext = after;
            u->pPrevInStream = before;
            before->pNext = u;
            before = u;
        }
        if (after) {
            if (after->pPrevInStream == &t)
                after->pPrevInStream = before;
            after->pPrev = before;
        }
        Fill(t, text, tol);
        return true;
    }

    // The token holds `pieces` and nothing else; its box runs from the
    // first character to where the last cell ends.
    void Fill(Token& t, const std::vector<Piece>& pieces, float tol) const
    {
        while (!t.sText.empty())
            t.RemoveChar(t.sText.size() - 1);
        for (std::size_t q = 0; q < pieces.size(); ++q) {
            t.InsertChar(q, pieces[q].ch, pieces[q].font, pieces[q].x);
            if (t.vCharInk.size() == t.sText.size())
                t.vCharInk[q] = pieces[q].ink;
        }
        t.fXMin = t.vCharX.front();
        float right = t.fXMin;
        for (std::size_t q = 0; q < t.sText.size(); ++q)
            if (!IsSpace(t.sText[q]))
                right = std::max(right, Right(t, q, tol));
        t.fXMax = t.fXMaxRaw = t.fXMaxClosed = right;
        RecomputeUniformFont(t);
    }

    // The units of the token Part looks at, kept from token to token.
    std::vector<Unit> vUnits;
};

// A row that the page draws in pieces at different times (a chart's
// layers, one filling the gaps the other leaves): the later pieces go into
// the earlier ones' gaps, in left-to-right order, so that the row reads as
// one line. Pieces are runs of the row's tokens that follow each other in
// the chain. A later run joins an earlier one only when it lies within the
// earlier one's extent and none of their tokens overlaps (text drawn over
// text is the overlap step's to settle); runs beside each other (the
// columns of a table drawn column by column, text columns) stay as they
// are.
void FillRowGaps(Token*& first, std::size_t maxWalk)
{
    std::vector<Token*> chain;
    std::size_t steps = 0;
    for (Token* t = first; t && steps < maxWalk; t = t->pNext, ++steps)
        chain.push_back(t);
    if (steps >= maxWalk || chain.size() < 3)
        return;
    const auto rowText = [](const Token* t) { return HasText(t) && t->iRotation == 0; };
    const auto sameRow = [](const Token& a, const Token& b) {
        return std::fabs(a.fYBottom - b.fYBottom) < 1.0f && std::fabs(a.dFontSize - b.dFontSize) < 1.0;
    };
    const auto right = [](const Token& t) { return std::max(t.fXMax, t.fXMaxRaw); };
    struct Run {
        std::size_t begin;
        std::size_t end;
        float left;
        float right;
        // The run it went into, or itself.
        std::size_t group;
    };
    // The runs, in chain order; the first token of the chain stays first.
    std::vector<Run> runs;
    for (std::size_t i = 1; i < chain.size();) {
        if (!rowText(chain[i])) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < chain.size() && rowText(chain[j]) && sameRow(*chain[i], *chain[j]))
            ++j;
        Run run{i, j, chain[i]->fXMin, right(*chain[i]), runs.size()};
        for (std::size_t k = i; k < j; ++k) {
            run.left = std::min(run.left, chain[k]->fXMin);
            run.right = std::max(run.right, right(*chain[k]));
        }
        runs.push_back(run);
        i = j;
    }
    // Runs by baseline, so that only those of one row are compared.
    std::vector<std::size_t> byBottom(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r)
        byBottom[r] = r;
    std::stable_sort(byBottom.begin(), byBottom.end(), [&](std::size_t a, std::size_t b) {
        return chain[runs[a].begin]->fYBottom < chain[runs[b].begin]->fYBottom;
    });
    std::vector<std::vector<std::size_t>> members(runs.size());
    bool moved = false;
    for (std::size_t k = 0; k < byBottom.size(); ++k) {
        const std::size_t later = byBottom[k];
        const Token& head = *chain[runs[later].begin];
        // Earlier runs of the row, nearest baseline first is not needed:
        // the row's runs lie within a point of each other.
        for (std::size_t q = k; q-- > 0;) {
            const std::size_t earlier = byBottom[q];
            const Token& other = *chain[runs[earlier].begin];
            if (head.fYBottom - other.fYBottom >= 1.0f)
                break;
            if (earlier > later || runs[earlier].group != earlier || !sameRow(head, other))
                continue;
            Run& g = runs[earlier];
            const float size = static_cast<float>(std::max(head.dFontSize, 1.0));
            const Run& r = runs[later];
            if (!(g.left < r.right && r.left < g.right))
                continue;
            // No token of one overlaps a token of the other.
            bool apart = true;
            std::vector<std::size_t> tokensOfGroup;
            for (std::size_t x = g.begin; x < g.end; ++x)
                tokensOfGroup.push_back(x);
            for (const std::size_t m : members[earlier])
                for (std::size_t x = runs[m].begin; x < runs[m].end; ++x)
                    tokensOfGroup.push_back(x);
            for (std::size_t a = r.begin; a < r.end && apart; ++a)
                for (const std::size_t b : tokensOfGroup)
                    if (std::min(right(*chain[a]), right(*chain[b])) - std::max(chain[a]->fXMin, chain[b]->fXMin) >
                        0.1f * size) {
                        apart = false;
                        break;
                    }
            if (!apart)
                continue;
            runs[later].group = earlier;
            members[earlier].push_back(later);
            moved = true;
            break;
        }
    }
    if (!moved)
        return;
    std::vector<std::size_t> runOf(chain.size(), runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (std::size_t x = runs[r].begin; x < runs[r].end; ++x)
            runOf[x] = r;
    std::vector<Token*> order;
    order.reserve(chain.size());
    for (std::size_t x = 0; x < chain.size(); ++x) {
        const std::size_t r = runOf[x];
        if (r == runs.size() || members[r].empty()) {
            if (r == runs.size() || runs[r].group == r)
                order.push_back(chain[x]);
            continue;
        }
        if (x != runs[r].begin)
            continue;
        std::vector<Token*> row(chain.begin() + static_cast<std::ptrdiff_t>(runs[r].begin),
                                chain.begin() + static_cast<std::ptrdiff_t>(runs[r].end));
        for (const std::size_t m : members[r])
            row.insert(row.end(), chain.begin() + static_cast<std::ptrdiff_t>(runs[m].begin),
                       chain.begin() + static_cast<std::ptrdiff_t>(runs[m].end));
        std::stable_sort(row.begin(), row.end(), [](const Token* a, const Token* b) { return a->fXMin < b->fXMin; });
        order.insert(order.end(), row.begin(), row.end());
    }
    for (std::size_t x = 0; x < order.size(); ++x) {
        order[x]->pPrev = x > 0 ? order[x - 1] : nullptr;
        order[x]->pNext = x + 1 < order.size() ? order[x + 1] : nullptr;
    }
    first = order.front();
}

} // namespace

void Tokenizer::EliminateShadowTokens()
{
    // A shadow is a copy of a token's text drawn a little off it: within a
    // tenth of an em along the line and a fifth across it (fake bold, text
    // drawn twice), or in another colour within a fifth of an em both ways
    // (a drop shadow). Text repeated farther off is more text: rows of a
    // table that repeat each other a quarter of an em apart, a plot drawn
    // with dots a tenth of an em apart.
    // The text tokens by text, then by baseline: only tokens of the same
    // text whose baselines are that close are compared (a page of text
    // piled on one line has its thousands of tokens on one baseline).
    struct Entry {
        float bottom;
        std::size_t index;
        Token* token;
    };
    std::vector<Entry> entries;
    std::size_t count = 0;
    std::size_t steps = 0;
    for (Token* t = pFirst; t && steps < kMaxWalk; t = t->pNext, ++steps, ++count)
        if (HasText(t))
            entries.push_back({t->fYBottom, count, t});
    std::vector<Entry> byBottom = entries;
    std::stable_sort(byBottom.begin(), byBottom.end(), [](const Entry& a, const Entry& b) {
        const int c = a.token->sText.compare(b.token->sText);
        return c != 0 ? c < 0 : a.bottom < b.bottom;
    });
    // The token's em: its size, else its height.
    const auto em = [](const Token& t) {
        return t.dFontSize > 0.0 && t.dFontSize < 2000.0 ? static_cast<float>(t.dFontSize) : Height(t);
    };
    // Whether the two tokens of the same text show it in one colour.
    const auto sameColour = [this](const Token& a, const Token& b) {
        for (std::size_t i = 0; i < a.vFontIds.size() && i < b.vFontIds.size(); ++i) {
            const FontTracker* fa = pDocument->OutputFonts.TrackerAt(a.vFontIds[i]);
            const FontTracker* fb = pDocument->OutputFonts.TrackerAt(b.vFontIds[i]);
            if (fa && fb && fa->color != fb->color)
                return false;
        }
        return true;
    };
    for (const Entry& a : entries) {
        Token& A = *a.token;
        if (A.bEmpty)
            continue;
        const float reach = 0.2f * em(A);
        const float low = A.fYBottom - reach;
        auto it = std::lower_bound(byBottom.begin(), byBottom.end(), low, [&A](const Entry& e, float v) {
            const int c = e.token->sText.compare(A.sText);
            return c != 0 ? c < 0 : e.bottom < v;
        });
        for (; it != byBottom.end() && it->token->sText == A.sText && it->bottom <= A.fYBottom + reach; ++it) {
            Token& B = *it->token;
            if (it->index <= a.index || B.bEmpty)
                continue;
            const float size = std::min(em(A), em(B));
            // The two are the same size: their boxes move together.
            const float box = 0.3f * std::min(Height(A), Height(B));
            const float dx = std::fabs(B.fXMin - A.fXMin);
            const float dy = std::fabs(B.fYBottom - A.fYBottom);
            if (!(std::fabs((B.fXMax - B.fXMin) - (A.fXMax - A.fXMin)) < box &&
                  std::fabs((B.fYTop - B.fYBottom) - (A.fYTop - A.fYBottom)) < box &&
                  std::abs(B.iRotation - A.iRotation) <= 2 && B.sText == A.sText))
                continue;
            if ((dx < 0.1f * size && dy < 0.2f * size) || (dx < 0.2f * size && !sameColour(A, B)))
                B.bEmpty = true;
        }
    }
    const Options& options = pDocument->ConvOptions;
    if (options.GetEliminateOverlapped() && !options.GetShowOverlappedSameSize())
        CoveredLayers(*pDocument).Run(pFirst, kMaxWalk);
    // What a covering run left of two layers in one token.
    if (InterleavedLayers(*pDocument).Run(pFirst, kMaxWalk) > 0)
        ++uChainChanges;
}

void Tokenizer::ChangeTokensOrder()
{
    // Left to right within a row.
    Token* p = nullptr;
    Token* c = pFirst;
    bool stream = true;
    std::size_t steps = 0;
    while (c && ++steps < kMaxWalk) {
        if (stream && c->pPrevInStream != p)
            stream = false;
        Token* n = c->pNext;
        if (c == pFirst || !n || !p) {
            p = c;
            c = n;
            continue;
        }
        if (!(HasText(c) && HasText(n) && std::fabs(c->fYBottom - n->fYBottom) < 1.0f &&
              std::fabs(c->dFontSize - n->dFontSize) < 1.0 && c->fXMin > n->fXMin)) {
            p = c;
            c = n;
            continue;
        }
        Token* a = n->pNext;
        p->pNext = n;
        n->pNext = c;
        c->pNext = a;
        n->pPrev = p;
        c->pPrev = n;
        if (a)
            a->pPrev = c;
        if (pCurrent == n)
            pCurrent = c;
        if (stream) {
            n->pPrevInStream = c->pPrevInStream;
            c->pPrevInStream = n;
            if (a)
                a->pPrevInStream = c;
            if (pPrevInStream == n)
                pPrevInStream = c;
            if (std::fabs(p->fYBottom - n->fYBottom) < 1.0f) {
                c = p;
                p = p->pPrevInStream;
            } else {
                p = n;
            }
        } else {
            p = c;
            c = a;
        }
    }

    FillRowGaps(pFirst, kMaxWalk);

    // Merging the tokens of a row that touch or overlap. Other tokens'
    // links to a token merged away move to the token it went into.
    std::unordered_map<Token*, Token*> mergedInto;
    steps = 0;
    // A token that took the one after it is compared again with its new
    // neighbour: a row of touching pieces (glyphs set one by one) becomes
    // one token, not pairs of them.
    Token* a = pFirst ? pFirst->pNext : nullptr;
    bool again = false;
    for (; a && ++steps < kMaxWalk; a = again ? a : a->pNext) {
        again = false;
        Token* b = a->pNext;
        if (!HasText(a) || !HasText(b) || a->iRotation != 0 || b->iRotation != 0 ||
            !(std::fabs(a->fYBottom - b->fYBottom) < 1.0f) || !(std::fabs(a->dFontSize - b->dFontSize) < 1.0))
            continue;
        const float gap = b->fXMin - a->fXMax;
        if (!(-0.11 * a->dFontSize < gap && gap < 0.4f))
            continue;
        if (gap < 0.0f) {
            const float d = a->fXMax - b->fXMin + 0.01f;
            const Token* after = b->pNext;
            const bool blocked = after && after->fYTop <= b->fYBottom - 2.0f && b->fYTop <= after->fYBottom - 2.0f &&
                                 b->fXMin <= after->fXMax && after->fXMin <= b->fXMax + d;
            if (!blocked) {
                b->fXMin += d;
                b->fXMax += d;
                b->fXMaxRaw += d;
                b->fXMaxClosed += d;
                for (float& x : b->vCharX)
                    x += d;
                for (Token::CharInk& ink : b->vCharInk) {
                    ink.fLeft += d;
                    ink.fRight += d;
                }
            }
        }
        if (!bMergeTokens(a, b, false, -1.0f))
            continue;
        Token* next = b->pNext;
        a->pNext = next;
        if (next) {
            next->pPrev = a;
            next->pPrevInStream = a;
        }
        if (pCurrent == b)
            pCurrent = a;
        if (pPrevInStream == b)
            pPrevInStream = a;
        mergedInto[b] = a;
        delete b;
        again = true;
    }
    if (mergedInto.empty())
        return;
    const auto target = [&mergedInto](Token* t) {
        // A chain of merges ends at a token that is still alive.
        for (std::size_t hops = 0; t && hops < mergedInto.size() + 1; ++hops) {
            const auto found = mergedInto.find(t);
            if (found == mergedInto.end())
                return t;
            t = found->second;
        }
        return t;
    };
    steps = 0;
    for (Token* t = pFirst; t && ++steps < kMaxWalk; t = t->pNext) {
        t->pPrevInStream = target(t->pPrevInStream);
        t->pOverlapped = target(t->pOverlapped);
        if (t->pPrevInStream == t)
            t->pPrevInStream = nullptr;
        if (t->pOverlapped == t)
            t->pOverlapped = nullptr;
    }
}

void Tokenizer::FillpZordU(std::shared_ptr<Page> page, Token* first)
{
    if (!page || !first)
        return;
    page->ZOrderTable.clear();
    FontTrackers& fonts = pDocument->OutputFonts;
    const bool strikeOn = pDocument->ConvOptions.GetStrikeInRTF();
    const std::size_t horCount =
        std::min(page->VGHorLines.size(), static_cast<std::size_t>(std::max(page->VGHorLineCount, 0)));
    const std::size_t vertCount =
        std::min(page->VGVertLines.size(), static_cast<std::size_t>(std::max(page->VGVertLineCount, 0)));
    const std::size_t segCount =
        std::min(page->VGHorSegments.size(), static_cast<std::size_t>(std::max(page->VGHorSegmentCount, 0)));
    const auto record = [&page](std::int32_t key) {
        Page::ZOrdLineXY entry;
        entry.iZOrder = key;
        page->ZOrderTable.insert(page->ZOrderTable.begin(), entry);
    };

    for (std::size_t i = 0; i < horCount; ++i) {
        const VGHorLine& line = page->VGHorLines[i];
        if (line.Source < 0)
            continue;
        double lo = std::min(line.X1, line.X2);
        double hi = std::max(line.X1, line.X2);
        const double xa = line.X1;
        const double xb = line.X2;
        const double y = line.Y;

        // The token the line belongs to, and the characters it covers.
        Token* token = nullptr;
        long start = -1;
        long end = -1;
        bool strike = false;
        std::size_t steps = 0;
        for (Token* t = first; t && ++steps < kMaxWalk; t = t->pNext) {
            if (t->iType != Token::Text || t->sText.empty())
                continue;
            double f = t->dFontSize;
            if (!(2.0 < f && f < 100.0))
                f = 10.0;
            const double bottom = t->fYBottom;
            const bool strikeHolds =
                strikeOn && Between(y, bottom - 0.8 * f, bottom - 0.1 * f) && xa > t->fXMin - f && xb < t->fXMax + f;
            const bool underHolds = !strikeHolds && Between(y, bottom - 0.1 * f, bottom + 0.35 * f) &&
                                    xa > t->fXMin - 10.0 && xb < t->fXMax + 6.0;
            if (!strikeHolds && !underHolds)
                continue;
            const std::size_t n = t->sText.size();
            const auto middle = [t, n](std::size_t k) {
                const double next = k + 1 < n ? t->vCharX[k + 1] : t->fXMax;
                return (t->vCharX[k] + next) * 0.5;
            };
            long s = -1;
            for (std::size_t k = 0; k < n; ++k)
                if (middle(k) > xa) {
                    s = static_cast<long>(k);
                    break;
                }
            if (s < 0)
                continue;
            long e = s - 1;
            for (std::size_t k = static_cast<std::size_t>(s); k < n; ++k)
                if (middle(k) < xb)
                    e = static_cast<long>(k);
            token = t;
            start = s;
            end = e;
            strike = strikeHolds;
            break;
        }
        if (!token)
            continue;

        // A line of another colour is no underline of the text.
        if (const FontTracker::Ptr tracker = fonts.GetTrackerFromID(token->vFontIds[static_cast<std::size_t>(start)])) {
            const std::uint32_t lc = line.Colour;
            const std::uint32_t tc = tracker->color;
            const int dr = std::abs(static_cast<int>(lc & 0xFFu) - static_cast<int>((tc >> 16) & 0xFFu));
            const int dg = std::abs(static_cast<int>((lc >> 8) & 0xFFu) - static_cast<int>((tc >> 8) & 0xFFu));
            const int db = std::abs(static_cast<int>((lc >> 16) & 0xFFu) - static_cast<int>(tc & 0xFFu));
            if (dr + dg + db >= 60)
                continue;
        }

        // A line that closes a table cell ends the detection.
        lo -= 1.5;
        hi += 1.5;
        const double fs = token->dFontSize;
        const VGVertLine* left = nullptr;
        const VGVertLine* right = nullptr;
        for (std::size_t k = 0; k < vertCount; ++k) {
            const VGVertLine& v = page->VGVertLines[k];
            const double length = std::fabs(v.Y2 - v.Y1);
            if (v.X < token->fXMin + 1.0 && v.X > lo && Between(y, v.Y1, v.Y2) && length > 0.5 * fs &&
                (!left || v.X > left->X))
                left = &v;
        }
        for (std::size_t k = 0; k < vertCount; ++k) {
            const VGVertLine& v = page->VGVertLines[k];
            const double length = std::fabs(v.Y2 - v.Y1);
            if (&v != left && v.X > token->fXMax - 1.0 && v.X < hi && Between(y, v.Y1, v.Y2) && length > 0.5 * fs &&
                (!right || v.X < right->X))
                right = &v;
        }
        if (left && right) {
            for (std::size_t k = 0; k < horCount; ++k) {
                const VGHorLine& h = page->VGHorLines[k];
                if (k != i && Between(h.Y, left->Y1, left->Y2) && Between(h.Y, right->Y1, right->Y2) &&
                    y - h.Y > 0.5 * fs)
                    return;
            }
        }

        if (end < start)
            continue;
        for (long k = start; k <= end; ++k) {
            FontID& id = token->vFontIds[static_cast<std::size_t>(k)];
            if (fonts.GetTrackerFromID(id))
                id = strike ? fonts.GetStrikeOut(id) : fonts.GetUnderlined(id);
        }
        token->uUniformFontId = 0;
        record(line.Source);
        if (strike)
            continue;
        for (std::size_t k = 0; k < segCount; ++k) {
            const VGHorLine& segment = page->VGHorSegments[k];
            if (std::fabs(y - segment.Y) < 2.0 && segment.Source > 0 && segment.Source != line.Source &&
                segment.X1 > xa - 1.0 && segment.X2 < xb + 1.0)
                record(segment.Source);
        }
    }
}

void Tokenizer::AddControlToken(ControlToken* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Token* cur = pCurrent;
    if (cur) {
        fMinGlyphGap = fMaxGlyphGap = -1.0f;
        if (CharCount(cur->sText, 2) < 2) {
            dFirstGap = -1.0;
            bFirstGapPending = false;
        }
    }
    token->fXMaxRaw = token->fXMax;
    if (pPrevInStream)
        token->pPrevInStream = pPrevInStream;
    token->pNext = nullptr;
    token->pPrev = nullptr;
    pCurrent = token;
    if (cur) {
        cur->CloseToken(false, &oDotsBefore, pDocument);
        cur->pNext = token;
        token->pPrev = cur;
        InsertSpacesInGaps(cur);
        fMinGlyphGap = fMaxGlyphGap = -1.0f;
    } else if (pFirst) {
        // A chain whose current token was taken away still has its tokens.
        Token* last = pFirst;
        for (std::size_t steps = 0; last->pNext && steps < kMaxWalk; ++steps)
            last = last->pNext;
        last->pNext = token;
        token->pPrev = last;
    } else {
        pFirst = token;
    }
    bHasControlTokens = true;
    if (GlyphObserver* observer = Draw::GetGlyphObserver())
        observer->OnControlToken(uPageNumber, *token);
}

} // namespace VUD
} // namespace Corvanta
