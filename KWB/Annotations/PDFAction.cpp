#include "KWB/Annotations/PDFAction.h"

#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

PDFAction* PDFActionFactory::CreateAction(DOD::DAL::Action::Ptr action, PdfDocument* document)
{
    if (!action)
        return nullptr;
    switch (action->GetType()) {
    case DOD::DAL::Action::GoTo:
    case DOD::DAL::Action::RemoteGoTo:
    case DOD::DAL::Action::Launch:
    case DOD::DAL::Action::URI:
    case DOD::DAL::Action::Rendition: return new PDFAction(std::move(action), document, document);
    default: return nullptr;
    }
}

} // namespace KWB
} // namespace Corvanta
