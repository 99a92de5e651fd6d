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

namespace {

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

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool StartsWithDigit(const std::u16string& text)
{
    const std::size_t at = text.find_first_not_of(u" \t\u00A0");
    return at != std::u16string::npos && IsDigit(text[at]);
}

bool EndsWithDigit(const std::u16string& text)
{
    const std::size_t at = text.find_last_not_of(u" \t\u00A0");
    return at != std::u16string::npos && IsDigit(text[at]);
}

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

bool StartsLowerCase(const std::u16string& text)
{
    const std::size_t at = text.find_first_not_of(u" \t\u00A0");
    return at != std::u16string::npos && std::iswlower(static_cast<wint_t>(text[at]));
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

void AddToLine(ColumnLines& column, std::int32_t row, const Line& part)
{
    const auto entry = column.emplace(row, part);
    if (entry.second)
        return;
    Line& line = entry.first->second;
    if (part.left < line.left) {
        line.digitFirst = part.digitFirst;
        line.lowerFirst = part.lowerFirst;
        line.firstWord = part.firstWord;
    }
    if (part.right > line.right) {
        line.digitLast = part.digitLast;
        line.refLast = part.refLast;
    }
    line.refsOnly = line.refsOnly && part.refsOnly;
    line.top = std::min(line.top, part.top);
    line.bottom = std::max(line.bottom, part.bottom);
    line.left = std::min(line.left, part.left);
    line.right = std::max(line.right, part.right);
    line.words += part.words;
    line.folio = line.folio && part.folio;
    line.pitchTold += part.pitchTold;
    line.monospaced += part.monospaced;
}

// Whether a text is a page number: one or two words of digits, roman
// numerals and dashes, with a digit or a numeral.
bool IsFolio(const std::u16string& text)
{
    bool numeral = false;
    for (const char16_t c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool roman = c == u'i' || c == u'v' || c == u'x' || c == u'l' || c == u'c' || c == u'I' ||
                           c == u'V' || c == u'X' || c == u'L' || c == u'C';
        if (!digit && !roman && c != u'-' && c != 0x2013 && c != 0x2014 && c != u' ' && c != 0xA0)
            return false;
        numeral = numeral || digit || roman;
    }
    return numeral && WordCount(text) <= 2;
}

// Whether a word is a page number as an index gives it: digits, a letter
// or two before or among them ("U31", "xii" not), a dash of a range.
bool IsPageRef(const std::u16string& word)
{
    if (word.empty() || word.size() > 12)
        return false;
    std::size_t letters = 0;
    bool digit = false;
    for (const char16_t c : word) {
        if (IsDigit(c))
            digit = true;
        else if (std::iswalpha(static_cast<wint_t>(c)))
            ++letters;
        else if (c != u'-' && c != 0x2013)
            return false;
    }
    return digit && letters <= 2;
}

// The words of a text, as blanks separate them.
std::vector<std::u16string> WordsOf(const std::u16string& text)
{
    std::vector<std::u16string> words;
    std::u16string word;
    for (const char16_t c : text) {
        if (c == u' ' || c == u'\t' || c == 0xA0) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// A word without the comma after it.
std::u16string WithoutComma(std::u16string word)
{
    if (!word.empty() && word.back() == u',')
        word.pop_back();
    return word;
}

// Whether a text holds page numbers only, after the dots of a leader.
bool IsPageRefList(const std::u16string& text)
{
    bool any = false;
    for (const std::u16string& word : WordsOf(text)) {
        if (!any && word.find_first_not_of(u'.') == std::u16string::npos)
            continue;
        if (!IsPageRef(WithoutComma(word)))
            return false;
        any = true;
    }
    return any;
}

bool EndsWithPageRef(const std::u16string& text)
{
    const std::vector<std::u16string> words = WordsOf(text);
    return !words.empty() && IsPageRef(WithoutComma(words.back()));
}

// Whether a token's characters stand at one pitch, as a monospaced font
// sets them (1), or not (0); -1 for a token too short to tell (fewer than
// six characters).
int Monospaced(const Token& t)
{
    if (t.sText.size() < 6 || t.vCharX.size() != t.sText.size())
        return -1;
    float least = std::numeric_limits<float>::max();
    float most = 0.0f;
    for (std::size_t i = 1; i < t.vCharX.size(); ++i) {
        const float advance = t.vCharX[i] - t.vCharX[i - 1];
        least = std::min(least, advance);
        most = std::max(most, advance);
    }
    if (!(most > 0.0f))
        return -1;
    return most - least <= std::max(0.1f, 0.03f * most) ? 1 : 0;
}

// The line that token `t` makes in a column.
Line LineOf(const Token& t)
{
    const std::u16string& text = t.sText;
    const std::size_t from = text.find_first_not_of(u" \t\u00A0");
    const std::size_t to = from == std::u16string::npos ? from : text.find_first_of(u" \t\u00A0", from);
    float firstWord = t.fXMax - t.fXMin;
    if (to != std::u16string::npos && t.vCharX.size() == text.size())
        firstWord = t.vCharX[to] - t.fXMin;
    else if (to != std::u16string::npos)
        firstWord *= static_cast<float>(to) / static_cast<float>(text.size());
    const int pitch = Monospaced(t);
    return Line{t.fYTop,
                t.fYBottom,
                t.fXMin,
                t.fXMax,
                WordCount(text),
                IsFolio(text),
                StartsWithDigit(text),
                EndsWithDigit(text),
                StartsLowerCase(text),
                firstWord,
                IsPageRefList(text),
                EndsWithPageRef(text),
                pitch >= 0 ? 1u : 0u,
                pitch == 1 ? 1u : 0u};
}

// The usual height of a column's lines: the median.
float UsualHeight(const ColumnLines& column)
{
    std::vector<float> heights;
    for (const auto& entry : column)
        heights.push_back(entry.second.bottom - entry.second.top);
    if (heights.empty())
        return 0.0f;
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}

// Whether a line is set larger than the usual line of its column (its box
// a fifth higher or more), as a heading is.
bool IsHeadingLine(const Line& line, float usual)
{
    return line.bottom - line.top > 1.2f * usual;
}

// Whether the lines of a column read as prose: five words or more on
// average, or three or more that fill the column (at least seven in ten
// of them run across three quarters of its width or more), or two or more
// on lines wrapped at the column's edge. The headings of the column (lines
// set larger than the others, a third of its lines at most) are no lines
// of its prose.
bool ReadsAsProse(const ColumnLines& column)
{
    if (column.empty())
        return false;
    const float usual = UsualHeight(column);
    std::size_t headings = 0;
    for (const auto& entry : column)
        headings += IsHeadingLine(entry.second, usual);
    const bool skipHeadings = 3 * headings <= column.size();
    // The lines of the prose; `after` marks those that follow a heading.
    std::vector<Line> lines;
    std::vector<char> after;
    bool heading = false;
    for (const auto& entry : column) {
        if (skipHeadings && IsHeadingLine(entry.second, usual)) {
            heading = true;
            continue;
        }
        lines.push_back(entry.second);
        after.push_back(heading);
        heading = false;
    }
    if (lines.empty())
        return false;
    // The column's extent is that of its lines of two words or more: a
    // label set out before the column (a version number over its changes)
    // does not widen it.
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    std::size_t words = 0;
    for (const Line& line : lines) {
        if (line.words >= 2) {
            left = std::min(left, line.left);
            right = std::max(right, line.right);
        }
        words += line.words;
    }
    if (left > right) {
        left = lines.front().left;
        right = lines.front().right;
        for (const Line& line : lines) {
            left = std::min(left, line.left);
            right = std::max(right, line.right);
        }
    }
    std::size_t full = 0;
    for (const Line& line : lines)
        if (4.0f * (line.right - line.left) >= 3.0f * (right - left))
            ++full;
    if (words >= 5 * lines.size() || (words >= 3 * lines.size() && 10 * full >= 7 * lines.size()))
        return true;
    // Narrow columns of a few words a line (the text boxes of a slide set
    // side by side) read as prose where their lines are wrapped: the first
    // word of the next line would not have fitted on the line before (set
    // flush left, flush right or centred: the widths tell), and the next
    // line goes on with the sentence in lower case.
    if (lines.size() < 3 || words < 2 * lines.size())
        return false;
    // A listing in a monospaced font ends its lines where its code ends:
    // code that runs on in lower case beside a label set out before it
    // (a macro's name in the margin) wraps nothing.
    std::size_t told = 0;
    std::size_t monospaced = 0;
    for (const Line& line : lines) {
        told += line.pitchTold;
        monospaced += line.monospaced;
    }
    if (told >= 2 && 10 * monospaced >= 8 * told)
        return false;
    // Their widths are ragged too: lines of one width (a column of the
    // same declaration over and over) wrap nothing.
    std::size_t pairs = 0;
    std::size_t wrapped = 0;
    std::size_t lower = 0;
    std::size_t ragged = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (after[i])
            continue;
        const Line& previous = lines[i - 1];
        const Line& next = lines[i];
        const float blank = 0.25f * (next.bottom - next.top);
        const float width = previous.right - previous.left;
        ++pairs;
        wrapped += width + blank + next.firstWord > right - left;
        lower += next.lowerFirst;
        ragged += width + blank < right - left;
    }
    return pairs >= 2 && 10 * wrapped >= 7 * pairs && 2 * lower >= pairs && 10 * ragged >= 3 * pairs;
}

// Whether the lines of a column read as the entries of an index or of a
// list of changes: half of them or more are an entry's words followed by
// its page numbers, set flush right at one edge, where a dot leader or a
// space runs between the two. Flush means within `kIndexFlush`: the boxes
// of the last digits of one column end up to a point and a half apart on
// real pages. A table's column
// of numbers holds no words before them; a column of names beside a column
// of what they mean ends its lines anywhere.
constexpr float kIndexFlush = 2.0f;
bool ReadsAsIndex(const ColumnLines& column)
{
    std::vector<float> ends;
    for (const auto& entry : column)
        if (entry.second.digitLast && !entry.second.digitFirst && entry.second.words >= 2)
            ends.push_back(entry.second.right);
    if (2 * ends.size() < column.size())
        return false;
    std::sort(ends.begin(), ends.end());
    std::size_t flush = 0;
    for (std::size_t i = 0, j = 0; i < ends.size(); ++i) {
        while (ends[i] - ends[j] > kIndexFlush)
            ++j;
        flush = std::max(flush, i - j + 1);
    }
    return 2 * flush >= column.size();
}

// Whether the lines of a column read as the entries of an index whose
// page numbers wrap: seven in ten of its lines or more are an entry's
// words with its page numbers, or the page numbers that it carries on to
// the next lines, of which there are some (a tenth of the lines or more),
// and a fifth or more are entries. A table's column of figures holds no
// lists of page numbers below words that end with one.
bool ReadsAsWrappedEntries(const ColumnLines& column)
{
    std::size_t entries = 0;
    std::size_t carried = 0;
    for (const auto& e : column) {
        if (e.second.refsOnly)
            ++carried;
        else if (e.second.refLast && e.second.words >= 2)
            ++entries;
    }
    const std::size_t n = column.size();
    return n != 0 && 10 * (entries + carried) >= 7 * n && 5 * entries >= n && 10 * carried >= n;
}

// Whether the lines of a column read as the entries of an index set ragged
// (as TeX sets one, each entry's page numbers right after its words): half
// of them or more are words followed by a page number. The lines that carry
// an entry's numbers on, and the letters that head its groups, are the
// others. A table's column of numbers holds no words before them.
bool ReadsAsEntries(const ColumnLines& column)
{
    const std::size_t entries = static_cast<std::size_t>(std::count_if(column.begin(), column.end(), [](const auto& e) {
        return e.second.digitLast && !e.second.digitFirst && e.second.words >= 2;
    }));
    return (!column.empty() && 2 * entries >= column.size()) || ReadsAsWrappedEntries(column);
}

// Whether a column's lines run down the column on their own: prose, or
// the entries of an index.
bool Flows(const ColumnLines& column)
{
    return ReadsAsProse(column) || ReadsAsIndex(column) || ReadsAsWrappedEntries(column);
}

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

// What the page draws inside one column of a band (`DrawnParts`), each as
// its top and bottom: per column, the parts whose width lies within the
// column's extent (a point to spare each side) and whose height lies within
// the column's first and last lines. A figure set in a column fills its
// place there.
using ColumnPictures = std::vector<std::vector<std::pair<float, float>>>;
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
            if (d.left >= left - 1.0f && d.right <= right + 1.0f && d.top >= top && d.bottom <= bottom)
                pictures[c].emplace_back(d.top, d.bottom);
    }
    return pictures;
}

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
            if (lines[part] < 2 || lines[part] >= kSideColumnGridLines || !headed[part])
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
        if (span.first - bottom > 3.0f * usual)
            tops.push_back(span.first);
        bottom = std::max(bottom, span.second);
    }
    if (!tops.empty()) {
        BoxRows rows{std::vector<std::vector<float>>(columns.size(), tops)};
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
            if (line.first - boxes.back().second > 2.0f * columnUsual) {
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
        // The page number that the band took in, far below (or above) the
        // column's other lines, is not part of what fills it.
        const auto alone = [&](const Line& line, const Line& next) {
            return byTop.size() >= 6 && line.folio &&
                   std::max(next.top - line.bottom, line.top - next.bottom) > 2.0f * usual;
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
                if (picture.first - from > 2.0f * usual)
                    wide += picture.first - from;
                from = std::max(from, picture.second);
            }
            if (to - from > 2.0f * usual)
                wide += to - from;
        }
        float bottom = byTop.front().bottom;
        for (const Line& line : byTop)
            bottom = std::max(bottom, line.bottom);
        if (4.0f * wide > bottom - byTop.front().top)
            return false;
        apart = apart && 10 * paired < 6 * column.size();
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
        AddToLine(lines[static_cast<std::size_t>(places[k].column - 1)], t->iRow,
                  LineOf(*t));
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
        const bool rowForRow = !a.empty() && !b.empty() && 10 * shared >= 7 * std::min(a.size(), b.size());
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


// A row of text of a page: its extent and its tokens, left to right.
struct TextRow {
    float top = 0.0f;
    float bottom = 0.0f;
    std::vector<std::size_t> tokens;
};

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

// Whether token `j` of `row` (its tokens left to right) is the letter
// heading of the column right of the gutter before `margin`, set out in
// the gutter as an index sets its letters in the margin: one capital
// letter, less than `reach` before the margin, the text before it ending
// in its left half (the boxes of a capital and of the digits before it
// may overlap where their ink does not), its entry at the margin after
// one word gap (the rest of its token, or the token after it).
bool HangsIntoGutter(const std::vector<Token*>& tokens, const std::vector<std::size_t>& row, std::size_t j,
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
bool OutdentedEntry(const std::vector<Token*>& tokens, const std::vector<std::size_t>& row, std::size_t j, float margin,
                    float minGutter, float reach)
{
    const Token* t = tokens[row[j]];
    if (t->fXMin >= margin || t->fXMin < margin - reach)
        return false;
    if (j > 0 && tokens[row[j - 1]]->fXMax > t->fXMin - 2 * minGutter)
        return false;
    return EndsWithPageRef(tokens[row.back()]->sText);
}

// A band of rows [first, end) with an empty gutter down it before the
// right column's margin; `lines` the lines of its shorter side.
struct GutterBand {
    float margin = 0.0f;
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t lines = 0;
};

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
        const bool between = (r > 0 && rows[r].top - rows[r - 1].top < 0.75f * step) ||
                             (r + 1 < rows.size() && rows[r + 1].top - rows[r].top < 0.75f * step);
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
                const bool left = std::any_of(row.begin(), row.end(), [&](std::size_t k) { return leftOfGutter(tokens[k]); });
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
    if (byRow.size() < kSideBySideLines || all.size() < 100)
        return false;
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), all.end());
    const float pitch = all[all.size() / 2];
    if (!(pitch > 0.0f))
        return false;
    const float tolerance = pitch / 4;
    const float minGutter = pitch / 2;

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
        const auto rowsIn = [&](std::size_t from, std::size_t to) {
            std::vector<std::size_t> in;
            for (std::size_t i = from; i < to; ++i)
                in.push_back(std::get<2>(spans[i]));
            std::sort(in.begin(), in.end());
            return static_cast<std::size_t>(std::unique(in.begin(), in.end()) - in.begin());
        };
        std::size_t spaces = 0;
        float covered = spans.empty() ? 0.0f : std::get<1>(spans.front());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (std::get<0>(spans[i]) - covered >= minGutter && covered - side.left >= kNarrowColumn * pitch &&
                rowsIn(0, i) >= 3 && rowsIn(i, spans.size()) >= 3)
                ++spaces;
            covered = std::max(covered, std::get<1>(spans[i]));
        }
        // Lines set at the pitch: nine in ten of their advances (five or
        // more) are one pitch.
        std::size_t measured = 0, even = 0;
        for (const std::vector<std::size_t>& line : side.lines) {
            const std::vector<float> pitches = pitchesOf(line);
            if (pitches.size() < 5)
                continue;
            ++measured;
            const std::size_t at = static_cast<std::size_t>(std::count_if(
                pitches.begin(), pitches.end(), [&](float p) { return std::abs(p - pitch) <= pitch / 20; }));
            even += 10 * at >= 9 * pitches.size();
        }
        const float width = side.right - side.left;
        found = found && side.firsts.size() >= kSideBySideLines && 10 * offGrid <= side.firsts.size() &&
                spaces == 0 && width >= kSideBySideWidth * pitch && width >= 2 * gutter &&
                2 * measured >= kSideBySideLines && 2 * even >= measured;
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
        const bool headers =
            leftOfGutter(tokens[row.front()]) && (!leftOfGutter(tokens[row.back()]) || !rightBelow(r)) &&
            std::all_of(row.begin(), row.end(), [&](std::size_t k) { return tokens[k]->dFontSize >= 1.2 * size; });
        if (headers && rows[r].top - rows[r - 1].bottom >= 2 * lineHeight)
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
        tolerance = usual / 8;
        minGutter = usual / 2;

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
        if (text.empty() || text.size() > 4 ||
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
                AddToLine(sides[LeftOf(t, margin) ? 0 : 1], static_cast<std::int32_t>(r),
                          LineOf(*t));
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
        return told[0] >= 2 && told[1] >= 2 && 10 * mono[0] >= 8 * told[0] && 10 * mono[1] <= 2 * told[1];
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
        const std::size_t full = static_cast<std::size_t>(std::count_if(column.begin(), column.end(), [&](const auto& entry) {
            return 4.0f * (entry.second.right - entry.second.left) >= 3.0f * (right - left);
        }));
        return 10 * full >= 7 * column.size();
    }

    // Whether the lines each side of a gutter (`lefts` and `rights` rows
    // of them, `paired` with both) do not stand row for row: on each side,
    // fewer than six in ten share a row with a line of the other.
    static bool Apart(std::size_t lefts, std::size_t rights, std::size_t paired)
    {
        return 10 * paired < 6 * std::max(lefts, rights) && 10 * paired < 6 * std::min(lefts, rights);
    }

    // The gutters of the band of `rows` with the most lines: the margins
    // of its columns after the first (none when the rows hold no band) and
    // its rows [first, end).
    std::vector<float> Band(const std::vector<TextRow>& rows, std::size_t& first, std::size_t& end) const
    {
        if (rows.size() < 5)
            return {};
        // The right column's margin: a left edge at which two rows or more
        // start a token after a space. The columns do not stand row for
        // row (on each side, fewer than six in ten lines share a row with
        // a line of the other), or both read as prose.
        GutterBand band;
        if (rows.size() >= 2 * kSideColumnLines)
            band = FindGutterBand(tokens, rows, -std::numeric_limits<float>::infinity(), 2, tolerance, minGutter,
                                  2.5f * usual,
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
                tokens, rows, -std::numeric_limits<float>::infinity(), 2, tolerance, minGutter, 2.5f * usual,
                [&](float margin, std::size_t from, std::size_t to, std::size_t lefts, std::size_t rights,
                    std::size_t paired) {
                    return Apart(lefts, rights, paired) && std::min(lefts, rights) >= 2 &&
                           std::max(lefts, rights) >= 3 && SourceBesideResult(rows, margin, from, to);
                },
                true);
            if (band.lines < 2)
                return {};
        }
        std::vector<float> margins{band.margin};
        first = band.first;
        end = band.end;
        const std::vector<float> twoMargins = margins;
        const std::size_t twoFirst = first, twoEnd = end;
        // A column with a gutter of its own between two columns of prose.
        constexpr std::size_t kMostColumns = 6;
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
                const GutterBand inner = FindGutterBand(
                    tokens, part, -std::numeric_limits<float>::infinity(), 2, tolerance, minGutter, 2.5f * usual,
                    [&](float margin, std::size_t a, std::size_t b, std::size_t, std::size_t, std::size_t) {
                        return SidesReadAsProse(part, margin, a, b, true);
                    });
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
            if (rows[first + 1].top - rows[first].top > 1.5f * step && column > 0 && words >= 3 * lines &&
                std::all_of(head.begin(), head.end(),
                            [&](std::size_t k) { return ColumnOf(tokens[k], margins) == column; }))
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
                AddToLine(columns[ColumnOf(t, margins)], static_cast<std::int32_t>(r),
                          LineOf(*t));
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
            const auto rowsIn = [&](std::size_t from, std::size_t to) {
                std::vector<std::size_t> in;
                for (std::size_t i = from; i < to; ++i)
                    in.push_back(std::get<2>(placed[i]));
                std::sort(in.begin(), in.end());
                return static_cast<std::size_t>(std::unique(in.begin(), in.end()) - in.begin());
            };
            float covered = placed.empty() ? 0.0f : std::get<1>(placed.front());
            for (std::size_t i = 0; i < placed.size(); ++i) {
                if (std::get<0>(placed[i]) - covered >= minGutter && rowsIn(0, i) >= 3 &&
                    rowsIn(i, placed.size()) >= 3)
                    return false;
                covered = std::max(covered, std::get<1>(placed[i]));
            }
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
            if (spans.size() < 6)
                continue;
            std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
            const float gutter = static_cast<float>(2.0 * sizes[sizes.size() / 2]);
            std::sort(spans.begin(), spans.end());
            const auto rowsIn = [&](std::size_t from, std::size_t to) {
                std::set<std::int32_t> rows;
                for (std::size_t i = from; i < to; ++i)
                    rows.insert(std::get<2>(spans[i]));
                return rows.size();
            };
            float covered = std::get<1>(spans.front());
            for (std::size_t i = 1; i < spans.size(); ++i) {
                const float at = std::get<0>(spans[i]);
                if (at - covered >= gutter && rowsIn(0, i) >= 3 && rowsIn(i, spans.size()) >= 3) {
                    // Prose left of the gutter, a narrow column of short
                    // cells right of it.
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
                    if (left.size() >= 3 && ReadsAsProse(left) && !Flows(right) && rightEnd - at < kNarrowPart) {
                        cuts[static_cast<std::size_t>(c - 1)].push_back(at);
                        any = true;
                        break;
                    }
                }
                covered = std::max(covered, std::get<1>(spans[i]));
            }
        }
        if (!any)
            continue;
        // The new column of each old column's part, and the parts' extents.
        std::vector<std::int32_t> firstOf(cuts.size() + 1, 1);
        for (std::size_t c = 0; c < cuts.size(); ++c)
            firstOf[c + 1] = firstOf[c] + 1 + static_cast<std::int32_t>(cuts[c].size());
        const std::size_t n = static_cast<std::size_t>(firstOf.back() - 1);
        std::vector<float> lefts(n, std::numeric_limits<float>::infinity()), rights(n, -std::numeric_limits<float>::infinity());
        for (std::size_t j = 0; j < order.size(); ++j) {
            const Token* t = tokens[order[j]];
            Place& place = places[order[j]];
            if (range[j] != band || place.colPar != band || place.column < 1 || place.column > columnsOf[p - 1])
                continue;
            const std::vector<float>& at = cuts[static_cast<std::size_t>(place.column - 1)];
            place.column = firstOf[static_cast<std::size_t>(place.column - 1)] +
                           static_cast<std::int32_t>(std::count_if(at.begin(), at.end(), [&](float x) { return t->fXMin >= x; }));
            if (IsActiveText(t)) {
                lefts[static_cast<std::size_t>(place.column - 1)] = std::min(lefts[static_cast<std::size_t>(place.column - 1)], t->fXMin);
                rights[static_cast<std::size_t>(place.column - 1)] = std::max(rights[static_cast<std::size_t>(place.column - 1)], t->fXMax);
            }
        }
        std::vector<Tokenizer::Column> split(n);
        for (std::size_t c = 0; c < n; ++c)
            if (lefts[c] <= rights[c])
                split[c] = Tokenizer::Column{static_cast<std::int32_t>(lefts[c] * 20) - 10,
                                             static_cast<std::int32_t>((rights[c] - lefts[c]) * 20)};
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
void FoldInnerTables(const std::vector<Token*>& tokens, const std::vector<Drawn>& drawn, std::vector<std::size_t>& order,
                     const std::vector<std::int32_t>& range, std::vector<Place>& places,
                     std::vector<std::int32_t>& columnsOf, std::vector<std::vector<Tokenizer::Column>>& columns)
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
        if (n < 3 || columns[p - 1].size() != static_cast<std::size_t>(n))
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
                                      : static_cast<float>(cols[c - 1].iLeft + cols[c - 1].iWidth + cols[c].iLeft) / 40.0f;
            const float right = c + 1 == cols.size()
                                    ? 1e9f
                                    : static_cast<float>(cols[c].iLeft + cols[c].iWidth + cols[c + 1].iLeft) / 40.0f;
            if (t->fXMin >= left && t->fXMax <= right)
                return static_cast<std::int32_t>(c + 1);
            if (t->fXMin < left || t->fXMin >= right || c + 1 == cols.size())
                continue;
            const float next = static_cast<float>(cols[c + 1].iLeft) / 20.0f;
            if (t->fXMax > next + 0.5f * static_cast<float>(t->dFontSize))
                continue;
            for (const Token* u : tokens)
                if (u != t && IsActiveText(u) && !u->sText.empty() && u->iRow == t->iRow && u->fXMin >= next - 1.0f &&
                    u->fXMin < static_cast<float>(cols[c + 1].iLeft + cols[c + 1].iWidth) / 20.0f)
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
                return inner.iLeft >= outer.iLeft - 20 && inner.iLeft + inner.iWidth <= outer.iLeft + outer.iWidth + 20;
            };
            bool near = joins, aInB = joins, bInA = joins;
            for (std::size_t c = 0; joins && c < a.size(); ++c) {
                near = near && 8 * std::abs(a[c].iLeft - b[c].iLeft) <= std::min(a[c].iWidth, b[c].iWidth);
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
        const float reach = 2.5f * heights[heights.size() / 2];
        // The column of the band that token t stands in, 0 none.
        const auto columnOf = [&](const Token* t) {
            const float size = static_cast<float>(t->dFontSize);
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (t->fXMin >= columns[c].left - 1.0f && t->fXMax <= columns[c].right + std::max(1.0f, 0.5f * size))
                    return static_cast<std::int32_t>(c + 1);
            return 0;
        };
        // Whether t, the first token of a row in column c, starts the line
        // there: at its left edge or centred in it.
        const auto starts = [&](const Token* t, std::int32_t c) {
            const Extent& e = columns[static_cast<std::size_t>(c - 1)];
            const float size = static_cast<float>(t->dFontSize);
            return t->fXMin <= e.left + 2.0f * size || std::fabs((t->fXMin + t->fXMax) - (e.left + e.right)) <= 2.0f * size;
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

// The parts of a band of columns that read one after the other, each
// column by column, per token of `ks` (in the chain's order): where a space
// more than three line heights high runs across all the band's columns
// (pages printed two above two), with ten lines or more of every column
// each side, and no figure of one of the columns in it (`drawn`), the rows
// above it read before the rows below (and so do the rows of boxes of a
// grid of text boxes, `BoxRowTops`); a first row that stands apart from the rows below it (a step of
// more than one and a half times the band's usual step from one row to the
// next: a running head a line or more above the columns) and stands over
// one column other than the first, where the first holds text, reads before
// all of them, in the chain's order (part 0; the others count from 1). `columnOf` gives a token's
// column (0 none).
constexpr std::size_t kHeadRowBandRows = 12;
template <typename ColumnOf>
std::vector<std::int32_t> BandParts(const std::vector<Token*>& tokens, const std::vector<Drawn>& drawn,
                                    const std::vector<std::size_t>& ks, const ColumnOf& columnOf)
{
    std::map<std::int32_t, std::pair<float, float>> rowsOf;
    for (const std::size_t k : ks) {
        const Token* t = tokens[k];
        if (!IsActiveText(t) || t->sText.empty())
            continue;
        const auto entry = rowsOf.emplace(t->iRow, std::make_pair(t->fYTop, t->fYBottom));
        entry.first->second.first = std::min(entry.first->second.first, t->fYTop);
        entry.first->second.second = std::max(entry.first->second.second, t->fYBottom);
    }
    std::vector<std::pair<float, float>> rows;
    for (const auto& entry : rowsOf)
        rows.push_back(entry.second);
    std::sort(rows.begin(), rows.end());
    std::vector<std::int32_t> parts(ks.size(), 1);
    // A grid of text boxes reads row of boxes by row of boxes.
    {
        std::int32_t columns = 0;
        for (const std::size_t k : ks)
            columns = std::max(columns, columnOf(k));
        std::vector<ColumnLines> lines(static_cast<std::size_t>(columns));
        for (const std::size_t k : ks)
            if (IsActiveText(tokens[k]) && !tokens[k]->sText.empty() && columnOf(k) >= 1)
                AddToLine(lines[static_cast<std::size_t>(columnOf(k) - 1)], tokens[k]->iRow, LineOf(*tokens[k]));
        const BoxRows boxRows = BoxRowTops(lines);
        if (!boxRows.empty()) {
            for (std::size_t i = 0; i < ks.size(); ++i) {
                const float middle = (tokens[ks[i]]->fYTop + tokens[ks[i]]->fYBottom) / 2;
                const std::int32_t column = columnOf(ks[i]);
                parts[i] = 1 + static_cast<std::int32_t>(boxRows.RowOf(
                                   column >= 1 ? static_cast<std::size_t>(column - 1) : lines.size(), middle));
            }
            return parts;
        }
    }
    if (rows.size() < kHeadRowBandRows)
        return parts;
    std::vector<float> heights, steps;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        heights.push_back(rows[r].second - rows[r].first);
        if (r > 0)
            steps.push_back(rows[r].first - rows[r - 1].first);
    }
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    const float height = heights[heights.size() / 2];
    const float step = steps[steps.size() / 2];
    // Each part holds a row of pages: ten lines or more in every column (a
    // footnote below one column after a space is no part).
    std::int32_t columns = 0;
    for (const std::size_t k : ks)
        columns = std::max(columns, columnOf(k));
    // A figure inside one of the columns (`PicturesInColumns`) that reaches
    // across the middle of a space fills it: the column runs on through it.
    std::vector<std::pair<float, float>> extents(static_cast<std::size_t>(columns),
                                                 {std::numeric_limits<float>::infinity(),
                                                  -std::numeric_limits<float>::infinity()});
    for (const std::size_t k : ks) {
        const Token* t = tokens[k];
        if (!IsActiveText(t) || columnOf(k) < 1)
            continue;
        auto& e = extents[static_cast<std::size_t>(columnOf(k) - 1)];
        e.first = std::min(e.first, t->fXMin);
        e.second = std::max(e.second, t->fXMax);
    }
    const auto filled = [&](float from, float to) {
        const float middle = (from + to) / 2;
        return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) {
            return d.top < middle && d.bottom > middle && std::any_of(extents.begin(), extents.end(), [&](const auto& e) {
                       return d.left >= e.first - 1.0f && d.right <= e.second + 1.0f;
                   });
        });
    };
    // The tops of the rows that start a part after a space across the band.
    std::vector<float> splits;
    float bottom = rows.front().second;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].first - bottom > 3.0f * height && !filled(bottom, rows[r].first))
            splits.push_back(rows[r].first);
        bottom = std::max(bottom, rows[r].second);
    }
    const auto holdsPages = [&](float from, float to) {
        std::map<std::int32_t, std::set<std::int32_t>> linesOf;
        for (const std::size_t k : ks) {
            const Token* t = tokens[k];
            const float middle = (t->fYTop + t->fYBottom) / 2;
            if (IsActiveText(t) && !t->sText.empty() && middle >= from && middle < to && columnOf(k) >= 1)
                linesOf[columnOf(k)].insert(t->iRow);
        }
        return columns >= 2 && static_cast<std::int32_t>(std::count_if(linesOf.begin(), linesOf.end(), [](const auto& entry) {
                                   return entry.second.size() >= kSideColumnGridLines;
                               })) == columns;
    };
    for (std::size_t i = 0; i < splits.size();) {
        const float from = i == 0 ? -std::numeric_limits<float>::infinity() : splits[i - 1];
        const float to = i + 1 < splits.size() ? splits[i + 1] : std::numeric_limits<float>::infinity();
        if (holdsPages(from, splits[i]) && holdsPages(splits[i], to))
            ++i;
        else
            splits.erase(splits.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const auto inHead = [&](const Token* t) {
        return (t->fYTop + t->fYBottom) / 2 < rows[1].first && t->fYBottom <= rows[0].second + height / 2;
    };
    // The first column holds text (three words a line or more), not the
    // numbers of the lines beside it.
    std::map<std::int32_t, std::size_t> firstColumnWords;
    for (const std::size_t k : ks)
        if (IsActiveText(tokens[k]) && columnOf(k) == 1)
            firstColumnWords[tokens[k]->iRow] += WordCount(tokens[k]->sText);
    std::size_t words = 0;
    for (const auto& entry : firstColumnWords)
        words += entry.second;
    bool head = step > 0.0f && rows[1].first - rows[0].first > 1.5f * step &&
                (splits.empty() || splits.front() > rows[1].first) && words >= 3 * firstColumnWords.size();
    std::int32_t headColumn = -1;
    for (std::size_t i = 0; head && i < ks.size(); ++i) {
        const Token* t = tokens[ks[i]];
        if (!IsActiveText(t) || t->sText.empty() || !inHead(t))
            continue;
        const std::int32_t c = columnOf(ks[i]);
        head = c != 1 && (headColumn < 0 || c == headColumn);
        headColumn = c;
    }
    for (std::size_t i = 0; i < ks.size(); ++i) {
        const Token* t = tokens[ks[i]];
        const float middle = (t->fYTop + t->fYBottom) / 2;
        if (head && inHead(t)) {
            parts[i] = 0;
            continue;
        }
        parts[i] = 1 + static_cast<std::int32_t>(
                           std::count_if(splits.begin(), splits.end(), [&](float y) { return middle >= y; }));
    }
    return parts;
}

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
    if (rows.size() < 3 || columns.size() < 2)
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
        if (numbers.size() < 3)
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
    if (text.empty() || !(std::iswalpha(static_cast<wint_t>(text[0])) || text[0] == u'\\'))
        return false;
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return std::iswalpha(static_cast<wint_t>(c)) != 0; });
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
                                                [](char16_t c) { return std::iswalpha(static_cast<wint_t>(c)) != 0; }));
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
    if (rows.size() < 6 || columns.size() < 3)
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
        } else if (referenced && n >= 3 && 5 * entries >= 4 * n) {
            starts.push_back(column.first);
            referenced = false;
        }
        if (references >= 3 && 5 * references >= 4 * n)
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
        if (half.entries < 3 || half.entries < half.references || referencedLines < 2)
            return {};
        if (h > 0 && !(half.left > halves[h - 1].right))
            return {};
        const float width = half.right - half.left;
        const float first = halves[0].right - halves[0].left;
        if (!(width >= 0.6f * first && first >= 0.6f * width))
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
        if (rows.size() < 3)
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
                                             [](char16_t c) { return std::iswalpha(static_cast<wint_t>(c)) != 0; });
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
                if (t->fXMin < edges[h] - 1.0f && t->fXMax > edges[h] + 1.0f)
                    end = std::min(end, t->iRow);
        }
        std::vector<std::size_t> halved;
        for (const std::size_t k : members)
            if (tokens[k]->iRow < end)
                halved.push_back(k);
        rows.clear();
        for (const std::size_t k : halved)
            rows.insert(tokens[k]->iRow);
        if (rows.size() < 3)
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

} // namespace

void Tokenizer::CalcTextColumns(std::shared_ptr<Page> page)
{
    if (!page || !pSecondChain)
        return;
    CalcColumns(page);
    if (vColParColumns.empty())
        return;
    std::vector<Token*> tokens;
    for (Token* t = pSecondChain; t; t = t->pNext)
        tokens.push_back(t);
    const std::size_t bands = vColParColumns.size();
    std::vector<Place> places(tokens.size());
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token* t = tokens[k];
        if (t->iColParCount >= 1 && static_cast<std::size_t>(t->iColParCount) <= bands && t->iColParColumn >= 1 &&
            static_cast<std::size_t>(t->iColParColumn) <= vColParColumns[static_cast<std::size_t>(t->iColParCount - 1)].size())
            places[k] = Place{t->iColParCount, t->iColParColumn};
    }
    // Each band's first new number, and the tops of its rows of boxes where
    // it is a grid of text boxes.
    std::vector<std::int32_t> first(bands + 1, 0);
    std::vector<BoxRows> boxRows(bands + 1);
    std::int32_t next = 1;
    bool changed = false;
    for (std::size_t p = 1; p <= bands; ++p) {
        const std::int32_t band = static_cast<std::int32_t>(p);
        const std::size_t columns = vColParColumns[p - 1].size();
        std::vector<ColumnLines> lines(columns);
        for (std::size_t k = 0; k < tokens.size(); ++k)
            if (places[k].colPar == band && IsActiveText(tokens[k]) && !tokens[k]->sText.empty())
                AddToLine(lines[static_cast<std::size_t>(places[k].column - 1)], tokens[k]->iRow, LineOf(*tokens[k]));
        boxRows[p] = BoxRowTops(lines);
        changed = changed || !boxRows[p].empty();
        first[p] = next;
        next += static_cast<std::int32_t>(boxRows[p].Rows());
    }
    if (!changed)
        return;
    // A grid of text boxes becomes a band per row of boxes, each read
    // column by column; the later bands take their new numbers.
    for (std::size_t i = 0; i < tokens.size();) {
        const std::int32_t band = tokens[i]->iColParCount;
        std::size_t end = i + 1;
        while (end < tokens.size() && tokens[end]->iColParCount == band)
            ++end;
        const auto from = tokens.begin() + static_cast<std::ptrdiff_t>(i);
        const auto to = tokens.begin() + static_cast<std::ptrdiff_t>(end);
        const std::size_t p = static_cast<std::size_t>(band);
        if (band < 1 || p > bands) {
            i = end;
            continue;
        }
        const BoxRows& rows = boxRows[p];
        if (rows.empty()) {
            for (auto t = from; t != to; ++t)
                (*t)->iColParCount = first[p];
            i = end;
            continue;
        }
        const auto partOf = [&](const Token* t) {
            const std::size_t column = t->iColParColumn >= 1 ? static_cast<std::size_t>(t->iColParColumn - 1)
                                                              : std::numeric_limits<std::size_t>::max();
            return static_cast<std::int32_t>(rows.RowOf(column, (t->fYTop + t->fYBottom) / 2));
        };
        std::stable_sort(from, to, [&](const Token* a, const Token* b) { return partOf(a) < partOf(b); });
        const std::int32_t columns = static_cast<std::int32_t>(vColParColumns[p - 1].size());
        // The break marks of each band: its first token, the first of each
        // later column, the last token of its columns.
        Token* open = nullptr;
        Token* last = nullptr;
        std::int32_t column = 0;
        std::int32_t part = -1;
        const auto close = [&]() {
            if (last)
                last->iColParState = last->iColParState == 2 ? 6 : 3;
            else if (open)
                open->iColParState = 3;
        };
        for (auto it = from; it != to; ++it) {
            Token* t = *it;
            const std::int32_t own = partOf(t);
            if (own != part) {
                close();
                part = own;
                open = t;
                last = nullptr;
                column = 0;
            }
            t->iColParCount = first[p] + own;
            t->iColParState = t == open ? 1 : 0;
            if (IsActiveText(t) && t->iColParColumn >= 1 && t->iColParColumn <= columns) {
                if (column != 0 && t->iColParColumn != column)
                    t->iColParState = 2;
                column = t->iColParColumn;
                last = t;
            }
        }
        close();
        i = end;
    }
    std::vector<std::vector<Column>> sections;
    for (std::size_t p = 1; p <= bands; ++p)
        sections.insert(sections.end(), boxRows[p].Rows(), vColParColumns[p - 1]);
    vColParColumns.swap(sections);
    Positions::Chain relinked;
    for (Token* t : tokens)
        relinked.Append(t);
    pSecondChain = relinked.Release();
}

Token* Tokenizer::ReadColumnParagraphsInOrder()
{
    const std::shared_ptr<Page> page = pPage.lock();
    if (!pSecondChain || !page || !pDocument || pDocument->IsCustSpreadsheetModeEnabled() ||
        pDocument->ConvOptions.GetNoColPars())
        return ReadDrawnRegionsInOrder();

    std::vector<Token*> tokens;
    for (Token* t = pSecondChain; t; t = t->pNext)
        tokens.push_back(t);
    std::vector<std::size_t> order;
    std::vector<Place> places(tokens.size());
    std::vector<char> seen(tokens.size(), 0);
    // Where the page is read in groups (pages side by side, side
    // columns): each token's group and place.
    std::vector<std::int32_t> groupOf;
    std::vector<Place> placeOf;
    {
        std::unordered_map<const Token*, std::size_t> indexOf;
        Positions::Chain copies;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            Token* copy = Positions::CopyOf(*tokens[k]);
            indexOf[copy] = k;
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
        // Per entry of `order`: the column paragraph whose range the scan
        // reordered it in (0 none).
        std::vector<std::int32_t> range;
        // The number of columns of each column paragraph found.
        std::vector<std::int32_t> columnsOf;
        std::vector<std::vector<Column>> bandColumns;
        try {
            CalcColumns(page);
            bandColumns = vColParColumns;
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
        // A band across a table inside one column of the page takes the
        // page's columns; bands that continue one another are tried as
        // one; where the joined band does not read as text columns, its
        // parts are tried each on its own.
        const std::vector<Drawn> drawn = DrawnParts(tokens, *page);
        SplitColumnsAtGutters(tokens, range, order, places, columnsOf, bandColumns);
        FoldInnerTables(tokens, drawn, order, range, places, columnsOf, bandColumns);
        const std::vector<std::int32_t> scanRange = range;
        const std::vector<Place> scanPlaces = places;
        JoinContinuedBands(tokens, order, range, places, bandColumns);

        // Only bands of text columns are read column by column; the ranges of
        // the others go back to the order they had.
        std::vector<char> accepted(columnsOf.size() + 1, 0);
        std::vector<std::vector<std::int32_t>> groupsOf(columnsOf.size() + 1);
        bool any = false;
        for (std::size_t p = 1; p <= columnsOf.size(); ++p) {
            const std::int32_t band = static_cast<std::int32_t>(p);
            accepted[p] = IsTextColumnBand(tokens, drawn, places, band, columnsOf[p - 1], groupsOf[p]);
            if (!accepted[p] && range != scanRange) {
                bool joined = false;
                for (std::size_t j = 0; j < order.size(); ++j)
                    if (range[j] == band && scanRange[j] != band) {
                        joined = true;
                        break;
                    }
                if (joined) {
                    for (std::size_t j = 0; j < order.size(); ++j)
                        if (range[j] == band) {
                            range[j] = scanRange[j];
                            places[order[j]] = scanPlaces[order[j]];
                        }
                    accepted[p] = IsTextColumnBand(tokens, drawn, places, band, columnsOf[p - 1], groupsOf[p]);
                    // The later parts come after this one in the loop.
                }
            }
            any = any || accepted[p];
        }
        // Where no band of the scan reads as text columns, the page may
        // be two pages printed side by side, or hold two columns side by
        // side whose lines do not stand row for row.
        if (!any) {
            if (FindSideBySidePages(tokens, static_cast<float>(page->GetPageWidth(true)) / 2, groupOf)) {
                // A sheet of four: the upper left, upper right, lower left
                // and lower right pages.
                const std::int32_t bands = *std::max_element(groupOf.begin(), groupOf.end()) >= 4 ? 2 : 1;
                placeOf.assign(tokens.size(), Place{});
                for (std::size_t k = 0; k < tokens.size(); ++k)
                    if (groupOf[k] >= 1 && groupOf[k] <= 2 * bands)
                        placeOf[k] = Place{(groupOf[k] + 1) / 2, 2 - groupOf[k] % 2};
            } else if (!SideColumnSearch(tokens).Find(groupOf, placeOf)) {
                if (ReadSideBySideBlocksInOrder()) {
                    JustifyParagraphs();
                    CalcMaxColumnTextLength();
                }
                if (ReadTableHalvesInOrder(pSecondChain))
                    CalcMaxColumnTextLength();
                return ReadDrawnRegionsInOrder();
            }
        }
        // The bands that do not read as text columns go back to the chain's
        // order and are no bands; then the rows next to those that do and
        // that stand in their columns join them.
        for (std::size_t i = 0; any && i < order.size();) {
            std::size_t end = i + 1;
            while (end < order.size() && range[end] == range[i])
                ++end;
            if (range[i] != 0 && !accepted[static_cast<std::size_t>(range[i])]) {
                std::sort(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(end));
                for (std::size_t j = i; j < end; ++j) {
                    places[order[j]] = Place{};
                    range[j] = 0;
                }
            }
            i = end;
        }
        if (any)
            JoinAdjacentRows(tokens, order, range, places, accepted);
        for (std::size_t i = 0; any && i < order.size();) {
            std::size_t end = i + 1;
            while (end < order.size() && range[end] == range[i])
                ++end;
            const auto from = order.begin() + static_cast<std::ptrdiff_t>(i);
            const auto to = order.begin() + static_cast<std::ptrdiff_t>(end);
            if (range[i] != 0) {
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
                const std::vector<std::int32_t> parts = BandParts(tokens, drawn, std::vector<std::size_t>(from, to),
                                                                [&](std::size_t k) { return places[k].column; });
                std::unordered_map<std::size_t, std::int32_t> partOf;
                for (std::size_t j = i; j < end; ++j)
                    partOf[order[j]] = parts[j - i];
                std::stable_sort(from, to, [&](std::size_t a, std::size_t b) {
                    if (partOf[a] != partOf[b])
                        return partOf[a] < partOf[b];
                    if (partOf[a] == 0)
                        return at[a] < at[b];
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
    }

    if (!groupOf.empty()) {
        order.clear();
        places = placeOf;
        // Group by group, each in the chain's order; the other tokens
        // follow the token before them.
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (groupOf[k] < 0) {
                groupOf[k] = k > 0 ? groupOf[k - 1] : 0;
                places[k] = k > 0 ? places[k - 1] : Place{};
            }
            order.push_back(k);
            seen[k] = 1;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return groupOf[a] < groupOf[b]; });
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
    ReadSideBySideBlocksInOrder();
    ReadTableHalvesInOrder(pSecondChain);
    JustifyParagraphs();
    CalcMaxColumnTextLength();
    return ReadDrawnRegionsInOrder();
}

} // namespace VUD
} // namespace Corvanta
