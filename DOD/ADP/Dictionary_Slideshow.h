#pragma once
// A slideshow of the name dictionary's alternate presentations: its /Type
// and /Subtype (held as read, not tested) and the name of the resource that
// starts it. The slideshow's /Resources, a name tree of file specs,
// has no member: it is kept as read and written back with the slideshow.

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Slideshow(F)                                                                        \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Subtype, "Subtype", Kit::Ref())                                                                       \
    F(ByteString::Ptr, m_StartResource, "StartResource", Kit::Ref())

class Dictionary_Slideshow : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Slideshow, DictionaryBase, CORVANTA_FIELDS_Dictionary_Slideshow)
};

using Dictionary_SlideshowPtr = Dictionary_Slideshow::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
