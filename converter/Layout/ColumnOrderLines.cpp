// The lines of a column as the reading-order detectors measure them, and
// how a column reads: prose running down it, the entries of an index, or
// neither (the cells of a table, whose rows are its reading order).

#include "converter/Layout/ColumnOrderParts.h"
#include "converter/CharacterClasses.h"

#include <string_view>

namespace Corvanta {
namespace VUD {
namespace ColumnOrder {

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
    return at != std::u16string::npos && CIsLower(static_cast<wint_t>(text[at]));
}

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
        const bool roman = c == u'i' || c == u'v' || c == u'x' || c == u'l' || c == u'c' || c == u'I' || c == u'V' ||
                           c == u'X' || c == u'L' || c == u'C';
        if (!digit && !roman && c != u'-' && c != 0x2013 && c != 0x2014 && c != u' ' && c != 0xA0)
            return false;
        numeral = numeral || digit || roman;
    }
    return numeral && WordCount(text) <= kFolioWords;
}

// Whether a word is a page number as an index gives it: digits, a letter
// or two before or among them ("U31", "xii" not), a dash of a range.
bool IsPageRef(std::u16string_view word)
{
    if (word.empty() || word.size() > kPageRefChars)
        return false;
    std::size_t letters = 0;
    bool digit = false;
    for (const char16_t c : word) {
        if (IsDigit(c))
            digit = true;
        else if (CIsAlpha(static_cast<wint_t>(c)))
            ++letters;
        else if (c != u'-' && c != 0x2013)
            return false;
    }
    return digit && letters <= kPageRefLetters;
}

// Whether a character parts the words of a text.
bool PartsWords(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0xA0;
}

// The words of a text, as blanks separate them, each given to `f` in turn
// (as a view into the text) until it answers false.
template <typename F> void EachWord(const std::u16string& text, F f)
{
    const std::size_t n = text.size();
    std::size_t k = 0;
    while (k < n) {
        while (k < n && PartsWords(text[k]))
            ++k;
        if (k == n)
            return;
        const std::size_t first = k;
        while (k < n && !PartsWords(text[k]))
            ++k;
        if (!f(std::u16string_view(text).substr(first, k - first)))
            return;
    }
}

// A word without the comma after it.
std::u16string_view WithoutComma(std::u16string_view word)
{
    if (!word.empty() && word.back() == u',')
        word.remove_suffix(1);
    return word;
}

// Whether a text holds page numbers only, after the dots of a leader.
bool IsPageRefList(const std::u16string& text)
{
    bool any = false;
    bool refs = true;
    EachWord(text, [&](std::u16string_view word) {
        if (!any && word.find_first_not_of(u'.') == std::u16string_view::npos)
            return true;
        if (!IsPageRef(WithoutComma(word))) {
            refs = false;
            return false;
        }
        any = true;
        return true;
    });
    return refs && any;
}

bool EndsWithPageRef(const std::u16string& text)
{
    std::u16string_view last;
    EachWord(text, [&](std::u16string_view word) {
        last = word;
        return true;
    });
    return !last.empty() && IsPageRef(WithoutComma(last));
}

// Whether a token's characters stand at one pitch, as a monospaced font
// sets them (1), or not (0); -1 for a token too short to tell (fewer than
// six characters).
int Monospaced(const Token& t)
{
    if (t.sText.size() < kPitchChars || t.vCharX.size() != t.sText.size())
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
    return most - least <= std::max(kPitchPoints, kPitchShare * most) ? 1 : 0;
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
    return line.bottom - line.top > kHeadingHeight * usual;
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
    const bool skipHeadings = kThirds * headings <= column.size();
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
        if (line.words >= kLineWords) {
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
        if (kQuarters * (line.right - line.left) >= kFilledQuarters * (right - left))
            ++full;
    if (words >= kProseWords * lines.size() ||
        (words >= kFilledProseWords * lines.size() && kTenths * full >= kMostTenths * lines.size()))
        return true;
    // Narrow columns of a few words a line (the text boxes of a slide set
    // side by side) read as prose where their lines are wrapped: the first
    // word of the next line would not have fitted on the line before (set
    // flush left, flush right or centred: the widths tell), and the next
    // line goes on with the sentence in lower case.
    if (lines.size() < kLeastLines || words < kWrappedWords * lines.size())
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
    if (told >= kLeastTold && kTenths * monospaced >= kMonospacedTenths * told)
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
        const float blank = kWrapBlank * (next.bottom - next.top);
        const float width = previous.right - previous.left;
        ++pairs;
        wrapped += width + blank + next.firstWord > right - left;
        lower += next.lowerFirst;
        ragged += width + blank < right - left;
    }
    return pairs >= kLeastTold && kTenths * wrapped >= kMostTenths * pairs && kHalf * lower >= pairs &&
           kTenths * ragged >= kRaggedTenths * pairs;
}

// Whether the lines of a column read as the entries of an index or of a
// list of changes: half of them or more are an entry's words followed by
// its page numbers, set flush right at one edge, where a dot leader or a
// space runs between the two. Flush means within `kIndexFlush`: the boxes
// of the last digits of one column end up to a point and a half apart on
// real pages. A table's column
// of numbers holds no words before them; a column of names beside a column
// of what they mean ends its lines anywhere.
bool ReadsAsIndex(const ColumnLines& column)
{
    std::vector<float> ends;
    for (const auto& entry : column)
        if (entry.second.digitLast && !entry.second.digitFirst && entry.second.words >= kEntryWords)
            ends.push_back(entry.second.right);
    if (kHalf * ends.size() < column.size())
        return false;
    std::sort(ends.begin(), ends.end());
    std::size_t flush = 0;
    for (std::size_t i = 0, j = 0; i < ends.size(); ++i) {
        while (ends[i] - ends[j] > kIndexFlush)
            ++j;
        flush = std::max(flush, i - j + 1);
    }
    return kHalf * flush >= column.size();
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
        else if (e.second.refLast && e.second.words >= kEntryWords)
            ++entries;
    }
    const std::size_t n = column.size();
    return n != 0 && kTenths * (entries + carried) >= kMostTenths * n && kFifths * entries >= n &&
           kTenths * carried >= n;
}

// Whether the lines of a column read as the entries of an index set ragged
// (as TeX sets one, each entry's page numbers right after its words): half
// of them or more are words followed by a page number. The lines that carry
// an entry's numbers on, and the letters that head its groups, are the
// others. A table's column of numbers holds no words before them.
bool ReadsAsEntries(const ColumnLines& column)
{
    const std::size_t entries = static_cast<std::size_t>(std::count_if(column.begin(), column.end(), [](const auto& e) {
        return e.second.digitLast && !e.second.digitFirst && e.second.words >= kEntryWords;
    }));
    return (!column.empty() && kHalf * entries >= column.size()) || ReadsAsWrappedEntries(column);
}

// Whether a column's lines run down the column on their own: prose, or
// the entries of an index.
bool Flows(const ColumnLines& column)
{
    return ReadsAsProse(column) || ReadsAsIndex(column) || ReadsAsWrappedEntries(column);
}

} // namespace ColumnOrder
} // namespace VUD
} // namespace Corvanta
