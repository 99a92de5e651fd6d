#include "KWB/MainDocumentDispatcher.h"

#include "KWB/AbstractDocumentFactoryListener.h"
#include "KWB/DocumentFactory.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Model/ThreadStart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QThread>

namespace Corvanta {
namespace KWB {

void RegisterFilePathsAndSourceNamesMetaType()
{
    qRegisterMetaType<FilePathsAndSourceNames>("FilePathsAndSourceNames");
}

MainDocumentDispatcher::MainDocumentDispatcher(ModeManager* modeManager, QObject* parent)
    : QObject(parent), m_modeManager(modeManager)
{
    RegisterFilePathsAndSourceNamesMetaType();
}

MainDocumentDispatcher::~MainDocumentDispatcher()
{
    // A QThread destroyed while it runs ends the process: stop the opens
    // still running first. Their results are not delivered any more.
    for (DocumentFactory* factory : m_order)
        factory->Cancel();
    for (DocumentFactory* factory : m_order) {
        // A factory whose thread could not be made has none.
        if (QThread* thread = m_threads.value(factory)) {
            thread->quit();
            thread->wait();
        }
    }
    // Results already posted reach nobody now: a delivered document is
    // deleted rather than lost.
    m_listeners.clear();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    for (DocumentFactory* factory : m_order)
        delete factory;
}

void MainDocumentDispatcher::InitializeDocumentFactories(const QVector<FilePathsAndSourceName>& requests)
{
    if (m_method == AsyncFileOpen)
        InitializeAsyncDocumentFactories(requests);
}

void MainDocumentDispatcher::InitializeSyncDocFactories(const QVector<FilePathsAndSourceName>&) {}

void MainDocumentDispatcher::InitializeAsyncDocumentFactories(const QVector<FilePathsAndSourceName>& requests)
{
    for (const FilePathsAndSourceName& request : requests) {
        if (GetDocumentFactory(request.filePath))
            continue;
        auto* factory = new DocumentFactory(request.filePath, request.sourceFilePath, request.password, false,
                                            nullptr, thread());
        connect(factory, &DocumentFactory::DocumentSuccessfullyOpened, this,
                &MainDocumentDispatcher::OnDocumentSuccessfullyOpened);
        connect(factory, &DocumentFactory::DocumentOpenCancelled, this,
                &MainDocumentDispatcher::OnDocumentOpenCancelled);
        connect(factory, &DocumentFactory::DocumentOpenFailed, this, &MainDocumentDispatcher::OnDocumentOpenFailed);
        connect(factory, &DocumentFactory::UnsupportedDocumentFormat, this,
                &MainDocumentDispatcher::OnUnsupportedDocumentFormat);
        connect(factory, &DocumentFactory::WrongPasswordForDocument, this,
                &MainDocumentDispatcher::OnWrongPasswordForDocOpen);
        connect(factory, &DocumentFactory::Finished, this, &MainDocumentDispatcher::OnFinished);
        connect(factory, &DocumentFactory::MessageChanged, this, &MainDocumentDispatcher::OnMessageChanged);
        connect(factory, &DocumentFactory::Progress, this, &MainDocumentDispatcher::OnProgress);
        connect(factory, &DocumentFactory::Started, this, &MainDocumentDispatcher::OnStarted);
        auto* worker = new QThread(this);
        factory->moveToThread(worker);
        connect(worker, &QThread::started, factory, &DocumentFactory::StartDocumentOpen);
        connect(worker, &QThread::finished, this, &MainDocumentDispatcher::DocumentOpenFinished);
        m_listeners.insert(factory, {});
        m_threads.insert(factory, worker);
        m_order.append(factory);
    }
}

QVector<DocumentFactory*> MainDocumentDispatcher::GetDocumentFactories() const
{
    return m_order;
}

DocumentFactory* MainDocumentDispatcher::GetDocumentFactory(const QString& filePath) const
{
    for (DocumentFactory* factory : m_order) {
        if (factory->GetFilePath() == filePath)
            return factory;
    }
    return nullptr;
}

void MainDocumentDispatcher::AttachListener(DocumentFactory* factory, AbstractDocumentFactoryListener* listener)
{
    auto it = m_listeners.find(factory);
    if (it == m_listeners.end() || !listener || it->contains(listener))
        return;
    it->append(listener);
}

void MainDocumentDispatcher::DetachListener(DocumentFactory* factory, AbstractDocumentFactoryListener* listener)
{
    auto it = m_listeners.find(factory);
    if (it != m_listeners.end())
        it->removeOne(listener);
}

QVector<AbstractDocumentFactoryListener*> MainDocumentDispatcher::ListenersOf(DocumentFactory* factory) const
{
    return m_listeners.value(factory);
}

void MainDocumentDispatcher::Run(DocumentFactory* factory)
{
    QThread* worker = m_threads.value(factory);
    if (!worker)
        return;
    // A factory waiting for a password has reported: its thread is ending
    // if it still runs. Any other running thread is busy opening.
    if (worker->isRunning() && factory->InProcessOfResolvingPass())
        worker->wait();
    if (worker->isRunning())
        return;
    // A factory that reported moved itself to this thread; its open must run
    // on the worker again.
    if (factory->thread() != worker)
        factory->moveToThread(worker);
    ++m_runs[factory];
    Error error;
    if (!StartThread(worker, "document open", &error))
        FailUnstarted(factory, error);
}

void MainDocumentDispatcher::FailUnstarted(DocumentFactory* factory, const Error& error)
{
    // The thread was never made, so nothing runs in it and no finished()
    // comes: once it is gone the factory, which was moved to it, has no
    // thread and comes back to this one.
    delete m_threads.value(factory);
    m_threads.insert(factory, nullptr);
    m_runs.remove(factory);
    factory->moveToThread(thread());
    // Reported queued, as the worker would report: the caller of Start
    // still holds the factory.
    QMetaObject::invokeMethod(
        this,
        [this, factory, error] {
            if (!m_threads.contains(factory))
                return;
            // Through the factory's own signal: the listeners are told of a
            // failed open as of any other.
            factory->ReportUnstarted(error);
            Forget(factory);
        },
        Qt::QueuedConnection);
}

void MainDocumentDispatcher::Forget(DocumentFactory* factory)
{
    QThread* worker = m_threads.value(factory);
    m_runs.remove(factory);
    m_listeners.remove(factory);
    m_threads.remove(factory);
    m_order.removeOne(factory);
    factory->deleteLater();
    if (worker)
        worker->deleteLater();
}

void MainDocumentDispatcher::Start(const QStringList& filePaths)
{
    QVector<DocumentFactory*> started;
    for (const QString& path : filePaths) {
        DocumentFactory* factory = GetDocumentFactory(path);
        if (!factory)
            continue;
        started.append(factory);
        for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
            listener->DocumentFactoryAboutToStart(this, factory);
    }
    for (DocumentFactory* factory : started) {
        if (m_threads.contains(factory))
            Run(factory);
    }
}

void MainDocumentDispatcher::CancelDocumentOpen(const QString& filePath)
{
    KWB_LOG << Message("start");
    for (DocumentFactory* factory : m_order) {
        if (factory->GetFilePath() == filePath)
            factory->Cancel();
    }
    KWB_LOG << Message("end");
}

void MainDocumentDispatcher::CancelOpenOfDocumentWithPassword(const QString& filePath)
{
    KWB_LOG << Message("start");
    const QVector<DocumentFactory*> factories = m_order;
    for (DocumentFactory* factory : factories) {
        if (m_threads.contains(factory) && factory->GetFilePath() == filePath)
            DocumentOpenCancelled(factory);
    }
    KWB_LOG << Message("end");
}

void MainDocumentDispatcher::RestartFileOpen(const QString& filePath, const QString& password)
{
    DocumentFactory* factory = GetDocumentFactory(filePath);
    if (!factory)
        return;
    for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
        listener->DocumentFactoryAboutToStart(this, factory);
    factory->ChangePasswordForDocOpen(password);
    Run(factory);
}

void MainDocumentDispatcher::DocumentOpenCancelled(DocumentFactory* factory)
{
    KWB_LOG << Message("start");
    for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
        listener->OnDocumentOpenCancelled(this, factory);
    LogResult(factory, "cancelled");
    QuitThread(factory);
    KWB_LOG << Message("end");
}

DocumentFactory* MainDocumentDispatcher::SenderFactory() const
{
    auto* factory = qobject_cast<DocumentFactory*>(sender());
    return m_threads.contains(factory) ? factory : nullptr;
}

void MainDocumentDispatcher::LogResult(DocumentFactory* factory, const char* ending) const
{
    KWB_LOG << Message(QStringLiteral("Opening of \"%1\" %2")
                           .arg(QFileInfo(factory->GetFilePath()).fileName(), QString::fromLatin1(ending)));
}

void MainDocumentDispatcher::QuitThread(DocumentFactory* factory) const
{
    if (QThread* worker = m_threads.value(factory))
        worker->quit();
}

void MainDocumentDispatcher::OnDocumentSuccessfullyOpened(IReadOnlyDoc* docPtr)
{
    KWB_LOG << Message("start");
    if (DocumentFactory* factory = SenderFactory()) {
        const QVector<AbstractDocumentFactoryListener*> listeners = ListenersOf(factory);
        if (docPtr) {
            for (AbstractDocumentFactoryListener* listener : listeners)
                listener->OnDocumentSuccessfullyOpened(factory, docPtr);
            // Nobody listens who could take the document over.
            if (listeners.isEmpty())
                docPtr->deleteLater();
        }
        LogResult(factory, "has successfully finished");
        QuitThread(factory);
    }
    KWB_LOG << Message("end");
}

void MainDocumentDispatcher::OnDocumentOpenCancelled()
{
    KWB_LOG << Message("start");
    if (DocumentFactory* factory = SenderFactory())
        DocumentOpenCancelled(factory);
    KWB_LOG << Message("end");
}

void MainDocumentDispatcher::OnDocumentOpenFailed()
{
    KWB_LOG << Message("start");
    if (DocumentFactory* factory = SenderFactory()) {
        for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
            listener->OnDocumentOpenFailed(this, factory);
        LogResult(factory, "has failed");
        QuitThread(factory);
    }
    KWB_LOG << Message("end");
}

void MainDocumentDispatcher::OnUnsupportedDocumentFormat()
{
    KWB_LOG << Message("start");
    if (DocumentFactory* factory = SenderFactory()) {
        for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
            listener->OnUnsupportedDocumentFormat(this, factory);
        QuitThread(factory);
    }
    KWB_LOG << Message("end");
}

void MainDocumentDispatcher::OnWrongPasswordForDocOpen()
{
    KWB_LOG << Message("start");
    if (DocumentFactory* factory = SenderFactory()) {
        QuitThread(factory);
        for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
            listener->OnWrongPasswordForDocument(this, factory);
    }
    KWB_LOG << Message("end");
}

void MainDocumentDispatcher::OnFinished()
{
    if (DocumentFactory* factory = SenderFactory()) {
        for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
            listener->OnFinished();
    }
}

void MainDocumentDispatcher::OnMessageChanged(QString message)
{
    if (DocumentFactory* factory = SenderFactory()) {
        for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
            listener->OnMessageChanged(message);
    }
}

void MainDocumentDispatcher::OnProgress(int value)
{
    if (DocumentFactory* factory = SenderFactory()) {
        for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
            listener->OnProgress(value);
    }
}

void MainDocumentDispatcher::OnStarted(int minValue, int maxValue, int initialValue, QString message)
{
    if (DocumentFactory* factory = SenderFactory()) {
        for (AbstractDocumentFactoryListener* listener : ListenersOf(factory))
            listener->OnStarted(minValue, maxValue, initialValue, message);
    }
}

void MainDocumentDispatcher::DocumentOpenFinished()
{
    auto* worker = qobject_cast<QThread*>(sender());
    DocumentFactory* factory = nullptr;
    for (auto it = m_threads.cbegin(); it != m_threads.cend(); ++it) {
        if (it.value() == worker)
            factory = it.key();
    }
    if (!factory) {
        KWB_LOG << Message("Document factory isn't found in factoriesandthreads map");
        return;
    }
    // Started again since this run ended: a later finished() follows.
    int& runs = m_runs[factory];
    if (runs > 0)
        --runs;
    if (runs > 0 || factory->InProcessOfResolvingPass())
        return;
    // finished() comes just before the thread lets its QThread go.
    worker->wait();
    Forget(factory);
    KWB_LOG << Message("Document opening is finished, docFactory and thread are posted for deleting");
}

} // namespace KWB
} // namespace Corvanta
