/*
 * Handles /St by hand: OnLoad claims the key only for a usable value and OnSave writes it back.
 */
#include "DOD/ADP/Dictionary_PageLabel.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_PageLabel, DictionaryBase)

void Dictionary_PageLabel::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::ConstObjectPtr st = object->dictionary.Get("St");
    std::uint32_t start = 0;
    if (st && GetInteger(document, st, start, false) && start > 0) {
        m_St = start;
        taken.Add("St");
    }
}

void Dictionary_PageLabel::OnSave(COS::Object& out) const
{
    // 1 is the default and is left out, so a loaded /St 1 is not written again.
    if (m_St >= 2)
        out.dictionary.Set("St", MakeInteger(m_St));
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
