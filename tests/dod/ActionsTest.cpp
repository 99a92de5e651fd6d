// Actions of every kind with their following actions, and the trigger
// actions of additional-actions dictionaries: what each reads, what it
// writes back, what it keeps, and how damaged and hostile chains end.

#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Dictionary_AdditionalActions.h"
#include "DOD/ADP/Dictionary_OC_Group.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

class ActionsTest : public TypedRoundTrip::CaseTest {
protected:
    Dictionary_Action Read(const std::string& text) { return Dictionary_Action(Doc(), Parse(text)); }
};

// One fixture per kind, including the kinds no producer here writes: each is
// written with its /Type, "S", "Next" first and its kind's keys in order;
// keys of other kinds, private keys and values no member takes (a file
// spec or a "TA" given as a string, a Launch action's "Mac") are
// kept.
TEST_F(ActionsTest, EveryKindReadsAndWritesItsKeys)
{
    Check<Dictionary_Action>({
        {"<< /D [4 0 R /Fit] /S /GoTo >>", "<< /Type /Action /S /GoTo /D [4 0 R /Fit] >>"},
        {"<< /S /GoTo /D /chapter1 /URI (kept) >>", "<< /Type /Action /S /GoTo /D /chapter1 /URI (kept) >>"},
        {"<< /S /GoTo /D 5 >>", "<< /Type /Action /S /GoTo /D 5 >>"},
        {"<< /S /GoToR /F (other.pdf) /D (sec) /NewWindow true >>",
         "<< /Type /Action /S /GoToR /D (sec) /NewWindow true /F (other.pdf) >>"},
        {"<< /S /GoToE /D /dest /T << /R /C /N (a.pdf) /T << /R /P >> >> /NewWindow false >>",
         "<< /Type /Action /S /GoToE /D /dest /NewWindow false /T << /R /C /N (a.pdf) /T << /R /P >> >> >>"},
        {"<< /S /Launch /F 8 0 R /Win << /F (run.exe) /P (-x) >> /Mac (m) /Unix (u) >>",
         "<< /Type /Action /S /Launch /F 8 0 R /Win << /F (run.exe) /P (-x) >>"
         " /Mac (m) /Unix (u) >>"},
        {"<< /S /Thread /D 3 /B 4 0 R >>", "<< /Type /Action /S /Thread /D 3 /B 4 0 R >>"},
        {"<< /S /Thread /D (Title) /B 2 >>", "<< /Type /Action /S /Thread /D (Title) /B 2 >>"},
        {"<< /S /URI /URI (http://example.org/a?b) /IsMap true >>",
         "<< /Type /Action /S /URI /URI (http://example.org/a?b) /IsMap true >>"},
        {"<< /S /Sound /Sound 4 0 R /Volume -1 /Repeat true >>",
         "<< /Type /Action /S /Sound /Sound 4 0 R /Volume -1. /Repeat true >>"},
        {"<< /S /Movie /Annotation 4 0 R /Operation /Stop >>",
         "<< /Type /Action /S /Movie /Annotation 4 0 R /Operation /Stop >>"},
        {"<< /S /Hide /T [4 0 R (field.name)] /H false >>",
         "<< /Type /Action /S /Hide /T [4 0 R (field.name)] /H false >>"},
        {"<< /S /Named /N /NextPage >>", "<< /Type /Action /S /Named /N /NextPage >>"},
        {"<< /S /SubmitForm /F 8 0 R /Fields [(a) 4 0 R] /Flags 4 >>",
         "<< /Type /Action /S /SubmitForm /F 8 0 R /Fields [(a) 4 0 R]"
         " /Flags 4 >>"},
        {"<< /S /SubmitForm /F (http://example.org/as-string) >>",
         "<< /Type /Action /S /SubmitForm /F (http://example.org/as-string) >>"},
        {"<< /S /ResetForm /Fields [(a)] /Flags 1 >>", "<< /Type /Action /S /ResetForm /Fields [(a)] /Flags 1 >>"},
        {"<< /S /ImportData /F (data.fdf) >>", "<< /Type /Action /S /ImportData /F (data.fdf) >>"},
        {"<< /S /JavaScript /JS (app.alert\\(1\\)) >>", "<< /Type /Action /S /JavaScript /JS (app.alert\\(1\\)) >>"},
        {"<< /S /JavaScript /JS 4 0 R >>", "<< /Type /Action /S /JavaScript /JS 4 0 R >>"},
        {"<< /S /SetOCGState /State [/OFF 5 0 R 6 0 R /Toggle << /Type /OCG /Name (d) >>] /PreserveRB false >>",
         "<< /Type /Action /S /SetOCGState /State [/OFF 5 0 R 6 0 R /Toggle << /Type /OCG /Name (d) >>]"
         " /PreserveRB false >>"},
        {"<< /S /Rendition /R 4 0 R /AN 5 0 R /OP 0 /JS (x) >>",
         "<< /Type /Action /S /Rendition /R 4 0 R /AN 5 0 R /OP 0 /JS (x) >>"},
        {"<< /S /Trans /Trans << /S /Dissolve /D 2 >> >>",
         "<< /Type /Action /S /Trans /Trans << /S /Dissolve /D 2 >> >>"},
        {"<< /S /GoTo3DView /TA (annot name) /V /Front >>",
         "<< /Type /Action /S /GoTo3DView /V /Front /TA (annot name) >>"},
        // A kind not known here keeps its name and every key.
        {"<< /S /SetState /Next 4 0 R /AN 5 0 R /Value 3 >>",
         "<< /Type /Action /S /SetState /Next 4 0 R /AN 5 0 R /Value 3 >>"},
        // A chain of three actions.
        {"<< /S /Named /N /FirstPage /Next << /S /URI /URI (a) /Next [<< /S /Named /N /LastPage >> 7 0 R] >> >>",
         "<< /Type /Action /S /Named /Next << /Type /Action /S /URI /Next [<< /Type /Action /S /Named /N /LastPage >>"
         " 7 0 R] /URI (a) >> /N /FirstPage >>"},
    });
}

TEST_F(ActionsTest, KeysWithSeveralFormsFillTheMemberOfTheirKind)
{
    Put(4, "2");
    Put(5, "<< /Type /3DView /XN (v) >>");
    Put(6, "[3 0 R /XYZ 0 0 0]");

    Dictionary_Action byIndex = Read("<< /S /GoTo3DView /V 4 0 R >>");
    EXPECT_EQ(byIndex.m_S, Dictionary_Action::S_GOTO_3D_VIEW);
    EXPECT_FALSE(byIndex.m_VIndex.IsEmpty());
    EXPECT_TRUE(byIndex.m_V.IsEmpty() && byIndex.m_VText.IsEmpty() && byIndex.m_VName.IsEmpty());
    EXPECT_EQ(Text(byIndex.SaveSerialize()), "<</Type/Action/S/GoTo3DView/V 4 0 R>>");

    Dictionary_Action byView = Read("<< /S /GoTo3DView /V 5 0 R >>");
    EXPECT_FALSE(byView.m_V.IsEmpty());
    EXPECT_TRUE(byView.m_VIndex.IsEmpty() && byView.m_VText.IsEmpty() && byView.m_VName.IsEmpty());

    Dictionary_Action dest = Read("<< /S /GoTo /D 6 0 R >>");
    EXPECT_FALSE(dest.m_GoTo_D.IsEmpty());
    EXPECT_TRUE(dest.m_GoTo_DName.IsEmpty() && dest.m_GoTo_DString.IsEmpty());
    EXPECT_FALSE(Read("<< /S /GoTo /D (named) >>").m_GoTo_DString.IsEmpty());
    EXPECT_FALSE(Read("<< /S /Hide /T (f) >>").m_Hide_TName.IsEmpty());
    EXPECT_FALSE(Read("<< /S /Thread /D (t) >>").m_Thread_DTitle.IsEmpty());

    // One following action, or several.
    EXPECT_FALSE(Read("<< /S /GoTo /Next << /S /GoTo >> >>").m_Next.IsEmpty());
    Dictionary_Action several = Read("<< /S /GoTo /Next [<< /S /GoTo >> << /S /URI >>] >>");
    EXPECT_TRUE(several.m_Next.IsEmpty());
    ASSERT_FALSE(several.m_NextArray.IsEmpty());
    EXPECT_EQ(several.m_NextArray->size(), 2u);
}

// Values read and then written by their rules, not as read.
TEST_F(ActionsTest, ValuesWrittenByTheirRules)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"<< /S /Sound /Volume 2 >>", "<</Type/Action/S/Sound>>"},
        {"<< /S /Movie /Operation /Play >>", "<</Type/Action/S/Movie>>"},
        {"<< /S /ResetForm /Flags 5 >>", "<</Type/Action/S/ResetForm/Flags 1>>"},
        {"<< /S /URI >>", "<</Type/Action/S/URI/URI()>>"},
        {"<< /S /Hide /H true >>", "<</Type/Action/S/Hide>>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(Read(c.first).SaveSerialize()), c.second) << c.first;

    Dictionary_Action made;
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Type/Action/S/GoTo>>");
    made.m_S = Dictionary_Action::S_SUBMIT_FORM;
    made.m_SubmitForm_Flags = 0x1000;
    made.m_GoTo_DName = Name::Create(Doc(), Parse("/other"), false);
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Type/Action/S/SubmitForm/Flags 0>>");
}

TEST_F(ActionsTest, DamagedActionsAreErrors)
{
    const std::vector<std::pair<const char*, ErrorCode>> cases = {
        {"<< /URI (a) >>", ERR_PDF_SYNTAX},
        {"<< /S (GoTo) >>", ERR_PDF_SYNTAX},
        {"<< /Type /Link /S /GoTo >>", ERR_PDF_SYNTAX},
        {"<< /S /URI /URI 3 >>", ERR_PDF_SYNTAX},
        {"<< /S /Named /N (NextPage) >>", ERR_PDF_SYNTAX},
        {"<< /S /SetOCGState >>", ERR_PDF_STRUCTURE},
        {"<< /S /SetOCGState /State 3 >>", ERR_PDF_STRUCTURE},
        {"<< /S /SetOCGState /State [/ON] >>", ERR_PDF_STRUCTURE},
        {"<< /S /SetOCGState /State [/ON /OFF 4 0 R] >>", ERR_PDF_STRUCTURE},
        {"<< /S /SetOCGState /State [/Hide 4 0 R] >>", ERR_PDF_SYNTAX},
        {"<< /S /SetOCGState /State [4 0 R] >>", ERR_PDF_SYNTAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeOf([&] { Read(c.first); }), c.second) << c.first;

    // The factory refuses what is no action instead of throwing.
    EXPECT_TRUE(Dictionary_Action::Create(Doc(), Parse("<< /Type /Annot /S /GoTo >>"), false).IsEmpty());

    // A kind or a state outside the lists is refused on writing.
    Dictionary_Action kind;
    kind.m_S = static_cast<Dictionary_Action::S>(40);
    EXPECT_EQ(CodeOf([&] { kind.SaveSerialize(); }), ERR_INCONSISTENCY);
    kind.m_S = Dictionary_Action::S_UNKNOWN;
    EXPECT_EQ(CodeOf([&] { kind.SaveSerialize(); }), ERR_INCONSISTENCY);
    Put(4, "<< /Type /OCG /Name (a) >>");
    Dictionary_Action state = Read("<< /S /SetOCGState /State [/ON 4 0 R] >>");
    state.m_State[0].m_Name = static_cast<Dictionary_Action::SetOCGState::StateName>(7);
    EXPECT_EQ(CodeOf([&] { state.SaveSerialize(); }), ERR_INCONSISTENCY);
}

// Groups are the catalog's objects: given by reference they stay references,
// and a "State" given by reference is resolved.
TEST_F(ActionsTest, SetOCGStateNamesTheCatalogsGroups)
{
    Put(4, "<< /Type /OCG /Name (a) >>");
    Put(5, "[/ON 4 0 R /Toggle 4 0 R]");
    Dictionary_Action action = Read("<< /S /SetOCGState /State 5 0 R >>");
    ASSERT_EQ(action.m_State.size(), 2u);
    EXPECT_EQ(action.m_State[1].m_Name, Dictionary_Action::SetOCGState::STATE_TOGGLE);
    ASSERT_EQ(action.m_State[0].m_Groups.size(), 1u);
    EXPECT_EQ(action.m_State[0].m_Groups[0].GetObjNum(), 4u);
    EXPECT_EQ(Text(action.SaveSerialize()), "<</Type/Action/S/SetOCGState/State[/ON 4 0 R/Toggle 4 0 R]>>");
}

// Chains that loop through references load lazily and save; a direct chain
// deeper than any real file is cut, the rest kept as read.
TEST_F(ActionsTest, HostileChainsEndCleanly)
{
    Put(4, "<< /S /GoTo /Next 4 0 R >>");
    Put(5, "<< /S /GoTo /Next 6 0 R >>");
    Put(6, "<< /S /URI /URI (x) /Next 5 0 R >>");
    Dictionary_ActionPtr self = Dictionary_Action::Create(Doc(), Parse("4 0 R"), true);
    ASSERT_FALSE(self.IsEmpty());
    EXPECT_EQ(self->m_Next.GetObjNum(), 4u);
    EXPECT_EQ(Text(self->SaveSerialize()), "<</Type/Action/S/GoTo/Next 4 0 R>>");
    Dictionary_ActionPtr a = Dictionary_Action::Create(Doc(), Parse("5 0 R"), true);
    Dictionary_ActionPtr walk = a;
    for (int i = 0; i < 10; ++i)
        walk = walk->m_Next;
    EXPECT_EQ(walk.GetObjNum(), 5u);

    // 200 direct actions, each the "Next" of the one before.
    COS::ObjectPtr chain = Parse("<< /S /Named /N /NextPage >>");
    for (int i = 0; i < 199; ++i) {
        COS::ObjectPtr outer = Parse("<< /S /Named /N /PrevPage >>");
        outer->dictionary.Set("Next", chain);
        chain = outer;
    }
    std::size_t depth = 0;
    COS::ObjectPtr written;
    ASSERT_EQ(CodeOf([&] {
                  Dictionary_Action top(Doc(), chain);
                  const Dictionary_Action* at = &top;
                  while (!at->m_Next.IsEmpty()) {
                      at = at->m_Next.operator->();
                      ++depth;
                  }
                  written = top.SaveSerialize();
              }),
              ERR_SUCCESS);
    EXPECT_LT(depth, Dictionary_Action::kMaxDirectChain);
    EXPECT_TRUE(TypedRoundTrip::NothingLost(*chain, *written));

    // An unknown kind with a following action, and an action whose "S" is a
    // string inside a trigger: the holder loads and keeps it as read.
    EXPECT_TRUE(RoundTrips<Dictionary_Action>(Doc(), Parse("<< /S /NOP /Next << /S /GoTo /D /x >> >>")));
    Dictionary_AdditionalActions holder(Doc(), Parse("<< /E << /S (GoTo) /D /x >> /X << /S /GoTo >> >>"));
    EXPECT_TRUE(holder.m_E.IsEmpty());
    EXPECT_FALSE(holder.m_X.IsEmpty());
    EXPECT_EQ(Text(holder.SaveSerialize()), "<</X<</Type/Action/S/GoTo>>/E<</S(GoTo)/D/x>>>>");
}

TEST_F(ActionsTest, AdditionalActionsKeepTheirTriggersInOrder)
{
    Check<Dictionary_AdditionalActions>({
        {"<< >>", "<< >>"},
        {"<< /DP 4 0 R /Priv 1 /K (abc) /E << /S /JavaScript /JS (x) >> /C 7 0 R /Bl 5 0 R >>",
         "<< /E << /Type /Action /S /JavaScript /JS (x) >> /Bl 5 0 R /C 7 0 R /DP 4 0 R /Priv 1 /K (abc) >>"},
    });
    Dictionary_AdditionalActions read(Doc(), Parse("<< /C 7 0 R /K (abc) >>"));
    EXPECT_EQ(read.m_C.GetObjNum(), 7u);
    EXPECT_TRUE(read.m_K.IsEmpty());
}

} // namespace
} // namespace TypedValuesTest
