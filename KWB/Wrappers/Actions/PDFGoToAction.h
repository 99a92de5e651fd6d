#pragma once
// A go-to action: a page of the same document. The destination is read
// from the library action on every call, so a named destination is resolved
// as the document names it then.

#include "KWB/Wrappers/Actions/PDFAction.h"

#include "KWB/Model/Error.h"

namespace Corvanta {
namespace KWB {

class PDFGoToAction : public PDFAction {
    Q_OBJECT
public:
    explicit PDFGoToAction(QObject* parent);
    // A new library go-to action to the page (from 1) of the document that
    // `parent` is; without one no destination can be made and the action
    // stays without library action. A library refusal passes to the caller.
    PDFGoToAction(unsigned int page, QObject* parent);
    PDFGoToAction(std::shared_ptr<DOD::DAL::GoToAction> action, PdfDocument* document, QObject* parent);

    // The page (from 1) of a local destination; 0 for none, a remote one or
    // a failure (logged, reported in `error` when given).
    quint32 GetDestinationPageNo(Error* error) const;
    // Goes to the page when the view has it.
    bool ExecuteAction(MainDocView* view) override;

private:
    std::shared_ptr<DOD::DAL::GoToAction> m_goTo;
};

} // namespace KWB
} // namespace Corvanta
