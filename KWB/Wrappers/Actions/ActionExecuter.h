#pragma once
// Runs the PDF actions of one document view (links, screens, bookmarks):
// each action runs itself against the view and the executer announces those
// that were carried out.

#include <QObject>

namespace Corvanta {
namespace KWB {

class MainDocView;
class PDFAction;

class ActionExecuter : public QObject {
    Q_OBJECT
public:
    ActionExecuter(MainDocView* view, QObject* parent) : QObject(parent), m_view(view) {}
    ~ActionExecuter() override = default;

    MainDocView* GetMainDocView() const { return m_view; }

    // Runs the action (null does nothing); ActionExecuted follows when the
    // action reports it was carried out and the action and the executer are
    // still there (an action that closes its view ends them both).
    void ExecuteAction(PDFAction* action);
    // Runs the action once the event being handled is over: a click, key or
    // menu command that asks for it then never meets an item, page or panel
    // freed by what the action did (opening, replacing or closing a
    // document rebuilds them). With `take` the executer deletes the action
    // after the run; an action deleted before its run (with its document)
    // does not run.
    void ExecuteQueued(PDFAction* action, bool take);

signals:
    void ActionExecuted(KWB::PDFAction* action);

private:
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
