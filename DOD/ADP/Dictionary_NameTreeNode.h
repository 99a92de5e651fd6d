#pragma once
// A node of a name tree: kids, "Names" pairs of a byte-string key and a value
// of one class T (a Memory::SwapablePtr of the value class, read unchecked),
// and the limits. Keys hold the string's bytes as stored (no decoding); a key
// given by reference may name a string, a name or a number, whose text is
// taken (written back as a string). See TreeNode.h for how damage is kept,
// how saving refuses an item without a value, and the guarded Walk.

#include "DOD/ADP/TreeNode.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace TreeDetail {

// The key of a name tree: a string, or a reference to a string, a name or a
// number; false for anything else.
inline bool ReadNameKey(Document& document, const COS::ObjectPtr& raw, Std::String& key)
{
    if (!raw)
        return false;
    if (raw->type == COS::OBJ_STRING) {
        key = raw->value;
        return true;
    }
    if (raw->type != COS::OBJ_REFERENCE)
        return false;
    const COS::ConstObjectPtr target = Resolve(document, raw);
    if (!target ||
        (target->type != COS::OBJ_STRING && target->type != COS::OBJ_NAME && target->type != COS::OBJ_NUMERIC))
        return false;
    key = target->value;
    return true;
}

// "Limits" of a name tree: two strings (references followed), else false.
inline bool ReadNameLimits(Document& document, const COS::ConstObjectPtr& raw, ArrayOfString& limits)
{
    ArrayOfString read;
    if (!GetArrayOfString(document, raw, read, false) || read.size() != 2)
        return false;
    limits = std::move(read);
    return true;
}

} // namespace TreeDetail

// What the name-tree nodes of one and of two value classes share: the
// "Names" pairs of Item (with m_Key, RawKey and RawValue), string keys and
// string limits.
template <typename Node, typename ItemT> class NameTreeNodeBase : public TreeNode<Node> {
public:
    using Item = ItemT;

    static constexpr const char* kPairsKey = "Names";

    std::vector<Item> m_Names;
    ArrayOfString m_Limits;

    std::vector<Item>& Items() { return m_Names; }
    const std::vector<Item>& Items() const { return m_Names; }

    static bool ReadKey(Document& document, const COS::ObjectPtr& raw, Item& item)
    {
        return TreeDetail::ReadNameKey(document, raw, item.m_Key);
    }
    static COS::ObjectPtr WriteKey(const Item& item) { return MakeString(item.m_Key); }
    bool ReadLimits(Document& document, const COS::ConstObjectPtr& raw)
    {
        return TreeDetail::ReadNameLimits(document, raw, m_Limits);
    }
    void WriteLimits(COS::Object& out) const
    {
        TreeNode<Node>::WriteLimitsOf(out, m_Limits, [](const Std::String& limit) { return MakeString(limit); });
    }

protected:
    NameTreeNodeBase() = default;
    NameTreeNodeBase(Document& document, const COS::ConstObjectPtr& object) : TreeNode<Node>(document, object) {}
};

template <typename T> struct NameTreeItem {
    Std::String m_Key;
    T m_Value;
    // The key or value as read, kept while it could not be typed.
    COS::ObjectPtr RawKey;
    COS::ObjectPtr RawValue;
};

template <typename T>
class Dictionary_NameTreeNode : public NameTreeNodeBase<Dictionary_NameTreeNode<T>, NameTreeItem<T>> {
    using Base = NameTreeNodeBase<Dictionary_NameTreeNode<T>, NameTreeItem<T>>;

public:
    using Value = T;
    using Ptr = typename Base::Ptr;
    using Item = typename Base::Item;

    // A new, empty node.
    Dictionary_NameTreeNode() = default;
    // ERR_PDF_SYNTAX unless the object is a dictionary.
    Dictionary_NameTreeNode(Document& document, const COS::ConstObjectPtr& object) : Base(document, object)
    {
        this->Load(document, object);
    }
    ~Dictionary_NameTreeNode() override = default;

    static bool ReadItemValue(Document& document, const COS::ObjectPtr& raw, Item& item)
    {
        item.m_Value = TreeDetail::ReadValue<Value>(document, raw, false);
        return !item.m_Value.IsEmpty();
    }
    static COS::ObjectPtr WriteItemValue(const Item& item)
    {
        return item.m_Value.IsEmpty() ? COS::ObjectPtr() : Serialize(item.m_Value);
    }
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
