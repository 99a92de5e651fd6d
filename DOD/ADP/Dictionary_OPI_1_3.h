#pragma once
// An OPI 1.3 dictionary of an image or form. /Type and "Version" are held as
// read, not tested. The keys without a member ("Size", "CropFixed",
// "Position", "Resolution", "Color", "ImageType", "GrayMap", "Tags") and a
// file given as a string are kept as read.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OPI_1_3(F)                                                                          \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NumberPtr, m_Version, "Version", Kit::Ref())                                                                     \
    F(Dictionary_FileSpecificationPtr, m_F, "F", Kit::Ref())                                                           \
    F(ByteString::Ptr, m_ID, "ID", Kit::Ref())                                                                         \
    F(StringPtr, m_Comments, "Comments", Kit::Ref())                                                                   \
    F(RectanglePtr, m_CropRect, "CropRect", Kit::Ref())                                                                \
    F(NamePtr, m_ColorType, "ColorType", Kit::Ref())                                                                   \
    F(NumberPtr, m_Tint, "Tint", Kit::Ref())                                                                           \
    F(Boolean::Ptr, m_Overprint, "Overprint", Kit::Ref())                                                              \
    F(Boolean::Ptr, m_Transparency, "Transparency", Kit::Ref())

class Dictionary_OPI_1_3 : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OPI_1_3, DictionaryBase, CORVANTA_FIELDS_Dictionary_OPI_1_3)
};

using Dictionary_OPI_1_3Ptr = Dictionary_OPI_1_3::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
