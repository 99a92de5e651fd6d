#pragma once
// The interactive form of the document.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_InteractiveForm(F)

class Dictionary_InteractiveForm : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_InteractiveForm, DictionaryBase, CORVANTA_FIELDS_Dictionary_InteractiveForm)
};

using Dictionary_InteractiveFormPtr = Dictionary_InteractiveForm::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
