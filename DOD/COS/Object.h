#pragma once
// One PDF value of any kind. Numbers are kept as their text, names and strings
// as their bytes, and a stream holds its data as stored in the file. An object
// does not know whether it is direct or indirect: that is up to its holder.

#include "DOD/COS/Array.h"
#include "DOD/COS/Dictionary.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

class Object {
public:
    ObjectType type = OBJ_UNSET;
    ObjectNumber objNum = 0;    // references only
    GenerationNumber genNum = 0; // references only
    // Keyword or marker text (unset), "true"/"false", the number's text, the
    // string's or name's bytes, or the stream's data.
    Std::String value;
    Array array;
    Dictionary dictionary; // also the stream dictionary

    Object() = default;
    // Deep copy: containers receive new copies of every member.
    Object(const Object& other);
    Object(Object&& other) noexcept = default;
    // A reference; the numbers are not checked (MakeReference checks them).
    Object(ObjectNumber objNum, GenerationNumber genNum);
    explicit Object(bool b);
    explicit Object(int number);
    explicit Object(long long number);
    explicit Object(double number);
    // A name (refused when it holds a NUL byte) or a string.
    Object(Std::String bytes, bool isName);
    virtual ~Object() = default;

    Object& operator=(const Object& other);
    Object& operator=(Object&& other) noexcept = default;

    // Each Make resets the object first; a refused argument leaves it as it was.
    void MakeReference(ObjectNumber objNum, GenerationNumber genNum);
    void MakeBoolean(bool b);
    void MakeNumeric(int number);
    void MakeNumeric(long long number);
    void MakeNumeric(double number);
    void MakeString(Std::String bytes);
    void MakeName(Std::String bytes);
    void MakeArray();
    void MakeDictionary();
    // A stream with this data and an empty stream dictionary.
    void MakeStream(Std::String data);
    void MakeNullObject();
    void Clear();

    bool ToBoolean() const;
    // Strict: a short text must be exactly one integer ("1.5" and "3." fail);
    // a text of ten or more characters before its point is read digit by digit
    // and its fraction dropped. Values beyond 64 bits saturate.
    std::int64_t ToInt() const;
    double ToDouble() const;

    // Structural equality; numbers compare by value, dictionaries ignore order.
    bool IsEqual(const Object& other) const;
    bool operator==(const Object& other) const { return IsEqual(other); }
    bool operator!=(const Object& other) const { return !IsEqual(other); }

    static bool IsValidName(const Std::String& name);

    // True when the objects below this one form a proper tree: no object is
    // reached twice (through a cycle or a shared member). `visited` receives
    // every object in pre-order.
    bool IsWellConstructed(std::vector<const Object*>& visited) const;

    // The text of an integer and of a real as objects write them: plain
    // decimal; fixed notation with at most ten decimals, trailing zeros
    // dropped and the point kept ("3.").
    static Std::String IntegerText(long long number);
    static Std::String RealText(double number);
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
