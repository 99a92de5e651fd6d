/*
 * Paints one pixmap over a rectangle of another size in nine pieces, corners first, then edges,
 * then the middle.
 */
#include "KWB/Util/Model/PaintHelper.h"

#include <algorithm>

namespace Corvanta {
namespace KWB {

void PaintHelper::DrawNinePatch(QPainter& painter, const QRect& target, const QPixmap& pixmap)
{
    const int pw = pixmap.width(), ph = pixmap.height();
    const int hw = pw / 2, hh = ph / 2;
    // A pixmap 5 wide gives hw 2, W2 4 and midW 1; one 4 wide gives midW 0, raised to 1.
    const int W2 = 2 * hw, H2 = 2 * hh;
    const int L = target.left(), T = target.top(), Rt = target.right(), B = target.bottom();
    // The stretched middle of the source: never empty, which Qt would read
    // as "to the pixmap's edge".
    const int midX = hw, midW = std::max(1, pw - W2);
    const int midY = hh, midH = std::max(1, ph - H2);
    // QRect's right() is left + width - 1, hence the + 1 here and in the targets below: a target
    // 20 wide at left 0 has Rt 19, and with W2 4 innerW is 19 - 0 - 4 + 1 = 16.
    const int innerW = Rt - L - W2 + 1, innerH = B - T - H2 + 1;

    painter.drawPixmap(QRect(L, T, hw, hh), pixmap, QRect(0, 0, hw, hh));
    painter.drawPixmap(QRect(Rt - hw + 1, T, hw, hh), pixmap, QRect(pw - hw, 0, hw, hh));
    painter.drawPixmap(QRect(L, B - hh + 1, hw, hh), pixmap, QRect(0, ph - hh, hw, hh));
    painter.drawPixmap(QRect(Rt - hw + 1, B - hh + 1, hw, hh), pixmap, QRect(pw - hw, ph - hh, hw, hh));
    painter.drawPixmap(QRect(L + hw, T, innerW, hh), pixmap, QRect(midX, 0, midW, hh));
    painter.drawPixmap(QRect(Rt - hw + 1, T + hh, hw, innerH), pixmap, QRect(pw - hw, midY, hw, midH));
    painter.drawPixmap(QRect(L + hw, B - hh + 1, innerW, hh), pixmap, QRect(midX, ph - hh, midW, hh));
    painter.drawPixmap(QRect(L, T + hh, hw, innerH), pixmap, QRect(0, midY, hw, midH));
    painter.drawPixmap(QRect(L + hw, T + hh, innerW, innerH), pixmap, QRect(midX, midY, midW, midH));
}

} // namespace KWB
} // namespace Corvanta
