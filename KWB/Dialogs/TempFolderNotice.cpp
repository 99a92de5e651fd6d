/*
 * Reports a fallback reason, if there is one, first to the log and then in a deferred dialog.
 */
#include "KWB/Dialogs/TempFolderNotice.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/FileSystem.h"

#include <QTimer>

namespace Corvanta {
namespace KWB {

void NoticeTempDirFallback()
{
    const QString reason = GetTempDirFallbackReason();
    if (reason.isEmpty())
        return;
    KWB_LOG << Message(reason);
    // The lambda holds its own copy of the reason, as this function has returned by then.
    QTimer::singleShot(0, [reason] {
        ErrorMessageDialog::ShowError(Error(ERR_ACCESS_DENIED, __PRETTY_FUNCTION__, __LINE__, 0, reason.toStdString()));
    });
}

} // namespace KWB
} // namespace Corvanta
