#pragma once
// An alternate image of an image XObject.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_AlternateImage(F)

class Dictionary_AlternateImage : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_AlternateImage, DictionaryBase, CORVANTA_FIELDS_Dictionary_AlternateImage)
};

using Dictionary_AlternateImagePtr = Dictionary_AlternateImage::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
