#pragma once
// The application log's lines written while a test runs.

#include "KWB/Model/MessagesLogger.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace Corvanta {
namespace KWBTest {

// What the log gets from here on. `path` is where the log file is: the
// program's log path unless a test has since moved the folder that path is
// taken from (the file stays where the run opened it).
class LogTail {
public:
    LogTail() : LogTail(KWB::MessagesLogger::GetLogFilePath()) {}
    explicit LogTail(const QString& path)
    {
        m_log = KWB::MessagesLogger::GetInstance()->GetMessagesLogger();
        if (!m_log)
            return;
        std::fflush(m_log);
        m_file.setFileName(path);
        if (m_file.open(QIODevice::ReadOnly))
            m_start = m_file.size();
    }
    bool Available() const { return m_log && m_file.isOpen(); }
    QString Text()
    {
        std::fflush(m_log);
        m_file.seek(m_start);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    std::FILE* m_log = nullptr;
    QFile m_file;
    qint64 m_start = 0;
};

} // namespace KWBTest
} // namespace Corvanta
