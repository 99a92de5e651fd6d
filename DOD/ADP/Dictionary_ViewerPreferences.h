#pragma once
// The viewer preferences of the document.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_ViewerPreferences(F)

class Dictionary_ViewerPreferences : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_ViewerPreferences, DictionaryBase, CORVANTA_FIELDS_Dictionary_ViewerPreferences)
};

using Dictionary_ViewerPreferencesPtr = Dictionary_ViewerPreferences::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
