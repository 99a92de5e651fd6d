/*
 * Refuses to build a typed dictionary from an object of another type.
 */
#include "DOD/ADP/DictionaryBase.h"

#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

DictionaryBase::DictionaryBase(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_STRUCTURE, document, object)
{
    // A reference is not resolved here, so it is refused too.
    if (object->type != COS::OBJ_DICTIONARY)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
