/*
 * Writes the program's log to a file, or to m_buffer while no file is open. GetMessagesLogger runs
 * Initialization when needed, which creates the logging mutex and then opens the file or buffers
 * the opening block; WritePiece then sends each piece to whichever of the two is in use.
 * m_openMutex is taken before the logging mutex, and that order must be kept. The logging mutex
 * covers the buffer, its counters and the choice between file and buffer.
 */
#include "KWB/Model/MessagesLogger.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Model/Version.h"

#include "DOD/Util/FileSystem.h"
#include "converter/Initialize.h"
#include "textlayer/Library.h"

#include <QDate>
#include <QMutex>
#include <QMutexLocker>
#include <QSysInfo>
#include <QTextCodec>
#include <QTime>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace KWB {

std::atomic<MessagesLogger*> MessagesLogger::s_instance{nullptr};

namespace {

const char kRule[] = "========================================";

std::atomic<MessagesLogger::Program> g_program{MessagesLogger::PROGRAM_FOLIVEX};

// A function-local static is built on its first use, so the mutex exists even for a call made
// while other global objects are still being constructed.
std::mutex& InstanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString VersionText()
{
    return QString("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild);
}

} // namespace

MessagesLogger::MessagesLogger(QObject* parent) : QObject(parent) {}

MessagesLogger::~MessagesLogger()
{
    std::lock_guard<std::mutex> open(m_openMutex);
    std::FILE* file = m_logFile.exchange(nullptr);
    if (file) {
        const QTime now = QTime::currentTime();
        // Closing flushes what the stream still holds, so the closing line, appended through a
        // second stream on the same path, lands after it. If no file was ever opened, nothing is
        // written and the buffered text goes with the object.
        std::fclose(file);
        std::ofstream out(m_logPath.toUtf8().constData(), std::ios::out | std::ios::app);
        if (out) {
            out << "\n";
            out.flush();
            const QString closing =
                QString(kRule) + " Logging finished on " + "---" + tr(" at ") + now.toString(Qt::TextDate);
            out << closing.toUtf8().constData();
            out.close();
        }
    }
    delete m_loggingMutex.exchange(nullptr);
}

void MessagesLogger::SetProgram(Program program)
{
    g_program = program;
}

MessagesLogger::Program MessagesLogger::GetProgram()
{
    return g_program;
}

MessagesLogger* MessagesLogger::GetInstance()
{
    MessagesLogger* logger = s_instance.load();
    if (logger)
        return logger;
    std::lock_guard<std::mutex> guard(InstanceMutex());
    // Loaded again under the mutex, because another thread may have created the logger between the
    // first load and the lock.
    logger = s_instance.load();
    if (!logger) {
        logger = new MessagesLogger(nullptr);
        s_instance = logger;
    }
    return logger;
}

void MessagesLogger::Destroy()
{
    std::lock_guard<std::mutex> guard(InstanceMutex());
    // The pointer becomes null before the destructor runs. A GetInstance call arriving meanwhile
    // sees null, waits for the mutex and makes a new logger only after the old one has written its
    // closing line.
    delete s_instance.exchange(nullptr);
}

QString MessagesLogger::GetLogFilePath()
{
    const QString dir = GetUserDataDirPath(true);
    if (dir.isEmpty())
        return QString();
    // The file name is appended without a separator, so the directory path has to end in one.
    return dir + (g_program == PROGRAM_PRINTRELAY ? "printrelay" : "Main") + ".log";
}

QStringList MessagesLogger::OpeningBlock(bool translated) const
{
    // The block written straight to the file keeps the product texts as they are; the buffered one
    // passes them through tr. The " at " of the first line goes through tr in both cases.
    const auto text = [&](const QString& value) { return translated ? tr(value.toUtf8().constData()) : value; };
    QStringList lines;
    lines << QString(kRule) + " Logging started on " + QDate::currentDate().toString(Qt::TextDate) + tr(" at ") +
                 QTime::currentTime().toString(Qt::TextDate);
    lines << text(kCompanyName) + " " + text(kProductName) + " " + text(VersionText());
    lines << QString::fromStdString(VUD::GetLibraryNameVersionString());
    lines << QString::fromStdString(DOD::GetLibraryNameVersionString());
    if (g_program != PROGRAM_PRINTRELAY)
        lines << QString::fromStdString(TDL::GetLibraryNameVersionString());
    lines << "OS Version: " + GetOperatingSystemInfo();
    lines << "Byte order: " + GetByteOrder();
    return lines;
}

bool MessagesLogger::OpenFile(const QString& path)
{
    const QByteArray name = path.toUtf8();
    // O_APPEND makes each write go to the current end of the file, which matters because the log
    // stream and the redirected standard output both write to it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        ::close(fd);
        return false;
    }
    // Standard output goes into the log as well, through a descriptor of its
    // own, so that closing the log leaves it valid.
    std::fflush(stdout);
    ::dup2(fd, STDOUT_FILENO);
    // The new stream is published before the old one is closed, so m_logFile does not point to a
    // closed stream in between.
    std::FILE* old = m_logFile.exchange(file);
    if (old)
        std::fclose(old);
    m_logPath = path;
    return true;
}

void MessagesLogger::Initialization()
{
    std::lock_guard<std::mutex> open(m_openMutex);
    // Created once and kept until the destructor, so later attempts to open the file go on using
    // the same mutex.
    if (!m_loggingMutex.load())
        m_loggingMutex = new QMutex;

    const QString path = GetLogFilePath();
    if (!path.isEmpty()) {
        // A log that has grown too large is replaced, without a copy.
        std::FILE* old = std::fopen(path.toUtf8().constData(), "rb");
        if (old) {
            struct stat st {};
            // A file of 9999999 bytes is continued; one of 10000000 bytes is deleted.
            const bool tooLarge = ::fstat(::fileno(old), &st) == 0 && st.st_size >= kSizeLimit;
            std::fclose(old);
            if (tooLarge)
                ::unlink(path.toUtf8().constData());
        }
    }

    // Held from opening the file until the kept text is written. Otherwise a WritePiece on another
    // thread could see the open file and put its line ahead of older ones.
    QMutexLocker lock(m_loggingMutex.load());
    if (!path.isEmpty() && OpenFile(path)) {
        QString text;
        if (!m_buffer.isEmpty()) {
            // Cuts to the exact limit, since the buffer may have been left with up to a sixteenth
            // more.
            TrimBuffer(0);
            text = m_buffer.left(m_headerLength);
            if (m_droppedCharacters > 0)
                text += "\n" + tr("%1 characters of log text were dropped here while the log could not be opened")
                                   .arg(m_droppedCharacters);
            text += m_buffer.mid(m_headerLength);
            m_buffer.clear();
            m_headerLength = 0;
            m_droppedCharacters = 0;
        } else {
            for (const QString& line : OpeningBlock(false))
                text += "\n" + line;
        }
        WriteToFile(text);
    } else if (!m_headerBuffered) {
        for (const QString& line : OpeningBlock(true))
            SendMessagesToBuffer(line, true);
        // Set only after the whole block is in the buffer: from here on TrimBuffer cuts behind
        // this position, and a successful open inserts the note about dropped characters there.
        m_headerLength = m_buffer.size();
        m_headerBuffered = true;
    }
}

std::FILE* MessagesLogger::GetMessagesLogger()
{
    std::FILE* file = m_logFile.load();
    if (!file) {
        Initialization();
        file = m_logFile.load();
    }
    return file;
}

// Takes no lock itself. WritePiece and Initialization call it with the logging mutex held, and
// locking that non-recursive mutex again would deadlock.
void MessagesLogger::SendMessagesToBuffer(QString text, bool newLine)
{
    if (newLine)
        m_buffer += '\n';
    m_buffer += text;
    // Trimmed in steps, so that a long run without a log file does not copy
    // the buffer at every line.
    TrimBuffer(kBufferLimit / 16);
}

// With the slack of 262144, nothing is cut until the lines exceed 4456448 characters. For a header
// of 300 and a buffer of 4456749, the lines hold 4456449, keepFrom is 262445, and the text from
// 300 up to the next line break at or after 262445 goes. The header stays, and the kept part
// starts with its line break. Without such a break the cut falls inside a line.
void MessagesLogger::TrimBuffer(int slack)
{
    const int lines = m_buffer.size() - m_headerLength;
    if (lines <= kBufferLimit + slack)
        return;
    const int keepFrom = m_buffer.size() - kBufferLimit;
    int cut = m_buffer.indexOf('\n', keepFrom);
    if (cut < 0)
        cut = keepFrom;
    m_buffer.remove(m_headerLength, cut - m_headerLength);
    m_droppedCharacters += cut - m_headerLength;
}

void MessagesLogger::WritePiece(const QString& text, bool newLine)
{
    // Choosing and writing happen under one lock, so a piece cannot enter the buffer after
    // Initialization has emptied it into the file.
    QMutexLocker lock(m_loggingMutex.load());
    if (m_logFile.load())
        WriteToFile(newLine ? "\n" + text : text);
    else
        SendMessagesToBuffer(text, newLine);
}

void MessagesLogger::WriteToFile(const QString& text)
{
    std::FILE* file = m_logFile.load();
    if (!file)
        return;
    // Encoded as a text stream on the file writes it (the locale's codec, a
    // fresh converter state without byte order mark for every piece), and
    // handed to the system at once: one write per piece, so a crash loses no
    // text that was logged before it.
    QByteArray bytes;
    if (QTextCodec* codec = QTextCodec::codecForLocale()) {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        bytes = codec->fromUnicode(text.constData(), text.size(), &state);
    } else {
        bytes = text.toLatin1();
    }
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file);
    std::fflush(file);
}

QString MessagesLogger::GetOperatingSystemInfo()
{
    return QSysInfo::prettyProductName() + " (" + QSysInfo::kernelType() + " " + QSysInfo::kernelVersion() + ")";
}

QString MessagesLogger::GetMacOSVersion()
{
    return GetMacOSVersion(0);
}

QString MessagesLogger::GetMacOSVersion(int macintoshVersion)
{
    // The values run two ahead of the minor version: 2 is 10.0 and 11 is 10.9. The overload
    // without an argument passes 0 and so gets the default.
    switch (macintoshVersion) {
    case 2:
        return "10.0 Cheetah";
    case 3:
        return "10.1 Puma";
    case 4:
        return "10.2 Jaguar";
    case 5:
        return "10.3 Panther";
    case 6:
        return "10.4 Tiger";
    case 7:
        return "10.5 Leopard";
    case 8:
        return "10.6 Snow Leopard";
    case 9:
        return "10.7 Lion";
    case 10:
        return "10.8 Mountain Lion";
    case 11:
        return "10.9 Mavericks";
    default:
        return "UNKNOWN";
    }
}

QString MessagesLogger::GetByteOrder()
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return "LittleEndian";
#else
    return "BigEndian";
#endif
}

} // namespace KWB
} // namespace Corvanta
