#pragma once
// The page item of a Sound annotation (annotation type 17).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/Sound/SoundAnnotation.h"
#include "KWB/Annotations/Sound/InDialogSoundAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class SoundAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    SoundAnnotationViewItem(std::shared_ptr<SoundAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~SoundAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::SoundAnnotationViewItem*, InDialogSoundAnnotationProperties, InDialogSoundAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
