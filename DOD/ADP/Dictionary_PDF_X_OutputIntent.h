#pragma once
// One output intent of the catalog's /OutputIntents: the intended printing
// condition and its destination profile. Every key is held as read (/Type
// too, untested) and written back; the profile is a generic stream, so an
// indirect one is written back as the same reference.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_PDF_X_OutputIntent(F)                                                               \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_S, "S", Kit::Ref())                                                                                   \
    F(StringPtr, m_OutputCondition, "OutputCondition", Kit::Ref())                                                     \
    F(StringPtr, m_OutputConditionIdentifier, "OutputConditionIdentifier", Kit::Ref())                                 \
    F(StringPtr, m_RegistryName, "RegistryName", Kit::Ref())                                                           \
    F(TextStringPtr, m_Info, "Info", Kit::Ref())                                                                       \
    F(StreamPtr, m_DestOutputProfile, "DestOutputProfile", Kit::Ref())

class Dictionary_PDF_X_OutputIntent : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_PDF_X_OutputIntent, DictionaryBase, CORVANTA_FIELDS_Dictionary_PDF_X_OutputIntent)
};

using Dictionary_PDF_X_OutputIntentPtr = Dictionary_PDF_X_OutputIntent::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
