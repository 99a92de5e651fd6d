#pragma once
// The standard dialog button (":/Images/Dialog/StandardButton.svg", hyphen
// naming, text size scaled 11) following the interaction mode: a mode change
// writes its table's exact row onto it as Qt properties and emits
// InteractionModeChanged. It keeps two layers of enabling: SetEnabled, the
// program's request, is ignored while the current row says "enabled" =
// "false" (exactly, case-sensitive), and otherwise applied; a row with
// "enabled" = "true" enables the button when its mode becomes current.
// ActionPushButton derives from it and overrides both virtual operations.

#include "KWB/ModeManager/ModeObjectItem.h"
#include "KWB/Widgets/PushButton.h"

namespace Corvanta {
namespace KWB {

class ModeManager;

class ModePushButton : public PushButton, public ModeObjectItem {
    Q_OBJECT

public:
    explicit ModePushButton(ModeManager* manager, QWidget* parent = nullptr);
    ModePushButton(const QString& text, ModeManager* manager, QWidget* parent = nullptr);
    ~ModePushButton() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

public slots:
    // Without a manager the request is always applied.
    virtual void SetEnabled(bool enabled);

signals:
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
};

} // namespace KWB
} // namespace Corvanta
