// The document's interactive form and the two parts of field dictionaries:
// the form made on the first field, its default fonts added without
// touching fonts the document has, the kinds of field dictionaries, the
// terminal fields of a form (merged fields, widget kids, field groups,
// damaged trees), and moving the widget part from one dictionary to
// another; each change read back from a saved file.

#include "DALCoreTestSupport.h"
#include "TypedTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/DAL/AcroForm.h"

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using TypedTest::CodeOf;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

namespace {

// 10: text field merged with its widget. 11: radio group with widgets
// 12, 13, 14. 15: unnamed node with terminal kids 16 (merged) and 17
// (field with widget 18). 19: widget of 11 with a "T" of its own besides
// widget-only siblings. 20: a field whose widget part goes elsewhere.
// 24: a radio group whose widgets 25 and 26 repeat its /FT, as LibreOffice
// writes them; 28: a field whose kid 29 gives another /FT of its own; 30
// to 32: the caller's.
std::string FormFile(const std::string& acroForm, const std::string& extra = std::string(),
                     const std::string& extra31 = "null", const std::string& extra32 = "null")
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R " + acroForm + " >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 12 0 R 13 0 R 14 0 R] >>");
    b.Object(5, "<< /Type /Font /Subtype /TrueType /BaseFont /Embedded /FontDescriptor 6 0 R >>");
    b.Object(6, "<< /Type /FontDescriptor /FontName /Embedded /Flags 32 /FontFile2 7 0 R >>");
    b.Stream(7, "", "not a real font program");
    b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 50 10] /P 4 0 R /Private 1 >>");
    b.Object(11, "<< /FT /Btn /Ff 49152 /T (pick) /Kids [12 0 R 13 0 R 14 0 R] >>");
    for (int n : {12, 13, 14})
        b.Object(n, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [0 0 9 9] >>");
    b.Object(15, "<< /Kids [16 0 R 17 0 R] >>");
    b.Object(16, "<< /Type /Annot /Subtype /Widget /Parent 15 0 R /FT /Tx /T (a) /Rect [0 0 9 9] >>");
    b.Object(17, "<< /Parent 15 0 R /FT /Tx /T (b) /Kids [18 0 R] >>");
    b.Object(18, "<< /Type /Annot /Subtype /Widget /Parent 17 0 R /Rect [0 0 9 9] >>");
    b.Object(19, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /T (odd) /Rect [0 0 9 9] >>");
    b.Object(20, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (box) /Rect [1 2 3 4] /F 4 /AS /Off /MK << /CA (4) >> "
                 "/AA << >> /Border [0 0 1] /Private 2 >>");
    b.Object(21, "<< /Parent 20 0 R /Private 3 >>");
    b.Object(22, "<< /FT /Btn /T (own) /Kids [23 0 R] >>");
    b.Object(23, "<< /Type /Annot /Subtype /Widget /Parent 22 0 R /DA (/ZaDb 0 Tf 0 g) /Q 1 /Rect [0 0 9 9] >>");
    b.Object(24, "<< /FT /Btn /Ff 49152 /T (size) /V /Off /Kids [25 0 R 26 0 R] >>");
    for (int n : {25, 26})
        b.Object(n, "<< /Type /Annot /Subtype /Widget /Parent 24 0 R /FT /Btn /Rect [0 0 9 9] /F 4 >>");
    b.Object(28, "<< /FT /Btn /T (mixed) /Kids [29 0 R] >>");
    b.Object(29, "<< /Type /Annot /Subtype /Widget /Parent 28 0 R /FT /Tx /Rect [0 0 9 9] >>");
    b.Object(30, extra.empty() ? "null" : extra);
    b.Object(31, extra31);
    b.Object(32, extra32);
    b.ClassicXRef("/Size 33 /Root 1 0 R");
    return b.data;
}

class AcroFormTest : public DALCoreTest {
protected:
    void TearDown() override
    {
        m_saved.reset();
        DALCoreTest::TearDown();
    }
    // The saved file's object n.
    COS::ObjectPtr SavedObject(DAL::Core& core, unsigned n)
    {
        std::string& out = NewFile();
        core.SaveTo(Over(out));
        ExpectQpdfClean(out, m_temp);
        m_saved = OpenCore(out);
        return Raw(*m_saved, n);
    }
    COS::ObjectPtr SavedForm(DAL::Core& core)
    {
        const COS::ObjectPtr catalog = SavedObject(core, 1);
        return Follow(*m_saved, catalog->dictionary.Get("AcroForm"));
    }
    DAL::Core::Ptr m_saved;
};

std::string NameOf(const COS::ConstObjectPtr& o)
{
    return o && o->type == COS::OBJ_NAME ? o->value : std::string("?");
}

TEST_F(AcroFormTest, TheFirstFieldMakesAnIndirectForm)
{
    auto core = OpenCore(FormFile(""));
    DAL::TerminalFormFields none;
    core->EnumTerminalFormFields(none);
    EXPECT_TRUE(none.empty());

    core->AddFieldToAcroForm(Ref<FieldPtr>(*core, 10));
    const COS::ObjectPtr catalog = SavedObject(*core, 1);
    const COS::ConstObjectPtr reference = catalog->dictionary.Get("AcroForm");
    ASSERT_TRUE(reference && reference->type == COS::OBJ_REFERENCE);
    const COS::ObjectPtr form = Follow(*m_saved, catalog->dictionary.Get("AcroForm"));
    const COS::ConstObjectPtr fields = form->dictionary.Get("Fields");
    ASSERT_TRUE(fields && fields->type == COS::OBJ_ARRAY);
    ASSERT_EQ(fields->array.Size(), 1u);
    EXPECT_EQ(fields->array[0]->objNum, 10u);
}

TEST_F(AcroFormTest, InitAddsDefaultFontsAndKeepsTheDocumentsOwn)
{
    const struct {
        const char* form;
        bool keepsF1; // "F1" is the document's TrueType font 5
    } cases[] = {
        {"", false},
        {"/AcroForm << /Fields [] >>", false},
        {"/AcroForm 30 0 R", false},
        {"/AcroForm << /Fields [] /DR << /Font << /F1 5 0 R /Helv 5 0 R >> >> /DA (/Helv 0 Tf) >>", true},
        {"/AcroForm << /Fields [] /DR << /Font << /F1 null >> >> >>", false},
    };
    for (const auto& c : cases) {
        auto core = OpenCore(FormFile(c.form, "<< /Fields [10 0 R] /NeedAppearances false >>"));
        core->InitAcroForm();
        const COS::ObjectPtr form = SavedForm(*core);
        ASSERT_TRUE(form) << c.form;
        const COS::ConstObjectPtr need = form->dictionary.Get("NeedAppearances");
        EXPECT_TRUE(need && need->type == COS::OBJ_BOOLEAN && need->ToBoolean()) << c.form;
        const COS::ObjectPtr dr = Follow(*m_saved, form->dictionary.Get("DR"));
        ASSERT_TRUE(dr) << c.form;
        const COS::ObjectPtr fonts = Follow(*m_saved, dr->dictionary.Get("Font"));
        ASSERT_TRUE(fonts) << c.form;
        const COS::ObjectPtr zadb = Follow(*m_saved, fonts->dictionary.Get("ZaDb"));
        ASSERT_TRUE(zadb) << c.form;
        EXPECT_EQ(NameOf(zadb->dictionary.Get("BaseFont")), "ZapfDingbats");
        EXPECT_EQ(NameOf(zadb->dictionary.Get("Subtype")), "Type1");
        const COS::ObjectPtr f1 = Follow(*m_saved, fonts->dictionary.Get("F1"));
        ASSERT_TRUE(f1) << c.form;
        if (c.keepsF1) {
            EXPECT_EQ(NameOf(f1->dictionary.Get("Subtype")), "TrueType");
            EXPECT_EQ(NameOf(f1->dictionary.Get("BaseFont")), "Embedded");
            EXPECT_TRUE(fonts->dictionary.Get("Helv"));
            EXPECT_TRUE(form->dictionary.Get("DA"));
        } else {
            EXPECT_EQ(NameOf(f1->dictionary.Get("BaseFont")), "Helvetica") << c.form;
            EXPECT_EQ(NameOf(f1->dictionary.Get("Encoding")), "WinAnsiEncoding") << c.form;
            EXPECT_EQ(NameOf(f1->dictionary.Get("Name")), "F1") << c.form;
        }
    }
}

TEST_F(AcroFormTest, KindsOfFieldDictionaries)
{
    auto core = OpenCore(FormFile("/AcroForm << /Fields [10 0 R 11 0 R 15 0 R] >>"));
    const struct {
        unsigned n;
        DAL::FormFieldDicType kind;
        bool entriesMissing;
    } cases[] = {
        {10, DAL::FFDT_MERGED, false},
        {11, DAL::FFDT_FIELD, false},
        {12, DAL::FFDT_WIDGET, true},
        {15, DAL::FFDT_FIELD, true},
        {16, DAL::FFDT_MERGED, false},
        {18, DAL::FFDT_WIDGET, true},
        // Field entries, but the parent's other kids are pure widgets.
        {19, DAL::FFDT_WIDGET, false},
        {21, DAL::FFDT_FIELD, true},
        // The only kid, unnamed, with a /DA and /Q of its own: a widget.
        {22, DAL::FFDT_FIELD, false},
        {23, DAL::FFDT_WIDGET, false},
        // Unnamed kids that repeat the parent's /FT are its widgets; one of
        // another type stands for itself.
        {24, DAL::FFDT_FIELD, false},
        {25, DAL::FFDT_WIDGET, false},
        {26, DAL::FFDT_WIDGET, false},
        {29, DAL::FFDT_MERGED, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DAL::GetFormFieldDicType(Ref<FieldPtr>(*core, c.n)), c.kind) << c.n;
        EXPECT_EQ(DAL::FormFieldEntriesMissing(Ref<FieldPtr>(*core, c.n)), c.entriesMissing) << c.n;
    }
    EXPECT_EQ(CodeOf([] { DAL::FormFieldEntriesMissing(FieldPtr()); }), ERR_WRONG_PARAM);
}

TEST_F(AcroFormTest, TerminalFieldsOfTheForm)
{
    const auto list = [&](const std::string& fields, const std::string& extra = "null",
                          const std::string& extra31 = "null", const std::string& extra32 = "null") {
        auto core = OpenCore(FormFile("/AcroForm << /Fields [" + fields + "] >>", extra, extra31, extra32));
        DAL::TerminalFormFields terminal;
        std::string out;
        std::size_t skipped = 0;
        const ErrorCode code = CodeOf([&] { skipped = core->EnumTerminalFormFields(terminal); });
        for (const auto& pair : terminal)
            out += std::to_string(pair.first.GetObjNum()) + (pair.second == DAL::FFDT_MERGED ? "m " : "f ");
        if (skipped)
            out += "skipped " + std::to_string(skipped);
        return code == ERR_SUCCESS ? out : out + "error " + std::to_string(code);
    };
    EXPECT_EQ(list("10 0 R 11 0 R 15 0 R"), "10m 11f 16m 17f ");
    EXPECT_EQ(list(""), "");
    EXPECT_EQ(list("24 0 R 28 0 R"), "24f 29m ");
    // A widget listed beside its field stands for that field, listed once,
    // wherever the field's own entry is.
    EXPECT_EQ(list("10 0 R 12 0 R"), "10m 11f ");
    EXPECT_EQ(list("12 0 R 11 0 R 13 0 R 10 0 R"), "11f 10m ");
    // A widget whose parent has no kids (or does not list it) is a field of
    // its own under that parent; the parent without kids or widget is
    // damage and left out alone.
    EXPECT_EQ(list("30 0 R 31 0 R 32 0 R 10 0 R", "<< /FT /Btn /Ff 49152 /T (nokids) >>",
                   "<< /Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [0 0 9 9] >>",
                   "<< /Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [9 0 18 9] >>"),
              "31m 32m 10m skipped 1");
    // A field without kids, mixed kids behind a widget, and a node that is
    // its own kid or descendant: damage of that entry alone; the fields of
    // the other entries stay listed.
    EXPECT_EQ(list("10 0 R 30 0 R 11 0 R", "<< /T (empty) >>"), "10m 11f skipped 1");
    EXPECT_EQ(list("30 0 R 10 0 R", "<< /T (mixed) /Kids [12 0 R 16 0 R] >>"), "10m skipped 1");
    EXPECT_EQ(list("30 0 R", "<< /T (self) /Kids [30 0 R] >>"), "skipped 1");
    EXPECT_EQ(list("30 0 R 15 0 R", "<< /T (loop) /Kids [15 0 R 30 0 R] >>"), "16m 17f skipped 1");
    // A widget at the top without any field type above it is damage too.
    EXPECT_EQ(list("30 0 R 31 0 R 10 0 R", "<< /T (untyped) >>",
                   "<< /Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [0 0 9 9] >>"),
              "10m skipped 2");
}

TEST_F(AcroFormTest, WidgetEntriesMoveAndFieldEntriesGo)
{
    auto core = OpenCore(FormFile(""));
    FieldPtr source = Ref<FieldPtr>(*core, 20);
    FieldPtr target = Ref<FieldPtr>(*core, 21);
    DAL::CopyWidgetEntries(source, target);
    DAL::EraseWidgetEntries(source);
    DAL::EraseFieldEntries(target);
    std::string& out = NewFile();
    core->SaveTo(Over(out));
    ExpectQpdfClean(out, m_temp);
    auto saved = OpenCore(out);

    const COS::ObjectPtr field = Raw(*saved, 20);
    for (const char* gone : {"Type", "Subtype", "Rect", "F", "AS", "MK"})
        EXPECT_FALSE(field->dictionary.Get(gone)) << gone;
    for (const char* kept : {"FT", "T", "AA", "Private"})
        EXPECT_TRUE(field->dictionary.Get(kept)) << kept;

    const COS::ObjectPtr widget = Raw(*saved, 21);
    EXPECT_EQ(NameOf(widget->dictionary.Get("Subtype")), "Widget");
    EXPECT_EQ(NameOf(widget->dictionary.Get("AS")), "Off");
    const COS::ConstObjectPtr rect = widget->dictionary.Get("Rect");
    ASSERT_TRUE(rect && rect->type == COS::OBJ_ARRAY && rect->array.Size() == 4);
    EXPECT_TRUE(widget->dictionary.Get("MK"));
    EXPECT_TRUE(widget->dictionary.Get("Parent"));
    EXPECT_TRUE(widget->dictionary.Get("Private"));
    EXPECT_FALSE(widget->dictionary.Get("FT"));
    EXPECT_FALSE(widget->dictionary.Get("T"));
    EXPECT_TRUE(DAL::FormFieldEntriesMissing(Ref<FieldPtr>(*saved, 21)));
    EXPECT_EQ(DAL::GetFormFieldDicType(Ref<FieldPtr>(*saved, 21)), DAL::FFDT_WIDGET);
}

} // namespace
