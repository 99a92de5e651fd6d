// Lines whose two parts stand apart with a space down the page between them
// are read line by line, as the page shows them and as mutool reads them,
// in every format but the spreadsheets: none reads all the left parts, then
// all the right ones, as two columns. The fixtures, in PostScript through Ghostscript, in
// Courier:
// - a synopsis as a browser prints a reference manual's page: each row a
//   return type, a function's name (a link, drawn in blue) and, from one
//   character place on, its first argument, the other arguments on the rows
//   below, under the first (every space of the rows drawn, as preformatted
//   text is), then two headings, a line of text and one more function
//   below;
// - a listing in Courier 9 whose comments stand at a tab stop two places
//   after the longest line that has one, half its lines without one, as
//   pdftotext reads it.
// The spreadsheets read both as tables and join the lines under a cell
// that have no other cell beside them to that cell.
// The columns of a page whose lines stand apart (two columns of prose,
// listings printed two-up) stay columns: ColumnReadingOrderPeersTest.

#include "FormatTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::FirstLineOutOfOrder;
using FormatTextReaders::InOrder;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// One function of a synopsis: its return type, its name and its arguments,
// one a row.
struct Function {
    const char* type;
    const char* name;
    std::vector<const char*> args;
};

const Function kSynopsis[] = {
    {"void", "cvtFreeNamespaceAliasHashes", {"stylesheetPtr style);"}},
    {"nsSetPtr", "cvtCopyNamespace", {"cvtTransformerContextPtr ctxt,", "nodePtr elem,", "nsPtr ns);"}},
    {"nsSetPtr", "cvtCopyNamespaceList", {"cvtTransformerContextPtr ctxt,", "nodePtr node,", "nsPtr cur);"}},
    {"nsSetPtr", "cvtGetNamespace", {"cvtTransformerContextPtr ctxt,", "nodePtr cur,", "nsPtr ns,", "nodePtr out);"}},
    {"nsSetPtr",
     "cvtGetPlainNamespace",
     {"cvtTransformerContextPtr ctxt,", "nodePtr cur,", "nsPtr ns,", "nodePtr out);"}},
    {"nsSetPtr",
     "cvtGetSpecialNamespaces",
     {"cvtTransformerContextPtr ctxt,", "nodePtr invocNode,", "const charType * nsName,", "const charType * nsPrefix,",
      "nodePtr target);"}},
    {"void", "cvtNamespaceAlias", {"stylesheetPtr style,", "nodePtr node);"}},
    {"void", "cvtFreeNamespaceList", {"nsPtr cur);"}},
    {"int", "cvtCountNamespaces", {"nodePtr node,", "int deep);"}},
    {"nsSetPtr",
     "cvtSearchNamespace",
     {"cvtTransformerContextPtr ctxt,", "nodePtr node,", "const charType * prefix);"}},
};

// A PostScript string of `text`.
std::string PsString(const std::string& text)
{
    std::string s = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            s += '\\';
        s += c;
    }
    return s + ")";
}

// The page of a case and the lines it reads as, in order.
struct Page {
    std::string ps;
    std::vector<std::string> lines;
};

// `run` draws a string at character place `place` of the row at `y`, in
// black or blue (a link).
const char* const kRunProc = "/Courier 10 selectfont\n"
                             "/run { /blue exch def /s exch def /y exch def 6 mul 57 add y moveto\n"
                             "  blue { 0 0 1 setrgbcolor } { 0 setgray } ifelse s show 0 setgray } def\n";

std::string Run(int place, double y, const std::string& text, bool link)
{
    return std::to_string(place) + " " + std::to_string(y) + " " + PsString(text) + (link ? " true" : " false") +
           " run\n";
}

// The synopsis: the type at place 0, the name at place 8 (16 after a type
// of six characters or more), the spaces after it and "(" one place after
// the longest name, then the first argument; each further argument on its
// own row under the first, the spaces before it drawn, as one run.
Page SynopsisPage()
{
    int open = 0;
    for (const Function& f : kSynopsis)
        open = std::max(open,
                        (std::string(f.type).size() < 6 ? 8 : 16) + static_cast<int>(std::string(f.name).size()) + 1);
    Page page;
    page.ps = "/Helvetica-Bold 18 selectfont 57 760 moveto (namespaces) show\n"
              "/Helvetica 12 selectfont 57 735 moveto (namespaces - interface for the namespace handling) show\n"
              "57 710 moveto (functions that ease the processing and making of namespace nodes.) show\n"
              "57 685 moveto (Author: Some One) show\n"
              "/Helvetica-Bold 18 selectfont 57 650 moveto (Synopsis) show\n";
    page.ps += kRunProc;
    page.lines = {"namespaces",
                  "namespaces - interface for the namespace handling",
                  "functions that ease the processing and making of namespace nodes.",
                  "Author: Some One",
                  "Synopsis",
                  "#define UNDEFINED_NS;"};
    double y = 630;
    page.ps += Run(0, y, "#define ", false) + Run(8, y, "UNDEFINED_NS", true) + Run(20, y, ";", false);
    y -= 11.35;
    const auto function = [&](const Function& f) {
        const std::string type = f.type;
        const int at = type.size() < 6 ? 8 : 16;
        const std::string name = f.name;
        page.ps += Run(0, y, type + std::string(static_cast<std::size_t>(at) - type.size(), ' '), false);
        page.ps += Run(at, y, name, true);
        const int after = at + static_cast<int>(name.size());
        page.ps += Run(after, y, std::string(static_cast<std::size_t>(open - after), ' ') + "(", false);
        const std::string first = f.args.front();
        const std::size_t blank = first.find(' ');
        page.ps += Run(open + 1, y, first.substr(0, blank), true);
        // Preformatted text keeps the blank after each comma.
        const auto drawn = [](const std::string& arg) { return arg.back() == ',' ? arg + " " : arg; };
        page.ps += Run(open + 1 + static_cast<int>(blank), y, drawn(first.substr(blank)), false);
        page.lines.push_back(type + " " + name + " (" + first);
        for (std::size_t i = 1; i < f.args.size(); ++i) {
            y -= 11.35;
            page.ps += Run(0, y, std::string(static_cast<std::size_t>(open + 1), ' ') + drawn(f.args[i]), false);
            page.lines.push_back(f.args[i]);
        }
        y -= 11.35;
    };
    for (const Function& f : kSynopsis)
        function(f);
    page.ps += "/Helvetica-Bold 18 selectfont 57 " + std::to_string(y - 25) + " moveto (Description) show\n";
    page.ps += "/Helvetica-Bold 18 selectfont 57 " + std::to_string(y - 50) + " moveto (Details) show\n";
    page.ps += "/Helvetica 12 selectfont 57 " + std::to_string(y - 75) + " moveto (Copies a namespace node.) show\n";
    page.lines.push_back("Description");
    page.lines.push_back("Details");
    page.lines.push_back("Copies a namespace node.");
    page.ps += kRunProc;
    y -= 100;
    function(kSynopsis[1]);
    page.ps += "/Helvetica 12 selectfont 57 " + std::to_string(y - 20) +
               " moveto (If elem is not null, the new namespace is declared on elem, and the copy is returned.) show\n";
    page.lines.push_back("If elem is not null, the new namespace is declared on elem, and the copy is returned.");
    return page;
}

// The formats whose text follows the page's lines, HTML read as a browser
// shows it (a link inside a line is a run of the line).
const std::vector<FormatTextReaders::Format> kFormats =
    FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats({"txt", "docx", "docx-frames", "odt", "xml", "html",
                                                                    "pptx", "odp", "rtf", "rtf-frames", "rtf-simple"}),
                                "html", "html-inline");

// A listing in Courier 9 under a line of text: its comments stand at one
// tab stop, two places after the longest line that has one, and half its
// lines have none.
const std::pair<const char*, const char*> kListing[] = {
    {"static int parse_options(int argc, char **v)", "read the options of the command line"},
    {"{", nullptr},
    {"    int i, verbose = 0, count = 0;", "the flags and the number of files"},
    {"    for (i = 1; i < argc; ++i) {", nullptr},
    {"        if (v[i][0] != DASH) {", "a file name, not an option"},
    {"            files[count++] = v[i];", nullptr},
    {"            continue;", "go on with the next argument"},
    {"        }", nullptr},
    {"        switch (v[i][1]) {", nullptr},
    {"        case VERBOSE:", "print what is done on the way"},
    {"            verbose = 1;", nullptr},
    {"            break;", nullptr},
    {"        case OUTPUT:", "the output file follows the option"},
    {"            output = v[++i];", nullptr},
    {"            break;", nullptr},
    {"        default:", "an option that is not known here"},
    {"            usage(v[0]);", nullptr},
    {"            return -1;", "the caller ends with an error"},
    {"        }", nullptr},
    {"    }", nullptr},
    {"    if (count == 0 && verbose)", "no file given: read the standard input"},
    {"        note(\"reading the standard input\");", nullptr},
    {"    return count;", "the number of files to convert"},
    {"}", nullptr},
};

Page ListingPage()
{
    Page page;
    page.ps = "/Times-Roman 11 selectfont 57 770 moveto (The options are read by the function below, one after the "
              "other.) show\n/Courier 9 selectfont\n";
    page.lines = {"The options are read by the function below, one after the other."};
    std::size_t stop = 0;
    for (const auto& line : kListing)
        if (line.second)
            stop = std::max(stop, std::string(line.first).size() + 2);
    double y = 745;
    for (const auto& line : kListing) {
        const std::string code = line.first;
        page.ps += "57 " + std::to_string(y) + " moveto " + PsString(code) + " show\n";
        std::string read = code;
        if (line.second) {
            const std::string comment = std::string("// ") + line.second;
            page.ps += std::to_string(57 + 5.4 * static_cast<double>(stop)) + " " + std::to_string(y) + " moveto " +
                       PsString(comment) + " show\n";
            read += " " + comment;
        }
        if (!Words(read).empty())
            page.lines.push_back(read);
        y -= 10.5;
    }
    page.ps += "/Times-Roman 11 selectfont 57 " + std::to_string(y - 15) +
               " moveto (It returns the number of files, or -1 after an unknown option.) show\n";
    page.lines.push_back("It returns the number of files, or -1 after an unknown option.");
    return page;
}

struct Case {
    const char* name;
    Page (*page)();
};

const Case kCases[] = {
    {"a synopsis whose arguments hang right of the names", SynopsisPage},
    {"a listing whose comments stand at a tab stop", ListingPage},
};

TEST(LinePartsPeers, LinesWhosePartsStandApartAreReadLineByLine)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "gs or mutool is not installed";
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const Page page = c.page();
        const std::string ps = dir / "page.ps", pdf = dir / ("page" + std::to_string(++n) + ".pdf");
        WriteFile(ps, "%!PS\n<< /PageSize [595 842] >> setpagedevice\n" + page.ps + "showpage\n");
        ASSERT_EQ(TestTools::Run(
                      {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite", "-sOutputFile=" + pdf, ps})
                      .status,
                  0);
        // The peer that reads the page's lines in order.
        const std::vector<std::string> peer =
            Words(TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}).output);
        ASSERT_EQ(FirstLineOutOfOrder(peer, page.lines), "") << Shown(peer);
        // Every word of the lines, in order (the XML reader gives each word
        // twice: as its block's text and as a word of it).
        std::vector<std::string> words;
        for (const std::string& line : page.lines)
            for (const std::string& w : Words(line))
                words.push_back(w);
        FormatTextReaders::CheckEachFormat(pdf, dir, kFormats,
                                           [&](const FormatTextReaders::Format&, const std::vector<std::string>& read) {
                                               EXPECT_TRUE(InOrder(words, read));
                                           });
    }
}

// Authors' blocks side by side under a paper's title, as acmart sets them:
// two rows of three, each block a name in Times-Roman 12 (two names in the
// first) over its institution, address and e-mail in Times-Roman 10,
// centred on one axis; then a heading and a line of text. Each block reads
// whole, the left one first, one row of blocks after the other, as mutool
// reads them (pdftotext reads some names of a row together).
struct Author {
    std::vector<const char*> names;
    std::vector<const char*> lines;
};

const Author kAuthors[] = {
    {{"Ada Lindqvist", "Ove Marklund"}, {"Institute of Printed Matter", "Uppsala, Sweden", "ada@print.example.org"}},
    {{"Jonas Weber"}, {"Pressenwerk GmbH", "Mainz, Germany", "jweber@press.example.de"}},
    {{"Marta Rossi"}, {"University of Bologna", "Bologna, Italy"}},
    {{"Kenji Sato"}, {"Tokyo Institute of Letters", "Meguro, Tokyo, Japan"}},
    {{"Lena Novak"}, {"Type Research Laboratory", "Ljubljana, Slovenia", "lena@type.example.si"}},
    {{"Paul Girard"}, {"Atelier Garamond", "Lyon, France"}},
};

Page AuthorsPage()
{
    Page page;
    page.ps = "/ctr { /s exch def /y exch def /x exch def x s stringwidth pop 2 div sub y moveto s show } def\n"
              "/Helvetica-Bold 17 selectfont 306 720 (The Reading Order of Printed Pages) ctr\n";
    page.lines = {"The Reading Order of Printed Pages"};
    const double axes[] = {142, 306, 470};
    for (std::size_t k = 0; k < std::size(kAuthors); ++k) {
        const Author& a = kAuthors[k];
        double y = 690 - 84 * static_cast<double>(k / 3);
        const std::string at = std::to_string(axes[k % 3]) + " ";
        page.ps += "/Times-Roman 12 selectfont\n";
        for (const char* name : a.names) {
            page.ps += at + std::to_string(y) + " " + PsString(name) + " ctr\n";
            page.lines.push_back(name);
            y -= 14;
        }
        page.ps += "/Times-Roman 10 selectfont\n";
        for (const char* line : a.lines) {
            page.ps += at + std::to_string(y) + " " + PsString(line) + " ctr\n";
            page.lines.push_back(line);
            y -= 12;
        }
    }
    page.ps += "/Helvetica-Bold 10 selectfont 54 500 moveto (ABSTRACT) show\n"
               "/Times-Roman 10 selectfont 54 486 moveto (The pages of this paper are read in the order in which "
               "their text was set.) show\n";
    page.lines.push_back("ABSTRACT");
    page.lines.push_back("The pages of this paper are read in the order in which their text was set.");
    return page;
}

TEST(LinePartsPeers, BlocksSetSideBySideAreReadBlockByBlock)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "gs or mutool is not installed";
    ScratchDir dir;
    const Page page = AuthorsPage();
    const std::string ps = dir / "page.ps", pdf = dir / "authors.pdf";
    WriteFile(ps, "%!PS\n<< /PageSize [612 792] >> setpagedevice\n" + page.ps + "showpage\n");
    ASSERT_EQ(
        TestTools::Run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite", "-sOutputFile=" + pdf, ps})
            .status,
        0);
    const std::vector<std::string> peer =
        Words(TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}).output);
    ASSERT_EQ(FirstLineOutOfOrder(peer, page.lines), "") << Shown(peer);
    std::vector<std::string> words;
    for (const std::string& line : page.lines)
        for (const std::string& w : Words(line))
            words.push_back(w);
    // The formats that write the text in the order it is read; the word
    // processors, the presentation and the spreadsheets write the blocks as
    // the rows of one table.
    FormatTextReaders::CheckEachFormat(
        pdf, dir,
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats({"txt", "xml", "html", "odp", "rtf-simple"}),
                                    "html", "html-inline"),
        [&](const FormatTextReaders::Format&, const std::vector<std::string>& read) {
            EXPECT_TRUE(InOrder(words, read));
        });
}

} // namespace
