#pragma once
// Opens one document file, as a PDF or a plain-text document chosen by the
// file's suffix ("pdf" or "txt", in any case).
//
// Asynchronously (the opening dispatcher): the factory lives on a worker
// thread whose started() runs StartDocumentOpen; progress signals pass on
// from the factory's progress monitor, and exactly one result signal ends
// each open. Before any result signal the factory moves itself to the
// target thread (the GUI thread), and a delivered document is moved there
// too; a wrong password asks for another one (WrongPasswordForDocument, the
// resolving-password flag set until a PDF open succeeds) unless the factory
// was made to fail on it.
//
// Synchronously (OpenDocument, for the batch converter): on the caller's
// thread, without target thread; the document is returned and no result is
// signalled for an unsupported suffix.
//
// Errors: the document model reports failures as KWB::Error, kept as the
// application error record (HasKWBException/GetKWBException), whatever its
// source engine; errors of the engines' own types are kept in the engine
// slots. Memory exhaustion is kept as ERR_NOT_ENOUGH_MEMORY, any other
// exception as ERR_UNKNOWN with its text. A cancel (the monitor's
// interruption) ends with DocumentOpenCancelled and delivers nothing.
//
// The factory keeps no reference to a document it delivered.

#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/Error.h"

#include "DOD/Util/Error.h"
#include "converter/Error.h"
#include "textlayer/Error.h"

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

namespace Corvanta {
namespace KWB {

class IReadOnlyDoc;

class DocumentFactory : public QObject {
    Q_OBJECT
public:
    DocumentFactory(const QString& filePath, const QString& sourceFilePath, const QString& password,
                    bool failOnWrongPassword, QObject* parent, QThread* targetThread);
    ~DocumentFactory() override;

    // For a caller that only reads the document and never saves it (the
    // batch): a PDF is opened for reading alone (PdfDocument::CreateNew).
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The synchronous open; null on failure or for an unsupported suffix.
    IReadOnlyDoc* OpenDocument();
    IReadOnlyDoc* OpenPdfDocument();
    IReadOnlyDoc* OpenTextDocument();

    // Asks the running open to stop; callable from any thread.
    void Cancel();
    void ChangePasswordForDocOpen(const QString& password);
    bool InProcessOfResolvingPass() const { return m_resolvingPassword.load(); }
    // True when the last open was refused for a password that was given (not
    // for the empty one every protected file is first tried with).
    bool GivenPasswordRefused() const { return m_givenPasswordRefused.load(); }

    QString GetFilePath() const { return m_filePath; }
    QString GetSourceFilePath() const { return m_sourceFilePath; }
    ProgressMonitor* GetProgressMonitor() const { return m_monitor; }

    bool HasVUDException() const { return m_hasVUD; }
    bool HasDODException() const { return m_hasDOD; }
    bool HasTDLException() const { return m_hasTDL; }
    bool HasKWBException() const { return m_hasKWB; }
    VUD::Error GetVUDException() const { return m_vudError; }
    DOD::Error GetDODException() const { return m_dodError; }
    TDL::Error GetTDLException() const { return m_tdlError; }
    KWB::Error GetKWBException() const { return m_kwbError; }

    // The asynchronous open's thread could not be made: on the target
    // thread, the open fails with `error` as the application record, as a
    // failed open reports, without running.
    void ReportUnstarted(const KWB::Error& error);

public slots:
    void StartDocumentOpen();

signals:
    void DocumentOpenCancelled();
    void DocumentOpenFailed();
    void DocumentSuccessfullyOpened(Corvanta::KWB::IReadOnlyDoc* doc);
    void Finished();
    void MessageChanged(QString message);
    void Progress(int value);
    void Started(int minValue, int maxValue, int initialValue, QString message);
    void UnsupportedDocumentFormat();
    void WrongPasswordForDocument();

private:
    enum class Kind { Pdf, Text, Unsupported };
    Kind KindOf() const;
    void MoveHome();
    // Hands a freshly opened document on: conversion side prepared, moved to
    // the receiving thread, announced.
    IReadOnlyDoc* Deliver(IReadOnlyDoc* doc);
    void Cancelled(IReadOnlyDoc* doc);
    void Failed();
    // Inside a catch: keeps the exception being handled as the application
    // error record, then fails.
    void FailedUnknown();
    void StoreKWB(const KWB::Error& error);

    std::atomic<bool> m_resolvingPassword{false};
    std::atomic<bool> m_givenPasswordRefused{false};
    QString m_filePath;
    QString m_password;
    bool m_failOnWrongPassword;
    QString m_sourceFilePath;
    ProgressMonitor* m_monitor;
    QThread* m_targetThread;
    // Whether StartDocumentOpen runs (documents go to the main thread
    // when no target thread is set).
    bool m_async = false;
    bool m_readOnly = false;

    bool m_hasVUD = false;
    bool m_hasDOD = false;
    bool m_hasTDL = false;
    bool m_hasKWB = false;
    VUD::Error m_vudError;
    DOD::Error m_dodError;
    TDL::Error m_tdlError;
    KWB::Error m_kwbError;
};

} // namespace KWB
} // namespace Corvanta
