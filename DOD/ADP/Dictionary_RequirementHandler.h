#pragma once
// A handler of a document requirement: its type and the script that checks
// the requirement. /Type is held as read, not tested.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_RequirementHandler(F)                                                               \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_S, "S", Kit::Ref())                                                                                   \
    F(TextStringPtr, m_Script, "Script", Kit::Ref())

class Dictionary_RequirementHandler : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_RequirementHandler, DictionaryBase, CORVANTA_FIELDS_Dictionary_RequirementHandler)
};

using Dictionary_RequirementHandlerPtr = Dictionary_RequirementHandler::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
