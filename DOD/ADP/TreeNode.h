#pragma once
// What the name-tree and number-tree nodes share: the kids, the array of key
// and value pairs ("Names" or "Nums"), the limits, reading them tolerantly,
// writing them back, and the guarded walk over a tree's items.
//
// Reading a node reads its own dictionary only: kids given by reference are
// bound unread (a direct kid is read with its node), values are read
// unchecked by their classes. Damage never sinks the node: "Kids", pairs or
// "Limits" of the wrong kind or shape are kept as read (in Unmodelled) and
// written back while the member is left empty; a kid no node can be made of
// keeps its raw value in its slot; a pair whose key is no string (or, in a
// number tree, no number) keeps its key raw (RawKey), a value its class
// refuses keeps its raw value (RawValue), and the last element of a pairs
// array of odd length is kept (Trailing); each is written back in its place.
// An empty "Kids" or pairs array is written back as read, and an array
// given by reference is written back as that reference while unchanged. An item made in
// code with neither a value nor a kept raw value is refused
// on saving (ERR_INCONSISTENCY), and so are limits of a count other than 0
// or 2. Nothing sorts the items or computes the limits: who changes a tree
// keeps them right.
//
// Walk visits every item of a tree in order (a node's kids' items, then its
// own pairs), loading only the nodes it passes through. It keeps the nodes
// it is inside and a depth limit: a kid that leads back to a node on its
// path, or nesting deeper than the limit, ends the walk with
// ERR_PDF_STRUCTURE. A kid that cannot be loaded (damaged, missing, of
// another class) is passed over; so are items whose key could not be read.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/NestingWalk.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <cstddef>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace TreeDetail {

// The raw value, a reference followed; null when it cannot be read.
inline COS::ConstObjectPtr Resolve(Document& document, const COS::ConstObjectPtr& value)
{
    if (!value || value->type != COS::OBJ_REFERENCE)
        return value;
    try {
        return ReadObject(document, value, false);
    } catch (const Error& error) {
        if (!Kit::IsDamage(error.Code()) && error.Code() != ERR_OBJECT_NOT_FOUND)
            throw;
    }
    return COS::ConstObjectPtr();
}

// The array a tree key holds (a reference followed); null when it is none.
inline COS::ConstObjectPtr ArrayOf(Document& document, const COS::ConstObjectPtr& value)
{
    COS::ConstObjectPtr array = Resolve(document, value);
    return array && array->type == COS::OBJ_ARRAY ? array : COS::ConstObjectPtr();
}

inline COS::ObjectPtr Copy(const COS::ConstObjectPtr& value)
{
    return value ? std::make_shared<COS::Object>(*value) : COS::ObjectPtr();
}

// A typed value read unchecked; empty when its class refuses it.
template <typename T> T ReadValue(Document& document, const COS::ObjectPtr& raw, bool check)
{
    return Kit::UnlessDamaged([&] { return T::Type::Create(document, raw, check); });
}

} // namespace TreeDetail

// Node is the derived node class; it provides the pairs key (kPairsKey), its
// items (Items()), and ReadKey, WriteKey, ReadItemValue, WriteItemValue,
// ReadLimits and WriteLimits.
template <typename Node> class TreeNode : public DictionaryBase {
public:
    using Ptr = Memory::SwapablePtr<Node>;
    // A kid, with its raw value kept while no node could be made of it.
    using Kid = ArraySlot<Ptr>;

    static constexpr std::size_t kMaxDepth = NestingWalk::kMaxDepth;

    std::vector<Kid> m_Kids;
    // The last element of a pairs array of odd length, as read.
    COS::ObjectPtr Trailing;
    // Whether the node was read with a "Kids" or pairs array: an empty one
    // is written back empty.
    bool HadKids = false;
    bool HadPairs = false;

    // A direct dictionary is read at once; a reference is bound (with
    // `check`, only when it reads as a dictionary); anything else gives an
    // empty reference.
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check)
    {
        return CreateOfKind<Node>(document, object, check, COS::OBJ_DICTIONARY);
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr out = std::make_shared<COS::Object>();
        out->MakeDictionary();
        if (!m_Kids.empty() || HadKids)
            out->dictionary.Set("Kids", m_kidsByReference.WrittenAs(KidsArray()));
        if (!static_cast<const Node&>(*this).Items().empty() || Trailing || HadPairs)
            out->dictionary.Set(Node::kPairsKey, m_pairsByReference.WrittenAs(PairsArray()));
        static_cast<const Node&>(*this).WriteLimits(*out);
        Unmodelled.WriteTo(out->dictionary);
        return out;
    }

    // Calls visit(item) for every item of the tree under `root` whose key was
    // read, in order; visit returns false to stop. False when stopped.
    template <typename Visit> static bool Walk(const Ptr& root, Visit&& visit, std::size_t maxDepth = kMaxDepth)
    {
        WalkState state{{}, maxDepth};
        return WalkNode(root, visit, state, 0);
    }

protected:
    TreeNode() = default;
    TreeNode(Document& document, const COS::ConstObjectPtr& object) : DictionaryBase(document, object) {}

    // The reading constructor's work, after the base has checked the kind.
    void Load(Document& document, const COS::ConstObjectPtr& object)
    {
        Node& self = static_cast<Node&>(*this);
        const COS::Dictionary& raw = object->dictionary;
        Kit::KeySet taken;
        if (const COS::ConstObjectPtr kids = TreeDetail::ArrayOf(document, raw.Get("Kids"))) {
            taken.Add("Kids");
            HadKids = true;
            m_kidsByReference.Note(raw.Get("Kids"), kids);
            const std::size_t n = kids->array.Size();
            m_Kids.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                const COS::ObjectPtr& element = kids->array[i];
                const Ptr kid = TreeDetail::ReadValue<Ptr>(document, element, false);
                m_Kids.push_back(kid.IsEmpty() ? Kid(kid, TreeDetail::Copy(element)) : Kid(kid));
            }
        }
        if (const COS::ConstObjectPtr pairs = TreeDetail::ArrayOf(document, raw.Get(Node::kPairsKey))) {
            taken.Add(Node::kPairsKey);
            HadPairs = true;
            m_pairsByReference.Note(raw.Get(Node::kPairsKey), pairs);
            auto& items = self.Items();
            const std::size_t n = pairs->array.Size();
            items.reserve(n / 2);
            for (std::size_t i = 0; i + 1 < n; i += 2) {
                typename Node::Item item;
                if (!Node::ReadKey(document, pairs->array[i], item))
                    item.RawKey = TreeDetail::Copy(pairs->array[i]);
                if (!Node::ReadItemValue(document, pairs->array[i + 1], item))
                    item.RawValue = TreeDetail::Copy(pairs->array[i + 1]);
                items.push_back(std::move(item));
            }
            if (n % 2)
                Trailing = TreeDetail::Copy(pairs->array[n - 1]);
        }
        if (const COS::ConstObjectPtr limits = raw.Get("Limits"))
            if (self.ReadLimits(document, limits))
                taken.Add("Limits");
        Unmodelled.Keep(raw, [&](const Std::String& key) { return taken.Has(key); });
        m_kidsByReference.AsWritten([&] { return KidsArray(); });
        m_pairsByReference.AsWritten([&] { return PairsArray(); });
    }

    // Writes m_Limits: two entries, or nothing for none; ERR_INCONSISTENCY
    // for any other count.
    template <typename Limits, typename Make>
    static void WriteLimitsOf(COS::Object& out, const Limits& limits, Make make)
    {
        if (limits.empty())
            return;
        if (limits.size() != 2)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        COS::ObjectPtr array = Detail::NewArray(2);
        Detail::Append(*array, make(limits[0]));
        Detail::Append(*array, make(limits[1]));
        out.dictionary.Set("Limits", array);
    }

private:
    COS::ObjectPtr KidsArray() const
    {
        COS::ObjectPtr kids = Detail::NewArray(m_Kids.size());
        for (const Kid& kid : m_Kids)
            Detail::Append(*kids, Detail::ElementForm(kid, kid.Raw));
        return kids;
    }

    COS::ObjectPtr PairsArray() const
    {
        const auto& items = static_cast<const Node&>(*this).Items();
        COS::ObjectPtr pairs = Detail::NewArray(items.size() * 2 + 1);
        for (const auto& item : items) {
            Detail::Append(*pairs, item.RawKey ? TreeDetail::Copy(item.RawKey) : Node::WriteKey(item));
            COS::ObjectPtr value = Node::WriteItemValue(item);
            if (!value && item.RawValue)
                value = TreeDetail::Copy(item.RawValue);
            if (!value)
                throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
            Detail::Append(*pairs, value);
        }
        if (Trailing)
            Detail::Append(*pairs, TreeDetail::Copy(Trailing));
        return pairs;
    }

    // An array the node was given by reference: the reference is written
    // back for as long as the members write what they wrote right after
    // reading (a value class may write its array in another form, such as
    // with its /Type, without anything having changed).
    class ByReference {
    public:
        void Note(const COS::ConstObjectPtr& value, const COS::ConstObjectPtr& array)
        {
            if (value->type != COS::OBJ_REFERENCE)
                return;
            m_reference = TreeDetail::Copy(value);
            m_read = TreeDetail::Copy(array);
        }
        template <typename Write> void AsWritten(Write write)
        {
            if (!m_reference)
                return;
            try {
                m_read = write();
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                // Not writable as read: the raw array stays the mark.
            }
        }
        COS::ObjectPtr WrittenAs(const COS::ObjectPtr& array) const
        {
            return m_reference && array->IsEqual(*m_read) ? TreeDetail::Copy(m_reference) : array;
        }

    private:
        COS::ObjectPtr m_reference;
        COS::ObjectPtr m_read;
    };

    ByReference m_kidsByReference;
    ByReference m_pairsByReference;

    struct WalkState {
        std::set<std::pair<COS::ObjectNumber, COS::GenerationNumber>> inside;
        std::size_t maxDepth;
    };

    // Holds a node's numbers in the walk's path while the walk is inside it.
    class Inside {
    public:
        Inside(WalkState& state, const Memory::SwapablePtrBase& node) : m_state(state)
        {
            if (!node.IsIndirect())
                return;
            m_key = std::make_pair(node.GetObjNum(), node.GetGenNum());
            if (!m_state.inside.insert(m_key).second)
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
            m_held = true;
        }
        ~Inside()
        {
            if (m_held)
                m_state.inside.erase(m_key);
        }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        WalkState& m_state;
        std::pair<COS::ObjectNumber, COS::GenerationNumber> m_key{0, 0};
        bool m_held = false;
    };

    // The node behind `reference`, or null when it cannot be loaded.
    static const Node* Loaded(const Ptr& reference) { return Kit::LoadedOrNull(reference); }

    template <typename Visit>
    static bool WalkNode(const Ptr& reference, Visit& visit, WalkState& state, std::size_t depth)
    {
        if (reference.IsEmpty())
            return true;
        if (depth > state.maxDepth)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        Inside inside(state, reference);
        const Memory::AutoLockPtr pin(reference);
        const Node* node = depth == 0 ? reference.operator->() : Loaded(reference);
        if (!node)
            return true;
        for (const Kid& kid : node->m_Kids)
            if (!WalkNode(kid, visit, state, depth + 1))
                return false;
        for (const auto& item : node->Items())
            if (!item.RawKey && !visit(item))
                return false;
        return true;
    }
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
