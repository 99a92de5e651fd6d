#pragma once
// The screen tool (tools 35 and 36): after a drag the user picks the media
// file and type in the screen tool dialog; the dragged rectangle becomes a
// screen annotation that plays it. Screen type 1 for movies, 0 for sounds.
// A left press, like a right one, sets the band's anchor.

#include "KWB/Annotations/CreationToolGestures.h"
#include "KWB/Annotations/ScreenType.h"

namespace Corvanta {
namespace KWB {

class CreateScreenAnnotationTool : public RubberBandCreationTool {
    Q_OBJECT
public:
    CreateScreenAnnotationTool(ScreenType screenType, QGraphicsItem* parent);
    ScreenType GetScreenType() const { return m_screenType; }

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

protected:
    void Finish(const QRectF& band) override;
    QPointF Anchor() const override { return m_rightPressPosition; }

private:
    ScreenType m_screenType;
};

} // namespace KWB
} // namespace Corvanta
