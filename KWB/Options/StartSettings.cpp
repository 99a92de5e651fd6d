#include "KWB/Options/StartSettings.h"

#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/ErrorHandler.h"
#include "KWB/MissingResourceHandler.h"
#include "KWB/Options/ConversionOptions.h"
#include "KWB/Options/Options.h"
#include "KWB/Options/SettingsFile.h"
#include "KWB/Options/VUDOptions.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/PDFCreationOptions.h"
#include "KWB/RecentFiles.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Corvanta {
namespace KWB {

bool LoadStartSettings(ErrorHandler& handler)
{
    Options::GetInstance()->LoadDefault();
    RecentFiles::Instance()->LoadFromSettings();
    ConversionOptions::GetInstance()->LoadDefault();
    PDFCreationOptions::GetInstance().LoadDefault();
    l_MissingResourceHandler.SetDownloadServer(Options::GetInstance()->GetDownloadServer());
    PCROptions::GetInstance().LoadDefault();
    return VUDOptions::GetInstance()->LoadDefault(handler);
}

void ShowDamagedSettingsNotice(QWidget* parent)
{
    const QList<DamagedSettingsFile> files = TakeDamagedSettingsFiles();
    if (!files.isEmpty())
        InfoMessageDialog::ShowInfo(DamagedSettingsText(files), parent);
}

void NoticeDamagedSettings(QWidget* window)
{
    const QPointer<QWidget> parent(window);
    QTimer::singleShot(0, window, [parent] { ShowDamagedSettingsNotice(parent); });
}

} // namespace KWB
} // namespace Corvanta
