// Column paragraphs of the sequential chain: runs of lines whose text stands
// in side-by-side columns that flow independently. The scan gathers a
// working column set line by line with evidence that the columns do not
// share baselines (tokens on different rows that overlap vertically),
// closes each candidate region, judges and cleans its column set
// (ColumnSetEvaluation.cpp), saves it and reorders the region's tokens
// column by column. Also the touched-token repair that runs first, and the
// shift relation between two tokens.

#include "converter/Document.h"
#include "converter/Layout/ColumnParagraphSupport.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace VUD {

using ColPar::IsActiveText;
using ColPar::IsFree;
using ColPar::kMaxColumns;
using ColPar::Twips;

// Returns 0 when the two tokens can share normal line flow, 1 when their rows collide vertically
// while the boxes stand side by side, and 2 when they collide and also overlap sideways. `a` is
// expected to be the later token. Callers take any non-zero value as evidence of independent
// columns, but Join refuses a column only on kind 1. A null token counts as not shifted.
int iTokensShifted(const Token* a, const Token* b, int tolerance)
{
    if (!a || !b)
        return 0;
    const double sA = a->dFontSize;
    const double sB = b->dFontSize;
    // The overlap allowed before two rows count as colliding shrinks with the type size, and both
    // sizes must lie under a limit for it to apply. Sizes 10 and 12 give 2.5, 10 and 10 give 2.0,
    // while 10 beside 20 keeps 5.0.
    double c = 5.0;
    if (sA < 14.3 && sB < 14.3)
        c = 2.5;
    if (sA < 10.3 && sB < 10.3)
        c = 2.0;
    if (sA < 8.3 && sB < 8.3)
        c = 1.5;
    if (sA < 5.0 && sB < 5.0)
        c = 1.0;
    if (sA < 2.0 && sB < 2.0)
        c = 0.5;
    // A small raised mark at the end of the line before, just left of `a`.
    if (a->iRow == b->iRow + 1 && a->fXMin - b->fXMax < sA && 0.6 * sA < sB && sB < 0.8 * sA &&
        b->fYBottom - a->fYTop > 0.3 * sB && a->fYBottom - b->fYBottom > 0.3 * sA && CharCount(b->sText, 4) < 4)
        return 0;
    // Y grows downwards, so this is how far the later row reaches up into the earlier one. With
    // both sizes at 10, a bottom at 105 and a top at 102 overlap by 3, more than 2.0, and are
    // shifted; a top at 104 is ordinary tight leading.
    bool shifted = a->iRow > b->iRow && b->fYBottom - a->fYTop > c;
    if (!shifted) {
        // When one size is more than double the other, rows are no longer compared: it is enough
        // that an edge of the small token falls within the height of the large one. If `a` is the
        // large one, a tenth of its size is trimmed at the relevant end, 3 units for size 30, so
        // mere contact does not count.
        if (sB > 2.0 * sA) {
            shifted = (a->fYBottom >= b->fYTop && a->fYBottom <= b->fYBottom) ||
                      (a->fYTop >= b->fYTop && a->fYTop <= b->fYBottom);
        } else if (sA > 2.0 * sB) {
            shifted = (b->fYBottom >= a->fYTop + 0.1 * sA && b->fYBottom <= a->fYBottom) ||
                      (b->fYTop >= a->fYTop && b->fYTop <= a->fYBottom - 0.1 * sA);
        }
    }
    if (!shifted)
        return 0;
    // The tolerance is in twentieths of a coordinate unit, hence the factor 20. The sides are not
    // treated alike: with a positive tolerance `b` may run into `a` slightly from the left, but on
    // the right it must leave a gap larger than the tolerance.
    const bool sideBySide = (static_cast<double>(b->fXMax) - a->fXMin) * 20.0 < tolerance ||
                            (static_cast<double>(b->fXMin) - a->fXMax) * 20.0 > tolerance;
    return sideBySide ? 1 : 2;
}

namespace {

// These tokens are neither moved nor used as the neighbour that others are moved away from.
bool Untouchable(const Token* t)
{
    return t->sText.empty() || t->sText == u"." || t->sText == u"$";
}

double Middle(const Token* t)
{
    return (static_cast<double>(t->fYBottom) + t->fYTop) * 0.5;
}

bool InVertical(double y, const Token* t)
{
    return y >= t->fYTop && y <= t->fYBottom;
}

} // namespace

// Separates or joins two tokens of different size whose boxes touch. Returns 0 when nothing
// changed, 1 when `token` was moved, and 2 when it was merged into `previous` and deleted, after
// which the caller must not touch it again.
int Tokenizer::MoveTouchedTokensIfPossible(int gap, Token* token, Token* previous, bool noMerge)
{
    Token* const t = token;
    Token* const p = previous;
    if (!t || !p || t == p || Untouchable(t) || Untouchable(p))
        return 0;
    // With the gap of 10 that CalcColumns passes, the contact margin is 0.5, while a moved token
    // ends up 5 away from its neighbour.
    const double m = 0.05 * gap;
    // The middle height of one token must lie within the other, so tokens that only graze at a
    // corner, on neighbouring lines, are left alone.
    const bool sharedCentre = InVertical(Middle(p), t) || InVertical(Middle(t), p);
    const double s = std::max(t->dFontSize, p->dFontSize);
    const bool sizesDiffer = std::fabs(t->dFontSize - p->dFontSize) > 1.5;
    const double width = static_cast<double>(t->fXMax) - t->fXMin;
    bool planned = false;
    double newLeft = 0.0;
    double newRight = 0.0;

    // `t` begins inside `p` or just after it.
    if (p->fXMin < t->fXMin && t->fXMin < p->fXMax + m && std::fabs(t->fXMin - p->fXMax) < s && sharedCentre &&
        sizesDiffer) {
        // The boxes count as one when tops, bottoms and the touching edges all agree within a
        // tenth of the taller box, for example 1.2 for a height of 12.
        const double h =
            0.1 * std::max(static_cast<double>(t->fYBottom) - t->fYTop, static_cast<double>(p->fYBottom) - p->fYTop);
        if (std::fabs(t->fYBottom - p->fYBottom) < h && std::fabs(t->fYTop - p->fYTop) < h &&
            std::fabs(t->fXMin - p->fXMax) < h) {
            // One box: one token.
            if (noMerge)
                return 0;
            if (bMergeTokens(p, t, false, -1.0f)) {
                // The token must leave the chain in both directions, and the chain head must move
                // on if it pointed here, before the delete; otherwise later walks would follow a
                // freed token. If the merge is declined, the code goes on to the second placement
                // test.
                if (t->pPrev)
                    t->pPrev->pNext = t->pNext;
                if (t->pNext)
                    t->pNext->pPrev = t->pPrev;
                if (pSecondChain == t)
                    pSecondChain = t->pNext;
                delete t;
                return 2;
            }
        } else {
            planned = true;
            newLeft = p->fXMax + 0.5 * gap;
            newRight = newLeft + width;
        }
    }
    // `t` ends inside `p` or just before it.
    if (p->fXMin - m < t->fXMax && t->fXMax < p->fXMax && std::fabs(t->fXMax - p->fXMin) < std::min(s, 20.0) &&
        sharedCentre && sizesDiffer) {
        planned = true;
        newRight = p->fXMin - 0.5 * gap;
        newLeft = newRight - width;
    }
    if (!planned)
        return 0;

    // Never into another token.
    for (const Token* u = pSecondChain; u; u = u->pNext) {
        // The neighbour itself takes part in this test, as do inactive-free positions further
        // along the chain; one collision with active text cancels the whole move and leaves the
        // token as it was.
        if (u == t || !IsActiveText(u))
            continue;
        const bool hitsX =
            (newLeft > u->fXMin && newLeft < u->fXMax + m) || (newRight > u->fXMin - m && newRight < u->fXMax);
        const bool hitsY = (u->fYBottom >= t->fYTop && u->fYBottom <= t->fYBottom) ||
                           (t->fYBottom >= u->fYTop && t->fYBottom <= u->fYBottom);
        if (hitsX && hitsY)
            return 0;
    }
    // The shift has to be taken before fXMin is overwritten. Character positions move by the same
    // amount so that they stay aligned with the box, and the count is held to the shorter of text
    // and position list.
    const float delta = static_cast<float>(newLeft - t->fXMin);
    const std::size_t count = std::min(t->sText.size(), t->vCharX.size());
    for (std::size_t k = 0; k < count; ++k)
        t->vCharX[k] += delta;
    t->fXMin = static_cast<float>(newLeft);
    t->fXMax = static_cast<float>(newRight);
    return 1;
}

// Walks the chain with the last two kept active tokens, `p` and `pp`, as neighbours. After a merge
// `p` stays in place, so the next token is compared with the merged one.
void Tokenizer::FindAndMoveTouchedTokensIfPossible(int gap)
{
    Token* p = nullptr;
    Token* pp = nullptr;
    for (Token* t = pSecondChain; t;) {
        if (!IsActiveText(t)) {
            t = t->pNext;
            continue;
        }
        // Read before the call, since a merge deletes `t`.
        Token* const next = t->pNext;
        if (MoveTouchedTokensIfPossible(gap, t, p, false) == 2) {
            t = next;
            continue;
        }
        // A large token can also touch the token before the previous one. Merging is switched off
        // here because the result is not looked at and `t` is still used afterwards.
        if (t->dFontSize > 20.0)
            MoveTouchedTokensIfPossible(gap, t, pp, true);
        pp = p;
        p = t;
        t = next;
    }
}

namespace {

// One run of the column-paragraph scan over the sequential chain. Every
// column and pair array is fixed and local to the call.
class ColumnScan {
public:
    ColumnScan(Tokenizer& tokenizer, std::shared_ptr<Page> page)
        : tk_(tokenizer), page_(std::move(page)), options_(tokenizer.pDocument->ConvOptions)
    {
        minW_ = Twips(options_.GetColParMinWidth());
    }

    // Finds the first active token outside a word table and steps from there until the chain, the
    // restart budget or the room for saved column sets runs out. The loop also demands a free slot
    // in the working set: a step adds at most one column, so Insert can write at index n_ without
    // passing the arrays.
    void Run()
    {
        Token* start = tk_.pSecondChain;
        while (start && !(IsActiveText(start) && start->iWordTable < 0))
            start = start->pNext;
        if (!start)
            return;
        start_ = start;
        long long length = 0;
        for (const Token* t = tk_.pSecondChain; t; t = t->pNext)
            ++length;
        // Closes restart the scan at earlier tokens; a chain that keeps
        // sending it back ends the pass with what was saved.
        restartsLeft_ = 8 * length + 8;
        y_ = start;
        while (y_ && tk_.vColParColumns.size() < static_cast<std::size_t>(ColPar::kMaxColumnParagraphs) &&
               n_ < kMaxColumns) {
            Step();
            if (ended_)
                return;
        }
    }

private:
    // Where the scan goes on: a token after the current one, or an earlier
    // one (or the current one again), which costs one restart.
    void Forward(Token* t) { y_ = t; }
    void Back(Token* t)
    {
        // Backward moves could repeat without end, so they are paid from a budget. A chain of 100
        // tokens starts with 808 restarts, and the 809th ends the scan.
        if (--restartsLeft_ < 0) {
            ended_ = true;
            return;
        }
        y_ = t;
    }

    // A startLine_ of -1 stands for no open region, which is why the closes set it even where they
    // do not call Reset.
    bool RegionOpen() const { return startLine_ >= 0; }

    // Leaves splitRow_, regionFirst_ and f_ untouched on purpose of its callers: they choose a
    // split row, reset, and then go back to regionFirst_ to scan the same region again up to that
    // row.
    void Reset()
    {
        n_ = 0;
        pairs_ = 0;
        confirmed_ = false;
        startLine_ = -1;
        skipLine_ = -1;
    }

    // True when `y` lies wholly to the left of the other token or wholly below it, the positions
    // expected when reading goes on in an independent column.
    static bool Clear(const Token* y, const Token* of) { return of->fXMin > y->fXMax || y->fYTop > of->fYBottom; }

    // The first non-zero shift of `y` against up to four tokens walked from
    // `from` along `link`, stopping at a token outside the scan.
    static int ShiftAmongEarlier(const Token* y, Token* from)
    {
        int count = 0;
        for (Token* u = from; u && count < 4 && IsFree(u); u = u->pPrev, ++count)
            if (const int r = iTokensShifted(y, u, ColPar::kEdgeTolerance))
                return r;
        return 0;
    }

    // Handles one token: works out its relation to its neighbours, opens a region if it may, runs
    // the tests due at the start of a line, and then places it through FindColumn. Each path
    // either sets the next token or ends the scan.
    void Step()
    {
        Token* const y = y_;
        // Skipped tokens leave the open region and its columns as they are. skipLine_ lets Join
        // pass over the rest of a row that it gave up.
        if (!IsFree(y) || y->iRow <= skipLine_ || y->iWordTable >= 0) {
            Forward(y->pNext);
            return;
        }
        // Relations of the current token.
        if (!RegionOpen())
            pairs_ = 0;
        // Column edges are kept in twips, 20 to a point, so the margin of 10 used against L_ and
        // R_ below is half a point.
        left_ = Twips(y->fXMin);
        right_ = Twips(ColPar::RightEdge(y));
        int shifted = 0;
        earlier_ = 0;
        spanK_ = spanB_ = -1;
        spanRule_ = false;
        bool mayRestart = !RegionOpen();
        if (RegionOpen() && p_) {
            shifted = iTokensShifted(y, p_, ColPar::kEdgeTolerance);
            // A token much larger than its left neighbour may stand clear of it and still collide
            // with text further back in the row or above it, so up to four tokens before p_ are
            // tried as well.
            if (shifted == 0 && p_->iRow == y->iRow && y->dFontSize > 1.5 * p_->dFontSize)
                earlier_ = ShiftAmongEarlier(y, p_->pPrev);
        }
        if (RegionOpen() && y->iRow > startLine_) {
            // With at most one column and no collision so far, the region has shown nothing and
            // may begin anew at this line. A collision between p_ and one of the next four tokens
            // keeps it open, because the evidence is about to arrive.
            if (n_ <= 1 && shifted == 0 && p_ && p_->iRow < y->iRow) {
                mayRestart = true;
                int count = 0;
                for (Token* u = y->pNext; u && count < 4 && IsFree(u); u = u->pNext, ++count)
                    if (iTokensShifted(u, p_, ColPar::kEdgeTolerance) != 0)
                        mayRestart = false;
            }
            if (!mayRestart && p_ && p_->pPrev && p_->pPrev->iRow == p_->iRow &&
                iTokensShifted(y, p_->pPrev, ColPar::kEdgeTolerance) != 0)
                earlier_ = 1;
            // Pairs from earlier tokens already point to independent columns; a token that now
            // stands clear of its predecessor settles the matter, and the later closes need no
            // further check.
            if (shifted == 0 && earlier_ == 0 && pairs_ > 0 && p_ && Clear(y, p_))
                confirmed_ = true;
        } else if (RegionOpen() && y->iRow == startLine_) {
            // On the first line, small text followed by clearly larger text counts as a shift in
            // itself: 8 beside 12 qualifies, since 8 is below 9.6. Otherwise the comparison is
            // with q_, the last token before this line.
            if (f_ && f_->iRow == y->iRow && f_->dFontSize < 0.8 * y->dFontSize && CharCount(y->sText, 1) > 1 &&
                y->sText[0] != u'-')
                shifted = 1;
            else if (q_)
                shifted = iTokensShifted(y, q_, ColPar::kEdgeTolerance);
            if (shifted != 0 && pairs_ > 0 && q_ && Clear(y, q_))
                confirmed_ = true;
        }
        tokenShifted_ = shifted != 0;
        shifted_ = shifted;
        if (tokenShifted_ && CharCount(y->sText, 1) == 1 && y->dFontSize > 15.0 && n_ > 0) {
            // A large initial just left of a column edge moves clear of it.
            for (int k = 0; k < n_; ++k) {
                // The initial moves left by 1.1 points, or 22 twips. For a column at 1000, a right
                // edge at 1001 goes to 979, short of the 990 from which FindColumn would count the
                // column as reached. The raw right edge moves too, so that the edges stay
                // consistent.
                if (L_[k] - 10 < right_ && right_ < L_[k] + 2) {
                    y->fXMin -= 1.1f;
                    y->fXMax -= 1.1f;
                    y->fXMaxRaw -= 1.1f;
                    left_ = Twips(y->fXMin);
                    right_ = Twips(y->fXMax);
                }
            }
        }

        // A new region.
        if (mayRestart && pairs_ == 0 && earlier_ == 0 && !tokenShifted_) {
            n_ = 0;
            startLine_ = y->iRow;
            regionFirst_ = y;
            // q_ must take the end of the text before this region ahead of the clearing. A
            // curLine_ of -1 then makes the test below treat this token as the start of a line.
            q_ = regionLast_;
            regionLast_ = nullptr;
            curLine_ = -1;
            p_ = nullptr;
        }

        // A new line of the region.
        if (y->iRow > curLine_) {
            // The column set is copied as it stood at the end of the previous line, so a close can
            // tell what the current line added and SavedClose can fall back on it.
            std::copy(L_, L_ + n_, SL_);
            std::copy(R_, R_ + n_, SR_);
            sn_ = n_;
            // The two markers step down one line, and the order matters: lineBefore_ takes the old
            // regionLast_ before that takes p_, the last token of the line just finished.
            lineBefore_ = regionLast_;
            regionLast_ = p_;
            if (p_)
                q_ = p_;
            // The region is being scanned a second time after a split was chosen, and this is the
            // first line that belongs to the part below.
            if (splitRow_ >= 0 && y->iRow >= splitRow_) {
                SplitRowClose();
                return;
            }
            if (const VGHorLine* rule = RuleAbove(y)) {
                if (n_ == 0) {
                    n_ = 0;
                    pairs_ = 0;
                    startLine_ = -1;
                    Back(y);
                    return;
                }
                // The rule must concern all columns, not only the one it lies under. With columns
                // 100-200, 250-350 and 400-500, a rule from 180 to 420 spans them; one from 260 to
                // 340 touches neither neighbour of the middle column and does not.
                bool spans = true;
                for (int m = 0; m < n_ && spans; ++m) {
                    const bool fromLeft = m > 0 && Twips(rule->X1) <= R_[m - 1];
                    const bool toRight = m < n_ - 1 && L_[m + 1] <= Twips(rule->X2);
                    const bool over = n_ == 1 && Twips(rule->X1) <= R_[0] && L_[0] <= Twips(rule->X2);
                    spans = fromLeft || toRight || over;
                }
                // A rule across several columns is handled like a token that spans them. With a
                // single column there is nothing to save, so the region is dropped and begins
                // again below the rule.
                if (spans && n_ >= 2) {
                    Span(0, n_ - 1, true);
                    return;
                }
                if (spans) {
                    n_ = 0;
                    pairs_ = 0;
                    startLine_ = -1;
                    Back(y);
                    return;
                }
            }
            if (LineEndsColumns(y)) {
                ColumnsEndClose();
                return;
            }
            // Set only after the tests that may close the region, since those return and the line
            // is met again. f_ marks where a close sends the scan back, and savedPairs_ the
            // evidence gathered before this line.
            curLine_ = y->iRow;
            f_ = y;
            renumbered_ = false;
            savedPairs_ = pairs_;
        }

        FindColumn();
    }

    // A line that starts below the bottom of every column and runs from a
    // column well into the gap after it is full-width text under the
    // columns, not a further line of that column: the text of a column never
    // grows past its right edge by a good part of the gap, and a line below
    // all columns has no column beside it that would show it to be one.
    bool LineEndsColumns(Token* y) const
    {
        if (!RegionOpen() || !regionLast_ || n_ < 2 || curLine_ < 0)
            return false;
        // Starts far below any real coordinate, so a column without a token can be recognised;
        // such a column makes the answer false, as its bottom is not known.
        double bottom[kMaxColumns];
        std::fill(bottom, bottom + n_, -1.0e30);
        for (Token* t = regionFirst_; t; t = t->pNext) {
            if (IsFree(t) && t->iColParColumn >= 1 && t->iColParColumn <= n_)
                bottom[t->iColParColumn - 1] = std::max(bottom[t->iColParColumn - 1], double(t->fYBottom));
            if (t == regionLast_)
                break;
        }
        int left = 0;
        int right = 0;
        bool any = false;
        for (Token* t = y; t && t->iRow == y->iRow; t = t->pNext) {
            if (!IsFree(t) || t->iWordTable >= 0)
                continue;
            for (int k = 0; k < n_; ++k)
                if (bottom[k] < -1.0e29 || t->fYTop <= bottom[k])
                    return false;
            const int l = Twips(t->fXMin);
            const int r = Twips(ColPar::RightEdge(t));
            left = any ? std::min(left, l) : l;
            right = any ? std::max(right, r) : r;
            any = true;
        }
        if (!any)
            return false;
        // Only the column in which the line begins is judged, and the last one has no gap to run
        // into. With a right edge at 3000 and the next column at 3400, the line must end between
        // 3100 and 3390; a gap of 20 leaves no position that qualifies.
        for (int k = 0; k + 1 < n_; ++k) {
            if (!(L_[k] - 10 < left && left < R_[k] + 10))
                continue;
            const int gap = L_[k + 1] - R_[k];
            return gap > 0 && right < L_[k + 1] - 10 && right > R_[k] + std::max(10, gap / 4);
        }
        return false;
    }

    // The region closed at the end of its columns: judged over its own lines
    // as at the end of the text, saved, and the scan goes on with the line
    // below (`y_`, which begins it).
    void ColumnsEndClose()
    {
        Token* const y = y_;
        // Without evidence, the set is checked only once the region has five rows or more; a
        // shorter one is dropped. The columns are counted again after merging and cleaning, as
        // both can leave fewer than two.
        if (!Evidence() && y->iRow - startLine_ >= 5)
            confirmed_ = tk_.CheckIfColPar(regionFirst_, regionLast_, n_, L_, R_, page_);
        if (confirmed_ || pairs_ > 0) {
            const int before = n_;
            tk_.CheckAndMergeColumns(start_, regionFirst_, regionLast_, n_, L_, R_, pairs_, lo_, hi_, page_);
            if (n_ >= 2 && n_ < before)
                tk_.EliminateEmptyCols(regionFirst_, regionLast_, n_, L_, R_, 0, nullptr, nullptr);
            if (n_ >= 2)
                Save(regionFirst_, regionLast_, n_, L_, R_);
        }
        Reset();
        Back(y);
    }

    // The first long horizontal rule between the region's last line and the
    // current token.
    const VGHorLine* RuleAbove(const Token* y) const { return curLine_ > 0 ? RuleBetween(regionLast_, y) : nullptr; }

    // The first long horizontal rule below `upper` and above `lower`. The
    // top and bottom edges of a filled band (a shaded heading, a tinted
    // box) count as rules: the band divides the text as a framed box does,
    // though its fill leaves no line behind.
    const VGHorLine* RuleBetween(const Token* upper, const Token* lower) const
    {
        if (!options_.GetUseHorGraphicLines() || !page_ || !upper || !lower)
            return nullptr;
        // The lower limit is relaxed by one unit, so a rule that just enters the top of the next
        // line still counts.
        const auto between = [&](double y) { return upper->fYBottom < y && y < lower->fYTop + 1.0; };
        // The stored line count may be negative or exceed the vector, so it is held to what is
        // there.
        const std::size_t count =
            std::min(static_cast<std::size_t>(std::max(0, page_->VGHorLineCount)), page_->VGHorLines.size());
        // Both lengths are cut to whole units before comparing: with a minimum of 100, a line of
        // 100.9 is still too short.
        const double minLen = std::trunc(options_.GetHorGraphicLineMinLen());
        for (std::size_t i = 0; i < count; ++i) {
            const VGHorLine& line = page_->VGHorLines[i];
            if (between(line.Y) && std::fabs(std::trunc(line.X2 - line.X1)) > minLen)
                return &line;
        }
        if (page_->PathShapes)
            for (const Shape& band : *page_->PathShapes) {
                const double left = std::min(band.iX1, band.iX2), right = std::max(band.iX1, band.iX2);
                if (right - left <= minLen)
                    continue;
                for (const double y : {std::min(band.iY1, band.iY2), std::max(band.iY1, band.iY2)})
                    if (between(y)) {
                        // The result lives in a member that the next band found overwrites. Step
                        // is finished with the rule's ends before Span can lead to Save, which
                        // searches again.
                        bandEdge_.X1 = left;
                        bandEdge_.X2 = right;
                        bandEdge_.Y = y;
                        bandEdge_.Colour = band.uColor;
                        return &bandEdge_;
                    }
            }
        return nullptr;
    }

    // Places the token by its left edge first, then by its right edge, then in a free gap, and
    // last as text covering whole columns. With columns 1000-2000 and 2200-3200, 1200-1800 joins
    // the first, 1200-2500 spans both, and 2050-2150 becomes a new column between them.
    void FindColumn()
    {
        const int left = left_;
        const int right = right_;
        if (n_ == 0) {
            Insert(0);
            return;
        }
        int k = -1;
        int b = -1;
        for (int i = 0; i < n_ && k < 0; ++i)
            if (L_[i] - 10 < left && left < R_[i] + 10)
                k = i;
        if (k >= 0) {
            for (int i = k + 1; i < n_; ++i)
                if (L_[i] - 10 < right)
                    b = i;
            for (int i = 0; i < k; ++i)
                if (left < R_[i] + 10) {
                    b = i;
                    break;
                }
            JoinOrSpan(k, b);
            return;
        }
        // The token begins outside all columns but ends in one. Text at 2050-2500 belongs to the
        // column at 2200, and Join then widens that column to the left.
        for (int i = 0; i < n_ && k < 0; ++i)
            if (L_[i] - 10 < right && right < R_[i] + 10)
                k = i;
        if (k >= 0) {
            if (k + 1 < n_ && L_[k + 1] - 10 < right)
                b = k + 1;
            for (int i = k - 1; i >= 0 && left < R_[i] + 10; --i)
                b = i;
            for (int i = 0; i < k; ++i)
                if (left < R_[i] + 10) {
                    b = i;
                    break;
                }
            JoinOrSpan(k, b);
            return;
        }
        int at = -1;
        if (left >= R_[n_ - 1] + 10)
            at = n_;
        else if (right <= L_[0] - 10)
            at = 0;
        else
            for (int m = 0; m + 1 < n_; ++m)
                if (R_[m] + 10 < left && right < L_[m + 1] - 10)
                    at = m + 1;
        if (at >= 0) {
            Insert(at);
            return;
        }
        // Both edges lie outside the columns, yet no gap holds the token, so it covers something.
        // For the columns 1000-2000 and 2200-3200, 900-2100 reaches only the first and widens it,
        // while 900-3300 is a span.
        k = n_ - 1;
        for (int i = 0; i < n_; ++i)
            if (left < L_[i]) {
                k = i;
                break;
            }
        for (int i = k + 1; i < n_; ++i)
            if (L_[i] < right)
                b = i;
        JoinOrSpan(k, b);
    }

    void JoinOrSpan(int k, int b)
    {
        if (b >= 0 && b != k)
            Span(k, b, false);
        else
            Join(k);
    }

    // Opens a column at index `at`. Tokens carry column numbers from 1 and pairs hold indexes from
    // 0, so both must move up with the edges. Inserting at 1 between two columns turns token
    // number 2 into 3 and the pair (0,1) into (0,2).
    void Insert(int at)
    {
        Token* const y = y_;
        if (at < n_) {
            for (int j = n_ - 1; j >= at; --j) {
                L_[j + 1] = L_[j];
                R_[j + 1] = R_[j];
            }
            const int count = n_;
            for (Token* t = regionFirst_; t && t != y; t = t->pNext)
                if (IsFree(t) && t->iColParColumn >= at + 1 && t->iColParColumn <= count)
                    ++t->iColParColumn;
            for (int i = 0; i < pairs_; ++i) {
                if (lo_[i] >= at && lo_[i] < count)
                    ++lo_[i];
                if (hi_[i] >= at && hi_[i] < count)
                    ++hi_[i];
            }
            renumbered_ = true;
        }
        L_[at] = left_;
        R_[at] = right_;
        y->iColParColumn = at + 1;
        ++n_;
        AfterPlaced();
    }

    // Adds the token to column k unless that would put two independent flows into one column, in
    // which case the region is closed.
    void Join(int k)
    {
        Token* const y = y_;
        // A second text flow inside column k: a token of the column's last
        // run before P that lies beside Y on another line.
        bool inColumnShift = false;
        bool inRun = false;
        // Goes back to the nearest token of column k and then through its unbroken run; the first
        // token of another column ends the search, so older parts of the column have no say.
        for (Token* u = p_ ? p_->pPrev : nullptr; u; u = u->pPrev) {
            const bool member = IsFree(u) && u->iColParColumn == k + 1;
            if (inRun && !member)
                break;
            if (!member)
                continue;
            inRun = true;
            if (iTokensShifted(y, u, ColPar::kEdgeTolerance) == 1) {
                inColumnShift = true;
                break;
            }
        }
        const bool pInK = p_ && p_->iColParColumn == k + 1;
        const bool ppInK = p_ && p_->pPrev && p_->pPrev->iColParColumn == k + 1;
        // A side-by-side collision with the previous token, the one before it or the column's last
        // run refuses the column. An earlier_ of 2, where the boxes overlap sideways, does not
        // refuse by itself.
        const bool refuse =
            (shifted_ == 1 && pInK) || (earlier_ == 1 && (ppInK || inColumnShift)) || (earlier_ == 0 && inColumnShift);
        if (!refuse) {
            L_[k] = std::min(L_[k], left_);
            R_[k] = std::max(R_[k], right_);
            y->iColParColumn = k + 1;
            AfterPlaced();
            return;
        }
        // No line of the region is complete, so there is nothing to close. The rest of the row is
        // passed over, because restarting on it would meet the same conflict.
        if (!regionLast_) {
            n_ = 0;
            startLine_ = -1;
            pairs_ = 0;
            skipLine_ = y->iRow;
            Forward(y->pNext);
            return;
        }
        // From the seventh row on, a row may be found at which the region divides better. The scan
        // then repeats from the region's start and stops there; a splitRow_ already set prevents a
        // second split in that pass.
        if (splitRow_ < 0 && y->iRow - startLine_ >= 6) {
            const int row = tk_.RowToSplit0(regionFirst_, y, n_, 4, startLine_, L_, R_, k);
            if (row > 0) {
                splitRow_ = row;
                Reset();
                Back(regionFirst_);
                return;
            }
        }
        // The columns are unchanged since the line began and no pair exists, so the conflict comes
        // from this line alone and the set copied at its start can be saved.
        if (earlier_ == 0 && tokenShifted_ && pairs_ == 0 && lineBefore_ && !renumbered_ && n_ == sn_ &&
            y->iRow - startLine_ >= 5) {
            SavedClose();
            return;
        }
        MidPageClose(true);
    }

    // A token or rule reaching from column k to b means either that the columns are really one or
    // that the region has ended. Evidence against merging, or two columns of at least the minimum
    // width, decides for the end.
    void Span(int k, int b, bool fromRule)
    {
        const int lo = std::min(k, b);
        const int hi = std::max(k, b);
        bool blocked = false;
        if (tokenShifted_ && p_ && (p_->iColParColumn - 1 == k || p_->iColParColumn - 1 == b))
            blocked = true;
        if (earlier_ != 0 && p_ && p_->pPrev && p_->pPrev->iRow == p_->iRow &&
            (p_->pPrev->iColParColumn - 1 == k || p_->pPrev->iColParColumn - 1 == b))
            blocked = true;
        // Merging would fold together two columns already shown to be independent. The pair (0,1)
        // blocks a span from 0 to 2 but not one from 1 to 2; a pair naming one column twice blocks
        // nothing.
        for (int i = 0; i < pairs_ && !blocked; ++i)
            if (lo_[i] != hi_[i] && lo_[i] >= lo && lo_[i] <= hi && hi_[i] >= lo && hi_[i] <= hi)
                blocked = true;
        int wide = 0;
        for (int i = lo; i <= hi; ++i)
            if (R_[i] - L_[i] >= minW_)
                ++wide;
        if (blocked || wide >= 2) {
            // Kept for MidPageClose, which may find no evidence after all and then carries out the
            // span as if it had not been blocked.
            spanK_ = k;
            spanB_ = b;
            spanRule_ = fromRule;
            MidPageClose(false);
            return;
        }
        SpanUnblocked(k, b, fromRule);
    }

    void SpanUnblocked(int k, int b, bool fromRule)
    {
        Token* const y = y_;
        // Merging two columns would leave one, so the region is dropped instead. If it began on
        // this very row, going back to the line start would rebuild it unchanged, so the scan
        // moves past the token.
        if (fromRule || n_ <= 2) {
            const bool startedHere = startLine_ == y->iRow;
            n_ = 0;
            startLine_ = -1;
            p_ = nullptr;
            pairs_ = 0;
            if (startedHere)
                Forward(y->pNext);
            else
                Back(f_);
            return;
        }
        const int lo = std::min(k, b);
        y->iColParColumn = k + 1;
        MergeColumns(k, b, start_, nullptr, nullptr, n_, L_, R_, pairs_, lo_, hi_);
        L_[lo] = std::min(L_[lo], left_);
        R_[lo] = std::max(R_[lo], right_);
        AfterPlaced();
    }

    // Indexes come from column numbers less one, so a token without a column gives -1 and is
    // ignored here.
    void AddPair(int a, int b)
    {
        if (pairs_ >= ColPar::kMaxPairs || a < 0 || b < 0)
            return;
        lo_[pairs_] = std::min(a, b);
        hi_[pairs_] = std::max(a, b);
        ++pairs_;
    }

    // Runs after each placement: records which columns collide, looks at what follows, and either
    // moves on or closes the region for good.
    void AfterPlaced()
    {
        Token* const y = y_;
        // Evidence that the columns flow independently.
        if ((earlier_ != 0 || tokenShifted_ || (p_ && y->iColParColumn - p_->iColParColumn >= 2)) &&
            pairs_ < ColPar::kMaxPairs) {
            if (tokenShifted_ && p_)
                AddPair(p_->iColParColumn - 1, y->iColParColumn - 1);
            for (Token* u = p_ ? p_->pPrev : nullptr; u && pairs_ < ColPar::kMaxPairs; u = u->pPrev) {
                if (!IsActiveText(u))
                    continue;
                // Only the row of p_ and the row directly above the current one can supply pairs;
                // the walk back stops at the first token from elsewhere.
                if (u->iRow != p_->iRow && u->iRow != y->iRow - 1)
                    break;
                if (u->iColParCount == 0 && iTokensShifted(y, u, ColPar::kEdgeTolerance) != 0)
                    AddPair(u->iColParColumn - 1, y->iColParColumn - 1);
            }
        }
        // The next token, and whether the footer line still fits.
        Token* next = y->pNext;
        while (next && !IsFree(next))
            next = next->pNext;
        next_ = next;
        misfit_ = false;
        const unsigned length = page_ ? page_->GetPageLength(true) : 0;
        // With a page length of 800 and a footer distance of 50, a line reaching below 750 must
        // fit the columns with every free token. One that does not is taken as outside the region
        // and ends the scan. A length of 0 turns the test off.
        if (next && length != 0 && next->fYBottom > static_cast<double>(length) - options_.GetFooterDistance()) {
            for (Token* u = next; u && !misfit_; u = u->pNext) {
                if (!IsFree(u))
                    continue;
                if (u->iRow != next->iRow)
                    break;
                bool fits = false;
                for (int k = 0; k < n_ && !fits; ++k)
                    fits = Twips(u->fXMin) > L_[k] - 10 && Twips(u->fXMax) < R_[k] + 10;
                misfit_ = !fits;
            }
        }
        if (next && !misfit_ && next->iWordTable < 0) {
            p_ = y;
            skipLine_ = -1;
            Forward(next);
            return;
        }
        FinalClose();
    }

    // tokenShifted_ speaks for the current token only, whereas the other two hold for the region
    // so far.
    bool Evidence() const { return confirmed_ || pairs_ > 0 || tokenShifted_; }

    // The region up to the end of the previous line, closed at a token that
    // cannot join it. `fromJoin` enters after the evidence tests.
    void MidPageClose(bool fromJoin)
    {
        Token* const y = y_;
        if (!regionLast_) {
            Reset();
            Back(y);
            return;
        }
        if (!fromJoin) {
            // The current line is not part of the region, so a distance of 5 means five complete
            // rows. If the check fails, the columns are dropped and the scan starts over from this
            // line.
            if (!Evidence() && y->iRow - startLine_ >= 5) {
                confirmed_ = tk_.CheckIfColPar(regionFirst_, regionLast_, n_, L_, R_, page_);
                if (!confirmed_) {
                    n_ = 0;
                    startLine_ = -1;
                    Back(f_);
                    return;
                }
            }
            if (!Evidence()) {
                SpanUnblockedAfterClose();
                return;
            }
            if (splitRow_ < 0 && y->iRow - startLine_ >= 6) {
                const int row = tk_.RowToSplit0(regionFirst_, y, n_, 4, startLine_, L_, R_, -1);
                if (row > 0) {
                    splitRow_ = row;
                    Reset();
                    Back(regionFirst_);
                    return;
                }
            }
        }
        // A collision with a token further back counts as much as one with the previous token, so
        // that the cleaning below is not skipped.
        if (earlier_ != 0)
            tokenShifted_ = true;
        if (tokenShifted_ || pairs_ > 0) {
            const int before = n_;
            // Columns that only the current line brought in have no token in the region being
            // closed, so they are removed first. The merge then uses savedPairs_, which leaves out
            // pairs that this line added.
            if (renumbered_ || n_ != sn_)
                tk_.EliminateEmptyCols(regionFirst_, regionLast_, n_, L_, R_, pairs_, lo_, hi_);
            tk_.CheckAndMergeColumns(start_, regionFirst_, regionLast_, n_, L_, R_, savedPairs_, lo_, hi_, page_);
            if (n_ < before || n_ > sn_)
                tk_.EliminateEmptyCols(regionFirst_, regionLast_, n_, L_, R_, 0, nullptr, nullptr);
        }
        if (n_ >= 2) {
            Save(regionFirst_, regionLast_, n_, L_, R_);
            Reset();
            Back(f_);
            return;
        }
        Reset();
        Back(y);
    }

    // A young region without evidence, closed at a spanning token: dropped,
    // or its columns merged under the token, as if nothing blocked it.
    void SpanUnblockedAfterClose()
    {
        // Step clears the span before each token, so the indexes are either from this token or -1;
        // they must also still lie within the column set.
        if (spanK_ >= 0 && spanB_ >= 0 && spanK_ < n_ && spanB_ < n_ && spanK_ != spanB_) {
            SpanUnblocked(spanK_, spanB_, spanRule_);
            return;
        }
        const bool startedHere = startLine_ == y_->iRow;
        n_ = 0;
        startLine_ = -1;
        p_ = nullptr;
        pairs_ = 0;
        if (startedHere)
            Forward(y_->pNext);
        else
            Back(f_);
    }

    // Closes the upper part of a split region at the first token on or below the split row.
    // splitRow_ is cleared on all paths, otherwise the next line would close again and no later
    // region could be split.
    void SplitRowClose()
    {
        Token* const y = y_;
        if (!regionLast_) {
            Reset();
            splitRow_ = -1;
            Back(y);
            return;
        }
        if (!Evidence() && y->iRow - startLine_ >= 5) {
            confirmed_ = tk_.CheckIfColPar(regionFirst_, regionLast_, n_, L_, R_, page_);
            if (!confirmed_) {
                Reset();
                splitRow_ = -1;
                Back(y);
                return;
            }
        }
        if (earlier_ != 0)
            tokenShifted_ = true;
        if (tokenShifted_ || pairs_ > 0) {
            const int before = n_;
            tk_.CheckAndMergeColumns(start_, regionFirst_, regionLast_, n_, L_, R_, pairs_, lo_, hi_, page_);
            if (n_ < before)
                tk_.EliminateEmptyCols(regionFirst_, regionLast_, n_, L_, R_, 0, nullptr, nullptr);
        }
        if (n_ >= 2)
            Save(regionFirst_, regionLast_, n_, L_, R_);
        Reset();
        splitRow_ = -1;
        Back(y);
    }

    // The region up to the line before the previous one, in the column set
    // it had then.
    void SavedClose()
    {
        Token* const y = y_;
        // Works on the copied edges, so what the refused line did to L_ and R_ has no effect. Join
        // comes here only with lineBefore_ set and no renumbering, so the tokens' column numbers
        // still match the copy.
        const int before = sn_;
        tk_.CheckAndMergeColumns(start_, regionFirst_, lineBefore_, sn_, SL_, SR_, pairs_, lo_, hi_, page_);
        if (sn_ < 2) {
            n_ = 0;
            startLine_ = -1;
            Back(y);
            return;
        }
        if (sn_ < before)
            tk_.EliminateEmptyCols(regionFirst_, lineBefore_, sn_, SL_, SR_, 0, nullptr, nullptr);
        const bool saving = sn_ >= 2;
        if (saving)
            Save(regionFirst_, lineBefore_, sn_, SL_, SR_);
        n_ = 0;
        pairs_ = 0;
        startLine_ = -1;
        skipLine_ = -1;
        Back(saving ? f_ : y);
    }

    // The region up to the current token, closed at the end of the text
    // that can follow it.
    void FinalClose()
    {
        Token* const y = y_;
        regionLast_ = y;
        // The limit is 4 here and 5 in the other closes because this region includes the current
        // token's row: from row 10, a token on row 14 closes rows 10 to 14, whereas elsewhere it
        // takes a token on row 15.
        if (!confirmed_ && pairs_ == 0 && y->iRow - startLine_ >= 4)
            confirmed_ = tk_.CheckIfColPar(regionFirst_, y, n_, L_, R_, page_);
        if (confirmed_ || pairs_ > 0) {
            if (splitRow_ < 0 && y->iRow - startLine_ >= 6) {
                const int row = tk_.RowToSplit0(regionFirst_, y, n_, 4, startLine_, L_, R_, -1);
                if (row > 0) {
                    splitRow_ = row;
                    Reset();
                    q_ = y;
                    Back(regionFirst_);
                    return;
                }
            }
            const int before = n_;
            tk_.CheckAndMergeColumns(start_, regionFirst_, y, n_, L_, R_, pairs_, lo_, hi_, page_);
            if (n_ < 2) {
                ended_ = true;
                return;
            }
            if (n_ < before) {
                tk_.EliminateEmptyCols(regionFirst_, y, n_, L_, R_, 0, nullptr, nullptr);
                if (n_ < 2) {
                    ended_ = true;
                    return;
                }
            }
            Save(regionFirst_, regionLast_, n_, L_, R_);
            confirmed_ = false;
        }
        if (!next_ || misfit_) {
            ended_ = true;
            return;
        }
        // The closed columns do not carry over a word table; Step passes over its tokens and opens
        // a new region behind it.
        if (next_->iWordTable >= 0) {
            n_ = 0;
            pairs_ = 0;
            startLine_ = -1;
        }
        q_ = y;
        skipLine_ = -1;
        Forward(next_);
    }

    // A region that follows the column paragraph saved last extends it when
    // their columns agree, unless a rule across the page stands between
    // them: a rule ends the columns above it.
    void Save(Token* first, Token* last, int n, int* L, int* R)
    {
        // Regions whose columns do not hold running text are left in their present order and not
        // recorded.
        if (!tk_.ColumnsHoldTextFlow(first, last, n, L, R))
            return;
        if (prevLast_ && prevLast_->pNext == first && !RuleBetween(prevLast_, first)) {
            // When the set is accepted as a continuation, tokens are reordered from the start of
            // the earlier region, so each column reads through both parts. If it is not accepted,
            // this region is sorted alone and becomes the one a later region may extend.
            if (tk_.SaveColStruct(n, L, R, true) && prevFirst_) {
                tk_.ReSortTokens(prevFirst_, last);
                prevLast_ = last;
                return;
            }
        } else {
            tk_.SaveColStruct(n, L, R, false);
        }
        tk_.ReSortTokens(first, last);
        prevFirst_ = first;
        prevLast_ = last;
    }

    Tokenizer& tk_;
    std::shared_ptr<Page> page_;
    const Options& options_;
    int minW_ = 0;
    Token* start_ = nullptr;
    long long restartsLeft_ = 0;
    bool ended_ = false;

    // The current token and its relations.
    Token* y_ = nullptr;
    // The token placed last; null at the start of a region, so no relation reaches back across its
    // border.
    Token* p_ = nullptr;
    Token* f_ = nullptr;
    // The last token before the current line, used for the comparison on a region's first line,
    // where p_ gives no token above.
    Token* q_ = nullptr;
    Token* next_ = nullptr;
    bool misfit_ = false;
    int left_ = 0;
    int right_ = 0;
    int shifted_ = 0;
    int earlier_ = 0;
    bool tokenShifted_ = false;
    // The spanning token being handled, for a close that treats it as not
    // blocked.
    int spanK_ = -1;
    int spanB_ = -1;
    bool spanRule_ = false;

    // The working set, its copy at the start of the line, the pairs.
    int L_[kMaxColumns] = {};
    int R_[kMaxColumns] = {};
    int n_ = 0;
    int SL_[kMaxColumns] = {};
    int SR_[kMaxColumns] = {};
    int sn_ = 0;
    // Pairs of column indexes with the smaller in lo_; they must be renumbered whenever columns
    // are inserted or merged.
    int lo_[ColPar::kMaxPairs + 1] = {};
    int hi_[ColPar::kMaxPairs + 1] = {};
    int pairs_ = 0;
    int savedPairs_ = 0;

    // The region.
    Token* regionFirst_ = nullptr;
    Token* regionLast_ = nullptr;
    Token* lineBefore_ = nullptr;
    int startLine_ = -1;
    int curLine_ = -1;
    int splitRow_ = -1;
    int skipLine_ = -1;
    bool confirmed_ = false;
    bool renumbered_ = false;
    Token* prevFirst_ = nullptr;
    Token* prevLast_ = nullptr;
    // The edge of a filled band that RuleBetween found last.
    mutable VGHorLine bandEdge_;
};

} // namespace

// Touching tokens are repaired first, since the scan measures their edges and a merge deletes
// tokens that the scan would otherwise point to. Without a page nothing is done, not even the
// repair.
void Tokenizer::CalcColumns(std::shared_ptr<Page> page)
{
    if (!page)
        return;
    FindAndMoveTouchedTokensIfPossible(10);
    ColumnScan(*this, std::move(page)).Run();
}

} // namespace VUD
} // namespace Corvanta
