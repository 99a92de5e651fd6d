#pragma once
// The pages the line and polyline tests open, made by the tests.

#include <QEvent>
#include <QPointF>
#include <QString>

class QGraphicsItem;

namespace Corvanta {
namespace KWBTest {

// Ghostscript pdfmark, one 400 x 400 page. /Annots in order:
//  0 line (100 200)-(160 120), /LE Square Circle, /IC red, /BS W 2 dashed
//    [3 2], /LL 10, /LLE 3, /LLO 2, /Cap, /CP /Top, /CO [4 7], /C blue,
//    /CA 0.333, /T, /Subj, a private key; 1 line (50 50)-(150 50), /LL -10,
//    /LLE 3, /LE OpenArrow ClosedArrow, /BS W 1.5 solid, /C red; 2 line
//    (50 300)-(150 300), /LL 0, /LE Diamond Butt, /BS beveled; 3 line
//    (200 300)-(300 300), /LE ROpenArrow RClosedArrow, no /BS; 4 line
//    (200 350)-(300 350), /LE Slash None; 5 polyline of 2 vertices, /LE
//    Circle ClosedArrow, /IC green; 6 polyline of 3 vertices, dashed [3 2],
//    a private key, /LE OpenArrow Square; 7 polyline of 200 vertices.
QString OpenShapesPdf();

// Byte-written page: 0 a line with /L of three numbers, 1 a line with /IC
// of two components, 2 a polyline with /Vertices of one number, 3 a
// polyline with /Vertices of three numbers, 4 a polyline with /IC of two
// components.
QString DamagedOpenShapesPdf();

// Byte-written page of ten lines (20 y)-(80 y-10), y = 30, 60, ... 300,
// line i with the ending style i at both ends, /IC red, /C blue, /BS W 2.
QString EndingStylesPdf();

// Ghostscript pdfmark, one 400 x 400 page: 0 circle /Rect [100 100 200 150]
// /RD [2 2 2 2] /IC red /BS W 2 solid, a private key; 1 square /Rect
// [0 0 100 100] /RD [1 2 3 4] /BS W 2.5 dashed [3 2]; 2 circle /Rect
// [250 250 350 300] without /RD, /BS beveled; 3 square /Rect
// [250 50 350 150] without /BS, /CA 0.333; 4 polygon /Vertices
// [10 20 30 40 50 60 10 20] /IC blue /IT /PolygonCloud, solid /BS with
// /D [3 2], a private key; 5 polygon of 3 vertices /IT /PolygonDimension,
// dashed [3 2] W 2.
QString ClosedShapesPdf();

// Byte-written page: 0 a circle with /IC of two components, 1 a square
// whose /RD is wider than its /Rect, 2 a polygon with /Vertices of five
// numbers, 3 a polygon with /IC of two components.
QString DamagedClosedShapesPdf();

// Ghostscript pdfmark, one 400 x 400 page: 0 triangle (100 100) (200 100)
// (150 180) without /IC, /BS W 2 solid, /C blue, /Rect [95 95 205 185];
// 1 square of 4 vertices (250..350) /IC green, /BS W 2.5 dashed [3 2],
// /C red, /CA 0.333, /T, /Subj, a private key; 2 cloud (/IT /PolygonCloud)
// of 300 vertices on the circle of radius 40 around (100 300), no /IC;
// 3 dimension polygon (250..350, 50..150) /IC yellow; 4 cloud of 4
// vertices in clockwise order (20..80, 20..70), /IC light blue, /C blue.
QString PolygonsPdf();

// Byte-written page with one cloudy polygon of `count` vertices on the
// circle of radius 170 around (200 200), /IC blue.
QString ManyVerticesCloudPdf(int count);

// Byte-written page with one polyline of `count` vertices.
QString ManyVerticesPdf(int count);

// A scene mouse event sent to the item at item positions (an exact
// distance, which viewport pixels cannot give).
void SendMouse(QGraphicsItem* item, QEvent::Type type, QPointF at, QPointF last, Qt::MouseButton button,
               Qt::MouseButtons buttons);
// A left-button drag from `from` to `to` in two moves, then the release.
void SceneDrag(QGraphicsItem* item, QPointF from, QPointF to);

} // namespace KWBTest
} // namespace Corvanta
