#pragma once
// Turns a FreeType glyph outline into an AGG integer path in 26.6 units,
// optionally flipping y and applying an affine transformation. The path type
// offers move_to, line_to, curve3, curve4 and close_polygon on its value_type.

#include <agg_basics.h>
#include <agg_trans_affine.h>

#include "DOD/Util/Libfreetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <limits>

namespace agg {

namespace detail_ft_outline {

template <class PathStorage> struct context {
    PathStorage* path;
    bool flip_y;
    const trans_affine* mtx;
    bool started;
};

// One outline point to path units: 26.6 to double, flip, transform, back to
// 26.6 rounded. False when the result does not fit the path's coordinates
// (the serialized form keeps one bit for the command).
template <class PathStorage>
bool convert_point(const context<PathStorage>& ctx, const FT_Vector* v, typename PathStorage::value_type* x_out,
                   typename PathStorage::value_type* y_out)
{
    typedef typename PathStorage::value_type value_type;
    double x = double(v->x) / 64.0;
    double y = double(v->y) / 64.0;
    if (ctx.flip_y)
        y = -y;
    ctx.mtx->transform(&x, &y);
    x *= 64.0;
    y *= 64.0;
    const double limit = double(std::numeric_limits<value_type>::max() / 2);
    if (!(std::fabs(x) <= limit) || !(std::fabs(y) <= limit))
        return false;
    *x_out = value_type(std::floor(x + 0.5));
    *y_out = value_type(std::floor(y + 0.5));
    return true;
}

template <class PathStorage> int move_to(const FT_Vector* to, void* user)
{
    context<PathStorage>& ctx = *static_cast<context<PathStorage>*>(user);
    typename PathStorage::value_type x, y;
    if (!convert_point(ctx, to, &x, &y))
        return 1;
    try {
        if (ctx.started)
            ctx.path->close_polygon();
        ctx.path->move_to(x, y);
        ctx.started = true;
    } catch (...) {
        return 1; // no exception may cross FreeType's frames
    }
    return 0;
}

template <class PathStorage> int line_to(const FT_Vector* to, void* user)
{
    context<PathStorage>& ctx = *static_cast<context<PathStorage>*>(user);
    typename PathStorage::value_type x, y;
    if (!convert_point(ctx, to, &x, &y))
        return 1;
    try {
        ctx.path->line_to(x, y);
    } catch (...) {
        return 1;
    }
    return 0;
}

template <class PathStorage> int conic_to(const FT_Vector* control, const FT_Vector* to, void* user)
{
    context<PathStorage>& ctx = *static_cast<context<PathStorage>*>(user);
    typename PathStorage::value_type cx, cy, x, y;
    if (!convert_point(ctx, control, &cx, &cy) || !convert_point(ctx, to, &x, &y))
        return 1;
    try {
        ctx.path->curve3(cx, cy, x, y);
    } catch (...) {
        return 1;
    }
    return 0;
}

template <class PathStorage>
int cubic_to(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    context<PathStorage>& ctx = *static_cast<context<PathStorage>*>(user);
    typename PathStorage::value_type c1x, c1y, c2x, c2y, x, y;
    if (!convert_point(ctx, control1, &c1x, &c1y) || !convert_point(ctx, control2, &c2x, &c2y) ||
        !convert_point(ctx, to, &x, &y))
        return 1;
    try {
        ctx.path->curve4(c1x, c1y, c2x, c2y, x, y);
    } catch (...) {
        return 1;
    }
    return 0;
}

} // namespace detail_ft_outline

// Appends every contour of `outline` to `path`. False when FreeType finds the
// outline malformed or a point falls outside the path's coordinate range.
template <class PathStorage>
bool decompose_ft_outline(const FT_Outline& outline, bool flip_y, const trans_affine& mtx, PathStorage& path)
{
    detail_ft_outline::context<PathStorage> ctx{&path, flip_y, &mtx, false};
    FT_Outline_Funcs funcs;
    funcs.move_to = &detail_ft_outline::move_to<PathStorage>;
    funcs.line_to = &detail_ft_outline::line_to<PathStorage>;
    funcs.conic_to = &detail_ft_outline::conic_to<PathStorage>;
    funcs.cubic_to = &detail_ft_outline::cubic_to<PathStorage>;
    funcs.shift = 0;
    funcs.delta = 0;
    FT_Outline copy = outline; // FT_Outline_Decompose takes a non-const outline; it does not change it
    if (::Corvanta::DOD::Util::GetLibfreetype().Outline_Decompose(&copy, &funcs, &ctx) != 0)
        return false;
    if (ctx.started)
        path.close_polygon();
    return true;
}

} // namespace agg
