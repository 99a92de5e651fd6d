#pragma once
// The file-attachment tool (tool 2): a click asks for a file (any file),
// which a file attachment placed there embeds.

#include "KWB/Annotations/CreationToolGestures.h"

namespace Corvanta {
namespace KWB {

class CreateFileAttachmentAnnotationTool : public FilePlacementTool {
    Q_OBJECT
public:
    explicit CreateFileAttachmentAnnotationTool(QGraphicsItem* parent);

protected:
    QString Filter() const override;
    AnnotationCreationData* MakeRecord(const QString& file, const QPointF& position) const override;
};

} // namespace KWB
} // namespace Corvanta
