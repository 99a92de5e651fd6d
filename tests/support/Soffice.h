#pragma once
// LibreOffice without a window, the way every test runs it.
//
// Each run is bounded by timeout(1) with a kill after the grace period:
// LibreOffice's launcher does not always end on SIGTERM, and a run left
// behind would hold the test until ctest's own limit and keep working long
// after it. The user profile is a folder the caller chooses (one of the
// test's own, so that runs in parallel never share one).

#include "support/RunProgram.h"

#include <string>
#include <vector>

namespace TestTools {

// Seconds a run is given after its SIGTERM before it is killed.
constexpr int kSofficeGraceSeconds = 10;

// The command line of `soffice --headless ARGS` in the user profile folder
// `profile` (empty: the user's own), ended after `seconds`.
inline std::vector<std::string> SofficeCommand(const std::string& profile, const std::vector<std::string>& args = {},
                                               int seconds = 300)
{
    std::vector<std::string> command = {"timeout", "-k", std::to_string(kSofficeGraceSeconds), std::to_string(seconds),
                                        "soffice"};
    if (!profile.empty())
        command.push_back("-env:UserInstallation=file://" + profile);
    command.push_back("--headless");
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

inline Result Soffice(const std::string& profile, const std::vector<std::string>& args, int seconds = 300)
{
    return Run(SofficeCommand(profile, args, seconds));
}

} // namespace TestTools
