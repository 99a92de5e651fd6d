#pragma once
// A measure dictionary of an annotation or a viewport. Its "Type" and
// "Subtype" are held as the file gives them; the number formats, scale and
// geospatial entries are kept as read and written back after them.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Measure(F)                                                                          \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Subtype, "Subtype", Kit::Ref())

class Dictionary_Measure : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Measure, DictionaryBase, CORVANTA_FIELDS_Dictionary_Measure)
};

using Dictionary_MeasurePtr = Dictionary_Measure::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
