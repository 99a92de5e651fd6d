#include "KWB/Wrappers/Actions/PDFGoToAction.h"

#include "KWB/Wrappers/Actions/ActionHost.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/Actions/pdfgotoaction")

PDFGoToAction::PDFGoToAction(QObject* parent) : PDFAction(parent)
{
    SetActionType(PDF_ACTION_GOTO);
}

PDFGoToAction::PDFGoToAction(unsigned int page, QObject* parent) : PDFAction(parent)
{
    SetActionType(PDF_ACTION_GOTO);
    PdfDocument* document = DocumentOf(parent);
    if (!document)
        return;
    SetDocument(document);
    Error error;
    DOD::DAL::Destination::Ptr destination = document->CreateDestination(page, &error);
    if (!destination)
        throw error;
    m_goTo = std::make_shared<DOD::DAL::GoToAction>(destination);
    SetDODAction(m_goTo);
}

PDFGoToAction::PDFGoToAction(std::shared_ptr<DOD::DAL::GoToAction> action, PdfDocument* document, QObject* parent)
    : PDFAction(action, document, parent), m_goTo(std::move(action))
{
    SetActionType(PDF_ACTION_GOTO);
}

quint32 PDFGoToAction::GetDestinationPageNo(Error* error) const
{
    if (!m_goTo)
        return 0;
    return Wrappers::Guarded(GetDocument(), KWB_SITE, error, quint32(0), [&] {
        const DOD::DAL::Destination::ConstPtr destination = m_goTo->GetDestination();
        if (!destination || destination->GetIsRemote())
            return quint32(0);
        return quint32(destination->GetPageNo());
    });
}

bool PDFGoToAction::ExecuteAction(MainDocView* view)
{
    const ActionHost* host = ActionHost::Get();
    if (!view || !host)
        return false;
    const quint32 page = GetDestinationPageNo(nullptr);
    if (page == 0 || page > host->GetPageCount(view))
        return false;
    host->GoToPage(view, page);
    return true;
}

} // namespace KWB
} // namespace Corvanta
