#pragma once
// Typed arrays of four numbers: a PDF rectangle, whose corners are put in
// order when it is read, and the four non-negative differences between an
// annotation's rectangle and its inner rectangle (/RD). Each number keeps
// its kind (integer or real).

#include "DOD/ADP/ArrayBase.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Rectangle : public ArrayBase {
public:
    using Ptr = Memory::SwapablePtr<Rectangle>;

    Number LowerLeftX;
    Number LowerLeftY;
    Number UpperRightX;
    Number UpperRightY;

    Rectangle() = default;
    // The values as given, not reordered.
    Rectangle(long long llx, long long lly, long long urx, long long ury);
    Rectangle(double llx, double lly, double urx, double ury);
    Rectangle(const Number& llx, const Number& lly, const Number& urx, const Number& ury);
    // ERR_WRONG_PARAM for an object that is not an array; ERR_PDF_SYNTAX
    // unless it holds exactly four direct numbers. Swaps the corners so that
    // the lower-left one is the smaller in each direction.
    Rectangle(Document& document, const COS::ConstObjectPtr& object);
    ~Rectangle() override = default;

    // An array of exactly four elements (or a reference to one, with check).
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    COS::ObjectPtr SaveSerialize() const override;
};

class RectangleDiff : public ArrayBase {
public:
    using Ptr = Memory::SwapablePtr<RectangleDiff>;

    Number Left;
    Number Top;
    Number Right;
    Number Bottom;

    RectangleDiff() = default;
    // ERR_WRONG_PARAM when a value is negative.
    RectangleDiff(long long left, long long top, long long right, long long bottom);
    RectangleDiff(double left, double top, double right, double bottom);
    RectangleDiff(const Number& left, const Number& top, const Number& right, const Number& bottom);
    // As Rectangle's, but not reordered: a negative value becomes the
    // integer 0.
    RectangleDiff(Document& document, const COS::ConstObjectPtr& object);
    ~RectangleDiff() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    COS::ObjectPtr SaveSerialize() const override;
};

using RectanglePtr = Rectangle::Ptr;
using RectangleDiffPtr = RectangleDiff::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
