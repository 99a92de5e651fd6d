/*
 * Decides when the name is set whether one image or an enabled and disabled pair is used; each
 * paint then picks by the label's enabled state and leaves the drawing to PaintImageFile.
 */
#include "KWB/Widgets/ImageLabel.h"

#include "KWB/Widgets/ImageFile.h"

#include <QFileInfo>
#include <QPainter>

namespace Corvanta {
namespace KWB {

ImageLabel::ImageLabel(const QString& imagePath, int width, int height, QWidget* parent)
    : QLabel(parent, Qt::WindowFlags())
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(QStringLiteral("QLabel{background: transparent;}"));
    SetImageFileName(imagePath, width, height);
}

ImageLabel::~ImageLabel() = default;

void ImageLabel::SetImageFileName(const QString& imagePath, int width, int height)
{
    const QFileInfo info(imagePath);
    if (info.exists()) {
        m_enabledImage = imagePath;
        m_disabledImage = imagePath;
    } else {
        // Only the last suffix is split off: folder/a.b.svg gives folder/a.b-Enabled.svg. A name
        // without a folder gets "./" in front.
        const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
        const QString ending = QLatin1Char('.') + info.suffix();
        m_enabledImage = stem + QLatin1String("-Enabled") + ending;
        m_disabledImage = stem + QLatin1String("-Disabled") + ending;
    }
    m_svg = IsSvgSuffix(info.suffix());
    setFixedSize(width, height);
    // A new image of the same size causes no resize, so the repaint is requested here.
    update();
}

void ImageLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintImageFile(painter, isEnabled() ? m_enabledImage : m_disabledImage, m_svg, QRect(0, 0, width(), height()));
}

} // namespace KWB
} // namespace Corvanta
