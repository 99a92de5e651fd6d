#pragma once
// The conversion commands of the main window.
//
// Placeholder: this first form holds the constructor, the batch conversion
// slot and the busy-mode signal the main controller connects to; the slot
// writes one log line and converts nothing. The conversion control fills it
// in place. GUI thread only.

#include <QObject>

namespace Corvanta {
namespace KWB {

class MainDocView;
class MainTabWidget;
class ModeManager;

class ConversionController : public QObject {
    Q_OBJECT

public:
    ConversionController(MainTabWidget* tabWidget, ModeManager* modeManager, QObject* parent = nullptr);
    ~ConversionController() override;

public slots:
    void BatchConvert();

signals:
    void ActivateBusyMode(MainDocView* view);

private:
    MainTabWidget* m_tabWidget;
    ModeManager* m_modeManager;
};

} // namespace KWB
} // namespace Corvanta
