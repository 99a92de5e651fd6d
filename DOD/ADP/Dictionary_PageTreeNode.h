#pragma once
// An intermediate or root node of the page tree. What makes a dictionary a
// node is its kind (GetDictionaryType, page-tree group): a non-empty /Kids
// array under any /Type or none (a damaged /Type of a node or of the root
// does not hide its pages); or an empty or damaged
// /Kids with /Type /Pages and no /Contents, or with no /Type and neither
// /Contents nor /MediaBox. /Pages is always written, and so are /Kids and
// /Count, so what a node writes is a node again.
//
// /Kids is required (ERR_PDF_OBJECT_DAMAGED when missing, ERR_PDF_SYNTAX
// when no array); each kid is told apart as a node or a page by reading its
// skeleton and is bound without being built, so a tree whose /Kids or
// /Parent lead back to a node loads and saves without following them. A
// kid that is neither keeps its raw value in its place. /Count is what the
// file says, not a count of the kids, and nothing relies on it: missing it
// reads as 0, a value that is no number is kept as read, and a number
// outside 0 to 2^32 - 1 is brought to the nearest end of that range.
//
// Inheritance: /Resources, /MediaBox, /CropBox and /Rotate are the node's
// own entries, which the pages below it inherit when they lack their own.
// Setting one on a node (after MarkModified on its reference) changes what
// every such page inherits; the class neither looks entries up nor copies
// them down.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Rectangle.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_Resource;

// The inherited boxes and rotation are tested through a reference as the
// page's are (Dictionary_Page.h).
#define CORVANTA_FIELDS_Dictionary_PageTreeNode(F)                                                                     \
    F(Memory::SwapablePtr<Dictionary_PageTreeNode>, m_Parent, "Parent", Kit::Ref())                                    \
    F(Kids, m_Kids, "Kids", Kit::Embedded(Kit::Check | Kit::Required, ERR_PDF_OBJECT_DAMAGED))                         \
    F(std::uint32_t, m_Count, "Count", Kit::Value<std::uint32_t>(0, Kit::Always | Kit::Clamp))                         \
    F(Memory::SwapablePtr<Dictionary_Resource>, m_Resources, "Resources", Kit::Ref())                                  \
    F(RectanglePtr, m_MediaBox, "MediaBox", Kit::Ref(Kit::Check))                                                      \
    F(RectanglePtr, m_CropBox, "CropBox", Kit::Ref(Kit::Check))                                                        \
    F(IntegerPtr, m_Rotate, "Rotate", Kit::Ref(Kit::Check))

class Dictionary_PageTreeNode : public DictionaryBase {
public:
    // Each item holds a node (Value1) or a page (Value2).
    using Kids = Array2<Memory::SwapablePtr<Dictionary_PageTreeNode>, Dictionary_PagePtr>;

    CORVANTA_TYPED_CLASS(Dictionary_PageTreeNode, DictionaryBase, CORVANTA_FIELDS_Dictionary_PageTreeNode,
                         Kit::KindCheck(DTG_PAGE_TREE, DT_PAGE_TREE_NODE, ERR_PDF_SYNTAX),
                         Kit::FixedName("Type", "Pages"))
};

using Dictionary_PageTreeNodePtr = Dictionary_PageTreeNode::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
