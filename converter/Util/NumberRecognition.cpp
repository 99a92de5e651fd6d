#include "converter/Util/NumberRecognition.h"

#include <cmath>
#include <cstddef>

namespace Corvanta {
namespace VUD {

namespace {
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsMinus(char16_t c)
{
    return c == u'-' || c == u'\u00AD';
}

bool OnlyBlanksFrom(const char16_t* p, std::size_t from, std::size_t n)
{
    for (std::size_t i = from; i < n; ++i)
        if (p[i] != u' ')
            return false;
    return true;
}
} // namespace

int IsCurrencySymbolN(char16_t c)
{
    switch (c) {
    case u'$':
        return 1;
    case u'\u00A3':
        return 2;
    case u'\u00A5':
        return 3;
    case u'\u20AC':
        return 4;
    case u'\u00A4':
        return 10;
    case u'\u00A2':
        return 11;
    default:
        return (c >= u'\u20A0' && c <= u'\u20B5') ? 100 : 0;
    }
}

bool IsSpace(char16_t c)
{
    switch (c) {
    case 0x0000:
    case 0x0009:
    case 0x000A:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x00A0:
        return true;
    default:
        return false;
    }
}

bool IsBetween(int value, int bound1, int bound2)
{
    const int lo = bound1 < bound2 ? bound1 : bound2;
    const int hi = bound1 < bound2 ? bound2 : bound1;
    return lo <= value && value <= hi;
}

bool IsBetweenY(double value, double bound1, double bound2)
{
    if (std::isnan(value) || std::isnan(bound1) || std::isnan(bound2))
        return false;
    const double lo = bound1 < bound2 ? bound1 : bound2;
    const double hi = bound1 < bound2 ? bound2 : bound1;
    return lo <= value && value <= hi;
}

int IsAnyKindOfNumberStrict(const std::u16string& text, bool trailMinus, int first, bool decimalComma)
{
    if (first < 0 || static_cast<std::size_t>(first) >= text.size())
        return 0;
    const char16_t* p = text.data() + first;
    const std::size_t n = text.size() - static_cast<std::size_t>(first);

    // "05" and "012" are not numbers; "05.5" may be.
    if (n >= 2 && p[0] == u'0' && IsDigit(p[1]) && (n == 2 || IsDigit(p[2])))
        return 0;

    int result = 1;
    bool seenDigit = false, seenOpenParen = false, seenCloseParen = false, seenPercent = false;
    bool seenBlank = false, seenComma = false, seenCurrency = false, seenDot = false;
    bool lastMinusTrailing = false;
    std::size_t digits = 0;
    long lastDot = -1;
    long lastComma = -1; // last accepted group comma

    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (!IsNumberAlphabet(c))
            return 0;
        const bool digit = IsDigit(c);
        const bool minus = IsMinus(c);
        const bool currency = IsCurrencySymbol(c);

        if (minus)
            lastMinusTrailing = OnlyBlanksFrom(p, i + 1, n);

        if ((digit || c == u'(') && (seenCloseParen || seenPercent))
            return 0;

        if ((seenDigit || seenOpenParen) && (currency || minus || c == u'(')) {
            const bool currencyInParen = currency && i == 1 && p[0] == u'(';
            const bool trailingMinus = trailMinus && minus && lastMinusTrailing;
            if (!currencyInParen && !trailingMinus)
                return 0;
        }

        if (c == u'.') {
            if (seenDot && !decimalComma)
                result = 2;
            seenDot = true;
            lastDot = static_cast<long>(i);
        } else if (c == u',') {
            seenComma = true;
            if (!decimalComma) {
                if (lastComma < 0 || static_cast<long>(i) == lastComma + 4)
                    lastComma = static_cast<long>(i);
                else
                    result = 2;
            }
        } else if (digit) {
            ++digits;
            seenDigit = true;
        } else if (c == u' ') {
            seenBlank = true;
        } else if (c == u'%') {
            seenPercent = true;
        } else if (c == u'(') {
            seenOpenParen = true;
        } else if (c == u')') {
            seenCloseParen = true;
        } else if (currency) {
            seenCurrency = true;
        }
    }

    if (seenBlank && seenComma && !(decimalComma && !seenDot))
        return 0;
    if (seenPercent && seenCurrency)
        return 0;
    if (digits >= 16 && !seenDot)
        return 0;
    if (digits == 0)
        return 0;

    if (decimalComma || lastMinusTrailing || lastComma <= 0)
        return result;

    if (seenDot)
        return lastComma + 4 == lastDot ? result : 2;
    const long end = static_cast<long>(n) - (seenCloseParen ? 1 : 0);
    return lastComma + 4 == end ? result : 2;
}

bool IsAnyKindOfNumber(const std::u16string& text, bool trailMinus, int first, bool decimalComma)
{
    return IsAnyKindOfNumberStrict(text, trailMinus, first, decimalComma) == 1;
}

bool IsDecNumber(const std::u16string& text, bool trailMinus, int first, bool decimalComma)
{
    if (first < 0 || static_cast<std::size_t>(first) >= text.size())
        return false;
    const char16_t* p = text.data() + first;
    const std::size_t n = text.size() - static_cast<std::size_t>(first);
    const char16_t separator = decimalComma ? u',' : u'.';
    int separators = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == separator && ++separators > 1)
            return false;
        if (!trailMinus && IsMinus(c) && (i > 1 || OnlyBlanksFrom(p, i + 1, n)))
            return false;
    }
    return separators == 1;
}

int IsNumberWithBlanks(const std::u16string& text, bool trailMinus)
{
    if (text.empty())
        return 0;
    std::u16string compact;
    std::size_t dots = 0;
    for (char16_t c : text) {
        if (c == u'.')
            ++dots;
        if (c != u' ')
            compact.push_back(c);
    }
    if (dots > 1)
        return 0;
    if (compact.size() == text.size())
        return 0;
    if (IsAnyKindOfNumberStrict(compact, trailMinus, 0, false) != 1)
        return 0;

    bool accepted = false;
    bool firstBlank = true;
    long previous = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u' ')
            continue;
        const long pos = static_cast<long>(i);
        if (firstBlank) {
            accepted = true;
            firstBlank = false;
        } else {
            accepted = accepted && previous > 0 && pos == previous + 4;
        }
        previous = pos;
    }
    if (!accepted)
        return 2;
    const long end = static_cast<long>(text.size());
    const long endOffset = text.find(u')') != std::u16string::npos ? 5 : 4;
    if (previous + endOffset == end)
        return 1;
    const std::size_t dot = text.find(u'.');
    if (dot != std::u16string::npos && previous + 4 == static_cast<long>(dot))
        return 1;
    return 2;
}

bool bIsInteger(const std::u16string& text)
{
    return IsAnyKindOfNumberStrict(text, false, 0, false) == 1 && text.find_first_of(u".,") == std::u16string::npos;
}

int iHasIntegerEnd(const std::u16string& text)
{
    if (text.empty())
        return -1;
    std::size_t end = text.size();
    while (end > 1 && text[end - 1] == u' ')
        --end;
    if (!IsDigit(text[end - 1]))
        return -1;
    std::size_t start = end - 1;
    while (start > 0 && IsDigit(text[start - 1]))
        --start;
    return static_cast<int>(start);
}

int iCanBePageNumber(const std::u16string& text)
{
    const std::size_t n = text.size();
    if (n >= 2 && text[0] == u'-' && text.find(u'-', 1) == n - 1) {
        std::size_t from = 1;
        std::size_t to = n - 1; // exclusive
        while (to - from > 1 && text[from] == u' ')
            ++from;
        while (to - from > 1 && text[to - 1] == u' ')
            --to;
        return bIsInteger(text.substr(from, to - from)) ? 0 : -1;
    }
    return iHasIntegerEnd(text);
}

int iRoman10ToArabic(const std::wstring& text)
{
    static const wchar_t* const kLower[] = {L"i", L"ii", L"iii", L"iv", L"v", L"vi", L"vii", L"viii", L"ix", L"x"};
    static const wchar_t* const kUpper[] = {L"I", L"II", L"III", L"IV", L"V", L"VI", L"VII", L"VIII", L"IX", L"X"};
    for (int i = 0; i < 10; ++i)
        if (text == kLower[i] || text == kUpper[i])
            return i + 1;
    return -1;
}

namespace {
// The words are read as Roman numerals unit by unit; any unit outside ASCII
// makes the word no numeral, so no conversion of surrogates is needed.
std::wstring WidenUnits(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}
} // namespace

int iCompareHeadFootTokens(const std::u16string& first, const std::u16string& second, int firstPage,
                           int secondPage)
{
    if (first == second)
        return 0;
    const int a = iCanBePageNumber(first);
    const int b = iCanBePageNumber(second);
    if (a == b) {
        if (a == 0) {
            const long diff = static_cast<long>(first.size()) - static_cast<long>(second.size());
            return (diff < 2 && diff > -2) ? 1 : -1;
        }
        if (a > 0)
            return first.compare(0, static_cast<std::size_t>(a), second, 0, static_cast<std::size_t>(a)) == 0 ? 1
                                                                                                                : -1;
    }
    const int ra = iRoman10ToArabic(WidenUnits(first));
    const int rb = iRoman10ToArabic(WidenUnits(second));
    if (ra < 0 || rb < 0)
        return -1;
    if (firstPage >= 0 && secondPage >= 0 && (rb - ra) != (secondPage - firstPage))
        return -1;
    return 1;
}

} // namespace VUD
} // namespace Corvanta
