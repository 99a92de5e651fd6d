#pragma once
// The PostScript calculator of type 4 functions: the program text split into
// lexemes, compiled into a tree of operators (procedures only under "if"
// and "ifelse") and run on an operand stack.
//
// Integers are 32-bit; an integer result outside that range becomes the
// real value. Angles are in degrees, converted with pi taken as 3.14159265.
// The operand stack holds at most kMaxStack operands (ERR_PS_STACK_OVERFLOW
// beyond) and procedures nest at most kMaxNesting levels (ERR_PS_STRUCTURE),
// so no program can exhaust memory or recurse without bound. Every failure
// throws a DOD::Error with one of the ERR_PS_* codes.

#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// One stack entry. Only the field of its kind is meaningful; the others are
// zero.
struct PSOperand {
    enum Kind : std::uint32_t { PS_INTEGER = 0, PS_REAL = 1, PS_BOOLEAN = 2 };

    std::uint32_t kind = PS_INTEGER;
    std::int32_t intValue = 0;
    double realValue = 0;
    std::uint8_t boolValue = 0;

    static PSOperand Integer(std::int32_t value)
    {
        PSOperand o;
        o.intValue = value;
        return o;
    }
    static PSOperand Real(double value)
    {
        PSOperand o;
        o.kind = PS_REAL;
        o.realValue = value;
        return o;
    }
    static PSOperand Boolean(bool value)
    {
        PSOperand o;
        o.kind = PS_BOOLEAN;
        o.boolValue = value ? 1 : 0;
        return o;
    }

    // Integers converted, reals as they are; a boolean throws
    // ERR_PS_TYPE_CHECK with the kind (2) as extra value.
    double AsReal() const;
};

// One node of a compiled program.
struct PSOperator {
    enum Code : int {
        PS_ABS = 0,
        PS_ADD,
        PS_ATAN,
        PS_CEILING,
        PS_COS,
        PS_CVI,
        PS_CVR,
        PS_DIV,
        PS_EXP,
        PS_FLOOR,
        PS_IDIV,
        PS_LN,
        PS_LOG,
        PS_MOD,
        PS_MUL,
        PS_NEG,
        PS_ROUND,
        PS_SIN,
        PS_SQRT,
        PS_SUB,
        PS_TRUNCATE,
        PS_AND,
        PS_BITSHIFT,
        PS_EQ,
        PS_GE,
        PS_GT,
        PS_LE,
        PS_LT,
        PS_NE,
        PS_NOT,
        PS_OR,
        PS_XOR,
        PS_IF,
        PS_IFELSE,
        PS_COPY,
        PS_DUP,
        PS_EXCH,
        PS_INDEX,
        PS_POP,
        PS_ROLL,
        PS_PUSH, // push `operand`
    };

    int code = PS_PUSH;
    PSOperand operand;
    std::vector<PSOperator> thenProc; // "if" and "ifelse"
    std::vector<PSOperator> elseProc; // "ifelse"
};

constexpr std::size_t kMaxStack = 100;
constexpr std::size_t kMaxNesting = 100;

// The operator name of a code 0..39 ("abs" ... "roll"); null for others.
const char* PSOperatorName(int code);

// Splits `text` at spaces, tabs, line feeds and carriage returns; each brace
// is a lexeme of its own. `lexemes` is cleared first.
void StringToLexes(const Std::String& text, std::vector<Std::String>& lexemes);

// Compiles from lexeme `index` up to the closing brace of this level,
// appending to `ops`; on return `index` points at that brace. The opening
// brace of the whole program (at index 0) is optional, its closing one is
// required, and whatever follows it is ignored. A caller must have started
// the object layer (numbers are read in its "C" locale).
void LexesToOps(const std::vector<Std::String>& lexemes, std::size_t& index, std::vector<PSOperator>& ops);

// Runs `ops` on `stack` (its last element is the top).
void ExecuteOps(const std::vector<PSOperator>& ops, std::vector<PSOperand>& stack);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
