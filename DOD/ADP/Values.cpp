/*
 * Turns raw COS objects into plain C++ values, and plain values or typed references back into raw
 * objects. A scalar reader resolves a reference, tests the kind, converts into a local and only
 * then stores; the array readers pass such a reader to the header's templates, which call it for
 * the elements in turn. The throwOnError flag travels down the whole chain, so the same choice
 * between false and an exception holds for an array and for its elements. Nothing is remembered
 * between calls.
 */
#include "DOD/ADP/Values.h"

#include "DOD/ADP/Content/OperandReader.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// The object a reader works on: a reference resolved one level. Null when
// the reference cannot be read (with `throwOnError` the document's error is
// thrown instead).
COS::ConstObjectPtr Resolve(Document& document, COS::ConstObjectPtr object, bool throwOnError)
{
    // A null pointer passes straight through, so callers test the result before looking at its
    // type.
    if (object && object->type == COS::OBJ_REFERENCE)
        return ReadObject(document, std::move(object), throwOnError);
    return object;
}

// The position comes from the caller because CORVANTA_HERE is expanded in the public reader: the
// error then names GetBoolean or GetName, say, and not this shared helper.
bool WrongKind(bool throwOnError, const char* function, unsigned line)
{
    if (throwOnError)
        throw Error(ERR_PDF_SYNTAX, function, line);
    return false;
}

// A scalar of `kind`, or null after WrongKind.
const COS::Object* Scalar(Document& document, COS::ConstObjectPtr& object, COS::ObjectType kind, bool throwOnError,
                          const char* function, unsigned line)
{
    // The resolved object goes back into the caller's pointer, which keeps it alive: the raw
    // pointer returned below borrows from it, so that pointer must outlive its use and stay
    // unchanged.
    object = Resolve(document, std::move(object), throwOnError);
    // A missing object is not treated as a wrong kind: the readers return false for it even with
    // throwOnError, so a caller that insists on a value still has to test the result.
    if (!object)
        return nullptr;
    if (object->type != kind) {
        WrongKind(throwOnError, function, line);
        return nullptr;
    }
    return object.get();
}

// Reads a scalar of `kind` and stores `convert(object)` in `value`. A
// number text that is not a number is a damaged value: the object holding it
// stays readable unless the caller insists on the value.
template <typename T, typename Convert>
bool ReadScalar(Document& document, COS::ConstObjectPtr object, COS::ObjectType kind, T& value, bool throwOnError,
                const char* function, unsigned line, Convert convert)
{
    const COS::Object* o = Scalar(document, object, kind, throwOnError, function, line);
    if (!o)
        return false;
    T v{};
    try {
        v = convert(*o);
    } catch (const Error&) {
        // Rethrows the converter's own error, with its own code and position, rather than the
        // ERR_PDF_SYNTAX that WrongKind raises.
        if (throwOnError)
            throw;
        return false;
    }
    // Reached only after a successful conversion, so a default the caller put in the variable
    // beforehand survives any failure.
    value = v;
    return true;
}

} // namespace

bool GetBoolean(Document& document, COS::ConstObjectPtr object, bool& value, bool throwOnError)
{
    return ReadScalar(document, std::move(object), COS::OBJ_BOOLEAN, value, throwOnError, CORVANTA_HERE,
                      [](const COS::Object& o) { return o.ToBoolean(); });
}

// Does no range test for narrower types: the header's template calls this overload first, so 300
// meant for 8 bits succeeds here and is refused there.
bool GetInteger(Document& document, COS::ConstObjectPtr object, int64& value, bool throwOnError)
{
    return ReadScalar(document, std::move(object), COS::OBJ_NUMERIC, value, throwOnError, CORVANTA_HERE,
                      [](const COS::Object& o) { return Content::IntegerValue(o); });
}

bool GetDouble(Document& document, COS::ConstObjectPtr object, double& value, bool throwOnError)
{
    return ReadScalar(document, std::move(object), COS::OBJ_NUMERIC, value, throwOnError, CORVANTA_HERE,
                      [](const COS::Object& o) { return o.ToDouble(); });
}

bool GetString(Document& document, COS::ConstObjectPtr object, Std::String& value, bool throwOnError)
{
    return ReadScalar(document, std::move(object), COS::OBJ_STRING, value, throwOnError, CORVANTA_HERE,
                      [](const COS::Object& o) { return o.value; });
}

// Differs from GetString in the accepted kind alone: a string object with the same characters is
// refused.
bool GetName(Document& document, COS::ConstObjectPtr object, Std::String& value, bool throwOnError)
{
    return ReadScalar(document, std::move(object), COS::OBJ_NAME, value, throwOnError, CORVANTA_HERE,
                      [](const COS::Object& o) { return o.value; });
}

namespace Detail {

// Lets the header's templates raise the error without naming the error class; the position
// recorded is this function's, not the reader's.
void OutOfRange()
{
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

const COS::Object* ResolveArray(Document& document, COS::ConstObjectPtr& object, bool throwOnError)
{
    return Scalar(document, object, COS::OBJ_ARRAY, throwOnError, CORVANTA_HERE);
}

const COS::Object* ResolveArray(Document& document, COS::ConstObjectPtr& object, std::size_t count, bool throwOnError)
{
    const COS::Object* array = Scalar(document, object, COS::OBJ_ARRAY, throwOnError, CORVANTA_HERE);
    // The length must match exactly: for a count of 4, arrays of 3 and of 5 elements both fail.
    // ReadFixed relies on this, as it indexes up to count with no further test.
    if (array && array->array.Size() != count) {
        WrongKind(throwOnError, CORVANTA_HERE);
        return nullptr;
    }
    return array;
}

// The argument is capacity only; the array starts empty and is filled through Append. A caller may
// therefore reserve more than it uses, as TreeNode does with one slot for a possible trailing
// element.
COS::ObjectPtr NewArray(std::size_t reserve)
{
    auto array = std::make_shared<COS::Object>();
    array->MakeArray();
    array->array.Reserve(reserve);
    return array;
}

// Hands the pointer over without cloning the object, which is why a raw value that its owner keeps
// is copied before it is passed in.
void Append(COS::Object& array, COS::ObjectPtr element)
{
    array.array.PushBack(std::move(element));
}

} // namespace Detail

// Elements are resolved one by one, so a reference inside the array is followed too. For a string,
// a name and a string, reading stops at the name and the vector holds just the first string.
bool GetArrayOfString(Document& d, COS::ConstObjectPtr o, ArrayOfString& v, bool t)
{
    return Detail::ReadVector(d, std::move(o), v, t, GetString);
}
bool GetArrayOfString(Document& d, COS::ConstObjectPtr o, Std::String* v, std::size_t n, bool t)
{
    return Detail::ReadFixed(d, std::move(o), v, n, t, GetString);
}
bool GetArrayOfName(Document& d, COS::ConstObjectPtr o, ArrayOfName& v, bool t)
{
    return Detail::ReadVector(d, std::move(o), v, t, GetName);
}
bool GetArrayOfName(Document& d, COS::ConstObjectPtr o, Std::String* v, std::size_t n, bool t)
{
    return Detail::ReadFixed(d, std::move(o), v, n, t, GetName);
}
bool GetArrayOfBoolean(Document& d, COS::ConstObjectPtr o, ArrayOfBoolean& v, bool t)
{
    return Detail::ReadVector<bool>(d, std::move(o), v, t, GetBoolean);
}
bool GetArrayOfBoolean(Document& d, COS::ConstObjectPtr o, bool* v, std::size_t n, bool t)
{
    return Detail::ReadFixed(d, std::move(o), v, n, t, GetBoolean);
}

COS::ObjectPtr MakeBoolean(bool value)
{
    return std::make_shared<COS::Object>(value);
}

COS::ObjectPtr MakeInteger(int64 value)
{
    // The int64 type may be long on some platforms; the cast selects the long long constructor
    // instead of leaving a choice among the arithmetic ones.
    return std::make_shared<COS::Object>(static_cast<long long>(value));
}

COS::ObjectPtr MakeDouble(double value)
{
    return std::make_shared<COS::Object>(value);
}

COS::ObjectPtr MakeString(const Std::String& value)
{
    // The second argument selects the kind for the same characters: false makes a string, true a
    // name.
    return std::make_shared<COS::Object>(value, false);
}

COS::ObjectPtr MakeName(const Std::String& value)
{
    return std::make_shared<COS::Object>(value, true);
}

// Gives a real object of null kind, not an empty pointer, so it can fill an array slot where an
// empty pointer would mean no value.
COS::ObjectPtr MakeNullObject()
{
    auto object = std::make_shared<COS::Object>();
    object->MakeNullObject();
    return object;
}

COS::ObjectPtr MakeArrayOfString(const ArrayOfString& values)
{
    // For an empty vector data() may be null; MakeArray returns on a zero count before touching
    // it.
    return MakeArrayOfString(values.data(), values.size());
}
COS::ObjectPtr MakeArrayOfString(const Std::String* values, std::size_t count)
{
    return Detail::MakeArray(values, count, MakeString);
}
COS::ObjectPtr MakeArrayOfName(const ArrayOfName& values)
{
    return MakeArrayOfName(values.data(), values.size());
}
COS::ObjectPtr MakeArrayOfName(const Std::String* values, std::size_t count)
{
    return Detail::MakeArray(values, count, MakeName);
}
// A std::vector<bool> is packed and offers no bool pointer to pass to MakeArray, so the loop and
// the test for no values are written out here.
COS::ObjectPtr MakeArrayOfBoolean(const ArrayOfBoolean& values)
{
    if (values.empty())
        return COS::ObjectPtr();
    COS::ObjectPtr array = Detail::NewArray(values.size());
    for (bool v : values)
        Detail::Append(*array, MakeBoolean(v));
    return array;
}
COS::ObjectPtr MakeArrayOfBoolean(const bool* values, std::size_t count)
{
    return Detail::MakeArray(values, count, MakeBoolean);
}

COS::ObjectPtr Serialize(const Memory::SwapablePtrBase& reference)
{
    const Memory::SwapablePtr<Memory::Swapable> untyped(reference);
    if (untyped.IsEmpty())
        return MakeNullObject();
    // Tested before the dereference below, which would need the object itself. Object 12 of
    // generation 0 is written as the reference 12 0, and changes to its content are not carried by
    // this value.
    if (untyped.IsIndirect())
        return std::make_shared<COS::Object>(untyped.GetObjNum(), untyped.GetGenNum());
    return untyped->SaveSerialize();
}

// With an empty reference, a value already under the key stays, so clearing a member does not
// remove its old entry. A direct object is serialized before Set is called, so if that throws, the
// dictionary is unchanged.
void Serialize(COS::Object& dictionary, const Std::String& key, const Memory::SwapablePtrBase& reference)
{
    const Memory::SwapablePtr<Memory::Swapable> untyped(reference);
    if (untyped.IsEmpty())
        return;
    if (untyped.IsIndirect())
        dictionary.dictionary.Set(key, std::make_shared<COS::Object>(untyped.GetObjNum(), untyped.GetGenNum()));
    else
        dictionary.dictionary.Set(key, untyped->SaveSerialize());
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
