#include "DOD/ADP/Dictionary_InteractiveForm.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_InteractiveForm, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
