#pragma once
// The style in which a viewer draws one page boundary: the line width and
// style. Its colour ("C") and dash pattern ("D") are kept as read and written
// back after them.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_BoxStyle(F)                                                                         \
    F(NumberPtr, m_W, "W", Kit::Ref())                                                                                 \
    F(NamePtr, m_S, "S", Kit::Ref())

class Dictionary_BoxStyle : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_BoxStyle, DictionaryBase, CORVANTA_FIELDS_Dictionary_BoxStyle)
};

using Dictionary_BoxStylePtr = Dictionary_BoxStyle::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
