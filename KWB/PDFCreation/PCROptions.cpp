#include "KWB/PDFCreation/PCROptions.h"

namespace Corvanta {
namespace KWB {

PCROptions* PCROptions::GetInstance()
{
    static PCROptions instance;
    return &instance;
}

void PCROptions::LoadDefault() {}

} // namespace KWB
} // namespace Corvanta
