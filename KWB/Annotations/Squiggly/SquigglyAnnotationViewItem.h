#pragma once
// The page item of a Squiggly annotation (annotation type 10): it paints
// a wave along its bottom edge, clipped to its rectangle, shows the annotation's contents as a tool tip (not while
// Control is held), opens its pop-up note on a double click (through the annotation controller) and runs its properties
// dialog with a live preview of colour and opacity. It never writes to its model: an accepted dialog becomes
// InDialogPropertiesChanged with the values before and after. The item
// follows its model's colour and opacity. GUI thread only.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/Squiggly/SquigglyAnnotation.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"
#include <QPainterPath>

namespace Corvanta {
namespace KWB {

class SquigglyAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    SquigglyAnnotationViewItem(std::shared_ptr<SquigglyAnnotation> annotation, MainDocViewPageItem* pageItem,
                               QGraphicsItem* parent);
    ~SquigglyAnnotationViewItem() override;

    std::shared_ptr<SquigglyAnnotation> GetSquigglyAnnotation() const { return m_annotation; }
    // The wave, built once from the rectangle the item was made with.
    QPainterPath GetWave() const { return m_wave; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;

public slots:
    void ShowPropertiesDialog() override;

signals:
    void InDialogPropertiesChanged(KWB::SquigglyAnnotationViewItem* invoker,
                                   KWB::InDialogTextMarkupAnnotationProperties oldHighlightProps,
                                   KWB::InDialogTextMarkupAnnotationProperties newHighlightProps);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    std::shared_ptr<SquigglyAnnotation> m_annotation;
    QPainterPath m_wave;
};

} // namespace KWB
} // namespace Corvanta
