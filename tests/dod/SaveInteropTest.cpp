// Updates and names that other readers must read as this library does: the
// first update of a hybrid file (a classic table with a cross-reference
// stream beside it), updates of files with bytes in front of their header
// (whose tables count offsets from the file's start or from the header), and
// names holding bytes that only an escape keeps intact. Each file is written
// by the test; qpdf reads the results where it is installed.

#include "DocumentTestFiles.h"
#include "QpdfJson.h"

#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/StringBuffer.h"
#include "support/RunProgram.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

std::string BigEndian(std::int64_t value, int width)
{
    std::string out;
    for (int i = width - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

class SaveInteropTest : public DocumentTest {
protected:
    Document::Ptr OpenWritable(std::string& bytes)
    {
        return std::make_shared<Document>(std::make_shared<IO::StringBuffer>(bytes), false, nullptr, 0, Options());
    }

    // qpdf's verdict on `bytes`: whether --check passed without warnings,
    // with its output. Call only after HaveQpdf().
    bool QpdfClean(const std::string& bytes, std::string& output)
    {
        const std::string path = m_dir / ("check-" + std::to_string(++m_count) + ".pdf");
        Corvanta::TestSupport::WriteFile(path, bytes);
        const TestTools::Result r = TestTools::Run({"qpdf", "--check", path});
        output = r.output;
        return r.started && r.status == 0 && r.output.find("WARNING") == std::string::npos;
    }

    // Every object qpdf reads from `bytes` equals what `doc` reads.
    void ExpectQpdfReadsAsWeDo(const std::string& bytes, const Document& doc, const std::string& what)
    {
        const std::string path = m_dir / ("dump-" + std::to_string(++m_count) + ".pdf");
        const std::string json = path + ".json";
        Corvanta::TestSupport::WriteFile(path, bytes);
        const TestTools::Result r = TestTools::Run(Qpdf::JsonArguments(path, json, nullptr));
        ASSERT_TRUE(r.started && r.status == 0) << what << "\n" << r.output;
        const Qpdf::Comparison result = Qpdf::CompareWithDump(doc, Corvanta::TestSupport::ReadFile(json));
        EXPECT_EQ(result.checked, result.ours) << what;
        for (const std::string& d : result.differences)
            ADD_FAILURE() << what << ": " << d;
    }

    static bool HaveQpdf() { return TestTools::HaveProgram("qpdf"); }

    int m_count = 0;
};

TEST_F(SaveInteropTest, FirstUpdateOfAHybridFileFreesItsCrossReferenceStream)
{
    // The cross-reference stream (9) lists object 5 and itself, as producers
    // of hybrid files do; the classic table lists the rest.
    PdfBuilder b = SimpleDocument("1.5");
    b.Object(5, "(only in the stream)");
    const std::int64_t stmAt = static_cast<std::int64_t>(b.data.size());
    const std::string rows = "\x01" + BigEndian(b.offsets[5], 2) + std::string(1, '\0') + "\x01" + BigEndian(stmAt, 2) +
                             std::string(1, '\0');
    b.Stream(9, "/Type /XRef /Size 10 /W [1 2 1] /Index [5 1 9 1]", rows);
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    b.data += "xref\n0 4\n0000000000 65535 f \n" + PdfBuilder::Entry(b.offsets[1], 0, 'n') +
              PdfBuilder::Entry(b.offsets[2], 0, 'n') + PdfBuilder::Entry(b.offsets[3], 0, 'n') +
              "trailer << /Size 10 /Root 1 0 R /Info 3 0 R /XRefStm " + std::to_string(stmAt) + " >>\n";
    b.StartXRef(at);

    std::string bytes = b.data;
    auto doc = OpenWritable(bytes);
    ASSERT_TRUE(Access::Hybrid(*doc));
    doc->WriteIndirectObject(5, 0, *ParseObject("(changed)"));
    ASSERT_TRUE(doc->Finalize());

    // The old stream is no object of the new section, and its number is an
    // ordinary free one from now on: taken again, it is written and read.
    const CRTEntry* nine = Access::Entry(*doc, 9);
    ASSERT_NE(nine, nullptr);
    EXPECT_TRUE(nine->NotInUse());
    const auto& structural = Access::Structural(*doc);
    EXPECT_EQ(std::count(structural.begin(), structural.end(), ObjectNumber(9)), 0);
    ObjectNumber again = 9;
    GenerationNumber gen = nine->genNum;
    doc->CreateIndirectObject(again, gen, true);
    doc->WriteIndirectObject(again, gen, *ParseObject("(number nine, reused)"));
    EXPECT_EQ(doc->ReadIndirectObject(again, gen)->value, "number nine, reused");
    ASSERT_TRUE(doc->Finalize());

    auto back = Open(bytes, true);
    EXPECT_EQ(back->ReadIndirectObject(5, 0)->value, "changed");
    EXPECT_EQ(back->ReadIndirectObject(9, gen)->value, "number nine, reused");
    EXPECT_EQ(back->ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");

    if (!HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    std::string output;
    EXPECT_TRUE(QpdfClean(bytes, output)) << output;
    ExpectQpdfReadsAsWeDo(bytes, *back, "hybrid, updated");
}

// Updates of a file with bytes in front of its header. Its table counts
// offsets from the header (as when bytes were put in front of a finished
// file) or from the start of the file (as some producers write them); the
// header has room to move to the start or not; the table is classic or a
// stream. Each update counts as the file's own table does, or moves the
// header to the start and counts from there; qpdf, which counts from a late
// header, reads every edit of a file it read cleanly before.
TEST_F(SaveInteropTest, UpdatesBehindLeadingBytesCountOffsetsAsTheFileDoes)
{
    const struct {
        std::size_t lead;
        bool fromHeader;
        bool stream;
    } cases[] = {
        {5, true, false}, {40, true, false}, {5, false, false}, {40, false, false}, {5, true, true}, {5, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("lead " + std::to_string(c.lead) + (c.fromHeader ? ", from the header" : ", from the start") +
                     (c.stream ? ", stream" : ", classic"));
        PdfBuilder b = SimpleDocument(c.stream ? "1.5" : "1.4");
        const std::string junk(c.lead, 'J');
        b.data.insert(0, junk);
        // The builder's offsets count from the header; the junk moves the
        // objects by `lead` from the start.
        const std::int64_t lead = static_cast<std::int64_t>(c.lead);
        const std::int64_t shift = c.fromHeader ? lead : 0;
        const auto offsetOf = [&](ObjectNumber n) { return b.offsets[n] + lead - shift; };
        const std::int64_t tableAt = static_cast<std::int64_t>(b.data.size()) - shift;
        if (c.stream) {
            std::string rows = std::string(1, '\0') + BigEndian(0, 2) + "\xFF";
            for (ObjectNumber n = 1; n <= 3; ++n)
                rows += "\x01" + BigEndian(offsetOf(n), 2) + std::string(1, '\0');
            rows += "\x01" + BigEndian(tableAt, 2) + std::string(1, '\0');
            b.Stream(4, "/Type /XRef /Size 5 /W [1 2 1] /Root 1 0 R /Info 3 0 R", rows);
        } else {
            b.data += "xref\n0 4\n0000000000 65535 f \n";
            for (ObjectNumber n = 1; n <= 3; ++n)
                b.data += PdfBuilder::Entry(offsetOf(n), 0, 'n');
            b.data += "trailer\n<< /Size 4 /Root 1 0 R /Info 3 0 R >>\n";
        }
        b.StartXRef(tableAt);
        const std::string original = b.data;
        std::string output;
        const bool cleanBefore = HaveQpdf() && QpdfClean(original, output);

        std::string bytes = original;
        auto doc = OpenWritable(bytes);
        doc->WriteIndirectObject(2, 0, *ParseObject("<< /Type /Pages /Kids [] /Count 0 /Rotate 90 >>"));
        ASSERT_TRUE(doc->Finalize());
        doc->WriteIndirectObject(3, 0, *ParseObject("<< /Producer (test) /Title (second update) >>"));
        ASSERT_TRUE(doc->Finalize());

        auto back = Open(bytes, false);
        const ConstObjectPtr rotate = back->ReadIndirectObject(2, 0)->dictionary.Get("Rotate");
        ASSERT_TRUE(rotate);
        EXPECT_EQ(rotate->ToInt(), 90);
        const ConstObjectPtr title = back->ReadIndirectObject(3, 0)->dictionary.Get("Title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->value, "second update");
        if (!c.fromHeader) {
            // A table read as it stands is updated as it stands: the file
            // still opens without the repair scan.
            EXPECT_FALSE(Access::Repaired(*back));
            EXPECT_TRUE(Open(bytes, true)->ReadIndirectObject(2, 0)->dictionary.Get("Rotate"));
        }
        if (cleanBefore) {
            EXPECT_TRUE(QpdfClean(bytes, output)) << output;
            ExpectQpdfReadsAsWeDo(bytes, *back, "updated");
        }
    }
    if (!HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
}

TEST_F(SaveInteropTest, NamesEscapeEveryByteOutsideThePrintableRange)
{
    const struct {
        std::string name;
        const char* written;
    } cases[] = {
        {"Plain~Name!", "/Plain~Name! "}, {"Tab\x0BKey", "/Tab#0bKey "},
        {"Del\x7F", "/Del#7f "},          {"caf\xC3\xA9", "/caf#c3#a9 "},
        {"\x80\xFF", "/#80#ff "},         {"a b\tc", "/a#20b#09c "},
        {"#hash", "/#23hash "},           {"(p)<a>[b]{c}/d%e", "/#28p#29#3ca#3e#5bb#5d#7bc#7d#2fd#25e "},
    };
    Object dict;
    dict.MakeDictionary();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        std::string out;
        ReaderWriter writer(std::make_shared<IO::StringBuffer>(out), nullptr, PDF_VERSION_1_7, false);
        writer.WriteObject(Object(c.name, true));
        EXPECT_EQ(out, c.written);
        // And read back as the same name.
        EXPECT_EQ(ParseObject(out)->value, c.name);
        dict.dictionary.Set(c.name, std::make_shared<Object>(c.name, true));
    }

    // In a file, as keys and values: read back as written, by qpdf too.
    std::string bytes;
    Document doc(std::make_shared<IO::StringBuffer>(bytes), false, PDFFormat{PDF_VERSION_1_4, false, false}, nullptr, 0,
                 0, 0, 0, "", "", 0, Options());
    ObjectNumber pages = 0, names = 0;
    GenerationNumber gen = 0;
    doc.CreateIndirectObject(pages, gen, false);
    doc.CreateIndirectObject(names, gen, false);
    doc.WriteIndirectObject(1, 0, *ParseObject("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>"));
    doc.WriteIndirectObject(pages, 0, *ParseObject("<< /Type /Pages /Kids [] /Count 0 >>"));
    doc.WriteIndirectObject(names, 0, dict);
    ASSERT_TRUE(doc.Finalize());
    auto back = Open(bytes, true);
    EXPECT_TRUE(back->ReadIndirectObject(names, 0)->IsEqual(dict));
    if (!HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    std::string output;
    EXPECT_TRUE(QpdfClean(bytes, output)) << output;
    // qpdf's dump shows names as their bytes (no escapes): every key is
    // there with its own name as value.
    const std::string path = m_dir / "names.pdf";
    Corvanta::TestSupport::WriteFile(path, bytes);
    const TestTools::Result r = TestTools::Run(Qpdf::JsonArguments(path, path + ".json", nullptr));
    ASSERT_TRUE(r.started && r.status == 0) << r.output;
    const Qpdf::Json dump = Qpdf::JsonReader(Corvanta::TestSupport::ReadFile(path + ".json")).Read();
    const Qpdf::Json* object = dump.Find("qpdf") && dump.Find("qpdf")->items.size() == 2
                                   ? dump.Find("qpdf")->items[1].Find("obj:" + std::to_string(names) + " 0 R")
                                   : nullptr;
    ASSERT_TRUE(object && object->Find("value"));
    const Qpdf::Json& value = *object->Find("value");
    EXPECT_EQ(value.members.size(), std::size(cases));
    for (const auto& c : cases) {
        const Qpdf::Json* entry = value.Find("/" + c.name);
        ASSERT_TRUE(entry) << c.written;
        EXPECT_EQ(entry->text, "/" + c.name) << c.written;
    }
}

} // namespace
