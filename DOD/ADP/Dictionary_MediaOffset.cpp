/*
 * Reads and writes the single key that belongs to the offset's kind, chosen by m_S, which the
 * field list supplies before OnLoad switches on it.
 */
#include "DOD/ADP/Dictionary_MediaOffset.h"

#include "DOD/ADP/Kit/KindKeys.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MediaOffset, DictionaryBase)

void Dictionary_MediaOffset::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    switch (m_S) {
    case TIME:
        Kit::ReadKeyOfKind(document, object, "T", m_T, taken);
        break;
    case FRAME:
        Kit::ReadKeyOfKind(document, object, "F", m_F, taken);
        break;
    case MARKER:
        Kit::ReadKeyOfKind(document, object, "M", m_M, taken);
        break;
    }
}

void Dictionary_MediaOffset::OnSave(COS::Object& out) const
{
    // Only the member matching m_S goes out: with FRAME and m_F at 120, "F" is written and a
    // leftover m_T is ignored.
    switch (m_S) {
    case TIME:
        Serialize(out, "T", m_T);
        break;
    case FRAME:
        Serialize(out, "F", m_F);
        break;
    case MARKER:
        Serialize(out, "M", m_M);
        break;
    }
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
