// Examples set beside what they print, as a manual of a typesetting
// language sets them: the source of the example in a monospaced font at the
// left, the typeset result in a frame at the right, the lines of the two
// sides on rows of their own (the result's lines stand between the
// source's), a few lines each. Each side reads whole, the source first, in
// the formats that write the text as it flows, as pdftotext and mutool read
// them.
//
// tests/data/layout/examples-beside-results.pdf holds pages 45 and 47 of
// "The Not So Short Introduction to LaTeX" (lshort.pdf of Debian's
// texlive-lang-english), taken out with qpdf: page 45 an example of six
// source lines beside three result lines, under a page of prose and framed
// commands; page 47 two examples, of nine and eleven source lines beside
// seven and ten result lines, between paragraphs of prose.

#include "FormatTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using FormatTextReaders::Shown;

TEST(ExamplesBesideResultsPeers, EachSideOfAnExampleReadsWholeTheSourceFirst)
{
    if (!TestTools::HaveProgram("qpdf") || !TestTools::HaveProgram("pdftotext") || !TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "qpdf, pdftotext or mutool is not installed";
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::string source = std::string(CORVANTA_TEST_DATA) + "/layout/examples-beside-results.pdf";
    for (const char* page : {"1", "2"}) {
        SCOPED_TRACE(std::string("page ") + page);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        const TestTools::Result split = TestTools::Run({"qpdf", "--empty", "--pages", source, page, "--", pdf});
        ASSERT_EQ(split.status, 0) << split.output;
        // Both peers read each side whole; the row by row reading of the
        // two sides interleaves the lines of the source and the result.
        const TestTools::Result pdftotext = TestTools::Run({"pdftotext", pdf, "-"});
        const TestTools::Result mutool =
            TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(pdftotext.status, 0) << pdftotext.output;
        ASSERT_EQ(mutool.status, 0) << mutool.output;
        const std::vector<std::string> byPdftotext = Corvanta::TestSupport::NormalisedWordsOf(pdftotext.output);
        const std::vector<std::string> byMutool = Corvanta::TestSupport::NormalisedWordsOf(mutool.output);
        ASSERT_GE(Corvanta::TestSupport::Similarity(byPdftotext, byMutool), 0.97);
        // The XML file read as its blocks' values, the HTML file as a
        // browser shows it (a logo's letters set in runs of their own make
        // one word).
        const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
            FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats({"txt", "xml", "html", "rtf-simple"},
                                                                           {FormatTextReaders::kTxtMemory}),
                                        "xml", "xml-blocks"),
            "html", "html-inline");
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(formats[i].name);
            EXPECT_GE(Corvanta::TestSupport::Similarity(read[i], byPdftotext), 0.97) << Shown(read[i]);
            EXPECT_GE(Corvanta::TestSupport::Similarity(read[i], byMutool), 0.96) << Shown(read[i]);
        }
    }
}

} // namespace
