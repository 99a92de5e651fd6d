#pragma once
// The look of the program's own stamp pictures: for each stamp kind the
// word, colour and font style, the point size as a function of the
// picture's height, and the drawing recipe (a rounded frame, tinted by a
// diagonal gradient, with the word centred in it). The picture generator
// and the stamp's image item on the page draw with it. GUI thread only.

#include "KWB/Annotations/Model/StampType.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace Corvanta {
namespace KWB {
namespace Annotations {

struct StampLook {
    QString text;
    QColor color; // invalid for a kind outside 0 to 35
    QFont::Style style = QFont::StyleNormal;
    int pointSize = 0;
};

// The look of `type` for a picture `height` units high; `defaultPointSize`
// is the size of a kind without a rule (and of a rule that gives less than
// 1, which a font ignores).
StampLook StampLookFor(STAMP_TYPE type, double height, int defaultPointSize);

// Draws the picture of `look` into `rect`: antialiased, the gradient from
// the top-left to the bottom-right corner (`gradientInset` taken off the
// far corner), a 5-unit frame in the darkened colour with corner radii 10,
// and, when `drawText`, the word centred.
void PaintStamp(QPainter& painter, const QRectF& rect, const StampLook& look, bool drawText, double gradientInset);

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
