// Attachments, document information, mark information, legal attestation and
// portable collections of real files: Ghostscript writes them from pdfmarks
// (an embedded file, a UTF-16 title with a custom key, a collection with
// schema, sort and view, mark information, a legal attestation in both key
// forms), qpdf adds a hundred attachments (a name tree with kids), and the
// machine's PDF files are taken too. Every such object reached from the
// catalog and the trailer loads through its typed class and passes the
// round-trip check; each embedded file holds what qpdf shows. With all of
// them marked changed, the file saved incrementally and rewritten whole
// passes qpdf --check and lists the same attachments. Skipped when
// Ghostscript or qpdf is missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_Collection.h"
#include "DOD/ADP/Dictionary_DocumentInformation.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Dictionary_LegalAttestation.h"
#include "DOD/ADP/Dictionary_MarkInformation.h"
#include "DOD/ADP/Stream_File.h"
#include "DOD/IO/StringBuffer.h"

#include "MachinePdfs.h"
#include "QpdfTool.h"
#include "TypedObjectWalk.h"
#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::WrittenAgainTheSame;

// A raw string, so the backslash in the stream text reaches PostScript, which turns it into a
// newline. /_objdef has to come first, since the later marks name {ef1}. Some entries exist to
// reach branches of Walk: /OP stands alone while /HT has /DevDepGS_HT beside it, /F and /UF share
// one stream, and /Note 5 in the schema is not a field dictionary.
const char kProgram[] = R"(%!PS
<< /PageSize [200 200] >> setpagedevice
[/_objdef {ef1} /type /stream /OBJ pdfmark
[{ef1} (embedded by a pdfmark\n) /PUT pdfmark
[{ef1} << /Type /EmbeddedFile /Subtype /text#2Fplain
  /Params << /Size 23 /ModDate (D:20240101000000Z) /CheckSum <00112233445566778899aabbccddeeff>
             /Mac << /Subtype 1413830740 /Creator 1129465411 >> >> >> /PUT pdfmark
[/Name (pdfmark.txt) /FS << /Type /Filespec /F (pdfmark.txt)
  /UF <FEFF0070006400660020006D00610072006B002E007400780074> /Desc (from a pdfmark) /CI << /Size 23 >>
  /EF << /F {ef1} /UF {ef1} >> >> /EMBED pdfmark
[/Title <FEFF0054006900740065006C0020043F> /Author (Someone) /MyCustomKey (custom value) /Trapped /False
  /DOCINFO pdfmark
[{Catalog} << /MarkInfo << /Marked true /Suspects false >>
  /Legal << /JavaScriptActions 0 /NonEmbeddedFonts 1 /OP 1 /DevDepGS_HT 2 /HT 3 /Attestation (attested) >>
  /Collection << /Type /Collection /Schema << /Type /CollectionSchema
       /Size << /Subtype /Z /N (Size) /O 2 /V true >> /Desc << /Subtype /S /N (Description) /O 1 /E true >> /Note 5 >>
     /Sort << /S [/Desc /Size] /A [true false] >> /View /D /D (pdfmark.txt) >> >> /PUT pdfmark
/Helvetica findfont 12 scalefont setfont 20 100 moveto (attachments) show
showpage
)";

// Every object of the kinds tested, reached from the catalog and the
// trailer, checked as it is found.
class Walk : public TypedRoundTrip::TypedObjectWalk {
public:
    explicit Walk(Document& document) : TypedObjectWalk(document) {}

    // Name-tree key to the data of the file's embedded file stream.
    std::map<std::string, std::string> data;
    // The distinct embedded streams in the order found, over all attachments; Exercise swaps the
    // first two.
    std::vector<Stream_File::Ptr> streams;

    // Starts the walk at the two roots. The ASSERT leaves only this function, so after a bad
    // catalog the caller goes on with whatever was gathered, and its own counts must catch the
    // gap.
    void FromCatalog(COS::ObjectNumber catalog, COS::ObjectNumber info)
    {
        // Object number 0 means that the file has no document information.
        if (info != 0)
            Check<Dictionary_DocumentInformation>(Ref(info), "info");
        const COS::ObjectPtr root = Resolve(Ref(catalog));
        ASSERT_TRUE(root && root->type == COS::OBJ_DICTIONARY);
        if (const COS::ConstObjectPtr v = root->dictionary.Get("MarkInfo"))
            Check<Dictionary_MarkInformation>(v, "mark information");
        if (const COS::ConstObjectPtr v = root->dictionary.Get("Legal"))
            Check<Dictionary_LegalAttestation>(v, "legal attestation", [](COS::Object& legal) {
                // A graphics-state name alone is written under the
                // attestation's own name.
                for (const char* name : {"OP", "HT", "TR", "UCR", "BG", "FL"}) {
                    const COS::ObjectPtr value = legal.dictionary.Get(name);
                    const std::string iso = std::string("DevDepGS_") + name;
                    // With kProgram, /OP 1 has no /DevDepGS_OP and so becomes /DevDepGS_OP 1,
                    // while /HT 3 stays because /DevDepGS_HT 2 is there. A name whose value is not
                    // a number stays as well.
                    if (value && value->type == COS::OBJ_NUMERIC && !legal.dictionary.Get(iso)) {
                        legal.dictionary.Set(iso, value);
                        legal.dictionary.Erase(name);
                    }
                }
            });
        if (const COS::ConstObjectPtr v = root->dictionary.Get("Collection"))
            Collection(v);
        // Of the catalog's name trees only the one for embedded files is walked.
        const COS::ObjectPtr names = Resolve(root->dictionary.Get("Names"));
        if (names && names->type == COS::OBJ_DICTIONARY && names->dictionary.Get("EmbeddedFiles"))
            NameTree(names->dictionary.Get("EmbeddedFiles"), 0);
    }

private:
    // Walks one node and, through its Kids, everything below it. A node's kids come before its own
    // Names pairs, and a node holding both has both read.
    void NameTree(const COS::ConstObjectPtr& value, int depth)
    {
        // Two guards against endless recursion: a node reached by reference is entered once per
        // walk, which breaks cycles, and the depth limit bounds nodes nested directly, which have
        // no object number to remember. Depths 0 to 32 are read.
        if (depth > 32 || (value && value->type == COS::OBJ_REFERENCE && !m_visited.insert(value->objNum).second))
            return;
        const COS::ObjectPtr node = Resolve(value);
        if (!node || node->type != COS::OBJ_DICTIONARY)
            return;
        const COS::ConstObjectPtr kids = node->dictionary.Get("Kids");
        if (kids && kids->type == COS::OBJ_ARRAY)
            for (std::size_t i = 0; i < kids->array.Size(); ++i)
                NameTree(kids->array[i], depth + 1);
        const COS::ConstObjectPtr names = node->dictionary.Get("Names");
        // Names holds key, value, key, value. Testing i + 1 drops a last key without a value: of
        // three entries only the pair at 0 and 1 is read. It also holds for an empty array, where
        // Size() - 1 would wrap round.
        if (names && names->type == COS::OBJ_ARRAY)
            for (std::size_t i = 0; i + 1 < names->array.Size(); i += 2)
                if (names->array[i]->type == COS::OBJ_STRING)
                    FileSpecification(names->array[i]->value, names->array[i + 1]);
    }

    // Checks one attachment from its file specification down to the Mac information. A
    // specification that is not a dictionary, such as a plain file name, holds no embedded file
    // and is passed over.
    void FileSpecification(const std::string& key, const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr raw = Resolve(value);
        if (!raw || raw->type != COS::OBJ_DICTIONARY)
            return;
        Check<Dictionary_FileSpecification>(value, "file spec");
        const COS::ConstObjectPtr ef = raw->dictionary.Get("EF");
        if (!ef)
            return;
        Check<Dictionary_EmbeddedFileStreams>(ef, "embedded files");
        const COS::ObjectPtr streams = Resolve(ef);
        if (!streams || streams->type != COS::OBJ_DICTIONARY)
            return;
        // Takes each entry of EF, whatever its key, since one file may be given under several
        // names.
        for (std::size_t i = 0; i < streams->dictionary.Size(); ++i) {
            const COS::ConstObjectPtr ref = streams->dictionary[i].object;
            // In kProgram /F and /UF both point at {ef1}, so the second is skipped here. The set
            // spans the whole walk: a stream shared by two attachments is checked once and its
            // data goes under the first key only.
            if (ref->type != COS::OBJ_REFERENCE || !m_streamsSeen.insert(ref->objNum).second)
                continue;
            Stream_File::Ptr file = Check<Stream_File>(ref, "embedded file stream");
            if (file.IsEmpty())
                continue;
            this->streams.push_back(file);
            // When the entries of EF lead to different streams, the first one stands for the
            // attachment, and that is the one compared with qpdf's output.
            if (!data.count(key))
                data[key] = file->Data;
            const COS::ObjectPtr stream = Resolve(ref);
            const COS::ConstObjectPtr params = stream->dictionary.Get("Params");
            if (!params)
                continue;
            Check<Dictionary_EmbeddedFileParameter>(params, "parameters");
            const COS::ObjectPtr p = Resolve(params);
            if (p && p->dictionary.Get("Mac"))
                Check<Dictionary_MacOS_FileInformation>(p->dictionary.Get("Mac"), "Mac information");
        }
    }

    // Checks the collection and, where present, its sort and its schema with each field. Every
    // part is optional in files not made here.
    void Collection(const COS::ConstObjectPtr& value)
    {
        Check<Dictionary_Collection>(value, "collection");
        const COS::ObjectPtr collection = Resolve(value);
        if (!collection || collection->type != COS::OBJ_DICTIONARY)
            return;
        if (const COS::ConstObjectPtr sort = collection->dictionary.Get("Sort"))
            Check<Dictionary_CollectionSort>(sort, "sort");
        const COS::ConstObjectPtr schemaValue = collection->dictionary.Get("Schema");
        if (!schemaValue)
            return;
        Check<Dictionary_CollectionSchema>(schemaValue, "schema");
        const COS::ObjectPtr schema = Resolve(schemaValue);
        // Schema entries that are not dictionaries are no fields: in kProgram /Type and /Note 5
        // are passed over, /Size and /Desc are checked. A schema that resolves to nothing ends the
        // loop at once.
        for (std::size_t i = 0; schema && i < schema->dictionary.Size(); ++i) {
            const COS::ObjectPtr field = Resolve(schema->dictionary[i].object);
            if (field && field->type == COS::OBJ_DICTIONARY)
                Check<Dictionary_CollectionField>(schema->dictionary[i].object, "field");
        }
    }

    // Object numbers of the name-tree nodes already entered; they are never cleared, so a Walk
    // serves for one pass over one document.
    std::set<COS::ObjectNumber> m_visited;
    std::set<COS::ObjectNumber> m_streamsSeen;
};

class AttachmentsRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    // A listing with the file's own path taken out.
    std::string Listing(const std::string& path)
    {
        std::string out = Qpdf({"--list-attachments", "--verbose", path});
        // The saved copies have other paths, so their listings could not be compared with the
        // first one otherwise. The search resumes at the same place because erasing moves the rest
        // of the text there. The path must not be empty, or the loop would not end.
        for (std::size_t at = out.find(path); at != std::string::npos; at = out.find(path, at))
            out.erase(at, path.size());
        return out;
    }

    // qpdf's JSON of the attachments (names, dates, descriptions, types,
    // checksums), without the file specs' raw text, whose strings
    // may be written in another encoding.
    std::string AttachmentsJson(const std::string& path)
    {
        const std::string json = Qpdf({"--json", "--json-key=attachments", path});
        return QpdfTool::WithoutFileSpecifications(json);
    }

    std::string Qpdf(const std::vector<std::string>& args) { return QpdfTool::Run(args); }

    // Reads, checks, marks changed and saves `path` both ways; `attachments`
    // is how many attachments it must hold at least.
    void Exercise(const std::string& path, std::size_t attachments, bool made)
    {
        std::string bytes = Corvanta::TestSupport::ReadFile(path);
        // The buffer works on `bytes` itself: doc.Save() below leaves its result there, and the
        // file at `path` stays as it was for qpdf to read.
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        FileEngine::Ptr engine;
        try {
            engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        } catch (const Error& e) {
            // Skipping returns from this function only, so a caller should have nothing left to do
            // after Exercise.
            GTEST_SKIP() << "the file does not open: " << e.Code();
        }
        // Both are taken before any save and are what the two saved files are compared with.
        const std::string listed = Listing(path);
        const std::string json = AttachmentsJson(path);
        std::map<COS::ObjectNumber, COS::ObjectPtr> written;
        // Outlives the walk and holds at most five entries in key order. For the made file these
        // are file0.txt, file1.txt, file10.txt, file100.txt and file101.txt, as the dot sorts
        // before the digits.
        std::map<std::string, std::string> data;
        {
            Document doc(engine, stream, nullptr, nullptr, 0);
            Walk walk(doc);
            walk.FromCatalog(engine->GetCatalogObjNum(), engine->GetDocInfoObjNum());
            EXPECT_GE(walk.data.size(), attachments);
            for (const auto& entry : walk.data) {
                SCOPED_TRACE(entry.first);
                EXPECT_EQ(entry.second, Qpdf({"--show-attachment=" + entry.first, path}));
            }
            if (made) {
                // The walk passes over whatever is absent, so without these counts a kind it never
                // reached would go unnoticed. Only the made file is known to hold them all.
                for (const char* kind :
                     {"info", "mark information", "legal attestation", "collection", "schema", "field", "sort",
                      "file spec", "embedded files", "embedded file stream", "parameters", "Mac information"})
                    EXPECT_GT(walk.counts[kind], 0) << "no " << kind;
            }
            // A changed embedded file swapped out and loaded again.
            if (walk.streams.size() >= 2) {
                EXPECT_TRUE(TypedRoundTrip::SwapsBackTheSame(doc, walk.streams[0], walk.streams[1]));
            }
            walk.MarkAllChanged();
            // Kept beyond the walk, which ends with this block, for the comparison with the
            // reopened file.
            written = walk.written;
            // A few attachments' data are compared again after the saves.
            for (const auto& entry : walk.data)
                if (data.size() < 5)
                    data.insert(entry);
            try {
                doc.Save();
            } catch (const Error& e) {
                FAIL() << "saving: error " << e.Code();
            }
            const std::string incremental = path + ".incremental.pdf";
            Corvanta::TestSupport::WriteFile(incremental, bytes);
            if (Clean(incremental)) {
                EXPECT_EQ(Listing(incremental), listed);
                EXPECT_EQ(AttachmentsJson(incremental), json);
            }

            std::string whole;
            try {
                // Runs on the same document after the incremental save, so one loaded document has
                // to stand both ways of saving in turn.
                doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
            } catch (const Error& e) {
                FAIL() << "rewriting: error " << e.Code();
            }
            const std::string rewritten = path + ".rewritten.pdf";
            Corvanta::TestSupport::WriteFile(rewritten, whole);
            if (Clean(rewritten)) {
                EXPECT_EQ(Listing(rewritten), listed);
                EXPECT_EQ(AttachmentsJson(rewritten), json);
            }
            // The incremental result is already on disk, so the string can now take the rewritten
            // file, which is reopened below. The first document must not be read after this.
            bytes = whole;
        }
        // The rewritten file gives back what the typed classes wrote, and the
        // attachments' data.
        const std::string rewritten = path + ".rewritten.pdf";
        for (const auto& entry : data)
            EXPECT_EQ(Qpdf({"--show-attachment=" + entry.first, rewritten}), entry.second) << entry.first;
        IO::Stream::Ptr again = std::make_shared<IO::StringBuffer>(bytes);
        FileEngine::Ptr reopened = COSFileEngine::Open(again, nullptr, 0, COS::Options());
        Document doc(reopened, again, nullptr, nullptr, 0);
        // Objects are looked up under the numbers they had in the first file, so this also
        // requires that rewriting keeps object numbers.
        for (auto& entry : written) {
            COS::ObjectPtr raw;
            ASSERT_FALSE(doc.GetCOSObject(COS::Object(entry.first, 0), raw).Failed());
            // Saving stamps the document information with the producer and
            // the time.
            if (entry.first == reopened->GetDocInfoObjNum()) {
                for (const char* key : {"Producer", "ModDate"}) {
                    // Taken out of both sides, so that the rest of the dictionary is still
                    // compared.
                    entry.second->dictionary.Erase(key);
                    raw->dictionary.Erase(key);
                }
            }
            EXPECT_TRUE(TypedRoundTrip::NothingLost(*entry.second, *raw)) << entry.first;
        }
    }
};

TEST_F(AttachmentsRealFiles, GhostscriptPdfmarksAndAHundredQpdfAttachments)
{
    const std::string ps = Path("attachments.ps");
    const std::string base = Path("base.pdf");
    Corvanta::TestSupport::WriteFile(ps, kProgram);
    const TestTools::Result gs = TestTools::PdfFromPostScript(ps, base);
    ASSERT_TRUE(gs.started && gs.status == 0) << gs.output;

    // The arguments are the input, the output and then one group for each attachment, closed by
    // "--".
    std::vector<std::string> args = {base, Path("many.pdf")};
    for (int i = 0; i < 110; ++i) {
        const std::string name = "file" + std::to_string(i) + ".txt";
        // Each file differs in text and length, so data under the wrong key shows: file0.txt has
        // 13 bytes, file109.txt has 15 + 109 = 124.
        Corvanta::TestSupport::WriteFile(Path(name), "attachment " + std::to_string(i) + "\n" + std::string(i, 'x'));
        args.insert(args.end(), {"--add-attachment", Path(name), "--key=" + name, "--mimetype=text/plain",
                                 "--creationdate=D:20240102030405Z", "--moddate=D:20240203040506+01'00'",
                                 "--description=File " + std::to_string(i), "--"});
    }
    Qpdf(args);
    // 110 files added by qpdf and the one from the pdfmark make 111.
    Exercise(Path("many.pdf"), 111, true);
}

class MachineAttachments : public AttachmentsRealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineAttachments, ReadCheckedAndSaved)
{
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files on this machine";
    const std::string copy = Path("machine.pdf");
    // Exercise writes its saved files beside the path it is given, so it works on a copy in the
    // test's own place and the machine's file is only read.
    Corvanta::TestSupport::WriteFile(copy, Corvanta::TestSupport::ReadFile(GetParam()));
    // A machine's file may have no attachments and none of the kinds, so no minimum is set; the
    // saves and comparisons run all the same.
    Exercise(copy, 0, false);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineAttachments, ::testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so a path cannot serve as it is.
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
} // namespace TypedValuesTest
