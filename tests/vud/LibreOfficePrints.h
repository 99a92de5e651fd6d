#pragma once
// vudconvert's outputs of one PDF printed through LibreOffice, as the peers
// tests of the word-processor and slide formats read them.

#include "support/RunProgram.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace LibreOfficePrints {

// A format of vudconvert and its output file's name. The names differ
// before their extension: LibreOffice names its PDF after that part alone.
using Output = std::pair<std::string, std::string>;
using Outputs = std::vector<Output>;

// Converts `pdf` to each output in `folder`, calls `check` on each, and
// prints them all to PDF in one LibreOffice run (its profile and PDFs in
// the folder): the paths of LibreOffice's PDFs in the outputs' order, or
// none when a step failed.
inline std::vector<std::string> ConvertAndPrint(const std::string& folder, const std::string& pdf,
                                                const Outputs& outputs,
                                                const std::function<void(const Output&)>& check = nullptr)
{
    std::vector<std::string> soffice =
        TestTools::SofficeCommand(folder + "/profile", {"--convert-to", "pdf", "--outdir", folder + "/lo"});
    std::vector<std::string> printed;
    for (const Output& output : outputs) {
        const std::string file = folder + "/" + output.second;
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, output.first, pdf, file});
        EXPECT_EQ(r.status, 0) << output.first << ": " << r.output;
        if (r.status != 0)
            return {};
        if (check)
            check(output);
        soffice.push_back(file);
        printed.push_back(folder + "/lo/" + output.second.substr(0, output.second.rfind('.')) + ".pdf");
    }
    const TestTools::Result lo = TestTools::Run(soffice);
    EXPECT_EQ(lo.status, 0) << lo.output;
    return lo.status == 0 ? printed : std::vector<std::string>{};
}

} // namespace LibreOfficePrints
