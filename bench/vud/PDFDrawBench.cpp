// The PDF interpreter's page walk: a page of 20,000 operators (saved
// states, matrices, colours in several spaces, fills and clips, a small
// image drawn 200 times) through the glyph pass and through the background
// pass at 72 dpi. The goal of the background picture against pdftoppm is
// carried by bench/render-compare --background.

#include "converter/Initialize.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Page.h"

#include "DOD/DAL/Initialize.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

using namespace Corvanta;

namespace {

// Builds a one-page PDF in memory, saves it in a temporary folder and times two ways of drawing
// it. Both benchmarks take the same document from a function that starts the engine, writes the
// file and opens it on the first call, so that cost stays outside the timed loops. Each iteration
// flushes the page and draws it again. The document lives until the program ends, so an option set
// on it by one benchmark still holds in the next.
std::string BusyPage()
{
    std::string content;
    for (int i = 0; i < 1000; ++i) {
        // The remainders keep x below 560 and y below 740, so even the 30 by 30 clip ends at 589
        // by 769 at most, inside the 612 by 792 page. For i = 20, x is 740 % 560 = 180 and y is
        // 1060 % 740 = 320.
        const int x = (i * 37) % 560, y = (i * 53) % 740;
        content += "q 1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " cm ";
        content += (i % 3 == 0 ? "0.2 0.4 0.6 rg " : i % 3 == 1 ? "0.5 g " : "0.1 0.2 0.3 0.4 k ");
        content += "0 0 20 10 re f 0 0 m 20 10 l S ";
        if (i % 5 == 0)
            content += "0 0 30 30 re W n /Im Do ";
        // Q drops this round's translation, colour and clip; without it the offsets would add up
        // and each clip would be cut by the earlier ones.
        content += "Q ";
    }
    std::string pdf = "%PDF-1.4\n";
    std::map<int, std::size_t> offsets;
    auto object = [&](int n, const std::string& body) {
        // Taken before the object is appended, since the xref table must give the position of its
        // first byte.
        offsets[n] = pdf.size();
        pdf += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
              "/Resources << /XObject << /Im 5 0 R >> >> >>");
    object(4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    object(5, "<< /Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray /BitsPerComponent 8 "
              "/Length 256 >>\nstream\n" +
                  std::string(256, '\x80') + "\nendstream");
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (int n = 1; n <= 5; ++n) {
        char line[32];
        // An xref entry has a fixed length of 20 bytes, hence the space before the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n]);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The engine and the document, made once.
VUD::PDF::Document& Busy()
{
    static std::unique_ptr<VUD::PDF::Document> document = [] {
        char folder[] = "/tmp/vud-draw-bench-XXXXXX";
        if (!mkdtemp(folder) ||
            DOD::DAL::Initialize({CORVANTA_DATA_DIR}, folder, nullptr, DOD::DAL::CS_GRAY_GAMMA_2_2, DOD::DAL::CS_SRGB,
                                 DOD::DAL::CS_ISO_COATED_V2, true)
                .Failed() ||
            VUD::Initialize({}, std::wstring(folder, folder + std::char_traits<char>::length(folder)), nullptr)
                .Failed()) {
            std::fprintf(stderr, "cannot start the engine\n");
            std::abort();
        }
        const std::string path = std::string(folder) + "/busy.pdf";
        // The unnamed stream is destroyed at the semicolon, so the file is flushed and closed
        // before the document opens it.
        std::ofstream(path, std::ios::binary) << BusyPage();
        return std::make_unique<VUD::PDF::Document>(VUD::Options(), std::wstring(path.begin(), path.end()), false,
                                                    nullptr, std::string());
    }();
    return *document;
}

void BM_GlyphPass(benchmark::State& state)
{
    VUD::PDF::Document& doc = Busy();
    auto& draw = dynamic_cast<VUD::PDF::Draw&>(*doc.Drawer);
    for (auto _ : state) {
        // Pages counts from 0 and DrawThePage from 1: both mean the same page.
        doc.Pages[0]->Flush(true, true);
        draw.DrawThePage(1, VUD::Draw::TokensWithGaps, false, true, false, VUD::Options::FormConversionNothing,
                         nullptr);
        benchmark::DoNotOptimize(draw.iZOrder);
    }
}
BENCHMARK(BM_GlyphPass)->Unit(benchmark::kMillisecond);

void BM_BackgroundPass(benchmark::State& state)
{
    VUD::PDF::Document& doc = Busy();
    doc.ConvOptions.SetBackgroundImageSPI(72);
    auto& draw = dynamic_cast<VUD::PDF::Draw&>(*doc.Drawer);
    for (auto _ : state) {
        doc.Pages[0]->Flush(true, true);
        VUD::ImageConverter::Ptr picture = draw.GetBackgroundImage(doc.Pages[0], false, true, 0, 0, 0, 0, nullptr);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_BackgroundPass)->Unit(benchmark::kMillisecond);

} // namespace
