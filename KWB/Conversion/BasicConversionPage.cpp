#include "KWB/Conversion/BasicConversionPage.h"

#include "KWB/Conversion/BasicConversionDocument.h"
#include "KWB/Util/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "converter/input/PDF/Page.h"

#include <cmath>
#include <limits>
#include <typeinfo>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/basicconversionpage")

namespace {

struct Applied {
    double x;
    double y;
};

Applied Apply(const PageTransform& t, double x, double y)
{
    return {double(t.a) * x + double(t.b) * y + double(t.c), double(t.d) * x + double(t.e) * y + double(t.f)};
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
    if (!m_vudPage)
        return false;
    return Wrappers::Guarded(m_conversionDoc, KWB_SITE, nullptr, false,
                             [&] { return m_vudPage->GetPageKind(nullptr) == VUD::Page::PK_IMAGE; });
}

bool BasicConversionPage::IsSkipped(KWB::Error* error) const
{
    if (error)
        error->Clear();
    if (!m_vudPage)
        return true;
    return Wrappers::Guarded(m_conversionDoc, KWB_SITE, error, true, [&] { return m_vudPage->IsSkipped(); });
}

PageTransform BasicConversionPage::TransformOf(const PageGeometry& g, bool toVUD)
{
    const double L = g.left, B = g.bottom, W = g.width, H = g.height, p = g.pointsInUnit;
    double m[6] = {1, 0, 0, 0, 1, 0};
    auto set = [&m](double a, double b, double c, double d, double e, double f) {
        m[0] = a, m[1] = b, m[2] = c, m[3] = d, m[4] = e, m[5] = f;
    };
    if (toVUD) {
        switch (g.rotation) {
        case 0: set(p, 0, -L * p, 0, -p, H + B * p); break;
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
    const Applied v = Apply(t, double(point.x()), -double(point.y()));
    return VUD::PointI{Mapping::RoundHalfUp(v.x), Mapping::RoundHalfUp(v.y)};
}

VUD::Document::Selection BasicConversionPage::MapToVUDFromUserSpace(const QRectF& rect) const
{
    const PageTransform t = MatrixToVUDUserSpace();
    VUD::Document::PageSelections one;
    MapRectangles(t, GetVUDRotation(nullptr), QList<QRectF>{rect}, one);
    return one.front();
}

void BasicConversionPage::MapRectangles(const PageTransform& t, unsigned int rotation, const QList<QRectF>& rects,
                                        VUD::Document::PageSelections& list)
{
    const double a = t.a, b = t.b, c = t.c, d = t.d, e = t.e, f = t.f;
    // Two opposite corners (x, y) and (x', y') of the rectangle in PDF
    // orientation (Util::FlipY: x1 left, y1 bottom, x2 right, y2 top), each
    // through `t` once; `swapX` when the second corner gives the left edge.
    std::size_t k = list.size();
    list.resize(k + std::size_t(rects.size()));
    VUD::Document::Selection* out = list.data();
    const auto map = [&](auto corners, bool swapX) {
        for (const QRectF& rect : rects) {
            const double x1 = rect.x(), y1 = -(rect.y() + rect.height()), x2 = rect.x() + rect.width(),
                         y2 = -rect.y();
            double p[4];
            corners(x1, y1, x2, y2, p);
            const double px = a * p[0] + b * p[1] + c, py = d * p[0] + e * p[1] + f;
            const double qx = a * p[2] + b * p[3] + c, qy = d * p[2] + e * p[3] + f;
            out[k++] = swapX ? VUD::Document::Selection{py, qy, qx, px} : VUD::Document::Selection{py, qy, px, qx};
        }
    };
    const auto upperLeftFirst = [](double x1, double y1, double x2, double y2, double* p) {
        p[0] = x1, p[1] = y2, p[2] = x2, p[3] = y1;
    };
    switch (rotation) {
    case 0: map(upperLeftFirst, false); break;
    case 90: map(upperLeftFirst, true); break;
    case 180:
        map([](double x1, double y1, double x2, double y2, double* p) { p[0] = x1, p[1] = y1, p[2] = x2, p[3] = y2; },
            true);
        break;
    default:
        map([](double x1, double y1, double x2, double y2, double* p) { p[0] = x2, p[1] = y2, p[2] = x1, p[3] = y1; },
            false);
        break;
    }
}

QPoint BasicConversionPage::MapFromVUDToUserSpace(const VUD::PointI& point) const
{
    return MapPointFromVUD(MatrixFromVUDUserSpace(), point);
}

QPoint BasicConversionPage::MapPointFromVUD(const PageTransform& t, const VUD::PointI& point)
{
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
