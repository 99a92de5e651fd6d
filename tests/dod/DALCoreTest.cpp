// The document core and the document handle: the content cache and its
// trimming, undo kept in step across the typed document and the contents,
// saving (what is written, and what a second save without change writes),
// contents of deleted pages, tear-down, and new documents.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"

#include <thread>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// The list is walked from its front, so n counts from zero and must not exceed the number of
// operators; n equal to that number gives the end iterator, which cannot be erased.
DAL::Content::OperatorList::iterator Nth(DAL::Content& content, std::size_t n)
{
    return std::next(content.GetOperatorList().begin(), static_cast<std::ptrdiff_t>(n));
}

// `count` form XObjects, objects 10 to 10 + count - 1, each "n 0 0 1 1 re f".
std::string ManyForms(unsigned count)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Producer (test) >>");
    // The page neither draws nor names the forms, so the tests reach them by object number through
    // Ref.
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    for (unsigned i = 0; i < count; ++i)
        b.Stream(10 + i, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", std::to_string(i) + " 0 1 1 re f");
    // Size is one more than the highest object number: 11 forms take objects 10 to 20, which makes
    // it 21.
    b.ClassicXRef("/Size " + std::to_string(10 + count) + " /Root 1 0 R /Info 3 0 R");
    return b.data;
}

} // namespace

TEST_F(DALCoreTest, ContentsAreFoundByTheIdentityOfTheirPageOrForm)
{
    auto core = OpenCore(ThreePages());
    auto page = Ref<ADP::Dictionary_PagePtr>(*core, 4);
    EXPECT_FALSE(core->ContentExists(page));
    auto content = core->GetContent(page);
    // A second typed reference to object 4 must lead to the same content; otherwise two separate
    // sets of edits could exist for one page.
    EXPECT_EQ(core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4)), content);
    EXPECT_TRUE(core->ContentExists(page));
    EXPECT_NE(core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 5)), content);
    auto form = Ref<ADP::Stream_XObject_FormPtr>(*core, 9);
    EXPECT_FALSE(core->ContentExists(form));
    EXPECT_NE(core->GetContent(form), content);
    // Pages 4 and 5 and form 9 make three. Neither the repeated request for page 4 nor the
    // ContentExists calls added an entry.
    EXPECT_EQ(core->Contents.size(), 3u);
    // An empty reference has no page or form to look up, so both calls throw, even the one that
    // otherwise answers with true or false.
    EXPECT_THROW(core->GetContent(ADP::Dictionary_PagePtr()), Error);
    EXPECT_THROW(core->ContentExists(ADP::Stream_XObject_FormPtr()), Error);
}

TEST_F(DALCoreTest, TrimmingKeepsTenAndNeverDropsAHeldContentOrOneWithHistory)
{
    struct Case {
        unsigned cached;
        unsigned heldOldest;
        bool editOldestFree;        // an undo record on the first content nobody holds
        std::vector<unsigned> kept; // form indices left, in order
    };
    // Trimming goes from the oldest on until ten are left. With 15 cached and 0 to 2 held, five
    // must go, so 3 to 7 are dropped. With 12 cached and an undo record on 0, two must go, so 1
    // and 2 are dropped instead.
    const std::vector<Case> cases = {
        {10, 0, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {11, 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {15, 3, false, {0, 1, 2, 8, 9, 10, 11, 12, 13, 14}},
        {12, 0, true, {0, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.cached);
        auto core = OpenCore(ManyForms(test.cached));
        std::vector<DAL::Content::Ptr> held;
        for (unsigned i = 0; i < test.cached; ++i) {
            // The pointer ends with each round, so a form not copied into held is afterwards kept
            // by the cache alone and can be trimmed.
            auto content = core->GetContent(Ref<ADP::Stream_XObject_FormPtr>(*core, 10 + i));
            if (i < test.heldOldest)
                held.push_back(content);
        }
        // The snapshot has to come before the erase, or there is no undo step to record it in. The
        // local pointer ends with this block, so only the undo record can keep the content.
        if (test.editOldestFree) {
            core->TakeSnapshot();
            auto first = core->Contents[test.heldOldest];
            first->EraseOperator(Nth(*first, 0));
        }
        core->ReleaseUnrefContent();
        std::vector<unsigned> kept;
        for (const auto& content : core->Contents)
            kept.push_back(content->GetForm().GetObjNum() - 10);
        EXPECT_EQ(kept, test.kept);
    }
}

TEST_F(DALCoreTest, TrimmingWritesAChangedContentFirstWhenNoUndoStepHoldsIt)
{
    // With no undo steps allowed, the erase below leaves no record that would keep the content in
    // the cache.
    auto core = OpenCore(ManyForms(11), 0);
    auto first = core->GetContent(Ref<ADP::Stream_XObject_FormPtr>(*core, 10));
    first->EraseOperator(Nth(*first, 0));
    // While this pointer lives the content counts as held, and trimming would pass it over.
    first.reset();
    // Ten more forms bring the cache to eleven, one above the limit, and the edited form is the
    // oldest.
    for (unsigned i = 1; i < 11; ++i)
        core->GetContent(Ref<ADP::Stream_XObject_FormPtr>(*core, 10 + i));
    core->ReleaseUnrefContent();
    EXPECT_FALSE(core->ContentExists(Ref<ADP::Stream_XObject_FormPtr>(*core, 10)));
    // Loaded again, the form shows the edit.
    auto again = core->GetContent(Ref<ADP::Stream_XObject_FormPtr>(*core, 10));
    EXPECT_EQ(Written(*again), "f ");
}

TEST_F(DALCoreTest, AContentJoiningLateKeepsStepWithTheDocumentAndChangesClearEveryRedo)
{
    auto core = OpenCore(ThreePages());
    auto early = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
    // These three steps are taken while only page 4 has a content. The one for page 5, loaded
    // afterwards, must still report three, or one document undo would move the two by different
    // amounts.
    for (int i = 0; i < 3; ++i)
        core->TakeSnapshot();
    auto late = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 5));
    EXPECT_EQ(late->GetUndoSteps(), 3u);
    EXPECT_EQ(core->TakeSnapshot(), 4u);
    EXPECT_EQ(late->GetUndoSteps(), 4u);
    EXPECT_EQ(early->GetUndoSteps(), 4u);

    // This edit belongs to step 4, so the undo that follows takes it back and leaves one redo step
    // in the document and in the content.
    late->EraseOperator(Nth(*late, 0));
    EXPECT_EQ(core->Undo(true), 3u);
    EXPECT_EQ(core->GetRedoSteps(), 1u);
    EXPECT_EQ(late->GetRedoSteps(), 1u);
    // Only page 4 changes here, yet the redo of page 5 must go too: redoing it would mix a later
    // state of one page with a new state of the other.
    early->EraseOperator(Nth(*early, 0));
    EXPECT_EQ(core->GetRedoSteps(), 0u);
    EXPECT_EQ(late->GetRedoSteps(), 0u);
    EXPECT_EQ(early->GetRedoSteps(), 0u);
    try {
        core->Redo();
        ADD_FAILURE() << "redo after a change";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_OBJECT_NOT_FOUND);
    }
}

TEST_F(DALCoreTest, SaveWritesChangedContentsOnceAndASecondSaveNothing)
{
    // The stream writes into this very string, so comparing it shows what a save did. NewFile
    // keeps its strings in a list, so the reference stays valid when more files are added.
    std::string& file = NewFile(ThreePages());
    DAL::DocumentOptions options;
    options.MaxUndoSteps = 10;
    DAL::Document document(Over(file), nullptr, options);
    auto core = document.GetCore();
    EXPECT_FALSE(document.IsModified());
    auto page = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
    auto form = core->GetContent(Ref<ADP::Stream_XObject_FormPtr>(*core, 9));
    // The step gives the save something to clear; the undo counts checked after it must be back at
    // zero.
    core->TakeSnapshot();
    page->EraseOperator(Nth(*page, 1)); // the rg
    form->EraseOperator(Nth(*form, 1)); // the f
    EXPECT_TRUE(document.IsModified());
    document.Save();
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(core->GetUndoSteps(), 0u);
    EXPECT_EQ(page->GetUndoSteps(), 0u);
    // This has to be a copy, because file itself changes with whatever the next save writes.
    const std::string first = file;
    const auto info = Raw(*core, 3);
    ASSERT_TRUE(info->dictionary.Get("ModDate"));
    const std::string modDate = info->dictionary.Get("ModDate")->value;

    document.Save();
    EXPECT_EQ(file, first); // nothing appended
    EXPECT_EQ(Raw(*core, 3)->dictionary.Get("ModDate")->value, modDate);
    ExpectQpdfClean(file, m_temp);

    // Reading the saved bytes with a fresh core shows what reached the file, not what the first
    // core still has in memory.
    auto reopened = OpenCore(file);
    auto pageAgain = reopened->GetContent(Ref<ADP::Dictionary_PagePtr>(*reopened, 4));
    EXPECT_EQ(Written(*pageAgain), "q 0. 0. 50. 50. re f Q /Fm0 Do ");
    auto pageRaw = Raw(*reopened, 4);
    EXPECT_TRUE(pageRaw->dictionary.Get("LastModified"));
    EXPECT_EQ(pageRaw->dictionary.Get("Contents")->type, COS::OBJ_REFERENCE);
    // The edited page points to a stream other than object 8, its original one, while the entry
    // remains a reference.
    EXPECT_NE(pageRaw->dictionary.Get("Contents")->objNum, 8u);
    EXPECT_EQ(Written(*reopened->GetContent(Ref<ADP::Stream_XObject_FormPtr>(*reopened, 9))), "0. 0. 5. 5. re ");
}

TEST_F(DALCoreTest, AContentOfADeletedPageWritesNothingUntilUndoBringsThePageBack)
{
    std::string& file = NewFile(ThreePages());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto page = Ref<ADP::Dictionary_PagePtr>(*core, 6);
    auto content = core->GetContent(page);
    // Page 6 has no "Contents", so this goes into an empty list. It comes before the snapshot, so
    // the undo below restores the page without taking the operator back.
    content->InsertOperator(content->GetOperatorList().end(), new ADP::Content::Operator_re(1, 1, 2, 2));
    core->TakeSnapshot();
    core->TypedDocument.DeleteObject(page);
    EXPECT_FALSE(content->IsOwnerInDocument());
    EXPECT_FALSE(content->Save());

    core->Undo(true);
    EXPECT_TRUE(content->IsOwnerInDocument());
    // The insertion was never written while the page was deleted, so it must still count as a
    // change for the next save to pick up.
    EXPECT_TRUE(content->IsModified());
    EXPECT_EQ(Written(*content), "1. 1. 2. 2. re ");
    core->Save();
    auto reopened = OpenCore(file);
    EXPECT_EQ(Written(*reopened->GetContent(Ref<ADP::Dictionary_PagePtr>(*reopened, 6))), "1. 1. 2. 2. re ");
}

TEST_F(DALCoreTest, ACoreTornDownWithContentsHeldElsewhereWritesNothing)
{
    std::string& file = NewFile(ThreePages());
    const std::string before = file;
    DAL::Content::Ptr held;
    {
        auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
        held = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
        core->TakeSnapshot();
        held->EraseOperator(Nth(*held, 0));
        // Nobody but the core holds this content, while the one for page 4 is also held outside,
        // so tear-down meets a pending change of both kinds. Both GetContent calls give the same
        // cached content, so the iterator belongs to the list being edited.
        core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 5))
            ->EraseOperator(Nth(*core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 5)), 0));
    }
    // The content outlives its core only to be let go: that writes nothing.
    held.reset();
    EXPECT_EQ(file, before);
}

TEST_F(DALCoreTest, ANewDocumentHasOnePageAndSavesOnlyIntoAnEmptyWritableStream)
{
    DAL::Document document(DAL::DocumentOptions{});
    auto core = document.GetCore();
    ADP::Dictionary_PageTreeNodePtr root = core->Catalog->m_Pages;
    ASSERT_FALSE(root.IsEmpty());
    EXPECT_EQ(root->m_Count, 1u);
    ASSERT_EQ(root->m_Kids.size(), 1u);
    ADP::Dictionary_PagePtr page = root->m_Kids[0].Value2;
    ASSERT_FALSE(page.IsEmpty());
    EXPECT_EQ(page->m_MediaBox->UpperRightX.GetAsDouble(), 612.0);
    EXPECT_EQ(page->m_MediaBox->UpperRightY.GetAsDouble(), 792.0);
    EXPECT_TRUE(page->m_CropBox.IsEmpty());
    // The page already has an empty stream object of its own, although nothing has been drawn on
    // it.
    EXPECT_TRUE(page->m_ContentsStream.IsIndirect());
    EXPECT_TRUE(page->m_ContentsStream->Data.empty());

    try {
        document.Save();
        ADD_FAILURE() << "saved without a stream";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_NOT_INITIALIZED);
    }
    // Refused targets leave the document as it was: no date stamped.
    std::string& full = NewFile("x");
    auto readOnly = std::make_shared<IO::ConstStringBuffer>(full);
    // The targets are no stream at all, one that already has a byte in it, and a read-only one.
    // Checking the date after each shows that the refusal comes before the document is touched.
    for (const IO::Stream::Ptr& target : {IO::Stream::Ptr(), Over(full), IO::Stream::Ptr(readOnly)}) {
        try {
            document.SaveTo(target);
            ADD_FAILURE() << "saved into a refused target";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
        }
        EXPECT_TRUE(core->DocInfo->m_ModDate.IsEmpty());
    }
    std::string& out = NewFile();
    document.SaveTo(Over(out));
    EXPECT_FALSE(core->DocInfo->m_ModDate.IsEmpty());
    ExpectQpdfClean(out, m_temp);
    Std::String first, second;
    document.GetID(first, second);

    // Later saves go to that stream.
    auto content = core->GetContent(ADP::Dictionary_PagePtr(core->Catalog->m_Pages->m_Kids[0].Value2));
    // No target is named again after this edit, so growth of out shows that SaveTo made it the
    // document's own stream.
    content->InsertOperator(content->GetOperatorList().end(), new ADP::Content::Operator_re(0, 0, 9, 9));
    const std::size_t size = out.size();
    document.Save();
    EXPECT_GT(out.size(), size);
    ExpectQpdfClean(out, m_temp);
    auto reopened = OpenCore(out);
    auto root2 = ADP::Dictionary_PageTreeNodePtr(reopened->Catalog->m_Pages);
    EXPECT_EQ(Written(*reopened->GetContent(ADP::Dictionary_PagePtr(root2->m_Kids[0].Value2))), "0. 0. 9. 9. re ");
}

TEST_F(DALCoreTest, TheLockIsRecursiveAndRefusedToAnotherThread)
{
    DAL::Document document(DAL::DocumentOptions{});
    document.Lock();
    EXPECT_TRUE(document.TryLock());
    // Starting from true means that only the thread's refused attempt can make this false. The
    // join comes before the check, so the value is read after it was written.
    bool other = true;
    std::thread([&] { other = document.TryLock(); }).join();
    EXPECT_FALSE(other);
    // The owning thread took the lock twice, by Lock and by TryLock, so it has to give it back
    // twice.
    document.Unlock();
    document.Unlock();
}
