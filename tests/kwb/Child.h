#pragma once
// Test code that must run in a process of its own (it takes over standard
// output, or needs a fresh logger): a child function registered under a name
// runs when the test program is started as "kwb_tests --kwb-child NAME ARGS...".
//
//     KWB_TEST_CHILD(WritesLog) { ...; return 0; }
//     const ChildResult result = RunChild("WritesLog", {dir}, environment);

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

namespace Corvanta {
namespace KWBTest {

using ChildFunction = int (*)(const QStringList& args);

bool RegisterChild(const char* name, ChildFunction function);

struct ChildResult {
    bool finished = false; // started and ended within the time limit
    int exitCode = -1;
    QByteArray standardError;
};

// Runs the child `name` with `args` in `environment` and waits for it.
ChildResult RunChild(const char* name, const QStringList& args,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The environment of the test process with `name` set to `value`.
QProcessEnvironment EnvironmentWith(const QString& name, const QString& value);

// For main(): when argv asks for a child, runs it and stores its exit status.
bool RunChildIfAsked(int argc, char** argv, int& exitCode);

} // namespace KWBTest
} // namespace Corvanta

#define KWB_TEST_CHILD(name)                                                                                           \
    static int name(const QStringList& args);                                                                          \
    static const bool name##Registered = ::Corvanta::KWBTest::RegisterChild(#name, name);                              \
    static int name([[maybe_unused]] const QStringList& args)
