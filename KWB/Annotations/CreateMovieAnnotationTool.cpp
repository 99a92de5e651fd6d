#include "KWB/Annotations/CreateMovieAnnotationTool.h"

#include "KWB/Annotations/MovieAnnotationCreationData.h"

namespace Corvanta {
namespace KWB {

CreateMovieAnnotationTool::CreateMovieAnnotationTool(QGraphicsItem* parent) : FilePlacementTool(parent)
{}

QString CreateMovieAnnotationTool::Filter() const
{
    return QStringLiteral("*.avi *.mov *.asf *.mpeg");
}

AnnotationCreationData* CreateMovieAnnotationTool::MakeRecord(const QString& file, const QPointF& position) const
{
    return new MovieAnnotationCreationData(file, position);
}

} // namespace KWB
} // namespace Corvanta
