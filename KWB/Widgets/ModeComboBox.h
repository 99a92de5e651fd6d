#pragma once
// Combo boxes that follow the interaction mode.
//
// ModeComboBox: a plain QComboBox with a mode item registered with its
// manager (none when null); a mode change writes the box's own row for
// exactly the new key onto it as Qt properties, then emits
// InteractionModeChanged (also for an empty row).
//
// ActionComboBox: a mode combo box without a manager bound to an action:
// choosing another item puts the item's text into the action's data (a
// string variant) and triggers the action once, so the action's handler
// reads the choice from the data. It applies no table; a mode change given
// to it only emits its InteractionModeChanged.

#include "KWB/ModeManager/ModeObjectItem.h"

#include <QComboBox>
#include <QPointer>

namespace Corvanta {
namespace KWB {

class Action;

class ModeComboBox : public QComboBox, public ModeObjectItem {
    Q_OBJECT

public:
    explicit ModeComboBox(ModeManager* manager, QWidget* parent = nullptr);
    ~ModeComboBox() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

signals:
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
};

class ActionComboBox : public ModeComboBox {
    Q_OBJECT

public:
    explicit ActionComboBox(Action* action, QWidget* parent = nullptr);
    ~ActionComboBox() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

signals:
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);

public slots:
    void CurrentIndexChangedSlot(const QString& text);

private:
    QPointer<Action> m_action;
};

} // namespace KWB
} // namespace Corvanta
