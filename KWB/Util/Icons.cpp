#include "KWB/Util/Icons.h"

#include "KWB/Util/UIScale.h"
#include "KWB/Util/Units.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace Corvanta {
namespace KWB {
namespace {

bool IsSvgPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
}

// Logical pixels to device pixels, truncated.
int ToDevicePixels(int logical)
{
    return static_cast<int>(logical * GetDevicePixelRatio());
}

void AddIcon(QIcon& icon, const QPixmap* png, const QString& svgPath, int size)
{
    const int deviceSize = static_cast<int>(Round(size * GetDevicePixelRatio()));
    if (png && png->width() == deviceSize) {
        icon.addPixmap(*png, QIcon::Normal, QIcon::Off);
        return;
    }
    const std::unique_ptr<QPixmap> rendered = RenderSVG(svgPath, deviceSize, deviceSize);
    icon.addPixmap(*rendered, QIcon::Normal, QIcon::Off);
}

} // namespace

std::unique_ptr<QPixmap> RenderSVG(const QString& path, int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::make_unique<QPixmap>();
    auto pixmap = std::make_unique<QPixmap>(width, height);
    pixmap->fill(QColor(0, 0, 0, 0));
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter painter(pixmap.get());
        renderer.render(&painter, QRectF(0, 0, pixmap->width(), pixmap->height()));
    }
    return pixmap;
}

std::unique_ptr<QPixmap> GetPixmap(const QString& path, int width, int height)
{
    if (!IsSvgPath(path))
        return std::make_unique<QPixmap>(path);
    return RenderSVG(path, ToDevicePixels(width), ToDevicePixels(height));
}

std::unique_ptr<QIcon> GetIcon(const QString& path, int width, int height)
{
    if (!IsSvgPath(path))
        return std::make_unique<QIcon>(path);
    const std::unique_ptr<QPixmap> pixmap = RenderSVG(path, ToDevicePixels(width), ToDevicePixels(height));
    return std::make_unique<QIcon>(*pixmap);
}

std::unique_ptr<QIcon> GetSystemAreaIcon(const QString& base)
{
    std::unique_ptr<QPixmap> png;
    const QString pngPath = base + QLatin1String(".png");
    if (QFile::exists(pngPath))
        png = std::make_unique<QPixmap>(pngPath);
    auto icon = std::make_unique<QIcon>();
    const QString svgPath = base + QLatin1String(".svg");
    for (const int size : {16, 18, 32, 64})
        AddIcon(*icon, png.get(), svgPath, size);
    return icon;
}

} // namespace KWB
} // namespace Corvanta
