#pragma once
// A kit label (Label.h) that greys out with its action: the action's
// Enabled(bool) sets the label's enabled state. The label starts in the
// action's enabled state. The action is not owned.

#include "KWB/Widgets/Label.h"

#include <QPointer>

namespace Corvanta {
namespace KWB {

class Action;

class ActionLabel : public Label {
    Q_OBJECT

public:
    ActionLabel(const QString& text, Action* action, QWidget* parent = nullptr);
    ~ActionLabel() override;

public slots:
    void setEnabled(bool enabled);

private:
    QPointer<Action> m_action;
};

} // namespace KWB
} // namespace Corvanta
