#pragma once
// The geometry of annotation decorations in a page item's coordinates (y
// pointing down): line endings as points, as a path and as the bounding
// rectangle of a whole line, the arcs of a cloudy polygon border, the lines
// of a free text and the wave of a squiggly underline.
//
// Angles are degrees as QLineF::angle gives them: counter-clockwise on
// screen from the positive x axis, in [0, 360). None of the functions keeps
// state or throws.

#include <QFont>
#include <QMetaType>
#include <QLineF>
#include <QPainterPath>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// The line-ending styles in the order of the PDF /LE names; the values are
// the library's.
enum LINE_ENDING_STYLE : qint32 {
    Square = 0,
    Circle = 1,
    Diamond = 2,
    OpenArrow = 3,
    ClosedArrow = 4,
    None = 5,
    Butt = 6,
    ROpenArrow = 7,
    RClosedArrow = 8,
    Slash = 9,
};

} // namespace Annotations

namespace Annotation_Utils {

// The ending at the line's first point, the line pointing from the ending
// into it; its size is 2 * width + size. The square and diamond stay
// axis-aligned. Circle answers the centre and then (2w + 5, 2w + 5), the
// circle's radii. A zero-length line collapses every figure onto its point;
// a style outside the table gives nothing.
QVector<QPointF> CalculateLineEndingPoints(const QLineF& line, const Annotations::LINE_ENDING_STYLE& style,
                                           const double& width, const double& size);
// The same figure as a path (closed for the square, diamond and closed
// arrows); Circle draws the circle of diameter 2w + 5 around the point.
QPainterPath CalculateLineEndingPath(const QLineF& line, const Annotations::LINE_ENDING_STYLE& style,
                                     const double& width, const double& size);
// The line or polyline with both endings (size term 9), grown by the width;
// (0, 0, 0, 0) for fewer than two points.
QRectF CalculateBoundingRect(QVector<QPointF> points, Annotations::LINE_ENDING_STYLE beginStyle,
                             Annotations::LINE_ENDING_STYLE endStyle, double width);
// Appends the arcs of the cloudy border along the polygon's edge from point
// `start` to point `end`: start angles and spans in sixteenths of a degree
// (QPainter::drawArc) and the arcs' squares. Indexes outside the polygon add
// nothing.
void CreateCloudSection(const QPolygonF& polygon, const unsigned& start, const unsigned& end, const double& width,
                        bool cornerFitting, QVector<double>& startAngles, QVector<double>& spanAngles,
                        QVector<QRectF>& squares);
// The text's lines (split at line feeds, empty lines kept, no wrapping),
// each with its offset: the first line's baseline below the top of the
// text, every other line its own height.
QVector<QPair<QString, QPointF>> BrakeText(QString text, QFont font);
// The sawtooth of a squiggly underline from `from` towards `to`; empty for
// coincident points.
QPainterPath CreateSquigglyPath(const QPointF& from, const QPointF& to, double spacing, double amplitude);

} // namespace Annotation_Utils
} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::Annotations::LINE_ENDING_STYLE)
