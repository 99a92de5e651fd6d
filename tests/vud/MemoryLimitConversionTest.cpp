// A conversion that runs out of memory fails; it never reports success
// with less, and it never waits for ever. vudconvert, kwbconvert on the
// application's road (document factory, conversion document, document
// converter on its conversion thread), and kwbconvert on the custom
// spreadsheet road (the document's custom spreadsheet worker thread: the
// mode switched on, then the conversion as a worker request) convert a file
// of fourteen pages, one of them reached only through the repair scan (its
// table entry at offset 0), in a child whose address space is limited
// (prlimit --as) at every few megabytes from far too little up to well past
// what the conversion needs: each run ends within a bounded time and either
// fails or writes exactly what the run without a limit writes. A page pass
// that skipped an operator or an object for want of memory, and a
// conversion that then counted as done, would give less; a worker thread
// that could not be made, awaited for its end, would never end.

#include "support/DamagedObjectFixtures.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
namespace Fixture = Corvanta::TestSupport::DamagedObjects;

constexpr int kPages = 14;

// Page p's content: six lines of words.
std::string PageText(int p)
{
    std::string text = "BT /F1 12 Tf 72 700 Td 14 TL";
    for (int line = 1; line <= 6; ++line)
        text += " (page " + std::to_string(p) + " line " + std::to_string(line) + " of the limited conversion) '";
    return text + " ET";
}

// Catalog 1, pages 2, font 3, then each page and its content; the table
// entry of page 5's content at offset 0.
std::string FourteenPages()
{
    std::vector<Fixture::Obj> objects;
    std::string kids;
    for (int p = 0; p < kPages; ++p)
        kids += std::to_string(4 + 2 * p) + " 0 R ";
    objects.push_back({1, "<< /Type /Catalog /Pages 2 0 R >>"});
    objects.push_back(
        {2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " /MediaBox [0 0 612 792] >>"});
    objects.push_back({3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
    for (int p = 0; p < kPages; ++p) {
        objects.push_back({4 + 2 * p, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> "
                                      "/Contents " +
                                          std::to_string(5 + 2 * p) + " 0 R >>"});
        const std::string text = PageText(p + 1);
        objects.push_back(
            {5 + 2 * p, "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream"});
    }
    std::string pdf = Fixture::Build(objects);
    // Page 5's content is object 13.
    const std::size_t table = pdf.rfind("\nxref\n") + 1;
    const std::size_t entry = table + std::string("xref\n0 32\n").size() + 13 * 20;
    pdf.replace(entry, 10, "0000000000");
    return pdf;
}

// One road: the program, its arguments before the input, and the output's
// name.
struct Road {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    const char* output;
};

void PrintTo(const Road& road, std::ostream* os)
{
    *os << road.name;
}

// The program by name: vudconvert, or kwbconvert built beside it.
std::string ProgramPath(const std::string& name)
{
    const std::string engine = VUDCONVERT_PATH;
    return name == "vudconvert" ? engine : engine.substr(0, engine.rfind('/') + 1) + name;
}

// Far longer than any run takes under a limit, also on a loaded machine
// (seconds on an idle one): a run still going then waits for an end that
// never comes.
constexpr int kRunLimitSeconds = 600;

class MemoryLimitConversionTest : public ::testing::TestWithParam<Road> {};

} // namespace

TEST_P(MemoryLimitConversionTest, TextConversionFailsOrGivesEveryLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no address-space limit can be set "
                    "under it (the release build runs this test)";
#endif
    if (!TestTools::HaveProgram("prlimit"))
        GTEST_SKIP() << "prlimit is missing";
    const Road& road = GetParam();
    const std::string program = ProgramPath(road.program);
    if (::access(program.c_str(), X_OK) != 0)
        GTEST_SKIP() << program << " is not built";
    ScratchDir dir;
    const std::string pdf = dir / "pages.pdf";
    WriteFile(pdf, FourteenPages());
    const std::string out = dir / road.output;
    // The run bounded in time, so that a hang fails the test instead of
    // stopping it. At its limit timeout says so ("timeout: sending signal
    // ...", its name never translated) before it kills the run; a run that
    // crashes under its limit ends timeout by the same signal, but without
    // that line.
    auto command = [&](std::vector<std::string> limit) {
        std::vector<std::string> args = {"timeout", "--verbose", "-s", "KILL", std::to_string(kRunLimitSeconds)};
        args.insert(args.end(), limit.begin(), limit.end());
        args.insert(args.end(), {"env", "QT_QPA_PLATFORM=offscreen", program});
        args.insert(args.end(), road.args.begin(), road.args.end());
        args.insert(args.end(), {pdf, out});
        return args;
    };
    const TestTools::Result unlimited = TestTools::Run(command({}));
    ASSERT_EQ(unlimited.status, 0) << unlimited.output;
    const std::string expected = ReadFile(out);
    for (int p = 1; p <= kPages; ++p)
        ASSERT_NE(expected.find("page " + std::to_string(p) + " line 6 of the limited conversion"), std::string::npos)
            << "page " << p;

    int failed = 0, succeeded = 0;
    // From 8 MB (too little to start) in steps of 3 MB, until 60 MB past the
    // first limit the conversion succeeds under.
    int firstSuccess = 0;
    for (int mb = 8; mb <= 2048 && (firstSuccess == 0 || mb <= firstSuccess + 60); mb += 3) {
        std::remove(out.c_str());
        const TestTools::Result r = TestTools::Run(command({"prlimit", "--as=" + std::to_string(mb * 1024 * 1024)}));
        ASSERT_EQ(r.output.find("timeout: "), std::string::npos)
            << "no end within " << kRunLimitSeconds << " s under " << mb << " MB; output:\n"
            << r.output;
        if (r.status != 0) {
            ++failed;
            continue;
        }
        ++succeeded;
        if (firstSuccess == 0)
            firstSuccess = mb;
        EXPECT_EQ(ReadFile(out), expected) << "success under " << mb << " MB with other text; standard error:\n"
                                           << r.output;
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(succeeded, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, MemoryLimitConversionTest,
                         ::testing::Values(Road{"vudconvert", "vudconvert", {"txt"}, "out.txt"},
                                           Road{"kwbconvert", "kwbconvert", {"txt"}, "out.txt"},
                                           Road{"kwbconvert_custom", "kwbconvert", {"--custom", "csv"},
                                                "out.csv"}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });
