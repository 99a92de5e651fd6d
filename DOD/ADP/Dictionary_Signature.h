#pragma once
// A signature dictionary: the value of a signature field (its "V" or "DV")
// and of the document's permission signatures ("DocMDP", "UR", "UR3"). It
// holds values only; nothing here computes, checks or applies a signature,
// and the signature value and certificate are opaque bytes.
//
// Every entry the class does not hold ("ByteRange", "Reference", "Changes",
// "Prop_Build", a "Cert" given as an array of certificates) is kept as read
// and written back, so a signature dictionary written through this class
// keeps every value its signature depends on. A signature held by reference
// is never written unless it was changed, so its bytes in the file stay as
// they were. A "M" that begins with "D:" but is no readable date is kept as
// read instead of failing the dictionary.

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/Date.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Signature(F)                                                                        \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(NamePtr, m_Filter, "Filter", Kit::Ref())                                                                         \
    F(NamePtr, m_SubFilter, "SubFilter", Kit::Ref())                                                                   \
    F(ByteString::Ptr, m_Contents, "Contents", Kit::Ref())                                                             \
    F(ByteString::Ptr, m_Cert, "Cert", Kit::Ref(Kit::Check))                                                           \
    F(StringPtr, m_Name, "Name", Kit::Ref())                                                                           \
    F(DatePtr, m_M, "M", Kit::Ref())                                                                                   \
    F(StringPtr, m_Location, "Location", Kit::Ref())                                                                   \
    F(StringPtr, m_Reason, "Reason", Kit::Ref())                                                                       \
    F(StringPtr, m_ContactInfo, "ContactInfo", Kit::Ref())                                                             \
    F(IntegerPtr, m_R, "R", Kit::Ref())                                                                                \
    F(IntegerPtr, m_V, "V", Kit::Ref())                                                                                \
    F(IntegerPtr, m_Prop_AuthTime, "Prop_AuthTime", Kit::Ref())                                                        \
    F(NamePtr, m_Prop_AuthType, "Prop_AuthType", Kit::Ref())

class Dictionary_Signature : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Signature, DictionaryBase, CORVANTA_FIELDS_Dictionary_Signature)
};

using Dictionary_SignaturePtr = Dictionary_Signature::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
