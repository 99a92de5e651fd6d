#include "KWB/PDFCreation/PDFCreationOptionsDialog.h"

#include "KWB/DebugLogger.h"

#include <QWidget>

namespace Corvanta {
namespace KWB {

PDFCreationOptionsDialog::PDFCreationOptionsDialog(Appearance, PCROptions*, PDFCreationOptions*, QWidget* parent)
    : QObject(parent)
{
}

PDFCreationOptionsDialog::~PDFCreationOptionsDialog() = default;

bool PDFCreationOptionsDialog::Exec()
{
    KWB_LOG << Message("PDF Creation Options is not available yet");
    return false;
}

} // namespace KWB
} // namespace Corvanta
