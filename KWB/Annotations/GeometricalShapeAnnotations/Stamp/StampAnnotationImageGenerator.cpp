/*
 * Draws a stamp's look into a pixmap by rendering a temporary hidden widget. GenerateImage builds
 * the widget, whose constructor picks the look for the height, and render() then runs paintEvent,
 * which paints that look.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationImageGenerator.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// floor of a requested size, kept within what a widget can be.
int WholePixels(double size)
{
    // NaN, infinities and sizes below 1 become 0, which GenerateImage answers with a null pixmap.
    if (!std::isfinite(size) || size < 1)
        return 0;
    // The cap comes before the conversion, as a double too large for int has no defined result.
    // 217.999 gives 217.
    return size > QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : int(std::floor(size));
}

} // namespace

StampAnnotationImageGenerator::StampAnnotationImageGenerator(STAMP_TYPE type, double width, double height,
                                                             QWidget* parent)
    : QWidget(parent), m_type(type)
{
    setAttribute(Qt::WA_DontShowOnScreen, true);
    setGeometry(0, 0, WholePixels(width), WholePixels(height));
    m_look = Annotations::StampLookFor(type, WholePixels(height), QApplication::font().pointSize());
}

StampAnnotationImageGenerator::~StampAnnotationImageGenerator() = default;

QPixmap StampAnnotationImageGenerator::GenerateImage(STAMP_TYPE type, double width, double height)
{
    const int w = WholePixels(width);
    const int h = WholePixels(height);
    if (w < 1 || h < 1)
        return QPixmap();
    StampAnnotationImageGenerator generator(type, width, height);
    QPixmap picture(generator.size());
    // A new QPixmap holds undefined pixels; DrawWindowBackground fills them before the stamp is
    // painted on top.
    generator.render(&picture, QPoint(0, 0), QRegion(),
                     QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren));
    return picture;
}

void StampAnnotationImageGenerator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Annotations::PaintStamp(painter, QRectF(0, 0, width(), height()), m_look, true, 1.0);
}

} // namespace KWB
} // namespace Corvanta
