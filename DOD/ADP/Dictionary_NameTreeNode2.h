#pragma once
// A node of a name tree whose values are of either of two classes (the
// destinations tree: an explicit destination array or a destination
// dictionary). Each value is offered to both classes with check set (a
// reference is read as a skeleton to tell its kind); the item holds the one
// that took it. A value neither takes is kept as read (RawValue). Kids,
// keys and limits as in Dictionary_NameTreeNode; see TreeNode.h.

#include "DOD/ADP/Dictionary_NameTreeNode.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

template <typename T1, typename T2> struct NameTreeItem2 {
    Std::String m_Key;
    T1 m_Value1;
    T2 m_Value2;
    // The key or value as read, kept while it could not be typed.
    COS::ObjectPtr RawKey;
    COS::ObjectPtr RawValue;
};

template <typename T1, typename T2>
class Dictionary_NameTreeNode2 : public NameTreeNodeBase<Dictionary_NameTreeNode2<T1, T2>, NameTreeItem2<T1, T2>> {
    using Base = NameTreeNodeBase<Dictionary_NameTreeNode2<T1, T2>, NameTreeItem2<T1, T2>>;

public:
    using Ptr = typename Base::Ptr;
    using Item = typename Base::Item;

    // A new, empty node.
    Dictionary_NameTreeNode2() = default;
    // ERR_PDF_SYNTAX unless the object is a dictionary.
    Dictionary_NameTreeNode2(Document& document, const COS::ConstObjectPtr& object) : Base(document, object)
    {
        this->Load(document, object);
    }
    ~Dictionary_NameTreeNode2() override = default;

    static bool ReadItemValue(Document& document, const COS::ObjectPtr& raw, Item& item)
    {
        item.m_Value1 = TreeDetail::ReadValue<T1>(document, raw, true);
        if (item.m_Value1.IsEmpty())
            item.m_Value2 = TreeDetail::ReadValue<T2>(document, raw, true);
        return !item.m_Value1.IsEmpty() || !item.m_Value2.IsEmpty();
    }
    // The value that is set; an item given both is refused (ERR_INCONSISTENCY).
    static COS::ObjectPtr WriteItemValue(const Item& item)
    {
        if (!item.m_Value1.IsEmpty() && !item.m_Value2.IsEmpty())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        if (!item.m_Value1.IsEmpty())
            return Serialize(item.m_Value1);
        return item.m_Value2.IsEmpty() ? COS::ObjectPtr() : Serialize(item.m_Value2);
    }
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
