#pragma once
// The web capture information dictionary of the document.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_WebCapture_Information(F)

class Dictionary_WebCapture_Information : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_WebCapture_Information, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_WebCapture_Information)
};

using Dictionary_WebCapture_InformationPtr = Dictionary_WebCapture_Information::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
