#include "KWB/Annotations/CreateSoundAnnotationTool.h"

#include "KWB/Annotations/SoundAnnotationCreationData.h"

namespace Corvanta {
namespace KWB {

CreateSoundAnnotationTool::CreateSoundAnnotationTool(QGraphicsItem* parent) : FilePlacementTool(parent)
{
    setAcceptHoverEvents(true);
}

QString CreateSoundAnnotationTool::Filter() const
{
    return QStringLiteral("*.mp3 *.flac *.wav");
}

AnnotationCreationData* CreateSoundAnnotationTool::MakeRecord(const QString& file, const QPointF& position) const
{
    return new SoundAnnotationCreationData(file, position);
}

} // namespace KWB
} // namespace Corvanta
