// Widget appearances of the form-field base and the button classes: the
// appearance-state operations, a template change that keeps the on state,
// the check box's generated streams byte for byte, streams shared among
// widgets of another producer never rewritten for one of them, /MK colours,
// and damaged fields (loops, self-kids, garbage /DA, odd /Rect and /MK) that
// end in a clean error or a tolerant result.

#include "DALCoreTestSupport.h"
#include "TypedTestSupport.h"

#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/RadioButton.h"
#include "DOD/DAL/Text.h"

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using DAL::FormField;
using TypedTest::CodeOf;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

namespace {

// 10: a check box with /N /On /Off and /D /On, /P; 11, 12: text fields of
// another producer sharing the stored stream 13; 14: a check box without
// /AP. Damage: 20 is its own kid; 21 and 22 are each other's parent; 23 its
// own parent; 30 heads a /Parent chain 200 deep (100 ... 299), 32 one 60
// deep (300 ... 359), numbered apart from the other objects so that the
// chain is whole; 24 a /DA of garbage; 25 /MK /BG of five components; 26 a
// zero-width /Rect; 27 a radio kid its parent 28 does not list; 29 a check
// box with its corners reversed.
std::string DamagedFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R] /DA (/Helv 0 Tf 0 g) "
                "/DR << /Font << /Helv 40 0 R >> >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (cb) /P 4 0 R /Rect [0 0 20 20] /AS /Off "
                 "/AP << /N << /On 41 0 R /Off 42 0 R >> /D << /On 41 0 R >> >> >>");
    b.Object(11, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /V (x) /Rect [0 0 40 20] /AP << /N 13 0 R >> >>");
    b.Object(12, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (b) /Rect [0 30 40 50] /AP << /N 13 0 R >> >>");
    b.Stream(13, "/Type /XObject /Subtype /Form /BBox [0 0 40 20]", "0 1 0 rg 0 0 40 20 re f");
    b.Object(20, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (self) /Rect [0 0 9 9] /Kids [20 0 R] >>");
    b.Object(21, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (l1) /Rect [0 0 9 9] /Parent 22 0 R >>");
    b.Object(22, "<< /T (l2) /Parent 21 0 R /Kids [21 0 R] >>");
    b.Object(23, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (l0) /Rect [0 0 9 9] /Parent 23 0 R >>");
    b.Object(24, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (garbage) /V (v) /Rect [0 0 60 20] "
                 "/DA (\x01\xff Tf rg \x80/ 12 g) >>");
    b.Object(25, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (five) /V (v) /Rect [0 0 60 20] /DA (/Helv 9 Tf 0 g) "
                 "/MK << /BG [1 0 0 1 0] >> >>");
    b.Object(26, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (thin) /V (v) /Rect [5 0 5 20] /DA (/Helv 9 Tf 0 g) >>");
    b.Object(27, "<< /Type /Annot /Subtype /Widget /Parent 28 0 R /Rect [0 0 9 9] >>");
    b.Object(28, "<< /FT /Btn /Ff 32768 /T (radio) /Kids [] >>");
    b.Object(29, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (rev) /P 4 0 R /Rect [30 25 10 10] /AS /Off "
                 "/CorvAPTemplate /DarkGray /AP << /N << /Yes 43 0 R /Off 44 0 R >> >> >>");
    b.Object(30, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (deep) /Rect [0 0 9 9] /Parent 100 0 R >>");
    for (int i = 100; i <= 299; ++i)
        b.Object(unsigned(i), i < 299 ? "<< /T (n) /Parent " + std::to_string(i + 1) + " 0 R >>" : "<< /T (top) >>");
    b.Object(32, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (sixty) /Rect [0 0 9 9] /Parent 300 0 R >>");
    for (int i = 300; i <= 359; ++i)
        b.Object(unsigned(i), i < 359 ? "<< /T (n) /Parent " + std::to_string(i + 1) + " 0 R >>" : "<< /T (top) >>");
    b.Object(40, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.Stream(41, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 1 rg 2 2 16 16 re f");
    b.Stream(42, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "");
    b.Stream(43, "/Type /XObject /Subtype /Form /BBox [0 0 20 15]", "");
    b.Stream(44, "/Type /XObject /Subtype /Form /BBox [0 0 20 15]", "");
    b.ClassicXRef("/Size 360 /Root 1 0 R");
    return b.data;
}

class FieldAppearanceTest : public DALCoreTest {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        DAL::DocumentOptions options;
        options.MaxUndoSteps = 10;
        options.DirectFieldValues = true;
        m_core = std::make_shared<DAL::Core>(Over(NewFile(DamagedFile())), nullptr, options);
    }
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }
    FieldPtr F(unsigned n) { return Ref<FieldPtr>(*m_core, n); }
    DAL::Page PageOf() { return DAL::Page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4)); }
    // The field object the page makes, or the error code of making and
    // drawing it.
    std::int64_t MakeAndRender(unsigned field, unsigned widget)
    {
        return CodeOf([&] {
            const FormField::Ptr made = PageOf().CreateConcreteFormField(F(field), F(widget));
            std::vector<std::uint8_t> buffer(16 * 16 * 3);
            DAL::Rendering::PixArray pixels(buffer.data(), 16, 16, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
            made->Render(FormField::AppearanceNormal, pixels, 0, 16, 0, 16, 0, DAL::Rendering::RenderingOptions());
        });
    }

    DAL::Core::Ptr m_core;
};

TEST_F(FieldAppearanceTest, AppearanceStatesAreListedEditedAndRemoved)
{
    auto box = std::make_shared<DAL::CheckBox>(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4), F(10), F(10));
    EXPECT_TRUE(box->UsesDefaultAppearance());
    EXPECT_EQ(box->EnumerateAppearanceObjects(FormField::AppearanceNormal), (std::vector<std::string>{"Off", "On"}));
    EXPECT_EQ(box->EnumerateAppearanceObjects(FormField::AppearanceDown), (std::vector<std::string>{"On"}));
    EXPECT_TRUE(box->EnumerateAppearanceObjects(FormField::AppearanceRollover).empty());
    EXPECT_EQ(CodeOf([&] { box->EnumerateAppearanceObjects(FormField::Appearance(7)); }), ERR_WRONG_PARAM);

    // An editor over the state's content: its tokens are the stream's.
    const DAL::ContentEditor::Ptr on = box->GetAppearanceManipulationObject("On", FormField::AppearanceNormal);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->GetContent()->GetForm().GetObjNum(), 41u);
    EXPECT_FALSE(box->GetAppearanceManipulationObject("Yes", FormField::AppearanceNormal));
    EXPECT_FALSE(box->AddAppearanceManipulationObject("On", FormField::AppearanceRollover));
    EXPECT_FALSE(F(10)->m_AP->m_RStates.IsEmpty());

    // Removing the last state of an entry removes the entry; the last of
    // all, the /AP.
    box->DeleteAppearanceManipulationObject("On", FormField::AppearanceDown);
    EXPECT_TRUE(F(10)->m_AP->m_DStates.IsEmpty());
    EXPECT_TRUE(F(10)->m_AP->m_RStates.IsEmpty());
    box->DeleteAppearanceManipulationObject("On", FormField::AppearanceNormal);
    box->DeleteAppearanceManipulationObject("Off", FormField::AppearanceNormal);
    EXPECT_TRUE(F(10)->m_AP.IsEmpty());
    EXPECT_FALSE(box->UsesDefaultAppearance());
    EXPECT_TRUE(box->EnumerateAppearanceObjects(FormField::Appearance(7)).empty());

    // A text field's single /N stream has no states.
    auto text = std::make_shared<DAL::Text>(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4), F(11), F(11));
    EXPECT_TRUE(text->EnumerateAppearanceObjects(FormField::AppearanceNormal).empty());
}

TEST_F(FieldAppearanceTest, GeneratedCheckBoxStreamsAndTemplates)
{
    // The worked example: [10 10 30 25] (stored reversed), DarkGray, the
    // automatic check size 12.15. The widget is another producer's until
    // the template marks it as made here; its state names stay.
    auto box = std::make_shared<DAL::CheckBox>(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4), F(29), F(29));
    box->SetFontName("ZaDb");
    box->SetTemplate(ADP::Dictionary_InteractiveForm_Field::AP_TEMPLATE_DARK_GRAY);
    EXPECT_EQ(box->EnumerateAppearanceObjects(FormField::AppearanceNormal), (std::vector<std::string>{"Off", "Yes"}));
    const auto states = F(29)->m_AP->m_NStates;
    ADP::Stream_XObject_FormPtr yes = states->Entries.at("Yes"), off = states->Entries.at("Off");
    EXPECT_EQ(off->Data, "0 G \n0 0 20.000 15.000 re \nW n \n0.600 g \n0 0 20.000 15.000 re \nf \n0 G \n0 0 \n"
                         "20.000 15.000 re \n1 w \nS \n");
    const std::string head = "0 0 20.000 15.000 re \nW n \n0.600 g \n0 0 20.000 15.000 re \nf 0 G \n"
                             "0 0 20.000 15.000 re \n1 w \nS \n/Tx BMC \n";
    EXPECT_EQ(yes->Data.substr(0, head.size()), head);
    EXPECT_NE(yes->Data.find("/ZaDb 12.15"), std::string::npos) << yes->Data;
    EXPECT_EQ(yes->Data.substr(yes->Data.size() - 6), " EMC \n");
    EXPECT_DOUBLE_EQ(yes->bBox->UpperRightY.GetAsDouble(), 15);
    EXPECT_FALSE(yes->resources.IsEmpty());

    // Checked, the library's own widget draws its generated on stream.
    box->SetState(DAL::CheckBox::StateChecked);
    std::vector<std::uint8_t> buffer(20 * 15 * 3);
    DAL::Rendering::PixArray pixels(buffer.data(), 20, 15, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
    box->Render(FormField::AppearanceDown, pixels, 0, 20, 0, 15, 0, DAL::Rendering::RenderingOptions());
    EXPECT_LT(buffer[(7 * 20 + 10) * 3], 100);    // the black check mark in the middle
    EXPECT_GT(buffer[(1 * 20 + 1) * 3 + 1], 120); // the gray box at a corner
}

TEST_F(FieldAppearanceTest, AnotherProducersSharedStreamIsNeverRewritten)
{
    auto a = std::make_shared<DAL::Text>(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4), F(11), F(11));
    auto b = std::make_shared<DAL::Text>(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4), F(12), F(12));
    a->SetText(u"first");
    b->SetText(u"second");
    ADP::Stream_XObject_FormPtr shared = Ref<ADP::Stream_XObject_FormPtr>(*m_core, 13);
    EXPECT_EQ(shared->Data, "0 1 0 rg 0 0 40 20 re f");
    ADP::Stream_XObject_FormPtr sa = F(11)->m_AP->m_N, sb = F(12)->m_AP->m_N;
    EXPECT_NE(sa.GetObjNum(), 13u);
    EXPECT_NE(sb.GetObjNum(), 13u);
    EXPECT_NE(sa->Data.find("(first)"), std::string::npos);
    EXPECT_EQ(sa->Data.find("(second)"), std::string::npos);
    EXPECT_NE(sb->Data.find("(second)"), std::string::npos);

    // /MK colours: none paints nothing; four components are CMYK.
    struct Open : FormField {
        using FormField::MKColorOperator;
    };
    EXPECT_EQ(Open::MKColorOperator({}, false), "");
    EXPECT_EQ(Open::MKColorOperator({0.5}, false), "0.5 g\n");
    EXPECT_EQ(Open::MKColorOperator({1, 0, 0}, true), "1 0 0 RG\n");
    EXPECT_EQ(Open::MKColorOperator({0, 0, 0.4, 0}, false), "0 0 0.4 0 k\n");
    EXPECT_EQ(Open::MKColorOperator({0.00001}, false).find('e'), std::string::npos);
    EXPECT_EQ(CodeOf([] { Open::MKColorOperator({1, 0, 0, 1, 0}, false); }), ERR_UNKNOWN);
}

TEST_F(FieldAppearanceTest, DamagedFieldsEndInACleanErrorOrATolerantResult)
{
    const struct {
        unsigned field, widget;
        std::int64_t code; // 0: binds and renders
    } cases[] = {
        {20, 20, 0},                 // its own kid: one merged box, not a group of itself
        {21, 21, ERR_PDF_STRUCTURE}, // a /Parent loop of two
        {23, 23, ERR_PDF_STRUCTURE}, // its own parent
        {30, 30, ERR_PDF_STRUCTURE}, // 200 parents deep: beyond the depth limit
        {32, 32, 0},                 // 60 parents deep: within it
        {24, 24, 0},                 // a /DA of garbage: Helvetica, black
        {25, 25, 0},                 // /MK /BG of five components: read as no colour
        {26, 26, ERR_WRONG_PARAM},   // zero width: no room for text
        {27, 27, ERR_PDF_STRUCTURE}, // a radio kid its parent does not list
        {29, 29, ERR_UNKNOWN},       // made here, its state stream empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeAndRender(c.field, c.widget), c.code) << c.field;

    auto self = std::make_shared<DAL::CheckBox>(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4), F(20), F(20));
    EXPECT_EQ(self->GetNumberOfWidgets(), 1u);
    EXPECT_EQ(CodeOf([&] { self->SetState(DAL::CheckBox::StateChecked); }), 0);
    auto garbage = std::make_shared<DAL::Text>(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4), F(24), F(24));
    EXPECT_FLOAT_EQ(garbage->GetTextColor().red, 0);
    EXPECT_FLOAT_EQ(garbage->GetTextSize(), 0);
    EXPECT_EQ(CodeOf([&] { garbage->SetText(u"new"); }), 0);
    EXPECT_NE(ADP::Stream_XObject_FormPtr(F(24)->m_AP->m_N)->Data.find("(new) Tj"), std::string::npos);
}

// A form without default resources, as Ghostscript's pdfmark forms come:
// 10 a text field, 11 a combo box, 12 a list box, 13 a push button with a
// caption, 14 a check box without appearance or /MK, checked. None has an
// appearance of its own.
std::string NoResourcesFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] "
                "/DA (/Helv 0 Tf 0 g) >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (value) /Rect [0 0 60 20] /P 4 0 R "
                 "/DA (/Helv 12 Tf 0 g) >>");
    b.Object(11, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (combo) /V (xyz) /Opt [(xyz) (y)] "
                 "/Rect [0 0 60 20] /P 4 0 R /DA (/Helv 12 Tf 0 g) >>");
    b.Object(12, "<< /Type /Annot /Subtype /Widget /FT /Ch /T (list) /V (b) /Opt [(abc) (b)] /Rect [0 0 60 20] "
                 "/P 4 0 R /DA (/Helv 8 Tf 0 g) >>");
    b.Object(13, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /Rect [0 0 60 20] /P 4 0 R "
                 "/DA (/Helv 12 Tf 0 g) /MK << /CA (Push) >> >>");
    b.Object(14, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (box) /V /Yes /Rect [0 0 60 20] /P 4 0 R >>");
    b.ClassicXRef("/Size 15 /Root 1 0 R");
    return b.data;
}

TEST_F(DALCoreTest, FieldsOfAFormWithoutDefaultResourcesShowTheirValues)
{
    auto core = OpenCore(NoResourcesFile());
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 4));
    for (unsigned n : {10u, 11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(n);
        const FormField::Ptr field = page.CreateConcreteFormField(Ref<FieldPtr>(*core, n), Ref<FieldPtr>(*core, n));
        ASSERT_TRUE(field);
        std::vector<std::uint8_t> buffer(60 * 20 * 3, 0xff);
        DAL::Rendering::PixArray pixels(buffer.data(), 60, 20, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
        field->Render(FormField::AppearanceNormal, pixels, 0, 60, 0, 20, 0, DAL::Rendering::RenderingOptions());
        std::size_t dark = 0;
        for (std::size_t i = 0; i < buffer.size(); i += 3)
            dark += buffer[i] < 100 && buffer[i + 1] < 100 && buffer[i + 2] < 100;
        // The text is drawn in Helvetica, not left out.
        EXPECT_GT(dark, 10u);
    }
    // The document did not get resources from drawing.
    const COS::ObjectPtr form = Follow(*core, Raw(*core, 1)->dictionary.Get("AcroForm"));
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->dictionary.Get("DR"));
}

} // namespace
