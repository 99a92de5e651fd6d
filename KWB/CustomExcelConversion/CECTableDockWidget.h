#pragma once
// Two small widgets of the custom spreadsheet side panels: a dock widget
// whose properties follow the document's interaction mode through its
// behaviour table, and a narrow tab bar along a panel's right edge whose
// current tab, clicked again, reports itself once more.

#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/ModeManager/ModeObjectItem.h"

#include <QDockWidget>
#include <QTabBar>

namespace Corvanta {
namespace KWB {

class ModeManager;

class CECTableDockWidget : public QDockWidget, public ModeObjectItem {
    Q_OBJECT
public:
    CECTableDockWidget(ModeManager* manager, QWidget* parent);
    ~CECTableDockWidget() override;

    // Sets the properties the table holds for exactly this pair, then
    // emits InteractionModeChanged.
    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

signals:
    void InteractionModeChanged(Corvanta::KWB::DocumentInteractionMode mode,
                                Corvanta::KWB::DocumentInteractionSubMode subMode);
};

class CECPanelTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit CECPanelTabBar(QWidget* parent);

    static constexpr int s_width = 36;
    static constexpr int s_tabHeight = 48;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // 36 pixels wide and as high as the parent; without a parent the height
    // stays.
    void resizeEvent(QResizeEvent* event) override;
    QSize tabSizeHint(int index) const override;
};

} // namespace KWB
} // namespace Corvanta
