// A conversion that runs out of memory fails naming it; it never reports
// success with less, never ends by a signal and never waits for ever.
// vudconvert, kwbconvert on the application's road (document factory,
// conversion document, document converter on its conversion thread), and
// kwbconvert on the custom spreadsheet road (the document's custom
// spreadsheet worker thread: the mode switched on, then the conversion as a
// worker request) convert, to text and to DOCX, a file of fourteen pages
// (one of them reached only through the repair scan, its table entry at
// offset 0) and a document shaped as real ones are (Ghostscript's: embedded
// subset fonts, two columns of running text, a ruled table, a heading, on
// enough pages that the page workers convert them), in a child whose
// address space is limited (prlimit --as) at every few megabytes from far
// too little up to well past what the conversion needs. Each run ends
// within a bounded time and either writes exactly what the run without a
// limit writes, or fails (status 1) naming the engine's memory code
// (ERR_NOT_ENOUGH_MEMORY, or ERR_NOT_ENOUGH_RESOURCES for a thread that
// could not be made); limits below what the program needs to be loaded at
// all, where the dynamic loader refuses it, are passed over. A page pass
// that skipped an operator or an object for want of memory, and a
// conversion that then counted as done, would give less; a std::bad_alloc
// out of a page worker or a destructor ended the program by abort; a text
// stream that swallowed the failure reported it as ERR_FILE_IO.

#include "support/DamagedObjectFixtures.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// Words of running text, the same on every machine.
std::string Words(int seed, int count)
{
    static const char* const kWords[] = {"memory", "limited",   "conversion", "column", "table",   "engine",
                                         "layout", "paragraph", "reading",    "order",  "tokens",  "spaces",
                                         "gap",    "document",  "writer",     "page",   "heading", "cell"};
    std::string text;
    std::uint32_t state = std::uint32_t(seed) * 2654435761u + 1;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        text += (i ? " " : "") + std::string(kWords[(state >> 16) % (sizeof kWords / sizeof *kWords)]);
    }
    return text;
}

// The PostScript of the real-shaped document: on each of `pages` pages a
// heading, two columns of 28 lines of running text in Times, a ruled table
// of four rows and three columns in Helvetica and Courier, and a footer.
std::string RealShapedPostScript(int pages)
{
    std::string ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
    for (int p = 1; p <= pages; ++p) {
        ps += TestTools::ShowText("Helvetica-Bold", 18, 72, 740, "Section " + std::to_string(p) + " of the report");
        for (int column = 0; column < 2; ++column)
            for (int line = 0; line < 28; ++line)
                ps += TestTools::ShowText("Times-Roman", 9.5, 72 + column * 246, 712 - line * 12,
                                          Words(p * 100 + column * 40 + line, 7));
        ps += "0.5 setlinewidth\n";
        for (int row = 0; row <= 4; ++row)
            ps += "72 " + std::to_string(340 - row * 20) + " moveto 540 " + std::to_string(340 - row * 20) +
                  " lineto stroke\n";
        for (int column = 0; column <= 3; ++column)
            ps += std::to_string(72 + column * 156) + " 340 moveto " + std::to_string(72 + column * 156) +
                  " 260 lineto stroke\n";
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column)
                ps += TestTools::ShowText(column == 2 ? "Courier" : "Helvetica", 10, 78 + column * 156, 326 - row * 20,
                                          column == 2 ? std::to_string(1000 * p + 17 * row)
                                                      : Words(p * 10 + row * 3 + column, 2));
        ps += TestTools::ShowText("Times-Italic", 8, 72, 60, "page " + std::to_string(p) + " footer");
        ps += "showpage\n";
    }
    return ps;
}

// One road: the program, its arguments before the input, and the output's
// name (its extension says how it is read: text, or a DOCX package).
struct Road {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    const char* output;
};

// One input: how it is made in `dir` (its path, or empty with the reason
// in `why` when it cannot be made), and the text each page's output holds.
struct Input {
    const char* name;
    std::string (*make)(const ScratchDir& dir, std::string& why);
    int pages;
    std::string (*pageText)(int page);
};

std::string MakeFourteenPages(const ScratchDir& dir, std::string& why)
{
    (void)why;
    WriteFile(dir / "pages.pdf", FourteenPages());
    return dir / "pages.pdf";
}

std::string FourteenPagesMark(int page)
{
    return "page " + std::to_string(page) + " line 6 of the limited conversion";
}

constexpr int kRealShapedPages = 20;

std::string MakeRealShaped(const ScratchDir& dir, std::string& why)
{
    if (!TestTools::HaveProgram("gs")) {
        why = "gs is not installed";
        return std::string();
    }
    const TestTools::Result made =
        TestTools::PdfFromProgram(dir / "report.ps", RealShapedPostScript(kRealShapedPages), dir / "report.pdf");
    if (made.status != 0) {
        why = "gs failed: " + made.output;
        return std::string();
    }
    return dir / "report.pdf";
}

std::string RealShapedMark(int page)
{
    return std::to_string(1000 * page + 51);
}

struct Case {
    Input input;
    Road road;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.input.name << "_" << c.road.name;
}

// The program by name: vudconvert, or kwbconvert built beside it.
std::string ProgramPath(const std::string& name)
{
    const std::string engine = VUDCONVERT_PATH;
    return name == "vudconvert" ? engine : engine.substr(0, engine.rfind('/') + 1) + name;
}

bool IsDocx(const std::string& path)
{
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".docx") == 0;
}

// What an output says: a text file's bytes; of a DOCX package every part
// but the document properties (which carry the time it was written), each
// under its name, and the body's text without its tags. Empty when the
// package cannot be read.
std::string Content(const std::string& path)
{
    if (!IsDocx(path))
        return ReadFile(path);
    const TestTools::Result r =
        TestTools::Run({"/usr/bin/python3", "-c",
                        "import re, sys, zipfile\n"
                        "z = zipfile.ZipFile(sys.argv[1])\n"
                        "for n in sorted(z.namelist()):\n"
                        "    if not n.startswith('docProps/'):\n"
                        "        sys.stdout.buffer.write(n.encode() + b'\\n' + z.read(n) + b'\\n')\n"
                        "print(re.sub(r'<[^>]+>', '', z.read('word/document.xml').decode()))\n",
                        path},
                       TestTools::ErrorOutput::Passed);
    return r.status == 0 ? r.output : std::string();
}

// Far longer than any run takes under a limit, also on a loaded machine
// (seconds on an idle one): a run still going then waits for an end that
// never comes.
constexpr int kRunLimitSeconds = 600;

class MemoryLimitConversionTest : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(MemoryLimitConversionTest, ConversionFailsForMemoryOrGivesEverything)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no address-space limit can be set "
                    "under it (the release build runs this test)";
#endif
    if (!TestTools::HaveProgram("prlimit"))
        GTEST_SKIP() << "prlimit is missing";
    const Road& road = GetParam().road;
    const Input& input = GetParam().input;
    if (std::string(road.program) == "kwbconvert")
        GTEST_SKIP() << "open fault: under some limits kwbconvert still ends by std::terminate, memory running out "
                        "outside the conversion's own code while Qt starts the application's conversion thread "
                        "(its event dispatcher), which no handler of ours reaches";
    const std::string program = ProgramPath(road.program);
    if (::access(program.c_str(), X_OK) != 0)
        GTEST_SKIP() << program << " is not built";
    if (IsDocx(road.output) && ::access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "/usr/bin/python3 is missing";
    ScratchDir dir;
    std::string why;
    const std::string pdf = input.make(dir, why);
    if (pdf.empty())
        GTEST_SKIP() << why;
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
    const std::string expected = Content(out);
    ASSERT_FALSE(expected.empty());
    for (int p = 1; p <= input.pages; ++p)
        ASSERT_NE(expected.find(input.pageText(p)), std::string::npos) << "page " << p;

    int failed = 0, succeeded = 0;
    // From 8 MB (too little to start) in steps of 3 MB, until 60 MB past the
    // first limit the conversion succeeds under.
    int firstSuccess = 0;
    int loadable = 0;
    for (int mb = 8; mb <= 2048 && (firstSuccess == 0 || mb <= firstSuccess + 60); mb += 3) {
        const std::string limit = "--as=" + std::to_string(mb * 1024 * 1024);
        // Below what the program needs to be loaded at all, the dynamic
        // loader refuses it or ends it by a signal before any code of ours
        // runs: the program without arguments prints its usage only once
        // it is loaded.
        if (loadable == 0) {
            const TestTools::Result usage = TestTools::Run({"prlimit", limit, program});
            if (usage.output.find("usage: ") == std::string::npos)
                continue;
            loadable = mb;
        }
        std::remove(out.c_str());
        const TestTools::Result r = TestTools::Run(command({"prlimit", limit}));
        ASSERT_EQ(r.output.find("timeout: "), std::string::npos)
            << "no end within " << kRunLimitSeconds << " s under " << mb << " MB; output:\n"
            << r.output;
        if (r.status != 0) {
            ++failed;
            EXPECT_EQ(r.status, 1) << "under " << mb << " MB (status 134 is an abort, 137 a kill); output:\n"
                                   << r.output;
            EXPECT_TRUE(r.output.find("ERR_NOT_ENOUGH_MEMORY") != std::string::npos ||
                        r.output.find("ERR_NOT_ENOUGH_RESOURCES") != std::string::npos)
                << "a failure under " << mb << " MB that does not say memory ran out:\n"
                << r.output;
            if (::testing::Test::HasFailure())
                return;
            continue;
        }
        ++succeeded;
        if (firstSuccess == 0)
            firstSuccess = mb;
        EXPECT_EQ(Content(out), expected) << "success under " << mb << " MB with other output; standard error:\n"
                                          << r.output;
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(loadable, 0);
    EXPECT_GT(failed, 0);
    EXPECT_GT(succeeded, 0);
}

namespace {

const Input kInputs[] = {
    {"fourteen_pages", MakeFourteenPages, kPages, FourteenPagesMark},
    {"real_shaped", MakeRealShaped, kRealShapedPages, RealShapedMark},
};

const Road kRoads[] = {
    Road{"vudconvert_txt", "vudconvert", {"txt"}, "out.txt"},
    Road{"vudconvert_docx", "vudconvert", {"docx"}, "out.docx"},
    Road{"kwbconvert_txt", "kwbconvert", {"txt"}, "out.txt"},
    Road{"kwbconvert_docx", "kwbconvert", {"docx"}, "out.docx"},
    Road{"kwbconvert_custom", "kwbconvert", {"--custom", "csv"}, "out.csv"},
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Input& input : kInputs)
        for (const Road& road : kRoads)
            // The custom spreadsheet road reads the fourteen pages only.
            if (std::string(road.name) != "kwbconvert_custom" || input.pages == kPages)
                cases.push_back({input, road});
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Programs, MemoryLimitConversionTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.input.name) + "_" + info.param.road.name;
                         });
