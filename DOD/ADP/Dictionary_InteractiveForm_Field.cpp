#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_InteractiveForm_Field, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
