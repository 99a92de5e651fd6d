/*
 * Loads image files as pixmaps and icons, rendering SVG drawings at device resolution through
 * RenderSVG. The system-area icons combine one PNG with SVG renderings, and a deferred variant
 * wraps the same construction in an icon engine that runs it on first use. A process-wide counter
 * records how often such an icon was really built.
 */
#include "KWB/Util/Icons.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Util/Model/Units.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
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
    // A logical size of 15 at ratio 1.25 is 18.75 and gives 18.
    return static_cast<int>(logical * GetDevicePixelRatio());
}

void AddIcon(QIcon& icon, const QPixmap* png, const QString& svgPath, int size)
{
    const int deviceSize = static_cast<int>(Round(size * GetDevicePixelRatio()));
    // Only the width is compared. A PNG 64 pixels wide serves the 64 entry at ratio 1 and the 32
    // entry at ratio 2; one that could not be loaded has width 0 and leaves the entry to the SVG.
    if (png && png->width() == deviceSize) {
        icon.addPixmap(*png, QIcon::Normal, QIcon::Off);
        return;
    }
    const std::unique_ptr<QPixmap> rendered = RenderSVG(svgPath, deviceSize, deviceSize);
    icon.addPixmap(*rendered, QIcon::Normal, QIcon::Off);
}

// Counted inside GetSystemAreaIcon, so a deferred icon adds to it only once it has been built.
std::uint64_t l_systemAreaIconsMade = 0;

// Makes the icon of GetSystemAreaIcon when it is first needed and answers
// everything from it. Only at a device pixel ratio of 1 or below: there the
// outer icon hands the engine the sizes its own icon's engine would get.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(QString base) : m_made(std::make_shared<Made>()) { m_made->base = std::move(base); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return Icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("KWBDeferredIconEngine"); }
    // Copying the engine copies the shared pointer, so a clone made before the first use still
    // profits from an icon built through another copy.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    void virtual_hook(int id, void* data) override
    {
        switch (id) {
        // QIcon::isNull asks the engine through this hook. The base class would answer "not null"
        // even for an icon without pixmaps.
        case QIconEngine::IsNullHook:
            *static_cast<bool*>(data) = Icon().isNull();
            return;
        default:
            QIconEngine::virtual_hook(id, data);
        }
    }

private:
    struct Made {
        QString base;
        std::unique_ptr<QIcon> icon;
    };
    QIcon& Icon() const
    {
        // Every answer of the engine passes through here except key and clone, which therefore do
        // not build the icon. It can be const because the state lies behind the shared pointer.
        if (!m_made->icon)
            m_made->icon = GetSystemAreaIcon(m_made->base);
        return *m_made->icon;
    }

    // Shared by the clones: the icon is made once for all copies.
    std::shared_ptr<Made> m_made;
};

} // namespace

std::unique_ptr<QPixmap> RenderSVG(const QString& path, int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::make_unique<QPixmap>();
    auto pixmap = std::make_unique<QPixmap>(width, height);
    // A new pixmap has undefined contents, so it is cleared before painting; for an invalid SVG
    // this transparent fill is the whole result.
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
    // The returned pixmap counts in device pixels: 20 x 20 asked for at ratio 2 gives one of 40 x
    // 40.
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
    ++l_systemAreaIconsMade;
    std::unique_ptr<QPixmap> png;
    const QString pngPath = base + QLatin1String(".png");
    // Without the file png stays null and AddIcon renders all four entries from the SVG.
    if (QFile::exists(pngPath))
        png = std::make_unique<QPixmap>(pngPath);
    auto icon = std::make_unique<QIcon>();
    const QString svgPath = base + QLatin1String(".svg");
    for (const int size : {16, 18, 32, 64})
        AddIcon(*icon, png.get(), svgPath, size);
    return icon;
}

std::unique_ptr<QIcon> GetDeferredSystemAreaIcon(const QString& base)
{
    // Either ratio above 1 is enough to build at once; the deferred engine may rely on both being
    // at most 1.
    if (GetDevicePixelRatio() > 1.0 || qApp->devicePixelRatio() > 1.0)
        return GetSystemAreaIcon(base);
    // The QIcon takes ownership of the engine.
    return std::make_unique<QIcon>(new DeferredIconEngine(base));
}

std::uint64_t SystemAreaIconsMade()
{
    return l_systemAreaIconsMade;
}

} // namespace KWB
} // namespace Corvanta
