#pragma once
// An OPI 2.0 dictionary of an image or form. /Type and "Version" are held as
// read, not tested. "Inks" is held when it is a name (read at once through a
// reference); the keys without a member ("Tags", "Size",
// "IncludedImageDimensions"), "Inks" given as an array and a file given as a
// string are kept as read.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/Rectangle.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OPI_2_0(F)                                                                          \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NumberPtr, m_Version, "Version", Kit::Ref())                                                                     \
    F(Dictionary_FileSpecificationPtr, m_F, "F", Kit::Ref())                                                           \
    F(ByteString::Ptr, m_MainImage, "MainImage", Kit::Ref())                                                           \
    F(RectanglePtr, m_CropRect, "CropRect", Kit::Ref())                                                                \
    F(Boolean::Ptr, m_Overprint, "Overprint", Kit::Ref())                                                              \
    F(NamePtr, m_Inks, "Inks", Kit::Ref(Kit::Check))                                                                   \
    F(NumberPtr, m_IncludedImageQuality, "IncludedImageQuality", Kit::Ref())

class Dictionary_OPI_2_0 : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OPI_2_0, DictionaryBase, CORVANTA_FIELDS_Dictionary_OPI_2_0)
};

using Dictionary_OPI_2_0Ptr = Dictionary_OPI_2_0::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
