#include "KWB/Wrappers/Actions/PDFAction.h"

#include "KWB/Wrappers/Actions/PDFGoToAction.h"
#include "KWB/Wrappers/Actions/PDFLaunchAction.h"
#include "KWB/Wrappers/Actions/PDFRemoteGoToAction.h"
#include "KWB/Wrappers/Actions/PDFRenditionAction.h"
#include "KWB/Wrappers/Actions/PDFURIAction.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

PDFAction::PDFAction(QObject* parent) : QObject(parent) {}

PDFAction::PDFAction(DOD::DAL::Action::Ptr action, PdfDocument* document, QObject* parent)
    : QObject(parent), m_document(document), m_action(std::move(action))
{
}

// Actions read from a document are its children and die while it is being
// destroyed, so the destructor must not reach the document.
PDFAction::~PDFAction() = default;

PDFAction* PDFAction::GetActionAt(unsigned int index) const
{
    return index < unsigned(m_next.size()) ? m_next.at(int(index)) : nullptr;
}

PdfDocument* PDFAction::DocumentOf(QObject* parent)
{
    return qobject_cast<PdfDocument*>(parent);
}

PDFAction* PDFActionFactory::CreateAction(DOD::DAL::Action::Ptr action, PdfDocument* document)
{
    if (!action)
        return nullptr;
    switch (action->GetType()) {
    case DOD::DAL::Action::GoTo:
        if (auto goTo = std::dynamic_pointer_cast<DOD::DAL::GoToAction>(action))
            return new PDFGoToAction(std::move(goTo), document, document);
        return nullptr;
    case DOD::DAL::Action::RemoteGoTo:
        if (auto remote = std::dynamic_pointer_cast<DOD::DAL::RemoteGoToAction>(action))
            return new PDFRemoteGoToAction(std::move(remote), document, document);
        return nullptr;
    case DOD::DAL::Action::Launch:
        if (auto launch = std::dynamic_pointer_cast<DOD::DAL::LaunchAction>(action))
            return new PDFLaunchAction(std::move(launch), document, document);
        return nullptr;
    case DOD::DAL::Action::URI:
        if (auto uri = std::dynamic_pointer_cast<DOD::DAL::URIAction>(action))
            return new PDFURIAction(std::move(uri), document, document);
        return nullptr;
    case DOD::DAL::Action::Rendition:
        if (auto rendition = std::dynamic_pointer_cast<DOD::DAL::RenditionAction>(action))
            return new PDFRenditionAction(std::move(rendition), document, document);
        return nullptr;
    default: return nullptr;
    }
}

} // namespace KWB
} // namespace Corvanta
