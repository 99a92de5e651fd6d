#pragma once
// The conditions a viewer must meet to play a media rendition: audio
// descriptions ("A"), captions ("C"), overdubs ("O") and subtitles ("S"), a
// minimum bit rate in bits per second ("R"), a minimum screen depth ("D")
// and size ("Z"), the viewers that may play it ("V"), the range of PDF
// versions ("P", one or two names) and the languages ("L"). /Type, when
// present, must be /MediaCriteria; it is always written.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_MinimumBitDepth.h"
#include "DOD/ADP/Dictionary_MinimumScreenSize.h"
#include "DOD/ADP/Dictionary_SoftwareIdentifier.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_Criteria(F)                                                                   \
    F(Boolean::Ptr, m_A, "A", Kit::Ref())                                                                              \
    F(Boolean::Ptr, m_C, "C", Kit::Ref())                                                                              \
    F(Boolean::Ptr, m_O, "O", Kit::Ref())                                                                              \
    F(Boolean::Ptr, m_S, "S", Kit::Ref())                                                                              \
    F(IntegerPtr, m_R, "R", Kit::Ref())                                                                                \
    F(Dictionary_MinimumBitDepthPtr, m_D, "D", Kit::Ref())                                                             \
    F(Dictionary_MinimumScreenSizePtr, m_Z, "Z", Kit::Ref())                                                           \
    F(Array<Dictionary_SoftwareIdentifierPtr>::Ptr, m_V, "V", Kit::Ref())                                              \
    F(Array<NamePtr>::Ptr, m_P, "P", Kit::Ref())                                                                       \
    F(Array<TextStringPtr>::Ptr, m_L, "L", Kit::Ref())

class Dictionary_Media_Criteria : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Media_Criteria, DictionaryBase, CORVANTA_FIELDS_Dictionary_Media_Criteria,
                         Kit::TypeName("MediaCriteria"))
};

using Dictionary_Media_CriteriaPtr = Dictionary_Media_Criteria::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
