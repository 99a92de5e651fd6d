#pragma once
// The catalog's optional-content properties: every group of the document,
// the default configuration and the other configurations. Nothing is
// required; what is not listed is kept as read.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_OC_Configuration.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OC_Property(F)                                                                      \
    F(Array<Dictionary_OC_GroupPtr>::Ptr, m_OCGs, "OCGs", Kit::Ref())                                                  \
    F(Dictionary_OC_ConfigurationPtr, m_D, "D", Kit::Ref())                                                            \
    F(Array<Dictionary_OC_ConfigurationPtr>::Ptr, m_Configs, "Configs", Kit::Ref())

class Dictionary_OC_Property : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OC_Property, DictionaryBase, CORVANTA_FIELDS_Dictionary_OC_Property)
};

using Dictionary_OC_PropertyPtr = Dictionary_OC_Property::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
