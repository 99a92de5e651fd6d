/*
 * Lists or snapshots an output folder, takes over the opening of file URLs from the desktop, and
 * presses Cancel in a running conversion's progress dialog. Tree builds on Entries and calls
 * itself for each subfolder, so a whole output can be compared as one map. An OpenedFiles object
 * is the URL handler from its constructor to its destructor.
 */
#include "kwb/Conversion/ConversionAnswers.h"

#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Views/MainDocView.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Corvanta {
namespace KWBTest {

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QMap<QString, QByteArray> Tree(const QString& dir, const QString& prefix)
{
    QMap<QString, QByteArray> tree;
    for (const QString& entry : Entries(dir)) {
        const QString path = QDir(dir).filePath(entry);
        if (QFileInfo(path).isDir()) {
            tree.insert(prefix + entry + QLatin1Char('/'), QByteArray());
            const QMap<QString, QByteArray> below = Tree(path, prefix + entry + QLatin1Char('/'));
            for (auto it = below.begin(); it != below.end(); ++it)
                tree.insert(it.key(), it.value());
        } else {
            QFile file(path);
            tree.insert(prefix + entry, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>"));
        }
    }
    return tree;
}

void CancelAtFirstProgress(KWB::AsyncDocumentConverter* converter, KWB::MainDocView* view, bool& pressed)
{
    // The connection has no receiver object to end it, so `view` and `pressed` must outlive the
    // converter's last progress signal.
    QObject::connect(converter, &KWB::AsyncDocumentConverter::Progress, [view, &pressed] {
        auto* progress = qobject_cast<KWB::MainProgressDialog*>(view->GetOverlay()->GetDialog());
        if (pressed || !progress)
            return;
        // Set before the click, so progress that arrives while the click is handled doesn't press
        // again.
        pressed = true;
        progress->OnCancelButtonClicked();
    });
}

OpenedFiles::OpenedFiles()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");
}

OpenedFiles::~OpenedFiles()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

} // namespace KWBTest
} // namespace Corvanta
