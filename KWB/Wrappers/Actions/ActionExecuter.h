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
    // action reports it was carried out.
    void ExecuteAction(PDFAction* action);

signals:
    void ActionExecuted(KWB::PDFAction* action);

private:
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
