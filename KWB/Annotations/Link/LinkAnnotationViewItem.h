#pragma once
// The page item of a Link annotation (annotation type 1).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/Link/LinkAnnotation.h"
#include "KWB/Annotations/Link/InDialogLinkAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class LinkAnnotationViewItem : public AnnotationViewItem {
    Q_OBJECT
public:
    LinkAnnotationViewItem(std::shared_ptr<LinkAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : AnnotationViewItem(annotation, pageItem, parent)
    {
    }
    ~LinkAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::LinkAnnotationViewItem*, InDialogLinkAnnotationProperties, InDialogLinkAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
