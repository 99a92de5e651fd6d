// Files whose encryption takes crypt filters in the forms other writers use
// (an indirect /CF, a crypt filter named by one stream, /Identity for
// strings, streams or one stream, an embedded-file filter of its own, only
// the attachments encrypted, attachments under their own filter whose
// streams lack /Type), for revisions 4 to 6: each opens, and every string
// and stream reads as qpdf reads it (an attachment under its own filter,
// which qpdf does not honour, as the source had it: the document's
// attachment and the one of a file attachment annotation alike, read as
// objects and as the document's attachments). Skipped when qpdf is
// missing.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "DOD/DAL/Attachment.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/FileAttachment.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/DAL/Page.h"
#include "DOD/IO/StringBuffer.h"
#include "support/CryptFilterFixtures.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;
namespace TS = Corvanta::TestSupport;

namespace {

class CryptFiltersQpdfTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed";
        TS::WriteFile(m_dir / "source.pdf", TS::CryptFixtureSource());
        // The document access layer, for the attachments as the application
        // reads them.
        const Error error = DAL::Initialize({CORVANTA_DATA_DIR}, m_dir.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8,
                                            DAL::CS_SRGB, DAL::CS_ISO_COATED_V2, true);
        ASSERT_FALSE(error.Failed()) << error.Code();
    }
    void TearDown() override
    {
        while (DAL::IsInitialized())
            if (DAL::UnInitialize().Failed())
                break;
        DocumentTest::TearDown();
    }

    // What qpdf reads from `path`: the decoded data of stream `n`.
    static std::string QpdfStream(const std::string& path, int n)
    {
        return TestTools::Run(
                   {"qpdf", "--password=user", "--show-object=" + std::to_string(n), "--filtered-stream-data", path},
                   TestTools::ErrorOutput::Passed)
            .output;
    }

    Document::Ptr OpenWith(const std::string& bytes, const std::string& password)
    {
        return Open(bytes, false, std::make_shared<StandardSecurityHandler>(password));
    }

    static std::string Decoded(const Document& doc, int n)
    {
        ObjectPtr stream = doc.ReadIndirectObject(static_cast<ObjectNumber>(n), 0);
        if (stream->type != OBJ_STREAM)
            return "(not a stream)";
        doc.DecodeIndirectObject(*stream);
        return stream->value;
    }
};

} // namespace

TEST_F(CryptFiltersQpdfTest, EveryFormReadsAsQpdfReadsIt)
{
    for (const TS::CryptRevision& revision : TS::CryptRevisions()) {
        SCOPED_TRACE(revision.name);
        const TS::QpdfEncryptedFile made(m_dir / "source.pdf", m_dir / (std::string(revision.name) + ".pdf"), revision);
        ASSERT_EQ(made.Error(), "");
        const int content1 = made.StreamHolding(TS::CryptFixturePageWords()[0]);
        const int content2 = made.StreamHolding(TS::CryptFixturePageWords()[1]);
        const int attachment = made.StreamHolding(TS::CryptFixtureAttachment());
        const int note = made.StreamHolding(TS::CryptFixtureNoteAttachment());
        ASSERT_NE(note, 0);
        ASSERT_NE(content1, 0);
        ASSERT_NE(content2, 0);
        ASSERT_NE(attachment, 0);
        ASSERT_NE(made.InfoNumber(), 0);
        for (const TS::CryptFormInfo& form : TS::CryptForms()) {
            SCOPED_TRACE(form.name);
            const std::string bytes = made.InForm(form.form);
            const std::string path = m_dir / (std::string(revision.name) + "-" + form.name + ".pdf");
            TS::WriteFile(path, bytes);

            // qpdf reads the form without a warning, and the data as the
            // source had it.
            const TestTools::Result check = TestTools::Run({"qpdf", "--password=user", "--check", path});
            EXPECT_EQ(check.status, 0) << check.output;
            const std::string expected1 = made.DecodedStreamHolding(TS::CryptFixturePageWords()[0]);
            const std::string expected2 = made.DecodedStreamHolding(TS::CryptFixturePageWords()[1]);
            ASSERT_NE(expected1.find(TS::CryptFixturePageWords()[0]), std::string::npos);
            EXPECT_EQ(QpdfStream(path, content1), expected1);
            EXPECT_EQ(QpdfStream(path, content2), expected2);
            // An attachment under a filter of its own is the source's
            // bytes encrypted by the form's filter; qpdf decrypts it with
            // the stream filter instead, so it is checked on our side only.
            if (!TS::HasOwnEmbeddedFileFilter(form.form)) {
                EXPECT_EQ(QpdfStream(path, attachment), TS::CryptFixtureAttachment());
                EXPECT_EQ(QpdfStream(path, note), TS::CryptFixtureNoteAttachment());
            }
            // Only the way to them tells these attachments from other streams.
            const std::string shown =
                TestTools::Run({"qpdf", "--password=user", "--show-object=" + std::to_string(note), path},
                               TestTools::ErrorOutput::Passed)
                    .output;
            EXPECT_EQ(shown.find("/EmbeddedFile") == std::string::npos,
                      form.form == TS::CryptForm::UntypedEmbeddedFiles)
                << shown;

            for (const char* password : {"user", "owner"}) {
                SCOPED_TRACE(password);
                Document::Ptr doc;
                ASSERT_NO_THROW(doc = OpenWith(bytes, password));
                EXPECT_EQ(Decoded(*doc, content1), expected1);
                EXPECT_EQ(Decoded(*doc, content2), expected2);
                EXPECT_EQ(Decoded(*doc, attachment), TS::CryptFixtureAttachment());
                EXPECT_EQ(Decoded(*doc, note), TS::CryptFixtureNoteAttachment());
                const ObjectPtr info = doc->ReadIndirectObject(static_cast<ObjectNumber>(made.InfoNumber()), 0);
                ASSERT_EQ(info->type, OBJ_DICTIONARY);
                ASSERT_TRUE(info->dictionary.Get("Title"));
                EXPECT_EQ(info->dictionary.Get("Title")->value, TS::CryptFixtureTitle());
            }
            if (form.form == TS::CryptForm::EmbeddedFilesOnly) {
                // Only the attachments are encrypted: a wrong password opens
                // the document, and its attachments ask for the password.
                Document::Ptr doc;
                ASSERT_NO_THROW(doc = OpenWith(bytes, "wrong"));
                EXPECT_EQ(Decoded(*doc, content1), expected1);
                EXPECT_EQ(Decoded(*doc, content2), expected2);
                ExpectDODError([&] { Decoded(*doc, attachment); }, ERR_PDF_WRONG_PASSWORD);
                ExpectDODError([&] { Decoded(*doc, note); }, ERR_PDF_WRONG_PASSWORD);
            } else {
                ExpectDODError([&] { OpenWith(bytes, "wrong"); }, ERR_PDF_WRONG_PASSWORD);
            }

            // What the application shows and exports: the document's
            // attachment and the one of page 1's annotation.
            std::string file = bytes;
            DAL::Document document(std::make_shared<IO::StringBuffer>(file),
                                   std::make_shared<StandardSecurityHandler>("user"), DAL::DocumentOptions());
            DAL::Document::Attachments attachments;
            document.GetAttachments(attachments);
            ASSERT_EQ(attachments.size(), 1u);
            std::string data;
            attachments[0]->GetStream(data);
            EXPECT_EQ(data, TS::CryptFixtureAttachment());
            const auto pages = document.GetPages();
            ASSERT_EQ(pages.size(), 2u);
            const auto notes = pages[0]->EnumerateFileAttachments();
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0]->GetFileStreamContent(), TS::CryptFixtureNoteAttachment());
        }
    }
}

TEST_F(CryptFiltersQpdfTest, AnUnreadableCryptFilterFailsOnlyWhereItIsUsed)
{
    // /CF names its filters by reference; one whose object is missing is
    // damage to the streams that use it, not to the document.
    const TS::CryptRevision& revision = TS::CryptRevisions().back();
    const TS::QpdfEncryptedFile made(m_dir / "source.pdf", m_dir / "missing-filter.pdf", revision);
    ASSERT_EQ(made.Error(), "");
    std::string bytes = made.InForm(TS::CryptForm::NamedStreamFilter);
    // The other filter's dictionary becomes a reference to an object the
    // file does not hold.
    const std::size_t at = bytes.rfind("/Other <<");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = bytes.find(">>", at);
    std::string missing = "/Other 999 0 R";
    missing.resize(end + 2 - at, ' '); // every offset stays as it was
    bytes.replace(at, end + 2 - at, missing);
    Document::Ptr doc;
    ASSERT_NO_THROW(doc = OpenWith(bytes, "user"));
    const int content1 = made.StreamHolding(TS::CryptFixturePageWords()[0]);
    const int content2 = made.StreamHolding(TS::CryptFixturePageWords()[1]);
    EXPECT_EQ(Decoded(*doc, content2), made.DecodedStreamHolding(TS::CryptFixturePageWords()[1]));
    EXPECT_THROW(Decoded(*doc, content1), Error);
}
