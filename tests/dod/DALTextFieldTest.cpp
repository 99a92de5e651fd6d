// Text fields: a new field on a page with its dictionary, appearance and
// form; values kept in the document or in the core's pending values; the
// maximum length cut between characters; accented text in the font's own
// codes, passwords as one asterisk per character, centred text; widgets of
// other producers drawn from /MK colours; rendering into a pixel buffer;
// and a save checked by qpdf.

#include "DALCoreTestSupport.h"
#include "TypedTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Text.h"

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using TypedTest::CodeOf;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

namespace {

// Page 4; 10: another producer's text field with /MK /BC only (no
// background) and a stored appearance 11; 12: a field of the form below a
// parent that gives /MaxLen 5.
std::string FieldFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 13 0 R] /DA (/Helv 0 Tf 0 g) "
                "/DR << /Font << /Helv 20 0 R >> >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 12 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (other) /V (old) /Rect [0 0 40 20] "
                 "/DA (/Helv 10 Tf 0 0 1 rg) /MK << /BC [1 0 0] >> /AP << /N 11 0 R >> >>");
    b.Stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 40 20]", "0 1 0 rg 0 0 40 20 re f");
    b.Object(12, "<< /Type /Annot /Subtype /Widget /Parent 13 0 R /T (kid) /Rect [0 30 40 50] >>");
    b.Object(13, "<< /FT /Tx /T (limited) /MaxLen 5 /Kids [12 0 R] >>");
    b.Object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.ClassicXRef("/Size 21 /Root 1 0 R");
    return b.data;
}

class TextFieldTest : public DALCoreTest {
protected:
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }
    void Open(bool direct)
    {
        DAL::DocumentOptions options;
        options.MaxUndoSteps = 10;
        options.DirectFieldValues = direct;
        m_core = std::make_shared<DAL::Core>(Over(NewFile(FieldFile())), nullptr, options);
    }
    DAL::Page PageOf() { return DAL::Page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4)); }
    DAL::Text::Ptr Wrap(unsigned field, unsigned widget)
    {
        return std::dynamic_pointer_cast<DAL::Text>(
            PageOf().CreateConcreteFormField(Ref<FieldPtr>(*m_core, field), Ref<FieldPtr>(*m_core, widget)));
    }
    static std::string Appearance(const DAL::Text& text)
    {
        ADP::Stream_XObject_FormPtr normal = text.GetWidgetDictionary()->m_AP->m_N;
        return normal->Data;
    }

    DAL::Core::Ptr m_core;
};

TEST_F(TextFieldTest, ANewFieldOnAPage)
{
    Open(true);
    DAL::Page page = PageOf();
    EXPECT_EQ(CodeOf([&] { page.AddText(u"a.b", {0, 0, 100, 20}); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { page.AddText(u"other", {0, 0, 100, 20}); }), ERR_WRONG_PARAM);
    const DAL::Text::Ptr text = page.AddText(u"new", {10, 10, 110, 30});
    const FieldPtr field = text->GetFieldDictionary();
    EXPECT_EQ(field->m_FT, ADP::Dictionary_InteractiveForm_Field::FT_TX);
    EXPECT_EQ(field->m_F, 4u);
    EXPECT_EQ(field->m_Q->Value, 0);
    EXPECT_EQ(field->m_CorvAPTemplate, ADP::Dictionary_InteractiveForm_Field::AP_TEMPLATE_GRAY);
    EXPECT_TRUE(text->GetText().empty());
    ADP::Stream_XObject_FormPtr normal = field->m_AP->m_N;
    EXPECT_TRUE(normal.IsIndirect());
    EXPECT_EQ(normal->Data.rfind("0 0 100.000 20.000 re \nW n \n0.700 g \n", 0), 0u) << normal->Data;
    EXPECT_DOUBLE_EQ(normal->bBox->UpperRightX.GetAsDouble(), 100);
    // The generated stream names its fonts through the form's resources,
    // which hold "F1" now beside the document's own "Helv".
    ASSERT_FALSE(normal->resources.IsEmpty());
    EXPECT_TRUE(normal->resources->m_Font.Entries.count("F1"));
    EXPECT_TRUE(normal->resources->m_Font.Entries.count("Helv"));
    EXPECT_EQ(field->m_DA->Value, "/F1 0 Tf 0 0 0 rg");

    text->SetText(u"Zo\u00eb \u20ac");
    EXPECT_NE(Appearance(*text).find("(Zo\xeb \x80) Tj"), std::string::npos) << Appearance(*text);
    text->SetFlag(DAL::FormField::Password, true);
    EXPECT_NE(Appearance(*text).find("(*****) Tj"), std::string::npos) << Appearance(*text);
    text->SetFlag(DAL::FormField::Password, false);
    text->SetText(u"x");
    text->SetTextQuadding(DAL::FormField::QuaddingCentered);
    // "x" is 4 units wide at 8: centred in the 96 between the margins.
    EXPECT_NE(Appearance(*text).find("1 0 0 1 48.000 "), std::string::npos) << Appearance(*text);
    EXPECT_EQ(CodeOf([&] { text->GetFlag(DAL::FormField::Sort); }), ERR_WRONG_PARAM);

    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    ExpectQpdfClean(out, m_temp);
}

TEST_F(TextFieldTest, ValuesInTheDocumentOrPending)
{
    for (bool direct : {false, true}) {
        Open(direct);
        const DAL::Text::Ptr other = Wrap(10, 10);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->GetText(), u"old");
        other->SetText(u"new");
        EXPECT_EQ(other->GetText(), u"new");
        EXPECT_EQ(other->GetFieldDictionary()->m_VText->Value, direct ? u"new" : u"old") << direct;
        // The shared stored stream is never rewritten: a regenerated widget
        // gets its own, without the background /MK does not give.
        ADP::Stream_XObject_FormPtr stored = Ref<ADP::Stream_XObject_FormPtr>(*m_core, 11);
        EXPECT_EQ(stored->Data, "0 1 0 rg 0 0 40 20 re f");
        if (direct) {
            EXPECT_NE(other->GetWidgetDictionary()->m_AP->m_N.GetObjNum(), 11u);
            EXPECT_EQ(Appearance(*other).find(" g \n"), std::string::npos) << Appearance(*other);
            EXPECT_NE(Appearance(*other).find("1 0 0 RG"), std::string::npos) << Appearance(*other);
            EXPECT_NE(Appearance(*other).find("/Helv 10.000 Tf"), std::string::npos) << Appearance(*other);
        }

        // /MaxLen of the parent, cut between characters.
        const DAL::Text::Ptr kid = Wrap(12, 12);
        EXPECT_EQ(kid->GetMaxLength(), 5u);
        kid->SetText(u"abcd\U0001F600xyz");
        EXPECT_EQ(kid->GetText(), u"abcd\U0001F600");
        kid->SetText(u"abc\U0001F600xyz");
        EXPECT_EQ(kid->GetText(), u"abc\U0001F600x");

        std::string& out = NewFile();
        m_core->SaveTo(Over(out));
        ExpectQpdfClean(out, m_temp);
        auto saved = OpenCore(out);
        Util::U16String text;
        ADP::TextString::Decode(Follow(*saved, Raw(*saved, 10)->dictionary.Get("V"))->value, text);
        EXPECT_EQ(text, u"new") << direct;
        // Saved with an appearance that shows it, in both modes.
        const COS::ObjectPtr ap = Follow(*saved, Raw(*saved, 10)->dictionary.Get("AP"));
        ASSERT_TRUE(ap);
        const COS::ObjectPtr normal = Follow(*saved, ap->dictionary.Get("N"));
        ASSERT_TRUE(normal);
        EXPECT_NE(normal->value.find("(new) Tj"), std::string::npos) << direct;
        EXPECT_EQ(Raw(*saved, 11)->value, "0 1 0 rg 0 0 40 20 re f");
    }
}

TEST_F(TextFieldTest, RenderDrawsTheLookOfEachWidget)
{
    Open(false);
    DAL::Page page = PageOf();
    const DAL::Text::Ptr made = page.AddText(u"made", {0, 100, 40, 120});
    std::vector<std::uint8_t> buffer(40 * 20 * 3);
    const auto render = [&](const DAL::Text& text) {
        std::fill(buffer.begin(), buffer.end(), 0x55);
        DAL::Rendering::PixArray pixels(buffer.data(), 40, 20, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
        text.Render(DAL::FormField::AppearanceNormal, pixels, 0, 40, 0, 20, 0, DAL::Rendering::RenderingOptions());
    };
    const auto pixel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(19 - y) * 40 + static_cast<std::size_t>(x)) * 3;
        return std::vector<int>{buffer[at], buffer[at + 1], buffer[at + 2]};
    };
    // The library's own field: template gray 0.7 inside the frame.
    render(*made);
    const std::vector<int> gray = pixel(30, 3);
    EXPECT_TRUE(gray[0] == gray[1] && gray[1] == gray[2] && gray[0] > 150 && gray[0] < 210) << gray[0];
    // Another producer's unchanged field: its stored green appearance.
    const DAL::Text::Ptr other = Wrap(10, 10);
    render(*other);
    EXPECT_EQ(pixel(30, 3), (std::vector<int>{0, 255, 0}));
    // With a pending value: built from /MK, white background, red frame.
    other->SetText(u"x");
    render(*other);
    EXPECT_EQ(pixel(30, 3), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(pixel(0, 10)[0], 255);
    EXPECT_LE(pixel(0, 10)[1], 128);
}

} // namespace
