#pragma once
// A user command: a Qt action with a fixed numeric identifier (the catalogue
// is in ActionManager.h) that follows the interaction mode through its
// behaviour table (ModeBehaviour.h), which the registry installs.
//
// Two layers of enabling:
// - the mode layer: on every change of the mode key the action writes every
//   property its table holds for exactly that key as a Qt property ("enabled"
//   and "checked", "true" or "false"), and emits Enabled(value) for an
//   "enabled" of "true" or "false"; a key without rows changes nothing.
//   InteractionModeChanged is emitted at the end of every change, also for an
//   empty row.
// - the program layer: SetEnabled, SetDisabled and TriggerAction. While the
//   current key's "enabled" is exactly "false", SetEnabled disables the
//   action (and emits Enabled(false)) whatever it is asked, SetDisabled does
//   nothing and TriggerAction does not trigger. Otherwise they act at once.
// The look-ups use the manager's key at the time of the call. An action
// without a mode manager has no mode layer: it is never told of a change and
// its program layer always acts.
//
// New actions are enabled, not checkable, with an empty table. GUI thread
// only.

#include "KWB/ModeManager/ModeObjectItem.h"

#include <QAction>

namespace Corvanta {
namespace KWB {

class Action : public QAction, public ModeObjectItem {
    Q_OBJECT

public:
    Action(ModeManager* manager, unsigned int identifier, QObject* parent);
    ~Action() override;

    unsigned int GetIdentifier() const { return m_identifier; }

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

    // True while the current key's "enabled" is exactly "false"; false
    // without a mode manager. The action-bound widgets veto with it too.
    bool IsDisabledByMode() const;

    // Puts the text into the action's data (a string variant) and triggers
    // the action, without the mode check: the choice of a combo or spin box
    // bound to the action, which its handler reads from the data.
    void TriggerWithText(const QString& text);

signals:
    void Enabled(bool enabled);
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);

public slots:
    void SetEnabled(bool enabled);
    void SetDisabled(bool disabled);
    void TriggerAction();

private:
    const unsigned int m_identifier;
};

} // namespace KWB
} // namespace Corvanta
