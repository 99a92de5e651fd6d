/*
 * Runs the number and page-number recognisers over tables of short strings and compares their
 * results with fixed codes or positions. Nothing is shared between the tests, so a row can be
 * added to a table without touching the others. The recognisers answer in different ways: some
 * with a verdict, some with the index where a number starts or -1, some with a value, so what an
 * expected figure means depends on the function called in that test's loop. Texts are UTF-16
 * except for the Roman numerals, which are wide strings.
 */
#include "converter/Util/NumberRecognition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Corvanta::VUD;

namespace {
std::string Show(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// `expected` holds a verdict (0, 1 or 2) in the number tests and an index or -1 in the page-number
// tests.
struct NumberCase {
    std::u16string text;
    int expected;
};
} // namespace

TEST(NumberRecognition, StrictWithoutFlags)
{
    // 0 is no number, 1 a well-formed one, 2 digits whose separators are badly placed: "1,234"
    // gives 1, "1,23" gives 2. Sixteen digits alone give 0, yet the same digits with ".5" give 1.
    const NumberCase cases[] = {
        {u"123", 1},      {u"1,234", 1},     {u"1,234.56", 1}, {u"-12", 1},       {u"(12)", 1},
        {u"($12)", 1},    {u"$12", 1},       {u"12%", 1},      {u"1 234", 1},     {u"--12", 1},
        {u"-$12", 1},     {u"$-12", 1},      {u"05.5", 1},     {u"\u20AC12", 1},  {u"1,234,567", 1},
        {u"(1,234)", 1},  {u"12$", 0},       {u"12 \u20AC", 0}, {u"+12", 0},      {u"05", 0},
        {u"012", 0},      {u"(-12)", 0},     {u"12%3", 0},     {u"(12)3", 0},     {u"1,234 5", 0},
        {u"$12%", 0},     {u"1234567890123456", 0}, {u"", 0},  {u"12a", 0},       {u"1\u00A0234", 0},
        {u"1\t2", 0},     {u"$", 0},         {u"1,23", 2},     {u"1.2.3", 2},     {u"1,2345", 2},
        {u"1,23,456", 2}, {u"1234567890123456.5", 1}, {u"12-", 0}, {u"12- ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAnyKindOfNumberStrict(c.text, false, 0, false), c.expected) << Show(c.text);
}

TEST(NumberRecognition, StrictWithFlags)
{
    // The second argument admits a minus after the digits, a soft hyphen (U+00AD) included; "12-"
    // gives 0 without it.
    const NumberCase trailing[] = {{u"12-", 1}, {u"12- ", 1}, {u"12\u00AD", 1}, {u"1-2", 0}, {u"12--", 0}};
    for (const auto& c : trailing)
        EXPECT_EQ(IsAnyKindOfNumberStrict(c.text, true, 0, false), c.expected) << Show(c.text);

    // With the last argument true the comma is the decimal sign and the point groups digits, so
    // "1.2.3" gives 1 here and 2 in the table above.
    const NumberCase comma[] = {{u"1.234,56", 1}, {u"1 234,5", 1}, {u"1.2.3", 1}, {u"1 234,5.6", 0}, {u"12,5", 1}};
    for (const auto& c : comma)
        EXPECT_EQ(IsAnyKindOfNumberStrict(c.text, false, 0, true), c.expected) << Show(c.text);

    // The examined part starts at the first position.
    EXPECT_EQ(IsAnyKindOfNumberStrict(u"abc123", false, 3, false), 1);
    EXPECT_EQ(IsAnyKindOfNumberStrict(u"abc123", false, 2, false), 0);
    // A start at the end of the text, beyond it or below zero gives 0.
    EXPECT_EQ(IsAnyKindOfNumberStrict(u"abc", false, 3, false), 0);
    EXPECT_EQ(IsAnyKindOfNumberStrict(u"abc", false, 7, false), 0);
    EXPECT_EQ(IsAnyKindOfNumberStrict(u"12", false, -1, false), 0);

    EXPECT_TRUE(IsAnyKindOfNumber(u"1,234", false, 0, false));
    EXPECT_FALSE(IsAnyKindOfNumber(u"1,23", false, 0, false)); // 2 is not 1
}

TEST(NumberRecognition, DecimalNumbers)
{
    // A decimal sign is required, so "15" fails although it is a number.
    const struct {
        std::u16string text;
        bool expected;
    } cases[] = {{u"1.5", true},   {u"1.5.3", false}, {u".5.3", false}, {u"15", false},
                 {u"-1.5", true},  {u"1-.5", true},   {u"12-.5", false}, {u"1.5-", false},
                 {u"", false},     {u"-", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDecNumber(c.text, false, 0, false), c.expected) << Show(c.text);
    EXPECT_TRUE(IsDecNumber(u"1.5-", true, 0, false));
    EXPECT_TRUE(IsDecNumber(u"1,5", false, 0, true));
    EXPECT_FALSE(IsDecNumber(u"1.5", false, 0, true));
}

TEST(NumberRecognition, NumbersWithBlanks)
{
    // A blank between digits is required: "1234" gives 0, while "12 34" has its blank in the wrong
    // place and gives 2.
    const NumberCase cases[] = {{u"1 234", 1}, {u"1 234 567", 1}, {u"1 234.5", 1}, {u"(1 234)", 1},
                                {u"12 34", 2}, {u"1234", 0},      {u"1 2.3.4", 0}, {u"", 0},
                                {u"1 23 456", 2}, {u"1 234 56", 2}, {u"a 123", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(IsNumberWithBlanks(c.text, false), c.expected) << Show(c.text);
}

TEST(NumberRecognition, IntegersAndCharacters)
{
    EXPECT_TRUE(bIsInteger(u"123"));
    EXPECT_TRUE(bIsInteger(u"-12"));
    EXPECT_FALSE(bIsInteger(u"1,234"));
    EXPECT_FALSE(bIsInteger(u"1.5"));
    EXPECT_FALSE(bIsInteger(u"abc"));

    // U+20A0 and U+20B5 share the code 100, the euro sign between them has its own 4, and U+20B6
    // is already outside.
    const struct {
        char16_t c;
        int n;
    } currencies[] = {{u'$', 1},      {u'\u00A3', 2},   {u'\u00A5', 3}, {u'\u20AC', 4}, {u'\u00A4', 10},
                      {u'\u00A2', 11}, {u'\u20A0', 100}, {u'\u20B5', 100}, {u'\u20B6', 0}, {u'\u00A1', 0},
                      {u'a', 0}};
    for (const auto& c : currencies) {
        EXPECT_EQ(IsCurrencySymbolN(c.c), c.n) << int(c.c);
        EXPECT_EQ(IsCurrencySymbol(c.c), c.n != 0) << int(c.c);
    }

    for (char16_t c : {u'\0', u'\t', u'\n', u'\f', u'\r', u' ', u'\u00A0'})
        EXPECT_TRUE(IsSpace(c)) << int(c);
    for (char16_t c : {u'\v', u'a', u'\u2003'})
        EXPECT_FALSE(IsSpace(c)) << int(c);

    // The two bounds may come in either order and belong to the range; a NaN as value or bound
    // gives false.
    EXPECT_TRUE(IsBetween(5, 10, 1));
    EXPECT_TRUE(IsBetween(1, 1, 10));
    EXPECT_FALSE(IsBetween(11, 1, 10));
    EXPECT_TRUE(IsBetweenY(0.5, 1.0, 0.0));
    EXPECT_FALSE(IsBetweenY(NAN, 0.0, 1.0));
    EXPECT_FALSE(IsBetweenY(0.5, NAN, 1.0));
}

TEST(PageNumbers, IntegerEndsAndPageNumbers)
{
    // The result is the index of the first digit of the closing integer, trailing blanks skipped:
    // "a7 " gives 1.
    const NumberCase ends[] = {{u"Page 12", 5}, {u"12", 0}, {u"Page", -1}, {u"", -1}, {u"12  ", 0},
                               {u" ", -1},      {u"7", 0},  {u"a7 ", 1}};
    for (const auto& c : ends)
        EXPECT_EQ(iHasIntegerEnd(c.text), c.expected) << Show(c.text);

    // Dashes on both sides count as part of the number, so "- 12 -" starts at 0; in "-12-3" the
    // closing 3 at index 4 is what remains.
    const NumberCase pages[] = {{u"- 12 -", 0}, {u"-a-", -1}, {u"-12-3", 4}, {u"-12-", 0},
                                {u"--", -1},     {u"- -", -1}, {u"Page 3", 5}};
    for (const auto& c : pages)
        EXPECT_EQ(iCanBePageNumber(c.text), c.expected) << Show(c.text);
}

TEST(PageNumbers, RomanNumerals)
{
    // One to ten, in one case throughout: "Ix" fails, and so does "XI", being eleven.
    const struct {
        std::wstring text;
        int value;
    } cases[] = {{L"i", 1},  {L"ii", 2},  {L"iii", 3}, {L"iv", 4},  {L"v", 5},   {L"vi", 6},  {L"vii", 7},
                 {L"viii", 8}, {L"ix", 9}, {L"x", 10},  {L"IX", 9},  {L"VIII", 8}, {L"XI", -1}, {L"Ix", -1},
                 {L"", -1},  {L" i", -1}, {L"iiii", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(iRoman10ToArabic(c.text), c.value);
}

TEST(PageNumbers, RunningHeads)
{
    // 0 means equal, 1 a number that moves on, -1 no match. For "iv" and "v" the last two
    // arguments must also be one apart: 3 and 4 give 1, 3 and 5 give -1, and a -1 among them lifts
    // that condition.
    const struct {
        std::u16string a, b;
        int pa, pb, expected;
    } cases[] = {
        {u"12", u"12", -1, -1, 0},        {u"12", u"13", -1, -1, 1},          {u"9", u"10", -1, -1, 1},
        {u"9", u"100", -1, -1, -1},       {u"Page 3", u"Page 4", -1, -1, 1},  {u"Chapter 3", u"Page 4", -1, -1, -1},
        {u"iv", u"v", 3, 4, 1},           {u"iv", u"v", 3, 5, -1},            {u"iv", u"v", -1, 5, 1},
        {u"- 3 -", u"- 4 -", -1, -1, 1},  {u"Title", u"Other", -1, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iCompareHeadFootTokens(c.a, c.b, c.pa, c.pb), c.expected) << Show(c.a) << " / " << Show(c.b);
}
