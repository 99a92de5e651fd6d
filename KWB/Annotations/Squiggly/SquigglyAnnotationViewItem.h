#pragma once
// The page item of a Squiggly annotation (annotation type 10).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/Squiggly/SquigglyAnnotation.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class SquigglyAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    SquigglyAnnotationViewItem(std::shared_ptr<SquigglyAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~SquigglyAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::SquigglyAnnotationViewItem*, InDialogTextMarkupAnnotationProperties, InDialogTextMarkupAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
