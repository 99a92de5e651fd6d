// Directories and temporary files: the path helpers, the private temporary
// folder below a base of the test's own, temporary names, the clean-up, the
// remembered dialog folder, opening with the desktop, and the bundle
// directories over folder trees the test builds.
#include "KWB/Model/FileSystem.h"

#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/TempFolderNotice.h"
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include "platform/System/PrivateTemp.h"
#include "platform/System/Process.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Corvanta {
namespace KWB {
namespace {

// Sets an environment variable (or unsets it for a null value) for the
// object's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString* value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

ErrorCode CodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        EXPECT_EQ(error.GetCount(), 1u);
        EXPECT_EQ(error.GetErrorSource(0), SOURCE_KWB);
        return error.GetErrorCode(0);
    }
    return ERR_SUCCESS;
}

std::wstring W(const QString& path)
{
    return path.toStdWString();
}

QString UserName()
{
    std::string name;
    EXPECT_EQ(Platform::GetEffectiveUserName(name), 0);
    return QString::fromStdString(name);
}

QString ProcessHex()
{
    return QString("%1").arg(static_cast<uint>(::getpid()), 8, 16, QChar('0'));
}

void MakeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(KWBFileSystem, PathHelpersTable)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/file";
    MakeFile(file);
    const QString missing = dir.path() + "/a/b/c";

    EXPECT_EQ(AppendTrailingDelimIfMissing(L"/a"), L"/a/");
    EXPECT_EQ(AppendTrailingDelimIfMissing(L"/a/"), L"/a/");
    EXPECT_EQ(CodeOf([] { AppendTrailingDelimIfMissing(L""); }), ERR_WRONG_PARAM);

    struct Case {
        const char* what;
        QString path;
        ErrorCode existsCode;
        bool exists;
        ErrorCode createCode;
    };
    const Case cases[] = {
        {"empty path", "", ERR_WRONG_PARAM, false, ERR_WRONG_PARAM},
        {"existing file", file, ERR_SUCCESS, true, ERR_FILE_IO},
        {"existing folder", dir.path(), ERR_SUCCESS, true, ERR_SUCCESS},
        {"missing parents", missing, ERR_SUCCESS, false, ERR_SUCCESS},
        {"below a file", file + "/x", ERR_SUCCESS, false, ERR_FILE_IO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool exists = false;
        EXPECT_EQ(CodeOf([&] { exists = FileDirExists(W(c.path)); }), c.existsCode);
        EXPECT_EQ(exists, c.exists);
        EXPECT_EQ(CodeOf([&] { CreateDir(W(c.path)); }), c.createCode);
    }
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_TRUE(QFileInfo(file).isFile());
    // A dangling link exists for nobody who follows it.
    ASSERT_EQ(::symlink("nowhere", (dir.path() + "/dangling").toLocal8Bit().constData()), 0);
    EXPECT_FALSE(FileDirExists(W(dir.path() + "/dangling")));
}

// The temporary folder set up below a base of the test's own, taken down
// again however the test ends.
class TempFolder : public ::testing::Test {
protected:
    void TearDown() override { UnInitFileSystem(); }

    QString Base() const { return m_base.path() + "/"; }
    QString Levels(int count) const
    {
        const QStringList parts{"Corvanta Software (" + UserName() + ")", "KWB", "1.0"};
        return Base() + QStringList(parts.mid(0, count)).join('/');
    }

    QTemporaryDir m_base;
};

TEST_F(TempFolder, EveryLevelIsPrivateAndNamesAreUnique)
{
    EXPECT_EQ(CodeOf([] { GetTempDirPath(); }), ERR_NOT_INITIALIZED);
    EXPECT_EQ(CodeOf([] { GetTempFilePath("tmp", "pdf"); }), ERR_NOT_INITIALIZED);

    InitFileSystem(W(m_base.path()));
    EXPECT_EQ(GetTempDirPath(), Levels(3) + "/");
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        struct stat st {};
        ASSERT_EQ(::lstat(Levels(level).toLocal8Bit().constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
    EXPECT_EQ(CodeOf([&] { InitFileSystem(W(m_base.path())); }), ERR_INCONSISTENCY);

    const QRegularExpression form("^kwb" + ProcessHex() + "_tmp[0-9a-f]{8}\\.pdf$");
    const QString first = GetTempFilePath("tmp", "pdf");
    EXPECT_TRUE(first.startsWith(GetTempDirPath()));
    const QString name = QFileInfo(first).fileName();
    EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
    EXPECT_FALSE(QFile::exists(first));
    // The next name counts on, although the first was never created.
    const QString second = GetTempFilePath("tmp", "pdf");
    EXPECT_NE(first, second);
    EXPECT_TRUE(QRegularExpression("^kwb" + ProcessHex() + "_pcr[0-9a-f]{8}$")
                    .match(QFileInfo(GetTempFilePath("pcr", "")).fileName())
                    .hasMatch());
    EXPECT_EQ(CodeOf([] { GetTempFilePath("a/b", "pdf"); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([] { GetTempFilePath("tmp", "p/f"); }), ERR_WRONG_PARAM);

    // Eight threads taking 1,000 names each get 8,000 distinct names.
    std::vector<QStringList> names(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&names, t] {
            for (int i = 0; i < 1000; ++i)
                names[t] << GetTempFilePath("th", "");
        });
    for (std::thread& thread : threads)
        thread.join();
    QSet<QString> distinct;
    for (const QStringList& list : names)
        for (const QString& n : list)
            distinct.insert(n);
    EXPECT_EQ(distinct.size(), 8000);

    // A name that exists is skipped.
    const QString taken = GetTempFilePath("x", "");
    MakeFile(taken);
    EXPECT_NE(GetTempFilePath("x", ""), taken);
}

TEST_F(TempFolder, CleanUpRemovesOnlyThisProcessesEntries)
{
    InitFileSystem(W(m_base.path()));
    const QString dir = GetTempDirPath();
    const QString own = GetTempFilePath("tmp", "pdf");
    MakeFile(own);
    const QString ownFolder = GetTempFilePath("dir", "");
    ASSERT_TRUE(QDir().mkdir(ownFolder));
    MakeFile(ownFolder + "/inside");
    const QString otherPid = QString("%1").arg(static_cast<uint>(::getpid()) ^ 0x10000u, 8, 16, QChar('0'));
    const QString other = dir + "kwb" + otherPid + "_tmp00000001.pdf";
    MakeFile(other);
    const QString foreign = dir + "notes.txt";
    MakeFile(foreign);

    UnInitFileSystem();
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_FALSE(QFileInfo::exists(ownFolder));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(CodeOf([] { GetTempDirPath(); }), ERR_NOT_INITIALIZED);
    UnInitFileSystem(); // nothing set up: harmless

    // Set up again: the folder that is still there is taken as it is, and
    // what a program that no longer runs left in it goes; entries of running
    // programs and foreign names stay.
    const pid_t ended = TestSupport::EndedProcessId();
    ASSERT_GT(ended, 0);
    const QString left = dir + "kwb" + QString("%1").arg(uint(ended), 8, 16, QChar('0')) + "_job00000001.ps";
    MakeFile(left);
    const QString leftFolder = dir + "kwb" + QString("%1").arg(uint(ended), 8, 16, QChar('0')) + "_dir00000002";
    ASSERT_TRUE(QDir().mkdir(leftFolder));
    MakeFile(leftFolder + "/inside");
    const QString running = dir + "kwb" + QString("%1").arg(uint(::getppid()), 8, 16, QChar('0')) + "_tmp00000003";
    MakeFile(running);
    InitFileSystem(W(m_base.path()));
    EXPECT_EQ(GetTempDirPath(), dir);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(leftFolder));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFile::exists(foreign));
    // A folder that disappears makes names fail.
    UnInitFileSystem();
    InitFileSystem(W(m_base.path()));
    ASSERT_TRUE(QDir(dir).removeRecursively());
    EXPECT_EQ(CodeOf([] { GetTempFilePath("tmp", "pdf"); }), ERR_INCONSISTENCY);
}

// A level that somebody else could have made (a link, another user's folder)
// is never used, nor anything below it: a fresh private folder of the
// process's own serves instead, the reason is told, and the folder goes again
// at the end.
TEST_F(TempFolder, ALevelThatIsALinkOrAnotherUsersFolderIsPassedBy)
{
    QTemporaryDir elsewhere;
    struct Case {
        const char* what;
        std::function<bool()> prepare; // false: the case cannot be built here
    };
    const QString user = Levels(1);
    const Case cases[] = {
        {"user level is a link",
         [&] { return ::symlink(elsewhere.path().toLocal8Bit().constData(), user.toLocal8Bit().constData()) == 0; }},
        {"version level is a link",
         [&] {
             return QDir().mkpath(Levels(2)) && ::chmod(user.toLocal8Bit().constData(), 0700) == 0 &&
                    ::chmod(Levels(2).toLocal8Bit().constData(), 0700) == 0 &&
                    ::symlink(elsewhere.path().toLocal8Bit().constData(), Levels(3).toLocal8Bit().constData()) == 0;
         }},
        {"user level belongs to another user",
         [&] {
             const struct passwd* nobody = ::getpwnam("nobody");
             return ::geteuid() == 0 && nobody && QDir().mkdir(user) &&
                    ::chown(user.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(user).removeRecursively();
        ::unlink(user.toLocal8Bit().constData());
        if (!c.prepare()) {
            EXPECT_STREQ(c.what, "user level belongs to another user") << "could not build the case";
            continue; // chown needs root
        }
        EXPECT_TRUE(GetTempDirFallbackReason().isEmpty());
        ASSERT_NO_THROW(InitFileSystem(W(m_base.path())));
        const QString dir = GetTempDirPath();
        EXPECT_TRUE(dir.startsWith(user + " ")) << dir.toStdString();
        // Named with the process id, so that a later start can tell whether
        // its program still runs.
        EXPECT_TRUE(QRegularExpression(" kwb" + ProcessHex() + "_[^/]{6}/$").match(dir).hasMatch()) << dir.toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat(dir.toLocal8Bit().constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        const QString reason = GetTempDirFallbackReason();
        EXPECT_TRUE(reason.contains(Levels(3)) && reason.contains(dir)) << reason.toStdString();
        const QString file = GetTempFilePath("tmp", "pdf");
        EXPECT_TRUE(file.startsWith(dir));
        MakeFile(file);
        UnInitFileSystem();
        EXPECT_FALSE(QFileInfo::exists(dir));
        EXPECT_TRUE(GetTempDirFallbackReason().isEmpty());
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
        EXPECT_EQ(CodeOf([] { GetTempDirPath(); }), ERR_NOT_INITIALIZED);
        // Nothing was made below the refused level.
        if (QFileInfo(user).isDir() && !QFileInfo(user).isSymLink()) {
            EXPECT_EQ(QDir(user).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(),
                      QString(c.what).startsWith("version") ? 1 : 0);
        }
    }
    QDir(user).removeRecursively();
    ::unlink(user.toLocal8Bit().constData());
}

// The program that works in a folder of its own tells the user in an error
// box, once its event loop runs, which folder it could not use and which one
// it uses; with the usual folder, no box comes.
TEST_F(TempFolder, AFolderOfItsOwnIsToldInABox)
{
    KitTest::ScopedScale scale(1.0);
    const OptionsDialogTest::ShownErrorBoxes boxes(QStringLiteral("TempFolderFallback"));
    const QStringList& shown = boxes.Texts();
    const auto runEvents = [] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };

    InitFileSystem(W(m_base.path()));
    NoticeTempDirFallback();
    runEvents();
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    UnInitFileSystem();

    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(Levels(1)).removeRecursively());
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(Levels(1)).constData()), 0);
    InitFileSystem(W(m_base.path()));
    const QString used = GetTempDirPath();
    NoticeTempDirFallback();
    // The box waits for the event loop: the program goes on starting.
    EXPECT_TRUE(shown.isEmpty());
    runEvents();
    ASSERT_EQ(shown.size(), 1);
    const QString text = shown[0].simplified();
    EXPECT_TRUE(text.contains("The temporary folder \"" + Levels(3) + "\" cannot be used")) << text.toStdString();
    EXPECT_TRUE(text.contains("The folder \"" + used + "\" is used instead.")) << text.toStdString();
    UnInitFileSystem();
    ::unlink(QFile::encodeName(Levels(1)).constData());
}

// Removes a link as a link, anything else with what it holds.
void RemoveEntry(const QString& path)
{
    if (QFileInfo(path).isSymLink() || !QFileInfo(path).isDir())
        ::unlink(QFile::encodeName(path).constData());
    else
        QDir(path).removeRecursively();
}

// A folder that a program of the user made in place of the usual one is
// removed with what it holds at the next start once that program has ended,
// whether the next start uses the usual folder or a folder of its own. Only
// the user's own directories of that name go: a link, a file, another user's
// folder, a folder of a program that runs, and other names stay.
TEST_F(TempFolder, FoldersOfEndedProgramsMadeInPlaceOfTheUsualOneGo)
{
    const pid_t ended = TestSupport::EndedProcessId();
    ASSERT_GT(ended, 0);
    const auto hex = [](pid_t pid) { return QString::fromStdString(TestSupport::ProcessIdHex(pid)); };
    const QString user = Levels(1);
    const QString endedName = user + " kwb" + hex(ended) + "_";
    QTemporaryDir elsewhere;
    MakeFile(elsewhere.path() + "/kept");
    const struct passwd* nobody = ::getpwnam("nobody");

    struct Case {
        const char* what;
        QString path;
        std::function<bool(const QString&)> make; // false: the case cannot be built here
        bool stays;
    };
    const auto folder = [](const QString& path) {
        return QDir().mkpath(path + "/kwb0000abcd_dir00000001") && ::chmod(QFile::encodeName(path).constData(), 0700) == 0 &&
               QFile(path + "/kwb0000abcd_dir00000001/job.ps").open(QIODevice::WriteOnly);
    };
    const Case cases[] = {
        {"ended program's folder", endedName + "a1B2c3", folder, false},
        {"another of its folders", endedName + "Zz9_x.", folder, false},
        {"running program's folder", user + " kwb" + hex(::getppid()) + "_a1B2c3", folder, true},
        {"this process's id", user + " kwb" + ProcessHex() + "_a1B2c3", folder, true},
        {"a link", endedName + "link00",
         [&](const QString& path) {
             return ::symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(path).constData()) == 0;
         },
         true},
        {"a file", endedName + "file00",
         [](const QString& path) { return QFile(path).open(QIODevice::WriteOnly); }, true},
        {"another user's folder", endedName + "other0",
         [&](const QString& path) {
             return ::geteuid() == 0 && nobody && folder(path) &&
                    ::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
         },
         true},
        {"a shorter name", endedName + "a1B2c", folder, true},
        {"a longer name", endedName + "a1B2c3d", folder, true},
        {"another user level", Base() + "Corvanta Software (" + UserName() + "x) kwb" + hex(ended) + "_a1B2c3",
         folder, true},
        {"mkdtemp's name of before", user + " a1B2c3", folder, true},
    };
    for (const bool usual : {true, false}) {
        SCOPED_TRACE(usual ? "the usual folder" : "a folder of its own");
        std::vector<const Case*> built;
        for (const Case& c : cases) {
            if (c.make(c.path))
                built.push_back(&c);
            else
                EXPECT_STREQ(c.what, "another user's folder") << "could not build the case";
        }
        // The usual folder is blocked by a link at its first level.
        if (!usual) {
            ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(user).constData()), 0);
        }
        ASSERT_NO_THROW(InitFileSystem(W(m_base.path())));
        EXPECT_EQ(GetTempDirFallbackReason().isEmpty(), usual);
        for (const Case* c : built) {
            struct stat st {};
            EXPECT_EQ(::lstat(QFile::encodeName(c->path).constData(), &st) == 0, c->stays) << c->what;
        }
        EXPECT_TRUE(QFileInfo::exists(elsewhere.path() + "/kept"));
        UnInitFileSystem();
        for (const Case* c : built)
            RemoveEntry(c->path);
        RemoveEntry(user);
    }
}

TEST(KWBFileSystem, LastOpenSaveFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/docs";
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + "/a.pdf";
    MakeFile(file);
    const QString gone = dir.path() + "/gone";
    ASSERT_TRUE(QDir().mkdir(gone));

    SetLastOpenSaveDirPath(folder);
    EXPECT_EQ(GetLastOpenSaveDirPath(), folder);
    SetLastOpenSaveDirPath(dir.path() + "/missing");
    EXPECT_EQ(GetLastOpenSaveDirPath(), folder);
    SetLastOpenSaveDirPath(gone);
    SetLastOpenSaveDirPath(file);
    EXPECT_EQ(GetLastOpenSaveDirPath(), folder);
    SetLastOpenSaveDirPath(gone);
    EXPECT_EQ(GetLastOpenSaveDirPath(), gone);
    ASSERT_TRUE(QDir().rmdir(gone));
    // Nothing remembered that exists: the documents folder when there is
    // one, else the home folder (never a folder that does not exist).
    EXPECT_EQ(GetLastOpenSaveDirPath(),
              QFileInfo(GetUserDocumentsDirPath()).isDir() ? GetUserDocumentsDirPath() : QDir::homePath());
    EXPECT_FALSE(GetUserDocumentsDirPath().isEmpty());
}

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

TEST(KWBFileSystem, ShellOpenFileHandsALocalFileUrlToTheDesktop)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "Open");
    const bool accepted = ShellOpenFile("/tmp/some folder/file #1.pdf");
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(accepted);
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_TRUE(recorder.urls[0].isLocalFile());
    EXPECT_EQ(recorder.urls[0].toLocalFile(), "/tmp/some folder/file #1.pdf");
}

TEST(KWBFileSystem, BundleDirectoriesTable)
{
    QTemporaryDir root;
    const QString tree = QDir(root.path()).canonicalPath();
    // Installations: the build tree (../data), an installed one
    // (../share/corvanta, which wins when both exist) and one with neither;
    // then the first folder that holds the engine's data wins over one that
    // only exists: an installed tree whose share/corvanta holds only the
    // printer's PPD finds the data in ../data, and one holding the data in
    // both finds the installed copy.
    for (const char* folder : {"build/bin", "build/data", "inst/bin", "inst/share/corvanta", "inst/data", "bare/bin",
                               "ppdonly/bin", "ppdonly/share/corvanta/cups", "ppdonly/data/ICCs", "both/bin",
                               "both/share/corvanta/ICCs", "both/data/ICCs", "lone/bin", "lone/share/corvanta/ICCs"})
        ASSERT_TRUE(QDir().mkpath(tree + "/" + folder));
    for (const char* profile :
         {"ppdonly/data/ICCs/ISOcoated_v2_bas.ICC", "both/share/corvanta/ICCs/ISOcoated_v2_bas.ICC",
          "both/data/ICCs/ISOcoated_v2_bas.ICC", "lone/share/corvanta/ICCs/ISOcoated_v2_bas.ICC"}) {
        QFile file(tree + "/" + profile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString noValue;
    ScopedEnv noData("CORVANTA_DATA_DIR", nullptr);

    struct Case {
        const char* program;
        QString data; // empty: none
    };
    const Case cases[] = {
        {"build/bin", tree + "/build/data"},
        {"inst/bin", tree + "/inst/share/corvanta"},
        {"bare/bin", QString()},
        {"ppdonly/bin", tree + "/ppdonly/data"},
        {"both/bin", tree + "/both/share/corvanta"},
        {"lone/bin", tree + "/lone/share/corvanta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const QString program = tree + "/" + c.program;
        ScopedEnv programDir("CORVANTA_PROGRAM_DIR", &program);
        EXPECT_EQ(GetMainAppDirPath(false), program);
        EXPECT_EQ(GetMainAppDirPath(true), program + "/");
        if (c.data.isEmpty()) {
            EXPECT_EQ(CodeOf([] { GetDataDirPath(true); }), ERR_NOT_INITIALIZED);
            EXPECT_EQ(CodeOf([] { GetResDirPath(false); }), ERR_NOT_INITIALIZED);
            continue;
        }
        EXPECT_EQ(GetDataDirPath(false), c.data);
        EXPECT_EQ(GetDataDirPath(true), c.data + "/");
        EXPECT_EQ(GetResDirPath(false), c.data + "/UI");
        EXPECT_EQ(GetResDirPath(true), c.data + "/UI/");
    }

    // Without its override the program directory is the running program's
    // folder.
    {
        ScopedEnv noProgramDir("CORVANTA_PROGRAM_DIR", nullptr);
        EXPECT_EQ(GetMainAppDirPath(false), QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
    }

    // The data directory's override stands whatever the program's folder.
    const QString data = tree + "/elsewhere/";
    ScopedEnv dataDir("CORVANTA_DATA_DIR", &data);
    EXPECT_EQ(GetDataDirPath(false), tree + "/elsewhere");
    EXPECT_EQ(GetDataDirPath(true), tree + "/elsewhere/");

    // The user data directory: the override, else below the home directory,
    // whose last level is made when its parent exists.
    const QString userData = tree + "/userdata";
    {
        ScopedEnv override("CORVANTA_USER_DATA_DIR", &userData);
        EXPECT_EQ(GetUserDataDirPath(false), userData);
        EXPECT_EQ(GetUserDataDirPath(true), userData + "/");
        EXPECT_TRUE(QFileInfo(userData).isDir());
    }
    const QString home = tree + "/home";
    ASSERT_TRUE(QDir().mkdir(home));
    ScopedEnv noOverride("CORVANTA_USER_DATA_DIR", nullptr);
    ScopedEnv homeDir("HOME", &home);
    const QString expected = home + "/.Corvanta Software/KWB/1.0";
    EXPECT_EQ(GetUserDataDirPath(true), expected + "/");
    EXPECT_FALSE(QFileInfo::exists(expected)); // its parents are missing
    ASSERT_TRUE(QDir().mkpath(home + "/.Corvanta Software/KWB"));
    EXPECT_EQ(GetUserDataDirPath(false), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

} // namespace
} // namespace KWB
} // namespace Corvanta

#include "FileSystemTest.moc"
