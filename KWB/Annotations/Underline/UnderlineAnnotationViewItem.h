#pragma once
// The page item of a Underline annotation (annotation type 9): it paints
// the outline of its whole rectangle, then the selection frame, shows the annotation's contents as a tool tip (not
// while Control is held), opens its pop-up note on a double click (through the annotation controller) and runs its
// properties dialog with a live preview of colour and opacity. It never writes to its model: an accepted dialog becomes
// InDialogPropertiesChanged with the values before and after. The item
// follows its model's colour and opacity. GUI thread only.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"
#include "KWB/Annotations/Underline/UnderlineAnnotation.h"

namespace Corvanta {
namespace KWB {

class UnderlineAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    UnderlineAnnotationViewItem(std::shared_ptr<UnderlineAnnotation> annotation, MainDocViewPageItem* pageItem,
                                QGraphicsItem* parent);
    ~UnderlineAnnotationViewItem() override;

    std::shared_ptr<UnderlineAnnotation> GetUnderlineAnnotation() const { return m_annotation; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;

public slots:
    void ShowPropertiesDialog() override;

signals:
    void InDialogPropertiesChanged(KWB::UnderlineAnnotationViewItem* invoker,
                                   KWB::InDialogTextMarkupAnnotationProperties oldHighlightProps,
                                   KWB::InDialogTextMarkupAnnotationProperties newHighlightProps);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    std::shared_ptr<UnderlineAnnotation> m_annotation;
};

} // namespace KWB
} // namespace Corvanta
