#pragma once
// The character collection of a CIDFont or CMap: registry, ordering and
// supplement. No key is required; each is written on every save, also with
// its default. A value of the wrong kind (a /Registry given as a name, a
// /Supplement outside 0 to 2^32 - 1) makes the dictionary unreadable
// (ERR_PDF_SYNTAX): its holder then keeps it as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_CID_SystemInfo(F)                                                                   \
    F(Std::String, registry, "Registry", Kit::StringValue("", Kit::Strict | Kit::Always))                              \
    F(Std::String, ordering, "Ordering", Kit::StringValue("", Kit::Strict | Kit::Always))                              \
    F(std::uint32_t, supplement, "Supplement", Kit::Value(std::uint32_t(0), Kit::Strict | Kit::Always))

class Dictionary_CID_SystemInfo : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_CID_SystemInfo, DictionaryBase, CORVANTA_FIELDS_Dictionary_CID_SystemInfo)
};

using Dictionary_CID_SystemInfoPtr = Dictionary_CID_SystemInfo::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
