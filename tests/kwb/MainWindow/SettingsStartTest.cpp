// The start of folivex over a user data directory whose settings files were
// written by the program and then damaged one at a time, as a new user's
// files get damaged (emptied, cut in half, overwritten with random bytes):
// the real main window comes up offscreen with its tool bars and footer,
// the damaged file is set aside as NAME.damaged, one message and one log
// line name it, and every other file's values are kept. A file that lacks
// keys keeps its defaults for them, says so in one log line and is written
// back whole. Opening and converting a long document writes a few lines to
// the log, not one a page.
#include "kwb/Conversion/ConversionAnswers.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/Wrappers/LogTail.h"

#include "dod/AllocationFailures.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// Poco's XML and Qt's DOM lose what they had built when one of their own
// allocations fails inside them: the leak checker does not count what a
// reading under an injected failure allocates.
#define SETTINGS_TEST_IGNORE_LIBRARY_LEAKS __lsan::ScopedDisabler lsanDisabler
#else
#define SETTINGS_TEST_IGNORE_LIBRARY_LEAKS
#endif

#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Model/MessagesLogger.h"
#include "KWB/Options/Model/CommonUIOptions.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Options/Model/SettingsFile.h"
#include "KWB/Options/StartSettings.h"
#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/Model/RecentFiles.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/FooterToolBar.h"
#include "KWB/Widgets/MainToolBar.h"
#include "pdfcreator/Initialize.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

namespace Corvanta {
namespace KWBTest {
namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// Every modal box while it lives, answered as a user does: an information
// box by its OK button (its text kept), anything else closed (its class
// kept).
class StartBoxes {
public:
    StartBoxes()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    QStringList infos;
    QStringList others;

private:
    void Poll()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (auto* info = qobject_cast<KWB::InfoMessageDialog*>(box)) {
            infos << info->GetMessageLabel()->text();
            info->GetOkButton()->click();
            return;
        }
        others << QString::fromLatin1(box->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
    }
    QTimer m_timer;
};

// The test process's log file. It stays where the run opened it, while these
// tests point the user data directory elsewhere: its path is taken once,
// before they do.
const QString& ProcessLogPath()
{
    static const QString path = KWB::MessagesLogger::GetLogFilePath();
    return path;
}

// What the test process's log gets from here on.
class ProcessLogTail : public KWBTest::LogTail {
public:
    ProcessLogTail() : LogTail(ProcessLogPath()) {}
};

// The values each file is written with, all away from the defaults, and
// whether the program holds them now.
struct FileCase {
    const char* name;
    std::function<void()> change;   // the singletons to the changed values
    std::function<void()> save;     // write the file as the program does
    std::function<bool()> changed;  // the singletons hold the changed values
    std::function<bool()> standard; // they hold the defaults for this file
};

class SettingsStart : public DocumentTest {
protected:
    static void SetUpTestSuite()
    {
        DocumentTest::SetUpTestSuite();
        s_gs = new QTemporaryDir;
        s_pcr = PCR::Initialize(L"", L"", (s_gs->path() + QStringLiteral("/")).toStdWString()).IsEmpty();
    }
    static void TearDownTestSuite()
    {
        PCR::UnInitialize();
        delete s_gs;
        s_gs = nullptr;
        DocumentTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ProcessLogPath(); // named while the run's own folder is in force
        ASSERT_TRUE(s_pcr);
        ASSERT_TRUE(m_user.isValid());
        m_oldUser = qgetenv("CORVANTA_USER_DATA_DIR");
        m_hadData = qEnvironmentVariableIsSet("CORVANTA_DATA_DIR");
        m_oldData = qgetenv("CORVANTA_DATA_DIR");
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(m_user.path()));
        qputenv("CORVANTA_DATA_DIR", QByteArray(CORVANTA_DATA_DIR));
        m_recent = QDir(m_user.path()).filePath(QStringLiteral("recent.pdf"));
        ASSERT_TRUE(Write(m_recent, "%PDF-1.4\n"));
        KWB::TakeDamagedSettingsFiles();
        m_scale.reset(new KWB::KitTest::ScopedScale(1.0));
    }
    void TearDown() override
    {
        StopWindow();
        ResetAll();
        KWB::TakeDamagedSettingsFiles();
        qputenv("CORVANTA_USER_DATA_DIR", m_oldUser);
        if (m_hadData)
            qputenv("CORVANTA_DATA_DIR", m_oldData);
        else
            qunsetenv("CORVANTA_DATA_DIR");
        m_scale.reset();
    }

    QString UserFile(const char* name) const { return QDir(m_user.path()).filePath(QString::fromLatin1(name)); }

    // The program's settings as a fresh start has them, before any file.
    static void ResetAll()
    {
        KWB::Options::Destroy();
        KWB::RecentFiles::Destroy();
        KWB::ConversionOptions::GetInstance()->Reset();
        KWB::PDFCreationOptions::GetInstance().Reset();
        KWB::PCROptions::GetInstance().Reset();
        KWB::VUDOptions::GetInstance()->GetOptions() = VUD::Options();
        KWB::CommonUIOptions::GetInstance()->Reset();
    }

    // The files of the program, each with values away from its defaults.
    std::vector<FileCase> Files() const
    {
        const QString recent = m_recent;
        return {
            {"Options.UI.xml",
             [recent] {
                 KWB::Options* o = KWB::Options::GetInstance();
                 o->SetBalloonsVisible(false);
                 o->SetMenuBarHeight(23);
                 o->SetCustomExcelPreviewVisible(true);
                 o->SetRecentFileList({recent});
             },
             [] { KWB::Options::GetInstance()->SaveDefault(); },
             [recent] {
                 const KWB::Options* o = KWB::Options::GetInstance();
                 return !o->GetBalloonsVisible() && o->GetMenuBarHeight() == 23 && o->GetCustomExcelPreviewVisible() &&
                        KWB::RecentFiles::Instance()->GetFiles() == QStringList{recent};
             },
             [] {
                 const KWB::Options* o = KWB::Options::GetInstance();
                 return o->GetBalloonsVisible() && o->GetMenuBarHeight() == 0 && !o->GetCustomExcelPreviewVisible() &&
                        KWB::RecentFiles::Instance()->GetFiles().isEmpty();
             }},
            {"Options.UI.Common.xml", [] { KWB::CommonUIOptions::GetInstance()->SetContentScaleFactor(1.5); },
             [] { KWB::CommonUIOptions::GetInstance()->SaveDefault(); },
             [] { return KWB::CommonUIOptions::GetInstance()->GetContentScaleFactor() == 1.5; },
             [] { return KWB::CommonUIOptions::GetInstance()->GetContentScaleFactor() == 0.0; }},
            {"Options.PDFConversion.xml",
             [] {
                 KWB::ConversionOptions::GetInstance()->SetMSWordFormat(KWB::MSWordFormatRTF);
                 KWB::ConversionOptions::GetInstance()->SetAutoCADScale(2.5);
             },
             [] { KWB::ConversionOptions::GetInstance()->SaveDefault(); },
             [] {
                 return KWB::ConversionOptions::GetInstance()->GetMSWordFormat() == KWB::MSWordFormatRTF &&
                        KWB::ConversionOptions::GetInstance()->GetAutoCADScale() == 2.5;
             },
             [] {
                 return KWB::ConversionOptions::GetInstance()->GetMSWordFormat() == KWB::MSWordFormat2007 &&
                        KWB::ConversionOptions::GetInstance()->GetAutoCADScale() == 1.0;
             }},
            {"Options.PDFCreation.xml",
             [] {
                 KWB::PDFCreationOptions::GetInstance().SetShowProgress(false);
                 KWB::PDFCreationOptions::GetInstance().SetReplaceExistingAction(
                     KWB::PDFCreationOptions::AlterFileName);
             },
             [] { KWB::PDFCreationOptions::GetInstance().SaveDefault(); },
             [] {
                 return !KWB::PDFCreationOptions::GetInstance().GetShowProgress() &&
                        KWB::PDFCreationOptions::GetInstance().GetReplaceExistingAction() ==
                            KWB::PDFCreationOptions::AlterFileName;
             },
             [] {
                 return KWB::PDFCreationOptions::GetInstance().GetShowProgress() &&
                        KWB::PDFCreationOptions::GetInstance().GetReplaceExistingAction() ==
                            KWB::PDFCreationOptions::AskForAction;
             }},
            {"Options.PCR.pcrt",
             [] {
                 KWB::PCROptions::GetInstance().GetPage().SetScale(42);
                 KWB::PCROptions::GetInstance().GetView().SetZoomPercentage(300);
             },
             [] { KWB::PCROptions::GetInstance().SaveDefault(); },
             [] {
                 return KWB::PCROptions::GetInstance().GetPage().GetScale() == 42 &&
                        KWB::PCROptions::GetInstance().GetView().GetZoomPercentage() == 300;
             },
             [] {
                 PCR::Options standard;
                 standard.Reset();
                 return KWB::PCROptions::GetInstance().GetPage().GetScale() == standard.GetPage().GetScale() &&
                        KWB::PCROptions::GetInstance().GetView().GetZoomPercentage() ==
                            standard.GetView().GetZoomPercentage();
             }},
            {"Options.VUD.vuzo", [] { KWB::VUDOptions::GetInstance()->GetOptions().SetOCRInputSPI(600u); },
             [] {
                 KWB::ErrorHandler handler;
                 EXPECT_TRUE(KWB::VUDOptions::GetInstance()->SaveDefault(handler));
             },
             [] { return KWB::VUDOptions::GetInstance()->GetOptions().GetOCRInputSPI() == 600u; },
             [] {
                 return KWB::VUDOptions::GetInstance()->GetOptions().GetOCRInputSPI() ==
                        VUD::Options().GetOCRInputSPI();
             }},
        };
    }

    // Every file written with its changed values, then the program's
    // settings back to a fresh start.
    void WriteAllFiles()
    {
        for (const QString& name : QDir(m_user.path()).entryList({QStringLiteral("Options.*")}, QDir::Files))
            QFile::remove(QDir(m_user.path()).filePath(name));
        ResetAll();
        for (const FileCase& file : Files())
            file.change();
        for (const FileCase& file : Files())
            file.save();
        ResetAll();
    }

    // The start as folivex makes it: the scale file first, the other
    // settings after the engines, the real main window, and the notice.
    void Start()
    {
        KWB::CommonUIOptions::GetInstance()->LoadDefault();
        KWB::ErrorHandler handler;
        ASSERT_TRUE(KWB::LoadStartSettings(handler));
        KWB::ActionManager::Destroy();
        m_controller.reset(new KWB::MainController());
        qApp->installEventFilter(m_controller.get());
        KWB::NoticeDamagedSettings(m_controller->GetMainWindow());
    }
    void StopWindow()
    {
        if (!m_controller)
            return;
        qApp->removeEventFilter(m_controller.get());
        m_controller.reset();
        KWB::ActionManager::Destroy();
        QApplication::processEvents();
    }
    static void Settle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QTest::qWait(20);
    }

    static QTemporaryDir* s_gs;
    static bool s_pcr;
    QTemporaryDir m_user;
    QByteArray m_oldUser, m_oldData;
    bool m_hadData = false;
    QString m_recent;
    std::unique_ptr<KWB::KitTest::ScopedScale> m_scale;
    std::unique_ptr<KWB::MainController> m_controller;
};

QTemporaryDir* SettingsStart::s_gs = nullptr;
bool SettingsStart::s_pcr = false;

int LinesNaming(const QString& log, const QString& text)
{
    int n = 0;
    for (const QString& line : log.split(QLatin1Char('\n')))
        n += line.contains(text);
    return n;
}

TEST_F(SettingsStart, EachDamagedFileIsSetAsideWithOneMessageAndTheOthersKeepTheirValues)
{
    std::mt19937 generator(185);
    QByteArray random(3000, '\0');
    for (char& c : random)
        c = char(generator());
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> damage;
    } damages[] = {
        {"emptied", [](const QByteArray&) { return QByteArray(); }},
        {"cut in half", [](const QByteArray& good) { return good.left(good.size() / 2); }},
        {"random bytes", [&](const QByteArray&) { return random; }},
    };
    const std::vector<FileCase> files = Files();
    for (const FileCase& damaged : files) {
        for (const auto& how : damages) {
            SCOPED_TRACE(std::string(damaged.name) + ", " + how.name);
            WriteAllFiles();
            const QString path = UserFile(damaged.name);
            const QByteArray bad = how.damage(Read(path));
            ASSERT_TRUE(Write(path, bad));
            ProcessLogTail log;
            StartBoxes boxes;
            Start();
            ASSERT_TRUE(WaitFor([&] { return !boxes.infos.isEmpty(); }, 10000)) << "no message";
            Settle(200);

            KWB::MainWindow* window = m_controller->GetMainWindow();
            EXPECT_TRUE(window->GetToolBarHolder()->isVisibleTo(window)) << "the tool bar is gone";
            EXPECT_TRUE(window->GetFooterToolBar()->isVisibleTo(window)) << "the footer is gone";
            EXPECT_TRUE(window->GetMainToolBar()->isVisibleTo(window));

            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_EQ(Read(path + QStringLiteral(".damaged")), bad) << "kept byte for byte";
            ASSERT_EQ(boxes.infos.size(), 1) << boxes.infos.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(boxes.infos.front().contains(QDir::toNativeSeparators(path)))
                << boxes.infos.front().toStdString();
            EXPECT_TRUE(boxes.infos.front().contains(QStringLiteral("default settings are used")));
            EXPECT_TRUE(boxes.others.isEmpty()) << boxes.others.join(QStringLiteral(", ")).toStdString();
            ASSERT_TRUE(log.Available());
            const QString text = log.Text();
            EXPECT_EQ(LinesNaming(text, QDir::toNativeSeparators(path)), 1) << text.toStdString();
            for (const FileCase& other : files) {
                if (&other == &damaged) {
                    EXPECT_TRUE(other.standard()) << other.name << " takes its defaults";
                } else {
                    EXPECT_TRUE(other.changed()) << other.name << " lost its values";
                }
            }
            StopWindow();
            // The window's end writes the user-interface file anew, whole.
            EXPECT_TRUE(Read(UserFile("Options.UI.xml")).contains("<FooterToolbar>"));
        }
    }
}

// A file that parses but lacks keys, or holds values of the wrong kind,
// keeps what it holds, takes the defaults for the rest (never false or 0),
// lists them in one log line, and is written back with every key.
TEST_F(SettingsStart, MissingKeysTakeTheirDefaultsAndAreWrittenBack)
{
    const struct {
        const char* file;
        QByteArray drop;    // the element taken out
        QByteArray key;     // as the log names it
        QByteArray wrong;   // an element whose value is replaced
        QByteArray wrongTo; // by this text
        std::function<bool()> check;
    } cases[] = {
        {"Options.UI.xml", "<FooterToolbar>", "FooterToolbar/Visible", "<MenuBar>",
         "<MenuBar><Height><_type_>2</_type_><_value_>abc</_value_></Height></MenuBar>",
         [] {
             const KWB::Options* o = KWB::Options::GetInstance();
             return o->GetFooterToolbarVisible() && o->GetMainToolbarVisible() && !o->GetBalloonsVisible() &&
                    o->GetMenuBarHeight() == 0;
         }},
        {"Options.PDFConversion.xml", "<OpenFileAfterConversion>", "OpenFileAfterConversion", "<Scale>",
         "<Scale>big</Scale>",
         [] {
             return KWB::ConversionOptions::GetInstance()->GetOpenFileAfterConversion() &&
                    KWB::ConversionOptions::GetInstance()->GetMSWordFormat() == KWB::MSWordFormatRTF &&
                    KWB::ConversionOptions::GetInstance()->GetAutoCADScale() == 1.0;
         }},
        {"Options.PDFCreation.xml", "<PromptDestination>", "PromptDestination", "<ReplaceAction>",
         "<ReplaceAction>7</ReplaceAction>",
         [] {
             return KWB::PDFCreationOptions::GetInstance().GetPromptDestination() &&
                    !KWB::PDFCreationOptions::GetInstance().GetShowProgress() &&
                    KWB::PDFCreationOptions::GetInstance().GetReplaceExistingAction() ==
                        KWB::PDFCreationOptions::AskForAction;
         }},
        {"Options.PCR.pcrt", "<AllowPrint>", "Security/AllowPrint", "<ZoomPercentage>",
         "<ZoomPercentage>huge</ZoomPercentage>",
         [] {
             PCR::Options standard;
             standard.Reset();
             return KWB::PCROptions::GetInstance().GetSecurity().GetAllowPrint() ==
                        standard.GetSecurity().GetAllowPrint() &&
                    KWB::PCROptions::GetInstance().GetPage().GetScale() == 42 &&
                    KWB::PCROptions::GetInstance().GetView().GetZoomPercentage() ==
                        standard.GetView().GetZoomPercentage();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteAllFiles();
        const QString path = UserFile(c.file);
        QByteArray text = Read(path);
        const QByteArray whole = text;
        // The element from its start tag to its end tag, whatever it holds.
        const auto cut = [&text](const QByteArray& start) {
            const int from = text.indexOf(start);
            const QByteArray end = "</" + start.mid(1);
            const int to = text.indexOf(end, from);
            if (from < 0 || to < 0)
                return -1;
            text.remove(from, to + end.size() - from);
            return from;
        };
        ASSERT_GE(cut(c.drop), 0) << whole.toStdString();
        const int at = cut(c.wrong);
        ASSERT_GE(at, 0) << whole.toStdString();
        text.insert(at, c.wrongTo);
        ASSERT_TRUE(Write(path, text));

        ProcessLogTail log;
        StartBoxes boxes;
        Start();
        Settle(200);
        EXPECT_TRUE(boxes.infos.isEmpty()) << boxes.infos.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(QFileInfo::exists(path)) << "a file that reads is not set aside";
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".damaged")));
        EXPECT_TRUE(c.check());
        EXPECT_TRUE(m_controller->GetMainWindow()->GetFooterToolBar()->isVisibleTo(m_controller->GetMainWindow()));
        ASSERT_TRUE(log.Available());
        {
            const QString logText = log.Text();
            EXPECT_EQ(LinesNaming(logText, QDir::toNativeSeparators(path)), 1) << logText.toStdString();
            for (const QString& line : logText.split(QLatin1Char('\n')))
                if (line.contains(QDir::toNativeSeparators(path))) {
                    EXPECT_TRUE(line.contains(QString::fromLatin1(c.key))) << line.toStdString();
                }
        }
        // Written back as the program writes it: every key again.
        StopWindow();
        for (const FileCase& file : Files())
            if (QByteArray(file.name) == c.file)
                file.save();
        const QByteArray after = Read(path);
        EXPECT_TRUE(after.contains(c.drop)) << after.toStdString();
        EXPECT_TRUE(after.contains(c.wrong)) << after.toStdString();
    }
}

// A damaged PDF-creation engine file at start: the common message naming
// the file and no other box (the engine's own error box never shows), the
// file set aside, its line in the log.
// Memory that runs out while a settings file is read is no damage of the
// file: each file's reading runs once for each of its allocations (every
// few in the long ones), that allocation failing (the counting operator new
// of this program). No run sets a file aside or changes one, none is listed
// for the user's notice, and a reading without a failure afterwards takes
// the file's values.
TEST_F(SettingsStart, MemoryThatRunsOutWhileReadingSetsNoFileAside)
{
    WriteAllFiles();
    const QDir user(m_user.path());
    const QStringList names = user.entryList(QDir::Files, QDir::Name);
    std::map<QString, QByteArray> bytes;
    for (const QString& name : names)
        bytes[name] = Read(user.filePath(name));
    KWB::TakeDamagedSettingsFiles();
    const std::map<std::string, std::function<void()>> readers = {
        {"Options.UI.xml",
         [] {
             KWB::Options::GetInstance()->LoadDefault();
             KWB::RecentFiles::Instance()->LoadFromSettings();
         }},
        {"Options.UI.Common.xml", [] { KWB::CommonUIOptions::GetInstance()->LoadDefault(); }},
        {"Options.PDFConversion.xml", [] { KWB::ConversionOptions::GetInstance()->LoadDefault(); }},
        {"Options.PDFCreation.xml", [] { KWB::PDFCreationOptions::GetInstance().LoadDefault(); }},
        {"Options.PCR.pcrt", [] { KWB::PCROptions::GetInstance().LoadDefault(); }},
        {"Options.VUD.vuzo",
         [] {
             KWB::ErrorHandler handler;
             KWB::VUDOptions::GetInstance()->LoadDefault(handler);
         }},
    };
    for (const FileCase& file : Files()) {
        SCOPED_TRACE(file.name);
        const auto reader = readers.find(file.name);
        ASSERT_NE(reader, readers.end());
        reader->second(); // the singletons made before any failure
        const std::uint64_t total = CorvantaTest::CountAllocations(reader->second);
        ASSERT_GT(total, 0u);
        const std::uint64_t stride = std::max<std::uint64_t>(1, total / 3000);
        int failed = 0;
        for (std::uint64_t nth = 1; nth <= total; nth += stride) {
            {
                SETTINGS_TEST_IGNORE_LIBRARY_LEAKS;
                CorvantaTest::AllocationFailure failure(nth);
                try {
                    reader->second();
                } catch (...) {
                    // A failure may end the reading: it is no damage either.
                }
                failed += failure.Failed() ? 1 : 0;
            }
            const QList<KWB::DamagedSettingsFile> listed = KWB::TakeDamagedSettingsFiles();
            ASSERT_TRUE(listed.isEmpty())
                << "allocation " << nth << " of " << total << " set aside " << listed.front().path.toStdString();
            ASSERT_EQ(user.entryList(QDir::Files, QDir::Name), names) << "allocation " << nth << " of " << total;
            ASSERT_EQ(Read(user.filePath(QString::fromLatin1(file.name))), bytes[QString::fromLatin1(file.name)])
                << "allocation " << nth << " of " << total;
        }
        EXPECT_GT(failed, 0);
        ResetAll();
        reader->second();
        EXPECT_TRUE(file.changed()) << "read whole without a failure";
    }
}

// The relay stores the last PDF's path after a job by reading the
// PDF-creation file and writing it back. Memory that runs out while it reads
// the file leaves the file as it was: the defaults that served for that
// reading are not written over the user's settings, and one log line says
// so. Without a failure the path is stored and the file's other values kept.
TEST_F(SettingsStart, StoringTheLastPathLeavesAFileThatMemoryLeftUnread)
{
    WriteAllFiles();
    const QString path = UserFile("Options.PDFCreation.xml");
    const QString native = QDir::toNativeSeparators(path);
    const QByteArray before = Read(path);
    const QString last = QDir(m_user.path()).filePath(QStringLiteral("last.pdf"));
    const auto lines = [&native](const QString& log, const char* saying) {
        int n = 0;
        for (const QString& line : log.split(QLatin1Char('\n')))
            n += line.contains(native) && line.contains(QLatin1String(saying));
        return n;
    };
    const std::uint64_t total = CorvantaTest::CountAllocations([] { KWB::PDFCreationOptions().LoadDefault(); });
    ASSERT_GT(total, 0u);
    int leftUnread = 0;
    for (std::uint64_t nth = 1; nth <= total; nth += std::max<std::uint64_t>(1, total / 300)) {
        SCOPED_TRACE("allocation " + std::to_string(nth) + " of " + std::to_string(total));
        ASSERT_TRUE(Write(path, before));
        ProcessLogTail log;
        {
            SETTINGS_TEST_IGNORE_LIBRARY_LEAKS;
            CorvantaTest::AllocationFailure failure(nth);
            try {
                KWB::PDFCreationOptions::StoreLastFilePath(last);
            } catch (...) {
                // A failure outside the reading's own handling ends it.
            }
        }
        ASSERT_TRUE(log.Available());
        const QString text = log.Text();
        if (lines(text, "could not be read for lack of memory") == 0)
            continue;
        ++leftUnread;
        EXPECT_TRUE(Read(path) == before) << "the defaults were written over the file";
        EXPECT_EQ(lines(text, "is not written"), 1) << text.toStdString();
    }
    EXPECT_GT(leftUnread, 0) << "no failure left the file unread";
    EXPECT_TRUE(KWB::TakeDamagedSettingsFiles().isEmpty());

    ASSERT_TRUE(Write(path, before));
    EXPECT_TRUE(KWB::PDFCreationOptions::StoreLastFilePath(last).IsEmpty());
    KWB::PDFCreationOptions stored;
    stored.LoadDefault();
    EXPECT_FALSE(stored.IsFileLeftUnread());
    EXPECT_EQ(stored.GetLastFilePath(), last);
    EXPECT_FALSE(stored.GetShowProgress());
    EXPECT_EQ(stored.GetReplaceExistingAction(), KWB::PDFCreationOptions::AlterFileName);
}

TEST_F(SettingsStart, ADamagedEngineFileShowsOnlyTheCommonMessage)
{
    WriteAllFiles();
    const QString path = UserFile("Options.PCR.pcrt");
    ASSERT_TRUE(Write(path, "<PCR Version=\"3.0\"><Document><Title>cut"));
    ProcessLogTail log;
    StartBoxes boxes;
    Start();
    ASSERT_TRUE(WaitFor([&] { return !boxes.infos.isEmpty(); }, 10000));
    Settle(300);
    EXPECT_TRUE(boxes.others.isEmpty()) << boxes.others.join(QStringLiteral(", ")).toStdString();
    ASSERT_EQ(boxes.infos.size(), 1);
    EXPECT_TRUE(boxes.infos.front().contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".damaged")));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(log.Available());
    EXPECT_EQ(LinesNaming(log.Text(), QDir::toNativeSeparators(path)), 1);
    // A second damaged copy does not replace the first.
    StopWindow();
    ASSERT_TRUE(Write(path, "garbage"));
    Start();
    ASSERT_TRUE(WaitFor([&] { return boxes.infos.size() == 2; }, 10000));
    EXPECT_EQ(Read(path + QStringLiteral(".damaged.2")), QByteArray("garbage"));
    EXPECT_EQ(Read(path + QStringLiteral(".damaged")), QByteArray("<PCR Version=\"3.0\"><Document><Title>cut"));
}

// Opening a 400-page document in the window and converting it to text adds
// a few lines to the log, not one a page: the page items made, their turns
// at each change of mode, are each one line for all pages, and the whole
// log of both steps is as long as for a document of 8 pages.
class LongDocumentLog : public MainWindowTest {
protected:
    // The log lines of opening `pages` pages and converting them to text;
    // empty when the document could not be made.
    QStringList OpenAndConvert(int pages)
    {
        const QString pdf = SeveralPagesPdf(pages);
        if (pdf.isEmpty())
            return {};
        const bool openAfter = KWB::ConversionOptions::GetInstance()->GetOpenFileAfterConversion();
        KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(false);
        QTemporaryDir out;
        const QString text = QDir(out.path()).filePath(QStringLiteral("book.txt"));
        LogTail log;
        EXPECT_TRUE(log.Available());
        EXPECT_TRUE(Open(pdf));
        KWB::MainDocView* view = Tabs()->GetCurrentDocView();
        auto* doc = view ? dynamic_cast<KWB::BasicConversionDocument*>(view->GetDoc()) : nullptr;
        EXPECT_TRUE(doc);
        if (!doc)
            return {};
        EXPECT_EQ(view->GetPageCount(), quint32(pages));
        // The far pages take the mode after the first paint.
        Window()->show();
        Window()->activateWindow();
        QApplication::setActiveWindow(Window());
        QTest::qWait(300);
        {
            using KWB::OptionsDialogTest::Panels;
            Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, text); }});
            A(16)->trigger(); // Select All Pages
            EXPECT_TRUE(WaitFor([] { return A(81)->isEnabled(); }, 20000));
            A(81)->trigger(); // Convert to Text
            EXPECT_TRUE(WaitFor(
                [&] {
                    return panels.Count() == 1 && !doc->GetAsyncConverter()->isRunning() &&
                           doc->GetDocumentInteractionMode() == KWB::DocumentInteractionMode::Conversion &&
                           !view->GetOverlay()->GetDialog();
                },
                120000));
        }
        QTest::qWait(300);
        KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(openAfter);
        EXPECT_GT(QFileInfo(text).size(), 0);
        const QStringList lines = log.Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        A(3)->trigger(); // close
        QTest::qWait(100);
        return lines;
    }
};

TEST_F(LongDocumentLog, OpeningAndConvertingFourHundredPagesLogsAFewLines)
{
    const QStringList few = OpenAndConvert(8);
    if (few.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QStringList many = OpenAndConvert(400);
    ASSERT_FALSE(many.isEmpty());
    const QString all = many.join(QLatin1Char('\n'));
    // The lines of the page items and their turns: one for each step, not
    // one a page.
    EXPECT_LE(many.filter(QStringLiteral("Page item")).size(), 10) << all.toStdString();
    EXPECT_TRUE(many.filter(QStringLiteral("Page item rotation")).isEmpty()) << all.toStdString();
    // Nothing else grows with the pages either. Rendering logs the pages it
    // draws (the first page and the thumbnails in sight, more or fewer as
    // renders are restarted while the window settles): those lines name
    // only pages near the start, and the others are as many as for 8 pages.
    const auto rendering = [](const QString& line) {
        return line.contains(QLatin1String("Renderer.cpp")) || line.contains(QLatin1String("pdfpage "));
    };
    const auto others = [&](const QStringList& lines) {
        return std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return !rendering(line); });
    };
    EXPECT_LE(others(many), others(few) + 10) << all.toStdString();
    const QRegularExpression page(QStringLiteral("(?:for page|page no|rendering of page) (\\d+)"));
    for (const QString& line : many)
        if (rendering(line)) {
            const QRegularExpressionMatch match = page.match(line);
            if (match.hasMatch()) {
                EXPECT_LE(match.captured(1).toInt(), 20) << line.toStdString();
            }
        }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
