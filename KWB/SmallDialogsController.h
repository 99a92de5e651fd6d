#pragma once
// Shows the About box and the quick start tips of the main window, each
// modal, made when asked and deleted when closed. GUI thread only.

#include <QObject>

namespace Corvanta {
namespace KWB {

class MainWindow;

class SmallDialogsController : public QObject {
    Q_OBJECT

public:
    explicit SmallDialogsController(QObject* parent = nullptr);
    ~SmallDialogsController() override;

    MainWindow* GetMainWindow() const { return m_mainWindow; }

public slots:
    void SetMainWindow(MainWindow* mainWindow);
    void ShowAboutDialog();
    void ShowQuickStartTipsDialog();

private:
    MainWindow* m_mainWindow = nullptr;
};

} // namespace KWB
} // namespace Corvanta
