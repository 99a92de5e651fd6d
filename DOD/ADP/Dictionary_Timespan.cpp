#include "DOD/ADP/Dictionary_Timespan.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Timespan, DictionaryBase)

// "V" must be there; a value of another kind is not an error (it is kept).
void Dictionary_Timespan::OnLoad(Document&, const COS::ConstObjectPtr& object, Kit::KeySet&)
{
    if (!object->dictionary.Get("V"))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
