#include "DOD/ADP/Dictionary_Media_PlayerInfo.h"

#include "DOD/ADP/Kit/KindKeys.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Media_PlayerInfo, DictionaryBase)

void Dictionary_Media_PlayerInfo::OnLoad(Document&, const COS::ConstObjectPtr& object, Kit::KeySet&)
{
    Kit::RequirePresent(object, "PID");
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
