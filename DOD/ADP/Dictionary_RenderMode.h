#pragma once
// The render mode of a 3D view: its subtype, face colour given as a name
// (read at once through a reference), opacity and crease value. /Type is held
// as read, not tested. The auxiliary colour ("AC") and a face colour given as
// an array are kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_RenderMode(F)                                                                       \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Subtype, "Subtype", Kit::Ref())                                                                       \
    F(NamePtr, m_FC, "FC", Kit::Ref(Kit::Check))                                                                       \
    F(NumberPtr, m_O, "O", Kit::Ref())                                                                                 \
    F(NumberPtr, m_CV, "CV", Kit::Ref())

class Dictionary_RenderMode : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_RenderMode, DictionaryBase, CORVANTA_FIELDS_Dictionary_RenderMode)
};

using Dictionary_RenderModePtr = Dictionary_RenderMode::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
