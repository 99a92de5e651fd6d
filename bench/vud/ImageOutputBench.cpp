// Page-image output: one rendered page (A4 at 200 dpi) encoded in each format
// the conversion engine writes, in memory where the format allows it.

#include "converter/Image/ImageConverter.h"
#include "converter/Util/GIF.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Corvanta::VUD;

namespace {

// A4 is 210 by 297 mm; at 200 dpi that is 1653.5 by 2338.6 pixels, rounded up.
constexpr unsigned kWidth = 1654, kHeight = 2339;

// A page-like picture: white paper, dark text-like strokes, a colour photo.
const ImageConverter& Page(unsigned bits)
{
    // One cached picture per depth, filled on the first request and shared by the benchmarks. Any
    // depth other than 24 selects the gray one.
    static ImageConverter rgb, gray;
    ImageConverter& c = bits == 24 ? rgb : gray;
    if (!c.IsLoaded()) {
        const unsigned channels = bits / 8;
        std::vector<unsigned char> px(std::size_t(kWidth) * kHeight * channels, 255);
        for (unsigned y = 0; y < kHeight; ++y)
            for (unsigned x = 0; x < kWidth; ++x) {
                unsigned char* p = &px[(std::size_t(y) * kWidth + x) * channels];
                // Strokes fall in every third 14-row band (rows 0 to 13, 42 to 55), where 4 of 11
                // remainders are dark: in row 0, x = 0 and 2 are dark, x = 1 is white.
                const bool text = (y / 14) % 3 == 0 && (x * 7 + y * 3) % 11 < 4;
                const bool photo = x > 200 && x < 900 && y > 300 && y < 800;
                // The photo wins over strokes. Its channels have different slopes, so they differ:
                // at x = 300, y = 400 they are 220, 120 and 20.
                for (unsigned k = 0; k < channels; ++k)
                    p[k] = photo ? static_cast<unsigned char>((x * (k + 1) + y * (3 - k)) & 0xFF) : (text ? 20 : 255);
            }
        c.Load(px.data(), kWidth, kHeight, static_cast<char>(bits), kWidth * channels, false, 0, false);
    }
    return c;
}

std::wstring Scratch(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("vudbench_") + name)).wstring();
}

void BM_PNG(benchmark::State& state)
{
    ImageConverter page;
    // Copied before the loop, so neither building the picture nor copying it is timed.
    page.Copy(Page(static_cast<unsigned>(state.range(0))));
    for (auto _ : state) {
        unsigned char* out = nullptr;
        std::size_t size = 0;
        page.EncodePNG(&out, size);
        // The encoder hands over a new array on each pass, which the caller must release with
        // delete[].
        delete[] out;
    }
}
BENCHMARK(BM_PNG)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_JPEG(benchmark::State& state)
{
    ImageConverter page;
    page.Copy(Page(24));
    for (auto _ : state) {
        BufferPtr out;
        page.EncodeJPEG(out, 90);
        benchmark::DoNotOptimize(out.Size());
    }
}
BENCHMARK(BM_JPEG)->Unit(benchmark::kMillisecond);

void BM_GIF(benchmark::State& state)
{
    const ImageConverter& page = Page(static_cast<unsigned>(state.range(0)));
    const std::wstring path = Scratch("page.gif");
    for (auto _ : state) {
        // Each save starts with no file at the path; remove just returns false when there is none.
        // This deletion is part of the measured time.
        std::filesystem::remove(std::filesystem::path(path));
        page.SaveGIF(path);
    }
    std::filesystem::remove(std::filesystem::path(path));
}
BENCHMARK(BM_GIF)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_TIFF(benchmark::State& state)
{
    const ImageConverter& page = Page(static_cast<unsigned>(state.range(0)));
    const std::wstring path = Scratch("page.tif");
    for (auto _ : state)
        page.SaveTIFF(path);
    std::filesystem::remove(std::filesystem::path(path));
}
BENCHMARK(BM_TIFF)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
