#pragma once
// The web-capture information of the document (the catalog's "SpiderInfo"):
// its version and the commands that captured the content.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_WebCapture_Command.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_WebCapture_Information(F)                                                           \
    F(NumberPtr, m_V, "V", Kit::Ref())                                                                                 \
    F(Array<Dictionary_WebCapture_CommandPtr>::Ptr, m_C, "C", Kit::Ref())

class Dictionary_WebCapture_Information : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_WebCapture_Information, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_WebCapture_Information)
};

using Dictionary_WebCapture_InformationPtr = Dictionary_WebCapture_Information::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
