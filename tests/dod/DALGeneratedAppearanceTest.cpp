// The normal appearance of a text field, a combo box, a list box and a push
// button built for a reader that draws the widget (GenerateNormalAppearance):
// the content RegenerateAP would store, with the resources it names, and
// nothing of the document changed; a comb field shows a character per cell,
// a widget turned by /MK /R its text turned with it; what generates none
// says so.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"

#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

namespace {

// Page 4 with another producer's fields, each with an empty normal
// appearance: 10 a centred text field, 12 a combo box showing an option's
// display text, 14 a list box, 16 a push button, 24 a centred comb field of
// 5 cells holding 4 characters, 26 a text field turned a quarter, 28 a combo
// box turned a half, 30 a list box turned three quarters; 18 a push button
// without caption, 22 one whose appearance shows its icon; 32 a text field
// framed at /BS /W 3, 34 one framed at /Border width 2, 36 a framed comb
// field of 4 cells, 38 a combo box whose old appearance alone fills its box
// gray, 40 one whose /MK gives the gray. The form's resources have "Helv"
// only.
std::string FieldFile()
{
    PdfBuilder b;
    const std::string fields =
        "10 0 R 12 0 R 14 0 R 16 0 R 18 0 R 22 0 R 24 0 R 26 0 R 28 0 R 30 0 R 32 0 R 34 0 R 36 0 R 38 0 R 40 0 R";
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
                    "] /DA (/Helv 0 Tf "
                    "0 g) /DR << /Font << /Helv 20 0 R >> >> /NeedAppearances true >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + fields + "] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (text) /V (typed words) /Q 1 /Rect [0 0 120 20] "
                 "/DA (/Helv 10 Tf 0 g) /AP << /N 11 0 R >> >>");
    b.Stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "/Tx BMC EMC");
    b.Object(12, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (combo) /Opt [(red) [(g) (green)]] /V (g) "
                 "/Rect [0 30 120 50] /DA (/Helv 10 Tf 0 g) /AP << /N 13 0 R >> >>");
    b.Stream(13, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "/Tx BMC EMC");
    b.Object(14, "<< /Type /Annot /Subtype /Widget /FT /Ch /T (list) /Opt [(apple) (banana) (cherry)] /V (banana) "
                 "/Rect [0 60 120 110] /DA (/Helv 10 Tf 0 g) /AP << /N 15 0 R >> >>");
    b.Stream(15, "/Type /XObject /Subtype /Form /BBox [0 0 120 50]", "/Tx BMC EMC");
    b.Object(16, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /Rect [0 120 120 140] "
                 "/MK << /CA (Press) >> /AP << /N 17 0 R >> >>");
    b.Stream(17, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "");
    b.Object(18, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (bare) /Rect [130 120 250 140] "
                 "/MK << /BG [0.5] >> >>");
    b.Object(22, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (icon) /Rect [130 150 250 170] "
                 "/MK << /CA (Icon) /I 23 0 R >> /AP << /N 23 0 R >> >>");
    b.Stream(23, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "0 0 1 rg 0 0 120 20 re f");
    b.Object(24, "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 16777216 /MaxLen 5 /T (comb) /V (AB12) /Q 1 "
                 "/Rect [0 150 120 170] /DA (/Helv 10 Tf 0 g) /AP << /N 25 0 R >> >>");
    b.Stream(25, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "/Tx BMC EMC");
    b.Object(26, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (up) /V (up the side) /MK << /R 90 >> "
                 "/Rect [130 0 150 120] /DA (/Helv 10 Tf 0 g) /AP << /N 27 0 R >> >>");
    b.Stream(27, "/Type /XObject /Subtype /Form /BBox [0 0 20 120]", "/Tx BMC EMC");
    b.Object(28, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (over) /Opt [(red) [(g) (green)]] /V (g) "
                 "/MK << /R 180 >> /Rect [0 180 120 200] /DA (/Helv 10 Tf 0 g) /AP << /N 29 0 R >> >>");
    b.Stream(29, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "/Tx BMC EMC");
    b.Object(30, "<< /Type /Annot /Subtype /Widget /FT /Ch /T (down) /Opt [(apple) (banana) (cherry)] /V (banana) "
                 "/MK << /R -90 >> /Rect [160 0 210 120] /DA (/Helv 10 Tf 0 g) /AP << /N 31 0 R >> >>");
    b.Stream(31, "/Type /XObject /Subtype /Form /BBox [0 0 50 120]", "/Tx BMC EMC");
    b.Object(32, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (bs) /V (wide) /Rect [130 180 250 200] "
                 "/MK << /BC [0 0 1] >> /BS << /W 3 >> /DA (/Helv 10 Tf 0 g) /AP << /N 33 0 R >> >>");
    b.Stream(33, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "/Tx BMC EMC");
    b.Object(34, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (border) /V (two) /Rect [130 210 250 230] "
                 "/MK << /BC [0] >> /Border [0 0 2] /DA (/Helv 10 Tf 0 g) /AP << /N 35 0 R >> >>");
    b.Stream(35, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "/Tx BMC EMC");
    b.Object(36, "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 16777216 /MaxLen 4 /T (cells) /V (ABCD) "
                 "/Rect [130 240 250 260] /MK << /BC [0] >> /DA (/Helv 10 Tf 0 g) /AP << /N 37 0 R >> >>");
    b.Stream(37, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "/Tx BMC EMC");
    b.Object(38, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (grey) /Opt [(red) [(g) (green)]] /V (g) "
                 "/Rect [0 210 120 230] /DA (/Helv 10 Tf 0 g) /AP << /N 39 0 R >> >>");
    b.Stream(39, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "0.85 g 0 0 120 20 re f /Tx BMC EMC");
    b.Object(40, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (mkgrey) /Opt [(red) [(g) (green)]] /V (g) "
                 "/Rect [0 240 120 260] /MK << /BG [0.8] >> /DA (/Helv 10 Tf 0 g) /AP << /N 41 0 R >> >>");
    b.Stream(41, "/Type /XObject /Subtype /Form /BBox [0 0 120 20]", "/Tx BMC EMC");
    b.Object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.ClassicXRef("/Size 42 /Root 1 0 R");
    return b.data;
}

class GeneratedAppearanceTest : public DALCoreTest {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        if (!HasFatalFailure())
            Open();
    }
    // The document as the file has it.
    void Open() { m_core = OpenCore(FieldFile()); }
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }
    DAL::FormField::Ptr Field(unsigned n)
    {
        DAL::Page page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4));
        return page.CreateConcreteFormField(Ref<FieldPtr>(*m_core, n), Ref<FieldPtr>(*m_core, n));
    }
    static std::string Stored(const DAL::FormField& field)
    {
        ADP::Stream_XObject_FormPtr normal = field.GetWidgetDictionary()->m_AP->m_N;
        return normal->Data;
    }

    DAL::Core::Ptr m_core;
};

TEST_F(GeneratedAppearanceTest, TheContentRegenerateAPStoresWithNothingWritten)
{
    const struct {
        unsigned field;
        std::vector<std::string> shown; // what the content shows, in order
    } cases[] = {
        {10, {"(typed words) Tj"}},
        {12, {"(green) Tj"}},
        {14, {"(banana) Tj"}},
        {16, {"/Tx BMC", "(Press) Tj"}},
        // Cells of (120 - 2) / 5, the four characters starting half a cell
        // in, each in a text object of its own.
        {24,
         {"q 1 0 0 1 12.800 0 cm", "(A) Tj", "ET", "q 1 0 0 1 36.400 0 cm", "(B) Tj", "q 1 0 0 1 60.000 0 cm", "(1) Tj",
          "q 1 0 0 1 83.600 0 cm", "(2) Tj"}},
        // Built for the box turned, then turned onto the widget's.
        {26, {"q\n0 1 -1 0 20.000 0 cm\n0 0 120.000 20.000 re \nW n", "(up the side) Tj", "Q\n"}},
        {28, {"q\n-1 0 0 -1 120.000 20.000 cm\n0 0 120.000 20.000 re \nW n", "(green) Tj", "Q\n"}},
        {30, {"q\n0 -1 1 0 0 120.000 cm\n0 G \n0 0 120.000 50.000 re \nW n", "(banana) Tj", "Q\n"}},
        // Frames at the file's width, inside the box as readers draw them.
        {32, {"0 0 1 RG\n1.500 1.500 117.000 17.000 re \n3.000 w \nS \n", "(wide) Tj"}},
        {34, {"0 G\n1.000 1.000 118.000 18.000 re \n2.000 w \nS \n", "(two) Tj"}},
        // The lines between the cells of (120 - 2) / 4, in the frame's colour.
        {36,
         {"0.500 0.500 119.000 19.000 re \n1.000 w \nS \n", "0 G\n30.500 0 m 30.500 20.000 l \n60.000 0 m ",
          "89.500 0 m 89.500 20.000 l \n1.000 w \nS \n", "(A) Tj", "(D) Tj"}},
        // The background of the old look, or of /MK, under the new choice.
        {38, {"0.85 g\n0 0 120.000 20.000 re \nf \n", "(green) Tj"}},
        {40, {"0.8 g\n0 0 120.000 20.000 re \nf \n", "(green) Tj"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Open();
        const DAL::FormField::Ptr field = Field(c.field);
        ASSERT_TRUE(field);
        const std::string stored = Stored(*field);
        std::string content;
        ADP::Dictionary_ResourcePtr resources;
        ASSERT_TRUE(field->GenerateNormalAppearance(content, resources));
        std::size_t at = 0;
        for (const std::string& shown : c.shown) {
            at = content.find(shown, at);
            ASSERT_NE(at, std::string::npos) << shown << " in\n" << content;
        }
        // The form's "Helv" and, as the form lacks it, "F1" in Helvetica.
        ASSERT_FALSE(resources.IsEmpty());
        EXPECT_EQ(resources->m_Font.Entries.count("Helv"), 1u);
        EXPECT_EQ(resources->m_Font.Entries.count("F1"), 1u);
        // Nothing of the document changed: its stream, its form's fonts.
        EXPECT_FALSE(m_core->IsModified());
        EXPECT_EQ(Stored(*field), stored);
        const ADP::Dictionary_ResourcePtr form = m_core->Catalog->m_AcroForm->m_DR;
        EXPECT_EQ(form->m_Font.Entries.count("F1"), 0u);
        // What RegenerateAP then stores is the same content.
        field->RegenerateAP();
        EXPECT_EQ(Stored(*field), content);
    }
}

TEST_F(GeneratedAppearanceTest, APushButtonWithoutCaptionOrShowingItsIconGeneratesNone)
{
    for (const unsigned n : {18u, 22u}) {
        SCOPED_TRACE(n);
        const DAL::FormField::Ptr button = Field(n);
        ASSERT_TRUE(button);
        std::string content = "kept";
        ADP::Dictionary_ResourcePtr resources;
        EXPECT_FALSE(button->GenerateNormalAppearance(content, resources));
        EXPECT_EQ(content, "kept");
        EXPECT_FALSE(m_core->IsModified());
    }
}

} // namespace
