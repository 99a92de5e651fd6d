// The path and clip steps of the PDF interpreter: an `re W n` against the
// page clip (every clipped text run and table cell of a page), a curved clip,
// the clipped read of a path that line detection does for every fill, and
// the flattening of curves. No peer does this work on its own; the page
// walk's goal is carried by bench/render-compare.

#include "converter/input/PDF/DrawClip.h"
#include "converter/input/PDF/DrawPath.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Corvanta;
using namespace Corvanta::VUD::PDF;

namespace {

agg::path_storage PageClip()
{
    agg::path_storage clip;
    PathRectangle(clip, 0, 0, 612, 792);
    return clip;
}

agg::path_storage Ellipse(double cx, double cy, double rx, double ry)
{
    const double k = 0.5522847498;
    agg::path_storage p;
    PathMoveTo(p, cx + rx, cy);
    PathCurveTo(p, cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry);
    PathCurveTo(p, cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy);
    PathCurveTo(p, cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry);
    PathCurveTo(p, cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy);
    PathClose(p);
    return p;
}

const agg::trans_affine kPageMatrix(1, 0, 0, -1, 0, 792);

void BM_RectClipOnPage(benchmark::State& state)
{
    agg::path_storage path;
    PathRectangle(path, 72.5, 100.25, 200, 14);
    for (auto _ : state) {
        agg::path_storage clip = PageClip();
        IntersectClipPath(clip, FillNonZero, path, kPageMatrix, FillNonZero);
        benchmark::DoNotOptimize(clip.total_vertices());
    }
}
BENCHMARK(BM_RectClipOnPage);

void BM_EllipseClipOnPage(benchmark::State& state)
{
    agg::path_storage path = Ellipse(306, 400, 150, 75);
    for (auto _ : state) {
        agg::path_storage clip = PageClip();
        IntersectClipPath(clip, FillNonZero, path, kPageMatrix, FillNonZero);
        benchmark::DoNotOptimize(clip.total_vertices());
    }
}
BENCHMARK(BM_EllipseClipOnPage);

void BM_ClippedReadOfAFill(benchmark::State& state)
{
    agg::path_storage clip = PageClip();
    agg::path_storage path;
    PathRectangle(path, 50, 50, 500, 0.75);
    agg::trans_affine m(kPageMatrix);
    agg::conv_transform<agg::path_storage> transformed(path, m);
    TransformedPathReader reader(transformed);
    ClipPathReader clipReader(clip);
    std::vector<Corvanta::VUD::PointF> points;
    std::vector<unsigned char> flags;
    for (auto _ : state) {
        points.clear();
        flags.clear();
        int count = 0, subpaths = 0;
        GetPathPointsAGG(points, flags, count, subpaths, reader, true, clipReader, FillNonZero, FillNonZero);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ClippedReadOfAFill);

void BM_CurveFlattening(benchmark::State& state)
{
    agg::path_storage path;
    for (auto _ : state) {
        PathMoveTo(path, 100, 100);
        PathCurveTo(path, 100, 155, 155, 200, 200, 200);
        benchmark::DoNotOptimize(path.total_vertices());
        PathClear(path);
    }
}
BENCHMARK(BM_CurveFlattening);

} // namespace
