// Speed of the typed operator list on a page of a million operators: load
// (parse, build the typed operators, track the CTM) and save, in operators
// per second, beside the raw operator list's load for comparison.

#include "DOD/Util/Error.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/COS/Content/Operators.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Locale.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Corvanta::DOD;

namespace {

struct Locale {
    Locale() { Util::AcquireStdLocale(); }
    ~Locale() { Util::ReleaseStdLocale(); }
};

constexpr std::size_t kOperators = 1000000;

// A page mixing text, paths, colours, nested transformations, marked
// content and a small inline image, as producers write them; about a
// million operators.
const std::string& Page(std::size_t& count)
{
    static std::size_t operators = 0;
    static const std::string page = [] {
        // 50 operators per block.
        const std::string block =
            "q 0.5 0 0 0.5 36 36 cm /Span << /MCID 7 >> BDC BT /F1 9.5 Tf 1 0 0 1 72 720 Tm "
            "0 -11.4 Td [(Line of) -250 (text) 18 (, kerned)] TJ (more text) Tj 0.2 Tc 1.5 Tw (next) ' "
            "ET EMC 0.1 0.2 0.3 rg 1 0 0 RG 2 w 1 J 1 j [3 1] 0 d 10 10 m 20 20 l 30 40 50 60 70 80 c h S "
            "q 1 0 0 1 5 5 cm 0 0 100 50 re f* W n /GS0 gs 0.5 g 0 0 0 1 k /Cs0 cs 0.3 sc Q "
            "/Im0 Do /P1 scn 12 TL T* 100 Tz 0 Tr 0 Ts 1 0 0 1 0 0 cm "
            "BI /W 2 /H 2 /BPC 8 /CS /G ID \x01\x02\x03\x04\nEI 1 1 m 2 2 l 0.5 G Q\n";
        std::string s;
        std::size_t blocks = kOperators / 50;
        s.reserve(block.size() * blocks);
        for (std::size_t i = 0; i < blocks; ++i)
            s += block;
        operators = blocks * 50;
        return s;
    }();
    count = operators;
    return page;
}

void BM_TypedLoad(benchmark::State& state)
{
    Locale locale;
    std::size_t count = 0;
    const std::string& page = Page(count);
    for (auto _ : state) {
        ADP::Content::Operators list(PDF_VERSION_1_7, COS::Compression(), false);
        list.Load(std::make_shared<IO::ConstStringBuffer>(page));
        benchmark::DoNotOptimize(list.GetOperators().size());
    }
    state.counters["operators/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TypedLoad)->Unit(benchmark::kMillisecond);

void BM_TypedSave(benchmark::State& state)
{
    Locale locale;
    std::size_t count = 0;
    const std::string& page = Page(count);
    ADP::Content::Operators list(PDF_VERSION_1_7, COS::Compression(), false);
    list.Load(std::make_shared<IO::ConstStringBuffer>(page));
    for (auto _ : state) {
        std::string out;
        list.Save(std::make_shared<IO::StringBuffer>(out));
        benchmark::DoNotOptimize(out.size());
    }
    state.counters["operators/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TypedSave)->Unit(benchmark::kMillisecond);

// The raw list alone: what building typed operators adds on top of parsing.
void BM_RawLoadForComparison(benchmark::State& state)
{
    Locale locale;
    std::size_t count = 0;
    const std::string& page = Page(count);
    for (auto _ : state) {
        COS::Content::Operators list(PDF_VERSION_1_7, false);
        list.Load(std::make_shared<IO::ConstStringBuffer>(page));
        benchmark::DoNotOptimize(list.operators.size());
    }
    state.counters["operators/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RawLoadForComparison)->Unit(benchmark::kMillisecond);

} // namespace
