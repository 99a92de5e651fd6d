#pragma once
// A page object of the page tree, told apart from a page tree node by its kind.
// Its entries are kept as read and written back unchanged.
// Its /Type is kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Page(F)

class Dictionary_Page : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Page, DictionaryBase, CORVANTA_FIELDS_Dictionary_Page,
                         Kit::KindCheck(DTG_PAGE_TREE, DT_PAGE))
};

using Dictionary_PagePtr = Dictionary_Page::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
