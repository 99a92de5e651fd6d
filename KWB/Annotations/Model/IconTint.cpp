/*
 * Loads icon pictures through a cache keyed by resource path and paints tinted copies, leaving the
 * source pixmap untouched.
 */
#include "KWB/Annotations/Model/IconTint.h"

#include <QHash>
#include <QPainter>

namespace Corvanta {
namespace KWB {
namespace Annotations {

QPixmap LoadIconPicture(const QString& resourcePath)
{
    if (resourcePath.isEmpty())
        return QPixmap();
    // Images, not pixmaps: the cache may outlive the application object.
    static QHash<QString, QImage> pictures;
    auto it = pictures.find(resourcePath);
    // A picture that fails to load is cached as a null image, so its path is not tried again.
    if (it == pictures.end())
        it = pictures.insert(resourcePath, QImage(resourcePath));
    return QPixmap::fromImage(it.value());
}

QPixmap TintIcon(const QPixmap& picture, const QColor& color)
{
    QPixmap tinted = picture.copy();
    if (tinted.isNull())
        return tinted;
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(tinted.rect(), color);
    // Multiplying an opaque colour over a transparent pixel fills it, so this step cuts it out
    // again.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawPixmap(0, 0, picture);
    painter.end();
    return tinted;
}

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
