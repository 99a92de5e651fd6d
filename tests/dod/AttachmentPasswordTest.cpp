// A file whose password guards only its attachments: strings and streams in
// clear (/StmF and /StrF /Identity), the one attachment encrypted with
// AES-256 (revision 6) under an embedded-file crypt filter (/EFF) that asks
// for the password when the file is opened (/AuthEvent /EFOpen). The
// document opens and renders without a password; its attachment's data asks
// for it, a wrong one refuses the attachment only, the right one opens it.
// The file is made by a Python script with python3-cryptography, so that
// the keys and the attachment's encryption are not our own code's.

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

const char* const kScript = R"PY(
# A PDF whose strings and streams are in clear (/StmF and /StrF /Identity)
# and whose one attachment is encrypted with AES-256 (revision 6) under an
# embedded-file filter that asks for the password when the file is opened.
import hashlib, os, sys
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives import padding

out, user, owner, page_text, attached = sys.argv[1:6]
user, owner, attached = user.encode(), owner.encode(), attached.encode()

def aes(key, data, iv=None):
    mode = modes.ECB() if iv is None else modes.CBC(iv)
    e = Cipher(algorithms.AES(key), mode).encryptor()
    return e.update(data) + e.finalize()

def hash_r6(password, salt, udata):
    k = hashlib.sha256(password + salt + udata).digest()
    i = 0
    while True:
        e = aes(k[:16], (password + k + udata) * 64, k[16:32])
        k = [hashlib.sha256, hashlib.sha384, hashlib.sha512][sum(e[:16]) % 3](e).digest()
        i += 1
        if i >= 64 and e[-1] <= i - 32:
            return k[:32]

key = os.urandom(32)
vs, ks = os.urandom(8), os.urandom(8)
U = hash_r6(user, vs, b"") + vs + ks
UE = aes(hash_r6(user, ks, b""), key, bytes(16))
ovs, oks = os.urandom(8), os.urandom(8)
O = hash_r6(owner, ovs, U) + ovs + oks
OE = aes(hash_r6(owner, oks, U), key, bytes(16))
P = -4
Perms = aes(key, (P & 0xFFFFFFFF).to_bytes(4, "little") + b"\xff\xff\xff\xffTadb" + os.urandom(4))

pad = padding.PKCS7(128).padder()
iv = os.urandom(16)
sealed = iv + aes(key, pad.update(attached) + pad.finalize(), iv)

h = lambda b: b"<" + b.hex().encode() + b">"
content = b"BT /F1 18 Tf 72 700 Td (" + page_text.encode() + b") Tj ET"
objs = [
    b"<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(secret.txt) 6 0 R] >> >> >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    b"<< /Type /Filespec /F (secret.txt) /UF (secret.txt) /EF << /F 7 0 R >> >>",
    b"<< /Type /EmbeddedFile /Length %d >>\nstream\n" % len(sealed) + sealed + b"\nendstream",
    b"<< /Filter /Standard /V 5 /R 6 /Length 256 /P %d /O %s /U %s /OE %s /UE %s /Perms %s"
    b" /CF << /StdCF << /Type /CryptFilter /CFM /AESV3 /AuthEvent /EFOpen /Length 32 >> >>"
    b" /StmF /Identity /StrF /Identity /EFF /StdCF >>" % (P, h(O), h(U), h(OE), h(UE), h(Perms)),
]
pdf = b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"
offsets = []
for n, o in enumerate(objs, 1):
    offsets.append(len(pdf))
    pdf += b"%d 0 obj\n" % n + o + b"\nendobj\n"
xref = len(pdf)
pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
pdf += b"".join(b"%010d 00000 n \n" % o for o in offsets)
fid = h(os.urandom(16))
pdf += b"trailer\n<< /Size %d /Root 1 0 R /Encrypt 8 0 R /ID [%s %s] >>\nstartxref\n%d\n%%%%EOF\n" % (
    len(objs) + 1, fid, fid, xref)
open(out, "wb").write(pdf)
)PY";

const char* const kPageText = "Words outside the attachment";
const char* const kAttached = "attachment bytes behind a password";
const char* const kUserPassword = "attach";
const char* const kOwnerPassword = "owner";

class AttachmentPasswordTest : public DALCoreTest {
protected:
    // The fixture's bytes; empty (the test skipped) without python3-cryptography.
    std::string MakeFixture()
    {
        const std::string script = m_dir / "attachment_password.py";
        const std::string pdf = m_dir / "attachment-password.pdf";
        Corvanta::TestSupport::WriteFile(script, kScript);
        const TestTools::Result r =
            TestTools::Run({"/usr/bin/python3", script, pdf, kUserPassword, kOwnerPassword, kPageText, kAttached});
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
