#pragma once
// A node of sub-page navigation (presentation steps): the next and previous
// nodes, the actions run when moving to them ("NA", "PA") and how long the
// node is shown. "Type" is held as the file gives it. The neighbouring nodes
// given by reference are bound unread, so a chain of nodes that leads back to
// its start costs nothing to read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_NavigationNode(F)                                                                   \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(Ptr, m_Next, "Next", Kit::Ref())                                                                                 \
    F(Ptr, m_Prev, "Prev", Kit::Ref())                                                                                 \
    F(NumberPtr, m_Dur, "Dur", Kit::Ref())                                                                             \
    F(Dictionary_ActionPtr, m_NA, "NA", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_PA, "PA", Kit::Ref())

class Dictionary_NavigationNode : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_NavigationNode, DictionaryBase, CORVANTA_FIELDS_Dictionary_NavigationNode)
};

using Dictionary_NavigationNodePtr = Dictionary_NavigationNode::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
