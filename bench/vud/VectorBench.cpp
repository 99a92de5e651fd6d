// The page pass of the PDF source on vector-heavy pages, with graphic lines
// and shapes: a map-like page of 50,000 strokes, a page of 2,000 filled
// polygons with holes, and a page of ruled tables (whose recognition is
// timed too). bench/vector-compare times vuddump on the same kind of pages
// against mutool trace, the goal being at most mutool's time.

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Page.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta;

namespace {

// Generates three PDF pages of pure line art, writes them to a scratch folder and times the
// drawing of each. The benchmarks at the end differ only in the name, the content generator and
// the table flag they pass to one shared routine. That routine first makes sure the engine has
// started, which also sets this folder, then writes the page and opens it, and only then enters
// the timed loop. Each iteration draws the page twice, once for lines and once for shapes, and may
// add words and look for tables.
std::string g_Folder;

bool Started()
{
    // Runs once and keeps its result: after a failed start every later call returns false without
    // trying again.
    static const bool started = [] {
        // Has to be a writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/vud-vector-bench-XXXXXX";
        const char* temp = ::mkdtemp(pattern);
        if (!temp)
            return false;
        // Set before the engine starts, so a filled folder name does not prove success; callers
        // must test the return value.
        g_Folder = temp;
        const DOD::Error dal = DOD::DAL::Initialize({CORVANTA_DATA_DIR}, temp, nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8,
                                                    DOD::DAL::CS_SRGB, DOD::DAL::CS_ISO_COATED_V2, true);
        if (dal.Failed())
            return false;
        return !VUD::Initialize({}, VUD::ToWStr(std::string(temp)), nullptr).Failed();
    }();
    return started;
}

// A one-page PDF of the content stream, written to the scratch folder.
std::string WritePage(const std::string& name, const std::string& content)
{
    // Order matters: the entry at index k becomes object k + 1, and the references such as 2 0 R
    // rely on it.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        offsets.push_back(out.size());
        out += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    // One more than the object count, because entry 0 is the head of the free list: four objects
    // give 0 5.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    const std::string path = g_Folder + "/" + name + ".pdf";
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

// 50,000 short strokes of a road map: polylines in every direction.
std::string MapPage()
{
    std::ostringstream c;
    c << "0.5 w\n";
    // The fixed seed gives the same page on every run. The unsigned product wraps by definition,
    // and the shift drops the low bits, which repeat soonest in such a generator. Results run from
    // 0 to 0.9999.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 10000 / 10000.0;
    };
    for (int k = 0; k < 50000; ++k) {
        const double x = 20 + next() * 570, y = 20 + next() * 750;
        // Kinds 0 and 1 print one coordinate twice, so they are exactly horizontal or vertical.
        // Kind 2 is a bent line of two segments under one S, so 50,000 strokes hold 66,666
        // segments.
        const int kind = k % 3;
        if (kind == 0)
            c << x << ' ' << y << " m " << x + 30 * next() << ' ' << y << " l S\n";
        else if (kind == 1)
            c << x << ' ' << y << " m " << x << ' ' << y + 30 * next() << " l S\n";
        else
            c << x << ' ' << y << " m " << x + 10 * next() << ' ' << y + 10 * next() << " l " << x + 20 * next() << ' '
              << y - 5 * next() << " l S\n";
    }
    return c.str();
}

// 2,000 filled octagons, each with a square hole.
std::string PolygonPage()
{
    std::ostringstream c;
    for (int k = 0; k < 2000; ++k) {
        // Fifty octagons to a row, forty rows: k = 51 gives cx = 31.5 and cy = 38.5. The step of
        // 11.5 exceeds the width of 10, so neighbours never touch.
        const double cx = 20 + (k % 50) * 11.5, cy = 20 + (k / 50) * 18.5, r = 5;
        for (int i = 0; i < 8; ++i) {
            const double a = i * 3.14159265358979 / 4;
            c << cx + r * std::cos(a) << ' ' << cy + r * std::sin(a) << (i == 0 ? " m\n" : " l\n");
        }
        // The octagon and the rectangle run in the same direction, so only the even-odd rule of f*
        // leaves the square open; a plain f would fill it.
        c << "h " << cx - 2 << ' ' << cy - 2 << " 4 4 re f*\n";
    }
    return c.str();
}

// Twelve ruled tables of 4 rows and 5 columns, one below the other (tables
// side by side would refuse each other's text).
std::string TablePage()
{
    std::ostringstream c;
    c << "0.5 w\n";
    for (int t = 0; t < 12; ++t) {
        // A table is 4 * 14 = 56 high, so a step of 62 leaves a gap of 6. The last one starts at
        // 712 and ends at 768, below the page top of 792.
        const double x0 = 30, y0 = 30 + t * 62;
        for (int r = 0; r <= 4; ++r)
            c << x0 << ' ' << y0 + r * 14 << " m " << x0 + 250 << ' ' << y0 + r * 14 << " l S\n";
        // The lengths 56 here and 250 above equal 4 rows of 14 and 5 columns of 50; change them
        // together or the rules no longer meet at the corners.
        for (int col = 0; col <= 5; ++col)
            c << x0 + col * 50 << ' ' << y0 << " m " << x0 + col * 50 << ' ' << y0 + 56 << " l S\n";
    }
    return c.str();
}

void PagePass(benchmark::State& state, const std::string& name, const std::string& (*content)(), bool tables)
{
    if (!Started()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    // Must follow the start check, because the path is built from the folder set there.
    const std::string path = WritePage(name, content());
    VUD::PDF::Document document(VUD::Options(), VUD::ToWStr(path), false, nullptr, "");
    VUD::Draw& drawer = *document.Drawer;
    std::size_t lines = 0, shapes = 0, found = 0;
    for (auto _ : state) {
        const std::shared_ptr<VUD::PDF::Page> page = document.GetPDFPage(1);
        page->Flush(true, true);
        page->ClearShapes();
        // The glyph pass records the lines, the writers' pass the shapes.
        drawer.DrawThePage(1, VUD::Draw::TokensWithGaps, false, false, true, VUD::Options::FormConversionNothing,
                           nullptr);
        // Raised for the second drawing only and lowered after it, so the first drawing of the
        // next iteration runs with it off again.
        document.LinesToOutput = true;
        // The first argument is false here, unlike in the flush that opens the iteration; the line
        // counts are read only after this second drawing.
        page->Flush(false, true);
        drawer.DrawThePage(1, VUD::Draw::TokensWithGaps, false, false, false, VUD::Options::FormConversionNothing,
                           nullptr);
        document.LinesToOutput = false;
        if (tables) {
            // A selected word in each table.
            VUD::Tokenizer& tokenizer = *page->PageTokenizer;
            for (int t = 0; t < 12; ++t) {
                // Token y runs down from the page top while the content stream runs up from the
                // bottom, hence the subtraction. For t = 0 it gives 752, which is 10 points above
                // the table's lower rule.
                const float x = 40, y = 792 - (40 + t * 62);
                auto* token = new VUD::Token(VUD::Token::Text, x, y, x + 20, y - 8, false);
                token->bActive = true;
                token->bEmpty = false;
                token->fXMax = x + 20;
                // Appends at the tail, which pCurrent marks; with an empty chain the token becomes
                // pFirst. The old tail must be read before pCurrent moves on.
                token->pPrev = tokenizer.pCurrent;
                (tokenizer.pCurrent ? tokenizer.pCurrent->pNext : tokenizer.pFirst) = token;
                tokenizer.pCurrent = token;
            }
            page->RecognizeVgrTables();
            found = page->VGTables.size();
        }
        // Assigned, not added up, so the counters show one iteration's result however many were
        // run.
        lines = static_cast<std::size_t>(page->VGHorLineCount + page->VGVertLineCount);
        shapes = page->Shapes->size();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["shapes"] = static_cast<double>(shapes);
    if (tables)
        state.counters["tables"] = static_cast<double>(found);
}

// The library may call a benchmark several times while it settles the iteration count; the static
// string is generated once and handed out by reference.
const std::string& Map()
{
    static const std::string c = MapPage();
    return c;
}
const std::string& Polygons()
{
    static const std::string c = PolygonPage();
    return c;
}
const std::string& Tables()
{
    static const std::string c = TablePage();
    return c;
}

void BM_MapOf50000Strokes(benchmark::State& state)
{
    PagePass(state, "map", &Map, false);
}
void BM_2000PolygonsWithHoles(benchmark::State& state)
{
    PagePass(state, "polygons", &Polygons, false);
}
void BM_RuledTables(benchmark::State& state)
{
    // The flag puts the added words and the table recognition inside the timed loop, so this time
    // is not for drawing alone.
    PagePass(state, "tables", &Tables, true);
}

BENCHMARK(BM_MapOf50000Strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_2000PolygonsWithHoles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuledTables)->Unit(benchmark::kMillisecond);

} // namespace
