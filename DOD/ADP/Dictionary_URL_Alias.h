#pragma once
// A URL alias of web-capture source information: the URL that was requested.
// Its URL chains ("C") are kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_URL_Alias(F) F(StringPtr, m_U, "U", Kit::Ref())

class Dictionary_URL_Alias : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_URL_Alias, DictionaryBase, CORVANTA_FIELDS_Dictionary_URL_Alias)
};

using Dictionary_URL_AliasPtr = Dictionary_URL_Alias::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
