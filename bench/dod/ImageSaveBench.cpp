// An image XObject of 50 megapixels (RGB, 8 bits, stored as JPEG) whose
// dictionary alone changes: loaded through the typed image class, given
// "Interpolate", and saved incrementally. The save copies the stored bytes:
// nothing is decoded or encoded on the save path, so the save costs about as
// much as writing the stored data. The whole step (load with its decode,
// change, save) is measured too, for comparison.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/COS/Filter/Filter.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

constexpr std::uint32_t kWidth = 8660;
constexpr std::uint32_t kHeight = 5774; // 50 megapixels

struct ImageFile {
    std::string bytes;
    std::size_t storedSize = 0;
};

// A file whose page shows one JPEG image, object 4.
const ImageFile& File()
{
    static const ImageFile file = [] {
        if (ADP::Initialize("").Failed())
            throw std::runtime_error("the typed layer does not start");
        std::string samples(std::size_t(kWidth) * kHeight * 3, '\0');
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                char* p = &samples[(std::size_t(y) * kWidth + x) * 3];
                p[0] = static_cast<char>(x * 255 / kWidth);
                p[1] = static_cast<char>(y * 255 / kHeight);
                p[2] = static_cast<char>((x ^ y) & 0xFF);
            }
        COS::ObjectPtr parms;
        COS::Filter::DCTEncode(samples, parms, kWidth, kHeight, 8, "DeviceRGB", 85);
        ImageFile f;
        f.storedSize = samples.size();
        std::string& out = f.bytes;
        out = "%PDF-1.7\n";
        long long offsets[5];
        const auto add = [&](int n, const std::string& body) {
            offsets[n] = static_cast<long long>(out.size());
            out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
        };
        add(1, "<< /Type /Catalog /Pages 2 0 R >>");
        add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 866 577] /Resources << /XObject << /Im 4 0 R >> >> >>");
        add(4, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(kWidth) + " /Height " +
                   std::to_string(kHeight) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
                   std::to_string(samples.size()) + " >>\nstream\n" + samples + "\nendstream");
        const long long xref = static_cast<long long>(out.size());
        out += "xref\n0 5\n0000000000 65535 f \n";
        char line[32];
        for (int n = 1; n <= 4; ++n) {
            std::snprintf(line, sizeof line, "%010lld 00000 n \n", offsets[n]);
            out += line;
        }
        out += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return f;
    }();
    return file;
}

struct Opened {
    std::string bytes;
    std::unique_ptr<ADP::Document> doc;
    ADP::Stream_XObject_ImagePtr image;

    Opened() : bytes(File().bytes)
    {
        auto stream = std::make_shared<IO::StringBuffer>(bytes);
        doc = std::make_unique<ADP::Document>(ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options()), stream,
                                              nullptr, nullptr, 0);
        image = ADP::Stream_XObject_Image::Create(*doc, std::make_shared<COS::Object>(4, 0), true);
        image.MarkModified();
        image->interpolate = true;
    }
};

void CheckCopied(benchmark::State& state, const Opened& opened)
{
    const std::size_t appended = opened.bytes.size() - File().bytes.size();
    if (appended < File().storedSize || appended > File().storedSize + 4096)
        state.SkipWithError("the save did not write the stored image data");
}

// The save alone: the image is loaded (and decoded) before timing starts.
void BM_SaveImageWhoseDictionaryChanged(benchmark::State& state)
{
    File();
    for (auto _ : state) {
        state.PauseTiming();
        auto opened = std::make_unique<Opened>();
        state.ResumeTiming();
        opened->doc->Save();
        state.PauseTiming();
        CheckCopied(state, *opened);
        opened.reset();
        state.ResumeTiming();
    }
    state.counters["megapixels"] = double(kWidth) * kHeight / 1e6;
    state.counters["stored MB"] = double(File().storedSize) / 1e6;
}
BENCHMARK(BM_SaveImageWhoseDictionaryChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

// Load, change and save together.
void BM_LoadChangeAndSaveImage(benchmark::State& state)
{
    File();
    for (auto _ : state) {
        auto opened = std::make_unique<Opened>();
        opened->doc->Save();
        state.PauseTiming();
        CheckCopied(state, *opened);
        opened.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadChangeAndSaveImage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
