/*
 * Turns a stamp kind and a picture height into a word, colour, font style and point size, and
 * paints such a look as a framed gradient box. StampLookFor picks the kind's table row and lets
 * PointSize apply that row's size rule; PaintStamp then draws whatever look it is handed. The two
 * share no state, so one look can be painted many times.
 */
#include "KWB/Annotations/Model/StampLook.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace Corvanta {
namespace KWB {
namespace Annotations {

namespace {

enum Rule { A, B, C, D, E, F, G, H, I, J, K };

struct LookRow {
    const char* text;
    Qt::GlobalColor color;
    bool italic;
    Rule rule;
};

// Indexed directly by the STAMP_TYPE value, so the rows must stay in enum order without gaps: row
// 13 is Top Secret, row 14 the first business stamp.
const LookRow kLooks[] = {
    {"Approved", Qt::blue, false, A},
    {"As Is", Qt::red, false, B},
    {"Confidential", Qt::red, false, B},
    {"Departmental", Qt::red, false, B},
    {"Draft", Qt::blue, false, B},
    {"Experimental", Qt::red, false, B},
    {"Expired", Qt::red, false, B},
    {"Final", Qt::blue, false, B},
    {"For Comment", Qt::blue, false, B},
    {"For Public Release", Qt::blue, false, B},
    {"Not Approved", Qt::red, false, B},
    {"Not For Public Release", Qt::red, false, B},
    {"Sold", Qt::blue, false, B},
    {"Top Secret", Qt::red, false, C},
    {"Approved", Qt::green, true, D},
    {"Completed", Qt::green, true, D},
    {"Confidential", Qt::blue, true, D},
    {"Draft", Qt::blue, true, D},
    {"Final", Qt::green, true, D},
    {"For Comment", Qt::blue, true, D},
    {"For Public Release", Qt::blue, true, D},
    {"Information Only", Qt::green, true, D},
    {"Not Approved", Qt::red, true, D},
    {"Not For Public Release", Qt::blue, true, D},
    {"Preliminary Results", Qt::blue, true, D},
    {"Void", Qt::red, true, D},
    {"", Qt::red, true, E},
    {"", Qt::green, true, F},
    {"Initial Here", Qt::blue, true, G},
    {"Sign Here", Qt::red, true, G},
    {"Witness", Qt::yellow, true, G},
    {"Approved", Qt::green, true, H},
    {"Confidential", Qt::red, true, I},
    {"Received", Qt::blue, true, J},
    {"Reviewed", Qt::blue, true, J},
    {"Revised", Qt::blue, true, K},
};

// The base size at the kind's default height, for the scaling rules.
double Scaled(double height, double defaultHeight, double base)
{
    return std::floor(height / defaultHeight * base);
}

int PointSize(Rule rule, double height, int characters)
{
    double size = 0;
    switch (rule) {
    case A: size = 32; break;
    // Longer words get smaller type. The character count is divided as an integer: "Confidential"
    // has 12, so a height of 66 gives floor(66 / 4) = 16. The words under this rule have at least
    // four characters, which keeps the divisor above zero.
    case B: size = std::floor(height / double(characters / 3)); break;
    case C: size = std::floor(height / double(characters / 2)); break;
    // From here on the size is proportional to the height: 33 gives floor(33 / 66 * 32) = 16, half
    // the base size.
    case D: size = Scaled(height, 66, 32); break;
    case E: size = Scaled(height, 30.212, 23); break;
    case F: size = Scaled(height, 27.2693, 23); break;
    case G: size = Scaled(height, 40.4493, 18); break;
    case H: size = Scaled(height, 71.768, 32); break;
    case I: size = Scaled(height, 76.1293, 28); break;
    case J: size = Scaled(height, 73.4787, 34); break;
    case K: size = Scaled(height, 73.4787, 28); break;
    }
    // Hostile sizes (a huge or non-finite height) stay within int.
    if (!std::isfinite(size) || size < 0)
        return 0;
    // The cap comes before the cast, since converting a double outside the range of int is
    // undefined.
    return size > 1e6 ? 1000000 : int(size);
}

} // namespace

StampLook StampLookFor(STAMP_TYPE type, double height, int defaultPointSize)
{
    StampLook look;
    look.pointSize = defaultPointSize;
    // Kinds without a row, 99 among them, must leave before the table is indexed; they keep an
    // empty text, an invalid colour and the default size.
    if (type < STAMP_APPROVED || type > STAMP_D_REVISED)
        return look;
    const LookRow& row = kLooks[type];
    look.text = QString::fromLatin1(row.text);
    look.color = QColor(row.color);
    look.style = row.italic ? QFont::StyleItalic : QFont::StyleNormal;
    const int size = PointSize(row.rule, height, look.text.size());
    if (size >= 1)
        look.pointSize = size;
    return look;
}

// The painter's render hint, pen, brush and font stay changed afterwards; a caller that needs the
// old ones must save and restore them.
void PaintStamp(QPainter& painter, const QRectF& rect, const StampLook& look, bool drawText, double gradientInset)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor light = look.color;
    QColor strong = look.color;
    if (look.color.isValid()) {
        light.setAlphaF(0.1);
        strong.setAlphaF(0.25);
    }
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight() - QPointF(gradientInset, gradientInset));
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, strong);
    const QColor dark = look.color.darker(200);
    // The pen is centred on the outline, so half its width, 2.5 units, falls outside the
    // rectangle.
    QPen frame(dark, 5);
    frame.setCapStyle(Qt::RoundCap);
    painter.setPen(frame);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect, 10, 10, Qt::AbsoluteSize);
    if (!drawText || look.text.isEmpty())
        return;
    QFont font = QGuiApplication::font();
    font.setStyle(look.style);
    if (look.pointSize >= 1)
        font.setPointSize(look.pointSize);
    painter.setFont(font);
    painter.setPen(QPen(dark));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, look.text);
}

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
