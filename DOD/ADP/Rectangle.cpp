/*
 * Builds, reads and writes the two four-number array types on one set of shared helpers. A value
 * from a file enters through Create, where CreateFour picks what may become an object; the reading
 * constructor then fills the members through ReadFour and puts them in range or order. Saving goes
 * through WriteFour, which emits the members in the sequence they were read. The constructors that
 * take plain values skip ReadFour, and those of RectangleDiff refuse what its reading constructor
 * would correct.
 */
#include "DOD/ADP/Rectangle.h"

#include "DOD/ADP/Document.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// Tests type and count only, and null gives false; what the four elements are is left to the
// caller.
bool IsFourArray(const COS::ConstObjectPtr& object)
{
    return object && object->type == COS::OBJ_ARRAY && object->array.Size() == 4;
}

// An array the reading constructor takes: four direct numbers.
bool IsFourNumbers(const COS::ConstObjectPtr& object)
{
    if (!IsFourArray(object))
        return false;
    // A null element or a reference in place of a number fails, so [0 0 10 5 0 R] does not pass.
    for (std::size_t i = 0; i < 4; ++i)
        if (!object->array[i] || object->array[i]->type != COS::OBJ_NUMERIC)
            return false;
    return true;
}

// The four numbers of a raw array, in order, each keeping its kind.
void ReadFour(Document& document, const COS::ConstObjectPtr& object, Number* const (&members)[4])
{
    // The count is tested before the loop because it indexes four elements whatever the array
    // holds.
    if (object->array.Size() != 4)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    for (std::size_t i = 0; i < 4; ++i)
        *members[i] = Number(document, object->array[i]);
}

COS::ObjectPtr WriteFour(const Number& a, const Number& b, const Number& c, const Number& d)
{
    COS::ObjectPtr array = Detail::NewArray(4);
    for (const Number* n : {&a, &b, &c, &d})
        Detail::Append(*array, n->SaveSerialize());
    return array;
}

// A value of the wrong kind or count gives an empty pointer, not an error. A direct array of four
// reaches the constructor whatever its elements are, so a bad element is dealt with there. `check`
// affects references alone.
template <typename T>
Memory::SwapablePtr<T> CreateFour(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    Memory::SwapablePtr<T> result;
    if (!object)
        return result;
    if (object->type == COS::OBJ_ARRAY) {
        if (IsFourArray(object))
            result = Memory::SwapablePtr<T>(new T(document, object));
        return result;
    }
    if (object->type != COS::OBJ_REFERENCE)
        return result;
    // Without `check` the reference is bound with no look at its target. With it, a target such as
    // [0 0 10] is turned down here, before anything is bound.
    if (check && !IsFourNumbers(ReadObject(document, object, false)))
        return result;
    result = GetObjectPtr(document, object);
    return result;
}

// Zero passes; -0.5 throws.
void RefuseNegative(const Number& a, const Number& b, const Number& c, const Number& d)
{
    for (const Number* n : {&a, &b, &c, &d})
        if (n->GetAsDouble() < 0)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

} // namespace

Rectangle::Rectangle(long long llx, long long lly, long long urx, long long ury)
    : LowerLeftX(llx), LowerLeftY(lly), UpperRightX(urx), UpperRightY(ury)
{
}

Rectangle::Rectangle(double llx, double lly, double urx, double ury)
    : LowerLeftX(llx), LowerLeftY(lly), UpperRightX(urx), UpperRightY(ury)
{
}

Rectangle::Rectangle(const Number& llx, const Number& lly, const Number& urx, const Number& ury)
    : LowerLeftX(llx), LowerLeftY(lly), UpperRightX(urx), UpperRightY(ury)
{
}

Rectangle::Rectangle(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
{
    ReadFour(document, object, {&LowerLeftX, &LowerLeftY, &UpperRightX, &UpperRightY});
    // Each axis is ordered by itself: [100 700 50 20] becomes 50, 20, 100, 700. Whole Numbers are
    // swapped, so an integer stays an integer when it changes sides.
    if (LowerLeftX.GetAsDouble() > UpperRightX.GetAsDouble())
        std::swap(LowerLeftX, UpperRightX);
    if (LowerLeftY.GetAsDouble() > UpperRightY.GetAsDouble())
        std::swap(LowerLeftY, UpperRightY);
}

Rectangle::Ptr Rectangle::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateFour<Rectangle>(document, object, check);
}

COS::ObjectPtr Rectangle::SaveSerialize() const
{
    // Nothing is reordered on saving: corners given reversed to a value constructor are written
    // reversed.
    return WriteFour(LowerLeftX, LowerLeftY, UpperRightX, UpperRightY);
}

// Delegates to the Number constructor, so the test for negatives stands in one place.
RectangleDiff::RectangleDiff(long long left, long long top, long long right, long long bottom)
    : RectangleDiff(Number(left), Number(top), Number(right), Number(bottom))
{
}

RectangleDiff::RectangleDiff(double left, double top, double right, double bottom)
    : RectangleDiff(Number(left), Number(top), Number(right), Number(bottom))
{
}

RectangleDiff::RectangleDiff(const Number& left, const Number& top, const Number& right, const Number& bottom)
{
    RefuseNegative(left, top, right, bottom);
    Left = left;
    Top = top;
    Right = right;
    Bottom = bottom;
}

RectangleDiff::RectangleDiff(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
{
    ReadFour(document, object, {&Left, &Top, &Right, &Bottom});
    // [-1.5 2 0 3] is read as 0, 2, 0, 3: only the negative member changes, and no error is
    // raised.
    for (Number* n : {&Left, &Top, &Right, &Bottom})
        if (n->GetAsDouble() < 0)
            n->SetValue(0LL);
}

RectangleDiff::Ptr RectangleDiff::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateFour<RectangleDiff>(document, object, check);
}

COS::ObjectPtr RectangleDiff::SaveSerialize() const
{
    return WriteFour(Left, Top, Right, Bottom);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
