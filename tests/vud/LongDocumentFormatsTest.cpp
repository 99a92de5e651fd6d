// A document of 1000 pages converts to the formats whose writer draws the
// pages in a first pass (the presentation, OpenDocument text and drawing
// writers): past that many pages they are drawn one at a time while
// writing, and the conversion holds the first page's and the last page's
// text instead of failing. The fixture is written by hand: 1000 pages
// sharing one empty content, with a word on the first and on the last.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;
using PDFSourceTest::TextAt;

constexpr int kPages = 1000;

std::string LongDocument()
{
    PdfWriter w;
    std::string kids;
    for (int p = 0; p < kPages; ++p)
        kids += std::to_string(10 + p) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Stream(4, "", "");
    w.Stream(5, "", TextAt(72, 700, "Opening words"));
    w.Stream(6, "", TextAt(72, 700, "Closing words"));
    for (int p = 0; p < kPages; ++p) {
        const int content = p == 0 ? 5 : p == kPages - 1 ? 6 : 4;
        w.Object(10 + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(content) +
                             " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
    }
    return w.Finish();
}

TEST(LongDocumentFormats, AThousandPagesConvertToTheFormatsThatDrawEveryPageFirst)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "long.pdf";
    WriteFile(pdf, LongDocument());

    FormatTextReaders::CheckEachFormat(
        pdf, dir, FormatTextReaders::TextFlowFormats({"odt", "pptx"}),
        [](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
            EXPECT_EQ(FormatTextReaders::FirstLineOutOfOrder(words, {"Opening words", "Closing words"}), "");
        });

    // The drawing formats write one file a page, named after the output.
    for (const char* format : {"dxf", "dwg"}) {
        SCOPED_TRACE(format);
        const std::string folder = dir / format;
        std::filesystem::create_directory(folder);
        const std::string out = folder + "/page." + format;
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
            ++files;
        EXPECT_EQ(files, static_cast<std::size_t>(kPages));
        if (std::string(format) == "dxf") {
            const TestTools::Result read =
                TestTools::Run({"/usr/bin/python3", "-c",
                                "import sys, ezdxf\n"
                                "for path in sys.argv[1:]:\n"
                                "    print(' '.join(e.plain_text() if e.dxftype() == 'MTEXT' else e.dxf.text\n"
                                "                   for e in ezdxf.readfile(path).modelspace() if e.dxftype() in "
                                "('TEXT', 'MTEXT')))\n",
                                folder + "/page_1.dxf", folder + "/page_" + std::to_string(kPages) + ".dxf"});
            ASSERT_EQ(read.status, 0) << read.output;
            EXPECT_EQ(read.output, "Opening words\nClosing words\n");
        }
    }
}

} // namespace
