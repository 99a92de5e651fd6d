#pragma once
// The convert-to-spreadsheet command (identifier 72). Its trigger becomes
// AutoConvertToExcel() while the mode key is (Conversion, Conversion),
// CustomConvertToExcel() while it is (Conversion,
// CustomSpreadsheetConversion), and neither in any other key: each change of
// key rewires triggered() on the action itself, signal to signal, so that
// each trigger emits at most one of the two, once.

#include "KWB/Actions/Action.h"

namespace Corvanta {
namespace KWB {

class ExcelAction : public Action {
    Q_OBJECT

public:
    ExcelAction(ModeManager* manager, QObject* parent);
    ~ExcelAction() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

signals:
    void AutoConvertToExcel();
    void CustomConvertToExcel();
};

} // namespace KWB
} // namespace Corvanta
