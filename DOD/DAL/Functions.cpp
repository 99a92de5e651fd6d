#include "DOD/DAL/Functions.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Helpers/ReadBits.h"
#include "DOD/DAL/PSCalculator.h"
#include "DOD/Util/Error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// Stitching functions nest no deeper than this (the typed layer refuses
// cycles; this keeps any object graph from recursing without bound).
constexpr int kMaxDepth = 32;
// Sampled functions of more inputs read 2^m samples per output; no real
// function has more than a handful.
constexpr std::size_t kMaxSampledInputs = 32;

using Program = std::vector<PSOperator>;

[[noreturn]] void Fail(ErrorCode code, std::int64_t extra = 0)
{
    throw Error(code, CORVANTA_HERE, extra);
}

// x clipped to [low, high]; NaN counts as low.
double ClipInput(double x, double low, double high)
{
    if (std::isnan(x))
        return low;
    return std::min(high, std::max(low, x));
}

double ClipOutput(double y, const std::vector<double>& range, std::size_t j)
{
    if (range.size() < 2 * j + 2)
        return y;
    return std::min(range[2 * j + 1], std::max(range[2 * j], y));
}

// Half the Domain: the tuple width of every type; a function without a
// Domain pair cannot be evaluated.
std::size_t DomainInputs(const ADP::Function& f)
{
    if (f.Domain.size() < 2)
        Fail(ERR_PDF_STRUCTURE);
    return f.Domain.size() / 2;
}

const ADP::Function& Deref(const ADP::FunctionPtr& function)
{
    if (function.IsEmpty())
        Fail(ERR_WRONG_PARAM);
    return *function.operator->();
}

std::size_t OutputsOf(const ADP::Function& f, int depth)
{
    switch (f.type) {
    case ADP::Function::FUNCTION_SAMPLED:
    case ADP::Function::FUNCTION_POSTSCRIPT:
        return f.Range.size() / 2;
    case ADP::Function::FUNCTION_EXPONENTIAL:
        if (!f.C0.empty())
            return f.C0.size();
        if (!f.C1.empty())
            return f.C1.size();
        return f.Range.empty() ? 1 : f.Range.size() / 2;
    case ADP::Function::FUNCTION_STITCHING: {
        if (depth >= kMaxDepth)
            Fail(ERR_PDF_STRUCTURE);
        if (f.stitching.Functions.empty())
            Fail(ERR_PDF_STRUCTURE);
        const ADP::FunctionPtr& first = f.stitching.Functions.front();
        ADP::Memory::AutoLockPtr pin(first);
        return OutputsOf(Deref(first), depth + 1);
    }
    default:
        Fail(ERR_INCONSISTENCY, static_cast<std::int64_t>(f.type));
    }
}

// A type 2 or 3 function takes one input, and its Range, when given, one
// pair per output.
void CheckSingleInput(const ADP::Function& f, std::size_t m, std::size_t n)
{
    if (m != 1)
        Fail(ERR_WRONG_PARAM);
    if (!f.Range.empty() && f.Range.size() / 2 != n)
        Fail(ERR_PDF_STRUCTURE, static_cast<std::int64_t>(f.Range.size()));
}

void EvaluateSampled(const ADP::Function& f, std::size_t m, std::size_t n, const double* inputs, std::size_t tuples,
                     double* outputs)
{
    const unsigned bits = f.BitsPerSample;
    if (f.Size.size() != m || m > kMaxSampledInputs || bits < 1 || bits > 32)
        Fail(ERR_PDF_STRUCTURE);
    // The table the sizes describe must lie inside the data.
    std::uint64_t strides[kMaxSampledInputs];
    std::uint64_t samples = n;
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / 64;
    for (std::size_t i = 0; i < m; ++i) {
        if (f.Size[i] < 1 || samples > limit / f.Size[i])
            Fail(ERR_PDF_STRUCTURE);
        strides[i] = samples;
        samples *= f.Size[i];
    }
    if (samples > limit || samples * bits > static_cast<std::uint64_t>(f.data.size()) * 8)
        Fail(ERR_PDF_STRUCTURE);

    const double sampleMax = static_cast<double>((std::uint64_t(1) << bits) - 1);
    const bool encodeGiven = f.Encode.size() >= 2 * m;
    const std::vector<double>& decode = f.Decode.size() >= 2 * n ? f.Decode : f.Range;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(f.data.data());

    std::uint64_t lower[kMaxSampledInputs];
    std::uint64_t upper[kMaxSampledInputs];
    double fractions[kMaxSampledInputs];
    for (std::size_t t = 0; t < tuples; ++t) {
        for (std::size_t i = 0; i < m; ++i) {
            const double d0 = f.Domain[2 * i];
            const double d1 = f.Domain[2 * i + 1];
            const double top = static_cast<double>(f.Size[i] - 1);
            const double e0 = encodeGiven ? f.Encode[2 * i] : 0.0;
            const double e1 = encodeGiven ? f.Encode[2 * i + 1] : top;
            const double x = ClipInput(inputs[t * m + i], d0, d1);
            double e = d1 == d0 ? e0 : Interpolate(x, d0, d1, e0, e1);
            // NaN (an Encode of NaN) and anything below 0 read the first
            // grid line; nothing outside the table becomes an index.
            if (!(e > 0))
                e = 0;
            else if (e > top)
                e = top;
            const double low = std::floor(e);
            lower[i] = static_cast<std::uint64_t>(low);
            upper[i] = static_cast<std::uint64_t>(std::ceil(e));
            fractions[i] = e - low;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const double value = CalculateSampledFunc(m - 1, k * bits, lower, upper, fractions, data, strides, bits, k,
                                                      sampleMax, decode.data());
            outputs[t * n + k] = ClipOutput(value, f.Range, k);
        }
    }
}

void EvaluateExponential(const ADP::Function& f, std::size_t n, const double* inputs, std::size_t tuples,
                         double* outputs)
{
    const double exponent = f.N;
    const bool whole = exponent == std::trunc(exponent);
    for (std::size_t t = 0; t < tuples; ++t) {
        const double x = ClipInput(inputs[t], f.Domain[0], f.Domain[1]);
        if ((!whole && x < 0) || (exponent < 0 && x == 0))
            Fail(ERR_WRONG_PARAM);
        const double power = std::pow(x, exponent);
        for (std::size_t j = 0; j < n; ++j) {
            const double c0 = j < f.C0.size() ? f.C0[j] : 0.0;
            const double c1 = j < f.C1.size() ? f.C1[j] : 1.0;
            outputs[t * n + j] = ClipOutput(c0 + power * (c1 - c0), f.Range, j);
        }
    }
}

// Whether a[0, n) and b hold the same values bit for bit (-0 is not 0: a
// program can tell them apart).
bool SameBits(const double* a, std::size_t n, const std::vector<double>& b)
{
    return b.size() == n && (n == 0 || std::memcmp(a, b.data(), n * sizeof(double)) == 0);
}

} // namespace

// Compiled calculator programs by function object. A slot matches only when
// the program text is the same, so an object changed or freed and another
// made at its address never reuses a stale program.
//
// Beside the programs the cache keeps, by program text, the last long run
// of input tuples a calculator function was evaluated at, with the outputs:
// a shading's colour ramp is the same 1,024 inputs each time the shading is
// painted, and a page that paints one shading under thousands of clips
// would run the program a thousand times as often as it has inputs. A
// calculator function is its program text, Domain and Range (each use of a
// form may read its function objects anew): a run answers for the same
// text, Domain, Range and inputs, bit for bit; an evaluation that fails
// keeps nothing.
struct Functions::Cache {
    struct Slot {
        const ADP::Function* function = nullptr;
        Std::String text;
        std::shared_ptr<const Program> program;
    };
    struct Run {
        bool kept = false;
        Std::String text;
        std::vector<double> domain, range, inputs, outputs;
    };
    static constexpr std::size_t kSlots = 64;
    // Runs of fewer tuples cost less to evaluate than to keep; longer runs
    // (and more outputs) are not kept, which bounds the runs' memory to
    // 48 KiB each (a ramp of 1,024 colours of four components fits).
    static constexpr std::size_t kRunFrom = 256;
    static constexpr std::size_t kRunInputs = 2048;
    static constexpr std::size_t kRunOutputs = 4096;

    std::mutex mutex;
    Slot slots[kSlots];
    Run runs[kSlots];

    static bool Kept(std::size_t tuples, std::size_t inputCount, std::size_t outputCount)
    {
        return tuples >= kRunFrom && inputCount <= kRunInputs && outputCount <= kRunOutputs;
    }

    Run& RunOf(const ADP::Function& f) { return runs[std::hash<Std::String>()(f.data) % kSlots]; }

    // Writes the outputs of the kept run when it is of these inputs.
    bool Repeat(const ADP::Function& f, const double* inputs, std::size_t inputCount, double* outputs,
                std::size_t outputCount)
    {
        Run& run = RunOf(f);
        std::lock_guard<std::mutex> lock(mutex);
        if (!run.kept || run.outputs.size() != outputCount || run.text != f.data ||
            !SameBits(f.Domain.data(), f.Domain.size(), run.domain) ||
            !SameBits(f.Range.data(), f.Range.size(), run.range) || !SameBits(inputs, inputCount, run.inputs))
            return false;
        std::copy(run.outputs.begin(), run.outputs.end(), outputs);
        return true;
    }
    void Keep(const ADP::Function& f, const double* inputs, std::size_t inputCount, const double* outputs,
              std::size_t outputCount)
    {
        Run& run = RunOf(f);
        std::lock_guard<std::mutex> lock(mutex);
        run.kept = true;
        run.text = f.data;
        run.domain = f.Domain;
        run.range = f.Range;
        run.inputs.assign(inputs, inputs + inputCount);
        run.outputs.assign(outputs, outputs + outputCount);
    }

    std::shared_ptr<const Program> Get(const ADP::Function& f)
    {
        Slot& slot = slots[AddressSlot(&f, kSlots)];
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (slot.function == &f && slot.text == f.data)
                return slot.program;
        }
        std::vector<Std::String> lexemes;
        StringToLexes(f.data, lexemes);
        auto program = std::make_shared<Program>();
        std::size_t index = 0;
        LexesToOps(lexemes, index, *program);
        std::lock_guard<std::mutex> lock(mutex);
        slot.function = &f;
        slot.text = f.data;
        slot.program = program;
        return program;
    }
};

std::size_t AddressSlot(const void* object, std::size_t slots)
{
    // The address through a 64-bit finalising mix (every bit of it moves
    // about half the bits of the result), then scaled to the slots.
    std::uint64_t x = std::uint64_t(reinterpret_cast<std::uintptr_t>(object));
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return std::size_t(((x >> 32) * std::uint64_t(slots)) >> 32);
}

Functions::Functions() : m_cache(new Cache) {}

Functions::~Functions() = default;

std::size_t Functions::Execute(const ADP::FunctionPtr& function, const double* inputs, std::size_t inputCount,
                               double* outputs, std::size_t outputCount) const
{
    if (function.IsEmpty() || !inputs || !outputs)
        Fail(ERR_WRONG_PARAM);
    ADP::Memory::AutoLockPtr pin(function);
    return Evaluate(Deref(function), inputs, inputCount, outputs, outputCount, 0);
}

std::size_t Functions::Evaluate(const ADP::Function& f, const double* inputs, std::size_t inputCount, double* outputs,
                                std::size_t outputCount, int depth) const
{
    const std::size_t m = DomainInputs(f);
    if (inputCount % m != 0)
        Fail(ERR_WRONG_PARAM, static_cast<std::int64_t>(inputCount));
    const std::size_t tuples = inputCount / m;
    const std::size_t n = OutputsOf(f, depth);
    if (outputCount == 0)
        return tuples * n;
    if (outputCount < tuples * n)
        Fail(ERR_SMALL_BUFFER, static_cast<std::int64_t>(outputCount));

    switch (f.type) {
    case ADP::Function::FUNCTION_SAMPLED:
        EvaluateSampled(f, m, n, inputs, tuples, outputs);
        break;
    case ADP::Function::FUNCTION_EXPONENTIAL:
        CheckSingleInput(f, m, n);
        EvaluateExponential(f, n, inputs, tuples, outputs);
        break;
    case ADP::Function::FUNCTION_STITCHING: {
        CheckSingleInput(f, m, n);
        const auto& functions = f.stitching.Functions;
        const std::size_t k = functions.size();
        if (f.stitching.Bounds.size() + 1 != k || f.stitching.Encode.size() != 2 * k ||
            k > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            Fail(ERR_PDF_STRUCTURE);
        const int count = static_cast<int>(k);
        for (std::size_t t = 0; t < tuples; ++t) {
            const double s = ClipInput(inputs[t], f.Domain[0], f.Domain[1]);
            int i = 0;
            for (; i < count; ++i) {
                const double low = GetBoundValue(i - 1, f, count);
                const double high = GetBoundValue(i, f, count);
                if (low <= s && (s < high || (i == count - 1 && s <= high)))
                    break;
            }
            if (i == count)
                Fail(ERR_WRONG_PARAM);
            const double low = GetBoundValue(i - 1, f, count);
            const double high = GetBoundValue(i, f, count);
            const double e0 = f.stitching.Encode[2 * i];
            // A subdomain of zero width takes the start of its Encode pair.
            const double x = high == low ? e0 : Interpolate(s, low, high, e0, f.stitching.Encode[2 * i + 1]);
            const ADP::FunctionPtr& sub = functions[static_cast<std::size_t>(i)];
            if (sub.IsEmpty())
                Fail(ERR_PDF_STRUCTURE);
            if (depth + 1 >= kMaxDepth)
                Fail(ERR_PDF_STRUCTURE);
            ADP::Memory::AutoLockPtr pin(sub);
            const ADP::Function& subFunction = Deref(sub);
            // Every function must give this function's outputs, no more and
            // no fewer.
            if (OutputsOf(subFunction, depth + 1) != n)
                Fail(ERR_PDF_STRUCTURE);
            double* out = outputs + t * n;
            Evaluate(subFunction, &x, 1, out, n, depth + 1);
            for (std::size_t j = 0; j < n; ++j)
                out[j] = ClipOutput(out[j], f.Range, j);
        }
        break;
    }
    case ADP::Function::FUNCTION_POSTSCRIPT: {
        const bool keep = Cache::Kept(tuples, tuples * m, tuples * n);
        if (keep && m_cache->Repeat(f, inputs, tuples * m, outputs, tuples * n))
            break;
        const std::shared_ptr<const Program> program = m_cache->Get(f);
        std::vector<PSOperand> stack;
        stack.reserve(kMaxStack);
        if (m > kMaxStack)
            Fail(ERR_PS_STACK_OVERFLOW);
        for (std::size_t t = 0; t < tuples; ++t) {
            stack.clear();
            for (std::size_t i = 0; i < m; ++i)
                stack.push_back(PSOperand::Real(ClipInput(inputs[t * m + i], f.Domain[2 * i], f.Domain[2 * i + 1])));
            ExecuteOps(*program, stack);
            if (stack.size() < n)
                Fail(ERR_PS_STRUCTURE);
            const std::size_t first = stack.size() - n;
            for (std::size_t j = 0; j < n; ++j)
                outputs[t * n + j] = ClipOutput(stack[first + j].AsReal(), f.Range, j);
        }
        if (keep)
            m_cache->Keep(f, inputs, tuples * m, outputs, tuples * n);
        break;
    }
    default:
        Fail(ERR_INCONSISTENCY, static_cast<std::int64_t>(f.type));
    }
    return tuples * n;
}

void Functions::Execute(const ADP::FunctionPtr& function, const std::vector<double>& inputs,
                        std::vector<double>& outputs) const
{
    outputs.clear();
    if (function.IsEmpty())
        Fail(ERR_WRONG_PARAM);
    outputs.assign(GetFuncN(function), 0.0);
    // A function of no outputs still needs a non-null buffer.
    double none = 0;
    double dummyInput = 0;
    Execute(function, inputs.empty() ? &dummyInput : inputs.data(), inputs.size(),
            outputs.empty() ? &none : outputs.data(), outputs.size());
}

double Functions::Execute(const ADP::FunctionPtr& function, const std::vector<double>& inputs) const
{
    if (function.IsEmpty())
        Fail(ERR_WRONG_PARAM);
    if (GetFuncN(function) != 1)
        Fail(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    double result = 0;
    double dummyInput = 0;
    Execute(function, inputs.empty() ? &dummyInput : inputs.data(), inputs.size(), &result, 1);
    return result;
}

std::size_t GetFuncM(const ADP::FunctionPtr& function)
{
    ADP::Memory::AutoLockPtr pin(function);
    const ADP::Function& f = Deref(function);
    switch (f.type) {
    case ADP::Function::FUNCTION_SAMPLED:
    case ADP::Function::FUNCTION_POSTSCRIPT:
        return f.Domain.size() / 2;
    case ADP::Function::FUNCTION_EXPONENTIAL:
    case ADP::Function::FUNCTION_STITCHING:
        return 1;
    default:
        Fail(ERR_INCONSISTENCY, static_cast<std::int64_t>(f.type));
    }
}

std::size_t GetFuncN(const ADP::FunctionPtr& function)
{
    ADP::Memory::AutoLockPtr pin(function);
    return OutputsOf(Deref(function), 0);
}

double Interpolate(double x, double xmin, double xmax, double ymin, double ymax)
{
    return (x - xmin) * (ymax - ymin) / (xmax - xmin) + ymin;
}

double GetBoundValue(int index, const ADP::Function& function, int k)
{
    if (index < 0)
        return function.Domain.at(0);
    if (index >= k - 1)
        return function.Domain.at(1);
    return function.stitching.Bounds.at(static_cast<std::size_t>(index));
}

double CalculateSampledFunc(std::size_t d, std::uint64_t bitOffset, const std::uint64_t* lower,
                            const std::uint64_t* upper, const double* fractions, const unsigned char* samples,
                            const std::uint64_t* strides, unsigned bitsPerSample, std::size_t k, double sampleMax,
                            const double* decode)
{
    const std::uint64_t step = strides[d] * bitsPerSample;
    const auto value = [&](std::uint64_t offset) {
        if (d == 0) {
            const double s = Helpers::ReadBits(samples, offset, offset + bitsPerSample);
            return decode[2 * k] + (decode[2 * k + 1] - decode[2 * k]) * s / sampleMax;
        }
        return CalculateSampledFunc(d - 1, offset, lower, upper, fractions, samples, strides, bitsPerSample, k,
                                    sampleMax, decode);
    };
    const double low = value(bitOffset + lower[d] * step);
    if (upper[d] == lower[d])
        return low;
    const double high = value(bitOffset + upper[d] * step);
    return low + (high - low) * fractions[d];
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
