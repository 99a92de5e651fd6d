// The clipper adaptor intersects a fill with a clip without sweeping the
// clip's edges when the fill lies outside the clip's box (nothing) or
// inside the clip's region clear of its edges (the fill against a frame
// round it), and sweeps only the clip's edges near the fill when the fill
// lies partly across it (the clip cut down to the fill's box). The
// renderer's clip and fills and the conversion engine's clipped reads all
// go through it, so what it gives must be what a clipper of its own gives
// for the whole operands, point for point: the rings, their order, where
// each starts and which way it runs.

#include "aggext/agg_conv_clipper.h"
#include "vud/ClipperTestSupport.h"

#include <agg_conv_curve.h>
#include <agg_conv_transform.h>
#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace {

using ClipperLib::Paths;
using ClipperTest::AsVertices;
using ClipperTest::Hundredths;
using ClipperTest::Vertices;
using ClipperTest::Wavy;
using Relation = agg::detail::box_relation;

constexpr double kPi = 3.14159265358979;

// An outline of `points` lines going `turns` times round an ellipse.
agg::path_storage Round(double cx, double cy, double rx, double ry, int points, int turns)
{
    agg::path_storage p;
    for (int k = 0; k < points; ++k) {
        const double a = 2 * kPi * turns * k / points;
        const double f = 1 + 0.05 * std::sin(k * 0.9) - 0.04 * (k * turns / points);
        const double x = cx + rx * f * std::cos(a), y = cy + ry * f * std::sin(a);
        k == 0 ? p.move_to(x, y) : p.line_to(x, y);
    }
    p.close_polygon();
    return p;
}

// A blob of four curves round (cx, cy).
void Blob(agg::path_storage& p, double cx, double cy, double r, double seed)
{
    const int lobes = 4;
    const double h = 4.0 / 3.0 * std::tan(kPi / (2 * lobes));
    double xs[lobes], ys[lobes], as[lobes], rs[lobes];
    for (int k = 0; k < lobes; ++k) {
        as[k] = 2 * kPi * k / lobes;
        rs[k] = r * (0.75 + 0.25 * std::sin(seed * 1.7 + k * 2.3));
        xs[k] = cx + rs[k] * std::cos(as[k]);
        ys[k] = cy + rs[k] * std::sin(as[k]);
    }
    p.move_to(xs[0], ys[0]);
    for (int k = 0; k < lobes; ++k) {
        const int j = (k + 1) % lobes;
        p.curve4(xs[k] - h * rs[k] * std::sin(as[k]), ys[k] + h * rs[k] * std::cos(as[k]),
                 xs[j] + h * rs[j] * std::sin(as[j]), ys[j] - h * rs[j] * std::cos(as[j]), xs[j], ys[j]);
    }
    p.close_polygon();
}

void Rect(agg::path_storage& p, double x0, double y0, double x1, double y1)
{
    p.move_to(x0, y0);
    p.line_to(x1, y0);
    p.line_to(x1, y1);
    p.line_to(x0, y1);
    p.close_polygon();
}

// Flattened, under a matrix: the polygons the renderer and the clipped
// reads hand to the adaptor.
agg::path_storage Flat(agg::path_storage& p, const agg::trans_affine& m = agg::trans_affine())
{
    agg::trans_affine matrix(m);
    agg::conv_transform<agg::path_storage> t(p, matrix);
    agg::conv_curve<agg::conv_transform<agg::path_storage>> c(t);
    agg::path_storage out;
    out.concat_path(c);
    return out;
}

// Where a form's content lies: turned and moved.
const agg::trans_affine kPlaced = agg::trans_affine_rotation(-0.3) * agg::trans_affine_translation(280, 390);

// A form's clip: its own outline of curves (placed by kPlaced) within its
// parent's.
void NestedFormClip(agg::path_storage& clip)
{
    agg::path_storage outer = Wavy(300, 400, 220, 170, 500, 1);
    agg::path_storage outerFlat = Flat(outer);
    agg::path_storage inner = Wavy(0, 0, 100, 75, 100, 2);
    agg::path_storage innerFlat = Flat(inner, kPlaced);
    agg::conv_clipper<agg::path_storage, agg::path_storage> both(innerFlat, outerFlat, agg::clipper_and,
                                                                 agg::clipper_non_zero, agg::clipper_non_zero, 2);
    clip.remove_all();
    clip.concat_path(both);
}

ClipperLib::PolyFillType Fill(agg::clipper_PolyFillType t)
{
    return t == agg::clipper_even_odd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
}

std::vector<double> Fresh(agg::path_storage& subject, agg::clipper_PolyFillType subjectFill, agg::path_storage& clip,
                          agg::clipper_PolyFillType clipFill)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(Hundredths(subject), ClipperLib::ptSubject, true);
    clipper.AddPaths(Hundredths(clip), ClipperLib::ptClip, true);
    Paths result;
    clipper.Execute(ClipperLib::ctIntersection, result, Fill(subjectFill), Fill(clipFill));
    return AsVertices(result);
}

std::vector<double> Adaptor(agg::path_storage& subject, agg::clipper_PolyFillType subjectFill, agg::path_storage& clip,
                            agg::clipper_PolyFillType clipFill)
{
    agg::conv_clipper<agg::path_storage, agg::path_storage> adaptor(subject, clip, agg::clipper_and, subjectFill,
                                                                    clipFill, 2);
    return Vertices(adaptor);
}

// The adaptor with one operand read beforehand (side 0: the first, 1: the
// second): that side's source is an empty path, so reading it would show.
std::vector<double> Prepared(const agg::clipper_operand& operand, int side, agg::path_storage& other,
                             agg::clipper_PolyFillType firstFill, agg::clipper_PolyFillType secondFill)
{
    agg::path_storage none;
    agg::conv_clipper<agg::path_storage, agg::path_storage> adaptor(side == 0 ? none : other, side == 0 ? other : none,
                                                                    agg::clipper_and, firstFill, secondFill, 2);
    adaptor.prepared(side == 0 ? &operand : nullptr, side == 0 ? nullptr : &operand);
    return Vertices(adaptor);
}

// The area of the rings in the commands and vertices an adaptor gives.
double Area(const std::vector<double>& v)
{
    double area = 0, x0 = 0, y0 = 0, px = 0, py = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const unsigned cmd = unsigned(v[i]);
        const double x = v[i + 1], y = v[i + 2];
        if (agg::is_move_to(cmd)) {
            x0 = px = x;
            y0 = py = y;
        } else if (agg::is_vertex(cmd)) {
            area += px * y - x * py;
            px = x;
            py = y;
        } else if (agg::is_end_poly(cmd)) {
            area += px * y0 - x0 * py;
        }
    }
    return area / 2;
}

agg::clipper_operand Operand(agg::path_storage& path)
{
    agg::clipper_operand operand;
    operand.read(path, 0, 2);
    return operand;
}

// How the fill lies against the clip, as the adaptor sees it.
enum class Where { Apart, Inside, ClipInside, Cut, ClipCut, Swept };

// Whether the adaptor cuts `big` down to `small`'s box.
bool Cuts(const Paths& big, const Paths& small, const Relation::box& smallBox)
{
    Paths reduced;
    std::vector<unsigned char> near;
    std::vector<ClipperLib::cInt> heights;
    ClipperLib::Path ring;
    const std::size_t rings = Relation::near_box(big, big.size(), smallBox, reduced, near);
    return rings != Relation::kFailed &&
           (rings == 0 || Relation::distinct_bottoms(reduced, rings, small, small.size(), smallBox, heights, ring));
}

Where Classify(agg::path_storage& fill, agg::path_storage& clip, agg::clipper_PolyFillType fillRule,
               agg::clipper_PolyFillType clipRule)
{
    const Paths f = Hundredths(fill), c = Hundredths(clip);
    const Relation::box fb = Relation::bounds(f, f.size()), cb = Relation::bounds(c, c.size());
    if (Relation::apart(fb, cb))
        return Where::Apart;
    Relation::box frame;
    if (Relation::inside(f, f.size(), fb, c, c.size(), clipRule == agg::clipper_even_odd, frame))
        return Where::Inside;
    if (Relation::inside(c, c.size(), cb, f, f.size(), fillRule == agg::clipper_even_odd, frame))
        return Where::ClipInside;
    if (Cuts(c, f, fb))
        return Where::Cut;
    if (Cuts(f, c, cb))
        return Where::ClipCut;
    return Where::Swept;
}

const char* Name(Where w)
{
    switch (w) {
    case Where::Apart:
        return "apart";
    case Where::Inside:
        return "inside";
    case Where::ClipInside:
        return "clip inside";
    case Where::Cut:
        return "clip cut to the fill";
    case Where::ClipCut:
        return "fill cut to the clip";
    default:
        return "swept";
    }
}

struct Case {
    std::string name;
    std::function<void(agg::path_storage& fill, agg::path_storage& clip)> make;
    Where where;
};

TEST(ClipperBoxRelation, FastPathsGiveWhatTheFullSweepGives)
{
    const agg::trans_affine turned = agg::trans_affine_rotation(0.5236) * agg::trans_affine_translation(300, 100);
    const std::vector<Case> cases = {
        {"fill wholly inside a clip of many curves",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             agg::path_storage blob;
             Blob(blob, 300, 400, 12, 1);
             fill = Flat(blob);
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
         },
         Where::Inside},
        {"fill outside the clip's box",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             agg::path_storage blob;
             Blob(blob, 560, 760, 12, 2);
             fill = Flat(blob);
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
         },
         Where::Apart},
        {"fill touching the clip's box only along an edge",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             Rect(fill, 100, 100, 200, 200);
             Rect(clip, 200, 120, 260, 180);
             clip.move_to(200, 120);
             clip.line_to(230, 100);
             clip.line_to(260, 120);
             clip.close_polygon();
         },
         Where::Apart},
        {"fill in the clip's box but outside its region",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             agg::path_storage blob;
             Blob(blob, 115, 265, 6, 3);
             fill = Flat(blob);
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
         },
         Where::Cut},
        {"fill across the clip's edge",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             agg::path_storage blob;
             Blob(blob, 480, 400, 20, 4);
             fill = Flat(blob);
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
         },
         Where::Cut},
        {"rectangle under rotation inside the clip",
         [&](agg::path_storage& fill, agg::path_storage& clip) {
             agg::path_storage rect;
             Rect(rect, 60, 220, 76, 236);
             fill = Flat(rect, turned);
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
         },
         Where::Inside},
        {"rectangle under rotation across the clip's edge",
         [&](agg::path_storage& fill, agg::path_storage& clip) {
             agg::path_storage rect;
             Rect(rect, -60, 0, 140, 100);
             fill = Flat(rect, turned);
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
         },
         Where::Cut},
        {"nested form clip: a fill inside the clip that two clips of curves leave",
         [&](agg::path_storage& fill, agg::path_storage& clip) {
             NestedFormClip(clip);
             agg::path_storage blob;
             Blob(blob, 0, 0, 9, 5);
             fill = Flat(blob, kPlaced);
         },
         Where::Inside},
        {"clip wholly inside a fill of many curves",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             fill = Flat(wavy);
             Rect(clip, 290, 390, 305.5, 404.25);
         },
         Where::ClipInside},
        {"fill inside the hole of an even-odd clip",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             // The hole runs the other way: a hole under either rule.
             Rect(clip, 100, 100, 500, 500);
             clip.move_to(200, 200);
             clip.line_to(200, 400);
             clip.line_to(400, 400);
             clip.line_to(400, 200);
             clip.close_polygon();
             clip.move_to(100, 100);
             clip.line_to(100.5, 300);
             clip.line_to(100, 500);
             clip.close_polygon();
             agg::path_storage blob;
             Blob(blob, 300, 300, 20, 6);
             fill = Flat(blob);
         },
         Where::Swept},
        {"upright rectangle across the clip's edge",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             Rect(fill, 470, 380, 520, 410.5);
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
         },
         Where::Cut},
        {"fill across the edge of the clip two clips of curves leave",
         [&](agg::path_storage& fill, agg::path_storage& clip) {
             NestedFormClip(clip);
             agg::path_storage blob;
             Blob(blob, 92, 0, 12, 7);
             fill = Flat(blob, kPlaced);
         },
         Where::Cut},
        {"fill across a clip that goes round twice",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             clip = Round(300, 400, 200, 150, 600, 2);
             agg::path_storage blob;
             Blob(blob, 300, 250, 16, 8);
             fill = Flat(blob);
         },
         Where::Cut},
        {"fill across the edge of one of a clip's many rings",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
             // Rings inside it, running either way, and one outside it.
             for (int k = 0; k < 6; ++k) {
                 agg::path_storage ring = Round(200 + 40 * k, 400 + (k % 2) * 30, 15, 12, 24, 1);
                 if (k % 2)
                     ring.invert_polygon(0);
                 clip.concat_path(ring);
             }
             agg::path_storage far = Round(700, 400, 40, 40, 40, 1);
             clip.concat_path(far);
             agg::path_storage blob;
             Blob(blob, 280, 412, 9, 9);
             fill = Flat(blob);
         },
         Where::Cut},
        {"clip edges passing round the fill's box from corner to corner",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             Rect(fill, 290, 390, 310, 410);
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
             // From below left to above right, passing above the box's
             // upper left corner; down its right; back in across it.
             clip.move_to(250, 420);
             clip.line_to(320, 350);
             clip.line_to(340, 430);
             clip.line_to(300, 400);
             clip.close_polygon();
             // Round the box the other way: below its lower left corner.
             clip.move_to(270, 380);
             clip.line_to(280, 440);
             clip.line_to(330, 415);
             clip.line_to(305, 395);
             clip.close_polygon();
         },
         Where::Cut},
        {"two fill rings whose lowest points share a height",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             fill.move_to(290, 400);
             fill.line_to(300, 410);
             fill.line_to(280, 405);
             fill.close_polygon();
             fill.move_to(310, 400);
             fill.line_to(320, 410);
             fill.line_to(305, 407);
             fill.close_polygon();
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
         },
         Where::Swept},
        {"self-crossing fill inside the clip",
         [](agg::path_storage& fill, agg::path_storage& clip) {
             for (int k = 0; k < 5; ++k) {
                 const double a = kPi / 2 + k * 4 * kPi / 5;
                 const double x = 300 + 15 * std::cos(a), y = 400 + 15 * std::sin(a);
                 k == 0 ? fill.move_to(x, y) : fill.line_to(x, y);
             }
             fill.close_polygon();
             agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
             clip = Flat(wavy);
         },
         Where::Cut},
    };
    for (const Case& c : cases) {
        for (agg::clipper_PolyFillType fillRule : {agg::clipper_non_zero, agg::clipper_even_odd}) {
            for (agg::clipper_PolyFillType clipRule : {agg::clipper_non_zero, agg::clipper_even_odd}) {
                agg::path_storage fill, clip;
                c.make(fill, clip);
                SCOPED_TRACE(c.name + (fillRule == agg::clipper_even_odd ? ", fill even-odd" : ", fill non-zero") +
                             (clipRule == agg::clipper_even_odd ? ", clip even-odd" : ", clip non-zero"));
                EXPECT_STREQ(Name(Classify(fill, clip, fillRule, clipRule)), Name(c.where));
                // Either operand first: the renderer hands the fill first,
                // the clipped reads the clip.
                const std::vector<double> expected = Fresh(fill, fillRule, clip, clipRule);
                EXPECT_EQ(Adaptor(fill, fillRule, clip, clipRule), expected);
                EXPECT_EQ(Adaptor(clip, clipRule, fill, fillRule), Fresh(clip, clipRule, fill, fillRule));
                // The clip read beforehand, on either side.
                const agg::clipper_operand operand = Operand(clip);
                EXPECT_EQ(Prepared(operand, 1, fill, fillRule, clipRule), expected);
                EXPECT_EQ(Prepared(operand, 0, fill, clipRule, fillRule), Fresh(clip, clipRule, fill, fillRule));
                // Inside, the result is the inner operand; apart, nothing.
                if (c.where == Where::Inside || c.where == Where::ClipInside) {
                    EXPECT_FALSE(expected.empty());
                }
                if (c.where == Where::Apart) {
                    EXPECT_TRUE(expected.empty());
                }
            }
        }
    }
}

// Many fills over a page under one clip of curves, inside, across and
// outside it, each against the full sweep.
TEST(ClipperBoxRelation, GeneratedFillsUnderACurvedClip)
{
    agg::path_storage wavy = Wavy(300, 400, 220, 170, 400, 3);
    agg::path_storage clip = Flat(wavy);
    // Read once for all the fills, as the interpreter reads a form's clip.
    const agg::clipper_operand operand = Operand(clip);
    int inside = 0, apart = 0, cut = 0;
    for (int i = 0; i < 400; ++i) {
        agg::path_storage blob, fill;
        const double x = 40 + (i % 20) * 27 + 0.37 * (i % 7), y = 120 + (i / 20) * 29 + 0.11 * (i % 5);
        if (i % 3 == 0) {
            Rect(blob, 0, 0, 14, 9);
            const agg::trans_affine m = agg::trans_affine_rotation(0.1 * i) * agg::trans_affine_translation(x, y);
            fill = Flat(blob, m);
        } else {
            Blob(blob, x, y, 6 + i % 9, i);
            fill = Flat(blob);
        }
        const agg::clipper_PolyFillType rule = i % 2 ? agg::clipper_even_odd : agg::clipper_non_zero;
        switch (Classify(fill, clip, rule, agg::clipper_non_zero)) {
        case Where::Inside:
            ++inside;
            break;
        case Where::Apart:
            ++apart;
            break;
        case Where::Cut:
            ++cut;
            break;
        default:
            break;
        }
        ASSERT_EQ(Adaptor(clip, agg::clipper_non_zero, fill, rule), Fresh(clip, agg::clipper_non_zero, fill, rule))
            << "fill " << i;
        ASSERT_EQ(Adaptor(fill, rule, clip, agg::clipper_non_zero), Fresh(fill, rule, clip, agg::clipper_non_zero))
            << "fill " << i;
        ASSERT_EQ(Prepared(operand, 0, fill, agg::clipper_non_zero, rule),
                  Fresh(clip, agg::clipper_non_zero, fill, rule))
            << "fill " << i;
        ASSERT_EQ(Prepared(operand, 1, fill, rule, agg::clipper_non_zero),
                  Fresh(fill, rule, clip, agg::clipper_non_zero))
            << "fill " << i;
    }
    // The page holds fills of every kind.
    EXPECT_GT(inside, 80);
    EXPECT_GT(apart, 10);
    EXPECT_GT(cut, 10);
}

// Winding number of `paths` about (x, y), a point on no edge.
int Winding(const Paths& paths, std::size_t used, double x, double y)
{
    int w = 0;
    for (std::size_t i = 0; i < used; ++i) {
        const ClipperLib::Path& ring = paths[i];
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const ClipperLib::IntPoint& a = ring[k];
            const ClipperLib::IntPoint& b = ring[(k + 1) % ring.size()];
            const double ay = double(a.Y), by = double(b.Y);
            if ((ay <= y) == (by <= y))
                continue;
            const double cross = (double(b.X) - double(a.X)) * (y - ay) - (by - ay) * (x - double(a.X));
            w += by > ay ? (cross > 0 ? 1 : 0) : (cross < 0 ? -1 : 0);
        }
    }
    return w;
}

// Clips of every shape: curves, going round twice, many rings (holes among
// them), crossing themselves.
std::vector<std::pair<std::string, agg::path_storage>> ManyShapedClips()
{
    std::vector<std::pair<std::string, agg::path_storage>> clips;
    {
        agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 0);
        clips.emplace_back("clip of curves", Flat(wavy));
    }
    clips.emplace_back("clip going round twice", Round(300, 400, 200, 150, 600, 2));
    {
        agg::path_storage wavy = Wavy(300, 400, 200, 150, 300, 4);
        agg::path_storage many = Flat(wavy);
        for (int k = 0; k < 8; ++k) {
            agg::path_storage ring = Round(180 + 35 * k, 380 + (k % 3) * 25, 20, 16, 40, 1 + k % 2);
            if (k % 2)
                ring.invert_polygon(0);
            many.concat_path(ring);
        }
        clips.emplace_back("clip of many rings", many);
    }
    {
        // A spirograph's curve, crossing itself again and again.
        agg::path_storage loops;
        for (int k = 0; k < 900; ++k) {
            const double t = 6 * kPi * k / 900;
            const double x = 300 + 28 * (2 * std::cos(t) + 5 * std::cos(2 * t / 3));
            const double y = 400 + 21 * (2 * std::sin(t) - 5 * std::sin(2 * t / 3));
            k == 0 ? loops.move_to(x, y) : loops.line_to(x, y);
        }
        loops.close_polygon();
        clips.emplace_back("self-crossing clip", loops);
    }
    return clips;
}

// An operand cut down to a box keeps every winding number inside the box,
// with far fewer points, for boxes all over clips of every shape.
TEST(ClipperBoxRelation, CutOperandKeepsTheWindingsInTheBox)
{
    std::vector<std::pair<std::string, agg::path_storage>> clips = ManyShapedClips();
    for (auto& named : clips) {
        SCOPED_TRACE(named.first);
        const Paths clip = Hundredths(named.second);
        std::size_t total = 0;
        for (const ClipperLib::Path& ring : clip)
            total += ring.size();
        int cut = 0;
        for (int i = 0; i < 120; ++i) {
            Relation::box b;
            b.x0 = 6000 + (i % 12) * 3900 + (i * 37) % 700;
            b.y0 = 22000 + (i / 12) * 3300 + (i * 53) % 600;
            b.x1 = b.x0 + 800 + (i * 71) % 2400;
            b.y1 = b.y0 + 600 + (i * 29) % 2000;
            Paths reduced;
            std::vector<unsigned char> near;
            const std::size_t rings = Relation::near_box(clip, clip.size(), b, reduced, near);
            if (rings == Relation::kFailed)
                continue;
            ++cut;
            std::size_t kept = 0;
            for (std::size_t r = 0; r < rings; ++r)
                kept += reduced[r].size();
            EXPECT_LE(2 * kept, total) << "box " << i;
            for (int gx = 0; gx < 9; ++gx)
                for (int gy = 0; gy < 9; ++gy) {
                    const double x = b.x0 + (b.x1 - b.x0) * (gx + 0.37) / 9.0;
                    const double y = b.y0 + (b.y1 - b.y0) * (gy + 0.61) / 9.0;
                    ASSERT_EQ(Winding(reduced, rings, x, y), Winding(clip, clip.size(), x, y))
                        << "box " << i << " at " << x << ", " << y;
                }
        }
        EXPECT_GT(cut, 60);
    }
}

// The boxes of runs of a clip's edges let the checks pass over the runs far
// from the other operand: the cut and the inside check give what they give
// looking at every edge, for boxes from a few units to a large part of the
// clip, all over clips of every shape.
TEST(ClipperBoxRelation, RunBoxesChangeNoCutAndNoInsideCheck)
{
    for (auto& named : ManyShapedClips()) {
        SCOPED_TRACE(named.first);
        const Paths clip = Hundredths(named.second);
        Relation::run_boxes runs;
        Relation::index(clip, clip.size(), runs);
        int cuts = 0, insides = 0, outsides = 0;
        for (int i = 0; i < 600; ++i) {
            Relation::box b;
            b.x0 = 8000 + (i % 24) * 1900 + (i * 37) % 700;
            b.y0 = 22000 + (i / 24) * 1300 + (i * 53) % 600;
            const ClipperLib::cInt size = i % 3 == 0 ? 3 + i % 40 : i % 3 == 1 ? 300 + (i * 71) % 900 : 4000;
            b.x1 = b.x0 + size;
            b.y1 = b.y0 + size * 2 / 3;
            Paths whole, passed;
            std::vector<unsigned char> near;
            const std::size_t rings = Relation::near_box(clip, clip.size(), b, whole, near);
            ASSERT_EQ(Relation::near_box(clip, clip.size(), b, passed, near, &runs), rings) << "box " << i;
            if (rings != Relation::kFailed) {
                ++cuts;
                whole.resize(rings);
                passed.resize(rings);
                ASSERT_EQ(passed, whole) << "box " << i;
            }
            // A small square at the box, inside the clip or not.
            const Paths square = {{{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}}};
            for (bool evenOdd : {false, true}) {
                Relation::box frame, framePassed;
                const bool in = Relation::inside(square, 1, b, clip, clip.size(), evenOdd, frame);
                ASSERT_EQ(Relation::inside(square, 1, b, clip, clip.size(), evenOdd, framePassed, &runs), in)
                    << "box " << i;
                if (in) {
                    ++insides;
                    EXPECT_TRUE(framePassed.x0 == frame.x0 && framePassed.y0 == frame.y0 &&
                                framePassed.x1 == frame.x1 && framePassed.y1 == frame.y1);
                } else {
                    ++outsides;
                }
            }
        }
        // Every kind of answer came up.
        EXPECT_GT(cuts, 100);
        EXPECT_GT(insides, 100);
        EXPECT_GT(outsides, 100);
    }
}

// A clip of tens of thousands of points kept for every glyph under it
// answers each glyph's box as the clipper does for the whole clip, point
// for point, wherever the box lies: the groups of runs a box lies far from
// are passed over a group at a time, their winding taken from their ends,
// and a box clear of the edges outside the region gives nothing at once.
// The clip is a band: a waving ring of 24,000 points round a hole of 6,000
// (both with ripples a little shorter than a run, so that boxes by the
// edges lie within the boxes of runs without meeting their edges);
// the boxes lie inside the band, beyond it, in the hole, across either
// ring where one group of runs ends and the next begins, and round the
// whole hole.
TEST(ClipperBoxRelation, KeptClipAnswersEveryGlyphAsTheWholeClip)
{
    const double cx = 300, cy = 400, outerR = 260, holeR = 90;
    const int outerN = 24000, holeN = 6000;
    // The ring's radius at angle a, and the hole's (running the other way).
    auto outerAt = [&](double a) { return outerR * (1 + 0.02 * std::sin(a * 37)) + 2.5 * std::sin(a * 1031); };
    auto holeAt = [&](double a) { return holeR + 2 * std::sin(a * 251); };
    agg::path_storage clip;
    for (int k = 0; k < outerN; ++k) {
        const double a = 2 * kPi * k / outerN;
        k == 0 ? clip.move_to(cx + outerAt(a) * std::cos(a), cy + outerAt(a) * std::sin(a))
               : clip.line_to(cx + outerAt(a) * std::cos(a), cy + outerAt(a) * std::sin(a));
    }
    clip.close_polygon();
    for (int k = 0; k < holeN; ++k) {
        const double a = -2 * kPi * k / holeN;
        k == 0 ? clip.move_to(cx + holeAt(a) * std::cos(a), cy + holeAt(a) * std::sin(a))
               : clip.line_to(cx + holeAt(a) * std::cos(a), cy + holeAt(a) * std::sin(a));
    }
    clip.close_polygon();
    const agg::clipper_operand kept = Operand(clip);
    ASSERT_EQ(kept.points(), std::size_t(outerN + holeN));
    // Points at which one group of runs of the outer ring ends.
    const std::size_t group = Relation::kRun * Relation::kGroup;
    ASSERT_LT(8 * group, std::size_t(outerN));

    enum Kind { Inside, Outside, Across };
    struct Box {
        std::string name;
        double x0, y0, x1, y1;
        Kind kind;
    };
    std::vector<Box> boxes;
    // A glyph's box of 6 x 9 centred at (x, y).
    auto glyph = [&](const std::string& name, double x, double y, Kind kind) {
        boxes.push_back({name, x - 3, y - 4.5, x + 3, y + 4.5, kind});
    };
    for (int g = 1; g <= 8; ++g) {
        const std::string at = " at group border " + std::to_string(g);
        // The outer ring's point where group g begins, and the angle of a
        // hole's point where one of its groups begins.
        const double a = 2 * kPi * double(g * group) / outerN;
        const double h = -2 * kPi * double((g * group) % holeN) / holeN;
        const double r = outerAt(a);
        glyph("inside the band" + at, cx + (r - 12) * std::cos(a), cy + (r - 12) * std::sin(a), Inside);
        glyph("beyond the ring" + at, cx + (r + 12) * std::cos(a), cy + (r + 12) * std::sin(a), Outside);
        glyph("across the ring" + at, cx + r * std::cos(a), cy + r * std::sin(a), Across);
        glyph("in the hole" + at, cx + (holeR - 14) * std::cos(h), cy + (holeR - 14) * std::sin(h), Outside);
        glyph("across the hole's edge" + at, cx + holeAt(h) * std::cos(h), cy + holeAt(h) * std::sin(h), Across);
        glyph("in the band by the hole" + at, cx + (holeR + 12) * std::cos(h), cy + (holeR + 12) * std::sin(h), Inside);
    }
    // In the clip's box, beyond the ring (its corners), and in the band
    // level with the hole's centre (the ray from it crosses the hole).
    glyph("in a corner of the clip's box", cx - 250, cy - 250, Outside);
    glyph("in a corner of the clip's box, below", cx + 240, cy + 245, Outside);
    glyph("in the band level with the hole's centre", cx - 170, cy, Inside);
    glyph("in the hole's centre", cx, cy, Outside);
    boxes.push_back(
        {"round the whole hole", cx - holeR - 10, cy - holeR - 10, cx + holeR + 10, cy + holeR + 10, Across});

    int kinds[3] = {0, 0, 0};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        agg::path_storage box;
        Rect(box, b.x0, b.y0, b.x1, b.y1);
        for (agg::clipper_PolyFillType rule : {agg::clipper_non_zero, agg::clipper_even_odd}) {
            SCOPED_TRACE(rule == agg::clipper_non_zero ? "non-zero" : "even-odd");
            const std::vector<double> answer = Prepared(kept, 1, box, agg::clipper_non_zero, rule);
            ASSERT_EQ(answer, Adaptor(box, agg::clipper_non_zero, clip, rule));
            // A box inside the region or outside it is what a clipper of its
            // own gives; one across an edge is cut from the clip's edges near
            // it (the same within the clipper's rounding).
            if (b.kind != Across) {
                ASSERT_EQ(answer, Fresh(box, agg::clipper_non_zero, clip, rule));
            }
            // Where the box lies, by the area left of it.
            const double area = std::fabs(Area(answer)), full = (b.x1 - b.x0) * (b.y1 - b.y0);
            if (b.kind == Inside)
                EXPECT_NEAR(area, full, full * 1e-6);
            else if (b.kind == Outside)
                EXPECT_TRUE(answer.empty());
            else
                EXPECT_TRUE(area > 0.05 * full && area < 0.95 * full) << area / full;
        }
        ++kinds[b.kind];
    }
    EXPECT_GT(kinds[Inside], 10);
    EXPECT_GT(kinds[Outside], 10);
    EXPECT_GT(kinds[Across], 10);

    // Boxes stepping across either ring a little at a time, at group
    // borders and between them, of a glyph's size and of a dot's: some lie
    // clear of the edges but within the box of a run beside them, whose
    // edges are then counted one by one while the far groups are passed
    // over (a dot in a ripple's trough). The clip read anew for each (no
    // runs or groups) gives the same.
    int inside = 0, outside = 0;
    const struct {
        double w, h, from, step;
    } sizes[] = {{6, 9, -9, 0.45}, {1, 1.5, -3, 0.2}, {0.3, 0.3, -3, 0.2}};
    for (int ring = 0; ring < 2; ++ring)
        for (int g = 0; g < 6; ++g) {
            const double a = (ring == 0 ? 2 : -2) * kPi * double(g * group / 2) / (ring == 0 ? outerN : holeN);
            const double r = ring == 0 ? outerAt(a) : holeAt(a);
            for (const auto& size : sizes)
                for (double d = size.from; d <= -size.from; d += size.step) {
                    agg::path_storage box;
                    const double x = cx + (r + d) * std::cos(a), y = cy + (r + d) * std::sin(a);
                    Rect(box, x - size.w / 2, y - size.h / 2, x + size.w / 2, y + size.h / 2);
                    for (agg::clipper_PolyFillType rule : {agg::clipper_non_zero, agg::clipper_even_odd}) {
                        const std::vector<double> read = Adaptor(box, agg::clipper_non_zero, clip, rule);
                        ASSERT_EQ(Prepared(kept, 1, box, agg::clipper_non_zero, rule), read)
                            << (ring == 0 ? "outer ring" : "hole") << ", point " << g * group / 2 << ", " << d
                            << ", box " << size.w << " x " << size.h;
                        // A ring of four points (the box) or nothing.
                        inside += read.size() == 15;
                        outside += read.empty();
                    }
                }
        }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
}

} // namespace
