#pragma once
// The page commands (rotate, delete, move, resize and scale pages).
//
// Placeholder: it keeps the view it is given and connects the five commands
// to slots that write one log line each and change nothing. Filled in place
// by the page operations issue. GUI thread only.

#include <QObject>
#include <QPointer>

namespace Corvanta {
namespace KWB {

class MainDocView;
class MainWindow;

class OnWholePageEditingController : public QObject {
    Q_OBJECT

public:
    OnWholePageEditingController(MainWindow* mainWindow, QObject* parent = nullptr);
    ~OnWholePageEditingController() override;

    void SetDocView(MainDocView* view);
    MainDocView* GetDocView() const;
    // Wires the page commands (actions 51 to 55) to this controller.
    void ConnectActions();

private slots:
    void RotatePages();
    void DeletePages();
    void MovePages();
    void ResizePages();
    void ScalePages();

private:
    MainWindow* m_mainWindow;
    QPointer<MainDocView> m_view;
};

} // namespace KWB
} // namespace Corvanta
