#include "KWB/Wrappers/Actions/PDFRemoteGoToAction.h"

#include "KWB/Util/Model/PdfTargets.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/Actions/ActionHost.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/Actions/pdfremotegotoaction")

PDFRemoteGoToAction::PDFRemoteGoToAction(QObject* parent) : PDFAction(parent)
{
    SetActionType(PDF_ACTION_GOTO_REMOTE);
}

PDFRemoteGoToAction::PDFRemoteGoToAction(QString file, unsigned int page, bool newWindow, QObject* parent)
    : PDFAction(parent), m_page(page), m_file(std::move(file)), m_newWindow(newWindow)
{
    SetActionType(PDF_ACTION_GOTO_REMOTE);
    PdfDocument* document = DocumentOf(parent);
    if (!document)
        return;
    SetDocument(document);
    Error error;
    DOD::DAL::Destination::Ptr destination = document->CreateRemoteDestination(page, &error);
    if (!destination)
        throw error;
    m_remote = std::make_shared<DOD::DAL::RemoteGoToAction>(
        Util::ToPDLU8(m_file), destination,
        newWindow ? DOD::DAL::RemoteGoToAction::NewWindow : DOD::DAL::RemoteGoToAction::UserPreference);
    SetDODAction(m_remote);
}

PDFRemoteGoToAction::PDFRemoteGoToAction(std::shared_ptr<DOD::DAL::RemoteGoToAction> action, PdfDocument* document,
                                         QObject* parent)
    : PDFAction(action, document, parent), m_remote(std::move(action))
{
    SetActionType(PDF_ACTION_GOTO_REMOTE);
    if (!m_remote)
        return;
    Wrappers::GuardedVoid(document, KWB_SITE, nullptr, [&] {
        m_file = Util::FromPDLU8(m_remote->GetFilePath());
        m_newWindow = m_remote->GetDestinationWindow() == DOD::DAL::RemoteGoToAction::NewWindow;
        if (const DOD::DAL::Destination::ConstPtr destination = m_remote->GetDestination())
            m_page = destination->GetPageNo();
    });
}

bool PDFRemoteGoToAction::ExecuteAction(MainDocView* view)
{
    const QString documentPath = GetDocument() ? GetDocument()->GetFilePath() : QString();
    return Util::OpenPdfRemoteFile(m_file, documentPath, ActionHost::TabOpenerOf(view), ActionHost::WindowOf(view));
}

} // namespace KWB
} // namespace Corvanta
