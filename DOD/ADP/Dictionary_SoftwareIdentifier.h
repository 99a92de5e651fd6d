#pragma once
// A software identifier: the URI naming a piece of software ("U") and whether
// the lower and upper bounds of its version range are inclusive ("LI", "HI").
// /Type is held as read, not tested. The version bounds ("L", "H") and the
// operating systems ("OS") are kept as read and written back after these.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_SoftwareIdentifier(F)                                                               \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(StringPtr, m_U, "U", Kit::Ref())                                                                                 \
    F(Boolean::Ptr, m_LI, "LI", Kit::Ref())                                                                            \
    F(Boolean::Ptr, m_HI, "HI", Kit::Ref())

class Dictionary_SoftwareIdentifier : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_SoftwareIdentifier, DictionaryBase, CORVANTA_FIELDS_Dictionary_SoftwareIdentifier)
};

using Dictionary_SoftwareIdentifierPtr = Dictionary_SoftwareIdentifier::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
