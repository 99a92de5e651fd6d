/*
 * Handles "T", the one key that depends on the kind of duration; the other two kinds need no
 * further value.
 */
#include "DOD/ADP/Dictionary_Media_Duration.h"

#include "DOD/ADP/Kit/KindKeys.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Media_Duration, DictionaryBase)

void Dictionary_Media_Duration::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    if (m_S == TIMESPAN)
        Kit::ReadKeyOfKind(document, object, "T", m_T, taken);
}

void Dictionary_Media_Duration::OnSave(COS::Object& out) const
{
    // A span still held after m_S moves to INFINITE is not written.
    if (m_S == TIMESPAN)
        Serialize(out, "T", m_T);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
