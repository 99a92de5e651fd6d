#pragma once
// An intermediate node of the page tree, told apart from a page by its kind.
// Its entries are kept as read and written back unchanged.
// Its /Type is kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_PageTreeNode(F)

class Dictionary_PageTreeNode : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_PageTreeNode, DictionaryBase, CORVANTA_FIELDS_Dictionary_PageTreeNode,
                         Kit::KindCheck(DTG_PAGE_TREE, DT_PAGE_TREE_NODE))
};

using Dictionary_PageTreeNodePtr = Dictionary_PageTreeNode::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
