#pragma once
// An annotation of any subtype but the widget, told apart from a form field
// by its kind (a /Subtype present and not /Widget). Its entries are kept as
// read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Annotation(F)

class Dictionary_Annotation : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Annotation, DictionaryBase, CORVANTA_FIELDS_Dictionary_Annotation,
                         Kit::KindCheck(DTG_ANNOTATION_OR_FIELD, DT_ANNOTATION, ERR_PDF_SYNTAX))
};

using Dictionary_AnnotationPtr = Dictionary_Annotation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
