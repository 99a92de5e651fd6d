// Loading and saving a large page content stream: text runs, paths, marked
// content and inline images, as a text-heavy page of a real document holds.

#include "DOD/COS/Content/Operators.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Locale.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace Corvanta::DOD;
using Corvanta::DOD::COS::Content::Operators;

namespace {

// About `lines` text lines with a path and, every 50 lines, an inline image.
std::string MakeContent(int lines)
{
    std::string c;
    // For the line counts used here, 160 bytes a line is more than the text, path and image parts
    // average, so the string does not need to regrow.
    c.reserve(static_cast<std::size_t>(lines) * 160);
    c += "q 1 0 0 1 0 0 cm BT\n";
    for (int i = 0; i < lines; ++i) {
        // Runs from 800.25 down to 101.25 and then starts again: i = 699 gives 101.25, i = 700
        // gives 800.25.
        const std::string y = std::to_string(800 - (i % 700)) + ".25";
        c += "/F" + std::to_string(i % 4) + " 9.5 Tf 1 0 0 1 72 " + y + " Tm ";
        c += "[(Line ) -250 (number) 120.5 <00410042> (\\(" + std::to_string(i) + "\\))] TJ\n";
        // A path may not be built inside a text object, so ET closes it first and BT opens a new
        // one for the text of the next line.
        if (i % 10 == 0)
            c += "ET 0.5 w 72 " + y + " m 540 " + y + " l S /P <</MCID " + std::to_string(i) + ">> BDC EMC BT\n";
        if (i % 50 == 0) {
            c += "ET q 16 0 0 16 20 " + y + " cm BI /W 16 /H 16 /BPC 8 /CS /G ID ";
            // Samples of the known length; no "E", so no "EI" inside.
            for (int k = 0; k < 256; ++k) {
                // 37 is odd, so k * 37 takes each of the 128 seven-bit values twice over 256
                // samples, and 'E' would turn up in every image if it were not replaced.
                const char sample = static_cast<char>((k * 37 + i) & 0x7f);
                c.push_back(sample == 'E' ? 'e' : sample);
            }
            c += "\nEI Q BT\n";
        }
    }
    c += "ET Q\n";
    return c;
}

// Holds the standard locale for one benchmark run. Declared first in both benchmarks, it is
// destroyed last, after the operator lists are gone.
class LocaleHolder {
public:
    LocaleHolder() { Util::AcquireStdLocale(); }
    ~LocaleHolder() { Util::ReleaseStdLocale(); }
};

void BM_ContentLoad(benchmark::State& state)
{
    LocaleHolder locale;
    const std::string content = MakeContent(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh list for each pass; its destruction at the end of the loop body is timed too.
        Operators list(PDF_VERSION_1_7, false);
        list.Load(std::make_shared<IO::ConstStringBuffer>(content));
        benchmark::DoNotOptimize(list.operators.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(content.size()));
}
BENCHMARK(BM_ContentLoad)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ContentSave(benchmark::State& state)
{
    LocaleHolder locale;
    const std::string content = MakeContent(static_cast<int>(state.range(0)));
    Operators list(PDF_VERSION_1_7, false);
    list.Load(std::make_shared<IO::ConstStringBuffer>(content));
    std::size_t written = 0;
    for (auto _ : state) {
        std::string out;
        list.Save(std::make_shared<IO::StringBuffer>(out));
        // The rate is based on the bytes written, which may differ in number from those loaded.
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written));
    state.counters["operators"] = static_cast<double>(list.operators.size());
}
BENCHMARK(BM_ContentSave)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
