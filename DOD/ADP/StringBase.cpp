/*
 * Gives typed strings their common base and admits only raw string objects.
 */
#include "DOD/ADP/StringBase.h"

#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

StringBase::StringBase(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_STRUCTURE, document, object)
{
    // Runs before derived members are initialised, so String copies only a string's value.
    if (object->type != COS::OBJ_STRING)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
