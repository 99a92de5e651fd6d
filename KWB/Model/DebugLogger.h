#pragma once
// Log statements.
//
// A log statement is one expression: KWB_LOG, which starts a new line of the
// program's log with the time of day and the statement's source location,
// followed by `<<` and the messages to append, each after a space:
//
//     KWB_LOG << KWB::Message("DOD Initialization error:") << KWB::Message(error);
//
// The line reads "\n09:05:03:007\tMainController.cpp 120 KWB::MainController::Open: ..."
// (the line break starts the line, so the log ends without one). Lines go to
// the log file of MessagesLogger, or to its memory buffer while the file
// cannot be opened. Any thread may log. A KWB_LOG statement's line is
// gathered while the statement runs and written whole, in one write under
// the logger's mutex, when it ends: lines of two threads never mix. A line
// begun by GetLoggingMessagePrefix itself is written piece by piece, each on
// its own, so that pieces of two threads may interleave within such a line,
// never within a piece.

#include "KWB/Model/Error.h"
#include "KWB/OnWholePageEditing/Model/PageRotationChoices.h"

#include <QString>

// Starts a log line at the place of the statement.
#define KWB_LOG ::Corvanta::KWB::LogLine(__FILE__, __LINE__, __PRETTY_FUNCTION__)

namespace Corvanta {
namespace KWB {

class DebugLogger {
public:
    // The source location as the log shows it: the file's name, a space, the
    // line, a space, the function and ":". The function is the signature cut
    // at the "(" of its parameter list, then its last three "::" parts
    // ("KWB::MainController::Open"; "int main" for "int main(int, char **)").
    // Null texts give empty parts. Writes nothing.
    static QString GetMessagePrefix(const char* file, int line, const char* function);

    // Starts a new log line with the time stamp and the prefix above, and
    // returns the prefix.
    static QString GetLoggingMessagePrefix(const char* file, int line, const char* function);

    // The local time of day as "hh:mm:ss:zzz".
    static QString GetTimeStamp();
};

// One value turned into log text.
class Message {
public:
    // Latin-1 text; null gives the empty text.
    Message(const char* text);
    Message(const QString& text);
    // Decimal.
    Message(unsigned int value);
    Message(unsigned long long value);
    // Shortest form ('g', Qt's default precision).
    Message(double value);
    // The one-line description of the record.
    Message(const KWB::Error& error);
    Message(const PCR::Error& error);
    Message(const VUD::Error& error);
    Message(const DOD::Error& error);
    Message(const TDL::Error& error);
    // The enumerator's name.
    Message(PageRotationChoices::RotationAngleEnum value);

    QString GetMessage() const { return m_message; }

    // Appends a space and the text of `other` to the current log line and
    // returns `other`, so that a << b << c appends b and c. The left-hand
    // text itself is not written: in a log statement it is the prefix, which
    // is already in the line.
    const Message& operator<<(const Message& other) const;

private:
    QString m_message;
};

// The line of one KWB_LOG statement: the time stamp and the source location
// as GetLoggingMessagePrefix has them (taken when the line is made), then,
// for each `<<`, a space and the message's text. The line goes to the log
// when the object goes, at the end of the statement.
class LogLine {
public:
    // `file` and `function` are the statement's own literals: the source
    // location made of them is kept for the next line logged from the same
    // place.
    LogLine(const char* file, int line, const char* function);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    const LogLine& operator<<(const Message& message) const;

private:
    mutable QString m_text;
};

} // namespace KWB
} // namespace Corvanta
