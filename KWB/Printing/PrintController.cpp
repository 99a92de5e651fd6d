#include "KWB/Printing/PrintController.h"

#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

PrintController::PrintController(QObject* parent) : QObject(parent) {}

PrintController::~PrintController() = default;

void PrintController::Print(MainDocView*)
{
    KWB_LOG << Message("Print is not available yet");
}

void PrintController::PageSetup(MainDocView*)
{
    KWB_LOG << Message("Page Setup is not available yet");
}

} // namespace KWB
} // namespace Corvanta
