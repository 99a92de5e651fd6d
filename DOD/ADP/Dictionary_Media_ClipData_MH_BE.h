#pragma once
// The must-honour or best-effort entries of a media clip's data: the base
// URL its relative URLs are resolved against ("BU"). No /Type is tested or
// written.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_ClipData_MH_BE(F) F(StringPtr, m_BU, "BU", Kit::Ref())

class Dictionary_Media_ClipData_MH_BE : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Media_ClipData_MH_BE, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_Media_ClipData_MH_BE)
};

using Dictionary_Media_ClipData_MH_BEPtr = Dictionary_Media_ClipData_MH_BE::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
