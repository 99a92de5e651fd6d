#pragma once
// Clipper results side by side with what the clipping adaptor hands on: the
// commands and vertices of an AGG source, and paths at 1/100 as the adaptor
// rounds them.

#include <agg_basics.h>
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

} // namespace ClipperTest
