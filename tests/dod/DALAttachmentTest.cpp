// Embedded files of the document and file-attachment annotations of the
// document access layer over dictionaries written here; embedding real files
// and exporting them, also when the export cannot finish.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/Attachment.h"
#include "DOD/DAL/FileAttachment.h"
#include "DOD/DAL/Page.h"
#include "DOD/Util/StringConv.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// /EmbeddedFiles: (a) /EF with only /UF; (b) /F (b.bin) and /UF (Bee.bin)
// with /Params /Size 10 over 12 bytes and a /ModDate; (c) only /DOS, no /EF;
// (d) /EF without streams. Page 3: file attachments 10 (/EF only /UF, /Name
// " Tag\t") and 11 (no /FS); 12 a square.
std::string Attached()
{
    // Stream 20 is reached from two places, the tree entry (a) and the /FS of annotation 10, so a
    // change to its bytes shows up in the tests of both classes.
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 40 0 R >> >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 11 0 R 12 0 R] >>");
    // /#20Tag#09 is the name " Tag" plus a tab in escaped form; GetIcon is expected to give "Tag",
    // without the white space. The /AP is there so that SetIcon has an appearance to drop.
    b.Object(10, "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 10 10] /Name /#20Tag#09 /P 3 0 R "
                 "/FS << /Type /Filespec /UF (uf.txt) /EF << /UF 20 0 R >> >> /AP << /N 22 0 R >> >>");
    b.Object(11, "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 10 10] /P 3 0 R >>");
    b.Object(12, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 3 0 R >>");
    b.Stream(20, "/Type /EmbeddedFile", "only uf");
    b.Stream(21, "/Type /EmbeddedFile /Params << /Size 10 /ModDate (D:20210304050607Z) >>", "twelve bytes");
    b.Stream(22, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
    // The keys stay in sorted order, as look-ups in a PDF name tree rely on it. (c) and (d) differ
    // on purpose: no /EF at all ends in ERR_INCONSISTENCY, an /EF with no stream in
    // ERR_OBJECT_NOT_FOUND.
    b.Object(40, "<< /Names [(a) << /Type /Filespec /UF (a.txt) /Desc (first) /EF << /UF 20 0 R >> >> "
                 "(b) << /Type /Filespec /F (b.bin) /UF (Bee.bin) /EF << /F 21 0 R >> >> "
                 "(c) << /Type /Filespec /DOS (C.TXT) >> (d) << /Type /Filespec /F (d) /EF << >> >>] >>");
    // /Size is one more than the highest object number, here 40, and has to grow with it.
    b.ClassicXRef("/Size 41 /Root 1 0 R");
    return b.data;
}

class DALAttachmentTest : public DALAnnotationTestBase {};

TEST_F(DALAttachmentTest, AttachmentsReadTheirNameDataAndDates)
{
    auto core = OpenCore(Attached());
    // Constructing over the unknown name "zz" must succeed; the error is expected later, from
    // GetName.
    DAL::Attachment a("a", core), b("b", core), c("c", core), d("d", core), gone("zz", core);
    std::string data;
    a.GetStream(data);
    EXPECT_EQ(data, "only uf");
    EXPECT_EQ(a.GetName(), "a.txt");
    EXPECT_EQ(a.GetDescription(), u"first");
    EXPECT_EQ(b.GetName(), "Bee.bin"); // /UF before /F
    EXPECT_EQ(b.GetStreamSize(), 12u); // the data, not /Params /Size
    EXPECT_EQ(b.GetModDate().GetYear(), 2021);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { a.GetModDate().GetYear(); }); // unset: no /Params
    // A /DOS entry alone is no source for the name: the result is empty rather than C.TXT, and no
    // error is raised.
    EXPECT_EQ(c.GetName(), "");
    ExpectCode(ERR_INCONSISTENCY, [&] { c.GetStream(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { d.GetStream(); });
    ExpectCode(ERR_INCONSISTENCY, [&] { gone.GetName(); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Attachment("a", DAL::Core::Ptr()); });

    auto plain = OpenCore(ThreePages());
    // The same kind of look-up that gives ERR_INCONSISTENCY for an unknown name above gives
    // ERR_WRONG_PARAM on this document. Construction and GetName share one lambda, so either of
    // them may raise it.
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Attachment("a", plain).GetName(); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::TreeGetEmbeddedFile("a", plain->TypedDocument); });
}

TEST_F(DALAttachmentTest, SetStreamReplacesTheDataAndItsParameters)
{
    // This has to be a reference: Save writes into the string NewFile keeps, and a copy would
    // still hold the old bytes when it is reopened below.
    std::string& file = NewFile(Attached());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    DAL::Attachment b("b", core);
    b.SetStream(std::string("new data"));
    EXPECT_EQ(b.GetStreamSize(), 8u);
    EXPECT_EQ(b.GetModDate().GetYear(), DAL::Date::GetCurrent().GetYear());
    // The data begins with a zero byte, so code that took it for a C string would store nothing;
    // the length is passed along for that reason.
    const unsigned char bytes[] = {0, 1, 2};
    DAL::Attachment a("a", core);
    a.SetStream(bytes, sizeof bytes);
    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    std::string data;
    DAL::Attachment("b", reopened).GetStream(data);
    EXPECT_EQ(data, "new data");
    // Object 21 keeps its number across the save, and its /Size goes from the wrong 10 to the 8
    // bytes of "new data".
    EXPECT_EQ(Raw(*reopened, 21)->dictionary.Get("Params")->dictionary.Get("Size")->ToInt(), 8);
    DAL::Attachment("a", reopened).GetStream(data);
    EXPECT_EQ(data, std::string("\0\1\2", 3));
}

TEST_F(DALAttachmentTest, FileAttachmentsIconNameAndContent)
{
    auto core = OpenCore(Attached());
    auto attached = Make<DAL::FileAttachment>(*core, core, 10);
    EXPECT_EQ(attached->GetIcon(), "Tag");
    EXPECT_EQ(attached->GetFileName(), u"uf.txt");
    EXPECT_EQ(attached->GetFileStreamContent(), "only uf"); // /EF with only /UF
    attached->SetIcon("Graph");
    EXPECT_EQ(attached->GetIcon(), "Graph");
    // A viewer draws /AP in preference to the icon name, so an appearance left in place would go
    // on showing the old icon.
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("AP"));

    auto empty = Make<DAL::FileAttachment>(*core, core, 11);
    ExpectCode(ERR_NOT_INITIALIZED, [&] { empty->GetIcon(); });
    ExpectCode(ERR_NOT_INITIALIZED, [&] { empty->GetFileName(); });
    ExpectCode(ERR_NOT_INITIALIZED, [&] { empty->GetFileStreamContent(); });
    // Make wraps a square without complaint; the subtype is rejected when GetIcon is called.
    auto square = Make<DAL::FileAttachment>(*core, core, 12);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { square->GetIcon(); });

    empty->SetFileStream(u"na\u00efve.txt", "abc");
    EXPECT_EQ(empty->GetFileName(), u"na\u00efve.txt");
    EXPECT_EQ(empty->GetFileStreamContent(), "abc");
    auto fs = Raw(*core, 11)->dictionary.Get("FS");
    // /F holds the name with an underscore for the character outside ASCII, while GetFileName
    // above still returns it whole.
    EXPECT_EQ(fs->dictionary.Get("F")->value, "na_ve.txt");

    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
    EXPECT_EQ(page.EnumerateFileAttachments().size(), 2u);
}

TEST_F(DALAttachmentTest, EmbeddedFilesExportByteForByteAndKeepTheirNames)
{
    std::string& file = NewFile(ThreePages());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 4));
    const std::string dir = m_temp.Path();
    std::string bytes;
    // The cast keeps the low eight bits, so i = 37 gives 259 and is stored as 3. As 7 is odd, each
    // run of 256 bytes holds every byte value once, zeros and line ends included.
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>(i * 7);
    // The name mixes accented letters with the euro sign, which lies outside Latin-1, so a
    // conversion through that set would lose it.
    const std::string source = dir + "d\u00e9j\u00e0 vu \u20ac.bin";
    WriteFile(source, bytes);
    WriteFile(dir + "empty.txt", "");

    auto attachment = page.AddFileAttachment(u"att");
    ExpectCode(ERR_FILE_OPEN, [&] { attachment->SetFile(Util::ToU16(dir + "missing.bin")); });
    // The failed SetFile must not leave a half-made /FS behind; the same annotation is then used
    // for the real file.
    EXPECT_FALSE(Raw(*core, attachment->GetAnnotationDictionary().GetObjNum())->dictionary.Get("FS"));
    attachment->SetFile(Util::ToU16(source));
    EXPECT_EQ(attachment->GetFileName(), u"d\u00e9j\u00e0 vu \u20ac.bin");
    auto empty = page.AddFileAttachment(u"empty");
    empty->SetFile(Util::ToU16(dir + "empty.txt"));
    EXPECT_EQ(empty->GetFileStreamContent(), "");
    // The catalog gained an empty /EmbeddedFiles tree.
    EXPECT_TRUE(Follow(*core, Raw(*core, 1)->dictionary.Get("Names")));

    core->Save();
    ExpectQpdfClean(file, m_temp);
    const std::string pdf = dir + "attached.pdf";
    WriteFile(pdf, file);
    auto reopened = OpenCore(file);
    DAL::Page again(reopened, Ref<ADP::Dictionary_PagePtr>(*reopened, 4));
    auto read = again.GetFileAttachment(u"att");
    const std::string exported = dir + "exported.bin";
    // The target already exists, so the export has to replace its contents, not append to them or
    // refuse.
    WriteFile(exported, "old contents");
    read->Export(exported);
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(exported), bytes);
    if (TestTools::HaveProgram("cmp")) {
        EXPECT_EQ(TestTools::Run({"cmp", source, exported}).status, 0);
    }
    EXPECT_EQ(
        Raw(*reopened, read->GetAnnotationDictionary().GetObjNum())->dictionary.Get("FS")->dictionary.Get("EF")->type,
        COS::OBJ_DICTIONARY);
    if (TestTools::HaveProgram("pdfdetach")) {
        const TestTools::Result r = TestTools::Run({"pdfdetach", "-list", pdf});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("d\u00e9j\u00e0 vu \u20ac.bin"), std::string::npos) << r.output;
    }
}

// An export that cannot finish (the file size limit of a child process stops
// its writes) fails and leaves the existing file as it was.
TEST_F(DALAttachmentTest, AnExportThatFailsKeepsTheExistingFile)
{
    auto core = OpenCore(Attached());
    DAL::Attachment b("b", core);
    // The data must be well above the 4096-byte limit set in the child; a smaller stream would
    // export normally and the child would exit with 0.
    b.SetStream(std::string(200000, 'x'));
    const std::string target = m_temp.Path() + "keep.txt";
    WriteFile(target, "the user's file");
    // The limit applies to a whole process, and an unprivileged one cannot raise a lowered hard
    // limit again, so setting it here would break later writes of the test run.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Going over the limit raises SIGXFSZ, which kills the process by default. With the signal
    // ignored the write fails with an error instead, and Export gets to report it.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code carries the outcome to the parent: 0 for an export that finished, 2 for
        // the expected ERR_FILE_IO, 3 for another library error, 4 for anything else. Every
        // exception is caught so that the child cannot return into the test runner, and _exit
        // skips the exit handlers and buffers copied from the parent.
        int code = 0;
        try {
            b.Export(target);
        } catch (const Error& e) {
            code = e.Code() == ERR_FILE_IO ? 2 : 3;
        } catch (...) {
            code = 4;
        }
        ::_exit(code);
    }
    int status = 0;
    // The wait comes before the target is read, since until then the child may still be exporting.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(target), "the user's file");
    // A look-up that fails leaves the file as well.
    ExpectCode(ERR_INCONSISTENCY, [&] { DAL::Attachment("zz", core).Export(target); });
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(target), "the user's file");
}

} // namespace
} // namespace CorvantaTest
