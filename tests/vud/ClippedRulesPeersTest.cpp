// Table rules that some producers (Apache FOP among them) draw one cell side
// at a time: each side a 0.5-pt stroke inside a clip of its own as thin as
// the stroke, turned into place by a rotation, the page drawn upside down
// under a flip. The clip is kept to 1/100 of a point, so a stroke that runs
// from one end of its clip to the other ends a rounding step outside it on
// one side or both. Each rule must still be recorded whole, whatever the
// table's position (vuddump's line lists), and the table must reach the word
// processors as a table of its cells (python3-docx reading the DOCX, and
// LibreOffice's DOCX of the RTF).

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

struct Grid {
    double left, top; // the table's corner, from the page's top left
    std::vector<double> widths, heights;

    double Width() const
    {
        double w = 0;
        for (double x : widths)
            w += x;
        return w;
    }
    double Height() const
    {
        double h = 0;
        for (double y : heights)
            h += y;
        return h;
    }
};

std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// One side of a cell: a stroke of `length` along x at 0.25, inside a
// trapezoid clip 0.5 high, drawn under `turn`.
std::string Side(const std::string& turn, double length)
{
    const std::string l = Num(length), inner = Num(length - 0.5);
    return "q " + turn + " 0 0 m " + l + " 0 l " + inner + " 0.5 l 0.5 0.5 l h W n 0 G [] 0 d 0.5 w 0 0.25 m " + l +
           " 0.25 l S Q\n";
}

// The page: every cell draws its four sides, then its word "rNcM".
std::string TableContent(const Grid& g)
{
    std::string s = "q 1 0 0 -1 0 792 cm\n";
    double y = g.top;
    for (std::size_t r = 0; r < g.heights.size(); ++r) {
        double x = g.left;
        const double h = g.heights[r];
        for (std::size_t c = 0; c < g.widths.size(); ++c) {
            const double w = g.widths[c];
            s += "q 1 0 0 1 " + Num(x) + " " + Num(y) + " cm\n";
            s += Side("", w);
            s += Side("1 0 0 1 " + Num(w) + " 0 cm 0 1 -1 0 0 0 cm", h);
            s += Side("1 0 0 1 " + Num(w) + " " + Num(h) + " cm -1 0 0 -1 0 0 cm", w);
            s += Side("1 0 0 1 0 " + Num(h) + " cm 0 -1 1 0 0 0 cm", h);
            s += "0 g BT /F1 10 Tf 1 0 0 -1 4 " + Num(h / 2 + 3) + " Tm (r" + std::to_string(r + 1) + "c" +
                 std::to_string(c + 1) + ") Tj ET\nQ\n";
            x += w;
        }
        y += h;
    }
    return s + "Q\n";
}

struct Line {
    double from, to, at;
};

// vuddump's merged lines of page 1: "hline" or "vline".
std::vector<Line> Lines(const std::string& pdf, const std::string& kind)
{
    const TestTools::Result dump = TestTools::Run({VUDDUMP_PATH, "-lines", pdf});
    EXPECT_EQ(dump.status, 0) << dump.output;
    std::vector<Line> out;
    std::istringstream in(dump.output);
    for (std::string row; std::getline(in, row);) {
        std::istringstream fields(row);
        std::string tag;
        unsigned page = 0;
        Line l{};
        if (fields >> tag >> page >> l.from >> l.to >> l.at && tag == kind)
            out.push_back(l);
    }
    return out;
}

// Whether `lines` hold one line at `at` from `from` to `to` (within the
// stroke's half width and the list's rounding).
bool HoldsWhole(const std::vector<Line>& lines, double at, double from, double to)
{
    for (const Line& l : lines)
        if (std::fabs(l.at - at) < 0.5 && std::fabs(l.from - from) < 0.4 && std::fabs(l.to - to) < 0.4)
            return true;
    return false;
}

std::string Describe(const std::vector<Line>& lines)
{
    std::string s;
    for (const Line& l : lines)
        s += Num(l.at) + ": " + Num(l.from) + " to " + Num(l.to) + "\n";
    return s;
}

TEST(ClippedRulesPeers, RulesStrokedInTheirOwnClipsAreRecordedWhole)
{
    ScratchDir dir;
    // Positions whose clips round away from the strokes' ends in different
    // ways: FOP's 25 mm margin and cell width first.
    const Grid grids[] = {
        {70.866, 113.385, {116.929, 116.929, 116.929}, {35, 23, 47}},
        {56.693, 90.27, {100.113, 87.437, 140.007}, {20.004, 31.67}},
        {85.039, 72.123, {60.867, 60.867, 60.867, 60.867}, {18.333, 18.333, 18.333}},
        {72, 72, {150, 150}, {30, 30}},
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE("table at " + Num(g.left) + ", " + Num(g.top));
        const std::string pdf = dir / ("t" + Num(g.left) + ".pdf");
        WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {TableContent(g)}));
        // The line lists are in page coordinates from the top left, as the
        // table was drawn.
        const std::vector<Line> hor = Lines(pdf, "hline"), vert = Lines(pdf, "vline");
        double y = g.top;
        for (std::size_t r = 0; r <= g.heights.size(); ++r) {
            // The top side of a row lies 0.25 below its edge, the bottom side
            // 0.25 above the next one's: both within the tolerance.
            EXPECT_TRUE(HoldsWhole(hor, y, g.left, g.left + g.Width()))
                << "the rule at y " << Num(y) << " is not whole:\n"
                << Describe(hor);
            if (r < g.heights.size())
                y += g.heights[r];
        }
        double x = g.left;
        for (std::size_t c = 0; c <= g.widths.size(); ++c) {
            EXPECT_TRUE(HoldsWhole(vert, x, g.top, g.top + g.Height()))
                << "the rule at x " << Num(x) << " is not whole:\n"
                << Describe(vert);
            if (c < g.widths.size())
                x += g.widths[c];
        }
    }
}

// The cells of the DOCX's first table, row by row: "r1c1 r1c2|r2c1 ..."; or
// "tables: N" when it holds not exactly one.
const char* const kTablePy = R"PY(import sys, docx
d = docx.Document(sys.argv[1])
if len(d.tables) != 1:
    print('tables: %d' % len(d.tables))
else:
    print('|'.join(' '.join(' '.join(c.text.split()) for c in row.cells) for row in d.tables[0].rows))
)PY";

TEST(ClippedRulesPeers, TablesOfClippedRulesReachTheWordProcessorsAsTables)
{
    for (const char* tool : {"soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx"}).status != 0)
        GTEST_SKIP() << "python3-docx is not installed";
    ScratchDir dir;
    const Grid g{70.866, 113.385, {116.929, 116.929, 116.929}, {35, 23, 47}};
    const std::string pdf = dir / "table.pdf";
    WriteFile(pdf, PDFSourceTest::PagesInStandardFont("Helvetica", {TableContent(g)}));
    WriteFile(dir / "table.py", kTablePy);
    const std::string expected = "r1c1 r1c2 r1c3|r2c1 r2c2 r2c3|r3c1 r3c2 r3c3";
    for (const char* format : {"docx", "rtf"}) {
        SCOPED_TRACE(format);
        const std::string out = dir / (std::string("out-") + format + "." + format);
        const TestTools::Result run = TestTools::Run({VUDCONVERT_PATH, format, pdf, out});
        ASSERT_EQ(run.status, 0) << run.output;
        std::string docx = out;
        if (std::string(format) == "rtf") {
            const std::string lo = dir / "lo";
            ASSERT_SOFFICE_RAN(TestTools::Soffice(dir / "profile", {"--convert-to", "docx", "--outdir", lo, out}),
                               dir / "profile");
            docx = lo + "/out-rtf.docx";
        }
        const TestTools::Result cells = TestTools::Run({"/usr/bin/python3", dir / "table.py", docx});
        ASSERT_EQ(cells.status, 0) << cells.output;
        EXPECT_EQ(cells.output, expected + "\n");
    }
}

} // namespace
