// The polygon page item and preview over their fixtures, offscreen: hit
// bands, the cloudy border and its preview, vertex and whole drags kept on
// the page, the closed-shape dialog answered by timers, each request's
// command judged in the saved file; golden pictures of our painting of the
// closed shapes; pdftoppm and mutool renders of the saved pages; damaged and
// huge polygons.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/GoldenImage.h"
#include "kwb/Annotations/OpenShapeFixtures.h"
#include "kwb/Wrappers/DocumentFixtures.h"

#include "KWB/Annotations/Dialogs/ClosedShapeOptionsDialog.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationPrediction.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationViewItem.h"
#include "KWB/Annotations/Model/SquareAndCircleAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotationViewItem.h"
#include "KWB/UndoStack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <utility>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AnnotationViewItem;
using KWB::PolygonAnnotation;
using KWB::PolygonAnnotationViewItem;

// A missing key or a value that is no array gives an empty vector, and an entry that is no number
// counts as 0, so a damaged entry shows up in the comparison and does not crash.
QVector<double> Numbers(const QJsonObject& annot, const char* key)
{
    QVector<double> out;
    for (const QJsonValue& v : annot.value(QLatin1String(key)).toArray())
        out.append(v.toDouble());
    return out;
}

void ExpectNumbers(const QVector<double>& actual, const QVector<double>& expected, const char* what)
{
    // Ends this helper before a shorter vector is indexed out of range. The calling test goes on,
    // as a fatal check leaves only its own function.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.01) << what << " [" << i << "]";
}

// qpdf writes an indirect reference as a string, so a string here is looked up among the file's
// objects, while a direct dictionary is taken as it stands. Without /BS the result is an empty
// object.
QJsonObject BorderStyle(const SavedAnnots& saved, const QJsonObject& annot)
{
    const QJsonValue bs = annot.value(QStringLiteral("/BS"));
    return bs.isString() ? QpdfObject(saved.json, bs.toString()) : bs.toObject();
}

// Runs `work` on the closed-shape dialog once it is up, then OK or Cancel.
void AnswerDialog(std::function<void(ClosedShapeOptionsDialog&)> work, bool ok, bool* seen)
{
    // Must be queued before the dialog is opened: a modal dialog blocks its caller, and the timer
    // fires from the dialog's own event loop. The lambda copies its arguments, but the flag behind
    // "seen" has to outlive it.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<ClosedShapeOptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Not up yet: queue another try and come back on a later turn of the event loop.
            AnswerDialog(work, ok, seen);
            return;
        }
        *seen = true;
        // Runs while the dialog is still open, so the work can look at the live preview. Accepting
        // or rejecting afterwards lets the blocked caller go on.
        work(*dialog);
        ok ? dialog->accept() : dialog->reject();
    });
}

// Opens the polygon fixture in a controller view for each test and saves it once unedited, so that
// later files are compared with one written by the same saving code.
class PolygonItemsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // An empty path means the fixture could not be made, which skips the test and does not
        // fail it.
        const QString fixture = PolygonsPdf();
        if (fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        ASSERT_TRUE(m_dir.isValid());
        if (!m_cv.Open(fixture, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv.WaitLoaded());
        // Taken before any edit; the tests use it as the "before" state of entries that must
        // survive.
        m_before = m_cv.Save(m_dir);
        ASSERT_EQ(m_before.annots.size(), 5);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown after a skipped or failed SetUp as well, so this also runs on
        // a view that may not have opened anything.
        const QStringList errors = m_cv.TakeErrors();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    }
    KWB::UndoStack* Stack() const { return m_cv.View()->GetUndoStack(); }
    // Looks an item up by its annotation's index, not by its place in the item list. The result is
    // null when there is no such item or when it is no polygon item, so tests assert it before
    // use.
    PolygonAnnotationViewItem* Item(qint32 index) const
    {
        for (AnnotationViewItem* item : m_cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == index)
                return qobject_cast<PolygonAnnotationViewItem*>(item);
        return nullptr;
    }
    // Dereferences the item at once; it must have been checked for null.
    static std::shared_ptr<PolygonAnnotation> Model(PolygonAnnotationViewItem* item)
    {
        return std::dynamic_pointer_cast<PolygonAnnotation>(item->GetAnnotation());
    }
    static void Edit(AnnotationViewItem* item)
    {
        item->SetSelected(true);
        item->SetEditable(true);
    }
    // Item units per PDF unit.
    static double Scale(const AnnotationViewItem* item)
    {
        // Measures the distance between two mapped points, so neither the item's origin nor the
        // flipped y axis affects the result.
        return QLineF(item->MapFromUserSpace(QPointF(0, 0)), item->MapFromUserSpace(QPointF(1, 0))).length();
    }

    // Declared before the view, hence destroyed after it: the directory with the files is still
    // there while the view closes.
    QTemporaryDir m_dir;
    ControllerView m_cv;
    SavedAnnots m_before;
};

TEST_F(PolygonItemsTest, HitBandsFillsCloudsAndPreviews)
{
    PolygonAnnotationViewItem *triangle = Item(0), *filled = Item(1), *cloud = Item(2), *dimension = Item(3);
    // Item gives null for a missing or differently typed annotation; without this stop the next
    // lines would dereference it.
    ASSERT_TRUE(triangle && filled && cloud && dimension);
    ASSERT_EQ(triangle->GetVertices().size(), 3);
    EXPECT_EQ(triangle->GetPenThickness(), 2);
    // Unfilled: a band of twice the pen centred on the border.
    const QPointF bottom = triangle->MapFromUserSpace(QPointF(150, -100));
    // User space here has y pointing down, so PDF height 100 is -100. With a pen of 2 the band is
    // 4 wide, 2 to each side of the border: offsets of 1.5 item units hit, 3 misses.
    EXPECT_TRUE(triangle->shape().contains(bottom));
    EXPECT_TRUE(triangle->shape().contains(bottom + QPointF(0, -1.5)));
    EXPECT_TRUE(triangle->shape().contains(bottom + QPointF(0, 1.5)));
    EXPECT_FALSE(triangle->shape().contains(bottom + QPointF(0, -3)));
    // A point well inside the triangle is no hit, since without a fill the interior does not
    // belong to the item.
    EXPECT_FALSE(triangle->shape().contains(triangle->MapFromUserSpace(QPointF(150, -130))));
    // Filled: anywhere inside, nothing outside.
    EXPECT_TRUE(filled->shape().contains(filled->MapFromUserSpace(QPointF(300, -300))));
    EXPECT_FALSE(filled->shape().contains(filled->MapFromUserSpace(QPointF(360, -300))));
    // A fill colour taken away makes the band again.
    filled->SetFillColor(Qt::transparent);
    EXPECT_FALSE(filled->shape().contains(filled->MapFromUserSpace(QPointF(300, -300))));
    // Puts the fixture's fill back.
    filled->SetFillColor(Qt::green);

    // The cloud: its preview outline always shown, arcs on every edge, all
    // inside what the item repaints.
    EXPECT_EQ(cloud->GetIntent(), KWB::Annotations::PolyIntentCloud);
    ASSERT_TRUE(cloud->GetPrediction());
    EXPECT_TRUE(cloud->GetPrediction()->isVisible());
    // A closed ring of 300 vertices has 300 edges, so the bounds mean one to two arcs per edge on
    // average.
    EXPECT_GE(cloud->CloudArcCount(), 300);
    EXPECT_LE(cloud->CloudArcCount(), 2 * 300);
    const QRectF box = cloud->GetShapeRect();
    // The arcs bulge out beyond the vertices' bounds. Qt repaints only what boundingRect covers,
    // so a smaller one would leave traces of the cloud behind when it moves.
    EXPECT_TRUE(cloud->boundingRect().contains(box.adjusted(-19, -19, 19, 19)));
    // Polygons without the cloud intent keep their preview hidden while nothing is being dragged.
    EXPECT_FALSE(triangle->GetPrediction()->isVisible());
    EXPECT_FALSE(dimension->GetPrediction()->isVisible());
    // The preview: the vertices' bounds grown by 5.
    KWB::PolygonAnnotationPrediction* preview = triangle->GetPrediction();
    EXPECT_EQ(preview->boundingRect(), preview->GetBoundingRect().adjusted(-5, -5, 5, 5));
    // The preview has coordinates of its own; mapped to its parent item, its bounds have to
    // coincide with the shape's.
    EXPECT_EQ(preview->mapRectToItem(triangle, preview->GetBoundingRect()), triangle->GetShapeRect());
    // The model's new dash pattern reaches the preview's pen.
    Model(triangle)->SetLineDashPattern(KWB::DashPattern{{3, 2}, 0}, false);
    // The dash pattern is set on the model alone, so both pens must have followed the model's
    // change.
    EXPECT_EQ(preview->GetPen().dashPattern(), (QVector<qreal>{3, 2}));
    EXPECT_EQ(triangle->GetLinePen().dashPattern(), (QVector<qreal>{3, 2}));
}

// Three drags in a row, each starting from the geometry the last one left: the apex, a second
// vertex and then the whole polygon. Undo and redo are checked in between, and the file only at
// the end.
TEST_F(PolygonItemsTest, VertexDragsAndWholeMovesJudgedInTheFile)
{
    PolygonAnnotationViewItem* item = Item(0);
    ASSERT_TRUE(item);
    Edit(item);
    const double k = Scale(item);
    const QPointF apex = item->GetVertices()[2];
    // Less than the threshold: no request.
    SceneDrag(item, apex, apex + QPointF(0.5, 0));
    // A drag this short counts as a click and must not leave an empty step in the history.
    EXPECT_EQ(Stack()->Count(), 0);
    // The apex (150 180) to (160 190): the new rectangle is the vertices'
    // bounds grown by 5 item units.
    SceneDrag(item, apex, item->MapFromUserSpace(QPointF(160, -190)));
    ASSERT_EQ(Stack()->Count(), 1);
    std::shared_ptr<PolygonAnnotation> model = Model(item);
    const QPolygonF dragged(QVector<QPointF>{{100, -100}, {200, -100}, {160, -190}});
    // The margin is 5 item units, turned into PDF units by the scale: at a scale of 2 it would be
    // 2.5, and the rectangle's left edge 97.5.
    const double g = 5 / k;
    const QRectF grown(QPointF(100 - g, -190 - g), QPointF(200 + g, -100 + g));
    // Compares point by point with a small tolerance, because dragged coordinates go to item units
    // and back and pick up rounding.
    auto same = [](const QPolygonF& a, const QPolygonF& b) {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (QLineF(a[i], b[i]).length() > 1e-6)
                return false;
        return true;
    };
    EXPECT_TRUE(same(model->GetPolygon(), dragged));
    // The item's own vertices have to follow the model once the request is carried out.
    EXPECT_NEAR(item->GetVertices()[2].x(), item->MapFromUserSpace(QPointF(160, -190)).x(), 1e-6);
    // Undo and redo: the document goes back and forth, the item follows.
    Stack()->Undo();
    EXPECT_TRUE(same(model->GetPolygon(), QPolygonF(QVector<QPointF>{{100, -100}, {200, -100}, {150, -180}})));
    // Undo brings back the rectangle as the file had it, 5 PDF units around the vertices, and not
    // one recomputed from the item's margin.
    EXPECT_EQ(model->GetBoundingRect(), QRectF(QPointF(95, -185), QPointF(205, -95)));
    EXPECT_EQ(item->GetVertices()[2], apex);
    Stack()->Redo();
    EXPECT_TRUE(same(model->GetPolygon(), dragged));
    EXPECT_NEAR(model->GetBoundingRect().left(), grown.left(), 1e-6);
    EXPECT_NEAR(model->GetBoundingRect().top(), grown.top(), 1e-6);

    // A vertex dragged past the page's right edge stops on it.
    const QPointF right = item->GetVertices()[1];
    SceneDrag(item, right, right + QPointF(5000, 0));
    ASSERT_EQ(Stack()->Count(), 2);
    // The vertex started at x = 200 and was pulled 5000 item units to the right; the page is 400
    // wide, so it ends at 400.
    EXPECT_NEAR(model->GetPolygon()[1].x(), 400, 1e-6);
    // The whole polygon dragged far up stops when its preview's top, 5
    // above the topmost vertex (190), reaches the page's top (400).
    const QPointF edge = (item->GetVertices()[0] + item->GetVertices()[1]) / 2.0;
    // The grab point is halfway between two vertices on the bottom edge. The polygon has no fill,
    // so a whole drag must start on the border, and area 0 confirms that no vertex handle is hit.
    ASSERT_EQ(item->AreaUnderCursor(edge.x(), edge.y()), 0);
    SceneDrag(item, edge, edge + QPointF(0, -5000));
    ASSERT_EQ(Stack()->Count(), 3);
    // The room left above the preview. At a scale of 1 the margin g is 5 and the move 205: the
    // apex goes from 190 to 395 and the preview's top lands on 400.
    const double up = 400 - (190 + g);
    EXPECT_NEAR(model->GetPolygon()[2].y(), -(190 + up), 1e-6);
    // Takes back the whole move and then the vertex drag, leaving the first drag in place. Both
    // are redone afterwards so that the saved file holds all three.
    Stack()->Undo();
    Stack()->Undo();
    EXPECT_TRUE(same(model->GetPolygon(), dragged));
    Stack()->Redo();
    Stack()->Redo();
    // The file after the last redo (saving ends the history).
    const SavedAnnots saved = m_cv.Save(m_dir);
    // The file has y pointing up again, and the ring is closed: the first vertex is repeated,
    // giving eight numbers for three vertices.
    ExpectNumbers(Numbers(saved.annots.at(0), "/Vertices"),
                  {100, 100 + up, 400, 100 + up, 160, 190 + up, 100, 100 + up}, "/Vertices");
    const QRectF rect = RectOf(saved.annots.at(0));
    // RectOf keeps PDF's upward y: bottom() is the upper edge.
    EXPECT_NEAR(rect.bottom(), 400, 0.01);
    EXPECT_NEAR(rect.top(), 100 + up - g, 0.01);
    EXPECT_NEAR(rect.left(), 100 - g, 0.01);
    EXPECT_NEAR(rect.right(), 400 + g, 0.01);
    // Geometry edits must leave colour and border width as they were.
    EXPECT_EQ(saved.annots.at(0).value("/C"), m_before.annots.at(0).value("/C"));
    EXPECT_EQ(BorderStyle(saved, saved.annots.at(0)).value("/W"), BorderStyle(m_before, m_before.annots.at(0)).value("/W"));
}

TEST_F(PolygonItemsTest, CloudMovesWithItsPreviewAndKeepsItsIntent)
{
    PolygonAnnotationViewItem* cloud = Item(2);
    ASSERT_TRUE(cloud);
    Edit(cloud);
    const double k = Scale(cloud);
    const QPointF inside = cloud->MapFromUserSpace(QPointF(100, -300));
    // The cloud is grabbed by a point within it, away from its vertex handles, so the drag moves
    // all of it.
    ASSERT_EQ(cloud->AreaUnderCursor(inside.x(), inside.y()), 0);
    // Scaled so that the move is 20 by 10 in PDF units. Item y points down, so the y values in the
    // file fall by 10.
    SceneDrag(cloud, inside, inside + QPointF(20 * k, 10 * k));
    ASSERT_EQ(Stack()->Count(), 1);
    // The preview stays visible and on the moved vertices.
    EXPECT_TRUE(cloud->GetPrediction()->isVisible());
    // Would fail if the item's vertices moved and the always visible outline stayed behind.
    EXPECT_EQ(cloud->GetPrediction()->mapRectToItem(cloud, cloud->GetPrediction()->GetBoundingRect()),
              cloud->GetShapeRect());
    const SavedAnnots saved = m_cv.Save(m_dir);
    const QVector<double> before = Numbers(m_before.annots.at(2), "/Vertices");
    const QVector<double> after = Numbers(saved.annots.at(2), "/Vertices");
    // The ring written back closed: its first vertex once more at the end.
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after[before.size()], after[0]);
    // Goes over the old length only, in pairs of x and y, which leaves out the added closing
    // vertex.
    for (int i = 0; i < before.size(); i += 2) {
        EXPECT_NEAR(after[i], before[i] + 20, 0.01) << i;
        EXPECT_NEAR(after[i + 1], before[i + 1] - 10, 0.01) << i;
    }
    EXPECT_EQ(saved.annots.at(2).value("/IT"), m_before.annots.at(2).value("/IT"));
}

TEST_F(PolygonItemsTest, DialogPreviewsCancelsAndKeepsWhatWasNotChanged)
{
    PolygonAnnotationViewItem* item = Item(1);
    ASSERT_TRUE(item);
    const QPen before = item->GetLinePen();
    // The file's width is 2.5, but the item shows a whole 2. A dialog that wrote back each value
    // it shows would change the width without the user touching it.
    ASSERT_EQ(item->GetPenThickness(), 2);
    // This test answers the dialogs itself through AnswerDialog, so the view's own answering is
    // held off until the last one has closed.
    m_cv.PauseAnswering(true);
    // Cancel after a new thickness and style: shown live, then gone.
    bool seen = false;
    // Stays at -1 if the dialog's work is cut short, so the comparison with 6 below cannot pass by
    // accident.
    int shownThickness = -1;
    AnswerDialog(
        [&](ClosedShapeOptionsDialog& dialog) {
            // The widgets are found by object name; the spelling has to match the dialog's
            // exactly, or findChild returns null and the assertion ends the work.
            auto* spin = dialog.findChild<QSpinBox*>(QStringLiteral("m_lineThicknesSpinBox"));
            auto* style = dialog.findChild<QComboBox*>(QStringLiteral("m_lineStyleComboBox"));
            ASSERT_TRUE(spin && style);
            spin->setValue(6);
            style->setCurrentIndex(0);
            // Read with the dialog still open: the item already shows the new thickness although
            // nothing has been requested yet.
            shownThickness = item->GetPenThickness();
        },
        false, &seen);
    item->ShowPropertiesDialog();
    ASSERT_TRUE(seen);
    EXPECT_EQ(shownThickness, 6);
    EXPECT_EQ(item->GetPenThickness(), 2);
    // Compares the whole pen, so the changed line style has to be gone too and not just the
    // thickness.
    EXPECT_EQ(item->GetLinePen(), before);
    EXPECT_EQ(Stack()->Count(), 0);

    // OK without a change: one command that writes nothing.
    seen = false;
    AnswerDialog([](ClosedShapeOptionsDialog&) {}, true, &seen);
    item->ShowPropertiesDialog();
    ASSERT_TRUE(seen);
    // OK always makes a command here, even with nothing changed; what matters is that the
    // annotation's saved dictionary stays identical, as compared below.
    EXPECT_EQ(Stack()->Count(), 1);
    SavedAnnots saved = m_cv.Save(m_dir);
    EXPECT_EQ(saved.annots.at(1), m_before.annots.at(1))
        << QJsonDocument(saved.annots.at(1)).toJson(QJsonDocument::Compact).toStdString();

    // A new title only: the width of 2.5 and the opacity of 0.333 stay.
    seen = false;
    AnswerDialog(
        [](ClosedShapeOptionsDialog& dialog) {
            auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("m_titleLineEdit"));
            ASSERT_TRUE(title);
            title->clear();
            // Typed key by key as a user would. QLineEdit emits textEdited for typing, but not for
            // text set by code.
            QTest::keyClicks(title, QStringLiteral("Reviewer"));
        },
        true, &seen);
    item->ShowPropertiesDialog();
    m_cv.PauseAnswering(false);
    ASSERT_TRUE(seen);
    ASSERT_EQ(Stack()->Count(), 2);
    std::shared_ptr<PolygonAnnotation> model = Model(item);
    EXPECT_EQ(model->GetTitle(), "Reviewer");
    Stack()->Undo();
    EXPECT_EQ(model->GetTitle(), "Author");
    Stack()->Redo();
    saved = m_cv.Save(m_dir);
    const QJsonObject annot = saved.annots.at(1);
    // qpdf's JSON may mark text strings with a "u:" prefix, which is dropped before comparing.
    EXPECT_EQ(annot.value("/T").toString().remove("u:"), "Reviewer");
    // The exact 2.5 survives an accepted dialog that could only show a whole number.
    EXPECT_NEAR(BorderStyle(saved, annot).value("/W").toDouble(), 2.5, 1e-6);
    EXPECT_NEAR(annot.value("/CA").toDouble(), 0.333, 1e-6);
    // Entries the user did not touch must equal the first save, /PrivKey among them, which is no
    // standard annotation entry.
    for (const char* key : {"/IC", "/C", "/Vertices", "/Rect", "/Subj", "/PrivKey"})
        EXPECT_EQ(annot.value(key), m_before.annots.at(1).value(key)) << key;
    ExpectNumbers(Numbers(BorderStyle(saved, annot), "/D"), {3, 2}, "/D");
}

// ---- Circle and square handles ----------------------------------------------

class ClosedShapeHandlesTest : public DocumentTest {};

// Each of the eight handles of a circle (with /RD) and a square (without)
// moves its own edges outward by 10 and no other; /RD stays; undo goes back.
TEST_F(ClosedShapeHandlesTest, EveryHandleResizesItsEdgesAndKeepsTheInsets)
{
    const QString shapes = ClosedShapesPdf();
    if (shapes.isEmpty())
        GTEST_SKIP() << "Ghostscript missing";
    QTemporaryDir dir;
    ControllerView cv;
    ASSERT_TRUE(cv.Open(shapes, dir) && cv.WaitLoaded());
    const SavedAnnots before = cv.Save(dir);
    KWB::UndoStack* stack = cv.View()->GetUndoStack();
    // A corner's number is the sum of its two edges: 6 is right 2 plus top 4, so its outward move
    // is 10 to the right and 10 up, which is minus in y.
    const struct {
        int bits;     // right 2, left 1, top 4, bottom 8
        QPointF out;  // outward, model space (y down)
    } handles[] = {{2, {10, 0}},  {1, {-10, 0}},  {4, {0, -10}},   {8, {0, 10}},
                   {6, {10, -10}}, {5, {-10, -10}}, {10, {10, 10}}, {9, {-10, 10}}};
    // Annotation 0 is the circle with /RD, annotation 3 the square without it.
    for (const int index : {0, 3}) {
        KWB::SquareAndCircleAnnotationViewItem* item = nullptr;
        for (AnnotationViewItem* it : cv.Controller()->GetAnnotationItemList())
            if (it->GetAnnotation()->GetAnnotationInfo().index == index)
                item = qobject_cast<KWB::SquareAndCircleAnnotationViewItem*>(it);
        ASSERT_TRUE(item) << index;
        auto model = std::dynamic_pointer_cast<KWB::SquareAndCircleAnnotation>(item->GetAnnotation());
        item->SetSelected(true);
        item->SetEditable(true);
        const QRectF first = model->GetBoundingRect();
        for (const auto& handle : handles) {
            // Read again for every handle, since each drag builds on the rectangle left by the one
            // before.
            const QRectF rect = model->GetBoundingRect(), inner = model->GetInnerRect();
            const QRectF b = item->GetBorderRect();
            // An edge handle lies at the middle of its edge, a corner handle where two edges meet:
            // 4 gives the centre's x and the top, 6 the right and the top.
            const QPointF at((handle.bits & 2) ? b.right() : (handle.bits & 1) ? b.left() : b.center().x(),
                             (handle.bits & 4) ? b.top() : (handle.bits & 8) ? b.bottom() : b.center().y());
            ASSERT_EQ(item->AreaUnderCursor(at.x(), at.y()), handle.bits) << index;
            // The target is worked out in user space and mapped back, so the move is 10 PDF units
            // at any zoom.
            SceneDrag(item, at, item->MapFromUserSpace(item->MapToUserSpace(at) + handle.out));
            // Starts as the old rectangle and shifts only the edges named in the handle's bits;
            // the others are thereby expected to stay put.
            QRectF want = rect;
            if (handle.bits & 2)
                want.setRight(rect.right() + 10);
            if (handle.bits & 1)
                want.setLeft(rect.left() - 10);
            if (handle.bits & 4)
                want.setTop(rect.top() - 10);
            if (handle.bits & 8)
                want.setBottom(rect.bottom() + 10);
            const QRectF got = model->GetBoundingRect(), gotInner = model->GetInnerRect();
            for (const auto& pair : {std::make_pair(got.left(), want.left()), std::make_pair(got.top(), want.top()),
                                     std::make_pair(got.right(), want.right()),
                                     std::make_pair(got.bottom(), want.bottom())})
                EXPECT_NEAR(pair.first, pair.second, 1e-6) << index << " handle " << handle.bits;
            // The insets between /Rect and the shape stay.
            EXPECT_NEAR(gotInner.left() - got.left(), inner.left() - rect.left(), 1e-6);
            EXPECT_NEAR(got.bottom() - gotInner.bottom(), rect.bottom() - inner.bottom(), 1e-6);
        }
        // Eight commands: undoing them all gives the first rectangle back.
        for (int i = 0; i < 8; ++i)
            stack->Undo();
        EXPECT_EQ(model->GetBoundingRect(), first) << index;
        // Done again so that the file saved below holds the resized shapes.
        for (int i = 0; i < 8; ++i)
            stack->Redo();
    }
    const SavedAnnots saved = cv.Save(dir);
    // Each edge moved three times: by its own handle and by its two corners.
    ExpectNumbers(Numbers(saved.annots.at(0), "/Rect"), {70, 70, 230, 180}, "/Rect");
    EXPECT_EQ(saved.annots.at(0).value("/RD"), before.annots.at(0).value("/RD"));
    ExpectNumbers(Numbers(saved.annots.at(3), "/Rect"), {220, 20, 380, 180}, "/Rect");
    // Resizing must not introduce insets where the file had none.
    EXPECT_FALSE(saved.annots.at(3).contains("/RD"));
    EXPECT_TRUE(cv.TakeErrors().isEmpty());
}

// ---- Our own painting ----------------------------------------------------------

class ClosedShapePaintingTest : public DocumentTest {
protected:
    // The item and its visible children alone, on white, with a margin of
    // 10 around what it repaints.
    static QImage Paint(AnnotationViewItem& item)
    {
        const QRectF area = item.boundingRect();
        // Rounded up, then 10 added on both sides: a width of 100.4 gives 121 pixels. Paint that
        // strays just outside the item's bounds lands in the margin and shows up in the picture.
        QImage image(int(std::ceil(area.width())) + 20, int(std::ceil(area.height())) + 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(QPointF(10, 10) - area.topLeft());
        // Called directly, without a scene, so paint gets null for option and widget and must not
        // need them.
        item.paint(&painter, nullptr, nullptr);
        // An item's paint does not draw its children; in a scene the view does that. Hidden ones
        // are left out, as a view would.
        for (QGraphicsItem* child : item.childItems()) {
            if (!child->isVisible())
                continue;
            painter.save();
            // Combined with the translation already set, not replacing it; save and restore keep
            // one child's transform from reaching the next.
            painter.setTransform(child->itemTransform(&item), true);
            child->paint(&painter, nullptr, nullptr);
            painter.restore();
        }
        return image;
    }
    // Finds an item by annotation index and leaves the cast to the caller, because the tests here
    // use several item classes.
    static AnnotationViewItem* ItemOf(const ControllerView& cv, qint32 index)
    {
        for (AnnotationViewItem* item : cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == index)
                return item;
        return nullptr;
    }
};

TEST_F(ClosedShapePaintingTest, CloudyPolygonFilledCircleAndSelectedSquare)
{
    const QString polygons = PolygonsPdf(), shapes = ClosedShapesPdf();
    if (polygons.isEmpty() || shapes.isEmpty())
        GTEST_SKIP() << "Ghostscript missing";
    GoldenFont font;
    // Declared before the views so that the directories outlive them.
    QTemporaryDir dir1, dir2;
    ControllerView polygonView, shapeView;
    ASSERT_TRUE(polygonView.Open(polygons, dir1) && polygonView.WaitLoaded());
    ASSERT_TRUE(shapeView.Open(shapes, dir2) && shapeView.WaitLoaded());
    // The filled cloudy rectangle: its edges are long enough for several
    // arcs each (a 300-vertex cloud is a ring of overlapping arcs).
    auto* cloud = qobject_cast<PolygonAnnotationViewItem*>(ItemOf(polygonView, 4));
    auto* circle = qobject_cast<KWB::CircleAnnotationViewItem*>(ItemOf(shapeView, 0));
    auto* square = qobject_cast<KWB::SquareAnnotationViewItem*>(ItemOf(shapeView, 1));
    // Covers missing items as well as items of the wrong class, as either gives a null pointer.
    ASSERT_TRUE(cloud && circle && square);
    ExpectGolden(Paint(*cloud), QStringLiteral("closed-shape-cloudy-polygon"));
    ExpectGolden(Paint(*circle), QStringLiteral("closed-shape-filled-circle"));
    // Selected only now, so that the picture includes what the item draws while selected.
    square->SetSelected(true);
    ExpectGolden(Paint(*square), QStringLiteral("closed-shape-selected-square"));
}

// ---- Renders of the saved pages ---------------------------------------------

QImage Render(const QString& program, const QString& pdf, const QString& base)
{
    bool ran = false;
    // At 72 dpi one pixel is one PDF unit. pdftoppm appends ".png" to the base name itself, while
    // mutool is given the full file name.
    if (program == "pdftoppm")
        ran = RunProgram("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, base});
    else
        ran = RunProgram("mutool", {"draw", "-q", "-r", "72", "-c", "rgb", "-o", base + ".png", pdf, "1"});
    // A program that fails gives a null image, which the size check in the test then catches.
    return ran ? QImage(base + ".png").convertToFormat(QImage::Format_RGB32) : QImage();
}

// One channel clearly below white is enough, so yellow counts through its blue channel, while
// faint smoothing at the edges does not.
bool Inked(QRgb pixel)
{
    return qRed(pixel) < 235 || qGreen(pixel) < 235 || qBlue(pixel) < 235;
}

// Inked pixels inside the rectangle (PDF units on a 400-unit page at 72
// dpi), and on the band from 2 to 6 pixels outside it.
void CountInk(const QImage& image, const QRectF& r, int& inside, int& outside)
{
    inside = outside = 0;
    // Flips the rectangle to image rows, which run downwards. Since bottom() is the upper edge in
    // PDF units, a height range of 20 to 180 becomes rows 220 to 380.
    const QRectF shown(r.left(), 400 - r.bottom(), r.width(), r.height());
    // The first 2 pixels around the rectangle are in neither count, which leaves room for smoothed
    // edges; the search ends 6 pixels out, before unrelated content.
    const QRectF near = shown.adjusted(-2, -2, 2, 2), far = shown.adjusted(-6, -6, 6, 6);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Judged by the pixel's centre, so a pixel cut by the rectangle's edge falls clearly
            // on one side.
            const QPointF centre(x + 0.5, y + 0.5);
            if (!Inked(image.pixel(x, y)))
                continue;
            if (shown.contains(centre))
                ++inside;
            else if (far.contains(centre) && !near.contains(centre))
                ++outside;
        }
}

class ClosedShapeRendersTest : public DocumentTest {};

TEST_F(ClosedShapeRendersTest, BordersStayInsideTheirRectsAndFillsInsideTheBorders)
{
    if (!HasProgram("pdftoppm") || !HasProgram("mutool"))
        GTEST_SKIP() << "pdftoppm or mutool missing";
    const QString polygons = PolygonsPdf(), shapes = ClosedShapesPdf();
    if (polygons.isEmpty() || shapes.isEmpty())
        GTEST_SKIP() << "Ghostscript missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Page {
        QString fixture;
        QVector<int> checked;
        // Fill colours expected at points (PDF units).
        QVector<QPair<QPointF, QColor>> fills;
    };
    // The red point is the circle's centre after the move below: 150, 125 goes 10 to the right
    // and, with y pointing down, 5 lower, to 160, 120.
    const Page pages[] = {
        {shapes, {0, 1, 2, 3}, {{QPointF(150 + 10, 125 - 5), Qt::red}}},
        {polygons, {0, 1, 2, 3, 4}, {{QPointF(300, 300), Qt::green}, {QPointF(300, 100), Qt::yellow}}},
    };
    int n = 0;
    for (const Page& p : pages) {
        QTemporaryDir sub;
        ControllerView cv;
        ASSERT_TRUE(cv.Open(p.fixture, sub));
        ASSERT_TRUE(cv.WaitLoaded());
        std::shared_ptr<KWB::PdfPage> page = cv.Doc()->GetPdfPage(1);
        ASSERT_TRUE(page);
        // Edits first, so that the renders follow the new entries.
        if (p.fixture == shapes) {
            // The offset is in model space, where a positive y moves the shape down the page.
            page->GetAnnotation(0)->MoveAnnotation(QPointF(10, 5));
        } else {
            auto triangle = std::dynamic_pointer_cast<PolygonAnnotation>(page->GetAnnotation(0));
            ASSERT_TRUE(triangle);
            // Rectangle and polygon are set separately, so they have to be kept matching here: the
            // new apex at 190 needs a top of 195, where the fixture's 185 would cut it off.
            triangle->SetBoundingRect(QRectF(QPointF(95, -195), QPointF(205, -95)), false);
            triangle->SetPolygon(QPolygonF(QVector<QPointF>{{100, -100}, {200, -100}, {160, -190}}), false);
        }
        const SavedAnnots saved = cv.Save(sub);
        page.reset();
        const QString pdf = sub.filePath(QStringLiteral("saved1.pdf"));
        for (const QString& program : {QStringLiteral("pdftoppm"), QStringLiteral("mutool")}) {
            // The running number gives each render its own file, so a picture left by an earlier
            // run cannot be taken for a new one.
            const QImage image = Render(program, pdf, dir.filePath(QStringLiteral("render%1").arg(++n)));
            // Also stops here on a null image, whose size is 0 by 0.
            ASSERT_EQ(image.size(), QSize(400, 400)) << program.toStdString();
            for (int index : p.checked) {
                int inside = 0, outside = 0;
                CountInk(image, RectOf(saved.annots.at(index)), inside, outside);
                // Without this, an annotation that is not drawn at all would pass, as it leaves no
                // ink outside either.
                EXPECT_GT(inside, 20) << program.toStdString() << " annotation " << index;
                EXPECT_EQ(outside, 0) << program.toStdString() << " annotation " << index;
            }
            for (const auto& fill : p.fills) {
                // Image rows run downwards: the PDF point 160, 120 is the pixel 160, 280.
                const QColor shown = image.pixelColor(int(fill.first.x()), 400 - int(fill.first.y()));
                const QColor want = fill.second;
                // 200 separates the two cases even for the faint green: at opacity 0.333 on white,
                // an empty channel comes out at about 255 * 0.667 = 170.
                for (int c = 0; c < 3; ++c) {
                    const int s = c == 0 ? shown.red() : c == 1 ? shown.green() : shown.blue();
                    const int w = c == 0 ? want.red() : c == 1 ? want.green() : want.blue();
                    // Full channels stay full, empty ones are clearly lower
                    // (the green polygon is drawn at opacity 0.333).
                    if (w == 255)
                        EXPECT_GT(s, 200) << program.toStdString() << " channel " << c;
                    else
                        EXPECT_LT(s, 200) << program.toStdString() << " channel " << c;
                }
            }
        }
    }
}

// ---- Hostile input ------------------------------------------------------------

class ClosedShapeHostileTest : public DocumentTest {};

// Two inputs in turn: a polygon item that ends up without vertices, which must neither paint nor
// react, and a cloud of 100,000 vertices that must still load, hit and drag.
TEST_F(ClosedShapeHostileTest, DamagedPolygonsDrawNothingAndHugeCloudsStayLinear)
{
    {
        QTemporaryDir dir;
        ControllerView cv;
        ASSERT_TRUE(cv.Open(DamagedClosedShapesPdf(), dir));
        ASSERT_TRUE(cv.WaitLoaded());
        PolygonAnnotationViewItem* odd = nullptr;
        for (AnnotationViewItem* item : cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == 2)
                odd = qobject_cast<PolygonAnnotationViewItem*>(item);
        ASSERT_TRUE(odd);
        // The item exists although it has no vertices, so its shape, painting and dragging all
        // have to cope with an empty list.
        EXPECT_TRUE(odd->GetVertices().isEmpty());
        EXPECT_TRUE(odd->shape().isEmpty());
        // Deselected, so that no selection marks count as changed pixels below.
        odd->SetSelected(false);
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        odd->paint(&painter, nullptr, nullptr);
        odd->GetPrediction()->paint(&painter, nullptr, nullptr);
        // Painting has to be finished before the pixels are read.
        painter.end();
        int changed = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                changed += image.pixel(x, y) != qRgb(255, 255, 255);
        // Not one pixel may differ from white, from the item or from its preview.
        EXPECT_EQ(changed, 0);
        // Dragging an item without vertices asks for nothing.
        odd->SetSelected(true);
        odd->SetEditable(true);
        // There is no vertex to take hold of, so the drag starts at the centre of the border
        // rectangle and must not produce a command.
        SceneDrag(odd, odd->GetBorderRect().center(), odd->GetBorderRect().center() + QPointF(30, 30));
        EXPECT_EQ(cv.View()->GetUndoStack()->Count(), 0);
        EXPECT_TRUE(cv.TakeErrors().isEmpty());
    }
    QTemporaryDir dir;
    ControllerView cv;
    ASSERT_TRUE(cv.Open(ManyVerticesCloudPdf(100000), dir));
    ASSERT_TRUE(cv.WaitLoaded());
    // value(0) gives null for an empty list where indexing would run past its end; the assertion
    // below then reports it.
    auto* cloud = qobject_cast<PolygonAnnotationViewItem*>(cv.Controller()->GetAnnotationItemList().value(0));
    ASSERT_TRUE(cloud);
    ASSERT_EQ(cloud->GetVertices().size(), 100000);
    // Edges this short carry one arc each.
    EXPECT_EQ(cloud->CloudArcCount(), 100000);
    EXPECT_TRUE(cloud->shape().contains(cloud->GetShapeRect().center()));
    cloud->SetSelected(true);
    cloud->SetEditable(true);
    // Lets work queued by the selection run before the vertex position is read.
    QApplication::processEvents();
    // Copied by value, because the drag changes the item's vertices.
    const QPointF v = cloud->GetVertices()[0];
    SceneDrag(cloud, v, v + QPointF(-4, 0));
    ASSERT_EQ(cv.View()->GetUndoStack()->Count(), 1);
    // Moving one vertex must neither drop nor add any, and the cloud is rebuilt with the same
    // number of arcs.
    EXPECT_EQ(cloud->GetVertices().size(), 100000);
    EXPECT_EQ(cloud->CloudArcCount(), 100000);
    EXPECT_TRUE(cv.TakeErrors().isEmpty());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
