/*
 * Exposes a line annotation's geometry, leader lines, caption, endings, fill colour and border as
 * Qt getters, setters and signals. A getter reaches the library object through Dal() during a
 * guarded call and gives a fallback when that call fails. A setter first reads through the
 * matching getter, then either returns, signalling only under force, or writes and signals once
 * the write has succeeded. No value is cached here, so each comparison is against what the
 * document holds now. The sign of y flips on the way in and on the way out, which keeps model
 * points and /L consistent.
 */
#include "KWB/Annotations/Model/LineAnnotation.h"

#include "KWB/Annotations/Model/OpenShapeModelSupport.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

// A macro and not a constant, so KWB_CALL_SITE expands afresh at each place that passes it.
#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/GeometricalShapeAnnotations/Line/lineannotation")

using namespace OpenShapeModel;

LineAnnotation::LineAnnotation(std::shared_ptr<DOD::DAL::Line> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

// Meant to be called from inside a guarded call: Handle() fails for an unbound model, and the
// guard turns that into the caller's fallback. Without that check the dereference would hit an
// empty pointer.
DOD::DAL::Line& LineAnnotation::Dal() const
{
    Handle(); // unbound models fail here
    return *Typed<DOD::DAL::Line>();
}

QVector<QPointF> LineAnnotation::GetLineCoordinates() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QVector<QPointF>(), [&] {
        const DOD::DAL::RectangleDoubles l = Dal().GetLineCoordinates();
        // /L from (10, 20) to (110, 50) comes back as (10, -20) and (110, -50). The empty fallback
        // lets callers tell a failed read from a line at the origin.
        return QVector<QPointF>{QPointF(l.x1, -l.y1), QPointF(l.x2, -l.y2)};
    });
}

qreal LineAnnotation::GetLeaderLineLength() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(0), [&] { return Dal().GetLeaderLineLength(); });
}

qreal LineAnnotation::GetLeaderLineExtensionLength() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(0),
                             [&] { return Dal().GetLeaderLineExtensionLength(); });
}

qreal LineAnnotation::GetLeaderLineOffsetLength() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(0),
                             [&] { return Dal().GetLeaderLineOffsetLength(); });
}

qreal LineAnnotation::GetLineWidth() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(1), [&] { return Dal().GetLineWidth(); });
}

DashPattern LineAnnotation::GetLineDashPattern() const
{
    // Dal is handed over as a callable and not as a reference, so that Handle() runs only when the
    // helper asks for the object.
    return ReadDashPattern(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::Line& { return Dal(); });
}

bool LineAnnotation::GetDisplayCaption() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] { return Dal().GetDisplayCaption(); });
}

LineAnnotation::CAPTION_POSITIONING LineAnnotation::GetCaptionPositioning() const
{
    // The number is carried over by a cast, so CAPTION_POSITIONING has to count like the library's
    // enum; SetCaptionPositioning casts back the same way.
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, Inline,
                             [&] { return CAPTION_POSITIONING(Dal().GetCaptionPositioning()); });
}

qreal LineAnnotation::GetCaptionOffset(bool isHorizontal) const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(0),
                             [&] { return Dal().GetCaptionOffset(isHorizontal); });
}

void LineAnnotation::GetLineEnding(Annotations::LINE_ENDING_STYLE& first, Annotations::LINE_ENDING_STYLE& second) const
{
    ReadLineEnding(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::Line& { return Dal(); }, first, second);
}

QColor LineAnnotation::GetEndingFillColor() const
{
    return ReadInteriorColor(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::Line& { return Dal(); });
}

void LineAnnotation::SetLineCoordinates(const QPointF& first, const QPointF& second, bool force)
{
    const QVector<QPointF> current = GetLineCoordinates();
    // A failed read gives no points. The size test keeps the indexing in range and makes that case
    // count as different, so a valid line still gets written.
    if (current.size() == 2 && SamePoint(current[0], first) && SamePoint(current[1], second)) {
        if (force)
            emit LineCoordinatesChanged(first, second);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] {
            // Checked before the library setter is reached, so a NaN or infinite coordinate leaves
            // /L as it was.
            CheckFinite({first, second});
            DOD::DAL::RectangleDoubles l;
            l.x1 = first.x();
            l.y1 = -first.y();
            l.x2 = second.x();
            l.y2 = -second.y();
            Dal().SetLineCoordinates(l);
        }))
        emit LineCoordinatesChanged(first, second);
}

// Takes getter, library setter and signal as member pointers, so that the three leader line
// lengths share one order of steps: compare, check, write, announce.
void LineAnnotation::SetReal(qreal value, bool force, qreal (LineAnnotation::*get)() const,
                             void (DOD::DAL::Line::*set)(double), void (LineAnnotation::*changed)(qreal))
{
    // The comparison is exact: with 5 stored, 5 writes nothing while 5.0000001 does. NaN equals
    // nothing, so it passes this test and is stopped by the isfinite check below.
    if ((this->*get)() == value) {
        if (force)
            emit(this->*changed)(value);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] {
            if (!std::isfinite(value))
                throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
            (Dal().*set)(value);
        }))
        emit(this->*changed)(value);
}

void LineAnnotation::SetLeaderLineLength(qreal length, bool force)
{
    SetReal(length, force, &LineAnnotation::GetLeaderLineLength, &DOD::DAL::Line::SetLeaderLineLength,
            &LineAnnotation::LeaderLineLengthChanged);
}

void LineAnnotation::SetLeaderLineExtensionLength(qreal length, bool force)
{
    SetReal(length, force, &LineAnnotation::GetLeaderLineExtensionLength,
            &DOD::DAL::Line::SetLeaderLineExtensionLength, &LineAnnotation::LeaderLineExtensionLengthChanged);
}

void LineAnnotation::SetLeaderLineOffsetLength(qreal length, bool force)
{
    SetReal(length, force, &LineAnnotation::GetLeaderLineOffsetLength, &DOD::DAL::Line::SetLeaderLineOffsetLength,
            &LineAnnotation::LeaderLineOffsetLengthChanged);
}

void LineAnnotation::SetLineWidth(qreal width, bool force)
{
    // The comparison is made before SetIfChanged is entered; the write and the signal go in as
    // lambdas, so that each can be left out when it is not needed.
    SetIfChanged(GetLineWidth() == width, force, GetDocument(), KWB_SITE, [&] { WriteLineWidth(Dal(), width); },
                 [&] { emit LineWidthChanged(width); });
}

void LineAnnotation::SetLineDashPattern(const KWB::DashPattern& pattern, bool force)
{
    SetDashPatternIfChanged(GetDocument(), KWB_SITE, pattern, force, [this]() -> DOD::DAL::Line& { return Dal(); },
                            [&] { emit LineDashPatternChanged(pattern); });
}

void LineAnnotation::SetDisplayCaption(bool display, bool force)
{
    if (GetDisplayCaption() == display) {
        if (force)
            emit DisplayCaptionChanged(display);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] { Dal().SetDisplayCaption(display); }))
        emit DisplayCaptionChanged(display);
}

void LineAnnotation::SetCaptionPositioning(CAPTION_POSITIONING position, bool force)
{
    if (GetCaptionPositioning() == position) {
        if (force)
            emit CaptionPositioningChanged(position);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] { Dal().SetCaptionPositioning(DOD::DAL::Line::CP(position)); }))
        emit CaptionPositioningChanged(position);
}

void LineAnnotation::SetCaptionOffset(qreal offset, bool isHorizontal, bool force)
{
    // Only the chosen direction is compared and announced; the other number of /CO plays no part
    // in the decision.
    if (GetCaptionOffset(isHorizontal) == offset) {
        if (force)
            emit CaptionOffsetChanged(offset, isHorizontal);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] {
            if (!std::isfinite(offset))
                throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
            Dal().SetCaptionOffset(offset, isHorizontal);
        }))
        emit CaptionOffsetChanged(offset, isHorizontal);
}

void LineAnnotation::SetLineEnding(Annotations::LINE_ENDING_STYLE first, Annotations::LINE_ENDING_STYLE second,
                                   bool force)
{
    // Neither has an initial value, so the comparison below relies on GetLineEnding filling both,
    // also after a failed read, when it gives None twice.
    Annotations::LINE_ENDING_STYLE start, end;
    GetLineEnding(start, end);
    if (start == first && end == second) {
        if (force)
            emit EndingStyleChanged(first, second);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] {
            Dal().SetLineEnding(DOD::DAL::Line::LineEndingStyle(first), DOD::DAL::Line::LineEndingStyle(second));
        }))
        emit EndingStyleChanged(first, second);
}

void LineAnnotation::SetEndingFillColor(const QColor& color, bool force)
{
    SetInteriorColorIfChanged(GetDocument(), KWB_SITE, color, force, [this]() -> DOD::DAL::Line& { return Dal(); },
                              [&] { emit EndingFillColorChanged(color); });
}

void LineAnnotation::MoveAnnotation(QPointF offset)
{
    // Read before the rectangle is changed, so that both shifts start from the same state of the
    // annotation.
    const QVector<QPointF> points = GetLineCoordinates();
    if (std::abs(offset.x()) <= 1e-12 && std::abs(offset.y()) <= 1e-12) {
        emit AnnotationCoordinatesChanged(GetBoundingRect());
        if (points.size() == 2)
            emit LineCoordinatesChanged(points[0], points[1]);
        return;
    }
    // Moved by (5, -3), the end point (10, -20) goes to (15, -23), stored in /L as (15, 23).
    // Rectangle and points are two separate writes, so between them the end points are still the
    // old ones.
    SetBoundingRect(GetBoundingRect().translated(offset), false);
    if (points.size() == 2)
        SetLineCoordinates(points[0] + offset, points[1] + offset, false);
}

} // namespace KWB
} // namespace Corvanta
