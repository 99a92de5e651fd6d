// The circle and square models over their fixtures, judged in the saved
// file (qpdf --check, qpdf --json): widths, dash patterns, interior colours,
// inner rectangles from /RD (none without it), moves, and damaged entries.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/OpenShapeFixtures.h"

#include "KWB/Annotations/Model/CircleAnnotation.h"
#include "KWB/Annotations/Model/PolygonAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationViewItem.h"
#include "KWB/Annotations/Model/SquareAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotationViewItem.h"
#include "KWB/UndoStack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QJsonArray>
#include <QTimer>
#include <QJsonDocument>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::SquareAndCircleAnnotation;

// A missing key or a value that isn't an array gives an empty vector, and an element that isn't a
// number becomes 0.
QVector<double> Numbers(const QJsonObject& annot, const char* key)
{
    QVector<double> out;
    for (const QJsonValue& v : annot.value(QLatin1String(key)).toArray())
        out.append(v.toDouble());
    return out;
}

// The size assertion leaves only this helper, which keeps the loop inside both vectors while the
// calling test carries on. An absent entry therefore shows up as size 0 against the expected
// count. Values may differ by 0.01, which allows for rounding when numbers are written to the
// file.
void ExpectNumbers(const QVector<double>& actual, const QVector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.01) << what << " [" << i << "]";
}

// Each test opens a fixture, changes annotations through the model or the view items, saves, and
// compares the qpdf JSON of the saved file. An index means the same annotation throughout:
// Shape(1), item(1) and saved.annots.at(1) all refer to the second entry of the first page.
class ClosedShapeModelsTest : public DocumentTest {
protected:
    // Loading has to finish before the page is fetched, because the tests ask for its annotations
    // straight away. Pages count from 1 here, annotations from 0. An empty fixture path gives
    // false, which the tests turn into a skip.
    bool Open(const QString& fixture)
    {
        if (fixture.isEmpty() || !m_dir.isValid() || !m_cv.Open(fixture, m_dir) || !m_cv.WaitLoaded())
            return false;
        m_page = m_cv.Doc()->GetPdfPage(1);
        return bool(m_page);
    }
    void TearDown() override { m_page.reset(); }
    // Gives null when the annotation is neither a circle nor a square, so callers assert on the
    // pointer before using it.
    std::shared_ptr<SquareAndCircleAnnotation> Shape(int index)
    {
        return std::dynamic_pointer_cast<SquareAndCircleAnnotation>(m_page->GetAnnotation(quint32(index)));
    }
    // Members are destroyed in reverse order, so the view closes its document before the temporary
    // directory holding the opened copy is removed.
    QTemporaryDir m_dir;
    ControllerView m_cv;
    std::shared_ptr<KWB::PdfPage> m_page;
};

TEST_F(ClosedShapeModelsTest, ReadsAndWritesInModelSpace)
{
    if (!Open(ClosedShapesPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    // This save comes before any edit, so later comparisons are between two files written by the
    // same code and not between the fixture and a saved file.
    const SavedAnnots before = m_cv.Save(m_dir);
    auto circle = Shape(0), square = Shape(1), plain = Shape(2), bare = Shape(3);
    ASSERT_TRUE(circle && square && plain && bare);
    EXPECT_EQ(circle->GetAnnotationType(), KWB::ANNOT_CIRCLE);
    EXPECT_EQ(square->GetAnnotationType(), KWB::ANNOT_SQUARE);
    // Model space turns the PDF's y axis over. The square's /Rect {0, 0, 100, 100} spans y from
    // -100 to 0 there, and /RD {1, 2, 3, 4} takes off left, top, right and bottom: x runs from 1
    // to 97 and y from -98 to -4, which is the rectangle {1, -98, 96, 94}.
    const struct {
        std::shared_ptr<SquareAndCircleAnnotation> shape;
        QRectF inner;
        KWB::DashPattern dash;
        double width;
        QColor fill;
    } rows[] = {
        {circle, {102, -148, 96, 46}, {{1, 0}, 0}, 2, Qt::red},
        {square, {1, -98, 96, 94}, {{3, 2}, 0}, 2.5, Qt::transparent},
        // No /RD: no inset.
        {plain, {250, -300, 100, 50}, {{1, 0}, 0}, 1, Qt::transparent},
        {bare, {250, -150, 100, 100}, {{}, 0}, 1, Qt::transparent},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.shape->GetInnerRect(), row.inner) << row.shape->GetAnnotationIndex();
        EXPECT_EQ(row.shape->GetLineDashPattern(), row.dash) << row.shape->GetAnnotationIndex();
        EXPECT_EQ(row.shape->GetLineWidth(), row.width) << row.shape->GetAnnotationIndex();
        EXPECT_EQ(row.shape->GetInnerColor(), row.fill) << row.shape->GetAnnotationIndex();
    }

    // The square's own inner rectangle written back is no change; a forced
    // call only announces.
    int announced = 0;
    QObject::connect(square.get(), &SquareAndCircleAnnotation::InnerRectChanged, [&] { ++announced; });
    square->SetInnerRect(QRectF(1, -98, 96, 94), false);
    EXPECT_EQ(announced, 0);
    square->SetInnerRect(QRectF(1, -98, 96, 94), true);
    EXPECT_EQ(announced, 1);
    // The circle's outer rectangle spans x 100 to 200 and y -150 to -100. The new inner one spans
    // 105 to 195 and -145 to -105, so each side is inset by 5, the /RD expected after saving.
    circle->SetInnerRect(QRectF(105, -145, 90, 40), false);
    circle->SetInnerColor(QColor(Qt::transparent), false);
    QColor halfBlue(Qt::blue);
    halfBlue.setAlphaF(0.5);
    plain->SetInnerColor(halfBlue, false);
    // The fill reads back as opaque blue: the alpha of 0.5 isn't kept in the interior colour, and
    // /IC holds just the three colour components.
    EXPECT_EQ(plain->GetInnerColor(), QColor(Qt::blue));
    square->SetLineDashPattern(KWB::DashPattern{{1, 0}, 0}, false);
    plain->SetLineWidth(3, false);
    // Moves: /Rect by the offset, /RD as it was.
    int moved = 0;
    QObject::connect(bare.get(), &KWB::Annotation::AnnotationCoordinatesChanged, [&] { ++moved; });
    bare->MoveAnnotation(QPointF(0, 0));
    // Even a zero offset announces once, while the last check of this test shows that it leaves
    // the saved annotation as it was.
    EXPECT_EQ(moved, 1);
    square->MoveAnnotation(QPointF(10, -5));

    SavedAnnots saved = m_cv.Save(m_dir);
    ExpectNumbers(Numbers(saved.annots.at(0), "/RD"), {5, 5, 5, 5}, "/RD");
    // A transparent fill is stored by removing /IC, not by writing a colour.
    EXPECT_FALSE(saved.annots.at(0).contains("/IC"));
    // An entry the model has no accessor for here must survive edits to its neighbours.
    EXPECT_EQ(saved.annots.at(0).value("/PrivKey"), before.annots.at(0).value("/PrivKey"));
    // The offset (10, -5) is in model space, so -5 in y raises the PDF coordinates by 5: {0, 0,
    // 100, 100} becomes {10, 5, 110, 105}. /RD holds distances from the edges and must not change
    // with a move.
    ExpectNumbers(Numbers(saved.annots.at(1), "/Rect"), {10, 5, 110, 105}, "/Rect");
    ExpectNumbers(Numbers(saved.annots.at(1), "/RD"), {1, 2, 3, 4}, "/RD");
    const QJsonObject bs = saved.annots.at(1).value("/BS").toObject();
    // Solid is the default border style in PDF, so a missing /S is as good as an explicit one.
    // qpdf writes names with their slash, hence the string "/S".
    EXPECT_TRUE(bs.value("/S").toString() == "/S" || !bs.contains("/S"));
    ExpectNumbers(Numbers(bs, "/D"), {1, 0}, "/D");
    EXPECT_NEAR(bs.value("/W").toDouble(), 2.5, 0.01);
    ExpectNumbers(Numbers(saved.annots.at(2), "/IC"), {0, 0, 1}, "/IC");
    EXPECT_FALSE(saved.annots.at(2).contains("/RD"));
    EXPECT_NEAR(saved.annots.at(2).value("/BS").toObject().value("/W").toDouble(), 3, 0.01);
    // Changing the width must leave the border style alone. If /S is absent in both files, the two
    // undefined values compare equal.
    EXPECT_EQ(saved.annots.at(2).value("/BS").toObject().value("/S"), before.annots.at(2).value("/BS").toObject().value("/S"));
    // Compares the whole dictionary, so an entry added, dropped or rewritten by the zero move
    // would fail here.
    EXPECT_EQ(saved.annots.at(3), before.annots.at(3));
}

TEST_F(ClosedShapeModelsTest, PolygonRingIntentAndBorder)
{
    if (!Open(ClosedShapesPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    const SavedAnnots before = m_cv.Save(m_dir);
    auto cloud = std::dynamic_pointer_cast<KWB::PolygonAnnotation>(m_page->GetAnnotation(4));
    auto dimension = std::dynamic_pointer_cast<KWB::PolygonAnnotation>(m_page->GetAnnotation(5));
    ASSERT_TRUE(cloud && dimension);
    // The repeated closing vertex is left out; a solid border reads {1, 0}.
    EXPECT_EQ(cloud->GetPolygon(), QPolygonF(QVector<QPointF>{{10, -20}, {30, -40}, {50, -60}}));
    EXPECT_EQ(cloud->GetIntention(), KWB::Annotations::PolyIntentCloud);
    EXPECT_EQ(dimension->GetIntention(), KWB::Annotations::PolyIntentDimension);
    EXPECT_EQ(cloud->GetLineDashPattern(), (KWB::DashPattern{{1, 0}, 0}));
    EXPECT_EQ(dimension->GetLineDashPattern(), (KWB::DashPattern{{3, 2}, 0}));
    EXPECT_EQ(cloud->GetInnerColor(), QColor(Qt::blue));
    EXPECT_EQ(dimension->GetInnerColor(), QColor(Qt::transparent));
    EXPECT_EQ(dimension->GetLineWidth(), 2);

    int announced = 0;
    QObject::connect(cloud.get(), &KWB::PolygonAnnotation::PolygonPositionChanged, [&] { ++announced; });
    // The first x differs from the stored one by 1e-13, which counts as the same polygon: the
    // unforced call stays silent and the forced one announces.
    const QPolygonF near(QVector<QPointF>{{10 + 1e-13, -20}, {30, -40}, {50, -60}});
    cloud->SetPolygon(near, false);
    EXPECT_EQ(announced, 0);
    cloud->SetPolygon(near, true);
    EXPECT_EQ(announced, 1);
    cloud->MoveAnnotation(QPointF(0, 0));
    EXPECT_EQ(announced, 2);
    cloud->MoveAnnotation(QPointF(5, -3));
    // Written as three vertices: the ring is closed; one already closed
    // stays as it is.
    dimension->SetPolygon(QPolygonF(QVector<QPointF>{{200, -200}, {260, -200}, {230, -250}, {200, -200}}), false);
    cloud->SetInnerColor(QColor(Qt::transparent), false);
    dimension->SetLineDashPattern(KWB::DashPattern{{1, 0}, 0}, false);
    SavedAnnots saved = m_cv.Save(m_dir);
    // Model point (10, -20) moved by (5, -3) is (15, -23), written as 15, 23. The first vertex is
    // repeated at the end, so three points give eight numbers.
    ExpectNumbers(Numbers(saved.annots.at(4), "/Vertices"), {15, 23, 35, 43, 55, 63, 15, 23}, "/Vertices");
    ExpectNumbers(Numbers(saved.annots.at(4), "/Rect"), {10, 18, 60, 68}, "/Rect");
    EXPECT_FALSE(saved.annots.at(4).contains("/IC"));
    EXPECT_EQ(saved.annots.at(4).value("/IT"), before.annots.at(4).value("/IT"));
    EXPECT_EQ(saved.annots.at(4).value("/PrivKey"), before.annots.at(4).value("/PrivKey"));
    // Four points went in with the last equal to the first, and four come out: no second closing
    // vertex is added.
    ExpectNumbers(Numbers(saved.annots.at(5), "/Vertices"), {200, 200, 260, 200, 230, 250, 200, 200}, "/Vertices");
    const QJsonObject bs = saved.annots.at(5).value("/BS").toObject();
    EXPECT_TRUE(bs.value("/S").toString() == "/S" || !bs.contains("/S"));
    ExpectNumbers(Numbers(bs, "/D"), {1, 0}, "/D");
}

TEST_F(ClosedShapeModelsTest, CommandsOfTheItemsRequestsWriteUndoAndRedo)
{
    if (!Open(ClosedShapesPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    const SavedAnnots before = m_cv.Save(m_dir);
    KWB::UndoStack* stack = m_cv.View()->GetUndoStack();
    // Looks an item up by its annotation's index, not by its place in the list. A null result
    // passes through qobject_cast as null and is caught by the assertion below.
    auto item = [&](int index) -> KWB::AnnotationViewItem* {
        for (KWB::AnnotationViewItem* it : m_cv.Controller()->GetAnnotationItemList())
            if (it->GetAnnotation()->GetAnnotationInfo().index == index)
                return it;
        return nullptr;
    };
    auto* circleItem = qobject_cast<KWB::CircleAnnotationViewItem*>(item(0));
    auto* squareItem = qobject_cast<KWB::SquareAnnotationViewItem*>(item(3));
    auto* polygonItem = qobject_cast<KWB::PolygonAnnotationViewItem*>(item(4));
    ASSERT_TRUE(circleItem && squareItem && polygonItem);
    auto circle = std::dynamic_pointer_cast<KWB::CircleAnnotation>(circleItem->GetAnnotation());
    auto polygon = std::dynamic_pointer_cast<KWB::PolygonAnnotation>(polygonItem->GetAnnotation());
    auto square = std::dynamic_pointer_cast<KWB::SquareAnnotation>(squareItem->GetAnnotation());

    const KWB::InDialogClosedShapeProperties old(circle->GetColor(), circle->GetInnerColor(), circle->GetLineWidth(),
                                                 circle->GetOpacity(), circle->GetLineDashPattern(),
                                                 circle->GetTitle(), circle->GetSubject());
    const KWB::InDialogClosedShapeProperties changed(Qt::red, Qt::blue, 3, 0.5, KWB::DashPattern{{3, 2}, 0},
                                                     "Titled", "Subjected");
    // Emitting the item's signal takes the path of a confirmed dialog without opening one. The
    // command is on the stack and already applied when emit returns, so the count and colour can
    // be checked at once.
    emit circleItem->InDialogPropertiesChanged(circleItem, old, changed);
    ASSERT_EQ(stack->Count(), 1);
    EXPECT_EQ(circle->GetInnerColor(), QColor(Qt::blue));
    stack->Undo();
    // Undo brings back the values held in old, which were read from the annotation before the
    // change: red fill and width 2.
    EXPECT_EQ(circle->GetInnerColor(), QColor(Qt::red));
    EXPECT_EQ(circle->GetLineWidth(), 2);
    stack->Redo();
    EXPECT_EQ(circle->GetLineWidth(), 3);

    // Unchanged values: one command that writes nothing (a 0.333 opacity,
    // no /BS stay).
    const KWB::InDialogClosedShapeProperties same(square->GetColor(), square->GetInnerColor(), square->GetLineWidth(),
                                                  square->GetOpacity(), square->GetLineDashPattern(),
                                                  square->GetTitle(), square->GetSubject());
    emit squareItem->InDialogPropertiesChanged(squareItem, same, same);
    ASSERT_EQ(stack->Count(), 2);

    // Kept as a copy, since the annotation's own polygon changes with the command and undo is
    // compared with this one.
    const QPolygonF oldPolygon = polygon->GetPolygon();
    const QPolygonF newPolygon(QVector<QPointF>{{10, -20}, {40, -40}, {50, -60}, {20, -60}});
    // The request carries a bounding rectangle and a point list for both states, so undo and redo
    // can restore the two together. The points grow from three to four.
    emit polygonItem->PolygonPointsCoordindateChanged(polygonItem, polygon->GetBoundingRect(), oldPolygon,
                                                      QRectF(5, -65, 50, 50), newPolygon);
    ASSERT_EQ(stack->Count(), 3);
    EXPECT_EQ(polygon->GetPolygon().size(), 4);
    stack->Undo();
    EXPECT_EQ(polygon->GetPolygon(), oldPolygon);
    stack->Redo();

    SavedAnnots saved = m_cv.Save(m_dir);
    const QJsonObject c = saved.annots.at(0);
    ExpectNumbers(Numbers(c, "/C"), {1, 0, 0}, "/C");
    ExpectNumbers(Numbers(c, "/IC"), {0, 0, 1}, "/IC");
    EXPECT_NEAR(c.value("/CA").toDouble(), 0.5, 0.01);
    EXPECT_NEAR(c.value("/BS").toObject().value("/W").toDouble(), 3, 0.01);
    ExpectNumbers(Numbers(c.value("/BS").toObject(), "/D"), {3, 2}, "/D");
    // qpdf's JSON marks text strings with a leading "u:", which is taken off before the
    // comparison.
    EXPECT_EQ(c.value("/T").toString().remove("u:"), "Titled");
    EXPECT_EQ(c.value("/RD"), before.annots.at(0).value("/RD"));
    // The opacity of 0.333 would differ here if the unchanged values had been written again.
    EXPECT_EQ(saved.annots.at(3), before.annots.at(3));
    // Four points plus the repeated first one make ten numbers, with each y turned positive. The
    // rectangle (5, -65, 50, 50) spans y -65 to -15 in model space, so /Rect becomes {5, 15, 55,
    // 65}.
    ExpectNumbers(Numbers(saved.annots.at(4), "/Vertices"), {10, 20, 40, 40, 50, 60, 20, 60, 10, 20}, "/Vertices");
    ExpectNumbers(Numbers(saved.annots.at(4), "/Rect"), {5, 15, 55, 65}, "/Rect");
}

TEST_F(ClosedShapeModelsTest, CircleAndSquareItemsMoveResizeAndRunTheirDialog)
{
    if (!Open(ClosedShapesPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    const SavedAnnots before = m_cv.Save(m_dir);
    KWB::UndoStack* stack = m_cv.View()->GetUndoStack();
    KWB::CircleAnnotationViewItem* circle = nullptr;
    KWB::SquareAnnotationViewItem* square = nullptr;
    for (KWB::AnnotationViewItem* it : m_cv.Controller()->GetAnnotationItemList()) {
        const qint32 index = it->GetAnnotation()->GetAnnotationInfo().index;
        if (index == 0)
            circle = qobject_cast<KWB::CircleAnnotationViewItem*>(it);
        if (index == 1)
            square = qobject_cast<KWB::SquareAnnotationViewItem*>(it);
    }
    ASSERT_TRUE(circle && square);
    // A filled shape is hit anywhere inside; an unfilled one on its band.
    EXPECT_TRUE(circle->shape().contains(circle->GetShapeRect().center()));
    EXPECT_FALSE(square->shape().contains(square->GetShapeRect().center()));
    const QPointF squareTop(square->GetShapeRect().center().x(), square->GetShapeRect().top());
    EXPECT_TRUE(square->shape().contains(squareTop));

    circle->SetSelected(true);
    circle->SetEditable(true);
    // Less than the threshold: nothing; a move: the base's command.
    const QPointF c = circle->GetShapeRect().center();
    SceneDrag(circle, c, c + QPointF(0.5, 0));
    EXPECT_EQ(stack->Count(), 0);
    // Distances are added in user space and mapped back to the scene, so the expected numbers
    // don't depend on the zoom of the view.
    const QPointF userCentre = circle->MapToUserSpace(c);
    SceneDrag(circle, c, circle->MapFromUserSpace(userCentre + QPointF(10, -5)));
    ASSERT_EQ(stack->Count(), 1);
    // The bottom-right handle resizes the shape; /RD stays.
    const QPointF corner = circle->GetBorderRect().bottomRight();
    EXPECT_EQ(circle->AreaUnderCursor(corner.x(), corner.y()), 10);
    SceneDrag(circle, corner, circle->MapFromUserSpace(circle->MapToUserSpace(corner) + QPointF(20, 10)));
    ASSERT_EQ(stack->Count(), 2);
    // The inner width was 96, from 100 less 2 on either side. Dragging the corner by 20 in user
    // space widens it by the same amount, as the insets stay.
    EXPECT_NEAR(circle->MapToUserSpace(circle->GetShapeRect()).width(), 96 + 20, 1e-6);

    // The dialog, OK without a change: one command that writes nothing.
    bool seen = false;
    // The controller view's timer rejects visible dialogs every 20 ms. It is paused for this call
    // so that the dialog can be accepted instead.
    m_cv.PauseAnswering(true);
    // The zero timer is queued first and fires once the dialog runs its own event loop. Without it
    // the modal call below would wait for a user. If no dialog is active, seen stays false and the
    // assertion fails.
    QTimer::singleShot(0, [&] {
        if (QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            dialog->accept();
        }
    });
    square->ShowPropertiesDialog();
    m_cv.PauseAnswering(false);
    ASSERT_TRUE(seen);
    EXPECT_EQ(stack->Count(), 3);

    square->SetSelected(true);
    QApplication::processEvents();
    // The picture is for looking at; the result of saving it isn't checked.
    m_cv.View()->grab().save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations/closed-shapes-view.png"));
    SavedAnnots saved = m_cv.Save(m_dir);
    // /Rect starts as {100, 100, 200, 150}. The move by (10, -5) gives {110, 105, 210, 155}, and
    // dragging the bottom-right corner by (20, 10) moves the right edge to 230 and the lower edge
    // down to 95.
    ExpectNumbers(Numbers(saved.annots.at(0), "/Rect"), {110, 95, 230, 155}, "/Rect");
    ExpectNumbers(Numbers(saved.annots.at(0), "/RD"), {2, 2, 2, 2}, "/RD");
    EXPECT_EQ(saved.annots.at(1), before.annots.at(1));
}

TEST_F(ClosedShapeModelsTest, DamagedEntriesGiveFailureValuesAndCanBeReplaced)
{
    if (!Open(DamagedClosedShapesPdf()))
        GTEST_SKIP() << "qpdf missing";
    auto circle = Shape(0), square = Shape(1);
    ASSERT_TRUE(circle && square);
    EXPECT_EQ(circle->GetInnerColor(), QColor(Qt::transparent));
    // A damaged /RD reads as an empty rectangle, unlike a missing one, which gives the full /Rect.
    EXPECT_EQ(square->GetInnerRect(), QRectF(0, 0, 0, 0));
    auto odd = std::dynamic_pointer_cast<KWB::PolygonAnnotation>(m_page->GetAnnotation(2));
    auto twoComponents = std::dynamic_pointer_cast<KWB::PolygonAnnotation>(m_page->GetAnnotation(3));
    ASSERT_TRUE(odd && twoComponents);
    EXPECT_TRUE(odd->GetPolygon().isEmpty());
    EXPECT_EQ(twoComponents->GetInnerColor(), QColor(Qt::transparent));
    // The getter already returns transparent, yet this call must not be dropped as no change: the
    // damaged /IC has to be gone from the saved file.
    circle->SetInnerColor(QColor(Qt::transparent), false); // unreadable: written
    // The new rectangle spans x 20 to 100 and y -150 to -110. It lies 10 inside the annotation's
    // outer rectangle on each side, so a readable /RD replaces the damaged one.
    square->SetInnerRect(QRectF(20, -150, 80, 40), false);
    twoComponents->SetInnerColor(QColor(Qt::red), false);
    odd->SetPolygon(QPolygonF(QVector<QPointF>{{210, -20}, {290, -20}, {250, -50}}), false);
    SavedAnnots saved = m_cv.Save(m_dir);
    ExpectNumbers(Numbers(saved.annots.at(3), "/IC"), {1, 0, 0}, "/IC");
    ExpectNumbers(Numbers(saved.annots.at(2), "/Vertices"), {210, 20, 290, 20, 250, 50, 210, 20}, "/Vertices");
    EXPECT_FALSE(saved.annots.at(0).contains("/IC"));
    ExpectNumbers(Numbers(saved.annots.at(1), "/RD"), {10, 10, 10, 10}, "/RD");
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
