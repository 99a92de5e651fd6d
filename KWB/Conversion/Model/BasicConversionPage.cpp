/*
 * Maps points and rectangles between a page's user space and the conversion engine's space, and
 * answers a few questions about the engine page. The page is first measured into a PageGeometry,
 * TransformOf turns that into an affine transform, and the mapping methods send coordinates
 * through it, negating y on the user-space side because the transforms work in PDF orientation.
 * Instance methods measure afresh on each call and take the document's lock while reading the
 * engine page. The static forms take a ready transform, so a caller with many values can measure
 * once.
 */
#include "KWB/Conversion/Model/BasicConversionPage.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "converter/input/PDF/Page.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/basicconversionpage")

namespace {

struct Applied {
    double x;
    double y;
};

// The float coefficients are widened before multiplying, so the sums run in double.
// MapCoordinateFromVUD sums in float instead, so the two routes may differ in the last digits.
Applied Apply(const PageTransform& t, double x, double y)
{
    return {double(t.a) * x + double(t.b) * y + double(t.c), double(t.d) * x + double(t.e) * y + double(t.f)};
}

// The SSE2 branch of MapCorners writes two doubles starting at Top and two starting at Left. If
// the fields were reordered, those stores would hit the wrong edges, so the build stops instead.
static_assert(offsetof(VUD::Document::Selection, Bottom) == offsetof(VUD::Document::Selection, Top) + sizeof(double) &&
                  offsetof(VUD::Document::Selection, Right) == offsetof(VUD::Document::Selection, Left) + sizeof(double),
              "an engine rectangle's edges pair up as the lanes are stored");

// Two opposite corners (u0, v0) and (u1, v1) of each rectangle in PDF
// orientation (Util::FlipY: x1 left, y1 bottom, x2 right, y2 top), each
// through `m` once: u0 = x1 and u1 = x2 (reversed: the other way), v0 = y2
// and v1 = y1 (reversed: the other way); `swapX` when the second corner gives
// the left edge. The first corner always gives the top. Both corners go
// through the same operations side by side (SSE2 lanes where there are).
template <bool uReversed, bool vReversed, bool swapX>
void MapCorners(const double* m, const QRectF* rects, std::size_t count, VUD::Document::Selection* out)
{
#if defined(__SSE2__)
    // The y values enter negated: b * -y is exactly -b * y, so the lanes
    // carry -y1 and -y2 and the coefficients of y are negated instead.
    const __m128d a = _mm_set1_pd(m[0]), nb = _mm_set1_pd(-m[1]), c = _mm_set1_pd(m[2]);
    const __m128d d = _mm_set1_pd(m[3]), ne = _mm_set1_pd(-m[4]), f = _mm_set1_pd(m[5]);
    for (std::size_t k = 0; k < count; ++k) {
        const QRectF& rect = rects[k];
        // _mm_set_pd takes the high lane first, so x lands in the low lane. The rectangle's own y
        // is already -y2, and y + height is -y1, which is why no lane needs negating here.
        const __m128d xy = _mm_set_pd(rect.y(), rect.x());
        const __m128d far = _mm_add_pd(xy, _mm_set_pd(rect.height(), rect.width())); // (x2, -y1)
        __m128d u = _mm_unpacklo_pd(xy, far);                                         // (x1, x2)
        __m128d v = _mm_unpackhi_pd(xy, far);                                         // (-y2, -y1)
        if (uReversed)
            u = _mm_shuffle_pd(u, u, 1);
        if (vReversed)
            v = _mm_shuffle_pd(v, v, 1);
        __m128d px = _mm_add_pd(_mm_add_pd(_mm_mul_pd(a, u), _mm_mul_pd(nb, v)), c);
        const __m128d py = _mm_add_pd(_mm_add_pd(_mm_mul_pd(d, u), _mm_mul_pd(ne, v)), f);
        if (swapX)
            px = _mm_shuffle_pd(px, px, 1);
        // Unaligned stores, since an element of the list need not start on a 16-byte boundary.
        _mm_storeu_pd(&out[k].Top, py);  // Top, Bottom
        _mm_storeu_pd(&out[k].Left, px); // Left, Right
    }
#else
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5];
    for (std::size_t k = 0; k < count; ++k) {
        const QRectF& rect = rects[k];
        // Back to PDF orientation: the user-space rectangle has its upper edge at y, so the PDF
        // top is -y and the PDF bottom is -(y + height).
        const double x1 = rect.x(), y1 = -(rect.y() + rect.height()), x2 = rect.x() + rect.width(), y2 = -rect.y();
        const double u0 = uReversed ? x2 : x1, u1 = uReversed ? x1 : x2;
        const double v0 = vReversed ? y1 : y2, v1 = vReversed ? y2 : y1;
        const double px = a * u0 + b * v0 + c, py = d * u0 + e * v0 + f;
        const double qx = a * u1 + b * v1 + c, qy = d * u1 + e * v1 + f;
        out[k] = swapX ? VUD::Document::Selection{py, qy, qx, px} : VUD::Document::Selection{py, qy, px, qx};
    }
#endif
}

} // namespace

VUD::Page::PageKind BasicConversionPage::GetPageKind(KWB::Error* error) const
{
    return Wrappers::Guarded(m_conversionDoc, KWB_SITE, error, VUD::Page::PageKind(3),
                             [&] { return m_vudPage->GetPageKind(nullptr); });
}

quint32 BasicConversionPage::GetVUDRotation(KWB::Error* error) const
{
    return Wrappers::Guarded(m_conversionDoc, KWB_SITE, error, quint32(0),
                             [&] { return quint32(m_vudPage->GetPageRotation()); });
}

bool BasicConversionPage::IsOcrPage() const
{
    // The call below dereferences the engine page, so it must be checked first. No error record is
    // passed on: a failure looks the same to the caller as a page of another kind.
    if (!m_vudPage)
        return false;
    return Wrappers::Guarded(m_conversionDoc, KWB_SITE, nullptr, false,
                             [&] { return m_vudPage->GetPageKind(nullptr) == VUD::Page::PK_IMAGE; });
}

bool BasicConversionPage::IsSkipped(KWB::Error* error) const
{
    // Cleared before the early return, so that the answer without an engine page does not come
    // with an error left from an earlier call.
    if (error)
        error->Clear();
    if (!m_vudPage)
        return true;
    return Wrappers::Guarded(m_conversionDoc, KWB_SITE, error, true, [&] { return m_vudPage->IsSkipped(); });
}

// Width and height are those of the displayed page in points, while left and bottom are in user
// units; hence the offsets multiply L and B by p one way and divide W and H by p the other way.
// The inverse needs a nonzero pointsInUnit.
PageTransform BasicConversionPage::TransformOf(const PageGeometry& g, bool toVUD)
{
    const double L = g.left, B = g.bottom, W = g.width, H = g.height, p = g.pointsInUnit;
    double m[6] = {1, 0, 0, 0, 1, 0};
    auto set = [&m](double a, double b, double c, double d, double e, double f) {
        m[0] = a, m[1] = b, m[2] = c, m[3] = d, m[4] = e, m[5] = f;
    };
    if (toVUD) {
        switch (g.rotation) {
        // With L = 10, B = 20, H = 800 and p = 1, the PDF corner (10, 820) gives x = 10 - 10 = 0
        // and y = -820 + 820 = 0, the engine's origin.
        case 0: set(p, 0, -L * p, 0, -p, H + B * p); break;
        // At 90 and 270 the axes trade places: engine x comes from PDF y and engine y from PDF x.
        case 90: set(0, p, -B * p, p, 0, -L * p); break;
        case 180: set(-p, 0, W + L * p, 0, p, -B * p); break;
        case 270: set(0, -p, W + B * p, -p, 0, H + L * p); break;
        default: break;
        }
    } else {
        switch (g.rotation) {
        case 0: set(1 / p, 0, L, 0, -1 / p, B + H / p); break;
        case 90: set(0, 1 / p, L, 1 / p, 0, B); break;
        case 180: set(-1 / p, 0, L + W / p, 0, 1 / p, B); break;
        case 270: set(0, -1 / p, L + H / p, -1 / p, 0, B + W / p); break;
        default: break;
        }
    }
    return PageTransform{float(m[0]), float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5])};
}

bool BasicConversionPage::EngineGeometry(const VUD::Page& page, PageGeometry& geometry)
{
    // The exact type: a comparison where a cast would search the hierarchy.
    if (typeid(page) != typeid(VUD::PDF::Page))
        return false;
    const auto* pdf = static_cast<const VUD::PDF::Page*>(&page);
    const double* box = pdf->GetPageBox();
    geometry.left = box[0];
    geometry.bottom = box[1];
    geometry.rotation = page.GetPageRotation();
    // The sizes asked for with false are exchanged at 90 and 270, because TransformOf expects the
    // width and height of the turned page.
    const bool turned = geometry.rotation % 180 != 0;
    geometry.width = double(turned ? page.GetPageLength(false) : page.GetPageWidth(false));
    geometry.height = double(turned ? page.GetPageWidth(false) : page.GetPageLength(false));
    geometry.pointsInUnit = pdf->GetUserUnit();
    return true;
}

PageGeometry BasicConversionPage::GetGeometry() const
{
    PageGeometry g;
    const DOD::DAL::RectangleDoubles crop = Util::FlipY(GetCropBox());
    g.left = crop.x1;
    g.bottom = crop.y1;
    {
        // One hold of the lock, so that size and rotation belong to the same state of the engine
        // page. The crop box and the user unit are read outside it.
        ScopedLock lock(m_conversionDoc);
        g.width = double(m_vudPage->GetPageWidth(true));
        g.height = double(m_vudPage->GetPageLength(true));
        g.rotation = m_vudPage->GetPageRotation();
    }
    g.pointsInUnit = GetPointsInUnit();
    return g;
}

PageTransform BasicConversionPage::Transform(bool toVUD) const
{
    return TransformOf(GetGeometry(), toVUD);
}

PageTransform BasicConversionPage::MatrixToVUDUserSpace() const
{
    return Transform(true);
}

PageTransform BasicConversionPage::MatrixFromVUDUserSpace() const
{
    return Transform(false);
}

VUD::PointF BasicConversionPage::MapToVUDFromUserSpace(const QPointF& point) const
{
    const QPointF pdf = Util::FlipY(point);
    const Applied v = Apply(MatrixToVUDUserSpace(), pdf.x(), pdf.y());
    return VUD::PointF{v.x, v.y};
}

VUD::PointI BasicConversionPage::MapToVUDFromUserSpace(const QPoint& point) const
{
    return MapPointToVUD(MatrixToVUDUserSpace(), point);
}

VUD::PointI BasicConversionPage::MapPointToVUD(const PageTransform& t, const QPoint& point)
{
    // Converted to double before negating, so the smallest int does not overflow.
    const Applied v = Apply(t, double(point.x()), -double(point.y()));
    return VUD::PointI{Mapping::RoundHalfUp(v.x), Mapping::RoundHalfUp(v.y)};
}

VUD::Document::Selection BasicConversionPage::MapToVUDFromUserSpace(const QRectF& rect) const
{
    const PageTransform t = MatrixToVUDUserSpace();
    VUD::Document::PageSelections one;
    MapRectangles(t, GetVUDRotation(nullptr), &rect, 1, one);
    return one.front();
}

// `rotation` must be the one `t` was built from, as it alone decides which corner becomes top
// left. At 90 with p = 1 and no offsets, QRectF(10, -120, 20, 20) has the PDF corners (10, 120)
// and (30, 100); they map to (120, 10) and (100, 30), and the swap of x gives left 100, right 120,
// top 10, bottom 30.
void BasicConversionPage::MapRectangles(const PageTransform& t, unsigned int rotation, const QRectF* rects,
                                        std::size_t count, VUD::Document::PageSelections& list)
{
    // A buffer reused for pages of as many rectangles keeps its size: no
    // elements are made only to be overwritten.
    list.resize(count);
    VUD::Document::Selection* const out = list.data();
    const double m[6] = {t.a, t.b, t.c, t.d, t.e, t.f};
    switch (rotation) {
    case 0: MapCorners<false, false, false>(m, rects, count, out); break;
    case 90: MapCorners<false, false, true>(m, rects, count, out); break;
    case 180: MapCorners<false, true, true>(m, rects, count, out); break;
    // Serves 270, where the first corner is the PDF top right one.
    default: MapCorners<true, false, false>(m, rects, count, out); break;
    }
}

QPoint BasicConversionPage::MapFromVUDToUserSpace(const VUD::PointI& point) const
{
    return MapPointFromVUD(MatrixFromVUDUserSpace(), point);
}

QPoint BasicConversionPage::MapPointFromVUD(const PageTransform& t, const VUD::PointI& point)
{
    // Rounding follows the negation of y: a PDF y of 2.5 becomes -2.5 and then -2.
    return QPoint(MapCoordinateFromVUD(t, point, true), MapCoordinateFromVUD(t, point, false));
}

QPointF BasicConversionPage::MapFromVUDToUserSpace(const QPointF& point) const
{
    const Applied v = Apply(MatrixFromVUDUserSpace(), point.x(), point.y());
    return Util::FlipY(QPointF(v.x, v.y));
}

QPointF BasicConversionPage::MapFromVUDToUserSpace(const VUD::PointF& point) const
{
    return MapFromVUDToUserSpace(QPointF(point.x, point.y));
}

// p1 is the token corner that lands at the PDF lower left, p2 the one at the upper right, so width
// and height come out positive for an ordinary token. At rotation 0 with p = 1, no offsets and H =
// 800, a token with left 100, top 50, right 200, bottom 70 gives (100, 730) and (200, 750), hence
// QRectF(100, -750, 100, 20). Another rotation gives an empty rectangle.
QRectF BasicConversionPage::MapFromVUDToUserSpace(const VUD::TokenInfo& token) const
{
    const PageTransform f = MatrixFromVUDUserSpace();
    Applied p1;
    Applied p2;
    switch (GetVUDRotation(nullptr)) {
    case 0: p1 = {token.Left, token.Bottom}, p2 = {token.Right, token.Top}; break;
    case 90: p1 = {token.Left, token.Top}, p2 = {token.Right, token.Bottom}; break;
    case 180: p1 = {token.Right, token.Top}, p2 = {token.Left, token.Bottom}; break;
    case 270: p1 = {token.Right, token.Bottom}, p2 = {token.Left, token.Top}; break;
    default: return QRectF(0, 0, 0, 0);
    }
    const Applied a = Apply(f, p1.x, p1.y);
    const Applied b = Apply(f, p2.x, p2.y);
    return QRectF(a.x, -b.y, b.x - a.x, b.y - a.y);
}

// For lengths only: neither the page origin nor its rotation enters. With 2 points to the unit, 10
// points are 5 units.
double BasicConversionPage::MapPointsToUserUnits(double points) const
{
    return points / GetPointsInUnit();
}

double BasicConversionPage::MapUserUnitsToPoints(double units) const
{
    return units * GetPointsInUnit();
}

} // namespace KWB
} // namespace Corvanta
