#pragma once
// Fixture documents of the plain-text and XML writer tests, each showing one
// thing, made by Ghostscript from small PostScript programs or written byte
// by byte; and the helpers that run vudconvert (also under a file-size
// limit) and read the peers' answers.

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace TextXMLTest {

// Two columns of prose under a heading.
const char* const kColumns = R"(%!PS
/Helvetica-Bold findfont 16 scalefont setfont
72 740 moveto (Annual Report of the Garden Club) show
/Helvetica findfont 10 scalefont setfont
/col { /x exch def /y 700 def { x y moveto show /y y 13 sub def } forall } def
[(The garden club met every week) (during the spring and summer) (months to plant new flowers) (and to care for the old trees) (along the river bank path.)] 72 col
[(Members brought tools and seeds) (from their own gardens, and) (the children painted signs) (for every bed of roses and) (tulips near the old gate.)] 320 col
showpage
)";

// A ruled table of three rows and four columns of numbers.
const char* const kTable = R"(%!PS
/Helvetica findfont 11 scalefont setfont
0.8 setlinewidth
/x0 72 def /y0 700 def /cw 100 def /rh 20 def
0 1 3 { /r exch def newpath x0 y0 r rh mul sub moveto 4 cw mul 0 rlineto stroke } for
0 1 4 { /c exch def newpath x0 c cw mul add y0 moveto 0 3 rh mul neg rlineto stroke } for
/cells [[(101) (202) (303) (404)] [(515) (626) (737) (848)] [(959) (161) (272) (383)]] def
0 1 2 { /r exch def 0 1 3 { /c exch def x0 c cw mul add 8 add y0 r 1 add rh mul sub 6 add moveto cells r get c get show } for } for
showpage
)";

// Three pages, the second without text.
const char* const kThreePages = R"(%!PS
/Times-Roman findfont 12 scalefont setfont
72 700 moveto (First page words here) show showpage
showpage
72 700 moveto (Third page closing words) show showpage
)";

// A picture, two lines, a filled rectangle and a triangle, with a caption.
const char* const kVector = R"(%!PS
/Helvetica findfont 12 scalefont setfont
72 720 moveto (Vector page caption) show
gsave 300 500 translate 64 48 scale
16 12 8 [16 0 0 -12 0 12] { 576 string 0 1 575 { 1 index exch dup 7 mul 256 mod put } for } false 3 colorimage
grestore
2 setlinewidth newpath 100 600 moveto 250 600 lineto stroke
newpath 100 400 moveto 100 550 lineto stroke
newpath 120 420 moveto 200 420 lineto 200 480 lineto 120 480 lineto closepath fill
newpath 300 300 moveto 400 300 lineto 350 380 lineto closepath fill
showpage
)";

// Accented letters, "<", "&", ">" and quotes in the text and in Author.
const char* const kSpecial = R"(%!PS
[ /Author (Ana <Caf\351> & "Bob" > 'x') /Title (Special) /DOCINFO pdfmark
/Times-Roman findfont dup length dict begin {def} forall /Encoding ISOLatin1Encoding def currentdict end /TR exch definefont pop
/TR findfont 12 scalefont setfont
72 700 moveto (Caf\351 na\357ve r\351sum\351) show
72 680 moveto (a < b & c > d "quoted") show
showpage
)";

// `pages` pages, each with a small picture and its number.
inline std::string PicturePages(int pages)
{
    std::string ps = "%!PS\n/Helvetica findfont 12 scalefont setfont\n";
    for (int i = 1; i <= pages; ++i)
        ps += "72 700 moveto (Picture page " + std::to_string(i) +
              ") show gsave 200 400 translate 64 48 scale 16 12 8 [16 0 0 -12 0 12] "
              "{ 576 string 0 1 575 { 1 index exch dup " +
              std::to_string(i + 2) + " mul 256 mod put } for } false 3 colorimage grestore showpage\n";
    return ps;
}

// A one-page PDF written byte by byte: no information dictionary unless
// `info` gives its entries, and a text string that holds `text` (PDF string
// syntax) shown in Helvetica.
inline std::string HandWritten(const std::string& text, const std::string& info = "")
{
    PDFSourceTest::PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "", "BT /F1 12 Tf 72 700 Td (" + text + ") Tj ET");
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    if (!info.empty())
        w.Object(6, "<< " + info + " >>");
    return w.Finish(info.empty() ? "/Root 1 0 R" : "/Root 1 0 R /Info 6 0 R");
}

// The engine started, a scratch folder, and the tools a test program needs
// (skipped without them); Make turns PostScript into a fixture PDF.
class WriterTest : public PDFSourceTest::PDFSource {
protected:
    explicit WriterTest(std::vector<const char*> tools) : m_tools(std::move(tools)) {}

    void SetUp() override
    {
        PDFSource::SetUp();
        if (IsSkipped())
            return;
        for (const char* tool : m_tools)
            if (!TestTools::HaveProgram(tool))
                GTEST_SKIP() << tool << " missing";
    }

    std::string Make(const std::string& name, const std::string& ps)
    {
        const std::string pdf = FromPostScript(name, ps);
        EXPECT_FALSE(pdf.empty()) << name;
        return pdf;
    }

private:
    std::vector<const char*> m_tools;
};

// Runs vudconvert; its output (the error name or nothing).
inline std::string Vudconvert(const std::vector<std::string>& args)
{
    std::vector<std::string> command = {VUDCONVERT_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return TestTools::Run(command, TestTools::ErrorOutput::Passed).output;
}

// Runs vudconvert in a child whose files may not grow beyond `limit` bytes
// (SIGXFSZ ignored, so a write fails with EFBIG); its output.
inline std::string VudconvertWithFileLimit(const std::vector<std::string>& args, rlim_t limit)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    std::vector<std::string> all = {VUDCONVERT_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl {
            limit, limit
        };
        setrlimit(RLIMIT_FSIZE, &rl);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// The whitespace-separated words of `line`.
inline std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// `pdftotext` of `path` (with `options`), to standard output.
inline std::string Pdftotext(const std::string& path, const std::vector<std::string>& options = {})
{
    std::vector<std::string> command = {"pdftotext"};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(path);
    command.push_back("-");
    return TestTools::Run(command, TestTools::ErrorOutput::Passed).output;
}

} // namespace TextXMLTest
