// DWG drawings of real files through vudconvert, judged by independent
// readers: every page of the dwg and dwg-rgb kinds, as GDAL's CAD driver
// (ogrinfo) reads it, holds each MTEXT string (as stored, formatting codes
// included) and each LWPOLYLINE of the page file that dxf and dxf-rgb make
// of the same page, as python3-ezdxf reads it, on the same layer, within
// 0.001 drawing units. GDAL does not read HATCH entities; the DXF counts
// them. Pages: a Ghostscript page the test writes and the machine's PDFs.

#include "../dod/MachinePdfs.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

bool HaveTools(std::string& missing)
{
    for (const char* tool : {"gs", "ogrinfo"})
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

// Arguments: pairs of a DXF page file and the DWG file of the same page.
// Prints a FAULT line for each difference, "PAGE dwg entities hatches" for
// each page and OK at the end.
const char* const kJudge = R"PY(
import sys, subprocess, ezdxf
def ogr(fn):
    out = subprocess.run(['ogrinfo', '-ro', '-al', fn], capture_output=True).stdout.decode('utf-8', 'replace')
    feats = []
    for line in out.split('\n'):
        if line.startswith('OGRFeature('):
            feats.append({'layer': line[11:line.index(')')], 'type': '', 'text': '', 'pts': []})
        elif not feats:
            continue
        elif line.startswith('  cadgeom_type (String) = '):
            feats[-1]['type'] = line.split(' = ', 1)[1]
        elif line.startswith('  text (String) = '):
            feats[-1]['text'] = line.split(' = ', 1)[1]
        elif line.startswith('  LINESTRING') or line.startswith('  POINT'):
            body = line[line.index('(') + 1:line.rindex(')')]
            feats[-1]['pts'] = [tuple(float(v) for v in t.split()[:2]) for t in body.split(',')]
    return "using driver `CAD' successful" in out, feats
faults = 0
for dxf, dwg in zip(sys.argv[1::2], sys.argv[2::2]):
    doc = ezdxf.readfile(dxf)
    want, hatches = [], 0
    for e in doc.modelspace():
        t = e.dxftype()
        if t == 'MTEXT':
            want.append(('CADMText', e.dxf.layer, e.text, [(e.dxf.insert.x, e.dxf.insert.y)]))
        elif t == 'LWPOLYLINE':
            want.append(('CADLWPolyline', e.dxf.layer, '', [tuple(p) for p in e.get_points('xy')]))
        elif t == 'HATCH':
            hatches += 1
        else:
            print('FAULT', dxf, 'holds a', t); faults += 1
    opened, got = ogr(dwg)
    if not opened:
        print('FAULT', dwg, 'does not open'); faults += 1; continue
    if len(got) != len(want):
        print('FAULT', dwg, 'lists', len(got), 'features for', len(want)); faults += 1
    for w in want:
        match = None
        for i, g in enumerate(got):
            if g['type'] == w[0] and g['layer'] == w[1] and g['text'] == w[2] and len(g['pts']) == len(w[3]) and \
               all(abs(a[0] - b[0]) <= 0.001 and abs(a[1] - b[1]) <= 0.001 for a, b in zip(g['pts'], w[3])):
                match = i; break
        if match is None:
            print('FAULT', dwg, 'lacks', w[0], 'on', w[1], repr(w[2])[:80], w[3][:2]); faults += 1
        else:
            del got[match]
    print('PAGE', dwg, len(want), hatches)
print('OK' if faults == 0 else 'FAULTS %d' % faults)
)PY";

std::string Vudconvert(const std::vector<std::string>& args)
{
    std::vector<std::string> full = {VUDCONVERT_PATH};
    full.insert(full.end(), args.begin(), args.end());
    const TestTools::Result r = TestTools::Run(full, TestTools::ErrorOutput::Passed);
    return r.status == 0 ? std::string() : "status " + std::to_string(r.status) + ": " + r.output;
}

struct Judgement {
    bool converted = false; // false: the file makes no drawing
    int pages = 0, entities = 0, hatches = 0;
};

// Converts `pdf` with the DXF and the DWG format of one kind into two
// folders and judges every DWG page against its DXF page.
Judgement JudgeKind(const std::string& pdf, const std::string& dxfFormat, const std::string& dwgFormat,
                    const std::vector<std::string>& pages)
{
    Judgement j;
    ScratchDir dir;
    fs::create_directory(dir / "dxf");
    fs::create_directory(dir / "dwg");
    std::vector<std::string> args = pages;
    args.insert(args.end(), {dxfFormat, pdf, dir / "dxf/page.dxf"});
    const std::string dxfError = Vudconvert(args);
    args.resize(pages.size());
    args.insert(args.end(), {dwgFormat, pdf, dir / "dwg/page.dwg"});
    const std::string dwgError = Vudconvert(args);
    EXPECT_EQ(dxfError, dwgError) << "both kinds of " << pdf << " end alike";
    EXPECT_EQ(dwgError, "") << pdf;
    // DWG page numbers are padded to the page count's digits, DXF ones are
    // not: the pages pair up by their number.
    const auto pagesIn = [](const fs::path& folder) {
        std::map<unsigned long, std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string stem = e.path().stem().string();
            const std::size_t bar = stem.rfind('_');
            names[bar == std::string::npos ? 0 : std::stoul(stem.substr(bar + 1))] = e.path().string();
        }
        return names;
    };
    const std::map<unsigned long, std::string> dxfNames = pagesIn(dir / "dxf"), dwgNames = pagesIn(dir / "dwg");
    std::vector<unsigned long> dxfPages, dwgPages;
    for (const auto& entry : dxfNames)
        dxfPages.push_back(entry.first);
    for (const auto& entry : dwgNames)
        dwgPages.push_back(entry.first);
    // One DWG page for each DXF page, and no staged or temporary file left.
    EXPECT_EQ(dwgPages, dxfPages) << pdf;
    std::vector<std::string> judge = {"/usr/bin/python3", "-c", kJudge};
    for (const auto& entry : dxfNames) {
        if (!dwgNames.count(entry.first))
            continue;
        judge.push_back(entry.second);
        judge.push_back(dwgNames.at(entry.first));
    }
    const TestTools::Result r = TestTools::Run(judge, TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    bool ok = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PAGE ", 0) == 0) {
            std::istringstream f(line.substr(5));
            std::string file;
            int entities = 0, hatches = 0;
            f >> file >> entities >> hatches;
            ++j.pages;
            j.entities += entities;
            j.hatches += hatches;
        } else if (line == "OK") {
            ok = true;
        } else {
            ADD_FAILURE() << dwgFormat << ": " << line;
        }
    }
    EXPECT_TRUE(ok) << r.output;
    j.converted = true;
    return j;
}

// Words in three fonts (one accented, one with the euro sign), a rotated
// word, lines of two widths, a filled triangle; a second page with one word.
const char* const kPagePs = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 20 scalefont setfont 0 0 0 setrgbcolor 72 720 moveto (Drawing) show
/Times-Roman findfont 14 scalefont setfont 1 0 0 setrgbcolor 300 720 moveto (Caf\351 \200 5) show
/Courier findfont 12 scalefont setfont 0 0 1 setrgbcolor 72 680 moveto (100% {x}) show
gsave /Helvetica findfont 16 scalefont setfont 0 0 0 setrgbcolor 500 500 translate 90 rotate 0 0 moveto (Upward) show grestore
0 0 0 setrgbcolor 1 setlinewidth 72 600 moveto 540 600 lineto stroke
1 0 0 setrgbcolor 4 setlinewidth 72 560 moveto 300 560 lineto stroke
0 0.6 0 setrgbcolor newpath 100 500 moveto 200 500 lineto 150 420 lineto closepath fill
showpage
<< /PageSize [595 842] >> setpagedevice
/Helvetica findfont 24 scalefont setfont 0 0 0 setrgbcolor 100 700 moveto (Second) show
showpage
)";

} // namespace

TEST(DWGPeers, GhostscriptPagesHoldTheDXFEntitiesInBothKinds)
{
    std::string missing;
    if (!HaveTools(missing))
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    // Windows-1252 encoding for the accented and euro characters.
    std::string ps = kPagePs;
    ps.insert(ps.find("/Times-Roman"), "/Times-Roman findfont dup length dict begin {1 index /FID ne {def} {pop pop} "
                                       "ifelse} forall /Encoding ISOLatin1Encoding 256 array copy dup 128 /Euro put "
                                       "def currentdict end /Times-Roman exch definefont pop\n");
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", ps, dir / "page.pdf").status, 0);
    for (const auto& kind : {std::make_pair("dxf", "dwg"), std::make_pair("dxf-rgb", "dwg-rgb")}) {
        SCOPED_TRACE(kind.second);
        const Judgement j = JudgeKind(dir / "page.pdf", kind.first, kind.second, {});
        ASSERT_TRUE(j.converted);
        EXPECT_EQ(j.pages, 2);
        // Texts on both pages and the two lines at least; the RGB kind adds
        // a background hatch to each page.
        EXPECT_GE(j.entities, 6);
        EXPECT_GE(j.hatches, std::string(kind.second) == "dwg-rgb" ? 3 : 1);
    }
}

class DWGPeersMachinePdfs : public testing::TestWithParam<std::string> {};

TEST_P(DWGPeersMachinePdfs, PagesHoldTheDXFEntities)
{
    if (GetParam().empty())
        GTEST_SKIP() << "the machine holds no PDF";
    std::string missing;
    if (!HaveTools(missing))
        GTEST_SKIP() << missing << " is not installed";
    for (const auto& kind : {std::make_pair("dxf", "dwg"), std::make_pair("dxf-rgb", "dwg-rgb")}) {
        SCOPED_TRACE(kind.second);
        JudgeKind(GetParam(), kind.first, kind.second, {"-p", "1-3"});
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DWGPeersMachinePdfs, testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return CorvantaTest::PathTestName(info.param);
                         });
