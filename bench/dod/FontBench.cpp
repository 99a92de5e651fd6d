// Typed fonts: loading and saving a CIDFont whose /W holds 100,000 entries
// in shuffled order (single-CID runs and ranges mixed). Loading sorts the
// entries once; saving groups them in one pass.

#include "DOD/ADP/Dictionary_CID_Font.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

// A file with a catalog and an empty page tree: the document the font is
// read in.
const char kFile[] = "%PDF-1.7\n"
                     "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                     "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
                     "xref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \n"
                     "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n110\n%%EOF\n";

// A CIDFont whose /W has `entries` entries, the CIDs 0 to 2 * entries - 1
// in pairs, in an order shuffled by a fixed permutation; every second entry
// is a run "c [w]", the others ranges "c c+1 w".
COS::ObjectPtr MakeFont(unsigned entries)
{
    auto w = std::make_shared<COS::Object>();
    w->MakeArray();
    for (unsigned i = 0; i < entries; ++i) {
        const unsigned pair = static_cast<unsigned>((static_cast<unsigned long long>(i) * 7919u) % entries);
        const auto number = [](long long v) { return std::make_shared<COS::Object>(v); };
        w->array.PushBack(number(2 * pair));
        if (i % 2) {
            auto run = std::make_shared<COS::Object>();
            run->MakeArray();
            run->array.PushBack(number(500 + pair % 500));
            run->array.PushBack(number(250));
            w->array.PushBack(run);
        } else {
            w->array.PushBack(number(2 * pair + 1));
            w->array.PushBack(number(1000));
        }
    }
    auto font = std::make_shared<COS::Object>();
    font->MakeDictionary();
    font->dictionary.Set("Type", std::make_shared<COS::Object>(std::string("Font"), true));
    font->dictionary.Set("Subtype", std::make_shared<COS::Object>(std::string("CIDFontType2"), true));
    font->dictionary.Set("BaseFont", std::make_shared<COS::Object>(std::string("Bench"), true));
    font->dictionary.Set("W", w);
    return font;
}

struct Layer {
    std::string file = kFile;
    std::unique_ptr<ADP::Document> doc;

    Layer()
    {
        if (ADP::Initialize("").Failed())
            throw std::runtime_error("the typed layer does not start");
        doc.reset(new ADP::Document(std::make_shared<IO::StringBuffer>(file), nullptr, nullptr, 0));
    }
    ~Layer()
    {
        doc.reset();
        ADP::UnInitialize();
    }
};

void BM_CIDFontWidthsLoad(benchmark::State& state)
{
    Layer layer;
    const COS::ObjectPtr font = MakeFont(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        ADP::Dictionary_CID_Font loaded(*layer.doc, font);
        benchmark::DoNotOptimize(loaded.w.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CIDFontWidthsLoad)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CIDFontWidthsSave(benchmark::State& state)
{
    Layer layer;
    ADP::Dictionary_CID_Font loaded(*layer.doc, MakeFont(static_cast<unsigned>(state.range(0))));
    // A changed list is written from the entries.
    loaded.w.push_back(ADP::Dictionary_CID_Font::W{0xFFFFFFF0u, 0xFFFFFFF0u, 1});
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded.SaveSerialize());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CIDFontWidthsSave)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
