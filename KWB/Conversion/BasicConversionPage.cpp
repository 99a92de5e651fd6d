#include "KWB/Conversion/BasicConversionPage.h"

#include "KWB/Conversion/BasicConversionDocument.h"
#include "KWB/Util/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/basicconversionpage")

namespace {

// To the nearest integer, halves upwards (2.5 gives 3, -2.5 gives -2).
std::int32_t RoundHalfUp(double v)
{
    if (v >= 0)
        return std::int32_t(v + 0.5);
    const double k = std::trunc(v - 1);
    return std::int32_t(std::trunc((v - k) + 0.5) + k);
}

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

PageTransform BasicConversionPage::Transform(bool toVUD) const
{
    const DOD::DAL::RectangleDoubles crop = Util::FlipY(GetCropBox());
    const double L = crop.x1;
    const double B = crop.y1;
    double W = 0;
    double H = 0;
    unsigned int r = 0;
    {
        ScopedLock lock(m_conversionDoc);
        W = double(m_vudPage->GetPageWidth(true));
        H = double(m_vudPage->GetPageLength(true));
        r = m_vudPage->GetPageRotation();
    }
    const double p = GetPointsInUnit();
    double m[6] = {1, 0, 0, 0, 1, 0};
    auto set = [&m](double a, double b, double c, double d, double e, double f) {
        m[0] = a, m[1] = b, m[2] = c, m[3] = d, m[4] = e, m[5] = f;
    };
    if (toVUD) {
        switch (r) {
        case 0: set(p, 0, -L * p, 0, -p, H + B * p); break;
        case 90: set(0, p, -B * p, p, 0, -L * p); break;
        case 180: set(-p, 0, W + L * p, 0, p, -B * p); break;
        case 270: set(0, -p, W + B * p, -p, 0, H + L * p); break;
        default: break;
        }
    } else {
        switch (r) {
        case 0: set(1 / p, 0, L, 0, -1 / p, B + H / p); break;
        case 90: set(0, 1 / p, L, 1 / p, 0, B); break;
        case 180: set(-1 / p, 0, L + W / p, 0, 1 / p, B); break;
        case 270: set(0, -1 / p, L + H / p, -1 / p, 0, B + W / p); break;
        default: break;
        }
    }
    return PageTransform{float(m[0]), float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5])};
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
    const VUD::PointF v = MapToVUDFromUserSpace(QPointF(point));
    return VUD::PointI{RoundHalfUp(v.x), RoundHalfUp(v.y)};
}

VUD::Document::Selection BasicConversionPage::MapToVUDFromUserSpace(const QRectF& rect) const
{
    const PageTransform t = MatrixToVUDUserSpace();
    const DOD::DAL::RectangleDoubles pdf = Util::FlipY(rect);
    const double x1 = pdf.x1, y1 = pdf.y1, x2 = pdf.x2, y2 = pdf.y2;
    const auto X = [&](double x, double y) { return Apply(t, x, y).x; };
    const auto Y = [&](double x, double y) { return Apply(t, x, y).y; };
    VUD::Document::Selection s;
    switch (GetVUDRotation(nullptr)) {
    case 0: s = {Y(x1, y2), Y(x2, y1), X(x1, y2), X(x2, y1)}; break;
    case 90: s = {Y(x1, y2), Y(x2, y1), X(x2, y1), X(x1, y2)}; break;
    case 180: s = {Y(x1, y1), Y(x2, y2), X(x2, y2), X(x1, y1)}; break;
    default: s = {Y(x2, y2), Y(x1, y1), X(x2, y2), X(x1, y1)}; break;
    }
    return s;
}

QPoint BasicConversionPage::MapFromVUDToUserSpace(const VUD::PointI& point) const
{
    const PageTransform t = MatrixFromVUDUserSpace();
    const float x = float(point.x);
    const float y = float(point.y);
    const float px = t.a * x + t.b * y + t.c;
    const float py = t.d * x + t.e * y + t.f;
    const QPointF user = Util::FlipY(QPointF(double(px), double(py)));
    return QPoint(RoundHalfUp(user.x()), RoundHalfUp(user.y()));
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

namespace {

void NotBuilt(KWB::Error* error, const char* function)
{
    if (error)
        *error = KWB::Error(ERR_NOT_IMPLEMENTED, function, __LINE__);
}

} // namespace

QList<QRectF> BasicConversionPage::GetConversionTokens()
{
    return {};
}

QList<QRectF> BasicConversionPage::GetConversionTokens(const QRectF&)
{
    return {};
}

qint64 BasicConversionPage::AddHorizontalLine(int, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return -1;
}

qint64 BasicConversionPage::AddHorizontalLine(quint64, int, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return -1;
}

void BasicConversionPage::DeleteHorizontalLine(quint64, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
}

int BasicConversionPage::GetHorizontalLinePos(quint64, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return 0;
}

unsigned int BasicConversionPage::AddVerticalLine(quint64, int, CEC::ColumnType, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return 0;
}

bool BasicConversionPage::DeleteVerticalLine(quint64, quint64, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return false;
}

quint64 BasicConversionPage::GetNumberOfVerticalLines(quint64, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return 0;
}

CEC::ColumnType BasicConversionPage::GetVerticalLineColumnType(quint64, quint64, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return CEC::GeneralColumn;
}

int BasicConversionPage::GetSectionTopPos(quint64, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return 0;
}

int BasicConversionPage::GetSectionBottomPos(quint64, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return 0;
}

bool BasicConversionPage::SetUseHeader(bool, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return false;
}

bool BasicConversionPage::SetUseFooter(bool, KWB::Error* error)
{
    NotBuilt(error, __PRETTY_FUNCTION__);
    return false;
}

} // namespace KWB
} // namespace Corvanta
