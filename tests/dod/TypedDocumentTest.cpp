// The typed document: its cache, raw-object queries, new and deleted
// objects, the write step, and saving over the model engine.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream.h"
#include "DOD/COS/Document.h"
#include "DOD/IO/ConstStringBuffer.h"

#include "TypedTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace TypedTest;
using ADP::Memory::AutoLockPtr;
using ADP::Memory::ObjRepPtr;

namespace {

// Runs its tests on a typed document over a model engine whose file lives in m_file. Tests look at
// an object from two sides and compare them: Bind gives a typed handle on the cache record, Raw
// gives the decoded COS object for the document's current state. The file holds catalog 1, page 3,
// information dictionary 4 and stream 10, the usual target of edits.
class TypedDocumentTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        engine = MakeModelFile(std::make_shared<IO::StringBuffer>(m_file), 5);
        COS::Object stream;
        stream.MakeStream("ten");
        // Stream 10 is stored encoded, so its dictionary carries a Filter. Without this step the
        // tests could not tell a decoded read from a plain one.
        engine->EncodeIndirectObject(stream, false);
        engine->Put(10, stream);
        // The file is written after Put, so the document opens on a file that already has object
        // 10 and can load it from there.
        engine->WriteFile();
        doc.reset(new Document(engine, engine->stream, nullptr, nullptr, 5));
        // The counter is static and shared by all tests, so it starts from zero here to make the
        // check in TearDown count this test's streams alone.
        TestStream::live = 0;
    }
    void TearDown() override
    {
        // The document goes first because its cache still owns loaded streams. Handles and pins
        // local to a test body are gone by now, so any stream left after this line is a leak.
        doc.reset();
        EXPECT_EQ(TestStream::live, 0);
        LayerTest::TearDown();
    }
    // Goes through the overload that takes a reference, which makes a cache entry when there is
    // none. Binding does not load the object; the first access or MarkModified does.
    SwapablePtr<TestStream> Bind(ObjectNumber n, GenerationNumber g = 0)
    {
        return SwapablePtr<TestStream>(doc->GetObjectPtr(std::make_shared<COS::Object>(n, g)));
    }
    // Expects the lookup to succeed, so tests of refused lookups call GetCOSObject themselves and
    // check the returned error. Unlike most calls here, GetCOSObject reports failure by its return
    // value and does not throw.
    COS::ObjectPtr Raw(ObjectNumber n, GenerationNumber g = 0)
    {
        COS::ObjectPtr result;
        Error error = doc->GetCOSObject(COS::Object(n, g), result);
        EXPECT_FALSE(error.Failed()) << error.Code();
        return result;
    }

    // The string buffer writes straight into this string, so it is declared before the engine and
    // the document: members are destroyed in reverse order and the string goes last.
    std::string m_file;
    std::shared_ptr<ModelEngine> engine;
    std::unique_ptr<Document> doc;
};

TEST_F(TypedDocumentTest, OpeningListsEveryObjectUnloaded)
{
    ASSERT_EQ(doc->GetObjects().size(), 5u);
    for (const ObjRepPtr& entry : doc->GetObjects()) {
        EXPECT_EQ(entry.GetRef()->object, nullptr);
        EXPECT_FALSE(entry.GetRef()->modified);
    }
    // The document's own handles share the cache records, so an edit through catalog or docInfo is
    // seen by everyone who looks the object up by number.
    EXPECT_EQ(doc->catalog.GetRef(), doc->GetObjectPtr(1, 0).GetRef());
    EXPECT_EQ(doc->docInfo.GetRef(), doc->GetObjectPtr(4, 0).GetRef());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(TypedDocumentTest, CacheLookUps)
{
    // The file has no object 30, yet a reference to it gets an entry, taking the count from 5 to
    // 6. The second lookup finds that same record and adds nothing.
    ObjRepPtr first = doc->GetObjectPtr(std::make_shared<COS::Object>(30, 0));
    EXPECT_EQ(doc->GetObjects().size(), 6u);
    EXPECT_EQ(doc->GetObjectPtr(std::make_shared<COS::Object>(30, 0)).GetRef(), first.GetRef());
    EXPECT_EQ(doc->GetObjects().size(), 6u);
    // Lookup by bare number expects the entry to exist. For an unknown one it throws and leaves
    // the cache at 6 entries.
    EXPECT_EQ(CodeOf([&] { doc->GetObjectPtr(31, 0); }), ERR_MM_INCONSISTENCY);
    EXPECT_EQ(doc->GetObjects().size(), 6u);
    // A null pointer and a direct value refer to no indirect object, so both give an empty handle
    // and no error.
    EXPECT_TRUE(doc->GetObjectPtr(COS::ConstObjectPtr()).IsEmpty());
    EXPECT_TRUE(doc->GetObjectPtr(std::make_shared<COS::Object>(5)).IsEmpty());
    // Number 0 and generation 65535 belong to the head of the free list in a PDF cross-reference
    // table, so neither can name an object to look up.
    EXPECT_EQ(CodeOf([&] { doc->GetObjectPtr(std::make_shared<COS::Object>(0, 0)); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { doc->GetObjectPtr(std::make_shared<COS::Object>(3, 0xFFFF)); }), ERR_WRONG_PARAM);
    // Generations tell objects apart.
    EXPECT_NE(doc->GetObjectPtr(std::make_shared<COS::Object>(30, 1)).GetRef(), first.GetRef());
}

TEST_F(TypedDocumentTest, RawObjectsAreDecodedPrivateCopiesOfTheCurrentState)
{
    COS::ObjectPtr raw = Raw(10);
    ASSERT_EQ(raw->type, COS::OBJ_STREAM);
    EXPECT_EQ(raw->value, "ten");
    EXPECT_FALSE(raw->dictionary.Get("Filter"));
    // Changing the returned object must not reach the document: the next Raw(10) still reads
    // "ten".
    raw->value = "changed copy";
    EXPECT_EQ(Raw(10)->value, "ten");

    COS::ObjectPtr result;
    EXPECT_EQ(doc->GetCOSObject(COS::Object(5), result).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(doc->GetCOSObject(COS::Object(99, 0), result).Code(), ERR_OBJECT_NOT_FOUND);

    SwapablePtr<TestStream> ten = Bind(10);
    ten.MarkModified();
    ten->SetPayload("edited");
    // An edited object is served from its typed form in memory, not from the file, where the value
    // is still "ten".
    EXPECT_EQ(Raw(10)->value, "edited");
    COS::ObjectPtr skeleton;
    EXPECT_FALSE(doc->GetCOSObjectSkeleton(10, 0, skeleton).Failed());
    EXPECT_EQ(skeleton->value, "edited");
    // Swapped out, the changed state is served from the swap store and stays
    // there.
    doc->SetMaxLoadedLarge(1);
    doc->SwapOptimal();
    // GetObjects gives a const collection while Swap needs an iterator into the mutable one, hence
    // the cast.
    auto& cache = const_cast<Document::ObjectCollection&>(doc->GetObjects());
    doc->Swap(std::find_if(cache.begin(), cache.end(), [](const ObjRepPtr& e) { return e.GetRef()->objNum == 10; }));
    EXPECT_EQ(ten.GetRef()->object, nullptr);
    // Two reads in a row show that serving the raw state does not use up the swapped copy.
    EXPECT_EQ(Raw(10)->value, "edited");
    EXPECT_EQ(Raw(10)->value, "edited");
    // This access loads the object back from the swap store. The modified flag has to survive the
    // round trip, or a later save would skip the edit.
    EXPECT_EQ(ten->Payload(), "edited");
    EXPECT_TRUE(ten.GetRef()->modified);

    EXPECT_FALSE(doc->GetCOSObjectSkeleton(3, 0, skeleton).Failed());
    EXPECT_EQ(skeleton->type, COS::OBJ_DICTIONARY);
    EXPECT_EQ(doc->GetCOSObjectSkeleton(COS::Object(true), skeleton).Code(), ERR_WRONG_PARAM);
}

TEST_F(TypedDocumentTest, LoadedTypedStreamsHoldTheirDataAndLeaveTheSourceIntact)
{
    // Each load hands its own decoded copy to the typed stream: loads from
    // the file and from the swap store, again and again, all hold the data,
    // and the document's raw state keeps it.
    SwapablePtr<ADP::Stream> stream(doc->GetObjectPtr(std::make_shared<COS::Object>(10, 0)));
    auto& cache = const_cast<Document::ObjectCollection&>(doc->GetObjects());
    auto swapOut = [&] {
        // The check for a null object makes sure that the next access through the handle is a real
        // load and not a hit on the object in memory.
        doc->Swap(std::find_if(cache.begin(), cache.end(), [](const ObjRepPtr& e) { return e.GetRef()->objNum == 10; }));
        EXPECT_EQ(stream.GetRef()->object, nullptr);
    };
    EXPECT_EQ(stream->Data, "ten");
    EXPECT_EQ(Raw(10)->value, "ten");
    swapOut();
    EXPECT_EQ(stream->Data, "ten");
    EXPECT_EQ(Raw(10)->value, "ten");
    // From here on the swap store, not the file, is the source of the data, since the file still
    // says "ten".
    stream.MarkModified();
    stream->Data = "changed";
    // The second round swaps out an object that was itself loaded from the swap store, with no
    // edit in between.
    for (int round = 0; round < 2; ++round) {
        swapOut();
        EXPECT_EQ(Raw(10)->value, "changed") << round;
        EXPECT_EQ(stream->Data, "changed") << round;
    }
}

TEST_F(TypedDocumentTest, DataHandOverGoesToTheFirstStreamOfItsObjectOnItsThread)
{
    auto streamOf = [](const char* data) {
        auto object = std::make_shared<COS::Object>();
        object->MakeStream(data);
        return object;
    };
    const COS::ObjectPtr a = streamOf("data a");
    const COS::ObjectPtr b = streamOf("data b");
    {
        // Outside a hand-over every stream copies.
        ADP::Stream copied(*doc, a);
        EXPECT_EQ(copied.Data, "data a");
        EXPECT_EQ(a->value, "data a");
    }
    {
        // The hand-over is tied to one object, one thread and this scope. While it is in force, a
        // stream built on that object takes the data and leaves its value empty; a stream built on
        // b still copies.
        const ADP::StreamBase::DataHandOver handOverA(*a);
        ADP::Stream other(*doc, b);
        EXPECT_EQ(other.Data, "data b");
        EXPECT_EQ(b->value, "data b");
        std::string onOtherThread;
        // Joining at once keeps the two threads from touching a at the same time and makes the
        // result ready to read. The other thread copies, so a keeps its data for takenA below.
        std::thread([&] { onOtherThread = ADP::Stream(*doc, a).Data; }).join();
        EXPECT_EQ(onOtherThread, "data a");
        EXPECT_EQ(a->value, "data a");
        {
            // A nested hand-over replaces a's until the inner scope ends, then a's returns unused.
            const ADP::StreamBase::DataHandOver handOverB(*b);
            ADP::Stream takenB(*doc, b);
            EXPECT_EQ(takenB.Data, "data b");
            EXPECT_TRUE(b->value.empty());
        }
        // The inner hand-over ended: a's is in force again.
        ADP::Stream takenA(*doc, a);
        EXPECT_EQ(takenA.Data, "data a");
        EXPECT_TRUE(a->value.empty());
    }
    // takenA emptied the value, so it is filled again to show that after the scope a stream copies
    // as before.
    a->value = "data a again";
    ADP::Stream after(*doc, a);
    EXPECT_EQ(after.Data, "data a again");
    EXPECT_EQ(a->value, "data a again");
}

TEST_F(TypedDocumentTest, WriteStepBacksUpEveryCallButLoadsAndFlagsOnce)
{
    ASSERT_EQ(doc->TakeSnapshot(), 1u);
    SwapablePtr<TestStream> ten = Bind(10);
    // The build counter is not reset by the fixture, so the test compares against its value at
    // this point.
    const int built = TestStream::built;
    ten.MarkModified(); // loads from the file, then flags
    EXPECT_EQ(TestStream::built, built + 1);
    EXPECT_TRUE(ten.GetRef()->modified);
    ten->SetPayload("first");
    // The object is already loaded and flagged, so this call builds nothing more.
    ten.MarkModified();
    EXPECT_EQ(TestStream::built, built + 1);
    ten->SetPayload("second");
    // One undo step goes back past both edits, "second" and "first", to the state at the snapshot,
    // flag included.
    doc->Undo(true);
    EXPECT_EQ(ten->Payload(), "ten");
    EXPECT_FALSE(ten.GetRef()->modified);

    // Direct objects are written as part of their holder: nothing to do.
    SwapablePtr<TestStream> direct(new TestStream("d"));
    direct.MarkModified();
    EXPECT_FALSE(direct.GetRef()->modified);
}

TEST_F(TypedDocumentTest, NewObjectsShareTheirRecordWithEarlierCopies)
{
    SwapablePtr<TestStream> made(new TestStream("fresh"));
    // The copy is taken while the stream is still direct. Both handles share one record, so
    // numbering the object through made shows up in copy as well.
    SwapablePtr<TestStream> copy = made;
    doc->AddNewObject(made);
    EXPECT_TRUE(copy.IsIndirect());
    EXPECT_EQ(copy.GetObjNum(), made.GetObjNum());
    EXPECT_TRUE(made.GetRef()->modified);
    EXPECT_EQ(doc->GetObjectPtr(made.GetObjNum(), 0).GetRef(), made.GetRef());
    EXPECT_EQ(Raw(made.GetObjNum())->value, "fresh");
    EXPECT_TRUE(doc->IsModified());

    const std::size_t entries = doc->GetObjects().size();
    // The object already has a number. The refusal comes before a second entry is added, so the
    // cache size stays the same.
    EXPECT_EQ(CodeOf([&] { doc->AddNewObject(made); }), ERR_WRONG_PARAM);
    EXPECT_EQ(doc->GetObjects().size(), entries);
    EXPECT_EQ(CodeOf([&] { doc->AddNewObject(SwapablePtr<TestStream>()); }), ERR_MM_GENERAL_FAILURE);
}

TEST_F(TypedDocumentTest, DeletedObjectsKeepTheirEntryAndRefuseAccess)
{
    SwapablePtr<TestStream> ten = Bind(10);
    ten.MarkModified();
    ten->SetPayload("changed");
    doc->DeleteObject(ten);
    EXPECT_FALSE(engine->CheckIfIndirectObjectExists(10, 0));
    EXPECT_EQ(doc->GetObjectPtr(10, 0).GetRef(), ten.GetRef());
    // The object was edited just before, yet the flag is cleared, since a deleted object has
    // nothing left to write.
    EXPECT_FALSE(ten.GetRef()->modified);
    EXPECT_EQ(CodeOf([&] { ten->Payload(); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(CodeOf([&] { doc->DeleteObject(ten); }), ERR_PDF_STRUCTURE);
    SwapablePtr<TestStream> direct(new TestStream("d"));
    EXPECT_EQ(CodeOf([&] { doc->DeleteObject(direct); }), ERR_WRONG_PARAM);

    // A reference into another document is refused, not taken by number.
    std::string other;
    auto otherEngine = MakeModelFile(std::make_shared<IO::StringBuffer>(other), 0);
    Document second(otherEngine, otherEngine->stream, nullptr, nullptr, 0);
    // Both documents have an object 3, so a deletion that went by number alone would remove the
    // wrong one from doc. The last check confirms that it is still there.
    SwapablePtr<TestStream> foreign(second.GetObjectPtr(std::make_shared<COS::Object>(3, 0)));
    EXPECT_EQ(CodeOf([&] { doc->DeleteObject(foreign); }), ERR_WRONG_PARAM);
    EXPECT_TRUE(engine->CheckIfIndirectObjectExists(3, 0));
}

TEST_F(TypedDocumentTest, APinnedObjectOutlivesItsDeletion)
{
    SwapablePtr<TestStream> ten = Bind(10);
    // The raw pointer taken next is valid as long as this pin lives. Deletion empties the record
    // at once, but the stream itself is destroyed when the pin lets go at the end of the test.
    AutoLockPtr pin(ten);
    const TestStream* held = ten.operator->();
    doc->DeleteObject(ten);
    EXPECT_EQ(ten.GetRef()->object, nullptr);
    EXPECT_EQ(TestStream::live, 1);
    EXPECT_EQ(held->Payload(), "ten"); // still there for its holder
}

TEST_F(TypedDocumentTest, IncrementalSaveWritesOnlyChangedObjectsEncoded)
{
    doc->TakeSnapshot();
    SwapablePtr<TestStream> ten = Bind(10);
    ten.MarkModified();
    ten->SetPayload("saved payload");
    EXPECT_TRUE(doc->IsModified());
    doc->Save();
    EXPECT_EQ(engine->writes, 1);
    EXPECT_FALSE(ten.GetRef()->modified);
    EXPECT_FALSE(doc->IsModified());
    // A save that writes something drops the undo steps, while the save below with no changes
    // leaves its step alone.
    EXPECT_EQ(doc->GetUndoSteps(), 0u);
    // The engine holds the stream encoded again, and Raw decodes it, so the payload makes the full
    // trip through the filter.
    ASSERT_TRUE(engine->content[10]->dictionary.Get("Filter"));
    EXPECT_EQ(Raw(10)->value, "saved payload");
    EXPECT_NE(m_file.find("/FlateDecode"), std::string::npos);

    // Nothing changed: nothing written, steps kept.
    doc->TakeSnapshot();
    doc->Save();
    EXPECT_EQ(engine->writes, 1);
    EXPECT_EQ(engine->finalizes, 1);
    EXPECT_EQ(doc->GetUndoSteps(), 1u);
}

TEST_F(TypedDocumentTest, AFailedSaveKeepsEditsStepsAndSwapCopies)
{
    doc->TakeSnapshot();
    SwapablePtr<TestStream> ten = Bind(10);
    ten.MarkModified();
    ten->SetPayload("unsaved");
    auto& cache = const_cast<Document::ObjectCollection&>(doc->GetObjects());
    // Swapping out before the save leaves the edit in the swap store and not in memory, so the
    // payload read after the failure shows that the swapped copy was kept.
    doc->Swap(std::find_if(cache.begin(), cache.end(), [](const ObjRepPtr& e) { return e.GetRef()->objNum == 10; }));
    engine->failFinalize = true;
    EXPECT_EQ(CodeOf([&] { doc->Save(); }), ERR_FILE_IO);
    EXPECT_TRUE(ten.GetRef()->modified);
    EXPECT_EQ(doc->GetUndoSteps(), 1u);
    EXPECT_EQ(ten->Payload(), "unsaved");
    // With the flag, the step and the data all kept, a plain retry is enough to save the edit.
    engine->failFinalize = false;
    doc->Save();
    EXPECT_EQ(Raw(10)->value, "unsaved");
}

TEST_F(TypedDocumentTest, SaveChecksAndSaveToMovesTheDocument)
{
    auto readOnly = std::make_shared<IO::ConstStringBuffer>(m_file);
    doc->TakeSnapshot();
    // A temporary handle will do, because the modified flag sits on the shared record and outlasts
    // it.
    Bind(10).MarkModified();
    // Both targets are refused before the document changes, so the undo step is still there
    // afterwards.
    EXPECT_EQ(CodeOf([&] { doc->SaveTo(IO::Stream::Ptr()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { doc->SaveTo(readOnly); }), ERR_FILE_READ_ONLY);
    EXPECT_EQ(doc->GetUndoSteps(), 1u);

    std::string copy;
    auto target = std::make_shared<IO::StringBuffer>(copy);
    doc->SaveTo(target);
    // The document now works on the target, so later saves go there and no longer to m_file.
    EXPECT_EQ(doc->GetStream(), target);
    EXPECT_NE(copy.find("%%EOF"), std::string::npos);
    EXPECT_FALSE(doc->IsModified());
    // Saving to the document's own stream is a plain save, not an emptying.
    doc->SaveTo(target);
    EXPECT_NE(copy.find("%%EOF"), std::string::npos);
}

TEST_F(TypedDocumentTest, ChangedHandlerRewritesTheWholeFileKeepingNumbers)
{
    auto handler = std::shared_ptr<COS::SecurityHandler>();
    EXPECT_FALSE(doc->EncryptDecrypt(handler)); // already none
    // Any handler object stands for "another handler" to the document.
    struct NoHandler : COS::SecurityHandler {
        // The empty bodies leave data as it is, so payloads can be compared as plain text after
        // the rewrite.
        void OnDocumentCreate(COS::Object&, PDFVersion, const Std::String&, const Std::String&) override {}
        void OnDocumentOpen(const COS::Object&, PDFVersion, const Std::String&, const Std::String&,
                            std::uint8_t) override
        {
        }
        void GetEncryptionKey(COS::EncryptionData&) const override {}
        void GetEncryptionKey(const COS::Object&, COS::EncryptionData&) const override {}
        void Decrypt(const COS::Object&, COS::Object&, ObjectNumber, GenerationNumber) override {}
    };
    auto other = std::make_shared<NoHandler>();
    SwapablePtr<TestStream> ten = Bind(10);
    ten.MarkModified();
    ten->SetPayload("rewritten");
    // Returns true because the handler differs from the current one; the null handler above
    // returned false. The edit made before the change has to come through the rewrite.
    ASSERT_TRUE(doc->EncryptDecrypt(other));
    EXPECT_TRUE(doc->IsEncrypted());
    doc->Save();
    EXPECT_FALSE(doc->IsModified());
    // The handle was bound before the rewrite and still works, so cache records outlive the change
    // of engine.
    EXPECT_EQ(ten->Payload(), "rewritten");
    EXPECT_EQ(Raw(10)->value, "rewritten");
    EXPECT_EQ(Raw(3)->dictionary.Get("Type")->value, "Page");
    EXPECT_EQ(engine->finalizes, 1); // the old engine wrote its update into a working copy
    // Steps work again on the new engine.
    EXPECT_EQ(doc->TakeSnapshot(), 1u);
}

} // namespace

namespace {

// Needs no model engine or file, because its document is created from nothing.
class NewTypedDocumentTest : public LayerTest {};

TEST_F(NewTypedDocumentTest, ANewDocumentHasItsNumbersAndNoStreamYet)
{
    // With no file behind it the document makes its own catalog and information dictionary, and it
    // counts as modified from the start.
    Document doc(nullptr, 3);
    EXPECT_FALSE(doc.catalog.IsEmpty());
    EXPECT_FALSE(doc.docInfo.IsEmpty());
    EXPECT_NE(doc.catalog.GetObjNum(), 0u);
    EXPECT_NE(doc.docInfo.GetObjNum(), doc.catalog.GetObjNum());
    EXPECT_EQ(doc.GetStream(), nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetFormat().version, PDF_VERSION_1_7);
    // There is no stream to write to, so a plain Save is refused.
    EXPECT_EQ(CodeOf([&] { doc.Save(); }), ERR_NOT_INITIALIZED);

    // Objects can be made, undone and redone before the first save.
    EXPECT_EQ(doc.TakeSnapshot(), 1u);
    SwapablePtr<TestStream> made(new TestStream("in a new file"));
    doc.AddNewObject(made);
    EXPECT_EQ(made->Payload(), "in a new file");
    // Undo takes back the creation itself: the handle remains, but access is refused just as for a
    // deleted object. Redo makes the same handle usable again.
    doc.Undo(true);
    EXPECT_EQ(CodeOf([&] { made->Payload(); }), ERR_PDF_STRUCTURE);
    doc.Redo();
    EXPECT_EQ(made->Payload(), "in a new file");
}

} // namespace

namespace {

// Whole rewrites over the real file engine, whose writes into a file with
// object streams open a new object stream under the lowest free number, and
// whose new files claim a number for the information dictionary even when
// the source has none: neither may take a number an object of the source
// still has to get.
class TypedRewriteTest : public LayerTest {
protected:
    // Opens the source through the real file engine and has the typed document write all of it to
    // a new string. The source is not const because the string buffer needs one it can write to.
    std::string Rewritten(std::string& source)
    {
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(source);
        ADP::FileEngine::Ptr engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        Document typed(engine, stream, nullptr, nullptr, 0);
        std::string target;
        try {
            typed.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(target));
        } catch (const Error& e) {
            // Reports the failing function and carries on; an empty result is then stopped by the
            // first check in ExpectSameObjects.
            ADD_FAILURE() << "rewrite failed with " << e.Code() << " raised in " << e.entries[0].function;
        }
        return target;
    }

    // Every object of `source` is in `rewritten` under its number.
    void ExpectSameObjects(const std::string& source, const std::string& rewritten)
    {
        ASSERT_FALSE(rewritten.empty());
        COS::Document before(std::make_shared<IO::ConstStringBuffer>(source), false, nullptr, 0, COS::Options());
        COS::Document after(std::make_shared<IO::ConstStringBuffer>(rewritten), true, nullptr, 0, COS::Options());
        COS::Document::References objects;
        before.GetExistingIndirectObjects(objects, 0, 0);
        // Guards against a listing that comes back short or empty, with which the loop below would
        // pass without comparing anything.
        ASSERT_GE(objects.size(), 3u);
        for (const auto& ref : objects) {
            COS::ObjectPtr a = before.ReadIndirectObject(ref.first, ref.second);
            COS::ObjectPtr b = after.ReadIndirectObject(ref.first, ref.second);
            // The catalog's Version is left out on both sides, so a rewrite that sets it does not
            // count as a difference.
            if (ref.first == before.GetCatalogObjNum()) {
                a->dictionary.Erase("Version");
                b->dictionary.Erase("Version");
            }
            // Streams are compared by decoded data, since the two files may encode the same
            // content differently. Other types are compared as whole objects.
            if (a->type == COS::OBJ_STREAM) {
                before.DecodeIndirectObject(*a);
                after.DecodeIndirectObject(*b);
                EXPECT_EQ(a->value, b->value) << ref.first;
            } else {
                EXPECT_TRUE(a->IsEqual(*b)) << ref.first;
            }
        }
    }
};

TEST_F(TypedRewriteTest, FileWithObjectStreamsKeepsEveryNumber)
{
    // Objects 1 to 6, written by the engine into object streams.
    std::string source;
    {
        COS::Document doc(std::make_shared<IO::StringBuffer>(source), false, {PDF_VERSION_1_7, true, true}, nullptr, 1,
                          0, 2, 0, "", "", 0, COS::Options());
        // Claims numbers 3 to 6 before anything is written, so an object stream opened during the
        // writes cannot take one of them.
        for (ObjectNumber n = 3; n <= 6; ++n) {
            GenerationNumber g = 0;
            doc.CreateIndirectObject(n, g, true);
        }
        COS::Object catalog, info, pages, value;
        catalog.MakeDictionary();
        catalog.dictionary.Set("Pages", std::make_shared<COS::Object>(3, GenerationNumber(0)));
        doc.WriteIndirectObject(1, 0, catalog);
        info.MakeDictionary();
        doc.WriteIndirectObject(2, 0, info);
        pages.MakeDictionary();
        pages.dictionary.Set("Count", std::make_shared<COS::Object>());
        pages.dictionary.Get("Count")->MakeNumeric(0);
        doc.WriteIndirectObject(3, 0, pages);
        for (ObjectNumber n = 4; n <= 6; ++n) {
            // Gives each object its own value, 40, 50 and 60, so objects that changed places would
            // be noticed.
            value.MakeNumeric(static_cast<int>(n * 10));
            doc.WriteIndirectObject(n, 0, value);
        }
        // The block closes the document after finalizing, so the rewrite below reads a finished
        // file.
        ASSERT_TRUE(doc.Finalize());
    }
    ExpectSameObjects(source, Rewritten(source));
}

TEST_F(TypedRewriteTest, FileWithoutInformationDictionaryKeepsEveryNumber)
{
    // Catalog 2, pages 1, a value 3; no /Info in the trailer.
    std::string source = "%PDF-1.4\n";
    // Four slots let the index equal the object number; slot 0 stays unused.
    std::vector<std::size_t> at(4);
    const char* bodies[] = {nullptr, "<< /Type /Pages /Kids [] /Count 0 >>", "<< /Type /Catalog /Pages 1 0 R >>",
                            "(three)"};
    for (int n = 1; n <= 3; ++n) {
        // The offset is taken before the object is appended. The header is 9 bytes long, so object
        // 1 starts at 9, object 2 at 61 and object 3 at 110.
        at[n] = source.size();
        source += std::to_string(n) + " 0 obj\n" + bodies[n] + "\nendobj\n";
    }
    // Also taken before its text is added: here 133, the value that startxref repeats at the end.
    const std::size_t xref = source.size();
    source += "xref\n0 4\n0000000000 65535 f \n";
    for (int n = 1; n <= 3; ++n) {
        char line[32];
        // A cross-reference entry must be exactly 20 bytes, line end included, hence the space
        // before the newline. Object 1 gives "0000000009 00000 n ". With the closing null it fits
        // the 32-byte buffer.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at[n]);
        source += line;
    }
    // Size is the highest object number plus one, so 4 for objects 0 to 3.
    source += "trailer\n<< /Size 4 /Root 2 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    ExpectSameObjects(source, Rewritten(source));
}

} // namespace
