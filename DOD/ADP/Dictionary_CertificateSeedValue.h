#pragma once
// The constraints a signature field puts on the signing certificate (the
// "Cert" entry of its seed values). Held as read; nothing is enforced.
// "Subject", "SubjectDN", "KeyUsage", "Issuer" and "OID" are kept as read and
// written back with the other entries the class does not hold.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_CertificateSeedValue(F)                                                             \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(StringPtr, m_URL, "URL", Kit::Ref())                                                                             \
    F(NamePtr, m_URLType, "URLType", Kit::Ref())                                                                       \
    F(IntegerPtr, m_Ff, "Ff", Kit::Ref())

class Dictionary_CertificateSeedValue : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_CertificateSeedValue, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_CertificateSeedValue)
};

using Dictionary_CertificateSeedValuePtr = Dictionary_CertificateSeedValue::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
