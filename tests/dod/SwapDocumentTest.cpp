// Swapping: at most the limit of streams and stream-like objects stay
// loaded, the least recently used unpinned ones leave first, changed ones
// come back with their changes.

#include "DOD/ADP/Memory/AutoLockPtr.h"

#include "TypedTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TypedTest;
using ADP::Memory::AutoLockPtr;
using ADP::Memory::ObjRepPtr;

namespace {

constexpr ObjectNumber kFirstStream = 10;
constexpr ObjectNumber kStreams = 50;
constexpr ObjectNumber kFirstDict = 100;
constexpr ObjectNumber kDicts = 30;

class SwapDocumentTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        engine = MakeModelFile(std::make_shared<IO::StringBuffer>(m_file), 0);
        for (ObjectNumber n = 0; n < kStreams; ++n) {
            COS::Object stream;
            stream.MakeStream("stream " + std::to_string(kFirstStream + n));
            engine->Put(kFirstStream + n, stream);
        }
        for (ObjectNumber n = 0; n < kDicts; ++n) {
            COS::Object dict;
            dict.MakeDictionary();
            dict.dictionary.Set("V", std::make_shared<COS::Object>("dict " + std::to_string(kFirstDict + n), false));
            engine->Put(kFirstDict + n, dict);
        }
        doc.reset(new Document(engine, engine->stream, nullptr, nullptr, 0));
        for (ObjectNumber n = 0; n < kStreams; ++n)
            streams.push_back(doc->GetObjectPtr(std::make_shared<COS::Object>(kFirstStream + n, 0)));
        for (ObjectNumber n = 0; n < kDicts; ++n)
            dicts.push_back(doc->GetObjectPtr(std::make_shared<COS::Object>(kFirstDict + n, 0)));
        TestStream::live = 0;
    }
    void TearDown() override
    {
        streams.clear();
        dicts.clear();
        doc.reset();
        EXPECT_EQ(TestStream::live, 0);
        LayerTest::TearDown();
    }
    bool Loaded(const ADP::Memory::RefPtr& r) const { return r.GetRef()->object != nullptr; }

    std::string m_file;
    std::shared_ptr<ModelEngine> engine;
    std::unique_ptr<Document> doc;
    std::vector<SwapablePtr<TestStream>> streams;
    std::vector<SwapablePtr<TestDict>> dicts;
};

TEST_F(SwapDocumentTest, TheLeastRecentlyUsedUnpinnedStreamLeaves)
{
    for (std::size_t i = 0; i < 20; ++i)
        streams[i]->Payload();
    EXPECT_EQ(doc->GetLoadedLargeCount(), 20u);
    streams[20]->Payload(); // 20 loaded before: nothing swapped
    EXPECT_EQ(doc->GetLoadedLargeCount(), 21u);
    streams[0]->Payload(); // now 1 is the oldest
    streams[21]->Payload();
    EXPECT_EQ(doc->GetLoadedLargeCount(), 21u);
    EXPECT_FALSE(Loaded(streams[1]));
    EXPECT_TRUE(Loaded(streams[0]));
    for (std::size_t i = 2; i <= 21; ++i)
        EXPECT_TRUE(Loaded(streams[i])) << i;
}

// Far more over the limit than one load adds (a limit lowered, objects
// loaded where nothing trimmed): one trim takes the count to the limit,
// the least recently used first, the pinned ones staying whatever their
// age; with all but the pinned gone, the count stays above the limit.
TEST_F(SwapDocumentTest, ManyOverTheLimitLeaveInOneTrimOldestFirst)
{
    struct Case {
        const char* name;
        std::size_t limit;
        std::vector<std::size_t> pinned;
        std::size_t loaded;
    } cases[] = {
        {"none pinned", 5, {}, 5},
        {"three pinned, among the oldest and the newest", 5, {0, 1, 49}, 5},
        {"more pinned than the limit", 2, {3, 7, 30}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->SetMaxLoadedLarge(100);
        std::vector<std::unique_ptr<AutoLockPtr>> pins;
        for (std::size_t i : c.pinned)
            pins.emplace_back(new AutoLockPtr(streams[i]));
        // Used in the order 10..49, then 0..9: 0..9 are the newest.
        for (std::size_t i = 10; i < 50; ++i)
            streams[i]->Payload();
        for (std::size_t i = 0; i < 10; ++i)
            streams[i]->Payload();
        ASSERT_EQ(doc->GetLoadedLargeCount(), 50u);
        doc->SetMaxLoadedLarge(c.limit);
        doc->SwapOne();
        EXPECT_EQ(doc->GetLoadedLargeCount(), c.loaded);
        // Those that stay: the pinned, then the newest unpinned.
        std::vector<bool> stays(50, false);
        for (std::size_t i : c.pinned)
            stays[i] = true;
        std::size_t room = c.limit > c.pinned.size() ? c.limit - c.pinned.size() : 0;
        for (std::size_t k = 0; k < 50 && room > 0; ++k) {
            const std::size_t i = k < 10 ? 9 - k : 49 - (k - 10);
            if (!stays[i])
                stays[i] = true, --room;
        }
        for (std::size_t i = 0; i < 50; ++i)
            EXPECT_EQ(Loaded(streams[i]), stays[i]) << i;
        pins.clear();
        // Every stream reads back from the file.
        doc->SetMaxLoadedLarge(100);
        for (std::size_t i = 0; i < 50; ++i)
            EXPECT_EQ(streams[i]->Payload(), "stream " + std::to_string(kFirstStream + i));
        doc->SetMaxLoadedLarge(0);
        doc->SwapOne();
    }
}

TEST_F(SwapDocumentTest, DictionariesNeitherCountNorLeave)
{
    for (auto& d : dicts)
        d->Payload();
    for (std::size_t i = 0; i < 30; ++i)
        streams[i]->Payload();
    EXPECT_EQ(doc->GetLoadedLargeCount(), 21u);
    for (auto& d : dicts)
        EXPECT_TRUE(Loaded(d));
}

TEST_F(SwapDocumentTest, PinnedStreamsStayAndAllPinnedStopsSwapping)
{
    std::vector<std::unique_ptr<AutoLockPtr>> pins;
    for (std::size_t i = 0; i < 25; ++i) {
        pins.emplace_back(new AutoLockPtr(streams[i]));
        streams[i]->Payload();
    }
    EXPECT_EQ(doc->GetLoadedLargeCount(), 25u);
    for (std::size_t i = 25; i < 50; ++i)
        streams[i]->Payload();
    for (std::size_t i = 0; i < 25; ++i)
        EXPECT_TRUE(Loaded(streams[i])) << i;
    EXPECT_EQ(doc->GetLoadedLargeCount(), 26u); // the pinned ones and the last loaded
}

TEST_F(SwapDocumentTest, ChangedStreamsComeBackChangedUnchangedOnesFromTheFile)
{
    doc->SetMaxLoadedLarge(2);
    streams[0].MarkModified();
    streams[0]->SetPayload("changed zero");
    streams[1]->SetPayload("careless change without the write step");
    for (std::size_t i = 2; i < 10; ++i)
        streams[i]->Payload();
    EXPECT_FALSE(Loaded(streams[0]));
    EXPECT_FALSE(Loaded(streams[1]));
    EXPECT_EQ(doc->GetLoadedLargeCount(), 3u);
    EXPECT_EQ(streams[0]->Payload(), "changed zero");
    EXPECT_TRUE(streams[0].GetRef()->modified);
    EXPECT_EQ(streams[1]->Payload(), "stream 11");
}

TEST_F(SwapDocumentTest, ExplicitTrimHalvesTheExcessAndTakesOnlyStreams)
{
    for (std::size_t i = 0; i < 21; ++i)
        streams[i]->Payload();
    doc->SetMaxLoadedLarge(100);
    std::vector<ObjectNumber> before;
    for (const ObjRepPtr& e : doc->GetObjects())
        before.push_back(e.GetRef()->objNum);
    doc->SwapOptimal(); // 21 loaded: nothing
    std::vector<ObjectNumber> after;
    for (const ObjRepPtr& e : doc->GetObjects())
        after.push_back(e.GetRef()->objNum);
    EXPECT_EQ(before, after);

    for (std::size_t i = 21; i < 30; ++i)
        streams[i]->Payload();
    doc->SwapOptimal(); // 30 loaded: (30 - 20) / 2
    EXPECT_EQ(doc->GetLoadedLargeCount(), 25u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(Loaded(streams[i])) << i;

    // 40 loaded of which 25 pinned: (40 - 25) / 2 = 7 at most; the
    // dictionaries, used least recently, stay.
    for (auto& d : dicts)
        d->Payload();
    std::vector<std::unique_ptr<AutoLockPtr>> pins;
    for (std::size_t i = 5; i < 30; ++i)
        pins.emplace_back(new AutoLockPtr(streams[i]));
    for (std::size_t i = 30; i < 40; ++i)
        streams[i]->Payload();
    // Loaded: 30 dictionaries, 25 pinned and 10 unpinned streams = 65;
    // (65 - 25) / 2 = 20, of which only the 10 unpinned streams may go.
    // The window of the 20 least recently used holds only dictionaries here,
    // so nothing leaves.
    doc->SwapOptimal();
    EXPECT_EQ(doc->GetLoadedLargeCount(), 35u);
    for (auto& d : dicts)
        EXPECT_TRUE(Loaded(d));
    // Used again, the dictionaries move behind the streams: now the 10
    // unpinned streams are the window's front and leave.
    for (auto& d : dicts)
        d->Payload();
    doc->SwapOptimal();
    EXPECT_EQ(doc->GetLoadedLargeCount(), 25u);
    for (auto& d : dicts)
        EXPECT_TRUE(Loaded(d));
    for (std::size_t i = 5; i < 30; ++i)
        EXPECT_TRUE(Loaded(streams[i])) << i;
}

} // namespace
