// The PostScript calculator of type 4 functions: lexing, compiling and the
// operators, with the programs a hostile file could hold (unbounded stack
// growth, deep nesting, integer traps).

#include "DOD/DAL/PSCalculator.h"

#include "TypedTestSupport.h"
#include "support/Caught.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Corvanta::DOD;
using DAL::PSOperand;
using TypedTest::CodeOf;

// Runs small programs through three stages in a fixed order: text to lexemes, lexemes to
// operators, operators executed on an operand stack. Run chains the stages, and Code runs a
// program on an empty stack and reduces the outcome to an error code. The table tests hold one
// program per row; expected stacks are written as text, parsed by Operands, compared by Same and
// printed by Describe on a mismatch. The last tests call single stages or a PSOperand directly, to
// pin down details that a final stack would not show.
class PSCalculatorTest : public TypedTest::LayerTest {
protected:
    // Runs `program` on `stack`.
    static void Run(const std::string& program, std::vector<PSOperand>& stack)
    {
        std::vector<std::string> lexemes;
        DAL::StringToLexes(program, lexemes);
        std::vector<DAL::PSOperator> ops;
        // In and out: compiling starts at this lexeme and leaves the index on the closing brace of
        // the program. What follows that brace is not compiled, so "{ 1 } 2" leaves just 1 on the
        // stack.
        std::size_t index = 0;
        DAL::LexesToOps(lexemes, index, ops);
        DAL::ExecuteOps(ops, stack);
    }
    static ErrorCode Code(const std::string& program)
    {
        std::vector<PSOperand> stack;
        // A program that runs through yields ERR_SUCCESS, so a row that wrongly succeeds shows up
        // as a code mismatch.
        return CodeOf([&] { Run(program, stack); });
    }
};

// The operands of `text` ("3 1.5 true"): a number with ".", "e" or "n" is a
// real ("nan", "inf", "-inf" allowed), else an integer.
std::vector<PSOperand> Operands(const std::string& text)
{
    std::vector<PSOperand> out;
    std::istringstream in(text);
    std::string word;
    // Booleans have to be recognised first, because "true" and "false" both contain an "e" and
    // would otherwise go to std::stod. Integers go through std::stoi, which throws beyond the
    // range of int, so a result such as 2147483648 must be written with ".0". Empty text gives an
    // empty stack.
    while (in >> word) {
        if (word == "true" || word == "false")
            out.push_back(PSOperand::Boolean(word == "true"));
        else if (word.find_first_of(".en") != std::string::npos)
            out.push_back(PSOperand::Real(std::stod(word)));
        else
            out.push_back(PSOperand::Integer(std::stoi(word)));
    }
    return out;
}

std::string Describe(const std::vector<PSOperand>& stack)
{
    std::ostringstream out;
    // Twelve digits keep results apart that differ late, such as 90 and 90.0000001026; the "r"
    // after a real tells 5r from the integer 5.
    out.precision(12);
    for (const PSOperand& o : stack) {
        if (o.kind == PSOperand::PS_BOOLEAN)
            out << (o.boolValue ? "true " : "false ");
        else if (o.kind == PSOperand::PS_INTEGER)
            out << o.intValue << " ";
        else
            out << o.realValue << "r ";
    }
    return out.str();
}

bool Same(const PSOperand& a, const PSOperand& b)
{
    // The kind is part of the result: an integer 5 does not match a real 5.0, which is how the
    // rows check when arithmetic turns real.
    if (a.kind != b.kind)
        return false;
    if (a.kind == PSOperand::PS_INTEGER)
        return a.intValue == b.intValue;
    if (a.kind == PSOperand::PS_BOOLEAN)
        return a.boolValue == b.boolValue;
    // NaN compares unequal even to itself, so two NaNs are matched explicitly.
    if (std::isnan(a.realValue) || std::isnan(b.realValue))
        return std::isnan(a.realValue) && std::isnan(b.realValue);
    // An expected infinity needs an exact comparison. In the tolerance below, the allowed
    // difference would itself be infinite, and any finite result would pass.
    if (std::isinf(b.realValue))
        return a.realValue == b.realValue;
    // The absolute part serves expected values at or near zero, the relative part the rest. For
    // 90.0000001026 about 9.0e-8 is allowed, so an exact 90, off by 1.026e-7, is still rejected.
    return std::fabs(a.realValue - b.realValue) <= 1e-12 + 1e-9 * std::fabs(b.realValue);
}

TEST_F(PSCalculatorTest, ProgramsGiveTheirResults)
{
    // Some rows worth tracing: "-1 -28 bitshift" gives 15 because the right shift fills with
    // zeros; "3 4 roll" equals "3 1 roll" since the amount wraps at the count; -2.5 rounds to -2
    // and 2.5 to 3, ties going up; cvi turns NaN and values out of range into -2147483648.
    const struct {
        const char* program;
        const char* result; // the whole stack, bottom first
    } cases[] = {
        // Structure and lexing.
        {"{ 2 3 add }", "5"},
        {"2 3 add }", "5"},
        {"{ 1 } 2", "1"},
        {"{ true { 1 } if }", "1"},
        {"{ false { 1 } if }", ""},
        {"{ false { 1 } { 2 } ifelse }", "2"},
        {"{ true { 1 } { 2 } ifelse }", "1"},
        {"{ true { true { 7 } if } if }", "7"},
        {"{\t2\t3\tadd\t}", "5"},
        {"{\r\n2\n3 add}", "5"},
        {"{1 2 add}", "3"},
        {"{ }", ""},
        // Numbers.
        {"{ 16#FF }", "255"},
        {"{ 8#777 2#1010 36#z }", "511 10 35"},
        {"{ 1e2 1.E2 5. -.5 +3 -0 }", "100.0 100.0 5.0 -0.5 3 0"},
        {"{ 2147483648 }", "2147483648.0"},
        {"{ true false }", "true false"},
        // Arithmetic; integers beyond 32 bits turn real.
        {"{ 2147483647 1 add }", "2147483648.0"},
        {"{ -2147483648 1 sub }", "-2147483649.0"},
        {"{ 65536 65536 mul }", "4294967296.0"},
        {"{ 2 3.5 add 7 2 sub 1.5 2 mul }", "5.5 5 3.0"},
        {"{ -2147483648 neg }", "2147483648.0"},
        {"{ -2147483648 abs }", "2147483648.0"},
        {"{ -5 abs -2.5 abs 5 neg -2.5 neg }", "5 2.5 -5 2.5"},
        {"{ 7 2 idiv -7 2 idiv 7 -2 idiv }", "3 -3 -3"},
        {"{ -7 2 mod 7 -2 mod }", "-1 1"},
        {"{ -2147483648 -1 mod }", "0"},
        {"{ 1 0 div -1 0 div }", "inf -inf"},
        {"{ 0 0 div }", "nan"},
        {"{ 1 2 div }", "0.5"},
        {"{ 2 10 exp 4 0.5 exp -2 3 exp }", "1024.0 2.0 -8.0"},
        {"{ 0 -1 exp }", "inf"},
        {"{ 100 log 1 ln 9 sqrt }", "2.0 0.0 3.0"},
        // Angles with pi taken as 3.14159265.
        {"{ 0 1 atan 1 0 atan -1 0 atan -1 -1 atan }", "0.0 90.0000001026 269.9999998974 224.9999998461"},
        {"{ 90 sin 90 cos }", "1.0 1.79489656e-9"},
        // Rounding.
        {"{ -2.6 round -2.5 round -2.4 round 2.5 round 7 round }", "-3.0 -2.0 -2.0 3.0 7"},
        {"{ -3.7 cvi -3.7 truncate 3.7 floor 3.2 ceiling 4 floor }", "-3 -3.0 3.0 4.0 4"},
        {"{ 1e300 cvi -1e300 cvi 0 0 div cvi 3 cvr }", "-2147483648 -2147483648 -2147483648 3.0"},
        // Bits.
        {"{ 1 -1 bitshift -1 -28 bitshift 1 31 bitshift 1 32 bitshift 1 -2147483648 bitshift 3 0 bitshift }",
         "0 15 -2147483648 0 0 3"},
        {"{ 12 10 and 12 10 or 12 10 xor 0 not }", "8 14 6 -1"},
        {"{ true false and true false or true true xor false not }", "false true false true"},
        // Comparisons.
        {"{ 1 1.0 eq 1 2 ne true true eq true false eq 2 1 gt 1 1 ge 1 2 lt 2 2 le 1.5 1 lt }",
         "true true true false true true true true false"},
        // Stack operators.
        {"{ 1 2 3 3 1 roll }", "3 1 2"},
        {"{ 1 2 3 3 -1 roll }", "2 3 1"},
        {"{ 1 2 3 3 4 roll }", "3 1 2"},
        {"{ 0 7 roll }", ""},
        {"{ 1 2 1 index }", "1 2 1"},
        {"{ 1 2 2 copy 0 copy }", "1 2 1 2"},
        {"{ 1 2 exch dup pop }", "2 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        std::vector<PSOperand> stack;
        // Stops the whole test at the first program that fails to run, since its stack would mean
        // nothing; a wrong result below lets the later rows continue.
        ASSERT_EQ(CodeOf([&] { Run(c.program, stack); }), ERR_SUCCESS);
        const std::vector<PSOperand> expected = Operands(c.result);
        // Sizes are compared first, so the loop cannot read past the end of the expected operands.
        bool same = stack.size() == expected.size();
        for (std::size_t i = 0; same && i < stack.size(); ++i)
            same = Same(stack[i], expected[i]);
        EXPECT_TRUE(same) << Describe(stack) << " instead of " << Describe(expected);
    }
}

TEST_F(PSCalculatorTest, FaultyProgramsFailWithTheirCode)
{
    // Bare nested blocks. These would be a structure error even when shallow, as "{ 1 { 2 } }"
    // shows, so the next program is needed to test the depth limit by itself.
    const std::string deep = std::string(150, '{') + " 1 " + std::string(150, '}');
    // Well formed, with 121 balanced levels and an if after each inner block; the same shape three
    // levels deep runs fine in the test above. Only its depth can make it fail.
    std::string nested = "{ true ";
    for (int i = 0; i < 120; ++i)
        nested += "{ true ";
    nested += "1 ";
    for (int i = 0; i < 120; ++i)
        nested += "} if ";
    nested += "}";
    // One operand and 100 dups make 101, one more than the stack holds.
    std::string dups = "{ 1";
    for (int i = 0; i < 100; ++i)
        dups += " dup";
    dups += " }";
    // Similar faults can have different codes: a negative index is an underflow, a negative count
    // for copy or roll a range check. In the last row the copies reach 80 and then 99 operands,
    // "79 index" makes 100, and pushing the next 1 overflows.
    const struct {
        std::string program;
        ErrorCode code;
    } cases[] = {
        // Structure.
        {"{ 2 3 add", ERR_PS_STRUCTURE},
        {"", ERR_PS_STRUCTURE},
        {"{ 1 { 2 } }", ERR_PS_STRUCTURE},
        {"{ { 1 } { 2 } { 3 } ifelse }", ERR_PS_STRUCTURE},
        {"{ true if }", ERR_PS_STRUCTURE},
        {"{ true { 1 } ifelse }", ERR_PS_STRUCTURE},
        {"{ true { 1 } { 2 } if }", ERR_PS_STRUCTURE},
        {"{ true { 1 } 2 if }", ERR_PS_STRUCTURE},
        {deep, ERR_PS_STRUCTURE},
        {nested, ERR_PS_STRUCTURE},
        // Syntax.
        {"{ 2#102 }", ERR_PS_SYNTAX},
        {"{ 1#0 }", ERR_PS_SYNTAX},
        {"{ 16#-F }", ERR_PS_SYNTAX},
        {"{ #1 }", ERR_PS_SYNTAX},
        {"{ 1 % comment }", ERR_PS_SYNTAX},
        {"{ foo }", ERR_PS_SYNTAX},
        {"{ Add }", ERR_PS_SYNTAX},
        {"{ 1.2.3 }", ERR_PS_SYNTAX},
        {"{ 0x10 }", ERR_PS_SYNTAX},
        {"{ 1e }", ERR_PS_SYNTAX},
        {"{ nan }", ERR_PS_SYNTAX},
        // Operands.
        {"{ add }", ERR_PS_STACK_UNDERFLOW},
        {"{ 1 add }", ERR_PS_STACK_UNDERFLOW},
        {"{ 1 -1 index }", ERR_PS_STACK_UNDERFLOW},
        {"{ 1 1 index }", ERR_PS_STACK_UNDERFLOW},
        {"{ 1 2 copy }", ERR_PS_STACK_UNDERFLOW},
        {"{ 1 2 3 roll }", ERR_PS_STACK_UNDERFLOW},
        {"{ 1 -1 copy }", ERR_PS_RANGE_CHECK},
        {"{ 1 -1 1 roll }", ERR_PS_RANGE_CHECK},
        {"{ 1 2 true add }", ERR_PS_TYPE_CHECK},
        {"{ 1.5 2 idiv }", ERR_PS_TYPE_CHECK},
        {"{ true 1 eq }", ERR_PS_TYPE_CHECK},
        {"{ 1.5 not }", ERR_PS_TYPE_CHECK},
        {"{ 1 true and }", ERR_PS_TYPE_CHECK},
        {"{ 1 { 2 } if }", ERR_PS_TYPE_CHECK},
        {"{ 1 1.0 copy }", ERR_PS_TYPE_CHECK},
        {"{ 1 2 1.5 1 roll }", ERR_PS_TYPE_CHECK},
        {"{ 1.5 2 bitshift }", ERR_PS_TYPE_CHECK},
        {"{ true true lt }", ERR_PS_TYPE_CHECK},
        {"{ 0 0 atan }", ERR_PS_RANGE_CHECK},
        {"{ 0 ln }", ERR_PS_RANGE_CHECK},
        {"{ -1 log }", ERR_PS_RANGE_CHECK},
        {"{ -1 sqrt }", ERR_PS_RANGE_CHECK},
        {"{ -2 0.5 exp }", ERR_PS_UNDEFINED_RESULT},
        // Integer traps of C become errors.
        {"{ 1 0 idiv }", ERR_PS_UNDEFINED_RESULT},
        {"{ 1 0 mod }", ERR_PS_UNDEFINED_RESULT},
        {"{ -2147483648 -1 idiv }", ERR_PS_UNDEFINED_RESULT},
        // The stack holds 100 operands; doubling it cannot exhaust memory.
        {dups, ERR_PS_STACK_OVERFLOW},
        {"{ 1 2 3 4 5 6 7 8 9 10 10 copy 20 copy 40 copy 80 copy 160 copy }", ERR_PS_STACK_OVERFLOW},
        {"{ 1 2 3 4 5 6 7 8 9 10 10 copy 20 copy 40 copy 19 copy 79 index 1 index }", ERR_PS_STACK_OVERFLOW},
    };
    for (const auto& c : cases) {
        // The generated programs run to hundreds of characters, so the trace shows just their
        // start.
        SCOPED_TRACE(c.program.substr(0, 80));
        EXPECT_EQ(Code(c.program), c.code);
    }
}

TEST_F(PSCalculatorTest, StackFullToItsLimitStillRuns)
{
    std::string program = "{ 1";
    // Counting starts at 1 because the literal 1 already fills one place; the dups add kMaxStack -
    // 1 more.
    for (std::size_t i = 1; i < DAL::kMaxStack; ++i)
        program += " dup";
    program += " }";
    std::vector<PSOperand> stack;
    Run(program, stack);
    EXPECT_EQ(stack.size(), DAL::kMaxStack);
}

TEST_F(PSCalculatorTest, LexemesSplitAtSeparatorsAndBraces)
{
    // The leftover entry proves that lexing replaces the contents of the vector instead of
    // appending to it.
    std::vector<std::string> lexemes = {"stale"};
    // Braces are lexemes of their own even without spaces around them. A percent sign starts no
    // comment: "%x" comes out as a plain lexeme, which compiling then rejects as a syntax error.
    DAL::StringToLexes(" {1 2{add}if}\t%x\r\n", lexemes);
    EXPECT_EQ(lexemes, (std::vector<std::string>{"{", "1", "2", "{", "add", "}", "if", "}", "%x"}));
    DAL::StringToLexes(" \t\r\n", lexemes);
    EXPECT_TRUE(lexemes.empty());
}

TEST_F(PSCalculatorTest, CompilingStopsAtTheClosingBraceOfItsLevel)
{
    std::vector<std::string> lexemes;
    DAL::StringToLexes("{ 1 { 2 } if } 3", lexemes);
    std::vector<DAL::PSOperator> ops;
    std::size_t index = 0;
    DAL::LexesToOps(lexemes, index, ops);
    // Lexemes 0 to 6 are { 1 { 2 } if }, so 6 is the outer closing brace; the inner one at 4 ended
    // only its own block, and the 3 at 7 stays unread.
    EXPECT_EQ(index, 6u);
    // Two operators, not three: the block is no operator of its own but is stored in the thenProc
    // of the if. Asserted because the lines below index into the vector.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].code, DAL::PSOperator::PS_PUSH);
    EXPECT_EQ(ops[1].code, DAL::PSOperator::PS_IF);
    ASSERT_EQ(ops[1].thenProc.size(), 1u);
    EXPECT_EQ(ops[1].thenProc[0].operand.intValue, 2);
}

TEST_F(PSCalculatorTest, BooleanHasNoRealValue)
{
    const Error e = Corvanta::TestSupport::ErrorOf<Error>([] { PSOperand::Boolean(true).AsReal(); });
    EXPECT_EQ(e.Code(), ERR_PS_TYPE_CHECK);
    EXPECT_EQ(e.entries[0].sec, 2);
    // An integer does convert, so the type check above concerns booleans alone.
    EXPECT_EQ(PSOperand::Integer(-3).AsReal(), -3.0);
}

} // namespace
