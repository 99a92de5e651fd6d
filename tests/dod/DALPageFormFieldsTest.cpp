// A page's form fields: pairs of terminal fields and the page's widgets
// (merged fields, a check box with widgets on two pages, a field below an
// unnamed node, a widget of no listed field, a signature field), the name
// check through unnamed nodes, and removals that empty field nodes, "Annots"
// and the form; each checked in the objects and a save checked by qpdf.

#include "DALCoreTestSupport.h"
#include "TypedTestSupport.h"

#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using DAL::FormField;
using TypedTest::CodeOf;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

namespace {

// Form 3 lists 10 (merged text), 11 (check box: widgets 12 and 13 on page
// 4, 14 on page 5), 15 "grp" > 16 (unnamed) > 17 (merged text "deep"),
// 19 (unnamed) > 21 (merged text "under"), 20 (signature). Widget 18 hangs
// below 22, which the form does not list.
std::string FormFile()
{
    const std::string widget = "/Type /Annot /Subtype /Widget /Rect [0 0 9 9] ";
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>");
    b.Object(3, "<< /Fields [10 0 R 11 0 R 15 0 R 19 0 R 20 0 R] /DR << >> >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 12 0 R 13 0 R 17 0 R 18 0 R 20 0 R 21 0 R] >>");
    b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [14 0 R] >>");
    b.Object(10, "<< " + widget + "/FT /Tx /T (name) >>");
    b.Object(11, "<< /FT /Btn /T (box) /Kids [12 0 R 13 0 R 14 0 R] >>");
    for (int n : {12, 13, 14})
        b.Object(n, "<< " + widget + "/Parent 11 0 R >>");
    b.Object(15, "<< /T (grp) /Kids [16 0 R] >>");
    b.Object(16, "<< /Parent 15 0 R /Kids [17 0 R] >>");
    b.Object(17, "<< " + widget + "/Parent 16 0 R /FT /Tx /T (deep) >>");
    b.Object(18, "<< " + widget + "/Parent 22 0 R >>");
    b.Object(19, "<< /Kids [21 0 R] >>");
    b.Object(20, "<< " + widget + "/FT /Sig /T (sig) >>");
    b.Object(21, "<< " + widget + "/Parent 19 0 R /FT /Tx /T (under) >>");
    b.Object(22, "<< /FT /Tx /T (lost) /Kids [18 0 R] >>");
    b.ClassicXRef("/Size 23 /Root 1 0 R");
    return b.data;
}

// One page, one merged field 10, the form given.
std::string OneFieldFile(const std::string& form)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R " + form + " >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Fields [10 0 R] /DR << >> >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /FT /Tx /T (only) >>");
    b.ClassicXRef("/Size 11 /Root 1 0 R");
    return b.data;
}

class PageFormFieldsTest : public DALCoreTest {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        m_core = OpenCore(FormFile());
    }
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }
    DAL::Page PageOf(unsigned n) { return DAL::Page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, n)); }
    FieldPtr F(unsigned n) { return Ref<FieldPtr>(*m_core, n); }
    // The numbers of an array entry of object n ("none" without it).
    std::string Numbers(unsigned n, const char* key)
    {
        const COS::ObjectPtr array = Follow(*m_core, Raw(*m_core, n)->dictionary.Get(key));
        if (!array)
            return "none";
        std::string out;
        for (std::size_t i = 0; i < array->array.Size(); ++i)
            out += (out.empty() ? "" : " ") + std::to_string(array->array[i]->objNum);
        return out;
    }
    static std::string Pairs(const DAL::Page& page)
    {
        std::vector<DAL::Page::FieldWidgetPair> pairs;
        page.EnumTerminalFormFields(pairs);
        std::string out;
        for (const auto& p : pairs)
            out += (out.empty() ? "" : " ") + std::to_string(p.field.GetObjNum()) + "/" +
                   std::to_string(p.widget.GetObjNum());
        return out;
    }
    bool Exists(unsigned n) { return DAL::IsObjectOfDocument(m_core->TypedDocument, F(n)); }

    DAL::Core::Ptr m_core;
};

TEST_F(PageFormFieldsTest, PairsOfTheFormAndThePagesWidgets)
{
    DAL::Page page = PageOf(4);
    EXPECT_EQ(page.GetNumberOfFormFields(), 7u);
    EXPECT_EQ(Pairs(page), "10/10 11/12 11/13 17/17 21/21 20/20");
    EXPECT_EQ(Pairs(PageOf(5)), "11/14");

    const FormField::Ptr box = page.GetFormField(1);
    EXPECT_EQ(box->GetFieldType(), FormField::TypeCheckBox);
    EXPECT_EQ(box->GetWidgetDictionary().GetObjNum(), 12u);
    EXPECT_EQ(page.GetFormField(3)->GetFieldType(), FormField::TypeText);
    EXPECT_EQ(CodeOf([&] { page.GetFormField(5); }), ERR_PDF_UNSUPPORTED_FEATURE);
    EXPECT_EQ(CodeOf([&] { page.GetFormField(6); }), ERR_OUT_OF_RANGE); // the unlisted widget makes the difference
    // The signature field is left out; the others stay listed.
    const std::vector<FormField::Ptr> fields = page.EnumerateFormFields();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_TRUE(*fields[1] == *page.GetFormField(1));
    EXPECT_FALSE(*fields[1] == *fields[2]);
    EXPECT_EQ(CodeOf([&] { page.CreateConcreteFormField(FieldPtr(), F(10)); }), ERR_WRONG_PARAM);

    // The name check looks through unnamed nodes, not below named ones.
    const struct {
        const char16_t* name;
        bool exists;
    } names[] = {{u"name", true},  {u"box", true},   {u"grp", true},  {u"under", true},
                 {u"deep", false}, {u"lost", false}, {u"Name", false}};
    for (const auto& n : names)
        EXPECT_EQ(page.NameExists(n.name), n.exists) << static_cast<int>(n.name[0]);
    EXPECT_TRUE(DAL::Page::NameExists(F(16), u"deep"));

    // Without a form.
    m_core = OpenCore(OneFieldFile(""));
    DAL::Page bare = PageOf(4);
    EXPECT_EQ(bare.GetNumberOfFormFields(), 0u);
    EXPECT_TRUE(bare.EnumerateFormFields().empty());
    EXPECT_FALSE(bare.NameExists(u"only"));
    EXPECT_EQ(CodeOf([&] { bare.GetFormField(0); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { bare.RemoveFormField(0u); }), ERR_OUT_OF_RANGE);
}

TEST_F(PageFormFieldsTest, RemovalsEmptyNodesAnnotsAndTheForm)
{
    const struct {
        const char* what;
        void (*remove)(DAL::Page&, DAL::Core&);
        const char* annots;
        const char* fields;
        const char* boxKids;
        std::vector<unsigned> gone;
    } cases[] = {
        {"a merged field",
         [](DAL::Page& p, DAL::Core&) { p.RemoveFormField(0u); },
         "12 13 17 18 20 21",
         "11 15 19 20",
         "12 13 14",
         {10}},
        {"one widget of three",
         [](DAL::Page& p, DAL::Core&) { p.RemoveFormField(p.GetFormField(1)); },
         "10 13 17 18 20 21",
         "10 11 15 19 20",
         "13 14",
         {12}},
        {"a field whose nodes empty",
         [](DAL::Page& p, DAL::Core&) { p.RemoveFormField(3u); },
         "10 12 13 18 20 21",
         "10 11 19 20",
         "12 13 14",
         {17, 16, 15}},
    };
    for (const auto& c : cases) {
        m_core = OpenCore(FormFile());
        DAL::Page page = PageOf(4);
        c.remove(page, *m_core);
        EXPECT_EQ(Numbers(4, "Annots"), c.annots) << c.what;
        EXPECT_EQ(Numbers(3, "Fields"), c.fields) << c.what;
        EXPECT_EQ(Numbers(11, "Kids"), c.boxKids) << c.what;
        for (unsigned n : c.gone)
            EXPECT_FALSE(Exists(n)) << c.what << " " << n;
        std::string& out = NewFile();
        m_core->SaveTo(Over(out));
        ExpectQpdfClean(out, m_temp);
    }

    // A widget of another page changes nothing.
    m_core = OpenCore(FormFile());
    DAL::Page page = PageOf(4);
    EXPECT_EQ(CodeOf([&] { page.RemoveFormField(F(11), F(14)); }), ERR_INCONSISTENCY);
    EXPECT_EQ(Numbers(11, "Kids"), "12 13 14");
    EXPECT_EQ(CodeOf([&] { page.RemoveFormField(FormField::Ptr()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { PageOf(5).RemoveFormField(7u); }), ERR_OUT_OF_RANGE);

    // The only field of the document takes "Annots" and the form with it.
    m_core = OpenCore(OneFieldFile("/AcroForm 3 0 R"));
    PageOf(4).RemoveFormField(0u);
    EXPECT_FALSE(Raw(*m_core, 4)->dictionary.Get("Annots"));
    EXPECT_FALSE(Raw(*m_core, 1)->dictionary.Get("AcroForm"));
    EXPECT_FALSE(Exists(10));
    EXPECT_FALSE(DAL::IsObjectOfDocument(m_core->TypedDocument, Ref<ADP::Dictionary_InteractiveFormPtr>(*m_core, 3)));
    EXPECT_EQ(CodeOf([&] { PageOf(4).RemoveFormField(0u); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { PageOf(4).GetFormField(0u); }), ERR_OBJECT_NOT_FOUND);
    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    ExpectQpdfClean(out, m_temp);
}

// A field dictionary of a type no reader knows (/FT /Xyz, at the top and
// below a named node, and a widget kid of that type) is left out of the
// page's pairs; the other fields stay listed, named, removable, and a new
// field can be added beside it. The unread dictionaries are saved as read.
TEST_F(PageFormFieldsTest, AFieldOfUnknownTypeIsLeftOutAndTheOthersStay)
{
    const std::string widget = "/Type /Annot /Subtype /Widget /Rect [0 0 9 9] ";
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Fields [10 0 R 11 0 R 15 0 R 18 0 R 14 0 R] /DR << >> >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 11 0 R 16 0 R 17 0 R 19 0 R 14 0 R] >>");
    b.Object(10, "<< " + widget + "/FT /Tx /T (first) >>");
    b.Object(11, "<< " + widget + "/FT /Xyz /T (odd) >>");
    b.Object(14, "<< " + widget + "/FT /Tx /T (last) >>");
    b.Object(15, "<< /T (grp) /Kids [16 0 R 17 0 R] >>");
    b.Object(16, "<< " + widget + "/Parent 15 0 R /FT /Foo /T (bad) >>");
    b.Object(17, "<< " + widget + "/Parent 15 0 R /FT /Tx /T (good) >>");
    b.Object(18, "<< /FT /Tx /T (two) /Kids [19 0 R 20 0 R] >>");
    b.Object(19, "<< " + widget + "/Parent 18 0 R >>");
    b.Object(20, "<< " + widget + "/Parent 18 0 R /FT /Bogus >>");
    b.ClassicXRef("/Size 21 /Root 1 0 R");
    m_core = OpenCore(b.data);

    DAL::Page page = PageOf(4);
    EXPECT_EQ(Pairs(page), "10/10 17/17 18/19 14/14");
    const std::vector<FormField::Ptr> fields = page.EnumerateFormFields();
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[3]->GetFieldType(), FormField::TypeText);
    EXPECT_EQ(page.GetFormField(1)->GetWidgetDictionary().GetObjNum(), 17u);
    EXPECT_TRUE(page.NameExists(u"first"));
    EXPECT_TRUE(page.NameExists(u"last"));
    EXPECT_FALSE(page.NameExists(u"odd")); // its name cannot be read either

    page.AddText(u"added", DAL::RectangleDoubles{20, 20, 80, 40});
    page.RemoveFormField(0u);
    EXPECT_EQ(Pairs(page).substr(0, 12), "17/17 18/19 ");
    EXPECT_EQ(page.EnumerateFormFields().size(), 4u);
    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    ExpectQpdfClean(out, m_temp);
    for (const char* kept : {"/FT /Xyz", "/FT /Foo", "/FT /Bogus"})
        EXPECT_NE(out.find(kept), std::string::npos) << kept;
}

} // namespace
