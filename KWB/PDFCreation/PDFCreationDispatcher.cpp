#include "KWB/PDFCreation/PDFCreationDispatcher.h"

#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/UnsupportedDocumentDialog.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/ThreadStart.h"
#include "KWB/PDFCreation/AbstractPDFCreationListener.h"
#include "KWB/PDFCreation/PDFCreationFactory.h"

#include <QThread>

namespace Corvanta {
namespace KWB {

PDFCreationDispatcher::PDFCreationDispatcher(QObject* parent) : QObject(parent) {}

PDFCreationDispatcher::~PDFCreationDispatcher()
{
    // Jobs still running stop at the engine's next poll; nothing of them may
    // outlive the dispatcher (the engine is stopped after it at quit).
    for (AbstractPDFCreationFactory* job : m_order)
        job->Cancel();
    for (AbstractPDFCreationFactory* job : m_order) {
        // A job whose thread could not be made has none.
        if (QThread* thread = m_threads.value(job)) {
            thread->quit();
            thread->wait();
            delete job;
            delete thread;
        } else {
            delete job;
        }
    }
}

PDFCreationFactory* PDFCreationDispatcher::InitializeCreationFactories(const QVector<FilePathsAndSourceName>& requests)
{
    PDFCreationFactory* last = nullptr;
    for (const FilePathsAndSourceName& request : requests) {
        auto* job = new PDFCreationFactory(request.sourceFilePath, request.filePath, thread());
        connect(job, &PDFCreationFactory::FactoryFinished, this, &PDFCreationDispatcher::OnFactoryFinished);
        connect(job, &PDFCreationFactory::MessageChanged, this, &PDFCreationDispatcher::OnMessageChanged);
        connect(job, &PDFCreationFactory::PDFCreationCancelled, this, &PDFCreationDispatcher::OnPDFCreationCancelled);
        connect(job, &PDFCreationFactory::PDFCreationFailed, this, &PDFCreationDispatcher::OnPDFCreationFailed);
        connect(job, &PDFCreationFactory::PDFCreationStarted, this, &PDFCreationDispatcher::OnPDFCreationStarted);
        connect(job, &PDFCreationFactory::PDFCreationSuccessfull, this,
                &PDFCreationDispatcher::OnPDFCreationSuccessfull);
        auto* jobThread = new QThread;
        job->moveToThread(jobThread);
        connect(jobThread, &QThread::started, job, &PDFCreationFactory::Start);
        connect(jobThread, &QThread::finished, jobThread, &QObject::deleteLater);
        m_listeners.insert(job, {});
        m_threads.insert(job, jobThread);
        m_order.append(job);
        last = job;
    }
    return last;
}

void PDFCreationDispatcher::Start(const QStringList& sourcePaths)
{
    QList<AbstractPDFCreationFactory*> found;
    for (const QString& path : sourcePaths) {
        for (AbstractPDFCreationFactory* job : m_order) {
            if (job->GetSourceFilePath() != path || m_started.contains(job) || found.contains(job))
                continue;
            found.append(job);
            for (AbstractPDFCreationListener* listener : ListenersOf(job))
                listener->JobScheduled(this, job);
        }
    }
    for (AbstractPDFCreationFactory* job : found) {
        m_started.insert(job);
        Error error;
        if (!StartThread(m_threads.value(job), "PDF creation", &error))
            FailUnstarted(job, error);
    }
}

void PDFCreationDispatcher::FailUnstarted(AbstractPDFCreationFactory* job, const Error& error)
{
    // The thread was never made, so nothing runs in it: once it is gone the
    // job, which was moved to it, has no thread and comes back to this one.
    delete m_threads.value(job);
    m_threads.insert(job, nullptr);
    job->moveToThread(thread());
    // Reported queued, as the job's own thread would report: the caller of
    // Start still holds the job, and listeners it attaches next hear of it.
    // Every job is a PDFCreationFactory (InitializeCreationFactories).
    if (auto* factory = qobject_cast<PDFCreationFactory*>(job))
        QMetaObject::invokeMethod(
            factory, [factory, error] { factory->ReportUnstarted(error); }, Qt::QueuedConnection);
}

AbstractPDFCreationFactory* PDFCreationDispatcher::GetPDFCreationFactory(const QString& sourcePath) const
{
    for (AbstractPDFCreationFactory* job : m_order)
        if (job->GetSourceFilePath() == sourcePath)
            return job;
    return nullptr;
}

bool PDFCreationDispatcher::FactoryExists(const QString& sourcePath)
{
    return GetPDFCreationFactory(sourcePath) != nullptr;
}

void PDFCreationDispatcher::CancelPDFCreation(const QString& sourcePath)
{
    for (AbstractPDFCreationFactory* job : m_order)
        if (job->GetSourceFilePath() == sourcePath)
            job->Cancel();
}

void PDFCreationDispatcher::AttachListener(AbstractPDFCreationFactory* job, AbstractPDFCreationListener* listener)
{
    auto entry = m_listeners.find(job);
    if (entry != m_listeners.end() && !entry->contains(listener))
        entry->append(listener);
}

void PDFCreationDispatcher::DetachListener(AbstractPDFCreationFactory* job, AbstractPDFCreationListener* listener)
{
    auto entry = m_listeners.find(job);
    if (entry != m_listeners.end())
        entry->removeOne(listener);
}

AbstractPDFCreationFactory* PDFCreationDispatcher::Sender() const
{
    return qobject_cast<AbstractPDFCreationFactory*>(sender());
}

QList<AbstractPDFCreationListener*> PDFCreationDispatcher::ListenersOf(AbstractPDFCreationFactory* job) const
{
    return m_listeners.value(job);
}

void PDFCreationDispatcher::CleanUp(AbstractPDFCreationFactory* job)
{
    m_listeners.remove(job);
    m_started.remove(job);
    m_order.removeOne(job);
    QThread* jobThread = m_threads.take(job);
    if (jobThread) {
        // The job has reported; its thread only has to leave Start, so
        // waiting is short and the job is never deleted under its own slot.
        jobThread->quit();
        jobThread->wait();
    }
    job->deleteLater();
}

void PDFCreationDispatcher::OnFactoryFinished()
{
    AbstractPDFCreationFactory* job = Sender();
    for (AbstractPDFCreationListener* listener : ListenersOf(job))
        listener->JobFinished();
}

void PDFCreationDispatcher::OnMessageChanged(const QString& message)
{
    AbstractPDFCreationFactory* job = Sender();
    for (AbstractPDFCreationListener* listener : ListenersOf(job))
        listener->JobMessageChanged(message);
}

void PDFCreationDispatcher::OnPDFCreationStarted()
{
    AbstractPDFCreationFactory* job = Sender();
    for (AbstractPDFCreationListener* listener : ListenersOf(job))
        listener->JobStarted();
}

void PDFCreationDispatcher::OnPDFCreationCancelled()
{
    AbstractPDFCreationFactory* job = Sender();
    if (!job || !m_threads.contains(job))
        return;
    for (AbstractPDFCreationListener* listener : ListenersOf(job))
        listener->JobCancelled();
    CleanUp(job);
}

void PDFCreationDispatcher::OnPDFCreationFailed()
{
    AbstractPDFCreationFactory* job = Sender();
    if (!job || !m_threads.contains(job))
        return;
    if (auto* factory = qobject_cast<PDFCreationFactory*>(job)) {
        const Error error = factory->GetError();
        // The engine's newest entry is the record's last.
        const ErrorCode code = error.GetCount() ? error.GetErrorCode(error.GetCount() - 1) : ERR_SUCCESS;
        try {
            if (code == ERR_DOC_HAS_UNKNOWN_TYPE || code == ERR_DOC_PRINT) {
                UnsupportedDocumentDialog dialog(job->GetSourceFilePath());
                dialog.exec();
            } else {
                ErrorMessageDialog::ShowError(error, nullptr);
            }
        } catch (...) {
            KWB_LOG << Message("The failure of a PDF creation could not be shown");
        }
        // The box ran its own event loop: the dispatcher may have let the job
        // go meanwhile only through its own slots, which check the table.
        if (!m_threads.contains(job))
            return;
    }
    for (AbstractPDFCreationListener* listener : ListenersOf(job))
        listener->JobFailed();
    CleanUp(job);
}

void PDFCreationDispatcher::OnPDFCreationSuccessfull()
{
    AbstractPDFCreationFactory* job = Sender();
    if (!job || !m_threads.contains(job))
        return;
    QString destination, password;
    if (auto* factory = qobject_cast<PDFCreationFactory*>(job)) {
        destination = factory->GetDestinationFilePath();
        password = factory->GetPassword();
    }
    const QString source = job->GetSourceFilePath();
    for (AbstractPDFCreationListener* listener : ListenersOf(job))
        listener->JobSucceeded();
    CleanUp(job);
    emit NewPDFDocumentCreated(destination, source, password);
}

} // namespace KWB
} // namespace Corvanta
