#pragma once
// One viewport of a page (/VP): a region of the page in default user space,
// with an optional name and measurement dictionary. /Type is held as any
// name and written back as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Measure.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Viewport(F)                                                                         \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(RectanglePtr, m_BBox, "BBox", Kit::Ref())                                                                        \
    F(StringPtr, m_Name, "Name", Kit::Ref())                                                                           \
    F(Dictionary_MeasurePtr, m_Measure, "Measure", Kit::Ref())

class Dictionary_Viewport : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Viewport, DictionaryBase, CORVANTA_FIELDS_Dictionary_Viewport)
};

using Dictionary_ViewportPtr = Dictionary_Viewport::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
