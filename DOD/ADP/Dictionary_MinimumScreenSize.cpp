#include "DOD/ADP/Dictionary_MinimumScreenSize.h"

#include "DOD/ADP/Kit/KindKeys.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MinimumScreenSize, DictionaryBase)

void Dictionary_MinimumScreenSize::OnLoad(Document&, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    // Required to be there, but a "V" of another kind is kept, not fatal.
    Kit::RequirePresent(object, "V");
    m_MGiven = taken.Has("M");
}

void Dictionary_MinimumScreenSize::OnSave(COS::Object& out) const
{
    if (m_M == 0 && m_MGiven)
        out.dictionary.Set("M", MakeInteger(0));
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
