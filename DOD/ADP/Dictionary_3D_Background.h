#pragma once
// The background of a 3D view: its colour space and colour, and whether it
// covers the whole annotation ("EA"). The colour space given by reference is
// read at once and taken only when it is a name or an array; the colour is
// held as an untyped value. "Type" and "Subtype" are held as the file gives
// them.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stub.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_3D_Background(F)                                                                    \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Subtype, "Subtype", Kit::Ref())                                                                       \
    F(ColorSpacePtr, m_CS, "CS", Kit::Ref(Kit::Check))                                                                 \
    F(StubPtr, m_C, "C", Kit::Ref(Kit::Check))                                                                         \
    F(Boolean::Ptr, m_EA, "EA", Kit::Ref())

class Dictionary_3D_Background : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_3D_Background, DictionaryBase, CORVANTA_FIELDS_Dictionary_3D_Background)
};

using Dictionary_3D_BackgroundPtr = Dictionary_3D_Background::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
