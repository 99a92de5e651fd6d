#include "converter/Layout/RightToLeftText.h"

#include "converter/Layout/Token.h"

#include <algorithm>
#include <cstdint>

namespace Corvanta {
namespace VUD {

namespace {

// The bidirectional classes the reordering tells apart.
enum class Kind : std::uint8_t {
    L,   // strong left to right
    R,   // strong right to left (Hebrew, Arabic, Syriac, Thaana, ...)
    EN,  // European digits
    AN,  // Arabic-Indic digits and number signs
    ES,  // plus and minus
    ET,  // currency, percent, degree signs
    CS,  // comma, full stop, colon, slash, no-break space
    NSM, // combining marks (and joiners), which go with their base
    N,   // blanks and other neutrals
};

struct Range {
    char32_t first;
    char32_t last;
};

bool In(char32_t c, const Range* ranges, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (c >= ranges[i].first && c <= ranges[i].last)
            return true;
    return false;
}

template <std::size_t N> bool In(char32_t c, const Range (&ranges)[N])
{
    return In(c, ranges, N);
}

// Combining marks of the scripts a page is likely to hold, and the zero-width
// joiners, which stay with the character before them.
const Range kMarks[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711}, {0x0730, 0x074A}, {0x07A6, 0x07B0}, {0x07EB, 0x07F3},
    {0x0816, 0x082D}, {0x0859, 0x085B}, {0x08D3, 0x08E1}, {0x08E3, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F},
    {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0981, 0x0983}, {0x09BC, 0x09D7}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A},
    {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECD}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200C, 0x200D}, {0x20D0, 0x20FF}, {0xFB1E, 0xFB1E}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

// Right-to-left letters: Hebrew, Arabic, Syriac, Thaana, NKo, Samaritan,
// Mandaic and the Arabic extensions, their presentation forms, and the
// right-to-left scripts of the supplementary planes. Marks and digits inside
// these blocks are told apart first.
const Range kRightToLeft[] = {
    {0x0590, 0x08FF}, {0x200F, 0x200F}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFE}, {0x10800, 0x10FFF}, {0x1E800, 0x1EFFF},
};

const Range kArabicNumbers[] = {{0x0600, 0x0605}, {0x0660, 0x0669}, {0x066B, 0x066C}, {0x06DD, 0x06DD}};

const Range kEuropeanDigits[] = {
    {0x0030, 0x0039}, {0x00B2, 0x00B3}, {0x00B9, 0x00B9}, {0x06F0, 0x06F9}, {0x2070, 0x2070},
    {0x2074, 0x2079}, {0x2080, 0x2089}, {0x2488, 0x249B}, {0xFF10, 0xFF19},
};

const Range kNumberSeparators[] = {
    {0x002C, 0x002C}, {0x002E, 0x002F}, {0x003A, 0x003A}, {0x00A0, 0x00A0}, {0x060C, 0x060C},
    {0x202F, 0x202F}, {0x2044, 0x2044}, {0xFE50, 0xFE50}, {0xFE52, 0xFE52}, {0xFE55, 0xFE55},
    {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0F}, {0xFF1A, 0xFF1A},
};

const Range kNumberSigns[] = {
    {0x002B, 0x002B}, {0x002D, 0x002D}, {0x207A, 0x207B}, {0x208A, 0x208B}, {0x2212, 0x2212},
    {0xFB29, 0xFB29}, {0xFE62, 0xFE63}, {0xFF0B, 0xFF0B}, {0xFF0D, 0xFF0D},
};

const Range kNumberTerminators[] = {
    {0x0023, 0x0025}, {0x00A2, 0x00A5}, {0x00B0, 0x00B1}, {0x0609, 0x060A}, {0x066A, 0x066A}, {0x09F2, 0x09F3},
    {0x0E3F, 0x0E3F}, {0x2030, 0x2034}, {0x20A0, 0x20CF}, {0x212E, 0x212E}, {0x2213, 0x2213}, {0xFE5F, 0xFE5F},
    {0xFE69, 0xFE6A}, {0xFF03, 0xFF05}, {0xFFE0, 0xFFE1}, {0xFFE5, 0xFFE6},
};

// Neutrals outside ASCII: blanks, Latin-1 signs, general punctuation and the
// symbol blocks, CJK punctuation, the pictographs.
const Range kNeutrals[] = {
    {0x00A1, 0x00BF}, {0x00D7, 0x00D7},   {0x00F7, 0x00F7}, {0x02B9, 0x02FF}, {0x1680, 0x1680}, {0x2000, 0x200B},
    {0x2010, 0x2029}, {0x202A, 0x202E},   {0x2035, 0x2064}, {0x2066, 0x206F}, {0x207C, 0x207E}, {0x208C, 0x208E},
    {0x2100, 0x2101}, {0x2103, 0x2106},   {0x2108, 0x2109}, {0x2116, 0x2118}, {0x211E, 0x2123}, {0x2125, 0x2125},
    {0x2127, 0x2127}, {0x2129, 0x2129},   {0x213A, 0x213B}, {0x2140, 0x2144}, {0x214A, 0x214D}, {0x2150, 0x215F},
    {0x2189, 0x2487}, {0x24EA, 0x26FF},   {0x2700, 0x2BFF}, {0x2E00, 0x2E7F}, {0x3000, 0x3004}, {0x3008, 0x3020},
    {0x3030, 0x3030}, {0xFD3E, 0xFD3F},   {0xFE10, 0xFE19}, {0xFE30, 0xFE4F}, {0xFE51, 0xFE51}, {0xFE54, 0xFE54},
    {0xFE56, 0xFE5E}, {0xFE60, 0xFE61},   {0xFE64, 0xFE68}, {0xFE6B, 0xFE6B}, {0xFEFF, 0xFEFF}, {0xFF01, 0xFF02},
    {0xFF06, 0xFF0A}, {0xFF1B, 0xFF20},   {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE2, 0xFFE4}, {0xFFE8, 0xFFEE},
    {0xFFF9, 0xFFFD}, {0x1F000, 0x1FAFF},
};

Kind KindOf(char32_t c)
{
    if (c < 0x80) {
        if (c >= '0' && c <= '9')
            return Kind::EN;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return Kind::L;
        if (c == '+' || c == '-')
            return Kind::ES;
        if (c == '#' || c == '$' || c == '%')
            return Kind::ET;
        if (c == ',' || c == '.' || c == '/' || c == ':')
            return Kind::CS;
        return Kind::N;
    }
    if (In(c, kMarks))
        return Kind::NSM;
    if (In(c, kArabicNumbers))
        return Kind::AN;
    if (In(c, kEuropeanDigits))
        return Kind::EN;
    if (In(c, kNumberSeparators))
        return Kind::CS;
    if (In(c, kNumberSigns))
        return Kind::ES;
    if (In(c, kNumberTerminators))
        return Kind::ET;
    if (In(c, kRightToLeft))
        // The Arabic block's punctuation (comma, semicolon, question mark,
        // full stop) is neutral.
        return c == 0x061B || c == 0x061F || c == 0x06D4 || c == 0x060D ? Kind::N : Kind::R;
    if (In(c, kNeutrals))
        return Kind::N;
    return Kind::L;
}

bool IsHigh(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool IsRightToLeftMark(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || c == 0xFB1E || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

// A character with the marks that follow it in the drawing (surrogate pairs
// kept whole): units [first, end).
struct Cluster {
    std::size_t first;
    std::size_t end;
    Kind kind;
    int level = 0;
};

// Whether `text` may hold a right-to-left character: every one of them (the
// letters and marks of kRightToLeft and IsRightToLeftMark, those of the
// supplementary planes as surrogate pairs) lies at U+0590 or above, so text
// whose units all lie below it reads as it is drawn.
bool MayHoldRightToLeft(const std::u16string& text)
{
    for (const char16_t u : text)
        if (u >= 0x0590)
            return true;
    return false;
}

std::vector<Cluster> Clusters(const std::u16string& text)
{
    std::vector<Cluster> clusters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i + 1;
        char32_t c = text[i];
        if (IsHigh(text[i]) && next < text.size() && IsLow(text[next])) {
            c = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[next] - 0xDC00);
            ++next;
        }
        const Kind kind = KindOf(c);
        // A mark stays after the character it follows, in either direction
        // (the page's glyphs keep every mark after its letter); one that
        // follows nothing counts as a letter of its script.
        if (kind == Kind::NSM && !clusters.empty())
            clusters.back().end = next;
        else if (kind == Kind::NSM)
            clusters.push_back({i, next, IsRightToLeftMark(c) ? Kind::R : Kind::N});
        else
            clusters.push_back({i, next, kind});
        i = next;
    }
    return clusters;
}

bool IsNumber(Kind k)
{
    return k == Kind::EN || k == Kind::AN;
}
bool IsStrong(Kind k)
{
    return k == Kind::L || k == Kind::R;
}
bool IsBlank(char16_t u)
{
    return u == u' ' || u == u'\t' || u == 0x3000 || (u >= 0x2000 && u <= 0x200A);
}

// Joins separators and terminators to the numbers they belong to (a single
// separator between two digits of one kind, terminators next to European
// digits); the others become neutral.
void ResolveNumbers(std::vector<Cluster>& c)
{
    const std::size_t n = c.size();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Kind k = c[i].kind;
        if (k != Kind::ES && k != Kind::CS)
            continue;
        const Kind before = c[i - 1].kind;
        const Kind after = c[i + 1].kind;
        if (before == Kind::EN && after == Kind::EN)
            c[i].kind = Kind::EN;
        else if (k == Kind::CS && before == Kind::AN && after == Kind::AN)
            c[i].kind = Kind::AN;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (c[i].kind != Kind::ET)
            continue;
        std::size_t j = i;
        while (j < n && c[j].kind == Kind::ET)
            ++j;
        const bool joined = (i > 0 && c[i - 1].kind == Kind::EN) || (j < n && c[j].kind == Kind::EN);
        for (std::size_t k = i; k < j; ++k)
            c[k].kind = joined ? Kind::EN : Kind::N;
        i = j - 1;
    }
    for (Cluster& x : c)
        if (x.kind == Kind::ES || x.kind == Kind::CS || x.kind == Kind::ET)
            x.kind = Kind::N;
}

// The nearest strong kind before (step -1) or after (step +1) the cluster i,
// `edge` past either end.
Kind NearestStrong(const std::vector<Cluster>& c, std::size_t i, int step, Kind edge)
{
    for (std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + step; j >= 0 && j < static_cast<std::ptrdiff_t>(c.size());
         j += step)
        if (IsStrong(c[static_cast<std::size_t>(j)].kind))
            return c[static_cast<std::size_t>(j)].kind;
    return edge;
}

// Direction of a resolved cluster for the neutrals beside it: numbers count
// as right to left.
Kind DirectionOf(Kind k)
{
    return k == Kind::L ? Kind::L : Kind::R;
}

void AssignLevels(std::vector<Cluster>& c, bool rightToLeft)
{
    const Kind paragraph = rightToLeft ? Kind::R : Kind::L;
    // A number that stands beside a Latin word goes with it (the rule that
    // turns digits after a left-to-right letter into left-to-right text); in
    // a left-to-right paragraph a number is part of the right-to-left text
    // only between right-to-left letters.
    std::vector<Kind> numbers(c.size(), Kind::N);
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (!IsNumber(c[i].kind))
            continue;
        const Kind left = NearestStrong(c, i, -1, paragraph);
        const Kind right = NearestStrong(c, i, +1, paragraph);
        numbers[i] = rightToLeft ? (left == Kind::L || right == Kind::L ? Kind::L : c[i].kind)
                                 : (left == Kind::R && right == Kind::R ? c[i].kind : Kind::L);
    }
    for (std::size_t i = 0; i < c.size(); ++i)
        if (IsNumber(c[i].kind))
            c[i].kind = numbers[i];
    const auto levelOf = [rightToLeft](Kind k) {
        if (k == Kind::L)
            return rightToLeft ? 2 : 0;
        if (k == Kind::R)
            return 1;
        return 2; // numbers
    };
    for (std::size_t i = 0; i < c.size();) {
        if (c[i].kind != Kind::N) {
            c[i].level = levelOf(c[i].kind);
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < c.size() && c[j].kind == Kind::N)
            ++j;
        const Kind before = i > 0 ? DirectionOf(c[i - 1].kind) : paragraph;
        const Kind after = j < c.size() ? DirectionOf(c[j].kind) : paragraph;
        const Kind direction = before == after ? before : paragraph;
        const int level = direction == Kind::L ? (rightToLeft ? 2 : 0) : 1;
        for (std::size_t k = i; k < j; ++k)
            c[k].level = level;
        i = j;
    }
}

// Reverses every run of clusters at `level` or above.
void ReverseRuns(std::vector<Cluster>& c, int level)
{
    for (std::size_t i = 0; i < c.size();) {
        if (c[i].level < level) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < c.size() && c[j].level >= level)
            ++j;
        std::reverse(c.begin() + static_cast<std::ptrdiff_t>(i), c.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
}

} // namespace

std::vector<std::size_t> ReadingOrderOfDrawnText(const std::u16string& drawn)
{
    std::vector<std::size_t> order(drawn.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (!MayHoldRightToLeft(drawn))
        return order;
    // Leading and trailing blanks keep their places.
    std::size_t begin = 0;
    std::size_t end = drawn.size();
    while (begin < end && IsBlank(drawn[begin]))
        ++begin;
    while (end > begin && IsBlank(drawn[end - 1]))
        --end;
    std::vector<Cluster> clusters = Clusters(drawn.substr(begin, end - begin));
    std::size_t strongL = 0;
    std::size_t strongR = 0;
    const Cluster* leftmost = nullptr;
    const Cluster* rightmost = nullptr;
    for (const Cluster& c : clusters) {
        if (!IsStrong(c.kind))
            continue;
        (c.kind == Kind::R ? strongR : strongL) += 1;
        if (!leftmost)
            leftmost = &c;
        rightmost = &c;
    }
    if (strongR == 0)
        return order;
    bool rightToLeft;
    if (leftmost->kind == rightmost->kind)
        rightToLeft = leftmost->kind == Kind::R;
    else
        rightToLeft = strongR > strongL;
    ResolveNumbers(clusters);
    AssignLevels(clusters, rightToLeft);
    // Undoing the display's reversals: they are their own inverse, the
    // levels moving with their characters.
    ReverseRuns(clusters, 2);
    ReverseRuns(clusters, 1);
    std::size_t at = begin;
    for (const Cluster& c : clusters)
        for (std::size_t u = c.first; u < c.end; ++u)
            order[at++] = begin + u;
    return order;
}

std::u16string DrawnTextInReadingOrder(const std::u16string& drawn)
{
    const std::vector<std::size_t> order = ReadingOrderOfDrawnText(drawn);
    std::u16string text(drawn.size(), u' ');
    for (std::size_t i = 0; i < order.size(); ++i)
        text[i] = drawn[order[i]];
    return text;
}

namespace {

template <class T> void Permute(std::vector<T>& values, const std::vector<std::size_t>& order)
{
    if (values.size() != order.size())
        return;
    std::vector<T> moved;
    moved.reserve(values.size());
    for (const std::size_t from : order)
        moved.push_back(values[from]);
    values.swap(moved);
}

// The range [first, last] of old indices, mapped through `position` (old
// index to new index): the smallest range holding all of them.
void MapRange(std::int32_t& first, std::int32_t& last, const std::vector<std::size_t>& position, int base)
{
    const std::int64_t a = static_cast<std::int64_t>(first) - base;
    const std::int64_t b = static_cast<std::int64_t>(last) - base;
    if (a < 0 || b < a || b >= static_cast<std::int64_t>(position.size()))
        return;
    std::size_t lo = position[static_cast<std::size_t>(a)];
    std::size_t hi = lo;
    for (std::int64_t k = a; k <= b; ++k) {
        lo = std::min(lo, position[static_cast<std::size_t>(k)]);
        hi = std::max(hi, position[static_cast<std::size_t>(k)]);
    }
    first = static_cast<std::int32_t>(lo) + base;
    last = static_cast<std::int32_t>(hi) + base;
}

} // namespace

bool ArrangeRightToLeftText(Token& token)
{
    if (token.iType != Token::Text || token.sText.empty() || !MayHoldRightToLeft(token.sText))
        return false;
    const std::vector<std::size_t> order = ReadingOrderOfDrawnText(token.sText);
    bool moved = false;
    for (std::size_t i = 0; i < order.size() && !moved; ++i)
        moved = order[i] != i;
    if (!moved)
        return false;
    std::u16string text(token.sText.size(), u' ');
    std::vector<std::size_t> position(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        text[i] = token.sText[order[i]];
        position[order[i]] = i;
    }
    token.sText.swap(text);
    Permute(token.vFontIds, order);
    Permute(token.vCharX, order);
    Permute(token.vCharInk, order);
    for (Token::SubSupScript& s : token.vSubSupScripts)
        MapRange(s.iFirst, s.iLast, position, 0);
    const int links = token.GetLinkCount();
    for (int k = 0; k < links; ++k)
        MapRange(token.aLinks[static_cast<std::size_t>(k)].iFirst, token.aLinks[static_cast<std::size_t>(k)].iLast,
                 position, 1);
    return true;
}

void ArrangeRightToLeftTextOfChain(Token* first)
{
    for (Token* t = first; t; t = t->pNext)
        ArrangeRightToLeftText(*t);
}

} // namespace VUD
} // namespace Corvanta
