// Square, circle and ink annotations of the document access layer over
// dictionaries written here.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/Ink.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Square.h"

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// 10 square /RD [1 2 3 4] /IC [1 0 0] with an appearance; 11 circle whose
// appearance draws q, RG, m, four c, h, S, Q; 12 circle whose appearance has
// no h after its curve; 13 ink [[1 2 3 4] [5 6]]; 14 ink with an odd stroke;
// 15 circle sharing 11's appearance.
std::string Shapes()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] >>");
    // The square starts with both /AP and /M, so a test can see whether a call drops the
    // appearance and whether it renews the date.
    b.Object(10, "<< /Type /Annot /Subtype /Square /Rect [0 0 20 20] /RD [1 2 3 4] /IC [1 0 0] "
                 "/AP << /N 20 0 R >> /M (D:20200101) /P 3 0 R >>");
    b.Object(11, "<< /Type /Annot /Subtype /Circle /Rect [0 0 50 50] /AP << /N 21 0 R >> /P 3 0 R >>");
    b.Object(12, "<< /Type /Annot /Subtype /Circle /Rect [0 0 50 50] /AP << /N 22 0 R >> /P 3 0 R >>");
    b.Object(13, "<< /Type /Annot /Subtype /Ink /Rect [0 0 50 50] /InkList [[1 2 3 4] [5 6]] /AP << /N 20 0 R >> "
                 "/P 3 0 R >>");
    // Three numbers cannot be split into x and y pairs; GetLines reports this stroke as
    // inconsistent.
    b.Object(14, "<< /Type /Annot /Subtype /Ink /Rect [0 0 50 50] /InkList [[1 2 3]] /P 3 0 R >>");
    b.Object(15, "<< /Type /Annot /Subtype /Circle /Rect [0 0 50 50] /AP << /N 21 0 R >> /P 3 0 R >>");
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 20 20 re S");
    b.Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 50 50]",
             "q 1 0 0 RG 10 10 m 20 20 30 30 40 40 c 1 1 2 2 3 3 c 4 4 5 5 6 6 c 7 7 8 8 9 9 c h S Q");
    b.Stream(22, "/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "q 10 10 m 20 20 30 30 40 40 c S Q");
    // /Size is one more than the highest object number, here 22. It has to grow when an object is
    // added at the end.
    b.ClassicXRef("/Size 23 /Root 1 0 R");
    return b.data;
}

class DALShapesTest : public DALAnnotationTestBase {};

TEST_F(DALShapesTest, SquaresKeepIndentColourAndBorder)
{
    auto core = OpenCore(Shapes());
    auto square = Make<DAL::Square>(*core, core, 10);
    auto indent = square->GetInnerIndent();
    EXPECT_EQ(indent.bottom, 4);
    EXPECT_EQ(indent.left, 1);
    const std::string m = RawM(*core, 10);
    // The rectangle is 20 by 20. These values are refused and {0, 0, 10, 10} further down is
    // accepted, so half a unit decides.
    ExpectCode(ERR_INCONSISTENCY, [&] { square->SetInnerIndent({0, 0, 10.5, 10}); });
    // The dash array is the one accepted below; the phase of 0.5 is what gets this call refused.
    ExpectCode(ERR_WRONG_FORMAT, [&] { square->SetLineDashPatern({{3, 2}, 0.5}); });
    ExpectCode(ERR_WRONG_PARAM, [&] { square->SetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0}); });
    // A refused call leaves no trace: date and appearance are as before. The first accepted call
    // then renews /M and removes /AP.
    EXPECT_EQ(RawM(*core, 10), m);
    EXPECT_TRUE(Raw(*core, 10)->dictionary.Get("AP"));
    square->SetInnerIndent({0, 0, 10, 10}); // equality fits
    EXPECT_NE(RawM(*core, 10), m);
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("AP"));
    // The stored colour is RGB, but the getter converts to the model asked for, so gray has one
    // component.
    EXPECT_EQ(square->GetInteriorColor(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2).size(), 1u);
    // An empty colour removes /IC instead of storing an empty array.
    square->SetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB, {});
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("IC"));

    // Without border entries the width has a default of 1, while style and dash pattern have none
    // and throw.
    EXPECT_EQ(square->GetLineWidth(), 1);
    ExpectCode(ERR_NOT_INITIALIZED, [&] { square->GetBorderStyle(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { square->GetLineDashPattern(); });
    square->SetLineWidth(3);
    square->SetBorderStyle(ADP::Dictionary_BorderStyle::S_DASHED);
    square->SetLineDashPatern({{3, 2}, 0});
    EXPECT_EQ(square->GetLineWidth(), 3); // kept by the style
    EXPECT_EQ(square->GetLineDashPattern().dashArray, (std::vector<double>{3, 2}));

    // Object 13 is an ink annotation. Wrapping it as a square succeeds; the subtype is checked
    // when a member is called.
    auto ink = Make<DAL::Square>(*core, core, 13);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { ink->GetInnerIndent(); });
}

TEST_F(DALShapesTest, CircleOutlinesReadAndWriteInTheAppearance)
{
    std::string& file = NewFile(Shapes());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto circle = Make<DAL::Circle>(*core, core, 11);
    auto points = circle->GetBezierPoints();
    ASSERT_EQ(points.size(), 13u);
    EXPECT_EQ(points[0].x, 10);
    EXPECT_EQ(points[3].y, 40);
    ExpectCode(ERR_PDF_STRUCTURE, [&] { Make<DAL::Circle>(*core, core, 12)->GetBezierPoints(); });
    // A valid outline is one start point plus three points per curve, such as 7 or 13; these sizes
    // leave an incomplete curve or no start.
    for (std::size_t bad : {0u, 2u, 5u})
        ExpectCode(ERR_WRONG_PARAM, [&] { circle->SetBezierPoints(DAL::Points(bad)); });

    const auto shared = Text(Raw(*core, 21));
    DAL::Points seven{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    // Seven points replace the start and the first two curves. Index 6 is then the new end point 6
    // 6, and index 10 is still 7 7, the first control point of the untouched fourth curve.
    circle->SetBezierPoints(seven);
    auto after = circle->GetBezierPoints();
    ASSERT_EQ(after.size(), 13u); // the last two curves stay
    EXPECT_EQ(after[6].x, 6);
    EXPECT_EQ(after[10].x, 7);
    EXPECT_EQ(Text(Raw(*core, 21)), shared); // the other circle keeps its look
    // Index 6 is still 3 3, the end of the second curve in form 21: the edit went into a copy
    // owned by circle 11.
    EXPECT_EQ(Make<DAL::Circle>(*core, core, 15)->GetBezierPoints()[6].x, 3);

    // An appearance without m gets the outline in front.
    auto ink = Make<DAL::Circle>(*core, core, 13);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { ink->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB); });
    auto other = Make<DAL::Circle>(*core, core, 12);
    // Writing works on this appearance although reading its outline was refused above, because its
    // path is not closed.
    other->SetBezierPoints({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}});
    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    EXPECT_EQ(Make<DAL::Circle>(*reopened, reopened, 11)->GetBezierPoints()[6].x, 6);
}

TEST_F(DALShapesTest, InkStrokes)
{
    auto core = OpenCore(Shapes());
    auto ink = Make<DAL::Ink>(*core, core, 13);
    auto lines = ink->GetLines();
    ASSERT_EQ(lines.size(), 2u);
    // [1 2 3 4] makes two points and [5 6] one, whose y is 6.
    EXPECT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[1][0].y, 6);
    ExpectCode(ERR_INCONSISTENCY, [&] { Make<DAL::Ink>(*core, core, 14)->GetLines(); });
    // An empty stroke is kept as a stroke of its own, so two lines come back and not one.
    ink->SetLines({{{1, 1}, {2, 2}, {3, 3}}, {}});
    lines = ink->GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 3u);
    EXPECT_TRUE(lines[1].empty());
    EXPECT_FALSE(Raw(*core, 13)->dictionary.Get("AP"));
    ink->SetLines({});
    EXPECT_TRUE(ink->GetLines().empty());
    ink->SetLineWidth(2);
    EXPECT_EQ(ink->GetLineWidth(), 2);
    // Setting the width alone is enough for the style to read as solid; without any border entries
    // GetBorderStyle throws, as the square test shows.
    EXPECT_EQ(ink->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_SOLID);

    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
    // Objects 13 and 14 both count. Enumeration goes by subtype and does not reject the ink with
    // the odd stroke.
    EXPECT_EQ(page.EnumerateInk().size(), 2u);
    EXPECT_EQ(page.EnumerateCircle().size(), 3u);
    EXPECT_EQ(page.EnumerateSquare().size(), 1u);
}

} // namespace
} // namespace CorvantaTest
