#include "KWB/PDFCreation/SolicitedPDFCreationProgressPanel.h"

namespace Corvanta {
namespace KWB {

SolicitedPDFCreationProgressPanel::SolicitedPDFCreationProgressPanel(QWidget* parent) : QWidget(parent) {}

SolicitedPDFCreationProgressPanel::~SolicitedPDFCreationProgressPanel() = default;

} // namespace KWB
} // namespace Corvanta
