// The bytes the log writer puts into the file for each piece: exactly what a
// text stream on the file writes (the locale's encoding, no byte order mark,
// every piece encoded on its own), and on disk as soon as the piece is logged,
// before the logger closes (a crash must not lose logged text). Each case in
// a child process under the locale it names.
#include "kwb/Child.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/MessagesLogger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTime>

#include <vector>

namespace Corvanta {
namespace KWB {
namespace {

using KWBTest::EnvironmentWith;
using KWBTest::RunChild;

// Pieces that test the encoder: plain text, Latin-1, other scripts, a
// character outside the basic plane, surrogates without their partner at the
// end and the start, an empty piece, a long piece and line breaks inside.
std::vector<QString> Pieces()
{
    std::vector<QString> pieces;
    pieces.push_back(QStringLiteral("plain ascii"));
    pieces.push_back(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e caf\xc3\xa9"));
    pieces.push_back(QString::fromUtf8("\xe6\x96\x87\xe6\x9b\xb8 \xd0\xb4\xd0\xbe\xd0\xba"));
    pieces.push_back(QString::fromUtf8("\xf0\x9f\x93\x84 emoji"));
    pieces.push_back(QStringLiteral("high at end ") + QChar(0xD83D));
    pieces.push_back(QChar(0xDCC4) + QStringLiteral(" low at start"));
    pieces.push_back(QString());
    pieces.push_back(QString(70000, QChar('x')));
    pieces.push_back(QStringLiteral("two\nlines\r\n"));
    return pieces;
}

QByteArray StreamBytes(const QString& text)
{
    QByteArray bytes;
    {
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        stream << text;
        stream.flush();
    }
    return bytes;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// args[0]: the log file. Logs every piece, after each one comparing the file's
// growth with a text stream's bytes; exit 10 + i when piece i differs.
KWB_TEST_CHILD(LogWriterPieces)
{
    MessagesLogger* logger = MessagesLogger::GetInstance();
    logger->Initialization();
    if (!logger->GetMessagesLogger())
        return 2;
    QByteArray before = FileBytes(args.value(0));
    const std::vector<QString> pieces = Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool newLine = i % 2 == 0;
        logger->WritePiece(pieces[i], newLine);
        const QByteArray now = FileBytes(args.value(0));
        const QByteArray expected = before + StreamBytes(newLine ? "\n" + pieces[i] : pieces[i]);
        if (now != expected) {
            QFile err;
            err.open(stderr, QIODevice::WriteOnly);
            err.write("piece " + QByteArray::number(int(i)) + ": got " + now.mid(before.size()).left(80).toHex() +
                      " expected " + expected.mid(before.size()).left(80).toHex() + "\n");
            return 10 + int(i);
        }
        before = now;
    }
    MessagesLogger::Destroy();
    return 0;
}

TEST(KWBLogWriter, EveryPieceReachesTheFileAsATextStreamWouldWriteIt)
{
    for (const char* locale : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        QTemporaryDir dir;
        const QString user = dir.path() + "/user";
        ASSERT_TRUE(QDir().mkdir(user));
        QProcessEnvironment environment = EnvironmentWith("CORVANTA_USER_DATA_DIR", user);
        environment.insert("LC_ALL", locale);
        const auto result = RunChild("LogWriterPieces", {user + "/Main.log"}, environment);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    }
}

// A line's time stamp is the local time of day, as QTime tells it, to the
// millisecond.
TEST(KWBLogWriter, TimeStampIsTheLocalTimeOfDay)
{
    for (int i = 0; i < 50; ++i) {
        const QTime before = QTime::currentTime();
        const QString stamp = DebugLogger::GetTimeStamp();
        const QTime after = QTime::currentTime();
        if (after < before)
            continue; // midnight passed
        const QTime logged = QTime::fromString(stamp, QStringLiteral("hh:mm:ss:zzz"));
        ASSERT_TRUE(logged.isValid()) << stamp.toStdString();
        EXPECT_LE(before, logged) << stamp.toStdString();
        EXPECT_LE(logged, after) << stamp.toStdString();
        QThread::usleep(7000);
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
