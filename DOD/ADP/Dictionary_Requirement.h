#pragma once
// A requirement of the document on its viewer.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Requirement(F)

class Dictionary_Requirement : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Requirement, DictionaryBase, CORVANTA_FIELDS_Dictionary_Requirement)
};

using Dictionary_RequirementPtr = Dictionary_Requirement::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
