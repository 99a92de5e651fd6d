/*
 * Opens a file through one of two type-specific methods and turns each way it can end into a
 * signal. StartDocumentOpen and OpenDocument both choose the method with KindOf; the method
 * creates the document and passes it to Deliver, or sorts the exception into wrong password,
 * cancel or failure. Each outcome calls MoveHome before it emits, and error records and flags are
 * stored before the signal, since a receiver may read them at once.
 */
#include "KWB/DocumentFactory.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/TextDocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <exception>
#include <new>

namespace Corvanta {
namespace KWB {

namespace {

// The code of the last entry in the error's list: with three entries, index 2. An empty error has
// no entry to read and gives ERR_SUCCESS, which the callers treat as an ordinary failure.
ErrorCode LastCode(const KWB::Error& error)
{
    return error.GetCount() ? error.GetErrorCode(error.GetCount() - 1) : ERR_SUCCESS;
}

// Drops the folders: "/home/docs/a.txt" is logged as "a.txt" in quotes.
QString Quoted(const QString& path)
{
    return QStringLiteral("\"%1\"").arg(QFileInfo(path).fileName());
}

} // namespace

DocumentFactory::DocumentFactory(const QString& filePath, const QString& sourceFilePath, const QString& password,
                                 bool failOnWrongPassword, QObject* parent, QThread* targetThread)
    : QObject(parent), m_filePath(filePath), m_password(password), m_failOnWrongPassword(failOnWrongPassword),
      m_sourceFilePath(sourceFilePath), m_monitor(new ProgressMonitor(ProgressMonitor::DocumentOpening, this)),
      m_targetThread(targetThread)
{
    connect(m_monitor, &ProgressMonitor::Started, this, &DocumentFactory::Started);
    connect(m_monitor, &ProgressMonitor::MessageChanged, this, &DocumentFactory::MessageChanged);
    connect(m_monitor, &ProgressMonitor::Progress, this, &DocumentFactory::Progress);
    connect(m_monitor, &ProgressMonitor::Finished, this, &DocumentFactory::Finished);
}

DocumentFactory::~DocumentFactory()
{
    KWB_LOG << Message("Document factory of") << Message(Quoted(m_filePath)) << Message("is deleted");
    // The monitor is a child and goes with the factory.
}

void DocumentFactory::Cancel()
{
    m_monitor->Cancel();
}

// Read by the next OpenPdfDocument, so it has to be set before that open starts.
void DocumentFactory::ChangePasswordForDocOpen(const QString& password)
{
    m_password = password;
}

// Goes by what follows the last dot, not by the content: "a.v2.PDF" is a PDF, "a.pdf.bak" is
// unsupported, and so is a name without a dot.
DocumentFactory::Kind DocumentFactory::KindOf() const
{
    const QString suffix = QFileInfo(m_filePath).suffix();
    if (suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        return Kind::Text;
    if (suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return Kind::Pdf;
    return Kind::Unsupported;
}

// moveToThread() has to be called from the thread the object lives on, and it refuses an object
// with a parent, so a factory with a target thread must have none. The monitor, as a child, moves
// along. A repeated call does nothing, which lets Deliver fail after its own call and end in
// Failed.
void DocumentFactory::MoveHome()
{
    if (m_targetThread && thread() != m_targetThread)
        moveToThread(m_targetThread);
}

void DocumentFactory::StartDocumentOpen()
{
    KWB_LOG << Message("Start opening") << Message(Quoted(m_filePath)) << Message("document");
    // Just the flags are cleared, not the stored errors, so a getter's value counts only while its
    // flag is set.
    m_hasVUD = m_hasDOD = m_hasTDL = m_hasKWB = false;
    // A cancel left from an earlier attempt would otherwise stop this one too.
    m_monitor->ResetInterruption();
    m_async = true;
    switch (KindOf()) {
    case Kind::Text:
        OpenTextDocument();
        break;
    case Kind::Pdf:
        OpenPdfDocument();
        break;
    case Kind::Unsupported:
        MoveHome();
        emit UnsupportedDocumentFormat();
        break;
    }
    m_async = false;
    KWB_LOG << Message("end");
}

// Leaves the error flags and the monitor's interruption as they are. With m_async false and no
// target thread, Deliver leaves the document on the calling thread.
IReadOnlyDoc* DocumentFactory::OpenDocument()
{
    switch (KindOf()) {
    case Kind::Text:
        return OpenTextDocument();
    case Kind::Pdf:
        return OpenPdfDocument();
    case Kind::Unsupported:
        break;
    }
    return nullptr;
}

// Takes over the document until it is announced. If the preparation throws, the document is
// deleted on the thread that made it, and the rethrown exception reaches the handlers of the open
// method, so it is reported like a failed open.
IReadOnlyDoc* DocumentFactory::Deliver(IReadOnlyDoc* doc)
{
    MoveHome();
    try {
        doc->InitializeForConversion();
    } catch (...) {
        delete doc;
        throw;
    }
    // Receivers own the document on their thread; an asynchronous open
    // without a target hands it to the application's main thread.
    QThread* target = m_targetThread;
    if (!target && m_async && QCoreApplication::instance())
        target = QCoreApplication::instance()->thread();
    if (target && doc->thread() != target)
        doc->moveToThread(target);
    // From here on the document belongs to the receivers, perhaps on another thread, and must not
    // be touched.
    emit DocumentSuccessfullyOpened(doc);
    return doc;
}

// Accepts null: an open that was stopped by an exception has no document to delete.
void DocumentFactory::Cancelled(IReadOnlyDoc* doc)
{
    // Nobody else has seen the document yet, and it lives on this thread.
    delete doc;
    MoveHome();
    emit DocumentOpenCancelled();
}

void DocumentFactory::Failed()
{
    MoveHome();
    emit DocumentOpenFailed();
}

// Clears the engine flags so that the given error is the one record left, and ends a pending
// password question.
void DocumentFactory::ReportUnstarted(const KWB::Error& error)
{
    KWB_LOG << Message(error);
    m_hasVUD = m_hasDOD = m_hasTDL = false;
    m_resolvingPassword = false;
    StoreKWB(error);
    Failed();
}

void DocumentFactory::StoreKWB(const KWB::Error& error)
{
    m_hasKWB = true;
    m_kwbError = error;
}

// The bare throw raises the current exception again to sort it by type; outside a catch block it
// would terminate the program. bad_alloc must be caught before std::exception, its base class.
void DocumentFactory::FailedUnknown()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        KWB_LOG << Message("Some unknown exception is caught") << Message("(out of memory)");
        StoreKWB(KWB::Error(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__));
    } catch (const std::exception& error) {
        KWB_LOG << Message("Some unknown exception is caught") << Message(error.what());
        StoreKWB(KWB::Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__, 0, error.what()));
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
        StoreKWB(KWB::Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__));
    }
    Failed();
}

IReadOnlyDoc* DocumentFactory::OpenPdfDocument()
{
    KWB_LOG << Message("start");
    IReadOnlyDoc* result = nullptr;
    // The refused flag tells a first try from a wrong answer: an empty password leaves it false, a
    // retry with "abc" that fails sets it to true.
    const auto wrongPassword = [this] {
        MoveHome();
        m_givenPasswordRefused = !m_password.isEmpty();
        m_resolvingPassword = true;
        emit WrongPasswordForDocument();
    };
    try {
        PdfDocument* doc = PdfDocument::CreateNew(m_filePath, m_sourceFilePath, m_password, m_monitor, m_readOnly);
        // Reset before Deliver, so receivers of the document already see the password question as
        // settled.
        m_resolvingPassword = false;
        result = Deliver(doc);
    } catch (const KWB::Error& error) {
        const ErrorCode code = LastCode(error);
        // When the factory is to fail on a wrong password, the code falls through to the last
        // branch and is stored as a plain failure.
        if (code == ERR_PDF_WRONG_PASSWORD && !m_failOnWrongPassword) {
            wrongPassword();
        } else if (code == ERR_ABORTED) {
            Cancelled(nullptr);
        } else {
            KWB_LOG << Message(error);
            StoreKWB(error);
            Failed();
        }
    } catch (const DOD::Error& error) {
        // A refused password can arrive as this error type as well and must lead to the same
        // question.
        if (error.Code() == DOD::ERR_PDF_WRONG_PASSWORD && !m_failOnWrongPassword) {
            wrongPassword();
        } else {
            KWB_LOG << Message(error);
            m_hasDOD = true;
            m_dodError = error;
            Failed();
        }
    } catch (const VUD::Error& error) {
        if (error.Code() == VUD::ERR_ABORTED) {
            Cancelled(nullptr);
        } else {
            KWB_LOG << Message(error);
            m_hasVUD = true;
            m_vudError = error;
            Failed();
        }
    } catch (...) {
        FailedUnknown();
    }
    KWB_LOG << Message("end");
    return result;
}

IReadOnlyDoc* DocumentFactory::OpenTextDocument()
{
    KWB_LOG << Message("start");
    IReadOnlyDoc* result = nullptr;
    try {
        TextDocument* doc = TextDocument::CreateNew(m_filePath, m_monitor);
        // A cancel can come too late for CreateNew to act on it, so a finished document is checked
        // once more and discarded here.
        if (m_monitor->InterruptionRequested())
            Cancelled(doc);
        else
            result = Deliver(doc);
    } catch (const KWB::Error& error) {
        if (LastCode(error) == ERR_ABORTED) {
            Cancelled(nullptr);
        } else {
            KWB_LOG << Message(error);
            StoreKWB(error);
            Failed();
        }
    } catch (const TDL::Error& error) {
        // No code is singled out for this type: each such error counts as a failure, not as a
        // cancel.
        KWB_LOG << Message(error);
        m_hasTDL = true;
        m_tdlError = error;
        Failed();
    } catch (const VUD::Error& error) {
        if (error.Code() == VUD::ERR_ABORTED) {
            Cancelled(nullptr);
        } else {
            KWB_LOG << Message(error);
            m_hasVUD = true;
            m_vudError = error;
            Failed();
        }
    } catch (...) {
        FailedUnknown();
    }
    KWB_LOG << Message("end");
    return result;
}

} // namespace KWB
} // namespace Corvanta
