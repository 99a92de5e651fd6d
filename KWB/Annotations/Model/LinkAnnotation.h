#pragma once
// The model of a link annotation: its action (/A), highlight mode (/H), the
// entries of its border style (/BS /S, /D, /W), and moving it on its page.
// The setters compare with the stored value, write under the document's
// lock and emit their signal with the lock released; with emitIfUnchanged
// an unchanged value is announced too. SetAction neither compares nor
// emits. Failures are logged and answered with neutral values.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/Annotations/Model/LinkBorder.h"

#include "DOD/DAL/Link.h"

namespace Corvanta {
namespace KWB {

class PDFAction;

class LinkAnnotation : public Annotation {
    Q_OBJECT
public:
    LinkAnnotation(std::shared_ptr<DOD::DAL::Link> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~LinkAnnotation() override;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_LINK; }
    std::shared_ptr<DOD::DAL::Link> GetDODLink() const { return Typed<DOD::DAL::Link>(); }

    // A new action (a child of the document) for /A, or null: no /A, a kind
    // the application does not wrap, a failure. /Dest is not consulted.
    PDFAction* GetAction() const;
    // Stores the action's library action as /A (null removes /A).
    void SetAction(PDFAction* action);

    LINK_HIGHLIGHT_MODE GetHighlightMode() const;
    void SetHighlightMode(LINK_HIGHLIGHT_MODE mode, bool emitIfUnchanged);
    // Solid for a link without /BS.
    BORDER_LINE_STYLE GetBorderStyle() const;
    void SetBorderStyle(const BORDER_LINE_STYLE& style, bool emitIfUnchanged);
    // /BS /D for a dashed link, the solid pattern otherwise; no lengths for
    // a link without /BS.
    DashPattern GetLineDashPattern() const;
    // Also writes the style the pattern implies.
    void SetLineDashPattern(const DashPattern& pattern, bool emitIfUnchanged);
    // /BS /W; 1 without /BS or when unreadable.
    qreal GetLineWidth() const;
    void SetLineWidth(qreal width, bool emitIfUnchanged);

    // Moves /Rect by the offset (page-item space); a zero offset only
    // announces the unchanged rectangle.
    void MoveAnnotation(QPointF offset) override;

signals:
    void HighlightModeChanged(KWB::LINK_HIGHLIGHT_MODE mode);
    void BorderStyleChanged(KWB::BORDER_LINE_STYLE style);
    void LineDashPatternChanged(KWB::DashPattern pattern);
    void LineWidthChanged(qreal width);
};

// Moves a rectangle model by an offset: shared by the link and the screen.
void MoveAnnotationRect(Annotation& annotation, QPointF offset);

} // namespace KWB
} // namespace Corvanta
