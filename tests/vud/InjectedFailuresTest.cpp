// A conversion whose system calls fail gives its whole output or names the
// failure, and ends. vudconvert and kwbconvert convert a document with
// embedded subset fonts (Ghostscript's, in Times, Helvetica and Courier) to
// text under strace, which makes one call of a kind fail at each point of
// the run in turn (each thread counts its own calls): mmap with ENOMEM (the
// glyph engine's library mapped on first use, memory), read with EIO (the
// glyph engine's file, the installed fonts and their index), pread64 with
// EIO (the document, its font programs). Also a read that fails from some
// point on, for good. Every run that exits 0 wrote exactly the text of the
// run without a failure; every other names the failure on standard output
// (a memory code for ENOMEM, a file code for EIO) and ends within 10 s, the
// bound of a hang (an undisturbed run takes well under a second). A glyph
// engine that could not be loaded passed for a document without fonts
// (empty text, exit 0); a font program that could not be read was replaced
// by an installed font (a glyph lost, exit 0); a read that kept failing made
// every font request read every installed font again, for minutes.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;

// Two pages: a heading, lines in four embedded fonts, a number per line.
std::string Program()
{
    std::string ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
    const char* fonts[] = {"Times-Roman", "Helvetica", "Courier", "Times-Bold"};
    for (int page = 1; page <= 2; ++page) {
        ps += TestTools::ShowText("Helvetica-Bold", 16, 72, 720, "Injected failures page " + std::to_string(page));
        for (int line = 0; line < 12; ++line)
            ps += TestTools::ShowText(fonts[line % 4], 11, 72, 690 - 18 * line,
                                      "line " + std::to_string(line + 1) + " of page " + std::to_string(page) +
                                          " reads every glyph " + std::to_string(4711 * page + line));
        ps += "showpage\n";
    }
    return ps;
}

// The program by name: vudconvert, or kwbconvert built beside it.
std::string ProgramPath(const std::string& name)
{
    const std::string engine = VUDCONVERT_PATH;
    return name == "vudconvert" ? engine : engine.substr(0, engine.rfind('/') + 1) + name;
}

struct Road {
    const char* name;
    const char* program;
    // Runs of kwbconvert take longer (the application starts): every
    // `stride`th point is taken.
    int stride;
};

void PrintTo(const Road& road, std::ostream* os)
{
    *os << road.name;
}

// The bound of a hang: an undisturbed run under strace takes well under a
// second.
constexpr int kHangSeconds = 10;

class InjectedFailuresTest : public ::testing::TestWithParam<Road> {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer maps and reads for itself: a failed call of its own ends the run before "
                        "the program's code meets it (the release build runs this test)";
#endif
        for (const char* program : {"strace", "gs", "timeout"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        m_program = ProgramPath(GetParam().program);
        if (::access(m_program.c_str(), X_OK) != 0)
            GTEST_SKIP() << m_program << " is not built";
        m_pdf = m_dir / "fonts.pdf";
        // Whole programs, embedded: each is read on its own when its font is
        // first used.
        const TestTools::Result made = TestTools::PdfFromProgram(m_dir / "fonts.ps", Program(), m_pdf,
                                                                 {"-dPDFSETTINGS=/prepress", "-dSubsetFonts=false"});
        ASSERT_EQ(made.status, 0) << made.output;
    }

    // One run under strace with `strace` options; standard output and
    // error in `output`. The user's font index is kept in this test's own
    // cache folder, made by the first run.
    TestTools::Result Run(const std::vector<std::string>& strace, const std::string& out)
    {
        std::vector<std::string> args = {"timeout", "-s", "KILL",         std::to_string(kHangSeconds), "strace", "-f",
                                         "-qq",     "-o", m_dir / "trace"};
        args.insert(args.end(), strace.begin(), strace.end());
        args.insert(args.end(), {"env", "QT_QPA_PLATFORM=offscreen", "XDG_CACHE_HOME=" + m_dir.Path() + "cache",
                                 m_program, "txt", m_pdf, out});
        return TestTools::Run(args);
    }

    // The calls of `syscall` of an undisturbed run made during the
    // conversion, numbered as strace counts them (per thread): from the
    // first after the document was opened to the most calls one thread
    // made. Before it the dynamic loader sets the program up, and Qt loads
    // its platform plugin, both of which end the process by a signal or an
    // abort of their own when a call fails there; the engines' own start
    // names its failures, but that is no conversion yet.
    struct Points {
        int first = 0, last = 0;
    };
    Points ConversionCalls(const std::string& syscall)
    {
        std::remove((m_dir / "count.txt").c_str());
        const TestTools::Result r = Run({"-e", "trace=" + syscall + ",openat"}, m_dir / "count.txt");
        EXPECT_EQ(r.status, 0) << r.output;
        std::map<std::string, int> perThread;
        int before = -1;
        std::istringstream lines(ReadFile(m_dir / "trace"));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t space = line.find(' ');
            if (space == std::string::npos)
                continue;
            const std::string thread = line.substr(0, space);
            const std::string call = line.substr(line.find_first_not_of(' ', space));
            if (before < 0 && call.compare(0, 7, "openat(") == 0 && call.find("\"" + m_pdf + "\"") != std::string::npos)
                before = perThread[thread];
            if (call.compare(0, syscall.size() + 1, syscall + "(") == 0)
                ++perThread[thread];
        }
        EXPECT_GE(before, 0) << "the document was not opened";
        Points points;
        points.first = before + 1;
        for (const auto& thread : perThread)
            points.last = std::max(points.last, thread.second);
        return points;
    }

    ScratchDir m_dir;
    std::string m_program, m_pdf;
};

} // namespace

TEST_P(InjectedFailuresTest, EveryRunGivesAllTheTextOrNamesTheFailureAndEnds)
{
    const std::string out = m_dir / "out.txt";
    // Twice undisturbed: the first makes the font index, the second reads it.
    for (int i = 0; i < 2; ++i) {
        std::remove(out.c_str());
        const TestTools::Result r = Run({"-e", "trace=none"}, out);
        ASSERT_EQ(r.status, 0) << r.output;
    }
    const std::string expected = ReadFile(out);
    for (int page = 1; page <= 2; ++page)
        for (int line = 0; line < 12; ++line)
            ASSERT_NE(expected.find("reads every glyph " + std::to_string(4711 * page + line)), std::string::npos)
                << expected;

    struct Kind {
        const char* syscall;
        const char* error;
        std::vector<const char*> names;
    };
    const Kind kinds[] = {
        {"mmap", "ENOMEM", {"ERR_NOT_ENOUGH_MEMORY", "ERR_NOT_ENOUGH_RESOURCES"}},
        {"read", "EIO", {"ERR_FILE_IO", "ERR_FILE_OPEN"}},
        {"pread64", "EIO", {"ERR_FILE_IO", "ERR_FILE_OPEN"}},
    };
    int failed = 0, succeeded = 0;
    for (const Kind& kind : kinds) {
        const Points calls = ConversionCalls(kind.syscall);
        ASSERT_GE(calls.last, calls.first) << kind.syscall;
        std::vector<std::string> points;
        for (int n = calls.first; n <= calls.last; n += GetParam().stride)
            points.push_back(std::to_string(n));
        // From some point on, for good.
        const int span = calls.last - calls.first;
        for (int n : {calls.first, calls.first + 4, calls.first + 16, calls.first + span / 2, calls.last})
            if (n <= calls.last)
                points.push_back(std::to_string(n) + "+");
        for (const std::string& when : points) {
            SCOPED_TRACE(std::string(kind.syscall) + " " + kind.error + " at " + when);
            std::remove(out.c_str());
            const auto start = std::chrono::steady_clock::now();
            const TestTools::Result r =
                // strace injects into the calls it traces only.
                Run({"-e", std::string("trace=") + kind.syscall, "-e",
                     std::string("inject=") + kind.syscall + ":error=" + kind.error + ":when=" + when},
                    out);
            ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kHangSeconds))
                << "no end within " << kHangSeconds << " s:\n"
                << r.output;
            if (r.status == 0) {
                ++succeeded;
                EXPECT_EQ(ReadFile(out), expected) << "success with other text:\n" << r.output;
                continue;
            }
            ++failed;
            EXPECT_EQ(r.status, 1) << "status 134 is an abort, 137 the hang bound's kill:\n" << r.output;
            bool named = false;
            for (const char* name : kind.names)
                named = named || r.output.find(name) != std::string::npos;
            EXPECT_TRUE(named) << "the failure is not named:\n" << r.output;
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(succeeded, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, InjectedFailuresTest,
                         ::testing::Values(Road{"vudconvert", "vudconvert", 1}, Road{"kwbconvert", "kwbconvert", 3}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });
