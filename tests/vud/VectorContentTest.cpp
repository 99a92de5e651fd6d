// Graphic lines, ruled tables and shapes of PDF pages that Ghostscript makes
// from PostScript written here, and of their cairo rewrites
// (pdftocairo -pdf): the page pass of the PDF source over real files.
// PostScript y grows upwards from the page's bottom; page coordinates grow
// downwards from its top (792 - y).

#include "FontTestSupport.h"
#include "PDFDrawTestSupport.h"

#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Page.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace PDFDrawTest;

namespace {

// Copies of the used part of a page's four line lists, so they stay valid once the document is
// closed. `hor` and `vert` hold merged lines, whose Source is -1 in the tests below; the segment
// lists hold the pieces per painting operator, with its z-order number as Source. Collect fills
// this by position, so the member order matters.
struct Lines {
    std::vector<VUD::VGHorLine> hor, horSegments;
    std::vector<VUD::VGVertLine> vert, vertSegments;
};

// The page's vectors can be longer than the number of entries in use (StrokeListsStopAt999 finds
// 1000 elements beside a count of at most 999), so the count decides what is copied. The minimum
// keeps a count larger than the vector from reading past its end.
template <typename Line> std::vector<Line> Used(const std::vector<Line>& lines, int count)
{
    return {lines.begin(), lines.begin() + std::min<int>(count, static_cast<int>(lines.size()))};
}

// The height of 792 set here is what the tests' expected page coordinates build on: a PostScript y
// becomes 792 - y. Changing the size moves the expected rows.
const char* kPage = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";

// A 3 x 3 grid of rules 40 apart, left 100, PostScript y 500 to 620.
std::string GridOfStrokes()
{
    std::ostringstream ps;
    ps << "1 setlinewidth\n";
    // Four rules in each direction bound three cells. k = 0 gives the bottom row rule at y 500 and
    // the left column rule at x 100; k = 3 gives the top one at 620 and the right one at 220.
    for (int k = 0; k < 4; ++k) {
        ps << "newpath 100 " << 500 + 40 * k << " moveto 220 " << 500 + 40 * k << " lineto stroke\n";
        ps << "newpath " << 100 + 40 * k << " 500 moveto " << 100 + 40 * k << " 620 lineto stroke\n";
    }
    return ps.str();
}

// The same grid as GridOfStrokes, painted as thin fills. Each bar starts 0.4 before its rule and
// is 0.8 thick, so its middle lies on the rule: 499.6 to 500.4 for the rule at 500. Both grids can
// therefore be held against the same expected positions.
std::string GridOfBars()
{
    std::ostringstream ps;
    for (int k = 0; k < 4; ++k) {
        ps << "100 " << 500 + 40 * k - 0.4 << " 120 0.8 rectfill\n";
        ps << 100 + 40 * k - 0.4 << " 500 0.8 120 rectfill\n";
    }
    return ps.str();
}

// The grid's row rules from the top down: 792 - 620 = 172 up to 792 - 500 = 292. The columns need
// no such change, as x runs the same way in both systems.
const double kRows[] = {172, 212, 252, 292};
const double kColumns[] = {100, 140, 180, 220};

class VectorContent : public PDFSourceTest::PDFSource {
protected:
    // The Ghostscript PDF of the page body and, when pdftocairo is there,
    // its cairo rewrite. Skips without Ghostscript.
    std::vector<std::string> Sources(const std::string& name, const std::string& body)
    {
        // The page setup and showpage are added here, so a body must contain drawing operators
        // only.
        const std::string pdf = FromPostScript(name, std::string(kPage) + body + "showpage\n");
        if (pdf.empty())
            return {};
        std::vector<std::string> out{pdf};
        if (TestTools::HaveProgram("pdftocairo")) {
            const std::string cairo = scratch / (name + "-cairo.pdf");
            // A rewrite that does not start or ends with an error is left out without failing the
            // test; the Ghostscript file is then checked alone.
            const TestTools::Result r = TestTools::Run({"pdftocairo", "-pdf", pdf, cairo});
            if (r.started && r.status == 0)
                out.push_back(cairo);
        }
        return out;
    }

    // The graphic lines of page 1 after the glyph pass.
    Lines Collect(const std::string& pdf)
    {
        auto doc = Open(pdf);
        // The line lists are read after this pass, which has to come first because it fills them.
        GlyphPass(*doc);
        const std::shared_ptr<VUD::PDF::Page> page = doc->GetPDFPage(1);
        return {Used(page->VGHorLines, page->VGHorLineCount), Used(page->VGHorSegments, page->VGHorSegmentCount),
                Used(page->VGVertLines, page->VGVertLineCount), Used(page->VGVertSegments, page->VGVertSegmentCount)};
    }
};

// Ends in an open for statement, so the block written after the macro is the loop's body.
// GTEST_SKIP returns from the enclosing function, which means the macro belongs directly in a test
// body. It also declares `sources`, so it fits once in a scope.
#define SOURCES(name, body)                                                                                            \
    const std::vector<std::string> sources = Sources(name, body);                                                      \
    if (sources.empty())                                                                                               \
        GTEST_SKIP() << "no Ghostscript";                                                                              \
    for (const std::string& source : sources)

// Each rule of `rules` is matched by exactly one line within half a point,
// and no line is left over.
template <typename Line, typename Pos, typename Lo, typename Hi>
void ExpectOneLinePerRule(const std::vector<Line>& lines, const std::vector<double>& rules, double lo, double hi,
                          Pos pos, Lo lineLo, Hi lineHi)
{
    EXPECT_EQ(lines.size(), rules.size());
    for (double rule : rules) {
        int matches = 0;
        for (const Line& l : lines)
            if (std::fabs(pos(l) - rule) <= 0.5 && std::fabs(lineLo(l) - lo) <= 0.5 && std::fabs(lineHi(l) - hi) <= 0.5)
                ++matches;
        EXPECT_EQ(matches, 1) << "rule at " << rule;
    }
}

// Checks ends as well as positions: rows must run from x 100 to 220 and columns from page y 172 to
// 292, so a line that stops at an inner cell border fails. Segment lists are not looked at, and
// callers may leave them empty.
void ExpectGrid(const Lines& lines)
{
    std::vector<double> rows(std::begin(kRows), std::end(kRows));
    ExpectOneLinePerRule(
        lines.hor, rows, 100, 220, [](const VUD::VGHorLine& l) { return l.Y; },
        [](const VUD::VGHorLine& l) { return l.X1; }, [](const VUD::VGHorLine& l) { return l.X2; });
    std::vector<double> columns(std::begin(kColumns), std::end(kColumns));
    ExpectOneLinePerRule(
        lines.vert, columns, 172, 292, [](const VUD::VGVertLine& l) { return l.X; },
        [](const VUD::VGVertLine& l) { return l.Y1; }, [](const VUD::VGVertLine& l) { return l.Y2; });
}

// A rule drawn on a page as mutool trace shows it: the horizontal (or
// vertical) pieces of strokes and thin fills, collinear pieces that touch
// joined; page coordinates.
struct Rule {
    // `pos` is the y of a horizontal rule or the x of a vertical one; `lo` and `hi` are its ends
    // along the other axis. AddPiece relies on lo <= hi, so whoever builds a Rule sorts the ends
    // first.
    double pos, lo, hi;
};

struct Rules {
    std::vector<Rule> hor, vert;
    // Counts every stroke and fill element in the trace, including those too thick, short or
    // slanted to give a rule. FillShapesCoverWhatPdftoppmPaints compares it with the number of
    // paths that gave shapes.
    int paths = 0;
};

// Extends the first rule that lies within a point across and 1.5 points along, or adds a new one.
// A rule from 0 to 50 and a piece from 51 to 100 at the same position join, since 51 <= 50 + 1.5,
// and give 0 to 100. The joined rule keeps its own `pos`, not an average.
void AddPiece(std::vector<Rule>& rules, Rule piece)
{
    for (Rule& r : rules)
        if (std::fabs(r.pos - piece.pos) < 1 && piece.lo <= r.hi + 1.5 && r.lo <= piece.hi + 1.5) {
            r.lo = std::min(r.lo, piece.lo);
            r.hi = std::max(r.hi, piece.hi);
            return;
        }
    rules.push_back(piece);
}

// The rules of page 1 by `mutool trace`, in the engine's page coordinates
// (which measure the page by its length in whole points, so that a
// fraction of a point in the media box's height moves y up by that
// fraction); false without mutool.
bool MutoolRules(const std::string& pdf, Rules& rules)
{
    if (!TestTools::HaveProgram("mutool"))
        return false;
    const TestTools::Result r = TestTools::Run({"mutool", "trace", pdf, "1"});
    if (!r.started || r.status != 0)
        return false;
    std::istringstream in(r.output);
    std::string line;
    bool inPath = false, fill = false;
    double m[6] = {1, 0, 0, 1, 0, 0};
    double shift = 0;
    std::vector<std::vector<std::pair<double, double>>> subpaths;
    // Returns the text between the quotes of one attribute, or an empty string if the line has
    // none. The blank before the name keeps "x" from matching the tail of a longer name. The 3
    // added to the name's length skips that blank, the equals sign and the opening quote.
    auto attribute = [](const std::string& text, const std::string& name) {
        const std::size_t at = text.find(" " + name + "=\"");
        if (at == std::string::npos)
            return std::string();
        const std::size_t start = at + name.size() + 3;
        return text.substr(start, text.find('"', start) - start);
    };
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos) {
            std::istringstream box(attribute(line, "mediabox"));
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            box >> x0 >> y0 >> x1 >> y1;
            // The fraction of the page height beyond whole points. A height of 841.89 gives 0.89,
            // which is later taken off each y; at 792 it is 0 and changes nothing.
            shift = (y1 - y0) - std::floor(y1 - y0);
        } else if (line.find("<stroke_path") != std::string::npos || line.find("<fill_path") != std::string::npos) {
            inPath = true;
            fill = line.find("<fill_path") != std::string::npos;
            std::istringstream t(attribute(line, "transform"));
            for (double& v : m)
                t >> v;
            // Points gathered for the path before would otherwise be counted again as part of this
            // one.
            subpaths.clear();
        } else if (inPath && (line.find("<moveto") != std::string::npos || line.find("<lineto") != std::string::npos)) {
            const double x = std::stod(attribute(line, "x")), y = std::stod(attribute(line, "y"));
            // A lineto without a moveto also opens a subpath, so back() below has an element to
            // work on.
            if (line.find("<moveto") != std::string::npos || subpaths.empty())
                subpaths.emplace_back();
            // Path points are in the path's own space. The six matrix numbers a b c d e f map them
            // to the page as a*x + c*y + e and b*x + d*y + f.
            subpaths.back().push_back({m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5] - shift});
        } else if (inPath &&
                   (line.find("</stroke_path") != std::string::npos || line.find("</fill_path") != std::string::npos)) {
            inPath = false;
            ++rules.paths;
            for (const auto& sub : subpaths) {
                if (fill) {
                    // The bounding box starts from the first point. It exists because a subpath is
                    // created only just before a point is put into it.
                    double x0 = sub[0].first, x1 = x0, y0 = sub[0].second, y1 = y0;
                    for (const auto& p : sub) {
                        x0 = std::min(x0, p.first);
                        x1 = std::max(x1, p.first);
                        y0 = std::min(y0, p.second);
                        y1 = std::max(y1, p.second);
                    }
                    // A fill under 3 points thick and over 5 long counts as a rule along its
                    // middle. The bar from x 100 to 220 and y 171.6 to 172.4 becomes the rule at
                    // 172 from 100 to 220. A 50 by 50 square meets neither condition and gives
                    // none.
                    if (y1 - y0 < 3 && x1 - x0 > 5)
                        AddPiece(rules.hor, {(y0 + y1) / 2, x0, x1});
                    else if (x1 - x0 < 3 && y1 - y0 > 5)
                        AddPiece(rules.vert, {(x0 + x1) / 2, y0, y1});
                    // A fill paints its inside, not its outline, so its edges must not go on to
                    // the stroke test below.
                    continue;
                }
                // Starts at 1 because a piece needs two points; a subpath with a moveto alone adds
                // nothing.
                for (std::size_t k = 1; k < sub.size(); ++k) {
                    const auto& a = sub[k - 1];
                    const auto& b = sub[k];
                    // Less than half a point of slant still passes as level, and pieces of 5
                    // points or shorter are dropped. Slanted pieces match neither branch.
                    if (std::fabs(a.second - b.second) < 0.5 && std::fabs(a.first - b.first) > 5)
                        AddPiece(rules.hor,
                                 {(a.second + b.second) / 2, std::min(a.first, b.first), std::max(a.first, b.first)});
                    else if (std::fabs(a.first - b.first) < 0.5 && std::fabs(a.second - b.second) > 5)
                        AddPiece(rules.vert,
                                 {(a.first + b.first) / 2, std::min(a.second, b.second), std::max(a.second, b.second)});
                }
            }
        }
    }
    return true;
}

// One engine line per rule, within half a point across and a point along.
template <typename Line, typename Pos, typename Lo, typename Hi>
void ExpectLinesOnRules(const std::vector<Line>& lines, const std::vector<Rule>& rules, Pos pos, Lo lo, Hi hi)
{
    // Unlike ExpectOneLinePerRule, every rule brings its own ends, so rules of different lengths
    // can be checked in one call.
    EXPECT_EQ(lines.size(), rules.size());
    for (const Rule& r : rules) {
        int matches = 0;
        for (const Line& l : lines)
            if (std::fabs(pos(l) - r.pos) <= 0.5 && std::fabs(lo(l) - r.lo) <= 1 && std::fabs(hi(l) - r.hi) <= 1)
                ++matches;
        EXPECT_EQ(matches, 1) << "rule at " << r.pos << " from " << r.lo << " to " << r.hi;
    }
}

// Compares the engine's merged lines with an independent reading of the same PDF. The counts must
// agree too, so a line the engine finds and the trace lacks is a failure, as is the reverse.
void ExpectOnMutoolRules(const Lines& lines, const Rules& rules)
{
    ExpectLinesOnRules(
        lines.hor, rules.hor, [](const VUD::VGHorLine& l) { return l.Y; }, [](const VUD::VGHorLine& l) { return l.X1; },
        [](const VUD::VGHorLine& l) { return l.X2; });
    ExpectLinesOnRules(
        lines.vert, rules.vert, [](const VUD::VGVertLine& l) { return l.X; },
        [](const VUD::VGVertLine& l) { return l.Y1; }, [](const VUD::VGVertLine& l) { return l.Y2; });
}

} // namespace

// The rectangle covers PostScript y 592 to 692, which is page y 100 to 200. Its four sides come
// from a single operator and must give two horizontal and two vertical lines.
TEST_F(VectorContent, StrokedRectangle)
{
    SOURCES("rect", "1 setlinewidth 100 592 100 100 rectstroke\n")
    {
        SCOPED_TRACE(source);
        const Lines lines = Collect(source);
        ASSERT_EQ(lines.hor.size(), 2u);
        ASSERT_EQ(lines.vert.size(), 2u);
        for (const auto& l : lines.hor) {
            EXPECT_EQ(l.Source, -1);
            EXPECT_NEAR(l.X1, 100, 0.01);
            EXPECT_NEAR(l.X2, 200, 0.01);
        }
        // Taking the smaller and the larger Y keeps the check independent of the order in which
        // the two sides were stored.
        EXPECT_NEAR(std::min(lines.hor[0].Y, lines.hor[1].Y), 100, 0.01);
        EXPECT_NEAR(std::max(lines.hor[0].Y, lines.hor[1].Y), 200, 0.01);
        for (const auto& l : lines.vert)
            EXPECT_EQ(l.Source, -1);
        // The segments carry the z-order number of the one S.
        ASSERT_EQ(lines.horSegments.size(), 2u);
        ASSERT_EQ(lines.vertSegments.size(), 2u);
        const int z = lines.horSegments[0].Source;
        EXPECT_GT(z, 0);
        EXPECT_EQ(lines.horSegments[1].Source, z);
        EXPECT_EQ(lines.vertSegments[0].Source, z);
        EXPECT_EQ(lines.vertSegments[1].Source, z);
    }
}

TEST_F(VectorContent, FilledBars)
{
    // A stroke at page y 394 inside the later 10-high bar (page y 390 to 400),
    // and one above it.
    const std::string body = "0 0 1 setrgbcolor 100 600 100 1 rectfill\n"
                             "0 setgray 1 setlinewidth newpath 120 398 moveto 180 398 lineto stroke\n"
                             "newpath 120 450 moveto 180 450 lineto stroke\n"
                             "100 392 100 10 rectfill\n";
    SOURCES("bars", body)
    {
        SCOPED_TRACE(source);
        const Lines lines = Collect(source);
        // The 10-high bar is too thick to count as a line itself, and being painted later it hides
        // the stroke at 394, which then gives no line either.
        ASSERT_EQ(lines.hor.size(), 2u) << "the 1-high bar and the stroke outside the 10-high bar";
        // The bar covers page y 191 to 192. The tolerance of 0.51 accepts its middle at 191.5 as
        // well as either edge.
        EXPECT_NEAR(lines.hor[0].Y, 191.5, 0.51);
        EXPECT_NEAR(lines.hor[0].X2 - lines.hor[0].X1, 100, 0.01);
        EXPECT_EQ(lines.hor[0].Colour, 0xFF0000u) << "blue as 0x00BBGGRR";
        // The stroke at PostScript y 450, so 792 - 450 = 342. The two indices rely on the bar
        // coming before this stroke in the list.
        EXPECT_NEAR(lines.hor[1].Y, 342, 0.01);
        EXPECT_TRUE(lines.vert.empty());
    }
}

// A stroke 6 wide and 100 long is too thick for a line. The second one is only 3 long, so as
// painted it is higher than wide and comes out as a vertical line: its x is the middle of 300 and
// 303, its length the line width of 6.
TEST_F(VectorContent, ThickShortStrokes)
{
    const std::string body = "6 setlinewidth newpath 100 500 moveto 200 500 lineto stroke\n"
                             "newpath 300 500 moveto 303 500 lineto stroke\n";
    SOURCES("thick", body)
    {
        SCOPED_TRACE(source);
        const Lines lines = Collect(source);
        EXPECT_TRUE(lines.hor.empty());
        ASSERT_EQ(lines.vert.size(), 1u);
        EXPECT_NEAR(lines.vert[0].X, 301.5, 0.01);
        EXPECT_NEAR(lines.vert[0].Y2 - lines.vert[0].Y1, 6, 0.01);
    }
}

// The rules land at page y 92 (from 700) and 192 (from 600). Gaps of 1 and 1.5 points are both
// bridged in the merged lines, whether or not the pieces come from one operator. The segments are
// joined within one operator only.
TEST_F(VectorContent, CollinearStrokesMerge)
{
    const std::string body = "1 setlinewidth newpath 0 700 moveto 50 700 lineto stroke\n"
                             "newpath 51 700 moveto 100 700 lineto stroke\n"
                             "newpath 0 600 moveto 50 600 lineto 51.5 600 moveto 100 600 lineto stroke\n";
    SOURCES("collinear", body)
    {
        SCOPED_TRACE(source);
        const Lines lines = Collect(source);
        ASSERT_EQ(lines.hor.size(), 2u);
        for (const auto& l : lines.hor) {
            EXPECT_NEAR(l.X1, 0, 0.01);
            EXPECT_NEAR(l.X2, 100, 0.01);
        }
        int at192 = 0, at92 = 0;
        for (const auto& s : lines.horSegments) {
            // The comparison adds 1 or 0, so each counter holds the number of segments at its
            // height.
            at92 += std::fabs(s.Y - 92) < 0.01;
            at192 += std::fabs(s.Y - 192) < 0.01;
        }
        EXPECT_EQ(at92, 2) << "two operators: two segments";
        EXPECT_EQ(at192, 1) << "one operator with a gap of 1.5: one segment";
    }
}

// The clip ends at x 150 and PostScript y 400. The horizontal stroke from 100 to 200 is cut to 100
// to 150, while the vertical one from 350 to 450 crosses the clip's top and still keeps its length
// of 100.
TEST_F(VectorContent, StrokeHalfOutsideTheClip)
{
    const std::string body = "gsave 0 0 150 400 rectclip 1 setlinewidth\n"
                             "newpath 100 300 moveto 200 300 lineto stroke\n"
                             "newpath 140 350 moveto 140 450 lineto stroke grestore\n";
    SOURCES("clip", body)
    {
        SCOPED_TRACE(source);
        const Lines lines = Collect(source);
        ASSERT_EQ(lines.hor.size(), 1u);
        EXPECT_NEAR(lines.hor[0].X1, 100, 0.05);
        EXPECT_NEAR(lines.hor[0].X2, 150, 0.05);
        // Vertical lines are not clipped.
        ASSERT_EQ(lines.vert.size(), 1u);
        EXPECT_NEAR(lines.vert[0].Y2 - lines.vert[0].Y1, 100, 0.05);
    }
}

TEST_F(VectorContent, StrokeListsStopAt999)
{
    std::ostringstream body;
    body << "1 setlinewidth\n";
    // All 1300 strokes of each kind stay on the page: the last y is 5 + 1299 * 0.6 = 784.4 and the
    // last x 5 + 1299 * 0.45 = 589.55. It is thus the list limit that stops the count, not the
    // page's edge.
    for (int k = 0; k < 1300; ++k)
        body << "newpath 10 " << 5 + k * 0.6 << " moveto 60 " << 5 + k * 0.6 << " lineto stroke\n"
             << "newpath " << 5 + k * 0.45 << " 100 moveto " << 5 + k * 0.45 << " 150 lineto stroke\n";
    const std::string pdf = FromPostScript("many", std::string(kPage) + body.str() + "showpage\n");
    if (pdf.empty())
        GTEST_SKIP() << "no Ghostscript";
    auto doc = Open(pdf);
    // Lines 0.6 apart merge in twos and threes; segments of separate
    // operators do not.
    GlyphPass(*doc);
    const auto page = doc->GetPDFPage(1);
    EXPECT_EQ(page->VGHorSegmentCount, 999);
    EXPECT_EQ(page->VGVertSegmentCount, 999);
    // Merging makes the exact number of lines depend on how neighbours join, so only the upper
    // bound is checked.
    EXPECT_LE(page->VGHorLineCount, 999);
    // The vector's size says nothing about how many lines were found; readers have to go by the
    // count.
    EXPECT_EQ(page->VGHorLines.size(), 1000u);
}

TEST_F(VectorContent, RuledGrids)
{
    // `floating` marks a body with one extra rule that touches no other. At PostScript y 560 it
    // lies at page y 232 from x 150 to 170, inside the middle cell (x 140 to 180, y 212 to 252).
    struct Case {
        const char* name;
        std::string body;
        bool floating;
    };
    const Case cases[] = {
        {"strokes", GridOfStrokes(), false},
        {"bars", GridOfBars(), false},
        {"floating line", GridOfStrokes() + "newpath 150 560 moveto 170 560 lineto stroke\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> sources = Sources(std::string("grid-") + c.name, c.body);
        if (sources.empty())
            GTEST_SKIP() << "no Ghostscript";
        for (const std::string& source : sources) {
            SCOPED_TRACE(source);
            auto doc = Open(source);
            GlyphPass(*doc);
            const std::shared_ptr<VUD::PDF::Page> page = doc->GetPDFPage(1);
            // The segment lists stay empty, because neither of the comparisons below reads them.
            Lines lines{
                Used(page->VGHorLines, page->VGHorLineCount), {}, Used(page->VGVertLines, page->VGVertLineCount), {}};
            if (c.floating) {
                // The floating rule is a line of its own.
                ASSERT_EQ(lines.hor.size(), 5u);
                // ExpectGrid wants exactly the four row rules, so the extra one is taken out
                // first. It goes back in before the comparison with the trace, which does show it.
                lines.hor.erase(std::remove_if(lines.hor.begin(), lines.hor.end(),
                                               [](const VUD::VGHorLine& l) { return std::fabs(l.Y - 232) < 0.5; }),
                                lines.hor.end());
            }
            ExpectGrid(lines);
            Rules rules;
            if (MutoolRules(source, rules)) {
                SCOPED_TRACE("against mutool trace");
                // The floating rule is not drawn twice.
                if (c.floating)
                    lines.hor.push_back({150, 170, 232, -1, 0});
                ExpectOnMutoolRules(lines, rules);
            }

            // Selected text in the middle cell: the table's bounds are the
            // rules drawn.
            ASSERT_TRUE(page->PageTokenizer);
            VUD::Tokenizer& tokenizer = *page->PageTokenizer;
            // The token spans x 150 to 170 and y 228 to 240, which is inside the middle cell.
            // Without text in a cell this test would not show how the rules and the text together
            // make a table.
            auto* token = new VUD::Token(VUD::Token::Text, 150, 240, 170, 228, false);
            token->sText = std::u16string(u"x");
            token->vCharX = {150};
            // All three right edges get the same value, so the token ends at 170 whichever of them
            // is read.
            token->fXMax = token->fXMaxRaw = token->fXMaxClosed = 170;
            token->bEmpty = false;
            token->bActive = true;
            // Appends to a doubly linked list. The old tail must be read into pPrev before
            // pCurrent moves on, and an empty list needs pFirst set instead of a predecessor's
            // pNext.
            token->pPrev = tokenizer.pCurrent;
            if (tokenizer.pCurrent)
                tokenizer.pCurrent->pNext = token;
            else
                tokenizer.pFirst = token;
            tokenizer.pCurrent = token;
            // Has to follow both the glyph pass, which supplies the lines, and the linking of the
            // token above.
            page->RecognizeVgrTables();
            ASSERT_EQ(page->VGTables.size(), 1u);
            const VUD::VGTable& table = page->VGTables[0];
            // The bounds are whole numbers. In the floating case too, 232 must not appear among
            // them: a rule that touches no column rule does not split a row, nor does it count
            // among the table's four horizontal lines.
            EXPECT_EQ(table.RowBounds, (std::vector<std::int32_t>{172, 212, 252, 292}));
            EXPECT_EQ(table.ColumnBounds, (std::vector<std::int32_t>{100, 140, 180, 220}));
            EXPECT_EQ(table.HorLines.size(), 4u);
        }
    }
}

TEST_F(VectorContent, ShapesWithTheLinesToOutputFlag)
{
    // A filled square, a square with a hole (even-odd), and an open
    // three-point stroke.
    const std::string body = "100 600 50 50 rectfill\n"
                             "newpath 300 600 moveto 400 600 lineto 400 700 lineto 300 700 lineto closepath\n"
                             "330 630 moveto 370 630 lineto 370 670 lineto 330 670 lineto closepath eofill\n"
                             "1 setlinewidth newpath 100 300 moveto 200 300 lineto 200 400 lineto stroke\n";
    SOURCES("shapes", body)
    {
        SCOPED_TRACE(source);
        auto doc = Open(source);
        GlyphPass(*doc);
        // The flag is on only around the drawing call, after the glyph pass, so the shapes looked
        // at below come from that one pass.
        doc->LinesToOutput = true;
        DrawerOf(*doc).DrawThePage(1, VUD::Draw::BackgroundImage, true, false, false,
                                   VUD::Options::FormConversionNothing, nullptr);
        doc->LinesToOutput = false;
        const auto page = doc->GetPDFPage(1);
        int polygons = 0, segments = 0;
        std::vector<int> pointCounts;
        for (const VUD::Shape& s : *page->Shapes) {
            // A shape of iType 1 stands for a whole polygon, and its uColor field then carries the
            // number of points rather than a colour. Shapes of iType 0 are single segments: the
            // open stroke with three points gives two.
            if (s.iType == 1) {
                ++polygons;
                pointCounts.push_back(static_cast<int>(s.uColor));
            }
            segments += s.iType == 0;
        }
        EXPECT_EQ(polygons, 2) << "the square, and the square with its bridged hole";
        EXPECT_EQ(segments, 2);
        std::sort(pointCounts.begin(), pointCounts.end());
        ASSERT_EQ(pointCounts.size(), 2u);
        EXPECT_EQ(pointCounts[0], 5) << "four corners, closed";
        // The outline and the hole have 5 points each when closed, so one polygon that holds both
        // needs at least 10.
        EXPECT_GT(pointCounts[1], 9) << "outline, hole and bridge";
    }
}

// The layout decides where the table lands, so no positions are written down; the trace of the
// same PDF supplies them. Three rows and three columns give four rules in each direction, once
// AddPiece has joined the borders of neighbouring cells.
TEST_F(VectorContent, BorderedTableOfALibreOfficeExport)
{
    if (!TestTools::HaveProgram("soffice"))
        GTEST_SKIP() << "no LibreOffice";
    if (!TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "no mutool";
    std::string rows;
    const char* words[3][3] = {{"alpha", "beta", "gamma"}, {"one", "two", "three"}, {"x", "y", "z"}};
    for (const auto& row : words) {
        rows += "<table:table-row>";
        for (const char* word : row)
            rows += std::string("<table:table-cell table:style-name=\"C\"><text:p text:style-name=\"P\">") + word +
                    "</text:p></table:table-cell>";
        rows += "</table:table-row>";
    }
    const std::string fodt =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
        "<office:font-face-decls><style:font-face style:name=\"Liberation Sans\" "
        "svg:font-family=\"'Liberation Sans'\"/></office:font-face-decls><office:automatic-styles>"
        "<style:style style:name=\"T\" style:family=\"table\"><style:table-properties style:width=\"12cm\" "
        "table:align=\"left\"/></style:style>"
        "<style:style style:name=\"C\" style:family=\"table-cell\"><style:table-cell-properties "
        "fo:padding=\"0.1cm\" fo:border=\"0.5pt solid #000000\"/></style:style>"
        "<style:style style:name=\"P\" style:family=\"paragraph\"><style:text-properties "
        "style:font-name=\"Liberation Sans\" fo:font-size=\"10pt\" fo:hyphenate=\"false\"/></style:style>"
        "</office:automatic-styles><office:body><office:text>"
        "<text:p text:style-name=\"P\">Before the table.</text:p>"
        "<table:table table:name=\"Grid\" table:style-name=\"T\"><table:table-column "
        "table:number-columns-repeated=\"3\"/>" +
        rows +
        "</table:table><text:p text:style-name=\"P\">After the table.</text:p>"
        "</office:text></office:body></office:document>\n";
    const std::string pdf = scratch / "table.pdf";
    ASSERT_TRUE(VUDTest::ExportWithLibreOffice(scratch, fodt, pdf));
    Rules rules;
    // mutool was found above, so false here means that the trace itself failed, and that must not
    // pass quietly.
    ASSERT_TRUE(MutoolRules(pdf, rules));
    // Fixing the counts first keeps an empty trace and an empty engine result from agreeing with
    // each other.
    ASSERT_EQ(rules.hor.size(), 4u) << "the export draws four row rules";
    ASSERT_EQ(rules.vert.size(), 4u);
    const Lines lines = Collect(pdf);
    ExpectOnMutoolRules(lines, rules);
}

TEST_F(VectorContent, FillShapesCoverWhatPdftoppmPaints)
{
    if (!TestTools::HaveProgram("pdftoppm"))
        GTEST_SKIP() << "no pdftoppm";
    // Fills only: a square, a square with a square hole, a triangle, a ring
    // of two circles' polygons; and a fill half outside a clip.
    const std::string body = "100 600 50 50 rectfill\n"
                             "newpath 300 600 moveto 400 600 lineto 400 700 lineto 300 700 lineto closepath\n"
                             "330 630 moveto 370 630 lineto 370 670 lineto 330 670 lineto closepath eofill\n"
                             "newpath 100 300 moveto 250 300 lineto 150 450 lineto closepath fill\n"
                             "gsave 0 0 500 200 rectclip 450 100 100 60 rectfill grestore\n";
    SOURCES("fills", body)
    {
        SCOPED_TRACE(source);
        auto doc = Open(source);
        GlyphPass(*doc);
        doc->LinesToOutput = true;
        DrawerOf(*doc).DrawThePage(1, VUD::Draw::BackgroundImage, true, false, false,
                                   VUD::Options::FormConversionNothing, nullptr);
        doc->LinesToOutput = false;
        const auto page = doc->GetPDFPage(1);

        // The polygons (points in page units), read in writing order.
        std::vector<std::vector<VUD::PointF>> polygons;
        std::set<int> zOrders;
        // Walked from the back, a polygon's iType 1 entry comes before its points, which is what
        // lets the loop open a polygon and then fill it. A point without such an entry before it
        // is ignored.
        for (auto it = page->Shapes->rbegin(); it != page->Shapes->rend(); ++it) {
            if (it->iType == 1) {
                polygons.emplace_back();
                // A set, because several polygons of one path may share a z-order number and the
                // comparison below counts paths.
                zOrders.insert(it->iZOrder);
            } else if ((it->iType == 2 || it->iType == 3) && !polygons.empty()) {
                // Shape coordinates are in twentieths of a point: 2000 becomes 100.0.
                polygons.back().push_back({it->iX1 / 20.0, it->iY1 / 20.0});
            }
        }
        Rules rules;
        if (MutoolRules(source, rules)) {
            EXPECT_EQ(static_cast<int>(zOrders.size()), rules.paths) << "every painted path gave shapes";
        }

        const std::string stem = scratch / "fills-render";
        // At 72 dots per inch a pixel is one point wide, so pixel indices serve directly as page
        // coordinates. Rows run from the top down in both.
        const TestTools::Result r =
            TestTools::Run({"pdftoppm", "-r", "72", "-gray", "-f", "1", "-l", "1", "-singlefile", source, stem});
        ASSERT_EQ(r.status, 0);
        std::ifstream in(stem + ".pgm", std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maxval = 0;
        in >> magic >> width >> height >> maxval;
        // Exactly one whitespace byte separates the PGM header from the pixels. It is taken with
        // get(), as skipping whitespace could swallow pixel bytes of the same value.
        in.get();
        ASSERT_EQ(magic, "P5");
        // Widening before the multiplication keeps the product from overflowing int.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
        in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // A pixel centre is covered when an odd number of polygons hold it;
        // one on a hole's bridge (an edge of its polygon) is covered.
        auto covered = [&](double x, double y) {
            // Parity follows the even-odd rule: a point inside one polygon is covered, and a point
            // inside two nested ones is not.
            int n = 0;
            for (const auto& poly : polygons)
                n += VUD::PointInsidePath({x, y}, poly.data(), static_cast<int>(poly.size()), 0.01, true) != 0;
            return n % 2 == 1;
        };
        // Each painted pixel is covered, and each covered pixel painted,
        // away from the outlines' own pixels.
        int missed = 0, extra = 0;
        // Leaving out the outermost rows and columns keeps the 3 by 3 neighbourhood below inside
        // the image.
        for (int y = 1; y + 1 < height; ++y)
            for (int x = 1; x + 1 < width; ++x) {
                const bool painted = pixels[static_cast<std::size_t>(y) * width + x] < 128;
                bool edge = false;
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx)
                        edge = (pixels[static_cast<std::size_t>(y + dy) * width + x + dx] < 128) != painted;
                // Where painted and unpainted pixels meet, rounding and smoothing decide the grey
                // value, so a pixel with a differing neighbour is not compared.
                if (edge)
                    continue;
                // The half steps to the pixel's centre; pixel (100, 142) is tested at (100.5,
                // 142.5).
                const bool ours = covered(x + 0.5, y + 0.5);
                missed += painted && !ours;
                extra += ours && !painted;
            }
        EXPECT_EQ(missed, 0);
        EXPECT_EQ(extra, 0);
    }
}

// A zigzag path of a million points filled, and one of 200,000 points as a
// clip, in the glyph pass and in the background pass with the
// lines-to-output flag: both passes end in seconds (the polygon clipper
// would need about the square of the points for the zigzag's crossings), a
// path beyond 5000 points gives no graphic lines, and what is painted still
// gives shapes.
TEST_F(VectorContent, PathOfAMillionPointsEnds)
{
    // Builds the path straight as PDF operators, so no Ghostscript is needed. y jumps between 10
    // and 510 while x creeps on by 500 / points: 0.0005 for a million points, which the four
    // decimals can still tell apart. The path is left unpainted; the caller appends the operator.
    const auto zigzag = [](int points) {
        std::string content = "0.5 w 10 10 m\n";
        content.reserve(16 * static_cast<std::size_t>(points));
        char point[40];
        for (int k = 0; k < points; ++k) {
            std::snprintf(point, sizeof point, "%.4f %d l\n", 10 + k * (500.0 / points), 10 + (k % 2) * 500);
            content += point;
        }
        return content;
    };
    // The second case sets the zigzag as a clip without painting it (W n) and then fills the whole
    // page through it, so the long path reaches the engine by another route.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {{"fill", zigzag(1000000) + "f"}, {"clip", zigzag(200000) + "W n 0 0 612 792 re f"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = OpenBytes(PDFSourceTest::OnePage("", c.content));
        doc->ConvOptions.SetBackgroundImageSPI(18);
        GlyphPass(*doc);
        const auto page = doc->GetPDFPage(1);
        EXPECT_EQ(page->VGHorLineCount, 0);
        EXPECT_EQ(page->VGVertLineCount, 0);
        doc->LinesToOutput = true;
        DrawerOf(*doc).DrawThePage(1, VUD::Draw::BackgroundImage, true, false, false,
                                   VUD::Options::FormConversionNothing, nullptr);
        doc->LinesToOutput = false;
        // Ending in time is not enough: the drawing pass must also have recorded no error.
        EXPECT_EQ(DrawerOf(*doc).GetErrorCount(), 0u);
        EXPECT_FALSE(page->Shapes->empty());
    }
}
