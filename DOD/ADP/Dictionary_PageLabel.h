#pragma once
// A page label range of the page-label number tree.
// Its entries are kept as read and written back unchanged.
// Its /Type, when present, must be /PageLabel; it is tested and kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_PageLabel(F)

class Dictionary_PageLabel : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_PageLabel, DictionaryBase, CORVANTA_FIELDS_Dictionary_PageLabel,
                         Kit::NameCheck("Type", "PageLabel", false, false))
};

using Dictionary_PageLabelPtr = Dictionary_PageLabel::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
