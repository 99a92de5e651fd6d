// Function evaluation per function type: evaluations per second in batches
// of 1024 (as the colour ramps of shadings ask) and one at a time (as the
// per-pixel spans of function-based shadings ask).

#include "DOD/ADP/Function.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/DAL/Functions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

// The table is 256 samples of three bytes, 768 in all, so Size, BitsPerSample, Range and the data
// length must change together. Encode maps 0..1 to sample indices 0 to 255: an input of 0.5 lands
// at 127.5, between two samples.
ADP::FunctionPtr Sampled()
{
    auto* f = new ADP::Function(ADP::Function::FUNCTION_SAMPLED);
    f->Domain = {0, 1};
    f->Range = {0, 1, 0, 1, 0, 1};
    f->Size = {256};
    f->BitsPerSample = 8;
    f->Encode = {0, 255};
    f->Decode = f->Range;
    // The cast keeps the low byte, so the ramp wraps: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 256 * 3; ++i)
        f->data += static_cast<char>(i * 7);
    return ADP::FunctionPtr(f);
}

// Each of the four outputs is C0 + x^N * (C1 - C0); with the fractional exponent, x = 0.5 gives
// about 0.218, 0.109, 0.054 and 0.022.
ADP::FunctionPtr Exponential()
{
    auto* f = new ADP::Function(ADP::Function::FUNCTION_EXPONENTIAL);
    f->Domain = {0, 1};
    f->C0 = {0, 0, 0, 0};
    f->C1 = {1, 0.5, 0.25, 0.1};
    f->N = 2.2;
    return ADP::FunctionPtr(f);
}

ADP::FunctionPtr Stitching()
{
    auto* f = new ADP::Function(ADP::Function::FUNCTION_STITCHING);
    f->Domain = {0, 1};
    for (int i = 0; i < 4; ++i) {
        auto* g = new ADP::Function(ADP::Function::FUNCTION_EXPONENTIAL);
        g->Domain = {0, 1};
        g->C0 = {0, 0, 0};
        g->C1 = {1, 1.0 / (i + 1), 0.5};
        g->N = 1;
        f->stitching.Functions.push_back(ADP::FunctionPtr(g));
    }
    // The bounds cut the domain into quarters, one per subfunction, and every second Encode pair
    // runs backwards. An input of 0.3 lies a fifth into the second quarter, is encoded to 0.8 and
    // gives 0.8, 0.4, 0.4.
    f->stitching.Bounds = {0.25, 0.5, 0.75};
    f->stitching.Encode = {0, 1, 1, 0, 0, 1, 1, 0};
    return ADP::FunctionPtr(f);
}

// A tint transform of the kind applications write for spot colours.
ADP::FunctionPtr Calculator()
{
    auto* f = new ADP::Function(ADP::Function::FUNCTION_POSTSCRIPT);
    f->Domain = {0, 1};
    f->Range = {0, 1, 0, 1, 0, 1, 0, 1};
    // Inputs above 0.5 are mirrored, then multiplied by four weights, one per Range pair: 0.8
    // becomes 0.2 and gives 0.03, 0.17, 0 and 0.01.
    f->data = "{ dup 0.5 gt { 1 exch sub } if dup 0.15 mul exch dup 0.85 mul exch dup 0 mul exch 0.05 mul }";
    return ADP::FunctionPtr(f);
}

// The object layer, started for one benchmark (the calculator reads its
// numbers in the layer's locale).
struct Layer {
    Layer()
    {
        if (ADP::Initialize(DOD::Util::U8String()).Failed()) {
            std::fprintf(stderr, "cannot start the object layer\n");
            std::abort();
        }
    }
    ~Layer() { ADP::UnInitialize(); }
};

ADP::FunctionPtr Make(int type)
{
    switch (type) {
    case 0:
        return Sampled();
    case 2:
        return Exponential();
    case 3:
        return Stitching();
    default:
        return Calculator();
    }
}

void BM_FunctionBatch(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the function and the evaluator.
    const Layer layer;
    const ADP::FunctionPtr f = Make(static_cast<int>(state.range(0)));
    const DAL::Functions functions;
    std::vector<double> inputs(1024);
    for (std::size_t i = 0; i < inputs.size(); ++i)
        inputs[i] = i / 1023.0;
    // Room for four outputs per input, the widest functions here; the sampled and stitching ones
    // have three.
    std::vector<double> outputs(1024 * 4);
    for (auto _ : state) {
        functions.Execute(f, inputs.data(), inputs.size(), outputs.data(), outputs.size());
        benchmark::DoNotOptimize(outputs.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_FunctionBatch)->Arg(0)->Arg(2)->Arg(3)->Arg(4);

void BM_FunctionSingle(benchmark::State& state)
{
    const Layer layer;
    const ADP::FunctionPtr f = Make(static_cast<int>(state.range(0)));
    const DAL::Functions functions;
    double outputs[4];
    double x = 0;
    for (auto _ : state) {
        functions.Execute(f, &x, 1, outputs, 4);
        benchmark::DoNotOptimize(outputs);
        // The step is exact in binary, so x reaches exactly 1 before it restarts at 0 and stays
        // inside the domain.
        x = x >= 1 ? 0 : x + 1.0 / 1024;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FunctionSingle)->Arg(0)->Arg(2)->Arg(3)->Arg(4);

} // namespace
