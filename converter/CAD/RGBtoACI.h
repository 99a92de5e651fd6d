#pragma once
// The AutoCAD Color Index (ACI) of the DXF writers: the nearest entry of the
// standard 255-colour palette to an RGB colour, shared by the drawing-shape
// and the text entities.

#include "converter/Types.h"

namespace Corvanta {
namespace VUD {

// The ACI number (1 to 255) of the palette colour nearest to `color` (red in
// bits 16 to 23, green in 8 to 15, blue in 0 to 7; the top byte is ignored),
// by Euclidean distance in RGB; of equally near entries the lowest number
// wins (white is 7, not 255; pure red 1, not 10).
int RGBtoACI(const Color& color);

// The palette colour of ACI number `index` (1 to 255) as red, green and
// blue, each 0 to 255 and possibly fractional; false for another number.
bool ACIColor(int index, double& red, double& green, double& blue);

} // namespace VUD
} // namespace Corvanta
