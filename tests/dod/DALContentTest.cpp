// Page and form contents of the document access layer: loading, the four
// list operations with their undo records, undo and redo, saving, and the
// resources a content names.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

using Ops = DAL::Content::OperatorList;

Ops::iterator Nth(DAL::Content& content, std::size_t n)
{
    return std::next(content.GetOperatorList().begin(), static_cast<std::ptrdiff_t>(n));
}

ADP::Content::Operator* NewRe()
{
    return new ADP::Content::Operator_re(1, 2, 3, 4);
}

} // namespace

TEST_F(DALCoreTest, ContentLoadsAStreamAnArrayOfStreamsAndNothing)
{
    auto core = OpenCore(ThreePages());
    auto first = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
    auto joined = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 5));
    auto none = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 6));
    auto form = core->GetContent(Ref<ADP::Stream_XObject_FormPtr>(*core, 9));
    EXPECT_EQ(first->GetOperatorList().size(), 6u);
    // "q" and "0 0 1 1 re f Q" read as one text: the q is not glued to 0.
    EXPECT_EQ(Written(*joined), "q 0. 0. 1. 1. re f Q ");
    EXPECT_TRUE(none->GetOperatorList().empty());
    EXPECT_EQ(Written(*form), "0. 0. 5. 5. re f ");
    for (const auto& c : {first, joined, none, form})
        EXPECT_FALSE(c->IsModified());

    EXPECT_THROW(DAL::Content(core->TypedDocument, ADP::Dictionary_PagePtr(), nullptr, 0), Error);
    EXPECT_THROW(DAL::Content(core->TypedDocument, ADP::Stream_XObject_FormPtr(), nullptr, 0), Error);
}

TEST_F(DALCoreTest, RecordsOfOneStepCombineAndUndoRestoresTheListOfBefore)
{
    auto core = OpenCore(ThreePages());
    auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
    const std::string original = Written(*content);
    struct Case {
        const char* name;
        std::function<void(DAL::Content&)> edit;
    };
    const std::vector<Case> cases = {
        {"insert then erase it",
         [](DAL::Content& c) {
             c.InsertOperator(Nth(c, 1), NewRe());
             c.EraseOperator(Nth(c, 1));
         }},
        {"replace then erase",
         [](DAL::Content& c) {
             c.ReplaceOperator(Nth(c, 2), NewRe());
             c.EraseOperator(Nth(c, 2));
         }},
        {"replace twice",
         [](DAL::Content& c) {
             c.ReplaceOperator(Nth(c, 2), NewRe());
             c.ReplaceOperator(Nth(c, 2), new ADP::Content::Operator_re(9, 9, 9, 9));
         }},
        {"erase several",
         [](DAL::Content& c) {
             c.EraseOperator(Nth(c, 0));
             c.EraseOperator(Nth(c, 4));
             c.InsertOperator(Nth(c, 0), NewRe());
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(core->TakeSnapshot(), 1u);
        test.edit(*content);
        EXPECT_TRUE(content->IsModified());
        const std::string edited = Written(*content);
        EXPECT_EQ(core->Undo(true), 0u);
        EXPECT_EQ(Written(*content), original);
        EXPECT_FALSE(content->IsModified());
        // Redo gives the edit back, flag and all.
        EXPECT_EQ(core->Redo(), 0u);
        EXPECT_TRUE(content->IsModified());
        EXPECT_EQ(Written(*content), edited);
        EXPECT_EQ(core->Undo(false), 0u);
        EXPECT_EQ(core->GetRedoSteps(), 0u);
        EXPECT_EQ(content->GetRedoSteps(), 0u);
        EXPECT_EQ(Written(*content), original);
    }
}

TEST_F(DALCoreTest, ErasingAPlaceHolderIsRefusedAndChangesNothing)
{
    auto core = OpenCore(ThreePages());
    auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
    core->TakeSnapshot();
    content->EraseOperator(Nth(*content, 1));
    const std::string after = Written(*content);
    try {
        content->EraseOperator(Nth(*content, 1));
        ADD_FAILURE() << "erased twice";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
    }
    core->TakeSnapshot();
    EXPECT_THROW(content->EraseOperator(Nth(*content, 1)), Error);
    EXPECT_EQ(Written(*content), after);
    // Inserting a place-holder leaves it in the list, refused as a record.
    EXPECT_THROW(content->InsertOperator(Nth(*content, 0), new ADP::Content::Operator_Null()), Error);
    EXPECT_EQ(Written(*content), after);
}

TEST_F(DALCoreTest, ChangesBeforeTheFirstStepSurviveEveryUndo)
{
    auto core = OpenCore(ThreePages());
    auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
    content->EraseOperator(Nth(*content, 1));
    const std::string edited = Written(*content);
    // Without a step, undo changes nothing: the flag stays, so the next save
    // still writes the edit.
    EXPECT_EQ(content->Undo(true), 0u);
    EXPECT_TRUE(content->IsModified());
    EXPECT_EQ(content->Redo(), 0u);
    EXPECT_TRUE(content->IsModified());
    core->TakeSnapshot();
    content->EraseOperator(Nth(*content, 2));
    core->Undo(true);
    EXPECT_EQ(Written(*content), edited);
    EXPECT_TRUE(content->IsModified());
}

TEST_F(DALCoreTest, SnapshotLimitDropsTheOldestStep)
{
    auto core = OpenCore(ThreePages(), 3);
    auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
    for (std::size_t expected : {1u, 2u, 3u, 3u})
        EXPECT_EQ(core->TakeSnapshot(), expected);
    EXPECT_EQ(content->GetUndoSteps(), 3u);

    auto off = OpenCore(ThreePages(), 0);
    EXPECT_EQ(off->TakeSnapshot(), 0u);
    EXPECT_EQ(off->GetUndoSteps(), 0u);
}

TEST_F(DALCoreTest, CleanUpDropsTextOperatorsThatShowNothing)
{
    auto core = OpenCore(ThreePages());
    auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 6));
    Ops& list = content->GetOperatorList();
    const auto fill = [&](std::initializer_list<ADP::Content::Operator*> ops) {
        for (auto* op : list)
            delete op;
        list.clear();
        for (auto* op : ops)
            list.push_back(op);
    };
    auto* tj = new ADP::Content::Operator_Tj();
    tj->text = "x";
    fill({new ADP::Content::Operator_BT(), tj, new ADP::Content::Operator_ET(), new ADP::Content::Operator_Tc(1)});
    EXPECT_TRUE(content->OptimizeOnLoadOnePass());
    EXPECT_EQ(Written(*content), "BT (x) Tj ET ");

    fill({new ADP::Content::Operator_BT(), new ADP::Content::Operator_Tj(), new ADP::Content::Operator_ET()});
    EXPECT_FALSE(content->OptimizeOnLoad());
    EXPECT_EQ(Written(*content), "BT ET ");

    auto* quote = new ADP::Content::Operator_DoubleQuote();
    quote->wordSpacing = 1;
    quote->charSpacing = 2;
    fill({quote});
    content->OptimizeOnLoadOnePass();
    EXPECT_EQ(Written(*content), "1. Tw 2. Tc T* ");

    // Text state in front of a q ... Q pair whose text uses it stays.
    auto* inside = new ADP::Content::Operator_Tj();
    inside->text = "y";
    fill({NewRe(), new ADP::Content::Operator_Tc(3), new ADP::Content::Operator_q(), new ADP::Content::Operator_BT(),
          inside, new ADP::Content::Operator_ET(), new ADP::Content::Operator_Q()});
    content->OptimizeOnLoad();
    EXPECT_EQ(Written(*content), "1. 2. 3. 4. re 3. Tc q BT (y) Tj ET Q ");
}
