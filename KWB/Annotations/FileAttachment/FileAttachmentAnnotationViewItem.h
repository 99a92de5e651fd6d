#pragma once
// The page item of a FileAttachment annotation (annotation type 16).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotation.h"
#include "KWB/Annotations/FileAttachment/InDialogFileAttachAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class FileAttachmentAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    FileAttachmentAnnotationViewItem(std::shared_ptr<FileAttachmentAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~FileAttachmentAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::FileAttachmentAnnotationViewItem*, InDialogFileAttachAnnotationProperties, InDialogFileAttachAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
