// The HTML writer on the test source: its CSS rules, the text of tokens with
// several fonts, links and scripts, the drawing calls of the page shapes,
// and whole conversions into a file and into memory (companion folder,
// background names, stale pictures, division offsets, cancel, write errors).

#include "PageModelTestSupport.h"

#include "converter/Font.h"
#include "converter/Initialize.h"
#include "converter/ProgressMonitor.h"
#include "converter/output/PDF2HTML.h"
#include "support/ExpectEngineError.h"
#include "support/ScratchDir.h"

#include "DOD/DAL/Initialize.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

using namespace PageModelTest;
using Corvanta::TestSupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Face names in these tests are free text. This one file stands behind every font that MakeFont
// builds, whatever the font is called.
const char* kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Widens one byte to one wide character with no decoding, so it gives the right text for ASCII
// only. The tests pass it plain paths.
std::wstring W(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// Sets the three name fields alike, so a test does not depend on which of them the writer reads.
// Each call makes a new object, even for a face used before.
Font::Ptr MakeFont(const std::wstring& face, bool bold = false, bool italic = false, bool underlined = false)
{
    auto font = std::make_shared<Font>();
    font->name = font->faceName = font->secondName = face;
    font->fontPath = W(kSans);
    font->isBold = bold;
    font->isItalic = italic;
    font->isUnderlined = underlined;
    return font;
}

// Reads in binary so that pictures and line ends come back byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A writer for member calls on a one-page document.
struct Members {
    // Must stay above the writer: members are initialised in the order of declaration, and the
    // writer takes the address of this document.
    TestDocument doc{std::vector<PageBox>{{612, 792, 0}}};
    PDF2HTML writer{&doc};
    // Registers the font with the document and returns the id under which the writer finds it. In
    // these tests the first font asked for gets 2 and the next one 3.
    unsigned Id(const Font::Ptr& font, double size, Color color = 0xff000000u)
    {
        return doc.OutputFonts.GetFontID(font, size, color, false);
    }
    // Hands over what was written since the last call and empties the buffer, so each check sees
    // only its own output. Clearing the text leaves the stream's format settings as they are.
    std::string Take()
    {
        std::string s = writer.m_memOut.str();
        writer.m_memOut.str("");
        return s;
    }
};

TEST(PDF2HTML, CSSRulesOfTheOutputFonts)
{
    Members m;
    // The sizes expected below have one decimal. The precision stays set on the stream, so it
    // holds for every rule this test writes and survives Take.
    m.writer.Out() << std::setprecision(1);
    // Takes id 2, which puts Arial on 3. The class name cls_003 in the expected rules depends on
    // that order.
    const unsigned first = m.Id(MakeFont(L"FirstFont"), 12);
    const unsigned arial = m.Id(MakeFont(L"Arial"), 10);
    ASSERT_EQ(arial, 3u);
    m.writer.WriteStyle(arial);
    // One call writes two rules, for span and for div, each ending in a line break. The size is
    // written 0.1 above the font's own: 10 becomes 10.1px.
    EXPECT_EQ(m.Take(), "span.cls_003{font-family:Arial,serif;font-size:10.1px;color:rgb(0,0,0);font-weight:normal;"
                        "font-style:normal;text-decoration: none}\n"
                        "div.cls_003{font-family:Arial,serif;font-size:10.1px;color:rgb(0,0,0);font-weight:normal;"
                        "font-style:normal;text-decoration: none}\n");
    m.writer.WriteStyle(arial);
    EXPECT_EQ(m.Take(), "") << "a font's rules are written once";

    // The span text is the whole rule after the class name, while the div text is only the end of
    // its rule. The colour drops its top byte and splits the rest: 0xff102030 gives rgb(16,32,48).
    // Weight and style can come from the flags or from the name: TimesNewRomanPS-BoldMT is bold
    // without isBold. Quotes, angle brackets and backslashes in a name become CSS escapes, as in
    // \22 for a quote, so a name cannot end the string or the style element.
    struct Case {
        Font::Ptr font;
        double size;
        Color color;
        std::string span, div;
    } cases[] = {
        {MakeFont(L"TimesNewRomanPS-BoldMT"), 9.5, 0xff102030u,
         "{font-family:Times,serif;font-size:9.6px;color:rgb(16,32,48);font-weight:bold;font-style:normal;"
         "text-decoration: underline}",
         "text-decoration: none}"},
        {MakeFont(L"Helvetica-Oblique", false, false, false), 12, 0xff000000u,
         "{font-family:\"Helvetica\",serif;font-size:12.1px;color:rgb(0,0,0);font-weight:normal;"
         "font-style:oblique;text-decoration: none}",
         "text-decoration: none}"},
        {MakeFont(L"Evil\"</style><b>\\", false, true), 8, 0xffff0000u,
         "{font-family:\"Evil\\22 \\3c /style\\3e \\3c b\\3e \\5c \",serif;font-size:8.1px;color:rgb(255,0,0);"
         "font-weight:normal;font-style:italic;text-decoration: none}",
         "text-decoration: none}"},
        {MakeFont(L"CourierStd", true), 12, 0xff000000u,
         "{font-family:Courier New,serif;font-size:12.1px;color:rgb(0,0,0);font-weight:bold;font-style:normal;"
         "text-decoration: none}",
         "text-decoration: none}"},
    };
    // The first table row leaves the underline flag off, so it is set here, before the font is
    // registered in the loop. The row's span rule expects the underline.
    cases[0].font->isUnderlined = true;
    for (const Case& c : cases) {
        const unsigned id = m.Id(c.font, c.size, c.color);
        m.writer.WriteStyle(id);
        const std::string out = m.Take();
        const std::wstring wide = m.writer.GetCSSClass(id);
        // Class names are ASCII, so narrowing them character by character loses nothing.
        const std::string cls(wide.begin(), wide.end());
        // The first line, line break included, has to be exactly the span rule.
        EXPECT_EQ(out.substr(0, out.find('\n') + 1), "span." + cls + c.span + "\n");
        EXPECT_NE(out.find("\ndiv." + cls), std::string::npos) << out;
        // Compares the tail of the output. The extra 1 in the offset is the line break after the
        // closing brace.
        EXPECT_EQ(out.substr(out.size() - c.div.size() - 1), c.div + "\n") << "the div rule never underlines";
    }
    // An id without tracker writes nothing.
    m.writer.WriteStyle(0);
    // One past the number of fonts, as the partner of id 0: both ends outside the known ids are
    // passed over without an error.
    m.writer.WriteStyle(m.doc.OutputFonts.GetFontsNumber() + 1);
    EXPECT_EQ(m.Take(), "");
    // The number is padded with zeros to three digits, and a longer one such as 1234 keeps all its
    // digits.
    EXPECT_EQ(m.writer.GetCSSClass(2), L"cls_002");
    EXPECT_EQ(m.writer.GetCSSClass(1234), L"cls_1234");
    (void)first;
    EXPECT_VUD_ERROR(m.writer.GetFontFace(nullptr), ERR_WRONG_PARAM);
}

TEST(PDF2HTML, FontFamiliesAreTheFamiliesBrowsersKnow)
{
    // A face's style words are its rule's weight and style, not part of a
    // family any browser has: the family is looked up without them.
    const struct {
        // Style words are cut only from the end of a name, after a blank or a hyphen: "Italic Bold
        // Text" stays whole, and so does "Bold", which would otherwise leave nothing. "Roman" is
        // not among the words cut. A family with its own mapping, such as Arial, comes out without
        // quotes, and the others are quoted.
        const wchar_t* name;
        const wchar_t* face;
    } cases[] = {
        {L"Liberation Sans Bold", L"\"Liberation Sans\",serif"},
        {L"DejaVu Sans Bold Oblique", L"\"DejaVu Sans\",serif"},
        {L"DejaVuSans-BoldOblique", L"\"DejaVuSans\",serif"},
        {L"Liberation Serif Italic", L"\"Liberation Serif\",serif"},
        {L"Latin Modern Roman", L"\"Latin Modern Roman\",serif"},
        {L"Noto Sans Regular", L"\"Noto Sans\",serif"},
        {L"Bold", L"\"Bold\",serif"},
        {L"Font-Bold", L"\"Font\",serif"},
        {L"Italic Bold Text", L"\"Italic Bold Text\",serif"},
        {L"Arial-BoldMT", L"Arial,serif"},
    };
    Members m;
    // The failure message narrows the name so that it can be printed as ordinary text. The pointer
    // and its wcslen give the range.
    for (const auto& c : cases)
        EXPECT_EQ(m.writer.GetFontFace(c.name), c.face) << std::string(c.name, c.name + std::wcslen(c.name));
}

TEST(PDF2HTML, TextIsEscapedForHTML)
{
    // An entity already in the input is not recognised: its ampersand is escaped again, so the
    // reader sees the characters as they stood in the source.
    EXPECT_EQ(PDF2HTML::EscapeChars("a&lt;b <c> \"d\""), L"a&amp;lt;b &lt;c&gt; &quot;d&quot;");
    // U+0001 and U+FFFE are dropped without a substitute, and the neighbours x and y close up.
    EXPECT_EQ(PDF2HTML::ConvertUnicToHTML(u"x\u0001y\uFFFE<"), L"xy&lt;");
    // Backslashes become slashes and markup characters become entities, which makes the path fit
    // for a quoted attribute. The blank stays a blank: there is no percent encoding.
    EXPECT_EQ(PDF2HTML::EncodePath(L"dir\\my \"<doc>\"_files/background1.jpg"),
              "dir/my &quot;&lt;doc&gt;&quot;_files/background1.jpg");
}

// A text token with one font per character given by `fonts` ('a' is font
// ids[0], 'b' ids[1]).
struct TextToken {
    // The numbers are left, bottom, right and top. Bottom is the larger of the two heights because
    // y grows down the page.
    Token token{Token::Text, 10, 20, 100, 10, false};
    // Reads one letter of `fonts` for each character of `text`, so `fonts` must be at least as
    // long, and each letter must have its entry in `ids`.
    TextToken(const std::u16string& text, const std::string& fonts, const std::vector<unsigned>& ids)
    {
        token.sText = text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The letter's distance from 'a' is the index: 'b' gives 1 and so the second id. Font
            // ids and x positions are filled in step, one of each per character.
            token.vFontIds.push_back(ids[static_cast<std::size_t>(fonts[i] - 'a')]);
            token.vCharX.push_back(10.0f + static_cast<float>(i));
        }
    }
};

TEST(PDF2HTML, TokensRunByRunWithLinksAndScripts)
{
    Members m;
    const unsigned a = m.Id(MakeFont(L"Arial"), 10);
    const unsigned b = m.Id(MakeFont(L"Times"), 10);
    m.writer.WriteStyle(a);
    m.writer.WriteStyle(b);
    // Throws away the style rules just written, which would otherwise stand before the first
    // token's text.
    m.Take();
    // The expected HTML spells out class names, so the test stops here if the first font did not
    // get id 2.
    ASSERT_EQ(m.writer.GetCSSClass(a), L"cls_002");
    struct Link {
        int first, last;
        std::wstring url;
    };
    struct Script {
        // These count from 0, unlike the link positions: in "x2" the raised 2 is number 1. Kind 1
        // gives sup and kind 0 gives sub.
        int first, last, kind;
    };
    struct Case {
        const char* name;
        std::u16string text;
        std::string fonts;
        std::vector<Link> links;
        std::vector<Script> scripts;
        // Begins in the middle of a tag, because the writer completes a div tag opened before the
        // call with the class of the first run. A link in the first run closes that run's span,
        // and the text after it stands bare. A link in a later run stays inside its span.
        std::string html;
    } cases[] = {
        {"one font", u"Hi<&", "aaaa", {}, {}, " class=\"cls_002\"><span class=\"cls_002\">Hi&lt;&amp;</span>"},
        {"two fonts",
         u"ab",
         "ab",
         {},
         {},
         " class=\"cls_002\"><span class=\"cls_002\">a</span><span class=\"cls_003\">b</span>"},
        {"link inside the first run",
         u"see www.x.org now",
         "aaaaaaaaaaaaaaaaa",
         {{5, 13, L"www.x.org?a=1&b=\"2\""}},
         {},
         " class=\"cls_002\"><span class=\"cls_002\">see </span><A HREF=\"www.x.org?a=1&amp;b=&quot;2&quot;\">"
         "www.x.org</A> now"},
        {"link opening the token",
         u"www.x.org",
         "aaaaaaaaa",
         {{1, 9, L"www.x.org"}},
         {},
         // Nothing after the link: no blank either (it would stand before
         // the next run's text).
         " class=\"cls_002\"><span class=\"cls_002\"> </span><A HREF=\"www.x.org\">www.x.org</A>"},
        {"link in a later run",
         u"Xgo www.y.z",
         "abbbbbbbbbb",
         {{5, 11, L"www.y.z"}},
         {},
         " class=\"cls_002\"><span class=\"cls_002\">X</span><span class=\"cls_003\">go "
         "<A HREF=\"www.y.z\">www.y.z</A></span>"},
        {"superscript run",
         u"x2",
         "ab",
         {},
         {{1, 1, 1}},
         " class=\"cls_002\"><span class=\"cls_002\">x</span><span class=\"cls_003\"><sup>2</sup></span>"},
        {"subscript run",
         u"H2",
         "ab",
         {},
         {{1, 1, 0}},
         " class=\"cls_002\"><span class=\"cls_002\">H</span><span class=\"cls_003\"><sub>2</sub></span>"},
    };
    for (const Case& c : cases) {
        // Both fonts are passed even to cases that use only 'a', so the letters mean the same
        // classes in every row.
        TextToken t(c.text, c.fonts, {a, b});
        for (std::size_t k = 0; k < c.links.size(); ++k)
            t.token.aLinks[k] = {c.links[k].first, c.links[k].last, c.links[k].url};
        // The links sit in numbered slots of the token, so their count has to be set by hand. The
        // script records are in a vector that knows its size.
        t.token.iLinkCount = static_cast<int>(c.links.size());
        for (const Script& s : c.scripts)
            t.token.vSubSupScripts.push_back({s.first, s.last, static_cast<std::uint8_t>(s.kind)});
        m.writer.WriteMultiFontText(&t.token);
        EXPECT_EQ(m.Take(), c.html) << c.name;
    }
    // Without ProcessSubSupers the script records are not used.
    m.doc.ConvOptions.SetProcessSubSupers(false);
    TextToken t(u"x2", "ab", {a, b});
    t.token.vSubSupScripts.push_back({1, 1, 1});
    m.writer.WriteMultiFontText(&t.token);
    EXPECT_EQ(m.Take().find("<sup>"), std::string::npos);

    // Only the first three of the six characters are written. With these flags the text gets a
    // complete span but no class for an open tag.
    m.writer.WriteTextN(L"abcdef", 3, a, false, true, true);
    EXPECT_EQ(m.Take(), "<span class=\"cls_002\">abc</span>");
    m.writer.WriteText(L"x", a, true, false, true, 0);
    EXPECT_EQ(m.Take(), "x") << "no class: the tag is not completed and no span is closed";
    // A negative count and null pointers are refused with an error rather than treated as empty
    // text.
    EXPECT_VUD_ERROR(m.writer.WriteTextN(L"a", -1, a, true, true, true), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(m.writer.WriteText(nullptr, a, true, true, true, 0), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(m.writer.WriteMultiFontText(nullptr), ERR_WRONG_PARAM);
}

// Coordinates are twentieths of a pixel in the expected calls: 2000 becomes 100. The lowest colour
// byte is red, so 0x0000ff is written as #ff0000. Widths count 12700 to a unit, which makes the
// default 9525 a stroke of 0.75.
Shape Record(int type, int x1, int y1, int x2, int y2, std::uint32_t colour, int width = 9525)
{
    Shape s;
    s.iType = type;
    s.iX1 = x1;
    s.iY1 = y1;
    s.iX2 = x2;
    s.iY2 = y2;
    s.uColor = colour;
    s.iWidth = width;
    return s;
}

// The page's shapes, recorded so that a walk from its cursor backwards
// meets `records` in order.
void Record(Page& page, const std::vector<Shape>& records)
{
    // A new list replaces the page's old one, so shapes of an earlier call do not mix in.
    page.Shapes = std::make_shared<ShapeRecords>();
    // Adding at the front reverses the order: the first record ends up last, which is where the
    // backward walk starts.
    for (const Shape& s : records)
        page.Shapes->push_front(s);
    // The cursor stands on the last element. Stepping back from the end needs at least one record,
    // so `records` must not be empty.
    page.ShapeCursor = Iterator<ShapeRecords>(page.Shapes, std::prev(page.Shapes->end()));
}

TEST(PDF2HTML, ShapesBecomeDrawingCalls)
{
    // Opening and closing text around the calls of a page. The tail starts with a line break of
    // its own, so an empty line follows the final paint call.
    const std::string head = "<script type=\"text/javascript\">\n<!--\nvar jg=new jsGraphics();\n";
    const std::string tail = "\n//-->\n</script>\n";
    struct Case {
        const char* name;
        // Type 0 is a line. A polygon is a type 1 record, then type 2 vertices and a type 3 vertex
        // that ends it. The type 1 record carries the number of vertices in the colour field, and
        // the fill colour comes from the type 3 record.
        std::vector<Shape> shapes;
        // Straight lines become filled rectangles whose thickness is rounded up: 3 * 12700 + 1
        // gives 4. A start of -40 would be -2 and is clamped to 0. Boxes and flat triangles also
        // become rectangles, counting both edge pixels: x from 10 to 50 is 41 wide, y from 20 to
        // 50 is 31 high. Other outlines stay polygons.
        std::string calls;
    } cases[] = {
        {"thin horizontal line",
         {Record(0, 2000, 1000, 6000, 1000, 0x0000ff)},
         "jg.setColor(\"#ff0000\");\njg.fillRect(100,50,200,1);\njg.paint();\n"},
        {"thick vertical line",
         {Record(0, 2000, 1000, 2000, 3000, 0x00ff00, 3 * 12700 + 1)},
         "jg.setColor(\"#00ff00\");\njg.fillRect(100,50,4,100);\njg.paint();\n"},
        {"diagonal line, negative start clamped",
         {Record(0, -40, 0, 2000, 2000, 0x123456)},
         "jg.setColor(\"#563412\");\njg.setStroke(0.75);\njg.drawLine(0,0,100,100);\njg.paint();\n"},
        {"triangle",
         {Record(1, 0, 0, 0, 0, 3), Record(2, 200, 200, 0, 0, 0), Record(2, 2000, 200, 0, 0, 0),
          Record(3, 1000, 2000, 0, 0, 0xff0000)},
         "jg.setColor(\"#0000ff\");\njg.fillPolygon(new Array(10,100,50),new Array(10,10,100));\njg.paint();\n"},
        {"flat triangle",
         {Record(1, 0, 0, 0, 0, 3), Record(2, 200, 200, 0, 0, 0), Record(2, 2000, 220, 0, 0, 0),
          Record(3, 1000, 200, 0, 0, 0)},
         "jg.setColor(\"#000000\");\njg.fillRect(10,10,91,2);\njg.paint();\n"},
        {"four-vertex box",
         {Record(1, 0, 0, 0, 0, 4), Record(2, 200, 400, 0, 0, 0), Record(2, 1000, 400, 0, 0, 0),
          Record(2, 1000, 1000, 0, 0, 0), Record(3, 200, 1000, 0, 0, 0x000080)},
         "jg.setColor(\"#800000\");\njg.fillRect(10,20,41,31);\njg.paint();\n"},
        {"four vertices, no box",
         {Record(1, 0, 0, 0, 0, 4), Record(2, 200, 400, 0, 0, 0), Record(2, 1000, 400, 0, 0, 0),
          Record(2, 600, 700, 0, 0, 0), Record(3, 200, 1000, 0, 0, 0)},
         "jg.setColor(\"#000000\");\njg.fillPolygon(new Array(10,50,30,10),new Array(20,20,35,50));\njg.paint();\n"},
    };
    for (const Case& c : cases) {
        // A new document and writer for each case, since drawing uses up the shapes of the page.
        Members m;
        const Page::Ptr page = m.doc.GetPage(1);
        Record(*page, c.shapes);
        EXPECT_TRUE(m.writer.DrawShapes(page)) << c.name;
        EXPECT_EQ(m.Take(), head + c.calls + tail) << c.name;
        EXPECT_TRUE(page->ShapeCursor.IsEndOrInvalid()) << c.name << ": the page's shapes are cleared";
    }
    Members m;
    const Page::Ptr page = m.doc.GetPage(1);
    // Nothing to draw gives false and no output at all, not an empty script element.
    EXPECT_FALSE(m.writer.DrawShapes(page)) << "a page without shapes";
    EXPECT_EQ(m.Take(), "");
    // The first record announces three vertices but only two follow, and the mismatch is reported
    // as an inconsistency.
    Record(*page, {Record(1, 0, 0, 0, 0, 3), Record(2, 0, 0, 0, 0, 0), Record(3, 0, 0, 0, 0, 0)});
    EXPECT_VUD_ERROR(m.writer.DrawShapes(page), ERR_INCONSISTENCY);
}

// The engine over a private resource folder holding the drawing script.
class HTMLEngine {
public:
    // Starts the drawing library before the engine, each with its own temporary folder. A failed
    // start is noted in a flag and reported, but does not stop the constructor, so the destructor
    // can undo just what did start.
    HTMLEngine()
    {
        fs::create_directories(m_resources / "HTML");
        // The test compares the copy made by a conversion with this file, and the engine gets only
        // this folder as its resources.
        fs::copy_file(std::string(CORVANTA_DATA_DIR) + "/HTML/wz_jsgraphics.js", m_resources / "HTML/wz_jsgraphics.js");
        using namespace Corvanta::DOD;
        m_dal = !DAL::Initialize({CORVANTA_DATA_DIR}, m_dalTemp.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                                 DAL::CS_ISO_COATED_V2, true)
                     .Failed();
        m_vud = !Initialize({W(m_resources.Path())}, W(m_temp.Path()), nullptr).Failed();
        EXPECT_TRUE(m_dal && m_vud);
    }
    // Shuts down in the reverse order of the start. The scratch folders are members, so they still
    // exist while this body runs.
    ~HTMLEngine()
    {
        if (m_vud)
            UnInitialize();
        if (m_dal)
            Corvanta::DOD::DAL::UnInitialize();
    }
    std::string Script() const { return m_resources / "HTML/wz_jsgraphics.js"; }

private:
    ScratchDir m_resources, m_dalTemp, m_temp;
    bool m_dal = false, m_vud = false;
};

// Three pages of which 1 and 3 are selected; page 1 holds two words, page 3
// one, each with the font `font`.
struct ThreePages {
    // The third page has another size, so that its division shows offsets of its own. Page
    // numbers, and the contents filled below, count from 1.
    TestDocument doc{std::vector<PageBox>{{612, 792, 0}, {612, 792, 0}, {300, 400, 0}}};
    unsigned font = 0;
    ThreePages()
    {
        // The only font of the document, so it gets id 2 and the HTML names it cls_002.
        font = doc.OutputFonts.GetFontID(MakeFont(L"Arial"), 10, 0xff000000u, false);
        PageContent& one = doc.Drawing().contents[1];
        one.tokens = {{Token::Text, 72, 100, 200, 112}, {Token::Text, 72, 200, 200, 212}};
        // The first text holds a ready-made entity and the second a control character and a
        // bracket, so that whole conversions go through the escaping too.
        one.texts = {u"a&lt;b", u"x\u0001<y"};
        one.fontId = font;
        PageContent& three = doc.Drawing().contents[3];
        // The half point shows that positions keep their fraction: 12.5 is written as 12.50px.
        three.tokens = {{Token::Text, 12.5f, 80, 100, 92}};
        three.texts = {u"third"};
        three.fontId = font;
        doc.SelectPage(1);
        doc.SelectPage(3);
    }
};

// Lets the first `asks` queries pass and answers yes from then on. With 0 the very first query
// cancels, since the count drops to -1 before it is compared.
class CancelAt : public ProgressMonitor {
public:
    explicit CancelAt(int asks) : m_asks(asks) {}
    int Show(int, int, Message) override { return 1000; }
    void SetProgress(int) override {}
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override { return --m_asks < 0; }

private:
    int m_asks;
};

TEST(PDF2HTML, ConvertsIntoAFileWithItsCompanionFolder)
{
    HTMLEngine engine;
    ScratchDir dir;
    const std::string html = dir / "out.html";
    const std::string files = dir / "out_files/";
    // A background picture of an earlier conversion to the same name.
    fs::create_directories(files);
    // The temporary stream closes at the end of this statement, so the old picture is on disk
    // before any conversion starts.
    std::ofstream(files + "background1.jpg") << "stale";
    // The order matters: the run with backgrounds comes second and so meets the file and folder
    // left by the first.
    for (const bool background : {false, true}) {
        ThreePages p;
        p.doc.Drawing().background = background;
        // The second conversion replaces the first's file and folder.
        p.doc.SetReplaceExistingOutput(true);
        p.doc.ConvertToHTML(W(html), nullptr);
        const std::string text = ReadFile(html);
        SCOPED_TRACE(background ? "with backgrounds" : "without backgrounds");
        EXPECT_EQ(text.find("<!DOCTYPE"), std::string::npos);
        EXPECT_NE(text.find("span.cls_002{font-family:Arial,serif;font-size:10.1px"), std::string::npos) << text;
        // The page refers to the script even when no shape is drawn. The script file itself is
        // only copied when needed, as the check further down shows.
        EXPECT_NE(text.find("<script type=\"text/javascript\" src=\"out_files/wz_jsgraphics.js\"></script>"),
                  std::string::npos);
        // Page 2 has no division, page 3's follows page 1's without a gap
        // for it.
        EXPECT_NE(text.find("<div style=\"position:absolute;left:50%;margin-left:-306px;top:0px;width:612px;"
                            "height:792px;border-style:outset;overflow:hidden\">"),
                  std::string::npos);
        // Half of the width 300 is the margin that centres the page. The top is 802: the 792 of
        // page 1 plus a gap of 10.
        EXPECT_NE(text.find("margin-left:-150px;top:802px;width:300px;height:400px"), std::string::npos);
        EXPECT_NE(text.find("<div style=\"position:absolute;left:12.50px;top:80.00px\" class=\"cls_002\">"
                            "<span class=\"cls_002\">third</span></div>"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(">a&amp;lt;b</span>"), std::string::npos);
        EXPECT_NE(text.find(">x&lt;y</span>"), std::string::npos);
        EXPECT_EQ(text.find("background2.jpg"), std::string::npos);
        // Each picture is named after its page number, so the selected pages give 1 and 3, and no
        // name of theirs appears when backgrounds are off.
        EXPECT_EQ(text.find("background1.jpg") != std::string::npos, background);
        EXPECT_EQ(text.find("background3.jpg") != std::string::npos, background);
        if (background) {
            // A JPEG starts with the bytes FF D8, which the text "stale" does not.
            const std::string jpeg = ReadFile(files + "background1.jpg");
            EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8") << "the new picture replaced the stale one";
        }
        // The closing text is 17 characters long, line breaks included, and nothing may follow it.
        EXPECT_EQ(text.substr(text.size() - 17), "\n</body>\n</html>\n");
        EXPECT_FALSE(fs::exists(files + "wz_jsgraphics.js")) << "no page had shapes";
        // Goes over all three pages. One without a tokenizer, such as a page that was not
        // selected, has no tokens to look at.
        for (PageNumber n : {1u, 2u, 3u}) {
            if (!p.doc.GetPage(n)->PageTokenizer)
                continue;
            for (const Token* t = p.doc.GetPage(n)->PageTokenizer->pFirst; t; t = t->pNext)
                EXPECT_FALSE(t->bActive) << "the selection marks are cleared";
        }
    }
}

TEST(PDF2HTML, ShapesAndTheScriptCopy)
{
    HTMLEngine engine;
    ScratchDir dir;
    ThreePages p;
    // Turns on the drawing of lines, which the conversion needs before it writes the recorded
    // shapes.
    p.doc.ConvOptions.SetLinesToRTF(true);
    // The drawing records the shapes of page 3 while its background is
    // drawn.
    Record(*p.doc.GetPage(3), {Record(0, 2000, 1000, 6000, 1000, 0)});
    p.doc.ConvertToHTML(W(dir / "s.html"), nullptr);
    const std::string text = ReadFile(dir / "s.html");
    EXPECT_NE(text.find("jg.fillRect(100,50,200,1);"), std::string::npos) << text;
    // The copy must match byte for byte. Page 3 has a shape here, so the script is really used and
    // goes into the folder.
    EXPECT_EQ(ReadFile(dir / "s_files/wz_jsgraphics.js"), ReadFile(engine.Script()));
}

TEST(PDF2HTML, ConvertsIntoMemoryWithoutFiles)
{
    HTMLEngine engine;
    ThreePages p;
    ScratchDir cwd;
    // Kept as an absolute path so that the way back works after the change of folder, which
    // affects the whole process.
    const fs::path before = fs::current_path();
    fs::current_path(cwd.Path());
    U8String out;
    {
        // The constructor runs the conversion. The inner scope ends the writer before its output
        // is read.
        PDF2HTML writer(L"", out, &p.doc, nullptr);
    }
    fs::current_path(before);
    // With an empty file name the companion folder's name is just the suffix. The reference is
    // still written, though no such folder is made.
    EXPECT_NE(out.find("src=\"_files/wz_jsgraphics.js\""), std::string::npos);
    EXPECT_NE(out.find("<span class=\"cls_002\">third</span>"), std::string::npos);
    EXPECT_EQ(out.find("background"), std::string::npos);
    // A file written under a relative name would have landed in this empty folder.
    EXPECT_TRUE(fs::is_empty(cwd.Path()));
}

TEST(PDF2HTML, FailuresLeaveNoHTMLFile)
{
    HTMLEngine engine;
    ScratchDir dir;
    const std::string html = dir / "c.html";
    {
        // A cancel before the first page is written: the file and the
        // folder go.
        ThreePages p;
        // Cancels at the first query, before any page is done.
        CancelAt monitor(0);
        EXPECT_VUD_ERROR(p.doc.ConvertToHTML(W(html), &monitor), ERR_ABORTED);
        EXPECT_FALSE(fs::exists(html));
        EXPECT_FALSE(fs::exists(dir / "c_files"));
        // Looks at the whole folder, so leftovers under other names, such as temporary files,
        // would show up too.
        EXPECT_TRUE(fs::is_empty(dir.Path()));
        // No token stays marked (a page already let go has none).
        for (PageNumber n : {1u, 3u}) {
            if (const auto tokenizer = p.doc.GetPage(n)->PageTokenizer) {
                for (const Token* t = tokenizer->pFirst; t; t = t->pNext)
                    EXPECT_FALSE(t->bActive);
            }
        }
    }
    {
        // A name taken by a link is taken: nothing is written through it.
        if (!fs::exists("/dev/full"))
            GTEST_SKIP() << "no /dev/full";
        ThreePages p;
        // On Linux every write to this device fails for lack of space. The conversion is not told
        // to replace existing output, so the link counts as a name in use.
        fs::create_symlink("/dev/full", dir / "full.html");
        EXPECT_VUD_ERROR(p.doc.ConvertToHTML(W(dir / "full.html"), nullptr), ERR_FILE_SAVE);
        // The link itself has to survive: cleaning up after the error must not delete what the
        // conversion did not create.
        EXPECT_TRUE(fs::is_symlink(dir / "full.html"));
        EXPECT_FALSE(fs::exists(dir / "full_files"));
    }
    {
        ThreePages p;
        // A missing parent folder fails when the file is created, with another code than the name
        // already in use above.
        EXPECT_VUD_ERROR(p.doc.ConvertToHTML(W(dir / "missing/x.html"), nullptr), ERR_FILE_CREATE);
        p.doc.ClearAllSelections();
        U8String out;
        // An empty selection and a missing document are told apart by their codes, and both are
        // thrown from the constructor.
        EXPECT_VUD_ERROR(PDF2HTML(L"", out, &p.doc, nullptr), ERR_NO_SELECTION);
        EXPECT_VUD_ERROR(PDF2HTML(L"", out, nullptr, nullptr), ERR_WRONG_PARAM);
    }
}

} // namespace
