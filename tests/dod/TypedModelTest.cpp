// A model-based random test of the typed document: objects are created,
// changed and deleted, more streams than the swap limit are kept, steps are
// taken, undone and redone, and the document is saved; after every step each
// object must read back as a plain model says. Saved files are reopened
// through the real file engine and, where qpdf is installed, checked by it.

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/IO/ConstStringBuffer.h"

#include "TypedTestSupport.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

using namespace TypedTest;
using ADP::Memory::AutoLockPtr;

namespace {

// One live object as the model sees it: `stream` tells whether its handle is in `streams` or
// `dicts`, `payload` is the text it must read back. A number missing from a Model means the object
// must be gone.
struct Value {
    bool stream = true;
    std::string payload;
    bool operator==(const Value& o) const { return stream == o.stream && payload == o.payload; }
};
using Model = std::map<ObjectNumber, Value>;

// Given to both engine and document and applied to the model's own list: a fifth snapshot still
// leaves four steps.
constexpr std::size_t kUndoLimit = 4;

// Another handler, to the document: its next save rewrites the whole file.
// The model engine writes no encryption, so the file stays readable.
struct OtherHandler : COS::SecurityHandler {
    void OnDocumentCreate(COS::Object&, PDFVersion, const Std::String&, const Std::String&) override {}
    void OnDocumentOpen(const COS::Object&, PDFVersion, const Std::String&, const Std::String&, std::uint8_t) override
    {
    }
    void GetEncryptionKey(COS::EncryptionData&) const override {}
    void GetEncryptionKey(const COS::Object&, COS::EncryptionData&) const override {}
    void Decrypt(const COS::Object&, COS::Object&, ObjectNumber, GenerationNumber) override {}
};

// Pairs the document with plain copies of what it should hold. Handles of deleted objects stay in
// `streams` and `dicts`, so they can be checked for errors and must work again when an undo brings
// the object back. Members outlive a call of Run, so a second seed goes on from the document the
// first one left.
class TypedModelTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        engine = MakeModelFile(std::make_shared<IO::StringBuffer>(m_file), kUndoLimit);
        doc.reset(new Document(engine, engine->stream, nullptr, nullptr, kUndoLimit));
        // With up to 60 objects and room for three loaded large ones, walking all the handles
        // forces streams out of memory and back in.
        doc->SetMaxLoadedLarge(3);
        saved = model;
    }
    void TearDown() override
    {
        // Pins go before the handles they were made from, and handles before the document that
        // serves them.
        pins.clear();
        streams.clear();
        dicts.clear();
        doc.reset();
        LayerTest::TearDown();
    }

    // Every object ever made reads back as the model says, or is gone.
    void CheckAll(const char* after)
    {
        for (auto& s : streams) {
            auto it = model.find(s.first);
            if (it == model.end()) {
                // A handle kept past the deletion must throw on use, not return the old payload.
                EXPECT_EQ(CodeOf([&] { s.second->Payload(); }), ERR_PDF_STRUCTURE) << after << " " << s.first;
                continue;
            }
            ASSERT_TRUE(it->second.stream);
            ASSERT_EQ(s.second->Payload(), it->second.payload) << after << " object " << s.first;
            COS::ObjectPtr raw;
            // The raw object is read as well as the typed one, so a change not yet saved must show
            // both ways.
            ASSERT_FALSE(doc->GetCOSObject(COS::Object(s.first, 0), raw).Failed());
            ASSERT_EQ(raw->value, it->second.payload) << after << " raw " << s.first;
        }
        for (auto& d : dicts) {
            auto it = model.find(d.first);
            if (it == model.end()) {
                EXPECT_EQ(CodeOf([&] { d.second->Payload(); }), ERR_PDF_STRUCTURE) << after << " " << d.first;
                continue;
            }
            ASSERT_FALSE(it->second.stream);
            ASSERT_EQ(d.second->Payload(), it->second.payload) << after << " object " << d.first;
        }
        // One object over the limit is accepted, plus one for each pin: with a limit of 3 and two
        // pins, up to 6 may be loaded.
        ASSERT_LE(doc->GetLoadedLargeCount(), doc->GetMaxLoadedLarge() + 1 + pins.size()) << after;
        ASSERT_EQ(doc->GetUndoSteps(), undo.size()) << after;
        ASSERT_EQ(doc->GetRedoSteps(), redo.size()) << after;
        // The pointer was taken when the pin was made and does not go through the handle, so
        // nothing would reload a stream that had been swapped out. The reads above have just put
        // pressure on the limit.
        for (const auto& pin : pins)
            ASSERT_FALSE(pin.second->Payload().empty()); // still alive for its holder
    }

    // The last saved file, opened by the real engine, holds the saved model.
    void CheckReopened()
    {
        std::string bytes = m_file;
        auto stream = std::make_shared<IO::ConstStringBuffer>(bytes);
        COS::SecurityHandler::Ptr opener;
        // The empty password matches the empty user password that UseFileEngine gives its handler.
        if (doc->IsEncrypted())
            opener = std::make_shared<COS::StandardSecurityHandler>("");
        Document reopened(stream, opener, nullptr, 0);
        for (const auto& s : streams) {
            auto it = saved.find(s.first);
            SwapablePtr<TestStream> p(reopened.GetObjectPtr(std::make_shared<COS::Object>(s.first, 0)));
            // For a deleted stream any error will do here, while deleted dictionaries are passed
            // over below.
            if (it == saved.end()) {
                EXPECT_NE(CodeOf([&] { p->Payload(); }), ERR_SUCCESS) << s.first;
                continue;
            }
            ASSERT_EQ(p->Payload(), it->second.payload) << "reopened " << s.first;
        }
        for (const auto& d : dicts) {
            auto it = saved.find(d.first);
            if (it == saved.end())
                continue;
            SwapablePtr<TestDict> p(reopened.GetObjectPtr(std::make_shared<COS::Object>(d.first, 0)));
            ASSERT_EQ(p->Payload(), it->second.payload) << "reopened " << d.first;
        }
    }

    // `qpdf` has the first eight saves of the run checked by the program. With `saving` off, the
    // numbers that would save fall through to the pin branch instead.
    void Run(unsigned seed, int steps, bool qpdf, bool saving = true);

    // Goes on over the real file engine, opened on the model's file.
    void UseFileEngine()
    {
        // The old document is let go first, because the new one is built before the second reset
        // takes effect and both would otherwise be open on `m_file` at once.
        doc.reset();
        doc.reset(new Document(std::make_shared<IO::StringBuffer>(m_file), nullptr, nullptr, kUndoLimit));
        doc->SetMaxLoadedLarge(3);
        // The engine encrypts for real: an empty user password keeps the
        // file open to every reader.
        other =
            std::make_shared<COS::StandardSecurityHandler>("", "owner", COS::StandardSecurityHandler::kAllPermissions,
                                                           true, true, true, COS::SecurityHandler::KeyLength128);
    }

    // Steps by name, summed over all runs of a test. A step that found nothing to do is counted
    // under the empty name.
    std::map<std::string, int> done;
    // Names the step in progress, for the message when an error leaves Run as an exception.
    std::string current;
    int qpdfChecks = 0;
    COS::SecurityHandler::Ptr other = std::make_shared<OtherHandler>();

    std::string m_file;
    std::shared_ptr<ModelEngine> engine;
    std::unique_ptr<Document> doc;
    std::map<ObjectNumber, SwapablePtr<TestStream>> streams;
    std::map<ObjectNumber, SwapablePtr<TestDict>> dicts;
    // Each lock with the raw address of the stream it holds in memory.
    std::vector<std::pair<std::unique_ptr<AutoLockPtr>, const TestStream*>> pins;
    Model model;
    Model saved;
    // Whole copies of the model, oldest first, so the back is the state the next undo returns to.
    std::vector<Model> undo;
    std::vector<Model> redo;
};

void TypedModelTest::Run(unsigned seed, int steps, bool qpdf, bool saving)
{
    std::mt19937 rng(seed);
    // Gives 0 to n-1, so n must not be zero. Plain modulo on mt19937 draws the same numbers with
    // every standard library, which the distribution classes do not promise.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Needs a model that is not empty; the branches that call it test for that first.
    auto anyLive = [&]() {
        auto it = model.begin();
        std::advance(it, pick(static_cast<int>(model.size())));
        return it->first;
    };
    TestSupport::ScratchDir out;
    int saves = 0;

    for (int step = 0; step < steps; ++step) {
        // A branch whose condition fails passes the number on to the next that fits: 10 with 60
        // objects modifies instead of creating, and 30 with an empty model takes a snapshot.
        const int op = pick(100);
        std::string what;
        current = "step " + std::to_string(step) + " op " + std::to_string(op);
        if (op < 22 && model.size() < 60) {
            what = "create";
            const bool stream = pick(4) != 0;
            const std::string payload = "p" + std::to_string(step) + std::string(pick(40), 'x');
            // A full rewrite keeps no free entries, so the number of a
            // deleted object may come back: its old references are stale.
            auto forget = [&](ObjectNumber n) {
                // Both maps are cleared, since a number once used by a stream can come back as a
                // dictionary. This can only happen after AddNewObject, which gives the number.
                streams.erase(n);
                dicts.erase(n);
            };
            if (stream) {
                SwapablePtr<TestStream> p(new TestStream(payload));
                doc->AddNewObject(p);
                forget(p.GetObjNum());
                streams[p.GetObjNum()] = p;
                model[p.GetObjNum()] = Value{true, payload};
            } else {
                SwapablePtr<TestDict> p(new TestDict(payload));
                doc->AddNewObject(p);
                forget(p.GetObjNum());
                dicts[p.GetObjNum()] = p;
                model[p.GetObjNum()] = Value{false, payload};
            }
            // A new change ends the redo chain. The document must drop its steps too, as CheckAll
            // compares the counts.
            redo.clear();
        } else if (op < 50 && !model.empty()) {
            what = "modify";
            const ObjectNumber n = anyLive();
            const std::string payload = "m" + std::to_string(step);
            if (model[n].stream) {
                // Marked before the payload is set, so the document never holds a changed object
                // that it takes for unchanged.
                streams[n].MarkModified();
                streams[n]->SetPayload(payload);
            } else {
                dicts[n].MarkModified();
                dicts[n]->SetPayload(payload);
            }
            model[n].payload = payload;
            redo.clear();
        } else if (op < 58 && model.size() > 3) {
            what = "delete";
            const ObjectNumber n = anyLive();
            if (model[n].stream)
                doc->DeleteObject(streams[n]);
            else
                doc->DeleteObject(dicts[n]);
            // Only the model forgets the object; its handle stays for CheckAll.
            model.erase(n);
            redo.clear();
        } else if (op < 68) {
            what = "snapshot";
            ASSERT_EQ(doc->TakeSnapshot(), std::min(undo.size() + 1, kUndoLimit));
            redo.clear();
            // At the limit the oldest state makes way, as the document is expected to do: with
            // four kept, the call above returns min(5, 4) = 4.
            if (undo.size() == kUndoLimit)
                undo.erase(undo.begin());
            undo.push_back(model);
        } else if (op < 78) {
            what = "undo";
            // An undo that leaves no redo step is tried only while there are none, one time in
            // three. With redo steps present the undone state is always kept.
            const bool keep = redo.empty() ? pick(3) != 0 : true;
            if (undo.empty()) {
                EXPECT_EQ(CodeOf([&] { doc->Undo(keep); }), ERR_OBJECT_NOT_FOUND);
            } else {
                doc->Undo(keep);
                // The current state has to be stored before the next line overwrites it.
                if (keep)
                    redo.push_back(model);
                model = undo.back();
                undo.pop_back();
            }
        } else if (op < 86) {
            what = "redo";
            if (redo.empty()) {
                EXPECT_EQ(CodeOf([&] { doc->Redo(); }), ERR_OBJECT_NOT_FOUND);
            } else {
                doc->Redo();
                // No limit check is needed: an undo only moves a state from one list to the other
                // and a snapshot empties `redo`, so together they never exceed four.
                undo.push_back(model);
                model = redo.back();
                redo.pop_back();
            }
        } else if (op < 92 && saving) {
            what = "save";
            // About one save in four also switches encryption on or off, which forces a whole
            // rewrite.
            if (pick(4) == 0) {
                what = "rewrite";
                doc->EncryptDecrypt(doc->IsEncrypted() ? COS::SecurityHandler::Ptr() : other);
            }
            // Read before Save, which resets it. Only a save that has something to write drops the
            // undo and redo steps; after an idle one they must still be there.
            const bool writes = doc->IsModified();
            doc->Save();
            EXPECT_FALSE(doc->IsModified());
            if (writes) {
                undo.clear();
                redo.clear();
            }
            saved = model;
            CheckReopened();
            if (qpdf && saves++ < 8) {
                ++qpdfChecks;
                const std::string path = out / ("saved" + std::to_string(step) + ".pdf");
                TestSupport::WriteFile(path, m_file);
                TestTools::Result r = TestTools::Run({"qpdf", "--check", path});
                ASSERT_TRUE(r.started);
                EXPECT_EQ(r.status, 0) << r.output;
            }
        } else if (op < 96 && !model.empty()) {
            // Counted as a pin even when a dictionary was drawn or three pins exist already.
            what = "pin";
            const ObjectNumber n = anyLive();
            if (model[n].stream && pins.size() < 3) {
                pins.emplace_back(new AutoLockPtr(streams[n]), streams[n].operator->());
            }
        } else if (!pins.empty()) {
            what = "unpin";
            // Any pin may go, not just the latest, so locks are released out of order.
            pins.erase(pins.begin() + pick(static_cast<int>(pins.size())));
        }
        ++done[what];
        if (!what.empty())
            CheckAll((what + " at step " + std::to_string(step)).c_str());
        // A failed ASSERT in CheckAll returns from CheckAll alone; without this test the run would
        // go on with a model that no longer matches.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(TypedModelTest, RandomEditsStayEqualToTheModel)
{
    // The counter is static and may already have counted for other tests, so only the difference
    // is used.
    const int builtBefore = TestStream::built;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        try {
            Run(seed, 400, false);
        } catch (const Error& e) {
            FAIL() << "seed " << seed << ": error " << e.Code() << " in " << e.entries[0].function << " line "
                   << e.entries[0].line << " during " << current;
        }
        ASSERT_FALSE(HasFatalFailure()) << "seed " << seed;
    }
    // Every kind of step ran, and streams were swapped out and read again.
    for (const char* kind : {"create", "modify", "delete", "snapshot", "undo", "redo", "save", "rewrite", "pin"})
        EXPECT_GT(done[kind], 0) << kind;
    EXPECT_GT(TestStream::built - builtBefore, 100);
}

TEST_F(TypedModelTest, RandomEditsOverTheFileEngineStayEqualToTheModel)
{
    // Undo and redo here are the file engine's table steps together with the
    // typed document's.
    UseFileEngine();
    for (unsigned seed : {11u, 12u}) {
        try {
            // Nothing is saved in these runs, so no save empties the undo and redo lists.
            Run(seed, 300, false, false);
        } catch (const Error& e) {
            FAIL() << "seed " << seed << ": error " << e.Code() << " in " << e.entries[0].function << " line "
                   << e.entries[0].line << " during " << current;
        }
        ASSERT_FALSE(HasFatalFailure()) << "seed " << seed;
    }
    // Save and rewrite are left out because saving is off.
    for (const char* kind : {"create", "modify", "delete", "undo", "redo"})
        EXPECT_GT(done[kind], 0) << kind;
}

TEST_F(TypedModelTest, SavesThroughTheFileEngineReopenEqualAndPassQpdfCheck)
{
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    UseFileEngine();
    try {
        for (unsigned seed : {21u, 22u})
            Run(seed, 300, true);
    } catch (const Error& e) {
        FAIL() << "error " << e.Code() << " in " << e.entries[0].function << " line " << e.entries[0].line << " during "
               << current;
    }
    EXPECT_GT(qpdfChecks, 2);
    EXPECT_GT(done["save"], 0);
    EXPECT_GT(done["rewrite"], 0);
}

TEST_F(TypedModelTest, SavedFilesPassQpdfCheck)
{
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    // Here the files come from the model engine, not the file engine as in the test above.
    Run(7, 300, true);
    EXPECT_GT(qpdfChecks, 2);
}

} // namespace
