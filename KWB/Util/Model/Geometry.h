#pragma once
// Geometry between PDF user space and the views' scene space, and a few
// geometric tools of the views. None keeps state or takes a lock.
//
// Scene space is PDF user space with the y axis negated: the PDF point
// (x, y) is the scene point (x, -y), with no page height or origin shift, so
// the page box (0, 0, 612, 792) is the scene rectangle (0, -792, 612, 792).
// A library rectangle is (x1 left, y1 bottom, x2 right, y2 top).

#include "DOD/DAL/Path.h"
#include "DOD/DAL/Types.h"
#include "DOD/Util/Matrix.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVector>

namespace Corvanta {
namespace KWB {
namespace Util {

// (l, b, r, t) -> QRectF(l, -t, r - l, t - b), and back; inverse to each
// other for rectangles of non-negative extent.
QRectF FlipY(const DOD::DAL::RectangleDoubles& rect);
DOD::DAL::RectangleDoubles FlipY(const QRectF& rect);
DOD::DAL::Point FlipY(const DOD::DAL::Point& point);
QPointF FlipY(const QPointF& point);
// The scene rectangle of a page box that starts at the origin.
QRectF FlipY(double width, double height);
// The PDF transformation followed by the flip, and a scene transformation
// followed by the flip as a library matrix.
QTransform FlipY(const DOD::Matrix& matrix);
DOD::Matrix FlipY(const QTransform& transform);

// Painter paths to library paths and back, y flipped. ToDODPath turns a
// line back to the path's very first point into a close.
DOD::DAL::Path ToDODPath(const QPainterPath& path);
QPainterPath FromDODPath(const DOD::DAL::Path& path);

// The ellipse inscribed in `rect` as one closed subpath of four cubic
// curves (control-point ratio 0.552), from the middle of the left side over
// the top, right and bottom.
QPainterPath ConvertEllipseToCubicCurves(const QRectF& rect);

// Whether the rectangles cover `target`, by cutting the uncovered pieces
// rectangle after rectangle. A piece of zero width or height left by one
// rectangle must be contained whole by a later one, so a target covered by
// area alone may still answer false. Empty `rects`: false.
bool Covers(const QList<QRectF>& rects, QRectF target);

// Qt's polygon bounding rectangle of the points (null for none).
QRectF CalculateBoundingRect(const QVector<QPointF>& points);

// A dash array of odd length is repeated once; an even one (also the empty
// one) is returned as it is.
QVector<double> MapDashPatternFromPDFToQt(const QVector<double>& pattern);

// An angle brought into [0, 2 pi), and into [-2 pi, 2 pi) (angles from
// -2 pi up stay as they are below 2 pi). NaN and infinite angles give NaN.
double ToNormAbsAngleRad(double angle);
double ToNormRelAngleRad(double angle);

} // namespace Util
} // namespace KWB
} // namespace Corvanta
