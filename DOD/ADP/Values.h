#pragma once
// Reading plain values out of raw objects, and making raw objects from plain
// values and typed references: the accessors every typed class reads and
// writes its entries with.
//
// Readers take the raw object by value, follow one level of reference
// through the document, and store the value only on success. They return
// false (or, with `throwOnError`, throw ERR_PDF_SYNTAX) for a value of the
// wrong kind or an array of the wrong length, and for a reference that cannot
// be read (or throw the document's error). A number text that cannot be read
// as a number is a wrong value like any other.
//
// Integers: an integral real ("90.0") reads as that integer and other reals
// are truncated toward zero. A destination narrower than 64 bits takes only
// a value within its range: 300 read into 8 bits, or -1 into an unsigned
// 32-bit integer, is a wrong value (false, or ERR_PDF_SYNTAX), never its low
// bits. Makers write the unsigned 64-bit values above 2^63 - 1 as the
// negative number with the same bits, which the uint64 reader reads back.
//
// Array makers give an empty pointer for no values, so a key set with one is
// left out rather than written as [].

#include "DOD/ADP/Forward.h"
#include "DOD/ADP/Memory/SwapablePtrBase.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace Corvanta {
namespace DOD {

namespace Std {
// The library's vector name at its interfaces: Std::Vector<T>::Type.
template <typename T> struct Vector {
    using Type = std::vector<T>;
};
} // namespace Std

using int64 = std::int64_t;
using uint64 = std::uint64_t;

namespace ADP {

using ArrayOfString = std::vector<Std::String>;
using ArrayOfName = std::vector<Std::String>;
using ArrayOfBoolean = std::vector<bool>;

template <typename T>
using EnableIfInteger = std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value, bool>;
template <typename T> using EnableIfReal = std::enable_if_t<std::is_floating_point<T>::value, bool>;

// --- Readers ---------------------------------------------------------------------

bool GetBoolean(Document& document, COS::ConstObjectPtr object, bool& value, bool throwOnError);
// The integer of a number (see above), before narrowing.
bool GetInteger(Document& document, COS::ConstObjectPtr object, int64& value, bool throwOnError);
bool GetDouble(Document& document, COS::ConstObjectPtr object, double& value, bool throwOnError);
bool GetString(Document& document, COS::ConstObjectPtr object, Std::String& value, bool throwOnError);
bool GetName(Document& document, COS::ConstObjectPtr object, Std::String& value, bool throwOnError);

namespace Detail {
// Throws ERR_PDF_SYNTAX for a number outside its destination's range.
[[noreturn]] void OutOfRange();
} // namespace Detail

template <typename T, EnableIfInteger<T> = true>
bool GetInteger(Document& document, COS::ConstObjectPtr object, T& value, bool throwOnError)
{
    int64 v = 0;
    if (!GetInteger(document, std::move(object), v, throwOnError))
        return false;
    if constexpr (sizeof(T) < sizeof(int64)) {
        if (v < static_cast<int64>(std::numeric_limits<T>::min()) ||
            v > static_cast<int64>(std::numeric_limits<T>::max())) {
            if (throwOnError)
                Detail::OutOfRange();
            return false;
        }
    }
    value = static_cast<T>(static_cast<uint64>(v));
    return true;
}

inline bool GetDouble(Document& document, COS::ConstObjectPtr object, float& value, bool throwOnError)
{
    double v = 0;
    if (!GetDouble(document, std::move(object), v, throwOnError))
        return false;
    value = static_cast<float>(v);
    return true;
}

// The elements of an array. The vector forms clear the vector first and
// keep the elements read before a failing one; the fixed forms need exactly
// `count` elements (nothing written otherwise) and keep the slots written
// before a failing element.
namespace Detail {
// The array a reader walks: the resolved object when it is one, else null
// (after throwing or not, as asked).
const COS::Object* ResolveArray(Document& document, COS::ConstObjectPtr& object, bool throwOnError);
const COS::Object* ResolveArray(Document& document, COS::ConstObjectPtr& object, std::size_t count, bool throwOnError);

template <typename T, typename Read>
bool ReadVector(Document& document, COS::ConstObjectPtr object, std::vector<T>& values, bool throwOnError, Read read)
{
    values.clear();
    const COS::Object* array = ResolveArray(document, object, throwOnError);
    if (!array)
        return false;
    const std::size_t n = array->array.Size();
    values.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        T v{};
        if (!read(document, array->array[i], v, throwOnError))
            return false;
        values.push_back(v);
    }
    return true;
}

template <typename T, typename Read>
bool ReadFixed(Document& document, COS::ConstObjectPtr object, T* values, std::size_t count, bool throwOnError,
               Read read)
{
    const COS::Object* array = ResolveArray(document, object, count, throwOnError);
    if (!array)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        T v{};
        if (!read(document, array->array[i], v, throwOnError))
            return false;
        values[i] = v;
    }
    return true;
}
} // namespace Detail

template <typename T> bool GetArrayOfIntegerT1(Document& d, COS::ConstObjectPtr o, std::vector<T>& v, bool t)
{
    return Detail::ReadVector(d, std::move(o), v, t, [](Document& d2, COS::ConstObjectPtr e, T& x, bool t2) {
        return GetInteger(d2, e, x, t2);
    });
}
template <typename T> bool GetArrayOfIntegerT2(Document& d, COS::ConstObjectPtr o, T* v, std::size_t n, bool t)
{
    return Detail::ReadFixed(d, std::move(o), v, n, t, [](Document& d2, COS::ConstObjectPtr e, T& x, bool t2) {
        return GetInteger(d2, e, x, t2);
    });
}
template <typename T> bool GetArrayOfDoubleT1(Document& d, COS::ConstObjectPtr o, std::vector<T>& v, bool t)
{
    return Detail::ReadVector(d, std::move(o), v, t, [](Document& d2, COS::ConstObjectPtr e, T& x, bool t2) {
        return GetDouble(d2, e, x, t2);
    });
}
template <typename T> bool GetArrayOfDoubleT2(Document& d, COS::ConstObjectPtr o, T* v, std::size_t n, bool t)
{
    return Detail::ReadFixed(d, std::move(o), v, n, t, [](Document& d2, COS::ConstObjectPtr e, T& x, bool t2) {
        return GetDouble(d2, e, x, t2);
    });
}

template <typename T, EnableIfInteger<T> = true>
bool GetArrayOfInteger(Document& document, COS::ConstObjectPtr object, std::vector<T>& values, bool throwOnError)
{
    return GetArrayOfIntegerT1(document, std::move(object), values, throwOnError);
}
template <typename T, EnableIfInteger<T> = true>
bool GetArrayOfInteger(Document& document, COS::ConstObjectPtr object, T* values, std::size_t count, bool throwOnError)
{
    return GetArrayOfIntegerT2(document, std::move(object), values, count, throwOnError);
}
template <typename T, EnableIfReal<T> = true>
bool GetArrayOfDouble(Document& document, COS::ConstObjectPtr object, std::vector<T>& values, bool throwOnError)
{
    return GetArrayOfDoubleT1(document, std::move(object), values, throwOnError);
}
template <typename T, EnableIfReal<T> = true>
bool GetArrayOfDouble(Document& document, COS::ConstObjectPtr object, T* values, std::size_t count, bool throwOnError)
{
    return GetArrayOfDoubleT2(document, std::move(object), values, count, throwOnError);
}

bool GetArrayOfString(Document& document, COS::ConstObjectPtr object, ArrayOfString& values, bool throwOnError);
bool GetArrayOfString(Document& document, COS::ConstObjectPtr object, Std::String* values, std::size_t count,
                      bool throwOnError);
bool GetArrayOfName(Document& document, COS::ConstObjectPtr object, ArrayOfName& values, bool throwOnError);
bool GetArrayOfName(Document& document, COS::ConstObjectPtr object, Std::String* values, std::size_t count,
                    bool throwOnError);
bool GetArrayOfBoolean(Document& document, COS::ConstObjectPtr object, ArrayOfBoolean& values, bool throwOnError);
bool GetArrayOfBoolean(Document& document, COS::ConstObjectPtr object, bool* values, std::size_t count,
                       bool throwOnError);

// --- Makers ------------------------------------------------------------------------

COS::ObjectPtr MakeBoolean(bool value);
COS::ObjectPtr MakeInteger(int64 value);
template <typename T, EnableIfInteger<T> = true> COS::ObjectPtr MakeInteger(T value)
{
    // Signed values are sign-extended, unsigned ones zero-extended; the 64
    // bits are then taken as a signed number.
    return MakeInteger(static_cast<int64>(std::is_signed<T>::value ? static_cast<int64>(value)
                                                                   : static_cast<int64>(static_cast<uint64>(value))));
}
COS::ObjectPtr MakeDouble(double value);
inline COS::ObjectPtr MakeDouble(float value)
{
    return MakeDouble(static_cast<double>(value));
}
COS::ObjectPtr MakeString(const Std::String& value);
// ERR_WRONG_PARAM for a name holding a zero byte.
COS::ObjectPtr MakeName(const Std::String& value);
COS::ObjectPtr MakeNullObject();

namespace Detail {
COS::ObjectPtr NewArray(std::size_t reserve);
void Append(COS::Object& array, COS::ObjectPtr element);

template <typename T, typename Make> COS::ObjectPtr MakeArray(const T* values, std::size_t count, Make make)
{
    if (count == 0)
        return COS::ObjectPtr();
    COS::ObjectPtr array = NewArray(count);
    for (std::size_t i = 0; i < count; ++i)
        Append(*array, make(values[i]));
    return array;
}
} // namespace Detail

template <typename T, EnableIfInteger<T> = true> COS::ObjectPtr MakeArrayOfInteger(const T* values, std::size_t count)
{
    return Detail::MakeArray(values, count, [](T v) { return MakeInteger(v); });
}
template <typename T, EnableIfInteger<T> = true> COS::ObjectPtr MakeArrayOfInteger(const std::vector<T>& values)
{
    return MakeArrayOfInteger(values.data(), values.size());
}
template <typename T, EnableIfReal<T> = true> COS::ObjectPtr MakeArrayOfDouble(const T* values, std::size_t count)
{
    return Detail::MakeArray(values, count, [](T v) { return MakeDouble(v); });
}
template <typename T, EnableIfReal<T> = true> COS::ObjectPtr MakeArrayOfDouble(const std::vector<T>& values)
{
    return MakeArrayOfDouble(values.data(), values.size());
}
COS::ObjectPtr MakeArrayOfString(const ArrayOfString& values);
COS::ObjectPtr MakeArrayOfString(const Std::String* values, std::size_t count);
COS::ObjectPtr MakeArrayOfName(const ArrayOfName& values);
COS::ObjectPtr MakeArrayOfName(const Std::String* values, std::size_t count);
COS::ObjectPtr MakeArrayOfBoolean(const ArrayOfBoolean& values);
COS::ObjectPtr MakeArrayOfBoolean(const bool* values, std::size_t count);

// --- Typed references ---------------------------------------------------------------

// What stands for a reference in a raw value: null for an empty one, a
// reference object for an indirect one (never loaded for it), the object's
// own raw form for a direct one.
COS::ObjectPtr Serialize(const Memory::SwapablePtrBase& reference);
// Sets `key` of a raw dictionary (or stream dictionary) the same way; an
// empty reference leaves the dictionary as it is.
void Serialize(COS::Object& dictionary, const Std::String& key, const Memory::SwapablePtrBase& reference);

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
