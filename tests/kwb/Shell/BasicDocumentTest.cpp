// The state every document keeps: its interaction mode, what its paths make
// of it, and the embedded-file handle's MIME type.

#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Model/BasicDocument.h"
#include "KWB/Wrappers/EmbedFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::DocumentInteractionMode;
using KWB::DocumentInteractionSubMode;

// The least a concrete document needs: stubs for the pure interface, and a constructor that sets
// the two protected paths directly, so that each combination of paths can be tried without a real
// conversion or temporary file.
class PathsDoc : public KWB::BasicDocument {
public:
    PathsDoc(const QString& file, const QString& source, const QString& temp) : BasicDocument(file, nullptr)
    {
        m_sourceFilePath = source;
        m_tempFilePath = temp;
    }
    quint32 GetPageCount() const override { return 0; }
    std::shared_ptr<KWB::IPage> GetPage(quint32) const override { return nullptr; }
    KWB::Renderer* GetRenderer() const override { return nullptr; }
    int GetType() const override { return 0; }
    void InitializeForConversion() override {}
    void Lock() override {}
    void Unlock() override {}
    bool IsLockedByCurrentThread() const override { return false; }
};

// Walks one document through a chain of modes. Each step starts from the state the step before it
// left, so the order of the table is part of the test.
TEST(BasicDocumentTest, ModeChangesAreAnnouncedOnce)
{
    PathsDoc doc(QStringLiteral("/tmp/a.pdf"), QString(), QString());
    EXPECT_EQ(doc.GetDocumentInteractionMode(), DocumentInteractionMode::ReadOnly);
    EXPECT_EQ(doc.GetDocumentInteractionSubMode(), DocumentInteractionSubMode::ReadOnly);
    EXPECT_EQ(doc.GetCurrentPage(), 1u);
    QSignalSpy spy(&doc, &KWB::BasicDocument::DocumentInteractionModeChanged);
    struct Step {
        DocumentInteractionMode mode;
        DocumentInteractionSubMode sub;
        // Whether this step differs from the one before it in mode or sub-mode. The second row
        // repeats the first and must stay silent; the third changes just the sub-mode and must be
        // announced.
        bool announced;
        // The expected IsModeWithAllowedEditing. It depends on both values: EditAnnotations allows
        // editing under PDFEdit but not under ReadOnly, and EditAcroForms does not allow it even
        // under PDFEdit.
        bool editing;
    };
    const Step steps[] = {
        {DocumentInteractionMode::PDFEdit, DocumentInteractionSubMode::EditAnnotations, true, true},
        {DocumentInteractionMode::PDFEdit, DocumentInteractionSubMode::EditAnnotations, false, true},
        {DocumentInteractionMode::PDFEdit, DocumentInteractionSubMode::EditAcroForms, true, false},
        {DocumentInteractionMode::PDFEdit, DocumentInteractionSubMode::EditPageContentAndLayout, true, true},
        {DocumentInteractionMode::PDFEdit, DocumentInteractionSubMode(16), true, true},
        {DocumentInteractionMode::ReadOnly, DocumentInteractionSubMode::EditAnnotations, true, false},
        {DocumentInteractionMode::Conversion, DocumentInteractionSubMode::Conversion, true, false},
    };
    int expected = 0;
    for (const Step& step : steps) {
        doc.SetDocumentInteractionMode(step.mode, step.sub);
        // The bool adds 0 or 1, so expected is the running total. After the seven steps it is 6,
        // and a signal too many is caught at the step that sent it.
        expected += step.announced;
        ASSERT_EQ(spy.count(), expected);
        if (step.announced) {
            EXPECT_EQ(spy.last().at(0).value<DocumentInteractionMode>(), step.mode);
            EXPECT_EQ(spy.last().at(1).value<DocumentInteractionSubMode>(), step.sub);
        }
        EXPECT_EQ(doc.IsModeWithAllowedEditing(), step.editing) << quint32(step.mode) << "/" << quint32(step.sub);
    }
}

TEST(BasicDocumentTest, ThePathsTellTheKindOfFile)
{
    struct Case {
        const char *file, *source, *temp;
        int type;
        const char* name;
    };
    // Type 1 needs a source and a temporary path with no file path; type 2 needs a file and a
    // temporary path with no source. Other combinations give 0, including all three paths set and
    // a source alone. The name is what follows the last slash of the file path, so "/docs/" has
    // none, and the source's name is not used in its place.
    const Case cases[] = {
        {"", "/in/report.docx", "/tmp/created.pdf", 1, ""},
        {"/docs/read-only.pdf", "", "/tmp/copy.pdf", 2, "read-only.pdf"},
        {"/docs/plain.pdf", "", "", 0, "plain.pdf"},
        {"/docs/all.pdf", "/in/src.docx", "/tmp/t.pdf", 0, "all.pdf"},
        {"/docs/", "", "", 0, ""},
        {"", "", "", 0, ""},
        {"", "/in/src.docx", "", 0, ""},
    };
    for (const Case& c : cases) {
        PathsDoc doc(QString::fromUtf8(c.file), QString::fromUtf8(c.source), QString::fromUtf8(c.temp));
        EXPECT_EQ(doc.GetDocumentFileType(), c.type) << c.file << "|" << c.source << "|" << c.temp;
        // Of the three types, just type 1 counts as modified from the outset, although no edit was
        // made.
        EXPECT_EQ(doc.IsModified(), c.type == 1);
        EXPECT_EQ(doc.GetFileName(), QString::fromUtf8(c.name));
    }
}

class EmbedFileTest : public DocumentTest {};

TEST_F(EmbedFileTest, TheMimeTypeBecomesTheStreamSubtype)
{
    const QString path = LetterA4Pdf();
    if (path.isEmpty() || !HasProgram("qpdf"))
        GTEST_SKIP() << "gs or qpdf missing";
    QTemporaryDir dir;
    // The document is saved to the path it was opened from, so the test works on a copy and leaves
    // the fixture as it was.
    const QString copy = dir.filePath(QStringLiteral("embed.pdf"));
    ASSERT_TRUE(QFile::copy(path, copy));
    const QString payload = WriteFixture(QStringLiteral("payload.txt"), "embedded words\n");
    {
        // The block ends the document's life before qpdf reads the saved file.
        const std::unique_ptr<KWB::PdfDocument> doc = OpenPdf(copy);
        ASSERT_TRUE(doc);
        // A handle without embedded file only logs.
        KWB::EmbedFile(nullptr, doc.get(), nullptr).SetMimeData(QStringLiteral("text/plain"));
        KWB::EmbedFile* file = doc->EmbeddFileIntoDoc(payload, nullptr);
        ASSERT_TRUE(file && file->GetFile());
        file->SetMimeData(QStringLiteral("text/plain"));
        KWB::Error error;
        doc->SaveTo(copy, &error);
        ASSERT_TRUE(error.IsEmpty());
    }
    // The whole output is searched as compact JSON, without spaces around the colon, so the text
    // looked for must be written the same way. One match means that the type was stored once, and
    // that its slash stayed part of a single name.
    const QByteArray json = QJsonDocument(QpdfJson(copy, {QStringLiteral("qpdf")})).toJson(QJsonDocument::Compact);
    // qpdf shows the name decoded.
    EXPECT_EQ(json.count("\"/Subtype\":\"/text/plain\""), 1) << json.left(3000).toStdString();
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
