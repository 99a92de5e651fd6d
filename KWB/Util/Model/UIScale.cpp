/*
 * Holds the screen metrics and scale factors in file-level variables, which InitScaleValues
 * settles and the getters read afterwards. A factor set before that call survives it, since only 0
 * counts as open. GetUIScaledSize uses the interface factor alone, while IsUIScaled, and with it
 * the image suffix, also looks at the device pixel ratio.
 */
#include "KWB/Util/Model/UIScale.h"

#include "KWB/Util/Model/Units.h"

#include <QGuiApplication>
#include <QScreen>

namespace Corvanta {
namespace KWB {
namespace {

double l_LogicalDPI = 0;
double l_PhysicalDPI = 0;
double l_DevicePixelRatio = 0;
// Zero marks a factor nobody has chosen; as long as it stands, GetUIScaledSize turns finite
// lengths into 0.
double l_UIScaleFactor = 0;
double l_ContentScaleFactor = 0;

constexpr double kDefaultDPI = 72.0;
constexpr double kScaledAboveDPI = 90.0;

double PositiveOr(double value, double fallback)
{
    // NaN fails the comparison too and yields the fallback.
    return value > 0 ? value : fallback;
}

} // namespace

void InitScaleValues()
{
    l_LogicalDPI = kDefaultDPI;
    l_PhysicalDPI = kDefaultDPI;
    l_DevicePixelRatio = 1.0;
    // The cast also fails for an application object without a GUI, which has no screens to ask;
    // the defaults then stay.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (!screens.isEmpty() && screens.first()) {
            const QScreen* screen = screens.first();
            l_LogicalDPI = PositiveOr(screen->logicalDotsPerInch(), kDefaultDPI);
            l_PhysicalDPI = PositiveOr(screen->physicalDotsPerInch(), kDefaultDPI);
            l_DevicePixelRatio = PositiveOr(screen->devicePixelRatio(), 1.0);
        }
    }
    // Needs the logical DPI read above: 96 gives 96 / 72 = 1.33, while exactly 90 leaves the
    // factor at 1.
    if (l_UIScaleFactor == 0) {
        l_UIScaleFactor = 1.0;
        if (l_LogicalDPI > kScaledAboveDPI)
            l_UIScaleFactor = PositiveOr(l_LogicalDPI / kDefaultDPI, 1.0);
    }
    if (l_ContentScaleFactor == 0)
        l_ContentScaleFactor = 1.0;
}

double GetLogicalDPI()
{
    return l_LogicalDPI;
}

double GetPhysicalDPI()
{
    return l_PhysicalDPI;
}

double GetDevicePixelRatio()
{
    return l_DevicePixelRatio;
}

double GetUIScaleFactor()
{
    return l_UIScaleFactor;
}

void SetUIScaleFactor(double factor)
{
    l_UIScaleFactor = factor;
}

double GetContentScaleFactor()
{
    return l_ContentScaleFactor;
}

void SetContentScaleFactor(double factor)
{
    l_ContentScaleFactor = factor;
}

bool IsUIScaled()
{
    // Written so that a value unordered with 1 (NaN) also counts as scaled.
    return !(l_UIScaleFactor == 1.0) || !(l_DevicePixelRatio == 1.0);
}

int GetUIScaledSize(double length)
{
    // At a factor of 1.5 a length of 5 gives 7.5 and so 8.
    return static_cast<int>(Round(l_UIScaleFactor * length));
}

QString GetUIScaledResourceFormat()
{
    return IsUIScaled() ? QStringLiteral("svg") : QStringLiteral("png");
}

} // namespace KWB
} // namespace Corvanta
