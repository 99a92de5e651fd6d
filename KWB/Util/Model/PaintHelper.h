#pragma once
// Painting a pixmap as a nine-patch: its four corners unscaled at the
// target's corners, its edges stretched along the target's edges and its
// middle over the rest.

#include <QPainter>
#include <QPixmap>
#include <QRect>

namespace Corvanta {
namespace KWB {

class PaintHelper {
public:
    // The corners are half the pixmap's width and height (rounded down). The
    // pixmap's middle column and row stretch; a pixmap of even width or
    // height, which has none, stretches the first column or row of its right
    // or bottom half.
    static void DrawNinePatch(QPainter& painter, const QRect& target, const QPixmap& pixmap);
};

} // namespace KWB
} // namespace Corvanta
