#pragma once
// The projection of a 3D view: its subtype, clipping style and planes, field
// of view, perspective scale ("PS", a number or a name, each read at once
// through a reference to learn which) and orthographic scale and binding.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Projection(F)                                                                       \
    F(NamePtr, m_Subtype, "Subtype", Kit::Ref())                                                                       \
    F(NamePtr, m_CS, "CS", Kit::Ref())                                                                                 \
    F(NumberPtr, m_F, "F", Kit::Ref())                                                                                 \
    F(NumberPtr, m_N, "N", Kit::Ref())                                                                                 \
    F(NumberPtr, m_FOV, "FOV", Kit::Ref())                                                                             \
    F(NumberPtr, m_PSNumber, "PS", Kit::Ref(Kit::Check))                                                               \
    F(NamePtr, m_PSName, "PS", Kit::Ref(Kit::Check))                                                                   \
    F(NumberPtr, m_OS, "OS", Kit::Ref())                                                                               \
    F(NamePtr, m_OB, "OB", Kit::Ref())

class Dictionary_Projection : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Projection, DictionaryBase, CORVANTA_FIELDS_Dictionary_Projection)
};

using Dictionary_ProjectionPtr = Dictionary_Projection::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
