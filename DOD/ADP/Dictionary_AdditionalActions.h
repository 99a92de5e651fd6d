#pragma once
// The trigger actions of a page, an annotation, a form field or the document:
// one class for all four, holding every trigger whichever holder it belongs
// to (a field merged with its widget has one dictionary for both). "C" is the
// page's close trigger and the field's calculate trigger alike. A trigger
// whose value is no action is kept as read, as are keys outside the list.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_AdditionalActions(F)                                                                \
    F(Dictionary_ActionPtr, m_E, "E", Kit::Ref())                                                                      \
    F(Dictionary_ActionPtr, m_X, "X", Kit::Ref())                                                                      \
    F(Dictionary_ActionPtr, m_D, "D", Kit::Ref())                                                                      \
    F(Dictionary_ActionPtr, m_U, "U", Kit::Ref())                                                                      \
    F(Dictionary_ActionPtr, m_Fo, "Fo", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_Bl, "Bl", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_PO, "PO", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_PC, "PC", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_PV, "PV", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_PI, "PI", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_O, "O", Kit::Ref())                                                                      \
    F(Dictionary_ActionPtr, m_C, "C", Kit::Ref())                                                                      \
    F(Dictionary_ActionPtr, m_K, "K", Kit::Ref())                                                                      \
    F(Dictionary_ActionPtr, m_F, "F", Kit::Ref())                                                                      \
    F(Dictionary_ActionPtr, m_V, "V", Kit::Ref())                                                                      \
    F(Dictionary_ActionPtr, m_WC, "WC", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_WS, "WS", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_DS, "DS", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_WP, "WP", Kit::Ref())                                                                    \
    F(Dictionary_ActionPtr, m_DP, "DP", Kit::Ref())

class Dictionary_AdditionalActions : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_AdditionalActions, DictionaryBase, CORVANTA_FIELDS_Dictionary_AdditionalActions)
};

using Dictionary_AdditionalActionsPtr = Dictionary_AdditionalActions::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
