/*
 * Carries out a PDF action by its type: the generic library action is cast to the matching class,
 * its target is read, and the view or the URI routine does the rest. The result is true for a
 * go-to whose page exists and whatever the URI routine reports for a link; missing input, other
 * kinds and exceptions give false.
 */
#include "KWB/Annotations/ActionExecuter.h"

#include "KWB/Annotations/PDFAction.h"
#include "KWB/DebugLogger.h"
#include "KWB/Util/PdfTargets.h"
#include "KWB/Util/StringConversions.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

bool ActionExecuter::ExecuteAction(PDFAction* action)
{
    if (!action || !m_view)
        return false;
    const DOD::DAL::Action::Ptr dodAction = action->GetDODAction();
    PdfDocument* document = action->GetDocument();
    try {
        switch (action->GetType()) {
        case DOD::DAL::Action::GoTo: {
            const auto goTo = std::dynamic_pointer_cast<DOD::DAL::GoToAction>(dodAction);
            if (!goTo || !goTo->GetDestination())
                return false;
            // The lock covers just the read of the page number and is released before the view
            // starts to move.
            quint32 pageNo = 0;
            {
                ScopedLock lock(document);
                pageNo = goTo->GetDestination()->GetPageNo();
            }
            // Page numbers start at 1: in a 10-page document 1 to 10 pass, 0 and 11 are refused.
            if (pageNo == 0 || pageNo > m_view->GetPageCount())
                return false;
            m_view->GoToPage(pageNo);
            return true;
        }
        case DOD::DAL::Action::URI: {
            const auto uri = std::dynamic_pointer_cast<DOD::DAL::URIAction>(dodAction);
            if (!uri)
                return false;
            return Util::OpenPdfUri(QString::fromUtf8(uri->GetURI().c_str()), m_view);
        }
        default:
            KWB_LOG << Message("This kind of action is not run here:") << Message(unsigned(action->GetType()));
            return false;
        }
    } catch (const Error& error) {
        KWB_LOG << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
    return false;
}

} // namespace KWB
} // namespace Corvanta
