#pragma once
// qpdf run from the real-file tests: its output (a run that exits with
// warnings counts as run), and its JSON with the lines that show file
// specs' raw text taken out (their strings may be written back in
// another encoding).

#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QpdfTool {

inline std::string Run(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"qpdf"};
    all.insert(all.end(), args.begin(), args.end());
    const TestTools::Result r = TestTools::Run(all, TestTools::ErrorOutput::Passed);
    EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.status << " " << r.output;
    return r.output;
}

inline std::string WithoutFileSpecifications(const std::string& json)
{
    std::string kept;
    std::size_t start = 0;
    while (start < json.size()) {
        std::size_t end = json.find('\n', start);
        end = end == std::string::npos ? json.size() : end + 1;
        const std::string line = json.substr(start, end - start);
        if (line.find("\"filespec\":") == std::string::npos)
            kept += line;
        start = end;
    }
    return kept;
}

} // namespace QpdfTool
