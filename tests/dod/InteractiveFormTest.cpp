// The interactive form, its fields and widgets, signature dictionaries,
// field locks and seed values: what each reads from a dictionary, what it
// writes back (entries it does not hold come back as read), the errors of a
// field, and the walks over field kids and parents on trees that loop.

#include "DOD/ADP/Dictionary_CertificateSeedValue.h"
#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Signature.h"
#include "DOD/ADP/Dictionary_SignatureFieldLock.h"
#include "DOD/ADP/Dictionary_SignatureFieldSeedValue.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using Field = Dictionary_InteractiveForm_Field;

struct Row {
    const char* read;
    const char* written; // nullptr: written as read
};

class InteractiveFormTest : public DocumentTest {
protected:
    // Each row read by C and written; the written form is a fixed point,
    // and where it is written as read nothing of it is lost.
    template <typename C> void Table(std::initializer_list<Row> rows)
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.read);
            const COS::ObjectPtr raw = Parse(row.read);
            COS::ObjectPtr written;
            ASSERT_EQ(CodeOf([&] { written = C(Doc(), raw).SaveSerialize(); }), ERR_SUCCESS);
            EXPECT_EQ(Text(written), Text(Parse(row.written ? row.written : row.read)));
            EXPECT_TRUE(TypedRoundTrip::WrittenAgainTheSame<C>(Doc(), row.written ? *written : *raw, written));
        }
    }

    Field Read(const char* text) { return Field(Doc(), Parse(text)); }

    Field::Ptr Bound(COS::ObjectNumber n) { return Field::Create(Doc(), Parse(std::to_string(n) + " 0 R"), false); }

    static std::vector<COS::ObjectNumber> Numbers(const std::vector<Field::Ptr>& fields)
    {
        std::vector<COS::ObjectNumber> numbers;
        for (const Field::Ptr& f : fields)
            numbers.push_back(f.IsIndirect() ? f.GetObjNum() : 0);
        return numbers;
    }
};

TEST_F(InteractiveFormTest, FieldsAndWidgetsAreWrittenInKeyOrderKeepingWhatTheyDoNotHold)
{
    Table<Field>({
        // A text field merged with its widget; the widget's border and
        // colour and a field-level "DR" are kept.
        {"<< /Rect [0 0 100 20] /Subtype /Widget /V (hello) /FT /Tx /T (name) /Ff 4096 /F 4 /Border [0 0 1] "
         "/C [1 0 0] /DR << /Font << >> >> /MaxLen 10 /DA (/Helv 0 Tf) >>",
         "<< /FT /Tx /T (name) /Ff 4096 /V (hello) /DA (/Helv 0 Tf) /MaxLen 10 /Type /Annot /Subtype /Widget "
         "/Rect [0 0 100 20] /F 4 /Border [0 0 1] /C [1 0 0] /DR << /Font << >> >> >>"},
        // Without "Subtype", widget keys are not read and come back as read.
        {"<< /T (x) /Type /Annot /Rect [0 0 1 1] /F 4 /AP << >> >>", nullptr},
        // A widget without "Type" gains it; "F" 0 is not written.
        {"<< /Subtype /Widget /F 0 >>", "<< /Type /Annot /Subtype /Widget >>"},
        // A date string is written back as it was; any other string too.
        {"<< /Type /Annot /Subtype /Widget /M (D:20240102030405Z) >>", nullptr},
        {"<< /Type /Annot /Subtype /Widget /M (yesterday) >>", nullptr},
        // A template name other than the three reads as Gray.
        {"<< /Type /Annot /Subtype /Widget /CorvAPTemplate /LightGray >>", nullptr},
        {"<< /Type /Annot /Subtype /Widget /CorvAPTemplate /Sepia >>",
         "<< /Type /Annot /Subtype /Widget /CorvAPTemplate /Gray >>"},
        {"<< /Type /Annot /Subtype /Widget /CorvAPTemplate 3 >>",
         "<< /Type /Annot /Subtype /Widget /CorvAPTemplate /Gray >>"},
        // Values of each form; a number is kept as read.
        {"<< /FT /Btn /V /Yes /DV /Off >>", nullptr},
        {"<< /FT /Ch /V [(a) (b)] /Opt [(a) [(b) (Bee)] (c)] /TI 0 /I [0 1] >>", nullptr},
        {"<< /FT /Sig /V << /Filter /Adobe.PPKLite /Contents <00ff> >> /Lock << /Action /All >> >>", nullptr},
        {"<< /FT /Tx /V 12 >>", nullptr},
        // Damaged widget entries stay as read.
        {"<< /Type /Annot /Subtype /Widget /Rect 7 /F /Print /AS (On) >>", nullptr},
        // Kids: an empty array means no kids.
        {"<< /T (p) /Kids [] >>", "<< /T (p) >>"},
        {"<< /T (p) /Kids 5 >>", nullptr},
    });
}

TEST_F(InteractiveFormTest, FieldValuesTakeOneMemberOfTheirKind)
{
    Put(7, "(D:20240102030405Z)");
    struct Case {
        const char* text;
        bool name, string, array, signature;
    };
    const Case cases[] = {
        {"<< /V /Off >>", true, false, false, false},  {"<< /V (text) >>", false, true, false, false},
        {"<< /V [(a)] >>", false, false, true, false}, {"<< /V << /Type /Sig >> >>", false, false, false, true},
        {"<< /V 3 >>", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Field f = Read(c.text);
        EXPECT_EQ(!f.m_VName.IsEmpty(), c.name);
        EXPECT_EQ(!f.m_VText.IsEmpty(), c.string);
        EXPECT_EQ(!f.m_VArray.IsEmpty(), c.array);
        EXPECT_EQ(!f.m_VSignature.IsEmpty(), c.signature);
    }

    // A direct date string is both the date and the text; one given by
    // reference is bound to the date alone.
    const Field direct = Read("<< /Subtype /Widget /M (D:20240102030405Z) >>");
    EXPECT_FALSE(direct.m_MDate.IsEmpty());
    EXPECT_FALSE(direct.m_MText.IsEmpty());
    const Field referenced = Read("<< /Subtype /Widget /M 7 0 R >>");
    EXPECT_FALSE(referenced.m_MDate.IsEmpty());
    EXPECT_TRUE(referenced.m_MText.IsEmpty());
    EXPECT_EQ(Text(referenced.SaveSerialize()), "<</Type/Annot/Subtype/Widget/M 7 0 R>>");

    const Field plain = Read("<< /T (t) /Subtype /Widget /F 4 >>");
    EXPECT_EQ(plain.m_IsWidget, 1);
    EXPECT_EQ(plain.m_F, Field::F_PRINT);
    EXPECT_EQ(plain.m_CorvAPTemplate, Field::AP_TEMPLATE_NOT_SET);
    EXPECT_EQ(Read("<< /T (t) >>").m_IsWidget, 0);
}

TEST_F(InteractiveFormTest, FieldsOfAnotherKindOrTypeAreRefused)
{
    struct Case {
        const char* text;
        ErrorCode code;
    };
    const Case cases[] = {
        {"<< /FT (Tx) >>", ERR_PDF_SYNTAX},
        {"<< /FT /Text >>", ERR_PDF_SYNTAX},
        {"<< /Subtype /Link >>", ERR_PDF_SYNTAX},
        {"<< /Type /Sig /Subtype /Widget >>", ERR_PDF_SYNTAX},
        {"<< /Type /Whatever /FT /Btn >>", ERR_SUCCESS},
        {"<< /Kids 9 0 R >>", ERR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CodeOf([&] { Read(c.text); }), c.code);
    }
    // Create leaves another annotation to its own class.
    EXPECT_TRUE(Field::Create(Doc(), Parse("<< /Subtype /Link >>"), false).IsEmpty());
    EXPECT_FALSE(Field::Create(Doc(), Parse("<< /Subtype /Widget >>"), false).IsEmpty());
}

TEST_F(InteractiveFormTest, NewFieldsWriteTheirGroups)
{
    Field made;
    made.m_FT = Field::FT_TX;
    made.m_T = TextStringPtr(new TextString());
    made.m_IsWidget = 1;
    made.m_F = Field::F_PRINT;
    EXPECT_EQ(Text(made.SaveSerialize()), "<</FT/Tx/T()/Type/Annot/Subtype/Widget/F 4/CorvAPTemplate/Gray>>");

    // A field whose widget group was erased writes its field entries only.
    made.m_IsWidget = 0;
    EXPECT_EQ(Text(made.SaveSerialize()), "<</FT/Tx/T()>>");
    made.m_IsWidget = 2;
    EXPECT_EQ(Text(made.SaveSerialize()), "<</FT/Tx/T()>>");

    made.m_FT = static_cast<Field::FT>(9);
    EXPECT_EQ(CodeOf([&] { made.SaveSerialize(); }), ERR_INCONSISTENCY);
    made.m_FT = Field::FT_TX;
    made.m_IsWidget = 1;
    made.m_CorvAPTemplate = static_cast<Field::CorvAPTemplate>(7);
    EXPECT_EQ(CodeOf([&] { made.SaveSerialize(); }), ERR_INCONSISTENCY);

    EXPECT_EQ(Text(Dictionary_InteractiveForm().SaveSerialize()), "<</Fields[]>>");
}

TEST_F(InteractiveFormTest, FormsKeepWhatTheyCannotRead)
{
    Table<Dictionary_InteractiveForm>({
        {"<< >>", "<< /Fields [] >>"},
        {"<< /Fields [] /NeedAppearances false /SigFlags 0 >>", "<< /Fields [] >>"},
        {"<< /Fields [] /NeedAppearances true /SigFlags 3 /DA (/Helv 0 Tf g) /Q 1 >>", nullptr},
        // Damaged "Fields", a name for a boolean: kept as read.
        {"<< /Fields << /T (x) >> >>", nullptr},
        {"<< /Fields [] /NeedAppearances /true >>", nullptr},
        // A root that is no field stays in its place.
        {"<< /Fields [<< /T (a) >> << /Subtype /Link >> 4] >>", nullptr},
        // XFA pairs: a lone last element stays.
        {"<< /Fields [] /XFA [(a) 3] >>", nullptr},
    });
    const Dictionary_InteractiveForm form(Doc(), Parse("<< /Fields [<< /T (a) >> << /Subtype /Link >> 4 0 R] >>"));
    ASSERT_EQ(form.m_Fields.size(), 3u);
    EXPECT_FALSE(form.m_Fields[0].IsEmpty());
    EXPECT_TRUE(form.m_Fields[1].IsEmpty());
    EXPECT_TRUE(form.m_Fields[2].IsIndirect());

    // An unreadable reference leaves the form without fields.
    const Dictionary_InteractiveForm broken(Doc(), Parse("<< /Fields 99 0 R >>"));
    EXPECT_TRUE(broken.m_Fields.empty());
    EXPECT_EQ(Text(broken.SaveSerialize()), "<</Fields 99 0 R>>");
}

TEST_F(InteractiveFormTest, SignatureDataIsKeptWhole)
{
    Table<Dictionary_Signature>({
        {"<< >>", nullptr},
        {"<< /Reason (r) /Type /Sig /M (D:20240102030405+01'00') /Filter /Adobe.PPKLite /SubFilter "
         "/adbe.pkcs7.detached /ByteRange [0 100 200 50] /Contents <3082ff00> /Name (N) /Location (L) "
         "/ContactInfo (C) /R 65541 /V 1 /Prop_AuthTime 5 /Prop_AuthType /PIN /Prop_Build << /App << /Name "
         "/X >> >> /Reference [<< /TransformMethod /DocMDP >>] /Changes [1 2 3] >>",
         "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /Contents <3082ff00> /Name (N) "
         "/M (D:20240102030405+01'00') /Location (L) /Reason (r) /ContactInfo (C) /R 65541 /V 1 "
         "/Prop_AuthTime 5 /Prop_AuthType /PIN /ByteRange [0 100 200 50] /Prop_Build << /App << /Name /X >> "
         ">> /Reference [<< /TransformMethod /DocMDP >>] /Changes [1 2 3] >>"},
        // A certificate chain, an unreadable date and names of any kind.
        {"<< /Cert [(a) (b)] /M (D:garbage!) /Type /DocTimeStamp /Name /NotAString >>",
         "<< /Type /DocTimeStamp /Cert [(a) (b)] /M (D:garbage!) /Name /NotAString >>"},
    });
    Put(3, "(certificate)");
    Put(4, "[(a)]");
    EXPECT_FALSE(Dictionary_Signature(Doc(), Parse("<< /Cert 3 0 R >>")).m_Cert.IsEmpty());
    EXPECT_TRUE(Dictionary_Signature(Doc(), Parse("<< /Cert 4 0 R >>")).m_Cert.IsEmpty());
    EXPECT_TRUE(Dictionary_Signature(Doc(), Parse("<< /M (not a date) >>")).m_M.IsEmpty());
}

TEST_F(InteractiveFormTest, LocksAndSeedValuesKeepWhatTheyDoNotHold)
{
    Table<Dictionary_SignatureFieldLock>({
        {"<< >>", nullptr},
        {"<< /Fields [(a) (b)] /Action /Include /Type /SigFieldLock >>",
         "<< /Type /SigFieldLock /Action /Include /Fields [(a) (b)] >>"},
        {"<< /Action /Anything >>", nullptr},
        {"<< /Action (All) >>", nullptr},
    });
    Table<Dictionary_SignatureFieldSeedValue>({
        {"<< >>", nullptr},
        {"<< /Ff 4294967295 /Reasons [(r)] /AddRevInfo true /Cert << /Subject [(s)] /URL (http://x) /URLType "
         "/Browser /Ff 2 >> /V 1.5 /Filter /Adobe.PPKLite /SubFilter [/adbe.pkcs7.detached] /Type /SV "
         "/MDP << /P 2 >> /TimeStamp << /URL (t) >> /LegalAttestation [(l)] /DigestMethod [/SHA256] >>",
         "<< /Type /SV /Filter /Adobe.PPKLite /V 1.5 /Cert << /URL (http://x) /URLType /Browser /Ff 2 /Subject "
         "[(s)] >> /AddRevInfo true /Ff 4294967295 /Reasons [(r)] /SubFilter [/adbe.pkcs7.detached] /MDP << /P "
         "2 >> /TimeStamp << /URL (t) >> /LegalAttestation [(l)] /DigestMethod [/SHA256] >>"},
        {"<< /V 2 /AddRevInfo /true /Cert [1] >>", nullptr},
    });
    const Dictionary_SignatureFieldSeedValue sv(Doc(), Parse("<< /Cert << /URL (u) >> /AddRevInfo 1 >>"));
    ASSERT_FALSE(sv.m_Cert.IsEmpty());
    EXPECT_FALSE(sv.m_Cert->m_URL.IsEmpty());
    EXPECT_TRUE(sv.m_Cert->m_Type.IsEmpty());
    EXPECT_TRUE(sv.m_AddRevInfo.IsEmpty());
}

TEST_F(InteractiveFormTest, LoopingTreesLoadAndSaveAndTheirWalksEnd)
{
    // 1 is its own kid and parent; 2 and 3 are each other's parent; 4 has
    // kids 5 and 6 and 6 names 4 again; 10 to 80 is a chain of parents
    // longer than any real form.
    Put(1, "<< /T (self) /Parent 1 0 R /Kids [1 0 R] >>");
    Put(2, "<< /T (a) /Parent 3 0 R >>");
    Put(3, "<< /T (b) /Parent 2 0 R >>");
    Put(4, "<< /T (root) /Kids [5 0 R 6 0 R] >>");
    Put(5, "<< /Parent 4 0 R /Subtype /Widget >>");
    Put(6, "<< /Parent 4 0 R /Kids [4 0 R] >>");
    Put(7, "<< /T (tree) /Kids [8 0 R 9 0 R << /T (direct) >>] >>");
    Put(8, "<< /Parent 7 0 R /Kids [11 0 R] >>");
    Put(9, "<< /Parent 7 0 R /Subtype /Link >>");
    for (COS::ObjectNumber n = 10; n <= 80; ++n)
        Put(n, "<< /Parent " + std::to_string(n + 1) + " 0 R >>");
    Put(81, "<< /T (top) >>");

    for (COS::ObjectNumber n : {1, 2, 4}) {
        SCOPED_TRACE(n);
        const Field::Ptr field = Bound(n);
        COS::ObjectPtr written;
        ASSERT_EQ(CodeOf([&] { written = field->SaveSerialize(); }), ERR_SUCCESS);
        EXPECT_TRUE(TypedRoundTrip::WrittenAgainTheSame<Field>(Doc(), *written, written));
    }

    const auto all = [](const Field::Ptr&, std::size_t) { return true; };
    const auto up = [](const Field::Ptr&) { return true; };
    EXPECT_EQ(CodeOf([&] { Field::WalkTree({Bound(1)}, all); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(CodeOf([&] { Field::WalkTree({Bound(4)}, all); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(CodeOf([&] { Field::WalkParents(Bound(1), up); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(CodeOf([&] { Field::WalkParents(Bound(2), up); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(CodeOf([&] { Field::WalkParents(Bound(10), up); }), ERR_PDF_STRUCTURE);

    // A sound tree: every field once, in document order, the field that
    // cannot be read (9, a link) visited without kids; a chain of parents
    // within the limit climbs to its root.
    std::vector<Field::Ptr> visited;
    std::vector<std::size_t> depths;
    EXPECT_TRUE(Field::WalkTree({Bound(7)}, [&](const Field::Ptr& f, std::size_t depth) {
        visited.push_back(f);
        depths.push_back(depth);
        return true;
    }));
    EXPECT_EQ(Numbers(visited), (std::vector<COS::ObjectNumber>{7, 8, 11, 9, 0}));
    EXPECT_EQ(depths, (std::vector<std::size_t>{0, 1, 2, 1, 1}));
    std::vector<Field::Ptr> chain;
    EXPECT_TRUE(Field::WalkParents(Bound(40), [&](const Field::Ptr& f) {
        chain.push_back(f);
        return true;
    }));
    ASSERT_EQ(chain.size(), 42u);
    EXPECT_EQ(chain.back().GetObjNum(), 81u);
}

} // namespace
} // namespace TypedValuesTest
