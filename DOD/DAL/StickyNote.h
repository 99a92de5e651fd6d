#pragma once
// The typed sticky note (the PDF text annotation): the open flag /Open, the
// icon name /Name and the review or marking state /State with its model
// /StateModel. Replies that carry a state are how the annotation base reads
// and sets the review state of the annotation they answer.
//
// Every operation but those of the bases fails with
// ERR_OBJ_NOT_SUPPORTED_OPERATION on a dictionary of another subtype.

#include "DOD/DAL/MarkupAnnotation.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class StickyNote : public MarkupAnnotation {
public:
    using Ptr = std::shared_ptr<StickyNote>;

    StickyNote(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~StickyNote() override;

    // /Open; false when absent. An unchanged value changes nothing.
    bool GetIsOpen() const;
    void SetIsOpen(bool open);
    // /Name; "Note" when absent. The setter stores any name, drops /AP and
    // stamps /M, also for the current name.
    Std::String GetIconName() const;
    void SetIconName(const Std::String& name);
    // /State: ERR_NOT_INITIALIZED when absent, ERR_PDF_SYNTAX for a text
    // that names no state (compared exactly). The setter refuses a value
    // above SNS_COMPLETED with ERR_WRONG_PARAM.
    StickyNoteState GetState() const;
    void SetState(StickyNoteState state);
    // /StateModel, likewise (values up to SNSM_REVIEW).
    StickyNoteStateModel GetStateModel() const;
    void SetStateModel(StickyNoteStateModel model);

private:
    const ADP::Dictionary_Annotation::Text& ReadNote() const;
    ADP::Dictionary_Annotation::Text& WriteNote();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
