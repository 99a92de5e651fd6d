// The form-field base over field dictionaries written here: the type of a
// field from inherited /FT and /Ff, damaged /Parent chains, full names,
// field and widget flags, option lists, the split of field and widget that
// Validate checks, equality by identity, and edits read back after a save.

#include "DALCoreTestSupport.h"
#include "TypedTestSupport.h"

#include "DOD/DAL/FormField.h"

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using DAL::FormField;
using TypedTest::CodeOf;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;
using Field = ADP::Dictionary_InteractiveForm_Field;

namespace {

// The tests address these dictionaries by object number through F(n). Objects 22 to 27, 30 to 34
// and 40 to 43 hang from neither /Fields nor the page, so they can be damaged or incomplete
// without touching the form proper.
std::string FieldFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 20 0 R] /DR << /Font << /F1 44 0 R >> >> "
                ">> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [11 0 R 21 0 R] >>");
    // A group that gives its kids type, flags, quadding and a name part.
    b.Object(10, "<< /FT /Ch /Ff 131072 /T (group) /Q 1 /Kids [11 0 R 12 0 R] >>");
    // Field and widget in one dictionary, with its own /T but neither /FT nor /Ff, so both must
    // come from 10. The /F 4 is the Print flag, which later edits have to keep.
    b.Object(11, "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /T (combo) /Rect [0 0 50 10] /F 4 >>");
    // A level without /T and /Ff: it adds no part to a full name and passes the flags of 10 down
    // to 13.
    b.Object(12, "<< /Parent 10 0 R /Kids [13 0 R] >>");
    // 131074 is 131072 (combo) plus 2 (required). The own /Ff replaces the inherited one as a
    // whole, so it has to repeat the combo bit for 13 to stay a combo box.
    b.Object(13, "<< /Parent 12 0 R /T (deep) /Ff 131074 /V (x) >>");
    // 98304 is 65536 (push button) plus 32768 (radio button). With both bits set the push button
    // is expected to win.
    b.Object(20, "<< /FT /Btn /Ff 98304 /T (both) /Kids [21 0 R] >>");
    b.Object(21, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [0 0 9 9] >>");
    b.Object(22, "<< /FT /Btn /Ff 32768 >>");
    b.Object(23, "<< /FT /Btn >>");
    b.Object(24, "<< /FT /Tx >>");
    b.Object(25, "<< /FT /Ch >>");
    b.Object(26, "<< /FT /Sig >>");
    b.Object(27, "<< /T (no type) >>");
    // 30 and 31 name each other as parent, and 32 names itself, so a walk up /Parent needs its own
    // way to stop.
    b.Object(30, "<< /Parent 31 0 R >>");
    b.Object(31, "<< /Parent 30 0 R >>");
    b.Object(32, "<< /Parent 32 0 R /FT /Tx >>");
    b.Object(33, "<< /FT /Tx /T (split) /Kids [34 0 R] >>");
    b.Object(34, "<< /Type /Annot /Subtype /Widget /Parent 33 0 R /Rect [5 5 9 9] >>");
    b.Object(40, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (da) /DA (/Helv 12 Tf .5 g 100 Tz) /Rect [0 0 9 9] >>");
    b.Object(41, "<< /FT /Tx /T (parent) /DA (0 g /Cour 8 Tf) /Kids [42 0 R] >>");
    b.Object(42, "<< /Type /Annot /Subtype /Widget /Parent 41 0 R /T (kid) /Rect [0 0 9 9] >>");
    // No /DA here, none in a parent and none in the AcroForm dictionary. That leaves only the /DR
    // font F1 to make a default from.
    b.Object(43, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (none) /Rect [0 0 9 9] >>");
    b.Object(44, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.ClassicXRef("/Size 45 /Root 1 0 R");
    return b.data;
}

// Each test gets a new fixture object and so a freshly opened core. Edits such as a new /DA in one
// test are not seen by the next.
class FormFieldTest : public DALCoreTest {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        m_core = OpenCore(FieldFile());
    }
    void TearDown() override
    {
        // The core is released before the base fixture is torn down, the reverse of the order in
        // SetUp.
        m_core.reset();
        DALCoreTest::TearDown();
    }
    FieldPtr F(unsigned n) { return Ref<FieldPtr>(*m_core, n); }
    ADP::Dictionary_PagePtr PageRef() { return Ref<ADP::Dictionary_PagePtr>(*m_core, 4); }
    // The type is read from the field part, not the widget, and before the constructor runs, so a
    // field of no usable type throws here first. Passing the same number twice stands for a field
    // merged with its widget.
    std::shared_ptr<FormField> Make(unsigned field, unsigned widget)
    {
        return std::make_shared<FormField>(FormField::GetFieldType(F(field)), m_core, PageRef(), F(field), F(widget));
    }
    // Reaches the protected members.
    struct Open : FormField {
        using FormField::GetFieldFlagInternal;
        using FormField::GetNameInternal;
        using FormField::SetFieldFlagInternal;
        using FormField::SetPartialNameInternal;
        using FormField::SetWidgetFlagInternal;
    };
    static Open& Inner(FormField& f) { return static_cast<Open&>(f); }

    DAL::Core::Ptr m_core;
};

TEST_F(FormFieldTest, TypesComeFromInheritedEntries)
{
    // The type is an int so that error rows can hold a plain 0, which is not compared. Object 32
    // has /FT itself and still counts as damaged, because its parent chain loops.
    const struct {
        unsigned n;
        int type; // or the error
        ErrorCode error;
    } cases[] = {
        {11, FormField::TypeComboBox, ERR_SUCCESS},
        {13, FormField::TypeComboBox, ERR_SUCCESS},
        {21, FormField::TypePushButton, ERR_SUCCESS},
        {22, FormField::TypeRadioButton, ERR_SUCCESS},
        {23, FormField::TypeCheckBox, ERR_SUCCESS},
        {24, FormField::TypeText, ERR_SUCCESS},
        {25, FormField::TypeListBox, ERR_SUCCESS},
        {26, 0, ERR_PDF_UNSUPPORTED_FEATURE},
        {27, 0, ERR_PDF_STRUCTURE},
        {30, 0, ERR_PDF_STRUCTURE},
        {32, 0, ERR_PDF_STRUCTURE},
    };
    for (const auto& c : cases) {
        // A call that throws assigns nothing, so the variable starts from a valid type and is
        // compared only in rows that expect success.
        FormField::Type type = FormField::TypePushButton;
        EXPECT_EQ(CodeOf([&] { type = FormField::GetFieldType(F(c.n)); }), c.error) << c.n;
        if (c.error == ERR_SUCCESS) {
            EXPECT_EQ(type, c.type) << c.n;
        }
    }
    EXPECT_EQ(CodeOf([] { FormField::GetFieldType(FieldPtr()); }), ERR_WRONG_PARAM);
    // A loop with no type anywhere ends as damage, not a hang.
    EXPECT_EQ(CodeOf([&] { FormField::GetContainerForFlags(F(30)); }), ERR_PDF_STRUCTURE);
    // Object 13 has its own /V and is therefore its own container. No level from 13 up to 10 has
    // /DV, which gives an empty pointer and not an error.
    EXPECT_TRUE(FormField::GetContainerForValue(F(13)).GetRef() == F(13).GetRef());
    EXPECT_TRUE(FormField::GetContainerForDefValue(F(13)).IsEmpty());
    EXPECT_EQ(FormField::GetInheritedFlags(F(12)), 131072u);
}

TEST_F(FormFieldTest, NamesFlagsAndQuaddingOfAFieldInAGroup)
{
    auto combo = Make(11, 11);
    // The name is joined from the top of the chain down with periods: (group) of 10, then (combo)
    // of 11.
    EXPECT_EQ(Inner(*combo).GetNameInternal(), u"group.combo");
    EXPECT_EQ(combo->GetTextQuadding(), FormField::QuaddingCentered);
    // The chain here is 13, 12, 10. Object 12 has no /T and leaves no empty part, so the result is
    // "group.deep" with a single period.
    EXPECT_EQ(
        Inner(*std::make_shared<FormField>(FormField::TypeComboBox, m_core, PageRef(), F(13), F(11))).GetNameInternal(),
        u"group.deep");
    // The period separates the parts of a full name, so a partial name holding one would read as
    // two levels.
    EXPECT_EQ(CodeOf([&] { Inner(*combo).SetPartialNameInternal(u"a.b"); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { Inner(*combo).SetPartialNameInternal(u""); }), ERR_WRONG_PARAM);
    // 8 and 64 are single bits, 1 << 3 and 1 << 6. Being a power of two is not enough for a flag
    // to be accepted.
    EXPECT_EQ(CodeOf([&] { Inner(*combo).GetFieldFlagInternal(static_cast<Field::Ff>(8)); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { Inner(*combo).SetWidgetFlagInternal(static_cast<Field::F>(64), true); }), ERR_WRONG_PARAM);

    // Setting an inherited flag's neighbour copies the inherited flags.
    EXPECT_TRUE(Inner(*combo).GetFieldFlagInternal(Field::FF_COMBO));
    // Object 11 has no /Ff yet. Writing just 1 there would hide the 131072 of object 10 and turn
    // the combo box into a list box, so the expected value is 131072 + 1 = 131073.
    Inner(*combo).SetFieldFlagInternal(Field::FF_READ_ONLY, true);
    Inner(*combo).SetWidgetFlagInternal(Field::F_HIDDEN, true);
    Inner(*combo).SetPartialNameInternal(u"new name");
    // 7 is beyond the known quaddings and is not refused: the file read back below holds 2, the
    // highest one.
    combo->SetTextQuadding(static_cast<FormField::TextQuadding>(7));
    combo->SetCaption(u"Caption");
    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    ExpectQpdfClean(out, m_temp);
    auto saved = OpenCore(out);
    const COS::ObjectPtr widget = Raw(*saved, 11);
    // These values are read from the dictionary of 11 alone, without inheritance, so they prove
    // that the edits landed in the field itself. /F is the old 4 plus 2 for hidden.
    EXPECT_EQ(widget->dictionary.Get("Ff")->ToInt(), 131073);
    EXPECT_EQ(widget->dictionary.Get("F")->ToInt(), 6);
    EXPECT_EQ(widget->dictionary.Get("Q")->ToInt(), 2);
    EXPECT_TRUE(widget->dictionary.Get("TU"));
    EXPECT_FALSE(Raw(*saved, 10)->dictionary.Get("TU"));
}

TEST_F(FormFieldTest, ValidateAndIdentity)
{
    // An object made over a field as its own widget, once the field has
    // kids, addresses its first kid.
    auto merged = Make(33, 33);
    // Object 33 has no /Rect; the 5 can only come from the /Rect of its kid 34.
    EXPECT_DOUBLE_EQ(merged->GetCoordinates().x1, 5);
    EXPECT_EQ(merged->GetWidgetDictionary().GetRef(), F(34).GetRef());
    // A field part that is a widget too, beside a separate widget.
    EXPECT_EQ(CodeOf([&] { Make(11, 21)->GetCaption(); }), ERR_INCONSISTENCY);
    EXPECT_EQ(CodeOf([&] { std::make_shared<FormField>(FormField::TypeText, m_core, PageRef(), F(24), FieldPtr()); }),
              ERR_WRONG_PARAM);
    // This field exists only in memory and was never given an object number in the document, which
    // is reported as a structure error.
    FieldPtr direct(new Field());
    EXPECT_EQ(CodeOf([&] { std::make_shared<FormField>(FormField::TypeText, m_core, PageRef(), direct, direct); }),
              ERR_PDF_STRUCTURE);

    // Equality goes by the dictionaries addressed: two separately made objects over 11 are equal.
    EXPECT_TRUE(*Make(11, 11) == *Make(11, 11));
    EXPECT_FALSE(*Make(11, 11) == *Make(20, 21));
    // The same widget 11 paired with two different fields is a contradiction, so the comparison
    // throws and does not answer false.
    EXPECT_EQ(CodeOf([&] { (void)(*Make(11, 11) == *Make(13, 11)); }), ERR_INCONSISTENCY);
    EXPECT_EQ(CodeOf([&] { Make(11, 11)->SetCoordinates({5, 0, 5, 10}); }), ERR_WRONG_PARAM);
}

TEST_F(FormFieldTest, OptionLists)
{
    // An option whose export and display text agree is stored as one string, (a). One where they
    // differ becomes a pair, export first: [ (b) (B) ].
    auto opt = FormField::ConvertToOptVector({u"a", u"b"}, {u"a", u"B"});
    ASSERT_FALSE(opt.IsEmpty());
    EXPECT_EQ(TypedTest::Serialize(*opt->SaveSerialize()), "[ (a) [ (b) (B) ] ] ");
    std::vector<Util::U16String> exports, displays;
    // On the way back a single string fills both lists, so the two stay the same length and match
    // by index.
    FormField::ConvertToStdVector(opt, exports, displays);
    EXPECT_EQ(exports, (std::vector<Util::U16String>{u"a", u"b"}));
    EXPECT_EQ(displays, (std::vector<Util::U16String>{u"a", u"B"}));
    // No options give an empty pointer, not an empty array.
    EXPECT_TRUE(FormField::ConvertToOptVector({}, {}).IsEmpty());
    // Among the refused lists are a repeated export value, a display text with no export value,
    // and two export values against one display text.
    for (const auto& bad : std::vector<std::pair<std::vector<Util::U16String>, std::vector<Util::U16String>>>{
             {{u"a", u"a"}, {}}, {{u""}, {}}, {{}, {u"x"}}, {{u"a", u"b"}, {u"x"}}})
        EXPECT_EQ(CodeOf([&] { FormField::ConvertToOptVector(bad.first, bad.second); }), ERR_WRONG_PARAM);

    exports = {u"x", u"y"};
    displays = {u"", u"Y"};
    FormField::NormalizeOptions(exports, displays);
    EXPECT_EQ(displays, (std::vector<Util::U16String>{u"x", u"Y"}));
}

TEST_F(FormFieldTest, DefaultAppearanceStrings)
{
    // The values are compared in failing rows too: what was read before the bad operator stays.
    // "/Helv 12 Tf 0 0 rg" lacks an operand for rg and fails, yet keeps Helv and 12. One gray
    // operand sets all three colours.
    const struct {
        const char* text;
        bool parses;
        const char* font;
        float size, red, green, blue;
    } cases[] = {
        {"/Helv 12 Tf 0 g", true, "Helv", 12, 0, 0, 0},
        {"0 g /Helv 0 Tf", true, "Helv", 0, 0, 0, 0},
        {"/Helv 12 Tf 1 0 0 rg", true, "Helv", 12, 1, 0, 0},
        {"/Helv 12 Tf .5 g", true, "Helv", 12, 0.5f, 0.5f, 0.5f},
        {"/Helv 9.5 Tf -.25 +1 0. rg", true, "Helv", 9.5f, -0.25f, 1, 0},
        {"/Helv 12Tf", true, "Helv", 12, 0, 0, 0},
        {"/Helv 12 Tf 0 0 0 1 k", true, "Helv", 12, 0, 0, 0},
        {"", true, "", 0, 0, 0, 0},
        {"12 Tf", false, "", 0, 0, 0, 0},
        {"/Helv 12 Tf 0 0 rg", false, "Helv", 12, 0, 0, 0},
        {"/Helv . Tf", false, "", 0, 0, 0, 0},
        {"\x01\xff(( /[ g", false, "", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        FormField::DAParser parser(c.text);
        EXPECT_EQ(parser.Parse(), c.parses) << c.text;
        EXPECT_EQ(parser.GetFontName(), c.font) << c.text;
        EXPECT_FLOAT_EQ(parser.GetFontSize(), c.size) << c.text;
        EXPECT_FLOAT_EQ(parser.GetRed(), c.red) << c.text;
        EXPECT_FLOAT_EQ(parser.GetGreen(), c.green) << c.text;
        EXPECT_FLOAT_EQ(parser.GetBlue(), c.blue) << c.text;
    }

    // Rewriting keeps the operators it does not model, in order.
    auto da = Make(40, 40);
    EXPECT_FLOAT_EQ(da->GetTextColor().red, 0.5f);
    // A negative size is stored as 0, which in PDF means a size chosen to fit. The rewrite also
    // turns the gray ".5 g" into the equal "0.5 0.5 0.5 rg", while "100 Tz" keeps its place.
    da->SetTextSize(-4);
    EXPECT_EQ(F(40)->m_DA->Value, "/Helv 0 Tf 0.5 0.5 0.5 rg 100 Tz");
    // The 2 is written as given and limited only on reading, where GetTextColor returns 1.
    da->SetTextColor({2, 0, 0});
    EXPECT_EQ(F(40)->m_DA->Value, "/Helv 0 Tf 2 0 0 rg 100 Tz");
    EXPECT_FLOAT_EQ(da->GetTextColor().red, 1);
    EXPECT_FLOAT_EQ(da->GetTextSize(), 0);
    // A number this small tends to be printed as 1e-05, but PDF has no exponent notation, so the
    // string must hold plain decimals.
    da->SetTextSize(0.00001f);
    EXPECT_EQ(F(40)->m_DA->Value.find("e-"), std::string::npos) << F(40)->m_DA->Value;
    // A /DA font the default resources lack is the standard font of its
    // name, not a font of the default resources.
    EXPECT_NE(da->GetBasicFont()->GetFontDictionary().GetRef(), F(44).GetRef());
    EXPECT_EQ(da->GetBasicFont()->GetFontDictionary()->baseFont, "Helvetica");
    EXPECT_FALSE(da->GetBasicFont()->IsEmbedded());

    // Inherited, and none at all.
    auto kid = Make(42, 42);
    EXPECT_EQ(kid->GetFontName(), "Cour");
    EXPECT_FLOAT_EQ(kid->GetTextSize(), 8);
    struct Open : FormField {
        using FormField::GetDAStringValue;
        using FormField::SetDA;
    };
    // SetDA gives the kid a /DA of its own, here the string inherited from 41 with its order of
    // operators unchanged.
    static_cast<Open&>(*kid).SetDA();
    EXPECT_EQ(F(42)->m_DA->Value, "0 g /Cour 8 Tf");
    auto none = Make(43, 43);
    // This check has to come before SetDA, which gives the field a /DA. The default written then
    // takes F1 from /DR, size 0 and black.
    EXPECT_EQ(CodeOf([&] { static_cast<Open&>(*none).GetDAStringValue(); }), ERR_OBJECT_NOT_FOUND);
    static_cast<Open&>(*none).SetDA();
    EXPECT_EQ(F(43)->m_DA->Value, "/F1 0 Tf 0 g");
    EXPECT_TRUE(none->GetBasicFont());
}

} // namespace
