/*
 * Turns the print dialog's choice into a page range and runs it as an exchange between a renderer
 * and a print service, each on a thread of its own. A rendered page goes to the service by a
 * queued signal, and the service's answer asks the renderer for the next one. The service's thread
 * ends first and its end quits the renderer's thread; the finished() handlers, back on the GUI
 * thread, then drop the job's objects. m_service and m_renderer double as the mark of a running
 * job, so a new one starts only when both are null.
 */
#include "KWB/Printing/PrintController.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/ThreadStart.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Printing/PrintRenderer.h"
#include "KWB/Printing/PrintService.h"
#include "KWB/Views/MainDocView.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintEngine>
#include <QPrintDialog>
#include <QThread>

namespace Corvanta {
namespace KWB {

namespace {

// The paper size and orientation of the last page setup.
void ApplySettings(QPrinter& printer, const Options& options)
{
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(options.GetPrintPaperSize())));
    printer.setPageOrientation(options.GetPrintPageOrientation() == QPrinter::Landscape ? QPageLayout::Landscape
                                                                                        : QPageLayout::Portrait);
}

// The resolution the printer's settings chose ("Resolution" of the job's
// options, "600dpi" or "600x1200dpi"); 0 when they chose none.
int ChosenResolution(QPrinter& printer)
{
    QPrintEngine* engine = printer.printEngine();
    if (!engine)
        return 0;
    // The CUPS job options the print dialog set, as name-value pairs (Qt's
    // own key for them).
    const QPrintEngine::PrintEnginePropertyKey cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList options = engine->property(cupsOptions).toStringList();
    for (int i = 0; i + 1 < options.size(); i += 2) {
        if (options.at(i) != QLatin1String("Resolution"))
            continue;
        QString value = options.at(i + 1);
        value.remove(QLatin1String("dpi"));
        // With two figures the one before the x counts: "600x1200dpi" gives 600, as "600dpi" does.
        // Text that is no number, or a figure of 0 or less, gives 0, which stands for nothing
        // chosen.
        const int x = value.indexOf(QLatin1Char('x'));
        bool ok = false;
        const int dpi = (x >= 0 ? value.left(x) : value).toInt(&ok);
        return ok && dpi > 0 ? dpi : 0;
    }
    return 0;
}

} // namespace

PrintController::PrintController(QObject* parent) : QObject(parent), m_printer(QPrinter::HighResolution) {}

PrintController::~PrintController()
{
    // The job goes first, so its objects are deleted while the threads they live on still exist.
    // The threads themselves stay after a job, and a running QThread must not be deleted, hence
    // the wait before each delete.
    CancelAndWait();
    for (QThread* thread : {m_serviceThread, m_rendererThread}) {
        if (thread) {
            thread->quit();
            thread->wait();
            delete thread;
        }
    }
}

bool PrintController::IsPrinting() const
{
    return m_service || m_renderer;
}

void PrintController::Print(MainDocView* view)
{
    try {
        if (!view || !view->GetDoc())
            return;
        if (IsPrinting()) {
            KWB_LOG << Message("Print: a print job is running, no other starts");
            return;
        }
        Options* options = Options::GetInstance();
        ApplySettings(m_printer, *options);
        QPrintDialog dialog(&m_printer, view);
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage);
        if (dialog.exec() != QDialog::Accepted)
            return;
        quint32 first = 0, last = 0;
        switch (m_printer.printRange()) {
        case QPrinter::AllPages:
            first = 1;
            last = view->GetPageCount();
            break;
        case QPrinter::PageRange:
            // Clamped before the cast, since a negative int would turn into a huge quint32. An
            // unset 0 to 0 becomes 1 to 0, an empty range that paints nothing.
            first = quint32(qMax(1, m_printer.fromPage()));
            last = quint32(qMax(0, m_printer.toPage()));
            break;
        case QPrinter::CurrentPage:
            first = last = view->GetCurrentPageNo();
            break;
        default:
            return;
        }
        StartJob(view, first, last);
    } catch (const Error& error) {
        KWB_LOG << Message(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
}

bool PrintController::StartJob(MainDocView* view, quint32 first, quint32 last)
{
    if (!view || !view->GetDoc() || IsPrinting())
        return false;
    // In a document of 10 pages, 8 to 12 becomes 8 to 10. A range of 15 to 20 becomes 15 to 10,
    // which is empty: the renderer's first call then ends the job.
    last = qMin(last, view->GetPageCount());
    if (first == 0)
        first = 1;
    m_failure.clear();
    // The job is named after the document (a printer into files names its
    // file from it).
    m_printer.setDocName(QFileInfo(view->GetDoc()->GetFilePath()).fileName());
    const QRect area = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    // QRect's right and bottom are the last pixels inside, so 0 to 4799 makes a width of 4800.
    const QSizeF renderSize(area.right() - area.left() + 1, area.bottom() - area.top() + 1);
    m_service.reset(new PrintService(&m_printer, first, last));
    m_renderer.reset(new PrintRenderer(view->GetDoc(), first, last, renderSize, m_printer.resolution(), nullptr,
                                       PrintRenderer::ImageResolutionCap(m_printer.resolution(),
                                                                         ChosenResolution(m_printer))));
    // A thread kept from an earlier job loses its connections first; left in place they would add
    // up, and its end would call the handlers below several times.
    for (QThread** thread : {&m_rendererThread, &m_serviceThread}) {
        if (*thread)
            QObject::disconnect(*thread, nullptr, nullptr, nullptr);
        else
            *thread = new QThread;
    }
    m_renderer->moveToThread(m_rendererThread);
    m_service->moveToThread(m_serviceThread);

    auto* progress = new MainProgressDialog(true, view);
    progress->Initialize(0, int(last >= first ? last - first + 1 : 0), 0, QString());
    m_progress = progress;

    PrintRenderer* renderer = m_renderer.get();
    PrintService* service = m_service.get();
    // The renderer is the context object, so the first Render is posted to the renderer's thread
    // and waits in its queue until that thread runs.
    connect(m_serviceThread, &QThread::started, renderer, [renderer] { renderer->Render(true); });
    connect(renderer, &PrintRenderer::Rendered, service, &PrintService::Print);
    connect(service, &PrintService::Printed, renderer, &PrintRenderer::Render);
    connect(service, QOverload<int>::of(&PrintService::Printing), progress, &MainProgressDialog::SetProgress);
    connect(service, QOverload<QString>::of(&PrintService::Printing), progress, &MainProgressDialog::SetMessage);
    // The QThread objects belong to the GUI thread, so these quits are queued to it and need its
    // event loop to run.
    connect(service, &PrintService::Finished, m_serviceThread, &QThread::quit);
    // Reached only for an empty range: after the last page the service emits its own Finished and
    // asks for nothing more.
    connect(renderer, &PrintRenderer::Finished, m_serviceThread, &QThread::quit);
    connect(progress, &MainProgressDialog::CancelClicked, service, &PrintService::OnCancel);
    connect(renderer, &PrintRenderer::Cancelled, m_serviceThread, &QThread::quit);
    // A renderer that fails ends the job on the cancel path: the service answers Printed(false),
    // the renderer then emits Cancelled, and that quits the service's thread.
    connect(renderer, &PrintRenderer::Failed, service, &PrintService::OnCancel);
    connect(renderer, &PrintRenderer::Failed, this, &PrintController::OnFailed);
    connect(service, &PrintService::Failed, this, &PrintController::OnFailed);
    connect(m_serviceThread, &QThread::finished, m_rendererThread, &QThread::quit);
    connect(m_rendererThread, &QThread::finished, this, &PrintController::OnPrintRendererThreadFinished);
    connect(m_serviceThread, &QThread::finished, this, &PrintController::OnPrintServiceThreadFinished);
    connect(m_serviceThread, &QThread::finished, progress, &QDialog::accept);
    // The document goes with its view: the job stops before.
    connect(view, &MainDocView::CloseDocumentSignal, this, &PrintController::CancelAndWait, Qt::DirectConnection);

    if (view->GetOverlay())
        view->GetOverlay()->SetDialog(progress);
    else
        progress->show();
    Error error;
    if (StartThread(m_serviceThread, "print service", &error) && StartThread(m_rendererThread, "print renderer", &error))
        return true;
    // A thread that cannot be made would never end the job: the one that
    // runs stops unheard (its end would end the job a second time), and the
    // job fails here.
    for (QThread* thread : {m_serviceThread, m_rendererThread}) {
        QObject::disconnect(thread, nullptr, nullptr, nullptr);
        thread->quit();
        thread->wait();
    }
    m_service.reset();
    m_renderer.reset();
    progress->accept();
    ErrorMessageDialog::ShowError(error, view);
    return false;
}

void PrintController::CancelAndWait()
{
    if (!IsPrinting())
        return;
    // Nothing more is painted; both threads end and are waited for here, so
    // the finished() handlers, queued to this thread, find nothing to do.
    if (m_service)
        m_service->RequestCancel();
    // Neither the flag nor quit() interrupts a page being rendered or painted, so this can block
    // until that page is done. The caller must not hold the document's lock, or a renderer waiting
    // for it would never let its thread end.
    for (QThread* thread : {m_serviceThread, m_rendererThread}) {
        if (thread) {
            thread->quit();
            thread->wait();
        }
    }
    // The service aborts the printer's job when it goes.
    m_service.reset();
    m_renderer.reset();
    if (m_progress)
        m_progress->accept();
    emit JobEnded();
}

void PrintController::OnFailed(QString message)
{
    // Only kept here; the box is shown by OnPrintServiceThreadFinished, once the service is gone.
    m_failure = message;
}

void PrintController::OnPrintRendererThreadFinished()
{
    KWB_LOG << Message("Control: PrintRendererThread finished()");
    if (m_serviceThread && m_serviceThread->isRunning())
        return;
    m_renderer.reset();
    if (!m_service)
        emit JobEnded();
}

void PrintController::OnPrintServiceThreadFinished()
{
    KWB_LOG << Message("Control: PrintServiceThread finished()");
    m_service.reset();
    // The renderer's thread was told to quit just before this handler. If it is still busy, its
    // own handler drops the renderer and emits JobEnded, since the object must not be deleted
    // while its thread may be using it.
    if (m_rendererThread && !m_rendererThread->isRunning()) {
        m_renderer.reset();
    }
    const QString failure = m_failure;
    m_failure.clear();
    if (!failure.isEmpty())
        ErrorMessageDialog::ShowError(failure);
    if (!m_renderer)
        emit JobEnded();
}

void PrintController::PageSetup(MainDocView* view)
{
    try {
        // Works on a printer of its own, so m_printer is untouched even during a job. The choice
        // reaches m_printer through the options at the next Print; a direct StartJob takes
        // m_printer as it stands.
        QPrinter printer(QPrinter::HighResolution);
        Options* options = Options::GetInstance();
        ApplySettings(printer, *options);
        QPageSetupDialog dialog(&printer, view);
        if (dialog.exec() != QDialog::Accepted)
            return;
        options->SetPrintPageOrientation(
            printer.pageLayout().orientation() == QPageLayout::Landscape ? QPrinter::Landscape : QPrinter::Portrait);
        options->SetPrintPaperSize(QPagedPaintDevice::PageSize(printer.pageLayout().pageSize().id()));
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
}

} // namespace KWB
} // namespace Corvanta
