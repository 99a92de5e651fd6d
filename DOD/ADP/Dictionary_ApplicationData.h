#pragma once
// The data one application keeps in a page-piece dictionary: when it last
// changed them and its private data, held as an untyped value.

#include "DOD/ADP/Date.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stub.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_ApplicationData(F)                                                                  \
    F(DatePtr, m_LastModified, "LastModified", Kit::Ref())                                                             \
    F(StubPtr, m_Private, "Private", Kit::Ref())

class Dictionary_ApplicationData : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_ApplicationData, DictionaryBase, CORVANTA_FIELDS_Dictionary_ApplicationData)
};

using Dictionary_ApplicationDataPtr = Dictionary_ApplicationData::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
