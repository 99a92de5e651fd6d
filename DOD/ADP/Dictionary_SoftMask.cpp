#include "DOD/ADP/Dictionary_SoftMask.h"

#include "DOD/ADP/Stream_XObject_Form.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_SoftMask, DictionaryBase)

void Dictionary_SoftMask::OnLoad(Document&, const COS::ConstObjectPtr& object, Kit::KeySet&)
{
    if (!object->dictionary.Get("G"))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
