// Free-text, line, polygon and polyline annotations of real files.
//
// Ghostscript writes them from /ANN pdfmarks (free text with a callout and
// its ending, a line with leader lines and a caption, a cloudy polygon, a
// polyline with endings), MuPDF through its annotation interface (with its
// own appearances): each reads what its maker gave it, takes edits (a
// generated appearance among them) that an incremental save keeps
// (qpdf --check passes) and reads them back.
//
// Generated free-text appearances, one per line-ending style, with and
// without callout, fill and dashes, are drawn by pdftoppm and mutool (as
// annotations, without complaint about the file) and by dodrender (as
// forms placed on a second page): border, fill and callout are where they
// should be, and mutool's text of the page is the lines given.
//
// Skipped without Ghostscript, mutool or the renderers.

#include "DALAnnotationTestSupport.h"
#include "support/ImageCompare.h"

#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/FreeText.h"
#include "DOD/DAL/Line.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/DAL/PolyLine.h"
#include "DOD/DAL/Polygon.h"

#include <cmath>
#include <sstream>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using A = ADP::Dictionary_Annotation;
using LE = A::LineEndingStyle;

// Two free texts fill the upper row of the page and the line, polygon and polyline the lower one.
// The order of the two /FreeText marks fixes their indices 0 and 1 in the test below, and the
// numbers expected there are the ones written here, so a value changed here must be changed there
// too.
const char kProgram[] = R"(%!PS
<< /PageSize [400 300] >> setpagedevice
[/Rect [20 150 180 210] /Subtype /FreeText /Contents (callout) /DA (0 0 1 rg /Helv 10 Tf) /Q 1
  /CL [30 100 60 130 80 150] /LE /OpenArrow /IT /FreeTextCallout /BS << /W 2 >> /C [1 1 0] /ANN pdfmark
[/Rect [200 150 380 210] /Subtype /FreeText /Contents (typewriter) /DA (0 g /Helv 12 Tf) /IT /FreeTextTypeWriter
  /RD [2 2 2 2] /ANN pdfmark
[/Rect [20 20 180 80] /Subtype /Line /L [30 40 170 40] /LE [/Square /ClosedArrow] /IC [1 0 0] /LL 15 /LLE 5
  /LLO 2 /Cap true /CP /Top /CO [0 4] /BS << /W 3 /S /D /D [4 2] >> /C [0 0 1] /ANN pdfmark
[/Rect [200 20 280 100] /Subtype /Polygon /Vertices [210 30 270 30 240 90] /IT /PolygonCloud
  /BE << /S /C /I 1 >> /IC [0 1 0] /C [0 0 0] /ANN pdfmark
[/Rect [300 20 380 100] /Subtype /PolyLine /Vertices [310 30 340 90 370 30] /LE [/None /OpenArrow]
  /IT /PolyLineDimension /ANN pdfmark
showpage
)";

// The body is empty because the Ghostscript fixture supplies the setup and helpers. The MuPDF test
// runs under the same setup and checks for mutool itself.
class DALFreeTextRealFiles : public GhostscriptAnnotationTest {
};

// Three stages share one string: the file is read as Ghostscript wrote it, edited through the live
// objects and saved into the same string, then opened by a second core that knows nothing of the
// first. A value that only lived in the first core's memory would fail in the last stage.
TEST_F(DALFreeTextRealFiles, GhostscriptAnnotationsReadAndTakeEdits)
{
    // A reference is needed here: Save() further down writes into this very string, and a copy
    // would never show the appended update.
    std::string& file = NewFile(GhostscriptPdf(kProgram, "freetext"));
    ASSERT_FALSE(file.empty());
    auto core = OpenFile(file);
    // The program has a single showpage, so page 1 is the only page there is; the number counts
    // from one.
    DAL::Page page(core, DAL::FindPage(core->Catalog->m_Pages, 1));

    // Indices count within one subtype: both free texts are numbered 0 and 1, and the line, the
    // polygon and the polyline each start again at 0 although all five annotations sit on one
    // page. The assertion stops the test before GetFreeText(1) could ask for a text that is not
    // there.
    ASSERT_EQ(page.EnumerateFreeText().size(), 2u);
    auto callout = page.GetFreeText(0);
    EXPECT_EQ(callout->GetDefaultAppearance(), "0 0 1 rg /Helv 10 Tf");
    EXPECT_EQ(callout->GetTextJustification(), A::FreeText::Q_CENTERED);
    // The six numbers of /CL are three points, x1 y1 x2 y2 x3 y3, so [30 100 60 130 80 150] must
    // give x1 = 30 and y3 = 150. Checking the first and the last number shows that the whole array
    // was read in order.
    const DAL::CalloutCoordinates cl = callout->GetCalloutCoordinates();
    EXPECT_EQ(cl.x1, 30);
    EXPECT_EQ(cl.y3, 150);
    EXPECT_EQ(callout->GetLineEndingStyle(), A::LE_OPEN_ARROW);
    EXPECT_EQ(callout->GetIntent(), DAL::FTI_CALLOUT);
    EXPECT_EQ(callout->GetLineWidth(), 2);
    auto typewriter = page.GetFreeText(1);
    EXPECT_EQ(typewriter->GetIntent(), DAL::FTI_TYPE_WRITER);
    EXPECT_EQ(typewriter->GetInnerIndent().top, 2);

    ASSERT_EQ(page.EnumerateLine().size(), 1u);
    auto line = page.GetLine(0);
    EXPECT_EQ(line->GetLineCoordinates().x2, 170);
    // GetLineEnding fills both variables together. They are used again for the polyline and for
    // the reopened document, so each check has to follow its own call.
    LE start, end;
    line->GetLineEnding(start, end);
    EXPECT_EQ(start, A::LE_SQUARE);
    EXPECT_EQ(end, A::LE_CLOSED_ARROW);
    EXPECT_EQ(line->GetLeaderLineLength(), 15);
    EXPECT_EQ(line->GetLeaderLineExtensionLength(), 5);
    EXPECT_EQ(line->GetLeaderLineOffsetLength(), 2);
    EXPECT_TRUE(line->GetDisplayCaption());
    EXPECT_EQ(line->GetCaptionPositioning(), A::Line::CP_TOP);
    // The flag chooses the number of /CO: false reads the second one, the vertical offset, which
    // is 4 in [0 4], and true the first. The edit below sets the first with true and reads it back
    // the same way.
    EXPECT_EQ(line->GetCaptionOffset(false), 4);
    EXPECT_EQ(line->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB).size(), 3u);
    EXPECT_EQ(line->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_DASHED);

    ASSERT_EQ(page.EnumeratePolygon().size(), 1u);
    auto polygon = page.GetPolygon(0);
    EXPECT_EQ(polygon->GetPoints().size(), 3u);
    EXPECT_EQ(polygon->GetIntent(), DAL::PPI_CLOUD);
    EXPECT_EQ(polygon->GetBorderEffect(), DAL::BE_CLOUDY);
    EXPECT_EQ(polygon->GetBorderEffectIntensity(), 1);
    ASSERT_EQ(page.EnumeratePolyLine().size(), 1u);
    auto polyline = page.GetPolyLine(0);
    EXPECT_EQ(polyline->GetIntent(), DAL::PPI_DIMENSION);
    polyline->GetLineEnding(start, end);
    EXPECT_EQ(start, A::LE_NONE);
    EXPECT_EQ(end, A::LE_OPEN_ARROW);

    // Edits, saved as an incremental update.
    DAL::Path arrow;
    // The middle point (30, 100) is the start of the callout, where the tip belongs. The
    // annotation still has /LE /OpenArrow, whose outline must be one move and two lines; these
    // three elements are counted again after reopening.
    arrow.MoveTo(26, 106);
    arrow.LineTo(30, 100);
    arrow.LineTo(34, 106);
    std::vector<double> blue{0, 0, 1}, yellow{1, 1, 0}, black{0, 0, 0};
    // Colours go in as line, interior and text. The first text position is a point of the page: 24
    // is 4 right of the left edge of /Rect at 20, and 194 is 16 below its top at 210. The
    // parentheses and the two kinds of non-ASCII letters make the string pass through escaping and
    // encoding.
    callout->SaveAppearanceStream(blue, yellow, black, arrow, {{"Grüße (1 €)", {24, 194}}});
    // Only x3 changes, from 80 to 90. The text is read from the appearance after reopening, so a
    // setter called after SaveAppearanceStream must leave that appearance in place.
    callout->SetCalloutCoordinates({30, 100, 60, 130, 90, 150});
    typewriter->SetTextJustification(A::FreeText::Q_RIGHT_JUSTIFIED);
    // A negative length puts the leader lines on the other side of the line, so the sign has to
    // survive the save along with the number.
    line->SetLeaderLineLength(-20);
    line->SetLineEnding(A::LE_DIAMOND, A::LE_R_OPEN_ARROW);
    line->SetCaptionOffset(6, true);
    // The first entry is a starting point of two numbers, each later one a curve of six. The third
    // curve ends at (210, 30), where the path began, and the four entries are what GetCloudPath
    // must count after reopening.
    polygon->SetCloudPath(
        {{210, 30}, {230, 20, 250, 20, 270, 30}, {260, 60, 250, 80, 240, 90}, {230, 80, 220, 60, 210, 30}});
    polyline->SetPoints({{310, 30}, {370, 30}});
    polyline->SetLineEnding(A::LE_BUTT, A::LE_SLASH);
    // The copy has to be taken before Save(), which changes `file` in place. Comparing the first
    // original.size() bytes afterwards proves that the old file is untouched and the changes
    // follow it.
    const std::string original = file;
    core->Save();
    ASSERT_GT(file.size(), original.size());
    EXPECT_EQ(file.compare(0, original.size(), original), 0) << "not saved on top";
    ExpectQpdfClean(file, m_temp);

    // A new core parses the saved bytes, so all that is read from here on comes from the file and
    // not from objects the edits left in memory.
    auto reopened = OpenCore(file);
    DAL::Page again(reopened, DAL::FindPage(reopened->Catalog->m_Pages, 1));
    auto calloutAgain = again.GetFreeText(0);
    EXPECT_EQ(calloutAgain->GetTextFromApStream()[0].first, "Grüße (1 €)");
    EXPECT_EQ(calloutAgain->GetCalloutCoordinates().x3, 90);
    // One move and two lines, as given: an open arrow gains no closing element on its way through
    // the content stream.
    EXPECT_EQ(calloutAgain->GetLineEnding().ElementCount(), 3u);
    EXPECT_EQ(calloutAgain->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB).size(), 3u);
    EXPECT_EQ(again.GetFreeText(1)->GetTextJustification(), A::FreeText::Q_RIGHT_JUSTIFIED);
    auto lineAgain = again.GetLine(0);
    EXPECT_EQ(lineAgain->GetLeaderLineLength(), -20);
    EXPECT_EQ(lineAgain->GetCaptionOffset(true), 6);
    lineAgain->GetLineEnding(start, end);
    EXPECT_EQ(start, A::LE_DIAMOND);
    EXPECT_EQ(end, A::LE_R_OPEN_ARROW);
    EXPECT_EQ(again.GetPolygon(0)->GetCloudPath().size(), 4u);
    EXPECT_EQ(again.GetPolyLine(0)->GetPoints().size(), 2u);
    again.GetPolyLine(0)->GetLineEnding(start, end);
    EXPECT_EQ(end, A::LE_SLASH);
}

// The same annotations made by MuPDF (its JavaScript annotation interface),
// each with MuPDF's own appearance and no /RD.
const char kMuPdfScript[] = R"(var doc = new PDFDocument();
doc.insertPage(-1, doc.addPage([0, 0, 400, 300], 0, {}, ""));
var page = doc.loadPage(0);
var text = page.createAnnotation("FreeText");
text.setRect([20, 150, 180, 210]);
text.setContents("made by mupdf");
text.setDefaultAppearance("Helv", 12, [0, 0, 1]);
text.update();
var line = page.createAnnotation("Line");
line.setLine([30, 40], [170, 40]);
line.setLineEndingStyles("Square", "ClosedArrow");
line.setInteriorColor([1, 0, 0]);
line.update();
var polygon = page.createAnnotation("Polygon");
polygon.addVertex([210, 30]); polygon.addVertex([270, 30]); polygon.addVertex([240, 90]);
polygon.update();
var polyline = page.createAnnotation("PolyLine");
polyline.addVertex([310, 30]); polyline.addVertex([340, 90]); polyline.addVertex([370, 30]);
polyline.setLineEndingStyles("None", "OpenArrow");
polyline.update();
doc.save(scriptArgs[0]);
)";

// The annotations come from another maker with other habits: the font stands before the colour in
// /DA, /RD is absent and appearances are present from the start. Reading, editing, saving and
// reopening then follow the same path as for Ghostscript.
TEST_F(DALFreeTextRealFiles, MuPdfAnnotationsReadAndTakeEdits)
{
    if (!TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "mutool is not installed";
    // The script runs inside mutool and learns where to save from scriptArgs[0], the path passed
    // after the script's own name. Both files lie in the test's temporary directory.
    const std::string script = m_temp.Path() + "make.js";
    const std::string made = m_temp.Path() + "mupdf.pdf";
    WriteFile(script, kMuPdfScript);
    const TestTools::Result r = TestTools::Run({"mutool", "run", script, made});
    // The program's output goes into the message, so that an error in the script can be read from
    // the failed test.
    ASSERT_EQ(r.status, 0) << r.output;
    std::string& file = NewFile(Corvanta::TestSupport::ReadFile(made));
    auto core = OpenFile(file);
    DAL::Page page(core, DAL::FindPage(core->Catalog->m_Pages, 1));

    ASSERT_EQ(page.EnumerateFreeText().size(), 1u);
    auto text = page.GetFreeText(0);
    EXPECT_EQ(text->GetContents(), u"made by mupdf");
    // The string comes back as stored, font first and colour after it. Ghostscript's test has the
    // opposite order, so neither order may be assumed by code that takes /DA apart.
    EXPECT_EQ(text->GetDefaultAppearance(), "/Helv 12 Tf 0 0 1 rg");
    // The colour is asked for as RGB whatever operator set it, hence three numbers. The size is
    // asserted first because blue[2] is read next, and the tolerance leaves room for rounding.
    const std::vector<double> blue = text->GetTextColor(DAL::CM_RGB, DAL::CS_SRGB);
    ASSERT_EQ(blue.size(), 3u);
    EXPECT_NEAR(blue[2], 1, 1e-3);
    EXPECT_EQ(text->GetInnerIndent().left, -1); // MuPDF writes no /RD
    ASSERT_EQ(page.EnumerateLine().size(), 1u);
    auto line = page.GetLine(0);
    EXPECT_EQ(line->GetLineCoordinates().x2, 170);
    LE start, end;
    line->GetLineEnding(start, end);
    EXPECT_EQ(start, A::LE_SQUARE);
    EXPECT_EQ(end, A::LE_CLOSED_ARROW);
    EXPECT_EQ(line->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB).size(), 3u);
    ASSERT_EQ(page.EnumeratePolygon().size(), 1u);
    EXPECT_EQ(page.GetPolygon(0)->GetPoints().size(), 3u);
    ASSERT_EQ(page.EnumeratePolyLine().size(), 1u);
    page.GetPolyLine(0)->GetLineEnding(start, end);
    EXPECT_EQ(end, A::LE_OPEN_ARROW);

    // Without /RD it still gets an appearance of ours: no indent.
    std::vector<double> red{1, 0, 0}, none, black{0, 0, 0};
    // The empty second vector means no interior colour, and the empty path fits because this text
    // has no callout and no ending.
    text->SaveAppearanceStream(red, none, black, DAL::Path(), {{"ours now", {24, 194}}});
    line->SetLeaderLineLength(10);
    line->SetLineEnding(A::LE_CIRCLE, A::LE_SLASH);
    page.GetPolygon(0)->SetIntent(DAL::PPI_CLOUD);
    // Going from three points to two shows that the old list is replaced and not merely
    // overwritten at its front.
    page.GetPolyLine(0)->SetPoints({{310, 30}, {370, 30}});
    const std::string original = file;
    core->Save();
    EXPECT_EQ(file.compare(0, original.size(), original), 0) << "not saved on top";
    ExpectQpdfClean(file, m_temp);

    auto reopened = OpenCore(file);
    DAL::Page again(reopened, DAL::FindPage(reopened->Catalog->m_Pages, 1));
    EXPECT_EQ(again.GetFreeText(0)->GetTextFromApStream()[0].first, "ours now");
    // The line colour is read from the appearance, not from an entry of the annotation, so this
    // also proves that the new appearance was saved. Its first number is the red passed in above.
    EXPECT_NEAR(again.GetFreeText(0)->GetLineColor(DAL::CM_RGB, DAL::CS_SRGB)[0], 1, 1e-3);
    EXPECT_EQ(again.GetLine(0)->GetLeaderLineLength(), 10);
    again.GetLine(0)->GetLineEnding(start, end);
    EXPECT_EQ(start, A::LE_CIRCLE);
    EXPECT_EQ(again.GetPolygon(0)->GetIntent(), DAL::PPI_CLOUD);
    EXPECT_EQ(again.GetPolyLine(0)->GetPoints().size(), 2u);
}

// --- Generated appearances drawn by other programs -----------------------------------

// The outline of `style` around (x, y), the callout's start, for a
// callout leaving upwards.
DAL::Path EndingAt(LE style, double x, double y)
{
    // The element sequences built here are the ones that writing an appearance accepts for each
    // style, so a shape cannot be drawn in another way, say with one line fewer, without being
    // refused.
    DAL::Path path;
    // Half the size of the shape: each outline stays within 5 points of (x, y). With the callout
    // starting at y + 10 of a case, an ending never reaches above y + 15 and leaves the sampled
    // point at y + 35 alone.
    const double s = 5;
    switch (style) {
    case A::LE_SQUARE:
        path.MoveTo(x - s, y - s);
        path.LineTo(x + s, y - s);
        path.LineTo(x + s, y + s);
        path.LineTo(x - s, y + s);
        path.CloseSubPath();
        break;
    case A::LE_CIRCLE: {
        // The control points lie 5 * 0.5523, about 2.76, from the ends of each quarter, which
        // makes the four curves a near circle of radius 5. The last curve ends at the starting
        // point, and no closing element is added: a circle is five elements, one move and four
        // curves.
        const double k = s * 0.5523;
        path.MoveTo(x + s, y);
        path.CubicTo({x + s, y + k}, {x + k, y + s}, {x, y + s});
        path.CubicTo({x - k, y + s}, {x - s, y + k}, {x - s, y});
        path.CubicTo({x - s, y - k}, {x - k, y - s}, {x, y - s});
        path.CubicTo({x + k, y - s}, {x + s, y - k}, {x + s, y});
        break;
    }
    // Unlike the square, the diamond draws its fourth side as a line back to the start and then
    // closes as well, which makes six elements.
    case A::LE_DIAMOND:
        path.MoveTo(x, y - s);
        path.LineTo(x + s, y);
        path.LineTo(x, y + s);
        path.LineTo(x - s, y);
        path.LineTo(x, y - s);
        path.CloseSubPath();
        break;
    case A::LE_OPEN_ARROW:
    case A::LE_R_OPEN_ARROW: {
        // The tip is at (x, y) and the callout runs upwards from it, so the open arrow has its
        // barbs 5 above the tip, along the line. The reversed one has them 5 below, pointing the
        // other way.
        const double d = style == A::LE_OPEN_ARROW ? s : -s;
        path.MoveTo(x - s, y + d);
        path.LineTo(x, y);
        path.LineTo(x + s, y + d);
        break;
    }
    case A::LE_CLOSED_ARROW:
    case A::LE_R_CLOSED_ARROW: {
        // Same geometry as the open pair, but the closing element joins the barbs and turns the
        // outline into a triangle that can be filled.
        const double d = style == A::LE_CLOSED_ARROW ? s : -s;
        path.MoveTo(x - s, y + d);
        path.LineTo(x, y);
        path.LineTo(x + s, y + d);
        path.CloseSubPath();
        break;
    }
    // A horizontal stroke, square to the first piece of the callout, which goes straight up.
    case A::LE_BUTT:
        path.MoveTo(x - s, y);
        path.LineTo(x + s, y);
        break;
    case A::LE_SLASH:
        path.MoveTo(x - s, y - s);
        path.LineTo(x + s, y + s);
        break;
    // LE_NONE comes here and yields an empty path, which is what an annotation without ending has
    // to pass.
    default:
        break;
    }
    return path;
}

// Annotation i of the render page.
struct RenderCase {
    LE style;
    bool callout;
    bool filled;
    bool dashed;
    double x, y; // lower left of /Rect
};

std::vector<RenderCase> RenderCases()
{
    std::vector<RenderCase> cases;
    // Cases 0 to 9 take the ten values of the style enumeration in turn, each with a callout. Case
    // 10 has neither ending nor callout and shows the plain box.
    for (int i = 0; i < 11; ++i) {
        RenderCase c;
        c.style = static_cast<LE>(i < 10 ? i : A::LE_NONE);
        c.callout = i < 10;
        // Fill alternates and dashes come with every third case: 2, 5 and 8 are dashed, of which 2
        // and 8 are filled and 5 is not. Both properties therefore appear together and apart.
        c.filled = i % 2 == 0;
        c.dashed = i % 3 == 2;
        // Four columns 190 apart and rows 160 apart keep the 170 x 150 rectangles from touching.
        // Case 10 lies at x = 10 + 2 * 190 = 390 and y = 10 + 2 * 160 = 330, so its top is at 480,
        // exactly the page height; a further row would need a taller page.
        c.x = 10 + (i % 4) * 190;
        c.y = 10 + (i / 4) * 160;
        cases.push_back(c);
    }
    return cases;
}

// /Rect is 170 x 150; /RD puts the box in its top 60 points; the callout
// starts 20 points right of the left edge, 10 above the bottom.
const char* const kLines[] = {"Grüße (für) 10 €", "Ærø naïve ÿ"};

class DALFreeTextRender : public DALAnnotationTestBase {
protected:
    void SetUp() override
    {
        // The base setup has to run first, and a skip raised here keeps the test body from
        // starting at all.
        DALAnnotationTestBase::SetUp();
        if (!TestTools::HaveProgram("pdftoppm") || !TestTools::HaveProgram("mutool"))
            GTEST_SKIP() << "pdftoppm or mutool is not installed";
    }

    // Page 3 holds the annotations; page 4 draws form i through /Fi at the
    // place of annotation i.
    static std::string Pages()
    {
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
        std::string annots, content;
        // The test calls RenderCases() again instead of receiving this list. Both agree because
        // the function depends on nothing but the index, and both use 10 + i as the object number.
        const std::vector<RenderCase> cases = RenderCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const RenderCase& c = cases[i];
            const unsigned n = 10 + static_cast<unsigned>(i);
            annots += std::to_string(n) + " 0 R ";
            std::ostringstream dict;
            // The bottom indent of 90 leaves the upper 60 of the 150 points for the box. For case
            // 0 at (10, 10) the box covers x 10 to 180 and y 100 to 160, and the callout has the
            // space beneath.
            dict << "<< /Type /Annot /Subtype /FreeText /Rect [" << c.x << ' ' << c.y << ' ' << c.x + 170 << ' '
                 << c.y + 150 << "] /F 4 /DA (0 g /Helv 12 Tf) /RD [0 0 0 90] /BS << /W 2"
                 << (c.dashed ? " /S /D /D [4 2]" : "") << " >>";
            // From the start the line rises 40 or more points to the knee at (x + 20, y + 60),
            // then slants to (x + 50, y + 90), which is on the lower edge of the box.
            if (c.callout)
                dict << " /CL [" << c.x + 20 << ' ' << c.y + 10 << ' ' << c.x + 20 << ' ' << c.y + 60 << ' ' << c.x + 50
                     << ' ' << c.y + 90 << ']';
            // An ending of none is the default, so the entry is left out rather than written. The
            // style serves as the index of the name table.
            if (c.style != A::LE_NONE)
                dict << " /LE /" << A::kLineEndings[c.style].name;
            dict << " /P 3 0 R >>";
            b.Object(n, dict.str());
            // The generated form's matrix moves the lower left corner of /Rect to the origin, and
            // this shift moves it back to where the annotation is. q and Q enclose each one, since
            // the shifts would otherwise add up from form to form. The cast loses nothing because
            // the positions are whole numbers.
            content += "q 1 0 0 1 " + std::to_string(int(c.x)) + " " + std::to_string(int(c.y)) + " cm /F" +
                       std::to_string(i) + " Do Q\n";
        }
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 770 480] /Annots [" + annots + "] >>");
        // The resources start out empty: the forms named /F0 to /F10 do not exist until the test
        // has generated the appearances and enters them.
        b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 770 480] /Contents 5 0 R /Resources << >> >>");
        b.Stream(5, "", content);
        b.ClassicXRef("/Size 21 /Root 1 0 R");
        return b.data;
    }
};

TEST_F(DALFreeTextRender, GeneratedAppearancesAreDrawnWhereTheyBelong)
{
    std::string& file = NewFile(Pages());
    auto core = OpenFile(file);
    const std::vector<RenderCase> cases = RenderCases();
    ADP::Dictionary_PagePtr second = Ref<ADP::Dictionary_PagePtr>(*core, 4);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const RenderCase& c = cases[i];
        auto text = Make<DAL::FreeText>(*core, core, 10 + static_cast<unsigned>(i));
        std::vector<double> blue{0, 0, 1}, yellow{1, 1, 0}, none, black{0, 0, 0};
        // The first line is placed on the page, 16 below the top of the box at y + 150. The second
        // position is a step from the first: 14 down, same left edge.
        text->SaveAppearanceStream(blue, c.filled ? yellow : none, black, EndingAt(c.style, c.x + 20, c.y + 10),
                                   {{kLines[0], {c.x + 4, c.y + 134}}, {kLines[1], {0, -14}}});
        // The same form, drawn by page 4.
        ADP::Memory::AutoLockPtr pin(second);
        // The resource entry is changed directly through the typed object and not by a setter, so
        // the page is marked by hand for the incremental save to write it.
        second.MarkModified();
        ADP::Dictionary_ResourcePtr resources = second->m_Resources;
        // The entry refers to the annotation's own form, under the name the page content uses. It
        // must be fetched after SaveAppearanceStream, which gives the annotation a new form.
        resources->m_XObject.Entries3["F" + std::to_string(i)] = text->FindActiveAppearanceStream();
    }
    core->Save();
    ExpectQpdfClean(file, m_temp);
    const std::string pdf = m_temp.Path() + "generated.pdf";
    WriteFile(pdf, file);

    // Renders of page 3 by pdftoppm and mutool, of page 4 by dodrender.
    const std::string poppler = m_temp.Path() + "poppler";
    // At 72 dots per inch a pixel is a point, so the page coordinates of the cases can be used as
    // pixel positions without scaling. Page 1 of the document is object 3.
    const TestTools::Result p = TestTools::Run({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", pdf, poppler});
    ASSERT_EQ(p.status, 0) << p.output;
    // The exit status alone is not enough: a renderer may draw the page and still print a warning,
    // and any output counts as a complaint.
    EXPECT_EQ(p.output, "") << "pdftoppm complained";
    const std::string mupdf = m_temp.Path() + "mupdf.png";
    const TestTools::Result mu = TestTools::Run({"mutool", "draw", "-q", "-r", "72", "-o", mupdf, pdf, "1"});
    ASSERT_EQ(mu.status, 0) << mu.output;
    // mutool may print a note on its colour management even with a sound file; lines with ICC are
    // let through and every other line fails the test.
    std::istringstream muLines(mu.output);
    for (std::string l; std::getline(muLines, l);)
        EXPECT_NE(l.find("ICC"), std::string::npos) << "mutool complained: " << l;
    // pdftoppm adds the page number to the prefix it is given, hence "-1.png". dodrender is run
    // with -singlefile below and adds only the extension.
    std::vector<std::pair<std::string, std::string>> renders = {{"pdftoppm", poppler + "-1.png"}, {"mutool", mupdf}};
    const std::string dodrender = std::string(CORVANTA_BINARY_DIR) + "/tests/dodrender";
    const std::string ours = m_temp.Path() + "ours";
    const TestTools::Result d = TestTools::Run({dodrender, "-r", "72", "-f", "2", "-l", "2", "-singlefile", pdf, ours});
    EXPECT_EQ(d.status, 0) << d.output;
    EXPECT_EQ(d.output, "") << "dodrender skipped operators";
    renders.emplace_back("dodrender", ours + ".png");

    for (const auto& render : renders) {
        SCOPED_TRACE(render.first);
        Corvanta::TestSupport::Image image;
        std::string error;
        ASSERT_TRUE(Corvanta::TestSupport::ReadPng(render.second, image, &error)) << error;
        ASSERT_EQ(image.height, 480u);
        // Page coordinates grow upwards and image rows downwards, so y = 134 is found in row 480 -
        // 1 - 134 = 345.
        auto at = [&](double x, double y, unsigned channel) {
            return int(image.At(unsigned(x), unsigned(image.height - 1 - unsigned(y)), channel));
        };
        // A difference of 40 out of 255 allows for smoothing at edges and for slightly different
        // colour conversion, yet keeps blue, yellow and white well apart.
        auto expect = [&](double x, double y, std::array<int, 3> rgb, const char* what, std::size_t i) {
            for (unsigned ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(at(x, y, ch), rgb[ch], 40) << what << " of case " << i << " channel " << ch;
        };
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // For case 0 at (10, 10) the points are (160, 110) for the fill, inside the box and
            // under both baselines at 144 and 130, and (130, 50) for the outside, right of the
            // callout and beneath the box.
            const RenderCase& c = cases[i];
            // Fill of the box (below the text), or white.
            expect(c.x + 150, c.y + 100, c.filled ? std::array<int, 3>{255, 255, 0} : std::array<int, 3>{255, 255, 255},
                   "fill", i);
            // Outside the box, above the callout's knee: untouched.
            expect(c.x + 120, c.y + 40, {255, 255, 255}, "outside", i);
            // On a dashed line the sampled point could fall into a gap, so only solid borders and
            // callouts are measured.
            if (!c.dashed) {
                // A border 2 wide on the edge covers one point to each side, so the pixel column
                // that starts at the edge is wholly blue. The same holds for the callout at x +
                // 20, sampled halfway between its start and its knee.
                expect(c.x + 0.5, c.y + 120, {0, 0, 255}, "left border", i);
                if (c.callout)
                    expect(c.x + 20.5, c.y + 35, {0, 0, 255}, "callout", i);
            }
        }
    }

    // The text mutool finds on the page: the lines given, each once per
    // annotation.
    const std::string text = m_temp.Path() + "page.txt";
    // Only page 1 is extracted. Page 2 draws the same forms again, and including it would double
    // the counts.
    const TestTools::Result t = TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", text, pdf, "1"});
    ASSERT_EQ(t.status, 0) << t.output;
    const std::string extracted = Corvanta::TestSupport::ReadFile(text);
    for (const char* line : kLines) {
        std::size_t count = 0;
        // The search goes on one byte after each hit, so every occurrence is counted. Eleven
        // annotations carry both lines, which makes eleven hits for each.
        for (std::size_t at = extracted.find(line); at != std::string::npos; at = extracted.find(line, at + 1))
            ++count;
        EXPECT_EQ(count, cases.size()) << line << " in\n" << extracted;
    }
}

} // namespace
} // namespace CorvantaTest
