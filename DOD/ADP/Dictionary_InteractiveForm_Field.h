#pragma once
// A form field merged with its widget, told apart from other annotations by
// its kind (/Subtype /Widget, or none). Its entries are kept as read and
// written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_InteractiveForm_Field(F)

class Dictionary_InteractiveForm_Field : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_InteractiveForm_Field, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_InteractiveForm_Field,
                         Kit::KindCheck(DTG_ANNOTATION_OR_FIELD, DT_FORM_FIELD, ERR_PDF_SYNTAX))
};

using Dictionary_InteractiveForm_FieldPtr = Dictionary_InteractiveForm_Field::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
