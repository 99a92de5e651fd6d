// Opening and paginating a large text file, and rendering one of its pages
// as the application (1 pixel a point) and the conversion engine (300 dpi) do.

#include "textlayer/Document.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Corvanta::TDL;

// The initializer of the static runs on the first call only, so the file is written once per
// process and later calls just return its path.
const std::string& SampleFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "tdl-bench.txt").string();
        FILE* f = std::fopen(file.c_str(), "wb");
        std::string line;
        // A UTF-8 byte order mark opens the file. Each line then ends with a two-byte and a
        // three-byte character, so decoding meets more than ASCII.
        std::fputs("\xEF\xBB\xBF", f);
        for (int i = 0; i < 20000; ++i) {
            line =
                "Line " + std::to_string(i) + "\tThe quick brown fox jumps over the lazy dog. \xC3\xA9\xE4\xB8\xAD\r\n";
            std::fputs(line.c_str(), f);
        }
        std::fclose(f);
        return file;
    }();
    return path;
}

std::unique_ptr<Document> OpenSample()
{
    // Widening byte by byte keeps the path intact only while it is pure ASCII.
    const std::string& file = SampleFile();
    return std::make_unique<Document>(std::wstring(file.begin(), file.end()), "Courier New", 4, 612, 792, true, true,
                                      36, 36, 36, 36, 0, 10);
}

void BM_OpenDocument(benchmark::State& state)
{
    for (auto _ : state) {
        auto doc = OpenSample();
        benchmark::DoNotOptimize(doc->GetPageCount());
    }
    // Iterations times file size makes the report a throughput in bytes of source text.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(SampleFile())));
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

void BM_RenderPage(benchmark::State& state)
{
    auto doc = OpenSample();
    const Page::Ptr page = doc->GetPage(2);
    const double scale = double(state.range(0)) / 72.0;
    // Adding 0.999 before truncation rounds a partial pixel up: 612 points at 300 dpi give exactly
    // 2550, while 2550.2 would become 2551.
    const uint32 width = uint32(page->GetWidth() * scale + 0.999), height = uint32(page->GetHeight() * scale + 0.999);
    // Three bytes a pixel, rows unpadded. The buffer is allocated once and reused, so allocation
    // stays out of the timing.
    std::vector<uint8> pixels(std::size_t(width) * 3 * height);
    for (auto _ : state) {
        page->Render(PixArray(pixels.data(), width, height, ColorModelRGB, {}, PixArray::BitsPerComponent8,
                              PixArray::ColorComponentOrderDefault, 0),
                     0, page->GetWidth(), 0, page->GetHeight(), 0, page->GetWidth(), 0, page->GetHeight(), 0,
                     BoxAdjustmentOutward, nullptr, 1000, RenderingOptions(2.0));
        // Makes the compiler treat the pixel writes as observed, since nothing here reads them.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderPage)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
