#pragma once
// LibreOffice without a window, the way every test runs it.
//
// Each run is bounded by timeout(1) with a kill after the grace period:
// LibreOffice's launcher does not always end on SIGTERM, and a run left
// behind would hold the test until ctest's own limit and keep working long
// after it. The user profile is a folder the caller chooses (one of the
// test's own, so that runs in parallel never share one).

#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace TestTools {

// Seconds a run is given after its SIGTERM before it is killed.
constexpr int kSofficeGraceSeconds = 10;
// Seconds a run is given for each file it converts: minutes on a machine
// loaded many times over, where an idle one takes seconds.
constexpr int kSofficeSeconds = 300;

// The command line of `soffice --headless ARGS` in the user profile folder
// `profile` (empty: the user's own), ended after `seconds`.
inline std::vector<std::string> SofficeCommand(const std::string& profile, const std::vector<std::string>& args = {},
                                               int seconds = kSofficeSeconds)
{
    std::vector<std::string> command = {"timeout", "-k", std::to_string(kSofficeGraceSeconds), std::to_string(seconds),
                                        "soffice"};
    if (!profile.empty())
        command.push_back("-env:UserInstallation=file://" + profile);
    command.push_back("--headless");
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

inline Result Soffice(const std::string& profile, const std::vector<std::string>& args, int seconds = kSofficeSeconds)
{
    return Run(SofficeCommand(profile, args, seconds));
}

// Why LibreOffice cannot serve as an oracle here and now, "" when it can:
// it is given a known-good file (a one-line RTF written into a folder of
// its own under `dir`) to convert to DOCX in a profile of its own, with the
// limit of the run that failed. Asked only after a run on a file of ours
// failed: when the control converts, that failure is our file's and stays a
// test failure; when the control fails too, LibreOffice cannot work on this
// machine now (a broken install, a machine too loaded to finish in time),
// and the test is skipped for that reason.
inline std::string SofficeUnusable(const std::string& dir, int seconds = kSofficeSeconds)
{
    const std::string control = dir + "/soffice-control";
    ::mkdir(control.c_str(), 0700);
    if (std::FILE* file = std::fopen((control + "/control.rtf").c_str(), "wb")) {
        std::fputs("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 control\\par}\n", file);
        std::fclose(file);
    }
    const Result r =
        Soffice(control + "/profile", {"--convert-to", "docx", "--outdir", control, control + "/control.rtf"}, seconds);
    struct stat info {};
    if (r.status == 0 && ::stat((control + "/control.docx").c_str(), &info) == 0 && info.st_size > 0)
        return "";
    return "LibreOffice fails on a known-good control file too (status " + std::to_string(r.status) +
           (r.status == 124 ? ", its time limit" : "") + "): " + r.output.substr(0, 1000);
}

} // namespace TestTools

// For a test's LibreOffice run `run` (a Result, or a call that gives one)
// whose files lie under the folder `dir`: when it failed, the test ends,
// skipped when LibreOffice fails on a known-good control file too
// (SofficeUnusable), failed when not.
#define ASSERT_SOFFICE_RAN(run, dir)                                                                                   \
    do {                                                                                                               \
        const ::TestTools::Result& run_ = (run);                                                                       \
        if (run_.status != 0) {                                                                                        \
            const std::string unusable_ = ::TestTools::SofficeUnusable(dir);                                           \
            if (!unusable_.empty())                                                                                    \
                GTEST_SKIP() << unusable_;                                                                             \
            FAIL() << "LibreOffice failed on this test's file (status " << run_.status                                 \
                   << ") but converts a control file: " << run_.output;                                                \
        }                                                                                                              \
    } while (0)
