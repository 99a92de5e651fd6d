#pragma once
// A slideshow of a portable collection's initial view.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Slideshow(F)

class Dictionary_Slideshow : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Slideshow, DictionaryBase, CORVANTA_FIELDS_Dictionary_Slideshow)
};

using Dictionary_SlideshowPtr = Dictionary_Slideshow::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
