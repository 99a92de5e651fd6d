#pragma once
// Double spin boxes that follow the interaction mode, as the combo boxes of
// ModeComboBox.h do: ModeDoubleSpinBox applies its own row for the new key
// and emits InteractionModeChanged; ActionDoubleSpinBox, bound to an action,
// puts the shown text of every new value (prefix and suffix included) into
// the action's data and triggers the action once, and on a mode change only
// emits its InteractionModeChanged.

#include "KWB/ModeManager/ModeObjectItem.h"

#include <QDoubleSpinBox>
#include <QPointer>

namespace Corvanta {
namespace KWB {

class Action;

class ModeDoubleSpinBox : public QDoubleSpinBox, public ModeObjectItem {
    Q_OBJECT

public:
    explicit ModeDoubleSpinBox(ModeManager* manager, QWidget* parent = nullptr);
    ~ModeDoubleSpinBox() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

signals:
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
};

class ActionDoubleSpinBox : public ModeDoubleSpinBox {
    Q_OBJECT

public:
    explicit ActionDoubleSpinBox(Action* action, QWidget* parent = nullptr);
    ~ActionDoubleSpinBox() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

signals:
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);

public slots:
    void ValueChanged(const QString& text);

private:
    QPointer<Action> m_action;
};

} // namespace KWB
} // namespace Corvanta
