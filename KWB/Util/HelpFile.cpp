/*
 * Opens a help page in the desktop's browser, choosing between a local file and the online site.
 * The data directory is looked up on each call, and a failed lookup simply leads to the online
 * page.
 */
#include "KWB/Util/HelpFile.h"

#include "KWB/Error.h"
#include "KWB/FileSystem.h"
#include "KWB/Util/WebAddresses.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace Corvanta {
namespace KWB {
namespace {

// The data directory with its "/", or empty when it cannot be named.
QString DataDirOrEmpty()
{
    try {
        return GetDataDirPath(true);
    } catch (...) {
        return QString();
    }
}

} // namespace

void OpenHelpFile(const char* page)
{
    // The pointer is tested before it is read, so null and "" both mean the start page.
    const bool startPage = !page || !*page;
    const QString dataDir = DataDirOrEmpty();
    const QString localPath = startPage ? dataDir + QLatin1String("Help/KWBS/help_frame.htm")
                                        : dataDir + QLatin1String("Help/KWBS/html/") + QString::fromUtf8(page);
    // With an empty directory localPath would be relative and could match a file under the current
    // directory, hence the first test.
    if (!dataDir.isEmpty() && QFile::exists(localPath)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(localPath));
        return;
    }
    const QString online =
        QString::fromLatin1(kOnlineHelpBaseURL) + (startPage ? QStringLiteral("index.htm") : QString::fromUtf8(page));
    QDesktopServices::openUrl(QUrl(online, QUrl::TolerantMode));
}

} // namespace KWB
} // namespace Corvanta
