/*
 * Runs each dialog over the window last given to SetMainWindow, blocking its caller in exec()
 * until the dialog closes.
 */
#include "KWB/SmallDialogsController.h"

#include "KWB/Dialogs/AboutDialog.h"
#include "KWB/Dialogs/QuickStartTipsDialog.h"
#include "KWB/MainWindow.h"

#include <memory>

namespace Corvanta {
namespace KWB {

SmallDialogsController::SmallDialogsController(QObject* parent) : QObject(parent) {}

SmallDialogsController::~SmallDialogsController() = default;

void SmallDialogsController::SetMainWindow(MainWindow* mainWindow)
{
    // Not owned: the window has to outlive its use here. Until one is set, the dialogs are built
    // with null.
    m_mainWindow = mainWindow;
}

void SmallDialogsController::ShowAboutDialog()
{
    std::unique_ptr<AboutDialog> dialog(new AboutDialog(m_mainWindow));
    dialog->exec();
}

void SmallDialogsController::ShowQuickStartTipsDialog()
{
    std::unique_ptr<QuickStartTipsDialog> dialog(new QuickStartTipsDialog(m_mainWindow));
    dialog->exec();
}

} // namespace KWB
} // namespace Corvanta
