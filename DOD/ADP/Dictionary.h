#pragma once
// Typed dictionaries of values: maps from a key (the name without its slash)
// to typed references (each parameter a Memory::SwapablePtr of a class with
// a static Create), ordered by byte value of the keys and written in that
// order.
//
// - Dictionary<T>: every value of one class, asked with check clear, so an
//   indirect value enters the map unread.
// - Dictionary2<T1, T2>, Dictionary3<T1, T2, T3>: one map per class. The
//   classes before the last are asked with check set (an indirect value is
//   read to be classified); the last with check clear, so it takes every
//   reference the others refused.
//
// A value no class takes (of another kind, or damaged so that its class
// refuses to read it) is kept as its raw value in Unmodelled and written
// back after the typed entries, so the file's dictionary survives reading
// and saving whole. Users reach the maps directly (look-up, insert, erase,
// walk in key order).

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"

#include <map>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace Detail {

template <typename T> using EntryMap = std::map<Std::String, T>;

// Walks the raw dictionary; `take(key, value)` files a value and answers
// whether a class took it; the others are kept raw.
template <typename Take>
bool FillDictionary(Document& document, COS::ConstObjectPtr object, bool check, Kit::RawEntries& unmodelled, Take take)
{
    object = ContainerSource(document, std::move(object), check, COS::OBJ_DICTIONARY);
    if (!object)
        return false;
    const COS::Dictionary& entries = object->dictionary;
    for (std::size_t i = 0; i < entries.Size(); ++i) {
        const COS::Dictionary::DicItem& item = entries[i];
        if (!item.object)
            continue;
        if (take(item.key, item.object))
            unmodelled.entries.Erase(item.key);
        else
            unmodelled.entries.Set(item.key, item.object);
    }
    return true;
}

// Asks T's Create and files a non-empty result under the key; a damaged
// direct value is taken by no class.
template <typename T>
bool TakeAs(Document& document, EntryMap<T>& map, const Std::String& key, const COS::ObjectPtr& value, bool check)
{
    T typed = CreateElement<T>(document, value, check);
    if (typed.IsEmpty())
        return false;
    map[key] = typed;
    return true;
}

template <typename T> void WriteEntries(COS::Object& out, const EntryMap<T>& map)
{
    for (const auto& entry : map)
        Serialize(out, entry.first, entry.second);
}

inline COS::ObjectPtr NewDictionary()
{
    auto dictionary = std::make_shared<COS::Object>();
    dictionary->MakeDictionary();
    return dictionary;
}

} // namespace Detail

template <typename T> class Dictionary : public DictionaryBase {
public:
    using Ptr = Memory::SwapablePtr<Dictionary<T>>;

    std::map<Std::String, T> Entries;

    Dictionary() = default;
    Dictionary(Document& document, const COS::ConstObjectPtr& object) : DictionaryBase(document, object)
    {
        Fill(document, object, true);
    }
    ~Dictionary() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check)
    {
        return CreateOfKind<Dictionary<T>>(document, object, check, COS::OBJ_DICTIONARY);
    }

    // Merges the raw dictionary's values into the map. False (ERR_PDF_SYNTAX
    // with check) when the object is not a dictionary. With
    // `checkElements` a reference is taken only when its object (read as a
    // skeleton) passes T's tests.
    bool Fill(Document& document, COS::ConstObjectPtr object, bool check, bool checkElements = false)
    {
        return Detail::FillDictionary(document, std::move(object), check, Unmodelled,
                                      [&](const Std::String& key, const COS::ObjectPtr& value) {
                                          return Detail::TakeAs(document, Entries, key, value, checkElements);
                                      });
    }

    // Nothing typed and nothing kept.
    bool Empty() const { return Entries.empty() && Unmodelled.Empty(); }

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr out = Detail::NewDictionary();
        Detail::WriteEntries(*out, Entries);
        Unmodelled.WriteTo(out->dictionary);
        return out;
    }
};

template <typename T1, typename T2> class Dictionary2 : public DictionaryBase {
public:
    using Ptr = Memory::SwapablePtr<Dictionary2<T1, T2>>;

    std::map<Std::String, T1> Entries1;
    std::map<Std::String, T2> Entries2;

    Dictionary2() = default;
    Dictionary2(Document& document, const COS::ConstObjectPtr& object) : DictionaryBase(document, object)
    {
        Fill(document, object, true);
    }
    ~Dictionary2() override
    {
        Entries2.clear();
        Entries1.clear();
    }

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check)
    {
        return CreateOfKind<Dictionary2<T1, T2>>(document, object, check, COS::OBJ_DICTIONARY);
    }

    bool Fill(Document& document, COS::ConstObjectPtr object, bool check)
    {
        return Detail::FillDictionary(document, std::move(object), check, Unmodelled,
                                      [&](const Std::String& key, const COS::ObjectPtr& value) {
                                          const Kit::SkeletonOnce once(document, value);
                                          return Detail::TakeAs(document, Entries1, key, value, true) ||
                                                 Detail::TakeAs(document, Entries2, key, value, false);
                                      });
    }

    // Nothing typed and nothing kept.
    bool Empty() const { return Entries1.empty() && Entries2.empty() && Unmodelled.Empty(); }

    // Entries1 in key order, then Entries2; a key in both is written once,
    // in its first place, with the Entries2 value.

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr out = Detail::NewDictionary();
        Detail::WriteEntries(*out, Entries1);
        Detail::WriteEntries(*out, Entries2);
        Unmodelled.WriteTo(out->dictionary);
        return out;
    }
};

template <typename T1, typename T2, typename T3> class Dictionary3 : public DictionaryBase {
public:
    using Ptr = Memory::SwapablePtr<Dictionary3<T1, T2, T3>>;

    std::map<Std::String, T1> Entries1;
    std::map<Std::String, T2> Entries2;
    std::map<Std::String, T3> Entries3;

    Dictionary3() = default;
    Dictionary3(Document& document, const COS::ConstObjectPtr& object) : DictionaryBase(document, object)
    {
        Fill(document, object, true);
    }
    ~Dictionary3() override
    {
        Entries3.clear();
        Entries2.clear();
        Entries1.clear();
    }

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check)
    {
        return CreateOfKind<Dictionary3<T1, T2, T3>>(document, object, check, COS::OBJ_DICTIONARY);
    }

    bool Fill(Document& document, COS::ConstObjectPtr object, bool check)
    {
        return Detail::FillDictionary(document, std::move(object), check, Unmodelled,
                                      [&](const Std::String& key, const COS::ObjectPtr& value) {
                                          const Kit::SkeletonOnce once(document, value);
                                          return Detail::TakeAs(document, Entries1, key, value, true) ||
                                                 Detail::TakeAs(document, Entries2, key, value, true) ||
                                                 Detail::TakeAs(document, Entries3, key, value, false);
                                      });
    }

    // Nothing typed and nothing kept.
    bool Empty() const { return Entries1.empty() && Entries2.empty() && Entries3.empty() && Unmodelled.Empty(); }

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr out = Detail::NewDictionary();
        Detail::WriteEntries(*out, Entries1);
        Detail::WriteEntries(*out, Entries2);
        Detail::WriteEntries(*out, Entries3);
        Unmodelled.WriteTo(out->dictionary);
        return out;
    }
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
