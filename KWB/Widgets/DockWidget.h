#pragma once
// The kit's dock, whose properties and visibility follow the interaction
// mode. A mode change writes the table's exact row onto the dock as Qt
// properties (properties the row does not name keep their values), then
// emits InteractionModeChanged. Whoever shows or hides the dock calls
// SetVisible, never setVisible: while the current row says "visible" =
// "false" (exactly) the dock stays hidden whatever is asked.

#include "KWB/ModeManager/ModeObjectItem.h"

#include <QDockWidget>

namespace Corvanta {
namespace KWB {

class ModeManager;

class DockWidget : public QDockWidget, public ModeObjectItem {
    Q_OBJECT

public:
    explicit DockWidget(ModeManager* modeManager, QWidget* parent = nullptr);
    ~DockWidget() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

public slots:
    void SetVisible(bool visible);

signals:
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    void DockAboutToClose();

protected:
    // Emits DockAboutToClose, then closes as QDockWidget does.
    void closeEvent(QCloseEvent* event) override;
};

} // namespace KWB
} // namespace Corvanta
