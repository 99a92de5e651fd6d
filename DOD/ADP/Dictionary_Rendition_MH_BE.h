#pragma once
// The must-honour or best-effort part of a rendition: the media criteria
// under which the rendition is viable.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Media_Criteria.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Rendition_MH_BE(F) F(Dictionary_Media_CriteriaPtr, m_C, "C", Kit::Ref())

class Dictionary_Rendition_MH_BE : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Rendition_MH_BE, DictionaryBase, CORVANTA_FIELDS_Dictionary_Rendition_MH_BE)
};

using Dictionary_Rendition_MH_BEPtr = Dictionary_Rendition_MH_BE::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
