#pragma once
// A group of checkable actions that, unlike QActionGroup, lets the checked
// action be unchecked again, leaving none checked.
//
// The group records the actions checked since the record was last cleared.
// When a member is checked and the group is exclusive, every recorded action
// is unchecked and the record cleared; then the member is recorded if it is
// still checked. Unchecking changes nothing. A group that is not exclusive
// records every check and unchecks nothing. SetExclusive(true) unchecks the
// recorded actions that are still checked and checks the first of them
// again, so that it ends the only one checked. A member checked again after
// being unchecked stays checked (it is not unchecked by its own old record).
//
// Actions are not owned; a member destroyed meanwhile is skipped. An action
// that is not checkable is refused with the log line "Tried to group
// uncheckable action:" and its object name; removing an action that is not
// a member logs "Action:", its object name and ",is not a part of a group".
// Starts empty and exclusive. GUI thread only.

#include <QObject>
#include <QPointer>

#include <vector>

class QAction;

namespace Corvanta {
namespace KWB {

class ActionGroup : public QObject {
    Q_OBJECT

public:
    explicit ActionGroup(QObject* parent = nullptr);
    ~ActionGroup() override;

    void AddAction(QAction* action);
    // Removes the first occurrence and its connection; the record is kept.
    void RemoveAction(QAction* action);
    void SetExclusive(bool exclusive);

    bool IsExclusive() const { return m_exclusive; }
    // The members still alive, in the order added.
    std::vector<QAction*> GetActions() const;

public slots:
    void ActionToggled(bool toggled);

private:
    std::vector<QPointer<QAction>> m_actions;
    bool m_exclusive = true;
    std::vector<QPointer<QAction>> m_checked;
};

} // namespace KWB
} // namespace Corvanta
