#pragma once
// A marked-content reference of the structure tree: the page, the content
// stream (when it is not the page's) and the identifier of a sequence of
// marked content. "Type" is held as the file gives it. Other entries (the
// stream's owner) are kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_MarkedContentReference(F)                                                           \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(Dictionary_PagePtr, m_Pg, "Pg", Kit::Ref())                                                                      \
    F(StreamPtr, m_Stm, "Stm", Kit::Ref())                                                                             \
    F(IntegerPtr, m_MCID, "MCID", Kit::Ref())

class Dictionary_MarkedContentReference : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_MarkedContentReference, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_MarkedContentReference)
};

using Dictionary_MarkedContentReferencePtr = Dictionary_MarkedContentReference::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
