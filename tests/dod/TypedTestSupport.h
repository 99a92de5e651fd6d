/*
 * Gives typed-model tests an engine whose state they can read and whose failures they can switch
 * on. Create and delete calls change the number table at once and save the earlier entry in the
 * newest undo step, while object bodies handed in for writing wait apart until Finalize. Finalize
 * merges those bodies, drops the ones whose number is no longer in use, rewrites the stream from
 * the start and forgets the undo and redo steps. Reads are answered from the merged bodies, so a
 * body just written shows up after the next Finalize. The two typed classes feed such an engine
 * through SaveSerialize and are built back from the objects it returns.
 */
#pragma once
// Shared pieces of the typed-model tests: the layer started over a scratch
// folder, two small typed classes (a stream-like one that swaps and a
// dictionary that does not), and a model file engine that keeps its objects
// in memory and writes a complete, classic PDF file on every finalise, so
// that saves can be checked by outside tools and reopened by the real engine.

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/FileEngine.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace TypedTest {

using namespace Corvanta;
using namespace Corvanta::DOD;
using ADP::Document;
using ADP::Memory::SwapablePtr;
using COS::GenerationNumber;
using COS::ObjectNumber;

// Starts the typed layer over a scratch folder for each test.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Initialize reports by return value, not by exception, so the result has to be checked
        // here. The fatal assertion keeps the test body from running on a layer that did not
        // start.
        Error error = ADP::Initialize(m_dir.Path());
        ASSERT_FALSE(error.Failed()) << error.Code();
    }
    void TearDown() override
    {
        // Runs before m_dir is destroyed, because the fixture's members outlive TearDown. The
        // layer is therefore shut down while its folder still exists.
        Error error = ADP::UnInitialize();
        EXPECT_FALSE(error.Failed()) << error.Code();
    }
    TestSupport::ScratchDir m_dir;
};

// Turns a thrown Error into its code so that a test can compare it. ERR_SUCCESS means that nothing
// was thrown; an exception of another type passes through and fails the test.
template <typename F> ErrorCode CodeOf(F&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.Code();
    }
    return ERR_SUCCESS;
}

// A stream-like typed object (swapping priority 2): its payload is the
// stream's data.
class TestStream : public ADP::CommonProperties {
public:
    // Objects alive now: both constructors add one and the destructor takes one away. The counters
    // are static and nothing here resets them, so a test has to set them or compare with an
    // earlier value.
    inline static int live = 0;
    inline static int built = 0; // by the reading constructor

    explicit TestStream(std::string payload) : CommonProperties(PRIORITY_LARGE), m_payload(std::move(payload))
    {
        ++live;
    }
    TestStream(Document& document, const COS::ConstObjectPtr& object)
        : CommonProperties(PRIORITY_LARGE, document, object)
    {
        // The kind is checked before the counters move. A constructor that throws gets no
        // destructor call, so counting first would leave live one too high after a refused object.
        if (object->type != COS::OBJ_STREAM)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        m_payload = object->value;
        ++live;
        ++built;
    }
    ~TestStream() override { --live; }

    COS::ObjectPtr SaveSerialize() const override
    {
        // Builds a new stream from the payload alone; entries of the dictionary the object was
        // read from are not carried over.
        auto object = std::make_shared<COS::Object>();
        object->MakeStream(m_payload);
        return object;
    }

    const std::string& Payload() const { return m_payload; }
    // Changes the member and nothing else; the new payload reaches a COS object when SaveSerialize
    // is next called.
    void SetPayload(std::string payload) { m_payload = std::move(payload); }

private:
    std::string m_payload;
};

// A dictionary-like typed object (priority 1): its payload is /V.
class TestDict : public ADP::CommonProperties {
public:
    explicit TestDict(std::string payload) : CommonProperties(PRIORITY_STRUCTURE), m_payload(std::move(payload)) {}
    TestDict(Document& document, const COS::ConstObjectPtr& object)
        : CommonProperties(PRIORITY_STRUCTURE, document, object)
    {
        if (object->type != COS::OBJ_DICTIONARY)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        // A dictionary without /V is accepted and leaves the payload empty. The kind of /V is not
        // checked, its value is taken as it is.
        COS::ConstObjectPtr v = object->dictionary.Get("V");
        if (v)
            m_payload = v->value;
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        auto object = std::make_shared<COS::Object>();
        object->MakeDictionary();
        // The flag false makes a string object; true, as used for the Filter entry in ModelEngine,
        // makes a name.
        object->dictionary.Set("V", std::make_shared<COS::Object>(m_payload, false));
        return object;
    }

    const std::string& Payload() const { return m_payload; }
    void SetPayload(std::string payload) { m_payload = std::move(payload); }

private:
    std::string m_payload;
};

inline std::string Serialize(const COS::Object& object)
{
    std::string bytes;
    // The buffer works on the local string, so what the writer puts out is in bytes when
    // WriteObject returns.
    auto buffer = std::make_shared<IO::StringBuffer>(bytes);
    COS::ReaderWriter writer(buffer, nullptr, PDF_VERSION_1_7, false);
    writer.WriteObject(object);
    return bytes;
}

// The file engine as a model: a table of numbers, the objects the "file"
// holds, undo steps of table entries, and a complete PDF file written into
// the stream on each Finalize. Streams are encoded with Flate.
class ModelEngine : public ADP::FileEngine {
public:
    struct Entry {
        // For a free number this is the generation noted at deletion, one above the deleted
        // object's.
        GenerationNumber gen = 0;
        bool inUse = false;
    };

    // Holds used and freed numbers. Entries are marked free rather than erased, so a number once
    // given out still counts when the next one is chosen.
    std::map<ObjectNumber, Entry> table;
    // Bodies as of the last Finalize, plus those placed by Put. A number in use may have no body
    // here; it then reads, and is written, as a null object.
    std::map<ObjectNumber, COS::ObjectPtr> content;
    // Bodies handed to WriteIndirectObject since the last Finalize. A second write of the same
    // number replaces the first.
    std::map<ObjectNumber, COS::ObjectPtr> pending;
    ObjectNumber catalogNum = 0;
    ObjectNumber infoNum = 0;
    std::string id0 = std::string(16, '\x11');
    std::string id1 = std::string(16, '\x22');
    // Set by table changes. WriteIndirectObject leaves it alone, which is why Finalize looks at
    // pending as well.
    bool modified = false;
    IO::Stream::Ptr stream;
    COS::PDFFormat format;
    // Greatest number of steps TakeSnapshot keeps; 0 turns undo off.
    std::size_t undoLimit = 0;

    // Failure injection for the tests.
    bool failUndo = false;
    // Tested before Redo touches its state, as failUndo is in Undo, so an injected failure leaves
    // the table and both stacks as they were.
    bool failRedo = false;
    bool failFinalize = false;
    // Counts the calls that really wrote a file; a Finalize with nothing to do or one that throws
    // is not counted.
    int finalizes = 0;
    int writes = 0;

    ModelEngine(IO::Stream::Ptr stream_, std::size_t undoLimit_) : stream(std::move(stream_)), undoLimit(undoLimit_)
    {
        format.version = PDF_VERSION_1_7;
    }

    // Puts an object straight into the "file" (set-up of a test document).
    void Put(ObjectNumber n, const COS::Object& object)
    {
        // Goes round Backup, so no undo step is recorded and modified stays as it was. A file set
        // up this way must be written with WriteFile, as Finalize may see nothing to do.
        table[n] = Entry{0, true};
        content[n] = std::make_shared<COS::Object>(object);
    }

    Ptr CreateNew(IO::Stream::Ptr target, const COS::PDFFormat& fmt, COS::SecurityHandler::Ptr, ObjectNumber catN,
                  GenerationNumber, ObjectNumber infoN, GenerationNumber, const std::string& i0, const std::string& i1,
                  std::size_t limit, const COS::Options&) const override
    {
        // The new engine shares nothing with this one. The security handler, both generations and
        // the options are ignored.
        auto fresh = std::make_shared<ModelEngine>(target, limit);
        fresh->format = fmt;
        fresh->catalogNum = catN;
        fresh->infoNum = infoN;
        // Catalog and information get numbers but no bodies yet; until they are written and
        // finalised they read as null objects.
        fresh->table[catN] = Entry{0, true};
        fresh->table[infoN] = Entry{0, true};
        fresh->id0 = i0;
        fresh->id1 = i1;
        // Makes the first Finalize write a file even when no body is pending.
        fresh->modified = true;
        return fresh;
    }

    void GetExistingIndirectObjects(References& out) const override
    {
        // Old contents of the list are dropped. The map's order gives the references by rising
        // object number.
        out.clear();
        for (const auto& e : table)
            if (e.second.inUse)
                out.emplace_back(e.first, e.second.gen);
    }
    ObjectNumber GetCatalogObjNum() const override { return catalogNum; }
    // The catalog and the information object stay at generation 0; WriteFile puts the same fixed 0
    // into the trailer.
    GenerationNumber GetCatalogGenNum() const override { return 0; }
    ObjectNumber GetDocInfoObjNum() const override { return infoNum; }
    GenerationNumber GetDocInfoGenNum() const override { return 0; }
    COS::PDFFormat GetFormat() const override { return format; }
    void GetID(std::string& a, std::string& b) const override
    {
        a = id0;
        b = id1;
    }
    bool IsModified() const override { return modified; }

    bool CheckIfIndirectObjectExists(ObjectNumber n, GenerationNumber g) const override
    {
        auto it = table.find(n);
        // The generation must match too: after 5 0 is deleted the entry is 5 with generation 1 and
        // free, so 5 0 is no longer found.
        return it != table.end() && it->second.inUse && it->second.gen == g;
    }
    COS::ObjectPtr ReadIndirectObject(ObjectNumber n, GenerationNumber g) const override
    {
        if (!CheckIfIndirectObjectExists(n, g))
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        auto it = content.find(n);
        auto object = std::make_shared<COS::Object>();
        if (it == content.end())
            object->MakeNullObject();
        else
            *object = *it->second;
        return object;
    }
    // How many skeletons were read.
    mutable std::size_t skeletonReads = 0;
    COS::ObjectPtr ReadIndirectObjectSkeleton(ObjectNumber n, GenerationNumber g) const override
    {
        ++skeletonReads;
        COS::ObjectPtr object = ReadIndirectObject(n, g);
        // Clears the data in the caller's copy. The dictionary stays, so the stream can be
        // examined without its bytes.
        if (object->type == COS::OBJ_STREAM)
            object->value.clear();
        return object;
    }
    bool DecodeIndirectObject(COS::Object& object) const override
    {
        COS::ConstObjectPtr filter = object.dictionary.Get("Filter");
        // Handles one filter given as a plain name. Otherwise the object is left untouched and
        // false says so.
        if (object.type != COS::OBJ_STREAM || !filter || filter->value != "FlateDecode")
            return false;
        std::string out;
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(&object.value[0]);
        z.avail_in = static_cast<uInt>(object.value.size());
        char chunk[4096];
        int rc;
        // Inflates in pieces of 4096 bytes: 10000 bytes of output arrive as 4096, 4096 and 1808.
        // Input that ends early makes inflate return something other than Z_OK, which ends the
        // loop and leads to the error below.
        do {
            z.next_out = reinterpret_cast<Bytef*>(chunk);
            z.avail_out = sizeof chunk;
            rc = inflate(&z, Z_NO_FLUSH);
            out.append(chunk, sizeof chunk - z.avail_out);
        } while (rc == Z_OK);
        // Comes before the check, so that zlib's memory is released on the failing path as well.
        inflateEnd(&z);
        if (rc != Z_STREAM_END)
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
        object.value = out;
        // The data is plain now, so the entry has to go; it also makes a second call return false
        // instead of inflating plain bytes.
        object.dictionary.Erase("Filter");
        return true;
    }
    bool EncodeIndirectObject(COS::Object& object, bool) const override
    {
        // An existing Filter is taken to mean that the data is already encoded, which prevents
        // compressing it twice.
        if (object.type != COS::OBJ_STREAM || object.dictionary.Get("Filter"))
            return false;
        // The buffer starts at the worst-case size; compress puts the real length into size and
        // the string is cut to it.
        uLongf size = compressBound(static_cast<uLong>(object.value.size()));
        std::string out(size, '\0');
        compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(object.value.data()),
                 static_cast<uLong>(object.value.size()));
        out.resize(size);
        object.value = out;
        object.dictionary.Set("Filter", std::make_shared<COS::Object>(std::string("FlateDecode"), true));
        return true;
    }

    void CreateIndirectObject(ObjectNumber& n, GenerationNumber& g, bool useGiven) override
    {
        if (!useGiven) {
            // One above the highest number in the table, free ones included. After an undone
            // creation of 5 the entry 5 remains as free, and the next new object is 6.
            n = table.empty() ? 1 : table.rbegin()->first + 1;
            g = 0;
        }
        auto it = table.find(n);
        // A number not seen before is saved as a free entry, so that undoing the creation marks it
        // free again. It must be saved before the table is changed.
        Backup(n, it == table.end() ? Entry{g, false} : it->second);
        table[n] = Entry{g, true};
    }
    void DeleteIndirectObject(ObjectNumber n, GenerationNumber g) override
    {
        if (!CheckIfIndirectObjectExists(n, g))
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        Backup(n, table[n]);
        // The raised generation keeps references to the deleted object from matching if the number
        // is used again.
        table[n] = Entry{static_cast<GenerationNumber>(g + 1), false};
    }
    void WriteIndirectObject(ObjectNumber n, GenerationNumber g, const COS::Object& object) override
    {
        if (!CheckIfIndirectObjectExists(n, g))
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        pending[n] = std::make_shared<COS::Object>(object);
        ++writes;
    }
    bool Finalize() override
    {
        // Thrown before pending or the table is touched, so the same save can be tried again once
        // the flag is off.
        if (failFinalize)
            throw Error(ERR_FILE_IO, CORVANTA_HERE);
        if (!modified && pending.empty())
            return false;
        for (auto& p : pending)
            content[p.first] = p.second;
        pending.clear();
        for (auto it = content.begin(); it != content.end();)
            it = table.count(it->first) && table[it->first].inUse ? std::next(it) : content.erase(it);
        WriteFile();
        modified = false;
        // The steps hold earlier table entries but no bodies, and bodies of freed objects were
        // just erased, so undo does not reach back past a save.
        undo.clear();
        redo.clear();
        ++finalizes;
        return true;
    }
    void SwitchStream(IO::Stream::Ptr target) override
    {
        // The target must exist and be empty. It is checked before anything is copied, so after a
        // refusal the engine still uses its old stream.
        if (!target || target->GetLength() != 0)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        // Carries the bytes of the file written so far over to the target; pending changes are not
        // among them and follow with the next Finalize.
        if (stream && stream->GetLength() > 0) {
            std::string bytes;
            stream->GetChars(0, static_cast<std::size_t>(stream->GetLength()), bytes);
            target->PutChars(0, bytes);
        }
        stream = target;
    }

    std::size_t TakeSnapshot() override
    {
        // With no step on the list Backup records nothing, so a limit of 0 disables undo as a
        // whole.
        if (undoLimit == 0)
            return 0;
        redo.clear();
        // Drops the oldest step to make room: with a limit of 2, a third snapshot removes the
        // first and returns 2.
        if (undo.size() >= undoLimit)
            undo.pop_front();
        // The step starts empty and remembers the modified flag of this moment; Backup fills it as
        // entries change.
        undo.push_back(Step{{}, modified});
        return undo.size();
    }
    std::size_t Undo(bool keepRedo) override
    {
        if (undo.empty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        if (failUndo)
            throw Error(ERR_UNKNOWN, CORVANTA_HERE);
        // Collects the present state of exactly the entries about to be put back, which is what
        // Redo needs to reverse this call.
        Step back{{}, modified};
        for (const auto& e : undo.back().saved) {
            back.saved[e.first] = table[e.first];
            table[e.first] = e.second;
        }
        // Brings back the flag of the time of the snapshot, so undoing the first change after a
        // save makes the file count as unmodified again.
        modified = undo.back().modified;
        undo.pop_back();
        if (keepRedo)
            redo.push_back(back);
        return undo.size();
    }
    std::size_t Redo() override
    {
        if (redo.empty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        if (failRedo)
            throw Error(ERR_UNKNOWN, CORVANTA_HERE);
        Step back{{}, modified};
        for (const auto& e : redo.back().saved) {
            back.saved[e.first] = table[e.first];
            table[e.first] = e.second;
        }
        modified = redo.back().modified;
        redo.pop_back();
        // The mirror step goes back on the undo list, so the redone change can be undone again.
        undo.push_back(back);
        return redo.size();
    }
    std::size_t GetUndoSteps() const override { return undo.size(); }
    std::size_t GetRedoSteps() const override { return redo.size(); }
    void ClearRedoStack() override { redo.clear(); }

    // Writes the whole file: header, objects, a classic table, trailer.
    void WriteFile()
    {
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        const ObjectNumber last = table.empty() ? 0 : table.rbegin()->first;
        std::map<ObjectNumber, long long> offsets;
        for (const auto& e : table) {
            if (!e.second.inUse)
                continue;
            // Taken before the object's text is appended, so the offset points at the first digit
            // of its number.
            offsets[e.first] = static_cast<long long>(out.size());
            auto it = content.find(e.first);
            COS::Object null;
            null.MakeNullObject();
            out += std::to_string(e.first) + " " + std::to_string(e.second.gen) + " obj\n" +
                   Serialize(it == content.end() ? null : *it->second) + "\nendobj\n";
        }
        const long long xref = static_cast<long long>(out.size());
        out += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
        char line[32];
        // The table is one unbroken run from 0 to last, so numbers without an entry need a line
        // too and get a free one with generation 0. Each line comes to 20 bytes, the fixed width
        // that readers use to find entry n directly.
        for (ObjectNumber n = 1; n <= last; ++n) {
            auto e = table.find(n);
            if (e != table.end() && e->second.inUse)
                std::snprintf(line, sizeof line, "%010lld %05u n \n", offsets[n], e->second.gen);
            else
                std::snprintf(line, sizeof line, "0000000000 %05u f \n",
                              e == table.end() ? 0u : static_cast<unsigned>(e->second.gen));
            out += line;
        }
        auto hex = [](const std::string& s) {
            std::string h;
            char b[3];
            // unsigned char matters: a negative char would be widened to an int and printed as
            // FFFFFFE2 rather than E2, and cut off in the three-byte buffer.
            for (unsigned char c : s) {
                std::snprintf(b, sizeof b, "%02X", c);
                h += b;
            }
            return h;
        };
        out += "trailer\n<< /Size " + std::to_string(last + 1) + " /Root " + std::to_string(catalogNum) +
               " 0 R /Info " + std::to_string(infoNum) + " 0 R /ID [<" + hex(id0) + "> <" + hex(id1) +
               ">] >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        // Emptying the stream first keeps the tail of a longer earlier file from remaining after
        // the new end.
        stream->Resize(0, '\0');
        stream->PutChars(0, out);
    }

private:
    struct Step {
        // Entries as they were before the step's first change to them, by object number.
        std::map<ObjectNumber, Entry> saved;
        bool modified = false;
    };
    std::list<Step> undo;
    std::list<Step> redo;

    void Backup(ObjectNumber n, const Entry& previous)
    {
        modified = true;
        // Changes made before a snapshot exists cannot be undone, but they still count as
        // modifications.
        if (undo.empty())
            return;
        // A new change makes the undone steps invalid: replaying them would overwrite the entries
        // just changed.
        redo.clear();
        // emplace does not replace an existing entry, so the earliest state within a step wins. If
        // 5 is created and then deleted in one step, undo returns to the state before the
        // creation.
        undo.back().saved.emplace(n, previous);
    }
};

// A minimal valid file: 1 catalog, 2 page tree, 3 page, 4 information.
inline std::shared_ptr<ModelEngine> MakeModelFile(IO::Stream::Ptr stream, std::size_t undoLimit)
{
    auto engine = std::make_shared<ModelEngine>(stream, undoLimit);
    auto dict = [](const std::string& text) {
        // Works on a copy, as the buffer needs a string it can modify.
        std::string bytes = text;
        auto buffer = std::make_shared<IO::StringBuffer>(bytes);
        COS::ReaderWriter reader(buffer, nullptr, PDF_VERSION_1_7, false);
        return *reader.ReadObject(false, false);
    };
    engine->Put(1, dict("<< /Type /Catalog /Pages 2 0 R >>"));
    engine->Put(2, dict("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"));
    engine->Put(3, dict("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"));
    engine->Put(4, dict("<< /Producer (model) >>"));
    // Both numbers must be set before WriteFile, which writes them into the trailer.
    engine->catalogNum = 1;
    engine->infoNum = 4;
    // Called directly rather than through Finalize, so the engine starts unmodified and with
    // finalizes at 0. The first object created afterwards gets number 5.
    engine->WriteFile();
    return engine;
}

} // namespace TypedTest
