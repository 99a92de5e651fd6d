#pragma once
// A user property: its name ("N", a name), its formatted value ("F") and
// whether it is hidden ("H"). It also types the structure tree root's class
// map, whose own entries (class names and their attribute objects) are kept
// as read.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_UserProperty(F)                                                                     \
    F(NamePtr, m_N, "N", Kit::Ref())                                                                                   \
    F(StringPtr, m_F, "F", Kit::Ref())                                                                                 \
    F(Boolean::Ptr, m_H, "H", Kit::Ref())

class Dictionary_UserProperty : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_UserProperty, DictionaryBase, CORVANTA_FIELDS_Dictionary_UserProperty)
};

using Dictionary_UserPropertyPtr = Dictionary_UserProperty::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
