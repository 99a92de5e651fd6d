// The attachments panel over a file whose password guards only its
// attachments (strings and streams in clear, the attachment under an
// AES-256 embedded-file filter, written by tests/dod/AttachmentPasswordFixture.py):
// the document opens without a password; exporting or opening the
// attachment asks for it in the password dialog, which says so after a
// wrong one; the right one writes the attachment, a cancel leaves the
// target, the document and the panel as they were.
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"
#include "kwb/Widgets/KitScale.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Dialogs/PasswordDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/PreviewPanel/AttachmentsWidget.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/TableWidget.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace Corvanta {
namespace KWBTest {
namespace {

const char* const kAttached = "attachment bytes behind a password";
const QString kUser = QStringLiteral("attach");

QString FixtureScript()
{
    return QStringLiteral(CORVANTA_TEST_DATA "/../dod/AttachmentPasswordFixture.py");
}

class AttachmentPasswordPanelTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_fixture = m_dir.filePath(QStringLiteral("fixture.pdf"));
        if (!RunProgram(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"), QStringLiteral("import cryptography")}))
            GTEST_SKIP() << "python3-cryptography is missing";
        QByteArray out;
        ASSERT_TRUE(RunProgram(QStringLiteral("/usr/bin/python3"),
                               {FixtureScript(), m_fixture, kUser, QStringLiteral("owner"),
                                QStringLiteral("Page words"), QString::fromLatin1(kAttached)},
                               &out))
            << out.toStdString();
        m_modes = std::make_unique<KWB::ModeManager>();
        KWB::ActionManager::GetInstance(m_modes.get());
        Reopen();
    }
    void TearDown() override
    {
        m_panel.reset();
        m_document.reset();
        KWB::ActionManager::Destroy();
        QApplication::processEvents();
    }
    // The document opened anew (without a password), the panel over it.
    void Reopen()
    {
        m_panel.reset();
        m_document.reset();
        m_document = std::make_unique<OpenedDocument>(m_dir, m_fixture);
        ASSERT_TRUE(m_document->Ok());
        m_panel = std::make_unique<KWB::AttachmentsWidget>(m_modes.get());
        m_panel->resize(500, 300);
        m_panel->show();
        m_panel->SetDoc(m_document->Pdf());
        ASSERT_EQ(m_panel->GetTable()->rowCount(), 1);
        m_panel->GetTable()->setCurrentCell(0, 0);
    }
    // Answers each password dialog with the next of `answers` (an empty
    // optional: Cancel), the file dialog with `target`, a question with Yes;
    // records for each password dialog whether it said the last password
    // was wrong.
    void Answer(Boxes& boxes, const std::vector<QString>& answers, const QString& target)
    {
        boxes.SetPolicy([this, answers, target](QWidget* box) {
            if (auto* password = qobject_cast<KWB::PasswordDialog*>(box)) {
                const std::size_t k = m_saidWrong.size();
                m_saidWrong.push_back(password->GetWrongPasswordLabel() != nullptr &&
                                      !password->GetWrongPasswordLabel()->text().isEmpty());
                if (k == 1 && m_grabs == 0) {
                    KWB::DialogTest::GrabAndKeep(password, QStringLiteral("attachment-password-wrong"));
                    ++m_grabs;
                }
                if (k >= answers.size() || answers[k].isNull()) {
                    password->reject();
                    return true;
                }
                password->findChild<QLineEdit*>()->setText(answers[k]);
                password->accept();
                return true;
            }
            if (qobject_cast<QFileDialog*>(box)) {
                Boxes::TypeFileAndAccept(box, target);
                return true;
            }
            if (auto* message = qobject_cast<QMessageBox*>(box))
                if (QAbstractButton* yes = message->button(QMessageBox::Yes)) {
                    yes->click();
                    return true;
                }
            if (qobject_cast<KWB::QuestionMessageDialog*>(box)) {
                Boxes::Answer(box, KWB::KWBYes);
                return true;
            }
            return false;
        });
    }

    KWB::KitTest::ScopedScale m_scale{1.0};
    QTemporaryDir m_dir;
    QString m_fixture;
    std::unique_ptr<KWB::ModeManager> m_modes;
    std::unique_ptr<OpenedDocument> m_document;
    std::unique_ptr<KWB::AttachmentsWidget> m_panel;
    std::vector<bool> m_saidWrong;
    int m_grabs = 0;
};

TEST_F(AttachmentPasswordPanelTest, ExportAndOpenAskForTheAttachmentsPasswordAndRetryAfterAWrongOne)
{
    const QString none; // Cancel
    const struct {
        const char* what;
        bool open; // double click (a private copy handed on) instead of Export
        std::vector<QString> answers;
        bool written;
    } cases[] = {
        {"export, cancelled", false, {none}, false},
        {"export, wrong then cancelled", false, {QStringLiteral("wrong"), none}, false},
        {"export, wrong then right", false, {QStringLiteral("wrong"), kUser}, true},
        {"export, owner's password", false, {QStringLiteral("owner")}, true},
        {"open, cancelled", true, {none}, false},
        {"open, wrong twice then right", true, {QStringLiteral("x"), QStringLiteral("y"), kUser}, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen();
        ASSERT_TRUE(m_document->Pdf()->AttachmentsLocked());
        m_saidWrong.clear();
        const QString target = m_dir.filePath(QStringLiteral("out-%1.txt").arg(n++));
        UrlRecorder urls({QStringLiteral("file")});
        {
            Boxes boxes;
            Answer(boxes, c.answers, target);
            if (c.open)
                m_panel->OpenFileInProgram();
            else
                m_panel->GetExportAction()->trigger();
            // One password dialog per answer; no error box.
            EXPECT_EQ(boxes.Count(QStringLiteral("password")), int(c.answers.size()))
                << boxes.Seen().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(boxes.Count(QStringLiteral("error")), 0) << boxes.Seen().join(QLatin1Char('|')).toStdString();
        }
        // Each dialog after the first says the password before was wrong.
        ASSERT_EQ(m_saidWrong.size(), c.answers.size());
        for (std::size_t k = 0; k < m_saidWrong.size(); ++k)
            EXPECT_EQ(m_saidWrong[k], k > 0) << "dialog " << k;
        EXPECT_EQ(m_document->Pdf()->AttachmentsLocked(), !c.written);
        QString written;
        if (c.open) {
            ASSERT_EQ(urls.urls.size(), c.written ? 1 : 0);
            if (c.written)
                written = urls.urls.first().toLocalFile();
        } else {
            EXPECT_EQ(QFileInfo::exists(target), c.written);
            written = c.written ? target : QString();
        }
        if (!written.isEmpty()) {
            QFile file(written);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray(kAttached));
        }
        // Nothing else changed: the page and the panel's row are there.
        EXPECT_EQ(m_document->Pdf()->GetPageCount(), 1u);
        ASSERT_EQ(m_panel->GetTable()->rowCount(), 1);
        EXPECT_EQ(m_panel->GetTable()->item(0, 0)->text(), QStringLiteral("secret.txt"));
    }
    // Once unlocked, the next export asks nothing.
    {
        Boxes boxes;
        const QString target = m_dir.filePath(QStringLiteral("again.txt"));
        Answer(boxes, {}, target);
        m_panel->GetExportAction()->trigger();
        EXPECT_EQ(boxes.Count(QStringLiteral("password")), 0);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(kAttached));
    }
    EXPECT_EQ(m_grabs, 1) << "the dialog after a wrong password was grabbed";
}

// Save and Save As of the document opened without the attachments'
// password keep the attachment sealed: the saved files read with the
// password in the fixture's own reader (pikepdf for the objects, its own
// key unwrapping), and the panel of the saved file asks for it again.
TEST_F(AttachmentPasswordPanelTest, SaveAndSaveAsKeepTheAttachmentBehindThePassword)
{
    QByteArray probe;
    if (!RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pikepdf")},
                    &probe))
        GTEST_SKIP() << "python3-pikepdf is missing";
    KWB::PdfDocument* pdf = m_document->Pdf();
    const QString copy = m_dir.filePath(QStringLiteral("saved-as.pdf"));
    KWB::Error error;
    pdf->SaveTo(copy, &error);
    ASSERT_TRUE(error.IsEmpty());
    pdf->Save();
    for (const QString& saved : {copy, m_document->Path()}) {
        SCOPED_TRACE(saved.toStdString());
        for (const QString& password : {kUser, QStringLiteral("owner")}) {
            QByteArray out;
            EXPECT_TRUE(RunProgram(
                QStringLiteral("/usr/bin/python3"),
                {FixtureScript(), QStringLiteral("check"), saved, password, QString::fromLatin1(kAttached)}, &out))
                << out.toStdString();
        }
    }
    // The saved file opened again: the attachment is still asked for.
    m_fixture = copy;
    Reopen();
    EXPECT_TRUE(m_document->Pdf()->AttachmentsLocked());
    m_saidWrong.clear();
    const QString target = m_dir.filePath(QStringLiteral("from-saved.txt"));
    {
        Boxes boxes;
        Answer(boxes, {kUser}, target);
        m_panel->GetExportAction()->trigger();
        EXPECT_EQ(boxes.Count(QStringLiteral("password")), 1);
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(kAttached));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
