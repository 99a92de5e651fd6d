// The attachments panel over a byte-written document with embedded files of
// 0 to 1,500,000 bytes: rows and size texts, sorting, exports compared byte
// for byte with qpdf --show-attachment, exports that fail leaving the old
// file as it was, and double clicks that write a private copy and open it
// (the desktop recorded, a PDF's tab requested) after the question the
// file's content calls for.
#include "kwb/Child.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"
#include "kwb/Widgets/KitScale.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/PreviewPanel/AttachmentsWidget.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/Util/Model/PdfTargets.h"
#include "KWB/Widgets/TableWidget.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace KWBTest {
namespace {

struct Embedded {
    std::string key;  // the name-tree key and file name, as PDF string syntax
    QString name;     // as the panel shows it
    std::string data;
    const char* date;
};

std::string Bytes(std::size_t size, unsigned seed)
{
    std::string data(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = char(x >> 16);
    }
    return data;
}

std::vector<Embedded> Attachments()
{
    return {
        {"(../../x)", QStringLiteral("../../x"), "escape attempt", "D:20200101000000"},
        {"(a/b)", QStringLiteral("a/b"), "slash", "D:20200102000000"},
        {"(big.bin)", QStringLiteral("big.bin"), Bytes(1500000, 1), "D:20230101120000"},
        {"(empty.txt)", QStringLiteral("empty.txt"), std::string(), "D:20190101000000"},
        {"(inner.pdf)", QStringLiteral("inner.pdf"), "%PDF-1.4\n% an embedded PDF\n", "D:20210101000000"},
        {"(k1023.bin)", QStringLiteral("k1023.bin"), Bytes(1023, 2), "D:20220101000000"},
        {"(k1024.bin)", QStringLiteral("k1024.bin"), Bytes(1024, 3), "D:20220601000000"},
        {"(report.doc)", QStringLiteral("report.doc"), Bytes(1536, 4), "D:20240101000000"},
        {"<FEFF007200E900730075006D00E9002E007400780074>", QStringLiteral("r\u00e9sum\u00e9.txt"), "accents",
         "D:20240601000000"},
    };
}

QString AttachmentsPdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("attachments.pdf"));
    if (QFileInfo::exists(path))
        return path;
    const std::vector<Embedded> files = Attachments();
    std::vector<std::string> extra;
    std::string names;
    const int first = 4; // one page: object 3
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int spec = first + int(2 * i), stream = spec + 1;
        extra.push_back("<< /Type /Filespec /F " + files[i].key + " /UF " + files[i].key + " /EF << /F " +
                        std::to_string(stream) + " 0 R >> >>");
        extra.push_back("<< /Type /EmbeddedFile /Length " + std::to_string(files[i].data.size()) + " /Params << /Size " +
                        std::to_string(files[i].data.size()) + " /ModDate (" + files[i].date + ") >> >>\nstream\n" +
                        files[i].data + "\nendstream");
        names += files[i].key + " " + std::to_string(spec) + " 0 R ";
    }
    return WriteFixture(QStringLiteral("attachments.pdf"),
                        PagesPdf(1, extra, "/Names << /EmbeddedFiles << /Names [" + names + "] >> >>"));
}

// Clicks Yes in the replace question of Qt's file dialog when one comes up
// within a minute (the question comes inside the dialog's accept).
void AnswerReplaceQuestion(int tries)
{
    QTimer::singleShot(20, [tries] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (message && message->button(QMessageBox::Yes))
            message->button(QMessageBox::Yes)->click();
        else if (tries < 3000)
            AnswerReplaceQuestion(tries + 1);
    });
}

QByteArray QpdfAttachment(const QString& pdf, const QString& key)
{
    QByteArray out;
    if (!RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-attachment=") + key, pdf}, &out))
        return QByteArray("<qpdf failed>");
    return out;
}

class AttachmentsPanelTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (!HasProgram("qpdf"))
            GTEST_SKIP() << "qpdf missing";
        m_modes = std::make_unique<KWB::ModeManager>();
        KWB::ActionManager::GetInstance(m_modes.get());
        m_document = std::make_unique<OpenedDocument>(m_dir, AttachmentsPdf());
        ASSERT_TRUE(m_document->Ok());
        m_panel = std::make_unique<KWB::AttachmentsWidget>(m_modes.get());
        m_panel->resize(500, 400);
        m_panel->show();
        m_panel->SetDoc(m_document->Pdf());
    }
    void TearDown() override
    {
        m_panel.reset();
        m_document.reset();
        KWB::ActionManager::Destroy();
        QApplication::processEvents();
    }
    int RowOf(const QString& name) const
    {
        KWB::TableWidget* table = m_panel->GetTable();
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() == name)
                return row;
        return -1;
    }
    void Select(const QString& name)
    {
        const int row = RowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        m_panel->GetTable()->setCurrentCell(row, 0);
    }
    // Exports the current row to `path` through the action; the file
    // dialog is answered with `path` (a replace question with Yes), a second
    // file dialog is cancelled.
    QStringList ExportThroughDialog(const QString& path)
    {
        Boxes boxes;
        int files = 0;
        boxes.SetPolicy([&](QWidget* box) {
            if (qobject_cast<QFileDialog*>(box)) {
                if (++files == 1) {
                    // The dialog's own replace question comes up inside the
                    // accept: a timer of its own answers it.
                    AnswerReplaceQuestion(0);
                    Boxes::TypeFileAndAccept(box, path);
                    return true;
                }
                return false;
            }
            if (auto* message = qobject_cast<QMessageBox*>(box)) {
                if (QAbstractButton* yes = message->button(QMessageBox::Yes)) {
                    yes->click();
                    return true;
                }
            }
            return false;
        });
        m_panel->GetExportAction()->trigger();
        return boxes.Seen();
    }

    KWB::KitTest::ScopedScale m_scale{1.0};
    QTemporaryDir m_dir;
    std::unique_ptr<KWB::ModeManager> m_modes;
    std::unique_ptr<OpenedDocument> m_document;
    std::unique_ptr<KWB::AttachmentsWidget> m_panel;
};

// Names of attachments that try to pick a folder or a hidden name: Export
// proposes only the plain name, in the folder the user last chose, and that
// folder stays the remembered one for the next file panel.
class AttachmentsExportNames : public DocumentTest {};

TEST_F(AttachmentsExportNames, OnlyPlainNamesAreProposedInTheUsersFolder)
{
    if (!HasProgram("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string longName = std::string(396, 'n') + ".pdf"; // 400 bytes
    const struct {
        std::string key; // as PDF string syntax
        QString proposed;
    } cases[] = {
        {"(a/b.pdf)", QStringLiteral("b.pdf")},
        {"(../../x.desktop)", QStringLiteral("x.desktop")},
        {"(/etc/x)", QStringLiteral("x")},
        {"(.bashrc)", QStringLiteral("bashrc")},
        {"(" + longName + ")", QString::fromStdString(std::string(251, 'n') + ".pdf")},
        {"()", QStringLiteral("attachment")},
        {"(ctl\\n\\r\\tx.txt)", QStringLiteral("ctlx.txt")},
        {"(" + QDir::homePath().toStdString() + "/.config/autostart/evil.desktop)", QStringLiteral("evil.desktop")},
    };
    std::vector<std::string> extra;
    std::string names;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int spec = 4 + int(2 * i);
        // Name-tree keys are unique and sorted; the file name is the case's.
        const std::string key = "(k" + std::to_string(10 + i) + ")";
        extra.push_back("<< /Type /Filespec /F " + cases[i].key + " /UF " + cases[i].key + " /EF << /F " +
                        std::to_string(spec + 1) + " 0 R >> >>");
        extra.push_back("<< /Type /EmbeddedFile /Length 5 >>\nstream\nbytes\nendstream");
        names += key + " " + std::to_string(spec) + " 0 R ";
    }
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("names.pdf"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PagesPdf(1, extra, "/Names << /EmbeddedFiles << /Names [" + names + "] >> >>"));
    }
    KWB::ModeManager modes;
    KWB::ActionManager::GetInstance(&modes);
    {
        OpenedDocument document(dir, pdf);
        ASSERT_TRUE(document.Ok());
        KWB::AttachmentsWidget panel(&modes);
        panel.show();
        panel.SetDoc(document.Pdf());
        ASSERT_EQ(panel.GetTable()->rowCount(), int(std::size(cases)));
        const QString chosen = QDir(dir.path()).filePath(QStringLiteral("exports"));
        ASSERT_TRUE(QDir().mkpath(chosen));
        KWB::SetLastOpenSaveDirPath(chosen);
        for (int row = 0; row < panel.GetTable()->rowCount(); ++row) {
            const QString shown = panel.GetTable()->item(row, 0)->text();
            SCOPED_TRACE(shown.toStdString());
            QString expected;
            for (const auto& c : cases)
                if (KWB::Util::PlainFileName(shown) == c.proposed)
                    expected = c.proposed;
            ASSERT_FALSE(expected.isEmpty()) << "no case proposes " << KWB::Util::PlainFileName(shown).toStdString();
            panel.GetTable()->setCurrentCell(row, 0);
            QString folder, name;
            Boxes boxes;
            bool accepted = false;
            boxes.SetPolicy([&](QWidget* box) {
                auto* panel = qobject_cast<QFileDialog*>(box);
                if (!panel || accepted)
                    return false;
                accepted = true;
                folder = panel->directory().absolutePath();
                if (auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name = field->text();
                // The user takes the proposal as it stands.
                Boxes::TypeFileAndAccept(box, name);
                return true;
            });
            panel.GetExportAction()->trigger();
            ASSERT_TRUE(accepted);
            EXPECT_EQ(QDir(folder).canonicalPath(), QDir(chosen).canonicalPath());
            EXPECT_EQ(name, expected);
            EXPECT_LE(name.toUtf8().size(), 255);
            EXPECT_TRUE(QFileInfo(QDir(chosen).filePath(expected)).isFile())
                << QDir(chosen).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString() << " | "
                << boxes.Seen().join(QLatin1Char(' ')).toStdString();
            // The next panel, a conversion's among them, opens where the user was.
            EXPECT_EQ(QDir(KWB::GetLastOpenSaveDirPath()).canonicalPath(), QDir(chosen).canonicalPath());
        }
        EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.config/autostart/evil.desktop")));
        EXPECT_EQ(QDir(chosen).entryList(QDir::Files | QDir::Hidden).size(), int(std::size(cases)));
    }
    KWB::ActionManager::Destroy();
    QApplication::processEvents();
}

TEST_F(AttachmentsPanelTest, RowsShowNamesSizesAndDatesAndSortByCountAndTime)
{
    KWB::TableWidget* table = m_panel->GetTable();
    ASSERT_EQ(table->rowCount(), int(Attachments().size()));
    const struct {
        const char* name;
        const char* size;
    } rows[] = {{"empty.txt", "0 B"}, {"k1023.bin", "1023 B"}, {"k1024.bin", "1 KB"}, {"report.doc", "1.5 KB"},
                {"big.bin", "1.43 MB"}};
    for (const auto& row : rows) {
        const int r = RowOf(QString::fromLatin1(row.name));
        ASSERT_GE(r, 0) << row.name;
        EXPECT_EQ(table->item(r, 3)->text(), QString::fromLatin1(row.size)) << row.name;
    }
    EXPECT_GE(RowOf(QStringLiteral("r\u00e9sum\u00e9.txt")), 0) << "accented names";
    EXPECT_EQ(KWB::AttachmentTableSizeItem::SizeText(5000000), QStringLiteral("4.76 MB"));
    EXPECT_EQ(KWB::AttachmentTableSizeItem::SizeText(5LL << 30), QStringLiteral("5 GB")) << "64-bit counts";

    table->sortItems(3, Qt::AscendingOrder);
    for (int r = 1; r < table->rowCount(); ++r)
        EXPECT_LE(static_cast<KWB::AttachmentTableSizeItem*>(table->item(r - 1, 3))->SizeInBytes(),
                  static_cast<KWB::AttachmentTableSizeItem*>(table->item(r, 3))->SizeInBytes());
    table->sortItems(2, Qt::AscendingOrder);
    for (int r = 1; r < table->rowCount(); ++r)
        EXPECT_LE(static_cast<KWB::AttachmentTableTimeItem*>(table->item(r - 1, 2))->LastTimeModified(),
                  static_cast<KWB::AttachmentTableTimeItem*>(table->item(r, 2))->LastTimeModified());
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("empty.txt")) << "the oldest";
    KWB::DialogTest::GrabAndKeep(m_panel.get(), QStringLiteral("attachments-panel"));
}

TEST_F(AttachmentsPanelTest, ExportsEqualQpdfsAttachmentsAndReplaceAnExistingFile)
{
    const QString source = m_document->Path();
    for (const char* name : {"big.bin", "empty.txt", "report.doc", "k1023.bin"}) {
        SCOPED_TRACE(name);
        Select(QString::fromLatin1(name));
        const QString target = m_dir.filePath(QStringLiteral("out-") + QString::fromLatin1(name));
        ExportThroughDialog(target);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QpdfAttachment(source, QString::fromLatin1(name)));
    }
    // Over an existing file: replaced.
    const QString existing = m_dir.filePath(QStringLiteral("existing.bin"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }
    Select(QStringLiteral("k1024.bin"));
    ExportThroughDialog(existing);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QpdfAttachment(source, QStringLiteral("k1024.bin")));
    // No staging folder is left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(
                  QString::fromLatin1(KWB::StagedOutput::StagingPrefix())),
              QStringList());
}

TEST_F(AttachmentsPanelTest, FailedExportsShowTheErrorAndKeepTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString folder = m_dir.filePath(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/keep.bin");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0555), 0);
    Select(QStringLiteral("big.bin"));
    const QStringList seen = ExportThroughDialog(target);
    ::chmod(folder.toLocal8Bit().constData(), 0755);
    ASSERT_GE(seen.size(), 2);
    EXPECT_TRUE(seen.join(QLatin1Char('|')).contains(QStringLiteral("\n\nCannot access file: ") + target))
        << seen.join(QLatin1Char('|')).toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("precious"));
}

// The same failure where nobody can write, root included: the folder named
// in the target is a file. The error is shown and that file stays as it was.
TEST_F(AttachmentsPanelTest, AnExportIntoAFileInPlaceOfAFolderShowsTheErrorAndKeepsTheFile)
{
    const QString notAFolder = m_dir.filePath(QStringLiteral("plain.txt"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString target = notAFolder + QStringLiteral("/keep.bin");
    Select(QStringLiteral("big.bin"));
    const QStringList seen = ExportThroughDialog(target);
    ASSERT_GE(seen.size(), 2) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.join(QLatin1Char('|')).contains(QStringLiteral("\n\nCannot access file: ") + target))
        << seen.join(QLatin1Char('|')).toStdString();
    // The reason, naming the file in the folder's place, comes first.
    EXPECT_TRUE(seen.join(QLatin1Char('|')).contains(QStringLiteral("error: \"") + notAFolder +
                                                      QStringLiteral("\" is not a folder.")))
        << seen.join(QLatin1Char('|')).toStdString();
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("precious"));
    // Nothing else appeared beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(
                  QString::fromLatin1(KWB::StagedOutput::StagingPrefix())),
              QStringList());
    // And the export itself, called directly, refuses with an error.
    KWB::Error error;
    EXPECT_FALSE(m_panel->ExportTo(QStringLiteral("big.bin"), target, &error));
    EXPECT_FALSE(error.IsEmpty());
}

// The panel over the document ARGS[0] exports "big.bin" to ARGS[1] under a
// file-size limit that stops the write half way. Exit 0: the export failed
// with an error; 1: it said it succeeded; 2: it failed without an error;
// 3 and up: the set-up failed.
KWB_TEST_CHILD(AttachmentExportUnderSizeLimit)
{
    EngineScope::Start();
    int code = 3;
    {
        KWB::ModeManager modes;
        KWB::ActionManager::GetInstance(&modes);
        QTemporaryDir dir;
        OpenedDocument document(dir, args.value(0));
        if (dir.isValid() && document.Ok()) {
            KWB::AttachmentsWidget panel(&modes);
            panel.resize(500, 400);
            panel.show();
            panel.SetDoc(document.Pdf());
            QApplication::processEvents();
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit small{};
            code = 4;
            if (::getrlimit(RLIMIT_FSIZE, &small) == 0) {
                small.rlim_cur = 100000;
                if (::setrlimit(RLIMIT_FSIZE, &small) == 0) {
                    KWB::Error error;
                    const bool ok = panel.ExportTo(QStringLiteral("big.bin"), args.value(1), &error);
                    code = ok ? 1 : (error.IsEmpty() ? 2 : 0);
                }
            }
        }
        KWB::ActionManager::Destroy();
    }
    EngineScope::Stop();
    return code;
}

TEST_F(AttachmentsPanelTest, AnExportCutShortKeepsTheOldFile)
{
    // A write cut short: the file-size limit stops the export half way.
    const QString second = m_dir.filePath(QStringLiteral("keep2.bin"));
    {
        QFile old(second);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("precious too");
    }
    // In a child process of its own, so that the limit touches nothing else
    // of the test program; the child reports what the export answered.
    const ChildResult result = RunChild("AttachmentExportUnderSizeLimit", {m_document->Path(), second});
    ASSERT_TRUE(result.finished) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << "1: the export said it succeeded; 2: it failed without an error; 3, 4: no export"
                                  << result.standardError.constData();
    QFile old(second);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("precious too"));
}

TEST_F(AttachmentsPanelTest, DoubleClickWritesAPrivateCopyOfItsOwnNamingAndAsksForTypesOtherThanPdf)
{
    UrlRecorder urls({QStringLiteral("file")});
    QVector<KWB::FilePathsAndSourceName> tabs;
    QObject::connect(m_panel.get(), &KWB::AttachmentsWidget::OpenFilesRequest,
                     [&](const KWB::FilePathsAndSourceNames& requests) { tabs += requests; });
    const QString privateFolder = QDir(KWB::GetTempDirPath()).canonicalPath();
    const struct {
        const char* name;
        int answer; // 0: no question expected
        bool desktop;
        bool tab;
    } rows[] = {{"report.doc", KWB::KWBYes, true, false},
                {"report.doc", KWB::KWBNo, false, false},
                {"../../x", KWB::KWBYes, true, false},
                {"a/b", KWB::KWBYes, true, false},
                {"inner.pdf", 0, false, true}};
    QStringList copies;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        urls.urls.clear();
        tabs.clear();
        const QStringList before = QDir(privateFolder).entryList(QDir::Files);
        Boxes boxes;
        boxes.SetPolicy([&](QWidget* box) {
            Boxes::Answer(box, row.answer);
            return true;
        });
        Select(QString::fromLatin1(row.name));
        m_panel->OpenFileInProgram();
        EXPECT_EQ(boxes.Count(QStringLiteral("question:")), row.answer ? 1 : 0);
        if (row.answer) {
            EXPECT_TRUE(boxes.Seen().join(QLatin1Char(' ')).contains(QString::fromLatin1(row.name)));
        }
        ASSERT_EQ(urls.urls.size(), row.desktop ? 1 : 0);
        ASSERT_EQ(tabs.size(), row.tab ? 1 : 0);
        if (!row.desktop && !row.tab) {
            EXPECT_EQ(QDir(privateFolder).entryList(QDir::Files), before) << "a refused copy stays";
            continue;
        }
        const QString copy = row.desktop ? urls.urls.first().toLocalFile() : tabs.first().filePath;
        // A name of the system's own in the private folder: nothing of the
        // attachment's name, and the extension of what the bytes are.
        EXPECT_EQ(QFileInfo(copy).dir().canonicalPath(), privateFolder);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^kwb[0-9A-Fa-f]{8}_[a-z]+[0-9A-Fa-f]{8}\\.(pdf|bin)$"))
                        .match(QFileInfo(copy).fileName())
                        .hasMatch())
            << QFileInfo(copy).fileName().toStdString();
        EXPECT_EQ(QFileInfo(copy).suffix(), QLatin1String(row.tab ? "pdf" : "bin"));
        struct stat info {};
        ASSERT_EQ(::stat(copy.toLocal8Bit().constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        if (row.desktop)
            copies << copy;
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(privateFolder).filePath(QStringLiteral("../../x"))));
    // The copies handed to the desktop go with the document.
    m_panel->SetDoc(nullptr);
    m_document->Close();
    for (const QString& copy : copies)
        EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
