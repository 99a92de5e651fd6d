#pragma once
// The source of a web-capture content set: its URL ("AU", a string or a URL
// alias, each read at once through a reference to learn which), time stamp,
// expiration date, submission type and the command that retrieved it.

#include "DOD/ADP/Date.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_URL_Alias.h"
#include "DOD/ADP/Dictionary_WebCapture_Command.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_SourceInformation(F)                                                                \
    F(StringPtr, m_AUString, "AU", Kit::Ref(Kit::Check))                                                               \
    F(Dictionary_URL_AliasPtr, m_AUAlias, "AU", Kit::Ref(Kit::Check))                                                  \
    F(DatePtr, m_TS, "TS", Kit::Ref())                                                                                 \
    F(DatePtr, m_E, "E", Kit::Ref())                                                                                   \
    F(IntegerPtr, m_S, "S", Kit::Ref())                                                                                \
    F(Dictionary_WebCapture_CommandPtr, m_C, "C", Kit::Ref())

class Dictionary_SourceInformation : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_SourceInformation, DictionaryBase, CORVANTA_FIELDS_Dictionary_SourceInformation)
};

using Dictionary_SourceInformationPtr = Dictionary_SourceInformation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
