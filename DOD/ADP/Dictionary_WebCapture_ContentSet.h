#pragma once
// A web-capture content set (a value of the "IDS" and "URLS" name trees):
// its type and subtype, digital identifier, the pages or images it consists
// of (each told from the object's dictionary, an image's data never read),
// its source information (one dictionary or an array), content type, time
// stamp, title, text identifier and reference counts (one number or an
// array). /Type is held as read, not tested.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/Date.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_SourceInformation.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// The pages or images a content set consists of.
using ContentSetObjects = Array2<Dictionary_PagePtr, Stream_XObject_ImagePtr>;

#define CORVANTA_FIELDS_Dictionary_WebCapture_ContentSet(F)                                                            \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_S, "S", Kit::Ref())                                                                                   \
    F(ByteString::Ptr, m_ID, "ID", Kit::Ref())                                                                         \
    F(ContentSetObjects::Ptr, m_O, "O", Kit::Ref())                                                                    \
    F(Dictionary_SourceInformationPtr, m_SIDictionary, "SI", Kit::Ref(Kit::Check))                                     \
    F(Array<Dictionary_SourceInformationPtr>::Ptr, m_SIArray, "SI", Kit::Ref(Kit::Check))                              \
    F(StringPtr, m_CT, "CT", Kit::Ref())                                                                               \
    F(DatePtr, m_TS, "TS", Kit::Ref())                                                                                 \
    F(TextStringPtr, m_T, "T", Kit::Ref())                                                                             \
    F(ByteString::Ptr, m_TID, "TID", Kit::Ref())                                                                       \
    F(IntegerPtr, m_RNumber, "R", Kit::Ref(Kit::Check))                                                                \
    F(Array<IntegerPtr>::Ptr, m_RArray, "R", Kit::Ref(Kit::Check))

class Dictionary_WebCapture_ContentSet : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_WebCapture_ContentSet, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_WebCapture_ContentSet)
};

using Dictionary_WebCapture_ContentSetPtr = Dictionary_WebCapture_ContentSet::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
