// Saving a document: the cross-reference section and trailer of each update,
// classic and as a stream, checked byte by byte and by qpdf; sequences of
// edits and saves on files of both table forms, after which the previous file
// is a prefix of the new one and every revision opens; full rewrites with and
// without encryption; a save that fails part-way and is tried again.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/FileSystem.h"
#include "support/RunProgram.h"

#include <map>
#include <random>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// Builds small PDF files in memory, edits them through Document and compares what Finalize appends
// with text worked out by hand. A test usually takes a string from NewBytes, puts a stream over it
// under a Document, writes or deletes objects and saves; the same string then shows every byte
// written. Access exposes the table, the startxref position and internal flags for comparison with
// those bytes. The result goes to external readers through QpdfCheck and is reopened with Open.
// Parse turns PDF text into the objects used as input and expectation.
ObjectPtr Parse(const std::string& text)
{
    // The added space leaves a delimiter after the last token, so the object never ends exactly at
    // the end of the buffer.
    std::string copy = text + " ";
    auto in = std::make_shared<IO::ConstStringBuffer>(copy);
    ReaderWriter reader(in, nullptr, PDF_VERSION_1_7, false);
    return reader.ReadObject(false, true);
}

// Used for failure messages; the writer has no security handler, so the text comes out
// unencrypted.
std::string Serialized(const Object& o)
{
    std::string bytes;
    ReaderWriter writer(std::make_shared<IO::StringBuffer>(bytes), nullptr, PDF_VERSION_1_7, false);
    writer.WriteObject(o);
    return bytes;
}

// Equal as PDF values; a stream's /Length is the writer's.
bool SameObject(const Object& a, const Object& b)
{
    if (a.type == OBJ_STREAM && b.type == OBJ_STREAM) {
        // Copies, because /Length is erased before comparing and the arguments are const.
        Object x(a), y(b);
        x.dictionary.Erase("Length");
        y.dictionary.Erase("Length");
        // Equal sizes and every key of `x` found in `y` with an equal value make the dictionaries
        // equal, so the other direction needs no check and key order does not matter.
        return x.value == y.value && x.dictionary.Size() == y.dictionary.Size() && [&] {
            for (std::size_t i = 0; i < x.dictionary.Size(); ++i) {
                const ConstObjectPtr other = y.dictionary.Get(x.dictionary[i].key);
                if (!other || !x.dictionary[i].object->IsEqual(*other))
                    return false;
            }
            return true;
        }();
    }
    return a.IsEqual(b);
}

// The builder is taken by value: adding the table here leaves the caller's builder as it was.
std::string WithXRef(PdfBuilder b)
{
    b.ClassicXRef("/Size 4 /Root 1 0 R /Info 3 0 R");
    return b.data;
}

class IncrementalSaveTest : public DocumentTest {
protected:
    // A writable string the test keeps.
    std::string& NewBytes(const std::string& initial = std::string())
    {
        m_files.push_back(initial);
        // Tests hold this reference while they call NewBytes again, as with an original and its
        // copy, so `m_files` must be a container whose elements stay in place when it grows.
        return m_files.back();
    }

    // The document writes straight into `bytes`, so the test sees appended objects even before a
    // save.
    Document::Ptr OpenWritable(std::string& bytes, SecurityHandler::Ptr handler = nullptr, std::size_t undo = 0,
                               const Options& options = Options())
    {
        return std::make_shared<Document>(std::make_shared<IO::StringBuffer>(bytes), false, handler, undo, options);
    }

    // qpdf finds neither errors nor warnings in `bytes`. Without qpdf the
    // test is reported skipped; the checks it makes of its own still run.
    void QpdfCheck(const std::string& bytes, const std::string& password = std::string(),
                   const std::string& what = std::string())
    {
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed: the saved file is not checked by it";
        // The counter gives each check a file of its own, so the files of earlier rounds remain
        // beside the later ones.
        const std::string path = m_dir / ("check-" + std::to_string(++m_checks) + ".pdf");
        Corvanta::TestSupport::WriteFile(path, bytes);
        std::vector<std::string> args = {"qpdf", "--check"};
        if (!password.empty())
            args.push_back("--password=" + password);
        args.push_back(path);
        const TestTools::Result r = TestTools::Run(args);
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, 0) << what << "\n" << r.output;
        EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << what << "\n" << r.output;
        // The pypdf script below opens the file without a password, so encrypted files stop here.
        if (!password.empty())
            return;
        // pypdf reads every page and warns of nothing (it warns of an
        // offset on the startxref line, for one).
        const TestTools::Result py = TestTools::Run(
            {"/usr/bin/python3", "-c",
             "import logging, sys, pypdf\n"
             "class Warned(logging.Handler):\n"
             "    def emit(self, record): print('WARNING', record.getMessage())\n"
             "logging.getLogger('pypdf').addHandler(Warned())\n"
             "print(len(pypdf.PdfReader(sys.argv[1]).pages))\n",
             path},
            TestTools::ErrorOutput::Passed);
        // pypdf logs such problems and can still exit with 0. The handler in the script turns each
        // log record into a WARNING line, which is why the output is searched as well as the
        // status.
        EXPECT_EQ(py.status, 0) << what << "\n" << py.output;
        EXPECT_EQ(py.output.find("WARNING"), std::string::npos) << what << "\n" << py.output;
    }

    void RequireQpdf()
    {
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed";
    }

    std::string RunQpdf(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args);
        EXPECT_TRUE(r.started && r.status == 0) << r.output;
        return r.output;
    }

    int m_checks = 0;
};

// The parsed trailer dictionary that follows "trailer" at `from`.
ObjectPtr TrailerAt(const std::string& bytes, std::size_t from)
{
    // The search starts at `from`, so given the position of an update's section it finds that
    // update's trailer and not an earlier one.
    const std::size_t at = bytes.find("trailer\r\n", from);
    EXPECT_NE(at, std::string::npos);
    // Skips the 9 characters of the keyword and its line end and stops after the first ">>", which
    // is enough as long as the trailer holds no nested dictionary.
    return Parse(bytes.substr(at + 9, bytes.find(">>", at) + 2 - (at + 9)));
}

// Formats one 20-byte table row: position 17, generation 0 and 'n' give "0000000017 00000 n" and a
// two-byte line end. For a free entry the position is the number of the next free object.
std::string ClassicLine(std::int64_t position, unsigned gen, char kind)
{
    char line[32];
    std::snprintf(line, sizeof line, "%010lld %05u %c\r\n", static_cast<long long>(position), gen, kind);
    return line;
}

TEST_F(IncrementalSaveTest, NewClassicFileThenAnUpdateOfOneObject)
{
    std::string& bytes = NewBytes();
    Document doc(std::make_shared<IO::StringBuffer>(bytes), false, PDFFormat{PDF_VERSION_1_4, false, false}, nullptr, 0,
                 0, 0, 0, "", "", 0, Options());
    ObjectNumber pages = 0;
    GenerationNumber gen = 0;
    doc.CreateIndirectObject(pages, gen, false);
    // Numbers 1 and 2 already belong to the catalog and the information dictionary of a new
    // document.
    ASSERT_EQ(pages, 3u);
    doc.WriteIndirectObject(1, 0, *Parse("<< /Pages 3 0 R >>"));
    doc.WriteIndirectObject(3, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 >>"));
    ASSERT_TRUE(doc.Finalize());
    EXPECT_FALSE(doc.IsModified());

    const std::int64_t first = Access::StartXRef(doc);
    // The keyword startxref ends in the same letters but stands after the table, so the first
    // match is the section itself.
    ASSERT_EQ(first, static_cast<std::int64_t>(bytes.find("xref\r\n")));
    const auto& table = Access::Table(doc);
    ASSERT_EQ(table.size(), 4u);
    // Object 0 heads the list of free entries; it links to 0 because no other entry is free.
    std::string expected = "xref\r\n0 4\r\n" + ClassicLine(0, 65535, 'f');
    for (ObjectNumber n = 1; n <= 3; ++n) {
        // Each position must lead to the object's own header. The length 9 fits one-digit numbers,
        // as in "3 0 obj" with its line end.
        EXPECT_EQ(bytes.compare(table[n].position, 9, std::to_string(n) + " 0 obj\r\n"), 0) << n;
        expected += ClassicLine(table[n].position, 0, 'n');
    }
    expected += "trailer\r\n";
    EXPECT_EQ(bytes.substr(first, expected.size()), expected);
    ObjectPtr trailer = TrailerAt(bytes, first);
    EXPECT_EQ(trailer->dictionary.Get("Size")->ToInt(), 4);
    EXPECT_EQ(trailer->dictionary.Get("Root")->objNum, 1u);
    EXPECT_EQ(trailer->dictionary.Get("Info")->objNum, 2u);
    ASSERT_TRUE(trailer->dictionary.Get("ID"));
    EXPECT_EQ(trailer->dictionary.Get("ID")->array.Size(), 2u);
    // There is no earlier section to link to in a file saved for the first time.
    EXPECT_FALSE(trailer->dictionary.Get("Prev"));
    // The offset on a line of its own after the keyword.
    const std::string tail = "\r\nstartxref\r\n" + std::to_string(first) + "\r\n%%EOF\r\n";
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    // The information dictionary was made at the save, naming this library.
    EXPECT_EQ(doc.ReadIndirectObject(2, 0)->dictionary.Get("Producer")->value, GetLibraryNameVersionString());
    // The catalog written above had no /Version; the save put it there.
    EXPECT_EQ(doc.ReadIndirectObject(1, 0)->dictionary.Get("Version")->value, "1.4");
    QpdfCheck(bytes, "", "new file");

    // Nothing changed: nothing written.
    const std::string before = bytes;
    // The false result tells callers that nothing was written, and the file must not grow even by
    // an empty update.
    EXPECT_FALSE(doc.Finalize());
    EXPECT_EQ(bytes, before);

    doc.WriteIndirectObject(3, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 /Rotate 90 >>"));
    ASSERT_TRUE(doc.Finalize());
    EXPECT_EQ(bytes.compare(0, before.size(), before), 0);
    const std::int64_t second = Access::StartXRef(doc);
    // The update lists just the changed object in a subsection of one row; object 0 is not
    // repeated because the free list did not change.
    const std::string update = "xref\r\n3 1\r\n" + ClassicLine(Access::Table(doc)[3].position, 0, 'n') + "trailer\r\n";
    EXPECT_EQ(bytes.substr(second, update.size()), update);
    trailer = TrailerAt(bytes, second);
    EXPECT_EQ(trailer->dictionary.Get("Prev")->ToInt(), first);
    // /Size counts the whole document, not the rows of the update, so it stays at 4.
    EXPECT_EQ(trailer->dictionary.Get("Size")->ToInt(), 4);
    QpdfCheck(bytes, "", "update");

    auto back = Open(bytes);
    EXPECT_EQ(back->ReadIndirectObject(3, 0)->dictionary.Get("Rotate")->ToInt(), 90);
    // The first revision, cut at its end, opens with its own object 3.
    auto old = Open(before);
    EXPECT_FALSE(old->ReadIndirectObject(3, 0)->dictionary.Get("Rotate"));
}

// Rows of an uncompressed cross-reference stream, by object number.
std::map<ObjectNumber, std::vector<std::uint64_t>> XRefRows(const Object& xref)
{
    std::map<ObjectNumber, std::vector<std::uint64_t>> rows;
    // /W gives the byte width of each of the three columns.
    const Array& w = xref.dictionary.Get("W")->array;
    const Array& index = xref.dictionary.Get("Index")->array;
    const int widths[3] = {int(w[0]->ToInt()), int(w[1]->ToInt()), int(w[2]->ToInt())};
    std::size_t at = 0;
    // /Index holds pairs of first number and count: [0 7] covers objects 0 to 6, and [3 1 5 2]
    // covers 3, 5 and 6.
    for (std::size_t i = 0; i + 1 < index.Size(); i += 2) {
        for (std::int64_t k = 0; k < index[i + 1]->ToInt(); ++k) {
            std::vector<std::uint64_t> row;
            for (int f = 0; f < 3; ++f) {
                std::uint64_t v = 0;
                // Columns are big-endian: the bytes 01 2C give 300. A column of width 0 consumes
                // nothing and reads as 0.
                for (int b = 0; b < widths[f]; ++b)
                    v = (v << 8) | static_cast<unsigned char>(xref.value.at(at++));
                row.push_back(v);
            }
            rows[ObjectNumber(index[i]->ToInt() + k)] = row;
        }
    }
    // Bytes left over would mean that /W and /Index do not describe the data; too few bytes make
    // at() throw.
    EXPECT_EQ(at, xref.value.size());
    return rows;
}

TEST_F(IncrementalSaveTest, NewStreamFormFileGathersObjectsIntoAnObjectStream)
{
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "uncompressed");
        std::string& bytes = NewBytes();
        Document doc(std::make_shared<IO::StringBuffer>(bytes), false, PDFFormat{PDF_VERSION_1_7, true, compress},
                     nullptr, 0, 0, 0, 0, "", "", 0, Options());
        ObjectNumber pages = 0, content = 0;
        GenerationNumber gen = 0;
        doc.CreateIndirectObject(pages, gen, false);
        doc.CreateIndirectObject(content, gen, false);
        doc.WriteIndirectObject(1, 0, *Parse("<< /Type /Catalog /Pages 3 0 R >>"));
        doc.WriteIndirectObject(3, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 (a string) >>"));
        Object stream;
        stream.MakeStream("q 1 0 0 1 0 0 cm Q");
        doc.WriteIndirectObject(4, 0, stream);
        ASSERT_TRUE(doc.Finalize());

        const auto& table = Access::Table(doc);
        // 5 is the object stream, 6 the cross-reference stream.
        ASSERT_EQ(table.size(), 7u);
        // Container 0 means that the object stands in the file by itself, as the catalog does here
        // although streams are in use.
        EXPECT_EQ(table[1].container, 0u);
        // The page tree was written first and has index 0; the information dictionary joined at
        // the save and has index 1.
        EXPECT_EQ(table[3].container, 5u);
        EXPECT_EQ(table[3].Index(), 0u);
        EXPECT_EQ(table[2].container, 5u); // the information dictionary, made at the save
        EXPECT_EQ(table[2].Index(), 1u);
        // A stream object cannot be stored inside an object stream, so the content has a position
        // of its own.
        EXPECT_EQ(table[4].container, 0u);
        EXPECT_EQ(Access::StartXRef(doc), table[6].position);
        EXPECT_EQ(Access::Structural(doc), (std::vector<ObjectNumber>{5, 6}));

        // XRefRows reads the raw stream data without applying filters, so the rows can be checked
        // only in the uncompressed case.
        if (!compress) {
            std::string at = bytes.substr(table[6].position);
            auto in = std::make_shared<IO::ConstStringBuffer>(at);
            ReaderWriter reader(in, nullptr, PDF_VERSION_1_7, false);
            for (int i = 0; i < 3; ++i)
                reader.ReadObject(false, false); // 6 0 obj
            ObjectPtr xref = reader.ReadObject(false, false);
            ASSERT_EQ(xref->type, OBJ_STREAM);
            EXPECT_EQ(xref->dictionary.Get("Type")->value, "XRef");
            EXPECT_EQ(xref->dictionary.Get("Size")->ToInt(), 7);
            EXPECT_FALSE(xref->dictionary.Get("Prev"));
            EXPECT_FALSE(xref->dictionary.Get("Filter"));
            const auto rows = XRefRows(*xref);
            ASSERT_EQ(rows.size(), 7u);
            EXPECT_EQ(rows.at(0), (std::vector<std::uint64_t>{0, 0, 65535}));
            // Type 2 rows give container and index: object 2 is the second object in stream 5.
            // Type 1 rows give position and generation, type 0 rows are free entries.
            EXPECT_EQ(rows.at(2), (std::vector<std::uint64_t>{2, 5, 1}));
            EXPECT_EQ(rows.at(4), (std::vector<std::uint64_t>{1, std::uint64_t(table[4].position), 0}));
            // The cross-reference stream lists itself, so its position has to be settled before
            // its data is put together.
            EXPECT_EQ(rows.at(6), (std::vector<std::uint64_t>{1, std::uint64_t(table[6].position), 0}));
            // The generation 65535 of object 0 needs two bytes, and that sets the width of the
            // whole column.
            EXPECT_EQ(xref->dictionary.Get("W")->array[2]->ToInt(), 2);
        }
        QpdfCheck(bytes, "", "stream form");
        auto back = Open(bytes, true);
        EXPECT_EQ(back->ReadIndirectObject(3, 0)->array.Size(), 0u);
        EXPECT_EQ(back->ReadIndirectObject(3, 0)->dictionary.Get("Count")->ToInt(), 0);
        EXPECT_EQ(back->ReadIndirectObject(4, 0)->value, "q 1 0 0 1 0 0 cm Q");
        // The object stream exists under number 5 but is not reported as an object of the
        // document.
        EXPECT_FALSE(back->CheckIfIndirectObjectExists(5, 0));
    }
}

// Random edits and saves: each save keeps the earlier file as its prefix,
// passes qpdf, and reads back as the model says; every earlier revision
// opens when cut at its end.
void RandomEditsAndSaves(IncrementalSaveTest& test, std::string& bytes, Document::Ptr doc, unsigned seed,
                         const std::function<void(const std::string&, const std::string&)>& check,
                         const std::function<Document::Ptr(const std::string&)>& open)
{
    // The standard fixes the sequence of this generator, and plain remainders are used instead of
    // distributions, so a seed reproduces the same edits everywhere.
    std::mt19937 rng(seed);
    // What the document should contain: number, generation and value. Every edit below is made
    // both here and in the document.
    std::map<ObjectNumber, std::pair<GenerationNumber, Object>> model;
    Document::References existing;
    doc->GetExistingIndirectObjects(existing, 0, 0);
    for (const auto& ref : existing)
        model.emplace(ref.first, std::make_pair(ref.second, *doc->ReadIndirectObject(ref.first, ref.second)));
    const ObjectNumber catalog = doc->GetCatalogObjNum(), info = doc->GetDocInfoObjNum();
    // The page tree stays, so that qpdf has pages to check.
    const ObjectNumber pages = doc->ReadIndirectObject(catalog, 0)->dictionary.Get("Pages")->objNum;

    // File lengths at which a complete revision ended, starting with the file as it was opened.
    std::vector<std::size_t> revisions = {bytes.size()};
    for (int round = 0; round < 8; ++round) {
        const int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            // 0 creates, 1 deletes and 2 or 3 overwrite. With two or fewer editable objects a
            // deletion becomes an overwrite, so there is always something left to edit.
            const unsigned what = rng() % 4;
            std::vector<ObjectNumber> editable;
            for (const auto& m : model)
                if (m.first != catalog && m.first != info && m.first != pages)
                    editable.push_back(m.first);
            // An empty list must end up here: the other branches take a remainder by its size.
            if (what == 0 || editable.empty()) {
                ObjectNumber n = 0;
                GenerationNumber g = 0;
                doc->CreateIndirectObject(n, g, false);
                Object o;
                if (rng() % 3 == 0) {
                    o.MakeStream("stream of round " + std::to_string(round) + std::string(rng() % 300, 'x'));
                    o.dictionary.Set("Round", std::make_shared<Object>(round));
                } else {
                    o = *Parse("<< /Round " + std::to_string(round) + " /Text (new \\(" + std::to_string(e) +
                               "\\)) /List [1 2.5 /N true null] >>");
                }
                // A number skipped here stays out of the model, so the count after the save shows
                // whether it was freed.
                if (rng() % 4 != 0) { // some numbers are taken and never written
                    doc->WriteIndirectObject(n, g, o);
                    model[n] = std::make_pair(g, o);
                }
            } else if (what == 1 && editable.size() > 2) {
                const ObjectNumber n = editable[rng() % editable.size()];
                // The generation comes from the model, since a number that was freed and taken
                // again no longer has generation 0.
                doc->DeleteIndirectObject(n, model[n].first);
                model.erase(n);
            } else {
                const ObjectNumber n = editable[rng() % editable.size()];
                Object o = *Parse("<< /Edited " + std::to_string(round * 10 + e) + " /S <00ff41> >>");
                doc->WriteIndirectObject(n, model[n].first, o);
                model[n].second = o;
            }
        }
        // Cut at the last save and not at the present length, because objects may already have
        // been appended since then.
        const std::string before = bytes.substr(0, revisions.back());
        ASSERT_TRUE(doc->Finalize());
        revisions.push_back(bytes.size());
        ASSERT_EQ(bytes.compare(0, before.size(), before), 0) << "round " << round;
        check(bytes, "round " + std::to_string(round));

        auto back = open(bytes);
        for (const auto& m : model) {
            // The save itself adds entries to these two, such as /Version and /Producer, so they
            // would differ from the model.
            if (m.first == catalog || m.first == info)
                continue;
            ObjectPtr read = back->ReadIndirectObject(m.first, m.second.first);
            ASSERT_TRUE(SameObject(*read, m.second.second))
                << "round " << round << " object " << m.first << ": " << Serialized(*read);
        }
        Document::References listed;
        back->GetExistingIndirectObjects(listed, 0, 0);
        // Nothing else is in use: numbers taken and never written, and object
        // streams left without objects, were freed.
        EXPECT_EQ(listed.size(), model.size() + (model.count(info) ? 0 : 1)) << "round " << round;
    }
    // Later updates must not have disturbed earlier ones: each prefix has to open and give its
    // catalog without any byte after its end.
    for (std::size_t r = 0; r < revisions.size(); ++r) {
        auto old = open(bytes.substr(0, revisions[r]));
        EXPECT_NO_THROW(old->ReadIndirectObject(catalog, 0)) << "revision " << r;
    }
    (void)test;
}

TEST_F(IncrementalSaveTest, EditsAndSavesOnAClassicFile)
{
    PdfBuilder b = SimpleDocument("1.4");
    b.Object(4, "<< /Kind /Four >>");
    b.Stream(5, "/Kind /Five", "five's data");
    b.ClassicXRef("/Size 6 /Root 1 0 R /Info 3 0 R");
    // Ends without an end of line: the first update starts on a new line.
    b.data.resize(b.data.size() - 1);
    for (unsigned seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        // Each seed starts from a fresh copy, so the second run does not edit the output of the
        // first.
        std::string& bytes = NewBytes(b.data);
        auto doc = OpenWritable(bytes);
        // The checks are passed as lambdas because the free function cannot call the fixture's
        // protected members itself.
        RandomEditsAndSaves(
            *this, bytes, doc, seed,
            [&](const std::string& file, const std::string& what) { QpdfCheck(file, "", what); },
            [&](const std::string& file) { return Open(file, true); });
    }
}

TEST_F(IncrementalSaveTest, EditsAndSavesOnAFileWithObjectStreams)
{
    RequireQpdf();
    // The catalog refers to every object, so that qpdf keeps them all.
    PdfBuilder b("1.5");
    std::string extra;
    // The list runs to 30 and so includes the stream, which is added separately after the loop
    // that stops at 29.
    for (ObjectNumber n = 4; n <= 30; ++n)
        extra += std::to_string(n) + " 0 R ";
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Extra [" + extra + "] >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< /Producer (test) >>");
    for (ObjectNumber n = 4; n < 30; ++n)
        b.Object(n, "<< /N " + std::to_string(n) + " /S (text " + std::to_string(n) + ") >>");
    b.Stream(30, "/Kind /Thirty", "thirty's data");
    b.ClassicXRef("/Size 31 /Root 1 0 R /Info 3 0 R");
    const std::string plain = m_dir / "plain.pdf", packed = m_dir / "packed.pdf";
    Corvanta::TestSupport::WriteFile(plain, b.data);
    // qpdf moves the objects into object streams, so the test starts from a file that this library
    // did not write.
    RunQpdf({"qpdf", "--object-streams=generate", "--compress-streams=y", plain, packed});
    // Small object streams make the pending one fill and go out in the
    // middle of a save.
    for (const std::uint16_t perStream : {std::uint16_t(200), std::uint16_t(3), std::uint16_t(1)}) {
        // Each size runs with the same two seeds, so differences between the sizes come from how
        // the streams fill. With 1 every stream is full after a single object.
        for (unsigned seed : {23u, 24u}) {
            SCOPED_TRACE(std::to_string(perStream) + " per stream, seed " + std::to_string(seed));
            std::string& bytes = NewBytes(Corvanta::TestSupport::ReadFile(packed));
            Options options;
            options.objectsPerStream = perStream;
            auto doc = OpenWritable(bytes, nullptr, 0, options);
            ASSERT_TRUE(doc->GetFormat().xrefStreams);
            RandomEditsAndSaves(
                *this, bytes, doc, seed,
                [&](const std::string& file, const std::string& what) { QpdfCheck(file, "", what); },
                [&](const std::string& file) { return Open(file, true); });
            // A cross-reference stream begins with its object number, a classic section with the
            // letter x. A digit shows that the updates kept the stream form.
            const char first = bytes[static_cast<std::size_t>(Access::StartXRef(*doc))];
            EXPECT_TRUE(first >= '0' && first <= '9');
        }
    }
}

TEST_F(IncrementalSaveTest, FirstSaveOfAHybridFileListsEverything)
{
    PdfBuilder b = SimpleDocument("1.5");
    b.Object(5, "(only in the stream)");
    const std::int64_t five = b.offsets[5];
    // One row in the widths [1 2 1]: type 1, position, generation 0. A position of 300 becomes 01
    // 01 2C 00, so the object has to lie below 65536.
    const std::string rows =
        std::string(1, '\x01') + static_cast<char>(five >> 8) + static_cast<char>(five & 0xFF) + std::string(1, '\0');
    const std::int64_t stm = b.Stream(9, "/Type /XRef /Size 6 /W [1 2 1] /Index [5 1]", rows);
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    // The classic table stops at object 3. Object 5 is reachable only through /XRefStm, which
    // makes the file a hybrid.
    b.data += "xref\n0 4\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
              PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
              "trailer << /Size 6 /Root 1 0 R /Info 3 0 R /XRefStm " + std::to_string(stm) + " >>\n";
    b.StartXRef(at);
    std::string& bytes = NewBytes(b.data);
    auto doc = OpenWritable(bytes);
    ASSERT_TRUE(Access::Hybrid(*doc));
    doc->WriteIndirectObject(5, 0, *Parse("(changed)"));
    ASSERT_TRUE(doc->Finalize());
    // The flag is cleared by the save, as the new section no longer depends on the mixed tables.
    EXPECT_FALSE(Access::Hybrid(*doc));

    // A complete cross-reference stream without /Prev.
    const std::int64_t first = Access::StartXRef(*doc);
    std::string tail = bytes.substr(static_cast<std::size_t>(first));
    auto in = std::make_shared<IO::ConstStringBuffer>(tail);
    ReaderWriter reader(in, nullptr, PDF_VERSION_1_5, false);
    for (int i = 0; i < 3; ++i)
        reader.ReadObject(false, false);
    ObjectPtr xref = reader.ReadObject(false, false);
    ASSERT_EQ(xref->type, OBJ_STREAM);
    // Without /Prev a reader never returns to the old pair of tables, so everything still needed
    // must be listed here.
    EXPECT_FALSE(xref->dictionary.Get("Prev"));
    const Array& index = xref->dictionary.Get("Index")->array;
    // A single pair from 0 to /Size means that the rows cover every number without gaps.
    ASSERT_EQ(index.Size(), 2u);
    EXPECT_EQ(index[0]->ToInt(), 0);
    EXPECT_EQ(index[1]->ToInt(), xref->dictionary.Get("Size")->ToInt());
    QpdfCheck(bytes, "", "hybrid, first save");
    auto back = Open(bytes, true);
    EXPECT_EQ(back->ReadIndirectObject(5, 0)->value, "changed");
    // Object 2 was not edited; it is found only if the new section took over its old position.
    EXPECT_EQ(back->ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");

    // Later saves are incremental again.
    doc->WriteIndirectObject(5, 0, *Parse("(again)"));
    ASSERT_TRUE(doc->Finalize());
    QpdfCheck(bytes, "", "hybrid, second save");
    EXPECT_EQ(Open(bytes, true)->ReadIndirectObject(5, 0)->value, "again");
}

TEST_F(IncrementalSaveTest, FinalizeRefusalsAndNothingToWrite)
{
    // A new document whose catalog was never written: nothing of the update
    // is written.
    std::string& bytes = NewBytes();
    Document fresh(std::make_shared<IO::StringBuffer>(bytes), false, PDFFormat{PDF_VERSION_1_4, false, false}, nullptr,
                   0, 0, 0, 0, "", "", 0, Options());
    // Whatever constructing the document wrote; the refused save must leave exactly this.
    const std::string header = bytes;
    ExpectDODError([&] { fresh.Finalize(); }, ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(bytes, header);
    // The document stays modified after the refusal, so a later attempt is not mistaken for one
    // with nothing to save.
    EXPECT_TRUE(fresh.IsModified());

    // Only read: not modified, so even a read-only file "saves" as nothing.
    const std::string file = WithXRef(SimpleDocument());
    auto readOnly = Open(file);
    readOnly->ReadIndirectObject(2, 0);
    EXPECT_FALSE(readOnly->Finalize());
    // With a change, a read-only file is refused.
    readOnly->DeleteIndirectObject(2, 0);
    ExpectDODError([&] { readOnly->Finalize(); }, ERR_FILE_READ_ONLY);

    // A file whose trailer names no information dictionary is unmodified
    // while only read (nothing is written to it); the first save of an edit
    // writes one.
    PdfBuilder bare = SimpleDocument();
    // Only objects 1 and 2 get table rows, and the trailer has no /Info. /Size stays 4, so number
    // 3 is within range but has no entry.
    bare.ClassicXRef("/Size 4 /Root 1 0 R", {1, 2});
    std::string& noInfo = NewBytes(bare.data);
    const std::string unedited = noInfo;
    auto doc = OpenWritable(noInfo);
    // The missing information dictionary must not count as a change by itself, or merely opening
    // such a file would make it want saving.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->Finalize());
    EXPECT_EQ(noInfo, unedited);
    doc->WriteIndirectObject(2, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 /Rotate 90 >>"));
    ASSERT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->Finalize());
    const ObjectPtr trailer = TrailerAt(noInfo, static_cast<std::size_t>(Access::StartXRef(*doc)));
    // Read from the trailer of the new update, so the file and the document must agree on the
    // number.
    const ObjectNumber info = trailer->dictionary.Get("Info")->objNum;
    EXPECT_EQ(info, doc->GetDocInfoObjNum());
    EXPECT_EQ(Open(noInfo, true)->ReadIndirectObject(info, 0)->dictionary.Get("Producer")->value,
              GetLibraryNameVersionString());
    QpdfCheck(noInfo, "", "information dictionary added");
}

// The catalog and information dictionary of a new file, and a new
// information dictionary of a file that had none, are the document's own:
// their defaults are read, filled and written like any object, and the file
// saves and reopens. A new file whose catalog was never written is refused.
TEST_F(IncrementalSaveTest, NewCatalogAndInformationDictionaryAreWritten)
{
    const PDFFormat formats[] = {{PDF_VERSION_1_4, false, false}, {PDF_VERSION_1_7, true, true}};
    for (const PDFFormat& format : formats) {
        SCOPED_TRACE(format.xrefStreams ? "stream form" : "classic");
        std::string& bytes = NewBytes();
        Document doc(std::make_shared<IO::StringBuffer>(bytes), false, format, nullptr, 0, 0, 0, 0, "", "", 0,
                     Options());
        const ObjectNumber catalogNum = doc.GetCatalogObjNum(), infoNum = doc.GetDocInfoObjNum();
        ObjectNumber pages = 0;
        GenerationNumber pagesGen = 0;
        doc.CreateIndirectObject(pages, pagesGen, false);
        // Taking a number for the page tree is not enough: the catalog has to be written before a
        // save goes through.
        ExpectDODError([&] { doc.Finalize(); }, ERR_OBJ_NOT_SUPPORTED_OPERATION);
        // -1 shows that no cross-reference section was recorded by the refused save, and the same
        // document is saved further down.
        EXPECT_EQ(Access::StartXRef(doc), -1);

        ObjectPtr catalog = doc.ReadIndirectObject(catalogNum, 0);
        ObjectPtr info = doc.ReadIndirectObject(infoNum, 0);
        // Neither object has been written yet, but in a new file both already count as the
        // document's own.
        EXPECT_FALSE(doc.IsSyntheticDefault(catalogNum, 0));
        EXPECT_FALSE(doc.IsSyntheticDefault(infoNum, 0));
        // The default catalog has a null /Pages, to be replaced by a real reference before the
        // catalog is written.
        EXPECT_EQ(catalog->dictionary.Get("Pages")->type, OBJ_NULL);
        catalog->dictionary.Set("Pages", std::make_shared<Object>(pages, pagesGen));
        info->dictionary.Set("Title", std::make_shared<Object>("A new file", false));
        // The page tree may be written after the catalog object was changed to point to it, as the
        // reference needs only the number claimed above.
        doc.WriteIndirectObject(pages, pagesGen, *Parse("<< /Type /Pages /Kids [] /Count 0 >>"));
        doc.WriteIndirectObject(catalogNum, 0, *catalog);
        doc.WriteIndirectObject(infoNum, 0, *info);
        ASSERT_TRUE(doc.Finalize());
        QpdfCheck(bytes, "", "new file");

        auto back = Open(bytes, true);
        EXPECT_EQ(back->GetCatalogObjNum(), catalogNum);
        EXPECT_EQ(back->ReadIndirectObject(catalogNum, 0)->dictionary.Get("Pages")->objNum, pages);
        EXPECT_EQ(back->ReadIndirectObject(infoNum, 0)->dictionary.Get("Title")->value, "A new file");
        EXPECT_EQ(back->ReadIndirectObject(pages, 0)->dictionary.Get("Count")->ToInt(), 0);
    }

    // A file without an information dictionary gets one with a title.
    PdfBuilder bare = SimpleDocument();
    bare.ClassicXRef("/Size 4 /Root 1 0 R", {1, 2});
    std::string& noInfo = NewBytes(bare.data);
    auto doc = OpenWritable(noInfo);
    // The number is available before any save, although the file names no such dictionary.
    const ObjectNumber infoNum = doc->GetDocInfoObjNum();
    ObjectPtr info = doc->ReadIndirectObject(infoNum, 0);
    EXPECT_FALSE(doc->IsSyntheticDefault(infoNum, 0));
    info->dictionary.Set("Title", std::make_shared<Object>("Added", false));
    doc->WriteIndirectObject(infoNum, 0, *info);
    ASSERT_TRUE(doc->Finalize());
    QpdfCheck(noInfo, "", "information dictionary with a title");
    EXPECT_EQ(Open(noInfo, true)->ReadIndirectObject(infoNum, 0)->dictionary.Get("Title")->value, "Added");
}

TEST_F(IncrementalSaveTest, FreeListGapsAndNumbersNeverWritten)
{
    // Objects 1 to 9 with 3 and 7 free and 5 missing from the table.
    PdfBuilder b = SimpleDocument();
    for (ObjectNumber n : {4, 6, 8, 9})
        b.Object(n, "<< /N " + std::to_string(n) + " >>");
    std::string file = b.data;
    const std::int64_t at = static_cast<std::int64_t>(file.size());
    // Two subsections, 0 to 4 and 6 to 9, leave out 5. The free rows for 3 and 7 both link to 0,
    // and so does object 0, so they form no chain yet.
    file += "xref\n0 5\n" + PdfBuilder::Entry(0, 65535, 'f') + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
            PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(0, 4, 'f') +
            PdfBuilder::Entry(b.offsets[4], 0, 'n') + "6 4\n" + PdfBuilder::Entry(b.offsets[6], 0, 'n') +
            PdfBuilder::Entry(0, 2, 'f') + PdfBuilder::Entry(b.offsets[8], 0, 'n') +
            PdfBuilder::Entry(b.offsets[9], 0, 'n') + "trailer\n<< /Size 10 /Root 1 0 R /Info 3 0 R >>\n";
    b.data = file;
    b.StartXRef(at);
    std::string& bytes = NewBytes(b.data);
    auto doc = OpenWritable(bytes);
    ASSERT_EQ(Access::Entry(*doc, 5), nullptr);

    // A number taken and never written is freed by the save, one generation on.
    ObjectNumber taken = 0;
    GenerationNumber gen = 0;
    doc->CreateIndirectObject(taken, gen, false);
    // The number without an entry is handed out, not 3 or 7, which are free.
    ASSERT_EQ(taken, 5u);
    doc->WriteIndirectObject(8, 0, *Parse("<< /N 80 >>"));
    ASSERT_TRUE(doc->Finalize());

    const auto& table = Access::Table(*doc);
    ASSERT_EQ(table.size(), 10u);
    // The save links the free entries in ascending order: 0 to 3, 3 to 5, 5 to 7 and 7 back to 0.
    EXPECT_EQ(table[0].position, 3);
    EXPECT_EQ(table[3].position, 5);
    EXPECT_EQ(table[5].position, 7);
    EXPECT_EQ(table[7].position, 0);
    EXPECT_FALSE(table[5].IsInUse());
    // Raised from 0 to 1, so that an old reference to generation 0 cannot match a later object
    // under this number.
    EXPECT_EQ(table[5].genNum, 1);
    const std::int64_t first = Access::StartXRef(*doc);
    // Rows 7 and 8 share a subsection because their numbers adjoin, one being free and the other
    // in use. Objects 3 and 7 keep generations 4 and 2, as they were free before.
    const std::string section = "xref\r\n0 1\r\n" + ClassicLine(3, 65535, 'f') + "3 1\r\n" + ClassicLine(5, 4, 'f') +
                                "5 1\r\n" + ClassicLine(7, 1, 'f') + "7 2\r\n" + ClassicLine(0, 2, 'f') +
                                ClassicLine(table[8].position, 0, 'n') + "trailer\r\n";
    EXPECT_EQ(bytes.substr(first, section.size()), section);
    QpdfCheck(bytes, "", "free list");

    // The next save lists the free entries after the head again, and the
    // head only when its link changes.
    doc->WriteIndirectObject(9, 0, *Parse("<< /N 90 >>"));
    ASSERT_TRUE(doc->Finalize());
    // The head still links to 3 and is left out, while 3, 5 and 7 come again with unchanged rows.
    // Only object 9 is new.
    const std::string next = "xref\r\n3 1\r\n" + ClassicLine(5, 4, 'f') + "5 1\r\n" + ClassicLine(7, 1, 'f') +
                             "7 1\r\n" + ClassicLine(0, 2, 'f') + "9 1\r\n";
    EXPECT_EQ(bytes.substr(Access::StartXRef(*doc), next.size()), next);
    EXPECT_EQ(TrailerAt(bytes, Access::StartXRef(*doc))->dictionary.Get("Prev")->ToInt(), first);
    QpdfCheck(bytes, "", "second save");
}

TEST_F(IncrementalSaveTest, OneStrayHighNumberDoesNotFillTheTable)
{
    for (const bool streams : {false, true}) {
        SCOPED_TRACE(streams ? "stream form" : "classic");
        std::string& bytes = NewBytes();
        Document doc(std::make_shared<IO::StringBuffer>(bytes), false, PDFFormat{PDF_VERSION_1_7, streams, true},
                     nullptr, 0, 0, 0, 0, "", "", 0, Options());
        doc.WriteIndirectObject(1, 0, *Parse("<< /Type /Catalog /Pages 3 0 R /Far 2000000000 0 R >>"));
        // With the last argument true the call claims the number passed in instead of choosing
        // one.
        ObjectNumber pages = 3, far = 2000000000ULL;
        GenerationNumber gen = 0;
        doc.CreateIndirectObject(pages, gen, true);
        doc.CreateIndirectObject(far, gen, true);
        doc.WriteIndirectObject(3, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 >>"));
        doc.WriteIndirectObject(far, 0, *Parse("(far away)"));
        ASSERT_TRUE(doc.Finalize());
        // A classic row takes 20 bytes, so listing every number up to 2000000000 would need about
        // 40 GB.
        EXPECT_LT(bytes.size(), 4000u);
        // The object is read back below, so its entry has to be kept somewhere other than at its
        // own index in this table.
        EXPECT_LT(Access::Table(doc).size(), 100u);
        QpdfCheck(bytes, "", "stray number");
        auto back = Open(bytes, true);
        EXPECT_EQ(back->ReadIndirectObject(far, 0)->value, "far away");
    }
}

TEST_F(IncrementalSaveTest, HeaderBehindLeadingBytesIsRewrittenOnlyWhereItFits)
{
    // The fresh header takes 17 bytes: 10 for the version line and 7 for the binary comment. It
    // fits into 40 leading bytes but not into 5.
    for (const std::size_t lead : {std::size_t(40), std::size_t(5)}) {
        SCOPED_TRACE(lead);
        PdfBuilder b = SimpleDocument("1.4");
        b.ClassicXRef("/Size 4 /Root 1 0 R /Info 3 0 R");
        // Offsets that count the leading bytes: the table reads as it is.
        std::string file = std::string(lead, 'J') + b.data;
        PdfBuilder shifted = SimpleDocument("1.4");
        shifted.data.insert(0, std::string(lead, 'J'));
        // The objects moved by `lead` bytes, so the recorded positions must move too before the
        // table is made from them.
        for (auto& o : shifted.offsets)
            o.second += static_cast<std::int64_t>(lead);
        shifted.ClassicXRef("/Size 4 /Root 1 0 R /Info 3 0 R");
        std::string& bytes = NewBytes(shifted.data);
        const std::string before = bytes;
        auto doc = OpenWritable(bytes);
        ASSERT_TRUE(Access::RewriteHeader(*doc));
        doc->WriteIndirectObject(2, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 /Rotate 180 >>"));
        ASSERT_TRUE(doc->Finalize());
        // Cleared in both cases, also where the header did not fit, so later saves do not try
        // again.
        EXPECT_FALSE(Access::RewriteHeader(*doc));
        if (lead >= 17) {
            EXPECT_EQ(bytes.substr(0, 17), std::string("%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n"));
            // The header replaces leading bytes in place. Inserting it would shift the objects and
            // make every position in the old table wrong.
            EXPECT_EQ(bytes.compare(17, before.size() - 17, before, 17), 0);
            QpdfCheck(bytes, "", "fresh header");
        } else {
            // Without room for 17 bytes the old content stays as it is and the save only appends.
            EXPECT_EQ(bytes.compare(0, before.size(), before), 0);
        }
        auto back = Open(bytes, false);
        EXPECT_EQ(back->ReadIndirectObject(2, 0)->dictionary.Get("Rotate")->ToInt(), 180);
        EXPECT_EQ(back->ReadIndirectObject(1, 0)->dictionary.Get("Pages")->objNum, 2u);
    }
}

TEST_F(IncrementalSaveTest, SaveThatFailsPartWayCanBeTriedAgain)
{
    for (const bool streams : {false, true}) {
        SCOPED_TRACE(streams ? "stream form" : "classic");
        std::string& bytes = NewBytes();
        // Shares `bytes` with the test and refuses to grow past `limit`, which the test lowers
        // later.
        auto limited = std::make_shared<LimitedStream>(bytes);
        auto doc = std::make_shared<Document>(limited, false,
                                              PDFFormat{streams ? PDF_VERSION_1_7 : PDF_VERSION_1_4, streams, streams},
                                              nullptr, 0, 0, 0, 0, "", "", 5, Options());
        ObjectNumber pages = 0, added = 0;
        GenerationNumber gen = 0;
        doc->CreateIndirectObject(pages, gen, false);
        doc->WriteIndirectObject(1, 0, *Parse("<< /Type /Catalog /Pages 3 0 R >>"));
        doc->WriteIndirectObject(pages, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 >>"));
        ObjectNumber doomed = 0;
        doc->CreateIndirectObject(doomed, gen, false);
        // Saved first and deleted later, so the failing save also has an entry on its way to the
        // free list.
        doc->WriteIndirectObject(doomed, gen, *Parse("(to be deleted)"));
        ASSERT_TRUE(doc->Finalize());
        const std::string saved = bytes;

        // The undo step taken here shows whether the failed save kept the history.
        doc->TakeSnapshot();
        doc->WriteIndirectObject(pages, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 /Rotate 90 >>"));
        doc->CreateIndirectObject(added, gen, false);
        doc->WriteIndirectObject(added, gen, *Parse("[1 2 3]"));
        doc->DeleteIndirectObject(doomed, 0);
        // Includes anything the edits appended before the save, so the comparison below concerns
        // Finalize alone.
        const std::string written = bytes;
        // A copy and not a reference, as the save works on the table itself.
        const auto tableBefore = Access::Table(*doc);

        // The disk fills up in the middle of the cross-reference section.
        limited->limit = static_cast<std::int64_t>(bytes.size()) + 40;
        ExpectDODError([&] { doc->Finalize(); }, ERR_FILE_IO);
        // What the save had managed to write is cut off again, back to the length before the call.
        EXPECT_EQ(bytes, written);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->GetUndoSteps(), 1u);
        ASSERT_EQ(Access::Table(*doc).size(), tableBefore.size());
        for (std::size_t i = 0; i < tableBefore.size(); ++i) {
            EXPECT_EQ(Access::Table(*doc)[i], tableBefore[i]) << i;
            // The flags matter separately: if the failed save cleared them, the second attempt
            // would leave out the changed objects.
            EXPECT_EQ(Access::Table(*doc)[i].IsModified(), tableBefore[i].IsModified()) << i;
        }
        // The file as it stands opens in its previous state.
        EXPECT_FALSE(Open(bytes)->ReadIndirectObject(pages, 0)->dictionary.Get("Rotate"));
        EXPECT_EQ(bytes.compare(0, saved.size(), saved), 0);

        limited->limit = std::numeric_limits<std::int64_t>::max();
        ASSERT_TRUE(doc->Finalize());
        // A successful save ends the undo history, in contrast to the failed one above, which kept
        // its step.
        EXPECT_EQ(doc->GetUndoSteps(), 0u);
        QpdfCheck(bytes, "", "second attempt");
        auto back = Open(bytes, true);
        EXPECT_EQ(back->ReadIndirectObject(pages, 0)->dictionary.Get("Rotate")->ToInt(), 90);
        // The deletion survived the failed attempt and took effect with the second one.
        EXPECT_FALSE(back->CheckIfIndirectObjectExists(doomed, 0));
        EXPECT_EQ(back->ReadIndirectObject(added, gen)->array.Size(), 3u);
    }
}

TEST_F(IncrementalSaveTest, SaveUnderAnotherNameGoesOnInTheCopy)
{
    const std::string file = WithXRef(SimpleDocument());
    std::string& original = NewBytes(file);
    auto doc = OpenWritable(original);
    // Written before the switch, so the object goes to the original's stream and has to be carried
    // over to the copy.
    doc->WriteIndirectObject(2, 0, *Parse("<< /Type /Pages /Kids [] /Count 0 /Rotate 270 >>"));
    std::string& copy = NewBytes();
    auto target = std::make_shared<IO::StringBuffer>(copy);
    doc->SwitchStream(target);
    ASSERT_TRUE(doc->Finalize());
    // The original got the appended object and nothing else; the copy is
    // the original followed by the update.
    EXPECT_EQ(original.find("startxref", file.size()), std::string::npos);
    EXPECT_EQ(copy.compare(0, original.size(), original), 0);
    QpdfCheck(copy, "", "copy");
    EXPECT_EQ(Open(copy)->ReadIndirectObject(2, 0)->dictionary.Get("Rotate")->ToInt(), 270);

    // Were this treated as a new target, it would be refused, since the copy already has content.
    doc->SwitchStream(target); // the current stream: nothing happens
    // A single byte is enough to make a target unacceptable: only an empty stream can receive the
    // copy.
    std::string& full = NewBytes("x");
    ExpectDODError([&] { doc->SwitchStream(std::make_shared<IO::StringBuffer>(full)); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { doc->SwitchStream(Bytes(std::string())); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { doc->SwitchStream(nullptr); }, ERR_WRONG_PARAM);
}

// A document rewritten object by object into a new file, as a full rewrite
// does, with and without encryption; qpdf checks it with the password, and
// every object reads back as in the source.
TEST_F(IncrementalSaveTest, FullRewriteWithAndWithoutEncryption)
{
    PdfBuilder b = SimpleDocument("1.4");
    // Covers an escaped string, a hexadecimal string and a nested array with a reference; its
    // title is searched for in the encrypted files below.
    b.Object(4, "<< /Title (A title \\(with parentheses\\)) /Bytes <00ff10> /List [(one) (two) 3 0 R] >>");
    b.Stream(5, "/Kind /Content", "BT /F1 12 Tf 72 720 Td (Hello) Tj ET");
    b.Object(6, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                "/BitsPerComponent 8 /Length 4 >>\nstream\n\x10\x80\xf0\x01\nendstream");
    b.ClassicXRef("/Size 7 /Root 1 0 R /Info 3 0 R");
    auto source = Open(b.data);

    struct Case {
        const char* what;
        PDFFormat format;
        // A factory, so each case gets a fresh handler when its target is made. The plain cases
        // return a null pointer, which means no encryption.
        std::function<SecurityHandler::Ptr()> handler;
        const char* password;
    } cases[] = {
        {"classic, plain", {PDF_VERSION_1_4, false, false}, [] { return SecurityHandler::Ptr(); }, ""},
        {"streams, plain", {PDF_VERSION_1_7, true, true}, [] { return SecurityHandler::Ptr(); }, ""},
        {"classic, RC4 40",
         {PDF_VERSION_1_3, false, false},
         [] {
             return std::make_shared<StandardSecurityHandler>("user", "owner", StandardSecurityHandler::kAllPermissions,
                                                              true, true, true, SecurityHandler::KeyLength40);
         },
         "user"},
        {"streams, RC4 128",
         {PDF_VERSION_1_7, true, true},
         [] {
             return std::make_shared<StandardSecurityHandler>("user", "owner", StandardSecurityHandler::kAllPermissions,
                                                              true, true, true, SecurityHandler::KeyLength128);
         },
         "user"},
        {"streams, AES strings only",
         {PDF_VERSION_1_6, true, true},
         [] {
             return std::make_shared<StandardSecurityHandler>("user", "", StandardSecurityHandler::kAllPermissions,
                                                              true, false, false, SecurityHandler::KeyLength128);
         },
         "user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string& bytes = NewBytes();
        // The catalog and information dictionary keep the source's numbers, so references copied
        // from the source remain valid.
        Document target(std::make_shared<IO::StringBuffer>(bytes), false, c.format, c.handler(),
                        source->GetCatalogObjNum(), source->GetCatalogGenNum(), source->GetDocInfoObjNum(),
                        source->GetDocInfoGenNum(), "", "", 0, Options());
        Document::References existing;
        source->GetExistingIndirectObjects(existing, 0, 0);
        // Every number is claimed before the first write: the object streams
        // the writes open take numbers the table does not hold.
        for (auto numbers : existing)
            if (numbers.first != source->GetCatalogObjNum() && numbers.first != source->GetDocInfoObjNum())
                target.CreateIndirectObject(numbers.first, numbers.second, true);
        // Objects go over as stored; the content stream stands for a changed
        // one and is encoded, the image is not (that would be lossy).
        for (auto numbers : existing) {
            ObjectPtr object = source->ReadIndirectObject(numbers.first, numbers.second);
            if (numbers.first == 5) {
                ASSERT_TRUE(target.EncodeIndirectObject(*object, false));
            }
            target.WriteIndirectObject(numbers.first, numbers.second, *object);
        }
        ASSERT_TRUE(target.Finalize());
        QpdfCheck(bytes, c.password, c.what);

        SecurityHandler::Ptr reader;
        // Opened with the user password alone; key length and permissions have to come from the
        // file.
        if (*c.password)
            reader = std::make_shared<StandardSecurityHandler>(c.password);
        auto back = Open(bytes, true, reader);
        EXPECT_EQ(back->IsEncrypted(), *c.password != 0);
        for (auto numbers : existing) {
            ObjectPtr expected = source->ReadIndirectObject(numbers.first, numbers.second);
            ObjectPtr read = back->ReadIndirectObject(numbers.first, numbers.second);
            if (read->type == OBJ_STREAM) {
                // Just the content stream was encoded, so it alone may carry a filter; the image
                // must arrive without one.
                EXPECT_EQ(read->dictionary.Get("Filter") != nullptr, numbers.first == 5);
                // Both sides are brought to plain data, as the target's stream 5 is encoded and
                // the source's is not.
                back->DecodeIndirectObject(*read);
                source->DecodeIndirectObject(*expected);
            }
            // The save adds /Version to the catalog and sets its own /Producer, so these entries
            // are left out. /Producer is erased on both sides because the source may have one of
            // its own.
            if (numbers.first == source->GetCatalogObjNum()) {
                read->dictionary.Erase("Version");
            } else if (numbers.first == source->GetDocInfoObjNum()) {
                read->dictionary.Erase("Producer");
                expected->dictionary.Erase("Producer");
            }
            EXPECT_TRUE(SameObject(*read, *expected)) << numbers.first << ": " << Serialized(*read);
        }
        if (*c.password) {
            // Nothing of the plain text stands in the file.
            EXPECT_EQ(bytes.find("A title"), std::string::npos);
        }
        // The case is recognised by its label, so renaming the label would silently drop this
        // check.
        if (std::string(c.what).find("strings only") != std::string::npos) {
            // Strings in an object stream would be protected only by the
            // stream's (identity) filter: no object stands in one.
            for (const CRTEntry& e : Access::Table(target))
                EXPECT_EQ(e.container, 0u) << e.objNum;
        }
    }
}

} // namespace
