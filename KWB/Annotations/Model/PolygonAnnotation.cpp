/*
 * Reads and writes a polygon's vertices and style through guarded library calls, with setters that
 * skip equal values unless `force` asks for the signal. The file holds a closed ring while callers
 * see it open: GetPolygon drops the closing vertex and SetPolygon adds it. Both also negate y.
 * MoveAnnotation builds on this pair, so a change to one side of the conversion needs the same
 * change on the other.
 */
#include "KWB/Annotations/Model/PolygonAnnotation.h"

#include "KWB/Annotations/Model/OpenShapeModelSupport.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/GeometricalShapeAnnotations/Polygon/polygonannotation")

using namespace OpenShapeModel;

PolygonAnnotation::PolygonAnnotation(std::shared_ptr<DOD::DAL::Polygon> annotation, PdfDocument* document,
                                     QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

DOD::DAL::Polygon& PolygonAnnotation::Dal() const
{
    Handle(); // unbound models fail here
    return *Typed<DOD::DAL::Polygon>();
}

QPolygonF PolygonAnnotation::GetPolygon() const
{
    const DOD::DAL::Points stored = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, DOD::DAL::Points(),
                                                      [&] { return Dal().GetPoints(); });
    QPolygonF polygon;
    polygon.reserve(int(stored.size()));
    for (const DOD::DAL::Point& point : stored)
        polygon.append(QPointF(point.x, -point.y));
    // The stored ring (0,0) (10,0) (10,10) (0,0) gives three vertices. Only one closing vertex is
    // removed, and a lone point is kept because the size must be at least 2.
    if (polygon.size() >= 2 && SamePoint(polygon.first(), polygon.last()))
        polygon.removeLast();
    return polygon;
}

qreal PolygonAnnotation::GetLineWidth() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(1), [&] { return Dal().GetLineWidth(); });
}

DashPattern PolygonAnnotation::GetLineDashPattern() const
{
    return ReadDashPattern(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::Polygon& { return Dal(); });
}

QColor PolygonAnnotation::GetInnerColor() const
{
    return ReadInteriorColor(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::Polygon& { return Dal(); });
}

Annotations::POLY_INTENT PolygonAnnotation::GetIntention() const
{
    // The library's value is cast without a check, so the numbers in POLY_INTENT must stay those
    // of the library.
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, Annotations::PolyIntentNone,
                             [&] { return Annotations::POLY_INTENT(Dal().GetIntent()); });
}

void PolygonAnnotation::SetLineWidth(qreal width, bool force)
{
    // The current width is read before the write takes its own guard. Dal() is called inside the
    // lambda, so an unbound model ends as a logged failure without a signal.
    SetIfChanged(GetLineWidth() == width, force, GetDocument(), KWB_SITE, [&] { WriteLineWidth(Dal(), width); },
                 [&] { emit LineWidthChanged(width); });
}

void PolygonAnnotation::SetLineDashPattern(const KWB::DashPattern& dashPattern, bool force)
{
    SetDashPatternIfChanged(GetDocument(), KWB_SITE, dashPattern, force, [this]() -> DOD::DAL::Polygon& { return Dal(); },
                            [&] { emit LineDashPatternChanged(dashPattern); });
}

void PolygonAnnotation::SetInnerColor(const QColor& color, bool force)
{
    // The signal carries the colour as given, alpha included, although only its red, green and
    // blue are stored.
    SetInteriorColorIfChanged(GetDocument(), KWB_SITE, color, force, [this]() -> DOD::DAL::Polygon& { return Dal(); },
                              [&] { emit InnerColorChanged(color); });
}

void PolygonAnnotation::SetPolygon(const QPolygonF& polygon, bool force)
{
    // Compared with the open form that GetPolygon returns, not with the stored ring.
    if (SamePoints(GetPolygon(), polygon)) {
        if (force)
            emit PolygonPositionChanged(polygon);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] {
            // A NaN or infinite coordinate throws here, before SetPoints, so the stored ring stays
            // as it was.
            CheckFinite(polygon);
            DOD::DAL::Points ring;
            // One place more than the polygon has, for the closing vertex.
            ring.reserve(size_t(polygon.size()) + 1);
            for (const QPointF& point : polygon)
                ring.push_back(DOD::DAL::Point{point.x(), -point.y()});
            // Closed unless the ends are exactly equal already.
            const QPointF first = polygon.isEmpty() ? QPointF() : polygon.first();
            // first() and last() must not be called on an empty polygon, hence the default points.
            const QPointF last = polygon.isEmpty() ? QPointF() : polygon.last();
            // The test is exact, unlike the 1e-12 used on reading. Ends 1e-13 apart still get a
            // closing vertex, and reading removes just that one, so the caller's last vertex
            // survives. A single point is stored without a repeat.
            if (polygon.size() >= 2 && !(first.x() == last.x() && first.y() == last.y()))
                ring.push_back(ring.front());
            Dal().SetPoints(ring);
        }))
        emit PolygonPositionChanged(polygon);
}

void PolygonAnnotation::MoveAnnotation(QPointF offset)
{
    QPolygonF polygon = GetPolygon();
    if (std::abs(offset.x()) <= 1e-12 && std::abs(offset.y()) <= 1e-12) {
        emit AnnotationCoordinatesChanged(GetBoundingRect());
        emit PolygonPositionChanged(polygon);
        return;
    }
    // Passes false, as SetPolygon does below, so an unchanged value is not announced.
    SetBoundingRect(GetBoundingRect().translated(offset), false);
    polygon.translate(offset);
    SetPolygon(polygon, false);
}

} // namespace KWB
} // namespace Corvanta
