// The normal appearance of a text field, a combo box and a list box built
// for a reader that draws the widget (GenerateNormalAppearance): the content
// RegenerateAP would store, with the resources it names, and nothing of the
// document changed; kinds that generate none here say so.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

namespace {

// Page 4 with another producer's fields, each with an empty normal
// appearance: 10 a centred text field, 12 a combo box showing an option's
// display text, 14 a list box, 16 a push button. The form's resources have
// "Helv" only.
std::string FieldFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 12 0 R 14 0 R 16 0 R] /DA (/Helv 0 Tf "
                "0 g) /DR << /Font << /Helv 20 0 R >> >> /NeedAppearances true >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [10 0 R 12 0 R 14 0 R 16 0 R] >>");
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
    b.Object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.ClassicXRef("/Size 21 /Root 1 0 R");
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
        const char* shown; // a string the content shows
    } cases[] = {{10, "(typed words) Tj"}, {12, "(green) Tj"}, {14, "(banana) Tj"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Open();
        const DAL::FormField::Ptr field = Field(c.field);
        ASSERT_TRUE(field);
        std::string content;
        ADP::Dictionary_ResourcePtr resources;
        ASSERT_TRUE(field->GenerateNormalAppearance(content, resources));
        EXPECT_NE(content.find(c.shown), std::string::npos) << content;
        // The form's "Helv" and, as the form lacks it, "F1" in Helvetica.
        ASSERT_FALSE(resources.IsEmpty());
        EXPECT_EQ(resources->m_Font.Entries.count("Helv"), 1u);
        EXPECT_EQ(resources->m_Font.Entries.count("F1"), 1u);
        // Nothing of the document changed: its stream, its form's fonts.
        EXPECT_FALSE(m_core->IsModified());
        EXPECT_EQ(Stored(*field), "/Tx BMC EMC");
        const ADP::Dictionary_ResourcePtr form = m_core->Catalog->m_AcroForm->m_DR;
        EXPECT_EQ(form->m_Font.Entries.count("F1"), 0u);
        // What RegenerateAP then stores is the same content.
        field->RegenerateAP();
        EXPECT_EQ(Stored(*field), content);
    }
}

TEST_F(GeneratedAppearanceTest, APushButtonGeneratesNone)
{
    const DAL::FormField::Ptr button = Field(16);
    ASSERT_TRUE(button);
    std::string content = "kept";
    ADP::Dictionary_ResourcePtr resources;
    EXPECT_FALSE(button->GenerateNormalAppearance(content, resources));
    EXPECT_EQ(content, "kept");
    EXPECT_FALSE(m_core->IsModified());
}

} // namespace
