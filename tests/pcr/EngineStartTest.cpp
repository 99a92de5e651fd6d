// Start-up and shut-down of the PDF-creation engine, and its progress
// interface.

#include "DOD/Util/StringConv.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/Initialize.h"
#include "pdfcreator/ProgressListener.h"
#include "pdfcreator/Util/FileSystem.h"
#include "pdfcreator/Util/Locale.h"
#include "platform/System/Process.h"

#include "support/ExpectEngineError.h"
#include "support/ScratchDir.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Corvanta;
using TestSupport::ScratchDir;

namespace {

// The tests keep paths as UTF-8 and widen them only for the engine's arguments; U8 turns its wide
// answers back for comparing.
std::wstring W(const std::string& text)
{
    return DOD::Util::ToWStr(text);
}

std::string U8(const std::wstring& text)
{
    return DOD::Util::ToU8(text);
}

// Names in `dir` that start with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix)
{
    std::vector<std::string> found;
    // The iterator throws when dir does not exist, so the folder must have been made before this
    // is called.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A name shorter than the prefix compares as unequal, so it needs no length check first.
        if (name.compare(0, prefix.size(), prefix) == 0)
            found.push_back(name);
    }
    return found;
}

// A private system temporary folder and a Ghostscript parent folder for one
// test.
struct EngineFolders {
    // Declared first because tmp and gsDir are built from it, and for the same reason destroyed
    // last.
    ScratchDir scratch;
    TestSupport::ScopedEnv tmp{"TMPDIR", scratch.Path()};
    std::string gsDir = scratch / "app";
    EngineFolders() { std::filesystem::create_directory(gsDir); }
    // The folder expected when a start is given no temporary folder: below TMPDIR, with the user's
    // name in it. The trailing slash matters, because the tests compare this as text with
    // GetTempDirPath and append file names straight to it.
    std::string TempDir() const
    {
        std::string user;
        Platform::GetEffectiveUserName(user);
        return scratch / ("Corvanta Software (" + user + ")/PCR/3.0/");
    }
};

} // namespace

// Takes the count through 0, 1, 2, 1, 0, with one stop too many at either end. The engine is up
// while the count is above 0; the step from 0 to 1 takes the arguments, and the step from 1 to 0
// lets the next start bring new ones.
TEST(PCREngineStart, CountedStartsAndStops)
{
    EngineFolders folders;
    EXPECT_FALSE(PCR::IsInitialized());
    // A refused stop must not push the count below 0, or the first start after it would not bring
    // the engine up.
    EXPECT_EQ(PCR::UnInitialize().Code(), PCR::ERR_NOT_INITIALIZED);

    // The first start stores its arguments, "/" appended to the directory; a
    // second start only counts.
    ASSERT_EQ(PCR::Initialize(L"Folivex", L"", W(folders.gsDir)).Code(), PCR::ERR_SUCCESS);
    EXPECT_TRUE(PCR::IsInitialized());
    EXPECT_TRUE(PCR::IsLocaleInitialized());
    EXPECT_EQ(U8(PCR::GetGSParentDirPath()), folders.gsDir + "/");
    EXPECT_EQ(PCR::GetProductName(), L"Folivex");
    EXPECT_EQ(U8(PCR::GetTempDirPath()), folders.TempDir());
    EXPECT_EQ(TestSupport::Mode(folders.TempDir()), 0700);
    // This directory exists and the call succeeds, so the old values stay because the engine is
    // already running, not because the new ones were refused.
    ASSERT_EQ(PCR::Initialize(L"Other", L"", W(folders.scratch.Path())).Code(), PCR::ERR_SUCCESS);
    EXPECT_EQ(U8(PCR::GetGSParentDirPath()), folders.gsDir + "/");
    EXPECT_EQ(PCR::GetProductName(), L"Folivex");

    EXPECT_EQ(PCR::UnInitialize().Code(), PCR::ERR_SUCCESS);
    EXPECT_TRUE(PCR::IsInitialized());
    EXPECT_EQ(PCR::UnInitialize().Code(), PCR::ERR_SUCCESS);
    EXPECT_FALSE(PCR::IsInitialized());
    EXPECT_FALSE(PCR::IsLocaleInitialized());
    // With the engine down this getter throws instead of returning an empty path.
    EXPECT_ENGINE_ERROR(PCR::Error, PCR::GetTempDirPath(), PCR::ERR_NOT_INITIALIZED);
    EXPECT_EQ(PCR::UnInitialize().Code(), PCR::ERR_NOT_INITIALIZED);

    // Started again after the stop, with new arguments.
    const std::string own = folders.scratch / "own/";
    // The temporary folder is given without its slash and gets one; the Ghostscript folder already
    // ends in one and must not get a second.
    ASSERT_EQ(PCR::Initialize(L"", W(own.substr(0, own.size() - 1)), W(folders.gsDir + "/")).Code(), PCR::ERR_SUCCESS);
    EXPECT_EQ(U8(PCR::GetTempDirPath()), own);
    EXPECT_EQ(U8(PCR::GetGSParentDirPath()), folders.gsDir + "/");
    EXPECT_EQ(PCR::UnInitialize().Code(), PCR::ERR_SUCCESS);
}

// Neighbouring rounds differ in product, temporary folder and Ghostscript folder, so a value kept
// from the round before fails a comparison. The second round, for example, gives an empty product
// and must see the library's own text, not "Folivex".
TEST(PCREngineStart, EachStopForgetsWhatItsStartWasGiven)
{
    EngineFolders folders;
    std::string programDir;
    ASSERT_EQ(Platform::GetProgramDirPath(programDir), 0);
    const std::string otherGS = folders.scratch / "other-gs";
    std::filesystem::create_directory(otherGS);
    const std::string own = folders.scratch / "own/";
    std::filesystem::create_directory(own);

    // Rounds of one process's life, each started with other arguments; what
    // a round gives must not be what an earlier round left behind.
    const struct {
        const wchar_t* product;
        std::string temp; // empty: the default folder
        std::string gsDir;
        std::wstring expectedProduct;
        std::string expectedTemp;
    } rounds[] = {
        {L"Folivex", "", folders.gsDir, L"Folivex", folders.TempDir()},
        {L"", own, otherGS, W(PCR::GetLibraryNameVersionString()), own},
        {L"Relay", "", folders.gsDir + "/", L"Relay", folders.TempDir()},
        {L"", own.substr(0, own.size() - 1), otherGS, W(PCR::GetLibraryNameVersionString()), own},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(U8(round.expectedProduct) + " " + round.gsDir);
        ASSERT_EQ(PCR::Initialize(round.product, W(round.temp), W(round.gsDir)).Code(), PCR::ERR_SUCCESS);
        EXPECT_EQ(PCR::GetProductName(), round.expectedProduct);
        EXPECT_EQ(U8(PCR::GetGSParentDirPath()), round.gsDir.back() == '/' ? round.gsDir : round.gsDir + "/");
        EXPECT_EQ(U8(PCR::GetTempDirPath()), round.expectedTemp);
        EXPECT_EQ(U8(PCR::GetModuleDirPath()), programDir);
        int fd = -1;
        // The file and the folder give the stop below something to clean up. The file comes with
        // an open descriptor, which is closed here because only its path is needed.
        const std::string file = U8(PCR::CreateTempFile(L"r", L"tmp", fd));
        ::close(fd);
        const std::string folder = U8(PCR::CreateTempDir(L"gs"));

        // Asserted, because with a count still above 0 the next start would only count and ignore
        // its arguments.
        ASSERT_EQ(PCR::UnInitialize().Code(), PCR::ERR_SUCCESS);
        EXPECT_FALSE(PCR::IsInitialized());
        EXPECT_FALSE(PCR::IsLocaleInitialized());
        EXPECT_EQ(PCR::GetProductName(), L"");
        EXPECT_EQ(PCR::GetGSParentDirPath(), L"");
        EXPECT_ENGINE_ERROR(PCR::Error, PCR::GetTempDirPath(), PCR::ERR_NOT_INITIALIZED);
        EXPECT_ENGINE_ERROR(PCR::Error, PCR::GetModuleDirPath(), PCR::ERR_NOT_INITIALIZED);
        EXPECT_FALSE(TestSupport::Exists(file));
        EXPECT_FALSE(TestSupport::Exists(folder));
    }
}

TEST(PCREngineStart, FailedStartLeavesTheEngineStopped)
{
    EngineFolders folders;
    const struct {
        const char* what;
        std::string gsDir;
    } cases[] = {
        {"missing", folders.scratch / "nothing"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PCR::Initialize(L"P", L"", W(c.gsDir)).Code(), PCR::ERR_WRONG_PARAM) << c.what;
        EXPECT_FALSE(PCR::IsInitialized()) << c.what;
        // Nothing of the failed start is held: neither the locale nor the
        // temporary folder.
        EXPECT_FALSE(PCR::IsLocaleInitialized()) << c.what;
        EXPECT_ENGINE_ERROR(PCR::Error, PCR::GetTempDirPath(), PCR::ERR_NOT_INITIALIZED);
        // A failed start adds nothing to the count, so it must not be paired with a stop.
        EXPECT_EQ(PCR::UnInitialize().Code(), PCR::ERR_NOT_INITIALIZED);
    }
    // The names stored before the failure stay, as the caller gave them.
    EXPECT_EQ(PCR::GetProductName(), L"P");
    // The last case passed an empty directory, so only the appended slash is left. A completed
    // stop, by contrast, empties both names.
    EXPECT_EQ(PCR::GetGSParentDirPath(), L"/");

    // A temporary folder that cannot be made fails the start the same way.
    TestSupport::WriteFile(folders.scratch / "file", "x");
    // TMPDIR now names a plain file, under which no folder can be created. The Ghostscript folder
    // is valid this time, so the different code comes from the temporary folder alone.
    TestSupport::ScopedEnv badTemp("TMPDIR", folders.scratch / "file");
    EXPECT_EQ(PCR::Initialize(L"P", L"", W(folders.gsDir)).Code(), PCR::ERR_UNKNOWN);
    EXPECT_FALSE(PCR::IsInitialized());
    EXPECT_FALSE(PCR::IsLocaleInitialized());

    // An empty product name stands for the engine's own text.
    TestSupport::ScopedEnv goodTemp("TMPDIR", folders.scratch.Path());
    // badTemp is still in scope here, so goodTemp had to set TMPDIR again before this start could
    // work.
    ASSERT_EQ(PCR::Initialize(L"", L"", W(folders.gsDir)).Code(), PCR::ERR_SUCCESS);
    unsigned major = 0, minor = 0, build = 0;
    // The build number is taken from the engine, so the test fixes only 3.0 and the expected text
    // follows the build.
    PCR::GetLibraryVersionNums(major, minor, build);
    EXPECT_EQ(major, 3u);
    EXPECT_EQ(minor, 0u);
    const std::string text = "Corvanta Software PDF Creator 3.0." + std::to_string(build);
    EXPECT_EQ(U8(PCR::GetProductName()), text);
    EXPECT_EQ(PCR::GetLibraryNameVersionString(), text);
    EXPECT_EQ(PCR::UnInitialize().Code(), PCR::ERR_SUCCESS);
}

// Sixteen threads each run 1000 start and stop pairs at once. They report trouble through one
// atomic counter, and the final state is checked after joining, when the count must be back at 0.
TEST(PCREngineStart, ThreadsStartingAndStoppingKeepTheCount)
{
    EngineFolders folders;
    // A file of another process, which no stop may remove.
    ASSERT_EQ(PCR::Initialize(L"", L"", W(folders.gsDir)).Code(), PCR::ERR_SUCCESS);
    // The start above makes the default folder, and the stop below is the first that must spare
    // this file. It shares the "pcr" prefix with the engine's own files, so a cleanup going by
    // that alone would remove it.
    const std::string other = folders.TempDir() + "pcr00000001_job1.ps";
    TestSupport::WriteFile(other, "x");
    ASSERT_EQ(PCR::UnInitialize().Code(), PCR::ERR_SUCCESS);

    const int kThreads = 16, kRounds = 1000;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it. The rest is captured by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                if (!PCR::Initialize(L"", L"", W(folders.gsDir)).IsEmpty()) {
                    ++failures;
                    // No stop after a failed start: it would take away a start that another thread
                    // holds.
                    continue;
                }
                // While this thread holds a start, no other stop may take the
                // engine down.
                try {
                    if (!PCR::IsInitialized())
                        ++failures;
                    // The path is not needed; the call is made because it throws when the engine
                    // is down.
                    PCR::GetTempDirPath();
                    // Adding t spreads file creation over the rounds: thread 0 creates in rounds
                    // 0, 97 and so on up to 970, thread 1 in rounds 96, 193 and so on.
                    if ((round + t) % 97 == 0) {
                        int fd = -1;
                        PCR::CreateTempFile(L"t", L"tmp", fd);
                        ::close(fd);
                    }
                } catch (const PCR::Error&) {
                    // Caught inside the round because an exception leaving a thread's function
                    // ends the process, and so that the stop below still balances the start.
                    ++failures;
                }
                if (!PCR::UnInitialize().IsEmpty())
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(PCR::IsInitialized());
    EXPECT_FALSE(PCR::IsLocaleInitialized());
    EXPECT_EQ(PCR::UnInitialize().Code(), PCR::ERR_NOT_INITIALIZED);
    // Looks only for names carrying this process's id, so the other process's file does not count
    // as a leftover.
    EXPECT_TRUE(FilesStartingWith(folders.TempDir(), "pcr" + TestSupport::ProcessIdHex()).empty());
    EXPECT_TRUE(TestSupport::Exists(other));

    // One more cycle shows that the engine can still be started after the threads are done.
    ASSERT_EQ(PCR::Initialize(L"", L"", W(folders.gsDir)).Code(), PCR::ERR_SUCCESS);
    EXPECT_EQ(PCR::UnInitialize().Code(), PCR::ERR_SUCCESS);
}

namespace {

// Counts its calls and answers abort on the `abortAt`-th question (never
// when 0).
class CountingListener : public PCR::ProgressListener {
public:
    explicit CountingListener(int abortAt) : m_abortAt(abortAt) {}
    void Report(Msg message) override { reported.push_back(message); }
    // Raising asked first makes the first question number 1, so 0 is never met. Testing for
    // equality makes the abort a single answer: later questions get false again.
    bool Abort() override { return ++asked == m_abortAt; }

    std::vector<Msg> reported;
    int asked = 0;

private:
    int m_abortAt;
};

// A job's stages, each reported with a check, and a check between them.
const PCR::ProgressListener::Msg kJob[] = {PCR::ProgressListener::MSG_GENERATING_PDF,
                                           PCR::ProgressListener::MSG_APPLYING_VIEW_SETTINGS,
                                           PCR::ProgressListener::MSG_ENCRYPTING, PCR::ProgressListener::MSG_SAVING};

// Runs the job; the stages reported before it was cancelled, and whether it
// was.
bool RunJob(PCR::ProgressListenerWrapper& progress)
{
    try {
        for (PCR::ProgressListener::Msg stage : kJob) {
            progress.Report(stage, true);
            progress.Check(true);
        }
        return false;
    } catch (const PCR::Error& e) {
        EXPECT_EQ(e.Code(), PCR::ERR_ABORTED);
        EXPECT_EQ(e.entries[0].sec, 0);
        EXPECT_TRUE(e.entries[0].description.empty());
        return true;
    }
}

} // namespace

TEST(PCRProgress, AbortOnTheNthQuestionStopsTheJobThere)
{
    // Questions 1, 3, 5, 7 come from reports, 2, 4, 6, 8 from checks.
    for (int abortAt = 0; abortAt <= 9; ++abortAt) {
        // New for each pass, since asked and reported only grow.
        CountingListener listener(abortAt);
        PCR::ProgressListenerWrapper progress(&listener);
        const bool cancelled = RunJob(progress);
        const bool expectCancelled = abortAt >= 1 && abortAt <= 8;
        EXPECT_EQ(cancelled, expectCancelled) << abortAt;
        // A checked report asks before it passes the stage on, so an abort at an odd question
        // loses that stage: at 3, one stage got through (3 / 2 = 1). At 4 the second stage is out
        // and the check after it stops the job (4 / 2 = 2). With 0 and 9 no question matches, and
        // all 4 stages are reported.
        const std::size_t expectedReports = expectCancelled ? std::size_t(abortAt / 2) : 4;
        ASSERT_EQ(listener.reported.size(), expectedReports) << abortAt;
        for (std::size_t i = 0; i < expectedReports; ++i)
            EXPECT_EQ(listener.reported[i], kJob[i]);
        // No question may follow the one answered with abort.
        EXPECT_EQ(listener.asked, expectCancelled ? abortAt : 8) << abortAt;
    }
}

TEST(PCRProgress, UncheckedCallsAndNoListener)
{
    // An unchecked report does not ask; an unchecked check answers instead of
    // throwing.
    CountingListener listener(1);
    PCR::ProgressListenerWrapper progress(&listener);
    // The listener aborts at question 1, and this report must leave that question unused for the
    // first check below.
    progress.Report(PCR::ProgressListener::MSG_SAVING, false);
    EXPECT_EQ(listener.asked, 0);
    ASSERT_EQ(listener.reported.size(), 1u);
    // True means go on: question 1 is answered with abort and gives false, while question 2 is not
    // and gives true.
    EXPECT_FALSE(progress.Check(false));
    EXPECT_TRUE(progress.Check(false));

    // Without a listener nobody can cancel, so checked and unchecked calls alike must go through.
    PCR::ProgressListenerWrapper none(nullptr);
    for (bool check : {false, true}) {
        EXPECT_NO_THROW(none.Report(PCR::ProgressListener::MSG_SAVING, check));
        EXPECT_TRUE(none.Check(check));
    }
}
