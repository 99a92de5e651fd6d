// CAD drawings of real files through vudconvert, judged by independent
// readers: Ghostscript pages the test writes (text in several fonts, sizes
// and colours, text rotated by 90 and 30 degrees, lines of several widths
// and colours, filled polygons, a ruled table) and the machine's PDFs, in
// both DXF kinds, in millimetres and inches, at scales 1 and 2. python3-ezdxf
// reads and audits every page file and compares its entities with the
// source; GDAL's DXF driver reads the same files.

#include "../dod/MachinePdfs.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using Corvanta::TestSupport::ReadFile;

bool HaveTools(std::string& missing)
{
    for (const char* tool : {"gs", "ogrinfo", "pdftotext"})
        if (!TestTools::HaveProgram(tool)) {
            missing = tool;
            return false;
        }
    if (TestTools::Run({"/usr/bin/python3", "-c", "import ezdxf"}).status != 0) {
        missing = "python3-ezdxf";
        return false;
    }
    return true;
}

std::string Vudconvert(const std::vector<std::string>& args)
{
    std::vector<std::string> full = {VUDCONVERT_PATH};
    full.insert(full.end(), args.begin(), args.end());
    const TestTools::Result r = TestTools::Run(full, TestTools::ErrorOutput::Passed);
    return r.status == 0 ? std::string() : "status " + std::to_string(r.status) + ": " + r.output;
}

// Page 1 (Letter) holds words at known baselines, rotated words, lines,
// filled polygons and a ruled table; page 2 (A4) one word.
const char* const kDrawingPs = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 20 scalefont setfont 0 0 0 setrgbcolor 72 720 moveto (Hello) show
/Courier findfont 12 scalefont setfont 1 0 0 setrgbcolor 300 720 moveto (Red) show
/Times-Roman findfont 30 scalefont setfont 0 0 1 setrgbcolor 400 700 moveto (Blue) show
/Helvetica-Bold findfont 9 scalefont setfont 0 0.5 0 setrgbcolor 72 650 moveto (Green) show
/Times-Italic findfont 14 scalefont setfont 0.5 0 0.5 setrgbcolor 200 650 moveto (Purple) show
gsave /Helvetica findfont 16 scalefont setfont 0 0 0 setrgbcolor 500 500 translate 90 rotate 0 0 moveto (Upward) show grestore
gsave /Helvetica findfont 16 scalefont setfont 0 0 0 setrgbcolor 300 450 translate 30 rotate 0 0 moveto (Slanted) show grestore
0 0 0 setrgbcolor 1 setlinewidth 72 600 moveto 540 600 lineto stroke
1 0 0 setrgbcolor 3 setlinewidth 72 580 moveto 300 580 lineto stroke
0 0 1 setrgbcolor 0.5 setlinewidth 72 560 moveto 72 400 lineto stroke
0 0.6 0 setrgbcolor newpath 100 500 moveto 200 500 lineto 150 420 lineto closepath fill
1 0.5 0 setrgbcolor newpath 220 500 moveto 280 500 lineto 280 440 lineto 220 440 lineto closepath fill
0 0 0 setrgbcolor 1 setlinewidth
72 300 moveto 372 300 lineto stroke 72 250 moveto 372 250 lineto stroke 72 200 moveto 372 200 lineto stroke
72 300 moveto 72 200 lineto stroke 222 300 moveto 222 200 lineto stroke 372 300 moveto 372 200 lineto stroke
/Helvetica findfont 12 scalefont setfont
80 270 moveto (Cell) show 230 270 moveto (Value) show 80 220 moveto (Alpha) show 230 220 moveto (Beta) show
showpage
<< /PageSize [595 842] >> setpagedevice
/Helvetica findfont 24 scalefont setfont 0 0 0 setrgbcolor 100 700 moveto (Second) show
showpage
)";

// What the pages hold, in PDF points (y up): words with their baseline
// start, colour and rotation (with the font size), lines, polygons.
const char* const kDrawingTruth = R"({
 "pages": [
  {"length": 792,
   "words": [["Hello", 72, 720, 0, 0, 20], ["Red", 300, 720, 16711680, 0, 12], ["Blue", 400, 700, 255, 0, 30],
             ["Green", 72, 650, 32512, 0, 9], ["Purple", 200, 650, 8323199, 0, 14],
             ["Upward", 500, 500, 0, 90, 16], ["Slanted", 300, 450, 0, 30, 16],
             ["Cell", 80, 270, 0, 0, 12], ["Value", 230, 270, 0, 0, 12], ["Alpha", 80, 220, 0, 0, 12],
             ["Beta", 230, 220, 0, 0, 12]],
   "lines": [[72, 600, 540, 600], [72, 580, 300, 580], [72, 560, 72, 400],
             [72, 300, 372, 300], [72, 250, 372, 250], [72, 200, 372, 200],
             [72, 300, 72, 200], [222, 300, 222, 200], [372, 300, 372, 200]],
   "polygons": [[[100, 500], [200, 500], [150, 420]], [[220, 500], [280, 500], [280, 440], [220, 440]]]},
  {"length": 842, "words": [["Second", 100, 700, 0, 0, 24]], "lines": [], "polygons": []}
 ]
})";

// Judges page files against the truth. Arguments: the truth (JSON), scale
// (drawing units per point), offsets x and y, the RGB kind (0 or 1), the
// written decimals of MTEXT positions, then one file per page. Prints one
// line per fault, "DRAWING n" with the number of LWPOLYLINE and HATCH
// entities besides the background, and "OK" at the end.
const char* const kJudge = R"PY(
import sys, json, math, ezdxf
from ezdxf.tools.text import plain_mtext
truth = json.loads(sys.argv[1]); s = float(sys.argv[2]); tx = float(sys.argv[3]); ty = float(sys.argv[4])
rgb = sys.argv[5] == '1'; decimals = int(sys.argv[6]); files = sys.argv[7:]
tol = 0.01 + 0.5 * 10 ** -decimals
drawing = 0
def near(a, b, t=tol): return abs(a - b) <= t
for page, fn in zip(truth['pages'], files):
    doc = ezdxf.readfile(fn)
    aud = doc.audit()
    for e in aud.errors: print('audit', fn, e.message)
    seed = int(doc.header['$HANDSEED'], 16)
    L = page['length']
    ents = list(doc.modelspace())
    for e in ents:
        if int(e.dxf.handle, 16) >= seed: print('handle', fn, e.dxf.handle, 'not below seed')
    texts = [e for e in ents if e.dxftype() == 'MTEXT']
    got = sorted(plain_mtext(ezdxf.decode_dxf_unicode(m.text)) for m in texts)
    want = sorted(w[0] for w in page['words'])
    if got != want: print('texts', fn, got, want)
    for w in page['words']:
        text, x, y, colour, rot, size = w
        ms = [m for m in texts if plain_mtext(m.text) == text]
        if len(ms) != 1: continue
        m = ms[0]
        if abs(m.dxf.get('rotation', 0) - rot) > 0.01: print('rotation', fn, text, m.dxf.get('rotation', 0))
        px, py = x, y
        t = tol
        if rot:
            # The top left corner of rotated text: the baseline start moved
            # across the text by its height.
            k = size * 21 / 23; a = math.radians(rot)
            px, py = x - k * math.sin(a), y + k * math.cos(a)
            t = tol + 0.5 * s
        if not (near(m.dxf.insert.x, px * s + tx, t) and near(m.dxf.insert.y, py * s + ty, t)):
            print('position', fn, text, m.dxf.insert.x, m.dxf.insert.y, px * s + tx, py * s + ty)
        if rgb:
            c = m.dxf.get('true_color', -1)
            if c < 0 or any(abs(((c >> k) & 255) - ((colour >> k) & 255)) > 1 for k in (0, 8, 16)):
                print('colour', fn, text, c, colour)
    hatches = [e for e in ents if e.dxftype() == 'HATCH']
    if rgb:
        bg = [h for h in hatches if h.dxf.layer == 'B']
        if len(bg) != 1 or ents[0] is not bg[0] or bg[0].dxf.get('true_color', -1) != 0xFFFFFF:
            print('background', fn)
        else:
            pts = [v for p in bg[0].paths for edge in p.edges for v in (edge.start, edge.end)]
            xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
            W = (max(xs) - tx) / s
            if not (near(min(xs), tx, 0.001) and near(min(ys), ty, 0.001) and near(max(ys), L * s + ty, 0.001)):
                print('background corners', fn, min(xs), min(ys), max(xs), max(ys))
        hatches = [h for h in hatches if h.dxf.layer != 'B']
    polylines = [e for e in ents if e.dxftype() == 'LWPOLYLINE']
    drawing += len(polylines) + len(hatches)
    if not polylines and not hatches: continue
    # Every line lies on a polyline: both ends are vertices of one.
    for x1, y1, x2, y2 in page['lines']:
        ends = [(x1 * s + tx, y1 * s + ty), (x2 * s + tx, y2 * s + ty)]
        if not any(all(any(near(p[0], q[0]) and near(p[1], q[1]) for q in pl.get_points('xy')) for p in ends)
                   for pl in polylines):
            print('line', fn, x1, y1, x2, y2)
    # Every filled polygon is one hatch with its corners.
    for poly in page['polygons']:
        corners = [(x * s + tx, y * s + ty) for x, y in poly]
        def holds(h):
            pts = []
            for p in h.paths:
                if hasattr(p, 'vertices'): pts += [(v[0], v[1]) for v in p.vertices]
                else: pts += [e.start for e in p.edges]
            return all(any(near(c[0], q[0]) and near(c[1], q[1]) for q in pts) for c in corners)
        if sum(1 for h in hatches if holds(h)) != 1: print('polygon', fn, poly)
print('DRAWING', drawing)
print('OK')
)PY";

// ogrinfo's count of text features (MTEXT) in a file.
int GdalTextFeatures(const std::string& file)
{
    const TestTools::Result r = TestTools::Run({"ogrinfo", "-ro", "-al", file}, TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << file << "\n" << r.output;
    int texts = 0;
    for (std::size_t at = r.output.find("AcDbMText"); at != std::string::npos;
         at = r.output.find("AcDbMText", at + 1))
        ++texts;
    return texts;
}

struct Config {
    const char* format;
    bool mm;
    double scale, tx, ty;
};

const Config kConfigs[] = {
    {"dxf", true, 1, 0, 0},       {"dxf-rgb", true, 1, 0, 0},      {"dxf", false, 1, 0, 0},
    {"dxf-rgb", false, 1, 0, 0},  {"dxf", true, 2, 5, -3},         {"dxf-rgb", true, 2, 5, -3},
    {"dxf", false, 2, 0.5, 0.25}, {"dxf-rgb", false, 2, 0.5, 0.25},
};

std::vector<std::string> Options(const Config& c)
{
    std::ostringstream scale, tx, ty;
    scale << c.scale;
    tx << c.tx;
    ty << c.ty;
    return {"-o", std::string("ACADUnitsMM=") + (c.mm ? "true" : "false"), "-o", "ACADScale=" + scale.str(),
            "-o", "TransitionX=" + tx.str(),                                "-o", "TransitionY=" + ty.str()};
}

} // namespace

// The Ghostscript pages converted in every configuration and judged once per
// test program: the faults found, and how many drawing entities the files
// held.
struct Judged {
    std::string skip;
    std::vector<std::string> faults;
    int drawing = 0;
};

const Judged& JudgeGhostscriptPages()
{
    static const Judged judged = [] {
        Judged j;
        if (!HaveTools(j.skip))
            return j;
        ScratchDir dir;
        if (TestTools::PdfFromProgram(dir / "drawing.ps", kDrawingPs, dir / "drawing.pdf").status != 0) {
            j.faults.push_back("gs failed");
            return j;
        }
        for (const Config& c : kConfigs) {
            const std::string stem =
                std::string(c.format) + (c.mm ? "-mm-" : "-in-") + std::to_string(static_cast<int>(c.scale));
            std::vector<std::string> args = Options(c);
            args.insert(args.end(), {c.format, dir / "drawing.pdf", dir / (stem + ".dxf")});
            const std::string error = Vudconvert(args);
            if (!error.empty()) {
                j.faults.push_back(stem + ": " + error);
                continue;
            }
            const std::vector<std::string> files = {dir / (stem + "_1.dxf"), dir / (stem + "_2.dxf")};
            std::ostringstream sv, txv, tyv;
            sv.precision(12);
            sv << c.scale * (c.mm ? 0.352777778 : 1 / 72.0);
            txv << c.tx;
            tyv << c.ty;
            std::vector<std::string> judge = {"/usr/bin/python3", "-c", kJudge, kDrawingTruth, sv.str(), txv.str(),
                                              tyv.str(), std::string(c.format) == "dxf-rgb" ? "1" : "0",
                                              c.mm ? "1" : "3"};
            judge.insert(judge.end(), files.begin(), files.end());
            const TestTools::Result r = TestTools::Run(judge, TestTools::ErrorOutput::Passed);
            std::istringstream in(r.output);
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("DRAWING ", 0) == 0)
                    j.drawing += std::atoi(line.c_str() + 8);
                else if (line != "OK")
                    j.faults.push_back(stem + ": " + line);
            }
            if (r.status != 0 || r.output.size() < 3 || r.output.substr(r.output.size() - 3) != "OK\n")
                j.faults.push_back(stem + ": the judge did not finish");
            // GDAL reads the same texts.
            for (const auto& [file, texts] : {std::pair<std::string, int>{files[0], 11}, {files[1], 1}})
                if (GdalTextFeatures(file) != texts)
                    j.faults.push_back(stem + ": ogrinfo does not read " + std::to_string(texts) + " texts in " + file);
        }
        return j;
    }();
    return judged;
}

TEST(PDF2DocumentDXFPeers, GhostscriptPagesReadBackInEveryKindAndUnit)
{
    const Judged& j = JudgeGhostscriptPages();
    if (!j.skip.empty())
        GTEST_SKIP() << j.skip << " is not installed";
    // One MTEXT per word with its text, place, angle and (RGB kinds)
    // colour; the background hatch; handles below the seed; audits clean.
    EXPECT_EQ(j.faults, std::vector<std::string>{});
}

TEST(PDF2DocumentDXFPeers, GhostscriptPagesHoldTheirLinesAndPolygons)
{
    const Judged& j = JudgeGhostscriptPages();
    if (!j.skip.empty())
        GTEST_SKIP() << j.skip << " is not installed";
    // The judge found every line on a polyline and every filled polygon as
    // one hatch (its faults are those the test above reports); here: the
    // pages did hold drawing entities for it to look at.
    EXPECT_GT(j.drawing, 0);
}

// Blank pages in every CAD kind: a blank page alone, and a blank page
// between two pages of text. Each converted page has its drawing file, an
// empty drawing (the RGB kinds: the background hatch alone) for the blank
// page, whatever the palette; DXF files are read and audited by ezdxf, DWG
// files opened by GDAL's CAD driver, which finds the MTEXT of the text
// pages.
const char* const kBlankAlonePs = "%!PS\n<< /PageSize [612 792] >> setpagedevice showpage\n";
const char* const kBlankBetweenPs = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
                                    "/Helvetica findfont 20 scalefont setfont\n"
                                    "72 700 moveto (Before) show showpage\nshowpage\n"
                                    "72 700 moveto (After) show showpage\n";

// Prints, for each DXF file given, its audit errors and its entity types.
const char* const kEntitiesPy = R"PY(
import sys, ezdxf
from ezdxf.tools.text import plain_mtext
for fn in sys.argv[1:]:
    doc = ezdxf.readfile(fn)
    kinds = []
    for e in doc.modelspace():
        kinds.append(e.dxftype() + ('=' + plain_mtext(e.text) if e.dxftype() == 'MTEXT' else ''))
    print(len(doc.audit().errors), ' '.join(kinds) or '-')
)PY";

TEST(PDF2DocumentDXFPeers, BlankPagesMakeEmptyDrawingsInEveryKind)
{
    std::string missing;
    if (!HaveTools(missing))
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    struct Doc {
        const char* name;
        const char* ps;
        std::vector<std::string> files; // page files, by page
        std::vector<std::string> texts; // the MTEXT each page holds, "" for none
    };
    const std::vector<Doc> docs = {
        {"alone", kBlankAlonePs, {"alone"}, {""}},
        {"between", kBlankBetweenPs, {"between_1", "between_2", "between_3"}, {"Before", "", "After"}},
    };
    for (const Doc& d : docs) {
        const std::string ps = dir / (std::string(d.name) + ".ps"), pdf = dir / (std::string(d.name) + ".pdf");
        WriteFile(ps, d.ps);
        ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
        for (const char* format : {"dxf", "dxf-rgb", "dwg", "dwg-rgb"}) {
            SCOPED_TRACE(std::string(d.name) + " " + format);
            const bool dwg = format[1] == 'w', rgb = std::string(format).size() > 3;
            const std::string ext = dwg ? ".dwg" : ".dxf";
            const fs::path out = dir / (std::string(d.name) + "-" + format);
            fs::create_directory(out);
            EXPECT_EQ(Vudconvert({format, pdf, out / (std::string(d.name) + ext)}), "");
            std::vector<std::string> want, got;
            for (const std::string& f : d.files)
                want.push_back(f + ext);
            for (const auto& e : fs::directory_iterator(out))
                got.push_back(e.path().filename().string());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want);
            for (std::size_t i = 0; i < want.size(); ++i) {
                const std::string file = out / want[i];
                SCOPED_TRACE(file);
                if (dwg) {
                    const TestTools::Result r = TestTools::Run({"ogrinfo", "-ro", "-al", file});
                    EXPECT_EQ(r.status, 0) << r.output;
                    EXPECT_NE(r.output.find("using driver `CAD' successful"), std::string::npos) << r.output;
                    if (d.texts[i].empty())
                        EXPECT_EQ(r.output.find("CADMText"), std::string::npos) << r.output;
                    else
                        EXPECT_NE(r.output.find(";" + d.texts[i] + "}"), std::string::npos) << r.output;
                    continue;
                }
                const TestTools::Result r = TestTools::Run({"/usr/bin/python3", "-c", kEntitiesPy, file});
                ASSERT_EQ(r.status, 0) << r.output;
                std::string entities = rgb ? "HATCH" : "";
                if (!d.texts[i].empty())
                    entities += (entities.empty() ? "MTEXT=" : " MTEXT=") + d.texts[i];
                EXPECT_EQ(r.output, "0 " + (entities.empty() ? std::string("-") : entities) + "\n");
            }
        }
    }
}

// A one-page PDF whose font is named "A|B;C{}" and whose words hold a
// backslash, braces, a line feed, U+0001, a caret and percent signs.
const char* const kHostilePy = R"PY(
import sys
objs = [b'<< /Type /Catalog /Pages 2 0 R >>', b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
        b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R'
        b' /Resources << /Font << /F1 5 0 R >> >> >>']
c = (b'BT /F1 24 Tf 72 700 Td (C:\\\\Ports) Tj ET BT /F1 24 Tf 72 600 Td ({draft}) Tj ET'
     b' BT /F1 24 Tf 72 500 Td (x\\012y\\001z) Tj ET BT /F1 24 Tf 72 400 Td (^J%%d) Tj ET')
objs.append(b'<< /Length %d >>\nstream\n' % len(c) + c + b'\nendstream')
objs.append(b'<< /Type /Font /Subtype /Type1 /BaseFont /A#7CB#3BC#7B#7D /Encoding /WinAnsiEncoding >>')
out = b'%PDF-1.4\n'; offs = []
for i, o in enumerate(objs):
    offs.append(len(out)); out += b'%d 0 obj\n' % (i + 1) + o + b'\nendobj\n'
x = len(out); out += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objs) + 1)
for o in offs:
    out += b'%010d 00000 n \n' % o
out += b'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objs) + 1, x)
open(sys.argv[1], 'wb').write(out)
)PY";

TEST(PDF2DocumentDXFPeers, HostileTextAndFontNamesEndCleanly)
{
    std::string missing;
    if (!HaveTools(missing))
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    ASSERT_EQ(TestTools::Run({"/usr/bin/python3", "-c", kHostilePy, dir / "hostile.pdf"}).status, 0);
    for (const char* format : {"dxf", "dxf-rgb"}) {
        SCOPED_TRACE(format);
        const std::string out = dir / (std::string(format) + ".dxf");
        ASSERT_EQ(Vudconvert({"-o", "KeepOrigFontNames=true", format, dir / "hostile.pdf", out}), "");
        // The texts read back as the words were written, without the control
        // characters (the analysis makes the line feed a space).
        const TestTools::Result r = TestTools::Run(
            {"/usr/bin/python3", "-c",
             "import sys, ezdxf\nfrom ezdxf.tools.text import plain_mtext\n"
             "d = ezdxf.readfile(sys.argv[1])\nprint(len(d.audit().errors))\n"
             "print('|'.join(sorted(plain_mtext(ezdxf.decode_dxf_unicode(e.text)).replace(' ', '')\n"
             "      for e in d.modelspace() if e.dxftype() == 'MTEXT')))",
             out},
            TestTools::ErrorOutput::Passed);
        EXPECT_EQ(r.output, "0\nC:\\Ports|^J%%d|xyz|{draft}\n");
        EXPECT_NE(ReadFile(out).find("{\\fABC|b0|i0|c0|p18;"), std::string::npos);
        EXPECT_EQ(GdalTextFeatures(out), 4);
    }
}

class PDF2DocumentDXFMachinePdfs : public testing::TestWithParam<std::string> {};

TEST_P(PDF2DocumentDXFMachinePdfs, ConvertsToReadableDrawings)
{
    if (GetParam().empty())
        GTEST_SKIP() << "the machine holds no PDF";
    std::string missing;
    if (!HaveTools(missing))
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    for (const char* format : {"dxf", "dxf-rgb"}) {
        SCOPED_TRACE(format);
        const std::string out = dir / (std::string(format) + ".dxf");
        const std::string error = Vudconvert({"-p", "1-3", format, GetParam(), out});
        // Pages without text or drawing make empty drawings.
        ASSERT_EQ(error, "");
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().filename().string().rfind(format + std::string("_"), 0) == 0 ||
                entry.path().filename() == std::string(format) + ".dxf")
                files.push_back(entry.path());
        ASSERT_FALSE(files.empty());
        // Every file reads and audits cleanly, every handle lies below its
        // seed, and the texts hold the page's letters and digits as
        // pdftotext reads them (at least nine in ten: poppler and the engine
        // differ on glyphs without Unicode; the analysis takes dot leaders
        // out of the text).
        std::vector<std::string> check = {"/usr/bin/python3", "-c", R"PY(
import sys, ezdxf, collections
from ezdxf.tools.text import plain_mtext
for fn in sys.argv[1:]:
    doc = ezdxf.readfile(fn)
    for e in doc.audit().errors: print('audit', fn, e.message)
    seed = int(doc.header['$HANDSEED'], 16)
    chars = collections.Counter()
    for e in doc.modelspace():
        if int(e.dxf.handle, 16) >= seed: print('handle', fn, e.dxf.handle)
        if e.dxftype() == 'MTEXT':
            chars.update(c for c in plain_mtext(ezdxf.decode_dxf_unicode(e.text)) if not c.isspace())
    print('CHARS', fn, ''.join(sorted(chars.elements())))
)PY"};
        check.insert(check.end(), files.begin(), files.end());
        const TestTools::Result r = TestTools::Run(check, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(r.status, 0) << r.output;
        std::istringstream in(r.output);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("CHARS ", 0) != 0) {
                ADD_FAILURE() << line;
                continue;
            }
            std::istringstream fields(line.substr(6));
            std::string file, chars;
            fields >> file >> chars;
            const std::string name = fs::path(file).stem().string();
            const std::size_t underscore = name.rfind('_');
            const std::string page = underscore == std::string::npos ? "1" : name.substr(underscore + 1);
            const TestTools::Result text = TestTools::Run(
                {"pdftotext", "-raw", "-enc", "UTF-8", "-f", page, "-l", page, GetParam(), "-"},
                TestTools::ErrorOutput::Passed);
            const TestTools::Result count = TestTools::Run(
                {"/usr/bin/python3", "-c",
                 "import sys, collections\n"
                 "a = collections.Counter(c for c in sys.argv[1] if c.isalnum())\n"
                 "b = collections.Counter(c for c in sys.argv[2] if c.isalnum())\n"
                 "n = sum(a.values())\n"
                 "print(1.0 if n == 0 else sum(min(v, b[k]) for k, v in a.items()) / n)",
                 text.output, chars});
            EXPECT_GE(std::atof(count.output.c_str()), 0.9) << file;
            GdalTextFeatures(file);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PDF2DocumentDXFMachinePdfs, testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return CorvantaTest::PathTestName(info.param);
                         });
