#pragma once
// The page item of a Movie annotation (annotation type 18).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/Movie/MovieAnnotation.h"


#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class MovieAnnotationViewItem : public AnnotationViewItem {
    Q_OBJECT
public:
    MovieAnnotationViewItem(std::shared_ptr<MovieAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : AnnotationViewItem(annotation, pageItem, parent)
    {
    }
    ~MovieAnnotationViewItem() override = default;
};

} // namespace KWB
} // namespace Corvanta
