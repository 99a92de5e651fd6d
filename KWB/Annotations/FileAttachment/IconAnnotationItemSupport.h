#pragma once
// What the file-attachment, sound and movie page items share: the preview
// outline that follows a drag, the turn that keeps an icon upright on a
// turned page, the drag step kept within the page, and the offset of a
// finished drag. GUI thread only.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"

#include <QPointF>
#include <QRectF>

#include <memory>

class QGraphicsSceneMouseEvent;
class QPainter;

namespace Corvanta {
namespace KWB {
namespace Annotations {

void PaintPreview(QPainter& painter, const QRectF& rect);

// The 1-unit blue outline of an icon annotation's drag, covering its
// owner's border rectangle when the owner is an `Item`.
template <typename Model, typename Item> class IconAnnotationPreview : public AnnotationViewPrediciton {
public:
    IconAnnotationPreview(std::shared_ptr<Model> annotation, QGraphicsItem* parent)
        : AnnotationViewPrediciton(parent), m_annotation(std::move(annotation))
    {
        if (auto* owner = dynamic_cast<Item*>(parent))
            m_rect = mapRectFromParent(owner->GetBorderRect());
    }
    void SetBoundingRect(const QRectF& rect) override
    {
        prepareGeometryChange();
        m_rect = rect;
    }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override { PaintPreview(*painter, m_rect); }

private:
    QRectF m_rect;
    std::shared_ptr<Model> m_annotation;
};

// Turns `item` by `degrees` about its border rectangle's top-left corner,
// before its transform (nothing for 0).
void TurnAboutTopLeft(AnnotationViewItem& item, double degrees);
// The page rotation change since the item last saw it, stored, and the
// item turned back by it.
void FollowPageRotation(AnnotationViewItem& item);

// One drag step of `preview`: the event's step, kept so that the preview
// stays within the page item's rectangle, applied to its transform.
void DragPreview(AnnotationViewItem& item, AnnotationViewPrediciton& preview, QGraphicsSceneMouseEvent* event);
// The drag's offset in user space: the preview's top-left corner against
// the border rectangle's.
QPointF DraggedOffset(const AnnotationViewItem& item, const AnnotationViewPrediciton& preview);
// The preview back on the border rectangle, untransformed.
void RealignPreview(const AnnotationViewItem& item, AnnotationViewPrediciton& preview);

// The border rectangle's corners and size each rounded to the nearest
// integer (halves up): where an icon's picture is drawn.
QRect IconTarget(const QRectF& border);

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta

#include <functional>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// Plays embedded media in the desktop's player: `write` exports it to a
// fresh name of the program's own in the private temporary folder, with
// `extensionHint` reduced to at most 8 ASCII letters and digits as its
// extension (no other part of the name comes from the document). The file
// is made mode 0600 and opened without a question only when it is audio or
// video (its extension is one of the media table's, or its content says
// so); any other file only after the user says yes. False when nothing was
// handed to the desktop.
bool PlayEmbeddedMedia(const std::function<bool(const QString& path)>& write, const QString& extensionHint);

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
