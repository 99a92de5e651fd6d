#include "DOD/ADP/Stream_CMap.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_CMap, StreamBase)

void Stream_CMap::OnLoad(Document&, const COS::ConstObjectPtr& object, Kit::KeySet&)
{
    // Present, though a value its class refuses is only kept as read.
    if (!object->dictionary.Get("CIDSystemInfo"))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (wMode != WMODE_HORIZONTAL && wMode != WMODE_VERTICAL) {
        wMode = WMODE_HORIZONTAL;
        Unmodelled.entries.Set("WMode", std::make_shared<COS::Object>(*object->dictionary.Get("WMode")));
    }
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
