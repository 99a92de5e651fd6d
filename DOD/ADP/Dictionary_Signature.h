#pragma once
// A signature dictionary (the document's permissions name its signatures).
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Signature(F)

class Dictionary_Signature : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Signature, DictionaryBase, CORVANTA_FIELDS_Dictionary_Signature)
};

using Dictionary_SignaturePtr = Dictionary_Signature::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
