#pragma once
// One usage application of an optional-content configuration (/AS): the
// event it applies to. Its /OCGs and /Category have no member; they are
// kept as read and written back.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_UsageApplication(F) F(NamePtr, m_Event, "Event", Kit::Ref())

class Dictionary_UsageApplication : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_UsageApplication, DictionaryBase, CORVANTA_FIELDS_Dictionary_UsageApplication)
};

using Dictionary_UsageApplicationPtr = Dictionary_UsageApplication::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
