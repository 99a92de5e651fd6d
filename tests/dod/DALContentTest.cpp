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

// One page whose "Contents" array is given, over streams 10 to 14:
//   10 "0 0 1 1 re f", 11 "0 0 2 2 re f" (plain), 12 Flate data that gives
//   nothing, 13 under a filter this library does not have, 14 "0 0 3 3 re f".
std::string PageWithParts(const std::string& contents)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [" + contents + "] >>");
    b.Stream(10, "", "0 0 1 1 re f");
    b.Stream(11, "", "0 0 2 2 re f");
    b.Stream(12, "/Filter /FlateDecode", std::string("x\x9c not deflate data ") + std::string(40, '\x07'));
    b.Stream(13, "/Filter /NoSuchDecode", "0 0 9 9 re f");
    b.Stream(14, "", "0 0 3 3 re f");
    b.ClassicXRef("/Size 15 /Root 1 0 R");
    return b.data;
}

// A part of a page's "Contents" array that cannot be read leaves out that
// part only, as pdftotext and mutool read such a page; the page fails only
// when no part can be read.
TEST_F(DALCoreTest, APartOfTheContentsArrayThatCannotBeReadIsLeftOut)
{
    const struct {
        const char* contents;
        const char* written; // empty: the content does not load
        std::vector<std::uint64_t> unread;
    } cases[] = {
        {"10 0 R 12 0 R 14 0 R", "0. 0. 1. 1. re f 0. 0. 3. 3. re f ", {12}},
        {"12 0 R 10 0 R", "0. 0. 1. 1. re f ", {12}},
        {"10 0 R 12 0 R", "0. 0. 1. 1. re f ", {12}},
        {"13 0 R 11 0 R 12 0 R", "0. 0. 2. 2. re f ", {13, 12}},
        {"10 0 R 11 0 R", "0. 0. 1. 1. re f 0. 0. 2. 2. re f ", {}},
        {"12 0 R", "", {}},
        {"12 0 R 13 0 R", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        auto core = OpenCore(PageWithParts(c.contents));
        const auto page = Ref<ADP::Dictionary_PagePtr>(*core, 3);
        if (*c.written == '\0') {
            EXPECT_THROW(core->GetContent(page), Error);
            EXPECT_THROW(DAL::PageContentData(page, nullptr), Error);
            continue;
        }
        const auto content = core->GetContent(page);
        EXPECT_EQ(Written(*content), c.written);
        std::vector<std::uint64_t> unread;
        for (const DAL::UnreadContentPart& part : content->GetUnreadParts()) {
            unread.push_back(part.objNum);
            EXPECT_TRUE(part.error);
        }
        EXPECT_EQ(unread, c.unread);
        EXPECT_FALSE(content->IsModified());
    }
}

// An edited page keeps the parts it could not read, after its new content.
TEST_F(DALCoreTest, SavingAPageKeepsThePartsItCouldNotRead)
{
    std::string& file = NewFile(PageWithParts("10 0 R 12 0 R 14 0 R"));
    DAL::DocumentOptions options;
    options.MaxUndoSteps = 10;
    DAL::Document document(Over(file), nullptr, options);
    auto core = document.GetCore();
    auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 3));
    core->TakeSnapshot();
    content->EraseOperator(Nth(*content, 1)); // the first f
    document.Save();
    // (qpdf --check reports the kept stream, which stays as damaged as it was.)

    auto reopened = OpenCore(file);
    const auto contents = Raw(*reopened, 3)->dictionary.Get("Contents");
    ASSERT_EQ(contents->type, COS::OBJ_ARRAY);
    ASSERT_EQ(contents->array.Size(), 2u);
    EXPECT_NE(contents->array[0]->objNum, 10u);
    EXPECT_EQ(contents->array[1]->objNum, 12u);
    auto again = reopened->GetContent(Ref<ADP::Dictionary_PagePtr>(*reopened, 3));
    EXPECT_EQ(Written(*again), "0. 0. 1. 1. re 0. 0. 3. 3. re f ");
    ASSERT_EQ(again->GetUnreadParts().size(), 1u);
    EXPECT_EQ(again->GetUnreadParts()[0].objNum, 12u);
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
