#pragma once
// A node of a number tree (the page labels): kids, "Nums" pairs of a number
// key and a value of class T (a Memory::SwapablePtr of the value class, read
// unchecked), and the limits. A key keeps its spelling's kind: one written
// with a decimal point is a real and is written back as one. A key that is
// no number (directly or through a reference) is kept as read. See
// TreeNode.h for how damage is kept, how saving refuses an item without a
// value, and the guarded Walk.

#include "DOD/ADP/Number.h"
#include "DOD/ADP/TreeNode.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace TreeDetail {

// A number, or a reference to one; false for anything else.
inline bool ReadNumberKey(Document& document, const COS::ObjectPtr& raw, Number& key)
{
    const COS::ConstObjectPtr target = Resolve(document, raw);
    if (!target || target->type != COS::OBJ_NUMERIC)
        return false;
    try {
        key = Number(document, target);
    } catch (const Error& error) {
        if (!Kit::IsDamage(error.Code()))
            throw;
        return false;
    }
    return true;
}

} // namespace TreeDetail

template <typename T> class Dictionary_NumberTreeNode : public TreeNode<Dictionary_NumberTreeNode<T>> {
    using Base = TreeNode<Dictionary_NumberTreeNode<T>>;

public:
    using Value = T;
    using Ptr = typename Base::Ptr;

    struct Item {
        Number m_Key;
        Value m_Value;
        // The key or value as read, kept while it could not be typed.
        COS::ObjectPtr RawKey;
        COS::ObjectPtr RawValue;
    };

    static constexpr const char* kPairsKey = "Nums";

    std::vector<Item> m_Nums;
    std::vector<Number> m_Limits;

    // A new, empty node.
    Dictionary_NumberTreeNode() = default;
    // ERR_PDF_SYNTAX unless the object is a dictionary.
    Dictionary_NumberTreeNode(Document& document, const COS::ConstObjectPtr& object) : Base(document, object)
    {
        this->Load(document, object);
    }
    ~Dictionary_NumberTreeNode() override = default;

    std::vector<Item>& Items() { return m_Nums; }
    const std::vector<Item>& Items() const { return m_Nums; }

    static bool ReadKey(Document& document, const COS::ObjectPtr& raw, Item& item)
    {
        return TreeDetail::ReadNumberKey(document, raw, item.m_Key);
    }
    static COS::ObjectPtr WriteKey(const Item& item) { return item.m_Key.SaveSerialize(); }
    static bool ReadItemValue(Document& document, const COS::ObjectPtr& raw, Item& item)
    {
        item.m_Value = TreeDetail::ReadValue<Value>(document, raw, false);
        return !item.m_Value.IsEmpty();
    }
    static COS::ObjectPtr WriteItemValue(const Item& item)
    {
        return item.m_Value.IsEmpty() ? COS::ObjectPtr() : Serialize(item.m_Value);
    }
    // Two numbers (references followed), else false.
    bool ReadLimits(Document& document, const COS::ConstObjectPtr& raw)
    {
        const COS::ConstObjectPtr array = TreeDetail::ArrayOf(document, raw);
        if (!array || array->array.Size() != 2)
            return false;
        std::vector<Number> limits(2);
        for (std::size_t i = 0; i < 2; ++i)
            if (!TreeDetail::ReadNumberKey(document, array->array[i], limits[i]))
                return false;
        m_Limits = std::move(limits);
        return true;
    }
    void WriteLimits(COS::Object& out) const
    {
        Base::WriteLimitsOf(out, m_Limits, [](const Number& limit) { return limit.SaveSerialize(); });
    }
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
