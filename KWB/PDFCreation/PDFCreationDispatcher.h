#pragma once
// Makes the PDF-creation jobs of the application, gives each a thread of its
// own, starts them, relays their events to optional listeners, shows a failed
// job's error (the unsupported-file dialog for a file the engine cannot turn
// into pages, else the error box; a cancel shows nothing), removes ended jobs
// and announces each created document with NewPDFDocumentCreated.
//
// Jobs are found by their source path. Start starts every job of each given
// path that has not been started yet, so two jobs of one file both run. A job
// whose thread cannot be made fails with ERR_NOT_ENOUGH_RESOURCES, reported
// (queued) as a failure of the job itself: FactoryFinished, PDFCreationFailed,
// the error box. The
// destructor cancels the jobs still running and waits for their threads.
// GUI thread only.

#include "KWB/FilePathsAndSourceName.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class QThread;

namespace Corvanta {
namespace KWB {

class AbstractPDFCreationFactory;
class AbstractPDFCreationListener;
class Error;
class PDFCreationFactory;

class PDFCreationDispatcher : public QObject {
    Q_OBJECT

public:
    explicit PDFCreationDispatcher(QObject* parent = nullptr);
    ~PDFCreationDispatcher() override;

    // One job per request (file path: destination, source name: source), in
    // order; the last one made, or null for no request. Nothing runs yet.
    PDFCreationFactory* InitializeCreationFactories(const QVector<FilePathsAndSourceName>& requests);
    void Start(const QStringList& sourcePaths);
    AbstractPDFCreationFactory* GetPDFCreationFactory(const QString& sourcePath) const;
    bool FactoryExists(const QString& sourcePath);
    void CancelPDFCreation(const QString& sourcePath);
    void AttachListener(AbstractPDFCreationFactory* job, AbstractPDFCreationListener* listener);
    void DetachListener(AbstractPDFCreationFactory* job, AbstractPDFCreationListener* listener);

signals:
    void NewPDFDocumentCreated(QString filePath, QString sourceFilePath, QString password);

public slots:
    void OnFactoryFinished();
    void OnMessageChanged(const QString& message);
    void OnPDFCreationCancelled();
    void OnPDFCreationFailed();
    void OnPDFCreationStarted();
    void OnPDFCreationSuccessfull();

private:
    AbstractPDFCreationFactory* Sender() const;
    QList<AbstractPDFCreationListener*> ListenersOf(AbstractPDFCreationFactory* job) const;
    // The thread of `job` could not be made: the job comes back to this
    // thread and fails with `error`.
    void FailUnstarted(AbstractPDFCreationFactory* job, const Error& error);
    // Out of both tables; the thread ends and the job is deleted later.
    void CleanUp(AbstractPDFCreationFactory* job);

    QHash<AbstractPDFCreationFactory*, QList<AbstractPDFCreationListener*>> m_listeners;
    QHash<AbstractPDFCreationFactory*, QThread*> m_threads;
    // The jobs in the order they were made (lookups go by this order).
    QList<AbstractPDFCreationFactory*> m_order;
    QSet<AbstractPDFCreationFactory*> m_started;
};

} // namespace KWB
} // namespace Corvanta
