// The conversion engine's options file: the user's copy and the standard
// copy, the error frame, damaged and hostile files, the name/value lists,
// saves that keep the old file, and copies taken on other threads.
#include "KWB/Options/Model/VUDOptions.h"

#include "KWB/Model/Error.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/MoveAside.h"
#include "converter/Util/Numbers.h"
#include "kwb/Child.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace Corvanta {
namespace KWB {
namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Points the user data directory and the data directory at folders of the
// test for the object's life.
class ScopedDirs {
public:
    // The old values are read in the initialiser list, before the body overwrites the variables.
    // Whether the data directory was set is kept apart, because qgetenv gives an empty array both
    // for an unset variable and for an empty one.
    ScopedDirs(const QString& userData, const QString& data)
        : m_oldUser(qgetenv("CORVANTA_USER_DATA_DIR")), m_oldData(qgetenv("CORVANTA_DATA_DIR")),
          m_hadData(qEnvironmentVariableIsSet("CORVANTA_DATA_DIR"))
    {
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(userData));
        qputenv("CORVANTA_DATA_DIR", QFile::encodeName(data));
    }
    ~ScopedDirs()
    {
        qputenv("CORVANTA_USER_DATA_DIR", m_oldUser);
        // Unsetting and setting to an empty text are different things to code that asks whether
        // the variable is set, so the earlier state is brought back exactly.
        if (m_hadData)
            qputenv("CORVANTA_DATA_DIR", m_oldData);
        else
            qunsetenv("CORVANTA_DATA_DIR");
    }

private:
    QByteArray m_oldUser, m_oldData;
    bool m_hadData;
};

// Each test gets two empty folders, one in the part of the user data directory and one in that of
// the installed data, so a test decides which of the two copies exist.
class VUDOptionsFiles : public ::testing::Test {
protected:
    // The engine's number formatting needs its locale, which the engine's
    // start-up acquires in the program.
    static void SetUpTestSuite()
    {
        // QSignalSpy stores the arguments of ErrorThrown as variants, which needs the error type
        // known to Qt's type system.
        qRegisterMetaType<Error>("KWB::Error");
        VUD::AcquireStdLocale();
    }
    static void TearDownTestSuite() { VUD::ReleaseStdLocale(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_user.isValid());
        ASSERT_TRUE(m_data.isValid());
        // Created after both folders are known to be valid, and reset in TearDown while they still
        // exist.
        m_dirs.reset(new ScopedDirs(m_user.path(), m_data.path()));
    }
    void TearDown() override { m_dirs.reset(); }

    // Both copies have the same file name and differ in the folder alone, so LoadDefault can tell
    // them apart only by the directories set through ScopedDirs.
    QString UserCopy() const { return m_user.filePath(QStringLiteral("Options.VUD.vuzo")); }
    QString StandardCopy() const { return m_data.filePath(QStringLiteral("Options.VUD.vuzo")); }
    // A record with a few settings away from their defaults.
    static VUDOptions Changed()
    {
        VUDOptions options;
        // Flipped instead of set to a fixed value, so the record differs from the defaults
        // whichever value is the default. Calling the function again gives an equal record, which
        // the tests use as the expected value.
        options.GetOptions().SetNumFormatExcelBrackets(!options.GetOptions().GetNumFormatExcelBrackets());
        options.GetOptions().SetOCRInputSPI(600u);
        return options;
    }

    QTemporaryDir m_user, m_data;
    std::unique_ptr<ScopedDirs> m_dirs;
};

TEST_F(VUDOptionsFiles, WithoutAnyCopyLoadDefaultReportsTheMissingResourceOnce)
{
    // Starting from changed settings lets the test tell an untouched record from one that was
    // reset to the defaults.
    VUDOptions options = Changed();
    ErrorHandler handler;
    QSignalSpy spy(&handler, &ErrorHandler::ErrorThrown);
    EXPECT_FALSE(options.LoadDefault(handler));
    // Two locations are tried, but the failure is reported once, with a single entry in the error.
    EXPECT_EQ(spy.count(), 1);
    ASSERT_EQ(handler.m_lastError.GetCount(), 1u);
    EXPECT_EQ(handler.m_lastError.GetErrorCode(0), ERR_MISSING_RESOURCE);
    EXPECT_EQ(options, Changed()); // nothing loaded, nothing changed

    // The next successful call on the handler empties its error first.
    ASSERT_TRUE(VUDOptions().Save(StandardCopy(), handler));
    EXPECT_TRUE(handler.m_lastError.IsEmpty());
    EXPECT_TRUE(options.LoadDefault(handler));
    EXPECT_TRUE(handler.m_lastError.IsEmpty());
    // The standard copy holds the defaults, so equality shows that the changed settings were
    // replaced by the file's.
    EXPECT_EQ(options, VUDOptions());
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(VUDOptionsFiles, SavesAndLoadsBackAndPrefersTheUserCopy)
{
    ErrorHandler handler;
    const VUDOptions changed = Changed();
    // The user copy holds changed settings and the standard copy the defaults, so the result of
    // each load names the file it came from: LoadDefault takes the user's, LoadStandard passes it
    // over.
    ASSERT_TRUE(changed.SaveDefault(handler));
    ASSERT_TRUE(VUDOptions().Save(StandardCopy(), handler));
    VUDOptions loaded;
    ASSERT_TRUE(loaded.LoadDefault(handler)) << handler.m_lastError.GetErrorCode(0) << " " << handler.m_lastError.GetFunction(0) << " " << handler.m_lastError.GetErrorMessage(0);
    EXPECT_EQ(loaded, changed);
    ASSERT_TRUE(loaded.LoadStandard(handler));
    EXPECT_EQ(loaded, VUDOptions());

    // A default record saves as a VUD 8.0 document with one Options element.
    const QString path = m_user.filePath(QStringLiteral("defaults.vuzo"));
    ASSERT_TRUE(VUDOptions().Save(path, handler));
    const QByteArray text = ReadFile(path);
    // The closing tag does not match the searched text because of its slash, so the count is that
    // of opening tags.
    EXPECT_EQ(text.count("<Options"), 1) << text.constData();
    ASSERT_TRUE(loaded.Load(path, handler));
    EXPECT_EQ(loaded, VUDOptions());
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(/VUD/@Version)"), path});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed(), QStringLiteral("8.0"));
}

TEST_F(VUDOptionsFiles, ForcesAutomaticOcrAndKeepsSettingsOnDamagedFiles)
{
    ErrorHandler handler;
    VUDOptions withOcr;
    // The file stores the mode for all pages, but the loaded record has the automatic mode: the
    // stored mode is overridden on loading, not refused with an error.
    withOcr.GetOptions().SetOCRMode(VUD::Options::OCRModeAllPages);
    ASSERT_TRUE(withOcr.Save(UserCopy(), handler));
    VUDOptions loaded;
    ASSERT_TRUE(loaded.LoadDefault(handler)) << handler.m_lastError.GetErrorCode(0) << " " << handler.m_lastError.GetFunction(0) << " " << handler.m_lastError.GetErrorMessage(0);
    EXPECT_EQ(loaded.GetOptions().GetOCRMode(), VUD::Options::OCRModeAuto);

    // A damaged file fails to load and leaves the settings as they were.
    ASSERT_TRUE(VUDOptions().Save(StandardCopy(), handler));
    const struct {
        const char* name;
        QByteArray text;
        // ERR_SUCCESS serves as a mark that the code is not compared; such a case still has to
        // fail and leave an error.
        ErrorCode code;
    } damaged[] = {
        // The engine's document reader reports text that is not well-formed
        // as its own format error.
        {"not well-formed", "<VUD Version=\"8.0\"><Options>", ERR_WRONG_FORMAT},
        {"another root", "<Other/>", ERR_SUCCESS /* the engine's own code */},
        {"missing file", QByteArray(), ERR_FILE_OPEN},
    };
    const QString path = m_user.filePath(QStringLiteral("damaged.vuzo"));
    for (const auto& c : damaged) {
        VUDOptions options = Changed();
        // Removes the file of the round before; otherwise the last case, which writes nothing,
        // would load the text of the one before it.
        QFile::remove(path);
        if (!c.text.isNull()) {
            ASSERT_TRUE(WriteFile(path, c.text));
        }
        EXPECT_FALSE(options.Load(path, handler)) << c.name;
        ASSERT_EQ(handler.m_lastError.GetCount() > 0, true) << c.name;
        if (c.code != ERR_SUCCESS) {
            EXPECT_EQ(handler.m_lastError.GetErrorCode(0), c.code) << c.name;
        }
        // A failed load must not leave part of the file in the record, so the comparison covers
        // the whole record.
        EXPECT_EQ(options, Changed()) << c.name;
    }
}

// The user's own copy, which no reinstall replaces, never keeps the program
// from starting: when it cannot be read it is moved aside under a dated name
// and the installed defaults are loaded. Only damaged installed defaults
// fail.
TEST_F(VUDOptionsFiles, AnUnreadableUserCopyGoesAsideAndTheInstalledDefaultsServe)
{
    ErrorHandler handler;
    // loads is the expected answer of LoadDefault and setAside whether the user's copy is moved.
    // They are independent: with both files damaged the user's copy is moved although the load
    // fails.
    const struct {
        const char* name;
        QByteArray user;     // null: none
        QByteArray standard; // null: the defaults saved
        bool loads;
        bool setAside;
    } cases[] = {
        {"not well-formed", "<VUD Version=\"8.0\"><Options>", QByteArray(), true, true},
        {"another root", "<Other/>", QByteArray(), true, true},
        {"binary bytes", QByteArray("\x00\x01\xff\xfe", 4), QByteArray(), true, true},
        {"a good user copy stays", QByteArray(), QByteArray(), true, false},
        {"both damaged", "<Other/>", "<VUD Version=\"8.0\"><Options>", false, true},
        {"no user copy, damaged defaults", QByteArray(), "<Other/>", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the user folder, including copies set aside in earlier rounds, so the count of
        // one below concerns this case alone.
        for (const QString& name : QDir(m_user.path()).entryList(QDir::Files))
            QFile::remove(m_user.filePath(name));
        if (c.standard.isNull()) {
            ASSERT_TRUE(VUDOptions().Save(StandardCopy(), handler));
        } else {
            ASSERT_TRUE(WriteFile(StandardCopy(), c.standard));
        }
        // A null user text has two meanings: with good installed defaults a valid user copy with
        // changed settings is saved, and with damaged ones there is no user copy.
        if (!c.user.isNull()) {
            ASSERT_TRUE(WriteFile(UserCopy(), c.user));
        } else if (c.standard.isNull()) {
            ASSERT_TRUE(Changed().SaveDefault(handler));
        }

        // The record starts with the opposite of what the load should give: defaults where the
        // changed user copy is expected, changed settings where the installed defaults are. A load
        // that did nothing would fail the comparison.
        VUDOptions options = c.user.isNull() ? VUDOptions() : Changed();
        // A handler of its own, so the errors counted are those of LoadDefault and not of the
        // saves that prepared the files.
        ErrorHandler start;
        QSignalSpy reported(&start, &ErrorHandler::ErrorThrown);
        EXPECT_EQ(options.LoadDefault(start), c.loads);
        // Moving the user's copy aside is not reported through the handler; SetAsideCopy() is how
        // a caller learns of it.
        EXPECT_EQ(reported.count(), c.loads ? 0 : 1) << "only damaged defaults are reported";
        if (c.loads) {
            EXPECT_EQ(options, c.user.isNull() ? Changed() : VUDOptions());
        }
        // The wildcard also matches names with a number added, so a second copy would be counted
        // too.
        const QStringList aside =
            QDir(m_user.path()).entryList({QStringLiteral("Options.VUD.vuzo.damaged*")}, QDir::Files);
        if (!c.setAside) {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(options.SetAsideCopy().isEmpty());
            continue;
        }
        ASSERT_EQ(aside.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(UserCopy())) << "the damaged copy no longer stands in the way";
        EXPECT_EQ(ReadFile(m_user.filePath(aside.front())), c.user) << "kept byte for byte";
        if (c.loads) {
            EXPECT_EQ(options.SetAsideCopy(), m_user.filePath(aside.front()));
        }
    }
}

// Damaged copies moved aside one after another keep each other: NAME.damaged,
// NAME.damaged.2, NAME.damaged.3.
TEST(MoveFileAside, ANameTakenGetsANumber)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("settings.xml"));
    QStringList moved;
    // The file is written again under the same name each time, since the move has taken it away.
    for (const char* text : {"first", "second", "third"}) {
        ASSERT_TRUE(WriteFile(path, text));
        moved << MoveFileAside(path);
        ASSERT_FALSE(moved.back().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // A set drops duplicates, so three entries mean that no name was used twice.
    EXPECT_EQ(QSet<QString>(moved.begin(), moved.end()).size(), 3);
    const QStringList names{QStringLiteral("settings.xml.damaged"), QStringLiteral("settings.xml.damaged.2"),
                            QStringLiteral("settings.xml.damaged.3")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QFileInfo(moved[i]).fileName(), names[i]);
    EXPECT_EQ(ReadFile(moved[0]), QByteArray("first"));
    EXPECT_EQ(ReadFile(moved[2]), QByteArray("third"));
    // With nothing to move the answer is an empty path, so callers must check it before using it.
    EXPECT_TRUE(MoveFileAside(QDir(dir.path()).filePath(QStringLiteral("absent"))).isEmpty());
}

TEST_F(VUDOptionsFiles, HostileFilesEndInAnErrorWithTheSettingsUnchanged)
{
    // Each entity from b to k is ten references to the one before, so the text of k stands for 10
    // to the power of 10 copies of a. Expanding it in full would exhaust memory, so the load has
    // to end before that.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE VUD [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n";
    for (char c = 'b'; c <= 'k'; ++c)
        bomb += QByteArray("<!ENTITY ") + c + " \"" + QByteArray(10, '&').replace("&", QByteArray("&") + char(c - 1) + ";") +
                "\">\n";
    bomb += "]>\n<VUD Version=\"8.0\"><Options><LeftMargin>&k;</LeftMargin></Options></VUD>\n";
    // The entity refers to a file outside the document. The load must fail instead of taking that
    // file's text as the margin.
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE VUD [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                                "<VUD Version=\"8.0\"><Options><LeftMargin>&x;</LeftMargin></Options></VUD>\n";
    // The 10000 elements are opened and not closed, which tries the parser's handling of depth as
    // well as of an early end.
    QByteArray nested = "<VUD Version=\"8.0\">";
    for (int i = 0; i < 10000; ++i)
        nested += "<a>";
    QByteArray big = "<VUD Version=\"8.0\"><Options><LeftMargin>";
    // 52,428,800 characters where a number belongs.
    big += QByteArray(50 * 1024 * 1024, 'x');
    big += "</LeftMargin></Options></VUD>";
    QByteArray random(65536, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The arithmetic
    // wraps modulo 2 to the power of 32, and the top byte is used because the low bits of such a
    // generator repeat quickly. The first state is 3554416254, which gives the byte 211.
    quint32 state = 12345;
    for (char& c : random) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {{"entity bomb", bomb}, {"external entity", external}, {"deep nesting", nested},
                 {"50 MB of text", big}, {"random bytes", random}};
    const QString path = m_user.filePath(QStringLiteral("hostile.vuzo"));
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(path, c.text)) << c.name;
        // A new record and handler for each case, so an error left by one file cannot satisfy the
        // check of the next.
        VUDOptions options = Changed();
        ErrorHandler handler;
        EXPECT_FALSE(options.Load(path, handler)) << c.name;
        EXPECT_FALSE(handler.m_lastError.IsEmpty()) << c.name;
        EXPECT_EQ(options, Changed()) << c.name;
    }
}

TEST_F(VUDOptionsFiles, NameValueListsApplyPairByPair)
{
    ErrorHandler handler;
    VUDOptions options;
    // The four lists run in parallel: entry i of each describes the same setting, hence the size
    // checks before they are indexed together.
    std::vector<std::wstring> names, values;
    std::vector<bool> applies, isDefault;
    ASSERT_TRUE(options.Save(names, values, applies, isDefault, handler));
    ASSERT_FALSE(names.empty());
    // A setting inside a nested group is listed under the group's name, a dot and its own name.
    EXPECT_NE(std::find(names.begin(), names.end(), L"DefPageRangePropForDocument.UseHeader"), names.end());
    EXPECT_EQ(values.size(), names.size());
    EXPECT_EQ(applies.size(), names.size());
    ASSERT_EQ(isDefault.size(), names.size());
    for (std::size_t i = 0; i < isDefault.size(); ++i)
        EXPECT_TRUE(isDefault[i]) << QString::fromStdWString(names[i]).toStdString() << "=" << QString::fromStdWString(values[i]).toStdString();

    using List = std::vector<std::wstring>;
    // Lists of different lengths are refused as a whole: even the first pair, which is complete,
    // is not applied.
    EXPECT_FALSE(options.Load(List{L"NumFormatExcelBrackets", L"OCRInputSPI"}, List{L"false"}, handler));
    EXPECT_EQ(options, VUDOptions());
    const bool brackets = options.GetOptions().GetNumFormatExcelBrackets();
    // The spelling differs from the lower-case form on purpose: the value must be read without
    // regard to case.
    const std::wstring flipped = brackets ? L"FALSE" : L"True";
    EXPECT_FALSE(options.Load(List{L"NumFormatExcelBrackets", L"OCRInputSPI", L"OCRInputSPI"},
                              List{flipped, L"600", L"100000"}, handler));
    // The third pair, 100000, is refused and makes the call answer false, but the pairs before it
    // stay applied. The spacing is therefore 600 and not its former value, so a caller cannot take
    // false to mean that nothing changed.
    EXPECT_EQ(options.GetOptions().GetNumFormatExcelBrackets(), !brackets);
    EXPECT_EQ(options.GetOptions().GetOCRInputSPI(), 600u);
    EXPECT_FALSE(options.Load(L"NoSuchSetting", L"1", handler));
    EXPECT_FALSE(options.Load(L"OCRInputSPI", L"abc", handler));
    EXPECT_EQ(options.GetOptions().GetOCRInputSPI(), 600u);
    EXPECT_TRUE(options.Load(L"OCRInputSPI", L"300", handler));
    EXPECT_EQ(options.GetOptions().GetOCRInputSPI(), 300u);
}

// Saves the options file args[0] under a file-size limit that stops the
// write; exits 0 when the save answered false.
KWB_TEST_CHILD(SaveVudOptionsUnderSizeLimit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    // This function is not a test of the fixture and runs in a process of its own, so it acquires
    // the engine's locale itself before saving.
    VUD::AcquireStdLocale();
    VUDOptions options;
    options.GetOptions().SetOCRInputSPI(600u);
    ErrorHandler handler;
    // The answer is turned round: a save that claims success exits with 1, so the 0 expected by
    // the parent proves that the failure was reported and not just survived.
    return options.Save(args.value(0), handler) ? 1 : 0;
}

TEST_F(VUDOptionsFiles, SavesThatFailKeepTheOldFile)
{
    ErrorHandler handler;
    ASSERT_TRUE(Changed().SaveDefault(handler));
    const QByteArray old = ReadFile(UserCopy());
    const KWBTest::ChildResult result = KWBTest::RunChild("SaveVudOptionsUnderSizeLimit", {UserCopy()});
    ASSERT_TRUE(result.finished) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_EQ(ReadFile(UserCopy()), old);
    EXPECT_EQ(QDir(m_user.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Options.VUD.vuzo")});

    // A user data directory that is a regular file takes no new file.
    const QString notAFolder = m_user.filePath(QStringLiteral("file"));
    ASSERT_TRUE(WriteFile(notAFolder, "x"));
    // Laid over the fixture's own ScopedDirs. It is destroyed at the end of the test body, before
    // TearDown, so the two restore the variables in reverse order.
    ScopedDirs dirs(notAFolder, m_data.path());
    EXPECT_FALSE(VUDOptions().SaveDefault(handler));
    ASSERT_EQ(handler.m_lastError.GetCount(), 1u);
    EXPECT_EQ(handler.m_lastError.GetErrorCode(0), ERR_FILE_ACCESS_DENIED);
    EXPECT_EQ(ReadFile(notAFolder), QByteArray("x"));
}

TEST_F(VUDOptionsFiles, TheStandardCopyOfTheBuildLoadsAsTheDefaults)
{
    // CORVANTA_DATA_DIR is a macro here, joined to the file name at compile time; the environment
    // variable of the same name points to the test's folder.
    const QString built = QStringLiteral(CORVANTA_DATA_DIR "/Options.VUD.vuzo");
    ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
    // QFile::copy does not overwrite, which is no obstacle because the data folder of each test
    // starts empty.
    ASSERT_TRUE(QFile::copy(built, StandardCopy()));
    VUDOptions options = Changed();
    ErrorHandler handler;
    ASSERT_TRUE(options.LoadDefault(handler));
    EXPECT_EQ(options, VUDOptions());
}

TEST(VUDOptionsThreads, CopiesNeverSeeAHalfAssignedRecord)
{
    VUDOptions shared;
    VUDOptions first;
    VUDOptions second;
    // The second record differs from the first in two settings, so a copy with the spacing of one
    // and the brackets of the other equals neither and is counted.
    second.GetOptions().SetOCRInputSPI(600u);
    second.GetOptions().SetNumFormatExcelBrackets(!second.GetOptions().GetNumFormatExcelBrackets());
    // The number of readers still at work. The assigning loop runs until it reaches 0, so the 8 x
    // 10000 copies are taken while assignments go on.
    std::atomic<int> running{8};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // Each comparison works on a copy taken by CopyOptions(), not on the shared
                // record, which may change again at once. Either of the two records is a correct
                // result, since the order of copies and assignments is open.
                const VUD::Options copy = shared.CopyOptions();
                if (!(copy == first.GetOptions()) && !(copy == second.GetOptions()))
                    ++mismatches;
            }
            --running;
        });
    }
    // The GUI thread's part: assigning the two records in turn.
    for (int i = 0; running > 0; ++i)
        shared = (i % 2) ? second : first;
    // The threads have finished their loops by now but must still be joined: destroying a joinable
    // std::thread ends the program, and they use locals of this function by reference.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
