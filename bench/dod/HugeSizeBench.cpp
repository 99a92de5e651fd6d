// Elapsed time and peak memory of reading the tiny files that declare huge
// sizes (tests/dod/HugeSizeFiles.h), one benchmark per file, with the
// hostile files of the shared fixtures folder when it is beside the
// sources. Each should take well under a second; the "peak_MB" counter is
// the rise of the process's peak resident memory while the file is read
// (0 where the kernel cannot reset the peak).

#include "DOD/COS/ObjectLayer.h"

#include "tests/dod/HugeSizeFiles.h"
#include "tests/dod/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace CorvantaTest;

namespace {

std::string FixtureFolder()
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../../../shared/fixtures/hostile";
}

void RunCase(benchmark::State& state, const HugeSizeCase& c)
{
    // Started on first use: the object layer's own statics are not all
    // made yet while benchmarks register.
    static const bool started = !Corvanta::DOD::COS::Initialize("", 0).Failed();
    if (!started) {
        state.SkipWithError("object layer start-up failed");
        return;
    }
    long long peak = 0;
    HugeSizeOutcome outcome;
    for (auto _ : state) {
        const long long growth = PeakGrowth([&] { outcome = HugeSize::Run(c); });
        peak = std::max(peak, growth);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["failed"] = outcome.failed ? 1 : 0;
    state.counters["decoded_MB"] = static_cast<double>(outcome.decoded) / (1 << 20);
}

// zlib data of `n` zero bytes, made without holding them.
std::string ZlibOfZeros(std::size_t n)
{
    z_stream z{};
    deflateInit(&z, 9);
    const std::string zeros(std::size_t(1) << 20, '\0');
    std::string out;
    char chunk[1 << 16];
    for (std::size_t done = 0;;) {
        const std::size_t take = std::min(zeros.size(), n - done);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(take);
        done += take;
        const int flush = done == n ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef*>(chunk);
            z.avail_out = sizeof chunk;
            rc = deflate(&z, flush);
            out.append(chunk, sizeof chunk - z.avail_out);
        } while (z.avail_out == 0);
        if (rc == Z_STREAM_END)
            break;
    }
    deflateEnd(&z);
    return out;
}

// The default 1 GiB output limit against a bomb of 1.5 GiB: the scratch
// buffer stops at the limit, so the peak stays near 1 GiB.
HugeSizeCase DefaultLimitBomb()
{
    HugeSize::File f = HugeSize::WithCatalog();
    f.Stream(4, "/Filter /FlateDecode", ZlibOfZeros(std::size_t(3) << 29));
    HugeSizeCase c;
    c.name = "Flate bomb: 1.5 GiB of zeros, default output limit";
    c.file = f.Finish();
    c.object = 4;
    c.mustFail = true;
    return c;
}

const bool registered = [] {
    static std::vector<HugeSizeCase> cases = HugeSize::Cases();
    for (HugeSizeCase& c : HugeSize::FixtureCases(FixtureFolder()))
        cases.push_back(std::move(c));
    cases.push_back(DefaultLimitBomb());
    for (const HugeSizeCase& c : cases)
        benchmark::RegisterBenchmark(("HugeSize/" + c.name).c_str(), RunCase, c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace
