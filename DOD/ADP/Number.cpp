#include "DOD/ADP/Number.h"

#include "DOD/ADP/TypedFactory.h"
#include "DOD/Util/Error.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

enum class Op { Add, Sub, Mul, Div };

// Integer arithmetic in two's complement: computed unsigned, so overflow
// wraps instead of being undefined.
long long IntOp(Op op, long long a, long long b)
{
    const auto ua = static_cast<std::uint64_t>(a);
    const auto ub = static_cast<std::uint64_t>(b);
    switch (op) {
    case Op::Add:
        return static_cast<long long>(ua + ub);
    case Op::Sub:
        return static_cast<long long>(ua - ub);
    case Op::Mul:
        return static_cast<long long>(ua * ub);
    case Op::Div:
        if (b == 0 || (b == -1 && a == std::numeric_limits<long long>::min()))
            throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
        return a / b;
    }
    return 0;
}

double RealOp(Op op, double a, double b)
{
    switch (op) {
    case Op::Add:
        return a + b;
    case Op::Sub:
        return a - b;
    case Op::Mul:
        return a * b;
    case Op::Div:
        return a / b;
    }
    return 0;
}

Number Apply(Op op, const Number& a, const Number& b)
{
    if (!a.IsReal && !b.IsReal)
        return Number(IntOp(op, a.Value.Int, b.Value.Int));
    return Number(RealOp(op, a.GetAsDouble(), b.GetAsDouble()));
}

} // namespace

Number::Number(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_SCALAR, document, object)
{
    if (object->type != COS::OBJ_NUMERIC)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (object->value.find('.') == Std::String::npos) {
        Value.Int = object->ToInt();
    } else {
        IsReal = true;
        Value.Real = object->ToDouble();
    }
}

Number& Number::operator=(const Number& other)
{
    if (this != &other) {
        Value = other.Value;
        IsReal = other.IsReal;
    }
    return *this;
}

Number& Number::operator=(long long value)
{
    SetValue(value);
    return *this;
}

Number& Number::operator=(double value)
{
    SetValue(value);
    return *this;
}

Number Number::operator+(const Number& b) const
{
    return Apply(Op::Add, *this, b);
}
Number Number::operator-(const Number& b) const
{
    return Apply(Op::Sub, *this, b);
}
Number Number::operator*(const Number& b) const
{
    return Apply(Op::Mul, *this, b);
}
Number Number::operator/(const Number& b) const
{
    return Apply(Op::Div, *this, b);
}

Number Number::operator-() const
{
    if (IsReal)
        return Number(-Value.Real);
    return Number(static_cast<long long>(0ULL - static_cast<std::uint64_t>(Value.Int)));
}

// The compound forms keep an integer integral only with an integral right
// operand; otherwise the left operand becomes a real.
Number& Number::operator+=(const Number& b)
{
    return *this = Apply(Op::Add, *this, b);
}
Number& Number::operator-=(const Number& b)
{
    return *this = Apply(Op::Sub, *this, b);
}
Number& Number::operator*=(const Number& b)
{
    return *this = Apply(Op::Mul, *this, b);
}
Number& Number::operator/=(const Number& b)
{
    return *this = Apply(Op::Div, *this, b);
}

long long Number::Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // 2^63 is exact in a double; everything at or beyond it saturates.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (t >= kTwo63)
        return std::numeric_limits<long long>::max();
    if (t < -kTwo63)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(t);
}

long long Number::GetAsInt() const
{
    return IsReal ? Truncate(Value.Real) : Value.Int;
}

bool Number::SetValue(long long value)
{
    IsReal = false;
    Value.Int = value;
    return true;
}

bool Number::SetValue(double value)
{
    IsReal = true;
    Value.Real = value;
    return true;
}

Number::Ptr Number::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<Number>(document, object, check, COS::OBJ_NUMERIC);
}

COS::ObjectPtr Number::SaveSerialize() const
{
    if (IsReal)
        return std::make_shared<COS::Object>(Value.Real);
    return std::make_shared<COS::Object>(Value.Int);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
