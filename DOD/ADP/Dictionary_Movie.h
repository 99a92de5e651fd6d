#pragma once
// The movie of a movie annotation: its file ("F"), the rotation in degrees
// ("Rotate", a multiple of 90) and its poster ("Poster": true to take the
// movie's first frame, or a stream of the image). No /Type is tested or
// written. The aspect ratio ("Aspect"), a file given as a string and a
// poster of another kind are kept as read.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Movie(F)                                                                            \
    F(Dictionary_FileSpecificationPtr, m_F, "F", Kit::Ref())                                                           \
    F(IntegerPtr, m_Rotate, "Rotate", Kit::Ref())                                                                      \
    F(Boolean::Ptr, m_Poster, "Poster", Kit::Ref(Kit::Check))                                                          \
    F(StreamPtr, m_PosterStream, "Poster", Kit::Ref(Kit::Check))

class Dictionary_Movie : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Movie, DictionaryBase, CORVANTA_FIELDS_Dictionary_Movie)
};

using Dictionary_MoviePtr = Dictionary_Movie::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
