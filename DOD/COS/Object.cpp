#include "DOD/Util/Error.h"

#include "DOD/COS/Object.h"

#include "DOD/Util/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

const char kTrue[] = "true";
const char kFalse[] = "false";

// Reads the integer part of a number text the way long texts are read: an
// optional sign, then digits up to the first point or the end. Anything else
// is a format error. Magnitudes beyond 64 bits saturate instead of wrapping.
std::int64_t IntegerPart(const Std::String& text, std::size_t end)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    bool saturated = false;
    // One past INT64_MAX, so that INT64_MIN can be represented.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (i == 0 && (c == '+' || c == '-')) {
            negative = c == '-';
            continue;
        }
        if (c < '0' || c > '9')
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
        if (saturated)
            continue;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            saturated = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (negative)
        return magnitude >= limit ? std::numeric_limits<std::int64_t>::min()
                                  : -static_cast<std::int64_t>(magnitude);
    return magnitude >= limit ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

std::size_t PointPosition(const Std::String& text)
{
    const std::size_t p = text.find('.');
    return p == Std::String::npos ? text.size() : p;
}

// The form nearly every number of a page takes, read in one pass: an
// optional sign, one to fifteen digits and at most one point. It gives what
// the general readers give: a whole number exactly (a negative zero as
// zero), a real as its digits divided by an exact power of ten, which is
// one correctly rounded division. False for anything else.
bool PlainNumberValue(const Std::String& text, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    // The digits before the point, then those after it; the string's
    // closing NUL ends both runs, so they need no bound of their own (a NUL
    // inside the text ends them early, and the text is then refused). More
    // than fifteen digits in all are left to the general readers; the sum
    // wraps harmlessly before that is known.
    std::uint64_t digits = 0;
    const char* const first = p;
    for (unsigned digit; (digit = static_cast<unsigned char>(*p - '0')) < 10; ++p)
        digits = digits * 10 + digit;
    std::ptrdiff_t count = p - first;
    std::ptrdiff_t decimals = -1;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        for (unsigned digit; (digit = static_cast<unsigned char>(*p - '0')) < 10; ++p)
            digits = digits * 10 + digit;
        decimals = p - fraction;
        count += decimals;
    }
    if (p != end || count == 0 || count > 15)
        return false;
    const std::int64_t whole = static_cast<std::int64_t>(digits);
    if (decimals < 0) {
        value = static_cast<double>(negative ? -whole : whole);
        return true;
    }
    const double magnitude = static_cast<double>(whole) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

bool ObjectsEqual(const Object* a, const Object* b);

bool DictionariesEqual(const Dictionary& a, const Dictionary& b)
{
    if (a.Size() != b.Size())
        return false;
    for (std::size_t i = 0; i < a.Size(); ++i) {
        const Dictionary::DicItem& item = a[i];
        if (!item.object)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        const ConstObjectPtr other = b.Get(item.key);
        if (!other || !ObjectsEqual(item.object.get(), other.get()))
            return false;
    }
    return true;
}

bool ArraysEqual(const Array& a, const Array& b)
{
    if (a.Size() != b.Size())
        return false;
    for (std::size_t i = 0; i < a.Size(); ++i) {
        if (!a.items[i] || !b.items[i])
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        if (!ObjectsEqual(a.items[i].get(), b.items[i].get()))
            return false;
    }
    return true;
}

bool NumbersEqual(const Object& a, const Object& b)
{
    if (a.value == b.value)
        return true;
    if (IntegerPart(a.value, PointPosition(a.value)) != IntegerPart(b.value, PointPosition(b.value)))
        return false;
    return a.ToDouble() == b.ToDouble();
}

bool ObjectsEqual(const Object* a, const Object* b)
{
    if (a->type != b->type)
        return false;
    switch (a->type) {
    case OBJ_UNSET:
    case OBJ_STRING:
    case OBJ_NAME:
        return a->value == b->value;
    case OBJ_REFERENCE:
        return a->objNum == b->objNum && a->genNum == b->genNum;
    case OBJ_BOOLEAN:
        return a->ToBoolean() == b->ToBoolean();
    case OBJ_NUMERIC:
        return NumbersEqual(*a, *b);
    case OBJ_ARRAY:
        return ArraysEqual(a->array, b->array);
    case OBJ_DICTIONARY:
        return DictionariesEqual(a->dictionary, b->dictionary);
    case OBJ_STREAM:
        return a->value == b->value && DictionariesEqual(a->dictionary, b->dictionary);
    case OBJ_NULL:
        return true;
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(a->type));
}

bool WellConstructed(const Object& o, std::vector<const Object*>& visited,
                     std::unordered_set<const Object*>& seen)
{
    if (!seen.insert(&o).second)
        return false;
    visited.reserve(visited.size() + o.array.Size() + o.dictionary.Size() + 1);
    visited.push_back(&o);
    for (const ObjectPtr& member : o.array.items) {
        if (!member)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        if (!WellConstructed(*member, visited, seen))
            return false;
    }
    for (std::size_t i = 0; i < o.dictionary.Size(); ++i) {
        const ObjectPtr& entry = o.dictionary[i].object;
        if (!entry)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        if (!WellConstructed(*entry, visited, seen))
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Number texts

Std::String Object::IntegerText(long long number)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, number);
    return Std::String(buf, r.ptr);
}

Std::String Object::RealText(double number)
{
    // Infinities and NaN have no PDF syntax; they are written as zero.
    if (!std::isfinite(number))
        return "0";
    // Fixed notation never uses an exponent: DBL_MAX has 309 integer digits.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed, 10);
    const char* end = r.ptr;
    // The text always holds a point here: drop trailing zeros, keep the point.
    while (end[-1] == '0')
        --end;
    return Std::String(buf, static_cast<std::size_t>(end - buf));
}

// ---------------------------------------------------------------------------
// Construction

Object::Object(const Object& other)
    : type(other.type), objNum(other.objNum), genNum(other.genNum), value(other.value), array(other.array),
      dictionary(other.dictionary)
{
}

Object::Object(ObjectNumber objNum_, GenerationNumber genNum_)
    : type(OBJ_REFERENCE), objNum(objNum_), genNum(genNum_)
{
}

Object::Object(bool b) : type(OBJ_BOOLEAN), value(b ? kTrue : kFalse) {}

Object::Object(int number) : Object(static_cast<long long>(number)) {}

Object::Object(long long number) : type(OBJ_NUMERIC), value(IntegerText(number)) {}

Object::Object(double number) : type(OBJ_NUMERIC), value(RealText(number)) {}

Object::Object(Std::String bytes, bool isName)
{
    if (isName && !IsValidName(bytes))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    type = isName ? OBJ_NAME : OBJ_STRING;
    value = std::move(bytes);
}

Object& Object::operator=(const Object& other)
{
    if (this != &other) {
        Object copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Changing the kind

void Object::Clear()
{
    type = OBJ_UNSET;
    objNum = 0;
    genNum = 0;
    value.clear();
    array.Clear();
    // A dictionary without room holds nothing (and no key index).
    if (dictionary.Capacity() != 0)
        dictionary.Clear();
}

void Object::MakeReference(ObjectNumber objNum_, GenerationNumber genNum_)
{
    if (objNum_ == 0 || genNum_ == 65535)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Clear();
    type = OBJ_REFERENCE;
    objNum = objNum_;
    genNum = genNum_;
}

void Object::MakeBoolean(bool b)
{
    Clear();
    type = OBJ_BOOLEAN;
    value = b ? kTrue : kFalse;
}

void Object::MakeNumeric(int number)
{
    MakeNumeric(static_cast<long long>(number));
}

void Object::MakeNumeric(long long number)
{
    Std::String text = IntegerText(number);
    Clear();
    type = OBJ_NUMERIC;
    value = std::move(text);
}

void Object::MakeNumeric(double number)
{
    Std::String text = RealText(number);
    Clear();
    type = OBJ_NUMERIC;
    value = std::move(text);
}

void Object::MakeString(Std::String bytes)
{
    Clear();
    type = OBJ_STRING;
    value = std::move(bytes);
}

void Object::MakeName(Std::String bytes)
{
    if (!IsValidName(bytes))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Clear();
    type = OBJ_NAME;
    value = std::move(bytes);
}

void Object::MakeArray()
{
    Clear();
    type = OBJ_ARRAY;
}

void Object::MakeDictionary()
{
    Clear();
    type = OBJ_DICTIONARY;
}

void Object::MakeStream(Std::String data)
{
    Clear();
    type = OBJ_STREAM;
    value = std::move(data);
}

void Object::MakeNullObject()
{
    Clear();
    type = OBJ_NULL;
}

// ---------------------------------------------------------------------------
// Values

bool Object::ToBoolean() const
{
    if (type != OBJ_BOOLEAN)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return value == kTrue;
}

std::int64_t Object::ToInt() const
{
    if (type != OBJ_NUMERIC)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    const std::size_t p = PointPosition(value);
    if (p < 10)
        return static_cast<std::int64_t>(Str2Int(value, 10));
    return IntegerPart(value, p);
}

double Object::ToDouble() const
{
    if (type != OBJ_NUMERIC)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    double plain;
    if (PlainNumberValue(value, plain))
        return plain;
    if (value.find('.') != Std::String::npos)
        return Str2Double(value);
    return static_cast<double>(ToInt());
}

bool Object::IsEqual(const Object& other) const
{
    return ObjectsEqual(this, &other);
}

bool Object::IsValidName(const Std::String& name)
{
    return name.find('\0') == Std::String::npos;
}

bool Object::IsWellConstructed(std::vector<const Object*>& visited) const
{
    std::unordered_set<const Object*> seen(visited.begin(), visited.end());
    return WellConstructed(*this, visited, seen);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
