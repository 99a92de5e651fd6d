#pragma once
// What the reading-order detectors of the column paragraphs share
// (Tokenizer::ReadColumnParagraphsInOrder, TokenizerColumnOrder.cpp, runs
// them): the lines of a column as the detectors measure them, the boxes a
// page draws, the rows of text, and each detector's entry. Inside the
// layout analysis only.

#include "converter/Document.h"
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
namespace ColumnOrder {

// The least number of lines of each of two pages printed side by side and
// the least width of each, in characters.
constexpr std::size_t kSideBySideLines = 10;
constexpr float kSideBySideWidth = 30.0f;
// The width in characters below which the part of such a page before a
// space down it is no column of a table (line numbers).
constexpr float kNarrowColumn = 8.0f;
// The least number of lines of each of two columns side by side that do not
// stand row for row.
constexpr std::size_t kSideColumnLines = 6;
// The least length in characters of half the lines of one of them.
constexpr std::size_t kSideColumnProse = 20;
// The least number of lines of each of two columns of prose side by side
// whose lines stand row for row (a short table of two columns of a few
// words each reads as prose too).
constexpr std::size_t kSideColumnGridLines = 10;
// The scan's least column width (the option ColParMinWidth's default), in
// points.
constexpr float kNarrowPart = 97.2f;

// The thresholds the detectors judge by. Distances are in points; "line
// heights" are multiples of the usual line height of the column or band
// measured, "steps" of its usual step from one row to the next, "sizes" of
// a token's font size.

// Points a box may stand outside a column's (or a half's) extent and still
// count as inside it.
constexpr float kEdgeSlack = 1.0f;
// Line heights: a gap between two lines of a column wider than this is a
// break in its fill (the space above a heading, a page number set apart,
// the space between two boxes of a grid of text boxes).
constexpr float kBreakGap = 2.0f;
// Line heights: a space across every column of a band higher than this
// parts the band into parts read one after the other (pages printed two
// above two, rows of boxes).
constexpr float kBandPartingGap = 3.0f;
// The breaks of a column's fill take less than one part in this many of
// its height.
constexpr float kBreakParts = 4.0f;
// A line fills its column when this many quarters of the line's width
// reach the column's width in quarters (kQuarters): three quarters.
constexpr float kQuarters = 4.0f;
constexpr float kFilledQuarters = 3.0f;
// Line heights: a line this much higher than the usual line of its column
// is a heading.
constexpr float kHeadingHeight = 1.2f;
// Share of a line's height: the blank a wrapped line's last word would
// have needed before the next line's first word.
constexpr float kWrapBlank = 0.25f;
// Two advances of a token's glyphs are one pitch when they differ by at
// most this share of the larger, or this many points.
constexpr float kPitchShare = 0.03f;
constexpr float kPitchPoints = 0.1f;
// Steps: a band's first row more than this far above the second stands
// apart from it (a running head a line or more above the columns).
constexpr float kHeadRowStep = 1.5f;
// Steps: a row closer than this to the row above or below it stands
// between the rows of the other column.
constexpr float kBetweenRowsStep = 0.75f;
// Line heights: how far before a column's margin an index's letter heading
// or outdented entry may start, and how near a band's continuation stands.
constexpr float kGutterReach = 2.5f;
// Sizes: how far a token may run past a column's right edge (or the next
// column's left edge) and still stand in its column.
constexpr float kOverhangSizes = 0.5f;
// Sizes: how far from a column's left edge, or from its centre, a row's
// first token may stand and still start a line there.
constexpr float kLineStartSizes = 2.0f;
// Sizes: the least gutter inside a column, in the median size of its text.
constexpr double kInnerGutterSizes = 2.0;
// Sizes: the headers over two pages printed side by side are set this much
// larger than the text below them.
constexpr double kHeaderSizes = 1.2;
// Share: the halves of a table read one after the other are each at least
// this wide against the other.
constexpr float kHalfWidthShare = 0.6f;
// Twentieths of a point per point: the scan's column extents are in them.
constexpr float kTwipsPerPoint = 20.0f;

// The counts and shares the detectors judge by. A share is written as parts
// of a whole: `kTenths * part >= kMostTenths * whole` reads "seven in ten
// or more"; `kHalf * part >= whole` "half or more".
constexpr int kTenths = 10;
constexpr int kFifths = 5;
constexpr int kHalf = 2;
constexpr int kThirds = 3;
// Tenths: most lines of a column (filled, wrapped, entries, rows shared
// with the next column), seven in ten.
constexpr int kMostTenths = 7;
// Tenths: two columns stand apart when fewer than six in ten of the lines
// on each side share a row with a line of the other.
constexpr int kApartTenths = 6;
// Tenths: the tokens that tell of a column set in a monospaced font, eight
// in ten or more at one pitch; of one set in a proportional font, two in
// ten at most.
constexpr int kMonospacedTenths = 8;
constexpr int kProportionalTenths = 2;
// Tenths: a line set at a page's pitch has nine in ten of its advances one
// pitch.
constexpr int kEvenPitchTenths = 9;
// Tenths: of the wrapped lines of prose, three in ten or more end short of
// the column's right edge (set ragged).
constexpr int kRaggedTenths = 3;
// Fifths: the columns of an index's half hold entries on four in five of
// their lines or more, as do its columns of page references.
constexpr int kEntryFifths = 4;

// Lines (or rows) of a column: the least a column of running text holds,
// and the least a table or a half of one read as halves holds.
constexpr std::size_t kLeastLines = 3;
// The least rows of a table whose halves hold an index's entries and page
// references.
constexpr std::size_t kLeastReferenceRows = 6;
// The least columns of such a table, and of a band whose columns group into
// the columns of the band around it.
constexpr std::size_t kLeastReferenceColumns = 3;
constexpr std::int32_t kLeastGroupedColumns = 3;
// The least entries of each half of such a table, the least of its columns
// of references that open the next half, and the least of its lines that
// end with their references.
constexpr std::size_t kLeastHalfEntries = 3;
constexpr std::size_t kLeastReferences = 3;
constexpr std::size_t kLeastReferencedLines = 2;
// The least numbers starting the cells of each half of a numbered table.
constexpr std::size_t kLeastHalfNumbers = 3;
// The least lines of a column before one of them far from the others may
// be a page number set apart.
constexpr std::size_t kFolioApartLines = 6;
// The least lines of a column part of a grid of text boxes.
constexpr std::size_t kLeastBoxLines = 2;
// The least spans (tokens) of a column in which a gutter inside it is
// looked for.
constexpr std::size_t kInnerGutterSpans = 6;
// Twentieths of a point: a column cut at a gutter starts half a point
// before its leftmost token; a column lies inside another when each edge
// is within a point of the other's (kEdgeSlack).
constexpr std::int32_t kCutColumnLead = 10;
constexpr std::int32_t kEdgeSlackTwips = 20;
// Eighths: two bands' columns stand at one place when their left edges
// differ by an eighth of the narrower or less.
constexpr std::int32_t kNearEighths = 8;

// Words: a line of prose holds two or more; a column's lines average five
// or more, or three or more where they fill the column; wrapped lines two
// or more. An index's entry holds two words or more before its page number.
constexpr std::size_t kLineWords = 2;
constexpr std::size_t kProseWords = 5;
constexpr std::size_t kFilledProseWords = 3;
constexpr std::size_t kWrappedWords = 2;
constexpr std::size_t kEntryWords = 2;
// Words of a folio (a page number with its letters: "xii", "Page 4") at
// most.
constexpr std::size_t kFolioWords = 2;
// Characters of a page reference at most, and letters in it at most.
constexpr std::size_t kPageRefChars = 12;
constexpr std::size_t kPageRefLetters = 2;
// Characters: a token tells whether it is set at one pitch from six on.
constexpr std::size_t kPitchChars = 6;
// Digits of a line number at most.
constexpr std::size_t kLineNumberDigits = 4;
// The least tokens that tell of each side of a source beside its result,
// the least pairs of lines that tell whether a column's lines wrap, and the
// least lines of a column that tell of its font's pitch.
constexpr std::size_t kLeastTold = 2;
// The least rows starting at a column's margin, and the lines of each side
// of a source beside its result: two or more on one side, three or more on
// the other.
constexpr std::size_t kLeastMarginStarts = 2;
constexpr std::size_t kLeastSourceLines = 2;
constexpr std::size_t kLeastResultLines = 3;
// The least rows of a page in which side columns are looked for.
constexpr std::size_t kLeastSideRows = 5;
// The most columns side columns split into.
constexpr std::size_t kMostColumns = 6;
// Points: the ends of an index's last digits flush at one edge are within
// this of each other (on real pages up to a point and a half apart).
constexpr float kIndexFlush = 2.0f;
// Words a line of the first column of side columns holds on average, at
// least, for a row above them to be a running head.
constexpr std::size_t kHeadColumnWords = 3;

// Pitches (the median advance of a page's glyphs) and line heights: the
// least advances of a page measured for its pitch; the least advances of a
// line measured for whether it stands at the pitch; the tolerance of an
// edge (a quarter pitch, an eighth of a line height) and the least gutter
// (half of either); an advance at one pitch lies within a twentieth of it;
// two pages side by side stand two gutters or more wide, and their headers
// two line heights or more below the rows above.
constexpr std::size_t kLeastPitches = 100;
constexpr std::size_t kLeastLinePitches = 5;
constexpr int kPitchTolerance = 4;
constexpr int kLineTolerance = 8;
constexpr int kGutterOfPitch = 2;
constexpr int kGutterOfLine = 2;
constexpr int kOnePitch = 20;
constexpr int kPageGutters = 2;
constexpr int kHeaderGapLines = 2;

inline bool IsActiveText(const Token* t)
{
    return t->bActive && t->iType == Token::Text;
}

// Where the scan put a token: its column paragraph (1-based, 0 none) and
// its column in it.
struct Place {
    std::int32_t colPar = 0;
    std::int32_t column = 0;
};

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
    // Whether the line holds only a page number (digits, roman numerals,
    // dashes), as a page's folio does.
    bool folio;
    // Whether the line's text begins with a digit and ends with one.
    bool digitFirst;
    bool digitLast;
    // Whether the line's text begins with a lower-case letter, as the
    // continuation of a sentence wrapped from the line above does.
    bool lowerFirst;
    // The width of the line's first word.
    float firstWord;
    // Whether the line is a list of page numbers only (an index entry's
    // numbers carried on to a line of their own: "1310, 1314, 84-91,"),
    // and whether its text ends with a page number (a comma may follow).
    bool refsOnly = false;
    bool refLast = false;
    // Of the line's tokens long enough to tell (Monospaced), how many do,
    // and how many of them are set at one pitch.
    std::size_t pitchTold = 0;
    std::size_t monospaced = 0;
};

// The lines of one column (or of a group of columns) by row.
using ColumnLines = std::map<std::int32_t, Line>;

// What a page draws besides its text, each part as its box (points, y
// growing downward): its pictures (the image tokens) and the places of its
// drawings that the page's survey found (Page::ImageRects: the boxes of its
// images and vector drawings, those that touch merged into one), so that a
// figure drawn with paths counts as a picture does.
struct Drawn {
    float left;
    float right;
    float top;
    float bottom;
};

// What the page draws inside one column of a band (`DrawnParts`), each as
// its top and bottom: per column, the parts whose width lies within the
// column's extent (a point to spare each side) and whose height lies within
// the column's first and last lines. A figure set in a column fills its
// place there.
using ColumnPictures = std::vector<std::vector<std::pair<float, float>>>;

// The rows of boxes of a band set as a grid of text boxes (`BoxRowTops`):
// per column, the tops of its boxes after the first; every column holds as
// many. A line's row of boxes counts the tops of its column at or above its
// middle; a line in none of the columns takes the row whose highest top it
// has reached.
struct BoxRows {
    std::vector<std::vector<float>> tops;
    // Whether the columns are parted each by its own spaces; a line that
    // stands apart from the others of its column (`StandsApart`) is then in
    // none of its boxes.
    bool staggered = false;
    // Per column, whether it holds only lines that stand apart (a label
    // between the columns of boxes, which the scan made a column of its
    // own): it holds no boxes, and its lines take the rows as lines in none
    // of the columns do.
    std::vector<char> labels;
    bool Label(std::size_t column) const { return column < labels.size() && labels[column]; }
    bool empty() const { return Rows() == 1; }
    std::size_t Rows() const
    {
        for (std::size_t c = 0; c < tops.size(); ++c)
            if (!Label(c))
                return tops[c].size() + 1;
        return 1;
    }
    std::size_t RowOf(std::size_t column, float middle) const
    {
        if (empty())
            return 0;
        if (column < tops.size() && !Label(column))
            return static_cast<std::size_t>(
                std::count_if(tops[column].begin(), tops[column].end(), [&](float y) { return middle >= y; }));
        std::size_t row = 0;
        for (std::size_t part = 0; part + 1 < Rows(); ++part) {
            float highest = std::numeric_limits<float>::infinity();
            for (std::size_t c = 0; c < tops.size(); ++c)
                if (!Label(c))
                    highest = std::min(highest, tops[c][part]);
            row += middle >= highest;
        }
        return row;
    }
};

// A row of text of a page: its extent and its tokens, left to right.
struct TextRow {
    float top = 0.0f;
    float bottom = 0.0f;
    std::vector<std::size_t> tokens;
};

// A band of rows [first, end) with an empty gutter down it before the
// right column's margin; `lines` the lines of its shorter side.
struct GutterBand {
    float margin = 0.0f;
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t lines = 0;
};

// ColumnOrderLines.cpp: the lines of a column and how they read

bool IsDigit(char16_t c);

bool StartsWithDigit(const std::u16string& text);

// The words of a text, as blanks separate them.
std::size_t WordCount(const std::u16string& text);

void AddToLine(ColumnLines& column, std::int32_t row, const Line& part);

bool EndsWithPageRef(const std::u16string& text);

// Whether a token's characters stand at one pitch, as a monospaced font
// sets them (1), or not (0); -1 for a token too short to tell (fewer than
// six characters).
int Monospaced(const Token& t);

// The line that token `t` makes in a column.
Line LineOf(const Token& t);

// The usual height of a column's lines: the median.
float UsualHeight(const ColumnLines& column);

// Whether a line is set larger than the usual line of its column (its box
// a fifth higher or more), as a heading is.
bool IsHeadingLine(const Line& line, float usual);

// Whether the lines of a column read as prose: five words or more on
// average, or three or more that fill the column (at least seven in ten
// of them run across three quarters of its width or more), or two or more
// on lines wrapped at the column's edge. The headings of the column (lines
// set larger than the others, a third of its lines at most) are no lines
// of its prose.
bool ReadsAsProse(const ColumnLines& column);

bool ReadsAsIndex(const ColumnLines& column);

// Whether the lines of a column read as the entries of an index set ragged
// (as TeX sets one, each entry's page numbers right after its words): half
// of them or more are words followed by a page number. The lines that carry
// an entry's numbers on, and the letters that head its groups, are the
// others. A table's column of numbers holds no words before them.
bool ReadsAsEntries(const ColumnLines& column);

// Whether a column's lines run down the column on their own: prose, or
// the entries of an index.
bool Flows(const ColumnLines& column);

// The band of rows beside a gutter, which the side-by-side pages and the
// side columns both look for.

// Whether token `j` of `row` (its tokens left to right) is the letter
// heading of the column right of the gutter before `margin`, set out in
// the gutter as an index sets its letters in the margin: one capital
// letter, less than `reach` before the margin, the text before it ending
// in its left half (the boxes of a capital and of the digits before it
// may overlap where their ink does not), its entry at the margin after
// one word gap (the rest of its token, or the token after it).
inline bool HangsIntoGutter(const std::vector<Token*>& tokens, const std::vector<std::size_t>& row, std::size_t j,
                            float margin, float tolerance, float reach)
{
    const Token* t = tokens[row[j]];
    const std::u16string& text = t->sText;
    if (text.empty() || text[0] < u'A' || text[0] > u'Z' || t->fXMin < margin - reach)
        return false;
    const std::size_t gap = text.find_first_of(u' ');
    float letterRight = 0.0f, entry = 0.0f;
    if (gap == std::u16string::npos) {
        if (text.size() != 1 || j + 1 >= row.size() || t->fXMax > margin)
            return false;
        letterRight = t->fXMax;
        entry = tokens[row[j + 1]]->fXMin;
    } else {
        const std::size_t next = text.find_first_not_of(u' ', gap);
        if (gap != 1 || next == std::u16string::npos || t->vCharX.size() != text.size())
            return false;
        letterRight = t->vCharX[1];
        entry = t->vCharX[next];
    }
    if (j > 0 && 2 * tokens[row[j - 1]]->fXMax >= t->fXMin + letterRight)
        return false;
    return std::fabs(entry - margin) <= tolerance;
}

// Whether token `j` of `row` (its tokens left to right) starts an index
// entry set out before the margin of the column right of the gutter before
// `margin`, as an index outdents the entry that closes a group: it starts
// less than `reach` before the margin, two gutters' width or more after
// the text before it, and its row ends with a page number.
inline bool OutdentedEntry(const std::vector<Token*>& tokens, const std::vector<std::size_t>& row, std::size_t j,
                           float margin, float minGutter, float reach)
{
    const Token* t = tokens[row[j]];
    if (t->fXMin >= margin || t->fXMin < margin - reach)
        return false;
    if (j > 0 && tokens[row[j - 1]]->fXMax > t->fXMin - 2 * minGutter)
        return false;
    return EndsWithPageRef(tokens[row.back()]->sText);
}

// The least number of rows on each side of a space down a column, for the
// space to part it (a page number beside a heading parts nothing).
constexpr std::size_t kGapRowsEachSide = 3;

// The spaces down a set of spans (left edge, right edge, row), sorted as
// tuples: calls `visit(i, covered)` for each span i whose left edge stands
// at least `minGap` right of every span before it (`covered` is the
// furthest right edge before it) with kGapRowsEachSide rows or more on
// either side, in order, until `visit` returns true. The rows on each side
// are counted once for all spans, so the scan costs the spans once.
template <typename Row, typename Visit>
void ScanGapsBetweenRows(const std::vector<std::tuple<float, float, Row>>& spans, float minGap, Visit&& visit)
{
    const std::size_t n = spans.size();
    if (n < 2)
        return;
    // before[i]: the rows of spans [0, i); after[i]: those of [i, n).
    std::vector<std::size_t> before(n + 1, 0), after(n + 1, 0);
    std::set<Row> seen;
    for (std::size_t i = 0; i < n; ++i)
        before[i + 1] = before[i] + (seen.insert(std::get<2>(spans[i])).second ? 1 : 0);
    seen.clear();
    for (std::size_t i = n; i-- > 0;)
        after[i] = after[i + 1] + (seen.insert(std::get<2>(spans[i])).second ? 1 : 0);
    float covered = std::get<1>(spans.front());
    for (std::size_t i = 1; i < n; ++i) {
        if (std::get<0>(spans[i]) - covered >= minGap && before[i] >= kGapRowsEachSide &&
            after[i] >= kGapRowsEachSide && visit(i, covered))
            return;
        covered = std::max(covered, std::get<1>(spans[i]));
    }
}

// The right column's margin of a band of `rows` (top down): of the left
// edges at or right of `from` at which `minStarts` rows or more start a
// token `minGutter` or more after the one before it (edges within
// `tolerance` are one), the one that leaves the gutter before it empty
// through a run of rows with the most lines on its shorter side. A token
// is left of the gutter where it ends `minGutter` before the margin, right
// of it where it starts at the margin or is a letter heading set out into
// the gutter before its entry (`HangsIntoGutter`, within four times
// `minGutter` of the margin) or an entry set out before the margin
// (`OutdentedEntry`, as far). A row
// that stands over the gutter, and a row beside it (their heights overlap
// by half), are no rows of the band; where `maxSpace` is above 0, a space
// down the band higher than that ends it too. `accepts(margin, first, end,
// lefts, rights, paired)` says whether a run of rows may be the band
// (`lefts` of them with a line left of the gutter, `rights` with one
// right of it, `paired` with both). With `rowStarts` the margins tried
// include those of right columns whose lines have rows of their own.
template <typename Accepts>
GutterBand FindGutterBand(const std::vector<Token*>& tokens, const std::vector<TextRow>& rows, float from,
                          std::size_t minStarts, float tolerance, float minGutter, float maxSpace,
                          const Accepts& accepts, bool rowStarts = false)
{
    std::vector<float> starts;
    float leftmost = std::numeric_limits<float>::max();
    std::vector<float> steps;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        leftmost = std::min(leftmost, tokens[rows[r].tokens.front()]->fXMin);
        if (r > 0)
            steps.push_back(rows[r].top - rows[r - 1].top);
    }
    float step = 0.0f;
    if (!steps.empty()) {
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
        step = steps[steps.size() / 2];
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TextRow& row = rows[r];
        // With `rowStarts`, a row whose first token stands well right of
        // the others' starts there where it stands between the rows of the
        // other column, closer to the row above or below it than the usual
        // step from row to row: a line of the right column on a row of its
        // own, the two columns' lines set at pitches of their own, not an
        // indented line on the grid of the others.
        const float first = tokens[row.tokens.front()]->fXMin;
        const bool between = (r > 0 && rows[r].top - rows[r - 1].top < kBetweenRowsStep * step) ||
                             (r + 1 < rows.size() && rows[r + 1].top - rows[r].top < kBetweenRowsStep * step);
        if (rowStarts && between && first - leftmost >= 4 * minGutter && first + tolerance >= from)
            starts.push_back(first);
        float right = tokens[row.tokens.front()]->fXMax;
        for (std::size_t j = 1; j < row.tokens.size(); ++j) {
            const Token* t = tokens[row.tokens[j]];
            if (t->fXMin - right >= minGutter && t->fXMin + tolerance >= from)
                starts.push_back(t->fXMin);
            right = std::max(right, t->fXMax);
        }
    }
    std::sort(starts.begin(), starts.end());
    GutterBand best;
    for (std::size_t i = 0; i < starts.size();) {
        std::size_t end = i;
        while (end < starts.size() && starts[end] <= starts[i] + tolerance)
            ++end;
        const float margin = starts[i];
        const bool few = end - i < minStarts;
        i = end;
        if (few)
            continue;
        const auto leftOfGutter = [&](const Token* t) { return t->fXMax <= margin - minGutter; };
        const auto rightOfGutter = [&](const Token* t) { return t->fXMin >= margin - tolerance; };
        std::vector<char> fits(rows.size(), 1);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::vector<std::size_t>& row = rows[r].tokens;
            bool clear = true;
            for (std::size_t j = 0; j < row.size() && clear; ++j)
                clear = leftOfGutter(tokens[row[j]]) || rightOfGutter(tokens[row[j]]) ||
                        HangsIntoGutter(tokens, row, j, margin, tolerance, 4 * minGutter) ||
                        OutdentedEntry(tokens, row, j, margin, minGutter, 4 * minGutter);
            if (clear)
                continue;
            for (std::size_t q = 0; q < rows.size() && (q <= r || rows[q].top < rows[r].bottom); ++q) {
                const float overlap = std::min(rows[q].bottom, rows[r].bottom) - std::max(rows[q].top, rows[r].top);
                const float lower = std::min(rows[q].bottom - rows[q].top, rows[r].bottom - rows[r].top);
                if (q == r || 2 * overlap > lower)
                    fits[q] = 0;
            }
        }
        for (std::size_t r = 0; r < rows.size();) {
            std::size_t run = r, lefts = 0, rights = 0, paired = 0;
            for (; run < rows.size() && fits[run]; ++run) {
                if (maxSpace > 0.0f && run > r && rows[run].top - rows[run - 1].bottom > maxSpace)
                    break;
                const std::vector<std::size_t>& row = rows[run].tokens;
                const bool left =
                    std::any_of(row.begin(), row.end(), [&](std::size_t k) { return leftOfGutter(tokens[k]); });
                const bool right = !leftOfGutter(tokens[row.back()]);
                lefts += left;
                rights += right;
                paired += left && right;
            }
            if (std::min(lefts, rights) > best.lines && accepts(margin, r, run, lefts, rights, paired)) {
                best.first = r;
                best.end = run;
                best.lines = std::min(lefts, rights);
                best.margin = margin;
            }
            r = std::max(run, r + 1);
        }
    }
    return best;
}

// ColumnOrderColumnSets.cpp: whether a band's columns are columns of text

std::vector<Drawn> DrawnParts(const std::vector<Token*>& tokens, const Page& page);

ColumnPictures PicturesInColumns(const std::vector<Drawn>& drawn, const std::vector<ColumnLines>& lines);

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
BoxRows BoxRowTops(const std::vector<ColumnLines>& columns);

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
                      std::vector<std::int32_t>& groupOf);

// ColumnOrderSideBySide.cpp: gutters, and pages printed side by side

// Whether rows [from, to) of `rows` hold, left and right of the gutter
// `minGutter` wide before `margin`, the two parts of the same lines
// (ColPar::PartsOfOneLine): a listing's code and its comments, the names
// of a synopsis and their arguments.
bool PartsOfOneLine(const std::vector<Token*>& tokens, const std::vector<TextRow>& rows, float margin, float minGutter,
                    std::size_t from, std::size_t to);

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
bool FindSideBySidePages(const std::vector<Token*>& tokens, float middle, std::vector<std::int32_t>& sideOf);

// ColumnOrderSideColumns.cpp: two columns side by side that the scan left
// as one (SideColumnSearch there says how they are found). True when it
// found them: `groupOf` and `placeOf` then hold each token's group and
// place.
bool FindSideColumns(const std::vector<Token*>& tokens, std::vector<std::int32_t>& groupOf,
                     std::vector<Place>& placeOf);

// ColumnOrderBands.cpp: the bands the scan found, corrected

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
                           std::vector<std::int32_t>& columnsOf, std::vector<std::vector<Tokenizer::Column>>& columns);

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
                     std::vector<std::vector<Tokenizer::Column>>& columns);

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
                        const std::vector<std::vector<Tokenizer::Column>>& columns);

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
                      std::vector<std::int32_t>& range, std::vector<Place>& places, const std::vector<char>& accepted);

// ColumnOrderHalves.cpp: the halves of a table read as two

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
bool ReadTableHalvesInOrder(Token*& chain);

} // namespace ColumnOrder
} // namespace VUD
} // namespace Corvanta
