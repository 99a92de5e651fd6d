#pragma once
// Runs the PDF actions (go to page, links) of one document view.
//
// Placeholder: knows its view only; the PDF actions component fills it in
// place.

#include <QObject>

namespace Corvanta {
namespace KWB {

class MainDocView;

class ActionExecuter : public QObject {
    Q_OBJECT
public:
    ActionExecuter(MainDocView* view, QObject* parent) : QObject(parent), m_view(view) {}
    ~ActionExecuter() override = default;

    MainDocView* GetMainDocView() const { return m_view; }

private:
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
