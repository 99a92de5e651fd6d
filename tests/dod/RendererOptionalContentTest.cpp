// Optional content in the renderer: what the document's default
// configuration hides (marked-content sections of groups switched off or of
// membership dictionaries that are not shown, forms and images whose "OC"
// is not shown) is not painted, as pdftoppm leaves it out, while its state
// changes (a clip, the text position) still apply. A form field's widget
// of hidden optional content draws nothing either.

#include "RenderTestSupport.h"

#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Rendering/OptionalContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// A 100 x 100 page of `content` whose catalog carries `catalog`. Objects:
// 6 group on, 7 group off, 8 membership hiding when 6 is on, 9 a form
// painting red over (0..20, 30..50) whose OC is 7, 10 and 11 one-pixel black
// images whose OC are 7 and 6, 12 Helvetica.
std::string LayeredPdf(const std::string& content, const std::string& catalog)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 5 0 R /Resources << /Font << /F1 "
                "12 0 R >> /XObject << /FmOff 9 0 R /ImOff 10 0 R /ImOn 11 0 R >> /Properties << /on 6 0 R /off 7 "
                "0 R /member 8 0 R >> >> >>");
    b.Stream(5, "", content);
    b.Object(6, "<< /Type /OCG /Name (on) >>");
    b.Object(7, "<< /Type /OCG /Name (off) >>");
    b.Object(8, "<< /Type /OCMD /OCGs [6 0 R] /P /AllOff >>");
    b.Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /OC 7 0 R", "1 0 0 rg 0 30 20 20 re f");
    b.Stream(10,
             "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /OC 7 0 R",
             std::string(1, '\0'));
    b.Stream(11,
             "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /OC 6 0 R",
             std::string(1, '\0'));
    b.Object(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.ClassicXRef("/Size 13 /Root 1 0 R /Info 3 0 R");
    return b.data;
}

bool White(const Rendered& page, double x, double y)
{
    return page.AtPage(x, y, 0) == 255 && page.AtPage(x, y, 1) == 255 && page.AtPage(x, y, 2) == 255;
}

// Pixels darker than mid-gray in the page rectangle x1..x2, y1..y2.
int DarkPixels(const Rendered& page, int x1, int x2, int y1, int y2)
{
    int n = 0;
    for (int x = x1; x < x2; ++x)
        for (int y = y1; y < y2; ++y)
            n += page.AtPage(x, y, 0) < 128;
    return n;
}

TEST_F(RenderTest, OptionalContentThatIsNotShownIsNotPainted)
{
    const std::string content =
        // Shown: a blue square; hidden: red squares of the group that is
        // off, of the membership, and inside a shown section.
        "0 0 1 rg 0 0 20 20 re f "
        "/OC /off BDC 1 0 0 rg 20 0 20 20 re f EMC "
        "/OC /member BDC 1 0 0 rg 40 0 20 20 re f EMC "
        "/OC /on BDC /OC /off BDC 1 0 0 rg 60 0 20 20 re f EMC 0 1 0 rg 80 0 20 20 re f EMC "
        // A form and an image hidden by their own OC, an image shown.
        "/FmOff Do q 20 0 0 20 30 30 cm /ImOff Do Q q 20 0 0 20 60 30 cm /ImOn Do Q "
        // Hidden text moves the text position: one M after two hidden.
        "BT /F1 20 Tf 0 55 Td /OC /off BDC (MM) Tj EMC 0 g (M) Tj ET "
        // A clip set in a hidden section still clips.
        "q /OC /off BDC 0 80 10 10 re W n EMC 0 g 0 80 100 20 re f Q";
    struct Config {
        const char* name;
        std::string catalog;
        bool hides;
    } configs[] = {
        {"off by /OFF", "/OCProperties << /OCGs [6 0 R 7 0 R] /D << /OFF [7 0 R] >> >>", true},
        {"off by /BaseState", "/OCProperties << /OCGs [6 0 R 7 0 R] /D << /BaseState /OFF /ON [6 0 R] >> >>", true},
        {"no optional content", "", false},
    };
    for (const Config& c : configs) {
        SCOPED_TRACE(c.name);
        const Rendered page = Render(RendererFor(LayeredPdf(content, c.catalog)), 100, 100, 100, 100);
        EXPECT_EQ(page.errorCount, 0u);
        EXPECT_EQ(page.AtPage(10, 10, 2), 255) << "blue square";
        EXPECT_EQ(page.AtPage(10, 10, 0), 0) << "blue square";
        EXPECT_EQ(page.AtPage(90, 10, 1), 255) << "green square";
        EXPECT_EQ(page.AtPage(90, 10, 0), 0) << "green square";
        for (const double x : {30.0, 50.0, 70.0})
            EXPECT_EQ(White(page, x, 10), c.hides) << "red square at " << x;
        EXPECT_EQ(White(page, 10, 40), c.hides) << "form";
        EXPECT_EQ(White(page, 40, 40), c.hides) << "image";
        EXPECT_EQ(page.AtPage(70, 40, 0), 0) << "image shown";
        // The shown M stands where it stands when the two before it are drawn.
        EXPECT_GT(DarkPixels(page, 34, 50, 55, 70), 20);
        EXPECT_EQ(DarkPixels(page, 0, 33, 55, 70) == 0, c.hides);
        EXPECT_EQ(page.AtPage(5, 85, 0), 0) << "inside the clip";
        EXPECT_TRUE(White(page, 50, 85)) << "outside the clip";
    }
}

TEST_F(DALCoreTest, WidgetsOfHiddenOptionalContentDrawNothing)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R] /DA (/Helv 0 Tf 0 g) >> "
                "/OCProperties << /OCGs [20 0 R 21 0 R] /D << /OFF [20 0 R] >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [10 0 R 11 0 R 12 0 R] >>");
    const std::string field = "/Type /Annot /Subtype /Widget /FT /Tx /V (value) /Rect [0 0 60 20] /P 4 0 R "
                              "/DA (/Helv 12 Tf 0 g) ";
    b.Object(10, "<< " + field + "/T (hidden) /OC 20 0 R >>");
    b.Object(11, "<< " + field + "/T (shown) /OC 21 0 R >>");
    b.Object(12, "<< " + field + "/T (plain) >>");
    b.Object(20, "<< /Type /OCG /Name (off) >>");
    b.Object(21, "<< /Type /OCG /Name (on) >>");
    b.ClassicXRef("/Size 22 /Root 1 0 R");
    auto core = OpenCore(b.data);
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 4));
    using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;
    for (const unsigned n : {10u, 11u, 12u}) {
        SCOPED_TRACE(n);
        const DAL::FormField::Ptr widget =
            page.CreateConcreteFormField(Ref<FieldPtr>(*core, n), Ref<FieldPtr>(*core, n));
        ASSERT_TRUE(widget);
        std::vector<std::uint8_t> buffer(60 * 20 * 3, 0x40);
        DAL::Rendering::PixArray pixels(buffer.data(), 60, 20, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
        widget->Render(DAL::FormField::AppearanceNormal, pixels, 0, 60, 0, 20, 0, DAL::Rendering::RenderingOptions());
        std::size_t dark = 0, white = 0;
        for (std::size_t i = 0; i < buffer.size(); i += 3) {
            dark += buffer[i] < 100 && buffer[i + 1] < 100 && buffer[i + 2] < 100;
            white += buffer[i] == 255;
        }
        // The picture is made blank in every case; only the hidden widget
        // leaves its text out.
        EXPECT_GT(white, 0u);
        if (n == 10)
            EXPECT_EQ(dark, 0u);
        else
            EXPECT_GT(dark, 10u);
    }
}

} // namespace

// Annotations: shown by their own "OC"; a pop-up only with its parent.
TEST_F(DALCoreTest, AnnotationsAreShownByTheirOptionalContent)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [20 0 R 21 0 R] /D << /OFF [20 0 R] >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    const std::string note = "/Type /Annot /Subtype /Text /Rect [0 0 20 20] ";
    const std::string popup = "/Type /Annot /Subtype /Popup /Rect [0 0 100 100] /Open true ";
    b.Object(10, "<< " + note + ">>");
    b.Object(11, "<< " + note + "/OC 20 0 R >>");
    b.Object(12, "<< " + note + "/OC 21 0 R >>");
    b.Object(13, "<< " + note + "/OC 22 0 R >>");
    b.Object(14, "<< " + popup + "/Parent 11 0 R >>");
    b.Object(15, "<< " + popup + "/Parent 12 0 R >>");
    b.Object(16, "<< " + popup + "/Parent 10 0 R /OC 20 0 R >>");
    b.Object(17, "<< " + popup + "/Parent 99 0 R >>");
    b.Object(20, "<< /Type /OCG /Name (off) >>");
    b.Object(21, "<< /Type /OCG /Name (on) >>");
    b.Object(22, "<< /Type /OCMD /OCGs [20 0 R 21 0 R] /P /AllOn >>");
    b.ClassicXRef("/Size 23 /Root 1 0 R");
    auto core = OpenCore(b.data);
    DAL::Rendering::OptionalContent shown(*core);
    const struct {
        unsigned object;
        const char* name;
        bool shown;
    } cases[] = {
        {10, "no OC", true},
        {11, "group off", false},
        {12, "group on", true},
        {13, "membership hidden", false},
        {14, "pop-up of a hidden parent", false},
        {15, "pop-up of a shown parent", true},
        {16, "pop-up hidden itself", false},
        {17, "pop-up whose parent cannot be read", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown.ShowsAnnotation(Ref<ADP::Dictionary_AnnotationPtr>(*core, c.object)), c.shown);
    }
    // Nothing is hidden in a document without layers.
    EXPECT_TRUE(DAL::Rendering::OptionalContent().ShowsAnnotation(Ref<ADP::Dictionary_AnnotationPtr>(*core, 11)));
}
