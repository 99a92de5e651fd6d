#include "DOD/ADP/Dictionary_GroupAttributes.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

constexpr Kit::EnumName<Dictionary_GroupAttributes::Subtype> Dictionary_GroupAttributes::kSubtypes[];

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_GroupAttributes, DictionaryBase)

void Dictionary_GroupAttributes::OnSave(COS::Object& out) const
{
    if (subtype != SUBTYPE_NONE)
        return;
    out.dictionary.Erase("CS");
    out.dictionary.Erase("I");
    out.dictionary.Erase("K");
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
