#pragma once
// An output intent of the document or of a page.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_PDF_X_OutputIntent(F)

class Dictionary_PDF_X_OutputIntent : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_PDF_X_OutputIntent, DictionaryBase, CORVANTA_FIELDS_Dictionary_PDF_X_OutputIntent)
};

using Dictionary_PDF_X_OutputIntentPtr = Dictionary_PDF_X_OutputIntent::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
