// Presentation and OpenDocument text on hand-built tokens: the slide frame,
// text boxes, tab lists and runs of a slide, and paragraphs written as
// slide text boxes and as ODT paragraphs with their styles, tabs and line
// breaks. Slides are judged whole by xmllint.

#include "PageModelTestSupport.h"

#include "converter/Font.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PDF2Document.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

namespace {

// MakeFont gives this path to every font whatever its face name, so an invented face such as Arial
// Bold still points at a file that HaveTools has found on disk.
const char* kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// All three name fields get the same face, while bold and italic are set apart from it. A face
// with Bold in its name can thus be tested with isBold left false. The path is widened byte by
// byte, which is right because it is plain ASCII.
Font::Ptr MakeFont(const std::wstring& face, bool bold = false, bool italic = false)
{
    auto font = std::make_shared<Font>();
    font->name = font->faceName = font->secondName = face;
    font->fontPath = std::wstring(kSans, kSans + std::strlen(kSans));
    font->isBold = bold;
    font->isItalic = italic;
    return font;
}

// A writer of `type` on page 1 of a Letter page, and tokens it owns.
struct Writer {
    // The page is loaded before the writer is built on it. The writer keeps working on this
    // document and page, so both must outlive it.
    explicit Writer(PDF2Document::ConversionType type) : doc(std::vector<PageBox>{{612, 792, 0}})
    {
        doc.GetPage(1)->Load();
        writer.reset(new PDF2Document(&doc, doc.GetPage(1), type));
    }
    // The id comes from this document's own font table. Ask for it again with each new Writer
    // instead of carrying it over from another. The default colour is opaque black.
    unsigned Id(const Font::Ptr& font, double size, Color color = 0xff000000u)
    {
        return doc.OutputFonts.GetFontID(font, size, color, false);
    }
    // Builds a token with evenly spaced characters: "Cell" at the default 100 and 6 gets character
    // positions 100, 106, 112 and 118 and ends at 124. The pointer stays owned by the Writer, so
    // callers must not delete it or use it after the Writer is gone.
    Token* Word(const std::u16string& text, const std::vector<unsigned>& ids, float left = 100, float step = 6)
    {
        Token* t = new Token(Token::Text, left, 112, left + step * text.size(), 100, false);
        owned.emplace_back(t);
        t->sText = text;
        // A list as long as the text gives each character its own font. For a list of another
        // length its first id is repeated over the whole text, so a single id is enough for a
        // plain word. An empty list with a non-empty text throws.
        t->vFontIds = ids.size() == text.size() ? ids : std::vector<unsigned>(text.size(), ids.at(0));
        for (std::size_t i = 0; i < text.size(); ++i)
            t->vCharX.push_back(left + step * static_cast<float>(i));
        t->fXMax = left + step * static_cast<float>(text.size());
        t->dFontSize = 12;
        t->bActive = true;
        t->bEmpty = false;
        return t;
    }
    // Reads up to the write position, not to the end of the buffer, so anything a rewound stream
    // still holds beyond that point is left out.
    std::string Slide() { return writer->pptSlideStream.str().substr(0, writer->pptSlideStream.tellp()); }

    // Members are destroyed in reverse order: the tokens first, then the writer, and last the
    // document that the writer was built on. Keep doc declared first.
    TestDocument doc;
    std::unique_ptr<PDF2Document> writer;
    std::vector<std::unique_ptr<Token>> owned;
};

// xmllint's verdict on `xml`, empty when it is well-formed.
std::string XmlProblems(const std::string& xml)
{
    Corvanta::TestSupport::ScratchDir dir;
    const std::string path = dir.Path() + "/part.xml";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // xmllint opens the file. Binary mode keeps the bytes as the writer made them.
    std::ofstream(path, std::ios::binary) << xml;
    const TestTools::Result r = TestTools::Run({"xmllint", "--noout", path});
    // The newline and the XML are added even when the tool printed nothing, so a failure gives a
    // non-empty result in every case and shows the text that caused it.
    return r.status == 0 ? std::string() : r.output + "\n" + xml;
}

// Both the font file and a working xmllint are needed. Each test asks this first and skips,
// instead of failing, on a machine that has not got them.
bool HaveTools()
{
    return std::filesystem::exists(kSans) && TestTools::Run({"xmllint", "--version"}).status == 0;
}

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(SlideText, FrameTextBoxAndTabList)
{
    if (!HaveTools())
        GTEST_SKIP() << "xmllint or Liberation Sans is missing";
    Writer w(PDF2Document::CT_PPTX);
    PDF2Document& p = *w.writer;
    AddSlideBegPPT2007(p.pptSlideStream);
    // A number set by hand shows that the box takes the current id, in both its id and its name,
    // and then moves the counter on to 6 for the next shape.
    p.iPptShapeId = 5;
    // Position and size are given in points and written in EMU, 12700 to the point: 72 becomes
    // 914400, 144 becomes 1828800, 200 becomes 2540000 and 20 becomes 254000.
    p.InsertTxtBoxBegPPT2007(72, 144, 200, 20);
    EXPECT_EQ(p.iPptShapeId, 6);
    const std::string box = w.Slide();
    EXPECT_NE(box.find("<p:cNvPr id=\"5\" name=\"TextBox 5\"/>"), std::string::npos) << box;
    EXPECT_NE(box.find("<a:off x=\"914400\" y=\"1828800\"/>"), std::string::npos) << box;
    EXPECT_NE(box.find("<a:ext cx=\"2540000\" cy=\"254000\"/>"), std::string::npos) << box;

    // The tab list goes where the paragraph properties recorded it.
    p.pptSlideStream << "        <a:p>\n          <a:pPr>\n";
    // The position just inside the opened paragraph properties. It has to be taken now, because
    // the tab list is put in only after the text behind it has been written.
    const int at = static_cast<int>(p.pptSlideStream.tellp());
    p.pptSlideStream << "          </a:pPr>\n";
    // The true argument asks for a tab before the word, which is why the run is expected as a tab
    // followed by Cell.
    p.PutTokenTextPPT2007(w.Word(u"Cell", {w.Id(MakeFont(L"Liberation Sans"), 12)}), 100, true, nullptr);
    p.pptSlideStream << "        </a:p>\n";
    // The stops are in units of 100 EMU, so 17 is written as 1700 and 254 as 25400. The insertion
    // goes into the middle of the stream and must leave the closing tag and the run after it
    // whole, which the checks below confirm.
    p.InsertTabsPPT2007(at, {17, 254});
    // Closes the text body and the shape opened by InsertTxtBoxBegPPT2007. Together with
    // AddSlideEndPPT2007 this makes a complete document that xmllint can judge.
    p.pptSlideStream << "      </p:txBody>\n    </p:sp>\n";
    AddSlideEndPPT2007(p.pptSlideStream);
    const std::string slide = w.Slide();
    EXPECT_NE(slide.find("          <a:pPr>\n<a:tabLst>\n  <a:tab pos=\"1700\" algn=\"l\" />\n"
                         "  <a:tab pos=\"25400\" algn=\"l\" />\n</a:tabLst>\n          </a:pPr>\n"),
              std::string::npos)
        << slide;
    EXPECT_NE(slide.find("<a:t>\tCell</a:t>"), std::string::npos) << slide;
    EXPECT_EQ(XmlProblems(slide), "");
}

// A tab moves to the first stop beyond the text before it, so the stops of
// a paragraph are listed in ascending order, once each, and a tab whose
// own stop lies beyond other stops past its start is written once for
// each stop it passes.
TEST(SlideText, EveryTabReachesItsOwnStop)
{
    if (!HaveTools())
        GTEST_SKIP() << "xmllint or Liberation Sans is missing";
    struct Case {
        const char* what;
        std::vector<int> stops; // in the order of the tabs, units of 100 EMU
        std::vector<int> from;  // where each tab starts
        std::string list;       // the stops as written
        std::vector<int> tabs;  // the tab characters before each word
    };
    // Take the stops 20, 5 and 30, written sorted as 500 2000 3000. The first tab starts at 0 and
    // passes 5 to reach 20, so it needs two characters. The third, starting at 10, passes 20 to
    // reach 30 and needs two as well. If it starts at 25, only 30 lies ahead and one is enough.
    const std::vector<Case> cases = {
        {"an indented first line and a line indented further", {5, 15}, {0, 0}, "500 1500", {1, 2}},
        {"a first line indented further than the next", {15, 5}, {0, 0}, "500 1500", {2, 1}},
        {"one stop for two lines", {5, 5}, {0, 0}, "500", {1, 1}},
        {"a gap past another line's stop", {20, 5, 30}, {0, 0, 10}, "500 2000 3000", {2, 1, 2}},
        {"a gap whose start lies past the other stops", {20, 5, 30}, {0, 0, 25}, "500 2000 3000", {2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Writer for each case keeps stops, runs and font ids of one case out of the next.
        Writer w(PDF2Document::CT_PPTX);
        PDF2Document& p = *w.writer;
        const unsigned font = w.Id(MakeFont(L"Liberation Sans"), 12);
        AddSlideBegPPT2007(p.pptSlideStream);
        p.InsertTxtBoxBegPPT2007(72, 144, 200, 60);
        p.pptSlideStream << "        <a:p>\n          <a:pPr>\n";
        const int at = static_cast<int>(p.pptSlideStream.tellp());
        p.pptSlideStream << "          </a:pPr>\n";
        // Word i belongs to stop i, so a case can have at most three stops unless words are added
        // here.
        const std::vector<std::u16string> words = {u"Alpha", u"Beta", u"Gamma"};
        // Each word is written with a single tab in front, since the other stops are not
        // considered yet. The extra tabs are expected from InsertTabsPPT2007 below, once it has
        // all the stops and starts.
        for (std::size_t i = 0; i < c.stops.size(); ++i)
            p.PutTokenTextPPT2007(w.Word(words[i], std::vector<unsigned>(words[i].size(), font)), 100, true, nullptr);
        p.pptSlideStream << "        </a:p>\n";
        p.InsertTabsPPT2007(at, c.stops, c.from);
        p.pptSlideStream << "      </p:txBody>\n    </p:sp>\n";
        AddSlideEndPPT2007(p.pptSlideStream);
        const std::string slide = w.Slide();
        std::string list;
        // Gathers the written stops in document order, separated by blanks. The 12 is the length
        // of the searched text up to and including the opening quote, so the value runs from there
        // to the next quote. Comparing the joined list catches a wrong order and duplicates as
        // well as missing stops.
        for (std::size_t k = slide.find("<a:tab pos=\""); k != std::string::npos;
             k = slide.find("<a:tab pos=\"", k + 1))
            list += (list.empty() ? "" : " ") + slide.substr(k + 12, slide.find('"', k + 12) - k - 12);
        EXPECT_EQ(list, c.list) << slide;
        for (std::size_t i = 0; i < c.stops.size(); ++i) {
            // The tabs stand between the opening tag and the word, so one tab too many fails the
            // match just as one too few does. Narrowing the word to bytes works because these
            // words are ASCII.
            const std::string run = "<a:t>" + std::string(static_cast<std::size_t>(c.tabs[i]), '\t') +
                                    std::string(words[i].begin(), words[i].end()) + "</a:t>";
            EXPECT_NE(slide.find(run), std::string::npos) << c.tabs[i] << " tabs before word " << i << ": " << slide;
        }
        EXPECT_EQ(XmlProblems(slide), "");
    }
}

TEST(SlideText, RunsTakeSizeBoldItalicSpacingAndColourFromTheirFont)
{
    if (!HaveTools())
        GTEST_SKIP() << "xmllint or Liberation Sans is missing";
    Writer w(PDF2Document::CT_PPTX);
    PDF2Document& p = *w.writer;
    const unsigned regular = w.Id(MakeFont(L"Liberation Sans"), 12);
    struct Case {
        const char* what;
        unsigned id;
        double compression;
        double scale;
        std::string expected; // the run properties' opening
    };
    // Sizes are in hundredths of a point, so bold adds 0.1 point: 1200 becomes 1210. In the
    // labels, d is the compression times 100 less the scale: 85 - 75 = 10 gives spacing -30, 85 -
    // 80 = 5 and 93 - 85 = 8 give -20, and 85 - 84 = 1 gives -10. At scale 100 d is negative and
    // no spacing is written. A compression of 1.0 gives none either, though its d would be 50.
    const std::vector<Case> cases = {
        {"regular 12 points", regular, 0, 100, "<a:rPr lang=\"en-CA\" sz=\"1200\" smtClean=\"0\">"},
        {"bold is written a tenth larger", w.Id(MakeFont(L"Liberation Sans", true), 12), 0, 100,
         "<a:rPr lang=\"en-CA\" sz=\"1210\" b=\"1\" smtClean=\"0\">"},
        {"a Bold font name counts as bold", w.Id(MakeFont(L"Arial Bold"), 12), 0, 100,
         "<a:rPr lang=\"en-CA\" sz=\"1210\" b=\"1\" smtClean=\"0\">"},
        {"sizes truncate", w.Id(MakeFont(L"Liberation Sans"), 10.999), 0, 100,
         "<a:rPr lang=\"en-CA\" sz=\"1099\" smtClean=\"0\">"},
        {"italic", w.Id(MakeFont(L"Liberation Sans", false, true), 12), 0, 100,
         "<a:rPr lang=\"en-CA\" sz=\"1200\"   i=\"1\" smtClean=\"0\">"},
        // 12 x 0.85 x 100 truncates to 1019.
        {"compressed by 0.85 at 75: d 10", regular, 0.85, 75,
         "<a:rPr lang=\"en-CA\" sz=\"1019\" spc=\"-30\" smtClean=\"0\">"},
        {"at 80: d 5", regular, 0.85, 80, "<a:rPr lang=\"en-CA\" sz=\"1019\" spc=\"-20\" smtClean=\"0\">"},
        {"at 84: d 1", regular, 0.85, 84, "<a:rPr lang=\"en-CA\" sz=\"1019\" spc=\"-10\" smtClean=\"0\">"},
        {"0.93 at 85: d 8 is not above 8", regular, 0.93, 85,
         "<a:rPr lang=\"en-CA\" sz=\"1116\" spc=\"-20\" smtClean=\"0\">"},
        {"scale 100: no spacing", regular, 0.85, 100, "<a:rPr lang=\"en-CA\" sz=\"1019\" smtClean=\"0\">"},
        {"no compression: no spacing", regular, 1.0, 50, "<a:rPr lang=\"en-CA\" sz=\"1200\" smtClean=\"0\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an emptied stream, so the count of one run below cannot include
        // runs of earlier cases.
        SStreamReset(p.pptSlideStream);
        Token* t = w.Word(u"Word", {c.id});
        t->dCompression = c.compression;
        p.PutTokenTextPPT2007(t, c.scale, false, nullptr);
        const std::string run = w.Slide();
        EXPECT_NE(run.find(c.expected), std::string::npos) << run;
        EXPECT_EQ(Count(run, "<a:r>"), 1) << run;
        EXPECT_NE(run.find("<a:t>Word</a:t>"), std::string::npos) << run;
    }

    // One run per font id; the tab only before the first; the colour's red,
    // green and blue bytes; outside names and text escaped, what XML
    // forbids dropped.
    const unsigned green = w.Id(MakeFont(L"A\"<B&"), 12, 0xff00ff80u);
    SStreamReset(p.pptSlideStream);
    AddSlideBegPPT2007(p.pptSlideStream);
    p.InsertTxtBoxBegPPT2007(0, 0, 100, 20);
    p.pptSlideStream << "        <a:p>\n";
    p.PutTokenTextPPT2007(w.Word(u"ab", {regular, regular}), 100, true, nullptr);
    p.PutTokenTextPPT2007(w.Word(u"a<\u0001\uFFFEb", {regular, green, green, green, green}), 100, true, nullptr);
    // An empty token must add neither a run nor a tab. If it did, the counts below would rise
    // above three runs and two tabs.
    p.PutTokenTextPPT2007(w.Word(u"", {regular}), 100, true, nullptr);
    p.pptSlideStream << "        </a:p>\n      </p:txBody>\n    </p:sp>\n";
    AddSlideEndPPT2007(p.pptSlideStream);
    const std::string slide = w.Slide();
    // One run comes from "ab" and two from the token that changes font.
    EXPECT_EQ(Count(slide, "<a:r>"), 3) << slide;
    // Counted over the whole slide, so this also requires that the slide's own markup is indented
    // without tab characters.
    EXPECT_EQ(Count(slide, "\t"), 2) << slide;
    EXPECT_NE(slide.find("<a:t>\tab</a:t>"), std::string::npos) << slide;
    EXPECT_NE(slide.find("<a:t>\ta</a:t>"), std::string::npos) << slide;
    EXPECT_NE(slide.find("<a:t>&lt;b</a:t>"), std::string::npos) << slide;
    EXPECT_NE(slide.find("<a:srgbClr val=\"00FF80\"/>"), std::string::npos) << slide;
    EXPECT_NE(slide.find("<a:latin typeface=\"A&quot;&lt;B&amp;\"/>"), std::string::npos) << slide;
    EXPECT_EQ(XmlProblems(slide), "");
}

// Paragraphs on hand-built lines ------------------------------------------------

namespace {

struct TextRow {
    std::vector<std::pair<float, float>> spans; // left, right of each token
    // Measured down the page, so later lines have larger values. The distance between two
    // baselines is the line spacing the tests expect.
    float baseline;
};

// The lines as one paragraph of page 1 in `type`; the slide stream (PPTX)
// or the ODT styles and body.
struct Paragraph {
    std::string slide;
    std::string styles;
    std::string body;
};

// Builds the tokens, links them in reading order, has the tokenizer analyse them and then writes
// them as one paragraph. There must be at least one line with a span, as the first token starts
// both steps, and lastText must not be empty, because the width of its span is divided by its
// length.
Paragraph WriteParagraph(PDF2Document::ConversionType type, const std::vector<TextRow>& lines,
                         const std::u16string& lastText = u"word", double size = 12)
{
    Writer w(type);
    PDF2Document& p = *w.writer;
    const unsigned font = w.Id(MakeFont(L"Liberation Sans"), size);
    std::vector<Token*> tokens;
    int row = 0;
    for (const TextRow& line : lines) {
        ++row;
        for (auto [left, right] : line.spans) {
            // The exact comparison of floats is sound here, as both values come from the same
            // stored span. The last token gets lastText and the others two words, so a test can
            // tell a run in the middle from the closing one.
            const bool last = row == static_cast<int>(lines.size()) && right == line.spans.back().second;
            const std::u16string text = last ? lastText : u"word word";
            // The characters are spread over the whole span, so the token ends at the right edge
            // the test asked for. Nine characters from 72 to 500 stand about 47.6 points apart.
            Token* t = w.Word(text, {font}, left, (right - left) / text.size());
            t->fYBottom = line.baseline;
            t->fYTop = line.baseline - static_cast<float>(size);
            t->dFontSize = size;
            t->iRow = row;
            t->iRowY = static_cast<int>(line.baseline);
            // All the lines share one block and are marked as paragraph text, so they are offered
            // to the writer as a single paragraph.
            t->iBlock = 0;
            t->bInParagraph = true;
            // Links each token both ways to the one before it, across line ends too. The analysis
            // and the writer are handed just the first token and reach the others through these
            // links.
            if (!tokens.empty()) {
                tokens.back()->pNext = t;
                t->pPrev = tokens.back();
            }
            tokens.push_back(t);
        }
    }
    // Must come after the linking, when the whole chain can be seen, and before the paragraph is
    // written.
    w.doc.GetPage(1)->PageTokenizer->AnalyzeTableOrParagraph(tokens.front(), false);
    p.iCurParId = 0;
    // A slide needs its frame around the paragraph to be a whole document. The ODT output is
    // checked as fragments and gets none.
    if (type == PDF2Document::CT_PPTX)
        AddSlideBegPPT2007(p.pptSlideStream);
    p.Word_RTF_ParagraphNew(tokens.front(), type == PDF2Document::CT_PPTX, 0, type == PDF2Document::CT_PPTX, false);
    if (type == PDF2Document::CT_PPTX)
        AddSlideEndPPT2007(p.pptSlideStream);
    // Cuts the links before the Writer frees the tokens one by one, so that no token is left
    // pointing at one already gone.
    for (Token* t : tokens)
        t->pNext = t->pPrev = nullptr;
    Paragraph out;
    out.slide = w.Slide();
    // Styles are spread over two streams. They are joined so that a test can look for a property
    // without knowing which stream holds it.
    out.styles = p.odtStylesStream.str().substr(0, p.odtStylesStream.tellp()) + p.odtTextStylesStream.str();
    out.body = p.odtBodyStream.str().substr(0, p.odtBodyStream.tellp());
    return out;
}

} // namespace

TEST(SlideText, ParagraphsBecomeTextBoxesWithBreaksAndTabs)
{
    if (!HaveTools())
        GTEST_SKIP() << "xmllint or Liberation Sans is missing";
    // Three lines, the first with a wide gap: one box, line spacing 14
    // points, a break element before each later line, one tab stop.
    const Paragraph para =
        WriteParagraph(PDF2Document::CT_PPTX, {{{{72, 200}, {300, 500}}, 100}, {{{72, 500}}, 114}, {{{72, 500}}, 128}});
    const std::string& s = para.slide;
    EXPECT_EQ(Count(s, "<p:sp>"), 1) << s;
    EXPECT_NE(s.find("<a:off x=\"914400\" y=\""), std::string::npos) << s;
    // Spacing is in hundredths of a point: the baselines 100, 114 and 128 lie 14 points apart,
    // hence 1400.
    EXPECT_NE(s.find("<a:spcPts val=\"1400\"/>"), std::string::npos) << s;
    EXPECT_EQ(Count(s, "<a:br>"), 2) << s;
    EXPECT_EQ(Count(s, "<a:tab pos="), 1) << s;
    // The tab sits at the second token's offset in the box: 228 points.
    EXPECT_NE(s.find("<a:tab pos=\"" + std::to_string(228 * 127) + "00\""), std::string::npos) << s;
    // The last token of the paragraph reads just "word", so this match has to be a two-word token
    // with a tab before it, here the one after the gap.
    EXPECT_NE(s.find("<a:t>\tword word</a:t>"), std::string::npos) << s;
    // A closing empty paragraph carries the last size.
    EXPECT_NE(s.find("<a:endParaRPr lang=\"en-CA\" sz=\"1200\">"), std::string::npos) << s;
    EXPECT_EQ(XmlProblems(s), "");
}

TEST(OdtParagraphs, StylesTabsAndLineBreaks)
{
    if (!HaveTools())
        GTEST_SKIP() << "xmllint or Liberation Sans is missing";
    struct Case {
        const char* what;
        std::vector<TextRow> lines;
        std::vector<std::string> inStyles;
        std::vector<std::string> inBody;
        // The number of line breaks expected in the body, or -1 where the case does not check it.
        int breaks;
    };
    // A line across the full width. Cases make a line short, gapped or indented by departing from
    // these edges.
    const std::pair<float, float> full{72, 500};
    const std::vector<Case> cases = {
        {"even lines and a short last one: justified, flowing, exact 14 points",
         {{{full}, 100}, {{full}, 114}, {{{72, 300}}, 128}},
         {"fo:text-align=\"justify\"", "fo:line-height=\"14.00pt\"", "fo:margin-left=\"72.00pt\"",
          "fo:text-indent=\"0.00pt\""},
         {"<text:span text:style-name=\"T1_1\">word word</text:span>"},
         0},
        {"a ragged edge: left, the end of its short line kept",
         {{{full}, 100}, {{{72, 300}}, 114}, {{{72, 400}}, 128}},
         {"fo:text-align=\"left\""},
         {},
         1},
        {"a wide gap on the first line: a tab stop and a tab",
         {{{{72, 200}, {300, 500}}, 100}, {{full}, 114}},
         {"<style:tab-stop style:position=\"228.00pt\" />"},
         {"<text:tab />"},
         -1},
        {"an indented second line: a break and a tab",
         {{{full}, 100}, {{{150, 500}}, 114}},
         {"<style:tab-stops>"},
         {"<text:line-break /><text:tab />"},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Paragraph p = WriteParagraph(PDF2Document::CT_ODT, c.lines);
        for (const std::string& s : c.inStyles)
            EXPECT_NE(p.styles.find(s), std::string::npos) << s << "\n" << p.styles;
        for (const std::string& s : c.inBody)
            EXPECT_NE(p.body.find(s), std::string::npos) << s << "\n" << p.body;
        // Zero is a real expectation: in the first case the lines must flow on with no break
        // between them.
        if (c.breaks >= 0) {
            EXPECT_EQ(Count(p.body, "<text:line-break />"), c.breaks) << p.body;
        }
        // A paragraph ends with neither a line break nor a blank.
        EXPECT_EQ(p.body.find("<text:line-break /></text:p>"), std::string::npos) << p.body;
        EXPECT_EQ(p.body.find(" </text:p>"), std::string::npos) << p.body;
        // Styles and body as parts of their own are well-formed.
        EXPECT_EQ(XmlProblems("<r xmlns:style=\"s\" xmlns:fo=\"f\">" + p.styles + "</r>"), "");
        // The fragments have no root of their own and use prefixes declared elsewhere in a real
        // document. The wrapper supplies one root and binds the prefixes to dummy names, so that
        // xmllint can read them.
        EXPECT_EQ(XmlProblems("<r xmlns:text=\"t\">" + p.body + "</r>"), "");
    }
}

TEST(OdtParagraphs, OnlyParagraphsOfSeveralLinesAreRightAligned)
{
    if (!HaveTools())
        GTEST_SKIP() << "xmllint or Liberation Sans is missing";
    // A large heading alone on its line keeps its place at the left.
    Paragraph p = WriteParagraph(PDF2Document::CT_ODT, {{{{90, 300}}, 100}}, u"Heading", 24);
    // A single line gives no uneven starts to compare, so its 90 points must come out as a left
    // margin and not as a sign of right alignment.
    EXPECT_NE(p.styles.find("fo:text-align=\"left\" fo:margin-left=\"90.00pt\""), std::string::npos) << p.styles;
    // Two large lines with even ends and uneven starts are right-aligned.
    p = WriteParagraph(PDF2Document::CT_ODT, {{{{100, 500}}, 100}, {{{200, 500}}, 128}}, u"word", 24);
    // The size is the same 24 points as for the heading above. What differs is the second line:
    // both end at 500 while they start at 100 and 200.
    EXPECT_NE(p.styles.find("fo:text-align=\"right\""), std::string::npos) << p.styles;
}

TEST(OdtParagraphs, FooterLineBecomesAFrameOfItsOwn)
{
    if (!HaveTools())
        GTEST_SKIP() << "xmllint or Liberation Sans is missing";
    Writer w(PDF2Document::CT_ODT);
    PDF2Document& p = *w.writer;
    const unsigned font = w.Id(MakeFont(L"Liberation Sans"), 10);
    // A body line, then a page number below the footer line (792 - 20).
    Token* body = w.Word(u"Body text", {font}, 72, 6);
    // One character at 300, which is the x the frame must have.
    Token* number = w.Word(u"7", {font}, 300, 6);
    body->fYBottom = body->iRowY = 400;
    body->fYTop = 390;
    // The footer line lies at 772, so a baseline of 780 falls below it, while the body's 400 stays
    // well above.
    number->fYBottom = number->iRowY = 780;
    number->fYTop = 770;
    body->iRow = 1;
    number->iRow = 2;
    // Separate rows and blocks keep the page number from being taken as a further line of the body
    // text.
    body->iBlock = 1;
    number->iBlock = 0;
    body->bInParagraph = number->bInParagraph = true;
    body->dFontSize = number->dFontSize = 10;
    body->pNext = number;
    number->pPrev = body;
    w.doc.GetPage(1)->PageTokenizer->AnalyzeTableOrParagraph(number, false);
    p.iCurParId = 0;
    // Writes a style and an empty paragraph first, because the frame is anchored to a paragraph
    // and needs one already in the body to join.
    p.AddOOParStyle("", false);
    p.AddOOPar("");
    // The returned token is the last one written, here the page number itself, as it makes up the
    // whole paragraph.
    EXPECT_EQ(p.Word_RTF_ParagraphNew(number, false, 0, false, false), number);
    EXPECT_TRUE(p.bFooterFrames);
    const std::string out = p.odtBodyStream.str().substr(0, p.odtBodyStream.tellp());
    // As in WriteParagraph, the links go before the tokens are freed. The output was copied
    // beforehand and does not depend on them.
    body->pNext = number->pPrev = nullptr;
    // The frame joins the paragraph written last and holds the token.
    EXPECT_NE(out.find("<draw:frame draw:style-name=\"fr1\" draw:name=\"Frame1\" text:anchor-type=\"paragraph\" "
                       "svg:x=\"300.00pt\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(">7</text:span>"), std::string::npos) << out;
    // One paragraph is the empty one that holds the frame, the other stands inside the frame
    // around the number.
    EXPECT_EQ(Count(out, "<text:p "), 2) << out;
    EXPECT_EQ(XmlProblems("<r xmlns:text=\"t\" xmlns:draw=\"d\" xmlns:svg=\"s\" xmlns:fo=\"f\">" + out + "</r>"), "");
}
