// Undo and redo steps of the typed document, in step with the engine's.

#include "DOD/ADP/Memory/AutoLockPtr.h"

#include "TypedTestSupport.h"

#include <gtest/gtest.h>

using namespace TypedTest;
using ADP::Memory::AutoLockPtr;

namespace {

class CountingSynchronizer : public SnapshotSynchronizer {
public:
    Document* doc = nullptr;
    int calls = 0;
    void OnStateChange() override
    {
        ++calls;
        doc->ClearRedoStack();
    }
};

class SnapshotTest : public LayerTest {
protected:
    void Open(unsigned long limit, SnapshotSynchronizer* sync = nullptr)
    {
        doc.reset();
        engine = MakeModelFile(std::make_shared<IO::StringBuffer>(m_file), limit);
        for (ObjectNumber n = 10; n < 15; ++n) {
            COS::Object stream;
            stream.MakeStream("v0 " + std::to_string(n));
            engine->Put(n, stream);
        }
        doc.reset(new Document(engine, engine->stream, nullptr, sync, limit));
    }
    void SetUp() override
    {
        LayerTest::SetUp();
        Open(10);
        TestStream::live = 0;
    }
    void TearDown() override
    {
        doc.reset();
        EXPECT_EQ(TestStream::live, 0);
        LayerTest::TearDown();
    }
    SwapablePtr<TestStream> Bind(ObjectNumber n)
    {
        return SwapablePtr<TestStream>(doc->GetObjectPtr(std::make_shared<COS::Object>(n, 0)));
    }
    void Set(SwapablePtr<TestStream>& p, const std::string& v)
    {
        p.MarkModified();
        p->SetPayload(v);
    }
    void SwapOut(ObjectNumber n)
    {
        auto& cache = const_cast<Document::ObjectCollection&>(doc->GetObjects());
        doc->Swap(std::find_if(cache.begin(), cache.end(),
                               [n](const ADP::Memory::ObjRepPtr& e) { return e.GetRef()->objNum == n; }));
    }

    std::string m_file;
    std::shared_ptr<ModelEngine> engine;
    std::unique_ptr<Document> doc;
};

TEST_F(SnapshotTest, UndoOff)
{
    Open(0);
    EXPECT_EQ(doc->TakeSnapshot(), 0u);
    auto p = Bind(10);
    Set(p, "changed");
    EXPECT_EQ(doc->GetUndoSteps(), 0u);
    EXPECT_EQ(CodeOf([&] { doc->Undo(true); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(p->Payload(), "changed");
}

TEST_F(SnapshotTest, TheOldestStepFallsOff)
{
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(doc->TakeSnapshot(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(doc->TakeSnapshot(), 10u);
    EXPECT_EQ(doc->GetUndoSteps(), 10u);
}

TEST_F(SnapshotTest, AStepRestoresTheStateFromBeforeItOnly)
{
    auto p = Bind(10);
    Set(p, "before any step"); // cannot be undone
    doc->TakeSnapshot();
    Set(p, "one");
    Set(p, "two");
    Set(p, "three");
    doc->Undo(true);
    EXPECT_EQ(p->Payload(), "before any step");
    EXPECT_TRUE(p.GetRef()->modified);
    EXPECT_EQ(CodeOf([&] { doc->Undo(true); }), ERR_OBJECT_NOT_FOUND);
    doc->Redo();
    EXPECT_EQ(p->Payload(), "three");
}

TEST_F(SnapshotTest, BornAndGoneWithinAStepLeavesNothing)
{
    doc->TakeSnapshot();
    SwapablePtr<TestStream> made(new TestStream("short-lived"));
    doc->AddNewObject(made);
    doc->DeleteObject(made);
    auto p = Bind(11);
    Set(p, "kept change");
    doc->Undo(true);
    EXPECT_EQ(p->Payload(), "v0 11");
    doc->Redo();
    EXPECT_EQ(p->Payload(), "kept change");
    EXPECT_EQ(CodeOf([&] { made->Payload(); }), ERR_PDF_STRUCTURE);
}

TEST_F(SnapshotTest, ChangingADeletedObjectInTheSameStepIsRefused)
{
    doc->TakeSnapshot();
    auto p = Bind(12);
    Set(p, "doomed");
    doc->DeleteObject(p);
    EXPECT_EQ(CodeOf([&] { p.MarkModified(); }), ERR_MM_INCONSISTENCY);
    doc->Undo(true);
    EXPECT_EQ(p->Payload(), "v0 12");
    doc->Redo();
    EXPECT_EQ(CodeOf([&] { p->Payload(); }), ERR_PDF_STRUCTURE);
}

TEST_F(SnapshotTest, ASwappedOutChangedObjectComesBackAsItWasAtTheStepsStart)
{
    auto p = Bind(13);
    Set(p, "changed, unsaved");
    SwapOut(13);
    doc->TakeSnapshot();
    Set(p, "changed again");
    SwapOut(13);
    doc->Undo(true);
    EXPECT_TRUE(p.GetRef()->modified);
    EXPECT_EQ(p->Payload(), "changed, unsaved");
    SwapOut(13);
    doc->Redo();
    EXPECT_EQ(p->Payload(), "changed again");
}

TEST_F(SnapshotTest, RedoBringsBackNewObjectsAndGoesWithAnyChange)
{
    doc->TakeSnapshot();
    SwapablePtr<TestStream> made(new TestStream("new"));
    doc->AddNewObject(made);
    const ObjectNumber n = made.GetObjNum();
    doc->Undo(true);
    EXPECT_FALSE(engine->CheckIfIndirectObjectExists(n, 0));
    EXPECT_EQ(CodeOf([&] { made->Payload(); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(doc->GetRedoSteps(), 1u);
    doc->Redo();
    EXPECT_EQ(made->Payload(), "new");
    EXPECT_TRUE(made.GetRef()->modified);

    doc->Undo(false);
    EXPECT_EQ(doc->GetRedoSteps(), 0u);
    EXPECT_EQ(CodeOf([&] { doc->Redo(); }), ERR_OBJECT_NOT_FOUND);

    // A recorded change, or a new step, voids redo.
    doc->TakeSnapshot();
    auto p = Bind(10);
    Set(p, "x");
    doc->Undo(true);
    doc->TakeSnapshot();
    EXPECT_EQ(doc->GetRedoSteps(), 0u);
    Set(p, "y");
    doc->Undo(true);
    EXPECT_EQ(doc->GetRedoSteps(), 1u);
    Set(p, "z"); // unrecorded (no step open), still voids the redo step
    EXPECT_EQ(doc->GetRedoSteps(), 0u);
    EXPECT_EQ(p->Payload(), "z");
}

TEST_F(SnapshotTest, TheSynchronizerHearsOfEveryRecordedChange)
{
    CountingSynchronizer sync;
    Open(5, &sync);
    sync.doc = doc.get();
    doc->TakeSnapshot();
    auto p = Bind(10);
    Set(p, "a");
    Set(p, "b");
    EXPECT_EQ(sync.calls, 2);
    doc->Undo(true);
    EXPECT_EQ(doc->GetRedoSteps(), 1u);
    doc->TakeSnapshot();
    Set(p, "c");
    EXPECT_EQ(doc->GetRedoSteps(), 0u);
}

TEST_F(SnapshotTest, TheWriteHandlerFollowsTheSteps)
{
    struct Handler : COS::SecurityHandler {
        void OnDocumentCreate(COS::Object&, PDFVersion, const Std::String&, const Std::String&) override {}
        void OnDocumentOpen(const COS::Object&, PDFVersion, const Std::String&, const Std::String&,
                            std::uint8_t) override
        {
        }
        void GetEncryptionKey(COS::EncryptionData&) const override {}
        void GetEncryptionKey(const COS::Object&, COS::EncryptionData&) const override {}
        void Decrypt(const COS::Object&, COS::Object&, ObjectNumber, GenerationNumber) override {}
    };
    doc->TakeSnapshot();
    EXPECT_TRUE(doc->EncryptDecrypt(std::make_shared<Handler>()));
    EXPECT_TRUE(doc->IsEncrypted());
    doc->Undo(true);
    EXPECT_FALSE(doc->IsEncrypted());
    doc->Redo();
    EXPECT_TRUE(doc->IsEncrypted());
}

TEST_F(SnapshotTest, AFailingEngineStepLeavesBothLayersAsTheyWere)
{
    auto p = Bind(10);
    auto q = Bind(11);
    Set(q, "q before");
    SwapOut(11);
    doc->TakeSnapshot();
    Set(p, "p in step");
    Set(q, "q in step");
    SwapOut(11);
    engine->failUndo = true;
    EXPECT_EQ(CodeOf([&] { doc->Undo(true); }), ERR_UNKNOWN);
    EXPECT_EQ(doc->GetUndoSteps(), 1u);
    EXPECT_EQ(doc->GetRedoSteps(), 0u);
    EXPECT_EQ(p->Payload(), "p in step");
    EXPECT_EQ(q->Payload(), "q in step");
    engine->failUndo = false;

    doc->Undo(true);
    EXPECT_EQ(p->Payload(), "v0 10");
    EXPECT_EQ(q->Payload(), "q before");
    SwapOut(11);
    engine->failRedo = true;
    EXPECT_EQ(CodeOf([&] { doc->Redo(); }), ERR_UNKNOWN);
    EXPECT_EQ(doc->GetUndoSteps(), 0u);
    EXPECT_EQ(doc->GetRedoSteps(), 1u);
    EXPECT_EQ(q->Payload(), "q before");
    EXPECT_EQ(p->Payload(), "v0 10");
    engine->failRedo = false;
    doc->Redo();
    EXPECT_EQ(p->Payload(), "p in step");
    EXPECT_EQ(q->Payload(), "q in step");
}

TEST_F(SnapshotTest, UndoLeavesAPinnedObjectToItsHolder)
{
    doc->TakeSnapshot();
    auto p = Bind(14);
    Set(p, "pinned edit");
    const TestStream* held;
    {
        AutoLockPtr pin(p);
        held = p.operator->();
        doc->Undo(true);
        EXPECT_EQ(held->Payload(), "pinned edit");
        EXPECT_EQ(TestStream::live, 1); // retired, not destroyed
        EXPECT_EQ(p->Payload(), "v0 14");
        EXPECT_EQ(TestStream::live, 2); // and the reloaded one
    }
    EXPECT_EQ(TestStream::live, 1);
}

} // namespace
