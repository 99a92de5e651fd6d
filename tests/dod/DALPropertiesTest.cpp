// Document-level properties of the document handle: the information texts
// and dates as pdfinfo prints them, the XMP metadata as pdfinfo -meta
// prints it, the encryption of the next save (RC4-40, RC4-128 and AES-128
// output opened with either password by pdfinfo, pdftotext, pdftoppm, qpdf
// and mutool; a save cut short leaves the file as it was), and the viewer
// preferences, page layout and page mode as qpdf --json shows the catalog.

#include "DALCoreTestSupport.h"
#include "QpdfJson.h"

#include "DOD/ADP/Stream_Metadata.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Document.h"
#include "DOD/IO/File.h"
#include "support/Caught.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Turns a call that throws into a value whose code can be compared, so one test can try several
// refused calls in a row.
Error Caught(const std::function<void()>& action)
{
    return Corvanta::TestSupport::ErrorOf<Error>(action);
}

// Copies code units one by one up to the terminating zero, so a character outside the basic plane
// becomes its two surrogates and an embedded zero would end the text early. The pointer must not
// be null.
Corvanta::DOD::Util::U16String U16(const char16_t* text)
{
    Corvanta::DOD::Util::U16String s;
    for (; *text; ++text)
        s.push_back(static_cast<std::uint16_t>(*text));
    return s;
}

// The tests save a document to a string with Saved, then let outside programs read those bytes
// from files under m_temp. The helper files have fixed names and are overwritten by each call, so
// a test keeps the returned text or JSON and not the path.
class DALPropertiesTest : public DALCoreTest {
protected:
    // No separator is added, so m_temp.Path() has to end in one.
    std::string Path(const std::string& name) const { return m_temp.Path() + name; }
    static std::string Saved(DAL::Document& doc)
    {
        std::string out;
        doc.SaveTo(std::make_shared<IO::StringBuffer>(out));
        return out;
    }
    // The output of a program run on `pdf` written to a file.
    std::string RunOn(std::vector<std::string> args, const std::string& pdf)
    {
        const std::string path = Path("run.pdf");
        WriteFile(path, pdf);
        // The file goes last on the command line. A program that needs an argument after it, such
        // as pdftotext with "-" for standard output, has to be run through TestTools::Run
        // directly.
        args.push_back(path);
        const TestTools::Result r = TestTools::Run(args, TestTools::ErrorOutput::Passed);
        // qpdf exits with 3 when it has only warnings, which is accepted here; the other programs
        // must return 0. A failure is recorded but does not stop the test, and the output is still
        // returned.
        EXPECT_TRUE(r.started && (r.status == 0 || (args[0] == "qpdf" && r.status == 3))) << r.output;
        return r.output;
    }
    // The catalog as qpdf --json shows it.
    Qpdf::Json Catalog(const std::string& pdf)
    {
        const std::string path = Path("json.pdf");
        const std::string json = Path("out.json");
        WriteFile(path, pdf);
        EXPECT_EQ(TestTools::Run({"qpdf", "--json=2", "--json-key=qpdf", path, json}).status, 0);
        const Qpdf::Json root = Qpdf::JsonReader(Corvanta::TestSupport::ReadFile(json)).Read();
        // In version 2 of the JSON, "qpdf" is an array of two: a header first, then the map of all
        // objects, which is wanted here.
        const Qpdf::Json& objects = root.Find("qpdf")->items[1];
        // The trailer gives the catalog as a reference such as "1 0 R", and the map files that
        // object under the key "obj:1 0 R".
        const std::string catalog = objects.Find("trailer")->Find("value")->Find("/Root")->text;
        // Returned as a copy because root ends with this function. Pointers that callers get from
        // Find point into their own copy, so they must keep it in a variable.
        return *objects.Find("obj:" + catalog)->Find("value");
    }
    static bool Have(std::initializer_list<const char*> programs)
    {
        for (const char* p : programs)
            if (!TestTools::HaveProgram(p))
                return false;
        return true;
    }
};

TEST_F(DALPropertiesTest, InformationTextsDatesAndMetadataAsPdfinfoPrintsThem)
{
    if (!Have({"pdfinfo"}))
        GTEST_SKIP() << "pdfinfo is not installed";
    DAL::Document doc(DAL::DocumentOptions{10, false});
    // A missing title reads as an empty text, while a missing date has no such value and throws.
    EXPECT_TRUE(doc.GetTitle().empty());
    EXPECT_EQ(Caught([&] { doc.GetCreationDate(); }).Code(), ERR_OBJECT_NOT_FOUND);
    doc.SetTitle(U16(u"A plain title"));
    doc.SetAuthor(U16(u"\u738b\u5c0f\u660e")); // outside PDFDocEncoding: UTF-16
    // The accented letter is not ASCII but is in PDFDocEncoding, so together with the author both
    // ways of storing a text are covered.
    doc.SetSubject(U16(u"Caf\u00e9 subject"));
    doc.SetKeywords(U16(u"one, two"));
    doc.SetCreator(U16(u"the test"));
    const std::string xmp = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'/>"
                            "<?xpacket end='w'?>";
    doc.SetMetadata(xmp);
    // The save is bracketed by two clock readings, since the exact second it falls in cannot be
    // known.
    const std::time_t before = std::time(nullptr);
    const std::string saved = Saved(doc);
    const std::time_t after = std::time(nullptr);
    const std::string info = RunOn({"pdfinfo", "-isodates"}, saved);
    EXPECT_NE(info.find("Title:           A plain title\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          \u738b\u5c0f\u660e\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Subject:         Caf\u00e9 subject\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Keywords:        one, two\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         the test\n"), std::string::npos) << info;
    // "ModDate" is the time of the save.
    const std::size_t mod = info.find("ModDate:");
    ASSERT_NE(mod, std::string::npos) << info;
    // pdfinfo starts its values 17 columns after the start of the label, and 19 characters cover a
    // time such as 2020-01-01T00:00:00, leaving off the zone.
    const std::string printed = info.substr(mod + 17, 19);
    char lo[32];
    char hi[32];
    // pdfinfo prints local time, hence localtime. All three strings have the same fixed width with
    // the largest unit first, so comparing them as text compares the times.
    std::strftime(lo, sizeof lo, "%Y-%m-%dT%H:%M:%S", std::localtime(&before));
    std::strftime(hi, sizeof hi, "%Y-%m-%dT%H:%M:%S", std::localtime(&after));
    EXPECT_TRUE(printed >= lo && printed <= hi) << printed << " " << lo << " " << hi;
    // The packet must come back byte for byte; the newline is added by pdfinfo.
    EXPECT_EQ(RunOn({"pdfinfo", "-meta"}, saved), xmp + "\n");

    // The creation date of a file that has one.
    DAL::Document opened(Over(NewFile(saved)), nullptr, DAL::DocumentOptions{10, false});
    EXPECT_EQ(opened.GetAuthor(), U16(u"\u738b\u5c0f\u660e"));
    // The same bytes change nothing; the same author still writes.
    opened.SetMetadata(xmp);
    // This has to be checked before SetAuthor, which marks the document modified for good.
    EXPECT_FALSE(opened.IsModified());
    opened.SetAuthor(opened.GetAuthor());
    EXPECT_TRUE(opened.IsModified());
    // Empty metadata removes the stream; empty title the key.
    opened.SetMetadata("");
    opened.SetTitle({});
    const std::string again = Saved(opened);
    const std::string info2 = RunOn({"pdfinfo", "-meta"}, again);
    EXPECT_EQ(info2.find("xpacket"), std::string::npos);
    // pdfinfo leaves out the whole line when the key is absent, so this tells a removed title from
    // an empty one.
    EXPECT_EQ(RunOn({"pdfinfo"}, again).find("Title:"), std::string::npos);
}

TEST_F(DALPropertiesTest, EncryptionTakesEffectAtTheNextSave)
{
    if (!Have({"qpdf", "pdfinfo"}))
        GTEST_SKIP() << "qpdf or pdfinfo is not installed";
    using SH = COS::StandardSecurityHandler;
    // Both cases ask for the longest key and differ in the cipher argument alone.
    struct Case {
        const char* name;
        SH::Cipher cipher;
        const char* method; // as qpdf --show-encryption names the stream method
    } cases[] = {{"rc4-128", SH::CipherChosenByFlags, "R = 3\n"},
                 {"aes-128", SH::CipherAES128, "stream encryption method: AESv2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DAL::Document doc(DAL::DocumentOptions{10, false});
        // Decrypt reports whether there was encryption to take off: false here, true for the
        // reopened file below.
        EXPECT_FALSE(doc.Decrypt());
        doc.Encrypt(std::make_shared<SH>("user", "owner", SH::kAllPermissions, true, true, true,
                                         COS::SecurityHandler::KeyLengthMaximum, c.cipher));
        // IsEncrypted already answers for the coming save, although nothing has been written yet.
        // The title set after Encrypt must come out encrypted as well.
        EXPECT_TRUE(doc.IsEncrypted());
        doc.SetTitle(U16(u"secret"));
        const std::string saved = Saved(doc);
        const std::string path = Path("enc.pdf");
        WriteFile(path, saved);
        const TestTools::Result check = TestTools::Run({"qpdf", "--password=user", "--check", path});
        EXPECT_EQ(check.status, 0) << check.output;
        const TestTools::Result show = TestTools::Run({"qpdf", "--password=user", "--show-encryption", path});
        EXPECT_NE(show.output.find(c.method), std::string::npos) << show.output;
        const std::string info = RunOn({"pdfinfo", "-upw", "user"}, saved);
        EXPECT_NE(info.find("Encrypted:       yes"), std::string::npos) << info;
        EXPECT_NE(info.find("Title:           secret\n"), std::string::npos) << info;

        // One password is enough for opening, and here it is the user password.
        DAL::Document opened(Over(NewFile(saved)), std::make_shared<COS::StandardSecurityHandler>("user"),
                             DAL::DocumentOptions{10, false});
        EXPECT_TRUE(opened.IsEncrypted());
        EXPECT_TRUE(opened.Decrypt());
        const std::string clear = Saved(opened);
        WriteFile(path, clear);
        // No password is passed, so the program must be able to read the file as it stands.
        EXPECT_NE(TestTools::Run({"qpdf", "--show-encryption", path}).output.find("File is not encrypted"),
                  std::string::npos);
    }
}

TEST_F(DALPropertiesTest, EncryptedOutputOpensInEveryReaderWithEitherPassword)
{
    if (!Have({"qpdf", "pdfinfo", "pdftotext", "pdftoppm", "mutool"}))
        GTEST_SKIP() << "qpdf, pdfinfo, pdftotext, pdftoppm or mutool is not installed";
    using SH = COS::StandardSecurityHandler;
    struct Case {
        const char* name;
        // The version decides the strength when the cipher is left to the flags: with the same
        // arguments a 1.3 file gets revision 2 with a 40-bit key and a 1.4 file revision 3 with
        // 128 bits.
        const char* version; // of the file encrypted
        SH::KeyLength length;
        SH::Cipher cipher;
        const char* shown; // what qpdf --show-encryption says of it
    };
    const Case cases[] = {
        {"RC4-40", "1.3", SH::KeyLengthMaximum, SH::CipherChosenByFlags, "R = 2\n"},
        {"RC4-128", "1.4", SH::KeyLengthMaximum, SH::CipherChosenByFlags, "R = 3\n"},
        {"AES-128", "1.6", SH::KeyLengthMaximum, SH::CipherAES128, "string encryption method: AESv2"},
    };
    // The text is put unescaped between the parentheses of a PDF string, so it must not contain a
    // backslash or an unbalanced parenthesis.
    const std::string text = "Hello encrypted world";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One page of text under a title, written encrypted.
        PdfBuilder b(c.version);
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R "
                    "/Resources << /Font << /F1 5 0 R >> >> >>");
        b.Stream(4, "", "BT /F1 24 Tf 20 40 Td (" + text + ") Tj ET");
        b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        b.Object(6, "<< /Title (Secret title) >>");
        b.ClassicXRef("/Size 7 /Root 1 0 R /Info 6 0 R");
        // Declared outside the block because the document writes into it and ends with the block;
        // the programs then work on the finished bytes alone.
        std::string saved;
        {
            DAL::Document doc(Over(NewFile(b.data)), nullptr, DAL::DocumentOptions{10, false});
            doc.Encrypt(std::make_shared<SH>("user", "owner", SH::kRequiredPermissionBits | 4 | 16, true, true, true,
                                             c.length, c.cipher));
            doc.SaveTo(std::make_shared<IO::StringBuffer>(saved));
        }
        const std::string path = Path("readers.pdf");
        WriteFile(path, saved);
        // The owner password is used here, and the loop below tries both.
        EXPECT_NE(TestTools::Run({"qpdf", "--password=owner", "--show-encryption", path}).output.find(c.shown),
                  std::string::npos);

        for (const char* password : {"user", "owner"}) {
            SCOPED_TRACE(password);
            // The three poppler programs have separate options for the user and the owner
            // password, while qpdf and mutool take either one through a single option.
            const std::string user = std::string(password) == "user" ? "-upw" : "-opw";
            const TestTools::Result info = TestTools::Run({"pdfinfo", user, password, path});
            EXPECT_EQ(info.status, 0) << info.output;
            EXPECT_NE(info.output.find("Title:           Secret title\n"), std::string::npos) << info.output;
            EXPECT_NE(info.output.find("Encrypted:       yes"), std::string::npos) << info.output;

            const TestTools::Result words = TestTools::Run({"pdftotext", user, password, path, "-"});
            EXPECT_EQ(words.status, 0) << words.output;
            EXPECT_NE(words.output.find(text), std::string::npos) << words.output;

            // The page is drawn: the text leaves dark pixels.
            const TestTools::Result pixels =
                TestTools::Run({"pdftoppm", user, password, "-r", "36", "-gray", path}, TestTools::ErrorOutput::Passed);
            EXPECT_EQ(pixels.status, 0);
            // The image is a binary PGM whose header ends with the maximum value, "255" and a
            // newline. The pixels start 4 bytes after the place where that is found.
            const std::size_t header = pixels.output.find("255\n");
            ASSERT_NE(header, std::string::npos);
            std::size_t dark = 0;
            // The cast is needed where char is signed: a white pixel, 255, would otherwise read as
            // -1 and count as dark.
            for (std::size_t i = header + 4; i < pixels.output.size(); ++i)
                dark += static_cast<unsigned char>(pixels.output[i]) < 128;
            // At 36 dots per inch the page of 300 by 100 points becomes 150 by 50 pixels. More
            // than 20 dark ones out of 7500 cannot come from a blank page.
            EXPECT_GT(dark, 20u);

            const TestTools::Result check =
                TestTools::Run({"qpdf", std::string("--password=") + password, "--check", path});
            EXPECT_EQ(check.status, 0) << check.output;
            EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;

            const TestTools::Result mu = TestTools::Run(
                {"mutool", "draw", "-q", "-F", "txt", "-p", password, "-o", "-", path}, TestTools::ErrorOutput::Passed);
            EXPECT_EQ(mu.status, 0);
            EXPECT_NE(mu.output.find(text), std::string::npos) << mu.output;
        }
        // The passwords matter: a wrong one opens nothing.
        EXPECT_NE(TestTools::Run({"pdfinfo", "-upw", "guess", path}).status, 0);
        // qpdf is asked as well as pdfinfo, so the refusal does not rest on one reader.
        EXPECT_NE(TestTools::Run({"qpdf", "--password=guess", "--check", path}).status, 0);
    }
}

TEST_F(DALPropertiesTest, AFailedEncryptingSaveLeavesTheFileAsItWas)
{
    const std::string path = Path("keep.pdf");
    const std::string original = ThreePages();
    WriteFile(path, original);
    // The file size limit and the ignored signal set below apply to a whole process, so the save
    // runs in a child and the test run itself stays unlimited.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must end in _exit on each path. Returning from here would leave a second copy of
    // the test program running the remaining tests.
    if (child == 0) {
        // The exit code carries the result to the parent: 0 when the save failed and the document
        // still counts as encrypted, 2 when it succeeded, 3 when it failed but the encryption was
        // lost, 5 for any other exception.
        int code = 0;
        try {
            DAL::Document doc(std::make_shared<IO::File>(path, false, false), nullptr, DAL::DocumentOptions{10, false});
            doc.Encrypt(std::make_shared<COS::StandardSecurityHandler>(
                "user", "owner", COS::StandardSecurityHandler::kAllPermissions, true, true, true,
                COS::SecurityHandler::KeyLengthMaximum));
            ::signal(SIGXFSZ, SIG_IGN);
            // SIGXFSZ would kill the child at the first write over the limit. With the signal
            // ignored the write returns an error instead, and Save can throw.
            struct rlimit limit = {0, 0};
            // Half the original size cuts the save off partway: a file of 1000 bytes would allow
            // 500. The limit is set after the document is open, right before the save.
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(original.size() / 2);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            bool failed = false;
            try {
                doc.Save();
            } catch (const Error&) {
                failed = true;
            }
            code = failed ? (doc.IsEncrypted() ? 0 : 3) : 2;
        } catch (...) {
            code = 5;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // This fails when a signal ended the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Compared byte for byte, so a save that had begun to overwrite the file would show.
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(path), original);
}

TEST_F(DALPropertiesTest, ViewerPreferencesLayoutAndMode)
{
    DAL::Document doc(DAL::DocumentOptions{10, false});
    using VP = DAL::Document::ViewerPreferences;
    // Defaults without a dictionary, and setting a default makes none.
    EXPECT_FALSE(doc.GetHideToolbar() || doc.GetHideMenubar() || doc.GetHideWindowUI() || doc.GetFitWindow() ||
                 doc.GetCenterWindow() || doc.GetDisplayDocTitle());
    EXPECT_EQ(doc.GetViewArea(), VP::Boundary::CropBox);
    EXPECT_EQ(doc.GetPrintScaling(), VP::PrintScaling::AppDefault);
    EXPECT_EQ(doc.GetNumCopies(), 1u);
    doc.SetHideToolbar(false);
    EXPECT_TRUE(doc.GetCore()->Catalog->m_ViewerPreferences.IsEmpty());
    // Argument errors come first and change nothing.
    EXPECT_EQ(Caught([&] { doc.SetNumCopies(0); }).Code(), ERR_OUT_OF_RANGE);
    // The counts 0 and 6 are refused, while 3 is accepted further down.
    EXPECT_EQ(Caught([&] { doc.SetNumCopies(6); }).Code(), ERR_OUT_OF_RANGE);
    // Page ranges are pairs of first and last page, so three numbers leave a range without its
    // end.
    EXPECT_EQ(Caught([&] { doc.SetPrintPageRange({1, 2, 3}); }).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(Caught([&] { doc.SetNonFullScreenPageMode(VP::NonFullScreenPageMode::UseOutlines); }).Code(),
              ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_TRUE(doc.GetCore()->Catalog->m_ViewerPreferences.IsEmpty());

    doc.SetHideToolbar(true);
    doc.SetHideToolbar(false); // stays in the dictionary, as a default
    doc.SetHideMenubar(true);
    doc.SetCenterWindow(true);
    doc.SetDisplayDocTitle(true);
    // Full-screen mode has to be set before the next call; the same setter was refused above while
    // the document was not in that mode.
    doc.SetPageMode(ADP::Dictionary_Catalog::MODE_FULL_SCREEN);
    doc.SetNonFullScreenPageMode(VP::NonFullScreenPageMode::UseThumbs);
    doc.SetDirection(VP::Direction::R2L);
    doc.SetViewArea(VP::Boundary::ArtBox);
    doc.SetPrintClip(VP::Boundary::MediaBox);
    doc.SetPrintScaling(VP::PrintScaling::None);
    doc.SetDuplex(VP::Duplex::DuplexFlipLongEdge);
    doc.SetPickTrayByPDFSize(VP::PickTrayByPDFSize::False);
    doc.SetPrintPageRange({1, 1, 3, 4});
    doc.SetNumCopies(3);
    doc.SetPageLayout(ADP::Dictionary_Catalog::LAYOUT_TWO_PAGE_RIGHT);
    EXPECT_EQ(doc.GetNonFullScreenPageMode(), VP::NonFullScreenPageMode::UseThumbs);
    // The vector starts with a stray 9 to show that the getter replaces its content and does not
    // append to it.
    VP::PrintPageRange range{9};
    doc.GetPrintPageRange(range);
    EXPECT_EQ(range, (VP::PrintPageRange{1, 1, 3, 4}));
    // Without qpdf the test returns rather than skips, because the checks in memory have already
    // been made and count.
    if (!Have({"qpdf"}))
        return;
    const std::string saved = Saved(doc);
    const Qpdf::Json catalog = Catalog(saved);
    EXPECT_EQ(catalog.Find("/PageLayout")->text, "/TwoPageRight");
    EXPECT_EQ(catalog.Find("/PageMode")->text, "/FullScreen");
    const Qpdf::Json* vp = catalog.Find("/ViewerPreferences");
    ASSERT_NE(vp, nullptr);
    std::vector<std::string> keys;
    for (const auto& m : vp->members)
        keys.push_back(m.first);
    // /HideToolbar is missing from the list: it was set and then put back to its default, and a
    // default is not written. The names stand in alphabetical order, so a new key has to be added
    // in its place.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"/CenterWindow", "/Direction", "/DisplayDocTitle", "/Duplex", "/HideMenubar",
                                        "/NonFullScreenPageMode", "/NumCopies", "/PickTrayByPDFSize", "/PrintClip",
                                        "/PrintPageRange", "/PrintScaling", "/ViewArea"}));
    EXPECT_EQ(vp->Find("/NumCopies")->number, 3);
    EXPECT_EQ(vp->Find("/PrintClip")->text, "/MediaBox");
    // False is written out as a value of its own; NotGiven, used further down, is what leaves the
    // key out.
    EXPECT_FALSE(vp->Find("/PickTrayByPDFSize")->boolean);

    // Reading back; back to defaults writes nothing but the empty dictionary
    // and layout/mode keys go.
    DAL::Document back(Over(NewFile(saved)), nullptr, DAL::DocumentOptions{10, false});
    EXPECT_EQ(back.GetNumCopies(), 3u);
    EXPECT_EQ(back.GetPageLayout(), ADP::Dictionary_Catalog::LAYOUT_TWO_PAGE_RIGHT);
    back.SetPageMode(ADP::Dictionary_Catalog::MODE_USE_NONE);
    // Outside full-screen mode the getter answers UseNone even though the dictionary still holds
    // UseThumbs. That entry is the single member left at the end of the test.
    EXPECT_EQ(back.GetNonFullScreenPageMode(), VP::NonFullScreenPageMode::UseNone);
    back.SetPageLayout(ADP::Dictionary_Catalog::LAYOUT_SINGLE_PAGE);
    back.SetHideMenubar(false);
    back.SetCenterWindow(false);
    back.SetDisplayDocTitle(false);
    back.SetDirection(VP::Direction::L2R);
    back.SetViewArea(VP::Boundary::CropBox);
    back.SetPrintClip(VP::Boundary::CropBox);
    back.SetPrintScaling(VP::PrintScaling::AppDefault);
    back.SetDuplex(VP::Duplex::NotGiven);
    back.SetPickTrayByPDFSize(VP::PickTrayByPDFSize::NotGiven);
    // An empty range takes the key away, as the default values do for the other preferences.
    back.SetPrintPageRange({});
    back.SetNumCopies(1);
    const Qpdf::Json cleared = Catalog(Saved(back));
    EXPECT_EQ(cleared.Find("/PageLayout"), nullptr);
    // The dictionary must still be there, since the next check looks inside it.
    ASSERT_NE(cleared.Find("/ViewerPreferences"), nullptr);
    // The non-full-screen mode stays written while the dictionary holds it.
    EXPECT_EQ(cleared.Find("/ViewerPreferences")->members.size(), 1u);
}

TEST_F(DALPropertiesTest, AnIndirectPreferencesDictionaryStaysIndirect)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /ViewerPreferences 5 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    // The stored 7 is a count that is not accepted, so GetNumCopies falls back to 1 instead of
    // throwing or passing it on.
    b.Object(5, "<< /NumCopies 7 /PrintPageRange [1 2 3 4 5] >>");
    b.ClassicXRef("/Size 6 /Root 1 0 R /Info 3 0 R");
    DAL::Document doc(Over(NewFile(b.data)), nullptr, DAL::DocumentOptions{10, false});
    EXPECT_EQ(doc.GetNumCopies(), 1u);
    doc.SetFitWindow(true);
    // The edit belongs to object 5 alone. Had the dictionary been copied into the catalog, object
    // 1 would be marked modified and the reference to object 5 lost.
    EXPECT_FALSE(doc.GetCore()->Catalog.GetRef()->modified);
    EXPECT_TRUE(doc.GetCore()->Catalog->m_ViewerPreferences.GetRef()->modified);
}

// A file whose trailer's "Info" is an array (a damaged file the sweep of
// real files met): an edit of a page still saves, without a date, and the
// saved file keeps its pages and its rotation; the information texts stay
// refused as damaged.
TEST_F(DALPropertiesTest, AnInformationEntryThatIsNoDictionaryDoesNotStopTheSave)
{
    if (!Have({"qpdf"}))
        GTEST_SKIP() << "qpdf is not installed";
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    // This array stands where /Info expects a dictionary.
    b.Object(3, "[1 2 3]");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.ClassicXRef("/Size 5 /Root 1 0 R /Info 3 0 R");
    DAL::Document doc(Over(NewFile(b.data)), nullptr, DAL::DocumentOptions{10, false});
    // The rotation gives the save something to write and is looked for again after reopening.
    doc.GetPage(1)->SetRotation(90);
    // The refused title comes between the page edit and the save, so it must neither undo the
    // first nor block the second.
    EXPECT_EQ(Caught([&] { doc.SetTitle(U16(u"x")); }).Code(), ERR_PDF_SYNTAX);
    const std::string saved = Saved(doc);
    EXPECT_NE(RunOn({"qpdf", "--show-npages"}, saved).find("1"), std::string::npos);
    DAL::Document reopened(Over(NewFile(saved)), nullptr, DAL::DocumentOptions{10, false});
    EXPECT_EQ(reopened.GetPage(1)->GetRotation(), 90);
}

} // namespace

namespace {

TEST_F(DALPropertiesTest, OpenDestinationAndOpenAction)
{
    // A GoTo action counts as both an action and a destination, the latter taken from its /D. A
    // bare array is a destination only, and a URI action leads to no page. A null value is the
    // same as no entry.
    struct Case {
        const char* openAction;
        bool destination; // GetOpenDestination gives one
        bool named;       // and it is named
        bool action;      // GetOpenAction gives one
    } cases[] = {
        {"[4 0 R /Fit]", true, false, false},
        {"<< /S /GoTo /D (chapter) >>", true, true, true},
        {"<< /S /GoTo /D [4 0 R /XYZ 0 0 0] >>", true, false, true},
        {"<< /S /URI /URI (http://example.com/) >>", false, false, true},
        {"null", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openAction);
        PdfBuilder b;
        b.Object(1, std::string("<< /Type /Catalog /Pages 2 0 R /OpenAction ") + c.openAction + " >>");
        b.Object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>");
        b.Object(3, "<< /Producer (test) >>");
        b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
        b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
        b.ClassicXRef("/Size 6 /Root 1 0 R /Info 3 0 R");
        DAL::Document doc(Over(NewFile(b.data)), nullptr, DAL::DocumentOptions{10, false});
        const DAL::Destination::Ptr destination = doc.GetOpenDestination();
        EXPECT_EQ(destination != nullptr, c.destination);
        if (destination) {
            EXPECT_EQ(destination->GetType() == DAL::Destination::KIND_NAMED, c.named);
            if (!c.named) {
                // Page numbers start at 1, and object 4 is the first of /Kids.
                EXPECT_EQ(destination->GetPageNo(), 1u);
            }
        }
        EXPECT_EQ(doc.GetOpenAction() != nullptr, c.action);

        // A named destination is refused and the open action survives.
        const auto named = std::make_shared<DAL::Destination>(doc.GetCore(), false, "elsewhere", true);
        EXPECT_EQ(Caught([&] { doc.SetOpenDestination(named); }).Code(), ERR_WRONG_PARAM);
        EXPECT_EQ(Caught([&] { doc.SetOpenDestination(nullptr); }).Code(), ERR_WRONG_PARAM);
        EXPECT_EQ(doc.GetOpenAction() != nullptr, c.action);
        // The refused calls must not leave the document marked as modified, so this comes before
        // the first accepted one.
        EXPECT_FALSE(doc.IsModified());

        doc.SetOpenDestination(std::make_shared<DAL::Destination>(doc.GetPage(2), false));
        // The destination is stored in the place of the action, so a file that had one loses it
        // here.
        EXPECT_EQ(doc.GetOpenAction(), nullptr);
        EXPECT_EQ(doc.GetOpenDestination()->GetPageNo(), 2u);
        if (c.action) {
            // An action read from a file can be stored back.
            DAL::Document other(Over(NewFile(b.data)), nullptr, DAL::DocumentOptions{10, false});
            // The action comes from a second document over the same bytes, because doc has just
            // overwritten its own. It must stay usable after other is gone, since doc is saved
            // outside this block.
            doc.SetOpenAction(other.GetOpenAction());
            EXPECT_EQ(doc.GetOpenAction()->GetType(), other.GetOpenAction()->GetType());
        }
        // The refusal also has to keep the present entry, which the saved catalog shows next.
        EXPECT_EQ(Caught([&] { doc.SetOpenAction(nullptr); }).Code(), ERR_WRONG_PARAM);
        if (Have({"qpdf"})) {
            const Qpdf::Json catalog = Catalog(Saved(doc));
            const Qpdf::Json* open = catalog.Find("/OpenAction");
            ASSERT_NE(open, nullptr);
            // An action is written as a dictionary. Where none was stored back, the array of the
            // destination for page 2 is still there.
            EXPECT_EQ(open->kind, c.action ? Qpdf::Json::Object : Qpdf::Json::Array);
        }
    }
}

} // namespace
