#pragma once
// The program's log: one text file in the user data directory ("Main.log" for
// folivex, "printrelay.log" for the print relay), appended to by every run.
//
// A run's part of the file starts with an opening block naming the date, the
// product, the engines and the system, holds the lines of KWB_LOG
// (DebugLogger.h), and ends with a closing line at Destroy. Every text starts
// with its line break. The process's standard output is redirected into the
// file as well, so that whatever else the program prints lands among the log
// lines.
//
// While the file cannot be opened (for example the user data directory is not
// writable), the opening block and the lines are kept in memory and each log
// statement tries to open the file again; the first success writes them, in
// order, before anything else. The memory keeps the opening block and the
// newest lines up to kBufferLimit characters, with one line saying how many
// characters were dropped before them. A log that has reached kSizeLimit
// bytes is deleted when the log is opened, and a new one begins.

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <mutex>

class QMutex;

namespace Corvanta {
namespace KWB {

class MessagesLogger : public QObject {
    Q_OBJECT

public:
    // Which program logs: decides the file name and the opening block.
    enum Program {
        PROGRAM_FOLIVEX,    // "Main.log", seven opening lines
        PROGRAM_PRINTRELAY, // "printrelay.log", no text-layer line
    };

    static constexpr long long kSizeLimit = 10000000;
    static constexpr int kBufferLimit = 4 * 1024 * 1024;

    explicit MessagesLogger(QObject* parent);
    ~MessagesLogger() override;

    // Chosen once by the entry function, before anything logs; folivex when
    // never chosen.
    static void SetProgram(Program program);
    static Program GetProgram();

    // The one logger, created on first use.
    static MessagesLogger* GetInstance();
    // Deletes the logger, which writes the closing line. A later log
    // statement makes a new one.
    static void Destroy();

    // Opens the log and writes the opening block, or the text kept in memory;
    // when the log cannot be opened, keeps the opening block in memory (once).
    void Initialization();

    // The open log file; while none is open, tries Initialization first. Null
    // while the log cannot be opened.
    std::FILE* GetMessagesLogger();

    // Null before the first Initialization.
    QMutex* GetLoggingMutex() const { return m_loggingMutex.load(); }

    // Appends `text` to the memory buffer, after a line break when `newLine`.
    void SendMessagesToBuffer(QString text, bool newLine);

    // Writes one piece of a log line under the logging mutex: to the file
    // when it is open, else to the buffer.
    void WritePiece(const QString& text, bool newLine);

    // "OS Version: " text: the system's name, and the kernel with its version
    // in parentheses.
    static QString GetOperatingSystemInfo();
    // The macOS release name of a QSysInfo::MacVersion value, "UNKNOWN" for
    // any other; this build runs on no macOS and answers "UNKNOWN".
    static QString GetMacOSVersion();
    static QString GetMacOSVersion(int macintoshVersion);
    static QString GetByteOrder();

    // The log file's path for the chosen program; empty when the user data
    // directory cannot be named.
    static QString GetLogFilePath();

private:
    QStringList OpeningBlock(bool translated) const;
    bool OpenFile(const QString& path);
    void WriteToFile(const QString& text);
    // Drops the oldest whole lines once they exceed kBufferLimit + slack.
    void TrimBuffer(int slack);

    bool m_headerBuffered = false;
    std::atomic<std::FILE*> m_logFile{nullptr};
    std::atomic<QMutex*> m_loggingMutex{nullptr};
    QString m_buffer;
    // The file that is open, for the closing line.
    QString m_logPath;
    // Characters at the front of m_buffer that hold the opening block.
    int m_headerLength = 0;
    long long m_droppedCharacters = 0;
    // Serialises opening and closing.
    std::mutex m_openMutex;

    static std::atomic<MessagesLogger*> s_instance;
};

} // namespace KWB
} // namespace Corvanta
