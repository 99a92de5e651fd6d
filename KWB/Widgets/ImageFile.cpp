#include "KWB/Widgets/ImageFile.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace Corvanta {
namespace KWB {

bool IsSvgSuffix(const QString& suffix)
{
    return suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
}

void PaintImageFile(QPainter& painter, const QString& path, bool svg, const QRect& rect)
{
    // QSvgRenderer warns about a file it cannot open; a missing image is no
    // event worth a line.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    if (svg) {
        QSvgRenderer renderer(path);
        if (renderer.isValid())
            renderer.render(&painter, rect);
        return;
    }
    const QPixmap pixmap(path);
    if (!pixmap.isNull())
        painter.drawPixmap(rect, pixmap);
}

} // namespace KWB
} // namespace Corvanta
