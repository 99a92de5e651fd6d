#pragma once
// The fixed print dictionary of a watermark annotation: a matrix and a
// horizontal and vertical translation, as fractions of the page size, that
// place the watermark alike on pages of any size. /Type /FixedPrint is
// required: a dictionary without it, or with another /Type, is refused by
// the reading constructor (ERR_PDF_OBJECT_DAMAGED, ERR_PDF_SYNTAX) and by
// Create, so its holder keeps it as read. /FixedPrint is written on every
// save, "Matrix" unless it is exactly the identity, "H" and "V" unless 0.
// A matrix that is not six numbers is kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/Util/Matrix.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_FixedPrint(F)                                                                       \
    F(Matrix, m_Matrix, "Matrix", Kit::Value(Matrix()))                                                                \
    F(double, m_H, "H", Kit::Value(0.0))                                                                               \
    F(double, m_V, "V", Kit::Value(0.0))

class Dictionary_FixedPrint : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_FixedPrint, DictionaryBase, CORVANTA_FIELDS_Dictionary_FixedPrint,
                         Kit::RequiredTypeName("FixedPrint"))
};

using Dictionary_FixedPrintPtr = Dictionary_FixedPrint::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
