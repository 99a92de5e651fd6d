// A wide gap inside one token is written as a run of blanks ("•  STEP 1a"
// after a bullet, a header whose words stand several blanks apart), and
// every writer keeps the run as its format's readers read it: ODF and HTML
// take blanks that follow a blank for one, so ODP writes each further
// blank as a space element, as ODT does, and HTML as a no-break space.
// LibreOffice is the reader: it saves the presentations again as ODP (read
// with python3-odf, space elements expanded) and the word-processor
// documents and the HTML as plain text.
//
// The fixture, in PostScript through Ghostscript: two bullets, each with
// its item 16 points after the bullet, and a line of three words set four
// blanks apart.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;

const char* const kPage = "%!PS\n"
                          "/Helvetica findfont 12 scalefont setfont\n"
                          "72 720 moveto (\\267) show 88 720 moveto (STEP 1a) show\n"
                          "72 700 moveto (\\267) show 88 700 moveto (STEP 1b) show\n"
                          "72 660 moveto (Rows    Columns    Cells) show\n"
                          "showpage\n";

// Prints the paragraphs of an ODF file, space elements expanded.
const char* const kOdfText = R"PY(import sys
from odf.opendocument import load
from odf import text, teletype
for p in load(sys.argv[1]).getElementsByType(text.P):
    print(teletype.extractText(p))
)PY";

// The blanks (spaces and no-break spaces) between `before` and `after` in
// `text` where `before` is followed by blanks only and then `after`; -1
// when the text holds no such place.
int BlanksBetween(const std::string& text, const std::string& before, const std::string& after)
{
    for (std::size_t at = text.find(before); at != std::string::npos; at = text.find(before, at + 1)) {
        std::size_t k = at + before.size();
        int blanks = 0;
        while (k < text.size()) {
            if (text[k] == ' ') {
                ++k;
                ++blanks;
            } else if (text.compare(k, 2, "\xC2\xA0") == 0) {
                k += 2;
                ++blanks;
            } else {
                break;
            }
        }
        if (text.compare(k, after.size(), after) == 0)
            return blanks;
    }
    return -1;
}

TEST(BlankRunsPeers, RunsOfBlanksInsideATokenKeepTheirLengthInEveryWriter)
{
    for (const char* tool : {"gs", "soffice"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import odf"}).status != 0)
        GTEST_SKIP() << "python3-odf is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "page.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", kPage, pdf).status, 0);
    Corvanta::TestSupport::WriteFile(dir / "read_odf_text.py", kOdfText);
    struct Case {
        const char* format;
        // What LibreOffice saves it as, and the filter it reads it with.
        const char* saved;
        const char* filter;
    };
    const Case cases[] = {
        {"odp", "odp", nullptr},
        {"pptx", "odp", nullptr},
        {"odt", "txt:Text (encoded):UTF8", nullptr},
        {"docx", "txt:Text (encoded):UTF8", nullptr},
        {"html", "txt:Text (encoded):UTF8", "HTML (StarWriter)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string out = dir / (std::string("page.") + c.format);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, c.format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string back = dir / (std::string("back-") + c.format);
        std::vector<std::string> args;
        if (c.filter)
            args.push_back(std::string("--infilter=") + c.filter);
        args.insert(args.end(), {"--convert-to", c.saved, "--outdir", back, out});
        ASSERT_SOFFICE_RAN(TestTools::Soffice(dir / "profile", args), dir / "profile");
        const std::string saved = back + "/page." + std::string(c.saved).substr(0, 3);
        const std::string text = std::string(c.saved) == "odp"
                                     ? TestTools::Run({"/usr/bin/python3", dir / "read_odf_text.py", saved}).output
                                     : Corvanta::TestSupport::ReadFile(saved);
        EXPECT_EQ(BlanksBetween(text, "\xE2\x80\xA2", "STEP 1a"), 2) << text;
        EXPECT_EQ(BlanksBetween(text, "\xE2\x80\xA2", "STEP 1b"), 2) << text;
        EXPECT_EQ(BlanksBetween(text, "Rows", "Columns"), 4) << text;
        EXPECT_EQ(BlanksBetween(text, "Columns", "Cells"), 4) << text;
    }
}

} // namespace
