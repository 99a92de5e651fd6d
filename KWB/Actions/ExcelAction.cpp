#include "KWB/Actions/ExcelAction.h"

namespace Corvanta {
namespace KWB {

ExcelAction::ExcelAction(ModeManager* manager, QObject* parent) : Action(manager, 72, parent) {}

ExcelAction::~ExcelAction() = default;

void ExcelAction::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    Action::SetInteractionMode(mode, subMode);
    const bool conversion = mode == DocumentInteractionMode::Conversion;
    const bool automatic = conversion && subMode == DocumentInteractionSubMode::Conversion;
    const bool custom = conversion && subMode == DocumentInteractionSubMode::CustomSpreadsheetConversion;
    if (!custom)
        disconnect(this, &QAction::triggered, this, &ExcelAction::CustomConvertToExcel);
    if (!automatic)
        disconnect(this, &QAction::triggered, this, &ExcelAction::AutoConvertToExcel);
    // Unique, so that applying the same key twice (a new table, a new
    // manager) still emits once per trigger.
    if (automatic)
        connect(this, &QAction::triggered, this, &ExcelAction::AutoConvertToExcel, Qt::UniqueConnection);
    if (custom)
        connect(this, &QAction::triggered, this, &ExcelAction::CustomConvertToExcel, Qt::UniqueConnection);
}

} // namespace KWB
} // namespace Corvanta
