/*
 * Runs one creation on a worker thread and turns whatever happens there into a single outcome.
 * Start calls the engine and maps a normal return or a caught exception to succeeded, failed or
 * cancelled, filling m_password or m_error on the way. Report then brings the job back to its home
 * thread and emits the signals. A job that never got a thread enters at ReportUnstarted and leaves
 * through the same Report.
 */
#include "KWB/PDFCreation/PDFCreationFactory.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationProgressListener.h"
#include "pdfcreator/Create.h"

#include <QDir>
#include <QThread>

#include <new>

namespace Corvanta {
namespace KWB {

PDFCreationFactory::PDFCreationFactory(const QString& sourcePath, const QString& destinationPath, QThread* homeThread,
                                       QObject* parent)
    : AbstractPDFCreationFactory(sourcePath, parent), m_destinationFilePath(destinationPath), m_homeThread(homeThread),
      m_listener(new PDFCreationProgressListener(this)), m_options(PCROptions::GetInstance().GetOptions())
{
    connect(m_listener, &PDFCreationProgressListener::MessageChanged, this, &PDFCreationFactory::MessageChanged);
}

PDFCreationFactory::~PDFCreationFactory() = default;

// Only asks for the end. The job still finishes through Report, and if the engine completes before
// it notices the request, the outcome is a success.
void PDFCreationFactory::Cancel()
{
    m_listener->Cancel();
}

void PDFCreationFactory::Report(Outcome outcome)
{
    // A QObject can be moved away only from the thread it lives in, so the job does this itself
    // while still on its worker. After FailUnstarted the job is already home and the move is
    // skipped.
    if (m_homeThread && m_homeThread != thread())
        moveToThread(m_homeThread);
    emit FactoryFinished();
    switch (outcome) {
    case Outcome::Succeeded:
        emit PDFCreationSuccessfull();
        break;
    case Outcome::Failed:
        emit PDFCreationFailed();
        break;
    case Outcome::Cancelled:
        emit PDFCreationCancelled();
        break;
    }
}

void PDFCreationFactory::ReportUnstarted(const KWB::Error& error)
{
    m_error = error;
    KWB_LOG << Message(m_error);
    Report(Outcome::Failed);
}

void PDFCreationFactory::Start()
{
    KWB_LOG << Message("start");
    m_error.Clear();
    Outcome outcome = Outcome::Failed;
    // No exception may escape from a slot into Qt's event loop, so each one ends here as an
    // outcome. Failed is the starting value, so the handlers for failures only have to fill
    // m_error.
    try {
        if (GetSourceFilePath().isEmpty() || m_destinationFilePath.isEmpty())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        PCR::Create(m_options, QDir::toNativeSeparators(GetSourceFilePath()).toStdWString(),
                    QDir::toNativeSeparators(m_destinationFilePath).toStdWString(), m_listener);
        // A secured result opens with its owner password; without one the
        // engine made the user password the owner's.
        const PCR::Options::Security& security = m_options.GetSecurity();
        m_password.clear();
        if (security.GetSecurePDF()) {
            const std::string password =
                security.GetPasswordChange().empty() ? security.GetPasswordOpen() : security.GetPasswordChange();
            m_password = QString::fromUtf8(password.data(), static_cast<int>(password.size()));
        }
        KWB_LOG << Message("Creation successfull");
        outcome = Outcome::Succeeded;
    } catch (const PCR::Error& error) {
        // An abort is a cancel, not a failure: m_error stays empty. An empty record has no code to
        // compare and counts as a failure.
        if (!error.IsEmpty() && error.Code() == PCR::ERR_ABORTED) {
            KWB_LOG << Message("PCR::Error ABORTED!");
            outcome = Outcome::Cancelled;
        } else {
            m_error = Error(error);
            KWB_LOG << Message("PCR::Error Failed to create!");
            KWB_LOG << Message(m_error);
        }
    } catch (const DOD::Error& error) {
        if (!error.IsEmpty() && error.Code() == DOD::ERR_ABORTED) {
            KWB_LOG << Message("DOD::Error ABORTED!");
            outcome = Outcome::Cancelled;
        } else {
            m_error = Error(error);
            KWB_LOG << Message("DOD::Error Failed to create.");
            KWB_LOG << Message(m_error);
        }
    } catch (const Error& error) {
        m_error = error;
        KWB_LOG << Message("Failed to create!");
        KWB_LOG << Message(m_error);
    } catch (const std::bad_alloc&) {
        m_error = Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
        KWB_LOG << Message("Not enough memory!");
        KWB_LOG << Message(m_error);
    } catch (...) {
        m_error = Error(ERR_UNKNOWN, CORVANTA_HERE);
        KWB_LOG << Message("Unknown error encountered!");
        KWB_LOG << Message(m_error);
    }
    // Last use of the results on this thread: m_error and m_password must be complete by now,
    // since receivers read them from the home thread without a lock.
    Report(outcome);
    KWB_LOG << Message("stop");
}

} // namespace KWB
} // namespace Corvanta
