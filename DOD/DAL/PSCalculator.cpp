/*
 * Runs PostScript calculator programs in three stages: StringToLexes cuts the text into words and
 * braces, LexesToOps compiles them into a tree of operators, and ExecuteOps runs the tree on the
 * caller's operand stack. A procedure in braces never becomes an operand; it is a nested list
 * inside its "if" or "ifelse" operator, so compiling and running both recurse, each bounded by
 * kMaxNesting. The stages keep no state between calls: lexemes, operators and stack belong to the
 * caller. Errors are thrown, and operands an operator had already popped are not put back.
 */
#include "DOD/DAL/PSCalculator.h"

#include "DOD/Util/Error.h"
#include "DOD/Util/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The value of pi that angles are converted with.
constexpr double kPi = 3.14159265;

// The position of a name is its operator code: Compile stores the index and Machine::Step switches
// on it, so the order must follow the PSOperator constants. A name inserted in the middle shifts
// the code of every name after it.
const char* const kNames[] = {"abs",   "add",    "atan", "ceiling", "cos",      "cvi",   "cvr",      "div",
                              "exp",   "floor",  "idiv", "ln",      "log",      "mod",   "mul",      "neg",
                              "round", "sin",    "sqrt", "sub",     "truncate", "and",   "bitshift", "eq",
                              "ge",    "gt",     "le",   "lt",      "ne",       "not",   "or",       "xor",
                              "if",    "ifelse", "copy", "dup",     "exch",     "index", "pop",      "roll"};
constexpr int kNameCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

// Being noreturn, it can end a branch of a function that returns a value, as in ParseNumber.
[[noreturn]] void Fail(ErrorCode code, std::int64_t extra = 0)
{
    throw Error(code, CORVANTA_HERE, extra);
}

// Braces also end a word, but they are lexemes themselves, so StringToLexes tests for them
// separately.
bool IsSeparator(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// An exact match, case included. On -1 Compile goes on to try the booleans and then a number,
// which is why "true" and "false" are not in the table.
int OperatorCode(const Std::String& lexeme)
{
    for (int code = 0; code < kNameCount; ++code) {
        if (lexeme == kNames[code])
            return code;
    }
    return -1;
}

// False for empty text, so that "16#" and "#7" are both refused by ParseNumber.
bool AllOf(const Std::String& text, const char* allowed)
{
    return !text.empty() && text.find_first_not_of(allowed) == Std::String::npos;
}

// A lexeme that is no operator: a radix integer, a decimal integer or a
// real.
PSOperand ParseNumber(const Std::String& lexeme)
{
    // "16#1F" splits into base 16 and digits "1F", giving 31. The digits allowed below number 36,
    // which is why 36 is the highest base.
    const std::size_t hash = lexeme.find('#');
    if (hash != Std::String::npos) {
        const Std::String baseText = lexeme.substr(0, hash);
        const Std::String digits = lexeme.substr(hash + 1);
        std::int32_t base = 0;
        std::int32_t value = 0;
        // Only plain digits on both sides: the reader would otherwise take
        // signs, blanks and "0x" prefixes that PostScript does not.
        if (!AllOf(baseText, "0123456789") || !Str2Int(baseText, 10, base) || base < 2 || base > 36 ||
            !AllOf(digits, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") ||
            !Str2Int(digits, base, value))
            Fail(ERR_PS_SYNTAX);
        return PSOperand::Integer(value);
    }

    // Without a point or exponent the lexeme must be a decimal integer. An unknown word such as
    // "foo" also lands here and fails the test of its characters.
    if (lexeme.find_first_of(".eE") == Std::String::npos) {
        if (!AllOf(lexeme, "+-0123456789"))
            Fail(ERR_PS_SYNTAX);
        std::int32_t value = 0;
        if (Str2Int(lexeme, 10, value))
            return PSOperand::Integer(value);
        // A decimal integer beyond 32 bits is a real, as in PostScript.
        double real = 0;
        if (Str2Double(lexeme, real))
            return PSOperand::Real(real);
        Fail(ERR_PS_SYNTAX);
    }

    // Drops a point that has no digit after it: "5." becomes "5" and "5.e3" becomes "5e3". A lone
    // "." becomes empty, which AllOf refuses.
    Std::String text = lexeme;
    if (text.back() == '.')
        text.pop_back();
    std::size_t dot = text.find(".e");
    if (dot == Std::String::npos)
        dot = text.find(".E");
    if (dot != Std::String::npos)
        text.erase(dot, 1);
    double value = 0;
    // Decimal notation only: no hexadecimal reals, infinities or NaNs.
    if (!AllOf(text, "+-.0123456789eE") || !Str2Double(text, value))
        Fail(ERR_PS_SYNTAX);
    return PSOperand::Real(value);
}

// Compiles one body and returns with `index` on its closing brace. "{ dup 0 lt { neg } if }"
// becomes four operators: dup, a push of 0, lt, and an "if" whose thenProc holds neg; `index` ends
// at 8, the last brace.
void Compile(const std::vector<Std::String>& lexemes, std::size_t& index, std::vector<PSOperator>& ops,
             std::size_t depth)
{
    if (depth > kMaxNesting)
        Fail(ERR_PS_STRUCTURE);
    if (index >= lexemes.size())
        Fail(ERR_PS_STRUCTURE);
    int pending = 0; // procedures waiting for their "if" or "ifelse"
    for (; index < lexemes.size(); ++index) {
        const Std::String& lexeme = lexemes[index];
        if (lexeme == "{") {
            // Only a brace at position 0 opens the program itself; a later one opens a procedure
            // for "if" or "ifelse".
            if (index == 0)
                continue;
            if (pending == 2)
                Fail(ERR_PS_STRUCTURE);
            // Points into the last element of `ops`. It stays valid through the nested call, which
            // appends to the target list and not to `ops`.
            std::vector<PSOperator>* target = nullptr;
            if (pending == 0) {
                // The operator is added before its keyword has been read, for the time being as
                // "if"; the keyword "ifelse" changes the code once a second procedure has filled
                // elseProc.
                ops.emplace_back();
                ops.back().code = PSOperator::PS_IF;
                target = &ops.back().thenProc;
            } else {
                target = &ops.back().elseProc;
            }
            ++pending;
            // Steps past the opening brace, so the nested call starts at the first word of the
            // body. It returns on the closing brace, which the loop's own step then passes.
            ++index;
            Compile(lexemes, index, *target, depth + 1);
            continue;
        }
        // Must come before the table lookup: "if" and "ifelse" are in kNames too, but here they
        // only complete the operator added at the opening brace.
        if (lexeme == "if") {
            if (pending != 1)
                Fail(ERR_PS_STRUCTURE);
            pending = 0;
            continue;
        }
        if (lexeme == "ifelse") {
            if (pending != 2)
                Fail(ERR_PS_STRUCTURE);
            ops.back().code = PSOperator::PS_IFELSE;
            pending = 0;
            continue;
        }
        // After a procedure only another procedure or the keyword may follow: "{ neg } add" fails
        // here, and so does a closing brace directly after a procedure.
        if (pending != 0)
            Fail(ERR_PS_STRUCTURE);
        if (lexeme == "}")
            return;
        const int code = OperatorCode(lexeme);
        // For booleans and numbers only the operand is set below, so this relies on a new
        // PSOperator having PS_PUSH as its code.
        ops.emplace_back();
        PSOperator& op = ops.back();
        if (code >= 0) {
            op.code = code;
        } else if (lexeme == "true" || lexeme == "false") {
            op.operand = PSOperand::Boolean(lexeme == "true");
        } else {
            op.operand = ParseNumber(lexeme);
        }
    }
    // The lexemes ran out before the closing brace of this body.
    Fail(ERR_PS_STRUCTURE);
}

// An integer result, or the real one when it does not fit 32 bits.
PSOperand IntegerOrReal(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return PSOperand::Real(static_cast<double>(value));
    return PSOperand::Integer(static_cast<std::int32_t>(value));
}

// Holds the caller's stack by reference, so that stack must outlive the machine. Most checks of
// size and kind are gathered in the small helpers, and Step combines them for each operator.
class Machine {
public:
    explicit Machine(std::vector<PSOperand>& stack) : m_stack(stack) {}

    // The depth is checked again, since a tree given to ExecuteOps need not have come from
    // Compile.
    void Run(const std::vector<PSOperator>& ops, std::size_t depth)
    {
        if (depth > kMaxNesting)
            Fail(ERR_PS_STRUCTURE);
        for (const PSOperator& op : ops)
            Step(op, depth);
    }

private:
    void Need(std::size_t count) const
    {
        if (m_stack.size() < count)
            Fail(ERR_PS_STACK_UNDERFLOW);
    }
    void Push(const PSOperand& operand)
    {
        if (m_stack.size() >= kMaxStack)
            Fail(ERR_PS_STACK_OVERFLOW);
        m_stack.push_back(operand);
    }
    // Counts downwards from the top, 0 being the top itself. Neither this nor Pop checks the size,
    // so Need has to come first; an access beyond the stack would be undefined.
    PSOperand& Top(std::size_t below = 0) { return m_stack[m_stack.size() - 1 - below]; }
    PSOperand Pop()
    {
        PSOperand top = m_stack.back();
        m_stack.pop_back();
        return top;
    }

    static bool IsNumber(const PSOperand& o) { return o.kind != PSOperand::PS_BOOLEAN; }
    static void NeedNumber(const PSOperand& o)
    {
        if (!IsNumber(o))
            Fail(ERR_PS_TYPE_CHECK);
    }
    static void NeedInteger(const PSOperand& o)
    {
        if (o.kind != PSOperand::PS_INTEGER)
            Fail(ERR_PS_TYPE_CHECK);
    }
    static bool IsInteger(const PSOperand& o) { return o.kind == PSOperand::PS_INTEGER; }
    // Two integer operands on top.
    void NeedIntegerPair() const
    {
        Need(2);
        NeedInteger(m_stack[m_stack.size() - 1]);
        NeedInteger(m_stack[m_stack.size() - 2]);
    }

    // The top operand, checked to be a number, replaced by `result`.
    template <typename F> void Unary(F result)
    {
        Need(1);
        NeedNumber(Top());
        Top() = result(Top());
    }
    // The two top operands, checked to be numbers, replaced by `result`.
    template <typename F> void Binary(F result)
    {
        // Both operands are checked before either is popped. The top one is the second operand: in
        // "7 2 sub", a is 7 and b is 2, and the result 5 takes the place of a.
        Need(2);
        NeedNumber(Top());
        NeedNumber(Top(1));
        const PSOperand b = Pop();
        Top() = result(Top(), b);
    }
    // The result is real even for an integer operand: "4 sqrt" leaves 2.0. That is all PS_CVR
    // needs, so it passes a function that returns its argument.
    template <typename F> void RealUnary(F f)
    {
        Unary([&](const PSOperand& a) { return PSOperand::Real(f(a.AsReal())); });
    }
    template <typename F> void Compare(F f)
    {
        // The function gets either two 64-bit integers or two doubles, which is why callers pass
        // generic lambdas. A mixed pair is compared as reals.
        Binary([&](const PSOperand& a, const PSOperand& b) {
            if (IsInteger(a) && IsInteger(b))
                return PSOperand::Boolean(f(std::int64_t(a.intValue), std::int64_t(b.intValue)));
            return PSOperand::Boolean(f(a.AsReal(), b.AsReal()));
        });
    }
    template <typename IntF, typename RealF> void Arithmetic(IntF intF, RealF realF)
    {
        // In 64 bits no sum, difference or product of two 32-bit integers can overflow.
        // "2147483647 1 add" gives 2147483648, which IntegerOrReal turns into a real.
        Binary([&](const PSOperand& a, const PSOperand& b) {
            if (IsInteger(a) && IsInteger(b))
                return IntegerOrReal(intF(std::int64_t(a.intValue), std::int64_t(b.intValue)));
            return PSOperand::Real(realF(a.AsReal(), b.AsReal()));
        });
    }
    // Boolean operands or integer operands, both of one kind.
    template <typename F> void Logical(F f)
    {
        // Booleans go through the same bitwise function as words of 0 or 1: "true false xor" gives
        // true, while "12 10 and" gives 8. As `a` and `b` refer into the stack, the result is
        // worked out before the pop.
        Need(2);
        const PSOperand& b = Top();
        const PSOperand& a = Top(1);
        PSOperand result;
        if (a.kind == PSOperand::PS_BOOLEAN && b.kind == PSOperand::PS_BOOLEAN)
            result = PSOperand::Boolean(f(std::uint32_t(a.boolValue), std::uint32_t(b.boolValue)) != 0);
        else if (IsInteger(a) && IsInteger(b))
            result = PSOperand::Integer(static_cast<std::int32_t>(
                f(static_cast<std::uint32_t>(a.intValue), static_cast<std::uint32_t>(b.intValue))));
        else
            Fail(ERR_PS_TYPE_CHECK);
        m_stack.pop_back();
        Top() = result;
    }
    // A count operand of "copy", "index" or "roll", popped.
    std::int32_t PopCount()
    {
        // Relies on the caller's Need(1) for an operand to look at.
        NeedInteger(Top());
        return Pop().intValue;
    }

    void Step(const PSOperator& op, std::size_t depth)
    {
        switch (op.code) {
        case PSOperator::PS_ABS:
            Unary([](const PSOperand& a) {
                // Widened first, because the magnitude of -2147483648 does not fit 32 bits; it
                // comes back as a real. PS_NEG does the same for the same value.
                if (IsInteger(a))
                    return IntegerOrReal(std::llabs(std::int64_t(a.intValue)));
                return PSOperand::Real(std::fabs(a.realValue));
            });
            break;
        case PSOperator::PS_NEG:
            Unary([](const PSOperand& a) {
                if (IsInteger(a))
                    return IntegerOrReal(-std::int64_t(a.intValue));
                return PSOperand::Real(-a.realValue);
            });
            break;
        case PSOperator::PS_ADD:
            Arithmetic([](std::int64_t a, std::int64_t b) { return a + b; }, [](double a, double b) { return a + b; });
            break;
        case PSOperator::PS_SUB:
            Arithmetic([](std::int64_t a, std::int64_t b) { return a - b; }, [](double a, double b) { return a - b; });
            break;
        case PSOperator::PS_MUL:
            Arithmetic([](std::int64_t a, std::int64_t b) { return a * b; }, [](double a, double b) { return a * b; });
            break;
        case PSOperator::PS_DIV:
            Binary([](const PSOperand& a, const PSOperand& b) { return PSOperand::Real(a.AsReal() / b.AsReal()); });
            break;
        case PSOperator::PS_ATAN:
            Binary([](const PSOperand& a, const PSOperand& b) {
                const double num = a.AsReal();
                const double den = b.AsReal();
                if (num == 0 && den == 0)
                    Fail(ERR_PS_RANGE_CHECK);
                // atan2 gives angles from -180 to 180, and negative ones are turned into the range
                // up to 360: "-1 0 atan" goes from -90 to 270.
                double angle = std::atan2(num, den) * 180 / kPi;
                if (angle < 0)
                    angle += 360;
                // A tiny negative angle can round to exactly 360 when 360 is added; it then
                // becomes 0.
                if (angle >= 360)
                    angle -= 360;
                return PSOperand::Real(angle);
            });
            break;
        case PSOperator::PS_CEILING:
            Unary([](const PSOperand& a) { return IsInteger(a) ? a : PSOperand::Real(std::ceil(a.realValue)); });
            break;
        case PSOperator::PS_FLOOR:
            Unary([](const PSOperand& a) { return IsInteger(a) ? a : PSOperand::Real(std::floor(a.realValue)); });
            break;
        case PSOperator::PS_TRUNCATE:
            Unary([](const PSOperand& a) { return IsInteger(a) ? a : PSOperand::Real(std::trunc(a.realValue)); });
            break;
        case PSOperator::PS_ROUND:
            Unary([](const PSOperand& a) {
                if (IsInteger(a))
                    return a;
                // Halves go up, as PostScript has it: 2.5 gives 3 and -2.5 gives -2, where
                // std::round would give -3.
                const double low = std::floor(a.realValue);
                return PSOperand::Real(a.realValue - low >= 0.5 ? std::ceil(a.realValue) : low);
            });
            break;
        case PSOperator::PS_COS:
            RealUnary([](double degrees) { return std::cos(degrees * kPi / 180); });
            break;
        case PSOperator::PS_SIN:
            RealUnary([](double degrees) { return std::sin(degrees * kPi / 180); });
            break;
        case PSOperator::PS_CVI:
            Unary([](const PSOperand& a) {
                if (IsInteger(a))
                    return a;
                const double t = std::trunc(a.realValue);
                // Outside the 32-bit range (NaN included) the conversion
                // would be undefined.
                if (!(t >= -2147483648.0 && t <= 2147483647.0))
                    return PSOperand::Integer(std::numeric_limits<std::int32_t>::min());
                return PSOperand::Integer(static_cast<std::int32_t>(t));
            });
            break;
        case PSOperator::PS_CVR:
            RealUnary([](double a) { return a; });
            break;
        case PSOperator::PS_EXP:
            Binary([](const PSOperand& a, const PSOperand& b) {
                const double base = a.AsReal();
                const double exponent = b.AsReal();
                // A negative base has a real power only for a whole exponent: -8 to the power 2 is
                // 64, but to the power 0.5 it would be NaN.
                if (base < 0 && exponent != std::trunc(exponent))
                    Fail(ERR_PS_UNDEFINED_RESULT);
                return PSOperand::Real(std::pow(base, exponent));
            });
            break;
        case PSOperator::PS_LN:
        case PSOperator::PS_LOG: {
            const bool natural = op.code == PSOperator::PS_LN;
            RealUnary([natural](double a) {
                if (a <= 0)
                    Fail(ERR_PS_RANGE_CHECK);
                return natural ? std::log(a) : std::log10(a);
            });
            break;
        }
        case PSOperator::PS_SQRT:
            RealUnary([](double a) {
                if (a < 0)
                    Fail(ERR_PS_RANGE_CHECK);
                return std::sqrt(a);
            });
            break;
        case PSOperator::PS_IDIV:
        case PSOperator::PS_MOD: {
            // The divisor is popped, while the dividend keeps its place and is overwritten by the
            // result.
            NeedIntegerPair();
            const std::int32_t divisor = Pop().intValue;
            const std::int32_t dividend = Top().intValue;
            const bool quotient = op.code == PSOperator::PS_IDIV;
            if (divisor == 0)
                Fail(ERR_PS_UNDEFINED_RESULT);
            // This one pair overflows, and C++ leaves both / and % undefined for it, so it is
            // settled before the division below.
            if (divisor == -1 && dividend == std::numeric_limits<std::int32_t>::min()) {
                // The quotient does not fit 32 bits; the remainder is 0.
                if (quotient)
                    Fail(ERR_PS_UNDEFINED_RESULT);
                Top() = PSOperand::Integer(0);
                break;
            }
            // C++ cuts the quotient towards zero and gives the remainder the dividend's sign, as
            // PostScript does: for -7 and 2 the results are -3 and -1.
            Top() = PSOperand::Integer(quotient ? dividend / divisor : dividend % divisor);
            break;
        }
        case PSOperator::PS_AND:
            Logical([](std::uint32_t a, std::uint32_t b) { return a & b; });
            break;
        case PSOperator::PS_OR:
            Logical([](std::uint32_t a, std::uint32_t b) { return a | b; });
            break;
        case PSOperator::PS_XOR:
            Logical([](std::uint32_t a, std::uint32_t b) { return a ^ b; });
            break;
        case PSOperator::PS_NOT: {
            // Changes the top operand in place: a boolean is flipped, an integer has all its bits
            // inverted, so "5 not" gives -6.
            Need(1);
            PSOperand& a = Top();
            if (a.kind == PSOperand::PS_BOOLEAN)
                a.boolValue = a.boolValue ? 0 : 1;
            else if (IsInteger(a))
                a.intValue = static_cast<std::int32_t>(~static_cast<std::uint32_t>(a.intValue));
            else
                Fail(ERR_PS_TYPE_CHECK);
            break;
        }
        case PSOperator::PS_BITSHIFT: {
            NeedIntegerPair();
            // Kept in 64 bits so that negating it cannot overflow. A positive shift goes left, a
            // negative one right with zeros coming in: "-8 -1 bitshift" gives 2147483644.
            const std::int64_t shift = Pop().intValue;
            // On the unsigned bit pattern, so that no shift is undefined.
            const std::uint32_t bits = static_cast<std::uint32_t>(Top().intValue);
            std::uint32_t result = bits;
            // C++ does not define shifting a 32-bit value by 32 or more places; here every bit has
            // been moved out, so the result is 0.
            if (shift >= 32 || shift <= -32)
                result = 0;
            else if (shift > 0)
                result = bits << shift;
            else if (shift < 0)
                result = bits >> -shift;
            Top() = PSOperand::Integer(static_cast<std::int32_t>(result));
            break;
        }
        case PSOperator::PS_EQ:
        case PSOperator::PS_NE: {
            // Unlike the ordering operators, these also take two booleans. A boolean against a
            // number is a type error rather than unequal, and "2 2.0 eq" is true.
            Need(2);
            const PSOperand& b = Top();
            const PSOperand& a = Top(1);
            bool equal = false;
            if (a.kind == PSOperand::PS_BOOLEAN && b.kind == PSOperand::PS_BOOLEAN)
                equal = a.boolValue == b.boolValue;
            else if (a.kind == PSOperand::PS_BOOLEAN || b.kind == PSOperand::PS_BOOLEAN)
                Fail(ERR_PS_TYPE_CHECK);
            else if (IsInteger(a) && IsInteger(b))
                equal = a.intValue == b.intValue;
            else
                equal = a.AsReal() == b.AsReal();
            m_stack.pop_back();
            Top() = PSOperand::Boolean(op.code == PSOperator::PS_EQ ? equal : !equal);
            break;
        }
        case PSOperator::PS_GE:
            Compare([](auto a, auto b) { return a >= b; });
            break;
        case PSOperator::PS_GT:
            Compare([](auto a, auto b) { return a > b; });
            break;
        case PSOperator::PS_LE:
            Compare([](auto a, auto b) { return a <= b; });
            break;
        case PSOperator::PS_LT:
            Compare([](auto a, auto b) { return a < b; });
            break;
        case PSOperator::PS_IF:
        case PSOperator::PS_IFELSE: {
            Need(1);
            if (Top().kind != PSOperand::PS_BOOLEAN)
                Fail(ERR_PS_TYPE_CHECK);
            // Popped before the procedure runs, so the procedure finds the operands that lay
            // beneath the condition.
            const bool condition = Pop().boolValue != 0;
            if (condition)
                Run(op.thenProc, depth + 1);
            else if (op.code == PSOperator::PS_IFELSE)
                Run(op.elseProc, depth + 1);
            break;
        }
        case PSOperator::PS_COPY: {
            Need(1);
            // The count leaves the stack before the size is tested, so it is not itself copied: "1
            // 2 2 copy" leaves 1 2 1 2.
            const std::int32_t n = PopCount();
            if (n < 0)
                Fail(ERR_PS_RANGE_CHECK);
            const std::size_t count = static_cast<std::size_t>(n);
            if (count > m_stack.size())
                Fail(ERR_PS_STACK_UNDERFLOW);
            if (m_stack.size() + count > kMaxStack)
                Fail(ERR_PS_STACK_OVERFLOW);
            // A position rather than an iterator, because push_back may move the storage while the
            // loop runs.
            const std::size_t first = m_stack.size() - count;
            for (std::size_t i = 0; i < count; ++i)
                m_stack.push_back(m_stack[first + i]);
            break;
        }
        case PSOperator::PS_DUP:
            Need(1);
            // The argument refers into the very vector being extended; push_back copes with that
            // even when the storage has to grow.
            Push(Top());
            break;
        case PSOperator::PS_EXCH:
            Need(2);
            std::swap(Top(), Top(1));
            break;
        case PSOperator::PS_INDEX: {
            Need(1);
            // Counts from the top once n itself is gone: "7 8 9 2 index" pushes 7, and 0 acts like
            // "dup".
            const std::int32_t n = PopCount();
            if (n < 0 || static_cast<std::size_t>(n) >= m_stack.size())
                Fail(ERR_PS_STACK_UNDERFLOW);
            Push(Top(static_cast<std::size_t>(n)));
            break;
        }
        case PSOperator::PS_POP:
            Need(1);
            m_stack.pop_back();
            break;
        case PSOperator::PS_ROLL: {
            NeedIntegerPair();
            const std::int64_t j = Pop().intValue;
            const std::int64_t n = Pop().intValue;
            if (n < 0)
                Fail(ERR_PS_RANGE_CHECK);
            if (static_cast<std::size_t>(n) > m_stack.size())
                Fail(ERR_PS_STACK_UNDERFLOW);
            // Has to come before the % below, which is undefined for a divisor of 0.
            if (n == 0)
                break;
            // Brings j into 0 to n - 1, since % keeps the sign: for n = 3, j = -1 becomes 2. "1 2
            // 3 3 1 roll" takes one step and leaves 3 1 2; with j = -1 it leaves 2 3 1.
            const std::int64_t steps = ((j % n) + n) % n; // each moves the top down
            const auto first = m_stack.end() - n;
            std::rotate(first, m_stack.end() - steps, m_stack.end());
            break;
        }
        case PSOperator::PS_PUSH:
            Push(op.operand);
            break;
        // Reached for a code that no case above handles, as a tree built by hand may hold.
        default:
            Fail(ERR_PS_SYNTAX);
        }
    }

    std::vector<PSOperand>& m_stack;
};

} // namespace

// Every 32-bit integer fits a double exactly. A boolean throws, with its kind as the extra value;
// Machine tests for booleans before it calls this.
double PSOperand::AsReal() const
{
    switch (kind) {
    case PS_INTEGER:
        return intValue;
    case PS_REAL:
        return realValue;
    default:
        throw Error(ERR_PS_TYPE_CHECK, CORVANTA_HERE, static_cast<std::int64_t>(kind));
    }
}

// The reverse of OperatorCode. Callers must be ready for nullptr, the answer for any code outside
// the table.
const char* PSOperatorName(int code)
{
    return code >= 0 && code < kNameCount ? kNames[code] : nullptr;
}

// Braces need no blanks around them: "{dup 0 lt{neg}if}" gives nine lexemes. Earlier contents of
// the list are dropped; whether the braces balance is found out only by Compile.
void StringToLexes(const Std::String& text, std::vector<Std::String>& lexemes)
{
    lexemes.clear();
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (true) {
        while (i < size && IsSeparator(text[i]))
            ++i;
        if (i >= size)
            return;
        if (text[i] == '{' || text[i] == '}') {
            lexemes.emplace_back(1, text[i]);
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < size && !IsSeparator(text[i]) && text[i] != '{' && text[i] != '}')
            ++i;
        lexemes.push_back(text.substr(start, i - start));
    }
}

// `index` should be 0 on entry, as only there is a brace taken as the program's own. On return it
// stands on the program's closing brace, so a caller can tell whether more lexemes follow.
// Operators are appended to `ops`, which is not cleared.
void LexesToOps(const std::vector<Std::String>& lexemes, std::size_t& index, std::vector<PSOperator>& ops)
{
    Compile(lexemes, index, ops, 0);
}

// The stack carries the inputs in and the results out: with 3 on it, "{ dup mul }" leaves 9.
// Whether the number of results is right is for the caller to check.
void ExecuteOps(const std::vector<PSOperator>& ops, std::vector<PSOperand>& stack)
{
    Machine(stack).Run(ops, 0);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
