#include "DOD/ADP/Dictionary_CertificateSeedValue.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_CertificateSeedValue, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
