#pragma once
// The page item of a FreeText annotation (annotation type 2).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotation.h"
#include "KWB/Annotations/FreeText/InDialogFreeTextAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class FreeTextAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    FreeTextAnnotationViewItem(std::shared_ptr<FreeTextAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~FreeTextAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::FreeTextAnnotationViewItem*, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath);
    void EditRectChanged(KWB::FreeTextAnnotationViewItem*, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >);
    void CalloutPositionChanged(KWB::FreeTextAnnotationViewItem*, QRectF, QVector<QPointF>, QPainterPath, QRectF, QVector<QPointF>, QPainterPath);
    void ContentTextChanged(KWB::FreeTextAnnotationViewItem*, QString, QVector<QPair<QString,QPointF> >, QString, QVector<QPair<QString,QPointF> >);
};

} // namespace KWB
} // namespace Corvanta
