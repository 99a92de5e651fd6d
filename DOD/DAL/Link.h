#pragma once
// The typed link annotation: what a click does (an action /A or a
// destination /Dest, kept exclusive by the setters), how the link is
// highlighted (/H) and how its border is drawn (the border style /BS, with
// /Border as fall-back).
//
// Every link operation fails with ERR_OBJ_NOT_SUPPORTED_OPERATION on a
// dictionary of another subtype.

#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/DAL/Action.h"
#include "DOD/DAL/Annotation.h"
#include "DOD/DAL/Destination.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Link : public Annotation {
public:
    using Ptr = std::shared_ptr<Link>;

    Link(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Link() override;

    // /BS /W when there is /BS, else the /Border width. The setter refuses a
    // negative width (ERR_WRONG_PARAM), drops /AP and stamps /M.
    double GetBorderLineWidth() const override;
    void SetBorderLineWidth(double width) override;

    // /A; empty when absent. Errors of Action::Create pass through.
    Action::Ptr GetAction() const;
    // An empty pointer removes /A; an action replaces /A and removes /Dest.
    void SetAction(Action::Ptr action);
    // /Dest (array, name or string) as a local destination; empty when absent.
    Destination::Ptr GetDestination() const;
    // Replaces /Dest and removes /A. ERR_WRONG_PARAM for an empty pointer.
    void SetDestination(Destination::Ptr destination);
    // /H. The setter refuses a mode above push (ERR_WRONG_PARAM); an
    // unchanged mode changes nothing.
    ADP::Dictionary_Annotation::Link::H GetHighlightMode() const;
    void SetHighlightMode(ADP::Dictionary_Annotation::Link::H mode);
    // Whether the link has /BS (without it the border is /Border's).
    bool HasBorderStyle() const;
    // /BS /S; ERR_NOT_INITIALIZED without /BS. The setter refuses a style
    // above underline (ERR_WRONG_PARAM); a /BS it creates takes the width
    // and dash array of /Border, an existing one keeps its own. /AP stays.
    ADP::Dictionary_BorderStyle::S GetBorderStyle() const;
    void SetBorderStyle(ADP::Dictionary_BorderStyle::S style);
    // /BS /D with phase 0; ERR_OBJECT_NOT_FOUND without /BS. The setter
    // refuses a phase other than 0 (ERR_WRONG_PARAM), creates /BS when
    // needed and leaves /BS /S alone.
    LineDashPattern GetLineDashPattern() const;
    void SetLineDashPattern(const LineDashPattern& pattern);
    // /BS /W; 1 without /BS, ERR_PDF_SYNTAX for a negative one. The setter
    // refuses a negative width and creates /BS when needed.
    double GetLineWidth() const;
    void SetLineWidth(const double width);

private:
    const ADP::Dictionary_Annotation::Link& ReadLink() const;
    ADP::Dictionary_Annotation::Link& WriteLink();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
