// The calculator against Ghostscript: a few hundred programs generated from
// the operator table (each operator on random operands of every kind, and
// longer programs of stack, arithmetic, comparison and conditional
// operators on random inputs) run here and, as PostScript, in one
// Ghostscript process. Results must agree within Ghostscript's
// single-precision reals (1e-5 relative and absolute), and both must fail
// where either fails, except where the calculator deliberately differs from
// Ghostscript's PostScript, which `Listed` and the generator name:
// - pi is taken as 3.14159265 (within the tolerance for the angles used);
// - division by 0 and 0 to a negative power give infinities here, and
//   results beyond 3.4e38 stay reals, where Ghostscript stops with
//   undefinedresult;
// - integers are 32-bit: an integer result beyond that range turns real,
//   bitshift works on the 32-bit pattern, idiv of -2147483648 by -1 fails
//   and mod gives 0 (Ghostscript's integers are 64-bit);
// - eq and ne of a boolean with a number are a type check here (false in
//   PostScript);
// - the stack holds 100 operands.
// Skipped when Ghostscript is missing.

#include "DOD/DAL/PSCalculator.h"

#include "TypedTestSupport.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Corvanta::DOD;
using DAL::PSOperand;
using DAL::PSOperator;

// A result as both sides report it.
struct Value {
    char kind = 'i'; // 'i' integer, 'r' real, 'b' boolean
    double number = 0;
};

struct Outcome {
    bool failed = false;
    std::string error; // the error's name or code
    std::vector<Value> values;
};

struct Case {
    std::string inputs;  // literals pushed before the program
    std::string program; // "{ ... }"
    // A deliberate difference from Ghostscript's PostScript that this case
    // runs into; its results are not compared.
    const char* listed = nullptr;
};

// --- Generation -----------------------------------------------------------

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool Chance(int percent) { return Int(0, 99) < percent; }

    // A real that single precision holds exactly, written in full.
    std::string Real(int low16, int high16, int denominator = 16)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(Int(low16, high16)) / denominator);
        return text;
    }
    // Now and then a 32-bit limit, except for the operators whose real
    // result single precision cannot follow there (angles, powers).
    std::string Integer(bool limits = true)
    {
        if (limits && Chance(4))
            return Chance(50) ? "2147483647" : "-2147483648";
        return std::to_string(Int(-20, 20));
    }
    std::string Boolean() { return Chance(50) ? "true" : "false"; }
    // An operand of a random kind, with the given chances of integer and
    // real (the rest boolean).
    std::string Any(int intPercent, int realPercent, bool limits = true)
    {
        const int r = Int(0, 99);
        if (r < intPercent)
            return Integer(limits);
        if (r < intPercent + realPercent)
            return Real(-160, 160);
        return Boolean();
    }

    // Each operator of the table on random operands.
    Case Single(int code)
    {
        const std::string name = DAL::PSOperatorName(code);
        std::vector<std::string> operands;
        const char* listed = nullptr;
        switch (code) {
        case PSOperator::PS_AND:
        case PSOperator::PS_OR:
        case PSOperator::PS_XOR: {
            const int r = Int(0, 9);
            if (r < 5)
                operands = {Boolean(), Boolean()};
            else if (r < 9)
                operands = {Integer(), Integer()};
            else
                operands = {Any(50, 0), Any(50, 0)};
            break;
        }
        case PSOperator::PS_NOT:
            operands = {Any(45, 10)};
            break;
        case PSOperator::PS_IDIV:
        case PSOperator::PS_MOD: {
            operands = {Any(90, 10), Chance(10) ? std::string("0") : Any(90, 10)};
            if (Chance(5))
                operands = {"-2147483648", "-1"};
            if (operands[0] == "-2147483648" && operands[1] == "-1")
                listed = "idiv and mod of -2147483648 by -1 (32-bit integers)";
            break;
        }
        case PSOperator::PS_BITSHIFT: {
            const std::int64_t value = Chance(80) ? Int(0, 1000) : Int(-1000, -1);
            const int shift = Chance(10) ? Int(25, 40) * (Chance(50) ? 1 : -1) : Int(-12, 12);
            operands = {std::to_string(value), std::to_string(shift)};
            if (Chance(5))
                operands[1] = Real(-16, 16);
            // The result in 64 bits, as Ghostscript's integers give it.
            const std::int64_t wide = shift > 0 && shift < 40 ? value * (std::int64_t(1) << shift) : 0;
            const bool intoBit31 =
                shift > 0 && (shift >= 32 || wide >= (std::int64_t(1) << 31) || wide < -(std::int64_t(1) << 31));
            if ((value < 0 && shift < 0) || intoBit31)
                listed = "bitshift of negative numbers or into bit 31 (32-bit integers)";
            break;
        }
        case PSOperator::PS_EQ:
        case PSOperator::PS_NE:
            operands = {Any(55, 35), Any(55, 35)};
            if ((operands[0] == "true" || operands[0] == "false") != (operands[1] == "true" || operands[1] == "false"))
                listed = "eq and ne of a boolean with a number (a type check here, false in PostScript)";
            break;
        case PSOperator::PS_EXP:
            operands = {Chance(50) ? std::to_string(Int(-5, 5)) : Real(-80, 80),
                        Chance(50) ? std::to_string(Int(-3, 3)) : Real(-48, 48)};
            break;
        case PSOperator::PS_COPY:
        case PSOperator::PS_INDEX:
        case PSOperator::PS_ROLL: {
            const int depth = Int(0, 4);
            for (int i = 0; i < depth; ++i)
                operands.push_back(Any(50, 40));
            operands.push_back(Chance(5) ? Real(0, 48) : std::to_string(Int(-1, depth + 1)));
            if (code == PSOperator::PS_ROLL)
                operands.push_back(Chance(5) ? Real(-16, 16) : std::to_string(Int(-5, 5)));
            break;
        }
        case PSOperator::PS_DUP:
        case PSOperator::PS_POP:
            operands = {Any(50, 40)};
            break;
        case PSOperator::PS_EXCH:
            operands = {Any(50, 40), Any(50, 40)};
            break;
        case PSOperator::PS_ATAN:
            operands = {Any(60, 35, false), Any(60, 35, false)};
            break;
        case PSOperator::PS_ADD:
        case PSOperator::PS_DIV:
        case PSOperator::PS_MUL:
        case PSOperator::PS_SUB:
        case PSOperator::PS_GE:
        case PSOperator::PS_GT:
        case PSOperator::PS_LE:
        case PSOperator::PS_LT:
            operands = {Any(60, 35), Any(60, 35)};
            break;
        case PSOperator::PS_COS:
        case PSOperator::PS_SIN:
        case PSOperator::PS_LN:
        case PSOperator::PS_LOG:
        case PSOperator::PS_SQRT:
            operands = {Any(60, 35, false)};
            break;
        default: // the other operators of one number
            operands = {Any(60, 35)};
            break;
        }
        // Now and then an operand short.
        if (!operands.empty() && Chance(8))
            operands.erase(operands.begin());
        Case c;
        c.program = "{";
        for (const std::string& o : operands)
            c.program += " " + o;
        c.program += " " + name + " }";
        c.listed = listed;
        return c;
    }

    // A longer program on one to three inputs. The generator follows the
    // kinds on the stack so that most programs run to the end: 'e' a number
    // that single precision holds exactly, 'x' any other number (which no
    // comparison or rounding reads, as single precision could tip it), 'b'
    // a boolean. Now and then it writes an operator whose operands do not
    // fit and stops there.
    Case Program()
    {
        Case c;
        std::vector<char> kinds;
        const int inputs = Int(1, 3);
        for (int i = 0; i < inputs; ++i) {
            c.inputs += Real(0, 64, 64) + " ";
            kinds.push_back('e');
        }
        std::string text = "{";
        const int steps = Int(2, 9);
        for (int step = 0; step < steps; ++step) {
            if (Chance(3)) {
                text += Chance(50) ? " true add" : " pop pop pop pop pop pop pop pop pop pop";
                break;
            }
            text += " " + Step(kinds);
        }
        c.program = text + " }";
        return c;
    }

private:
    static bool IsNumber(char k) { return k == 'e' || k == 'x'; }

    std::string Constant(std::vector<char>& kinds)
    {
        kinds.push_back('e');
        return Chance(50) ? std::to_string(Int(-10, 10)) : Real(-64, 64);
    }

    std::string Body()
    {
        switch (Int(0, 4)) {
        case 0:
            return Real(-32, 32) + " add";
        case 1:
            return "neg";
        case 2:
            return "dup mul";
        case 3:
            return "1 exch sub";
        default:
            return std::to_string(Int(-3, 3)) + " mul";
        }
    }

    std::string Step(std::vector<char>& kinds)
    {
        const std::size_t depth = kinds.size();
        const char top = depth ? kinds[depth - 1] : 0;
        const char below = depth > 1 ? kinds[depth - 2] : 0;
        for (int attempt = 0; attempt < 50; ++attempt) {
            switch (Int(0, 12)) {
            case 0:
                if (depth < 8)
                    return Constant(kinds);
                break;
            case 1:
                if (IsNumber(top))
                    return Chance(50) ? "neg" : "abs";
                break;
            case 2:
                if (IsNumber(top)) {
                    static const char* const ops[] = {"sqrt", "sin", "cos", "ln", "log", "cvr"};
                    const std::string op = ops[Int(0, 5)];
                    kinds.back() = op == "cvr" ? top : 'x';
                    return op;
                }
                break;
            case 3:
                if (IsNumber(top) && Chance(30)) {
                    // Small powers only: single precision ends at 3.4e38.
                    kinds.back() = 'x';
                    return (Chance(50) ? std::to_string(Int(-2, 2)) : Real(-24, 24)) + " exp";
                }
                if (top == 'e') {
                    static const char* const ops[] = {"floor", "ceiling", "round", "truncate", "cvi"};
                    return ops[Int(0, 4)];
                }
                break;
            case 4:
                if (IsNumber(top) && IsNumber(below)) {
                    static const char* const ops[] = {"add", "sub", "mul", "div", "atan"};
                    const int i = Int(0, 4);
                    kinds.pop_back();
                    kinds.back() = i < 3 && top == 'e' && below == 'e' ? 'e' : 'x';
                    return ops[i];
                }
                break;
            case 5:
                if (top == 'e' && below == 'e') {
                    static const char* const ops[] = {"eq", "ne", "gt", "ge", "lt", "le"};
                    kinds.pop_back();
                    kinds.back() = 'b';
                    return ops[Int(0, 5)];
                }
                break;
            case 6:
                if (top == 'b' && below == 'b') {
                    kinds.pop_back();
                    return Chance(50) ? "and" : "or";
                }
                if (top == 'b')
                    return "not";
                break;
            case 7:
                if (top == 'b' && below == 'e') {
                    kinds.pop_back();
                    if (Chance(50))
                        return "{ " + Body() + " } if";
                    return "{ " + Body() + " } { " + Body() + " } ifelse";
                }
                break;
            case 8:
                if (depth >= 1 && depth < 8) {
                    kinds.push_back(top);
                    return "dup";
                }
                break;
            case 9:
                if (depth >= 2) {
                    std::swap(kinds[depth - 1], kinds[depth - 2]);
                    return "exch";
                }
                if (depth >= 2) {
                    kinds.pop_back();
                    return "pop";
                }
                break;
            case 10:
                if (depth >= 1 && depth < 8) {
                    const int n = Int(0, static_cast<int>(depth) - 1);
                    kinds.push_back(kinds[depth - 1 - n]);
                    return std::to_string(n) + " index";
                }
                break;
            case 11:
                if (depth >= 1 && depth < 8) {
                    const int n = Int(0, std::min<int>(static_cast<int>(depth), 8 - static_cast<int>(depth)));
                    for (int i = 0; i < n; ++i)
                        kinds.push_back(kinds[depth - n + i]);
                    return std::to_string(n) + " copy";
                }
                break;
            default:
                if (depth >= 1) {
                    const int n = Int(1, static_cast<int>(depth));
                    const int j = Int(-3, 3);
                    const int steps = ((j % n) + n) % n;
                    std::rotate(kinds.end() - n, kinds.end() - steps, kinds.end());
                    return std::to_string(n) + " " + std::to_string(j) + " roll";
                }
                break;
            }
        }
        return Constant(kinds);
    }

    std::mt19937 m_rng;
};

// --- Running --------------------------------------------------------------

Outcome RunHere(const Case& c)
{
    Outcome out;
    try {
        std::vector<std::string> lexemes;
        DAL::StringToLexes(c.inputs + " " + c.program.substr(1), lexemes);
        // The inputs are compiled as the start of the program, which pushes
        // them as the calculator's caller would.
        std::vector<PSOperator> ops;
        std::size_t index = 0;
        DAL::LexesToOps(lexemes, index, ops);
        std::vector<PSOperand> stack;
        DAL::ExecuteOps(ops, stack);
        for (const PSOperand& o : stack) {
            Value v;
            v.kind = o.kind == PSOperand::PS_INTEGER ? 'i' : o.kind == PSOperand::PS_REAL ? 'r' : 'b';
            v.number = o.kind == PSOperand::PS_BOOLEAN ? o.boolValue : o.AsReal();
            out.values.push_back(v);
        }
    } catch (const Error& e) {
        out.failed = true;
        out.error = GetErrorCodeName(e.Code());
    }
    return out;
}

// One line of Ghostscript's report: "E /name" or "[v1 v2 ...]".
Outcome Parse(const std::string& line)
{
    Outcome out;
    if (line.compare(0, 2, "E ") == 0) {
        out.failed = true;
        out.error = line.substr(2);
        return out;
    }
    std::string inner = line;
    inner.erase(std::remove(inner.begin(), inner.end(), '['), inner.end());
    inner.erase(std::remove(inner.begin(), inner.end(), ']'), inner.end());
    std::istringstream words(inner);
    std::string word;
    while (words >> word) {
        Value v;
        if (word == "true" || word == "false") {
            v.kind = 'b';
            v.number = word == "true";
        } else {
            v.kind = word.find_first_of(".eE") == std::string::npos ? 'i' : 'r';
            v.number = std::stod(word);
        }
        out.values.push_back(v);
    }
    return out;
}

// Why a disagreement is one the calculator means to have, or null.
const char* Listed(const Case& c, const Outcome& here, const Outcome& gs)
{
    if (c.listed)
        return c.listed;
    if (here.failed && here.error == "ERR_PS_STACK_OVERFLOW")
        return "the 100-entry stack";
    // Infinities and NaNs are reals here; Ghostscript stops at them.
    if (!here.failed && gs.failed && gs.error == "/undefinedresult") {
        if (c.program.find("div") != std::string::npos || c.program.find("exp") != std::string::npos)
            return "division by 0 and 0 to a negative power";
        for (const Value& v : here.values) {
            if (v.kind == 'r' && !(std::fabs(v.number) <= 3.4e38))
                return "results beyond single precision";
        }
    }
    return nullptr;
}

// Whether the results agree within single precision; integers beyond 32
// bits turn real here and stay integers in Ghostscript.
bool Agree(const Outcome& here, const Outcome& gs)
{
    if (here.failed || gs.failed)
        return here.failed == gs.failed;
    if (here.values.size() != gs.values.size())
        return false;
    for (std::size_t i = 0; i < here.values.size(); ++i) {
        const Value& a = here.values[i];
        const Value& b = gs.values[i];
        if ((a.kind == 'b') != (b.kind == 'b'))
            return false;
        const bool wide = std::fabs(a.number) >= 2147483648.0 || std::fabs(b.number) >= 2147483648.0;
        if (a.kind != b.kind && !wide)
            return false;
        if (!(std::fabs(a.number - b.number) <= 1e-5 + 1e-5 * std::fabs(b.number)))
            return false;
    }
    return true;
}

std::string Describe(const Outcome& o)
{
    if (o.failed)
        return "error " + o.error;
    std::ostringstream out;
    out.precision(10);
    for (const Value& v : o.values)
        out << v.number << v.kind << " ";
    return out.str();
}

class PSCalculatorGhostscript : public TypedTest::LayerTest {
protected:
    void SetUp() override
    {
        TypedTest::LayerTest::SetUp();
        if (!TestTools::HaveProgram("gs"))
            GTEST_SKIP() << "Ghostscript is not installed";
    }
};

TEST_F(PSCalculatorGhostscript, ProgramsAgreeWithGhostscript)
{
    Generator generator(20261217);
    std::vector<Case> cases;
    for (int code = 0; code < PSOperator::PS_PUSH; ++code) {
        if (code == PSOperator::PS_IF || code == PSOperator::PS_IFELSE)
            continue;
        for (int i = 0; i < 10; ++i)
            cases.push_back(generator.Single(code));
    }
    for (int i = 0; i < 250; ++i)
        cases.push_back(generator.Program());

    std::string script;
    for (const Case& c : cases) {
        script += "clear " + c.inputs + c.program +
                  " stopped { (E ) print $error /errorname get == clear } { count array astore == clear } ifelse\n";
    }
    const std::string path = m_dir / "programs.ps";
    Corvanta::TestSupport::WriteFile(path, script);
    const TestTools::Result r = TestTools::Run({"gs", "-q", "-dNODISPLAY", "-dSAFER", "-dBATCH", "-dNOPAUSE", path},
                                               TestTools::ErrorOutput::Passed);
    ASSERT_TRUE(r.started && r.status == 0) << r.output;
    std::vector<std::string> lines;
    std::istringstream report(r.output);
    for (std::string line; std::getline(report, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), cases.size()) << r.output.substr(0, 2000);

    std::size_t compared = 0;
    std::size_t bothRan = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Outcome here = RunHere(c);
        const Outcome gs = Parse(lines[i]);
        if (Listed(c, here, gs))
            continue;
        ++compared;
        if (!here.failed && !gs.failed)
            ++bothRan;
        EXPECT_TRUE(Agree(here, gs)) << c.inputs << c.program << "\n  here: " << Describe(here)
                                     << "\n  Ghostscript: " << Describe(gs);
    }
    // The generator must mostly make programs that are compared, and that
    // run to the end.
    EXPECT_GE(compared, cases.size() * 9 / 10);
    EXPECT_GE(bothRan, cases.size() / 2);
}

} // namespace
