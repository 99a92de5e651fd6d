#pragma once
// Runs the PDF actions (go to page, links) of one document view.
//
// Placeholder: a go-to action moves the view to its page, a URI action goes
// through the safe address routine (KWB/Util/PdfTargets.h); the other kinds
// are only logged. The PDF actions component fills it in place.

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

    // Whether the action did something.
    bool ExecuteAction(PDFAction* action);

private:
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
