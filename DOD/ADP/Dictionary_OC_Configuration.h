#pragma once
// An optional-content configuration: its name and creator, the groups'
// initial state (a base state, the groups turned on and off), the intent,
// the usage applications, the order in which a viewer lists the groups, the
// list mode, the radio-button groups and the locked groups. Names are held
// as the file gives them; nothing has a default and nothing is required.
//
// "Order" is held on two levels: each top-level element is a group or a
// nested array, whose elements are labels or groups. An element nested
// deeper, or of another kind, is kept as read in its place, so every level
// of the file's order survives. A group that is no group dictionary in "ON",
// "OFF", "Locked" or a radio-button group is kept the same way.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_UsageApplication.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// A nested level of "Order": labels and groups.
using OC_OrderNesting = Array2<TextStringPtr, Dictionary_OC_GroupPtr>;
// The top level of "Order": groups and nested levels.
using OC_Order = Array2<Dictionary_OC_GroupPtr, OC_OrderNesting::Ptr>;

// "Intent" is a name or an array of names: a name fills the first member,
// an array the second.
#define CORVANTA_FIELDS_Dictionary_OC_Configuration(F)                                                                 \
    F(TextStringPtr, m_Name, "Name", Kit::Ref())                                                                       \
    F(TextStringPtr, m_Creator, "Creator", Kit::Ref())                                                                 \
    F(NamePtr, m_BaseState, "BaseState", Kit::Ref())                                                                   \
    F(Array<Dictionary_OC_GroupPtr>::Ptr, m_ON, "ON", Kit::Ref())                                                      \
    F(Array<Dictionary_OC_GroupPtr>::Ptr, m_OFF, "OFF", Kit::Ref())                                                    \
    F(NamePtr, m_Intent, "Intent", Kit::Ref(Kit::Check))                                                               \
    F(Array<NamePtr>::Ptr, m_Intents, "Intent", Kit::Ref(Kit::Check))                                                  \
    F(Array<Dictionary_UsageApplicationPtr>::Ptr, m_AS, "AS", Kit::Ref())                                              \
    F(OC_Order::Ptr, m_Order, "Order", Kit::Ref())                                                                     \
    F(NamePtr, m_ListMode, "ListMode", Kit::Ref())                                                                     \
    F(Array<Array<Dictionary_OC_GroupPtr>::Ptr>::Ptr, m_RBGroups, "RBGroups", Kit::Ref())                              \
    F(Array<Dictionary_OC_GroupPtr>::Ptr, m_Locked, "Locked", Kit::Ref())

class Dictionary_OC_Configuration : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OC_Configuration, DictionaryBase, CORVANTA_FIELDS_Dictionary_OC_Configuration)
};

using Dictionary_OC_ConfigurationPtr = Dictionary_OC_Configuration::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
