// Square, circle, ink and file-attachment annotations of a real file:
// Ghostscript writes them from /ANN pdfmarks (the circle with an appearance
// that draws its outline as four curves, the attachment with an embedded
// file). Every one reads what the pdfmarks gave it through its page family,
// takes edits that an incremental save keeps (qpdf --check passes) and
// reads them back. Skipped without Ghostscript.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/FileAttachment.h"
#include "DOD/DAL/Ink.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/DAL/Square.h"
#include "DOD/Util/StringConv.h"

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// The raw string keeps its backslashes, so it is PostScript that turns \n into line feeds inside
// the notes stream. The square's /RD holds four different numbers, which lets the test tell the
// sides apart.
const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {circleap} /BBox [0 0 50 50] /BP pdfmark
0 1 0 setrgbcolor 2 setlinewidth newpath 25 25 20 0 360 arc closepath stroke
[/EP pdfmark
[/_objdef {notes} /type /stream /OBJ pdfmark
[{notes} (line one\nline two\n) /PUT pdfmark
[{notes} << /Type /EmbeddedFile >> /PUT pdfmark
[/Rect [10 10 60 60] /Subtype /Square /T (square) /C [1 0 0] /IC [0 0 1] /BS << /W 3 /S /D /D [4 2] >> /RD [1 2 3 4] /ANN pdfmark
[/Rect [70 10 120 60] /Subtype /Circle /T (circle) /C [0 1 0] /BS << /W 2 >> /AP << /N {circleap} >> /ANN pdfmark
[/Rect [130 10 180 60] /Subtype /Ink /T (ink) /InkList [[130 10 150 30 180 60] [140 50 170 20]] /BS << /W 2 >> /ANN pdfmark
[/Rect [190 10 210 30] /Subtype /FileAttachment /T (file) /Name /Paperclip /Contents (attached)
  /FS << /Type /Filespec /F (notes.txt) /UF (notes.txt) /EF << /F {notes} >> >> /ANN pdfmark
showpage
)";

class DALShapesRealFiles : public GhostscriptAnnotationTest {
};

TEST_F(DALShapesRealFiles, GhostscriptShapesReadAndTakeEdits)
{
    std::string& file = NewFile(GhostscriptPdf(kProgram, "shapes"));
    // An empty string means there is no PDF to open, so the test stops here rather than fail in
    // the parser.
    ASSERT_FALSE(file.empty());
    auto core = OpenFile(file);
    DAL::Page page(core, DAL::FindPage(core->Catalog->m_Pages, 1));

    // Indices count within one family: the page holds four annotations, yet each of them is number
    // 0 of its own kind.
    ASSERT_EQ(page.EnumerateSquare().size(), 1u);
    auto square = page.GetSquare(0);
    EXPECT_EQ(square->GetTitle(), u"square");
    const DAL::InnerIndent indent = square->GetInnerIndent();
    // /RD lists left, top, right, bottom, so [1 2 3 4] gives 1 for left and 4 for bottom.
    EXPECT_EQ(indent.left, 1);
    EXPECT_EQ(indent.top, 2);
    EXPECT_EQ(indent.right, 3);
    EXPECT_EQ(indent.bottom, 4);
    const std::vector<double> interior = square->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB);
    ASSERT_EQ(interior.size(), 3u);
    // /IC [0 0 1] is pure blue, so the third component is the one near 1.
    EXPECT_NEAR(interior[2], 1, 1e-6);
    EXPECT_EQ(square->GetLineWidth(), 3);
    EXPECT_EQ(square->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_DASHED);
    EXPECT_EQ(square->GetLineDashPattern().dashArray, (std::vector<double>{4, 2}));

    ASSERT_EQ(page.EnumerateCircle().size(), 1u);
    auto circle = page.GetCircle(0);
    EXPECT_EQ(circle->GetLineWidth(), 2);
    EXPECT_EQ(circle->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_SOLID);
    DAL::Points outline = circle->GetBezierPoints();
    // One start point and three points for each of the four curves: 1 + 4 * 3 = 13.
    ASSERT_EQ(outline.size(), 13u);
    // Points are in the units of the appearance's content, not of the page. The arc starts at x 25
    // + 20 = 45, y 25, and Ghostscript writes the form ten times larger, which gives 450 and 250.
    EXPECT_EQ(outline[0].x, 450);
    EXPECT_EQ(outline[0].y, 250);

    ASSERT_EQ(page.EnumerateInk().size(), 1u);
    auto ink = page.GetInk(0);
    const std::vector<DAL::Points> lines = ink->GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 3u);
    // Numbers pair up as x and y: the third pair of the first stroke is 180 60, the second pair of
    // the other one is 170 20.
    EXPECT_EQ(lines[0][2].x, 180);
    EXPECT_EQ(lines[1][1].y, 20);

    ASSERT_EQ(page.EnumerateFileAttachments().size(), 1u);
    auto attachment = page.GetFileAttachment(0);
    EXPECT_EQ(attachment->GetIcon(), "Paperclip");
    EXPECT_EQ(attachment->GetFileName(), u"notes.txt");
    EXPECT_EQ(attachment->GetFileStreamContent(), "line one\nline two\n");
    EXPECT_EQ(attachment->GetContents(), u"attached");
    const std::string exported = m_temp.Path() + "notes.txt";
    attachment->Export(exported);
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(exported), "line one\nline two\n");

    // Edits, saved as an incremental update.
    square->SetInnerIndent({5, 5, 5, 5});
    // Gray takes one component where the RGB colour read above had three.
    square->SetInteriorColor(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, {0.5});
    // Only the start point moves; the other twelve points go back as they were read, so the four
    // curves stay complete.
    outline[0] = {440, 250};
    circle->SetBezierPoints(outline);
    // The braces nest as strokes, points, coordinates: one stroke of two points replaces the two
    // strokes of the file.
    ink->SetLines({{{131, 11}, {179, 59}}});
    attachment->SetIcon("Tag");
    const std::string replacement = m_temp.Path() + "replacement.txt";
    WriteFile(replacement, "new notes");
    // SetFile takes the path of a file on disk. Only its last part becomes the attachment's name,
    // as the check for replacement.txt after reopening shows.
    attachment->SetFile(Util::ToU16(replacement));
    // Save writes into the string that file refers to, so the old bytes have to be copied before
    // it runs.
    const std::string original = file;
    core->Save();
    ASSERT_GT(file.size(), original.size());
    EXPECT_EQ(file.compare(0, original.size(), original), 0) << "not saved on top";
    ExpectQpdfClean(file, m_temp);

    auto reopened = OpenCore(file);
    DAL::Page again(reopened, DAL::FindPage(reopened->Catalog->m_Pages, 1));
    EXPECT_EQ(again.GetSquare(0)->GetInnerIndent().bottom, 5);
    EXPECT_EQ(again.GetSquare(0)->GetInteriorColor(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2).size(), 1u);
    // The dash pattern was not edited and has to survive the other changes to the square.
    EXPECT_EQ(again.GetSquare(0)->GetLineDashPattern().dashArray, (std::vector<double>{4, 2}));
    EXPECT_EQ(again.GetCircle(0)->GetBezierPoints()[0].x, 440);
    const std::vector<DAL::Points> linesAgain = again.GetInk(0)->GetLines();
    ASSERT_EQ(linesAgain.size(), 1u);
    EXPECT_EQ(linesAgain[0][1].x, 179);
    auto attachmentAgain = again.GetFileAttachment(0);
    EXPECT_EQ(attachmentAgain->GetIcon(), "Tag");
    EXPECT_EQ(attachmentAgain->GetFileName(), u"replacement.txt");
    EXPECT_EQ(attachmentAgain->GetFileStreamContent(), "new notes");
}

} // namespace
} // namespace CorvantaTest
