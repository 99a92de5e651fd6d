#pragma once
// The seed values of a signature field ("SV"): what the signing of the field
// should use. Held as read; nothing is enforced. "SubFilter",
// "DigestMethod", "Reasons", "MDP", "TimeStamp" and "LegalAttestation" are
// kept as read and written back with the other entries the class does not
// hold.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_CertificateSeedValue.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_SignatureFieldSeedValue(F)                                                          \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Filter, "Filter", Kit::Ref())                                                                         \
    F(NumberPtr, m_V, "V", Kit::Ref())                                                                                 \
    F(Dictionary_CertificateSeedValuePtr, m_Cert, "Cert", Kit::Ref())                                                  \
    F(Boolean::Ptr, m_AddRevInfo, "AddRevInfo", Kit::Ref())                                                            \
    F(IntegerPtr, m_Ff, "Ff", Kit::Ref())

class Dictionary_SignatureFieldSeedValue : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_SignatureFieldSeedValue, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_SignatureFieldSeedValue)
};

using Dictionary_SignatureFieldSeedValuePtr = Dictionary_SignatureFieldSeedValue::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
