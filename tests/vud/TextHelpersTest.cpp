#include "converter/Util/TextHelpers.h"
#include "converter/Error.h"
#include "converter/Util/StringConv.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

using namespace Corvanta;
using namespace Corvanta::VUD;

TEST(TextHelpers, HyperlinkStartAndWideSearch)
{
    int start = 0;
    EXPECT_EQ(HyperPos(L"http://www.example.com", start), 7); // "www." is preferred
    EXPECT_EQ(HyperPos(L"see https://x.org", start), 4);
    EXPECT_EQ(HyperPos(L"plain", start), -1);
    start = 8;
    EXPECT_EQ(HyperPos(L"http://www.example.com", start), -1);

    EXPECT_EQ(WStrFind(L"abcabc", L"bc", 0), 1);
    EXPECT_EQ(WStrFind(L"abcabc", L"bc", 2), 4);
    EXPECT_EQ(WStrFind(L"abcabc", L"x", 0), -1);

    const struct {
        std::wstring text, search, replacement, result;
    } cases[] = {{L"aa", L"a", L"ab", L"abab"},
                 {L"ppt\\media\\a.png", L"\\", L"/", L"ppt/media/a.png"},
                 {L"xyz", L"q", L"r", L"xyz"},
                 {L"aaa", L"aa", L"", L"a"},
                 {L"abc", L"", L"x", L"abc"}};
    for (const auto& c : cases) {
        std::wstring text = c.text;
        WStrReplace(text, c.search, c.replacement);
        EXPECT_EQ(text, c.result);
    }
}

TEST(TextHelpers, TakingBackWrittenBytes)
{
    std::stringstream s;
    s << "x, ";
    EXPECT_TRUE(StreamIsLastWritten(s, ", "));
    EXPECT_FALSE(StreamIsLastWritten(s, ";"));
    EXPECT_FALSE(StreamIsLastWritten(s, "longer than the stream"));
    EXPECT_FALSE(StreamReplaceLastWritten(s, ";", ")"));
    EXPECT_EQ(s.str(), "x, ");
    EXPECT_TRUE(StreamReplaceLastWritten(s, ", ", ")"));
    EXPECT_EQ(s.tellp(), 2);
    EXPECT_EQ(s.str(), "x) "); // not shortened until overwritten
    s << "!";
    EXPECT_EQ(s.str(), "x)!");

    StreamRemoveLastWritten(s, 100); // never below 0
    EXPECT_EQ(s.tellp(), 0);
    EXPECT_FALSE(StreamIsLastWritten(static_cast<std::ostream&>(s)));
    s << "ab";
    EXPECT_TRUE(StreamIsLastWritten(static_cast<std::ostream&>(s)));
}

TEST(TextHelpers, StreamReadKeepsTheWritePosition)
{
    std::stringstream s;
    s << "0123456789";
    EXPECT_EQ(StreamRead(s, 2, 3), "234");
    EXPECT_EQ(StreamRead(s, -4, 2), "67");
    EXPECT_EQ(StreamRead(s, 8, 10), "89"); // shorter than asked
    EXPECT_EQ(StreamRead(s, 0, 0), "");
    EXPECT_EQ(StreamRead(s, 20, 3), ""); // past the end
    // The stream is usable and writes go on at the end.
    s << "X";
    EXPECT_EQ(s.str(), "0123456789X");
}

TEST(TextHelpers, StringStreamReset)
{
    std::ostringstream s;
    s << std::hex << std::scientific << 255 << ' ' << 1.5;
    EXPECT_EQ(SStreamReset(s), "ff 1.500000e+00");
    EXPECT_EQ(s.str(), "");
    s << 255 << ' ' << 1.5;
    EXPECT_EQ(s.str(), "255 1.500000");

    std::stringstream rw;
    rw << "abc";
    EXPECT_EQ(SStreamReset(rw), "abc");
    EXPECT_EQ(rw.str(), "");
}

TEST(TextHelpers, FontStyles)
{
    const struct {
        const char* name;
        const char* style;
        const char* result;
    } removals[] = {
        {"Arial Bold Italic", "Bold", "Arial Italic"},
        {"Arial Italic Bold", "Italic", "Arial Italic Bold"},
        {"Times Extra Bold", "Bold", "Times Extra Bold"},
        {"Times Extra Bold", "Extra Bold", "Times"},
        {"Arial Bold Italic", "Bold Italic", "Arial"},
        {"Arial Bold  ", "Bold", "Arial"},
        {"Arial", "Bold", "Arial"},
        {"Arial Bold", "", "Arial Bold"},
        {"Bold", "Bold", "Bold"},
    };
    for (const auto& c : removals)
        EXPECT_EQ(RemoveFontStyles(c.name, c.style), c.result) << c.name << " - " << c.style;

    EXPECT_TRUE(FontStyleExits("Arial Bold", "Bold"));
    EXPECT_FALSE(FontStyleExits("Arial", "Bold"));
    EXPECT_FALSE(FontStyleExits("Arial", ""));
    EXPECT_TRUE(FontStyleExits("Arial Bold Italic", "Italic Bold"));
    EXPECT_TRUE(FontStyleExits("Arial", "Condensed")); // no style word at all
    EXPECT_FALSE(FontStyleExits("Times Extra Bold", "Bold"));
}

TEST(TextHelpers, XMLText)
{
    U8String out = "old";
    AdjustUnicodeTextForXML(u"a<b & \"c\"'d", out);
    EXPECT_EQ(out, "a&lt;b &amp; &quot;c&quot;&apos;d");
    AdjustUnicodeTextForXML(u"\u00E9>\u20AC", out);
    EXPECT_EQ(out, "\xC3\xA9&gt;\xE2\x82\xAC");
    AdjustUnicodeTextForXML(u"", out);
    EXPECT_EQ(out, "");
    // Characters no XML reader accepts are dropped, a surrogate without its
    // pair becomes U+FFFD; tab, line feed, carriage return and surrogate
    // pairs stay.
    const char16_t hostile[] = {u'a', 0x0001, 0x000B, u'\t', 0xFFFE, 0xFFFF, 0xD800, u'b', 0xDC00,
                                0xD83D, 0xDE00, u'\n', u'\r', 0};
    AdjustUnicodeTextForXML(hostile, out);
    EXPECT_EQ(out, "a\t\xEF\xBF\xBD"
                   "b\xEF\xBF\xBD\xF0\x9F\x98\x80\n\r");
}

// The appending form on every UTF-16 unit, alone and in pairs: what it
// appends is the kept text, escaped, as the library's own transcoder gives
// it in UTF-8; a range of a longer text ends at its count.
TEST(TextHelpers, XMLTextAppended)
{
    std::u16string all;
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
        all.push_back(static_cast<char16_t>(c));
        all.push_back(u'.');
    }
    for (const char16_t high : {char16_t(0xD800), char16_t(0xDBFF), char16_t(0xD83D)})
        for (const char16_t low : {char16_t(0xDC00), char16_t(0xDE00), char16_t(0xDFFF)}) {
            all.push_back(high);
            all.push_back(low);
        }
    all.push_back(0xD800); // a high surrogate at the very end
    std::u16string kept;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const char16_t c = all[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < all.size() && all[i + 1] >= 0xDC00 && all[i + 1] <= 0xDFFF) {
            kept.push_back(c);
            kept.push_back(all[++i]);
            continue;
        }
        if (high || low) {
            kept.push_back(0xFFFD);
            continue;
        }
        if (c == 0xFFFE || c == 0xFFFF || (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D))
            continue;
        switch (c) {
        case u'&':
            kept += u"&amp;";
            break;
        case u'<':
            kept += u"&lt;";
            break;
        case u'>':
            kept += u"&gt;";
            break;
        case u'"':
            kept += u"&quot;";
            break;
        case u'\'':
            kept += u"&apos;";
            break;
        default:
            kept.push_back(c);
        }
    }
    std::string expected;
    U16ToU8(kept, expected);
    U8String out = "head:";
    AppendUnicodeTextForXML(all.data(), all.size(), out);
    EXPECT_EQ(out, "head:" + expected);
    out.clear();
    AppendUnicodeTextForXML(u"a&b<c", 3, out);
    EXPECT_EQ(out, "a&amp;b");
    // A pair cut by the count leaves a surrogate without its pair: U+FFFD.
    const char16_t pair[] = {u'x', 0xD83D, 0xDE00};
    out.clear();
    AppendUnicodeTextForXML(pair, 2, out);
    EXPECT_EQ(out, "x\xEF\xBF\xBD");
}

TEST(TextHelpers, RightToLeftOrder)
{
    // A, B, C, D stand for Hebrew letters.
    const char16_t A = 0x05D0, B = 0x05D1, C = 0x05D2, D = 0x05D3;
    const struct {
        std::u16string in, out;
    } cases[] = {
        {{A, B, C}, {C, B, A}},
        {{A, B, u' ', C, D}, {D, C, u' ', B, A}},
        {{A, B, C, u' ', u'1', u'2', u'3'}, {u' ', u'1', u'2', u'3', C, B, A}},
        {{u'1', u'2', u'3', u' ', A, B, C}, {C, B, A, u'1', u'2', u'3', u' '}},
        {{A, B, u' ', u'1', u'2', u':'}, {u' ', u':', u'1', u'2', B, A}},
        {{A, u'1', B, u'2', C}, {C, u'2', B, u'1', A}},
        {u"plain text", u"plain text"},
        {{0x0661, 0x0662}, {0x0662, 0x0661}}, // Arabic-Indic digits are reversed one by one
        {{A, u' ', u' ', u' '}, {u' ', u' ', u' ', A}},
        // Points stay after the letter they belong to (qamats, then dagesh
        // and patah on one letter), also at the start of the text.
        {{A, 0x05B8, B, C}, {C, B, A, 0x05B8}},
        {{A, B, 0x05BC, 0x05B7, C}, {C, B, 0x05BC, 0x05B7, A}},
        {{0x05B8, A, B}, {B, A, 0x05B8}},
        {{0x064E, 0x0628, 0x064F}, {0x0628, 0x064F, 0x064E}}, // Arabic fatha and damma
    };
    for (const auto& c : cases) {
        U16String text = c.in;
        ReverseArabic(text);
        EXPECT_EQ(text, c.out);
        EXPECT_EQ(text.size(), c.in.size());
    }
}
