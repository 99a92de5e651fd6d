// The four file panels run for real (Qt's own QFileDialog on this platform)
// and are answered through their own controls by a timer: the start folder,
// the proposed name, what a pick remembers, the order of several files, the
// replace question, and the small save form with its folder chooser.
#include "KWB/Dialogs/AppStoreSaveAsDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Model/FileSystem.h"

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace Corvanta {
namespace KWB {
namespace {

using DialogTest::GrabAndKeep;
using DialogTest::IsOneFlatColour;
using DialogTest::ModalAnswer;

// What the answered panel showed when the timer found it.
struct PanelSeen {
    bool found = false;
    QString folder;
    QStringList selection;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool confirmOverwrite = true;
    bool dirsOnly = false;
    bool askedToReplace = false;
};

// Answers the next panel: `act` runs on it once it is the active modal
// widget (it accepts or rejects it).
class PanelAnswer {
public:
    explicit PanelAnswer(std::function<void(QFileDialog*)> act)
        : m_answer([this, act](QWidget* modal) {
              auto* panel = qobject_cast<QFileDialog*>(modal);
              if (!panel)
                  return;
              m_seen.found = true;
              m_seen.folder = panel->directory().absolutePath();
              m_seen.selection = panel->selectedFiles();
              m_seen.mode = panel->fileMode();
              m_seen.dirsOnly = panel->testOption(QFileDialog::ShowDirsOnly);
              m_seen.confirmOverwrite = !panel->testOption(QFileDialog::DontConfirmOverwrite);
              act(panel);
          })
    {
    }
    const PanelSeen& Seen() const { return m_seen; }

private:
    PanelSeen m_seen;
    ModalAnswer m_answer;
};

void Cancel(QFileDialog* panel)
{
    panel->reject();
}

// Clicks the panel's Open, Save or Choose button.
void PressAccept(QFileDialog* panel)
{
    auto* box = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            ASSERT_TRUE(button->isEnabled());
            button->click();
            return;
        }
    FAIL() << "no accepting button";
}

// Types the names into the panel's name field, as a user does, and presses
// its accepting button.
void TypeAndAccept(QFileDialog* panel, const QString& typed)
{
    auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(typed);
    PressAccept(panel);
}

class FilePanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        for (const char* sub : {"start", "other", "pick"})
            ASSERT_TRUE(QDir(m_root.path()).mkpath(QString::fromLatin1(sub)));
        for (const char* name : {"start/a.pdf", "start/b.pdf", "start/c.pdf", "other/x.pdf"}) {
            QFile file(Path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        SetLastOpenSaveDirPath(Path("start"));
        ASSERT_EQ(GetLastOpenSaveDirPath(), Path("start"));
    }

    QString Path(const char* relative) const { return m_root.path() + QLatin1Char('/') + relative; }

    QTemporaryDir m_root;
};

const QString kFilter = QStringLiteral("PDF Files (*.pdf);;All Files (*)");

TEST_F(FilePanels, CancellingAnyPanelGivesNothingAndRemembersNothing)
{
    KitTest::ScopedScale scale(1.0);
    {
        PanelAnswer answer(Cancel);
        EXPECT_TRUE(FileDialog::GetSaveAsDialog(nullptr, "new.pdf", kFilter).isNull());
        EXPECT_EQ(answer.Seen().folder, Path("start"));
    }
    {
        PanelAnswer answer(Cancel);
        EXPECT_TRUE(FileDialog::GetOpenFileDialog(nullptr, kFilter).isNull());
        EXPECT_EQ(answer.Seen().folder, Path("start"));
    }
    {
        PanelAnswer answer(Cancel);
        EXPECT_TRUE(FileDialog::GetOpenFilesDialog(nullptr, kFilter).isEmpty());
        EXPECT_EQ(answer.Seen().folder, Path("start"));
        EXPECT_EQ(answer.Seen().mode, QFileDialog::ExistingFiles);
    }
    {
        PanelAnswer answer(Cancel);
        EXPECT_TRUE(FileDialog::GetDirectoryDialog(nullptr).isNull());
        EXPECT_EQ(answer.Seen().folder, Path("start"));
        EXPECT_TRUE(answer.Seen().dirsOnly);
    }
    // An explicit start folder is used as given and is not remembered.
    {
        PanelAnswer answer(Cancel);
        EXPECT_TRUE(FileDialog::GetOpenFileDialog(nullptr, kFilter, nullptr, Path("other")).isNull());
        EXPECT_EQ(answer.Seen().folder, Path("other"));
    }
    PanelAnswer answer(Cancel);
    FileDialog::GetOpenFileDialog(nullptr, kFilter);
    EXPECT_EQ(answer.Seen().folder, Path("start"));
}

TEST_F(FilePanels, ProposedNameIsJoinedToTheStartFolderUnlessAbsolute)
{
    KitTest::ScopedScale scale(1.0);
    struct Case {
        QString proposed;
        QString startDir;
        QString expected;
    };
    const Case cases[] = {
        {"report.pdf", QString(), Path("start/report.pdf")},
        {"report.pdf", Path("other"), Path("other/report.pdf")},
        {Path("other/elsewhere.pdf"), QString(), Path("other/elsewhere.pdf")},
        {Path("pick/there.pdf"), Path("other"), Path("pick/there.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        PanelAnswer answer(Cancel);
        FileDialog::GetSaveAsDialog(nullptr, c.proposed, kFilter, nullptr, c.startDir);
        ASSERT_TRUE(answer.Seen().found);
        ASSERT_EQ(answer.Seen().selection.size(), 1);
        EXPECT_EQ(answer.Seen().selection.first(), c.expected);
    }
}

TEST_F(FilePanels, EveryPickMovesTheRememberedFolder)
{
    KitTest::ScopedScale scale(1.0);
    QString filter;
    {
        PanelAnswer answer([&](QFileDialog* p) { TypeAndAccept(p, Path("other/saved.pdf")); });
        EXPECT_EQ(FileDialog::GetSaveAsDialog(nullptr, "new.pdf", kFilter, &filter), Path("other/saved.pdf"));
        EXPECT_EQ(filter, "PDF Files (*.pdf)");
    }
    // After the save, a panel of any kind starts in the saved file's folder.
    {
        PanelAnswer answer(Cancel);
        FileDialog::GetDirectoryDialog(nullptr);
        EXPECT_EQ(answer.Seen().folder, Path("other"));
    }
    {
        PanelAnswer answer([&](QFileDialog* p) { TypeAndAccept(p, Path("start/b.pdf")); });
        EXPECT_EQ(FileDialog::GetOpenFileDialog(nullptr, kFilter), QDir::toNativeSeparators(Path("start/b.pdf")));
        EXPECT_EQ(answer.Seen().folder, Path("other"));
    }
    {
        PanelAnswer answer(Cancel);
        FileDialog::GetSaveAsDialog(nullptr, "n.pdf", kFilter);
        EXPECT_EQ(answer.Seen().folder, Path("start"));
    }
    // A picked folder is remembered itself, not its parent.
    {
        PanelAnswer answer([&](QFileDialog* p) { TypeAndAccept(p, Path("pick")); });
        EXPECT_EQ(FileDialog::GetDirectoryDialog(nullptr), QDir::toNativeSeparators(Path("pick")));
    }
    PanelAnswer answer(Cancel);
    FileDialog::GetOpenFilesDialog(nullptr, kFilter);
    EXPECT_EQ(answer.Seen().folder, Path("pick"));
}

TEST_F(FilePanels, SeveralFilesComeBackInThePanelsOrder)
{
    KitTest::ScopedScale scale(1.0);
    QStringList atAccept;
    PanelAnswer answer([&](QFileDialog* p) {
        auto* field = p->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        p->setDirectory(Path("other"));
        field->setText(QStringLiteral("\"%1\" \"%2\" \"%3\"").arg(Path("start/c.pdf"), Path("start/a.pdf"), Path("start/b.pdf")));
        atAccept = p->selectedFiles();
        PressAccept(p);
    });
    const QStringList picked = FileDialog::GetOpenFilesDialog(nullptr, kFilter);
    ASSERT_EQ(atAccept.size(), 3);
    QStringList expected;
    for (const QString& path : atAccept)
        expected << QDir::toNativeSeparators(path);
    EXPECT_EQ(picked, expected);
    EXPECT_EQ(picked.first(), Path("start/c.pdf"));
    EXPECT_EQ(GetLastOpenSaveDirPath(), Path("start"));
}

TEST_F(FilePanels, ReplaceQuestionOnlyWithoutTheFlag)
{
    KitTest::ScopedScale scale(1.0);
    for (bool dontConfirm : {false, true}) {
        SCOPED_TRACE(dontConfirm);
        QString question;
        PanelAnswer answer([&](QFileDialog* p) {
            // The panel's replace question is a nested modal box; a second
            // timer answers it with Yes.
            ModalAnswer replace([&](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    question = box->text();
                    box->button(QMessageBox::Yes)->click();
                }
            });
            TypeAndAccept(p, Path("other/x.pdf"));
            if (question.isEmpty() && p->isVisible())
                p->reject();
        });
        EXPECT_EQ(FileDialog::GetSaveAsDialog(nullptr, "x.pdf", kFilter, nullptr, Path("other"), dontConfirm),
                  Path("other/x.pdf"));
        EXPECT_EQ(answer.Seen().confirmOverwrite, !dontConfirm);
        EXPECT_EQ(question.isEmpty(), dontConfirm) << question.toStdString();
        if (!dontConfirm) {
            EXPECT_TRUE(question.contains("x.pdf"));
        }
    }
}

TEST(AppStoreSaveAsDialog, SaveFollowsBothFieldsAndTheChooserKeepsTheFolderOnCancel)
{
    KitTest::ScopedScale scale(1.0);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath("target"));
    SetLastOpenSaveDirPath(root.path());

    AppStoreSaveAsDialog dialog;
    EXPECT_EQ(dialog.objectName(), "AppStoreSaveAsDialog");
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    EXPECT_EQ(dialog.size(), QSize(406, 121));
    auto* name = dialog.findChild<QLineEdit*>("lineEdit");
    auto* where = dialog.findChild<QLineEdit*>("lineEdit_2");
    auto* chooser = dialog.findChild<QToolButton*>("openFolderToolButton");
    auto* save = dialog.findChild<QPushButton*>("savePushButton");
    auto* cancel = dialog.findChild<QPushButton*>("cancelPushButton");
    ASSERT_TRUE(name && where && chooser && save && cancel);
    EXPECT_TRUE(where->isReadOnly());
    EXPECT_FALSE(save->isEnabled());

    dialog.show();
    QTest::keyClicks(name, "out.pdf");
    EXPECT_FALSE(save->isEnabled()); // no folder yet
    {
        PanelAnswer answer([&](QFileDialog* p) { TypeAndAccept(p, root.path() + "/target"); });
        chooser->click();
        EXPECT_EQ(answer.Seen().folder, root.path());
    }
    EXPECT_EQ(dialog.GetSaveDir(), root.path() + "/target");
    EXPECT_TRUE(save->isEnabled());
    {
        PanelAnswer answer(Cancel);
        chooser->click();
        EXPECT_TRUE(answer.Seen().found);
        EXPECT_EQ(answer.Seen().folder, root.path() + "/target"); // the pick was remembered
    }
    EXPECT_EQ(dialog.GetSaveDir(), root.path() + "/target");
    name->clear();
    EXPECT_FALSE(save->isEnabled());
    dialog.setSave("again.pdf");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(dialog.GetSaveName(), "again.pdf");
    for (double factor : {1.0, 1.5}) {
        KitTest::ScopedScale scale(factor);
        const QImage grab = GrabAndKeep(&dialog, QStringLiteral("AppStoreSaveAsDialog@%1").arg(factor));
        EXPECT_EQ(grab.size(), QSize(406, 121));
        EXPECT_FALSE(IsOneFlatColour(grab));
    }
    save->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
