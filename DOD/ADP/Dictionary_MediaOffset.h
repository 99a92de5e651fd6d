#pragma once
// A position inside a media object: a time span ("S" /T, the span in "T"), a
// frame number (/F, in "F") or a named marker (/M, the text in "M").
// /Type, when present, must be /MediaOffset; it is always written. "S" and
// the key of its kind are required; a value of that key its class refuses
// (a time span without its own "S", a marker that is no text) and the keys
// of the other kinds are kept as read and written back. A kind set outside
// the list is refused on saving with ERR_INCONSISTENCY.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Timespan.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_MediaOffset(F)                                                                      \
    F(Dictionary_MediaOffset::Subtype, m_S, "S",                                                                       \
      Kit::Enum(Dictionary_MediaOffset::TIME, Dictionary_MediaOffset::kSubtypeNames,                                   \
                Kit::Required | Kit::Strict | Kit::Always))

class Dictionary_MediaOffset : public DictionaryBase {
public:
    enum Subtype : int { TIME = 0, FRAME = 1, MARKER = 2 };
    static constexpr Kit::EnumName<Subtype> kSubtypeNames[] = {{"T", TIME}, {"F", FRAME}, {"M", MARKER}};

    CORVANTA_TYPED_CLASS(Dictionary_MediaOffset, DictionaryBase, CORVANTA_FIELDS_Dictionary_MediaOffset,
                         Kit::TypeName("MediaOffset"))

    // The key of each kind; only that of m_S is read and written.
    Dictionary_TimespanPtr m_T;
    IntegerPtr m_F;
    TextStringPtr m_M;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_MediaOffsetPtr = Dictionary_MediaOffset::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
