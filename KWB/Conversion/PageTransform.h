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

} // namespace KWB
} // namespace Corvanta
