// Polygon and polyline annotations of the document access layer over
// dictionaries written here.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/Page.h"
#include "DOD/DAL/PolyLine.h"
#include "DOD/DAL/Polygon.h"

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using A = ADP::Dictionary_Annotation;
using LE = A::LineEndingStyle;
using Cloud = std::vector<DAL::Polygon::ArrayOfDoubles>;

// 10 polygon with every entry and a cloud appearance (20); 11 polygon with
// damaged entries; 12 polyline with endings and its dimension intent; 13
// polyline with the polygon's dimension name; 14 a line; 15 polygon
// sharing 10's appearance.
std::string Polys()
{
    // The tests address these objects by number through Make and Raw, and PageFamilies also relies
    // on the order of /Annots, so renumbering or reordering here has to be followed there.
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] >>");
    // CloudPathIsDrawnAndReadBack redraws this polygon and expects an operator for each of /C,
    // /IC, the width 2 and the dash array [3 1].
    b.Object(10, "<< /Type /Annot /Subtype /Polygon /Rect [0 0 30 30] /Vertices [0 0 10 0 10 10] /C [1 0 0] "
                 "/IC [0 0 1] /BE << /S /C /I 2 >> /IT /PolygonCloud /BS << /W 2 /D [3 1] >> "
                 "/AP << /N 20 0 R >> /M (D:20200101) /P 3 0 R >>");
    // Each entry is broken in its own way: five numbers make no whole pairs, two components are
    // too few for RGB, the width is negative, /S is an unknown name and /IT belongs to polylines.
    // The getters are tried one by one, so each must report its own entry.
    b.Object(11, "<< /Type /Annot /Subtype /Polygon /Rect [0 0 30 30] /Vertices [1 2 3 4 5] /IC [1 0] "
                 "/BS << /W -1 >> /BE << /S /X >> /IT /PolyLineDimension /P 3 0 R >>");
    b.Object(12, "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 30 30] /Vertices [0 0 5 5] "
                 "/IT /PolyLineDimension /LE [/OpenArrow /ClosedArrow] /AP << /N 21 0 R >> /P 3 0 R >>");
    b.Object(13, "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 30 30] /IT /PolygonDimension /P 3 0 R >>");
    b.Object(14, "<< /Type /Annot /Subtype /Line /Rect [0 0 30 30] /L [0 0 1 1] /P 3 0 R >>");
    b.Object(15, "<< /Type /Annot /Subtype /Polygon /Rect [0 0 30 30] /AP << /N 20 0 R >> /P 3 0 R >>");
    // The curve after h must not come back. GetCloudPath returns the m and the two c before it, as
    // entries of 2, 6 and 6 numbers.
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 30 30]",
             "q 10 0 m 12 2 14 2 16 0 c 20 0 l 22 2 24 2 26 0 c h 1 1 1 1 1 1 c S Q");
    b.Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 30 30]", "0 0 m 5 5 l S");
    // /Size is the highest object number plus one, 21 + 1, so an object added above 21 has to
    // raise it.
    b.ClassicXRef("/Size 22 /Root 1 0 R");
    return b.data;
}

// The empty class gives these tests their own suite name on top of the shared base.
class DALPolygonTest : public DALAnnotationTestBase {};

TEST_F(DALPolygonTest, EntriesReadAsStored)
{
    auto core = OpenCore(Polys());
    auto polygon = Make<DAL::Polygon>(*core, core, 10);
    const DAL::Points points = polygon->GetPoints();
    ASSERT_EQ(points.size(), 3u);
    // /Vertices [0 0 10 0 10 10] is read in pairs, so points[2] is the fifth and sixth number,
    // (10, 10).
    EXPECT_EQ(points[2].y, 10);
    EXPECT_EQ(polygon->GetBorderEffect(), DAL::BE_CLOUDY);
    EXPECT_EQ(polygon->GetBorderEffectIntensity(), 2);
    EXPECT_EQ(polygon->GetIntent(), DAL::PPI_CLOUD);
    EXPECT_EQ(polygon->GetLineWidth(), 2);
    EXPECT_EQ(polygon->GetLineDashPattern().dashArray, (std::vector<double>{3, 1}));
    EXPECT_EQ(polygon->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB).size(), 3u);
    EXPECT_EQ(polygon->GetCloudPath(),
              (Cloud{{10, 0}, {12, 2, 14, 2, 16, 0}, {22, 2, 24, 2, 26, 0}})); // up to h; l skipped

    auto damaged = Make<DAL::Polygon>(*core, core, 11);
    ExpectCode(ERR_INCONSISTENCY, [&] { damaged->GetPoints(); });
    ExpectCode(ERR_PDF_OBJECT_DAMAGED, [&] { damaged->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB); });
    ExpectCode(ERR_PDF_SYNTAX, [&] { damaged->GetLineWidth(); });
    ExpectCode(ERR_PDF_OBJECT_DAMAGED, [&] { damaged->GetBorderEffect(); });
    ExpectCode(ERR_PDF_SYNTAX, [&] { damaged->GetIntent(); }); // the polyline's name
    // Object 11 has no /AP, so there is no stream to take a path from.
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { damaged->GetCloudPath(); });
    // /BE is present without /I, so the intensity falls back to 0, although the unknown /S in the
    // same dictionary makes GetBorderEffect throw.
    EXPECT_EQ(damaged->GetBorderEffectIntensity(), 0);

    auto polyline = Make<DAL::PolyLine>(*core, core, 12);
    EXPECT_EQ(polyline->GetIntent(), DAL::PPI_DIMENSION);
    LE start, end;
    polyline->GetLineEnding(start, end);
    EXPECT_EQ(start, A::LE_OPEN_ARROW);
    EXPECT_EQ(end, A::LE_CLOSED_ARROW);
    // Object 12 has no /BS. The width then defaults to 1, while the style and the dash pattern
    // have no default and throw, with two different codes.
    EXPECT_EQ(polyline->GetLineWidth(), 1);
    ExpectCode(ERR_NOT_INITIALIZED, [&] { polyline->GetBorderStyle(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { polyline->GetLineDashPattern(); });
    ExpectCode(ERR_PDF_SYNTAX, [&] { Make<DAL::PolyLine>(*core, core, 13)->GetIntent(); });

    // Each class keeps to its own subtype.
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { Make<DAL::Polygon>(*core, core, 12)->GetPoints(); });
    // Make and the getter share one lambda, so the check holds whichever of the two throws.
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { Make<DAL::PolyLine>(*core, core, 10)->GetPoints(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { Make<DAL::Polygon>(*core, core, 14)->GetIntent(); });
}

TEST_F(DALPolygonTest, RefusedValuesChangeNothing)
{
    auto core = OpenCore(Polys());
    auto polyline = Make<DAL::PolyLine>(*core, core, 13); // no /BE, no /BS, no /AP
    auto polygon = Make<DAL::Polygon>(*core, core, 10);
    // Both objects are kept as text and compared after each case, so a call that alters the other
    // annotation is noticed too.
    const std::string before13 = Text(Raw(*core, 13)), before10 = Text(Raw(*core, 10));
    const struct {
        const char* what;
        ErrorCode code;
        std::function<void()> call;
    } cases[] = {
        {"ending above Slash", ERR_WRONG_PARAM, [&] { polyline->SetLineEnding(static_cast<LE>(10), A::LE_NONE); }},
        {"negative ending", ERR_WRONG_PARAM, [&] { polygon->SetLineEnding(A::LE_NONE, static_cast<LE>(-1)); }},
        {"intent none", ERR_WRONG_PARAM, [&] { polyline->SetIntent(DAL::PPI_NONE); }},
        {"intent 3", ERR_WRONG_PARAM, [&] { polygon->SetIntent(static_cast<DAL::PoligonAndPolylineIntent>(3)); }},
        {"border effect 2", ERR_WRONG_PARAM, [&] { polyline->SetBorderEffect(static_cast<DAL::BorderEffect>(2)); }},
        {"dash phase", ERR_WRONG_FORMAT,
         [&] {
             // The phase is what is refused here: /D of a border style dictionary holds just the
             // dash array and has no place for 0.5.
             polygon->SetLineDashPattern({{3}, 0.5});
         }},
        {"border style 5", ERR_WRONG_PARAM,
         [&] { polyline->SetBorderStyle(static_cast<ADP::Dictionary_BorderStyle::S>(5)); }},
        {"two components", ERR_WRONG_PARAM,
         [&] {
             polygon->SetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0});
         }},
        {"cloud of five numbers", ERR_WRONG_PARAM,
         [&] {
             // An entry is either a point of 2 numbers or a curve of 6. The first entry is valid,
             // so the check has to look past it to find the 5 numbers.
             polygon->SetCloudPath({{1, 2}, {1, 2, 3, 4, 5}});
         }},
        {"cloud starting with a curve", ERR_WRONG_PARAM,
         [&] {
             // A curve runs from the current point, and with no point entry before it there is
             // none.
             polygon->SetCloudPath({{1, 2, 3, 4, 5, 6}});
         }},
    };
    // The cases run on the same two objects without a reset, which works because a refused call
    // leaves nothing behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCode(c.code, c.call);
        EXPECT_EQ(Text(Raw(*core, 13)), before13); // no /BE made for a refused effect
        EXPECT_EQ(Text(Raw(*core, 10)), before10);
    }
}

TEST_F(DALPolygonTest, EditsSaveAndReadBack)
{
    // Save writes back into this string, and OpenCore(file) below reads the result from it.
    std::string& file = NewFile(Polys());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto polygon = Make<DAL::Polygon>(*core, core, 15);
    auto polyline = Make<DAL::PolyLine>(*core, core, 13);
    const std::string m = RawM(*core, 12);

    // Endings drop the appearance even when unchanged, /M only when changed.
    auto ended = Make<DAL::PolyLine>(*core, core, 12);
    // These are the endings object 12 already has in /LE.
    ended->SetLineEnding(A::LE_OPEN_ARROW, A::LE_CLOSED_ARROW);
    EXPECT_FALSE(Raw(*core, 12)->dictionary.Get("AP"));
    EXPECT_EQ(RawM(*core, 12), m);
    ended->SetLineEnding(A::LE_R_CLOSED_ARROW, A::LE_BUTT);

    // The stored drawing no longer matches the new vertices, so /AP has to go. Form 20 itself is
    // shared with polygon 10.
    polygon->SetPoints({{1, 1}, {20, 1}, {10, 20}});
    EXPECT_FALSE(Raw(*core, 15)->dictionary.Get("AP"));
    polygon->SetIntent(DAL::PPI_DIMENSION);
    // Object 13 holds a name that GetIntent refuses; the setter must replace it without failing on
    // the old value.
    polyline->SetIntent(DAL::PPI_DIMENSION);
    polygon->SetBorderEffect(DAL::BE_CLOUDY); // makes /BE
    polygon->SetBorderEffectIntensity(1.5);
    polyline->SetBorderEffectIntensity(1); // /BE with /I alone reads as no effect
    polyline->SetLineWidth(4);
    polyline->SetBorderStyle(ADP::Dictionary_BorderStyle::S_DASHED); // keeps the width set before
    // A phase of 0 is accepted, unlike the 0.5 in RefusedValuesChangeNothing.
    polyline->SetLineDashPattern({{2, 2}, 0});
    polygon->SetInteriorColor(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, {0.5});
    // No points at all is a legal value, and it must read back as an empty list rather than an
    // error.
    polyline->SetPoints({});

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    auto polygonAgain = Make<DAL::Polygon>(*reopened, reopened, 15);
    auto polylineAgain = Make<DAL::PolyLine>(*reopened, reopened, 13);
    EXPECT_EQ(polygonAgain->GetPoints().size(), 3u);
    EXPECT_EQ(polygonAgain->GetIntent(), DAL::PPI_DIMENSION);
    // GetIntent answers PPI_DIMENSION for both classes, so it takes the raw /IT names to show that
    // each class wrote its own.
    EXPECT_EQ(Raw(*reopened, 15)->dictionary.Get("IT")->value, "PolygonDimension");
    EXPECT_EQ(Raw(*reopened, 13)->dictionary.Get("IT")->value, "PolyLineDimension");
    EXPECT_EQ(polygonAgain->GetBorderEffect(), DAL::BE_CLOUDY);
    EXPECT_EQ(polygonAgain->GetBorderEffectIntensity(), 1.5);
    EXPECT_EQ(polylineAgain->GetBorderEffect(), DAL::BE_NONE);
    EXPECT_EQ(polylineAgain->GetLineWidth(), 4);
    EXPECT_EQ(polylineAgain->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_DASHED);
    EXPECT_EQ(polylineAgain->GetLineDashPattern().dashArray, (std::vector<double>{2, 2}));
    EXPECT_TRUE(polylineAgain->GetPoints().empty());
    EXPECT_EQ(polygonAgain->GetInteriorColor(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2).size(), 1u);
    LE start, end;
    Make<DAL::PolyLine>(*reopened, reopened, 12)->GetLineEnding(start, end);
    EXPECT_EQ(start, A::LE_R_CLOSED_ARROW);
    EXPECT_EQ(end, A::LE_BUTT);
}

TEST_F(DALPolygonTest, CloudPathIsDrawnAndReadBack)
{
    std::string& file = NewFile(Polys());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto polygon = Make<DAL::Polygon>(*core, core, 10);
    const std::string m = RawM(*core, 10);
    // One start point and three curves, each beginning where the last one ended: (15, 15), (25, 5)
    // and back to (5, 5).
    const Cloud cloud{{5, 5}, {5, 10, 10, 15, 15, 15}, {20, 15, 25, 10, 25, 5}, {20, 0, 10, 0, 5, 5}};
    polygon->SetCloudPath(cloud);
    EXPECT_EQ(polygon->GetCloudPath(), cloud);
    EXPECT_EQ(RawM(*core, 10), m);
    // Stroked in /C, filled with /IC, with the border's width and dashes.
    auto operators = polygon->LoadApStreamOperators(polygon->FindActiveAppearanceStream());
    std::string names;
    for (const auto* op : operators->GetOperators())
        names += std::string(names.empty() ? "" : " ") + ADP::Content::GetOperatorText(op->GetTypeId());
    // The m and the three c are the four entries of cloud. B fills and strokes the closed outline
    // in one step, and q and Q keep the colours, width and dashes from leaking out.
    EXPECT_EQ(names, "q RG rg w d m c c c h B Q");
    // Polygon 15 drew the same form: it keeps its cloud.
    EXPECT_EQ(Make<DAL::Polygon>(*core, core, 15)->GetCloudPath().size(), 3u);

    // A polygon without an appearance gets one.
    auto bare = Make<DAL::Polygon>(*core, core, 11);
    // The damaged /IC and /W of object 11 make its getters throw, yet they must not stop the
    // drawing.
    bare->SetCloudPath({{0, 0}, {1, 1, 2, 2, 3, 3}});
    EXPECT_EQ(bare->GetCloudPath().size(), 2u);
    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    EXPECT_EQ(Make<DAL::Polygon>(*reopened, reopened, 10)->GetCloudPath(), cloud);

    // An empty outline leaves no appearance.
    polygon->SetCloudPath({});
    // The outline is emptied after the save, so the file read above still has the cloud. The
    // getter now fails as it does for an annotation without /AP.
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { polygon->GetCloudPath(); });
}

TEST_F(DALPolygonTest, PageFamilies)
{
    auto core = OpenCore(Polys());
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
    // Objects 10, 11 and 15 are counted; damaged entries do not keep 11 out of the list.
    EXPECT_EQ(page.EnumeratePolygon().size(), 3u);
    EXPECT_EQ(page.EnumeratePolyLine().size(), 2u);
    auto polygon = page.AddPolygon(u"p");
    EXPECT_TRUE(polygon->GetPoints().empty());
    auto polyline = page.AddPolyLine(u"l");
    EXPECT_TRUE(polyline->GetPoints().empty());
    // The index counts polylines alone: objects 12 and 13 are 0 and 1, so the added one is 2.
    EXPECT_EQ(page.GetPolyLineIndex(page.GetPolyLine(u"l")), 2u);
    // GetAnnotation counts through annotations of every subtype instead: 0 is object 10 and 2 is
    // object 12.
    EXPECT_TRUE(std::dynamic_pointer_cast<DAL::Polygon>(page.GetAnnotation(0u)));
    EXPECT_TRUE(std::dynamic_pointer_cast<DAL::PolyLine>(page.GetAnnotation(2u)));
    page.RemovePolygon(u"p");
    // The count returns to the three polygons of the file once the added one is removed.
    EXPECT_EQ(page.EnumeratePolygon().size(), 3u);
}

} // namespace
} // namespace CorvantaTest
