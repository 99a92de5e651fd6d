#include "DOD/ADP/Dictionary_FontDescriptor_CIDFonts_Style.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_FontDescriptor_CIDFonts_Style, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
