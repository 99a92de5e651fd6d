#pragma once
// A timespan of a media offset; "S" must be /S.
// Its entries are kept as read and written back unchanged.
// Its /Type, when present, must be /Timespan; both are tested and kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Timespan(F)

class Dictionary_Timespan : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Timespan, DictionaryBase, CORVANTA_FIELDS_Dictionary_Timespan,
                         Kit::NameCheck("Type", "Timespan", false, false), Kit::NameCheck("S", "S", true, false))
};

using Dictionary_TimespanPtr = Dictionary_Timespan::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
