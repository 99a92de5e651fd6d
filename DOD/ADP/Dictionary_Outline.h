#pragma once
// An outline dictionary: the root the catalog's "Outlines" names and every
// outline item (bookmark) below it, one class for both. Items form a doubly
// linked tree through "First", "Last", "Parent", "Prev" and "Next"; each is
// bound unread and loaded only when followed, so a chain that loops costs
// nothing until someone walks it (WalkItems, which stops a loop).
//
// "Dest" is held in three forms, one of which takes it: an explicit
// destination (an array), a named destination given as a name, or one given
// as a byte string (what Ghostscript and pdfTeX write); a reference is read
// as a skeleton to tell which. "Type" is held as read ("Outlines" on a root,
// usually none on an item) and written back only when set. "F" (style flags)
// is written only when not 0. The item's "SE" and everything else not listed
// is kept as read.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/ChainWalk.h"
#include "DOD/ADP/Destination.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/String.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Outline(F)                                                                          \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(Ptr, m_First, "First", Kit::Ref())                                                                               \
    F(Ptr, m_Last, "Last", Kit::Ref())                                                                                 \
    F(IntegerPtr, m_Count, "Count", Kit::Ref())                                                                        \
    F(TextStringPtr, m_Title, "Title", Kit::Ref())                                                                     \
    F(Ptr, m_Parent, "Parent", Kit::Ref())                                                                             \
    F(Ptr, m_Prev, "Prev", Kit::Ref())                                                                                 \
    F(Ptr, m_Next, "Next", Kit::Ref())                                                                                 \
    F(DestinationPtr, m_Dest, "Dest", Kit::Ref(Kit::Check))                                                            \
    F(NamePtr, m_DestName, "Dest", Kit::Ref(Kit::Check))                                                               \
    F(ByteString::Ptr, m_DestString, "Dest", Kit::Ref(Kit::Check))                                                     \
    F(Dictionary_ActionPtr, m_A, "A", Kit::Ref())                                                                      \
    F(Array<NumberPtr>::Ptr, m_C, "C", Kit::Ref())                                                                     \
    F(std::uint32_t, m_F, "F", Kit::Value(std::uint32_t(0)))

class Dictionary_Outline : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Outline, DictionaryBase, CORVANTA_FIELDS_Dictionary_Outline)

    // Calls visit(item, depth) for every item from `first` on, in the order
    // a viewer lists them (an item, its children, its next sibling), the
    // first at depth 0; visit returns false to stop. Items are loaded as
    // they are reached; errors of loading pass through. A "Next" or "First"
    // that leads back to an item already met, or nesting deeper than the
    // limit, is ERR_PDF_STRUCTURE (see ChainWalk). False when stopped.
    template <typename Visit> static bool WalkItems(const Ptr& first, Visit&& visit)
    {
        if (first.IsEmpty())
            return true;
        return ChainWalk<Ptr>::Walk(
            {first}, [](const Ptr& item) { return ChainKeyOf(item); },
            [](const Ptr& item, std::vector<Ptr>& kids) {
                if (!item->m_First.IsEmpty())
                    kids.push_back(item->m_First);
            },
            [](const Ptr& item, Ptr& next) {
                next = item->m_Next;
                return !next.IsEmpty();
            },
            visit);
    }
};

using Dictionary_OutlinePtr = Dictionary_Outline::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
