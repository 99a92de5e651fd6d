#pragma once
// The activation dictionary of a 3D annotation: when it is activated ("A") and
// deactivated ("D"), the state of its artwork then ("AIS", "DIS"), and whether
// the viewer shows a toolbar ("TB") and the model tree ("NP"). The names are
// held as the file gives them; nothing has a default.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_3D_Activation(F)                                                                    \
    F(NamePtr, m_A, "A", Kit::Ref())                                                                                   \
    F(NamePtr, m_AIS, "AIS", Kit::Ref())                                                                               \
    F(NamePtr, m_D, "D", Kit::Ref())                                                                                   \
    F(NamePtr, m_DIS, "DIS", Kit::Ref())                                                                               \
    F(Boolean::Ptr, m_TB, "TB", Kit::Ref())                                                                            \
    F(Boolean::Ptr, m_NP, "NP", Kit::Ref())

class Dictionary_3D_Activation : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_3D_Activation, DictionaryBase, CORVANTA_FIELDS_Dictionary_3D_Activation)
};

using Dictionary_3D_ActivationPtr = Dictionary_3D_Activation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
