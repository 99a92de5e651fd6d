#pragma once
// A transition dictionary: the effect with which a viewer moves to a page
// (a page's /Trans) or that a transition action shows. /Type is held as any
// name and written back as read. /Di is an angle (a number) or the name
// /None: one member each, tested on reading so that at most one is set.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Transition(F)                                                                       \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_S, "S", Kit::Ref())                                                                                   \
    F(NumberPtr, m_D, "D", Kit::Ref())                                                                                 \
    F(NamePtr, m_Dm, "Dm", Kit::Ref())                                                                                 \
    F(NamePtr, m_M, "M", Kit::Ref())                                                                                   \
    F(NumberPtr, m_DiNumber, "Di", Kit::Ref(Kit::Check))                                                               \
    F(NamePtr, m_DiName, "Di", Kit::Ref(Kit::Check))                                                                   \
    F(NumberPtr, m_SS, "SS", Kit::Ref())                                                                               \
    F(Boolean::Ptr, m_B, "B", Kit::Ref())

class Dictionary_Transition : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Transition, DictionaryBase, CORVANTA_FIELDS_Dictionary_Transition)
};

using Dictionary_TransitionPtr = Dictionary_Transition::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
