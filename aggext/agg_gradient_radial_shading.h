#pragma once
// The gradient function of PDF radial shadings (two circles, ISO 32000-1
// 8.7.4.5.4) for agg::span_gradient: for a point it gives the radius of the
// circle of the family x(t) = x0 + t (x1 - x0), r(t) = r0 + t (r1 - r0) that
// colours it, in 1/16 units of gradient space, or the smallest int when no
// circle of the family passes through the point.
//
// Start is always the PDF's circle 0 and end its circle 1. Coordinates are
// rounded to 1/16 units and held within +-2^30 of them; squares and products
// are formed in doubles, so points far outside the circles neither overflow
// nor shift out of range.

#include <cmath>
#include <limits>

namespace agg {

class gradient_radial_shading {
public:
    gradient_radial_shading(double x0, double y0, double r0, double x1, double y1, double r1)
        : m_r0(sixteenths(r0)), m_x0(sixteenths(x0)), m_y0(sixteenths(y0)), m_r1(sixteenths(r1)), m_x1(sixteenths(x1)),
          m_y1(sixteenths(y1))
    {
        const double dx = double(m_x0) - m_x1;
        const double dy = double(m_y0) - m_y1;
        const double d = dx * dx + dy * dy;
        // A circle that passes exactly through the other's centre would make
        // the quadratic degenerate there; move it by one unit.
        if (std::trunc(double(m_r0) * m_r0 - d) == 0)
            --m_r0;
        if (std::trunc(double(m_r1) * m_r1 - d) == 0)
            ++m_r1;
    }

    // Whether the shading extends past its circles (set by the painter
    // after construction).
    void extend(bool on) { m_extend = on; }
    bool extend() const { return m_extend; }

    int calculate(int x, int y, int) const
    {
        const double r0 = m_r0;
        const double r1 = m_r1;
        const double dx = double(x) - m_x0;
        const double dy = double(y) - m_y0;
        const double cx = double(m_x1) - m_x0;
        const double cy = double(m_y1) - m_y0;
        const double dr = r1 - r0;

        const double a = cx * cx + cy * cy - dr * dr;
        const double b = -2 * (cx * dx + cy * dy + dr * r0);
        const double c = dx * dx + dy * dy - r0 * r0;
        const double s = std::sqrt(b * b - 4 * a * c);
        const double t1 = (s - b) / (2 * a);
        const double t2 = (-b - s) / (2 * a);
        const int rho1 = radius((1 - t1) * r0 + t1 * r1);
        const int rho2 = radius((1 - t2) * r0 + t2 * r1);

        int larger = t1 < t2 ? rho2 : rho1;
        int smaller = t2 < t1 ? rho2 : rho1;
        if (std::isnan(t1) || std::isnan(t2))
            larger = smaller = rho2;

        if (m_extend)
            return larger;
        if (std::sqrt(cx * cx + cy * cy) >= std::fabs(dr)) {
            // Circles side by side: inside the end circle the nearer one.
            const double ex = double(x) - m_x1;
            const double ey = double(y) - m_y1;
            return ex * ex + ey * ey <= r1 * r1 ? smaller : larger;
        }
        return r1 <= r0 ? smaller : larger;
    }

    int start_radius() const { return m_r0; }
    int end_radius() const { return m_r1; }

private:
    static constexpr double limit = 1 << 30;

    static int sixteenths(double v)
    {
        v *= 16;
        if (!(v > -limit)) // NaN included
            v = -limit;
        if (v > limit)
            v = limit;
        return int(v < 0 ? v - 0.5 : v + 0.5);
    }

    // Rounded halves away from zero; not a number or beyond int: the
    // smallest int.
    static int radius(double v)
    {
        if (!(v > -2147483648.0 && v < 2147483647.0))
            return std::numeric_limits<int>::min();
        const double rounded = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
        if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
            return std::numeric_limits<int>::min();
        return int(rounded);
    }

    int m_r0;
    int m_x0;
    int m_y0;
    int m_r1;
    int m_x1;
    int m_y1;
    bool m_extend = false;
};

} // namespace agg
