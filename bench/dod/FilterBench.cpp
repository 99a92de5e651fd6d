// Decode throughput of the stream filters on an image-like 1024 x 768 RGB
// picture, beside the raw libraries: Flate with and without the PNG
// predictor against zlib's uncompress, LZW, and DCT against plain libjpeg.

#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

const int kWidth = 1024;
const int kHeight = 768;

// One picture, 1024 * 768 * 3 = 2,359,296 bytes, in each encoding the benchmarks decode.
// Everything is built once in the constructor and only read afterwards.
struct Fixture {
    std::string raw;      // RGB samples
    std::string flate;    // zlib of the samples
    std::string flatePNG; // zlib of the samples with PNG Up/Paeth rows
    std::string lzw;      // LZW of the samples
    std::string jpeg;     // JPEG at quality 85
    ObjectPtr pngParams;
    ObjectPtr image;

    Fixture()
    {
        Initialize("", 0);
        // Adds up slow ramps, a checkerboard of 64-pixel squares and a small ripple, wrapped to a
        // byte: x = 64, y = 0, c = 1 gives 21 + 0 + 40 + 50 + 0 = 111.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    raw +=
                        static_cast<char>((x / 3 + y / 2 + c * 40 + ((x / 64 + y / 64) % 2) * 50 + (x * y % 7)) & 0xFF);
        flate = raw;
        Filter::FlateEncode(flate);
        std::string rows;
        const std::size_t rowBytes = kWidth * 3;
        // PNG takes the row above the first one as zeros.
        std::string prior(rowBytes, '\0');
        for (int y = 0; y < kHeight; ++y) {
            std::string row = raw.substr(y * rowBytes, rowBytes);
            // The row is filtered in place, but the next row must be predicted from the unfiltered
            // samples, so they are kept aside.
            const std::string original = row;
            Filter::PNGUpEncode(reinterpret_cast<unsigned char*>(&row[0]),
                                reinterpret_cast<const unsigned char*>(prior.data()), rowBytes);
            // Filter type 2, Up, is the tag of every row, making each 3073 bytes long before
            // compression.
            rows += '\x02';
            rows += row;
            prior = original;
        }
        flatePNG = rows;
        Filter::FlateEncode(flatePNG);
        lzw = raw;
        Filter::LZWEncode(lzw);
        jpeg = raw;
        ObjectPtr none;
        Filter::DCTEncode(jpeg, none, kWidth, kHeight, 8, "DeviceRGB", 85);
        // Three colours by 1024 columns, at the default 8 bits, give the 3072-byte rows written
        // above; 12 selects the PNG predictors, where the tag of each row names its filter.
        pngParams = std::make_shared<Object>();
        pngParams->MakeDictionary();
        pngParams->dictionary.Set("Predictor", std::make_shared<Object>(12));
        pngParams->dictionary.Set("Colors", std::make_shared<Object>(3));
        pngParams->dictionary.Set("Columns", std::make_shared<Object>(kWidth));
        image = std::make_shared<Object>();
        image->MakeDictionary();
        image->dictionary.Set("Width", std::make_shared<Object>(kWidth));
        image->dictionary.Set("Height", std::make_shared<Object>(kHeight));
        image->dictionary.Set("BitsPerComponent", std::make_shared<Object>(8));
    }
};

const Fixture& Data()
{
    // Each benchmark calls this ahead of its timed loop, so the encoding stays out of the
    // measurements.
    static const Fixture f;
    return f;
}

void Done(benchmark::State& state)
{
    // Counts decoded bytes, not compressed ones, which makes the rates of the different filters
    // comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Data().raw.size()));
}

void BM_ZlibUncompress(benchmark::State& state)
{
    const Fixture& f = Data();
    std::vector<unsigned char> out(f.raw.size());
    for (auto _ : state) {
        // Capacity on entry, decoded length on return, so it is set anew for each call.
        uLongf n = static_cast<uLongf>(out.size());
        uncompress(out.data(), &n, reinterpret_cast<const Bytef*>(f.flate.data()), f.flate.size());
        benchmark::DoNotOptimize(out.data());
    }
    Done(state);
}

void BM_FlateDecode(benchmark::State& state)
{
    const Fixture& f = Data();
    for (auto _ : state) {
        // Decoding replaces its argument, so each pass needs a copy of the input, and the copy is
        // timed.
        std::string data = f.flate;
        Filter::FlateDecode(data);
        benchmark::DoNotOptimize(data.data());
    }
    Done(state);
}

void BM_FlateDecodePNGPredictor(benchmark::State& state)
{
    const Fixture& f = Data();
    for (auto _ : state) {
        std::string data = f.flatePNG;
        // The order matters: the predictor works on the inflated rows and drops their tag bytes,
        // bringing 2,360,064 bytes back to 2,359,296.
        Filter::FlateDecode(data);
        Filter::PredictorDecode(data, f.pngParams, nullptr);
        benchmark::DoNotOptimize(data.data());
    }
    Done(state);
}

void BM_LZWDecode(benchmark::State& state)
{
    const Fixture& f = Data();
    for (auto _ : state) {
        std::string data = f.lzw;
        Filter::LZWDecode(data, nullptr, nullptr);
        benchmark::DoNotOptimize(data.data());
    }
    Done(state);
}

void BM_LibjpegDecode(benchmark::State& state)
{
    const Fixture& f = Data();
    std::vector<unsigned char> out(f.raw.size());
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        // The error manager must be in place before jpeg_create_decompress, which may already
        // report through it.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(f.jpeg.data()), f.jpeg.size());
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            // output_scanline advances with each row read, so the target moves on by 3072 bytes;
            // this stride relies on three output components.
            JSAMPROW row = out.data() + static_cast<std::size_t>(cinfo.output_scanline) * kWidth * 3;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(out.data());
    }
    Done(state);
}

void BM_DCTDecode(benchmark::State& state)
{
    const Fixture& f = Data();
    for (auto _ : state) {
        // The copy of the input is part of the time here, whereas BM_LibjpegDecode reads the
        // fixture's bytes directly.
        std::string data = f.jpeg;
        Filter::DCTDecode(data, *f.image, nullptr, nullptr);
        benchmark::DoNotOptimize(data.data());
    }
    Done(state);
}

} // namespace

BENCHMARK(BM_ZlibUncompress);
BENCHMARK(BM_FlateDecode);
BENCHMARK(BM_FlateDecodePNGPredictor);
BENCHMARK(BM_LZWDecode);
BENCHMARK(BM_LibjpegDecode);
BENCHMARK(BM_DCTDecode);
