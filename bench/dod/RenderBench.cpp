// The page renderer on vector-heavy pages (many small fills, long dashed
// and round-capped strokes, curves, and fills under nested clips), on a
// text-heavy page (sixty lines in the standard fonts, some rotated), on
// an image-heavy page (large images enlarged, shrunk and turned, and a
// stencil mask), on a shading page (axial, radial and function-based
// shadings and a lattice mesh of 20000 triangles, each a quarter of the
// page) and on a pattern page (tiling patterns of small cells over the whole
// page, one turned, and a shading pattern), rendered into RGB at screen and
// print resolutions; and one string of a million glyphs, upright (bitmap
// glyphs) and slanted (outline glyphs), whose time should grow with its
// length, not its square.

#include "BenchLayer.h"

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;

namespace {

// Generates page contents as PDF operators, wraps each in a one-page file and times the rendering
// of that page. The makers of content and the constant strings say what is drawn, and the
// benchmarks at the end pair them with their resources and a resolution. All go through
// RenderPage, which opens the file and loads the content before the timed loop, so the loop
// measures rendering alone. Resources name objects by number, from 5 upwards, in the order in
// which a benchmark passes its extra objects.
std::string Fills()
{
    std::string c;
    for (int i = 0; i < 3000; ++i) {
        const double x = (i * 37) % 580, y = (i * 53) % 760;
        c += std::to_string((i % 7) / 7.0) + " " + std::to_string((i % 5) / 5.0) + " 0.5 rg " + std::to_string(x) +
             " " + std::to_string(y) + " m " + std::to_string(x + 20) + " " + std::to_string(y + 3) + " l " +
             std::to_string(x + 11) + " " + std::to_string(y + 17) + " l f\n";
    }
    return c;
}

std::string Strokes()
{
    // Round caps and joins and the line width are set once and hold for all the strokes, as no q
    // or Q comes between.
    std::string c = "1 J 1 j 0.5 w ";
    for (int i = 0; i < 400; ++i) {
        const double y = 10 + i * 1.9;
        // Dashes, dots and solid lines in turn. The dashes of "[0 4]" have no length, so their
        // round caps alone show, as dots.
        c += (i % 3 == 0 ? "[3 2] 0 d " : i % 3 == 1 ? "[0 4] 0 d " : "[] 0 d ");
        c += "10 " + std::to_string(y) + " m 200 " + std::to_string(y + 40) + " 400 " + std::to_string(y - 40) +
             " 600 " + std::to_string(y) + " c S\n";
    }
    return c;
}

std::string Clips()
{
    std::string c;
    for (int i = 0; i < 300; ++i) {
        const double x = (i * 41) % 540, y = (i * 29) % 720;
        // The second path, a closed curve under the even-odd rule, is intersected with the square,
        // and the fill covers the whole page so that the clip alone decides what is painted.
        // Without q and Q the clips would add up, and soon nothing would be left to paint.
        c += "q " + std::to_string(x) + " " + std::to_string(y) + " 60 60 re W n " + std::to_string(x + 30) + " " +
             std::to_string(y + 30) + " m " + std::to_string(x + 90) + " " + std::to_string(y + 30) + " " +
             std::to_string(x + 30) + " " + std::to_string(y + 90) + " " + std::to_string(x) + " " +
             std::to_string(y + 30) + " c h W* n 0.2 0.6 0.3 rg 0 0 612 792 re f Q\n";
    }
    return c;
}

std::string Text()
{
    std::string c = "BT ";
    // Tm sets an absolute position, so lines do not build on each other: baselines run from 760
    // down to 52, in sizes 7, 9, 11, 13 and 15.
    for (int i = 0; i < 60; ++i)
        c += "/F" + std::to_string(i % 3) + " " + std::to_string(7 + (i % 5) * 2) + " Tf 1 0 0 1 36 " +
             std::to_string(760 - i * 12) +
             " Tm (The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs 0123456789.) Tj\n";
    // 24 directions around (300, 300), the leading spaces keeping the text off the centre.
    // std::to_string writes fixed notation, which matters because PDF numbers have no exponent:
    // the cosine of 90 degrees, about 6e-17, becomes "0.000000".
    for (int a = 0; a < 360; a += 15)
        c += "/F1 14 Tf " + std::to_string(std::cos(a * M_PI / 180)) + " " + std::to_string(std::sin(a * M_PI / 180)) +
             " " + std::to_string(-std::sin(a * M_PI / 180)) + " " + std::to_string(std::cos(a * M_PI / 180)) +
             " 300 300 Tm (  rotated text) Tj\n";
    return c + "ET";
}

const char kTextResources[] = "<< /Font << /F0 5 0 R /F1 6 0 R /F2 7 0 R >> >>";

std::string Images()
{
    // Each matrix stretches the unit square of an image. At 72 dpi the 1024 gray samples shrink to
    // 260 pixels; at 300 dpi the 512 RGB samples grow to about 1083. The matrix "181 84 -84 181"
    // turns by about 25 degrees at a size of about 200 points. The colour set before /Mask is what
    // the stencil paints with.
    return "q 260 0 0 260 36 400 cm /Gray Do Q q 260 0 0 260 320 400 cm /RGB Do Q q 60 0 0 60 36 200 cm /Gray Do Q "
           "q 181 84 -84 181 200 100 cm /RGB Do Q 0.7 0.1 0.1 rg q 150 0 0 150 420 60 cm /Mask Do Q";
}

const char kImageResources[] = "<< /XObject << /Gray 5 0 R /RGB 6 0 R /Mask 7 0 R >> >>";

std::string ImageStream(const std::string& dict, unsigned w, unsigned h, unsigned components, unsigned bits)
{
    // Holds for rows that fill whole bytes, as PDF pads each row to a byte: 1024 one-bit samples
    // are 128 bytes a row, 131,072 in all. The cast comes first so that the product is computed in
    // std::size_t.
    std::string samples(std::size_t(w) * h * components * bits / 8, '\0');
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = char((i * 7 + i / 513) & 0xFF);
    return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) + " " +
           dict + " /Length " + std::to_string(samples.size()) + " >>\nstream\n" + samples + "\nendstream";
}

std::string Stream(const std::string& dict, const std::string& data)
{
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A lattice of 101 x 101 vertices over a quarter of the page: 16-bit
// coordinates, 8-bit RGB colours.
std::string Lattice()
{
    std::string data;
    for (int i = 0; i <= 100; ++i) {
        for (int j = 0; j <= 100; ++j) {
            // 100 * 655 = 65,500 stays just inside the 16-bit range, so the mesh ends a fraction
            // of a point short of the edge.
            const int x = j * 655, y = i * 655;
            // Seven bytes a vertex, high byte first as PDF wants it. The colours reach 200 at
            // most, so none wraps around. The inner loop runs along a row, which is what
            // /VerticesPerRow 101 counts.
            data += {char(x >> 8), char(x & 255), char(y >> 8),       char(y & 255),
                     char(j * 2),  char(i * 2),   char((i + j) & 255)};
        }
    }
    return Stream("/ShadingType 5 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 "
                  "/VerticesPerRow 101 /Decode [306 612 396 792 0 1 0 1 0 1]",
                  data);
}

// The sh operator paints everything inside the clip, hence a clip to one quarter for each of the
// first three. The mesh needs none, as its own vertices bound it.
const char kShadingContent[] = "q 0 0 306 396 re W n /A sh Q q 306 0 306 396 re W n /R sh Q "
                               "q 0 396 306 396 re W n /F sh Q /L sh";
const char kShadingResources[] = "<< /Shading << /A 5 0 R /R 6 0 R /F 7 0 R /L 8 0 R >> >>";

// /T fills the lower half of the page and /U the upper; /S then paints a triangle over part of /U.
// The f operator closes the triangle by itself.
const char kPatternContent[] = "/Pattern cs /T scn 0 0 612 396 re f /U scn 0 396 306 396 re f "
                               "/S scn 306 396 m 612 500 l 400 792 l f";
const char kPatternResources[] = "<< /Pattern << /T 5 0 R /U 6 0 R /S 7 0 R >> >>";

void RenderPage(benchmark::State& state, const std::string& content, double dpi, const std::string& resources = "<< >>",
                const std::vector<std::string>& extra = {})
{
    // Made by the first call and kept until the program ends, so it outlives the core and the
    // renderer of every call.
    static CorvantaBench::DALLayer layer;
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources " + resources + " >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
    // The four objects above are the catalog, the page tree, the page and its content, so the
    // extra ones start at 5.
    objects.insert(objects.end(), extra.begin(), extra.end());
    // Must live as long as the core, whose buffer is built on it.
    std::string file = CorvantaBench::ClassicFile(objects);
    auto core = std::make_shared<DAL::Core>(std::make_shared<IO::StringBuffer>(file), nullptr, DAL::DocumentOptions());
    ADP::Dictionary_PagePtr page(core->TypedDocument.GetObjectPtr(std::make_shared<COS::Object>(3, 0)));
    auto loaded = core->GetContent(page);
    // Rounded up so that a fraction of a pixel at the edge still has room: 612 x 792 at 72 dpi,
    // 2550 x 3300 at 300 dpi.
    const unsigned w = unsigned(std::ceil(612 * dpi / 72)), h = unsigned(std::ceil(792 * dpi / 72));
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 3);
    // One renderer serves all iterations, so whatever it keeps from the first pass is there for
    // the later ones. The pixels are not reset here between passes either.
    DAL::Rendering::Renderer renderer(core, loaded->GetResources(), loaded->GetOperators(),
                                      DAL::Rendering::RenderingOptions());
    for (auto _ : state) {
        renderer.Render(DAL::Rendering::PixArray(pixels.data(), w, h, DAL::CM_RGB, DAL::CS_SRGB, {}), 0, 612, 0, 792, 0,
                        612, 0, 792, 0, DAL::BA_OUTWARD, static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_RenderFills(benchmark::State& state)
{
    RenderPage(state, Fills(), double(state.range(0)));
}
void BM_RenderStrokes(benchmark::State& state)
{
    RenderPage(state, Strokes(), double(state.range(0)));
}
void BM_RenderClips(benchmark::State& state)
{
    RenderPage(state, Clips(), double(state.range(0)));
}

void BM_RenderText(benchmark::State& state)
{
    RenderPage(state, Text(), double(state.range(0)), kTextResources,
               {"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>",
                "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"});
}
void BM_RenderMillionGlyphs(benchmark::State& state)
{
    // The argument picks the matrix here, not the resolution, which stays at 72 dpi. The 0.3
    // slants the glyphs. At size 1 an H of Helvetica is about 0.72 points wide, so the string runs
    // to some 722,000 points and all but the first 850 or so glyphs lie beyond the page.
    const std::string matrix = state.range(0) ? "1 0 0.3 1 0 400 Tm " : "0 400 Td ";
    RenderPage(state, "BT /F0 1 Tf " + matrix + "(" + std::string(1000000, 'H') + ") Tj ET", 72,
               "<< /Font << /F0 5 0 R >> >>", {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
}
void BM_RenderImages(benchmark::State& state)
{
    RenderPage(state, Images(), double(state.range(0)), kImageResources,
               {ImageStream("/ColorSpace /DeviceGray /BitsPerComponent 8", 1024, 1024, 1, 8),
                ImageStream("/ColorSpace /DeviceRGB /BitsPerComponent 8", 512, 512, 3, 8),
                ImageStream("/ImageMask true", 1024, 1024, 1, 1)});
}

void BM_RenderShadings(benchmark::State& state)
{
    // Objects 5 to 8 are the shadings and 9 is the function that object 7 refers to; it is
    // separate because a calculator function is a stream, which cannot stand inside a dictionary.
    // From x and y it leaves x * y, y and x as red, green and blue: (0.5, 0.2) gives (0.1, 0.2,
    // 0.5). In the axial shading each half of the range runs through its own function from 0 to 1,
    // so 0.25 gives (0.5, 0.5, 0).
    RenderPage(state, kShadingContent, double(state.range(0)), kShadingResources,
               {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 306 396] /Extend [true true] /Function "
                "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions ["
                "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >> "
                "<< /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >>] >> >>",
                "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [400 150 10 450 200 200] /Extend [true true] "
                "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0 0.5] /N 1 >> >>",
                "<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [306 0 0 396 0 396] "
                "/Function 9 0 R >>",
                Lattice(),
                Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ 2 copy mul 3 1 roll exch }")});
}
void BM_RenderPatterns(benchmark::State& state)
{
    // The cells of /T meet edge to edge, 102 x 66 of them over the lower half. Those of /U are 10
    // wide but 8 apart, so neighbours overlap by 2, and their grid is turned by 30 degrees.
    RenderPage(state, kPatternContent, double(state.range(0)), kPatternResources,
               {Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 6 6] /XStep 6 /YStep 6 /Resources << >>",
                       "1 0 0 rg 0 0 3 3 re f 0 0 1 rg 3 3 m 6 6 l 4 6 l f"),
                Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 8 /YStep 8 "
                       "/Matrix [0.866 0.5 -0.5 0.866 0 0] /Resources << >>",
                       "0 0.5 0 rg 5 5 m 10 5 l 5 10 l h f 0.5 w 0 0 m 10 10 l S"),
                "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [306 396 612 792] "
                "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0.8 0] /C1 [0 0.3 1] /N 1 >> >> >>"});
}

// The arguments are resolutions in dpi, except for the million glyphs, where 0 is upright and 1
// slanted.
BENCHMARK(BM_RenderFills)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderStrokes)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderClips)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderText)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMillionGlyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderImages)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderShadings)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPatterns)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
