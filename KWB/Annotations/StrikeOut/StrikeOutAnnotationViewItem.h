#pragma once
// The page item of a StrikeOut annotation (annotation type 11): it paints
// one line across its middle, shows the annotation's contents as a tool tip (not while Control
// is held), opens its pop-up note on a double click (through the annotation
// controller) and runs its properties dialog with a live preview of colour
// and opacity. It never writes to its model: an accepted dialog becomes
// InDialogPropertiesChanged with the values before and after. The item
// follows its model's colour and opacity. GUI thread only.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/StrikeOut/StrikeOutAnnotation.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

namespace Corvanta {
namespace KWB {

class StrikeOutAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    StrikeOutAnnotationViewItem(std::shared_ptr<StrikeOutAnnotation> annotation, MainDocViewPageItem* pageItem,
                                QGraphicsItem* parent);
    ~StrikeOutAnnotationViewItem() override;

    std::shared_ptr<StrikeOutAnnotation> GetStrikeOutAnnotation() const { return m_annotation; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;

public slots:
    void ShowPropertiesDialog() override;

signals:
    void InDialogPropertiesChanged(KWB::StrikeOutAnnotationViewItem* invoker,
                                   KWB::InDialogTextMarkupAnnotationProperties oldStrikeOutProps,
                                   KWB::InDialogTextMarkupAnnotationProperties newStrikeOutProps);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    std::shared_ptr<StrikeOutAnnotation> m_annotation;
};

} // namespace KWB
} // namespace Corvanta
