#pragma once
// Whether a word of a page is a number, which kind, and whether two words at
// the same place on two pages are one running head with a changing page
// number. Every test works on single UTF-16 units; nothing here fails.

#include <string>

namespace Corvanta {
namespace VUD {

// 0 = not a number, 1 = a number, 2 = a number whose group or decimal
// separators stand in unexpected places; for text[first..].
// trailMinus: a minus sign may follow the number; decimalComma: "," is the
// decimal separator and "." a group separator.
int IsAnyKindOfNumberStrict(const std::u16string& text, bool trailMinus, int first, bool decimalComma);
bool IsAnyKindOfNumber(const std::u16string& text, bool trailMinus, int first, bool decimalComma);
// Whether c may stand in a number at all (digits, minus signs, currency
// symbols, blanks, "%", ",", ".", "(" and ")"): a text holding any other unit
// from `first` on is no number of any kind (IsAnyKindOfNumberStrict gives 0).
inline bool IsNumberAlphabet(char16_t c);
// True when text[first..] holds exactly one decimal separator.
bool IsDecNumber(const std::u16string& text, bool trailMinus, int first, bool decimalComma);
// 0, 1 or 2 for a number with blanks as group separators.
int IsNumberWithBlanks(const std::u16string& text, bool trailMinus);
// A number without "." and ",".
bool bIsInteger(const std::u16string& text);

inline bool IsCurrencySymbol(char16_t c)
{
    return c == u'$' || (c >= u'\u00A2' && c <= u'\u00A5') || (c >= u'\u20A0' && c <= u'\u20B5');
}
// 1 "$", 2 pound, 3 yen, 4 euro, 10 generic currency sign, 11 cent, 100 any
// other currency symbol, 0 none.
int IsCurrencySymbolN(char16_t c);
bool IsSpace(char16_t c);
bool IsBetween(int value, int bound1, int bound2);
bool IsBetweenY(double value, double bound1, double bound2);

// Position where a trailing run of digits starts (trailing blanks ignored), or -1.
int iHasIntegerEnd(const std::u16string& text);
// 0 for a whole-word page number ("- 12 -" too), the position of a trailing
// number, or -1.
int iCanBePageNumber(const std::u16string& text);
// 1 to 10 for the Roman numerals one to ten (all lower or all upper case), or -1.
int iRoman10ToArabic(const std::wstring& text);
// 0 identical, 1 the same running head, -1 different. Page positions may be
// negative when unknown.
int iCompareHeadFootTokens(const std::u16string& first, const std::u16string& second, int firstPage,
                           int secondPage);

inline bool IsNumberAlphabet(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'\u00AD' || IsCurrencySymbol(c) || c == u' ' || c == u'%' ||
           c == u',' || c == u'.' || c == u'(' || c == u')';
}

} // namespace VUD
} // namespace Corvanta
