#include "DOD/ADP/Dictionary_MinimumScreenSize.h"

#include "DOD/ADP/Kit/KindKeys.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MinimumScreenSize, DictionaryBase)

void Dictionary_MinimumScreenSize::OnLoad(Document&, const COS::ConstObjectPtr& object, Kit::KeySet&)
{
    // Required to be there, but a "V" of another kind is kept, not fatal.
    Kit::RequirePresent(object, "V");
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
