#pragma once
// The lighting scheme of a 3D view. "Type" and "Subtype" are held as the file
// gives them.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_3D_LightingScheme(F)                                                                \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Subtype, "Subtype", Kit::Ref())

class Dictionary_3D_LightingScheme : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_3D_LightingScheme, DictionaryBase, CORVANTA_FIELDS_Dictionary_3D_LightingScheme)
};

using Dictionary_3D_LightingSchemePtr = Dictionary_3D_LightingScheme::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
