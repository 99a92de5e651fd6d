#pragma once
// The creation tool of screen annotations (type 20) that play a media file:
// screen type 1 for movies, 0 for sounds.
//
// Placeholder: takes no gesture yet; the creation tools fill it in place.

#include "KWB/Annotations/CreateAnnotation.h"

namespace Corvanta {
namespace KWB {

enum ScreenType : qint32 {
    SCREEN_SOUND = 0,
    SCREEN_MOVIE = 1,
};

class CreateScreenAnnotationTool : public CreateAnnotation {
    Q_OBJECT
public:
    CreateScreenAnnotationTool(ScreenType screenType, QGraphicsItem* parent)
        : CreateAnnotation(parent), m_screenType(screenType)
    {
    }
    ~CreateScreenAnnotationTool() override = default;
    ScreenType GetScreenType() const { return m_screenType; }

private:
    ScreenType m_screenType;
};

} // namespace KWB
} // namespace Corvanta
