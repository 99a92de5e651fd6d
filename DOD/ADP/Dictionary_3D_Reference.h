#pragma once
// A 3D reference dictionary: it names the 3D stream ("3DD") that several
// annotations share. The stream given by reference is bound unread.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_3D_Reference(F)                                                                     \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(StreamPtr, m_3DD, "3DD", Kit::Ref())

class Dictionary_3D_Reference : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_3D_Reference, DictionaryBase, CORVANTA_FIELDS_Dictionary_3D_Reference)
};

using Dictionary_3D_ReferencePtr = Dictionary_3D_Reference::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
