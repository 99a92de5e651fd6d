#pragma once
// A requirement of the document on its viewer (one element of the catalog's
// "Requirements"): its type and the array of its handlers; a handler given
// alone, not in an array, is kept as read. /Type is held as read, not tested.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_RequirementHandler.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Requirement(F)                                                                      \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_S, "S", Kit::Ref())                                                                                   \
    F(Array<Dictionary_RequirementHandlerPtr>::Ptr, m_RH, "RH", Kit::Ref())

class Dictionary_Requirement : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Requirement, DictionaryBase, CORVANTA_FIELDS_Dictionary_Requirement)
};

using Dictionary_RequirementPtr = Dictionary_Requirement::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
