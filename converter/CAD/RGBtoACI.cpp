#include "converter/CAD/RGBtoACI.h"

#include <array>
#include <cmath>

namespace Corvanta {
namespace VUD {

namespace {

struct Rgb {
    double r, g, b;
};

// The standard AutoCAD Color Index palette, entry i holding ACI i + 1:
// 1 to 9 the named colours; 10 to 249 twenty-four hues 15 degrees apart, ten
// shades each (full saturation and half saturation at the values 1, 0.65,
// 0.5, 0.3 and 0.15 of 255); 250 to 255 a grey ramp.
using Palette = std::array<Rgb, 255>;

Rgb HueShade(int hueStep, double value, bool pale)
{
    // HSV with the saturation 1 or 0.5: the strongest component is the
    // value, the weakest the value times (1 - saturation), the third runs
    // between them with the hue.
    const double hue = hueStep * 15.0 / 60.0;
    const int sector = static_cast<int>(hue);
    const double f = hue - sector;
    const double low = pale ? value * 0.5 : 0.0;
    const double rising = low + (value - low) * f;
    const double falling = value - (value - low) * f;
    switch (sector) {
    case 0:
        return {value, rising, low};
    case 1:
        return {falling, value, low};
    case 2:
        return {low, value, rising};
    case 3:
        return {low, falling, value};
    case 4:
        return {rising, low, value};
    default:
        return {value, low, falling};
    }
}

const Palette& Vals()
{
    static const Palette vals = [] {
        Palette p{};
        const Rgb named[9] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},  {0, 0, 255},
                              {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
        for (int i = 0; i < 9; ++i)
            p[i] = named[i];
        const double values[5] = {255.0, 165.75, 127.5, 76.5, 38.25};
        for (int aci = 10; aci <= 249; ++aci) {
            const int shade = (aci - 10) % 10;
            p[aci - 1] = HueShade((aci - 10) / 10, values[shade / 2], shade % 2 == 1);
        }
        const double greys[6] = {51, 91, 132, 173, 214, 255};
        for (int i = 0; i < 6; ++i)
            p[249 + i] = {greys[i], greys[i], greys[i]};
        return p;
    }();
    return vals;
}

} // namespace

int RGBtoACI(const Color& color)
{
    const double r = (color >> 16) & 0xFF;
    const double g = (color >> 8) & 0xFF;
    const double b = color & 0xFF;
    int best = 7;
    double bestDistance = 255.0;
    const Palette& vals = Vals();
    for (int i = 0; i < 255; ++i) {
        const double dr = r - vals[i].r, dg = g - vals[i].g, db = b - vals[i].b;
        const double distance = std::sqrt(dr * dr + dg * dg + db * db);
        if (distance < bestDistance) {
            best = i + 1;
            bestDistance = distance;
        }
    }
    return best;
}

bool ACIColor(int index, double& red, double& green, double& blue)
{
    if (index < 1 || index > 255)
        return false;
    const Rgb& c = Vals()[index - 1];
    red = c.r;
    green = c.g;
    blue = c.b;
    return true;
}

} // namespace VUD
} // namespace Corvanta
