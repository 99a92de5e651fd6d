#pragma once
// The screen metrics and the two scale factors of the user interface,
// settled once at start-up.
//
// Every pixel length of the user interface (margins, spacings, fixed sizes,
// font sizes in style sheets) is written unscaled and passed through
// GetUIScaledSize. Paths of embedded images take their suffix from
// GetUIScaledResourceFormat: the PNG form only where nothing is scaled.
// Page views size page images by the content scale factor times the
// physical resolution.
//
// Start-up, after the application object exists: SetUIScaleFactor and
// SetContentScaleFactor with the stored options (0: no choice), then
// InitScaleValues once. The values then stay for the life of the process.
// User-interface thread only; no locking.

#include <QString>

namespace Corvanta {
namespace KWB {

// Reads the first screen's logical and physical resolution and device pixel
// ratio (72, 72 and 1 without a screen, and in place of a value that is not
// above 0), then settles a factor of exactly 0: the user-interface factor
// becomes 1, or logical DPI / 72 above 90 DPI; the content factor becomes 1.
// Any other factor, a negative one too, is kept.
void InitScaleValues();

double GetLogicalDPI();
double GetPhysicalDPI();
double GetDevicePixelRatio();

double GetUIScaleFactor();
void SetUIScaleFactor(double factor); // stored as given
double GetContentScaleFactor();
void SetContentScaleFactor(double factor); // stored as given

// True when the user-interface factor or the device pixel ratio is not
// exactly 1.
bool IsUIScaled();

// Round(user-interface factor × length); negative lengths follow the same
// rule.
int GetUIScaledSize(double length);

// "svg" when IsUIScaled, else "png".
QString GetUIScaledResourceFormat();

} // namespace KWB
} // namespace Corvanta
