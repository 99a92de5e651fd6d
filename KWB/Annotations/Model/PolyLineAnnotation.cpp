/*
 * Reads and writes a polyline's geometry and style through guarded library calls. Getters fall
 * back to a default when the read fails. Setters first read the stored value: an equal one is
 * announced only with `force`, a different one is written and announced once the write has
 * succeeded. Dal() may throw, so it is called only inside the guarded lambdas. The y axis is
 * flipped on the way in and out, so callers see model space only.
 */
#include "KWB/Annotations/Model/PolyLineAnnotation.h"

#include "KWB/Annotations/Model/OpenShapeModelSupport.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/GeometricalShapeAnnotations/Polyline/polylineannotation")

using namespace OpenShapeModel;

PolyLineAnnotation::PolyLineAnnotation(std::shared_ptr<DOD::DAL::PolyLine> annotation, PdfDocument* document,
                                       QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

DOD::DAL::PolyLine& PolyLineAnnotation::Dal() const
{
    Handle(); // unbound models fail here
    return *Typed<DOD::DAL::PolyLine>();
}

QVector<QPointF> PolyLineAnnotation::GetPolyLine() const
{
    // A failed read gives an empty list here, which the loop below turns into an empty polyline. A
    // stored vertex (10, 20) is returned as (10, -20).
    const DOD::DAL::Points stored = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, DOD::DAL::Points(),
                                                      [&] { return Dal().GetPoints(); });
    QVector<QPointF> points;
    points.reserve(int(stored.size()));
    for (const DOD::DAL::Point& point : stored)
        points.append(QPointF(point.x, -point.y));
    return points;
}

qreal PolyLineAnnotation::GetLineWidth() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(1), [&] { return Dal().GetLineWidth(); });
}

DashPattern PolyLineAnnotation::GetLineDashPattern() const
{
    // The accessor is passed uncalled, so that Dal() runs, and may fail, inside the guard. Its
    // explicit return type matters: a deduced one would yield a copy of the library object instead
    // of a reference.
    return ReadDashPattern(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::PolyLine& { return Dal(); });
}

void PolyLineAnnotation::GetLineEnding(Annotations::LINE_ENDING_STYLE& first,
                                       Annotations::LINE_ENDING_STYLE& second) const
{
    ReadLineEnding(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::PolyLine& { return Dal(); }, first, second);
}

QColor PolyLineAnnotation::GetEndingFillColor() const
{
    return ReadInteriorColor(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::PolyLine& { return Dal(); });
}

void PolyLineAnnotation::SetPolyLine(const QVector<QPointF>& points, bool force)
{
    // A shift of 1e-13 in one coordinate still counts as equal and is not written. A NaN
    // coordinate makes the lists differ, so it goes on to CheckFinite.
    if (SamePoints(GetPolyLine(), points)) {
        if (force)
            emit PolyLinePositionChanged(points);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] {
            // Checked before anything is stored, and inside the guard, so that the throw becomes a
            // logged failure: the old vertices stay and no signal is sent.
            CheckFinite(points);
            DOD::DAL::Points stored;
            stored.reserve(size_t(points.size()));
            for (const QPointF& point : points)
                stored.push_back(DOD::DAL::Point{point.x(), -point.y()});
            Dal().SetPoints(stored);
        }))
        emit PolyLinePositionChanged(points);
}

void PolyLineAnnotation::SetLineWidth(qreal width, bool force)
{
    // A NaN width equals nothing, so it reaches WriteLineWidth, which refuses it inside the guard;
    // nothing is written or announced.
    SetIfChanged(GetLineWidth() == width, force, GetDocument(), KWB_SITE, [&] { WriteLineWidth(Dal(), width); },
                 [&] { emit LineWidthChanged(width); });
}

void PolyLineAnnotation::SetLineDashPattern(const KWB::DashPattern& pattern, bool force)
{
    SetDashPatternIfChanged(GetDocument(), KWB_SITE, pattern, force, [this]() -> DOD::DAL::PolyLine& { return Dal(); },
                            [&] { emit LineDashPatternChanged(pattern); });
}

void PolyLineAnnotation::SetLineEnding(Annotations::LINE_ENDING_STYLE first, Annotations::LINE_ENDING_STYLE second,
                                       bool force)
{
    Annotations::LINE_ENDING_STYLE start, end;
    GetLineEnding(start, end);
    // Both endings must match to skip the write, since the library takes them as a pair; changing
    // one rewrites both.
    if (start == first && end == second) {
        if (force)
            emit LineEndingStyleChanged(first, second);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] {
            Dal().SetLineEnding(DOD::DAL::PolyLine::LineEndingStyle(first),
                                DOD::DAL::PolyLine::LineEndingStyle(second));
        }))
        emit LineEndingStyleChanged(first, second);
}

void PolyLineAnnotation::SetEndingFillColor(const QColor& color, bool force)
{
    SetInteriorColorIfChanged(GetDocument(), KWB_SITE, color, force, [this]() -> DOD::DAL::PolyLine& { return Dal(); },
                              [&] { emit EndingFillColorChanged(color); });
}

void PolyLineAnnotation::MoveAnnotation(QPointF offset)
{
    QVector<QPointF> points = GetPolyLine();
    // An offset within 1e-12 on both axes writes nothing, but both signals still go out, so that
    // views can return to the stored position.
    if (std::abs(offset.x()) <= 1e-12 && std::abs(offset.y()) <= 1e-12) {
        emit AnnotationCoordinatesChanged(GetBoundingRect());
        emit PolyLinePositionChanged(points);
        return;
    }
    SetBoundingRect(GetBoundingRect().translated(offset), false);
    for (QPointF& point : points)
        point += offset;
    // SetPolyLine reads the stored vertices again and compares them with the moved ones. An empty
    // list therefore equals the stored one and is neither written nor announced.
    SetPolyLine(points, false);
}

} // namespace KWB
} // namespace Corvanta
