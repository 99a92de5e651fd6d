#include "KWB/Model/DebugLogger.h"

#include "KWB/Model/MessagesLogger.h"
#include "KWB/Util/Model/ErrorNames.h"

#include <QStringList>
#include <QTime>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Corvanta {
namespace KWB {

namespace {

bool IsIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_';
}

// Index of the "(" that opens the parameter list of a signature, -1 when it
// has none. Parentheses inside template arguments (a return type such as
// std::function<void(int)>) and the name of operator() are skipped.
int ParameterListStart(const QString& signature)
{
    static const QString kOperator = QStringLiteral("operator");
    int depth = 0;
    for (int i = 0; i < signature.size(); ++i) {
        if (signature.midRef(i).startsWith(kOperator) && (i == 0 || !IsIdentifierChar(signature[i - 1])) &&
            (i + kOperator.size() >= signature.size() || !IsIdentifierChar(signature[i + kOperator.size()]))) {
            // Skip the operator's symbol ("()", "<<", "->", ...).
            int j = i + kOperator.size();
            while (j < signature.size() && signature[j] == ' ')
                ++j;
            if (signature.midRef(j).startsWith(QLatin1String("()")))
                j += 2;
            else
                while (j < signature.size() && QStringLiteral("<>=!+-*/%^&|~[],").contains(signature[j]))
                    ++j;
            i = j - 1;
            continue;
        }
        const QChar c = signature[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == '(' && depth == 0)
            return i;
    }
    return -1;
}

QString FunctionPart(const char* function)
{
    if (!function)
        return QString();
    QString signature = QString::fromLatin1(function);
    const int open = ParameterListStart(signature);
    if (open >= 0)
        signature.truncate(open);
    QStringList parts = signature.split(QStringLiteral("::"));
    if (parts.size() > 3)
        parts = parts.mid(parts.size() - 3);
    return parts.join(QStringLiteral("::"));
}

QString FileName(const char* file)
{
    if (!file)
        return QString();
    const char* slash = std::strrchr(file, '/');
    return QString::fromLatin1(slash ? slash + 1 : file);
}

// A log statement's place: its file and function literals and its line.
struct Site {
    const char* file;
    const char* function;
    int line;
    bool operator==(const Site& other) const
    {
        return file == other.file && function == other.function && line == other.line;
    }
};

struct SiteHash {
    std::size_t operator()(const Site& site) const
    {
        const std::hash<const void*> pointer;
        return pointer(site.file) ^ (pointer(site.function) * 31) ^ std::size_t(site.line) * 1000003u;
    }
};

struct SitePrefixEntry {
    std::string file;
    std::string function;
    QString prefix;
};

bool SameText(const std::string& kept, const char* text)
{
    return text ? kept == text : kept.empty();
}

// The source location of a log statement (DebugLogger::GetMessagePrefix),
// made once per place: log statements name their place with literals, so
// the texts found again under the same addresses are the same; they are
// compared all the same. The table outlives every static object, whose
// destructors may log.
QString SitePrefix(const char* file, int line, const char* function)
{
    static std::mutex* const lock = new std::mutex;
    static auto* const prefixes = new std::unordered_map<Site, SitePrefixEntry, SiteHash>;
    std::lock_guard<std::mutex> guard(*lock);
    SitePrefixEntry& entry = (*prefixes)[Site{file, function, line}];
    if (entry.prefix.isNull() || !SameText(entry.file, file) || !SameText(entry.function, function)) {
        entry.file = file ? file : "";
        entry.function = function ? function : "";
        entry.prefix = DebugLogger::GetMessagePrefix(file, line, function);
    }
    return entry.prefix;
}

} // namespace

QString DebugLogger::GetMessagePrefix(const char* file, int line, const char* function)
{
    return FileName(file) + " " + QString::number(line) + " " + FunctionPart(function) + ":";
}

QString DebugLogger::GetTimeStamp()
{
    // The local time as QTime::currentTime() gives it, but with the time
    // zone consulted once per second and thread instead of at every line
    // (the C library looks at the zone file at each conversion).
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    thread_local time_t convertedSecond = -1;
    thread_local struct tm local {};
    if (now.tv_sec != convertedSecond) {
        if (!::localtime_r(&now.tv_sec, &local))
            local = {};
        convertedSecond = now.tv_sec;
    }
    const int millisecond = int(now.tv_nsec / 1000000);
    const auto twoDigits = [](int value) { return value >= 0 && value <= 99; };
    if (!twoDigits(local.tm_hour) || !twoDigits(local.tm_min) || !twoDigits(local.tm_sec) || millisecond < 0 ||
        millisecond > 999) {
        char text[48];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", local.tm_hour, local.tm_min, local.tm_sec,
                      millisecond);
        return QString::fromLatin1(text);
    }
    // Written digit by digit: formatting through the C library costs more
    // than the rest of a log line.
    QChar text[12];
    const auto put = [&text](int at, int value) {
        text[at] = QLatin1Char(char('0' + value / 10));
        text[at + 1] = QLatin1Char(char('0' + value % 10));
    };
    put(0, local.tm_hour);
    text[2] = QLatin1Char(':');
    put(3, local.tm_min);
    text[5] = QLatin1Char(':');
    put(6, local.tm_sec);
    text[8] = QLatin1Char(':');
    text[9] = QLatin1Char(char('0' + millisecond / 100));
    put(10, millisecond % 100);
    return QString(text, 12);
}

QString DebugLogger::GetLoggingMessagePrefix(const char* file, int line, const char* function)
{
    const QString prefix = SitePrefix(file, line, function);
    const QString start = GetTimeStamp() + "\t" + prefix;
    MessagesLogger* logger = MessagesLogger::GetInstance();
    logger->GetMessagesLogger();
    logger->WritePiece(start, true);
    return prefix;
}

Message::Message(const char* text) : m_message(QString::fromLatin1(text ? text : "")) {}

Message::Message(const QString& text) : m_message(text) {}

Message::Message(unsigned int value) : m_message(QString("%1").arg(value, 0, 10)) {}

Message::Message(unsigned long long value) : m_message(QString("%1").arg(value, 0, 10)) {}

Message::Message(double value) : m_message(QString("%1").arg(value, 0, 'g', -1)) {}

Message::Message(const KWB::Error& error) : m_message(Util::GetCompleteErrorDescription(error, true)) {}

Message::Message(const PCR::Error& error) : m_message(Util::GetCompleteErrorDescription(error, true)) {}

Message::Message(const VUD::Error& error) : m_message(Util::GetCompleteErrorDescription(error, true)) {}

Message::Message(const DOD::Error& error) : m_message(Util::GetCompleteErrorDescription(error, true)) {}

Message::Message(const TDL::Error& error) : m_message(Util::GetCompleteErrorDescription(error, true)) {}

Message::Message(PageRotationChoices::RotationAngleEnum value)
{
    switch (value) {
    case PageRotationChoices::ROT_ANGLE_90_CW:
        m_message = "ROT_ANGLE_90_CW";
        break;
    case PageRotationChoices::ROT_ANGLE_90_CCW:
        m_message = "ROT_ANGLE_90_CCW";
        break;
    case PageRotationChoices::ROT_ANGLE_180:
        m_message = "ROT_ANGLE_180";
        break;
    case PageRotationChoices::ROT_ANGLE_COUNT:
        m_message = "ROT_ANGLE_COUNT";
        break;
    default:
        m_message = "Not defined RotatePagesDialog::RotationAngleEnum value";
        break;
    }
}

LogLine::LogLine(const char* file, int line, const char* function)
    : m_text(DebugLogger::GetTimeStamp() + "\t" + SitePrefix(file, line, function))
{
}

LogLine::~LogLine()
{
    try {
        MessagesLogger* logger = MessagesLogger::GetInstance();
        logger->GetMessagesLogger();
        logger->WritePiece(m_text, true);
    } catch (...) {
        // A line that cannot be written is lost; the statement goes on.
    }
}

const LogLine& LogLine::operator<<(const Message& message) const
{
    m_text += ' ';
    m_text += message.GetMessage();
    return *this;
}

const Message& Message::operator<<(const Message& other) const
{
    MessagesLogger* logger = MessagesLogger::GetInstance();
    logger->GetMessagesLogger();
    logger->WritePiece(" " + other.m_message, false);
    return other;
}

} // namespace KWB
} // namespace Corvanta
