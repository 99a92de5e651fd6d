#pragma once
// Turns open requests into document factories, one per file, each on a
// worker thread of its own (a child of the dispatcher), and relays what a
// factory reports to the listeners attached to it, in attachment order, on
// the GUI thread. Every relay calls the listeners over a copy of the list:
// a listener attached during a notification hears from the next one on.
//
// A factory is registered when it is created and stays registered until its
// thread has finished after a result; a factory waiting for a password
// survives its thread's end, so that RestartFileOpen (or a later Start of
// the same path, with the last password) opens the file again on the same
// factory and thread. An open whose thread cannot be made fails with
// ERR_NOT_ENOUGH_RESOURCES (the application record of the factory), told
// queued as any failed open is, and its factory goes. Factories and threads
// are deleted later (deleteLater)
// once the thread has ended for good. The dispatcher's destruction cancels
// the opens still running and waits for their threads.

#include "KWB/FilePathsAndSourceName.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVector>

class QThread;

namespace Corvanta {
namespace KWB {

class AbstractDocumentFactoryListener;
class DocumentFactory;
class Error;
class IReadOnlyDoc;
class ModeManager;

class MainDocumentDispatcher : public QObject {
    Q_OBJECT
public:
    enum FileOpenMethod {
        SyncFileOpen = 0,  // no behaviour
        AsyncFileOpen = 1, // one thread per file
    };

    MainDocumentDispatcher(ModeManager* modeManager, QObject* parent);
    ~MainDocumentDispatcher() override;

    void SetFileOpenMethod(FileOpenMethod method) { m_method = method; }
    // With the asynchronous method: a factory for every request whose file
    // has none yet (not started).
    void InitializeDocumentFactories(const QVector<FilePathsAndSourceName>& requests);
    void InitializeAsyncDocumentFactories(const QVector<FilePathsAndSourceName>& requests);
    void InitializeSyncDocFactories(const QVector<FilePathsAndSourceName>& requests);

    QVector<DocumentFactory*> GetDocumentFactories() const;
    // The first factory of exactly that path (case-sensitive), else null.
    DocumentFactory* GetDocumentFactory(const QString& filePath) const;
    bool AsyncDocFactoryExists(const QString& filePath) const { return GetDocumentFactory(filePath) != nullptr; }
    QThread* GetThread(DocumentFactory* factory) const { return m_threads.value(factory); }

    void AttachListener(DocumentFactory* factory, AbstractDocumentFactoryListener* listener);
    void DetachListener(DocumentFactory* factory, AbstractDocumentFactoryListener* listener);

    // Tells each path's listeners that the factory starts, then starts the
    // threads in the same order.
    void Start(const QStringList& filePaths);
    void CancelDocumentOpen(const QString& filePath);
    void CancelOpenOfDocumentWithPassword(const QString& filePath);
    void RestartFileOpen(const QString& filePath, const QString& password);
    void DocumentOpenCancelled(DocumentFactory* factory);

private slots:
    void OnDocumentSuccessfullyOpened(Corvanta::KWB::IReadOnlyDoc* docPtr);
    void OnDocumentOpenCancelled();
    void OnDocumentOpenFailed();
    void OnUnsupportedDocumentFormat();
    void OnWrongPasswordForDocOpen();
    void OnFinished();
    void OnMessageChanged(QString message);
    void OnProgress(int value);
    void OnStarted(int minValue, int maxValue, int initialValue, QString message);
    void DocumentOpenFinished();

private:
    DocumentFactory* SenderFactory() const;
    QVector<AbstractDocumentFactoryListener*> ListenersOf(DocumentFactory* factory) const;
    void LogResult(DocumentFactory* factory, const char* ending) const;
    void QuitThread(DocumentFactory* factory) const;
    // Moves a factory waiting on the GUI thread back to its worker thread
    // and starts that thread.
    void Run(DocumentFactory* factory);
    // The thread of `factory` could not be made: the factory comes back to
    // this thread, its open fails with `error` and it goes.
    void FailUnstarted(DocumentFactory* factory, const Error& error);
    // Out of every table; factory and thread are deleted later.
    void Forget(DocumentFactory* factory);

    FileOpenMethod m_method = AsyncFileOpen;
    ModeManager* m_modeManager;
    QMap<DocumentFactory*, QVector<AbstractDocumentFactoryListener*>> m_listeners;
    QMap<DocumentFactory*, QThread*> m_threads;
    // Runs of each factory's thread whose finished() is still to come.
    QMap<DocumentFactory*, int> m_runs;
    // Registration order, which lookups by path follow.
    QVector<DocumentFactory*> m_order;
};

} // namespace KWB
} // namespace Corvanta
