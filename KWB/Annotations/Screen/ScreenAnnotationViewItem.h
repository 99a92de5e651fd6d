#pragma once
// The page item of a Screen annotation (annotation type 20).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/Screen/ScreenAnnotation.h"
#include "KWB/Annotations/Screen/InDialogScreenAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class ScreenAnnotationViewItem : public AnnotationViewItem {
    Q_OBJECT
public:
    ScreenAnnotationViewItem(std::shared_ptr<ScreenAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : AnnotationViewItem(annotation, pageItem, parent)
    {
    }
    ~ScreenAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::ScreenAnnotationViewItem*, InDialogScreenAnnotationProperties, InDialogScreenAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
