#pragma once
// The kit every typed dictionary and typed stream class is written with. One
// list per class names its keys; from it come the member declarations, the
// reading constructor, SaveSerialize and Create.
//
// Example (a stream whose dictionary has an optional /Type /Sound and three
// keys; the list is one macro, its lines joined by backslashes):
//
//   // Stream_Sound.h
//   #define CORVANTA_FIELDS_Stream_Sound(F)
//       F(NumberPtr, samplingRate, "R", Kit::Ref())
//       F(IntegerPtr, channels, "C", Kit::Ref())
//       F(NamePtr, encoding, "E", Kit::Ref())
//
//   class Stream_Sound : public StreamBase {
//       CORVANTA_TYPED_CLASS(Stream_Sound, StreamBase, CORVANTA_FIELDS_Stream_Sound, Kit::TypeName("Sound"))
//   };
//
//   // Stream_Sound.cpp
//   CORVANTA_TYPED_CLASS_DEFINE(Stream_Sound, StreamBase)
//
// Each list entry is F(member type, member name, key, rule):
//
// - A typed reference (Memory::SwapablePtr of a class with a static Create)
//   takes the rule Kit::Ref(flags): read with the class's Create (check set
//   with Kit::Check: a reference is read as a skeleton, without its stream
//   data, and tested), written with Serialize (nothing when empty). A direct
//   value its class refuses as damaged leaves the member empty.
// - A container held by value (Array, Array2, Dictionary, ... with Fill)
//   takes Kit::Embedded(flags): filled with Fill, always written
//   (Kit::IfNotEmpty: only when it holds something).
// - A plain value takes Kit::Value(default, flags) for bool, integers,
//   reals, vectors of them and DOD::Matrix; Kit::NameValue(default) or
//   Kit::StringValue(default) for a Std::String (or a vector of them);
//   Kit::Enum(default, names) for an enumeration read from a name. It is
//   read with the non-throwing reader (Kit::Strict: the throwing one) and
//   written only when it differs from its default (Kit::Always: always).
//   A number outside an integer member's range is refused (Kit::Clamp:
//   brought to the nearest end of the range instead).
// - Kit::Required (with the error code as the rule's last argument) makes a
//   key that is missing, or that no member of it takes, an error.
// - Several entries with one key are the forms of that key: each is offered
//   the value in turn (Kit::IfUntaken: only while no earlier one took it),
//   and on saving the last non-empty one stands, at the key's first place.
//
// The trailing arguments of CORVANTA_TYPED_CLASS are the class's tests, run
// by Create (a failed test gives an empty reference) and, throwing, by the
// reading constructor before any key is read: Kit::TypeName("X") (an
// optional /Type that must be /X when present), Kit::RequiredTypeName("X"),
// Kit::NameCheck(key, value, required, written), Kit::XObjectType(),
// Kit::KindCheck(group, kind, error) (GetDictionaryType), and
// Kit::FixedName(key, value), which only writes. Written names come first on
// saving, in the order given.
//
// Everything a class does not model is kept (Unmodelled of DictionaryBase
// and StreamBase): keys outside the list are written back after the modelled
// keys. A listed key whose value no member takes (of another kind, damaged,
// a number outside the member's range, a vector with a bad element) keeps
// its value as read: it is written in the key's place for as long as the
// key's members write what the load left in them (nothing, a default, the
// part of a vector read before the bad element), even for members written
// always; a member changed since is written instead.
//
// Escape hatches, found by name when the class declares them:
// - void OnLoad(Document&, const COS::ConstObjectPtr&, Kit::KeySet& taken)
//   runs after the listed keys are read; it reads what the list cannot
//   express and adds the keys it handled to `taken`;
// - void OnSave(COS::Object& out) const runs after the listed keys are
//   written;
// - static bool OnAccept(Document&, const COS::ConstObjectPtr&) is an extra
//   test of Create;
// - static constexpr bool kKeepsUnmodelled = false, for a class that only
//   reads a few keys and is never saved: the keys outside its list are not
//   kept.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Kit/SkeletonOnce.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"
#include "DOD/Util/Matrix.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Kit {

enum Flags : unsigned {
    Check = 1u << 0,      // read a reference's skeleton and kind-test it now
    Required = 1u << 1,   // a missing or refused value is an error
    Always = 1u << 2,     // write a plain value even when it is the default
    Strict = 1u << 3,     // read a plain value with the throwing reader
    IfUntaken = 1u << 4,  // offer the value only while no earlier form took it
    ReadOnly = 1u << 5,   // read, never written
    IfNotEmpty = 1u << 6, // write a container only when it holds something
    Clamp = 1u << 7,      // bring an integer outside the member's range into it
};

// --- Rules ------------------------------------------------------------------------

struct RefRule {
    unsigned flags = 0;
    ErrorCode missing = ERR_PDF_SYNTAX;
};
inline RefRule Ref(unsigned flags = 0, ErrorCode missing = ERR_PDF_SYNTAX)
{
    return RefRule{flags, missing};
}

struct EmbeddedRule {
    unsigned flags = 0;
    ErrorCode missing = ERR_PDF_SYNTAX;
};
inline EmbeddedRule Embedded(unsigned flags = 0, ErrorCode missing = ERR_PDF_SYNTAX)
{
    return EmbeddedRule{flags, missing};
}

enum class Text { Name, String };

template <typename V> struct ValueRule {
    V def;
    unsigned flags = 0;
    ErrorCode missing = ERR_PDF_SYNTAX;
    Text text = Text::Name;
};
template <typename V> ValueRule<V> Value(V def, unsigned flags = 0, ErrorCode missing = ERR_PDF_SYNTAX)
{
    return ValueRule<V>{def, flags, missing, Text::Name};
}
inline ValueRule<Std::String> NameValue(const char* def = "", unsigned flags = 0, ErrorCode missing = ERR_PDF_SYNTAX)
{
    return ValueRule<Std::String>{def, flags, missing, Text::Name};
}
inline ValueRule<Std::String> StringValue(const char* def = "", unsigned flags = 0, ErrorCode missing = ERR_PDF_SYNTAX)
{
    return ValueRule<Std::String>{def, flags, missing, Text::String};
}
template <typename V> ValueRule<std::vector<V>> Values(unsigned flags = 0, Text text = Text::Name)
{
    return ValueRule<std::vector<V>>{{}, flags, ERR_PDF_SYNTAX, text};
}

template <typename E> struct EnumName {
    const char* name;
    E value;
};
template <typename E> struct EnumRule {
    E def;
    const EnumName<E>* names;
    std::size_t count;
    unsigned flags = 0;
    ErrorCode missing = ERR_PDF_SYNTAX;
};
template <typename E, std::size_t N>
EnumRule<E> Enum(E def, const EnumName<E> (&names)[N], unsigned flags = 0, ErrorCode missing = ERR_PDF_SYNTAX)
{
    return EnumRule<E>{def, names, N, flags, missing};
}

// A member's starting value: a rule's default, else the type's.
template <typename T> T Initial(const RefRule&)
{
    return T();
}
template <typename T> T Initial(const EmbeddedRule&)
{
    return T();
}
template <typename T, typename V> T Initial(const ValueRule<V>& rule)
{
    return T(rule.def);
}
template <typename T, typename E> T Initial(const EnumRule<E>& rule)
{
    return rule.def;
}

// --- Tests --------------------------------------------------------------------------

struct Test {
    enum Kind { NAME, DICTIONARY_KIND } kind = NAME;
    const char* key = "Type";
    const char* value = "";
    const char* alt = nullptr; // a second accepted name
    bool required = false;
    bool written = true;
    bool tested = true;
    DictionaryTypeGroup group = DTG_ANNOTATION_OR_FIELD;
    DictionaryType type = DT_NONE;
    ErrorCode error = ERR_INCONSISTENCY;

    // Whether the dictionary passes (Create); never throws for a wrong or
    // unreadable entry.
    bool Accepts(Document& document, const COS::ConstObjectPtr& object) const;
    // The reading constructor's form: throws ERR_PDF_OBJECT_DAMAGED for a
    // missing required name, ERR_PDF_SYNTAX for a wrong one, `error` for a
    // wrong dictionary kind.
    void Verify(Document& document, const COS::ConstObjectPtr& object) const;
};

inline Test TypeName(const char* name)
{
    Test t;
    t.value = name;
    return t;
}
inline Test RequiredTypeName(const char* name)
{
    Test t = TypeName(name);
    t.required = true;
    return t;
}
inline Test NameCheck(const char* key, const char* value, bool required, bool written = true)
{
    Test t;
    t.key = key;
    t.value = value;
    t.required = required;
    t.written = written;
    return t;
}
// /Type absent, /XObject or the misspelling /Xobject; /XObject written.
inline Test XObjectType()
{
    Test t = TypeName("XObject");
    t.alt = "Xobject";
    return t;
}
// A name written on every save without being tested (a class told apart by
// its kind writes its /Type this way).
inline Test FixedName(const char* key, const char* value)
{
    Test t = NameCheck(key, value, false);
    t.tested = false;
    return t;
}
inline Test KindCheck(DictionaryTypeGroup group, DictionaryType type, ErrorCode error = ERR_INCONSISTENCY)
{
    Test t;
    t.kind = Test::DICTIONARY_KIND;
    t.key = "";
    t.group = group;
    t.type = type;
    t.error = error;
    t.written = false;
    return t;
}

// The keys a class took while reading (a class has few keys, but a map
// such as a collection schema takes one per entry).
class KeySet {
public:
    void Add(const Std::String& key) { m_keys.insert(key); }
    bool Has(const Std::String& key) const { return m_keys.count(key) != 0; }

private:
    std::unordered_set<Std::String> m_keys;
};

// --- Reading and writing one member -------------------------------------------------

namespace Detail {

template <typename T, typename = void> struct IsTypedRef : std::false_type {
};
template <typename T>
struct IsTypedRef<T, std::enable_if_t<std::is_base_of<Memory::SwapablePtrBase, T>::value>> : std::true_type {
};

template <typename T> struct IsVector : std::false_type {
};
template <typename V> struct IsVector<std::vector<V>> : std::true_type {
};

bool ReadMatrix(Document& document, const COS::ConstObjectPtr& value, Matrix& m, bool strict);
COS::ObjectPtr MakeMatrix(const Matrix& m);
[[noreturn]] void Missing(ErrorCode code);
[[noreturn]] void BadEnum(long long value);

// Typed references. A direct value its class refuses as damaged leaves the
// member empty; the holder keeps the value raw.
template <typename T> bool Read(Document& document, const COS::ConstObjectPtr& value, T& member, const RefRule& rule)
{
    static_assert(IsTypedRef<T>::value, "Kit::Ref() is for typed references");
    member = UnlessDamaged([&] { return T::Type::Create(document, value, (rule.flags & Check) != 0); });
    return !member.IsEmpty();
}
template <typename T> void Write(COS::Object& out, const char* key, const T& member, const RefRule&)
{
    Serialize(out, key, member);
}

// Containers held by value (their elements are read as above). A container
// of the wrong kind is an error only when filled with Check.
template <typename T>
bool Read(Document& document, const COS::ConstObjectPtr& value, T& member, const EmbeddedRule& rule)
{
    return member.Fill(document, value, (rule.flags & Check) != 0);
}
template <typename T, typename = void> struct HasEmpty : std::false_type {
};
template <typename T> struct HasEmpty<T, std::void_t<decltype(std::declval<const T&>().Empty())>> : std::true_type {
};
template <typename T> bool IsEmptyContainer(const T& member)
{
    if constexpr (HasEmpty<T>::value)
        return member.Empty();
    else
        return member.empty();
}
template <typename T> void Write(COS::Object& out, const char* key, const T& member, const EmbeddedRule& rule)
{
    if ((rule.flags & IfNotEmpty) && IsEmptyContainer(member))
        return;
    out.dictionary.Set(key, member.SaveSerialize());
}

// An integer read in full and brought into T's range.
template <typename T> bool ReadClamped(Document& document, const COS::ConstObjectPtr& value, T& member, bool strict)
{
    int64 v = 0;
    if (!GetInteger(document, value, v, strict))
        return false;
    if (v < static_cast<int64>(std::numeric_limits<T>::min()))
        member = std::numeric_limits<T>::min();
    else if (static_cast<uint64>(v) > static_cast<uint64>(std::numeric_limits<T>::max()))
        member = std::numeric_limits<T>::max();
    else
        member = static_cast<T>(v);
    return true;
}

// Plain values.
template <typename T, typename V>
bool Read(Document& document, const COS::ConstObjectPtr& value, T& member, const ValueRule<V>& rule)
{
    const bool strict = (rule.flags & Strict) != 0;
    if constexpr (std::is_same<T, bool>::value) {
        return GetBoolean(document, value, member, strict);
    } else if constexpr (std::is_integral<T>::value) {
        if (rule.flags & Clamp)
            return ReadClamped(document, value, member, strict);
        return GetInteger(document, value, member, strict);
    } else if constexpr (std::is_floating_point<T>::value) {
        return GetDouble(document, value, member, strict);
    } else if constexpr (std::is_same<T, Std::String>::value) {
        return rule.text == Text::Name ? GetName(document, value, member, strict)
                                       : GetString(document, value, member, strict);
    } else if constexpr (std::is_same<T, Matrix>::value) {
        return ReadMatrix(document, value, member, strict);
    } else if constexpr (std::is_same<T, std::vector<Std::String>>::value) {
        return rule.text == Text::Name ? GetArrayOfName(document, value, member, strict)
                                       : GetArrayOfString(document, value, member, strict);
    } else if constexpr (std::is_same<T, std::vector<bool>>::value) {
        return GetArrayOfBoolean(document, value, member, strict);
    } else if constexpr (IsVector<T>::value && std::is_floating_point<typename T::value_type>::value) {
        return GetArrayOfDouble(document, value, member, strict);
    } else {
        static_assert(IsVector<T>::value, "no reader for this member type");
        return GetArrayOfInteger(document, value, member, strict);
    }
}

template <typename T, typename V> COS::ObjectPtr Make(const T& member, const ValueRule<V>& rule)
{
    if constexpr (std::is_same<T, bool>::value) {
        return MakeBoolean(member);
    } else if constexpr (std::is_integral<T>::value) {
        return MakeInteger(member);
    } else if constexpr (std::is_floating_point<T>::value) {
        return MakeDouble(member);
    } else if constexpr (std::is_same<T, Std::String>::value) {
        return rule.text == Text::Name ? MakeName(member) : MakeString(member);
    } else if constexpr (std::is_same<T, Matrix>::value) {
        return MakeMatrix(member);
    } else if constexpr (std::is_same<T, std::vector<Std::String>>::value) {
        return rule.text == Text::Name ? MakeArrayOfName(member) : MakeArrayOfString(member);
    } else if constexpr (std::is_same<T, std::vector<bool>>::value) {
        return MakeArrayOfBoolean(member);
    } else if constexpr (IsVector<T>::value && std::is_floating_point<typename T::value_type>::value) {
        return MakeArrayOfDouble(member);
    } else {
        return MakeArrayOfInteger(member);
    }
}

template <typename T, typename V>
void Write(COS::Object& out, const char* key, const T& member, const ValueRule<V>& rule)
{
    if ((rule.flags & Always) || !(member == static_cast<T>(rule.def)))
        out.dictionary.Set(key, Make(member, rule));
}

// Enumerations read from names.
template <typename T, typename E>
bool Read(Document& document, const COS::ConstObjectPtr& value, T& member, const EnumRule<E>& rule)
{
    Std::String name;
    if (!GetName(document, value, name, (rule.flags & Strict) != 0))
        return false;
    for (std::size_t i = 0; i < rule.count; ++i) {
        if (name == rule.names[i].name) {
            member = rule.names[i].value;
            return true;
        }
    }
    return false;
}
template <typename T, typename E>
void Write(COS::Object& out, const char* key, const T& member, const EnumRule<E>& rule)
{
    if (!(rule.flags & Always) && member == rule.def)
        return;
    for (std::size_t i = 0; i < rule.count; ++i) {
        if (rule.names[i].value == member) {
            out.dictionary.Set(key, MakeName(rule.names[i].name));
            return;
        }
    }
    BadEnum(static_cast<long long>(member));
}

// The object kind a class is read from.
template <typename Self> constexpr COS::ObjectType KindOf()
{
    return std::is_base_of<StreamBase, Self>::value ? COS::OBJ_STREAM : COS::OBJ_DICTIONARY;
}

// Detection of the escape hatches.
template <typename Self, typename = void> struct HasOnLoad : std::false_type {
};
template <typename Self>
struct HasOnLoad<Self,
                 std::void_t<decltype(std::declval<Self&>().OnLoad(
                     std::declval<Document&>(), std::declval<const COS::ConstObjectPtr&>(), std::declval<KeySet&>()))>>
    : std::true_type {
};
// A class that only reads (never saved) may set `static constexpr bool
// kKeepsUnmodelled = false`: the keys it does not model are then not copied.
template <typename Self, typename = void> struct KeepsUnmodelled : std::true_type {
};
template <typename Self>
struct KeepsUnmodelled<Self, std::void_t<decltype(Self::kKeepsUnmodelled)>>
    : std::integral_constant<bool, Self::kKeepsUnmodelled> {
};
template <typename Self, typename = void> struct HasOnSave : std::false_type {
};
template <typename Self>
struct HasOnSave<Self, std::void_t<decltype(std::declval<const Self&>().OnSave(std::declval<COS::Object&>()))>>
    : std::true_type {
};
template <typename Self, typename = void> struct HasOnAccept : std::false_type {
};
template <typename Self>
struct HasOnAccept<
    Self, std::void_t<decltype(Self::OnAccept(std::declval<Document&>(), std::declval<const COS::ConstObjectPtr&>()))>>
    : std::true_type {
};

} // namespace Detail

// --- The class operations --------------------------------------------------------------

// The reading constructor's work, after the base has checked the kind.
template <typename Self> void Load(Self& self, Document& document, const COS::ConstObjectPtr& object)
{
    for (const Test& test : Self::KitTests())
        test.Verify(document, object);

    const COS::Dictionary& raw = object->dictionary;
    KeySet taken;
    for (const Test& test : Self::KitTests())
        if (test.written && test.kind == Test::NAME)
            taken.Add(test.key);

    Self::VisitFields([&](const char* key, auto member, const auto& rule) {
        const COS::ConstObjectPtr value = raw.Get(key);
        if (!value || ((rule.flags & IfUntaken) && taken.Has(key)))
            return;
        if (Detail::Read(document, value, self.*member, rule))
            taken.Add(key);
    });
    Self::VisitFields([&](const char* key, auto, const auto& rule) {
        if ((rule.flags & Required) && !taken.Has(key))
            Detail::Missing(rule.missing);
    });
    if constexpr (Detail::HasOnLoad<Self>::value)
        self.OnLoad(document, object, taken);

    const bool stream = Detail::KindOf<Self>() == COS::OBJ_STREAM;
    if constexpr (Detail::KeepsUnmodelled<Self>::value)
        self.Unmodelled.Keep(
            raw, [&](const Std::String& key) { return taken.Has(key) || (stream && StreamBase::IsStorageKey(key)); });

    // A listed key whose value no member took keeps that value; note what
    // its members write now (a default, the part of a vector read before a
    // bad element), so that saving writes the kept value while they still
    // write that.
    COS::Object loaded;
    loaded.MakeDictionary();
    KeySet refused;
    Self::VisitFields([&](const char* key, auto member, const auto& rule) {
        if (!(rule.flags & ReadOnly) && !taken.Has(key) && raw.Get(key)) {
            Detail::Write(loaded, key, self.*member, rule);
            refused.Add(key);
        }
    });
    Self::VisitFields([&](const char* key, auto, const auto&) {
        if (refused.Has(key) && !self.Unmodelled.IsRefused(key))
            self.Unmodelled.NoteRefused(key, loaded.dictionary.Get(key));
    });
}

template <typename Self> COS::ObjectPtr Save(const Self& self)
{
    COS::ObjectPtr out;
    if constexpr (Detail::KindOf<Self>() == COS::OBJ_STREAM) {
        out = self.StreamBase::SaveSerialize();
    } else {
        out = std::make_shared<COS::Object>();
        out->MakeDictionary();
    }
    for (const Test& test : Self::KitTests())
        if (test.written && test.kind == Test::NAME)
            out->dictionary.Set(test.key, MakeName(test.value));
    Self::VisitFields([&](const char* key, auto member, const auto& rule) {
        if (!(rule.flags & ReadOnly))
            Detail::Write(*out, key, self.*member, rule);
    });
    self.Unmodelled.RestoreRefused(out->dictionary);
    if constexpr (Detail::HasOnSave<Self>::value)
        self.OnSave(*out);
    self.Unmodelled.WriteTo(out->dictionary);
    return out;
}

template <typename Self> bool Accepts(Document& document, const COS::ConstObjectPtr& object)
{
    for (const Test& test : Self::KitTests())
        if (!test.Accepts(document, object))
            return false;
    if constexpr (Detail::HasOnAccept<Self>::value)
        return Self::OnAccept(document, object);
    return true;
}

template <typename Self>
Memory::SwapablePtr<Self> Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    constexpr COS::ObjectType kind = Detail::KindOf<Self>();
    Memory::SwapablePtr<Self> result;
    if (!object)
        return result;
    if (object->type == kind) {
        if (Accepts<Self>(document, object))
            result = Memory::SwapablePtr<Self>(new Self(document, object));
        return result;
    }
    if (object->type != COS::OBJ_REFERENCE)
        return result;
    if (check) {
        // Classifying reads the object's skeleton: a stream's data are
        // neither read nor decoded to tell what it is.
        COS::ObjectPtr target;
        try {
            if (SkeletonOnce::Read(document, *object, target).Failed() || !target || target->type != kind ||
                !Accepts<Self>(document, target))
                return result;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            return result;
        }
    }
    result = GetObjectPtr(document, object);
    return result;
}

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta

#define CORVANTA_KIT_MEMBER(Type, name, key, rule) Type name = ::Corvanta::DOD::ADP::Kit::Initial<Type>(rule);
#define CORVANTA_KIT_VISIT(Type, name, key, rule) visit(key, &KitSelf::name, rule);

// Declares the members of FIELDS and the typed-class operations; tests follow.
#define CORVANTA_TYPED_CLASS(Class, Base, FIELDS, ...)                                                                 \
public:                                                                                                                \
    using KitSelf = Class;                                                                                             \
    using Ptr = ::Corvanta::DOD::ADP::Memory::SwapablePtr<Class>;                                                      \
    FIELDS(CORVANTA_KIT_MEMBER)                                                                                        \
    Class() = default;                                                                                                 \
    Class(::Corvanta::DOD::ADP::Document& document, const ::Corvanta::DOD::COS::ConstObjectPtr& object);               \
    ~Class() override = default;                                                                                       \
    ::Corvanta::DOD::COS::ObjectPtr SaveSerialize() const override;                                                    \
    static Ptr Create(::Corvanta::DOD::ADP::Document& document, const ::Corvanta::DOD::COS::ConstObjectPtr& object,    \
                      bool check);                                                                                     \
    template <typename Visit> static void VisitFields(Visit&& visit)                                                   \
    {                                                                                                                  \
        (void)visit;                                                                                                   \
        FIELDS(CORVANTA_KIT_VISIT)                                                                                     \
    }                                                                                                                  \
    static const std::vector<::Corvanta::DOD::ADP::Kit::Test>& KitTests()                                              \
    {                                                                                                                  \
        static const std::vector<::Corvanta::DOD::ADP::Kit::Test> tests{__VA_ARGS__};                                  \
        return tests;                                                                                                  \
    }

// Defines the operations CORVANTA_TYPED_CLASS declared (in the class's source).
#define CORVANTA_TYPED_CLASS_DEFINE(Class, Base)                                                                       \
    Class::Class(::Corvanta::DOD::ADP::Document& document, const ::Corvanta::DOD::COS::ConstObjectPtr& object)         \
        : Base(document, object)                                                                                       \
    {                                                                                                                  \
        ::Corvanta::DOD::ADP::Kit::Load(*this, document, object);                                                      \
    }                                                                                                                  \
    ::Corvanta::DOD::COS::ObjectPtr Class::SaveSerialize() const                                                       \
    {                                                                                                                  \
        return ::Corvanta::DOD::ADP::Kit::Save(*this);                                                                 \
    }                                                                                                                  \
    Class::Ptr Class::Create(::Corvanta::DOD::ADP::Document& document,                                                 \
                             const ::Corvanta::DOD::COS::ConstObjectPtr& object, bool check)                           \
    {                                                                                                                  \
        return ::Corvanta::DOD::ADP::Kit::Create<Class>(document, object, check);                                      \
    }
