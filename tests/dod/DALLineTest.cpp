// Line annotations of the document access layer over dictionaries written
// here.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/Line.h"
#include "DOD/DAL/Page.h"

#include <cmath>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using LE = ADP::Dictionary_Annotation::LineEndingStyle;

// 10: a line with endings, leader line, caption and an appearance;
// 11: a line without /L, with a damaged /IC and /CO and a negative /BS /W;
// 12: a square.
std::string Lines()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 11 0 R 12 0 R] >>");
    // There is no /BS, /LLE or /LLO here, so the tests can see what is reported before those are
    // set. The fixed /M serves as a marker: the tests compare it to find out whether a setter left
    // the annotation alone.
    b.Object(10, "<< /Type /Annot /Subtype /Line /Rect [0 0 150 150] /L [10 20 110 120] "
                 "/LE [/OpenArrow /ClosedArrow] /IC [1 0 0] /LL 5 /Cap true /CO [1 2] /CP /Top "
                 "/AP << /N 20 0 R >> /M (D:20200101) /P 3 0 R >>");
    // Each damaged entry leads to an error of its own: two numbers in /IC are no colour, three in
    // /CO are no offset, and a width of -1 is refused on reading.
    b.Object(11, "<< /Type /Annot /Subtype /Line /Rect [0 0 10 10] /IC [1 0] /CO [1 2 3] /BS << /W -1 >> "
                 "/P 3 0 R >>");
    b.Object(12, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 3 0 R >>");
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 150 150]", "10 20 m 110 120 l S");
    b.ClassicXRef("/Size 21 /Root 1 0 R");
    return b.data;
}

class DALLineTest : public DALAnnotationTestBase {};

TEST_F(DALLineTest, CoordinatesEndingsAndLeaderLines)
{
    // The core works on this string, so Save changes it in place and the end of the test can
    // reopen the document from it.
    std::string& file = NewFile(Lines());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto line = Make<DAL::Line>(*core, core, 10);
    // /L [10 20 110 120] is read in the order x1, y1, x2, y2; checking the first and the last
    // shows that none are shifted.
    const auto l = line->GetLineCoordinates();
    EXPECT_EQ(l.x1, 10);
    EXPECT_EQ(l.y2, 120);
    LE start, end;
    line->GetLineEnding(start, end);
    EXPECT_EQ(start, ADP::Dictionary_Annotation::LE_OPEN_ARROW);
    EXPECT_EQ(end, ADP::Dictionary_Annotation::LE_CLOSED_ARROW);
    EXPECT_EQ(line->GetLeaderLineLength(), 5);
    EXPECT_TRUE(line->GetDisplayCaption());
    EXPECT_EQ(line->GetCaptionPositioning(), ADP::Dictionary_Annotation::Line::CP_TOP);
    // The flag picks the element of /CO [1 2]: true the first, false the second.
    EXPECT_EQ(line->GetCaptionOffset(true), 1);
    EXPECT_EQ(line->GetCaptionOffset(false), 2);

    auto bare = Make<DAL::Line>(*core, core, 11);
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { bare->GetLineCoordinates(); }); // no /L, not four zeros
    // Absent entries are reported as not found instead of being answered with a default, so
    // callers have to expect the error.
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { bare->GetLeaderLineLength(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { bare->GetLeaderLineExtensionLength(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { bare->GetLeaderLineOffsetLength(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { bare->GetDisplayCaption(); });
    ExpectCode(ERR_INCONSISTENCY, [&] { bare->GetCaptionOffset(true); });
    // The setter refuses as well: it does not replace an array of the wrong length.
    ExpectCode(ERR_INCONSISTENCY, [&] { bare->SetCaptionOffset(1, true); });
    ExpectCode(ERR_PDF_OBJECT_DAMAGED, [&] { bare->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB); });
    ExpectCode(ERR_PDF_SYNTAX, [&] { bare->GetLineWidth(); });
    // A missing /LE, in contrast, reads as no ending. The variable still held the open arrow from
    // the first line, so the getter must have written LE_NONE.
    bare->GetLineEnding(start, end);
    EXPECT_EQ(start, ADP::Dictionary_Annotation::LE_NONE);

    // Refused values change nothing.
    const std::string m = RawM(*core, 10);
    ExpectCode(ERR_WRONG_PARAM, [&] { line->SetLineEnding(static_cast<LE>(10), ADP::Dictionary_Annotation::LE_NONE); });
    ExpectCode(ERR_WRONG_PARAM, [&] { line->SetLeaderLineExtensionLength(-1); });
    // NaN compares false with everything, so a plain test for less than zero would let it through;
    // it has to be refused explicitly.
    ExpectCode(ERR_WRONG_PARAM, [&] { line->SetLeaderLineOffsetLength(NAN); });
    ExpectCode(ERR_WRONG_PARAM,
               [&] { line->SetCaptionPositioning(static_cast<ADP::Dictionary_Annotation::Line::CP>(2)); });
    // An unchanged /M and an appearance still in place show that the arguments are checked before
    // anything is written.
    EXPECT_EQ(RawM(*core, 10), m);
    EXPECT_TRUE(Raw(*core, 10)->dictionary.Get("AP"));

    // /CP is already /Top, and setting the value it has leaves /M as it was.
    line->SetCaptionPositioning(ADP::Dictionary_Annotation::Line::CP_TOP);
    EXPECT_EQ(RawM(*core, 10), m);
    // Leader line lengths may be negative, unlike the extension length, which refused -1 above and
    // accepts 0 below.
    line->SetLeaderLineLength(-12.5);
    EXPECT_EQ(line->GetLeaderLineLength(), -12.5);
    EXPECT_TRUE(Raw(*core, 10)->dictionary.Get("AP")); // leader lines keep the appearance
    line->SetLeaderLineExtensionLength(0);
    EXPECT_EQ(line->GetLeaderLineExtensionLength(), 0);
    line->SetLeaderLineOffsetLength(3);
    line->SetDisplayCaption(false);
    EXPECT_FALSE(line->GetDisplayCaption());
    // Inline is stored by leaving /CP out: the file had /Top, and the reopened dictionary has no
    // such entry.
    line->SetCaptionPositioning(ADP::Dictionary_Annotation::Line::CP_INLINE);

    line->SetLineEnding(ADP::Dictionary_Annotation::LE_OPEN_ARROW, ADP::Dictionary_Annotation::LE_CLOSED_ARROW);
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("AP")); // dropped even when unchanged
    line->SetLineEnding(ADP::Dictionary_Annotation::LE_SLASH, ADP::Dictionary_Annotation::LE_NONE);
    line->SetLineCoordinates({1, 2, 3, 4});

    // Replaces one element of the pair and keeps the other, so [1 2] becomes [7 2].
    line->SetCaptionOffset(7, true);
    EXPECT_EQ(line->GetCaptionOffset(true), 7);
    EXPECT_EQ(line->GetCaptionOffset(false), 2);

    core->Save();
    ExpectQpdfClean(file, m_temp);
    // A second core over the saved bytes, so the values below come from the file and not from
    // objects still in memory.
    auto reopened = OpenCore(file);
    auto again = Make<DAL::Line>(*reopened, reopened, 10);
    EXPECT_EQ(again->GetLineCoordinates().x2, 3);
    EXPECT_EQ(again->GetLeaderLineLength(), -12.5);
    EXPECT_EQ(again->GetLeaderLineOffsetLength(), 3);
    again->GetLineEnding(start, end);
    EXPECT_EQ(start, ADP::Dictionary_Annotation::LE_SLASH);
    EXPECT_EQ(end, ADP::Dictionary_Annotation::LE_NONE);
    auto raw = Raw(*reopened, 10);
    EXPECT_FALSE(raw->dictionary.Get("CP"));
    EXPECT_EQ(raw->dictionary.Get("LL")->type, COS::OBJ_NUMERIC);
}

TEST_F(DALLineTest, InteriorColourAndBorderStyle)
{
    auto core = OpenCore(Lines());
    auto line = Make<DAL::Line>(*core, core, 10);
    const auto red = line->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB);
    ASSERT_EQ(red.size(), 3u);
    // Two components do not fit a three-component model. The refusal comes before the appearance
    // is dropped, as the next check shows.
    ExpectCode(ERR_WRONG_PARAM, [&] { line->SetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0}); });
    EXPECT_TRUE(Raw(*core, 10)->dictionary.Get("AP"));
    const std::string m = RawM(*core, 10);
    // Writing back the colour just read counts as no change, so /M stays.
    line->SetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB, red);
    EXPECT_EQ(RawM(*core, 10), m);
    // An empty list removes the interior colour, which then reads back as empty. /M is expected to
    // stay the same here too.
    line->SetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB, {});
    EXPECT_EQ(RawM(*core, 10), m);
    EXPECT_TRUE(line->GetInteriorColor(DAL::CM_RGB, DAL::CS_SRGB).empty());
    // The length of /IC tells which model it holds, so a CMYK colour must be stored with four
    // numbers.
    line->SetInteriorColor(DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, {0, 0, 0, 1});
    EXPECT_EQ(Raw(*core, 10)->dictionary.Get("IC")->array.Size(), 4u);

    // Without /BS the width still reads as 1, while the style and the dash pattern each report an
    // error of their own.
    EXPECT_EQ(line->GetLineWidth(), 1);
    ExpectCode(ERR_NOT_INITIALIZED, [&] { line->GetBorderStyle(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { line->GetLineDashPattern(); });
    ExpectCode(ERR_WRONG_FORMAT, [&] { line->SetLineDashPattern({{3, 2}, 0.5}); });
    ExpectCode(ERR_WRONG_PARAM, [&] { line->SetBorderStyle(static_cast<ADP::Dictionary_BorderStyle::S>(5)); });
    // Neither the getters nor the refused setters above may leave a border style dictionary
    // behind.
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("BS"));

    // A width set before the style is kept.
    line->SetLineWidth(3);
    line->SetBorderStyle(ADP::Dictionary_BorderStyle::S_DASHED);
    line->SetLineDashPattern({{3, 2}, 0});
    EXPECT_EQ(line->GetLineWidth(), 3);
    EXPECT_EQ(line->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_DASHED);
    EXPECT_EQ(line->GetLineDashPattern().dashArray, (std::vector<double>{3, 2}));
    // The same kind of value that counts as a syntax error when found in the file is a wrong
    // parameter when passed in.
    ExpectCode(ERR_WRONG_PARAM, [&] { line->SetLineWidth(-2); });

    // A Line handle can be made over another kind of annotation; the calls on it are what refuse,
    // reading and writing alike.
    auto square = Make<DAL::Line>(*core, core, 12);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { square->GetLineWidth(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { square->SetLineCoordinates({}); });
}

TEST_F(DALLineTest, ANewLineOfAPageHasCoordinates)
{
    auto core = OpenCore(Lines());
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
    // The page lists three annotations, but the square is not counted among its lines.
    EXPECT_EQ(page.EnumerateLine().size(), 2u);
    auto line = page.AddLine(u"new");
    // Object 11 shows that a line without /L throws here, so a new line must be given coordinates
    // when it is added.
    EXPECT_NO_THROW(line->GetLineCoordinates());
    EXPECT_EQ(page.EnumerateLine().size(), 3u);
}

} // namespace
} // namespace CorvantaTest
