// Optional content in conversions: text, forms, images and annotations that
// the document's default configuration hides (groups switched off, by
// /BaseState or /OFF; membership dictionaries by /VE or /P) are neither
// converted nor painted, as pdftotext, mutool and pdftoppm leave them out;
// hidden text still moves the text position, marked-content sections nest,
// and whatever cannot be read shows its content. ActualText spans end with
// the section that opened them, not with a nested one.

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include "converter/Layout/Draw.h"
#include "converter/Layout/GlyphObserver.h"
#include "converter/input/PDF/Annotations.h"
#include "converter/input/PDF/BasicContentAnalyzer.h"
#include "converter/input/PDF/Draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace PDFSourceTest {
namespace {

// Records what the drawing code reports while an object of this class lives. The constructor
// registers it as the glyph observer and the destructor clears the registration, so that later
// drawing does not call a dead object. Clearing sets null whichever observer is registered, so two
// recorders must not overlap. Text and images come through separate callbacks: collected glyphs
// are kept whole for their characters and positions, while tokenizer glyphs are only counted when
// they are images.
class Observed : public VUD::GlyphObserver {
public:
    Observed() { VUD::Draw::SetGlyphObserver(this); }
    ~Observed() override { VUD::Draw::SetGlyphObserver(nullptr); }
    void OnCollectorGlyph(const VUD::Glyph& glyph) override { glyphs.push_back(glyph); }
    void OnTokenizerGlyph(VUD::PageNumber, const VUD::TokenizerGlyph& glyph) override
    {
        if (glyph.bImage)
            ++images;
    }
    // Joins the characters in the order they were reported. Each code is narrowed to a char, so
    // expected texts must stay within ASCII.
    std::string Text() const
    {
        std::string text;
        for (const VUD::Glyph& g : glyphs)
            text += static_cast<char>(g.uChar);
        return text;
    }
    std::vector<VUD::Glyph> glyphs;
    int images = 0;
};

// Groups: 20 on, 21 and 22 off, 23 a group that /OCGs does not list.
// Membership dictionaries 30 to 39; forms 40 to 42; images 43 and 44.
const char kGroups[] = "/OCGs [20 0 R 21 0 R 22 0 R]";

// An empty `config` leaves a dictionary that lists the groups but has no /D. Group 23 stays out of
// /OCGs whatever the configuration.
std::string OCProperties(const std::string& config)
{
    return std::string("/OCProperties << ") + kGroups + " " + config + " >>";
}

// Entries of the page dictionary, to which some tests append /Annots. Two names are broken on
// purpose: /missing refers to object 99, which is not defined, and /notAGroup refers to the font.
const std::string kResources =
    "/Resources << /Font << /F1 10 0 R >> /XObject << /FmOff 40 0 R /FmOn 41 0 R /FmMember 42 0 R /ImOff 43 0 R "
    "/ImOn 44 0 R /FmOpen 45 0 R /FmImage 46 0 R >> /Properties << /on 20 0 R /off 21 0 R /off2 22 0 R "
    "/unlisted 23 0 R /allOffOfOff 30 0 R /allOffOfOn 31 0 R /allOn 32 0 R /anyOn 33 0 R /anyOff 34 0 R "
    "/notOn 35 0 R /orExpr 36 0 R /andExpr 37 0 R /badExpr 38 0 R /ofUnlisted 39 0 R /missing 99 0 R "
    "/notAGroup 10 0 R >> >>";

// /Length counts the bytes of `data` alone, not the line break before endstream. The size of the
// string is used, so zero bytes in image data are counted too.
std::string Stream(const std::string& dict, const std::string& data)
{
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// The objects shared by the pages of these tests. Tests that need annotations add them to the
// returned copy under numbers from 50 up, which are free here.
std::vector<std::pair<int, std::string>> Objects()
{
    const std::string font = "/Resources << /Font << /F1 10 0 R >> >>";
    const std::string image = "/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray "
                              "/BitsPerComponent 8";
    // 16 x 16 samples of 8 bits make 256 bytes, matching the width, height and depth in `image`.
    const std::string pixels(256, '\0');
    // With 20 on and 21 and 22 off, 36 gives Or(off, And(on, off)), which is false and hides,
    // while 37 gives And(on, Not off), which is true and shows. 33 has no /P and so falls under
    // the default AnyOn, which group 20 meets. 38 falls back to the same default over group 21
    // alone and hides. 39 would hide if group 23 counted as on, as 31 does with group 20; it is
    // expected to show.
    return {
        {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        {20, "<< /Type /OCG /Name (on) >>"},
        {21, "<< /Type /OCG /Name (off) >>"},
        {22, "<< /Type /OCG /Name (off2) >>"},
        {23, "<< /Type /OCG /Name (unlisted) >>"},
        {30, "<< /Type /OCMD /OCGs [21 0 R 22 0 R] /P /AllOff >>"},
        {31, "<< /Type /OCMD /OCGs [20 0 R] /P /AllOff >>"},
        {32, "<< /Type /OCMD /OCGs [20 0 R 21 0 R] /P /AllOn >>"},
        {33, "<< /Type /OCMD /OCGs [20 0 R 21 0 R] >>"},
        {34, "<< /Type /OCMD /OCGs [20 0 R] /P /AnyOff >>"},
        // The expression wins over the policy, which would show it.
        {35, "<< /Type /OCMD /VE [/Not 20 0 R] /OCGs [21 0 R] /P /AllOff >>"},
        {36, "<< /Type /OCMD /VE [/Or 21 0 R [/And 20 0 R 22 0 R]] >>"},
        {37, "<< /Type /OCMD /VE [/And 20 0 R [/Not 21 0 R]] >>"},
        // An expression that is not well formed leaves the policy to decide.
        {38, "<< /Type /OCMD /VE [/Foo 20 0 R] /OCGs 21 0 R >>"},
        {39, "<< /Type /OCMD /OCGs [23 0 R] /P /AllOff >>"},
        {40, Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /OC 21 0 R " + font,
                    "BT /F1 10 Tf 100 500 Td (FormOff) Tj ET")},
        {41, Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /OC 20 0 R " + font,
                    "BT /F1 10 Tf 100 480 Td (FormOn) Tj ET")},
        {42, Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /OC 31 0 R " + font,
                    "BT /F1 10 Tf 100 460 Td (FormMember) Tj ET")},
        {43, Stream(image + " /OC 21 0 R", pixels)},
        {44, Stream(image + " /OC 20 0 R", pixels)},
        // A form that leaves a hidden section open, and one that draws an
        // image inside a hidden section.
        {45, Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Properties << /off 21 0 R >> >>",
                    "/OC /off BDC 0 0 m 10 10 l S")},
        {46, Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Properties << /off 21 0 R >> "
                    "/XObject << /ImOn 44 0 R >> >>",
                    "/OC /off BDC q 100 0 0 100 100 300 cm /ImOn Do Q EMC")},
    };
}

// Fixture that turns a content stream and catalog entries into a PDF, opens it and records the
// glyphs of its page. The document is a member, so it outlives the call to Draw and is replaced by
// the next one.
class OptionalContentDraw : public PDFSource {
protected:
    // Draws the one page of content `content` under the catalog entries
    // `catalog` as the conversion's glyph pass draws it.
    Observed Draw(const std::string& content, const std::string& catalog)
    {
        // The number gives each call its own file name, since the document of the previous call is
        // still held while the new file is written.
        const std::string path =
            Write("oc" + std::to_string(++m_n) + ".pdf", OnePage(kResources, content, Objects(), catalog));
        VUD::Options options;
        document =
            std::make_unique<VUD::PDF::Document>(options, VUDTest::StartedEngine::Wide(path), false, nullptr, "");
        // Registered only after the document is open, so the record holds what is reported from
        // the page selection on.
        Observed observed;
        document->SelectPage(1);
        document->Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
        return observed;
    }
    std::unique_ptr<VUD::PDF::Document> document;

private:
    // Counts the calls of Draw within one test; googletest builds a new fixture for each test, so
    // it starts at 0 again.
    int m_n = 0;
};

// A complete text object in 10 point Helvetica starting at x = 100. Content with two pieces gives
// the second another `y`, so that they do not lie on top of each other. The words go into a PDF
// string unescaped, so they must not hold a backslash or an unbalanced parenthesis.
std::string Shown(const std::string& words, int y = 700)
{
    return "BT /F1 10 Tf 100 " + std::to_string(y) + " Td (" + words + ") Tj ET";
}

// Wraps `inner` in one optional content section. `properties` is either a name from /Properties or
// an inline dictionary. The trailing blank lets the next operator follow directly.
std::string In(const std::string& properties, const std::string& inner)
{
    return "/OC " + properties + " BDC " + inner + " EMC ";
}

// Runs each content under three configurations that must all mean the same: group 20 on, 21 and 22
// off. A second part checks that nothing is hidden when there is no usable configuration.
TEST_F(OptionalContentDraw, SectionsOfHiddenGroupsAndMembershipsGiveNoText)
{
    // `text` is the exact sequence of glyphs expected, so both a lost letter and one too many
    // fail. In "off inside on" the first EMC ends the /off section, h is dropped, and a is drawn
    // under /on alone, giving "a". In "EMC beyond the section" the surplus EMC must not disturb
    // what follows, so a is drawn again.
    struct Case {
        const char* name;
        std::string content;
        std::string text;
    } cases[] = {
        {"outside any section", Shown("a"), "a"},
        {"group on", In("/on", Shown("a")), "a"},
        {"group off", Shown("v") + In("/off", Shown("h", 680)), "v"},
        {"second group off", In("/off2", Shown("h")), ""},
        {"group not listed", In("/unlisted", Shown("a")), "a"},
        {"no such properties", In("/nothere", Shown("a")), "a"},
        {"properties refer to nothing", In("/missing", Shown("a")), "a"},
        {"properties are no group", In("/notAGroup", Shown("a")), "a"},
        {"other tag", "/Span /off BDC " + Shown("a") + " EMC", "a"},
        {"AllOff of groups off", In("/allOffOfOff", Shown("a")), "a"},
        {"AllOff of a group on", In("/allOffOfOn", Shown("h")), ""},
        {"AllOn", In("/allOn", Shown("h")), ""},
        {"AnyOn", In("/anyOn", Shown("a")), "a"},
        {"AnyOff", In("/anyOff", Shown("h")), ""},
        {"Not over a group on", In("/notOn", Shown("h")), ""},
        {"Or of And", In("/orExpr", Shown("h")), ""},
        {"And of Not", In("/andExpr", Shown("a")), "a"},
        {"expression not well formed", In("/badExpr", Shown("h")), ""},
        {"membership of a group not listed", In("/ofUnlisted", Shown("a")), "a"},
        {"inline membership", In("<< /Type /OCMD /OCGs 21 0 R >>", Shown("h")), ""},
        // Sections nest: an inner EMC closes only the inner section.
        {"off inside on", In("/on", In("/off", Shown("h")) + Shown("a", 680)), "a"},
        {"on inside off", In("/off", In("/on", Shown("h")) + Shown("i", 680)), ""},
        {"tag section inside off", In("/off", "/Artifact BMC EMC /P << /MCID 0 >> BDC EMC " + Shown("h")), ""},
        {"EMC without section", "EMC " + Shown("a"), "a"},
        {"EMC beyond the section", In("/off", Shown("h")) + " EMC " + Shown("a", 680), "a"},
        {"section left open", "/OC /off BDC " + Shown("h"), ""},
        // Forms and images hidden by their own OC, and anything in a
        // hidden section.
        {"forms", "/FmOff Do /FmOn Do /FmMember Do", "FormOn"},
        {"form in a hidden section", In("/off", "/FmOn Do"), ""},
    };
    // The first hides by /OFF alone, the second by a base state with group 20 as the exception.
    // The third names group 21 in both /ON and /OFF, and the cases expect it hidden, so /OFF has
    // to win.
    for (const char* config : {"/D << /OFF [21 0 R 22 0 R] >>", "/D << /BaseState /OFF /ON [20 0 R] >>",
                               "/D << /BaseState /Unchanged /ON [21 0 R] /OFF [21 0 R 22 0 R] >>"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(config) + ": " + c.name);
            // Each call records into a new object, so no glyph of an earlier case can reach this
            // comparison.
            EXPECT_EQ(Draw(c.content, OCProperties(config)).Text(), c.text);
        }
    }
    // Without a configuration every group is on; without /OCProperties,
    // or with one that cannot be read, nothing is hidden.
    for (const std::string& catalog : {OCProperties(""), std::string(), std::string("/OCProperties 99 0 R"),
                                       std::string("/OCProperties << /OCGs 7 /D << /OFF [21 0 R] >> >>")}) {
        SCOPED_TRACE(catalog);
        // Both sections are hidden under the configurations above; here both letters must come
        // out, in content order. In the last catalog /OFF names group 21, but /OCGs is a number,
        // so the list must have no effect.
        EXPECT_EQ(Draw(In("/off", Shown("a")) + In("/off2", Shown("b", 680)), catalog).Text(), "ab");
        // A form's own /OC entry must follow the same rule as a marked section.
        EXPECT_EQ(Draw("/FmOff Do", catalog).Text(), "FormOff");
    }
}

// Counts image glyphs instead of reading text. An image may be hidden by its own /OC entry or by
// the section around it, and an inline image, which has no dictionary object of its own, only by
// the section.
TEST_F(OptionalContentDraw, HiddenImagesGiveNoImageGlyphs)
{
    const std::string catalog = OCProperties("/D << /OFF [21 0 R] >>");
    // Scales the unit square to 100 x 100 points at (100, 300). It opens a q, so each case has to
    // close it with Q.
    const std::string place = "q 100 0 0 100 100 300 cm ";
    struct Case {
        const char* name;
        std::string content;
        // Exact number of image glyphs, so an image reported twice fails as well.
        int images;
    } cases[] = {
        {"image on", place + "/ImOn Do Q", 1},
        {"image off", place + "/ImOff Do Q", 0},
        {"image in a hidden section", In("/off", place + "/ImOn Do Q"), 0},
        {"inline image in a hidden section",
         In("/off", place + "BI /W 16 /H 16 /CS /G /BPC 8 ID\n" + std::string(256, '\x7f') + "\nEI Q"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Draw(c.content, catalog).images, c.images);
    }
}

// Hidden strings give no glyphs but must advance the text position as if they had been painted.
// The positions of the three visible letters show whether the hidden Tj, TJ and ' operators
// between them were followed.
TEST_F(OptionalContentDraw, HiddenTextStillMovesTheTextPosition)
{
    const std::string catalog = OCProperties("/D << /OFF [21 0 R] >>");
    // Helvetica: A and B are 667 thousandths wide.
    const Observed observed =
        Draw("BT /F1 10 Tf 100 700 Td /OC /off BDC (AB) Tj EMC (C) Tj /OC /off BDC [(A) -1000 (B)] TJ EMC (D) Tj "
             "/OC /off BDC (E) ' EMC (F) Tj ET",
             catalog + " ");
    // Asserted, because the checks below index three glyphs.
    ASSERT_EQ(observed.Text(), "CDF");
    // At 10 points the hidden AB advances 2 x 6.67 = 13.34, which puts C at 113.34.
    EXPECT_NEAR(observed.glyphs[0].fX, 100 + 2 * 6.67, 0.01);
    // C is 722 thousandths wide, so the position after it is 120.56.
    const double afterC = 100 + 2 * 6.67 + 7.22;
    // The -1000 in the TJ array moves right by 1000/1000 x 10 = 10 points. With the hidden A and B
    // around it the advance is 23.34, which puts D at 143.90.
    EXPECT_NEAR(observed.glyphs[1].fX, afterC + 6.67 + 10 + 6.67, 0.01);
    // ' moves to the next line (leading 0 here) and back to the line's start.
    EXPECT_NEAR(observed.glyphs[2].fX, 100 + 6.67, 0.01);
}

// A span's replacement stands for the text up to the EMC that matches its own BDC. The cases put
// other sections inside, around and before the span, to check that each EMC is paired with the
// right opening.
TEST_F(OptionalContentDraw, ActualTextEndsWithTheSectionThatGaveIt)
{
    const std::string catalog = OCProperties("/D << /OFF [21 0 R] >>");
    // The replacement is UTF-16 with a byte order mark and gives the X and Y of the expected
    // texts. The string opens a section, so each case must supply its EMC.
    const std::string xy = "/Span << /ActualText <FEFF00580059> >> BDC ";
    struct Case {
        const char* name;
        std::string content;
        // In "shown section inside" a gives X, the inner EMC ends only /on, b gives Y, and c
        // follows the span's own EMC and stays c: "XYc". In "span inside a span" the outer
        // replacement wins and the inner one does not appear. In a hidden section the replacement
        // is hidden with its text, but a hidden section inside a span does not shorten it: "XY" is
        // whole although b is not drawn.
        std::string text;
    } cases[] = {
        // A nested section's EMC leaves the span open: b takes the Y.
        {"tag section inside", "BT /F1 10 Tf 100 700 Td " + xy + "/Artifact BMC (a) Tj EMC (b) Tj EMC ET", "XY"},
        {"shown section inside", "BT /F1 10 Tf 100 700 Td " + xy + "/OC /on BDC (a) Tj EMC (b) Tj EMC (c) Tj ET",
         "XYc"},
        {"span inside a span",
         "BT /F1 10 Tf 100 700 Td " + xy + "/Span << /ActualText <FEFF005A> >> BDC (a) Tj EMC (b) Tj EMC ET", "XY"},
        {"span inside a hidden section", In("/off", xy + Shown("a") + " EMC") + Shown("b", 680), "b"},
        {"hidden section inside a span", "BT /F1 10 Tf 100 700 Td " + xy + "(a) Tj /OC /off BDC (b) Tj EMC EMC ET",
         "XY"},
        {"span after a hidden section",
         In("/off", Shown("h")) + "BT /F1 10 Tf 100 680 Td " + xy + "(ab) Tj EMC (c) Tj ET", "XYc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Draw(c.content, catalog).Text(), c.text);
    }
}

// What the content analysis sees of a page decides whether it is a scan
// (and whether its invisible text is the page's text): hidden text, paths,
// images and forms, and hidden widgets, are not seen.
TEST_F(OptionalContentDraw, ContentAnalysisSeesOnlyShownContent)
{
    // Switches off 21 and 22 and leaves 20, the group of /ImOn, on, so that image is hidden only
    // by a section around it.
    const std::string hides = OCProperties("/D << /OFF [21 0 R 22 0 R] >>");
    const std::string image = "q 100 0 0 100 100 300 cm /ImOn Do Q ";
    const std::string inlineImage =
        "q 100 0 0 100 100 300 cm BI /W 16 /H 16 /CS /G /BPC 8 ID\n" + std::string(256, '\x7f') + "\nEI Q ";
    // Rendering mode 3 makes the text invisible, as in the text layer of a scan. The mode outlasts
    // the text object, so without the closing 0 Tr a stamp drawn afterwards would be invisible
    // too.
    const std::string scanText = "BT 3 Tr /F1 10 Tf 100 500 Td (Scanword) Tj 0 Tr ET ";
    const std::string path = "0 0 m 100 100 l S ";
    struct Case {
        const char* name;
        std::string content;
        std::string catalog;
        // `text` is about visible text only: the scan's invisible layer leaves it false, even
        // where its word is what the page converts to. With the stamp hidden the flags are false,
        // true, false and the words "Scanword"; with the stamp shown `text` turns true and the
        // words are "Stamp" alone.
        bool text, images, paths;
        // The words the page converts to.
        std::string words;
    } cases[] = {
        {"image shown", image, hides, false, true, false, ""},
        {"image hidden by its own OC", "q 100 0 0 100 100 300 cm /ImOff Do Q", hides, false, false, false, ""},
        {"image in a hidden section", In("/off", image), hides, false, false, false, ""},
        {"image in a section shown", In("/on", image), hides, false, true, false, ""},
        {"inline image in a hidden section", In("/off", inlineImage), hides, false, false, false, ""},
        {"image in an inline membership hidden", In("<< /Type /OCMD /OCGs 21 0 R >>", image), hides, false, false,
         false, ""},
        {"image in a hidden section of a form", "/FmImage Do", hides, false, false, false, ""},
        {"text shown over an image", image + Shown("Shownword"), hides, true, true, false, "Shownword"},
        {"hidden text over an image", image + In("/off", Shown("Hiddenword")), hides, false, true, false, ""},
        {"text of a hidden form over an image", image + "/FmOff Do", hides, false, true, false, ""},
        {"text of a shown form over an image", image + "/FmOn Do", hides, true, true, false, "FormOn"},
        {"paths shown", path, hides, false, false, true, ""},
        {"paths in a hidden section", In("/off", path), hides, false, false, false, ""},
        {"section a form leaves open ends with it", "/FmOpen Do " + path, hides, false, false, true, ""},
        // A scan's text layer under a stamp of a hidden layer is the page's
        // text; under a stamp that is shown it is not.
        {"scan text layer with a hidden stamp", image + scanText + In("/off", Shown("Stamp")), hides, false, true,
         false, "Scanword"},
        {"scan text layer with a shown stamp", image + scanText + In("/on", Shown("Stamp")), hides, true, true, false,
         "Stamp"},
        // Nothing is hidden when the document has no layers or its
        // configuration cannot be read.
        {"no layers", In("/off", image) + In("/off", Shown("Stamp")), "", true, true, false, "Stamp"},
        {"configuration unreadable", In("/off", image) + In("/off", Shown("Stamp")),
         "/OCProperties << /OCGs 7 /D << /OFF [21 0 R] >> >>", true, true, false, "Stamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page's content read by the raw scan, then as typed operators.
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(typed ? "typed" : "raw");
            // A new document for each round, because content once loaded as operators would
            // otherwise still be there for a raw round.
            auto doc = std::make_unique<VUD::PDF::Document>(
                VUD::Options(),
                VUDTest::StartedEngine::Wide(Write("kind.pdf", OnePage(kResources, c.content, Objects(), c.catalog))),
                false, nullptr, "");
            const DOD::DAL::Core::Ptr core = doc->GetCore();
            const DOD::ADP::Dictionary_PagePtr page = doc->GetPDFPage(1)->GetPageDictionary();
            if (typed) {
                // Loads the page's content into the core, which makes the analysis below work on
                // typed operators.
                ASSERT_TRUE(core->GetContent(page));
            }
            // Confirms that the round takes the intended path: content must be present in the
            // typed round and absent in the raw one.
            ASSERT_EQ(core->ContentExists(page), typed);
            VUD::PDF::BasicContentAnalyzer analyzer(core);
            analyzer.Analyze(page, {});
            // The three flags must be the same in both rounds, since the expected values do not
            // depend on `typed`.
            EXPECT_EQ(analyzer.IsTextSeen(), c.text);
            EXPECT_EQ(analyzer.IsImageSeen(), c.images);
            EXPECT_EQ(analyzer.IsVGSeen(), c.paths);
        }
        // Draws from a separate document, once per case, as the words do not depend on how the
        // analysis read the content.
        EXPECT_EQ(Draw(c.content, c.catalog).Text(), c.words);
    }
}

// The page holds only a shown image, so the widget alone decides its kind: one that counts makes
// it PK_TEXT, a hidden one must leave it PK_IMAGE.
TEST_F(OptionalContentDraw, HiddenWidgetsDoNotMakeAScanAFormPage)
{
    const std::string image = "q 100 0 0 100 100 300 cm /ImOn Do Q";
    struct Case {
        const char* name;
        // Entry pasted into the widget's dictionary; empty means that the widget belongs to no
        // group.
        std::string oc;
        VUD::Page::PageKind kind;
    } cases[] = {
        {"widget shown", "", VUD::Page::PK_TEXT},
        {"widget of a group on", "/OC 20 0 R", VUD::Page::PK_TEXT},
        {"widget of a group off", "/OC 21 0 R", VUD::Page::PK_IMAGE},
        {"widget of a membership hidden", "/OC 31 0 R", VUD::Page::PK_IMAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, std::string>> objects = Objects();
        // The field is listed both in the page's /Annots and in /AcroForm, so it is reachable as
        // an annotation and as a form field.
        objects.push_back(
            {60, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [100 100 200 120] " + c.oc + " >>"});
        auto doc = std::make_unique<VUD::PDF::Document>(
            VUD::Options(),
            VUDTest::StartedEngine::Wide(Write(
                "widget.pdf", OnePage(kResources + " /Annots [60 0 R]", image, objects,
                                      OCProperties("/D << /OFF [21 0 R] >>") + " /AcroForm << /Fields [60 0 R] >>"))),
            false, nullptr, "");
        EXPECT_EQ(doc->GetPDFPage(1)->GetPageKind(nullptr), c.kind);
    }
}

// Links of hidden optional content are no links of the page.
TEST_F(OptionalContentDraw, HiddenLinksAreNoLinks)
{
    // Each link carries its own catalog, because the outcome depends on both. Group 22, for
    // example, appears in no /OFF list here and is off only through the base state.
    struct Case {
        const char* name;
        std::string oc;
        std::string catalog;
        bool link;
    } cases[] = {
        {"link without OC", "", OCProperties("/D << /OFF [21 0 R] >>"), true},
        {"link of a group on", "/OC 20 0 R", OCProperties("/D << /OFF [21 0 R] >>"), true},
        {"link of a group off", "/OC 21 0 R", OCProperties("/D << /OFF [21 0 R] >>"), false},
        {"link of a membership hidden", "/OC 31 0 R", OCProperties("/D << /OFF [21 0 R] >>"), false},
        {"link of a group listed by no configuration", "/OC 23 0 R", OCProperties("/D << /OFF [21 0 R] >>"), true},
        {"link of a group off by the base state", "/OC 22 0 R", OCProperties("/D << /BaseState /OFF >>"), false},
        {"configuration unreadable", "/OC 21 0 R", "/OCProperties 99 0 R", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, std::string>> objects = Objects();
        // The rectangle surrounds the word drawn at (100, 700), which itself is in no group, so
        // only the link can be hidden.
        objects.push_back({60, "<< /Type /Annot /Subtype /Link /Rect [95 695 200 712] " + c.oc +
                                   " /A << /S /URI /URI (http://link.example/) >> >>"});
        auto doc = std::make_unique<VUD::PDF::Document>(
            VUD::Options(),
            VUDTest::StartedEngine::Wide(
                Write("link.pdf", OnePage(kResources + " /Annots [60 0 R]", Shown("Linked"), objects, c.catalog))),
            false, nullptr, "");
        const auto page = doc->GetPDFPage(1);
        // The links are looked at only after the page is loaded.
        page->Load();
        ASSERT_TRUE(page->LinkAnnotations);
        EXPECT_EQ(page->LinkAnnotations->m_HyperLinks.size(), c.link ? 1u : 0u);
        // The lookup counts y from the top of a page 792 points high: 792 - 703 = 89. The
        // rectangle from 695 to 712 becomes 80 to 97, so the point (150, 89) lies inside it.
        EXPECT_EQ(page->LinkAnnotations->FindHyperLink(150, 792 - 703) != nullptr, c.link);
    }
}

// --- Every text-bearing format ---------------------------------------------------

// The plain words of a converted file: markup, RTF control words and
// archive members' XML dropped.
// The text of a converted file as written, archive members' XML joined.
std::string OutputText(const std::string& format, const std::string& path)
{
    // These formats are zip archives, and unzip -p writes all members one after another to its
    // output. An archive format added to the conversion test must be added here too, or its
    // compressed bytes would be searched.
    if (format == "docx" || format == "odt" || format == "xlsx" || format == "pptx" || format == "odp")
        return TestTools::Run({"unzip", "-p", path}).output;
    return TestSupport::ReadFile(path);
}

// Words are runs of ASCII letters and digits in the stripped text, so "(Shownline), FormOn" gives
// Shownline and FormOn. Callers compare whole words, so a word that the output breaks in two does
// not count as found.
std::vector<std::string> OutputWords(const std::string& format, const std::string& path)
{
    const std::string text = OutputText(format, path);
    std::string plain = Corvanta::TestSupport::MarkupStripped(text, format == "rtf");
    // The cast is needed because isalnum is undefined for negative values, which bytes above 127
    // can have as a plain char.
    for (char& c : plain)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = ' ';
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise not be stored.
    for (const char c : plain + " ") {
        if (c == ' ') {
            // Several blanks in a row must not store empty words.
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// Converts one page that mixes shown and hidden text, forms, notes and links to each format, and
// looks for the words in the written files. The words are distinct, so a failure names the rule
// that was not kept.
TEST(OptionalContentConversion, HiddenContentReachesNoFormat)
{
    if (!TestTools::HaveProgram("unzip"))
        GTEST_SKIP() << "unzip missing";
    TestSupport::ScratchDir dir;
    const std::string pdf = dir / "layers.pdf";
    // Hidden and shown parts alternate, so a section that ends too early or too late changes the
    // result. The span's nine-letter replacement covers xxxx in a nested section and yyyyy after
    // it, nine glyphs in all, so neither original may appear.
    const std::string content =
        Shown("Shownline", 700) + " " + In("/off", Shown("Hiddengroup", 680)) + " " +
        In("/allOffOfOn", Shown("Hiddenmember", 660)) + " " + In("/notOn", Shown("Hiddenexpression", 640)) + " " +
        In("/on", In("/off", Shown("Hiddennested", 620)) + " " + Shown("Shownafternested", 600)) + " " +
        "BT /F1 10 Tf 100 580 Td /OC /off BDC (Hiddenmoving ) Tj EMC (Shownmoved) Tj ET " +
        "BT /F1 10 Tf 100 560 Td /Span << /ActualText <FEFF00530068006F0077006E007300700061006E> >> BDC /OC /on BDC "
        "(xxxx) Tj EMC (yyyyy) Tj EMC ET /FmOff Do /FmOn Do /FmMember Do";
    // A free text annotation shown, and one of a hidden group.
    const std::string annotAppearance = "/Type /XObject /Subtype /Form /BBox [0 0 200 20] "
                                        "/Resources << /Font << /F1 10 0 R >> >>";
    std::vector<std::pair<int, std::string>> objects = Objects();
    // The same word is in /Contents and in the appearance stream, so it counts as found whichever
    // of the two a format takes it from.
    objects.push_back({50, "<< /Type /Annot /Subtype /FreeText /Rect [100 300 300 320] /Contents (Shownnote) "
                           "/DA (/F1 10 Tf 0 g) /AP << /N 52 0 R >> >>"});
    objects.push_back({51, "<< /Type /Annot /Subtype /FreeText /Rect [100 250 300 270] /Contents (Hiddennote) "
                           "/DA (/F1 10 Tf 0 g) /OC 21 0 R /AP << /N 53 0 R >> >>"});
    objects.push_back({52, Stream(annotAppearance, "BT /F1 10 Tf 2 5 Td (Shownnote) Tj ET")});
    objects.push_back({53, Stream(annotAppearance, "BT /F1 10 Tf 2 5 Td (Hiddennote) Tj ET")});
    // A web link over a shown word, and one of a hidden group over another.
    objects.push_back({54, "<< /Type /Annot /Subtype /Link /Rect [95 695 200 712] /Border [0 0 0] "
                           "/A << /S /URI /URI (http://shown.example/) >> >>"});
    // Lies over Shownafternested, which is itself shown: the word must stay and only its link must
    // go.
    objects.push_back({55, "<< /Type /Annot /Subtype /Link /Rect [95 595 250 612] /Border [0 0 0] /OC 21 0 R "
                           "/A << /S /URI /URI (http://hidden.example/) >> >>"});
    TestSupport::WriteFile(pdf, OnePage(kResources + " /Annots [50 0 R 51 0 R 54 0 R 55 0 R]", content, objects,
                                        OCProperties("/D << /OFF [21 0 R 22 0 R] >>")));

    const std::vector<std::string> shown = {"Shownline", "Shownafternested", "Shownmoved",
                                            "Shownspan", "FormOn",           "Shownnote"};
    // The x and y strings are not in a hidden section; they are listed because the ActualText
    // replaces them.
    const std::vector<std::string> hidden = {"Hiddengroup",  "Hiddenmember", "Hiddenexpression", "Hiddennested",
                                             "Hiddenmoving", "FormOff",      "FormMember",       "Hiddennote",
                                             "yyyyy",        "xxxx"};
    for (const char* format : {"txt", "html", "xml", "docx", "odt", "rtf", "xlsx", "csv", "pptx", "odp"}) {
        SCOPED_TRACE(format);
        const std::string out = dir / (std::string("layers.") + format);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
        // Asserted, because without a successful conversion there is no output worth searching.
        ASSERT_EQ(r.status, 0) << r.output;
        const std::vector<std::string> words = OutputWords(format, out);
        const auto has = [&](const std::string& word) {
            return std::find(words.begin(), words.end(), word) != words.end();
        };
        for (const std::string& word : shown)
            EXPECT_TRUE(has(word)) << word;
        for (const std::string& word : hidden)
            EXPECT_FALSE(has(word)) << word;
        // Web links: the hidden one in no format, the shown one in those
        // that write links.
        const std::string raw = OutputText(format, out);
        // Searched in the raw text, since link targets sit in markup that the word list drops.
        EXPECT_EQ(raw.find("hidden.example"), std::string::npos);
        // A substring search serves as the list of formats that write links; it works because no
        // other format name in the loop occurs within this string.
        if (std::string("html docx rtf").find(format) != std::string::npos) {
            EXPECT_NE(raw.find("shown.example"), std::string::npos);
        }
    }
}

} // namespace
} // namespace PDFSourceTest
