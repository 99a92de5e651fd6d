// The roads by which the main window writes a user's PDF (Save, Save As,
// closing with "Yes"), driven offscreen with their dialogs answered, against
// what can go wrong on the way: a target that is another open tab's file, a
// disk that fills up (a file size limit, SIGXFSZ ignored, so that writes
// fail with EFBIG as they fail with ENOSPC), a folder that takes no file.
// The files are judged by qpdf, pdfinfo and their bytes.
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/Shell/ShellFixtures.h"

#include "KWB/OnWholePageEditing/RotatePagesDialog.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/SpinBox.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::KWBNo;
using KWB::KWBYes;

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Rotation(const QString& path, int page)
{
    PdfInfoPage info;
    return PdfInfo(path, page, info) ? info.rotation : -1;
}

// Writes beyond `bytes` fail (EFBIG, SIGXFSZ ignored) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = SIG_DFL;
};

class SaveRoads : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (!HasProgram("qpdf") || !HasProgram("pdfinfo"))
            GTEST_SKIP() << "qpdf or pdfinfo missing";
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // Whatever is still modified closes without saving.
        m_boxes.SetPolicy([](QWidget* box) {
            Boxes::Answer(box, KWBNo);
            return qobject_cast<KWB::QuestionMessageDialog*>(box) != nullptr;
        });
        while (Tabs()->count() > 0)
            Tabs()->CloseTab(0);
        MainWindowTest::TearDown();
    }
    // A copy of a fixture of `pages` pages under `name`, the user's own.
    QString Copy(const QString& name, int pages)
    {
        const QString path = m_dir.filePath(name);
        const QString fixture = SeveralPagesPdf(pages);
        if (fixture.isEmpty() || !QFile::copy(fixture, path))
            return QString();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    int TabOf(const QString& path) const
    {
        for (int i = 0; i < Tabs()->count(); ++i)
            if (Tabs()->GetDocView(i) && Tabs()->GetDocView(i)->GetDoc()->GetFilePath() == path)
                return i;
        return -1;
    }
    // Page 1 of the current tab turned by 90 degrees through Edit > Pages.
    void RotateFirstPage()
    {
        m_boxes.SetPolicy(nullptr);
        KWB::DialogTest::ModalAnswer answer([](QWidget* w) {
            auto* dialog = qobject_cast<KWB::RotatePagesDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->GetLastPageSpinBox()->setValue(1);
            dialog->GetFirstPageSpinBox()->setValue(1);
            dialog->GetRotateButton()->click();
        });
        // The boxes answer nothing meanwhile.
        m_boxes.SetPolicy([](QWidget*) { return true; });
        A(51)->trigger();
        EXPECT_TRUE(answer.Answered());
        m_boxes.SetPolicy(nullptr);
    }
    // The save panel answered with `paths` in turn (then cancelled); the
    // panel's own "already exists" question answered Yes, and questions of
    // ours answered `question`.
    void AnswerPanels(const QStringList& paths, int question = KWBYes)
    {
        m_panels = 0;
        m_boxes.SetPolicy([this, paths, question](QWidget* box) {
            if (qobject_cast<KWB::QuestionMessageDialog*>(box)) {
                Boxes::Answer(box, question);
                return true;
            }
            if (!qobject_cast<QFileDialog*>(box) || m_panels >= paths.size())
                return false;
            // The panel asks from within its own accept: answered from a
            // timer of its own.
            for (int ms : {50, 150, 400, 1000})
                QTimer::singleShot(ms, [] {
                    if (auto* exists = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        if (QAbstractButton* yes = exists->button(QMessageBox::Yes))
                            yes->click();
                });
            Boxes::TypeFileAndAccept(box, paths[m_panels++]);
            return true;
        });
    }

    QTemporaryDir m_dir;
    Boxes m_boxes;
    int m_panels = 0;
};

// Save As onto the file of a document open in another tab is refused, under
// every spelling of that file; before, the file was replaced and the other
// tab's next Save wrote its document back over it (and this tab's Save over
// that one): whichever tab saved last, the other's work was gone.
TEST_F(SaveRoads, SaveAsNeverTakesTheFileOfAnotherOpenTab)
{
    const QString a = Copy(QStringLiteral("a.pdf"), 3), b = Copy(QStringLiteral("b.pdf"), 5);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    const QString link = m_dir.filePath(QStringLiteral("link-to-b.pdf"));
    const QString hard = m_dir.filePath(QStringLiteral("hard-link-to-b.pdf"));
    ASSERT_TRUE(QFile::link(b, link));
    ASSERT_EQ(::link(QFile::encodeName(b).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(Open(QStringList{a, b}));
    ASSERT_EQ(Tabs()->count(), 2);
    const QByteArray bBefore = Bytes(b);

    struct Target {
        const char* what;
        QString path;
    };
    const QList<Target> targets = {
        {"its path", b},
        {"another spelling", m_dir.path() + QStringLiteral("/./sub/../b.pdf")},
        {"a link to it", link},
        {"a hard link", hard},
    };
    QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
    for (const Target& target : targets) {
        SCOPED_TRACE(target.what);
        m_boxes.Clear();
        Tabs()->setCurrentIndex(TabOf(a));
        AnswerPanels({target.path});
        EXPECT_FALSE(Tabs()->SaveCreatedPDFDocumentAs(TabOf(a)));
        EXPECT_EQ(m_panels, 1);
        ASSERT_EQ(m_boxes.Count(QStringLiteral("error: ")), 1) << m_boxes.Seen().join('|').toStdString();
        EXPECT_TRUE(m_boxes.Seen()
                        .filter(QStringLiteral("error: "))
                        .first()
                        .contains(QStringLiteral("The file is open in another tab")));
        EXPECT_EQ(Bytes(b), bBefore);
        EXPECT_EQ(Tabs()->GetDocView(TabOf(a))->GetDoc()->GetFilePath(), a);
    }

    // The other tab's own Save still writes its own file; this tab saves
    // under a name of its own.
    Tabs()->setCurrentIndex(TabOf(b));
    RotateFirstPage();
    A(1)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(PdfInfoPageCount(b), 5);
    EXPECT_EQ(Rotation(b, 1), 90);
    const QString c = m_dir.filePath(QStringLiteral("c.pdf"));
    Tabs()->setCurrentIndex(TabOf(a));
    AnswerPanels({c});
    EXPECT_TRUE(Tabs()->SaveCreatedPDFDocumentAs(TabOf(a)));
    EXPECT_EQ(PdfInfoPageCount(c), 3);
    EXPECT_EQ(PdfInfoPageCount(b), 5);
    EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), c}));
}

// Every road that writes the user's file, when the write fails (the disk
// fills up, or the folder takes no file): an error is shown, the file keeps
// its bytes, no partial file is left beside it, the document stays
// modified with its edit, and a later save that can write writes it.
TEST_F(SaveRoads, AFailedWriteLeavesTheFileAndKeepsTheEdit)
{
    enum Road { Save, SaveAs, CloseYes };
    struct Case {
        const char* what;
        Road road;
        bool full; // the disk fills up, or else the folder cannot be written
    };
    const Case cases[] = {
        {"Save, disk full", Save, true},
        {"Save As, disk full", SaveAs, true},
        {"Save As, folder not writable", SaveAs, false},
        {"close, Yes, disk full", CloseYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Copy(QStringLiteral("doc-%1.pdf").arg(int(&c - cases)), 4);
        ASSERT_FALSE(path.isEmpty());
        const QByteArray before = Bytes(path);
        ASSERT_TRUE(Open(path));
        const int tab = TabOf(path);
        ASSERT_GE(tab, 0);
        Tabs()->setCurrentIndex(tab);
        RotateFirstPage();
        m_boxes.Clear();
        const QString target = c.road == SaveAs ? (c.full ? m_dir.filePath(QStringLiteral("new.pdf"))
                                                          : QStringLiteral("/proc/version/new.pdf"))
                                                : path;
        AnswerPanels({target});
        {
            std::unique_ptr<FileSizeLimit> limit(c.full ? new FileSizeLimit(rlim_t(before.size() + 64)) : nullptr);
            switch (c.road) {
            case Save:
                A(1)->trigger();
                break;
            case SaveAs:
                EXPECT_FALSE(Tabs()->SaveCreatedPDFDocumentAs(tab));
                break;
            case CloseYes:
                EXPECT_FALSE(Tabs()->CloseTab(tab));
                break;
            }
            QApplication::processEvents();
        }
        EXPECT_GE(m_boxes.Count(QStringLiteral("error: ")), 1) << m_boxes.Seen().join('|').toStdString();
        EXPECT_EQ(Bytes(path), before);
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("new.pdf"))));
        const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : left)
            EXPECT_TRUE(name.startsWith(QStringLiteral("doc-"))) << name.toStdString();
        ASSERT_EQ(TabOf(path), tab);
        KWB::MainDocView* view = Tabs()->GetDocView(tab);
        EXPECT_TRUE(view->IsDocumentModified());
        EXPECT_TRUE(A(1)->isEnabled());

        // Room again: Save writes the edit.
        m_boxes.SetPolicy(nullptr);
        A(1)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Rotation(path, 1), 90);
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}));
        EXPECT_FALSE(view->IsDocumentModified());
        EXPECT_TRUE(Tabs()->CloseTab(tab));
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
