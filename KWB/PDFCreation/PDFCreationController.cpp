/*
 * Links the files a user picks to creation jobs in the dispatcher and to progress dialogs in the
 * panel. CreatePDF makes a job and a dialog for each file, wires the two together and starts the
 * batch only afterwards. When a dialog closes, the panel's signal leads to OneCreationJobFinished,
 * which goes by the number of dialogs left to decide whether the bubble and the button go off.
 * Created documents pass from the dispatcher straight to the controller's own signal.
 */
#include "KWB/PDFCreation/PDFCreationController.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/PDFCreation/CreationProgressBubble.h"
#include "KWB/PDFCreation/PDFCreationDispatcher.h"
#include "KWB/PDFCreation/PDFCreationFactory.h"
#include "KWB/PDFCreation/PDFCreationProgressDialog.h"
#include "KWB/PDFCreation/SolicitedPDFCreationProgressPanel.h"

namespace Corvanta {
namespace KWB {

namespace {

void EnableProgressButton(bool enabled)
{
    if (Action* action = ActionManager::GetInstance(nullptr)->GetAction(PdfCreationProgressAction))
        action->SetEnabled(enabled);
}

} // namespace

// The dispatcher is a child of the controller and is destroyed with it. A null panel is accepted;
// CreatePDF then makes no jobs.
PDFCreationController::PDFCreationController(SolicitedPDFCreationProgressPanel* panel, QObject* parent)
    : QObject(parent), m_panel(panel), m_dispatcher(new PDFCreationDispatcher(this))
{
    if (m_panel)
        connect(m_panel, &SolicitedPDFCreationProgressPanel::OneDialogIsClosedSignal, this,
                &PDFCreationController::OneCreationJobFinished);
    connect(m_dispatcher, &PDFCreationDispatcher::NewPDFDocumentCreated, this,
            &PDFCreationController::NewPDFDocumentCreated);
}

PDFCreationController::~PDFCreationController() = default;

void PDFCreationController::SetCreationBubble(CreationProgressBubble* bubble, bool balloonsOn)
{
    m_bubble = bubble;
    m_balloonsOn = balloonsOn;
}

void PDFCreationController::ShowBubble(bool show)
{
    if (!m_bubble || !m_balloonsOn)
        return;
    m_bubble->setVisible(show);
    if (show)
        m_bubble->raise();
}

void PDFCreationController::CreatePDF()
{
    try {
        const QStringList sources = FileDialog::GetOpenFilesDialog(nullptr, tr("All Files (*.*)"));
        if (sources.isEmpty() || !m_panel)
            return;
        QStringList started;
        for (const QString& source : sources) {
            const QString destination = GetTempFilePath(QStringLiteral("pcr"), QStringLiteral("pdf"));
            PDFCreationFactory* job = m_dispatcher->InitializeCreationFactories({{destination, source, QString()}});
            if (!job)
                continue;
            // Asked before AddProgressDialog, so bubble and button come on when a job joins an
            // empty panel; otherwise they are left as they are.
            if (m_panel->CurrentNumberOfDialogs() == 0) {
                ShowBubble(true);
                EnableProgressButton(true);
            }
            PDFCreationProgressDialog* dialog = m_panel->AddProgressDialog(source, QString());
            // Direct, because the job lives in its own thread, which is busy inside Start: a
            // queued Cancel would be delivered only after the creation had ended.
            connect(dialog, &PDFCreationProgressDialog::CancelSignal, job, &PDFCreationFactory::Cancel,
                    Qt::DirectConnection);
            connect(job, &PDFCreationFactory::FactoryFinished, dialog, &PDFCreationProgressDialog::ConversionEnd);
            connect(job, &PDFCreationFactory::MessageChanged, dialog,
                    &PDFCreationProgressDialog::SetProgressStateMessage);
            started << source;
        }
        // Comes after the connections above, so even a job that ends at once cannot finish before
        // its dialog is listening.
        m_dispatcher->Start(started);
    } catch (const Error& error) {
        // No temporary folder: nothing was started for the files left.
        ErrorMessageDialog::ShowError(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
}

void PDFCreationController::ShowProgressDialogPanel()
{
    if (m_bubble && m_balloonsOn && m_bubble->isVisible())
        ShowBubble(false);
    if (!m_panel)
        return;
    // isHidden tells the panel's own state, whether or not its parent window is showing.
    if (m_panel->isHidden())
        m_panel->Show();
    else
        m_panel->Hide();
}

void PDFCreationController::OneCreationJobFinished()
{
    // With three dialogs open, the first two closings stop here and the last one goes on to switch
    // things off.
    if (m_panel && m_panel->CurrentNumberOfDialogs() > 0)
        return;
    ShowBubble(false);
    EnableProgressButton(false);
}

} // namespace KWB
} // namespace Corvanta
