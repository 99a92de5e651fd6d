#include "KWB/Util/PdfTargets.h"

#include "KWB/DebugLogger.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Util/MimeData.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QUrlQuery>

namespace Corvanta {
namespace KWB {
namespace Util {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("PdfTargets", text);
}

bool IsPdfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(1024).contains("%PDF-");
}

bool IsMediaFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!suffix.isEmpty()) {
        const QMap<QString, QString> table = MimeData::InitializeMimeExtension();
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            if (it.value().toLower() == suffix)
                return true;
    }
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).name();
    return type.startsWith(QLatin1String("audio/")) || type.startsWith(QLatin1String("video/"));
}

} // namespace

bool IsSafePdfUri(const QString& uri)
{
    const QUrl url(uri.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("mailto"))
        return false;
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems()) {
        const QString key = item.first.toLower();
        if (key == QLatin1String("attach") || key == QLatin1String("attachment"))
            return false;
    }
    return true;
}

bool OpenPdfUri(const QString& uri, QWidget* parent)
{
    if (!IsSafePdfUri(uri)) {
        KWB_LOG << Message("An address the document names is not opened:") << Message(uri);
        InfoMessageDialog::ShowInfo(Tr("This address is not opened:\n%1").arg(uri), parent);
        return false;
    }
    return QDesktopServices::openUrl(QUrl(uri.trimmed(), QUrl::TolerantMode));
}

bool OpenPdfTemporaryFile(const QString& path, const QString& displayName, QWidget* parent)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (!IsPdfFile(path) && !IsMediaFile(path)) {
        const QString type = QMimeDatabase().mimeTypeForFile(path).name();
        const QString question =
            Tr("The attachment \"%1\" is of the type %2.\nDo you want to open it?").arg(displayName, type);
        if (QuestionMessageDialog::ShowQuestion(question, KWBYes | KWBNo, QString(), parent) != 1)
            return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
