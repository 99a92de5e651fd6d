#pragma once
// An alternate image of an image XObject: the image, whether it is the one
// to print, and the optional content it belongs to. "OC" holds a group or a
// membership dictionary: each class takes only its own kind (by /Type, or
// by the membership's keys when /Type is absent), so one value fills one
// member and is written back in its own form.
//
// The image class holds its alternates, so it is only declared here: code
// that reaches the image includes DOD/ADP/Stream_XObject_Image.h.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_OC_Membership.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Stream_XObject_Image;

#define CORVANTA_FIELDS_Dictionary_AlternateImage(F)                                                                   \
    F(Memory::SwapablePtr<Stream_XObject_Image>, m_Image, "Image", Kit::Ref())                                         \
    F(Boolean::Ptr, m_DefaultForPrinting, "DefaultForPrinting", Kit::Ref())                                            \
    F(Dictionary_OC_GroupPtr, m_OC_Group, "OC", Kit::Ref(Kit::Check))                                                  \
    F(Dictionary_OC_MembershipPtr, m_OC_Membership, "OC", Kit::Ref(Kit::Check))

class Dictionary_AlternateImage : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_AlternateImage, DictionaryBase, CORVANTA_FIELDS_Dictionary_AlternateImage)
};

using Dictionary_AlternateImagePtr = Dictionary_AlternateImage::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
