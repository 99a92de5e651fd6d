#pragma once
// Drawing an image file of the embedded resources into a rectangle, as the
// kit's buttons and labels paint their faces: read at every paint, nothing
// cached; a file that does not exist or cannot be read draws nothing and is
// not reported.

#include <QString>

class QPainter;
class QRect;

namespace Corvanta {
namespace KWB {

// True when the suffix is "svg" in any letter case.
bool IsSvgSuffix(const QString& suffix);

// An SVG file (svg = true) is rendered into the rectangle; any other file is
// loaded as a pixmap and the whole pixmap drawn stretched over it.
void PaintImageFile(QPainter& painter, const QString& path, bool svg, const QRect& rect);

} // namespace KWB
} // namespace Corvanta
