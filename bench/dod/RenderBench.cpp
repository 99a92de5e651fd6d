// The page renderer on vector-heavy pages: many small fills, long dashed
// and round-capped strokes, curves, and fills under nested clips, rendered
// into RGB at screen and print resolutions.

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
    std::string c = "1 J 1 j 0.5 w ";
    for (int i = 0; i < 400; ++i) {
        const double y = 10 + i * 1.9;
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
        c += "q " + std::to_string(x) + " " + std::to_string(y) + " 60 60 re W n " + std::to_string(x + 30) + " " +
             std::to_string(y + 30) + " m " + std::to_string(x + 90) + " " + std::to_string(y + 30) + " " +
             std::to_string(x + 30) + " " + std::to_string(y + 90) + " " + std::to_string(x) + " " +
             std::to_string(y + 30) + " c h W* n 0.2 0.6 0.3 rg 0 0 612 792 re f Q\n";
    }
    return c;
}

void RenderPage(benchmark::State& state, const std::string& content, double dpi)
{
    static CorvantaBench::DALLayer layer;
    std::string file = CorvantaBench::ClassicFile(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
         "/Contents 4 0 R /Resources << >> >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"});
    auto core = std::make_shared<DAL::Core>(std::make_shared<IO::StringBuffer>(file), nullptr, DAL::DocumentOptions());
    ADP::Dictionary_PagePtr page(core->TypedDocument.GetObjectPtr(std::make_shared<COS::Object>(3, 0)));
    auto loaded = core->GetContent(page);
    const unsigned w = unsigned(std::ceil(612 * dpi / 72)), h = unsigned(std::ceil(792 * dpi / 72));
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 3);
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

BENCHMARK(BM_RenderFills)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderStrokes)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderClips)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
