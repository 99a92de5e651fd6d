// Indices drawn one over the other (a subscript and a superscript on one
// letter, an isotope's mass and atomic numbers before its symbol) keep
// their marks in every writer that marks raised and lowered text: the
// lowered index reads as a subscript and the raised one as a superscript,
// whichever of the two the page draws first, and the blank set between them
// is neither. A single raised index keeps its mark too.
//
// Each case is a page of Times-Roman lines written in PostScript and made a
// PDF by Ghostscript; the marks are read back through each format's own
// reader (Python's HTML parser, python3-docx; the RTF flavours through
// LibreOffice's DOCX of them).

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

// `Two` sets two indices in 7 points at the current point, the first raised
// by `ad`, the second by `bd`, one over the other, and goes on after the
// longer one in 10 points.
const char* const kProcedures = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/F { /Times-Roman findfont exch scalefont setfont } def
/Two { /b exch def /a exch def /bd exch def /ad exch def currentpoint /py exch def /px exch def
  7 F px py ad add moveto a show currentpoint pop /e1 exch def
  px py bd add moveto b show currentpoint pop /e2 exch def
  10 F e1 e2 gt {e1} {e2} ifelse py moveto } def
/Up { 7 F 0 3.6 rmoveto show 0 -3.6 rmoveto 10 F } def
10 F
)";

// Prints one line per marked run: "sub" or "sup", a tab and its text, for
// the pair of arguments FORMAT PATH (html or docx).
const char* const kMarks = R"(
import sys
fmt, path = sys.argv[1], sys.argv[2]
out = []
if fmt == 'html':
    from html.parser import HTMLParser
    class Reader(HTMLParser):
        kind = None
        def handle_starttag(self, tag, attrs):
            if tag in ('sub', 'sup'):
                self.kind = tag
                out.append([tag, ''])
        def handle_endtag(self, tag):
            if tag in ('sub', 'sup'):
                self.kind = None
        def handle_data(self, data):
            if self.kind:
                out[-1][1] += data
    Reader().feed(open(path, encoding='utf-8').read())
else:
    import docx
    from docx.oxml.ns import qn
    # A text frame's runs once (its fallback copy for older readers left out).
    fallback = '{http://schemas.openxmlformats.org/markup-compatibility/2006}Fallback'
    for r in docx.Document(path).element.body.iter(qn('w:r')):
        if any(a.tag == fallback for a in r.iterancestors()):
            continue
        v = r.find(qn('w:rPr') + '/' + qn('w:vertAlign'))
        if v is not None and v.get(qn('w:val')) in ('subscript', 'superscript'):
            text = ''.join(t.text or '' for t in r.iter(qn('w:t')))
            out.append(['sub' if v.get(qn('w:val')) == 'subscript' else 'sup', text])
for kind, text in out:
    if text.strip():
        print(kind + '\t' + text.strip())
)";

std::string Missing()
{
    for (const char* tool : {"gs", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx"}).status != 0)
        return "python3-docx";
    return "";
}

TEST(StackedIndexMarksPeers, LoweredAndRaisedIndicesKeepTheirMarksInEveryMarkingWriter)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    struct Case {
        const char* name;
        const char* lines;
        // The marked runs in reading order: "sub 1", "sup 2".
        std::vector<std::string> marks;
    };
    const std::vector<Case> cases = {
        {"a subscript and a superscript on a letter, the lower drawn first",
         "72 700 moveto (The value of x) show -3 3.6 (1) (2) Two ( is known here, and the line goes on.) show\n",
         {"sub 1", "sup 2"}},
        {"an isotope's numbers before its symbol, the lower drawn first",
         "72 700 moveto (The isotope ) show -3 3.6 (6) (14) Two (C decays to nitrogen in a few thousand years.) "
         "show\n",
         {"sub 6", "sup 14"}},
        {"a superscript and a subscript on a letter, the upper drawn first",
         "72 700 moveto (The value of x) show 3.6 -3 (2) (1) Two ( is known here, and the line goes on.) show\n",
         {"sup 2", "sub 1"}},
        {"an isotope's numbers before its symbol, the upper drawn first",
         "72 700 moveto (The isotope ) show 3.6 -3 (14) (6) Two (C decays to nitrogen in a few thousand years.) "
         "show\n",
         {"sup 14", "sub 6"}},
        {"a single raised index", "72 700 moveto (The square x) show (2) Up ( is never negative, as we know.) show\n",
         {"sup 2"}},
    };
    const std::vector<std::string> formats = {"html", "docx", "docx-frames", "rtf", "rtf-frames"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string ps = dir / "page.ps";
        const std::string pdf = dir / "page.pdf";
        WriteFile(ps, std::string(kProcedures) + c.lines + "showpage\n");
        ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
        std::vector<std::string> rtfs;
        for (const std::string& format : formats) {
            const std::string extension = format.substr(0, format.find('-'));
            const std::string out = dir / (format + "." + extension);
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
            ASSERT_EQ(r.status, 0) << format << ": " << r.output;
            if (extension == "rtf")
                rtfs.push_back(out);
        }
        std::vector<std::string> office =
            TestTools::SofficeCommand(dir / "profile", {"--convert-to", "docx", "--outdir", dir / "lo"});
        office.insert(office.end(), rtfs.begin(), rtfs.end());
        ASSERT_SOFFICE_RAN(TestTools::Run(office), dir / "profile");
        for (const std::string& format : formats) {
            SCOPED_TRACE(format);
            const std::string extension = format.substr(0, format.find('-'));
            const std::string path = extension == "rtf" ? dir / ("lo/" + format + ".docx")
                                                        : dir / (format + "." + extension);
            const TestTools::Result r = TestTools::Run(
                {"/usr/bin/python3", "-c", kMarks, extension == "html" ? "html" : "docx", path});
            ASSERT_EQ(r.status, 0) << r.output;
            std::vector<std::string> marks;
            std::istringstream in(r.output);
            for (std::string line; std::getline(in, line);) {
                const std::size_t tab = line.find('\t');
                if (tab != std::string::npos)
                    marks.push_back(line.substr(0, tab) + " " + line.substr(tab + 1));
            }
            EXPECT_EQ(marks, c.marks);
        }
    }
}

} // namespace
