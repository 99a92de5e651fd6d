// Compiles and runs arbitrary bytes as the program of a calculator function.
// The first byte chooses the number of inputs and outputs; the rest is the
// program text, run on a few input tuples through the function evaluator
// and, to reach the calculator without the evaluator's clipping, directly
// on a stack of mixed operands. Any failure must be a clean DOD::Error, and
// memory stays bounded by the calculator's stack and nesting limits.

#include "DOD/ADP/Function.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/PSCalculator.h"
#include "DOD/Util/Error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Corvanta::DOD;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        if (ADP::Initialize(Util::U8String()).Failed()) {
            std::fprintf(stderr, "cannot start the object layer\n");
            std::abort();
        }
        return true;
    }();
    (void)started;
    if (size == 0)
        return 0;
    const unsigned m = 1 + (data[0] & 3);
    const unsigned n = 1 + ((data[0] >> 2) & 3);
    const std::string program(reinterpret_cast<const char*>(data + 1), size - 1);

    static const DAL::Functions functions;
    auto* f = new ADP::Function(ADP::Function::FUNCTION_POSTSCRIPT);
    const ADP::FunctionPtr function(f);
    for (unsigned i = 0; i < m; ++i)
        f->Domain.insert(f->Domain.end(), {-1, 1});
    for (unsigned j = 0; j < n; ++j)
        f->Range.insert(f->Range.end(), {-1000, 1000});
    f->data = program;
    const double inputs[] = {0, 0.5, -1, 1, 0.25, -0.75, 1e300, -1e300, 0.125, 0.875, 0.3, 0.6, 0.9, -0.1, 0.2, 0.4};
    double outputs[4 * 16];
    try {
        functions.Execute(function, inputs, m * (16 / m), outputs, sizeof outputs / sizeof outputs[0]);
    } catch (const Error&) {
    }

    try {
        std::vector<std::string> lexemes;
        DAL::StringToLexes(program, lexemes);
        std::vector<DAL::PSOperator> ops;
        std::size_t index = 0;
        DAL::LexesToOps(lexemes, index, ops);
        std::vector<DAL::PSOperand> stack = {DAL::PSOperand::Integer(-2147483647 - 1), DAL::PSOperand::Integer(-1),
                                             DAL::PSOperand::Real(0), DAL::PSOperand::Boolean(true),
                                             DAL::PSOperand::Integer(3)};
        DAL::ExecuteOps(ops, stack);
        if (stack.size() > DAL::kMaxStack) {
            std::fprintf(stderr, "stack grew to %zu\n", stack.size());
            std::abort();
        }
    } catch (const Error&) {
    }
    return 0;
}
