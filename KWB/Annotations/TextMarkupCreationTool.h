#pragma once
// The text-markup and caret tools: a left drag over the page, on release,
// becomes one annotation of the tool's type per text area that the page
// reports under the dragged rectangle (PdfPage::SelectParagraphArea). Only
// the underline tool shows the rectangle (dashed) while dragging. A page
// that is not a PDF page, or a drag over no text, creates nothing.

#include "KWB/Annotations/CreateAnnotation.h"

#include <QPen>

#include <memory>
#include <vector>

namespace Corvanta {
namespace KWB {

class PdfPage;

class TextMarkupCreationTool : public CreateAnnotation {
    Q_OBJECT
public:
    TextMarkupCreationTool(ANNOTATION_TYPE type, bool dashedFeedback, QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_dragRect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    ANNOTATION_TYPE GetAnnotationType() const { return m_type; }
    // The records of a drag over `page`: one of `type` per text area under
    // `userRect` (page user space), in the page's order; the caller owns
    // them.
    static std::vector<std::unique_ptr<AnnotationCreationData>> MakeRecords(const PdfPage& page,
                                                                            const QRectF& userRect,
                                                                            ANNOTATION_TYPE type);
    QRectF GetDragRect() const { return m_dragRect; }

private:
    QRectF m_dragRect;
    QPointF m_pressPosition;
    ANNOTATION_TYPE m_type;
    bool m_dashedFeedback;
    QPen m_dashedPen;
};

} // namespace KWB
} // namespace Corvanta
