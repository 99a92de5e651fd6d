#pragma once
// The external data of a markup annotation that comments on a 3D annotation:
// the 3D annotation's name ("3DA", taken only as a string, read at once
// through a reference), the view the comment was made in, and a checksum of
// the 3D stream. "Type" and "Subtype" are held as the file gives them.

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_3D_View.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_3D_AnnotationsMarkupExternalData(F)                                                 \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Subtype, "Subtype", Kit::Ref())                                                                       \
    F(StringPtr, m_3DA, "3DA", Kit::Ref(Kit::Check))                                                                   \
    F(Dictionary_3D_ViewPtr, m_3DV, "3DV", Kit::Ref())                                                                 \
    F(ByteString::Ptr, m_MD5, "MD5", Kit::Ref())

class Dictionary_3D_AnnotationsMarkupExternalData : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_3D_AnnotationsMarkupExternalData, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_3D_AnnotationsMarkupExternalData)
};

using Dictionary_3D_AnnotationsMarkupExternalDataPtr = Dictionary_3D_AnnotationsMarkupExternalData::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
