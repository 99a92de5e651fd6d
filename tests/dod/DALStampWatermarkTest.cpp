// Stamp and watermark annotations of the document access layer over
// dictionaries written here, and over a file Ghostscript writes from
// /ANN pdfmarks (skipped without Ghostscript).

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/Content.h"
#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/DAL/Stamp.h"
#include "DOD/DAL/Watermark.h"

#include <cmath>
#include <limits>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// 10 stamp /Approved drawing form 20 (BBox [0 0 100 50], a matrix), /M set;
// 11 stamp without /Name and /AP; 12 stamp sharing form 20; 13 stamp whose
// /N is a state dictionary; 14 square.
std::string Stamps()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>");
    // Only this stamp carries /M, so it shows which setters leave an existing date alone. Stamp
    // 11, without a date, shows which ones write a new one.
    b.Object(10, "<< /Type /Annot /Subtype /Stamp /Name /Approved /Rect [0 0 100 50] /AP << /N 20 0 R >> "
                 "/M (D:20200101) /P 3 0 R >>");
    b.Object(11, "<< /Type /Annot /Subtype /Stamp /Rect [0 0 10 10] /P 3 0 R >>");
    b.Object(12, "<< /Type /Annot /Subtype /Stamp /Name /Approved /Rect [0 0 100 50] /AP << /N 20 0 R >> "
                 "/P 3 0 R >>");
    // Here /N maps state names to forms instead of being a form itself, so there is no single form
    // whose box or matrix could be read.
    b.Object(13, "<< /Type /Annot /Subtype /Stamp /Rect [0 0 10 10] /AP << /N << /On 21 0 R >> >> /P 3 0 R >>");
    b.Object(14, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 3 0 R >>");
    // All six matrix numbers that matter to the tests can be told apart: scale 2, then offsets 5
    // and 6.
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 100 50] /Matrix [2 0 0 2 5 6]", "0 0 100 50 re S");
    b.Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
    b.ClassicXRef("/Size 22 /Root 1 0 R");
    return b.data;
}

class DALStampTest : public DALAnnotationTestBase {};

TEST_F(DALStampTest, NamesReadDraftWhenAbsentAndDropTheAppearance)
{
    std::string& file = NewFile(Stamps());
    // The core works directly on the string behind file, so Save puts the result where the qpdf
    // check and the reopening find it.
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto approved = Make<DAL::Stamp>(*core, core, 10);
    auto bare = Make<DAL::Stamp>(*core, core, 11);
    EXPECT_EQ(approved->GetStampName(), "Approved");
    // Draft is the default name for a stamp whose dictionary has no /Name.
    EXPECT_EQ(bare->GetStampName(), "Draft");
    // Object 14 is a square. Making the stamp object does not fail; the first call on it does.
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { Make<DAL::Stamp>(*core, core, 14)->GetStampName(); });

    // The current name: the appearance goes, name and date stay.
    approved->SetStampName("Approved");
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("AP"));
    EXPECT_EQ(RawM(*core, 10), "D:20200101");
    // "Draft" on a stamp without /Name is the name it has: nothing written.
    bare->SetStampName("Draft");
    EXPECT_FALSE(Raw(*core, 11)->dictionary.Get("Name"));
    EXPECT_TRUE(RawM(*core, 11).empty());
    // A name that differs from the current one is written together with a new /M, unlike the two
    // calls above.
    bare->SetStampName("Confidential");
    // Names are held without their leading slash.
    EXPECT_EQ(Raw(*core, 11)->dictionary.Get("Name")->value, "Confidential");
    EXPECT_FALSE(RawM(*core, 11).empty());

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    EXPECT_EQ(Make<DAL::Stamp>(*reopened, reopened, 11)->GetStampName(), "Confidential");
}

TEST_F(DALStampTest, GeometryReadsTheNormalForm)
{
    auto core = OpenCore(Stamps());
    auto approved = Make<DAL::Stamp>(*core, core, 10);
    const DAL::RectangleDoubles box = approved->GetAPBoundingBox();
    EXPECT_EQ(box.x2, 100);
    EXPECT_EQ(box.y2, 50);
    const Matrix m = approved->GetTransformationMatrix();
    // a is the first and f the last of [2 0 0 2 5 6], so both ends of the matrix are checked.
    EXPECT_EQ(m.a, 2);
    EXPECT_EQ(m.f, 6);

    // No appearance, or /N a state dictionary: no form to read.
    for (unsigned n : {11u, 13u}) {
        SCOPED_TRACE(n);
        // Stamp 11 has no /AP at all, stamp 13 has one whose /N is a dictionary of states. Both
        // getters report the two cases with the same code.
        auto stamp = Make<DAL::Stamp>(*core, core, n);
        ExpectCode(ERR_NOT_INITIALIZED, [&] { stamp->GetAPBoundingBox(); });
        ExpectCode(ERR_NOT_INITIALIZED, [&] { stamp->GetTransformationMatrix(); });
    }
}

TEST_F(DALStampTest, GeometrySettersMakeAFormWhereThereIsNone)
{
    std::string& file = NewFile(Stamps());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto bare = Make<DAL::Stamp>(*core, core, 11);
    // Stamp 11 has no appearance, so this call has to create /AP and a form under /N before there
    // is a place for the matrix.
    bare->SetTransformationMatrix(Matrix(1, 0, 0, 1, 7, 8));
    // A matrix alone gives a form without bounding box.
    EXPECT_EQ(bare->GetTransformationMatrix().e, 7);
    // Creating the form does not invent a bounding box; the getter throws until SetAPBoundingBox
    // has run.
    ExpectCode(ERR_NOT_INITIALIZED, [&] { bare->GetAPBoundingBox(); });
    const auto ap = Raw(*core, 11)->dictionary.Get("AP");
    ASSERT_TRUE(ap);
    const auto n = ap->dictionary.Get("N");
    ASSERT_TRUE(n);
    // A form is a stream, and a PDF stream has to be an indirect object, so /N must be a
    // reference. The form's own dictionary is reached through its object number.
    ASSERT_EQ(n->type, COS::OBJ_REFERENCE);
    EXPECT_EQ(Raw(*core, n->objNum)->dictionary.Get("FormType")->ToInt(), 1);
    // Corners stay in the order given.
    bare->SetAPBoundingBox({30, 40, 10, 20});
    const DAL::RectangleDoubles box = bare->GetAPBoundingBox();
    EXPECT_EQ(box.x1, 30);
    EXPECT_EQ(box.y2, 20);
    // The geometry setters write no modification date, whereas SetStampName with a new name does.
    EXPECT_TRUE(RawM(*core, 11).empty());

    // A bounding box alone: identity matrix. A state dictionary gives way.
    auto states = Make<DAL::Stamp>(*core, core, 13);
    // The form made here takes the place of the whole dictionary of states under /N, so the /On
    // entry is no longer reachable through the stamp.
    states->SetAPBoundingBox({0, 0, 4, 4});
    EXPECT_EQ(states->GetAPBoundingBox().x2, 4);
    EXPECT_TRUE(states->GetTransformationMatrix().IsIdentity());

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    auto again = Make<DAL::Stamp>(*reopened, reopened, 11);
    EXPECT_EQ(again->GetTransformationMatrix().f, 8);
    // A file stores rectangles lower-left first.
    EXPECT_EQ(again->GetAPBoundingBox().x1, 10);
    EXPECT_EQ(Make<DAL::Stamp>(*reopened, reopened, 13)->GetAPBoundingBox().y2, 4);
}

TEST_F(DALStampTest, AWordAppearanceFillsTheRectangleWithItsKindsWord)
{
    std::string& file = NewFile(Stamps());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto bare = Make<DAL::Stamp>(*core, core, 11);
    // The rectangle has to be set before the word is drawn, since the appearance takes its size
    // from it: 180 - 20 = 160 wide and 80 - 20 = 60 high.
    bare->SetCoordinates({20, 20, 180, 80});
    // Two components are no RGB colour. The call is refused before an appearance is made, which
    // the next line checks.
    ExpectCode(ERR_WRONG_PARAM, [&] { bare->WriteWordAppearance("Approved", {0, 1}); });
    EXPECT_FALSE(Raw(*core, 11)->dictionary.Get("AP"));
    // The escapes are the two UTF-8 bytes of one accented letter. The second escape ends before v
    // because v is not a hex digit; a letter from a to f there would be read as part of it.
    bare->WriteWordAppearance("Appro\xc3\xa9ved", {0, 0.5, 0});
    // Drawn again over the shared form of another stamp: that one keeps it.
    auto approved = Make<DAL::Stamp>(*core, core, 12);
    // Stamps 10 and 12 both point to form 20, so the new drawing needs a form of its own or stamp
    // 10 would change too.
    approved->WriteWordAppearance("Void", {1, 0, 0});
    core->Save();
    ExpectQpdfClean(file, m_temp);

    auto reopened = OpenCore(file);
    auto again = Make<DAL::Stamp>(*reopened, reopened, 11);
    // The form has its own coordinate space starting at 0 0; the position 20 20 on the page stays
    // in /Rect.
    const DAL::RectangleDoubles box = again->GetAPBoundingBox();
    EXPECT_EQ(box.x1, 0);
    EXPECT_EQ(box.y1, 0);
    EXPECT_EQ(box.x2, 160);
    EXPECT_EQ(box.y2, 60);
    ADP::Dictionary_AnnotationPtr typed = Ref<ADP::Dictionary_AnnotationPtr>(*reopened, 11);
    // Each byte outside ASCII becomes one question mark, so the two-byte letter shows up as two of
    // them in the text searched for.
    const std::string content = typed->m_AP->m_N->Data;
    // The word (a character outside ASCII as "?"), in the colour, framed.
    EXPECT_NE(content.find("(Appro??ved) Tj"), std::string::npos) << content;
    // The search depends on how numbers are written: a whole number keeps its decimal point, so 0
    // appears as "0.".
    EXPECT_NE(content.find("0. 0.5 0. rg"), std::string::npos) << content;
    EXPECT_NE(content.find(" re"), std::string::npos) << content;
    EXPECT_NE(content.find("/HeBo"), std::string::npos) << content;
    // The name used in the content has to be a key of the form's own font resources, otherwise the
    // word could not be drawn.
    const auto font = typed->m_AP->m_N->resources->m_Font.Entries.find("HeBo");
    ASSERT_NE(font, typed->m_AP->m_N->resources->m_Font.Entries.end());
    EXPECT_EQ(font->second->baseFont, "Helvetica-Bold");
    // Stamp 10 is read through its own dictionary, to show that it still draws form 20 and not the
    // new word.
    ADP::Dictionary_AnnotationPtr other = Ref<ADP::Dictionary_AnnotationPtr>(*reopened, 10);
    EXPECT_EQ(other->m_AP->m_N->Data.find("(Void)"), std::string::npos);
}

TEST_F(DALStampTest, GeometrySettersLeaveASharedFormToItsOtherStamps)
{
    std::string& file = NewFile(Stamps());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    // The text of the shared form is taken before the setters run, as the reference for the
    // comparison below.
    const std::string shared = Text(Raw(*core, 20));
    auto approved = Make<DAL::Stamp>(*core, core, 10);
    // This first setter gives stamp 10 its own copy of the form. The second one works on that
    // stamp as well, and the box set here is still there afterwards.
    approved->SetAPBoundingBox({1, 2, 3, 4});
    approved->SetTransformationMatrix(Matrix(1, 0, 0, 1, 9, 9));
    EXPECT_EQ(approved->GetAPBoundingBox().y2, 4);
    EXPECT_EQ(approved->GetTransformationMatrix().e, 9);
    EXPECT_EQ(Text(Raw(*core, 20)), shared);
    auto other = Make<DAL::Stamp>(*core, core, 12);
    EXPECT_EQ(other->GetAPBoundingBox().x2, 100);
    // Stamp 12 still reads the offset 5 of the original matrix, where stamp 10 now reads 9.
    EXPECT_EQ(other->GetTransformationMatrix().e, 5);
    // The copy draws what the shared form drew.
    const auto own = Raw(*core, 10)->dictionary.Get("AP")->dictionary.Get("N");
    ASSERT_EQ(own->type, COS::OBJ_REFERENCE);
    // A new object number proves that the form was copied and that the stamp's /N was redirected
    // to the copy.
    EXPECT_NE(own->objNum, 20u);
    EXPECT_EQ(Raw(*core, own->objNum)->value, "0 0 100 50 re S");
    EXPECT_EQ(RawM(*core, 10), "D:20200101");

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    EXPECT_EQ(Make<DAL::Stamp>(*reopened, reopened, 10)->GetTransformationMatrix().e, 9);
    // Both forms have to reach the file: the copy for stamp 10 and the untouched original for
    // stamp 12.
    EXPECT_EQ(Make<DAL::Stamp>(*reopened, reopened, 12)->GetAPBoundingBox().x2, 100);
}

// 10 watermark without /AP and /FixedPrint; 11 watermark whose form 21 holds
// the image 30 as Im0 and a font as Im1, with an indirect /FixedPrint 22;
// 12 square. The page draws image 31 as Im0 of its own resources, then the
// stencil mask 32, an image token whose image cannot be read.
std::string Watermarks()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 8 0 R "
                "/Resources << /XObject << /Im0 31 0 R /Mask 32 0 R >> >> /Annots [10 0 R 11 0 R 12 0 R] >>");
    // The page starts with two image drawings, /Im0 and /Mask. The counts of drawings and image
    // tokens in the tests below build on these two.
    b.Stream(8, "", "q 10 0 0 10 0 0 cm /Im0 Do Q /Mask Do");
    b.Object(10, "<< /Type /Annot /Subtype /Watermark /Rect [0 0 100 100] /M (D:20200101) /P 3 0 R >>");
    b.Object(11, "<< /Type /Annot /Subtype /Watermark /Rect [0 0 100 100] /AP << /N 21 0 R >> /FixedPrint 22 0 R "
                 "/P 3 0 R >>");
    b.Object(12, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 3 0 R >>");
    // Im1 is taken by a font, not by an image. It is there so that the choice of a new image name
    // has to look beyond /XObject.
    b.Stream(21,
             "/Type /XObject /Subtype /Form /BBox [0 0 100 100] "
             "/Resources << /XObject << /Im0 30 0 R >> /Font << /Im1 23 0 R >> >>",
             "q 100 0 0 100 0 0 cm /Im0 Do Q");
    // /H is given and /V is not, so reading this dictionary also covers the default for a missing
    // value.
    b.Object(22, "<< /Type /FixedPrint /Matrix [1 0 0 1 72 72] /H 0.5 >>");
    b.Object(23, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.Stream(30, "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
             std::string("\x10\x20", 2));
    b.Stream(31, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
             std::string("\x7f", 1));
    // The length is given because a literal holding only a zero byte would be taken as an empty
    // string.
    b.Stream(32, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ImageMask true", std::string(1, '\0'));
    b.ClassicXRef("/Size 33 /Root 1 0 R");
    return b.data;
}

class DALWatermarkTest : public DALAnnotationTestBase {
protected:
    std::string PageContent(DAL::Core& core)
    {
        // The content is written out as text, so that two states of the page can be compared or
        // searched for operators.
        return Written(*core.GetContent(Ref<ADP::Dictionary_PagePtr>(core, 3)));
    }
};

TEST_F(DALWatermarkTest, SetImageRefusesWhatItCannotDrawBeforeAnyChange)
{
    auto core = OpenCore(Watermarks());
    auto watermark = Make<DAL::Watermark>(*core, core, 10);
    // SetImage touches both the page content and the annotation, so both are recorded before the
    // refused calls.
    const std::string content = PageContent(*core);
    const std::string annotation = Text(Raw(*core, 10));
    // Comparisons with NaN are false, so a check such as "width < 1" would let it pass; it needs a
    // case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sample data needs height times the row length in whole bytes. 3 x 2 RGB at 8 bits takes
    // 9 * 2 = 18, so 17 is short; 2 x 4 CMYK at 16 bits takes 16 * 4 = 64, so 63 is short. Nine
    // pixels at 1 bit fill two bytes, so two rows take 4, not 3. The other cases have 100 bytes,
    // leaving size or format as the reason for refusal.
    struct Case {
        const char* what;
        std::size_t bytes;
        double width, height;
        // Depth and colour space are plain integers, because the table also holds depths such as 3
        // and 0 that are refused; they are cast only at the call.
        int bits;
        int space;
    } cases[] = {
        {"width below 1", 100, 0.9, 2, 8, DAL::CS_GRAY_GAMMA_1_8},
        {"height below 1", 100, 2, 0.5, 8, DAL::CS_GRAY_GAMMA_1_8},
        {"negative width", 100, -3, 2, 8, DAL::CS_GRAY_GAMMA_1_8},
        {"width not a number", 100, nan, 2, 8, DAL::CS_GRAY_GAMMA_1_8},
        {"width beyond 32 bits", 100, 1e10, 1, 8, DAL::CS_GRAY_GAMMA_1_8},
        {"depth 3", 100, 2, 2, 3, DAL::CS_GRAY_GAMMA_1_8},
        {"depth 0", 100, 2, 2, 0, DAL::CS_GRAY_GAMMA_1_8},
        {"gray gamma 2.2", 100, 2, 2, 8, DAL::CS_GRAY_GAMMA_2_2},
        {"Adobe RGB", 100, 2, 2, 8, DAL::CS_ADOBE_RGB_1998},
        {"Apple RGB", 100, 2, 2, 8, DAL::CS_APPLE_RGB},
        {"RGB one byte short", 17, 3, 2, 8, DAL::CS_SRGB},
        {"CMYK 16 bits short", 63, 2, 4, 16, DAL::CS_ISO_COATED_V2},
        {"1 bit rows rounded up", 3, 9, 2, 1, DAL::CS_GRAY_GAMMA_1_8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCode(ERR_WRONG_PARAM, [&] {
            watermark->SetImage(std::string(c.bytes, 'x'), c.width, c.height,
                                static_cast<DAL::BitsPerComponent>(c.bits), static_cast<DAL::ColorSpace>(c.space));
        });
    }
    // All cases ran on the same watermark, so one comparison after the loop covers them together.
    EXPECT_EQ(PageContent(*core), content);
    EXPECT_EQ(Text(Raw(*core, 10)), annotation);
    // Exactly enough: 3 x 2 RGB at 8 bits, and 9 x 2 at 1 bit.
    EXPECT_NO_THROW(watermark->SetImage(std::string(18, 'x'), 3, 2, DAL::BPC_8, DAL::CS_SRGB));
    EXPECT_NO_THROW(watermark->SetImage(std::string(4, 'x'), 9, 2, DAL::BPC_1, DAL::CS_GRAY_GAMMA_1_8));
}

TEST_F(DALWatermarkTest, SetImageDrawsOnThePageAndKeepsTheImageInTheAppearance)
{
    std::string& file = NewFile(Watermarks());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto watermark = Make<DAL::Watermark>(*core, core, 10);
    // Without an appearance there is no image to return. The output variables can stay unset
    // because the call throws and they are not read.
    ExpectCode(ERR_NOT_INITIALIZED, [&] {
        Std::String data;
        double w, h;
        DAL::BitsPerComponent bits;
        watermark->GetImage(data, w, h, bits);
    });
    const DAL::RectangleDoubles rect = watermark->GetCoordinates();
    const std::string samples("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c", 12);
    // Fractions are cut off: 6.9 x 2.2 becomes 6 x 2, which needs exactly the 12 bytes given.
    // Rounding the width up to 7 would need 14 and be refused.
    watermark->SetImage(samples, 6.9, 2.2, DAL::BPC_8, DAL::CS_GRAY_GAMMA_1_8);
    Std::String data;
    double width = 0, height = 0;
    DAL::BitsPerComponent bits = DAL::BPC_1;
    watermark->GetImage(data, width, height, bits);
    EXPECT_EQ(data, samples);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(bits, DAL::BPC_8);
    EXPECT_EQ(RawM(*core, 10), "D:20200101");
    // Setting an image does not resize the annotation; its rectangle stays as it was read before
    // the call.
    EXPECT_EQ(watermark->GetCoordinates().x2, rect.x2);
    EXPECT_EQ(watermark->GetCoordinates().y2, rect.y2);
    // A new appearance: an empty form holding the image.
    const auto n = Raw(*core, 10)->dictionary.Get("AP")->dictionary.Get("N");
    ASSERT_EQ(n->type, COS::OBJ_REFERENCE);
    const auto form = Raw(*core, n->objNum);
    // The form has no content of its own. It only holds the image in its resources, while the
    // visible drawing goes into the page content.
    EXPECT_TRUE(form->value.empty());
    // Follow is applied at each level, so the walk from form to resources to images works from the
    // dictionaries it returns.
    const auto images = Follow(*core, Follow(*core, form->dictionary.Get("Resources"))->dictionary.Get("XObject"));
    ASSERT_EQ(images->dictionary.Size(), 1u);
    // Drawn at the end of the page, beside the page's own image.
    const std::string content = PageContent(*core);
    // The first and last match are the same place, so Im0 is drawn once: the new image got a name
    // that is free in the page's resources too.
    EXPECT_EQ(content.find("/Im0 Do"), content.rfind("/Im0 Do"));
    // Trailing blanks are skipped, then the last three characters are compared: the page content
    // has to end with the operator that draws the image.
    EXPECT_EQ(content.substr(content.find_last_not_of(' ') - 2, 3), " Do");

    // A second image: a second drawing and name; the smaller name is read.
    watermark->SetImage(std::string(2, '\x55'), 2, 1, DAL::BPC_8, DAL::CS_GRAY_GAMMA_1_8);
    watermark->GetImage(data, width, height, bits);
    EXPECT_EQ(data, samples);
    EXPECT_EQ(
        Follow(*core, Follow(*core, Raw(*core, n->objNum)->dictionary.Get("Resources"))->dictionary.Get("XObject"))
            ->dictionary.Size(),
        2u);

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    auto again = Make<DAL::Watermark>(*reopened, reopened, 10);
    again->GetImage(data, width, height, bits);
    EXPECT_EQ(data, samples);
    EXPECT_EQ(width, 6);
    const std::string saved = PageContent(*reopened);
    std::size_t draws = 0;
    for (std::size_t at = saved.find(" Do"); at != std::string::npos; at = saved.find(" Do", at + 1))
        ++draws;
    // Two drawings were on the page from the start and each SetImage added one, so the saved page
    // has 2 + 2 = 4.
    EXPECT_EQ(draws, 4u);
}

TEST_F(DALWatermarkTest, ColourSpacesOfTheImage)
{
    auto core = OpenCore(Watermarks());
    auto watermark = Make<DAL::Watermark>(*core, core, 10);
    // Components are the bytes needed for one pixel at 8 bits. The values 0 and 7 are passed as
    // bare numbers and end up as gray with one component.
    const struct {
        int space;
        std::size_t components;
        const char* name;
    } cases[] = {{DAL::CS_SRGB, 3, "DeviceRGB"},
                 {DAL::CS_ISO_COATED_V2, 4, "DeviceCMYK"},
                 {0, 1, "DeviceGray"},
                 {DAL::CS_GRAY_GAMMA_1_8, 1, "DeviceGray"},
                 {7, 1, "DeviceGray"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        auto page = std::make_shared<DAL::Page>(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
        // Every case gets a new watermark. On a shared one the image with the smallest name would
        // be found again, so later cases would look at the first case's image.
        auto fresh = page->AddWatermark(Util::U16String());
        fresh->SetImage(std::string(c.components, 'x'), 1, 1, DAL::BPC_8, static_cast<DAL::ColorSpace>(c.space));
        const ADP::Stream_XObject_ImagePtr image = fresh->FindImage();
        ASSERT_FALSE(image.IsEmpty());
        // The colour space is read from the image's raw object, so this checks what will be stored
        // and not what a getter makes of it.
        EXPECT_EQ(Raw(*core, image.GetObjNum())->dictionary.Get("ColorSpace")->value, c.name);
    }
}

TEST_F(DALWatermarkTest, NewImageNamesAreFreeInTheFormsOwnResources)
{
    auto core = OpenCore(Watermarks());
    auto watermark = Make<DAL::Watermark>(*core, core, 11);
    const std::string font = Text(Raw(*core, 23));
    watermark->SetImage(std::string(1, 'x'), 1, 1, DAL::BPC_8, DAL::CS_GRAY_GAMMA_1_8);
    // Im0 and Im1 are taken in the form (the page's Im0 does not count).
    const auto resources = Follow(*core, Raw(*core, 21)->dictionary.Get("Resources"));
    const auto images = Follow(*core, resources->dictionary.Get("XObject"));
    // The new image joins the form's own one and does not displace it: Im0 still refers to object
    // 30.
    ASSERT_EQ(images->dictionary.Size(), 2u);
    EXPECT_EQ(images->dictionary.Get("Im0")->objNum, 30u);
    // Im0 is taken by an image and Im1 by a font, so the next free number is 2.
    EXPECT_TRUE(images->dictionary.Get("Im2"));
    EXPECT_EQ(Follow(*core, resources->dictionary.Get("Font"))->dictionary.Get("Im1")->objNum, 23u);
    // The smallest name is still the form's own image.
    Std::String data;
    double width = 0, height = 0;
    DAL::BitsPerComponent bits;
    // Im0 comes before Im2, so the 2 x 1 image the form had is returned and not the 1 x 1 image
    // just added.
    watermark->GetImage(data, width, height, bits);
    EXPECT_EQ(data, std::string("\x10\x20", 2));
    EXPECT_EQ(width, 2);
}

TEST_F(DALWatermarkTest, OpacityAndTranslation)
{
    std::string& file = NewFile(Watermarks());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto bare = Make<DAL::Watermark>(*core, core, 10);
    auto placed = Make<DAL::Watermark>(*core, core, 11);
    EXPECT_EQ(bare->GetOpacity(), 1.0);
    // Setting an opacity throws and changes nothing; the value read stays 1.
    ExpectCode(ERR_NOT_IMPLEMENTED, [&] { bare->SetOpacity(0.5); });
    EXPECT_EQ(bare->GetOpacity(), 1.0);

    double h = -1, v = -1;
    // Reading a placement needs a /FixedPrint entry. Watermark 10 has none, and the getter throws
    // instead of returning zeros.
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { bare->GetTranslationPercent(h, v); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION,
               [&] { Make<DAL::Watermark>(*core, core, 12)->SetTranslationPercent(1, 1); });
    // Even two zeros create the dictionary, but zero entries are left out, so /H and /V are
    // missing and read back as 0.
    bare->SetTranslationPercent(0, 0);
    const auto made = Raw(*core, 10)->dictionary.Get("FixedPrint");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->dictionary.Get("Type")->value, "FixedPrint");
    EXPECT_FALSE(made->dictionary.Get("H"));
    EXPECT_FALSE(made->dictionary.Get("V"));
    EXPECT_EQ(RawM(*core, 10), "D:20200101");

    placed->GetTranslationPercent(h, v);
    EXPECT_EQ(h, 0.5);
    // Form 22 gives only /H 0.5; the missing /V reads as 0.
    EXPECT_EQ(v, 0);
    // Values are not limited to the range from 0 to 1: -2 is stored and read back unchanged.
    placed->SetTranslationPercent(0.25, -2);
    // The indirect dictionary is changed in place, its matrix kept.
    EXPECT_EQ(Raw(*core, 22)->dictionary.Get("V")->ToDouble(), -2);
    // The number 72 occurs only in the matrix of object 22, so finding it shows that the matrix
    // outlived the change of /H and /V.
    EXPECT_NE(Text(Raw(*core, 22)).find("72"), std::string::npos);

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    Make<DAL::Watermark>(*reopened, reopened, 11)->GetTranslationPercent(h, v);
    EXPECT_EQ(h, 0.25);
    EXPECT_EQ(v, -2);
    Make<DAL::Watermark>(*reopened, reopened, 10)->GetTranslationPercent(h, v);
    // After a save the dictionary without /H and /V still counts as a placement, and the getter
    // returns 0 where it threw at first.
    EXPECT_EQ(h, 0);
}

TEST_F(DALWatermarkTest, PageMembersAndRemovalWithTheImage)
{
    std::string& file = NewFile(Watermarks());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto page = std::make_shared<DAL::Page>(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
    ASSERT_EQ(page->EnumerateWatermark().size(), 2u);
    // Watermarks are no entries of the whole list, and a removal by entry
    // position passes them by.
    EXPECT_EQ(page->EnumerateAnnotations().size(), 1u);
    // Positions count the raw /Annots entries, so position 0 is a watermark and gives null,
    // although the enumerated list has the square as its first item. An index into that list must
    // not be used as a position here.
    EXPECT_FALSE(page->GetAnnotation(0u));
    page->RemoveAnnotation(0u);
    EXPECT_EQ(page->EnumerateWatermark().size(), 2u);

    auto first = page->GetWatermark(0);
    first->SetImage(std::string(1, 'a'), 1, 1, DAL::BPC_8, DAL::CS_GRAY_GAMMA_1_8);
    auto second = page->GetWatermark(1);
    second->SetImage(std::string(1, 'b'), 1, 1, DAL::BPC_8, DAL::CS_GRAY_GAMMA_1_8);
    // The page's own image and mask plus one drawing for each watermark make four. The editor is
    // built anew for each count, so it sees the current content.
    ASSERT_EQ(DAL::ContentEditor(core, core->GetContent(page->GetPageDictionary())).GetNumberOfImageTokens(), 4u);

    // The first watermark goes with its own drawing; the page's image and
    // the other watermark's drawing stay.
    page->RemoveAnnotation(std::static_pointer_cast<DAL::Annotation>(first));
    EXPECT_EQ(page->EnumerateWatermark().size(), 1u);
    DAL::ContentEditor editor(core, core->GetContent(page->GetPageDictionary()));
    ASSERT_EQ(editor.GetNumberOfImageTokens(), 3u);
    // The remaining tokens in order are the page's image 31, the mask, and the second watermark's
    // drawing. Token 1 is passed over because the image of the mask cannot be read.
    EXPECT_EQ(editor.GetImageToken(0)->GetImage()->GetStream().GetObjNum(), 31u);
    EXPECT_EQ(editor.GetImageToken(2)->GetImage()->GetStream()->Data, "b");

    // A new watermark without image goes alone.
    auto added = page->AddWatermark(u"new");
    // The new watermark comes after the one that is left, at index 1 within its family.
    EXPECT_EQ(page->GetWatermarkIndex(added), 1u);
    page->RemoveAnnotation(std::static_pointer_cast<DAL::Annotation>(added));
    EXPECT_EQ(page->EnumerateWatermark().size(), 1u);
    // There was no image to look for, so the page keeps its three drawings.
    EXPECT_EQ(DAL::ContentEditor(core, core->GetContent(page->GetPageDictionary())).GetNumberOfImageTokens(), 3u);

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    DAL::Page again(reopened, Ref<ADP::Dictionary_PagePtr>(*reopened, 3));
    ASSERT_EQ(again.EnumerateWatermark().size(), 1u);
    // The count has to hold in the saved file as well, where both the page content and the list of
    // annotations were written anew.
    EXPECT_EQ(DAL::ContentEditor(reopened, reopened->GetContent(again.GetPageDictionary())).GetNumberOfImageTokens(),
              3u);
}

// A stamp with an appearance form (Ghostscript scales it by 0.1), a stamp
// without one, and a watermark whose form draws a 64 x 64 gray image, with
// a fixed-print placement.
const char kProgram[] = R"(%!PS
<< /PageSize [400 400] >> setpagedevice
/row 64 string def 0 1 63 { row exch dup 4 mul put } for
[/_objdef {stampap} /BBox [0 0 120 40] /BP pdfmark
1 0 0 setrgbcolor 2 setlinewidth 2 2 116 36 rectstroke
[/EP pdfmark
[/Rect [20 300 140 340] /Subtype /Stamp /Name /Approved /T (Me) /Contents (Stamped) /AP << /N {stampap} >> /ANN pdfmark
[/Rect [20 200 140 240] /Subtype /Stamp /ANN pdfmark
[/_objdef {wmap} /BBox [0 0 100 100] /BP pdfmark
gsave 100 100 scale /DeviceGray setcolorspace
<< /ImageType 1 /Width 64 /Height 64 /BitsPerComponent 8 /Decode [0 1] /ImageMatrix [64 0 0 -64 0 64] /DataSource { row } >> image
grestore
[/EP pdfmark
[/Rect [150 150 250 250] /Subtype /Watermark /AP << /N {wmap} >> /FixedPrint << /Type /FixedPrint /Matrix [1 0 0 1 72 -72] /H 0.25 /V 0.5 >> /ANN pdfmark
/Helvetica findfont 12 scalefont setfont 150 380 moveto (page one) show showpage
)";

class DALStampWatermarkRealFiles : public DALAnnotationTestBase {
protected:
    // The base fixture is set up before the check. Skipping in SetUp keeps the test body from
    // running, so no test has to ask for Ghostscript itself.
    void SetUp() override
    {
        DALAnnotationTestBase::SetUp();
        if (!TestTools::HaveProgram("gs"))
            GTEST_SKIP() << "Ghostscript is not installed";
    }

    static std::uint32_t ImageTokens(const DAL::Core::Ptr& core, const DAL::Page& page)
    {
        // A new editor reads the page content on each call, so the number follows every edit made
        // in between.
        return DAL::ContentEditor(core, core->GetContent(page.GetPageDictionary())).GetNumberOfImageTokens();
    }
};

TEST_F(DALStampWatermarkRealFiles, GhostscriptStampsAndWatermarksReadAndTakeEdits)
{
    std::string& file = NewFile(GhostscriptPdf(kProgram, "stamps"));
    ASSERT_FALSE(file.empty());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    DAL::Page page(core, DAL::FindPage(core->Catalog->m_Pages, 1));
    const auto stamps = page.EnumerateStamp();
    ASSERT_EQ(stamps.size(), 2u);
    // Made from nothing but its dictionary, the annotation has to come out as a stamp, so the
    // class is chosen from the subtype.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<DAL::Stamp>(page.CreateAnnotationObject(stamps[0]->GetAnnotationDictionary())));
    EXPECT_EQ(stamps[0]->GetStampName(), "Approved");
    EXPECT_EQ(stamps[0]->GetTitle(), u"Me");
    // The box was given as 120 wide. Ghostscript writes it ten times larger with a matrix of 0.1,
    // so 1200 * 0.1 gives 120 again.
    EXPECT_EQ(stamps[0]->GetAPBoundingBox().x2, 1200);
    EXPECT_EQ(stamps[0]->GetTransformationMatrix().a, 0.1);
    EXPECT_EQ(stamps[1]->GetStampName(), "Draft");
    ExpectCode(ERR_NOT_INITIALIZED, [&] { stamps[1]->GetAPBoundingBox(); });

    const auto watermarks = page.EnumerateWatermark();
    ASSERT_EQ(watermarks.size(), 1u);
    auto watermark = watermarks[0];
    double h = 0, v = 0;
    watermark->GetTranslationPercent(h, v);
    EXPECT_EQ(h, 0.25);
    EXPECT_EQ(v, 0.5);
    Std::String data;
    double width = 0, height = 0;
    DAL::BitsPerComponent bits = DAL::BPC_1;
    watermark->GetImage(data, width, height, bits);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    EXPECT_EQ(bits, DAL::BPC_8);
    // 64 rows of 64 one-byte samples make 4096. The check is an assertion because the next line
    // indexes into the data.
    ASSERT_EQ(data.size(), 4096u);
    // Each row holds its column number times 4. Index 64 + 3 is column 3 of the second row, so 12;
    // the cast keeps samples above 127 from turning negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(data[64 + 3]), 12);

    // The starting count is recorded rather than assumed, as the page content comes from
    // Ghostscript; later checks are relative to it.
    const std::uint32_t drawn = ImageTokens(core, page);
    stamps[0]->SetTransformationMatrix(Matrix(0.2, 0, 0, 0.2, 1, 2));
    stamps[1]->SetStampName("Final");
    watermark->SetTranslationPercent(0.1, 0.2);
    // The length is given because the pixels contain zero bytes that would end a plain literal.
    // Two by two pixels of three bytes make 12.
    const std::string rgb("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12);
    watermark->SetImage(rgb, 2, 2, DAL::BPC_8, DAL::CS_SRGB);
    EXPECT_EQ(ImageTokens(core, page), drawn + 1);
    core->Save();
    ExpectQpdfClean(file, m_temp);

    // This core is edited and saved too, so it is opened over the same string and the second save
    // goes on top of the first.
    auto reopened = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    DAL::Page again(reopened, DAL::FindPage(reopened->Catalog->m_Pages, 1));
    const auto stampsAgain = again.EnumerateStamp();
    ASSERT_EQ(stampsAgain.size(), 2u);
    EXPECT_EQ(stampsAgain[0]->GetTransformationMatrix().e, 1);
    // Only the matrix was set, so the box keeps the 1200 units it had.
    EXPECT_EQ(stampsAgain[0]->GetAPBoundingBox().x2, 1200);
    EXPECT_EQ(stampsAgain[1]->GetStampName(), "Final");
    auto watermarkAgain = again.GetWatermark(0);
    watermarkAgain->GetTranslationPercent(h, v);
    EXPECT_EQ(v, 0.2);
    watermarkAgain->GetImage(data, width, height, bits);
    // The form now holds two images, and the one added here is returned, not the 64 x 64 image
    // that came with the file.
    EXPECT_EQ(data, rgb);
    EXPECT_EQ(ImageTokens(reopened, again), drawn + 1);

    // Removed with the drawing of its image, saved on top once more.
    again.RemoveAnnotation(std::static_pointer_cast<DAL::Annotation>(watermarkAgain));
    // Only the drawing added by SetImage goes, which brings the count back to where it started;
    // the page's other content is left alone.
    EXPECT_EQ(ImageTokens(reopened, again), drawn);
    EXPECT_TRUE(again.EnumerateWatermark().empty());
    reopened->Save();
    ExpectQpdfClean(file, m_temp);
    auto last = OpenCore(file);
    DAL::Page lastPage(last, DAL::FindPage(last->Catalog->m_Pages, 1));
    EXPECT_TRUE(lastPage.EnumerateWatermark().empty());
    // The removal has to take out the watermark's entry alone, so both stamps are still listed
    // after the second save.
    EXPECT_EQ(lastPage.EnumerateStamp().size(), 2u);
    EXPECT_EQ(ImageTokens(last, lastPage), drawn);
}

} // namespace
} // namespace CorvantaTest
