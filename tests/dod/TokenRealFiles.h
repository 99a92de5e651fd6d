#pragma once
// Token tests over files made by Ghostscript and written again by cairo:
// making the files, their page objects, pages rendered by pdftoppm at 72
// dpi. Skipped when gs, pdftocairo, qpdf, pdftoppm or pdftotext is missing.

#include "DALCoreTestSupport.h"
#include "support/Ghostscript.h"

#include <sstream>
#include <string>
#include <vector>

namespace CorvantaTest {

class TokenRealFilesTest : public DALCoreTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        for (const char* program : {"gs", "pdftocairo", "qpdf", "pdftoppm", "pdftotext"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        DALCoreTest::SetUp();
    }

    std::string Path(const std::string& name) const { return m_temp.Path() + name; }

    static ::testing::AssertionResult Run(const std::vector<std::string>& args, std::string* output = nullptr)
    {
        const TestTools::Result r = TestTools::Run(args);
        if (output)
            *output = r.output;
        if (!r.started || (r.status != 0 && !(args[0] == "qpdf" && r.status == 3)))
            return ::testing::AssertionFailure() << args[0] << " failed (" << r.status << "): " << r.output;
        return ::testing::AssertionSuccess();
    }

    // The PDF file Ghostscript makes of `program`, written again by cairo
    // when the test's parameter says so.
    std::string Make(const char* program)
    {
        const std::string ps = Path("program.ps");
        const std::string made = Path("made.pdf");
        WriteFile(ps, program);
        EXPECT_TRUE(Run(TestTools::PdfWriteCommand(ps, made)));
        if (!GetParam())
            return made;
        const std::string cairo = Path("cairo.pdf");
        EXPECT_TRUE(Run({"pdftocairo", "-pdf", made, cairo}));
        return cairo;
    }

    std::vector<unsigned> Pages(const std::string& path)
    {
        std::string out;
        EXPECT_TRUE(Run({"qpdf", "--show-pages", path}, &out));
        std::vector<unsigned> pages;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, 5, "page ") == 0 && line.find(": ") != std::string::npos)
                pages.push_back(static_cast<unsigned>(std::stoul(line.substr(line.find(": ") + 2))));
        return pages;
    }

    // The pixels of page `page` (1-based) at 72 dpi, as RGB bytes, top row
    // first; `width` receives the row length in pixels.
    std::string Render(const std::string& path, unsigned page, int* width = nullptr)
    {
        const std::string out = Path("render");
        EXPECT_TRUE(Run({"pdftoppm", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page), "-singlefile",
                         path, out}));
        std::string ppm = Corvanta::TestSupport::ReadFile(out + ".ppm");
        // P6, width, height, 255, one white-space byte, then the pixels.
        std::istringstream header(ppm);
        std::string magic;
        int w = 0, h = 0, max = 0;
        header >> magic >> w >> h >> max;
        if (width)
            *width = w;
        const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
        return ppm.substr(std::min(start, ppm.size()));
    }
};

inline std::string TokenRealFilesName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? std::string("cairo") : std::string("ghostscript");
}

} // namespace CorvantaTest
