#include "KWB/Annotations/CreateFileAttachmentAnnotationTool.h"

#include "KWB/Annotations/FileAttachmentAnnotationCreationData.h"

namespace Corvanta {
namespace KWB {

CreateFileAttachmentAnnotationTool::CreateFileAttachmentAnnotationTool(QGraphicsItem* parent) : FilePlacementTool(parent)
{}

QString CreateFileAttachmentAnnotationTool::Filter() const
{
    return QString();
}

AnnotationCreationData* CreateFileAttachmentAnnotationTool::MakeRecord(const QString& file, const QPointF& position) const
{
    return new FileAttachmentAnnotationCreationData(file, position);
}

} // namespace KWB
} // namespace Corvanta
