#pragma once
// Printing the document of a view through Qt's print support: Print runs the
// print dialog (all pages, a page range or the current page) and starts a
// job on two threads reused by later jobs: the renderer renders one page at a
// time under the document's lock, the print service paints it on the printer,
// and a progress dialog over the view shows the page and offers Cancel.
// PageSetup keeps the paper size and orientation in the settings.
//
// One job at a time: a Print while one runs does nothing (one log line). A
// typed range is clamped to the document. A cancel prints nothing; a printer
// that fails ends the job with an error box. CancelAndWait (also when the
// view asks to close its document, and in the destructor) stops a running
// job and waits for both threads. GUI thread only.

#include <QObject>
#include <QPointer>
#include <QPrinter>

#include <memory>

class QThread;

namespace Corvanta {
namespace KWB {

class MainDocView;
class MainProgressDialog;
class PrintRenderer;
class PrintService;

class PrintController : public QObject {
    Q_OBJECT

public:
    explicit PrintController(QObject* parent = nullptr);
    ~PrintController() override;

    void Print(MainDocView* view);
    void PageSetup(MainDocView* view);
    // Starts a job over pages first..last (clamped to the document) of the
    // view's document without asking; false when none was started (a
    // thread that cannot be made: ERR_NOT_ENOUGH_RESOURCES is shown).
    bool StartJob(MainDocView* view, quint32 first, quint32 last);
    bool IsPrinting() const;
    void CancelAndWait();
    QPrinter& GetPrinter() { return m_printer; }

signals:
    // The job's threads have ended.
    void JobEnded();

public slots:
    void OnPrintRendererThreadFinished();
    void OnPrintServiceThreadFinished();

private slots:
    void OnFailed(QString message);

private:
    QPrinter m_printer;
    std::unique_ptr<PrintService> m_service;
    std::unique_ptr<PrintRenderer> m_renderer;
    QThread* m_serviceThread = nullptr;
    QThread* m_rendererThread = nullptr;
    QPointer<MainProgressDialog> m_progress;
    QString m_failure;
};

} // namespace KWB
} // namespace Corvanta
