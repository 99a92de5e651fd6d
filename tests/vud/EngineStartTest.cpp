// Start-up and shut-down of the conversion engine, and progress reporting
// through the wrapper over a caller's monitor.

#include "converter/Initialize.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/FileSystem.h"
#include "converter/Util/Numbers.h"

#include "support/ExpectEngineError.h"
#include "support/ScratchDir.h"

#include "DOD/DAL/Initialize.h"
#include "DOD/Util/StringConv.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Corvanta;
using TestSupport::ScratchDir;
using VUD::ProgressMonitor;
using VUD::ProgressMonitorWrapper;

namespace {

std::wstring W(const std::string& text)
{
    return DOD::Util::ToWStr(text);
}

// GetStdLocale answers with an exception when no locale is held, which is turned into false here.
bool LocaleHeld()
{
    try {
        VUD::GetStdLocale();
        return true;
    } catch (const VUD::Error&) {
        return false;
    }
}

// The access layer the engine's font list is read from, for one test.
class AccessLayer {
public:
    // m_temp is constructed before this body runs, so its path is ready. A failure is recorded
    // with EXPECT because ASSERT returns from the function, which a constructor does not allow.
    AccessLayer()
    {
        using namespace DOD;
        const Error error = DAL::Initialize({CORVANTA_DATA_DIR}, m_temp.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8,
                                            DAL::CS_SRGB, DAL::CS_ISO_COATED_V2, true);
        EXPECT_FALSE(error.Failed()) << error.Code();
    }
    // The body of the destructor runs before m_temp is destroyed, so the layer shuts down while
    // its temporary folder still exists.
    ~AccessLayer() { EXPECT_FALSE(DOD::DAL::UnInitialize().Failed()); }

private:
    ScratchDir m_temp;
};

} // namespace

// Starts and stops are counted: each successful start needs its own stop, and the folder of the
// first start stays in force until the count is back at zero.
TEST(VUDEngineStart, StartsCountsAndStops)
{
    // The steps below expect a count of zero at the beginning; an engine that is already running
    // would shift every expected result.
    if (VUD::IsInitialized())
        GTEST_SKIP() << "the engine was started elsewhere in this process";
    AccessLayer layer;
    ScratchDir scratch;
    const std::string tempA = scratch / "a/";
    const std::string tempB = scratch / "b/";
    // A system temporary directory that is a file: the default folder cannot
    // be made below it.
    TestSupport::WriteFile(scratch / "not-a-folder", "x");
    // Read before the first start: if something else in the process holds the locale, GetStdLocale
    // succeeds even while the engine is stopped, and the check for its error has to be left out.
    const bool localeHeldElsewhere = LocaleHeld();

    struct Step {
        const char* what;
        std::function<VUD::Error()> action;
        VUD::ErrorCode code;
        bool startedAfter;
        const char* tempAfter; // "" when the temporary folder is not set
    };
    // The steps share the engine's state and depend on their order. The count goes 0, 1, 2, 1, 0,
    // and a further stop fails. The start that fails must not be counted, so the corrected start
    // takes b/ and a single stop ends it.
    const std::vector<Step> steps = {
        {"stop while stopped", [] { return VUD::UnInitialize(); }, VUD::ERR_NOT_INITIALIZED, false, ""},
        {"first start", [&] { return VUD::Initialize({W(scratch / "res")}, W(tempA), nullptr); }, VUD::ERR_SUCCESS,
         true, "a/"},
        {"second start, other folders", [&] { return VUD::Initialize({W(scratch / "other")}, W(tempB), nullptr); },
         VUD::ERR_SUCCESS, true, "a/"},
        {"first stop", [] { return VUD::UnInitialize(); }, VUD::ERR_SUCCESS, true, "a/"},
        {"second stop", [] { return VUD::UnInitialize(); }, VUD::ERR_SUCCESS, false, ""},
        {"third stop", [] { return VUD::UnInitialize(); }, VUD::ERR_NOT_INITIALIZED, false, ""},
        {"start whose default folder cannot be made",
         [&] {
             // The empty folder name makes the engine pick its default below TMPDIR, which here
             // names a regular file, so no folder can be made there.
             TestSupport::ScopedEnv tmp("TMPDIR", scratch / "not-a-folder");
             return VUD::Initialize({}, L"", nullptr);
         },
         VUD::ERR_UNKNOWN, false, ""},
        {"corrected start", [&] { return VUD::Initialize({}, W(tempB), nullptr); }, VUD::ERR_SUCCESS, true, "b/"},
        {"its stop", [] { return VUD::UnInitialize(); }, VUD::ERR_SUCCESS, false, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const VUD::Error error = step.action();
        EXPECT_EQ(error.Code(), step.code);
        // Success carries no entries, while a failure has at least one, with a line number that is
        // not zero.
        if (step.code == VUD::ERR_SUCCESS)
            EXPECT_TRUE(error.IsEmpty());
        else
            EXPECT_NE(error.entries[0].line, 0u);
        EXPECT_EQ(VUD::IsInitialized(), step.startedAfter);
        if (step.startedAfter) {
            EXPECT_NE(VUD::GetStdLocale(), nullptr);
            EXPECT_EQ(DOD::Util::ToU8(VUD::GetTempDirPath()), scratch / step.tempAfter);
        } else {
            EXPECT_VUD_ERROR(VUD::GetTempDirPath(), VUD::ERR_NOT_INITIALIZED);
            if (!localeHeldElsewhere)
                EXPECT_VUD_ERROR(VUD::GetStdLocale(), VUD::ERR_NOT_INITIALIZED);
        }
    }
}

TEST(VUDEngineStart, NameAndVersionNeedNoStart)
{
    // The starting values differ from the expected 8, 0 and 93, so an output that is never written
    // fails the test; that is why minor begins at 1.
    unsigned major = 0, minor = 1, build = 0;
    VUD::GetLibraryVersionNums(major, minor, build);
    EXPECT_EQ(major, 8u);
    EXPECT_EQ(minor, 0u);
    EXPECT_EQ(build, 93u);
    EXPECT_EQ(VUD::GetLibraryNameVersionString(), "Corvanta Software PDF Converter 8.0.93");
}

namespace {

// Records every call it gets; answers Show with `steps` and a cancel
// question with `cancel`.
class RecordingMonitor : public ProgressMonitor {
public:
    int steps = 100;
    bool cancel = false;
    std::vector<std::string> log;

    int Show(int from, int to, Message message) override
    {
        // The message is logged as its number, so the expected logs show 6 for MSG_SAVING and 0
        // when the wrapper is given no message.
        log.push_back("Show " + std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(message));
        return steps;
    }
    void SetProgress(int step) override { log.push_back("Set " + std::to_string(step)); }
    void SetMessage(Message message) override { log.push_back("Message " + std::to_string(message)); }
    void Hide() override { log.push_back("Hide"); }
    bool InterruptionRequested() override
    {
        // The question is logged whatever the answer, so the expected logs also fix how often the
        // wrapper asks.
        log.push_back("Ask");
        return cancel;
    }
};

using Log = std::vector<std::string>;

// Runs `body` and records an abort in the log.
void Aborting(RecordingMonitor& monitor, const std::function<void()>& body)
{
    // The error stops here, so a case can go on using the wrapper after an abort and the log shows
    // where the abort arrived.
    try {
        body();
    } catch (const VUD::Error& error) {
        monitor.log.push_back(error.Code() == VUD::ERR_ABORTED ? "aborted" : "other error");
    }
}

} // namespace

// The expected logs follow one rule: a value is clamped to the range and becomes (value - from) *
// steps / (to - from), rounded down, where steps is what Show answered. Only a changed step
// reaches the monitor, and the cancel question comes before it. In the first case 1 of 7 gives 14,
// 7 gives 100, 9 is clamped to the same 100 and is not sent, and -3 goes back to 0.
TEST(VUDProgress, WrapperCallsTheMonitorAsTheRangeMaps)
{
    struct Case {
        const char* what;
        int steps;
        std::function<void(RecordingMonitor&)> run;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"clamped at both ends, repeats suppressed",
         100,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 0, 7, 0);
             for (int value : {1, 7, 9, -3})
                 w.SetProgress(value);
         },
         {"Show 0 7 0", "Set 0", "Ask", "Set 14", "Ask", "Set 100", "Ask", "Set 0", "Hide"}},
        {"unchanged steps ask nothing",
         3,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 0, 100, 0, ProgressMonitor::MSG_SAVING);
             // With 3 steps, 33 still maps to 0 (99 / 100) and 34 is the first value to reach 1
             // (102 / 100), so 34 calls lead to one question.
             for (int value = 1; value <= 34; ++value)
                 w.SetProgress(value);
         },
         {"Show 0 100 6", "Set 0", "Ask", "Set 1", "Hide"}},
        {"a start inside the range is shown without a question",
         100,
         [](RecordingMonitor& m) { ProgressMonitorWrapper w(&m, 10, 20, 15); },
         {"Show 10 20 0", "Set 50", "Hide"}},
        {"an empty range is inactive",
         100,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 5, 5, 5);
             w.SetProgress(5);
             w.SetMessage(ProgressMonitor::MSG_OPENING);
             // An inactive wrapper answers false by itself: no "Ask" appears in the log.
             m.log.push_back(w.InterruptionRequested() ? "true" : "false");
         },
         {"false"}},
        {"a start outside the range is inactive",
         100,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 0, 10, 11);
             w.SetProgress(3);
         },
         {}},
        {"Show answering 0 leaves it inactive, without Hide",
         0,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 0, 10, 0);
             w.SetProgress(10);
             w.SetMessage(ProgressMonitor::MSG_SAVING);
         },
         {"Show 0 10 0"}},
        {"Show answering less than 0 too",
         -4,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 0, 10, 0);
             w.SetProgress(10);
         },
         {"Show 0 10 0"}},
        {"a cancel is noticed at the next change, which is not sent",
         3,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 0, 100, 0);
             m.cancel = true;
             // 20 of 100 in 3 steps is still step 0, so the pending cancel goes unnoticed here; 40
             // maps to step 1 and brings the question.
             w.SetProgress(20);
             Aborting(m, [&] { w.SetProgress(40); });
             m.cancel = false;
             w.SetProgress(40); // still a change: the aborted step was not taken
         },
         {"Show 0 100 0", "Set 0", "Ask", "aborted", "Ask", "Set 1", "Hide"}},
        {"a cancel is noticed at the next message",
         100,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 0, 10, 0);
             m.cancel = true;
             Aborting(m, [&] { w.SetMessage(ProgressMonitor::MSG_PARSING_PAGE); });
         },
         {"Show 0 10 0", "Set 0", "Ask", "aborted", "Hide"}},
        {"the wrapper is hidden when the operation ends by the abort",
         100,
         [](RecordingMonitor& m) {
             Aborting(m, [&] {
                 ProgressMonitorWrapper w(&m, 0, 10, 0);
                 m.cancel = true;
                 // The wrapper is destroyed while the error leaves its scope, so "Hide" is logged
                 // before the catch in Aborting adds "aborted".
                 w.SetProgress(1);
             });
         },
         {"Show 0 10 0", "Set 0", "Ask", "Hide", "aborted"}},
        {"OCR is announced as the default stage",
         100,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 0, 10, 0, ProgressMonitor::MSG_BACKGROUND_IMAGE);
             w.SetMessage(ProgressMonitor::MSG_OCR);
             w.SetMessage(ProgressMonitor::MSG_TABLE_STRUCTURES);
         },
         {"Show 0 10 3", "Set 0", "Ask", "Message 0", "Ask", "Message 7", "Hide"}},
        {"nested operations give nested Show and Hide pairs",
         100,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper outer(&m, 0, 2, 0, ProgressMonitor::MSG_OPENING);
             {
                 ProgressMonitorWrapper inner(&m, 0, 4, 0, ProgressMonitor::MSG_PARSING_PAGE);
                 // Both wrappers drive the same monitor, each with its own range: 1 of 4 shows as
                 // 25 here, and 1 of 2 then shows as 50 for the outer one.
                 inner.SetProgress(1);
             }
             outer.SetProgress(1);
         },
         {"Show 0 2 5", "Set 0", "Show 0 4 4", "Set 0", "Ask", "Set 25", "Hide", "Ask", "Set 50", "Hide"}},
        {"30 million steps map exactly onto 100",
         100,
         [](RecordingMonitor& m) {
             ProgressMonitorWrapper w(&m, 0, 30000000, 0);
             // 30000000 * 100 exceeds a 32-bit int, so the product needs a wider type. Rounding
             // down keeps 299999 at step 0, which is not sent, and 29999999 at 99.
             for (int value : {299999, 300000, 15000000, 29999999, 30000000})
                 w.SetProgress(value);
         },
         {"Show 0 30000000 0", "Set 0", "Ask", "Set 1", "Ask", "Set 50", "Ask", "Set 99", "Ask", "Set 100", "Hide"}},
        {"the widest range maps without overflow",
         1000,
         [](RecordingMonitor& m) {
             // The width of this range, 4294967295, does not fit an int, nor does the distance of
             // 2147483648 from INT_MIN to the start at 0, which maps to step 500 of 1000.
             ProgressMonitorWrapper w(&m, INT_MIN, INT_MAX, 0);
             w.SetProgress(INT_MAX);
         },
         {"Show -2147483648 2147483647 0", "Set 500", "Ask", "Set 1000", "Hide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMonitor monitor;
        // The answer to Show must be set before the case runs, because the wrapper calls Show from
        // its constructor.
        monitor.steps = c.steps;
        c.run(monitor);
        // The wrappers are gone once run returns, so the log compared here includes their final
        // "Hide".
        EXPECT_EQ(monitor.log, c.expected);
    }
}

TEST(VUDProgress, NullMonitorDoesNothing)
{
    // The range and start are valid, so the null monitor alone makes the wrapper inactive; the
    // calls below must then neither crash nor throw.
    ProgressMonitorWrapper w(nullptr, 0, 10, 0, ProgressMonitor::MSG_OPENING);
    EXPECT_FALSE(w.IsActive());
    w.SetProgress(5);
    w.SetMessage(ProgressMonitor::MSG_OCR);
    EXPECT_FALSE(w.InterruptionRequested());
}
