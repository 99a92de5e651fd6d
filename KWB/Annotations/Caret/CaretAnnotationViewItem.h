#pragma once
// The page item of a Caret annotation (annotation type 13).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/Caret/CaretAnnotation.h"
#include "KWB/Annotations/Caret/InDialogCaretAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class CaretAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    CaretAnnotationViewItem(std::shared_ptr<CaretAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~CaretAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::CaretAnnotationViewItem*, InDialogCaretAnnotationProperties, InDialogCaretAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
