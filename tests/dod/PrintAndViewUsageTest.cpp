// What the screen shows and what paper shows: optional content used for
// viewing or for printing (the configuration's usage applications for the
// event, the groups' own usage), and the annotations drawn over a page by
// their flags and optional content. Ghostscript's -dPrinted and mutool are
// the peers: content meant for the screen only is not printed, content
// meant for print only is printed, and only annotations flagged Print are.

#include "RenderTestSupport.h"

#include "DOD/DAL/Rendering/AnnotationAppearances.h"
#include "DOD/DAL/Rendering/OptionalContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

using Usage = DAL::Rendering::OptionalContent::Usage;

// The usage applications of both events over both groups.
const char* const kBothEvents = "/AS [ << /Event /View /Category [/View] /OCGs [6 0 R 7 0 R] >> "
                                "<< /Event /Print /Category [/Print] /OCGs [6 0 R 7 0 R] >> ]";

// A 100 x 100 page: a red square (0..20) in group 6, meant for the screen
// (on, viewed on, printed off), a blue square (40..60) in group 7, meant for
// print (off, viewed off, printed on), a black square (80..100) of no group.
// `config` goes into /D after `off`.
std::string UsagePdf(const std::string& config, const std::string& off = "/OFF [7 0 R]")
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R 7 0 R] /D << " + off + " " + config +
                    " >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 5 0 R /Resources << /Properties "
                "<< /screen 6 0 R /print 7 0 R >> >> >>");
    b.Stream(5, "",
             "/OC /screen BDC 1 0 0 rg 0 0 20 20 re f EMC /OC /print BDC 0 0 1 rg 40 0 20 20 re f EMC "
             "0 g 80 0 20 20 re f");
    b.Object(6, "<< /Type /OCG /Name (screen) /Usage << /View << /ViewState /ON >> /Print << /PrintState /OFF >> "
                ">> >>");
    b.Object(7, "<< /Type /OCG /Name (print) /Usage << /View << /ViewState /OFF >> /Print << /PrintState /ON >> "
                ">> >>");
    b.ClassicXRef("/Size 8 /Root 1 0 R /Info 3 0 R");
    return b.data;
}

bool Painted(const Rendered& page, double x)
{
    return page.AtPage(x, 10, 0) != 255 || page.AtPage(x, 10, 1) != 255 || page.AtPage(x, 10, 2) != 255;
}

TEST_F(RenderTest, OptionalContentFollowsTheUsageOfTheEvent)
{
    const struct {
        const char* name;
        std::string config;
        // Screen square, print square: viewed, printed.
        bool viewScreen, viewPrint, printScreen, printPrint;
        std::string off = "/OFF [7 0 R]";
    } cases[] = {
        {"usage applications for both events", kBothEvents, true, false, false, true},
        {"for print only", "/AS [ << /Event /Print /Category [/Print] /OCGs [6 0 R 7 0 R] >> ]", true, false, false,
         true},
        {"the category as a name", "/AS [ << /Event /Print /Category /Print /OCGs [6 0 R 7 0 R] >> ]", true, false,
         false, true},
        {"for one group", "/AS [ << /Event /Print /Category [/Print] /OCGs [6 0 R] >> ]", true, false, false, false},
        {"another category", "/AS [ << /Event /Print /Category [/Zoom] /OCGs [6 0 R 7 0 R] >> ]", true, false, true,
         false},
        {"the view's usage turns on", "/AS [ << /Event /View /Category [/View] /OCGs [6 0 R] >> ]", true, false, false,
         false, "/OFF [6 0 R 7 0 R]"},
        {"no usage applications", "", true, false, true, false},
        {"damaged usage applications", "/AS [ 5 (x) << /Event /Print /OCGs 9 >> ]", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool print : {false, true}) {
            SCOPED_TRACE(print ? "printed" : "viewed");
            DAL::Rendering::RenderingOptions options;
            options.PrintUsage = print;
            const Rendered page = Render(RendererFor(UsagePdf(c.config, c.off), options), 100, 100, 100, 100);
            EXPECT_EQ(Painted(page, 10), print ? c.printScreen : c.viewScreen) << "meant for the screen";
            EXPECT_EQ(Painted(page, 50), print ? c.printPrint : c.viewPrint) << "meant for print";
            EXPECT_TRUE(Painted(page, 90)) << "of no group";
        }
    }
    // The object asked directly agrees with the render.
    auto core = OpenCore(UsagePdf(kBothEvents));
    DAL::Rendering::OptionalContent viewed(*core), printed(*core, Usage::Print);
    EXPECT_TRUE(viewed.IsVisible(6, 0));
    EXPECT_FALSE(viewed.IsVisible(7, 0));
    EXPECT_FALSE(printed.IsVisible(6, 0));
    EXPECT_TRUE(printed.IsVisible(7, 0));
}

TEST(AnnotationFlags, DecideWhereAnAnnotationIsDrawn)
{
    using A = ADP::Dictionary_Annotation;
    const struct {
        std::uint32_t flags;
        bool viewed, printed;
    } cases[] = {
        {0, true, false},
        {A::F_PRINT, true, true},
        {A::F_HIDDEN, false, false},
        {A::F_HIDDEN | A::F_PRINT, false, false},
        {A::F_NO_VIEW, false, false},
        {A::F_NO_VIEW | A::F_PRINT, false, true},
        {A::F_INVISIBLE | A::F_PRINT, true, true},
        {A::F_READ_ONLY | A::F_LOCKED, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(DAL::Rendering::AnnotationDrawn(c.flags, Usage::View), c.viewed);
        EXPECT_EQ(DAL::Rendering::AnnotationDrawn(c.flags, Usage::Print), c.printed);
    }
}

// A 200 x 20 page of ten 20 x 20 annotations side by side, each drawing a
// black square by its appearance (box 0 0 10 10, fitted onto its /Rect):
//  0 /F 0; 1 Print; 2 Hidden|Print; 3 NoView; 4 NoView|Print;
//  5 Print, in the screen's group; 6 Print, in the print group;
//  7 Print, a check box in state /On; 8 Print, state /Off (draws nothing);
//  9 Print, turned by its matrix (the box's bound still fills /Rect).
std::string AnnotatedPdf()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R 7 0 R] /D << /OFF [7 0 R] " +
                    std::string(kBothEvents) + " >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Producer (test) >>");
    std::string annots;
    for (unsigned i = 0; i < 10; ++i)
        annots += std::to_string(10 + i) + " 0 R ";
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 20] /Contents 5 0 R /Resources << >> /Annots [" +
                    annots + "] >>");
    b.Stream(5, "", "");
    b.Object(6, "<< /Type /OCG /Name (screen) /Usage << /View << /ViewState /ON >> /Print << /PrintState /OFF >> "
                ">> >>");
    b.Object(7, "<< /Type /OCG /Name (print) /Usage << /View << /ViewState /OFF >> /Print << /PrintState /ON >> "
                ">> >>");
    const char* const extra[10] = {"/F 0",           "/F 4",           "/F 6",         "/F 32",         "/F 36",
                                   "/F 4 /OC 6 0 R", "/F 4 /OC 7 0 R", "/F 4 /AS /On", "/F 4 /AS /Off", "/F 4"};
    for (unsigned i = 0; i < 10; ++i) {
        const std::string rect = "/Rect [" + std::to_string(i * 20) + " 0 " + std::to_string(i * 20 + 20) + " 20]";
        const std::string ap = i == 7 || i == 8 ? "/AP << /N << /On 8 0 R /Off 9 0 R >> >>"
                               : i == 9         ? "/AP << /N 30 0 R >>"
                                                : "/AP << /N 8 0 R >>";
        const std::string subtype = i == 7 || i == 8 ? "/Subtype /Widget /FT /Btn /T (c" + std::to_string(i) + ")"
                                                     : std::string("/Subtype /Stamp");
        b.Object(10 + i, "<< /Type /Annot " + subtype + " " + rect + " " + ap + " " + extra[i] + " >>");
    }
    b.Stream(8, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 g 0 0 10 10 re f");
    b.Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "");
    b.Stream(30, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [0 1 -1 0 0 0]", "0 g 0 0 10 10 re f");
    b.ClassicXRef("/Size 31 /Root 1 0 R /Info 3 0 R");
    return b.data;
}

TEST_F(DALCoreTest, AnnotationAppearancesAreDrawnForTheUsage)
{
    auto core = OpenCore(AnnotatedPdf());
    const auto page = Ref<ADP::Dictionary_PagePtr>(*core, 4);
    const bool viewed[10] = {true, true, false, false, false, true, false, true, false, true};
    const bool printed[10] = {false, true, false, false, true, false, true, true, false, true};
    for (const Usage usage : {Usage::View, Usage::Print}) {
        SCOPED_TRACE(usage == Usage::Print ? "printed" : "viewed");
        // Over a gray picture: what no appearance covers keeps its gray.
        std::vector<std::uint8_t> pixels(200 * 20 * 3, 0x80);
        DAL::Rendering::PixArray array(pixels.data(), 200, 20, DAL::CM_RGB, DAL::CS_SRGB, {});
        DAL::Rendering::DrawAnnotationAppearances(core, page, array, 0, 200, 0, 20, 0, 200, 0, 20, 0, DAL::BA_OUTWARD,
                                                  Event::Ptr(), DAL::Rendering::RenderingOptions(), usage);
        for (unsigned i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            const std::uint8_t centre = pixels[(10 * 200 + i * 20 + 10) * 3];
            EXPECT_EQ(centre, (usage == Usage::Print ? printed[i] : viewed[i]) ? 0 : 0x80);
        }
    }
}

TEST_F(DALCoreTest, AnnotationsThatCannotBeReadCostOnlyThemselves)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 60 20] /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] "
                ">>");
    // No /Rect; an appearance that is no form; an empty box; a reference to
    // nothing; then one that draws.
    b.Object(10, "<< /Type /Annot /Subtype /Ink /F 4 /AP << /N 8 0 R >> >>");
    b.Object(11, "<< /Type /Annot /Subtype /Stamp /F 4 /Rect [0 0 20 20] /AP << /N 5 >> >>");
    b.Object(12, "<< /Type /Annot /Subtype /Stamp /F 4 /Rect [0 0 20 20] /AP << /N 9 0 R >> >>");
    b.Object(13, "<< /Type /Annot /Subtype /Stamp /F 4 /Rect [20 0 40 20] /AP << /N 99 0 R >> >>");
    b.Object(14, "<< /Type /Annot /Subtype /Stamp /F 4 /Rect [40 0 60 20] /AP << /N 8 0 R >> >>");
    b.Stream(8, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 g 0 0 10 10 re f");
    b.Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 0 0]", "0 g 0 0 10 10 re f");
    b.ClassicXRef("/Size 100 /Root 1 0 R");
    auto core = OpenCore(b.data);
    std::vector<std::uint8_t> pixels(60 * 20 * 3, 0x80);
    DAL::Rendering::PixArray array(pixels.data(), 60, 20, DAL::CM_RGB, DAL::CS_SRGB, {});
    for (const Usage usage : {Usage::View, Usage::Print})
        DAL::Rendering::DrawAnnotationAppearances(core, Ref<ADP::Dictionary_PagePtr>(*core, 4), array, 0, 60, 0, 20, 0,
                                                  60, 0, 20, 0, DAL::BA_OUTWARD, Event::Ptr(),
                                                  DAL::Rendering::RenderingOptions(), usage);
    EXPECT_EQ(pixels[(10 * 60 + 10) * 3], 0x80);
    EXPECT_EQ(pixels[(10 * 60 + 30) * 3], 0x80);
    EXPECT_EQ(pixels[(10 * 60 + 50) * 3], 0);
}

} // namespace

// A check box whose value the user changed, not yet written into the file,
// is drawn from that value, as the view shows it; without such a value its
// stored appearance is drawn.
TEST_F(DALCoreTest, WidgetsOfPendingValuesAreDrawnFromTheirValue)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 40] /Annots [10 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /F 4 /Rect [30 0 70 40] "
                 "/P 4 0 R /MK << /CA (4) >> /DA (/ZaDb 0 Tf 0 g) /AP << /N << /Yes 8 0 R /Off 9 0 R >> >> >>");
    b.Stream(8, "/Type /XObject /Subtype /Form /BBox [0 0 40 40]", "0 g 5 5 30 30 re f");
    b.Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 40 40]", "");
    b.ClassicXRef("/Size 11 /Root 1 0 R");
    auto core = OpenCore(b.data);
    const auto page = Ref<ADP::Dictionary_PagePtr>(*core, 4);
    const auto dark = [&](const char* state) {
        if (state)
            core->GetFormFieldValue(Ref<ADP::Dictionary_InteractiveForm_FieldPtr>(*core, 10)).State = state;
        std::vector<std::uint8_t> pixels(100 * 40 * 3, 0xFF);
        DAL::Rendering::PixArray array(pixels.data(), 100, 40, DAL::CM_RGB, DAL::CS_SRGB, {});
        DAL::Rendering::DrawAnnotationAppearances(core, page, array, 0, 100, 0, 40, 0, 100, 0, 40, 0, DAL::BA_OUTWARD,
                                                  Event::Ptr(), DAL::Rendering::RenderingOptions(), Usage::Print);
        int inside = 0, outside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                (x >= 30 && x < 70 ? inside : outside) += pixels[(y * 100 + x) * 3] < 128;
        EXPECT_EQ(outside, 0) << (state ? state : "stored");
        return inside;
    };
    EXPECT_EQ(dark(nullptr), 0) << "the stored state, Off";
    EXPECT_GT(dark("Yes"), 20) << "the state the user gave";
}

// A widget drawn from the value the user gave follows its layer as a stored
// appearance does: on a layer for print only it is printed and not viewed,
// on a layer for the screen only viewed and not printed.
TEST_F(DALCoreTest, WidgetsOfPendingValuesFollowTheUsageOfTheirLayer)
{
    const struct {
        const char* layer;
        std::string oc;
        bool viewed, printed;
    } cases[] = {
        {"no layer", "", true, true},
        {"screen only", "/OC 6 0 R", true, false},
        {"print only", "/OC 7 0 R", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] >> /OCProperties << /OCGs [6 0 R 7 "
                    "0 R] /D << /OFF [7 0 R] " +
                        std::string(kBothEvents) + " >> >> >>");
        b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
        b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 40] /Annots [10 0 R] >>");
        b.Object(6, "<< /Type /OCG /Name (screen) /Usage << /View << /ViewState /ON >> /Print << /PrintState /OFF >> "
                    ">> >>");
        b.Object(7, "<< /Type /OCG /Name (print) /Usage << /View << /ViewState /OFF >> /Print << /PrintState /ON >> "
                    ">> >>");
        b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /F 4 /Rect [30 0 70 40] "
                     "/P 4 0 R /MK << /CA (4) >> /DA (/ZaDb 0 Tf 0 g) /AP << /N << /Yes 8 0 R /Off 9 0 R >> >> " +
                         c.oc + " >>");
        b.Stream(8, "/Type /XObject /Subtype /Form /BBox [0 0 40 40]", "0 g 5 5 30 30 re f");
        b.Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 40 40]", "");
        b.ClassicXRef("/Size 11 /Root 1 0 R");
        auto core = OpenCore(b.data);
        const auto page = Ref<ADP::Dictionary_PagePtr>(*core, 4);
        core->GetFormFieldValue(Ref<ADP::Dictionary_InteractiveForm_FieldPtr>(*core, 10)).State = "Yes";
        for (const Usage usage : {Usage::View, Usage::Print}) {
            SCOPED_TRACE(usage == Usage::Print ? "printed" : "viewed");
            std::vector<std::uint8_t> pixels(100 * 40 * 3, 0xFF);
            DAL::Rendering::PixArray array(pixels.data(), 100, 40, DAL::CM_RGB, DAL::CS_SRGB, {});
            DAL::Rendering::DrawAnnotationAppearances(core, page, array, 0, 100, 0, 40, 0, 100, 0, 40, 0,
                                                      DAL::BA_OUTWARD, Event::Ptr(), DAL::Rendering::RenderingOptions(),
                                                      usage);
            int dark = 0;
            for (std::size_t i = 0; i < pixels.size(); i += 3)
                dark += pixels[i] < 128;
            EXPECT_EQ(dark > 20, usage == Usage::Print ? c.printed : c.viewed) << dark << " dark pixels";
        }
    }
}
