#pragma once
// An affine transform of six single-precision numbers a, b, c, d, e, f that
// maps (x, y) to (a·x + b·y + c, d·x + e·y + f); the identity by default.

namespace Corvanta {
namespace KWB {

struct PageTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    float e = 1.0f;
    float f = 0.0f;
};

// What both transforms of a page are built from: its crop box's PDF left and
// bottom, its engine page's displayed width and height and engine rotation,
// and the points in one user unit.
struct PageGeometry {
    double left = 0;
    double bottom = 0;
    double width = 0;
    double height = 0;
    unsigned int rotation = 0;
    double pointsInUnit = 1;
};

} // namespace KWB
} // namespace Corvanta
