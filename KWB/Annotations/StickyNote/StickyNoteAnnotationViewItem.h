#pragma once
// The page item of a StickyNote annotation (annotation type 0).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/StickyNote/StickyNoteAnnotation.h"
#include "KWB/Annotations/StickyNote/InDialogStickyNoteAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class StickyNoteAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    StickyNoteAnnotationViewItem(std::shared_ptr<StickyNoteAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~StickyNoteAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::StickyNoteAnnotationViewItem*, InDialogStickyNoteAnnotationProperties, InDialogStickyNoteAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
