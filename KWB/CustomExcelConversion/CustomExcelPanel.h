#pragma once
// The right side panel of the custom spreadsheet mode.
//
// Placeholder: an empty dock that follows the current document without
// showing anything of it. Filled in place by the custom spreadsheet issue.
// GUI thread only.

#include "KWB/DocumentSwap.h"
#include "KWB/Widgets/DockWidget.h"

namespace Corvanta {
namespace KWB {

class CustomExcelPanel : public DockWidget, public DocumentSwap {
    Q_OBJECT

public:
    CustomExcelPanel(ModeManager* modeManager, QWidget* parent = nullptr);
    ~CustomExcelPanel() override;

    void DocumentChange(MainDocView* previous, MainDocView* current) override;
};

} // namespace KWB
} // namespace Corvanta
