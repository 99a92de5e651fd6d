// The PostScript road with the real Ghostscript, checked with qpdf and the
// poppler tools.

#include "pdfcreator/PS2PDF.h"
#include "pdfcreator/Ghostscript.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/ProgressListener.h"

#include "EngineTest.h"
#include "PostScriptFixtures.h"
#include "support/RunProgram.h"

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

using namespace Corvanta;
using namespace Corvanta::PCR;
using namespace PostScriptFixtures;

namespace {

class PCRPS2PDF : public PCREngineTest {
protected:
    void SetUp() override
    {
        PCREngineTest::SetUp();
        for (const char* tool : {"gs", "qpdf", "pdfinfo"})
            if (!TestTools::HaveProgram(tool))
                GTEST_SKIP() << tool << " not installed";
    }
    void TearDown() override
    {
        SetGSProcessorTimeLimit(600);
        PCREngineTest::TearDown();
    }

    static std::string Tool(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.output;
        return r.output;
    }
    static void ExpectValid(const std::string& pdf)
    {
        const TestTools::Result r = TestTools::Run({"qpdf", "--check", pdf});
        EXPECT_EQ(r.status, 0) << r.output;
    }
    // Page sizes in points as pdfinfo gives them (media boxes).
    static std::vector<std::pair<double, double>> PageSizes(const std::string& pdf)
    {
        const std::string info = Tool({"pdfinfo", "-f", "1", "-l", "1000", pdf});
        std::vector<std::pair<double, double>> sizes;
        const std::regex line(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts)");
        for (std::sregex_iterator it(info.begin(), info.end(), line), end; it != end; ++it)
            sizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
        return sizes;
    }
    std::string Convert(const Options& options, const std::string& program, ProgressListener* listener = nullptr)
    {
        WriteAll(m_dir / "job.ps", program);
        std::filesystem::remove(m_dir / "out.pdf");
        PS2PDF(options, Path("job.ps"), Path("out.pdf"), L"", listener);
        return (m_dir / "out.pdf").string();
    }
};

class RecordingListener : public ProgressListener {
public:
    explicit RecordingListener(int abortAt = 0) : m_abortAt(abortAt) {}
    void Report(Msg message) override { messages.push_back(message); }
    bool Abort() override { return m_abortAt > 0 && ++m_polls >= m_abortAt; }
    std::vector<Msg> messages;

private:
    int m_abortAt;
    int m_polls = 0;
};

} // namespace

TEST_F(PCRPS2PDF, PagesKeepTheirSizesAndTheResultIsValid)
{
    RecordingListener listener;
    const std::string pdf =
        Convert(Options(), Program({{612, 792, "Letter"}, {595, 842, "A4"}, {842, 595, "Landscape"}}, true), &listener);
    ExpectValid(pdf);
    const std::vector<std::pair<double, double>> expected = {{612, 792}, {595, 842}, {842, 595}};
    EXPECT_EQ(PageSizes(pdf), expected);
    EXPECT_EQ(listener.messages, (std::vector<ProgressListener::Msg>{
                                     ProgressListener::MSG_GENERATING_PDF, ProgressListener::MSG_APPLYING_VIEW_SETTINGS,
                                     ProgressListener::MSG_ENCRYPTING, ProgressListener::MSG_SAVING}));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(PCRPS2PDF, ResizedPagesTakeThePaperAndScale)
{
    const struct {
        Options::Page::PaperSize paper;
        bool portrait;
        int scale;
        double width, height; // millimetres of the paper as placed
    } cases[] = {
        {Options::Page::PAPER_A4, true, 100, 210, 297},
        {Options::Page::PAPER_A4, false, 100, 297, 210},
        {Options::Page::PAPER_LETTER, true, 200, 216, 279},
        {Options::Page::PAPER_A5, true, 50, 148, 210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Options options;
        options.GetPage().SetResizePages(true);
        options.GetPage().SetPaperSize(c.paper, 0, 0);
        options.GetPage().SetOrientationPortrait(c.portrait);
        options.GetPage().SetScale(c.scale);
        const std::string pdf = Convert(options, Program({{612, 792, "One"}, {595, 842, "Two"}}));
        ExpectValid(pdf);
        const double s = c.scale / 100.0;
        for (const auto& size : PageSizes(pdf)) {
            EXPECT_NEAR(size.first, c.width / 25.4 * 72 / s, 0.01);
            EXPECT_NEAR(size.second, c.height / 25.4 * 72 / s, 0.01);
        }
        const std::string json = Tool({"qpdf", "--json=2", "--json-key=qpdf", pdf});
        const std::regex unit("\"/UserUnit\": ([0-9.]+)");
        std::vector<double> units;
        for (std::sregex_iterator it(json.begin(), json.end(), unit), end; it != end; ++it)
            units.push_back(std::stod((*it)[1]));
        if (c.scale == 100) {
            EXPECT_TRUE(units.empty() || std::all_of(units.begin(), units.end(), [](double u) { return u == 1; }));
        } else {
            ASSERT_EQ(units.size(), 2u);
            for (double u : units)
                EXPECT_DOUBLE_EQ(u, s);
        }
    }
}

TEST_F(PCRPS2PDF, FailuresLeaveNoOutputAndNoTemporaryFile)
{
    const std::string bad = "%!PS\nshowpage\nnosuchoperator_here\n";
    struct Case {
        const char* name;
        std::string program;
        bool outputExists;
        bool noGS;
        int abortAt;
        ErrorCode code;
    };
    const Case cases[] = {
        {"PostScript error after a page", bad, false, false, 0, ERR_PROC_FAILED},
        {"output exists", Program({{}}), true, false, 0, ERR_FILE_CREATE},
        {"no gs on the path", Program({{}}), false, true, 0, ERR_NO_GS},
        {"cancelled while Ghostscript runs", "%!PS\n{ 1 pop } loop\n", false, false, 3, ERR_ABORTED},
        {"cancelled at the start", Program({{}}), false, false, 1, ERR_ABORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(m_dir / "job.ps", c.program);
        std::filesystem::remove(m_dir / "out.pdf");
        if (c.outputExists)
            WriteAll(m_dir / "out.pdf", "mine");
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        if (c.noGS)
            setenv("PATH", (m_dir / "nothing").c_str(), 1);
        RecordingListener listener(c.abortAt);
        EXPECT_PCR_ERROR(PS2PDF(Options(), Path("job.ps"), Path("out.pdf"), L"", c.abortAt ? &listener : nullptr),
                         c.code);
        setenv("PATH", path.c_str(), 1);
        if (c.outputExists)
            EXPECT_EQ(ReadAll(m_dir / "out.pdf"), "mine");
        else
            EXPECT_FALSE(std::filesystem::exists(m_dir / "out.pdf"));
        EXPECT_TRUE(TempFiles().empty());
        EXPECT_TRUE(NoChildLeft());
    }
    EXPECT_PCR_ERROR(PS2PDF(Options(), Path("job.ps"), Path("x.pdf"), Path("missing"), nullptr), ERR_FILE_OPEN);
    EXPECT_PCR_ERROR(PS2PDF(Options(), Path("nojob.ps"), Path("x.pdf"), L"", nullptr), ERR_FILE_OPEN);
    EXPECT_PCR_ERROR(PS2PDF(Options(), L"", Path("x.pdf"), L"", nullptr), ERR_WRONG_PARAM);
    EXPECT_PCR_ERROR(PS2PDF(Options(), Path("job.ps"), L"", L"", nullptr), ERR_WRONG_PARAM);
}

TEST_F(PCRPS2PDF, SameResultAsPs2pdf)
{
    if (!TestTools::HaveProgram("ps2pdf") || !TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "ps2pdf or pdftotext not installed";
    const std::string program = Program({{612, 792, "First page"}, {595, 842, "Second page"}}, true);
    const std::string ours = Convert(Options(), program);
    const std::string theirs = (m_dir / "theirs.pdf").string();
    Tool({"ps2pdf", (m_dir / "job.ps").string(), theirs});
    EXPECT_EQ(PageSizes(ours), PageSizes(theirs));
    EXPECT_EQ(Tool({"pdftotext", ours, "-"}), Tool({"pdftotext", theirs, "-"}));
}
