/*
 * Converts an ink annotation's strokes between the library's points and the model's, whose y has
 * the opposite sign, and reads and writes its line width and dash pattern. Getters fetch from the
 * library each time and keep no copy here. The setters for strokes and width compare the new value
 * with a fresh read before writing. MoveAnnotation builds on these, shifting the rectangle first
 * and the strokes after it.
 */
#include "KWB/Annotations/Model/InkAnnotation.h"

#include "KWB/Annotations/Model/OpenShapeModelSupport.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/GeometricalShapeAnnotations/Ink/inkannotation")

using namespace OpenShapeModel;

namespace {

// Compares by position, so the same strokes in another order, or split differently, count as a
// change.
bool SameLines(const QVector<Line>& a, const QVector<Line>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!SamePoints(a[i], b[i]))
            return false;
    return true;
}

} // namespace

InkAnnotation::InkAnnotation(std::shared_ptr<DOD::DAL::Ink> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

DOD::DAL::Ink& InkAnnotation::Dal() const
{
    Handle(); // unbound models fail here
    return *Typed<DOD::DAL::Ink>();
}

QVector<Line> InkAnnotation::GetLines() const
{
    // The strokes are copied out inside the guarded call and converted after it; a failed read
    // gives an empty list.
    const std::vector<DOD::DAL::Points> stored = Wrappers::Guarded(
        GetDocument(), KWB_SITE, nullptr, std::vector<DOD::DAL::Points>(), [&] { return Dal().GetLines(); });
    QVector<Line> lines;
    lines.reserve(int(stored.size()));
    for (const DOD::DAL::Points& points : stored) {
        Line line;
        line.reserve(int(points.size()));
        for (const DOD::DAL::Point& point : points)
            line.append(QPointF(point.x, -point.y));
        lines.append(std::move(line));
    }
    return lines;
}

qreal InkAnnotation::GetLineWidth() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(1), [&] { return Dal().GetLineWidth(); });
}

DashPattern InkAnnotation::GetLineDashPattern() const
{
    return ReadDashPattern(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::Ink& { return Dal(); });
}

void InkAnnotation::SetLines(const QVector<Line>& lines, bool force)
{
    if (SameLines(GetLines(), lines)) {
        if (force)
            emit LinesPositionChanged(lines);
        return;
    }
    // Converted before the lock is taken.
    std::vector<DOD::DAL::Points> stored;
    stored.reserve(size_t(lines.size()));
    // One NaN or infinite coordinate in any stroke clears this for the whole list, which is then
    // refused before the library's setter is reached.
    bool finite = true;
    for (const Line& line : lines) {
        DOD::DAL::Points points;
        points.reserve(size_t(line.size()));
        for (const QPointF& point : line) {
            finite = finite && std::isfinite(point.x()) && std::isfinite(point.y());
            points.push_back(DOD::DAL::Point{point.x(), -point.y()});
        }
        stored.push_back(std::move(points));
    }
    if (Written(GetDocument(), KWB_SITE, [&] {
            if (!finite)
                throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
            Dal().SetLines(std::move(stored));
        }))
        emit LinesPositionChanged(lines);
}

void InkAnnotation::SetLineWidth(double width, bool force)
{
    SetIfChanged(GetLineWidth() == width, force, GetDocument(), KWB_SITE, [&] { WriteLineWidth(Dal(), width); },
                 [&] { emit LineWidthChanged(width); });
}

void InkAnnotation::SetLineDashPattern(const KWB::DashPattern& pattern, bool force)
{
    SetDashPatternIfChanged(GetDocument(), KWB_SITE, pattern, force, [this]() -> DOD::DAL::Ink& { return Dal(); },
                            [&] { emit LineDashPatternChanged(pattern); });
}

void InkAnnotation::MoveAnnotation(QPointF offset)
{
    QVector<Line> lines = GetLines();
    // A move this small writes nothing but still announces the current rectangle and strokes.
    if (std::abs(offset.x()) <= 1e-12 && std::abs(offset.y()) <= 1e-12) {
        emit AnnotationCoordinatesChanged(GetBoundingRect());
        emit LinesPositionChanged(lines);
        return;
    }
    SetBoundingRect(GetBoundingRect().translated(offset), false);
    // The offset is in model space: with (5, -3), a stored point (10, 700) is read as (10, -700),
    // becomes (15, -703) and is written back as (15, 703).
    for (Line& line : lines)
        for (QPointF& point : line)
            point += offset;
    SetLines(lines, false);
}

} // namespace KWB
} // namespace Corvanta
