// The type setter over fonts of a small document: the layout rules (blanks,
// words broken between codes, columns, wrapping off), the operator text
// byte for byte, line boxes on the baselines of the text, composite fonts
// laid out by their two-byte codes and Unicode values, and Unicode text
// whose line breaks never become codes.

#include "DALCoreTestSupport.h"

#include "TypedTestSupport.h"

#include "DOD/DAL/Helpers/TypeSetter.h"

#include <cmath>
#include <cstdio>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Helpers;
using namespace CorvantaTest;
using TypedTest::CodeOf;

namespace {

// 10: Type 1 font whose "a" to "z" are half a unit wide, space a quarter,
// tab a quarter, "W" two units, "(" ")" "\" half a unit.
// 11: Type 0 font with two-byte codes (Identity-H), every CID 600 units
// wide, CIDs 0x0A20 and 0x200A 300 wide.
std::string FontFile()
{
    std::string widths;
    for (int c = 9; c <= 122; ++c)
        widths += c == 32 || c == 9 ? "250 " : c == 'W' ? "2000 " : "500 ";
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 9 /LastChar 122 /Widths [" + widths +
                     "] >>");
    b.Object(11, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
                 "/DescendantFonts [12 0 R] >>");
    b.Object(12, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 13 0 R /DW 600 /W [2592 [300] 8202 [300]] >>");
    b.Object(13, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 4 /FontBBox [0 -200 1000 900] "
                 "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    b.ClassicXRef("/Size 14 /Root 1 0 R");
    return b.data;
}

class TypeSetterTest : public DALCoreTest {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        m_core = OpenCore(FontFile());
        m_simple = m_core->Fonts.CacheFont(Ref<ADP::Dictionary_FontPtr>(*m_core, 10));
    }
    void TearDown() override
    {
        m_simple.reset();
        m_core.reset();
        DALCoreTest::TearDown();
    }
    // The worked example's box, font and colour.
    TypeSetterOptions Options(const std::string& text) const
    {
        TypeSetterOptions o;
        o.m_width = 60;
        o.m_height = 30;
        o.m_marginTop = o.m_marginBottom = o.m_marginLeft = o.m_marginRight = 2;
        o.m_font = m_simple;
        o.m_fontName = "F1";
        o.m_fontSize = 10;
        o.m_textColor[2] = 1;
        o.m_leading = 12;
        o.m_text = text;
        return o;
    }
    // Each column's lines, "|" between lines and "#" between columns.
    static std::string Lines(const TypeSetter& setter)
    {
        std::string out;
        for (const TypeSetter::Column_t& column : setter.GetColumns()) {
            if (!out.empty())
                out += "#";
            for (std::size_t i = 0; i < column.lines.size(); ++i)
                out += (i ? "|" : "") + column.lines[i].text;
        }
        return out;
    }

    DAL::Core::Ptr m_core;
    BasicFont::Ptr m_simple;
};

TEST_F(TypeSetterTest, WorkedExampleByteForByteWithBoxesOnTheBaselines)
{
    TypeSetterOptions o = Options("ab cd");
    o.SetTextVerticalAlignment(TypeSetterOptions::VertCenter).SetTextHorizontalAlignment(TypeSetterOptions::HorzCenter);
    TypeSetter setter(o);
    const std::string expected = "BT \n/F1 10.000 Tf \n0.000 0.000 1.000 rg \n12.000 TL \n"
                                 "1 0 0 1 18.750 11.000 Tm \n(ab cd) Tj \nET \n";
    EXPECT_EQ(setter.Generate_FormXObjectString(), expected);
    EXPECT_EQ(setter.Generate_FormXObjectString(), expected);
    ASSERT_EQ(setter.GetLineBoxes().size(), 1u);
    const DAL::RectangleDoubles box = setter.GetLineBoxes()[0];
    EXPECT_DOUBLE_EQ(box.x1, 2);
    EXPECT_DOUBLE_EQ(box.y1, 11);
    EXPECT_DOUBLE_EQ(box.x2, 58);
    EXPECT_DOUBLE_EQ(box.y2, 21);

    // New options lay out and write anew.
    setter.SetNewOptions(Options("x"));
    EXPECT_NE(setter.Generate_FormXObjectString().find("(x) Tj"), std::string::npos);
}

TEST_F(TypeSetterTest, BoxesShareTheBaselinesOfTheTextForEveryAlignment)
{
    for (int vert = 0; vert < 3; ++vert) {
        for (double top : {0.0, 5.0}) {
            TypeSetterOptions o = Options("ab\ncd\nef");
            o.m_height = 60;
            o.m_marginTop = top;
            o.SetTextVerticalAlignment(static_cast<TypeSetterOptions::AlignVertOptions>(vert));
            TypeSetter setter(o);
            const std::string text = setter.Generate_FormXObjectString();
            const auto boxes = setter.GetLineBoxes();
            ASSERT_EQ(boxes.size(), 3u);
            std::size_t at = 0;
            for (const auto& box : boxes) {
                at = text.find(" Tm", at);
                ASSERT_NE(at, std::string::npos);
                const std::size_t start = text.rfind(' ', at - 1) + 1;
                EXPECT_NEAR(std::stod(text.substr(start, at - start)), box.y1, 0.0005) << vert << " " << top;
                EXPECT_DOUBLE_EQ(box.y2 - box.y1, 10);
                ++at;
            }
        }
    }
}

TEST_F(TypeSetterTest, LayoutRules)
{
    // Widths: letters 5, blank 2.5, "W" 20 at size 10.
    const struct {
        const char* text;
        double width; // of the box, margins 2 each
        bool wrap;
        unsigned long columns;
        double height;
        const char* lines;
    } cases[] = {
        // W = 26: the blank after the second word stays on its line.
        {"aa bb cc", 30, true, 1, 100, "aa bb |cc"},
        // Blank runs are one piece; blanks at the start of a wrapped line go.
        {"aa \t bb", 34, true, 1, 100, "aa \t bb"},
        {"aaaa   bbbb", 30, true, 1, 100, "aaaa|bbbb"},
        {"  aa", 30, true, 1, 100, "aa"},
        {"  aa", 30, false, 1, 100, "  aa"},
        // A word exactly W wide is broken between its codes; one narrower moves whole.
        {"x aaaa", 24, true, 1, 100, "x aa|aa"},
        {"x aaa", 20, true, 1, 100, "x |aaa"},
        // A code wider than W by itself: an empty line first, then the code alone.
        {"Wa", 19, true, 1, 100, "|W|a"},
        // Empty text and a final line feed.
        {"", 30, true, 1, 100, ""},
        {"", 30, false, 1, 100, ""},
        {"aa\n", 30, true, 1, 100, "aa|"},
        {"aa\n", 30, false, 1, 100, "aa"},
        {"a\n\nb", 30, false, 1, 10, "a||b"},
        // Two columns, two lines each (height 30 - 4 between the margins, leading 12).
        {"1\n2\n3\n4\n5", 60, true, 2, 30, "1|2#3|4|5"},
        {"1\n2\n3\n4\n5\n6", 60, true, 2, 30, "1|2#3|4"},
    };
    for (const auto& c : cases) {
        TypeSetterOptions o = Options(c.text);
        o.m_width = c.width;
        o.m_height = c.height;
        o.SetPageColumns(c.columns);
        o.SetTextLineWrapping(c.wrap);
        TypeSetter setter(o);
        EXPECT_EQ(Lines(setter), c.lines) << '"' << c.text << "\" width " << c.width;
    }
    // Empty text: one empty line shown with wrapping, nothing without.
    TypeSetterOptions o = Options("");
    EXPECT_NE(TypeSetter(o).Generate_FormXObjectString().find("Tm \n() Tj"), std::string::npos);
    o.SetTextLineWrapping(false);
    EXPECT_EQ(TypeSetter(o).Generate_FormXObjectString().find("Tm"), std::string::npos);
    // The width of a line counts its trailing blank.
    o = Options("aa bb cc");
    o.m_width = 30;
    EXPECT_DOUBLE_EQ(TypeSetter(o).GetColumns().front().lines.front().width, 25);
}

TEST_F(TypeSetterTest, OptionsAndValidation)
{
    TypeSetterOptions o;
    o.SetPageColumns(2).SetTextLineWrapping(false);
    EXPECT_TRUE(o.GetTextLineWrapping());
    o.SetPageColumns(0);
    EXPECT_EQ(o.m_pageColumns, 1u);
    o.SetTextLineWrapping(false);
    EXPECT_FALSE(o.GetTextLineWrapping());
    o.SetTextHorizontalAlignment(static_cast<TypeSetterOptions::AlignHorzOptions>(5));
    o.SetTextVerticalAlignment(static_cast<TypeSetterOptions::AlignVertOptions>(7));
    EXPECT_EQ(o.GetTextHorizontalAlignment(), TypeSetterOptions::HorzRight);
    EXPECT_EQ(o.GetTextVerticalAlignment(), TypeSetterOptions::VertBottom);

    const struct {
        const char* what;
        void (*change)(TypeSetterOptions&);
        bool valid;
    } cases[] = {
        {"as given", [](TypeSetterOptions&) {}, true},
        {"no width", [](TypeSetterOptions& x) { x.m_width = 0; }, false},
        {"NaN height", [](TypeSetterOptions& x) { x.m_height = std::nan(""); }, false},
        {"margins fill the height", [](TypeSetterOptions& x) { x.m_marginTop = 28; }, false},
        {"negative margin", [](TypeSetterOptions& x) { x.m_marginLeft = -1; }, false},
        {"spacing equal to the column", [](TypeSetterOptions& x) { x.m_columnSpacing = 56; }, false},
        {"negative spacing", [](TypeSetterOptions& x) { x.m_columnSpacing = -3; }, true},
        {"no font", [](TypeSetterOptions& x) { x.m_font.reset(); }, false},
        {"no leading", [](TypeSetterOptions& x) { x.m_leading = 0; }, false},
        {"colour 0 and 1", [](TypeSetterOptions& x) { x.m_textColor[0] = 0, x.m_textColor[1] = 1; }, true},
        {"colour above 1", [](TypeSetterOptions& x) { x.m_textColor[1] = 1.0001; }, false},
    };
    for (const auto& c : cases) {
        TypeSetterOptions x = Options("a");
        c.change(x);
        EXPECT_EQ(x.CheckArguments(), c.valid) << c.what;
        if (!c.valid) {
            EXPECT_EQ(CodeOf([&] { TypeSetter s(x); }), ERR_WRONG_PARAM) << c.what;
            TypeSetter s(Options("a"));
            EXPECT_EQ(CodeOf([&] { s.SetNewOptions(x); }), ERR_WRONG_PARAM) << c.what;
            EXPECT_EQ(s.Generate_FormXObjectString().find("Tm"), std::string::npos);
        }
    }
}

TEST_F(TypeSetterTest, StringsAndNamesStayOneOperand)
{
    TypeSetterOptions o = Options("a(b\\c");
    o.m_fontName = "F 1#";
    const std::string text = TypeSetter(o).Generate_FormXObjectString();
    EXPECT_NE(text.find("/F#201#23 10.000 Tf"), std::string::npos) << text;
    EXPECT_NE(text.find("(a\\(b\\\\c) Tj"), std::string::npos) << text;
}

TEST_F(TypeSetterTest, CompositeFontsAreCutByTheirCodesAndReadByTheirUnicodeValues)
{
    TypeSetterOptions o = Options("");
    o.m_font = m_core->Fonts.CacheFont(Ref<ADP::Dictionary_FontPtr>(*m_core, 11));
    o.m_fontName = "F2";
    const auto code = [](char16_t c) { return std::string{char(c >> 8), char(c & 0xFF)}; };
    // Without a ToUnicode CMap each code's Unicode value is its CID. Codes
    // 0x0A20 and 0x200A hold a line feed and a space byte but are letters;
    // 0x000A is a line feed and 0x0020 a blank. Letters are 6 wide at size
    // 10, 0x0A20 and 0x200A 3 wide; the column W = 56.
    const std::string a = code(u'a'), lf = code(0x0A20), sp = code(0x200A);
    const struct {
        std::string codes;
        std::vector<std::string> lines;
    } cases[] = {
        // The special codes sit inside a word broken only between codes
        // (6 + 3 + 3 + 7 * 6 = 54 on the first line).
        {a + lf + sp + a + a + a + a + a + a + a + a + a + a, {a + lf + sp + a + a + a + a + a + a + a, a + a + a}},
        // A line feed code ends the line and writes nothing.
        {a + a + code(u'\n') + a, {a + a, a}},
        // Blank codes: the words wrap whole (5 * 6 + 6 + 5 * 6 = 66 > 56).
        {a + a + a + a + a + code(u' ') + a + a + a + a + a, {a + a + a + a + a + code(u' '), a + a + a + a + a}},
    };
    for (const auto& c : cases) {
        o.m_text = c.codes;
        TypeSetter setter(o);
        std::vector<std::string> lines;
        for (const auto& line : setter.GetColumns().front().lines)
            lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << c.codes.size();
    }
    o.m_text = cases[0].codes;
    EXPECT_DOUBLE_EQ(TypeSetter(o).GetColumns().front().lines[0].width, 54);
}

TEST_F(TypeSetterTest, UnicodeTextKeepsItsLineBreaksOutOfTheCodes)
{
    const auto code = [](char16_t c) { return std::string{char(c >> 8), char(c & 0xFF)}; };
    const auto codes = [&](const std::u16string& text) {
        std::string out;
        for (char16_t c : text)
            out += code(c);
        return out;
    };
    TypeSetterOptions composite = Options("");
    composite.m_font = m_core->Fonts.CacheFont(Ref<ADP::Dictionary_FontPtr>(*m_core, 11));
    const struct {
        bool simple;
        const char16_t* text;
        std::vector<std::u16string> lines;
    } cases[] = {
        // Line feed, carriage return and both break one line each.
        {false, u"ab\ncd", {u"ab", u"cd"}},
        {false, u"ab\r\ncd\ref", {u"ab", u"cd", u"ef"}},
        {false, u"ab\n\ncd", {u"ab", u"", u"cd"}},
        // Words wrap whole at blanks (letters 6 wide, W = 56).
        {false, u"jumps over it", {u"jumps ", u"over it"}},
        // A word longer than the line is broken where the line is full.
        {false, u"abcdefghijkl", {u"abcdefghi", u"jkl"}},
        // Characters of the basic plane in a one-byte font too.
        {true, u"aa bb\ncc", {u"aa bb", u"cc"}},
    };
    for (const auto& c : cases) {
        TypeSetterOptions o = c.simple ? Options("") : composite;
        o.m_text = "stale";
        o.SetText(c.text);
        EXPECT_TRUE(o.m_text.empty());
        TypeSetter setter(o);
        std::vector<std::string> lines, expected;
        for (const auto& line : setter.GetColumns().front().lines)
            lines.push_back(line.text);
        for (const std::u16string& line : c.lines)
            expected.push_back(c.simple ? std::string(line.begin(), line.end()) : codes(line));
        const std::u16string text = c.text;
        EXPECT_EQ(lines, expected) << std::string(text.begin(), text.end());
    }
    // A code holding a line-end byte is written escaped, so that a reader
    // takes it as it is.
    composite.m_text = code(0x0D0A);
    const std::string written = TypeSetter(composite).Generate_FormXObjectString();
    EXPECT_NE(written.find("(\\r\\n) Tj"), std::string::npos) << written;
}

} // namespace
