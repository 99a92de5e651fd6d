#pragma once
// The page item of a Highlight annotation (annotation type 8): it paints
// its rectangle filled with its colour at its opacity, shows the annotation's contents as a tool tip (not while Control
// is held), opens its pop-up note on a double click (through the annotation
// controller) and runs its properties dialog with a live preview of colour
// and opacity. It never writes to its model: an accepted dialog becomes
// InDialogPropertiesChanged with the values before and after. The item
// follows its model's colour and opacity. GUI thread only.

#include "KWB/Annotations/Highlight/HighlightAnnotation.h"
#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

namespace Corvanta {
namespace KWB {

class HighlightAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    HighlightAnnotationViewItem(std::shared_ptr<HighlightAnnotation> annotation, MainDocViewPageItem* pageItem,
                                QGraphicsItem* parent);
    ~HighlightAnnotationViewItem() override;

    std::shared_ptr<HighlightAnnotation> GetHighlightAnnotation() const { return m_annotation; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;

public slots:
    void ShowPropertiesDialog() override;

signals:
    void InDialogPropertiesChanged(KWB::HighlightAnnotationViewItem* invoker,
                                   KWB::InDialogTextMarkupAnnotationProperties oldHighlightProps,
                                   KWB::InDialogTextMarkupAnnotationProperties newHighlightProps);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    std::shared_ptr<HighlightAnnotation> m_annotation;
};

} // namespace KWB
} // namespace Corvanta
