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
//   classified (its typed object is still built only when first reached).
// - FixedArray2<T1, T2>: consecutive pairs, the first element of T1, the
//   second of T2.
//
// An element no class takes is kept as its raw value (Unclassified) and
// written back in its place, so a file's array survives reading and saving
// whole. Unclassified[i] belongs to the empty entry i of an Array or Array2;
// code that inserts or erases entries before such an entry keeps the two in
// step or clears Unclassified. A FixedArray2 keeps each pair it cannot type,
// and a lone last element, with the number of items that stand before it.

#include "DOD/ADP/ArrayBase.h"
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
inline COS::ObjectPtr ElementForm(const Memory::SwapablePtrBase& element, const std::vector<COS::ObjectPtr>& raw,
                                  std::size_t index)
{
    if (!element.IsEmpty())
        return Serialize(element);
    if (index < raw.size() && raw[index])
        return std::make_shared<COS::Object>(*raw[index]);
    return MakeNullObject();
}

} // namespace Detail

template <typename T> class Array : public ArrayBase, public std::vector<T> {
public:
    using Ptr = Memory::SwapablePtr<Array<T>>;
    using Element = typename T::Type;

    // Raw elements no entry could be made of, by index (see above).
    std::vector<COS::ObjectPtr> Unclassified;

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
            T entry = Element::Create(document, raw, false);
            if (entry.IsEmpty())
                Keep(this->size(), raw);
            this->push_back(entry);
        }
        return true;
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr array = Detail::NewArray(this->size());
        for (std::size_t i = 0; i < this->size(); ++i)
            Detail::Append(*array, Detail::ElementForm((*this)[i], Unclassified, i));
        return array;
    }

private:
    void Keep(std::size_t index, const COS::ObjectPtr& raw)
    {
        if (!raw)
            return;
        if (Unclassified.size() <= index)
            Unclassified.resize(index + 1);
        Unclassified[index] = raw;
    }
};

template <typename T1, typename T2> struct Array2Item {
    T1 Value1;
    T2 Value2;
};

template <typename T1, typename T2> class Array2 : public ArrayBase, public std::vector<Array2Item<T1, T2>> {
public:
    using Ptr = Memory::SwapablePtr<Array2<T1, T2>>;
    using Item = Array2Item<T1, T2>;

    std::vector<COS::ObjectPtr> Unclassified;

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
            Item item{T1::Type::Create(document, raw, true), T2::Type::Create(document, raw, true)};
            if (!item.Value1.IsEmpty() && !item.Value2.IsEmpty()) {
                if (check)
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
                item = Item();
            }
            if (item.Value1.IsEmpty() && item.Value2.IsEmpty() && raw) {
                if (Unclassified.size() <= this->size())
                    Unclassified.resize(this->size() + 1);
                Unclassified[this->size()] = raw;
            }
            this->push_back(item);
        }
        return true;
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr array = Detail::NewArray(this->size());
        for (std::size_t i = 0; i < this->size(); ++i) {
            const Item& item = (*this)[i];
            const Memory::SwapablePtrBase& set =
                item.Value1.IsEmpty() ? static_cast<const Memory::SwapablePtrBase&>(item.Value2) : item.Value1;
            Detail::Append(*array, Detail::ElementForm(set, Unclassified, i));
        }
        return array;
    }
};

template <typename T1, typename T2> struct FixedArray2Item {
    T1 Value1;
    T2 Value2;
};

template <typename T1, typename T2> class FixedArray2 : public ArrayBase, public std::vector<FixedArray2Item<T1, T2>> {
public:
    using Ptr = Memory::SwapablePtr<FixedArray2<T1, T2>>;
    using Item = FixedArray2Item<T1, T2>;

    // Raw elements of pairs that could not be typed (and a lone last
    // element), each with the number of items written before it.
    std::vector<std::pair<std::size_t, COS::ObjectPtr>> Unclassified;

    FixedArray2() = default;
    FixedArray2(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
    {
        const std::size_t n = object->array.Size();
        this->reserve(n / 2);
        std::size_t k = 0;
        for (; k + 1 < n; k += 2) {
            Item item{T1::Type::Create(document, object->array[k], true),
                      T2::Type::Create(document, object->array[k + 1], true)};
            if (!item.Value1.IsEmpty() && !item.Value2.IsEmpty()) {
                this->push_back(item);
            } else {
                Unclassified.emplace_back(this->size(), object->array[k]);
                Unclassified.emplace_back(this->size(), object->array[k + 1]);
            }
        }
        if (k < n)
            Unclassified.emplace_back(this->size(), object->array[k]);
    }
    ~FixedArray2() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check)
    {
        return CreateOfKind<FixedArray2<T1, T2>>(document, object, check, COS::OBJ_ARRAY);
    }

    // Items with a reference missing are left out.
    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr array = Detail::NewArray(2 * this->size() + Unclassified.size());
        std::size_t raw = 0;
        const auto writeRawUpTo = [&](std::size_t items) {
            for (; raw < Unclassified.size() && Unclassified[raw].first <= items; ++raw)
                if (Unclassified[raw].second)
                    Detail::Append(*array, std::make_shared<COS::Object>(*Unclassified[raw].second));
        };
        for (std::size_t i = 0; i < this->size(); ++i) {
            writeRawUpTo(i);
            const Item& item = (*this)[i];
            if (item.Value1.IsEmpty() || item.Value2.IsEmpty())
                continue;
            Detail::Append(*array, Serialize(item.Value1));
            Detail::Append(*array, Serialize(item.Value2));
        }
        writeRawUpTo(static_cast<std::size_t>(-1));
        return array;
    }
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
