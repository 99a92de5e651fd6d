/*
 * Refuses in OnLoad the 8-bit /PatternType values that the field read lets through, such as 1 for
 * tiling.
 */
#include "DOD/ADP/Dictionary_Pattern_Type2.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Pattern_Type2, DictionaryBase)

void Dictionary_Pattern_Type2::OnLoad(Document&, const COS::ConstObjectPtr&, Kit::KeySet&)
{
    if (m_PatternType != 2)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
