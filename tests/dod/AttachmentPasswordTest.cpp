// A file whose password guards only its attachments: strings and streams in
// clear (/StmF and /StrF /Identity), the one attachment encrypted with
// AES-256 (revision 6) under an embedded-file crypt filter (/EFF) that asks
// for the password when the file is opened (/AuthEvent /EFOpen). The
// document opens and renders without a password; its attachment's data asks
// for it, a wrong one refuses the attachment only, the right one opens it.
// The file is made by a Python script (AttachmentPasswordFixture.py, with
// python3-cryptography), so that the keys and the attachment's encryption
// are not our own code's.

#include "DALCoreTestSupport.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Page.h"
#include "support/Caught.h"
#include "support/ImageCompare.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../dod/AttachmentPasswordFixture.py";

const char* const kPageText = "Words outside the attachment";
const char* const kAttached = "attachment bytes behind a password";
const char* const kUserPassword = "attach";
const char* const kOwnerPassword = "owner";

class AttachmentPasswordTest : public DALCoreTest {
protected:
    // The fixture's bytes; empty (the test skipped) without python3-cryptography.
    std::string MakeFixture()
    {
        const std::string pdf = m_dir / "attachment-password.pdf";
        const TestTools::Result r =
            TestTools::Run({"/usr/bin/python3", kScript, pdf, kUserPassword, kOwnerPassword, kPageText, kAttached});
        if (r.status != 0 && r.output.find("No module named 'cryptography'") != std::string::npos)
            return std::string();
        EXPECT_EQ(r.status, 0) << r.output;
        return Corvanta::TestSupport::ReadFile(pdf);
    }
    std::shared_ptr<DAL::Document> OpenDocument(const std::string& bytes,
                                                const std::shared_ptr<COS::StandardSecurityHandler>& handler)
    {
        DAL::DocumentOptions options;
        return std::make_shared<DAL::Document>(Over(NewFile(bytes)), handler, options);
    }
    Corvanta::TestSupport::ScratchDir m_dir;
};

ErrorCode CodeOf(const std::function<void()>& action)
{
    return Corvanta::TestSupport::CodeOf<Error>(action);
}

} // namespace

TEST_F(AttachmentPasswordTest, OpensWithoutPasswordAndAttachmentAsksForIt)
{
    const std::string bytes = MakeFixture();
    if (bytes.empty())
        GTEST_SKIP() << "python3-cryptography is missing";
    // Each password the document may be opened with: none, a wrong one, the
    // user's and the owner's. Only the last two open the attachment at once.
    const struct {
        const char* password;
        bool attachmentOpen;
    } cases[] = {{"", false}, {"wrong", false}, {kUserPassword, true}, {kOwnerPassword, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("opened with \"") + c.password + "\"");
        const auto handler = std::make_shared<COS::StandardSecurityHandler>(c.password);
        std::shared_ptr<DAL::Document> doc;
        ASSERT_EQ(CodeOf([&] { doc = OpenDocument(bytes, handler); }), ERR_SUCCESS);
        EXPECT_EQ(doc->GetPageCount(), 1u);
        EXPECT_EQ(handler->IsLocked(), !c.attachmentOpen);
        DAL::Document::Attachments attachments;
        doc->GetAttachments(attachments);
        ASSERT_EQ(attachments.size(), 1u);
        EXPECT_EQ(attachments[0]->GetName(), "secret.txt");
        std::string data;
        if (!c.attachmentOpen) {
            EXPECT_EQ(CodeOf([&] { attachments[0]->GetStream(data); }), ERR_PDF_WRONG_PASSWORD);
            EXPECT_EQ(CodeOf([&] { attachments[0]->Export(m_dir / "out.txt"); }), ERR_PDF_WRONG_PASSWORD);
            // A wrong password refuses the attachment again and changes
            // nothing else; the right one opens it.
            EXPECT_EQ(CodeOf([&] { handler->Unlock("not it"); }), ERR_PDF_WRONG_PASSWORD);
            EXPECT_TRUE(handler->IsLocked());
            EXPECT_EQ(CodeOf([&] { attachments[0]->GetStream(data); }), ERR_PDF_WRONG_PASSWORD);
            EXPECT_EQ(doc->GetPageCount(), 1u);
            ASSERT_EQ(CodeOf([&] { handler->Unlock(kUserPassword); }), ERR_SUCCESS);
            EXPECT_FALSE(handler->IsLocked());
        }
        ASSERT_EQ(CodeOf([&] { attachments[0]->GetStream(data); }), ERR_SUCCESS);
        EXPECT_EQ(data, kAttached);
        ASSERT_EQ(CodeOf([&] { attachments[0]->Export(m_dir / "out.txt"); }), ERR_SUCCESS);
        EXPECT_EQ(Corvanta::TestSupport::ReadFile(m_dir / "out.txt"), kAttached);
    }
}

TEST_F(AttachmentPasswordTest, RendersWithoutPasswordAsPdftoppmDoes)
{
    const std::string bytes = MakeFixture();
    if (bytes.empty())
        GTEST_SKIP() << "python3-cryptography is missing";
    if (!TestTools::HaveProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is missing";
    const std::string pdf = m_dir / "attachment-password.pdf";
    const TestTools::Result peer = TestTools::Run({"pdftoppm", "-r", "50", "-singlefile", "-png", pdf, m_dir / "peer"});
    ASSERT_EQ(peer.status, 0) << peer.output;
    const std::string dodrender = std::string(CORVANTA_BINARY_DIR) + "/tests/dodrender";
    const TestTools::Result ours = TestTools::Run({dodrender, "-r", "50", "-singlefile", pdf, m_dir / "ours"});
    ASSERT_EQ(ours.status, 0) << ours.output;
    Corvanta::TestSupport::Image a, b;
    ASSERT_TRUE(Corvanta::TestSupport::ReadPng(m_dir / "peer.png", a));
    ASSERT_TRUE(Corvanta::TestSupport::ReadPng(m_dir / "ours.png", b));
    // The page's line is drawn: not a blank page.
    std::size_t dark = 0;
    for (unsigned y = 0; y < b.height; ++y)
        for (unsigned x = 0; x < b.width; ++x)
            dark += b.At(x, y, 0) < 128;
    EXPECT_GT(dark, 50u);
    const Corvanta::TestSupport::Comparison c = Corvanta::TestSupport::CompareImages(a, b);
    EXPECT_TRUE(c.agrees) << c.Describe();
}

// Saving a file opened without its attachments' password, in place and into
// a new file, untouched and after an edit (a page turned, a title set): the
// attachment stays sealed under the file's key. The Python reader (its own
// key unwrapping and AES) reads it with the password, this library refuses
// it without the password and reads it after Unlock; the page keeps its
// text and the edit holds.
TEST_F(AttachmentPasswordTest, SavingWithoutThePasswordKeepsTheAttachmentSealed)
{
    const std::string bytes = MakeFixture();
    if (bytes.empty())
        GTEST_SKIP() << "python3-cryptography is missing";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import pikepdf"}).status != 0)
        GTEST_SKIP() << "python3-pikepdf is missing";
    const struct {
        const char* what;
        bool newFile;
        bool edited;
    } cases[] = {{"saved in place", false, false},
                 {"saved in place after an edit", false, true},
                 {"saved as a new file", true, false},
                 {"saved as a new file after an edit", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string& file = NewFile(bytes);
        const auto handler = std::make_shared<COS::StandardSecurityHandler>("");
        std::shared_ptr<DAL::Document> doc;
        {
            DAL::DocumentOptions options;
            ASSERT_EQ(CodeOf([&] { doc = std::make_shared<DAL::Document>(Over(file), handler, options); }),
                      ERR_SUCCESS);
        }
        ASSERT_TRUE(handler->IsLocked());
        if (c.edited) {
            ASSERT_EQ(CodeOf([&] {
                          doc->GetPage(1)->SetRotation(90);
                          doc->SetTitle(u"Turned");
                      }),
                      ERR_SUCCESS);
        }
        std::string* saved = &file;
        ErrorCode code = ERR_SUCCESS;
        if (c.newFile) {
            saved = &NewFile();
            code = CodeOf([&] { doc->SaveTo(Over(*saved)); });
        } else {
            code = CodeOf([&] { doc->Save(); });
        }
        ASSERT_EQ(code, ERR_SUCCESS);
        doc.reset();
        const std::string path = m_dir / "saved.pdf";
        Corvanta::TestSupport::WriteFile(path, *saved);
        // The Python reader: the attachment decrypts with either password
        // under the saved file's key, and the page and attachment are there.
        for (const char* password : {kUserPassword, kOwnerPassword}) {
            const TestTools::Result r =
                TestTools::Run({"/usr/bin/python3", kScript, "check", path, password, kAttached});
            EXPECT_EQ(r.status, 0) << password << ": " << r.output;
        }
        // This library: opened again without the password, the attachment
        // asks for it; with it, it reads as before.
        const auto again = std::make_shared<COS::StandardSecurityHandler>("");
        std::shared_ptr<DAL::Document> reopened;
        ASSERT_EQ(CodeOf([&] { reopened = OpenDocument(*saved, again); }), ERR_SUCCESS);
        EXPECT_EQ(reopened->GetPageCount(), 1u);
        EXPECT_EQ(reopened->GetPage(1)->GetRotation(), c.edited ? 90 : 0);
        DAL::Document::Attachments attachments;
        reopened->GetAttachments(attachments);
        ASSERT_EQ(attachments.size(), 1u);
        std::string data;
        EXPECT_EQ(CodeOf([&] { attachments[0]->GetStream(data); }), ERR_PDF_WRONG_PASSWORD);
        ASSERT_EQ(CodeOf([&] { again->Unlock(kUserPassword); }), ERR_SUCCESS);
        ASSERT_EQ(CodeOf([&] { attachments[0]->GetStream(data); }), ERR_SUCCESS);
        EXPECT_EQ(data, kAttached);
    }
}
