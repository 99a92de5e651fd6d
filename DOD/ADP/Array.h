#pragma once
// Typed arrays whose elements are typed references (each parameter is a
// Memory::SwapablePtr of an element class with a static Create):
//
// - Array<T>: every element of one class. Each raw element becomes one
//   entry at its own index; indirect elements are bound unread, and an
//   element of another kind becomes an empty entry.
// - Array2<T1, T2>: every element of one of two classes, each item holding
//   the reference of the class that took it (Value1 or Value2). Both classes
//   are asked with check set, so an indirect element is read to be
//   classified (as a skeleton; its typed object is still built only when
//   first reached).
// - FixedArray2<T1, T2>: consecutive pairs, the first element of T1, the
//   second of T2.
//
// An element no class takes (of another kind, or damaged so that its class
// refuses to read it) is kept as its raw value inside its own entry (Raw)
// and written back in its place, so a file's array survives reading and
// saving whole, and the value moves with its entry when entries are
// inserted, erased or reordered. Assigning a reference to an Array entry
// drops the kept value; an Array2 or FixedArray2 item writes its kept value
// while the reference of that place is empty. A FixedArray2 keeps a pair it
// cannot type as an item with both references empty, and a lone last
// element in Trailing.

#include "DOD/ADP/ArrayBase.h"
#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace Detail {

// Steps 1 to 3 of every container's Fill: the raw object of `kind` (a
// reference followed), or null after throwing ERR_PDF_SYNTAX (with check)
// or not.
inline COS::ConstObjectPtr ContainerSource(Document& document, COS::ConstObjectPtr object, bool check,
                                           COS::ObjectType kind)
{
    if (!object)
        return object;
    if (object->type == COS::OBJ_REFERENCE) {
        object = ReadObject(document, std::move(object), check);
        if (!object)
            return object;
    }
    if (object->type != kind) {
        if (check)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return COS::ConstObjectPtr();
    }
    return object;
}

// The raw form of an element: the typed reference's when set, else the kept
// raw value, else null.
inline COS::ObjectPtr ElementForm(const Memory::SwapablePtrBase& element, const COS::ObjectPtr& raw)
{
    if (!element.IsEmpty())
        return Serialize(element);
    if (raw)
        return std::make_shared<COS::Object>(*raw);
    return MakeNullObject();
}

// T's Create on one element; a damaged direct element gives an empty one.
template <typename T> T CreateElement(Document& document, const COS::ObjectPtr& raw, bool check)
{
    return Kit::UnlessDamaged([&] { return T::Type::Create(document, raw, check); });
}

} // namespace Detail

// One entry of an Array: the typed reference, and the raw element kept while
// no reference could be made of it.
template <typename T> class ArraySlot : public T {
public:
    COS::ObjectPtr Raw;

    ArraySlot() = default;
    ArraySlot(const T& reference) : T(reference) {}
    ArraySlot(const T& reference, COS::ObjectPtr raw) : T(reference), Raw(std::move(raw)) {}
    // A reference set in place replaces the kept value.
    ArraySlot& operator=(const T& reference)
    {
        T::operator=(reference);
        Raw.reset();
        return *this;
    }
};

template <typename T> class Array : public ArrayBase, public std::vector<ArraySlot<T>> {
public:
    using Ptr = Memory::SwapablePtr<Array<T>>;
    using Element = typename T::Type;
    using Slot = ArraySlot<T>;

    Array() = default;
    Array(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
    {
        Fill(document, object, true);
    }
    ~Array() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check)
    {
        return CreateOfKind<Array<T>>(document, object, check, COS::OBJ_ARRAY);
    }

    // Appends an entry for each raw element. False (ERR_PDF_SYNTAX with
    // check) when the object is not an array.
    bool Fill(Document& document, COS::ConstObjectPtr object, bool check)
    {
        object = Detail::ContainerSource(document, std::move(object), check, COS::OBJ_ARRAY);
        if (!object)
            return false;
        const std::size_t n = object->array.Size();
        this->reserve(this->size() + n);
        for (std::size_t i = 0; i < n; ++i) {
            const COS::ObjectPtr& raw = object->array[i];
            T entry = Detail::CreateElement<T>(document, raw, false);
            this->push_back(entry.IsEmpty() ? Slot(entry, raw) : Slot(entry));
        }
        return true;
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr array = Detail::NewArray(this->size());
        for (const Slot& slot : *this)
            Detail::Append(*array, Detail::ElementForm(slot, slot.Raw));
        return array;
    }
};

template <typename T1, typename T2> struct Array2Item {
    T1 Value1;
    T2 Value2;
    // The raw element, kept while neither class took it.
    COS::ObjectPtr Raw;

    Array2Item() = default;
    Array2Item(T1 value1, T2 value2, COS::ObjectPtr raw = COS::ObjectPtr())
        : Value1(std::move(value1)), Value2(std::move(value2)), Raw(std::move(raw))
    {
    }
};

template <typename T1, typename T2> class Array2 : public ArrayBase, public std::vector<Array2Item<T1, T2>> {
public:
    using Ptr = Memory::SwapablePtr<Array2<T1, T2>>;
    using Item = Array2Item<T1, T2>;

    Array2() = default;
    Array2(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
    {
        Fill(document, object, true);
    }
    ~Array2() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check)
    {
        return CreateOfKind<Array2<T1, T2>>(document, object, check, COS::OBJ_ARRAY);
    }

    // Appends one item per raw element. An element both classes take throws
    // ERR_PDF_STRUCTURE with check, else becomes an empty item.
    bool Fill(Document& document, COS::ConstObjectPtr object, bool check)
    {
        object = Detail::ContainerSource(document, std::move(object), check, COS::OBJ_ARRAY);
        if (!object)
            return false;
        const std::size_t n = object->array.Size();
        this->reserve(this->size() + n);
        for (std::size_t i = 0; i < n; ++i) {
            const COS::ObjectPtr& raw = object->array[i];
            const Kit::SkeletonOnce once(document, raw);
            Item item(Detail::CreateElement<T1>(document, raw, true), Detail::CreateElement<T2>(document, raw, true));
            if (!item.Value1.IsEmpty() && !item.Value2.IsEmpty()) {
                if (check)
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
                item = Item();
            }
            if (item.Value1.IsEmpty() && item.Value2.IsEmpty())
                item.Raw = raw;
            this->push_back(item);
        }
        return true;
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr array = Detail::NewArray(this->size());
        for (const Item& item : *this) {
            const Memory::SwapablePtrBase& set =
                item.Value1.IsEmpty() ? static_cast<const Memory::SwapablePtrBase&>(item.Value2) : item.Value1;
            Detail::Append(*array, Detail::ElementForm(set, item.Raw));
        }
        return array;
    }
};

template <typename T1, typename T2> struct FixedArray2Item {
    T1 Value1;
    T2 Value2;
    // The raw elements of a pair that could not be typed.
    COS::ObjectPtr Raw1;
    COS::ObjectPtr Raw2;

    FixedArray2Item() = default;
    FixedArray2Item(T1 value1, T2 value2) : Value1(std::move(value1)), Value2(std::move(value2)) {}
};

template <typename T1, typename T2> class FixedArray2 : public ArrayBase, public std::vector<FixedArray2Item<T1, T2>> {
public:
    using Ptr = Memory::SwapablePtr<FixedArray2<T1, T2>>;
    using Item = FixedArray2Item<T1, T2>;

    // A lone last element, written after the items.
    COS::ObjectPtr Trailing;

    FixedArray2() = default;
    FixedArray2(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
    {
        const std::size_t n = object->array.Size();
        this->reserve(n / 2);
        std::size_t k = 0;
        for (; k + 1 < n; k += 2) {
            Item item(Detail::CreateElement<T1>(document, object->array[k], true),
                      Detail::CreateElement<T2>(document, object->array[k + 1], true));
            if (item.Value1.IsEmpty() || item.Value2.IsEmpty()) {
                item = Item();
                item.Raw1 = object->array[k];
                item.Raw2 = object->array[k + 1];
            }
            this->push_back(item);
        }
        if (k < n)
            Trailing = object->array[k];
    }
    ~FixedArray2() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check)
    {
        return CreateOfKind<FixedArray2<T1, T2>>(document, object, check, COS::OBJ_ARRAY);
    }

    // An item with a reference missing and no kept value in its place is
    // left out, so that the pairs stay aligned.
    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr array = Detail::NewArray(2 * this->size() + 1);
        for (const Item& item : *this) {
            if ((item.Value1.IsEmpty() && !item.Raw1) || (item.Value2.IsEmpty() && !item.Raw2))
                continue;
            Detail::Append(*array, Detail::ElementForm(item.Value1, item.Raw1));
            Detail::Append(*array, Detail::ElementForm(item.Value2, item.Raw2));
        }
        if (Trailing)
            Detail::Append(*array, std::make_shared<COS::Object>(*Trailing));
        return array;
    }
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
