// The PostScript road with the real Ghostscript, checked with qpdf and the
// poppler tools.

#include "pdfcreator/PS2PDF.h"
#include "pdfcreator/Ghostscript.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/ProgressListener.h"

#include "EngineTest.h"
#include "PostScriptFixtures.h"
#include "support/RunProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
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
    // The link made by pdfmark survives the post-processing.
    EXPECT_NE(Tool({"qpdf", "--json=2", "--json-key=qpdf", pdf}).find("https://example.org/"), std::string::npos);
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

namespace {

// The /Filter text of every image object, in object order ("" without).
std::vector<std::string> ImageFilters(const std::string& json)
{
    std::vector<std::string> filters;
    std::size_t at = 0;
    while ((at = json.find("\"dict\": {", at)) != std::string::npos) {
        const std::size_t end = json.find("\"/Width\"", at);
        const std::size_t next = json.find("\"dict\": {", at + 1);
        if (end == std::string::npos || (next != std::string::npos && next < end)) {
            at += 1;
            continue;
        }
        const std::string dict = json.substr(at, end - at);
        at = end;
        if (dict.find("\"/Subtype\": \"/Image\"") == std::string::npos)
            continue;
        const std::size_t filter = dict.find("\"/Filter\": ");
        if (filter == std::string::npos) {
            filters.push_back("");
            continue;
        }
        const std::size_t stop = dict.find_first_of(dict[filter + 11] == '[' ? "]" : ",\n", filter + 11);
        std::string text = dict.substr(filter + 11, stop - filter - 11);
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '"'; }),
                   text.end());
        filters.push_back(text);
    }
    return filters;
}

} // namespace

TEST_F(PCRPS2PDF, CompressionSettingsChooseTheImageFilters)
{
    using C = Options::Compression;
    using M = C::MonochromeImages;
    const struct {
        C::CGImageCompression colour;
        M::Compression mono;
        const char* filters[3]; // colour, gray, mono
    } cases[] = {
        {C::CG_COMPRESSION_JPEG, M::MONO_COMPRESSION_CCITT, {"/DCTDecode", "/DCTDecode", "/CCITTFaxDecode"}},
        {C::CG_COMPRESSION_ZIP, M::MONO_COMPRESSION_ZIP, {"/FlateDecode", "/FlateDecode", "/FlateDecode"}},
        {C::CG_COMPRESSION_LZW, M::MONO_COMPRESSION_LZW, {"/LZWDecode", "/LZWDecode", "/LZWDecode"}},
        {C::CG_COMPRESSION_ZIP, M::MONO_COMPRESSION_RUN_LENGTH, {"/FlateDecode", "/FlateDecode", "/RunLengthDecode"}},
        {C::CG_COMPRESSION_OFF, M::MONO_COMPRESSION_OFF, {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filters[2]);
        Options options;
        options.GetCompression().SetCompressText(false);
        options.GetCompression().GetColorImages().SetCompression(c.colour);
        options.GetCompression().GetGreyscaleImages().SetCompression(c.colour);
        options.GetCompression().GetMonochromeImages().SetCompression(c.mono);
        const std::string pdf = Convert(options, Program({{}}, true));
        ExpectValid(pdf);
        const std::vector<std::string> filters = ImageFilters(Tool({"qpdf", "--json=2", "--json-key=qpdf", pdf}));
        EXPECT_EQ(filters, (std::vector<std::string>{c.filters[0], c.filters[1], c.filters[2]}));
    }
}

TEST_F(PCRPS2PDF, EveryNonDefaultSettingRuns)
{
    using C = Options::Compression;
    std::vector<std::function<void(Options&)>> changes = {
        [](Options& o) { o.GetCompression().GetColorImages().SetDownsample(C::DOWNSAMPLE_OFF); },
        [](Options& o) { o.GetCompression().GetColorImages().SetDownsample(C::DOWNSAMPLE_AVERAGE); },
        [](Options& o) { o.GetCompression().GetGreyscaleImages().SetDownsample(C::DOWNSAMPLE_SUBSAMPLE); },
        [](Options& o) { o.GetCompression().GetMonochromeImages().SetDownsample(C::DOWNSAMPLE_AVERAGE); },
        [](Options& o) { o.GetCompression().GetColorImages().SetResolution(10); },
        [](Options& o) { o.GetCompression().GetMonochromeImages().SetResolution(2400); },
        [](Options& o) { o.GetCompression().SetCompressText(false); },
        [](Options& o) { o.GetFonts().SetSubsetFonts(false); },
        [](Options& o) { o.GetFonts().SetPercentage(1); },
        [](Options& o) { o.GetColor().SetColorModel(Options::Color::COLOR_MODEL_CMYK); },
        [](Options& o) { o.GetColor().SetColorModel(Options::Color::COLOR_MODEL_GRAY); },
        [](Options& o) { o.GetColor().SetConvertCMYK2RGB(true); },
        [](Options& o) {
            o.GetFonts().SetEmbedAllFonts(false);
            o.GetFonts().SetUseNeverList(L"Helvetica;DejaVuSans");
        },
    };
    for (int quality = C::JPEG_QUALITY_MINIMUM; quality <= C::JPEG_QUALITY_MAXIMUM; ++quality)
        changes.push_back([quality](Options& o) {
            o.GetCompression().GetColorImages().SetCompression(C::CG_COMPRESSION_JPEG);
            o.GetCompression().GetColorImages().SetQuality(C::ImageJPEGQuality(quality));
            o.GetCompression().GetGreyscaleImages().SetCompression(C::CG_COMPRESSION_JPEG);
            o.GetCompression().GetGreyscaleImages().SetQuality(C::ImageJPEGQuality(quality));
        });
    const std::string program = Program({{}}, true);
    int k = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(k++);
        Options options;
        change(options);
        EXPECT_NO_THROW(Convert(options, program));
        ExpectValid((m_dir / "out.pdf").string());
    }
}

TEST_F(PCRPS2PDF, FontsAreEmbeddedAsTheSettingsSay)
{
    if (!TestTools::HaveProgram("pdffonts"))
        GTEST_SKIP() << "pdffonts not installed";
    const struct {
        bool embedAll;
        const wchar_t* always;
        const char* embedded; // DejaVu Sans, outside the standard 14
    } cases[] = {
        {true, L"", "yes"},
        {false, L"", "no"},
        {false, L"Other;DejaVuSans", "yes"},
    };
    for (const auto& c : cases) {
        Options options;
        options.GetFonts().SetEmbedAllFonts(c.embedAll);
        options.GetFonts().SetUseAlwaysList(c.always);
        const std::string fonts = Tool({"pdffonts", Convert(options, Program({{}}))});
        const std::regex row(R"(DejaVuSans +\S+ +\S+ +(yes|no))");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(fonts, m, row)) << fonts;
        EXPECT_EQ(m[1], c.embedded) << fonts;
    }
}

TEST_F(PCRPS2PDF, DocumentInformationAndEncryption)
{
    Options options;
    options.GetDocument().SetTitle(L"Quarterly (report) \u2013 \u4e2d\u6587");
    options.GetDocument().SetAuthor(L"J\u00f6rg Smith");
    options.GetDocument().SetSubject(L"Sales");
    options.GetDocument().SetKeywords(L"one, two");
    options.GetSecurity().SetSecurePDF(true);
    options.GetSecurity().SetPasswordOpen("user pw");
    options.GetSecurity().SetPasswordChange("owner pw");
    options.GetSecurity().SetAllowPrint(false);
    options.GetSecurity().SetAllowCopyContent(false);
    options.GetView().SetPageMode(Options::View::PAGE_MODE_THUMBNAILS);
    const std::string pdf = Convert(options, Program({{}, {}}));
    for (const char* password : {"user pw", "owner pw"}) {
        SCOPED_TRACE(password);
        const TestTools::Result check = TestTools::Run({"qpdf", "--check", std::string("--password=") + password, pdf});
        EXPECT_EQ(check.status, 0) << check.output;
        const std::string shown = Tool({"qpdf", "--show-encryption", std::string("--password=") + password, pdf});
        EXPECT_NE(shown.find("P = " + std::to_string(std::int32_t(-4 - 4 - 16))), std::string::npos) << shown;
        const std::string info = Tool({"pdfinfo", "-upw", "user pw", pdf});
        EXPECT_NE(info.find("Quarterly (report) \u2013 \u4e2d\u6587"), std::string::npos) << info;
        EXPECT_NE(info.find("J\u00f6rg Smith"), std::string::npos);
        EXPECT_NE(info.find("Sales"), std::string::npos);
        EXPECT_NE(info.find("one, two"), std::string::npos);
    }
    EXPECT_NE(TestTools::Run({"qpdf", "--check", "--password=wrong", pdf}).status, 0);
    const std::string json = Tool({"qpdf", "--json=2", "--json-key=qpdf", "--password=user pw", pdf});
    EXPECT_NE(json.find("\"/PageMode\": \"/UseThumbs\""), std::string::npos);
    EXPECT_NE(json.find("\"/OpenAction\""), std::string::npos);

    // Encryption on with both passwords empty: no encryption.
    options.GetSecurity().SetPasswordOpen("");
    options.GetSecurity().SetPasswordChange("");
    const std::string plain = Convert(options, Program({{}}));
    EXPECT_NE(Tool({"qpdf", "--show-encryption", plain}).find("File is not encrypted"), std::string::npos);
}
