/*
 * Makes one-page PDFs carrying line, polyline, square, circle and polygon annotations, and sends
 * made-up mouse events to graphics items. The PDFs take one of two routes: PostScript with pdfmark
 * goes to Ghostscript, or hand-written object bodies go through BuildPdf to WriteFixture. On the
 * second route an object's number is its place in the list plus one: catalog 1, page tree 2, page
 * 3, content 4, annotations from 5. Reordering a list therefore breaks its "n 0 R" references.
 * Long vertex lists are generated as text and spliced between the brackets of an array. The mouse
 * helpers are independent of the PDFs.
 */
#include "kwb/Annotations/OpenShapeFixtures.h"

#include "kwb/Wrappers/DocumentFixtures.h"
#include "kwb/Wrappers/PageFixtures.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include <cmath>
#include <string>

namespace Corvanta {
namespace KWBTest {

namespace {

// Writes x y pairs whose y alternates between y0 and y0 + height, so neighbouring segments never
// line up. Zigzag(3, 20, 20, 1.5, 10) gives the points (20 20) (21.5 30) (23 20). std::to_string
// prints plain decimals without an exponent, which PDF number syntax does not allow. A count of
// zero or less gives an empty string.
std::string Zigzag(int count, double x0, double y0, double step, double height)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += std::to_string(x0 + i * step) + " " + std::to_string(y0 + (i % 2) * height) + " ";
    }
    return out;
}

} // namespace

QString OpenShapesPdf()
{
    // The last x is 20 + 199 * 1.5 = 318.5 and y is 20 or 30, so the vertices stay inside the
    // /Rect [10 10 330 40] written for this polyline below.
    const std::string many = Zigzag(200, 20, 20, 1.5, 10);
    // The raw literal ends at the first closing parenthesis directly followed by a double quote,
    // so a PostScript string such as (Ann) needs some other character after it. The order of the
    // pdfmark lines is the order the header documents; insert in the middle and the later indices
    // shift.
    const std::string program = R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[ /Rect [80 100 180 220] /Subtype /Line /L [100 200 160 120] /LE [/Square /Circle] /IC [1 0 0] /BS << /W 2 /S /D /D [3 2] >> /LL 10 /LLE 3 /LLO 2 /Cap true /CP /Top /CO [4 7] /C [0 0 1] /CA 0.333 /T (Ann) /Subj (Sub) /PrivKey (keep me) /ANN pdfmark
[ /Rect [30 30 170 70] /Subtype /Line /L [50 50 150 50] /LL -10 /LLE 3 /LE [/OpenArrow /ClosedArrow] /BS << /W 1.5 /S /S >> /C [1 0 0] /ANN pdfmark
[ /Rect [30 280 170 320] /Subtype /Line /L [50 300 150 300] /LL 0 /LE [/Diamond /Butt] /BS << /W 1 /S /B >> /C [0 0 0] /ANN pdfmark
[ /Rect [180 280 320 320] /Subtype /Line /L [200 300 300 300] /LE [/ROpenArrow /RClosedArrow] /C [0 0 0] /ANN pdfmark
[ /Rect [180 330 320 370] /Subtype /Line /L [200 350 300 350] /LE [/Slash /None] /C [0 0 0] /ANN pdfmark
[ /Rect [200 100 300 200] /Subtype /PolyLine /Vertices [220 120 280 180] /LE [/Circle /ClosedArrow] /IC [0 1 0] /C [0 0 0] /ANN pdfmark
[ /Rect [300 100 390 200] /Subtype /PolyLine /Vertices [310 110 350 190 380 110] /BS << /W 1 /S /D /D [3 2] >> /LE [/OpenArrow /Square] /C [0 0 1] /PrivKey (poly key) /ANN pdfmark
[ /Rect [10 10 330 40] /Subtype /PolyLine /Vertices [)" + many + R"(] /C [0 0 0] /ANN pdfmark
showpage
)";
    return Ghostscript(QStringLiteral("openshapes.pdf"), QByteArray::fromStdString(program));
}

// Each annotation breaks a single array and is otherwise well formed. /L [20 20 100], for example,
// holds one full point and an x without its y.
QString DamagedOpenShapesPdf()
{
    // Paints a blue square from (350 350) to (370 370), clear of every annotation /Rect on this
    // page.
    const std::string content = "0 0 1 rg 350 350 20 20 re f";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
                             "/Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R] >>";
    return WriteFixture(
        QStringLiteral("openshapes-damaged.pdf"),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page,
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /Annot /Subtype /Line /Rect [10 10 110 60] /P 3 0 R /L [20 20 100] /C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /Line /Rect [10 100 110 160] /P 3 0 R /L [20 120 100 140] /IC [1 0] "
                  "/LE [/Square /Square] /C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /PolyLine /Rect [150 10 250 60] /P 3 0 R /Vertices [160] /C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /PolyLine /Rect [150 100 250 160] /P 3 0 R /Vertices [160 110 200] "
                  "/C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /PolyLine /Rect [150 200 250 260] /P 3 0 R /Vertices [160 210 240 250] "
                  "/IC [0 1] /LE [/Circle /Circle] /C [0 0 0] >>"}));
}

QString EndingStylesPdf()
{
    static const char* const names[] = {"Square", "Circle", "Diamond", "OpenArrow", "ClosedArrow",
                                        "None",   "Butt",   "ROpenArrow", "RClosedArrow", "Slash"};
    // The empty third entry reserves object 3 for the page, whose /Annots text is known only after
    // the loop. Without it the content stream and the annotations would all move down one number.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", ""};
    const std::string content = "0 0 1 rg 350 350 20 20 re f";
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    std::string annots;
    // The bound must match the length of names, and 5 + i must match the number that the push_back
    // below gives the object.
    for (int i = 0; i < 10; ++i) {
        const int y = 30 + 30 * i;
        annots += std::to_string(5 + i) + " 0 R ";
        // For i = 0, y is 30: the line runs from (20 30) to (80 20) in /Rect [0 0 100 50]. The
        // slight slope keeps it off the axes, and the /Rect leaves 20 units above and below it for
        // the endings.
        objects.push_back("<< /Type /Annot /Subtype /Line /P 3 0 R /Rect [0 " + std::to_string(y - 30) + " 100 " +
                          std::to_string(y + 20) + "] /L [20 " + std::to_string(y) + " 80 " + std::to_string(y - 10) +
                          "] /LE [/" + names[i] + " /" + names[i] + "] /IC [1 0 0] /C [0 0 1] /BS << /W 2 >> >>");
    }
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R /Annots [" + annots + "] >>";
    return WriteFixture(QStringLiteral("openshapes-endings.pdf"), BuildPdf(objects));
}

// The four /RD insets of the first square all differ, so mixing up its sides changes the result.
// The first polygon repeats its first vertex at the end, while the second leaves the closing edge
// implied.
QString ClosedShapesPdf()
{
    return Ghostscript(QStringLiteral("closedshapes.pdf"), R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[ /Rect [100 100 200 150] /Subtype /Circle /RD [2 2 2 2] /IC [1 0 0] /BS << /W 2 /S /S >> /C [0 0 1] /PrivKey (circle key) /ANN pdfmark
[ /Rect [0 0 100 100] /Subtype /Square /RD [1 2 3 4] /BS << /W 2.5 /S /D /D [3 2] >> /C [0 0 0] /ANN pdfmark
[ /Rect [250 250 350 300] /Subtype /Circle /BS << /W 1 /S /B >> /C [0 0 0] /ANN pdfmark
[ /Rect [250 50 350 150] /Subtype /Square /CA 0.333 /C [0 1 0] /ANN pdfmark
[ /Rect [5 15 55 65] /Subtype /Polygon /Vertices [10 20 30 40 50 60 10 20] /IC [0 0 1] /IT /PolygonCloud /BS << /W 1 /S /S /D [3 2] >> /C [0 0 0] /PrivKey (poly) /ANN pdfmark
[ /Rect [195 195 265 255] /Subtype /Polygon /Vertices [200 200 260 200 230 250] /IT /PolygonDimension /BS << /W 2 /S /D /D [3 2] >> /C [1 0 0] /ANN pdfmark
showpage
)");
}

namespace {

// `count` vertices on a circle, as PDF numbers.
std::string Ring(int count, double cx, double cy, double radius)
{
    std::string out;
    // Stops before the full turn, so the first vertex is not repeated. Ring(4, 100, 300, 40) goes
    // counterclockwise in PDF space: (140 300) (100 340) (60 300) (100 260).
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / count;
        out += std::to_string(cx + radius * std::cos(a)) + " " + std::to_string(cy + radius * std::sin(a)) + " ";
    }
    return out;
}

} // namespace

QString PolygonsPdf()
{
    // The ring spans 60 to 140 in x and 260 to 340 in y, 5 units inside its /Rect. It runs
    // counterclockwise and the last cloud clockwise, so both directions occur.
    const std::string program = R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[ /Rect [95 95 205 185] /Subtype /Polygon /Vertices [100 100 200 100 150 180 100 100] /BS << /W 2 /S /S >> /C [0 0 1] /ANN pdfmark
[ /Rect [245 245 355 355] /Subtype /Polygon /Vertices [250 250 350 250 350 350 250 350] /IC [0 1 0] /BS << /W 2.5 /S /D /D [3 2] >> /C [1 0 0] /CA 0.333 /T (Author) /Subj (Subject) /PrivKey (polygon key) /ANN pdfmark
[ /Rect [55 255 145 345] /Subtype /Polygon /Vertices [)" +
                                Ring(300, 100, 300, 40) + R"(] /IT /PolygonCloud /BS << /W 1 /S /S >> /C [0 0 0] /ANN pdfmark
[ /Rect [245 45 355 155] /Subtype /Polygon /Vertices [250 50 350 50 350 150 250 150] /IT /PolygonDimension /IC [1 1 0] /C [0 0 0] /ANN pdfmark
[ /Rect [15 15 85 75] /Subtype /Polygon /Vertices [20 20 20 70 80 70 80 20] /IT /PolygonCloud /IC [0.7 0.85 1] /BS << /W 1 /S /S >> /C [0 0 1] /ANN pdfmark
showpage
)";
    return Ghostscript(QStringLiteral("closedshapes-polygons.pdf"), QByteArray::fromStdString(program));
}

QString ManyVerticesCloudPdf(int count)
{
    const std::string content = "0 0 1 rg 350 350 20 20 re f";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
                             "/Annots [5 0 R] >>";
    // The count is part of the file name, so different counts do not share a name. The ring
    // reaches from 30 to 370, within the /Rect of 25 to 375.
    return WriteFixture(
        QStringLiteral("closedshapes-cloud-%1.pdf").arg(count),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page,
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /Annot /Subtype /Polygon /Rect [25 25 375 375] /P 3 0 R /IT /PolygonCloud /Vertices [" +
                      Ring(count, 200, 200, 170) + "] /IC [0 0 1] /C [0 0 0] >>"}));
}

QString DamagedClosedShapesPdf()
{
    const std::string content = "0 0 1 rg 350 350 20 20 re f";
    // The /RD [60 0 60 0] takes 60 + 60 = 120 units from a /Rect only 100 wide, leaving a negative
    // width. The five /Vertices numbers are two points and a lone x.
    return WriteFixture(
        QStringLiteral("closedshapes-damaged.pdf"),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
                  "/Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>",
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /Annot /Subtype /Circle /Rect [10 10 110 60] /P 3 0 R /IC [1 0] /C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /Square /Rect [10 100 110 160] /P 3 0 R /RD [60 0 60 0] /C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /Polygon /Rect [200 10 300 60] /P 3 0 R /Vertices [210 20 290 20 250] "
                  "/C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /Polygon /Rect [200 100 300 160] /P 3 0 R "
                  "/Vertices [210 110 290 110 250 150] /IC [0 1] /C [0 0 0] >>"}));
}

QString ManyVerticesPdf(int count)
{
    const std::string content = "0 0 1 rg 350 350 20 20 re f";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
                             "/Annots [5 0 R] >>";
    // Spreads the vertices over 360 units whatever the count: with 1000 the step is 0.36 and the
    // last x is 379.64, inside the /Rect. An integer division would give a step of 0 for counts
    // above 360.
    const double step = 360.0 / count;
    return WriteFixture(
        QStringLiteral("openshapes-many-%1.pdf").arg(count),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page,
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /Annot /Subtype /PolyLine /Rect [10 10 390 100] /P 3 0 R /Vertices [" +
                      Zigzag(count, 20, 20, step, 60) + "] /C [0 0 0] >>"}));
}

// A scene mouse event of the item at item positions (an exact distance,
// which viewport pixels cannot give).
void SendMouse(QGraphicsItem* item, QEvent::Type type, QPointF at, QPointF last, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent event(type);
    event.setPos(at);
    event.setLastPos(last);
    // Mapped with the item's transform at this moment. If a handler moves the item between two
    // events, the same item position lands on another scene position.
    event.setScenePos(item->mapToScene(at));
    event.setLastScenePos(item->mapToScene(last));
    event.setButton(button);
    event.setButtons(buttons);
    event.setAccepted(true);
    // Goes straight to the item without hit testing, so the item need not be topmost at that
    // point, but it must already be in a scene. Delivery is synchronous, which lets the event live
    // on the stack.
    item->scene()->sendEvent(item, &event);
}

// Positions are in item coordinates. From (0 0) to (10 20) the moves arrive at (5 10) and (10 20),
// each carrying the previous position as its last one.
void SceneDrag(QGraphicsItem* item, QPointF from, QPointF to)
{
    SendMouse(item, QEvent::GraphicsSceneMousePress, from, from, Qt::LeftButton, Qt::LeftButton);
    const QPointF mid = (from + to) / 2.0;
    // Moves follow Qt's convention: no button caused the event, but the left one is still held.
    SendMouse(item, QEvent::GraphicsSceneMouseMove, mid, from, Qt::NoButton, Qt::LeftButton);
    SendMouse(item, QEvent::GraphicsSceneMouseMove, to, mid, Qt::NoButton, Qt::LeftButton);
    // On release the left button is the cause and is no longer among the held buttons.
    SendMouse(item, QEvent::GraphicsSceneMouseRelease, to, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace KWBTest
} // namespace Corvanta
