#pragma once
// The mark information of a tagged document: whether it is marked, uses
// user properties, or holds suspect marks. A flag that is present is written
// back with its value.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_MarkInformation(F)                                                                  \
    F(Boolean::Ptr, m_Marked, "Marked", Kit::Ref())                                                                    \
    F(Boolean::Ptr, m_UserProperties, "UserProperties", Kit::Ref())                                                    \
    F(Boolean::Ptr, m_Suspects, "Suspects", Kit::Ref())

class Dictionary_MarkInformation : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_MarkInformation, DictionaryBase, CORVANTA_FIELDS_Dictionary_MarkInformation)
};

using Dictionary_MarkInformationPtr = Dictionary_MarkInformation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
