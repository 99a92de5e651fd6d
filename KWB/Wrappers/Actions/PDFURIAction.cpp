#include "KWB/Wrappers/Actions/PDFURIAction.h"

#include "KWB/Util/Model/PdfTargets.h"
#include "KWB/Wrappers/Actions/ActionHost.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/Actions/pdfuriaction")

PDFURIAction::PDFURIAction(QObject* parent) : PDFAction(parent)
{
    SetActionType(PDF_ACTION_URI);
}

PDFURIAction::PDFURIAction(const QString& url, bool isMap, QObject* parent)
    : PDFAction(parent), m_url(url), m_isMap(isMap)
{
    SetActionType(PDF_ACTION_URI);
    SetDocument(DocumentOf(parent));
    const QByteArray bytes = url.toUtf8();
    m_uri = std::make_shared<DOD::DAL::URIAction>(DOD::Std::String(bytes.constData(), size_t(bytes.size())), isMap);
    SetDODAction(m_uri);
}

PDFURIAction::PDFURIAction(std::shared_ptr<DOD::DAL::URIAction> action, PdfDocument* document, QObject* parent)
    : PDFAction(action, document, parent), m_uri(std::move(action))
{
    SetActionType(PDF_ACTION_URI);
    if (!m_uri)
        return;
    Wrappers::GuardedVoid(document, KWB_SITE, nullptr, [&] {
        const DOD::Std::String bytes = m_uri->GetURI();
        m_url = QString::fromUtf8(bytes.data(), int(bytes.size()));
        m_isMap = m_uri->IsMap();
    });
}

bool PDFURIAction::ExecuteAction(MainDocView* view)
{
    return Util::OpenPdfUri(m_url, ActionHost::WindowOf(view));
}

} // namespace KWB
} // namespace Corvanta
