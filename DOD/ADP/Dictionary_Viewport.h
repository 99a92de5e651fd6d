#pragma once
// One viewport of a page (/VP): a region of the page in default user space,
// with an optional name and measurement dictionary. /Type is held as any
// name and written back as read. Until measurement dictionaries have a class
// of their own, /Measure is kept as read and written back.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Viewport(F) \
    F(NamePtr, m_Type, "Type", Kit::Ref()) \
    F(RectanglePtr, m_BBox, "BBox", Kit::Ref()) \
    F(StringPtr, m_Name, "Name", Kit::Ref())

class Dictionary_Viewport : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Viewport, DictionaryBase, CORVANTA_FIELDS_Dictionary_Viewport)
};

using Dictionary_ViewportPtr = Dictionary_Viewport::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
