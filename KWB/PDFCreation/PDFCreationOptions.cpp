#include "KWB/PDFCreation/PDFCreationOptions.h"

namespace Corvanta {
namespace KWB {

PDFCreationOptions* PDFCreationOptions::GetInstance()
{
    static PDFCreationOptions instance;
    return &instance;
}

void PDFCreationOptions::LoadDefault() {}

} // namespace KWB
} // namespace Corvanta
