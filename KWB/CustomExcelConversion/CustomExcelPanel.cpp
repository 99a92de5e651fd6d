#include "KWB/CustomExcelConversion/CustomExcelPanel.h"

namespace Corvanta {
namespace KWB {

CustomExcelPanel::CustomExcelPanel(ModeManager* modeManager, QWidget* parent) : DockWidget(modeManager, parent)
{
    setObjectName(QStringLiteral("CustomExcelPanel"));
    setWidget(new QWidget(this));
}

CustomExcelPanel::~CustomExcelPanel() = default;

void CustomExcelPanel::DocumentChange(MainDocView*, MainDocView*) {}

} // namespace KWB
} // namespace Corvanta
