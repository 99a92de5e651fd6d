// Font objects: how many fonts the document's cache builds per second
// (installed-font matching, the program read and opened, the code table or
// the CMaps set up) for a Type 1 standard font, an embedded TrueType font and
// a composite font; and GetWidth and GetGID over a composite font whose /W
// holds 100,000 ranges (the CJK case), through the font's range index.

#include "DOD/ADP/Document.h"
#include "DOD/DAL/Helpers/Fonts.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Path.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A PDF file of the given objects (numbered from 1; object 1 the catalog).
std::string MakeFile(const std::vector<std::string>& objects)
{
    std::string file = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The position in the vector fixes the number: objects[0] is object 1, at offset 9 behind
        // the header.
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        // Pads to the ten digits of a 20-byte entry, 9 becoming 0000000009. An offset may not have
        // more than ten digits, or the unsigned subtraction wraps.
        file += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return file;
}

std::string StreamObject(const std::string& data)
{
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// /W of `entries` ranges of two CIDs each, every second one a run.
std::string Widths(unsigned entries)
{
    std::string w = "[";
    // Entry i covers the CIDs 2i and 2i + 1: i = 0 gives "0 1 1000", i = 1 gives "2 [501 250]",
    // that is 501 for CID 2 and 250 for CID 3.
    for (unsigned i = 0; i < entries; ++i) {
        if (i % 2)
            w += std::to_string(2 * i) + " [" + std::to_string(500 + i % 500) + " 250] ";
        else
            w += std::to_string(2 * i) + " " + std::to_string(2 * i + 1) + " 1000 ";
    }
    return w + "]";
}

// Runs the document access layer around one generated document. file is declared before doc, so it
// is filled before the document is opened on it and outlives it.
struct Layer {
    std::string file;
    std::unique_ptr<ADP::Document> doc;

    explicit Layer(const std::vector<std::string>& objects) : file(MakeFile(objects))
    {
        if (DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                            DAL::CS_ISO_COATED_V2, true)
                .Failed())
            throw std::runtime_error("the document access layer does not start");
        doc.reset(new ADP::Document(std::make_shared<IO::StringBuffer>(file), nullptr, nullptr, 0));
    }
    ~Layer()
    {
        // Released by hand, since members are destroyed only after this body and the document
        // would otherwise outlast the layer.
        doc.reset();
        DAL::UnInitialize();
    }
    ADP::Dictionary_FontPtr Font(int n)
    {
        return ADP::Dictionary_FontPtr(doc->GetObjectPtr(static_cast<COS::ObjectNumber>(n), 0));
    }
};

// The references inside the strings rely on the order: 3 is the font program, 4 its descriptor, 5
// to 8 the fonts, with 7 the descendant of 8. A new object belongs at the end, or the numbers here
// and in the benchmarks have to change.
std::vector<std::string> Objects(unsigned widths)
{
    std::string program;
    int err = 0;
    if (Util::ReadWholeFile(kDejaVu, 0, program, err) != Util::ReadStatus::Ok)
        throw std::runtime_error("DejaVu Sans is not installed");
    return {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
        StreamObject(program),
        "<< /Type /FontDescriptor /Flags 32 /FontFile2 3 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FontDescriptor 4 0 R /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 4 0 R /W " +
            Widths(widths) + " >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H /DescendantFonts [7 0 R] >>",
    };
}

void BM_FontsBuilt(benchmark::State& state)
{
    Layer layer(Objects(100));
    for (auto _ : state) {
        // A new cache object for each pass, so no font is taken from the one of the pass before;
        // destroying it is timed as well.
        DAL::Helpers::Fonts fonts;
        for (int n : {5, 6, 8})
            benchmark::DoNotOptimize(fonts.CacheFont(layer.Font(n)));
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_FontsBuilt)->Unit(benchmark::kMillisecond);

void BM_CJKFontWidthAndGID(benchmark::State& state)
{
    Layer layer(Objects(100000));
    DAL::Helpers::Fonts fonts;
    // Built once outside the loop, so only the lookups are timed. The cache and the font are
    // declared after the layer and so are destroyed before it shuts down.
    const DAL::Helpers::BasicFont::Ptr font = fonts.CacheFont(layer.Font(8));
    std::vector<std::string> codes;
    // Identity-H makes each two-byte code its own CID: 258 becomes the bytes 01 02. Steps of 3
    // give 21,846 codes that meet both ranges and runs. As the CIDs end at 65,535, the lookups
    // land in the first 32,768 of the 100,000 entries.
    for (unsigned cid = 0; cid < 0x10000; cid += 3)
        codes.push_back(std::string{static_cast<char>(cid >> 8 & 0xFF), static_cast<char>(cid & 0xFF)});
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& code : codes)
            sum += font->GetWidth(code) + font->GetGID(code);
        benchmark::DoNotOptimize(sum);
    }
    // One item is a GetWidth and a GetGID together.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()));
}
BENCHMARK(BM_CJKFontWidthAndGID)->Unit(benchmark::kMillisecond);

} // namespace
