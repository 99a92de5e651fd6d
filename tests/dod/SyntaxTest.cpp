/*
 * Pins down which bytes and strings the COS syntax predicates accept. Character tests are run over
 * all 256 byte values and compared with exact sets, while token and name tests are run over chosen
 * strings that must pass or fail. The name tests with a second argument go through one table,
 * which checks each name with abbreviations refused and allowed; the three without it are checked
 * on their own at the end. The predicates are called as free functions, and the tests share no
 * state and can run in any order.
 */
#include "DOD/COS/Syntax.h"

#include <gtest/gtest.h>

#include <string>

using namespace Corvanta::DOD::COS;

// Collects the accepted bytes in ascending order, so each expected string must list its characters
// by byte value: line feed before carriage return, capitals before small letters.
TEST(SyntaxTest, CharacterClassesAreExactSets)
{
    std::string white, eol, delim, digit, octal, hex;
    for (int i = 0; i < 256; ++i) {
        // Where char is signed, the values from 128 up arrive as negative numbers, so a predicate
        // that used its argument as a table index would be caught here.
        const char c = static_cast<char>(i);
        if (IsWhiteSpace(c))
            white += c;
        if (IsEOL(c))
            eol += c;
        if (IsDelimiter(c))
            delim += c;
        if (IsDigit(c))
            digit += c;
        if (IsOctal(c))
            octal += c;
        if (IsHex(c))
            hex += c;
    }
    // The length is given because the set starts with the zero byte, which would otherwise make
    // the expected string empty.
    EXPECT_EQ(white, std::string("\0\t\n\f\r ", 6));
    EXPECT_EQ(eol, "\n\r");
    EXPECT_EQ(delim, "%()/<>[]{}");
    EXPECT_EQ(digit, "0123456789");
    EXPECT_EQ(octal, "01234567");
    EXPECT_EQ(hex, "0123456789ABCDEFabcdef");
}

TEST(SyntaxTest, TokenTests)
{
    for (const char* t : {"true", "false"})
        EXPECT_TRUE(IsBoolean(t)) << t;
    // The match is exact: case counts, and a trailing space is not trimmed.
    for (const char* t : {"", "True", "true ", "null"})
        EXPECT_FALSE(IsBoolean(t)) << t;

    // Passing does not mean that the token can be converted: a lone sign or point, "1-2" and
    // "1.2.3" are accepted too. Code that needs a value has to cope with these.
    for (const char* t : {"0", "-12", "+3.5", ".", "-", "1-2", "1.2.3", "+-"})
        EXPECT_TRUE(IsNumeric(t)) << t;
    for (const char* t : {"", "1e5", " 1", "1 ", "0x1F", "\xb9"})
        EXPECT_FALSE(IsNumeric(t)) << t;

    // Leading zeros are fine and there is no range check: 1234567890123 passes although it does
    // not fit in 32 bits.
    for (const char* t : {"0", "007", "1234567890123"})
        EXPECT_TRUE(IsUnsignedInteger(t)) << t;
    for (const char* t : {"", "+7", "7.0", "-1", "\xb9", "7a"})
        EXPECT_FALSE(IsUnsignedInteger(t)) << t;
}

TEST(SyntaxTest, ColourSpaceNames)
{
    using Test = bool (*)(const std::string&, bool);
    // One row for each predicate. The lists say how a name must fare when abbreviations are
    // refused and when they are allowed.
    struct Case {
        const char* what;
        Test test;
        std::vector<std::string> full;  // accepted either way
        std::vector<std::string> abbr;  // accepted only with abbreviations
        std::vector<std::string> never; // refused either way
    };
    // Some groups are wider than their names suggest: CalCMYK counts as DeviceCMYK, and so as a
    // device space, while CalRGB and CalGray do not. The filter names follow the same scheme, with
    // the full name ending in "Decode" and a short form that needs the flag.
    const Case cases[] = {
        {"IsCSName", IsCSName,
         {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray", "CalRGB", "CalCMYK", "Lab", "ICCBased", "Indexed",
          "Separation", "DeviceN"},
         {"G", "RGB", "CMYK", "I"},
         {"", "Pattern", "deviceRGB", "/DeviceRGB", "DeviceRGB "}},
        {"DeviceGray", IsCSNameDeviceGray, {"DeviceGray"}, {"G"}, {"CalGray", ""}},
        {"DeviceRGB", IsCSNameDeviceRGB, {"DeviceRGB"}, {"RGB"}, {"CalRGB"}},
        {"DeviceCMYK", IsCSNameDeviceCMYK, {"DeviceCMYK", "CalCMYK"}, {"CMYK"}, {"DeviceRGB"}},
        {"Device", IsCSNameDevice, {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalCMYK"}, {"G", "RGB", "CMYK"},
         {"CalRGB", "CalGray", "Lab", "I"}},
        {"Gray", IsCSNameGray, {"DeviceGray", "CalGray"}, {"G"}, {"DeviceRGB"}},
        {"RGB", IsCSNameRGB, {"DeviceRGB", "CalRGB"}, {"RGB"}, {"DeviceCMYK"}},
        {"CMYK", IsCSNameCMYK, {"DeviceCMYK", "CalCMYK"}, {"CMYK"}, {"Lab"}},
        {"Indexed", IsCSNameIndexed, {"Indexed"}, {"I"}, {"indexed"}},
        {"ASCIIHex", IsCSNameASCIIHex, {"ASCIIHexDecode"}, {"AHx"}, {"ASCII85Decode"}},
        {"ASCII85", IsCSNameASCII85, {"ASCII85Decode"}, {"A85"}, {"AHx"}},
        {"LZW", IsCSNameLZW, {"LZWDecode"}, {"LZW"}, {"Fl"}},
        {"Flate", IsCSNameFlate, {"FlateDecode"}, {"Fl"}, {"Flate"}},
        {"RunLength", IsCSNameRunLength, {"RunLengthDecode"}, {"RL"}, {"RLE"}},
        {"CCITTFax", IsCSNameCCITTFax, {"CCITTFaxDecode"}, {"CCF"}, {"CCITT"}},
        {"DCT", IsCSNameDCT, {"DCTDecode"}, {"DCT"}, {"JPXDecode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& n : c.full) {
            EXPECT_TRUE(c.test(n, false)) << n;
            EXPECT_TRUE(c.test(n, true)) << n;
        }
        // An abbreviation must fail without the flag, so that "G" is not taken for a colour space
        // where only full names are valid.
        for (const auto& n : c.abbr) {
            EXPECT_FALSE(c.test(n, false)) << n;
            EXPECT_TRUE(c.test(n, true)) << n;
        }
        for (const auto& n : c.never) {
            EXPECT_FALSE(c.test(n, false)) << n;
            EXPECT_FALSE(c.test(n, true)) << n;
        }
        // Not all rows list the empty name, so it is checked here for each predicate.
        EXPECT_FALSE(c.test("", true));
    }
    EXPECT_TRUE(IsCSNameJBIG2("JBIG2Decode"));
    EXPECT_TRUE(IsCSNameJPX("JPXDecode"));
    EXPECT_TRUE(IsCSNameCrypt("Crypt"));
    EXPECT_FALSE(IsCSNameJBIG2(""));
    EXPECT_FALSE(IsCSNameJPX("JPX"));
    EXPECT_FALSE(IsCSNameCrypt("crypt"));
}
