// Evaluation of PDF functions of every type: clipping, interpolation,
// stitching, the calculator, the call frame's checks, and functions that a
// damaged or hostile file could make (short arrays, tables the sizes do not
// fit, NaN inputs, deep stitching).

#include "DOD/DAL/Functions.h"
#include "DOD/DAL/Helpers/ReadBits.h"

#include "TypedValuesTestSupport.h"
#include "support/Caught.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvanta;
using namespace Corvanta::DOD;
using ADP::Function;
using ADP::FunctionPtr;
using TypedTest::CodeOf;

// Builds small PDF functions in memory, evaluates them through one evaluator and compares the
// outputs or the error code with values worked out by hand. The factories return raw pointers so
// that a test can still change fields; Own then wraps the pointer, and the fixture's Run or Code
// passes it to Execute. Tables of EvaluationCase go through ExpectCases, which owns, runs and
// compares each row. The fixture's evaluator lives for a whole test, so what it keeps from one
// evaluation is present at the next, and the tests of compiled programs and kept runs depend on
// that. The last two tests cover a function parsed from document objects and the bit reader by
// itself.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes ints so that a table can list values above 127 without a cast at each one. Appending one
// char at a time also keeps zero bytes, which a C string literal passed to std::string would end
// at.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

FunctionPtr Own(Function* f)
{
    return FunctionPtr(f);
}

// Fills Encode and Decode with the defaults, so a test that wants other values must overwrite them
// after this returns. For Size {2} and Range {0, 1} that gives Encode {0, 1} and Decode {0, 1}.
Function* Sampled(std::vector<double> domain, std::vector<double> range, std::vector<std::uint32_t> size, unsigned bits,
                  std::string data)
{
    auto* f = new Function(Function::FUNCTION_SAMPLED);
    f->Domain = std::move(domain);
    f->Range = std::move(range);
    f->Size = std::move(size);
    f->BitsPerSample = static_cast<std::uint8_t>(bits);
    f->data = std::move(data);
    for (std::uint32_t s : f->Size) {
        f->Encode.push_back(0);
        // Subtracting 1.0 makes this floating point: a size of 0 gives -1, where unsigned
        // arithmetic would wrap to 4294967295.
        f->Encode.push_back(s - 1.0);
    }
    // Copies from the member, since the parameter `range` was moved from above.
    f->Decode = f->Range;
    return f;
}

// The two-sample table 0, 255 on Domain and Range (0 1), changed by `edit`.
template <typename Edit> Function* Ramp(Edit edit)
{
    Function* f = Sampled({0, 1}, {0, 1}, {2}, 8, Bytes({0, 255}));
    edit(*f);
    return f;
}

// Leaves Range empty, so outputs are not clipped unless the test sets one. Each output is C0 + x^N
// * (C1 - C0).
Function* Exponential(std::vector<double> c0, std::vector<double> c1, double n, std::vector<double> domain = {0, 1})
{
    auto* f = new Function(Function::FUNCTION_EXPONENTIAL);
    f->Domain = std::move(domain);
    f->C0 = std::move(c0);
    f->C1 = std::move(c1);
    f->N = n;
    return f;
}

// Accepts null functions and arrays of any length, because the refusal cases need malformed
// stitching data.
Function* Stitching(std::vector<FunctionPtr> functions, std::vector<double> bounds, std::vector<double> encode,
                    std::vector<double> domain = {0, 1})
{
    auto* f = new Function(Function::FUNCTION_STITCHING);
    f->Domain = std::move(domain);
    // Copies each pointer, so the stitching function keeps its parts alive after the caller's list
    // is gone.
    for (const FunctionPtr& g : functions)
        f->stitching.Functions.push_back(g);
    f->stitching.Bounds = std::move(bounds);
    f->stitching.Encode = std::move(encode);
    return f;
}

Function* Calculator(std::vector<double> domain, std::vector<double> range, std::string program)
{
    auto* f = new Function(Function::FUNCTION_POSTSCRIPT);
    f->Domain = std::move(domain);
    f->Range = std::move(range);
    f->data = std::move(program);
    return f;
}

// A function (owned by the case), its input tuples one after the other and
// the outputs they give.
struct EvaluationCase {
    const char* what;
    Function* function;
    std::vector<double> inputs;
    std::vector<double> outputs;
};

// Googletest makes a new fixture for each test, so nothing the evaluator keeps passes from one
// test to another.
class FunctionsTest : public TypedValuesTest::DocumentTest {
protected:
    // The outputs of one evaluation per input tuple, all tuples in one call.
    std::vector<double> Run(const FunctionPtr& f, const std::vector<double>& inputs)
    {
        // Room for four outputs per input value and eight more, enough for the widest case here,
        // the tint transform with four outputs for one input. The filler -999 lies outside every
        // expected result, so an output that is counted but not written shows up in the
        // comparison.
        std::vector<double> out(4 * inputs.size() + 8, -999);
        const std::size_t count = m_functions.Execute(f, inputs.data(), inputs.size(), out.data(), out.size());
        // Cuts the buffer to the count Execute reports, which lets ExpectNear check the number of
        // outputs as well as their values.
        out.resize(count);
        return out;
    }
    ErrorCode Code(const FunctionPtr& f, const std::vector<double>& inputs)
    {
        return CodeOf([&] { Run(f, inputs); });
    }
    static void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected)
    {
        // A wrong count leaves this helper here, before the loop could index past the end of
        // `expected`.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-9) << "output " << i;
    }

    template <std::size_t N> void ExpectCases(const EvaluationCase (&cases)[N])
    {
        for (const EvaluationCase& c : cases) {
            SCOPED_TRACE(c.what);
            // Ownership starts here and ends with the iteration, so a table of cases can be passed
            // to ExpectCases only once.
            const FunctionPtr f = Own(c.function);
            ExpectNear(Run(f, c.inputs), c.outputs);
        }
    }

    DAL::Functions m_functions;
};

TEST_F(FunctionsTest, SampledFunctionsInterpolateTheirTable)
{
    // A few rows traced: with three grid points, 0.75 encodes to 1.5, halfway between samples 255
    // and 51, so 153 / 255 = 0.6. With two inputs, the centre is the mean of all four samples, (0
    // + 100 + 200 + 255) / 4 = 138.75. The 12-bit bytes split into 0x000, 0xFFF and 0x800. NaN
    // gives what the lower end of the Domain gives. On the Domain 2..2 the input 7 is clipped to 2
    // and reads sample 0, which is 51 / 255 = 0.2.
    const EvaluationCase cases[] = {
        {"bounds, clipping, midpoint and NaN",
         Sampled({0, 1}, {0, 1}, {2}, 8, Bytes({0, 255})),
         {-1, 0, 0.5, 1, 2, kNaN, 0.25},
         {0, 0, 0.5, 1, 1, 0, 0.25}},
        {"three grid points", Sampled({0, 1}, {0, 1}, {3}, 8, Bytes({0, 255, 51})), {0.5, 0.75, 1}, {1, 0.6, 0.2}},
        {"two outputs per grid point",
         Sampled({0, 1}, {0, 1, 0, 10}, {2}, 8, Bytes({0, 255, 255, 0})),
         {0, 1, 0.5},
         {0, 10, 1, 0, 0.5, 5}},
        {"two inputs, dimension 0 fastest",
         Sampled({0, 1, 0, 1}, {0, 255}, {2, 2}, 8, Bytes({0, 100, 200, 255})),
         {0, 0, 1, 0, 0, 1, 1, 1, 0.5, 0.5, 0.5, 0},
         {0, 100, 200, 255, 138.75, 50}},
        {"32 bits are unsigned",
         Sampled({0, 1}, {0, 1}, {3}, 32, Bytes({255, 255, 255, 255, 0, 0, 0, 0, 128, 0, 0, 0})),
         {0, 0.5, 1},
         {1, 0, 2147483648.0 / 4294967295.0}},
        {"12 bits",
         Sampled({0, 1}, {0, 4095}, {3}, 12, Bytes({0x00, 0x0F, 0xFF, 0x80, 0x00})),
         {0, 0.5, 1},
         {0, 4095, 2048}},
        {"1 bit", Sampled({0, 7}, {0, 1}, {8}, 1, Bytes({0x5A})), {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 0, 1, 1, 0, 1, 0}},
        {"24 bits", Sampled({0, 1}, {0, 1}, {2}, 24, Bytes({0, 0, 0, 255, 255, 255})), {1}, {1}},
        {"output clipped to Range after decoding",
         [] {
             Function* f = Sampled({0, 1}, {0, 0.5}, {2}, 8, Bytes({0, 255}));
             // Sampled set Decode to the Range 0..0.5, which would turn 0.25 into 0.125 and never
             // pass the Range. Decoding to 0..1 makes input 1 give 1, which the clip then lowers
             // to 0.5.
             f->Decode = {0, 1};
             return f;
         }(),
         {0.25, 1},
         {0.25, 0.5}},
        {"reversed Encode reads backwards",
         Ramp([](Function& f) {
             // Input 0.25 encodes to 1 + 0.25 * (0 - 1) = 0.75, which lies three quarters of the
             // way from sample 0 to sample 255.
             f.Encode = {1, 0};
         }),
         {0, 1, 0.25},
         {1, 0, 0.75}},
        {"Encode beyond the table holds the last sample",
         Ramp([](Function& f) {
             // Input 0.1 encodes to 0.5, inside the table; 0.5 encodes to 2.5, which is held at
             // the last index, 1.
             f.Encode = {0, 5};
         }),
         {0.1, 0.5, 1},
         {0.5, 1, 1}},
        {"reversed Decode",
         Ramp([](Function& f) {
             f.Decode = {1, 0};
         }),
         {0, 1},
         {1, 0}},
        {"empty Encode and Decode fall back to their defaults",
         Ramp([](Function& f) {
             f.Encode.clear();
             // One number is not a pair for the single output, so it counts as no Decode at all
             // and Range is used in its place.
             f.Decode = {5};
         }),
         {0.5},
         {0.5}},
        {"a Domain of zero width reads Encode's start", Sampled({2, 2}, {0, 1}, {2}, 8, Bytes({51, 255})), {7}, {0.2}},
    };
    ExpectCases(cases);
}

TEST_F(FunctionsTest, CubicOrderEvaluatesAsLinear)
{
    const FunctionPtr linear = Own(Sampled({0, 1}, {0, 1}, {4}, 8, Bytes({0, 200, 20, 255})));
    Function* cubicFunction = Sampled({0, 1}, {0, 1}, {4}, 8, Bytes({0, 200, 20, 255}));
    // The table rises, falls and rises again, so a cubic curve through it would differ clearly
    // from straight segments.
    cubicFunction->Order = 3;
    const FunctionPtr cubic = Own(cubicFunction);
    std::vector<double> grid;
    for (int i = 0; i <= 50; ++i)
        grid.push_back(i / 50.0);
    // Compared with no tolerance: both orders have to give identical doubles at all 51 points.
    EXPECT_EQ(Run(linear, grid), Run(cubic, grid));
}

TEST_F(FunctionsTest, SampledTablesThatDoNotFitAreRefused)
{
    // Each row breaks one requirement. Three 8-bit samples need 3 bytes and get 2. The product of
    // the three huge sizes exceeds 64 bits, so a wrapped product could pass for a small table. The
    // last row has 40 inputs of size 1, for which one byte is enough data, so only the number of
    // inputs can refuse it; interpolating over it would mean 2^40 corners.
    const struct {
        const char* what;
        Function* function;
    } cases[] = {
        {"data shorter than the table", Sampled({0, 1}, {0, 1}, {3}, 8, Bytes({0, 255}))},
        {"sizes fewer than inputs", Sampled({0, 1, 0, 1}, {0, 1}, {2}, 8, Bytes({0, 255, 0, 255}))},
        {"a size of zero", Sampled({0, 1}, {0, 1}, {0}, 8, Bytes({0, 255}))},
        {"sizes whose product overflows",
         Sampled({0, 1, 0, 1, 0, 1}, {0, 1}, {4294967295u, 4294967295u, 4294967295u}, 32, Bytes({0, 255}))},
        {"no BitsPerSample", Sampled({0, 1}, {0, 1}, {2}, 0, Bytes({0, 255}))},
        {"more inputs than any real function",
         Sampled(std::vector<double>(80, 0), {0, 1}, std::vector<std::uint32_t>(40, 1), 8, Bytes({0}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FunctionPtr f = Own(c.function);
        // Passes exactly one value per input, so the check on the tuple length is met and the
        // error has to come from the table.
        EXPECT_EQ(Code(f, std::vector<double>(f->Domain.size() / 2, 0.5)), ERR_PDF_STRUCTURE);
    }
}

TEST_F(FunctionsTest, ExponentialFunctionsInterpolateBetweenC0AndC1)
{
    // C0 and C1 are each replaced when their length does not fit: C0 {0.2} with no C1 gives 0.2 +
    // 0.5 * (1 - 0.2) = 0.6, and an empty C0 beside C1 {0.5, 1} counts as two zeros. With N of 0,
    // input 0 gives 0^0 = 1 and therefore C1.
    const EvaluationCase cases[] = {
        {"linear", Exponential({0, 0.5}, {1, 0.5}, 1), {0.25, -1, 2, kNaN}, {0.25, 0.5, 0, 0.5, 1, 0.5, 0, 0.5}},
        {"defaults", Exponential({0}, {1}, 2), {0.5}, {0.25}},
        {"square root on a Domain below 0", Exponential({0}, {1}, 0.5, {-1, 1}), {0.3}, {std::sqrt(0.3)}},
        {"clipped to Range",
         [] {
             Function* f = Exponential({0}, {1}, 1);
             f->Range = {0, 0.5};
             return f;
         }(),
         {0.75},
         {0.5}},
        {"C1 of a wrong length falls back to 1", Exponential({0.2}, {}, 1), {0.5}, {0.6}},
        {"C0 of a wrong length falls back to 0", Exponential({}, {0.5, 1}, 1), {0.5}, {0.25, 0.5}},
        {"N of 0", Exponential({0.25}, {1}, 0), {0}, {1}},
    };
    ExpectCases(cases);

    const FunctionPtr root = Own(Exponential({0}, {1}, 0.5, {-1, 1}));
    // The Domain reaches down to -1, so clipping leaves -0.5 as it is, and its square root is not
    // real.
    EXPECT_EQ(Code(root, {-0.5}), ERR_WRONG_PARAM);
    // Zero to the power -1 has no finite value.
    EXPECT_EQ(Code(Own(Exponential({0}, {1}, -1)), {0}), ERR_WRONG_PARAM);
    // Two values match the two Domain pairs, so what is refused is an exponential function with
    // more than one input.
    EXPECT_EQ(Code(Own(Exponential({0}, {1}, 1, {0, 1, 0, 1})), {0, 0}), ERR_WRONG_PARAM);
    Function* wrongRange = Exponential({0, 0}, {1, 1}, 1);
    // One Range pair for a function whose C0 and C1 give two outputs.
    wrongRange->Range = {0, 1};
    const Error e = TestSupport::ErrorOf<Error>([&] { Run(Own(wrongRange), {0.5}); });
    EXPECT_EQ(e.Code(), ERR_PDF_STRUCTURE);
    EXPECT_EQ(e.entries[0].sec, 2);

    // Tuples before a failing one stay written.
    double out[2] = {-1, -1};
    // The first tuple gives sqrt(0.25) = 0.5 before the second one fails on a negative base.
    const double inputs[2] = {0.25, -0.5};
    EXPECT_EQ(CodeOf([&] { m_functions.Execute(root, inputs, 2, out, 2); }), ERR_WRONG_PARAM);
    EXPECT_DOUBLE_EQ(out[0], 0.5);
}

TEST_F(FunctionsTest, StitchingSelectsTheSubdomainAndEncodesIntoIt)
{
    // Function 0 gives its input, function 1 ten plus its input.
    const auto identity = [] { return Own(Exponential({0}, {1}, 1, {-100, 100})); };
    // The wide Domain keeps the inner functions from clipping, so an encoded value outside 0..1
    // arrives unchanged and an error in the encoding cannot be hidden.
    const auto tenPlus = [] { return Own(Exponential({10}, {11}, 1, {-100, 100})); };
    // In the first row 0.4999 lies in 0..0.5 and is stretched to 0.9998 for function 0, while 0.5
    // starts the second subdomain, encodes to 0 and gives 10. In the third row Encode {1, 0}
    // reverses the second subdomain 3..4: 3.5 gives 10.5, and 10 is clipped to 4, encodes to 0 and
    // gives 10. A Bound equal to the Domain's end leaves the last subdomain no width, so its input
    // becomes 0.25 without a division by that width.
    const EvaluationCase cases[] = {
        {"a Bound belongs to the subdomain that starts there",
         Stitching({identity(), tenPlus()}, {0.5}, {0, 1, 0, 1}),
         {0.5, 0.4999, 1, 0.75, 0, -3, kNaN},
         {10, 0.9998, 11, 10.5, 0, 0, 0}},
        {"one function covers the closed Domain", Stitching({identity()}, {}, {0, 2}), {0, 1, 0.5}, {0, 2, 1}},
        {"the stitching value is the input itself on another Domain",
         Stitching({identity(), tenPlus()}, {3}, {0, 1, 1, 0}, {2, 4}),
         {2.5, 3.5, 4, 10},
         {0.5, 10.5, 10, 10}},
        {"a subdomain of zero width takes Encode's start",
         Stitching({identity(), tenPlus()}, {1}, {0, 1, 0.25, 1}),
         {1},
         {10.25}},
        {"clipped to Range",
         [&] {
             Function* f = Stitching({identity(), tenPlus()}, {0.5}, {0, 1, 0, 1});
             // Input 0.75 encodes to 0.5 in function 1 and gives 10.5, which the Range lowers to
             // 10.2.
             f->Range = {0, 10.2};
             return f;
         }(),
         {0.25, 0.75},
         {0.5, 10.2}},
    };
    ExpectCases(cases);

    // A reversed Domain leaves the clipped input in no subdomain.
    EXPECT_EQ(Code(Own(Stitching({identity(), tenPlus()}, {0.5}, {0, 1, 0, 1}, {1, 0})), {0.5}), ERR_WRONG_PARAM);
    // Functions of different output counts, and arrays of the wrong length.
    EXPECT_EQ(Code(Own(Stitching({identity(), Own(Exponential({0, 0}, {1, 1}, 1))}, {0.5}, {0, 1, 0, 1})), {0.75}),
              ERR_PDF_STRUCTURE);
    // Two functions need one Bound between them; here there is none.
    EXPECT_EQ(Code(Own(Stitching({identity(), tenPlus()}, {}, {0, 1, 0, 1})), {0.75}), ERR_PDF_STRUCTURE);
    // Encode needs a pair for each function and holds a single number.
    EXPECT_EQ(Code(Own(Stitching({identity()}, {}, {0})), {0.75}), ERR_PDF_STRUCTURE);
    EXPECT_EQ(Code(Own(Stitching({}, {}, {})), {0.75}), ERR_PDF_STRUCTURE);
    // The array lengths are right for one function, so the null pointer is what is refused, with
    // the code for a wrong parameter and not for a bad structure.
    EXPECT_EQ(Code(Own(Stitching({FunctionPtr()}, {}, {0, 1})), {0.75}), ERR_WRONG_PARAM);

    // Nesting deeper than any real file ends in an error, not a crash.
    FunctionPtr chain = identity();
    // Each pass makes the previous chain the only part of a new function, which leaves identity
    // under 200 levels.
    for (int i = 0; i < 200; ++i)
        chain = Own(Stitching({chain}, {}, {0, 1}));
    EXPECT_EQ(Code(chain, {0.5}), ERR_PDF_STRUCTURE);
    // Counting outputs goes down the chain too, since a stitching function without a Range takes
    // its count from its parts, so that walk needs a depth limit as well.
    EXPECT_EQ(CodeOf([&] { DAL::GetFuncN(chain); }), ERR_PDF_STRUCTURE);
}

TEST_F(FunctionsTest, CalculatorFunctionsRunTheirProgram)
{
    // The tint transform at 0.4, stack written bottom to top: `dup 0.5 mul exch` leaves 0.2 0.4,
    // `dup 0 exch` makes it 0.2 0.4 0 0.4, and `1 exch sub` turns the top into 0.6. In the third
    // row the stack ends as 7 0.5 1, and only the top two are taken for the two Range pairs.
    const EvaluationCase cases[] = {
        {"braces alone give the clipped input", Calculator({0, 1}, {0, 1}, "{ }"), {0.5, 2, -1, kNaN}, {0.5, 1, 0, 0}},
        {"two inputs, input 0 deepest",
         Calculator({0, 1, 0, 1}, {-10, 10}, "{ sub }"),
         {1, 0.25, 0.25, 1},
         {0.75, -0.75}},
        {"outputs in stack order, deeper operands ignored",
         Calculator({0, 1}, {0, 10, 0, 10}, "{ 7 exch dup 2 mul }"),
         {0.5},
         {0.5, 1}},
        {"clipped to Range", Calculator({0, 1}, {0, 1.5}, "{ 3 mul }"), {0.25, 1}, {0.75, 1.5}},
        {"integers become reals", Calculator({0, 1}, {0, 10}, "{ pop 7 }"), {0}, {7}},
        {"a tint transform",
         Calculator({0, 1}, {0, 1, 0, 1, 0, 1, 0, 1}, "{ dup 0.5 mul exch dup 0 exch 1 exch sub }"),
         {0.4},
         {0.2, 0.4, 0, 0.6}},
    };
    ExpectCases(cases);
    // The program removes its only operand, so the stack is empty when one output is due.
    EXPECT_EQ(Code(Own(Calculator({0, 1}, {0, 1}, "{ pop }")), {0.5}), ERR_PS_STRUCTURE);
    // The comparison leaves a boolean where a number is needed.
    EXPECT_EQ(Code(Own(Calculator({0, 1}, {0, 1}, "{ 0.5 gt }")), {0.7}), ERR_PS_TYPE_CHECK);
    EXPECT_EQ(Code(Own(Calculator({0, 1}, {0, 1}, "{ 1 0 idiv }")), {0.7}), ERR_PS_UNDEFINED_RESULT);
    // The closing brace is missing.
    EXPECT_EQ(Code(Own(Calculator({0, 1}, {0, 1}, "{ add")), {0.7}), ERR_PS_STRUCTURE);
}

TEST_F(FunctionsTest, CompiledProgramFollowsTheFunctionsText)
{
    // The raw pointer stays in use after Own so that the program text can be changed inside the
    // object f holds.
    Function* raw = Calculator({0, 1}, {0, 10}, "{ 2 mul }");
    const FunctionPtr f = Own(raw);
    const FunctionPtr other = Own(Calculator({0, 1}, {0, 10}, "{ 3 mul }"));
    ExpectNear(Run(f, {0.5}), {1});
    ExpectNear(Run(other, {0.5}), {1.5});
    ExpectNear(Run(f, {0.5}), {1});
    // Same object, same address, new text: a program found by address alone would still double the
    // input and give 1, not 2.
    raw->data = "{ 4 mul }";
    ExpectNear(Run(f, {0.5}), {2});

    // Many tuples in one call give what single calls give.
    std::vector<double> grid;
    std::vector<double> single;
    for (int i = 0; i < 1024; ++i) {
        grid.push_back(i / 1023.0);
        single.push_back(m_functions.Execute(f, std::vector<double>{grid.back()}));
    }
    // Exact equality, so evaluating in bulk may not differ from the single calls even in the last
    // bit.
    EXPECT_EQ(Run(f, grid), single);
}

// The compiled programs' cache places a function object by its address:
// objects made one after another (as a page's functions are), and
// addresses any multiple of 16 apart, spread over most of the slots, so
// that a page of a few dozen calculator functions does not compile them
// again at each use.
TEST_F(FunctionsTest, FunctionObjectsSpreadOverTheProgramCache)
{
    constexpr std::size_t kSlots = 64;
    // Holds all the functions until the end of the test; if one were freed early, a later one
    // could get its address and the addresses would no longer be distinct.
    std::vector<std::unique_ptr<Function>> made;
    std::vector<const void*> madeAddresses;
    for (std::size_t i = 0; i < kSlots; ++i) {
        made.emplace_back(Calculator({0, 1}, {0, 1}, "{ " + std::to_string(i) + " pop }"));
        madeAddresses.push_back(made.back().get());
    }
    std::vector<std::pair<std::string, std::vector<const void*>>> runs = {{"functions made in turn", madeAddresses}};
    // From a stride of 64 upwards, all 64 addresses share their low six bits, so a slot taken from
    // those bits alone would be the same for the whole run. The made-up addresses are only turned
    // into slots, never read through.
    for (std::uintptr_t stride : {16, 48, 64, 256, 4096, 1 << 20}) {
        std::vector<const void*> addresses;
        for (std::size_t i = 0; i < kSlots; ++i)
            addresses.push_back(reinterpret_cast<const void*>(0x7f0012340000u + i * stride));
        runs.emplace_back("addresses " + std::to_string(stride) + " apart", addresses);
    }
    for (const auto& run : runs) {
        SCOPED_TRACE(run.first);
        std::vector<int> used(kSlots, 0);
        for (const void* address : run.second) {
            const std::size_t slot = DAL::AddressSlot(address, kSlots);
            ASSERT_LT(slot, kSlots);
            used[slot] = 1;
        }
        // Half the slots is a loose bound: 64 addresses thrown at random on 64 slots would fill
        // about 40.
        EXPECT_GE(std::count(used.begin(), used.end(), 1), 32);
    }
    // With one slot, 0 is the only index in range.
    EXPECT_EQ(DAL::AddressSlot(madeAddresses[0], 1), 0u);
}

// A long run of inputs a calculator function was evaluated at is kept with
// its outputs (a shading's colour ramp, painted again and again): the run
// answers only for the same program text, Domain, Range and inputs bit for
// bit, also for another object of the same function, and gives what an
// evaluator that keeps nothing gives.
TEST_F(FunctionsTest, KeptRunsOfCalculatorInputsAnswerOnlyForTheSameFunctionAndInputs)
{
    // Runs evenly from -1 to 1, the whole Domain of the functions below.
    std::vector<double> ramp;
    for (int i = 0; i < 1024; ++i)
        ramp.push_back(-1 + 2 * i / 1023.0);
    std::vector<double> changed = ramp;
    // One value in the middle moves by a billionth, which a comparison of length and ends, or one
    // with a tolerance, would miss.
    changed[500] += 1e-9;
    // The shorter run is an exact prefix of the ramp, so its length has to count. 0.0 == -0.0
    // holds for doubles although their bits differ, so comparing by value would confuse the two
    // runs of zeros.
    const std::vector<double> shorter(ramp.begin(), ramp.begin() + 700), zeros(300, 0.0), negativeZeros(300, -0.0);
    const char* squares = "{ dup 0.5 mul exch dup mul }";
    // 1 / 0 and 1 / -0 lie at the two ends of the Range.
    const char* reciprocal = "{ 1 exch div dup }";
    // A callable that does nothing, because calling an empty std::function would throw.
    const auto none = [](Function&) {};
    const struct {
        const char* what;
        const char* program;
        std::vector<double> first, second;
        // Applied to the function between the two evaluations.
        std::function<void(Function&)> edit;
        // The second evaluation runs on another object made like the first.
        bool otherObject;
    } cases[] = {
        {"the same run again", squares, ramp, ramp, none, false},
        {"the same run on another object of the same function", squares, ramp, ramp, none, true},
        {"one input changed", squares, ramp, changed, none, false},
        {"a shorter run", squares, ramp, shorter, none, false},
        {"the program changed in place", squares, ramp, ramp, [](Function& f) { f.data = "{ dup 0.25 mul exch }"; },
         false},
        {"the Domain changed", squares, ramp, ramp,
         [](Function& f) {
             // Input 1 is now clipped to 0.5, so its square falls from 1 to 0.25 and outputs kept
             // from before would be noticed.
             f.Domain = {-0.5, 0.5};
         },
         false},
        {"the Range changed", squares, ramp, ramp,
         [](Function& f) {
             // At input 1 the outputs 0.5 and 1 become 0.2 and 0.5, so both pairs have an effect.
             f.Range = {-1, 0.2, 0, 0.5};
         },
         false},
        {"zeros after negative zeros", reciprocal, negativeZeros, zeros, none, false},
        {"negative zeros after zeros", reciprocal, zeros, negativeZeros, none, false},
    };
    // Sizes the buffer for two outputs per input, which every program in this test gives.
    auto run = [](DAL::Functions& evaluator, const FunctionPtr& f, const std::vector<double>& inputs) {
        std::vector<double> out(2 * inputs.size());
        evaluator.Execute(f, inputs.data(), inputs.size(), out.data(), out.size());
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new evaluator per case, so that no earlier case can have left a run that answers this
        // one.
        DAL::Functions keeping;
        Function* raw = Calculator({-1, 1}, {-10, 10, -10, 10}, c.program);
        FunctionPtr f = Own(raw);
        // Only gives the evaluator a run to keep; the outputs are dropped.
        run(keeping, f, c.first);
        if (c.otherObject) {
            // Made while the first object is still alive, so the two have different addresses; the
            // assignment to f then lets the first one go.
            raw = Calculator({-1, 1}, {-10, 10, -10, 10}, c.program);
            f = Own(raw);
        }
        // Comes after the first evaluation and acts on the object the second one will use.
        c.edit(*raw);
        DAL::Functions fresh;
        const std::vector<double> want = run(fresh, f, c.second), got = run(keeping, f, c.second);
        EXPECT_EQ(got.size(), want.size());
        // Counts the leading outputs that agree, so a mismatch is reported once, at its first
        // position, and not for up to 2048 values.
        std::size_t same = 0;
        while (same < got.size() && same < want.size() && got[same] == want[same])
            ++same;
        EXPECT_EQ(same, want.size()) << "first other output: " << got[same] << " for " << want[same];
    }
    // What the reciprocal gives at the two zeros differs: the case above
    // can tell a run kept for one zero from the other's.
    DAL::Functions fresh;
    const FunctionPtr f = Own(Calculator({-1, 1}, {-10, 10, -10, 10}, reciprocal));
    EXPECT_EQ(run(fresh, f, zeros)[0], 10);
    EXPECT_EQ(run(fresh, f, negativeZeros)[0], -10);
}

TEST_F(FunctionsTest, CallFrameChecksItsArguments)
{
    // An empty program returns its operands, so each tuple's two outputs are its two inputs and
    // any misplaced value is easy to see.
    const FunctionPtr twoIn = Own(Calculator({0, 1, 0, 1}, {0, 1, 0, 1}, "{ }"));
    double in[4] = {0.1, 0.2, 0.3, 0.4};
    double out[4] = {-1, -1, -1, -1};

    EXPECT_EQ(CodeOf([&] { m_functions.Execute(FunctionPtr(), in, 2, out, 4); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { m_functions.Execute(twoIn, nullptr, 2, out, 4); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { m_functions.Execute(twoIn, in, 2, nullptr, 4); }), ERR_WRONG_PARAM);

    // Three values do not divide into tuples of two. The error carries that count, and out[0]
    // shows that the first whole tuple was not evaluated before the refusal.
    const Error odd = TestSupport::ErrorOf<Error>([&] { m_functions.Execute(twoIn, in, 3, out, 4); });
    EXPECT_EQ(odd.Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(odd.entries[0].sec, 3);
    EXPECT_EQ(out[0], -1);

    // An output size of 0 asks only for the space needed: two tuples of two outputs give 4, and
    // the buffer stays untouched.
    EXPECT_EQ(m_functions.Execute(twoIn, in, 4, out, 0), 4u);
    EXPECT_EQ(out[0], -1);

    // One place short of the four outputs; the error carries the size that was offered.
    const Error small = TestSupport::ErrorOf<Error>([&] { m_functions.Execute(twoIn, in, 4, out, 3); });
    EXPECT_EQ(small.Code(), ERR_SMALL_BUFFER);
    EXPECT_EQ(small.entries[0].sec, 3);

    EXPECT_EQ(m_functions.Execute(twoIn, in, 4, out, 4), 4u);
    EXPECT_DOUBLE_EQ(out[3], 0.4);

    // The vector form takes one tuple and sizes its outputs.
    std::vector<double> outputs = {9, 9, 9, 9, 9};
    // The five old values are replaced by exactly two, so the vector is shrunk as well as filled.
    m_functions.Execute(twoIn, std::vector<double>{0.5, 0.25}, outputs);
    EXPECT_EQ(outputs, (std::vector<double>{0.5, 0.25}));
    // Two tuples need four outputs, but the vector is sized for one tuple.
    EXPECT_EQ(CodeOf([&] {
                  m_functions.Execute(twoIn, std::vector<double>{0.1, 0.2, 0.3, 0.4}, outputs);
              }),
              ERR_SMALL_BUFFER);
    EXPECT_EQ(CodeOf([&] { m_functions.Execute(FunctionPtr(), std::vector<double>{0.5}, outputs); }), ERR_WRONG_PARAM);
    // After the failed calls the caller is left with no outputs, not with those of an earlier
    // evaluation.
    EXPECT_TRUE(outputs.empty());

    // The scalar form needs a function of one output.
    EXPECT_EQ(CodeOf([&] {
                  m_functions.Execute(twoIn, std::vector<double>{0.5, 0.5});
              }),
              ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(CodeOf([&] { m_functions.Execute(FunctionPtr(), std::vector<double>{0.5}); }), ERR_WRONG_PARAM);
    EXPECT_DOUBLE_EQ(m_functions.Execute(Own(Exponential({0}, {1}, 2)), std::vector<double>{0.5}), 0.25);
}

TEST_F(FunctionsTest, DimensionsOfEveryType)
{
    // The number of outputs comes from a different place for each type: the Range pairs for the
    // sampled and calculator rows, the length of C0 and C1 for the exponential ones (1 when both
    // are empty) and the inner function for stitching.
    const struct {
        const char* what;
        Function* function;
        std::size_t m, n;
    } cases[] = {
        {"sampled", Sampled({0, 1, 0, 1}, {0, 1, 0, 1, 0, 1}, {2, 2}, 8, std::string(12, '\0')), 2, 3},
        {"exponential", Exponential({0, 0, 0}, {1, 1, 1}, 1), 1, 3},
        {"exponential with defaults", Exponential({}, {}, 1), 1, 1},
        {"stitching", Stitching({Own(Exponential({0, 0}, {1, 1}, 1))}, {}, {0, 1}), 1, 2},
        {"calculator", Calculator({0, 1, 0, 1, 0, 1, 0, 1}, {0, 1}, "{ }"), 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FunctionPtr f = Own(c.function);
        EXPECT_EQ(DAL::GetFuncM(f), c.m);
        EXPECT_EQ(DAL::GetFuncN(f), c.n);
    }
    EXPECT_EQ(CodeOf([] { DAL::GetFuncM(FunctionPtr()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([] { DAL::GetFuncN(FunctionPtr()); }), ERR_WRONG_PARAM);
    Function* unknown = Exponential({0}, {1}, 1);
    // A type value none of the factories uses. The error carries the 7, and both dimension queries
    // and the evaluation must refuse it with the same code.
    unknown->type = static_cast<Function::FunctionType>(7);
    const FunctionPtr bad = Own(unknown);
    const Error e = TestSupport::ErrorOf<Error>([&] { DAL::GetFuncN(bad); });
    EXPECT_EQ(e.Code(), ERR_INCONSISTENCY);
    EXPECT_EQ(e.entries[0].sec, 7);
    EXPECT_EQ(CodeOf([&] { DAL::GetFuncM(bad); }), ERR_INCONSISTENCY);
    EXPECT_EQ(Code(bad, {0.5}), ERR_INCONSISTENCY);
}

TEST_F(FunctionsTest, FunctionsReadFromAFileEvaluate)
{
    // The typed layer leaves an Encode of the wrong length empty; the
    // evaluator then uses the default one.
    Put(1, TypedValuesTest::Stream("<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8"
                                   " /Encode [0 1 2] >>",
                                   Bytes({0, 255})));
    // Input 0.5 goes to the sampled function and gives 0.5. Input 1 is the Bound, so it starts the
    // second subdomain and gives 1, not the sampled function's end. Inputs 1.5 and 2 then fall to
    // 0.5 and 0 along C0 1 to C1 0.
    Put(2, "<< /FunctionType 3 /Domain [0 2] /Functions [1 0 R << /FunctionType 2 /Domain [0 1] /N 1 /C0 [1]"
           " /C1 [0] >>] /Bounds [1] /Encode [0 1 0 1] >>");
    const FunctionPtr f = Function::Create(Doc(), TypedValuesTest::Parse("2 0 R"), true);
    ExpectNear(Run(f, {0.5, 1, 1.5, 2}), {0.5, 1, 0.5, 0});
}

TEST(ReadBitsTest, ReadsBitFieldsMostSignificantFirst)
{
    const unsigned char data[] = {0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45};
    // Bits are counted from the top of the first byte, and `last` is excluded: 4..12 of AB CD is
    // 0xBC, and 3..3 is empty and gives 0. 7..9 joins the last bit of AB and the first of CD into
    // 3. Fields over 32 bits keep their low 32, so 0..40 drops the leading AB. 47..48 reads the
    // very last bit of the array.
    const struct {
        std::uint64_t first, last;
        std::uint32_t value;
    } cases[] = {
        {4, 12, 0xBC},        {0, 16, 0xABCD},      {3, 3, 0},   {1, 3, 0x1},          {0, 8, 0xAB},
        {8, 12, 0xC},         {12, 16, 0xD},        {7, 9, 0x3}, {0, 32, 0xABCDEF01u}, {4, 36, 0xBCDEF012u},
        {0, 40, 0xCDEF0123u}, {5, 45, 0xBDE02468u}, {0, 1, 1},   {47, 48, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DAL::Helpers::ReadBits(data, c.first, c.last), c.value) << c.first << ".." << c.last;
}

} // namespace
