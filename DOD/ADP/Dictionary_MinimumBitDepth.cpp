#include "DOD/ADP/Dictionary_MinimumBitDepth.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MinimumBitDepth, DictionaryBase)

void Dictionary_MinimumBitDepth::OnLoad(Document&, const COS::ConstObjectPtr&, Kit::KeySet& taken)
{
    m_MGiven = taken.Has("M");
}

void Dictionary_MinimumBitDepth::OnSave(COS::Object& out) const
{
    if (m_M == 0 && m_MGiven)
        out.dictionary.Set("M", MakeInteger(0));
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
