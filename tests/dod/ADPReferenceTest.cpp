// Counted references: records shared by all references to an object, use
// stamps, loading on access, the class test, pins and the cache order.

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Memory/ObjRepPtr.h"
#include "DOD/ADP/ObjectsListedWhenMet.h"

#include "TypedTestSupport.h"

#include <gtest/gtest.h>

using namespace TypedTest;
using ADP::Memory::AutoLockPtr;
using ADP::Memory::ObjRepPtr;
using ADP::Memory::RefPtr;
using ADP::Memory::Swapable;

namespace {

class TestStreamEx : public TestStream {
public:
    using TestStream::TestStream;
};

class ADPReferenceTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        engine = MakeModelFile(std::make_shared<IO::StringBuffer>(m_file), 0);
        COS::Object stream;
        stream.MakeStream("stream ten");
        engine->Put(10, stream);
        doc.reset(new Document(engine, engine->stream, nullptr, nullptr, 0));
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

    std::string m_file;
    std::shared_ptr<ModelEngine> engine;
    std::unique_ptr<Document> doc;
};

TEST_F(ADPReferenceTest, EmptyReferences)
{
    SwapablePtr<TestStream> empty;
    const SwapablePtr<TestStream>& constEmpty = empty;
    EXPECT_EQ(CodeOf([&] { empty->Payload(); }), ERR_MM_GENERAL_FAILURE);
    EXPECT_EQ(CodeOf([&] { constEmpty->Payload(); }), ERR_MM_GENERAL_FAILURE);
    EXPECT_EQ(CodeOf([&] { empty.GetObjNum(); }), ERR_MM_GENERAL_FAILURE);
    EXPECT_EQ(CodeOf([&] { empty.IsIndirect(); }), ERR_MM_GENERAL_FAILURE);
    EXPECT_TRUE(SwapablePtr<TestStream>(static_cast<TestStream*>(nullptr)).IsEmpty());
    empty.MarkModified(); // nothing to do, nothing thrown
    EXPECT_TRUE(empty.IsEmpty());
    AutoLockPtr pin(empty);
    EXPECT_TRUE(pin.IsEmpty());
}

TEST_F(ADPReferenceTest, RecordConstructionChecksItsNumbers)
{
    EXPECT_EQ(CodeOf([&] { RefPtr r(doc.get(), 0, 0); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { RefPtr r(doc.get(), 3, 0xFFFF); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { RefPtr r(nullptr, 3, 0); }), ERR_WRONG_PARAM);
    const std::uint64_t before = doc->GetUseCounter();
    RefPtr ok(doc.get(), 3, 0xFFFE);
    EXPECT_EQ(ok.GetRef()->useStamp, before + 1);
}

TEST_F(ADPReferenceTest, StampsCountUpPerDocumentAndDirectOnesStayAtZero)
{
    // The four objects of the file got stamps 1 to 4 in table order, the
    // stream 5.
    std::uint64_t stamp = 0;
    for (const ObjRepPtr& entry : doc->GetObjects())
        EXPECT_EQ(entry.GetRef()->useStamp, ++stamp);
    SwapablePtr<TestStream> a = Bind(10);
    SwapablePtr<TestStream> b = Bind(10);
    EXPECT_EQ(a.GetRef(), b.GetRef());
    const std::uint64_t counter = doc->GetUseCounter();
    EXPECT_EQ(a->Payload(), "stream ten");
    EXPECT_EQ(b->Payload(), "stream ten");
    EXPECT_EQ(doc->GetUseCounter(), counter + 2);
    EXPECT_EQ(a.GetRef()->useStamp, counter + 2);
    // Present: no second load.
    const int built = TestStream::built;
    a->Payload();
    EXPECT_EQ(TestStream::built, built);

    SwapablePtr<TestStream> direct(new TestStream("direct"));
    EXPECT_EQ(direct->Payload(), "direct");
    EXPECT_EQ(direct.GetRef()->useStamp, 0u);
    EXPECT_EQ(doc->GetUseCounter(), counter + 3);
}

// A document opened while a listing scope is open on its thread lists the
// objects it meets, not every object of the file; it reads them as any
// document does, and one record serves every reference to an object. The
// scopes nest and leave the thread as they found it.
TEST_F(ADPReferenceTest, ADocumentOpenedToBeReadListsTheObjectsItMeets)
{
    const std::size_t all = doc->GetObjects().size();
    ASSERT_GE(all, 5u);
    std::unique_ptr<Document> read;
    {
        const ADP::ObjectsListedWhenMet outer;
        {
            const ADP::ObjectsListedWhenMet inner;
            EXPECT_TRUE(ADP::ObjectsListedWhenMet::Open());
        }
        EXPECT_TRUE(ADP::ObjectsListedWhenMet::Open());
        read.reset(new Document(engine, engine->stream, nullptr, nullptr, 0));
    }
    EXPECT_FALSE(ADP::ObjectsListedWhenMet::Open());
    const std::size_t before = read->GetObjects().size();
    EXPECT_LT(before, all);
    SwapablePtr<TestStream> a(read->GetObjectPtr(std::make_shared<COS::Object>(10, 0)));
    SwapablePtr<TestStream> b(read->GetObjectPtr(std::make_shared<COS::Object>(10, 0)));
    EXPECT_EQ(a.GetRef(), b.GetRef());
    EXPECT_EQ(a->Payload(), "stream ten");
    EXPECT_EQ(read->GetObjects().size(), before + 1);
    a = SwapablePtr<TestStream>();
    b = SwapablePtr<TestStream>();
    read.reset();
    // Without a scope every object is listed again.
    const Document again(engine, engine->stream, nullptr, nullptr, 0);
    EXPECT_EQ(again.GetObjects().size(), all);
}

// A document opened to be read lets go of the entries of the objects it
// met that are not loaded and that no reference holds any more; what is
// held, loaded or pinned stays, and an object met again is listed and
// read again. A document that may be saved keeps every entry.
TEST_F(ADPReferenceTest, ADocumentOpenedToBeReadForgetsTheObjectsNobodyHolds)
{
    for (ObjectNumber n = 11; n <= 14; ++n) {
        COS::Object stream;
        stream.MakeStream("stream " + std::to_string(n));
        engine->Put(n, stream);
    }
    std::unique_ptr<Document> read;
    {
        const ADP::ObjectsListedWhenMet listing;
        read.reset(new Document(engine, engine->stream, nullptr, nullptr, 0));
    }
    const auto bind = [&](Document& d, ObjectNumber n) {
        return SwapablePtr<TestStream>(d.GetObjectPtr(std::make_shared<COS::Object>(n, 0)));
    };
    for (Document* d : {read.get(), doc.get()}) {
        SCOPED_TRACE(d == read.get() ? "read only" : "may be saved");
        const std::size_t before = d->GetObjects().size();
        SwapablePtr<TestStream> held = bind(*d, 11);
        {
            SwapablePtr<TestStream> loaded = bind(*d, 12);
            EXPECT_EQ(loaded->Payload(), "stream 12");
        }
        SwapablePtr<TestStream> pinnedRef = bind(*d, 13);
        const AutoLockPtr pin(pinnedRef);
        pinnedRef = SwapablePtr<TestStream>();
        bind(*d, 14);
        const std::size_t met = d->GetObjects().size();
        if (d == read.get()) {
            EXPECT_EQ(met, before + 4);
            // Only 14: bound once, never read, held by nobody.
            EXPECT_EQ(d->ForgetUnheldObjects(), 1u);
            EXPECT_EQ(d->GetObjects().size(), met - 1);
            EXPECT_EQ(d->ForgetUnheldObjects(), 0u);
            // Met again, it is listed and read again.
            EXPECT_EQ(bind(*d, 14)->Payload(), "stream 14");
            EXPECT_EQ(d->GetObjects().size(), met);
            EXPECT_EQ(held->Payload(), "stream 11");
            EXPECT_EQ(bind(*d, 11).GetRef(), held.GetRef());
        } else {
            EXPECT_EQ(d->ForgetUnheldObjects(), 0u);
            EXPECT_EQ(d->GetObjects().size(), met);
        }
    }
}

TEST_F(ADPReferenceTest, LastReleaseDestroysOnceAndSelfAssignmentKeepsTheCount)
{
    {
        SwapablePtr<TestStream> a(new TestStream("x"));
        SwapablePtr<TestStream> b = a;
        EXPECT_EQ(a.GetRef()->refCount, 2);
        b = a;
        b.AssignRef(a.GetRef());
        EXPECT_EQ(a.GetRef()->refCount, 2);
        b.ReleaseRef();
        EXPECT_TRUE(b.IsEmpty());
        EXPECT_EQ(TestStream::live, 1);
        a.Reset(new TestStream("y"));
        EXPECT_EQ(TestStream::live, 1);
        EXPECT_EQ(a->Payload(), "y");
    }
    EXPECT_EQ(TestStream::live, 0);
}

TEST_F(ADPReferenceTest, ClassIsTestedAtAccessAndAMismatchKeepsTheReference)
{
    SwapablePtr<TestStreamEx> derived(doc->GetObjectPtr(std::make_shared<COS::Object>(10, 0)));
    SwapablePtr<TestStream> base = Bind(10);
    SwapablePtr<TestDict> other = Bind(10);
    EXPECT_EQ(derived->Payload(), "stream ten");
    EXPECT_EQ(base->Payload(), "stream ten"); // a base class passes
    EXPECT_EQ(CodeOf([&] { other->Payload(); }), ERR_INCONSISTENCY);
    EXPECT_FALSE(other.IsEmpty());
    EXPECT_EQ(derived->Payload(), "stream ten");

    // Once swapped out, the next access builds it in its own class; the
    // stream is no dictionary, so the dictionary class refuses it.
    doc->Swap(std::find_if(const_cast<Document::ObjectCollection&>(doc->GetObjects()).begin(),
                           const_cast<Document::ObjectCollection&>(doc->GetObjects()).end(),
                           [](const ObjRepPtr& e) { return e.GetRef()->objNum == 10; }));
    EXPECT_EQ(CodeOf([&] { other->Payload(); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(base.GetRef()->object, nullptr);
    EXPECT_EQ(base->Payload(), "stream ten");

    // An abstract class reaches a loaded object but cannot load one.
    SwapablePtr<ADP::CommonProperties> common = Bind(10);
    EXPECT_EQ(common->GetSwappingPriority(), Swapable::PRIORITY_LARGE);
}

TEST_F(ADPReferenceTest, AFailedLoadLeavesTheRecordUnloadedAndIsRetried)
{
    SwapablePtr<TestStream> info = Bind(4); // a dictionary
    EXPECT_EQ(CodeOf([&] { info->Payload(); }), ERR_PDF_SYNTAX);
    EXPECT_FALSE(info.IsEmpty());
    EXPECT_EQ(info.GetRef()->object, nullptr);
    COS::Object stream;
    stream.MakeStream("now a stream");
    engine->Put(4, stream);
    EXPECT_EQ(info->Payload(), "now a stream");
    EXPECT_EQ(CodeOf([&] { info.LoadObject(&SwapablePtr<TestStream>::Creator); }), ERR_MM_INCONSISTENCY);

    SwapablePtr<TestStream> missing = Bind(77);
    EXPECT_EQ(CodeOf([&] { missing->Payload(); }), ERR_PDF_STRUCTURE);
}

TEST_F(ADPReferenceTest, UntypedViewNeverLoads)
{
    SwapablePtr<Swapable> any = Bind(10);
    const SwapablePtr<Swapable>& view = any;
    EXPECT_EQ(view.operator->(), nullptr);
    SwapablePtr<TestStream> typed = Bind(10);
    typed->Payload();
    EXPECT_EQ(view.operator->(), typed.operator->());
}

TEST_F(ADPReferenceTest, PinsKeepCountsAndDirectPinsHoldNothing)
{
    SwapablePtr<TestStream> direct(new TestStream("d"));
    {
        AutoLockPtr pin(direct);
        EXPECT_TRUE(pin.IsEmpty());
        EXPECT_EQ(direct.GetRef()->lockCount, 0);
    }
    SwapablePtr<TestStream> ten = Bind(10);
    {
        AutoLockPtr one(ten);
        AutoLockPtr two(ten);
        EXPECT_EQ(ten.GetRef()->lockCount, 2);
        EXPECT_EQ(ten.GetRef()->object, nullptr); // pinning does not load
    }
    EXPECT_EQ(ten.GetRef()->lockCount, 0);
    ten.GetRef()->lockCount = 0xFFFF;
    EXPECT_EQ(CodeOf([&] { AutoLockPtr pin(ten); }), ERR_NOT_ENOUGH_RESOURCES);
    ten.GetRef()->lockCount = 0;
}

TEST_F(ADPReferenceTest, CacheOrder)
{
    auto make = [&](ObjectNumber n, std::uint64_t stamp, bool loaded, bool pinned) {
        ObjRepPtr entry(doc.get(), n, 0);
        entry.GetRef()->useStamp = stamp;
        if (loaded)
            entry.GetRef()->object = new TestStream("x");
        entry.GetRef()->lockCount = pinned ? 1 : 0;
        return entry;
    };
    ObjRepPtr young = make(100, 9, true, false);
    ObjRepPtr old = make(101, 5, true, false);
    ObjRepPtr pinned = make(102, 1, true, true);
    ObjRepPtr absent = make(103, 0, false, false);
    ObjRepPtr none;
    EXPECT_TRUE(ObjRepPtr::Compare(old, young));
    EXPECT_FALSE(ObjRepPtr::Compare(young, old));
    EXPECT_TRUE(ObjRepPtr::Compare(young, pinned));
    EXPECT_TRUE(ObjRepPtr::Compare(pinned, absent));
    EXPECT_FALSE(ObjRepPtr::Compare(absent, pinned));
    EXPECT_FALSE(ObjRepPtr::Compare(old, old)); // irreflexive, never throws
    EXPECT_TRUE(ObjRepPtr::Compare(absent, none));
    for (ObjRepPtr* e : {&young, &old, &pinned})
        e->GetRef()->lockCount = 0;
}

TEST_F(ADPReferenceTest, ReferencesOutlivingTheDocumentAreRefusedNotFollowed)
{
    SwapablePtr<TestStream> ten = Bind(10);
    ten->Payload();
    doc.reset();
    EXPECT_EQ(ten.GetRef()->object, nullptr);
    EXPECT_EQ(CodeOf([&] { ten->Payload(); }), ERR_MM_INCONSISTENCY);
}

} // namespace
