#include "converter/Layout/OCR.h"

namespace Corvanta {
namespace VUD {
namespace OCR {

bool IsEngineAvailable()
{
    return false;
}

void UnInitialize() {}

} // namespace OCR
} // namespace VUD
} // namespace Corvanta
