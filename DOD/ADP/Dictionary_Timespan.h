#pragma once
// A timespan of a media duration or offset: its value in seconds ("V"). /Type,
// when present, must be /Timespan, and "S" must be /S; both are always
// written. A missing "S" or "V" is damage; a "V" that is not a number is kept
// as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Timespan(F) F(NumberPtr, m_V, "V", Kit::Ref())

class Dictionary_Timespan : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Timespan, DictionaryBase, CORVANTA_FIELDS_Dictionary_Timespan,
                         Kit::TypeName("Timespan"), Kit::NameCheck("S", "S", true))

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using Dictionary_TimespanPtr = Dictionary_Timespan::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
