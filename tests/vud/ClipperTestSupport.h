#pragma once
// Clipper results side by side with what the clipping adaptor hands on: the
// commands and vertices of an AGG source, and paths at 1/100 as the adaptor
// rounds them; a clip outline of many curves.

#include <agg_basics.h>
#include <agg_path_storage.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstddef>
#include <vector>

namespace ClipperTest {

// The commands and vertices a source gives, as they come.
template <class Source> std::vector<double> Vertices(Source& source)
{
    std::vector<double> out;
    source.rewind(0);
    double x = 0, y = 0;
    for (unsigned cmd = source.vertex(&x, &y); !agg::is_stop(cmd); cmd = source.vertex(&x, &y)) {
        out.push_back(cmd);
        out.push_back(x);
        out.push_back(y);
    }
    return out;
}

// The closed subpaths of `source` at 1/100, as the adaptor reads them.
template <class Source> ClipperLib::Paths Hundredths(Source& source)
{
    ClipperLib::Paths out;
    source.rewind(0);
    double x = 0, y = 0;
    for (unsigned cmd = source.vertex(&x, &y); !agg::is_stop(cmd); cmd = source.vertex(&x, &y)) {
        if (agg::is_move_to(cmd))
            out.emplace_back();
        if (agg::is_vertex(cmd))
            out.back().push_back(ClipperLib::IntPoint(std::llround(x * 100), std::llround(y * 100)));
    }
    return out;
}

// `paths` in the commands and vertices the adaptor gives, at 1/100.
inline std::vector<double> AsVertices(const ClipperLib::Paths& paths)
{
    std::vector<double> out;
    for (const ClipperLib::Path& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            out.push_back(i == 0 ? agg::path_cmd_move_to : agg::path_cmd_line_to);
            out.push_back(double(path[i].X) / 100);
            out.push_back(double(path[i].Y) / 100);
        }
        if (!path.empty()) {
            out.push_back(agg::path_cmd_end_poly | agg::path_flags_close);
            out.push_back(0);
            out.push_back(0);
        }
    }
    return out;
}

// A closed outline of `curves` curves waving round an ellipse: a clip of
// many points once flattened, like a form's clip of curves.
inline agg::path_storage Wavy(double cx, double cy, double rx, double ry, int curves, double seed)
{
    agg::path_storage p;
    auto at = [&](int k, double& x, double& y) {
        const double a = 2 * 3.14159265358979 * k / curves;
        const double f = 0.9 + 0.08 * std::sin(k * 0.7 + seed) + 0.02 * std::sin(k * 5.1);
        x = cx + rx * f * std::cos(a);
        y = cy + ry * f * std::sin(a);
    };
    double x0, y0;
    at(0, x0, y0);
    p.move_to(x0, y0);
    for (int k = 0; k < curves; ++k) {
        double xa, ya, xb, yb;
        at(k, xa, ya);
        at(k + 1, xb, yb);
        const double dx = (xb - xa) / 3, dy = (yb - ya) / 3;
        p.curve4(xa + dx - dy * 0.4, ya + dy + dx * 0.4, xb - dx - dy * 0.4, yb - dy + dx * 0.4, xb, yb);
    }
    p.close_polygon();
    return p;
}

} // namespace ClipperTest
