#include "KWB/PDFCreation/PDFCreationController.h"

#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

PDFCreationController::PDFCreationController(SolicitedPDFCreationProgressPanel* panel, QObject* parent)
    : QObject(parent), m_panel(panel)
{
}

PDFCreationController::~PDFCreationController() = default;

void PDFCreationController::CreatePDF()
{
    KWB_LOG << Message("Create PDF is not available yet");
}

void PDFCreationController::ShowProgressDialogPanel()
{
    KWB_LOG << Message("The PDF creation progress panel is not available yet");
}

} // namespace KWB
} // namespace Corvanta
