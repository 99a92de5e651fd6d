#pragma once
// The additional actions of a page, an annotation, a form field or the document.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_AdditionalActions(F)

class Dictionary_AdditionalActions : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_AdditionalActions, DictionaryBase, CORVANTA_FIELDS_Dictionary_AdditionalActions)
};

using Dictionary_AdditionalActionsPtr = Dictionary_AdditionalActions::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
