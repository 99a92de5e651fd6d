#pragma once
// A typed PDF number: an integer or a real, as it was spelled in the file
// (a number with a decimal point is a real) or as it was made.
//
// Arithmetic stays integral while both operands are integers (wrapping on
// overflow) and becomes real otherwise. An integer division by zero, or of
// the smallest integer by -1, throws ERR_OUT_OF_RANGE rather than being
// undefined. GetAsInt truncates a real toward zero and saturates at the
// 64-bit limits (NaN gives 0).

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/COS/Object.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Number : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Number>;

    union ValueType {
        long long Int;
        double Real;
    };
    ValueType Value;
    bool IsReal = false;

    Number() : CommonProperties(PRIORITY_SCALAR) { Value.Int = 0; }
    Number(long long value) : CommonProperties(PRIORITY_SCALAR) { Value.Int = value; } // NOLINT: a plain value
    Number(int value) : Number(static_cast<long long>(value)) {}                       // NOLINT: a plain value
    Number(double value) : CommonProperties(PRIORITY_SCALAR), IsReal(true) { Value.Real = value; } // NOLINT
    Number(const Number& other) : CommonProperties(PRIORITY_SCALAR), Value(other.Value), IsReal(other.IsReal) {}
    // ERR_PDF_SYNTAX unless the raw object is a number.
    Number(Document& document, const COS::ConstObjectPtr& object);
    ~Number() override = default;

    Number& operator=(const Number& other);
    Number& operator=(long long value);
    Number& operator=(double value);
    Number& operator=(int value) { return *this = static_cast<long long>(value); }

    Number operator+(const Number& b) const;
    Number operator-(const Number& b) const;
    Number operator*(const Number& b) const;
    Number operator/(const Number& b) const;
    Number operator-() const;
    Number& operator+=(const Number& b);
    Number& operator-=(const Number& b);
    Number& operator*=(const Number& b);
    Number& operator/=(const Number& b);

    long long GetAsInt() const;
    double GetAsDouble() const { return IsReal ? Value.Real : static_cast<double>(Value.Int); }

    bool SetValue(long long value);
    bool SetValue(double value);

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    COS::ObjectPtr SaveSerialize() const override;

    // A double truncated toward zero into 64 bits, saturating; NaN gives 0.
    static long long Truncate(double value);
};

using NumberPtr = Number::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
