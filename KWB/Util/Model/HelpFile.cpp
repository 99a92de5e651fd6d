#include "KWB/Util/Model/HelpFile.h"

#include "KWB/Model/Error.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/WebAddresses.h"

#include <QDesktopServices>
#include <QFileInfo>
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
    const bool startPage = !page || !*page;
    const QString dataDir = DataDirOrEmpty();
    const QString indexPath = dataDir + QLatin1String("Help/KWBS/help_frame.htm");
    const QString localPath =
        startPage ? indexPath : dataDir + QLatin1String("Help/KWBS/html/") + QString::fromUtf8(page);
    if (!dataDir.isEmpty()) {
        // A topic without a page of its own opens the local start page, which
        // lists every topic, rather than a page of the site.
        for (const QString& path : {localPath, indexPath})
            if (QFileInfo(path).isFile()) {
                QDesktopServices::openUrl(QUrl::fromLocalFile(path));
                return;
            }
    }
    const QString online =
        QString::fromLatin1(kOnlineHelpBaseURL) + (startPage ? QStringLiteral("index.htm") : QString::fromUtf8(page));
    QDesktopServices::openUrl(QUrl(online, QUrl::TolerantMode));
}

} // namespace KWB
} // namespace Corvanta
