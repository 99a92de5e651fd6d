/*
 * Builds content-stream operators, each a keyword with its operand objects in the order the PDF
 * syntax expects. The Make_ methods wrap their arguments through the small helpers and hand them
 * to Set, which replaces the keyword and all operands, so one Operator can be reused for one
 * instruction after another. Copies are deep, so changing an operand of a copy leaves the source
 * alone.
 */
#include "DOD/Util/Error.h"

#include "DOD/COS/Content/Operator.h"

#include "DOD/COS/Object.h"

#include <memory>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Content {

namespace {

ObjectPtr Number(double value)
{
    return std::make_shared<Object>(value);
}

// The flag passed to Object separates the two kinds made from bytes: false here for a string, true
// in Name.
ObjectPtr String(const std::string& bytes)
{
    return std::make_shared<Object>(bytes, false);
}

ObjectPtr Name(const std::string& bytes)
{
    return std::make_shared<Object>(bytes, true);
}

std::vector<ObjectPtr> SixNumbers(double a, double b, double c, double d, double e, double f)
{
    return {Number(a), Number(b), Number(c), Number(d), Number(e), Number(f)};
}

// `m` must point at six readable numbers, taken in the order a to f; null throws before Set is
// reached.
std::vector<ObjectPtr> SixNumbers(const double* m)
{
    if (!m)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return SixNumbers(m[0], m[1], m[2], m[3], m[4], m[5]);
}

} // namespace

Operator::Operator(const Operator& other) : name(other.name)
{
    operands.reserve(other.operands.size());
    // An empty operand stays empty in the copy, where copying an Array would throw.
    for (const ObjectPtr& operand : other.operands)
        operands.push_back(operand ? std::make_shared<Object>(*operand) : ObjectPtr());
}

Operator& Operator::operator=(const Operator& other)
{
    if (this != &other) {
        // Copying first keeps this operator whole if an allocation fails. The assignment below has
        // to pick a move assignment; the copy assignment would call itself without end.
        Operator copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Operator::Clear()
{
    name.clear();
    operands.clear();
}

// The operands are made before anything changes, so a refused argument
// leaves the operator as it was.
void Operator::Set(const char* keyword, std::vector<ObjectPtr> args)
{
    name = keyword;
    operands = std::move(args);
}

void Operator::Make_q()
{
    Set("q", {});
}

void Operator::Make_Q()
{
    Set("Q", {});
}

void Operator::Make_cm(const double* m)
{
    Set("cm", SixNumbers(m));
}

void Operator::Make_cm(double a, double b, double c, double d, double e, double f)
{
    Set("cm", SixNumbers(a, b, c, d, e, f));
}

void Operator::Make_BT()
{
    Set("BT", {});
}

void Operator::Make_ET()
{
    Set("ET", {});
}

void Operator::Make_Tc(double charSpacing)
{
    Set("Tc", {Number(charSpacing)});
}

void Operator::Make_Tw(double wordSpacing)
{
    Set("Tw", {Number(wordSpacing)});
}

void Operator::Make_Tz(double scale)
{
    Set("Tz", {Number(scale)});
}

void Operator::Make_TL(double leading)
{
    Set("TL", {Number(leading)});
}

void Operator::Make_Tf(const std::string& font, double size)
{
    // An empty font name is refused before Set, so the previous operator survives.
    if (font.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Set("Tf", {Name(font), Number(size)});
}

void Operator::Make_Tr(int mode)
{
    // The mode goes to Object as an int, not as the double that Number would make of it.
    Set("Tr", {std::make_shared<Object>(mode)});
}

void Operator::Make_Ts(double rise)
{
    Set("Ts", {Number(rise)});
}

void Operator::Make_Tm(const double* m)
{
    Set("Tm", SixNumbers(m));
}

void Operator::Make_Tm(double a, double b, double c, double d, double e, double f)
{
    Set("Tm", SixNumbers(a, b, c, d, e, f));
}

void Operator::Make_T_star()
{
    Set("T*", {});
}

void Operator::Make_Tj(const std::string& text)
{
    Set("Tj", {String(text)});
}

void Operator::Make_SingleQuote(const std::string& text)
{
    Set("'", {String(text)});
}

void Operator::Make_DoubleQuote(double wordSpacing, double charSpacing, const std::string& text)
{
    // Word spacing comes before character spacing: 2, 0.5 and a text become the operands 2, 0.5,
    // text.
    Set("\"", {Number(wordSpacing), Number(charSpacing), String(text)});
}

void Operator::Make_Do(const std::string& xobject)
{
    Set("Do", {Name(xobject)});
}

} // namespace Content
} // namespace COS
} // namespace DOD
} // namespace Corvanta
