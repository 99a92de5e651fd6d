#pragma once
// Painting shared by the line and polyline page items and their previews:
// the pen and fill of an annotation, the line endings as the ending-point
// geometry (KWB/Annotations/Model/AnnotationUtils.h) gives them, and the
// selection frame. GUI thread only.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Model/DashPattern.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QPainter;

namespace Corvanta {
namespace KWB {
namespace OpenShapePainting {

// Square, Diamond, Closed and Closed(Reverse).
bool IsClosedEnding(Annotations::LINE_ENDING_STYLE style);

// Appends an ending's points to `points`; a Round ending's [centre, radii]
// as the two corners of its circle's box.
void AppendEndingExtent(QVector<QPointF>& points, const QVector<QPointF>& ending,
                        Annotations::LINE_ENDING_STYLE style);

// The smallest rectangle of the points grown by `margin`; empty for none.
QRectF GrownBox(const QVector<QPointF>& points, double margin);

// A Qt dash pattern for the annotation's, or a solid line for the solid
// pattern and for one Qt cannot draw (odd count, negative or all-zero).
void ApplyDashPattern(QPen& pen, const DashPattern& pattern);

// Cosmetic, `thickness` wide, round caps, the colour with the opacity as
// its alpha (unless it is transparent), dashed by the pattern.
QPen LinePen(const QColor& color, double opacity, int thickness, const DashPattern& pattern);

// A solid brush of the fill colour with the opacity as its alpha; no brush
// for an invalid or transparent colour.
QBrush FillBrush(const QColor& fill, double opacity);

// The fillable area of a closed or Round ending; empty for the others.
QPainterPath EndingPath(const QVector<QPointF>& ending, Annotations::LINE_ENDING_STYLE style);

// One ending with the painter's pen: closed ones and Round filled with
// `fill` first (when it is a brush), then outlined; open ones as a
// polyline; None and unknown styles draw nothing.
void DrawEnding(QPainter& painter, const QVector<QPointF>& ending, Annotations::LINE_ENDING_STYLE style,
                const QBrush& fill);

// The dashed blue frame of a selected item, 1 pixel wide.
void DrawSelectionFrame(QPainter& painter, const QRectF& outer);

} // namespace OpenShapePainting
} // namespace KWB
} // namespace Corvanta

class QGraphicsItem;

namespace Corvanta {
namespace KWB {
namespace OpenShapePainting {

// A point of the preview's coordinates kept inside the page item's
// bounding rectangle.
QPointF ClampToPage(const QGraphicsItem& preview, const QGraphicsItem* pageItem, const QPointF& point);

// Translates the preview by the drag step `d` (its parent's units), each
// direction stopped where its bounding rectangle would leave the page.
void TranslateWithinPage(QGraphicsItem& preview, const QGraphicsItem* pageItem, const QPointF& d);

} // namespace OpenShapePainting
} // namespace KWB
} // namespace Corvanta
