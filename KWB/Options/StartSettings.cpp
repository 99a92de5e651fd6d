/*
 * Loads the settings groups at program start and turns the list of damaged settings files into a
 * notice for the user. Loading comes first, since it is what fills the options the notices look
 * at. The window variant and the relay variant both take the list of damaged files and postpone
 * their box to the event loop; the relay variant adds what became of the PDF security settings and
 * logs its text.
 */
#include "KWB/Options/StartSettings.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/Model/MissingResourceHandler.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Options/Model/SettingsFile.h"
#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/Model/RecentFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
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
    // The server address comes from Options, so this has to follow its LoadDefault.
    l_MissingResourceHandler.SetDownloadServer(Options::GetInstance()->GetDownloadServer());
    PCROptions::GetInstance().LoadDefault();
    // This load alone decides the result, and it runs last so that a failure does not keep the
    // other groups from being loaded.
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
    // The window is also the timer's context: if it is destroyed before the event loop gets here,
    // the call is dropped.
    QTimer::singleShot(0, window, [parent] { ShowDamagedSettingsNotice(parent); });
}

QString RelayDamagedSettingsText()
{
    const QList<DamagedSettingsFile> files = TakeDamagedSettingsFiles();
    if (files.isEmpty())
        return QString();
    QString text = DamagedSettingsText(files);
    const QString engineFile = QFileInfo(PCROptions::DefaultPath()).absoluteFilePath();
    bool engineFileDamaged = false;
    // Both sides are made absolute first, so that a relative and an absolute spelling of the same
    // file compare equal.
    for (const DamagedSettingsFile& file : files)
        engineFileDamaged = engineFileDamaged || QFileInfo(file.path).absoluteFilePath() == engineFile;
    if (engineFileDamaged) {
        // These are the values in force after loading, so PCROptions must have been loaded before
        // this text is built.
        const PCROptions::Security& security = PCROptions::GetInstance().GetSecurity();
        // One non-empty password, open or change, is enough to leave out ", without passwords"; %1
        // is then replaced by nothing.
        const bool passwords = !security.GetPasswordOpen().isEmpty() || !security.GetPasswordChange().isEmpty();
        text += QStringLiteral("\n\n") +
                (security.GetSecurePDF()
                     ? QCoreApplication::translate("Corvanta::KWB::StartSettings",
                                                   "The security settings changed with them: the PDF files are "
                                                   "encrypted with the default settings%1.")
                           .arg(passwords ? QString() : QCoreApplication::translate("Corvanta::KWB::StartSettings",
                                                                                    ", without passwords"))
                     : QCoreApplication::translate("Corvanta::KWB::StartSettings",
                                                   "The security settings changed with them: the PDF files are no "
                                                   "longer encrypted and have no open or change password."));
    }
    return text;
}

void NoticeRelayDamagedSettings()
{
    const QString text = RelayDamagedSettingsText();
    if (text.isEmpty())
        return;
    // The relay has no window of its own to keep the notice in: the log
    // keeps what the box said.
    KWB_LOG << Message(QStringLiteral("Damaged settings notice: ") +
                       QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified());
    // The text is captured by value because this function has returned by the time the box opens.
    // The log line above is written at once and does not depend on the event loop.
    QTimer::singleShot(0, [text] { InfoMessageDialog::ShowInfo(text, nullptr); });
}

} // namespace KWB
} // namespace Corvanta
