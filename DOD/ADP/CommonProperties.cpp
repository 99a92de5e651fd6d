/*
 * Refuses a null raw object in the base constructor, before a derived reading constructor goes on
 * to dereference it.
 */
#include "DOD/ADP/CommonProperties.h"

#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CommonProperties::CommonProperties(SwappingPriority priority, Document&, const COS::ConstObjectPtr& object)
    : m_priority(priority)
{
    if (!object)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
