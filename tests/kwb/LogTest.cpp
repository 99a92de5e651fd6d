// The log, each case in a child process of its own (the logger takes over
// standard output and lives for the whole process), with the user data
// directory in a temporary folder through its override.
#include "kwb/Child.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/MessagesLogger.h"
#include "KWB/OnWholePageEditing/RotatePagesDialog.h"

#include "DOD/Util/FileSystem.h"
#include "converter/Initialize.h"
#include "textlayer/Library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace Corvanta {
namespace KWB {

// A class of the application's namespace whose function takes parameters
// with "::" in their types.
class LogTestProbe {
public:
    static void Write(const std::wstring& first, const std::wstring& second)
    {
        KWB_LOG << Message(QString::fromStdWString(first)) << Message(QString::fromStdWString(second)) << Message(7u)
                << Message(2.5);
    }
};

namespace {

using KWBTest::EnvironmentWith;
using KWBTest::RunChild;

const char kRule[] = "========================================";
// A statement's line: time stamp, tab, file name, line, function and ":",
// then the messages.
const QRegularExpression kLine(R"(^\d\d:\d\d:\d\d:\d\d\d\t[^ ]+ \d+ [^ (]+:( .*)?$)");
const QRegularExpression kLineStart(R"(^\d\d:\d\d:\d\d:\d\d\d\t[^ ]+ \d+ [^ (]+:)");

void Statements(int count, const QString& tag, int width)
{
    const QString padding(width, 'p');
    for (int i = 0; i < count; ++i)
        KWB_LOG << Message(tag + QString::number(i)) << Message(padding);
}

// Logs as folivex (or as the print relay with "printrelay") and shuts the log
// down.
KWB_TEST_CHILD(LogRun)
{
    if (args.value(0) == "printrelay")
        MessagesLogger::SetProgram(MessagesLogger::PROGRAM_PRINTRELAY);
    MessagesLogger::GetInstance()->Initialization();
    LogTestProbe::Write(L"alpha", L"beta");
    KWB_LOG << Message("second") << Message(static_cast<unsigned long long>(1) << 40);
    MessagesLogger::Destroy();
    return 0;
}

// With the user data directory args[0] blocked by the regular file args[1]:
// logs args[2] statements of args[3] characters, makes args[1] a directory,
// logs once more and shuts the log down. Exit 2 when anything reached disk
// too early.
KWB_TEST_CHILD(LogBlocked)
{
    const QString logPath = args.value(0) + "/Main.log";
    MessagesLogger::GetInstance()->Initialization();
    Statements(args.value(2).toInt(), "early", args.value(3).toInt());
    if (QFile::exists(logPath) || MessagesLogger::GetInstance()->GetMessagesLogger())
        return 2;
    if (!QFile::remove(args.value(1)) || !QDir().mkdir(args.value(1)))
        return 3;
    KWB_LOG << Message("late");
    MessagesLogger::Destroy();
    return 0;
}

// Eight threads logging 2,000 statements each.
KWB_TEST_CHILD(LogThreads)
{
    MessagesLogger::GetInstance()->Initialization();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i)
                KWB_LOG << Message(QString("T%1-%2").arg(t).arg(i)) << Message("piece");
        });
    for (std::thread& thread : threads)
        thread.join();
    MessagesLogger::Destroy();
    return 0;
}

QString ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The opening lines of the log as folivex (true) or the print relay writes
// them, the first only by its start.
QStringList OpeningLines(bool folivex)
{
    QStringList lines{QString(kRule) + " Logging started on ", "Corvanta Software Folivex 1.0.0",
                      QString::fromStdString(VUD::GetLibraryNameVersionString()),
                      QString::fromStdString(DOD::GetLibraryNameVersionString())};
    if (folivex)
        lines << QString::fromStdString(TDL::GetLibraryNameVersionString());
    lines << "OS Version: " + QSysInfo::prettyProductName() + " (" + QSysInfo::kernelType() + " " +
                 QSysInfo::kernelVersion() + ")"
          << "Byte order: LittleEndian";
    return lines;
}

// Checks that `lines` from `at` hold an opening block; returns the index after it.
int ExpectOpeningBlock(const QStringList& lines, int at, bool folivex)
{
    const QStringList expected = OpeningLines(folivex);
    EXPECT_GE(lines.size(), at + expected.size());
    if (lines.size() < at + expected.size())
        return lines.size();
    EXPECT_TRUE(lines[at].startsWith(expected[0])) << lines[at].toStdString();
    EXPECT_TRUE(lines[at].contains(" at ")) << lines[at].toStdString();
    for (int i = 1; i < expected.size(); ++i)
        EXPECT_EQ(lines[at + i], expected[i]);
    return at + expected.size();
}

void ExpectClosingLine(const QString& line)
{
    EXPECT_TRUE(line.startsWith(QString(kRule) + " Logging finished on --- at ")) << line.toStdString();
}

struct LogFolder {
    QTemporaryDir dir;
    QString Path() const { return dir.path() + "/user"; }
    QString Log(const char* name = "Main.log") const { return Path() + "/" + name; }
    QProcessEnvironment Environment() const { return EnvironmentWith("CORVANTA_USER_DATA_DIR", Path()); }
};

TEST(KWBLog, OpeningBlockStatementsAndClosingLine)
{
    LogFolder folder;
    ASSERT_TRUE(QDir().mkdir(folder.Path()));
    const auto result = RunChild("LogRun", {}, folder.Environment());
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();

    const QString text = ReadAll(folder.Log());
    ASSERT_TRUE(text.startsWith('\n'));
    EXPECT_FALSE(text.endsWith('\n'));
    const QStringList lines = text.mid(1).split('\n');
    int at = ExpectOpeningBlock(lines, 0, true);
    ASSERT_EQ(lines.size(), at + 3);
    for (int i = at; i < at + 2; ++i)
        EXPECT_TRUE(kLine.match(lines[i]).hasMatch()) << lines[i].toStdString();
    // The function part names the class's function, although its parameters
    // hold "::" too.
    EXPECT_TRUE(QRegularExpression(R"(\tLogTest\.cpp \d+ KWB::LogTestProbe::Write: alpha beta 7 2\.5$)")
                    .match(lines[at])
                    .hasMatch())
        << lines[at].toStdString();
    EXPECT_TRUE(lines[at + 1].endsWith(": second 1099511627776")) << lines[at + 1].toStdString();
    ExpectClosingLine(lines[at + 2]);

    // A second run appends a block of its own on a new line.
    ASSERT_EQ(RunChild("LogRun", {}, folder.Environment()).exitCode, 0);
    const QStringList twice = ReadAll(folder.Log()).mid(1).split('\n');
    ASSERT_EQ(twice.size(), 2 * lines.size());
    EXPECT_EQ(twice.mid(0, lines.size()), lines);
    at = ExpectOpeningBlock(twice, lines.size(), true);
    ExpectClosingLine(twice.last());
}

TEST(KWBLog, PrintRelayFormHasNoTextLayerLine)
{
    LogFolder folder;
    ASSERT_TRUE(QDir().mkdir(folder.Path()));
    ASSERT_EQ(RunChild("LogRun", {"printrelay"}, folder.Environment()).exitCode, 0);
    EXPECT_FALSE(QFile::exists(folder.Log()));
    const QStringList lines = ReadAll(folder.Log("printrelay.log")).mid(1).split('\n');
    EXPECT_EQ(ExpectOpeningBlock(lines, 0, false), 6);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[6].contains("KWB::LogTestProbe::Write: alpha"));
}

TEST(KWBLog, TooLargeLogIsReplaced)
{
    for (const qint64 size : {Q_INT64_C(9999999), Q_INT64_C(10000000)}) {
        SCOPED_TRACE(size);
        LogFolder folder;
        ASSERT_TRUE(QDir().mkdir(folder.Path()));
        {
            QFile old(folder.Log());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            ASSERT_EQ(old.write(QByteArray(static_cast<int>(size), 'x')), size);
        }
        ASSERT_EQ(RunChild("LogRun", {}, folder.Environment()).exitCode, 0);
        QFile log(folder.Log());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray head = log.read(size + 50);
        const bool kept = size < MessagesLogger::kSizeLimit;
        const int rule = kept ? static_cast<int>(size) : 0;
        if (kept) {
            EXPECT_EQ(head.left(rule), QByteArray(rule, 'x'));
        } else {
            EXPECT_LT(log.size(), 10000);
        }
        EXPECT_EQ(head.mid(rule, 41), "\n" + QByteArray(kRule));
    }
}

// Runs LogBlocked with the user data directory's override below a regular
// file, which no one, root included, can make a directory of; the log it
// leaves once the file made way for a directory, empty on failure.
QString RunBlocked(int statements, int width)
{
    LogFolder folder;
    const QString blocker = folder.dir.path() + "/blocker";
    const QString userData = blocker + "/user";
    QFile file(blocker);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto result = RunChild("LogBlocked", {userData, blocker, QString::number(statements), QString::number(width)},
                                 EnvironmentWith("CORVANTA_USER_DATA_DIR", userData));
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    return ReadAll(userData + "/Main.log");
}

TEST(KWBLog, LinesWaitInMemoryWhileTheDirectoryIsBlocked)
{
    const QString text = RunBlocked(3, 4);
    ASSERT_TRUE(text.startsWith('\n'));
    const QStringList lines = text.mid(1).split('\n');
    const int at = ExpectOpeningBlock(lines, 0, true);
    ASSERT_EQ(lines.size(), at + 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(kLine.match(lines[at + i]).hasMatch()) << lines[at + i].toStdString();
        EXPECT_TRUE(lines[at + i].endsWith(QString(" early%1 pppp").arg(i))) << lines[at + i].toStdString();
    }
    EXPECT_TRUE(lines[at + 3].endsWith(": late"));
    ExpectClosingLine(lines[at + 4]);
    EXPECT_EQ(text.count(" Logging started on "), 1);
}

TEST(KWBLog, MemoryKeepsTheOpeningBlockAndTheNewestLines)
{
    // About 5.5 million characters of lines, 1,000 characters each.
    const int statements = 5500;
    const QStringList lines = RunBlocked(statements, 960).mid(1).split('\n');
    const int at = ExpectOpeningBlock(lines, 0, true);
    ASSERT_GT(lines.size(), at + 3);
    const QRegularExpression dropped(R"(^(\d+) characters of log text were dropped here)");
    const auto note = dropped.match(lines[at]);
    ASSERT_TRUE(note.hasMatch()) << lines[at].left(200).toStdString();

    // What follows are whole lines, the newest ones, in order, up to the
    // last early one; then the line logged once the file could be opened.
    qint64 kept = 0, lineBase = 0;
    int first = -1, previous = -1;
    for (int i = at + 1; i < lines.size() - 2; ++i) {
        ASSERT_TRUE(kLine.match(lines[i]).hasMatch()) << lines[i].left(200).toStdString();
        const auto number = QRegularExpression(R"( early(\d+) p+$)").match(lines[i]);
        ASSERT_TRUE(number.hasMatch());
        const int n = number.captured(1).toInt();
        if (first < 0) {
            first = n;
            // A line is the same but for the digits of its number.
            lineBase = lines[i].size() - QString::number(n).size();
        } else {
            EXPECT_EQ(n, previous + 1);
        }
        previous = n;
        kept += lines[i].size() + 1;
    }
    EXPECT_EQ(previous, statements - 1);
    EXPECT_GT(first, 0);
    EXPECT_LE(kept, MessagesLogger::kBufferLimit);
    EXPECT_GE(kept, MessagesLogger::kBufferLimit - 2000);
    // The count of dropped characters is that of the lines before the first
    // kept one, line breaks included.
    qint64 droppedLines = 0;
    for (int n = 0; n < first; ++n)
        droppedLines += 1 + lineBase + QString::number(n).size();
    EXPECT_EQ(note.captured(1).toLongLong(), droppedLines);
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(": late"));
    ExpectClosingLine(lines.last());
}

// Each statement's line is written whole: a line is one thread's tag and
// piece after its own prefix, never a piece of another thread's.
TEST(KWBLog, EightThreadsLeaveEveryLineWhole)
{
    LogFolder folder;
    ASSERT_TRUE(QDir().mkdir(folder.Path()));
    const auto result = RunChild("LogThreads", {}, folder.Environment());
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();

    const QStringList lines = ReadAll(folder.Log()).mid(1).split('\n');
    const int at = ExpectOpeningBlock(lines, 0, true);
    ASSERT_EQ(lines.size(), at + 8 * 2000 + 1);
    QSet<QString> tags;
    int pieces = 0;
    const QRegularExpression tag(R"( (T\d-\d+)(?= |$))");
    const QRegularExpression whole(R"(^[^ ]+\tLogTest\.cpp \d+ [^ ]+: T\d-\d+ piece$)");
    for (int i = at; i < lines.size() - 1; ++i) {
        ASSERT_TRUE(kLineStart.match(lines[i]).hasMatch()) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains("LogTest.cpp ")) << lines[i].toStdString();
        EXPECT_TRUE(whole.match(lines[i]).hasMatch()) << lines[i].toStdString();
        for (auto m = tag.globalMatch(lines[i]); m.hasNext();)
            tags.insert(m.next().captured(1));
        pieces += lines[i].count(" piece");
    }
    EXPECT_EQ(tags.size(), 8 * 2000);
    EXPECT_EQ(pieces, 8 * 2000);
    ExpectClosingLine(lines.last());
}

// The source location of a line is made once per place; a place named by
// the same addresses with other texts gets its own.
TEST(KWBLog, PrefixFollowsTheTextsUnderTheSameAddresses)
{
    char function[] = "a::b::First(int)";
    EXPECT_EQ(DebugLogger::GetLoggingMessagePrefix("x.cpp", 5, function), "x.cpp 5 a::b::First:");
    EXPECT_EQ(DebugLogger::GetLoggingMessagePrefix("x.cpp", 5, function), "x.cpp 5 a::b::First:");
    std::memcpy(function, "c::Second(long)", sizeof "c::Second(long)");
    EXPECT_EQ(DebugLogger::GetLoggingMessagePrefix("x.cpp", 5, function), "x.cpp 5 c::Second:");
    EXPECT_EQ(DebugLogger::GetLoggingMessagePrefix("x.cpp", 6, function), "x.cpp 6 c::Second:");
}

TEST(KWBLog, MessagePrefixAndTexts)
{
    EXPECT_EQ(DebugLogger::GetMessagePrefix("/a/b/Main.cpp", 12, "int main(int, char **)"), "Main.cpp 12 int main:");
    EXPECT_EQ(DebugLogger::GetMessagePrefix("x.cpp", 1, "a::b::c::d"), "x.cpp 1 b::c::d:");
    EXPECT_EQ(DebugLogger::GetMessagePrefix(nullptr, 3, nullptr), " 3 :");
    const struct {
        const char* signature;
        const char* function;
    } signatures[] = {
        {"void Corvanta::KWB::MainController::Open(const std::wstring&, Corvanta::KWB::ErrorHandler&)",
         "KWB::MainController::Open"},
        {"virtual bool Corvanta::KWB::View::event(QEvent*)", "KWB::View::event"},
        {"std::function<void(int)> Corvanta::KWB::Box::Make() const", "KWB::Box::Make"},
        {"bool Corvanta::KWB::Range::operator()(const std::vector<int>&) const", "KWB::Range::operator()"},
        {"Corvanta::KWB::Message& Corvanta::KWB::Message::operator<<(const Corvanta::KWB::Message&)",
         "KWB::Message::operator<<"},
        {"void Corvanta::KWB::Task<T>::Run() [with T = std::basic_string<wchar_t>]", "KWB::Task<T>::Run"},
    };
    for (const auto& s : signatures)
        EXPECT_EQ(DebugLogger::GetMessagePrefix("f.cpp", 9, s.signature), QString("f.cpp 9 ") + s.function + ":");

    EXPECT_TRUE(QRegularExpression(R"(^\d\d:\d\d:\d\d:\d\d\d$)").match(DebugLogger::GetTimeStamp()).hasMatch());
    EXPECT_EQ(Message(static_cast<const char*>(nullptr)).GetMessage(), "");
    EXPECT_EQ(Message("caf\xe9").GetMessage(), QString::fromLatin1("caf\xe9"));
    EXPECT_EQ(Message(4294967295u).GetMessage(), "4294967295");
    EXPECT_EQ(Message(0.1).GetMessage(), "0.1");
    EXPECT_EQ(Message(1e21).GetMessage(), "1e+21");
    EXPECT_EQ(Message(Error(ERR_ABORTED, "f", 2)).GetMessage(), "[KWB error:  Code: ERR_ABORTED Function: f Line: 2]");
    EXPECT_EQ(Message(RotatePagesDialog::ROT_ANGLE_90_CCW).GetMessage(), "ROT_ANGLE_90_CCW");
    EXPECT_EQ(Message(RotatePagesDialog::ROT_ANGLE_COUNT).GetMessage(), "ROT_ANGLE_COUNT");
    EXPECT_EQ(Message(static_cast<RotatePagesDialog::RotationAngleEnum>(4)).GetMessage(),
              "Not defined RotatePagesDialog::RotationAngleEnum value");
    EXPECT_EQ(MessagesLogger::GetMacOSVersion(12), "UNKNOWN");
    EXPECT_EQ(MessagesLogger::GetMacOSVersion(11), "10.9 Mavericks");
    EXPECT_EQ(MessagesLogger::GetMacOSVersion(), "UNKNOWN");
}

} // namespace
} // namespace KWB
} // namespace Corvanta
