#pragma once
// How long a media object plays: its own intrinsic duration ("S" /I),
// forever (/F) or a time span (/T, the span in "T"). /Type, when present,
// must be /MediaDuration; it is always written, and so is "S". "S" is
// required, and so is "T" with /T; a "T" its class refuses (a time span
// without its own "S"), and a "T" beside another kind, are kept as read. A
// kind set outside the list is refused on saving with ERR_INCONSISTENCY.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Timespan.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_Duration(F)                                                                   \
    F(Dictionary_Media_Duration::Kind, m_S, "S",                                                                       \
      Kit::Enum(Dictionary_Media_Duration::INTRINSIC, Dictionary_Media_Duration::kKindNames,                           \
                Kit::Required | Kit::Strict | Kit::Always))

class Dictionary_Media_Duration : public DictionaryBase {
public:
    enum Kind : int { INTRINSIC = 0, INFINITE = 1, TIMESPAN = 2 };
    static constexpr Kit::EnumName<Kind> kKindNames[] = {{"I", INTRINSIC}, {"F", INFINITE}, {"T", TIMESPAN}};

    CORVANTA_TYPED_CLASS(Dictionary_Media_Duration, DictionaryBase, CORVANTA_FIELDS_Dictionary_Media_Duration,
                         Kit::TypeName("MediaDuration"))

    // The time span, read and written only with TIMESPAN.
    Dictionary_TimespanPtr m_T;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_Media_DurationPtr = Dictionary_Media_Duration::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
