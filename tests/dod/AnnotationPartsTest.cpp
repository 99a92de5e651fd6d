// The dictionaries annotations and widgets hold: border styles and effects,
// fixed print, icon fits, appearance characteristics and appearance
// dictionaries; and the targets and Windows launch parameters of actions.
// Each table gives a dictionary and what it is written back as; values the
// classes refuse come back as read, new objects write their defaults, and
// enumerations out of range are refused on saving.

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Dictionary_BorderEffect.h"
#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/ADP/Dictionary_Destination.h"
#include "DOD/ADP/Dictionary_FixedPrint.h"
#include "DOD/ADP/Dictionary_IconFit.h"
#include "DOD/ADP/Dictionary_Target.h"
#include "DOD/ADP/Dictionary_WindowsLaunchParameter.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;

struct Row {
    const char* read;
    const char* written; // nullptr: written as read
};

class AnnotationPartsTest : public DocumentTest {
protected:
    // Each row read by C and written; where it is written as read, nothing
    // of it is lost and the written form is a fixed point.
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

    template <typename Save> void ExpectRefused(Save save, std::int64_t extra)
    {
        try {
            save();
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_INCONSISTENCY);
            EXPECT_EQ(e.entries[0].sec, extra);
        }
    }

    void PutForm(COS::ObjectNumber n, const char* dictionary = "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>")
    {
        Put(n, Stream(dictionary, "0 0 m 10 10 l S"));
    }
};

// Each class's Create: a direct dictionary is read at once, a reference is
// bound (unchecked) or taken only when it leads to a dictionary (checked);
// values of other kinds give nothing.
template <typename C>
void FactoryTakesDictionariesOnly(Document& doc, const char* dictionary = "<< /X 1 >>",
                                  const char* reference = "60 0 R")
{
    EXPECT_FALSE(C::Create(doc, Parse(dictionary), false).IsEmpty());
    EXPECT_FALSE(C::Create(doc, Parse(reference), true).IsEmpty());
    for (const char* other : {"61 0 R", "62 0 R", "99 0 R"})
        EXPECT_TRUE(C::Create(doc, Parse(other), true).IsEmpty()) << other;
    for (const char* other : {"5", "/Name", "(string)", "[1 2]", "null", "true"})
        EXPECT_TRUE(C::Create(doc, Parse(other), false).IsEmpty()) << other;
    EXPECT_TRUE(C::Create(doc, COS::ConstObjectPtr(), false).IsEmpty());
    // Unchecked, a reference to a number is bound; using it is the error.
    typename C::Ptr bound = C::Create(doc, Parse("61 0 R"), false);
    ASSERT_FALSE(bound.IsEmpty());
    EXPECT_EQ(CodeOf([&] { bound->SaveSerialize(); }), ERR_PDF_SYNTAX);
}

TEST_F(AnnotationPartsTest, FactoriesTakeTheirKindOnly)
{
    Put(60, "<< /X 1 >>");
    Put(63, "<< /Type /FixedPrint >>");
    Put(61, "42");
    Put(62, "[1 2]");
    FactoryTakesDictionariesOnly<Dictionary_BorderStyle>(Doc());
    FactoryTakesDictionariesOnly<Dictionary_BorderEffect>(Doc());
    FactoryTakesDictionariesOnly<Dictionary_FixedPrint>(Doc(), "<< /Type /FixedPrint >>", "63 0 R");
    FactoryTakesDictionariesOnly<Dictionary_IconFit>(Doc());
    FactoryTakesDictionariesOnly<Dictionary_AppearanceCharacteristics>(Doc());
    FactoryTakesDictionariesOnly<Dictionary_Appearance>(Doc());
    FactoryTakesDictionariesOnly<Dictionary_Target>(Doc());
    FactoryTakesDictionariesOnly<Dictionary_WindowsLaunchParameter>(Doc());
    FactoryTakesDictionariesOnly<Dictionary_Destination>(Doc());
}

TEST_F(AnnotationPartsTest, BorderStyle)
{
    Table<Dictionary_BorderStyle>({
        {"<< /W 2 /S /D /D [3 2] >>", "<< /Type /Border /W 2. /S /D /D [3. 2.] >>"},
        {"<< /Type /Border /S /S >>", "<< /Type /Border /W 1. >>"},
        {"<< >>", "<< /Type /Border /W 1. >>"},
        {"<< /W 0 /S /U >>", "<< /Type /Border /W 0. /S /U >>"},
        {"<< /W -1 /S /I >>", "<< /Type /Border /W -1. /S /I >>"},
        {"<< /W 1.5 /S /B /Private 1 >>", "<< /Type /Border /W 1.5 /S /B /Private 1 >>"},
        // Kept as read: a style not in the list, one of another kind, a
        // width that is no number, a dash array with a bad element.
        {"<< /Type /Border /W 1 /S /Z >>", "<< /Type /Border /W 1. /S /Z >>"},
        {"<< /Type /Border /W 1 /S 3 >>", "<< /Type /Border /W 1. /S 3 >>"},
        {"<< /Type /Border /W (text) >>", nullptr},
        {"<< /Type /Border /W 1 /D [3 /x 2] >>", "<< /Type /Border /W 1. /D [3 /x 2] >>"},
        {"<< /Type /Border /W 1 /D 5 >>", "<< /Type /Border /W 1. /D 5 >>"},
    });
    Dictionary_BorderStyle dashes(Doc(), Parse("<< /D [3 /x 2] >>"));
    EXPECT_EQ(dashes.m_D, std::vector<double>{3});
    EXPECT_EQ(dashes.m_S, Dictionary_BorderStyle::S_SOLID);

    // A wrong /Type: the constructor refuses it; Create gives nothing, so
    // the annotation holding it keeps it as read.
    EXPECT_EQ(CodeOf([&] { Dictionary_BorderStyle(Doc(), Parse("<< /Type /Annot /W 2 >>")); }), ERR_PDF_SYNTAX);
    EXPECT_TRUE(Dictionary_BorderStyle::Create(Doc(), Parse("<< /Type /Annot /W 2 >>"), false).IsEmpty());

    Dictionary_BorderStyle fresh;
    EXPECT_EQ(Text(fresh.SaveSerialize()), Text(Parse("<< /Type /Border /W 1. >>")));
    fresh.m_S = static_cast<Dictionary_BorderStyle::S>(7);
    ExpectRefused([&] { fresh.SaveSerialize(); }, 7);
    fresh.m_S = static_cast<Dictionary_BorderStyle::S>(-1);
    ExpectRefused([&] { fresh.SaveSerialize(); }, 4294967295LL);
}

TEST_F(AnnotationPartsTest, BorderEffect)
{
    Put(8, "3");
    Table<Dictionary_BorderEffect>({
        {"<< /S /C /I 2 >>", nullptr},
        {"<< /I 5 >>", nullptr},
        {"<< /S /Other /I 0.5 >>", nullptr},
        {"<< /I 8 0 R >>", nullptr},
        {"<< /S (C) /I /two >>", nullptr},
        {"<< >>", nullptr},
    });
    Dictionary_BorderEffect byReference(Doc(), Parse("<< /I 8 0 R >>"));
    EXPECT_TRUE(byReference.m_I.IsIndirect());
}

TEST_F(AnnotationPartsTest, FixedPrint)
{
    Table<Dictionary_FixedPrint>({
        {"<< /Type /FixedPrint /H 0.5 /V 0.25 >>", nullptr},
        {"<< /Type /FixedPrint /Matrix [1 0 0 1 10 20] >>", "<< /Type /FixedPrint /Matrix [1. 0. 0. 1. 10. 20.] >>"},
        {"<< /Type /FixedPrint /Matrix [1 0 0 1 0 0] /H 0 >>", "<< /Type /FixedPrint >>"},
        {"<< /Type /FixedPrint /H -0.1 /V 2 >>", "<< /Type /FixedPrint /H -0.1 /V 2. >>"},
        // A matrix that is not six numbers is kept as read.
        {"<< /Type /FixedPrint /Matrix [2 0 0 2 0] >>", nullptr},
        {"<< /Type /FixedPrint /Matrix [2 0 0 2 0 /x] >>", nullptr},
    });
    EXPECT_EQ(CodeOf([&] { Dictionary_FixedPrint(Doc(), Parse("<< /H 0.5 >>")); }), ERR_PDF_OBJECT_DAMAGED);
    EXPECT_EQ(CodeOf([&] { Dictionary_FixedPrint(Doc(), Parse("<< /Type /Watermark >>")); }), ERR_PDF_SYNTAX);
    for (const char* refused : {"<< /H 0.5 >>", "<< /Type /Watermark >>", "<< /Type (FixedPrint) >>"})
        EXPECT_TRUE(Dictionary_FixedPrint::Create(Doc(), Parse(refused), false).IsEmpty()) << refused;

    Dictionary_FixedPrint fresh;
    EXPECT_EQ(Text(fresh.SaveSerialize()), Text(Parse("<< /Type /FixedPrint >>")));
    fresh.m_H = 0.5;
    EXPECT_EQ(Text(fresh.SaveSerialize()), Text(Parse("<< /Type /FixedPrint /H 0.5 >>")));

    // A watermark annotation whose direct fixed print lacks /Type loads, and
    // the fixed print comes back as read.
    const COS::ObjectPtr watermark = Parse("<< /Type /Annot /Subtype /Watermark /Rect [0 0 100 100] "
                                           "/FixedPrint << /Matrix [1 0 0 1 0 0] /H 0.5 /V 0 >> >>");
    Dictionary_AnnotationPtr annotation;
    ASSERT_EQ(CodeOf([&] { annotation = Dictionary_Annotation::Create(Doc(), watermark, false); }), ERR_SUCCESS);
    ASSERT_FALSE(annotation.IsEmpty());
    EXPECT_TRUE(TypedRoundTrip::RoundTrips<Dictionary_Annotation>(Doc(), watermark));
}

TEST_F(AnnotationPartsTest, IconFit)
{
    Table<Dictionary_IconFit>({
        {"<< >>", nullptr},
        {"<< /SW /S /S /A >>", nullptr},
        {"<< /SW /N /S /A /A [0 1] /FB true >>", "<< /SW /N /S /A /A [0. 1.] /FB true >>"},
        {"<< /FB true /A [0.25 0.75] /S /A /SW /B >>", "<< /SW /B /S /A /A [0.25 0.75] /FB true >>"},
        {"<< /SW /A /S /P /A [0.5 0.5] /FB false >>", "<< >>"},
        // Kept as read: a name not in the list, an "A" that is not two
        // numbers within [0, 1], an "FB" of another kind.
        {"<< /SW /X /S 1 >>", nullptr},
        {"<< /A [1.5 0.2] >>", nullptr},
        {"<< /A [-0.1 0.5] >>", nullptr},
        {"<< /A [0.2] >>", nullptr},
        {"<< /A [0.1 0.2 0.3] >>", nullptr},
        {"<< /A 0.5 >>", nullptr},
        {"<< /A [0.5 /x] >>", nullptr},
        {"<< /FB 1 >>", nullptr},
    });
    Dictionary_IconFit fit(Doc(), Parse("<< /SW /S /S /A /A [1.5 0.2] >>"));
    EXPECT_EQ(fit.m_SW, Dictionary_IconFit::SW_SMALLER);
    EXPECT_EQ(fit.m_S, Dictionary_IconFit::S_ANAMORPHIC);
    EXPECT_EQ(fit.m_A[0], 0.5);
    EXPECT_EQ(fit.m_A[1], 0.5);
    // Set since, the member is written in place of the kept value.
    fit.m_A[0] = 0;
    EXPECT_EQ(Text(fit.SaveSerialize()), Text(Parse("<< /SW /S /S /A /A [0. 0.5] >>")));

    Dictionary_IconFit fresh;
    fresh.m_SW = static_cast<Dictionary_IconFit::SW>(4);
    ExpectRefused([&] { fresh.SaveSerialize(); }, 4);
}

TEST_F(AnnotationPartsTest, AppearanceCharacteristics)
{
    PutForm(20);
    Put(21, "(not a form)");
    Put(22, "<< /SW /B >>");
    Table<Dictionary_AppearanceCharacteristics>({
        {"<< /R 90 >>", nullptr},
        {"<< /R 450 >>", "<< /R 90 >>"},
        {"<< /R -270 >>", "<< /R 90 >>"},
        {"<< /R 180.0 >>", "<< /R 180 >>"},
        {"<< /R -90 >>", "<< /R 270 >>"},
        {"<< /R 0 >>", "<< >>"},
        {"<< /R 360 >>", "<< >>"},
        // Kept as read: an angle that is no multiple of 90, however large.
        {"<< /R 45 >>", nullptr},
        {"<< /R -9223372036854775808 >>", nullptr},
        {"<< /R 9223372036854775807 >>", nullptr},
        {"<< /R /ninety >>", nullptr},
        // Colours of 1, 3 or 4 components within [0, 1]; any other array
        // is kept as read.
        {"<< /BC [1 0 0] /BG [0] >>", "<< /BC [1. 0. 0.] /BG [0.] >>"},
        {"<< /BC [0 0 0 1] >>", "<< /BC [0. 0. 0. 1.] >>"},
        {"<< /BC [] >>", nullptr},
        {"<< /BC [0.5 0.5] >>", nullptr},
        {"<< /BC [0 0.5 1 0 1] >>", nullptr},
        {"<< /BC [1 0 0 2] >>", nullptr},
        {"<< /BG [1 /x 0] >>", nullptr},
        // Caption positions 1 to 6; 0 is the default, others are kept.
        {"<< /TP 1 >>", nullptr},
        {"<< /TP 6 >>", nullptr},
        {"<< /TP 1.0 >>", "<< /TP 1 >>"},
        {"<< /TP 0 >>", "<< >>"},
        {"<< /TP 7 >>", nullptr},
        {"<< /TP -1 >>", nullptr},
        // Captions, icons and the icon fit, in the order of the keys.
        {"<< /TP 4 /IF << /SW /B /A [0 1] >> /I 20 0 R /CA (Push) /RC (Over) /AC (Down) /R 270 /BC [1] >>",
         "<< /R 270 /BC [1.] /CA (Push) /RC (Over) /AC (Down) /I 20 0 R /IF << /SW /B /A [0. 1.] >> /TP 4 >>"},
        // An icon given by reference is bound untested.
        {"<< /I 21 0 R /RI 20 0 R /IX 20 0 R /IF 22 0 R >>", nullptr},
        // Values of another kind are kept.
        {"<< /CA /Push /I << /Subtype /Form >> >>", nullptr},
        {"<< /Private [1 2] /R 90 >>", "<< /R 90 /Private [1 2] >>"},
    });
    Dictionary_AppearanceCharacteristics read(
        Doc(), Parse("<< /R 450 /BC [0.5 0.5] /BG [0 0 1] /CA /Push /I 21 0 R /IF << /SW /N >> /TP 2 >>"));
    EXPECT_EQ(read.m_R, Dictionary_AppearanceCharacteristics::R_90);
    EXPECT_TRUE(read.m_BC.empty());
    EXPECT_EQ(read.m_BG, (std::vector<double>{0, 0, 1}));
    EXPECT_TRUE(read.m_CA.IsEmpty());
    EXPECT_TRUE(read.m_I.IsIndirect());
    ASSERT_FALSE(read.m_IF.IsEmpty());
    EXPECT_TRUE(read.m_IF.IsDirect());
    EXPECT_EQ(read.m_IF->m_SW, Dictionary_IconFit::SW_NEVER);
    EXPECT_EQ(read.m_TP, Dictionary_AppearanceCharacteristics::TP_CAPTION_BELOW);
    // A refused colour set since is written in place of the kept one.
    read.m_BC = {0, 1, 0};
    EXPECT_EQ(Text(read.SaveSerialize()->dictionary.Get("BC")), Text(Parse("[0. 1. 0.]")));

    Dictionary_AppearanceCharacteristics fresh;
    EXPECT_EQ(Text(fresh.SaveSerialize()), "<<>>");
    fresh.m_TP = Dictionary_AppearanceCharacteristics::TP_ICON_ONLY;
    fresh.m_CA.Reset(new TextString());
    fresh.m_AC.Reset(new TextString());
    EXPECT_EQ(Text(fresh.SaveSerialize()), Text(Parse("<< /CA () /AC () /TP 1 >>")));
    fresh.m_R = static_cast<Dictionary_AppearanceCharacteristics::R>(4);
    ExpectRefused([&] { fresh.SaveSerialize(); }, 4);
    fresh.m_R = Dictionary_AppearanceCharacteristics::R_0;
    fresh.m_TP = static_cast<Dictionary_AppearanceCharacteristics::TP>(-3);
    ExpectRefused([&] { fresh.SaveSerialize(); }, -3);
}

TEST_F(AnnotationPartsTest, Appearance)
{
    PutForm(30);
    PutForm(31, "<< /Subtype /Form >>");
    PutForm(32);
    Put(33,
        Stream("<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray >>",
               "\x80"));
    Put(34, "<< /Yes 31 0 R /Off 32 0 R >>");
    Table<Dictionary_Appearance>({
        {"<< /N 30 0 R >>", nullptr},
        {"<< /N 30 0 R /R 31 0 R /D 32 0 R >>", nullptr},
        // States are written in the byte order of their names.
        {"<< /N << /Yes 31 0 R /Off 32 0 R >> /D << /Yes 30 0 R >> >>",
         "<< /N << /Off 32 0 R /Yes 31 0 R >> /D << /Yes 30 0 R >> >>"},
        {"<< /N 34 0 R >>", nullptr},
        // Neither a form nor states: kept as read.
        {"<< /N 33 0 R >>", nullptr},
        {"<< /N 7 /R /Name /D [30 0 R] >>", nullptr},
        {"<< /N 99 0 R >>", nullptr},
        {"<< /D 30 0 R /N 32 0 R /Private true >>", "<< /N 32 0 R /D 30 0 R /Private true >>"},
    });
    Dictionary_Appearance single(Doc(), Parse("<< /N 30 0 R >>"));
    EXPECT_TRUE(single.m_N.IsIndirect());
    EXPECT_TRUE(single.m_NStates.IsEmpty());
    EXPECT_TRUE(single.m_R.IsEmpty() && single.m_RStates.IsEmpty() && single.m_D.IsEmpty());

    Dictionary_Appearance states(Doc(), Parse("<< /N << /Yes 31 0 R /Off 32 0 R >> /D 34 0 R >>"));
    EXPECT_TRUE(states.m_N.IsEmpty());
    ASSERT_FALSE(states.m_NStates.IsEmpty());
    EXPECT_EQ(states.m_NStates->Entries.size(), 2u);
    EXPECT_EQ(states.m_NStates->Entries.begin()->first, "Off");
    EXPECT_TRUE(states.m_DStates.IsIndirect());

    Dictionary_Appearance image(Doc(), Parse("<< /N 33 0 R >>"));
    EXPECT_TRUE(image.m_N.IsEmpty());
    EXPECT_TRUE(image.m_NStates.IsEmpty());

    // Both members of one key set: the states are written.
    Dictionary_Appearance both;
    EXPECT_EQ(Text(both.SaveSerialize()), "<<>>");
    both.m_D = Stream_XObject_Form::Create(Doc(), Parse("30 0 R"), true);
    both.m_DStates.Reset(new AppearanceStates());
    both.m_DStates->Entries["On"] = Stream_XObject_Form::Create(Doc(), Parse("32 0 R"), true);
    EXPECT_EQ(Text(both.SaveSerialize()), Text(Parse("<< /D << /On 32 0 R >> >>")));
}

TEST_F(AnnotationPartsTest, Target)
{
    Put(40, "2");
    Put(41, "<< /R /C /N (inner) >>");
    Table<Dictionary_Target>({
        {"<< /R /C /N (report) >>", nullptr},
        {"<< /R /C /P 2 /A 0 >>", nullptr},
        {"<< /R /C /P (chapter1) /A (Attachment1) >>", nullptr},
        {"<< /R /C /P 40 0 R /A 40 0 R >>", nullptr},
        {"<< /R /P /T << /R /C /N (a) >> >>", nullptr},
        // Kept as read: a "P" or "A" of a third kind, an "R" of another.
        {"<< /P /x /A [1] /R (P) >>", nullptr},
        // A chain of three, one step by reference.
        {"<< /R /P /T << /R /C /N (middle) /T 41 0 R >> >>", nullptr},
    });
    Dictionary_Target pair(Doc(), Parse("<< /R /C /P 2 /A 0 >>"));
    EXPECT_FALSE(pair.m_PIndex.IsEmpty());
    EXPECT_TRUE(pair.m_PString.IsEmpty());
    EXPECT_FALSE(pair.m_AIndex.IsEmpty());
    EXPECT_TRUE(pair.m_AString.IsEmpty());
    Dictionary_Target referenced(Doc(), Parse("<< /P 40 0 R >>"));
    EXPECT_TRUE(referenced.m_PIndex.IsIndirect());
    EXPECT_TRUE(referenced.m_PString.IsEmpty());

    Dictionary_Target chain(Doc(), Parse("<< /R /P /T << /R /C /N (middle) /T 41 0 R >> >>"));
    ASSERT_TRUE(chain.m_T.IsDirect());
    ASSERT_TRUE(chain.m_T->m_T.IsIndirect());
    EXPECT_EQ(chain.m_T->m_T->m_N->Get(), "inner");

    // Both forms of "P" set: one "P", before "A", holding the string.
    Dictionary_Target both;
    EXPECT_EQ(Text(both.SaveSerialize()), "<<>>");
    both.m_AIndex = Integer::Create(Doc(), Parse("1"), false);
    both.m_PIndex = Integer::Create(Doc(), Parse("3"), false);
    both.m_PString = ByteString::Create(Doc(), Parse("(x)"), false);
    EXPECT_EQ(Text(both.SaveSerialize()), Text(Parse("<< /P (x) /A 1 >>")));
}

TEST_F(AnnotationPartsTest, TargetChainsThatLeadBackOrNestDeep)
{
    // Through references: bound unread, so loading and saving stop at once;
    // a walk along the chain meets the same object again.
    Put(50, "<< /R /C /N (a) /T 51 0 R >>");
    Put(51, "<< /R /C /N (b) /T 50 0 R >>");
    Dictionary_TargetPtr first = Dictionary_Target::Create(Doc(), Parse("50 0 R"), true);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(Text(first->SaveSerialize()), Text(Parse("<< /R /C /N (a) /T 51 0 R >>")));
    EXPECT_EQ(first->m_T->m_T.GetObjNum(), 50u);
    EXPECT_EQ(first->m_T->m_T->m_N->Get(), "a");

    // Directly nested 200 deep: read whole, or refused cleanly by the
    // syntax reader's depth limit.
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<< /R /C /N (x) /T ";
    deep += "<< /R /P >>";
    for (int i = 0; i < 200; ++i)
        deep += " >>";
    COS::ObjectPtr raw;
    const ErrorCode parsed = CodeOf([&] { raw = Parse(deep); });
    if (parsed != ERR_SUCCESS)
        return;
    Put(52, raw);
    m_document.reset();
    Dictionary_TargetPtr nested;
    const ErrorCode loaded = CodeOf([&] {
        nested = Dictionary_Target::Create(Doc(), Parse("52 0 R"), true);
        if (!nested.IsEmpty())
            nested->SaveSerialize();
    });
    EXPECT_TRUE(loaded == ERR_SUCCESS || loaded == ERR_PDF_SYNTAX || loaded == ERR_PDF_STRUCTURE) << loaded;
}

TEST_F(AnnotationPartsTest, WindowsLaunchParameter)
{
    Table<Dictionary_WindowsLaunchParameter>({
        {"<< /F (notepad.exe) /P (readme.txt) >>", nullptr},
        {"<< /P (p) /O (print) /D (C:\\\\temp) /F (a.exe) >>", "<< /F (a.exe) /D (C:\\\\temp) /O (print) /P (p) >>"},
        {"<< /O (edit) >>", nullptr},
        // Kept as read: values that are no strings.
        {"<< /O /print >>", nullptr},
        {"<< /F << /Type /Filespec /F (a.exe) >> >>", nullptr},
    });
    Dictionary_WindowsLaunchParameter name(Doc(), Parse("<< /O /print >>"));
    EXPECT_TRUE(name.m_O.IsEmpty());

    Dictionary_WindowsLaunchParameter fresh;
    EXPECT_EQ(Text(fresh.SaveSerialize()), "<<>>");
    fresh.m_O = String::Create(Doc(), Parse("(print)"), false);
    EXPECT_EQ(Text(fresh.SaveSerialize()), Text(Parse("<< /O (print) >>")));
}

} // namespace
} // namespace TypedValuesTest
