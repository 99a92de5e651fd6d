#pragma once
// The sound tool: a click asks for a sound file, which a sound annotation
// placed there plays. No tool value installs it.

#include "KWB/Annotations/CreationToolGestures.h"

namespace Corvanta {
namespace KWB {

class CreateSoundAnnotationTool : public FilePlacementTool {
    Q_OBJECT
public:
    explicit CreateSoundAnnotationTool(QGraphicsItem* parent);

protected:
    QString Filter() const override;
    AnnotationCreationData* MakeRecord(const QString& file, const QPointF& position) const override;
};

} // namespace KWB
} // namespace Corvanta
