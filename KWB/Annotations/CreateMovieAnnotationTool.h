#pragma once
// The movie tool: a click asks for a movie file, which a movie annotation
// placed there plays. No tool value installs it.

#include "KWB/Annotations/CreationToolGestures.h"

namespace Corvanta {
namespace KWB {

class CreateMovieAnnotationTool : public FilePlacementTool {
    Q_OBJECT
public:
    explicit CreateMovieAnnotationTool(QGraphicsItem* parent);

protected:
    QString Filter() const override;
    AnnotationCreationData* MakeRecord(const QString& file, const QPointF& position) const override;
};

} // namespace KWB
} // namespace Corvanta
