// The OpenDocument writers (ODT, ODS, ODP) as python3-odf reads them: the
// document's body element has the content element (text, spreadsheet,
// presentation) as its first child, so that load(...).text,
// .spreadsheet and .presentation reach the converted page's words.

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts one page with two words to each format in turn, then has a Python script load the
// result and print what it reaches through the format's own attribute. The name and the words are
// compared together, so a wrong first child fails even if the words are elsewhere in the file.
TEST(OdfBodyPeers, TheBodysFirstChildIsTheContent)
{
    // Importing the module is the probe: a nonzero status skips the test instead of failing it.
    if (TestTools::Run({"/usr/bin/python3", "-c", "import odf"}).status != 0)
        GTEST_SKIP() << "python3-odf is not installed";
    Corvanta::TestSupport::ScratchDir dir;
    const std::string pdf = dir / "page.pdf";
    Corvanta::TestSupport::WriteFile(
        pdf, PDFSourceTest::OnePage("/Resources << /Font << /F1 10 0 R >> >>",
                                    "BT /F1 12 Tf 72 700 Td (Reachable words) Tj ET",
                                    {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}}));
    // The last column is both the attribute that the script asks for and the element name it must
    // print.
    const char* const cases[][3] = {
        {"odt", "page.odt", "text"},
        {"ods", "page.ods", "spreadsheet"},
        {"odp", "page.odp", "presentation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const std::string out = dir / c[1];
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, c[0], dir / "page.pdf", out});
        ASSERT_EQ(r.status, 0) << r.output;
        // Joining and splitting collapses white space, so line breaks between paragraphs do not
        // matter; for odt the whole output is "text Reachable words" and a newline.
        const TestTools::Result read =
            TestTools::Run({"/usr/bin/python3", "-c",
                            "import sys\n"
                            "from odf.opendocument import load\n"
                            "from odf import teletype\n"
                            "from odf.text import P\n"
                            "e = getattr(load(sys.argv[1]), sys.argv[2])\n"
                            "print(e.qname[1], ' '.join(' '.join(teletype.extractText(p) for p in e.getElementsByType(P)).split()))\n",
                            out, c[2]});
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, std::string(c[2]) + " Reachable words\n");
    }
}

} // namespace
