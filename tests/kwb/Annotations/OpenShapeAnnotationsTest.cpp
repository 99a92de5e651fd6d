// Line and polyline annotations over the open-shape fixtures, offscreen:
// the models judged in the saved file (qpdf --check, qpdf --json), the
// line-ending geometry, the page items driven by real and scene mouse
// input, the options dialog answered by timers, every command's first run,
// undo and redo, renders of the saved page by pdftoppm and mutool, and
// damaged or huge entries.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/GoldenImage.h"
#include "kwb/Annotations/OpenShapeFixtures.h"
#include "kwb/Wrappers/DocumentFixtures.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationPrediction.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/OpenShapeOptionsDialog.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationPrediction.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationViewItem.h"
#include "KWB/UndoStack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AnnotationViewItem;
using KWB::LineAnnotation;
using KWB::LineAnnotationViewItem;
using KWB::PolyLineAnnotation;
using KWB::PolyLineAnnotationViewItem;
namespace A = KWB::Annotations;

// Looks the key up as qpdf writes it, with its leading slash. A missing key or a value that is no
// array gives an empty list, and an element that is no number reads as 0, so callers learn of an
// absent entry by the size.
QVector<double> Numbers(const QJsonObject& annot, const char* key)
{
    QVector<double> out;
    for (const QJsonValue& v : annot.value(QLatin1String(key)).toArray())
        out.append(v.toDouble());
    return out;
}

// The same lookup for arrays of names. The strings keep their slash, so an ending compares as
// "/Square", and an element that is no string becomes an empty one.
QStringList Names(const QJsonObject& annot, const char* key)
{
    QStringList out;
    for (const QJsonValue& v : annot.value(QLatin1String(key)).toArray())
        out.append(v.toString());
    return out;
}

// A border style may sit in the annotation itself or be an object of its own. In the second case
// qpdf's JSON gives a reference string, which is looked up in the whole document's JSON. An
// annotation without /BS yields an empty object, so later lookups in it find nothing instead of
// failing.
QJsonObject BorderStyle(const SavedAnnots& saved, const QJsonObject& annot)
{
    const QJsonValue bs = annot.value(QStringLiteral("/BS"));
    return bs.isString() ? QpdfObject(saved.json, bs.toString()) : bs.toObject();
}

// The size assertion returns from this helper alone: it keeps the loop inside both vectors, while
// the calling test goes on. The tolerance of 0.01 allows for numbers rounded when they are written
// to the file as decimals.
void ExpectNumbers(const QVector<double>& actual, const QVector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.01) << what << " [" << i << "]";
}

// Counts a signal's emissions (the ending enumeration has no meta type, so
// no QSignalSpy).
struct Count {
    // Connected through std::ref, because connect copies its functor; without the wrapper the copy
    // would count and this field would stay 0.
    int n = 0;
    void operator()() { ++n; }
};

// Runs a controller and its view over the open-shape fixture. SetUp saves the file once before
// anything is edited, and ExpectKept later compares against that copy. One index serves
// throughout: Item, Line and Poly look up the annotation with that index, and
// saved.annots.at(index) is the same annotation in the file.
class OpenShapesTest : public DocumentTest {
protected:
    // A missing tool skips the test, while a file that opens but does not load fails it.
    // GoogleTest still runs TearDown after either outcome.
    void SetUp() override
    {
        m_fixture = OpenShapesPdf();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        ASSERT_TRUE(m_dir.isValid());
        if (!m_cv.Open(m_fixture, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv.WaitLoaded());
        // This save must come before any edit. Taken through the same writer as the later saves,
        // it lets ExpectKept compare like with like.
        m_before = m_cv.Save(m_dir);
        // The tests address annotations 0 to 7 by number, so the count is settled here before an
        // at(index) can run past the end.
        ASSERT_EQ(m_before.annots.size(), 8);
    }
    void TearDown() override
    {
        // Errors collected during the test fail it here even when its own checks passed, with the
        // messages joined by a bar in the output.
        const QStringList errors = m_cv.TakeErrors();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    }
    KWB::UndoStack* Stack() const { return m_cv.View()->GetUndoStack(); }
    // A linear search by the index stored in the annotation's info, not by position in the item
    // list, since an annotation may have no item and the two would then drift apart. Returns null
    // when nothing matches.
    AnnotationViewItem* Item(qint32 index) const
    {
        for (AnnotationViewItem* item : m_cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == index)
                return item;
        return nullptr;
    }
    // Null for a missing item as well as for one of another kind, because qobject_cast passes null
    // through. Callers assert the result before using it.
    LineAnnotationViewItem* LineItem(qint32 index) const { return qobject_cast<LineAnnotationViewItem*>(Item(index)); }
    PolyLineAnnotationViewItem* PolyItem(qint32 index) const
    {
        return qobject_cast<PolyLineAnnotationViewItem*>(Item(index));
    }
    // Goes through the page item, so an annotation without an item has no model here either. The
    // result is empty for a missing item or another annotation type.
    std::shared_ptr<LineAnnotation> Line(qint32 index) const
    {
        AnnotationViewItem* item = Item(index);
        return item ? std::dynamic_pointer_cast<LineAnnotation>(item->GetAnnotation()) : nullptr;
    }
    std::shared_ptr<PolyLineAnnotation> Poly(qint32 index) const
    {
        AnnotationViewItem* item = Item(index);
        return item ? std::dynamic_pointer_cast<PolyLineAnnotation>(item->GetAnnotation()) : nullptr;
    }
    // Puts an item into the state in which the drag tests press on its points: selected first,
    // then editable.
    void Edit(AnnotationViewItem* item)
    {
        item->SetSelected(true);
        item->SetEditable(true);
    }
    // Keys the test did not touch are as the input held them.
    void ExpectKept(const SavedAnnots& saved, int index, const QStringList& keys)
    {
        // A key absent from both files compares equal, as both lookups give an undefined value. A
        // key that was added or removed therefore counts as a change, just like an altered value.
        for (const QString& key : keys)
            EXPECT_EQ(saved.annots.at(index).value(key), m_before.annots.at(index).value(key))
                << index << " " << key.toStdString() << ": "
                << QJsonDocument(QJsonArray{saved.annots.at(index).value(key), m_before.annots.at(index).value(key)})
                       .toJson(QJsonDocument::Compact)
                       .toStdString();
    }

    QString m_fixture;
    // Declared before m_cv, so it is destroyed after it and the files outlive the view that opened
    // them.
    QTemporaryDir m_dir;
    ControllerView m_cv;
    // The annotations as saved before the test's edits; read by ExpectKept and not changed after
    // SetUp.
    SavedAnnots m_before;
};

// ---- Models ------------------------------------------------------------

TEST_F(OpenShapesTest, LineModelReadsTheFileInModelSpace)
{
    auto line = Line(0);
    ASSERT_TRUE(line);
    const QVector<QPointF> points = line->GetLineCoordinates();
    ASSERT_EQ(points.size(), 2);
    // Model space turns the y axis over: the file's (100 200) reads as (100, -200). Points passed
    // to setters below follow the same rule, and the checks on the saved file use positive y
    // again.
    EXPECT_EQ(points[0], QPointF(100, -200));
    EXPECT_EQ(points[1], QPointF(160, -120));
    EXPECT_EQ(line->GetLeaderLineLength(), 10);
    EXPECT_EQ(line->GetLeaderLineExtensionLength(), 3);
    EXPECT_EQ(line->GetLeaderLineOffsetLength(), 2);
    EXPECT_TRUE(line->GetDisplayCaption());
    EXPECT_EQ(line->GetCaptionPositioning(), LineAnnotation::Top);
    // The flag picks the component of /CO: true reads the first number, false the second.
    EXPECT_EQ(line->GetCaptionOffset(true), 4);
    EXPECT_EQ(line->GetCaptionOffset(false), 7);
    EXPECT_EQ(line->GetLineWidth(), 2);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside the pattern would split the macro's arguments.
    EXPECT_EQ(line->GetLineDashPattern(), (KWB::DashPattern{{3, 2}, 0}));
    EXPECT_EQ(line->GetEndingFillColor(), QColor(Qt::red));
    A::LINE_ENDING_STYLE a, b;
    line->GetLineEnding(a, b);
    EXPECT_EQ(a, A::Square);
    EXPECT_EQ(b, A::Circle);

    // Solid and beveled read {1, 0}; no /BS reads empty, width 1; no /IC is
    // transparent; no /LL, /LLE, /CO read 0.
    const struct {
        int index;
        KWB::DashPattern dash;
        double width;
    } borders[] = {{1, {{1, 0}, 0}, 1.5}, {2, {{1, 0}, 0}, 1}, {3, {{}, 0}, 1}};
    for (const auto& row : borders) {
        auto l = Line(row.index);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->GetLineDashPattern(), row.dash) << row.index;
        EXPECT_EQ(l->GetLineWidth(), row.width) << row.index;
        EXPECT_EQ(l->GetEndingFillColor(), QColor(Qt::transparent)) << row.index;
    }
    EXPECT_EQ(Line(3)->GetLeaderLineLength(), 0);
    EXPECT_EQ(Line(3)->GetCaptionOffset(true), 0);
    EXPECT_FALSE(Line(3)->GetDisplayCaption());
    Line(4)->GetLineEnding(a, b);
    EXPECT_EQ(a, A::Slash);
    EXPECT_EQ(b, A::None);

    auto poly = Poly(6);
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->GetPolyLine(), (QVector<QPointF>{{310, -110}, {350, -190}, {380, -110}}));
    EXPECT_EQ(Poly(7)->GetPolyLine().size(), 200);
    EXPECT_EQ(Poly(5)->GetEndingFillColor(), QColor(Qt::green));
}

// Makes a series of edits, watches the signals after each, and saves once at the end, so a single
// file is judged for all of them. The last argument of each setter is the force flag: with it a
// call announces even when the value is unchanged.
TEST_F(OpenShapesTest, LineSettersWriteOnlyWhatDiffersAndAnnounceTheCallersValue)
{
    auto line = Line(3);
    ASSERT_TRUE(line);
    QVector<QPair<QPointF, QPointF>> announced;
    QObject::connect(line.get(), &LineAnnotation::LineCoordinatesChanged,
                     [&](QPointF a, QPointF b) { announced.append({a, b}); });
    // Within 1e-12: nothing written, only a forced call announces.
    const QPointF near1(200 + 1e-13, -300 + 1e-13), near2(300 - 1e-13, -300);
    line->SetLineCoordinates(near1, near2, false);
    EXPECT_TRUE(announced.isEmpty());
    line->SetLineCoordinates(near1, near2, true);
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0].first, near1);
    // A real change announces without being forced, bringing the count to 2. This is also the
    // value the saved /L must show, as 10 20 30 40.
    line->SetLineCoordinates(QPointF(10, -20), QPointF(30, -40), false);
    EXPECT_EQ(announced.size(), 2);

    Count endings;
    QObject::connect(line.get(), &LineAnnotation::EndingStyleChanged, std::ref(endings));
    line->SetLineEnding(A::ROpenArrow, A::RClosedArrow, false);
    EXPECT_EQ(endings.n, 0);
    line->SetLineEnding(A::ROpenArrow, A::RClosedArrow, true);
    EXPECT_EQ(endings.n, 1);
    // Replacing one ending of the pair is enough for an announcement, and the saved /LE keeps the
    // untouched start beside the new end.
    line->SetLineEnding(A::ROpenArrow, A::Square, false);
    EXPECT_EQ(endings.n, 2);

    // Leader length 0 on a line without /LL is no change.
    Count leader;
    QObject::connect(line.get(), &LineAnnotation::LeaderLineLengthChanged, std::ref(leader));
    line->SetLeaderLineLength(0, false);
    EXPECT_EQ(leader.n, 0);
    // A negative leader length is a valid value and must keep its sign in the file.
    line->SetLeaderLineLength(-4, false);
    EXPECT_EQ(leader.n, 1);

    // Caption offsets, fill colours, dash patterns on other lines.
    Line(0)->SetCaptionOffset(9, false, false);
    // Transparent stands for no fill: the entry is removed, not written as a colour, which the
    // saved file confirms by having no /IC.
    Line(0)->SetEndingFillColor(QColor(Qt::transparent), false);
    QColor halfBlue(0, 0, 255);
    halfBlue.setAlphaF(0.5);
    // The fill is stored as three colour components, so the half opacity has nowhere to go. The
    // colour reads back as opaque blue, and the file holds 0 0 1.
    Line(1)->SetEndingFillColor(halfBlue, false);
    EXPECT_EQ(Line(1)->GetEndingFillColor(), QColor(Qt::blue));
    Line(1)->SetLineDashPattern(KWB::DashPattern{{3, 2}, 0}, false);
    // Beveled reads as solid: setting solid is no change.
    Line(2)->SetLineDashPattern(KWB::DashPattern{{1, 0}, 0}, false);
    Line(4)->SetLineDashPattern(KWB::DashPattern{{1, 0}, 0}, false);
    Count dash;
    QObject::connect(Line(3).get(), &LineAnnotation::LineDashPatternChanged, std::ref(dash));
    // A pattern with a phase is written as its array.
    Line(3)->SetLineDashPattern(KWB::DashPattern{{4, 1}, 2.0}, false);
    EXPECT_EQ(dash.n, 1);
    // The phase of 2 passed in is gone on reading back, since only the array was stored.
    EXPECT_EQ(Line(3)->GetLineDashPattern(), (KWB::DashPattern{{4, 1}, 0}));

    SavedAnnots saved = m_cv.Save(m_dir);
    ExpectNumbers(Numbers(saved.annots.at(3), "/L"), {10, 20, 30, 40}, "/L");
    EXPECT_EQ(Names(saved.annots.at(3), "/LE"), (QStringList{"/ROpenArrow", "/Square"}));
    EXPECT_NEAR(saved.annots.at(3).value("/LL").toDouble(), -4, 0.01);
    ExpectNumbers(Numbers(saved.annots.at(0), "/CO"), {4, 9}, "/CO");
    EXPECT_FALSE(saved.annots.at(0).contains("/IC"));
    ExpectNumbers(Numbers(saved.annots.at(1), "/IC"), {0, 0, 1}, "/IC");
    const QJsonObject bs1 = BorderStyle(saved, saved.annots.at(1));
    EXPECT_EQ(bs1.value("/S").toString(), "/D");
    ExpectNumbers(Numbers(bs1, "/D"), {3, 2}, "/D");
    EXPECT_EQ(BorderStyle(saved, saved.annots.at(2)).value("/S").toString(), "/B");
    const QJsonObject bs4 = BorderStyle(saved, saved.annots.at(4));
    // Solid is the default style: written as /S or left out.
    EXPECT_TRUE(bs4.value("/S").toString() == "/S" || !bs4.contains("/S"))
        << QJsonDocument(bs4).toJson(QJsonDocument::Compact).toStdString();
    ExpectNumbers(Numbers(bs4, "/D"), {1, 0}, "/D");
    ExpectNumbers(Numbers(BorderStyle(saved, saved.annots.at(3)), "/D"), {4, 1}, "/D");
    // What the models do not touch stays.
    ExpectKept(saved, 0, {"/PrivKey", "/LLO", "/Cap", "/CP", "/L", "/LE", "/T", "/Subj", "/CA"});
    ExpectKept(saved, 6, {"/PrivKey", "/Vertices"});
}

// Connects to both signals before moving, because the rectangle and the points are announced
// separately and a listener to either one must hear of the move.
TEST_F(OpenShapesTest, MovingShiftsRectAndPointsOrOnlyAnnounces)
{
    auto line = Line(1);
    auto poly = Poly(6);
    ASSERT_TRUE(line && poly);
    QVector<QRectF> rects;
    QVector<QPointF> firsts;
    QObject::connect(line.get(), &KWB::Annotation::AnnotationCoordinatesChanged, [&](QRectF r) { rects.append(r); });
    QObject::connect(line.get(), &LineAnnotation::LineCoordinatesChanged,
                     [&](QPointF a, QPointF) { firsts.append(a); });
    // A move by nothing still announces once on both signals, with the unchanged first point (50,
    // -50).
    line->MoveAnnotation(QPointF(0, 0));
    ASSERT_EQ(rects.size(), 1);
    ASSERT_EQ(firsts.size(), 1);
    EXPECT_EQ(firsts[0], QPointF(50, -50));
    // In model space (5, -3) means 5 to the right and 3 up the page. The file's y values therefore
    // grow: /L starts at 55 53 after 50 50, and /Rect shifts by the same amounts.
    line->MoveAnnotation(QPointF(5, -3));
    EXPECT_EQ(firsts.last(), QPointF(55, -53));
    poly->MoveAnnotation(QPointF(5, -3));
    SavedAnnots saved = m_cv.Save(m_dir);
    ExpectNumbers(Numbers(saved.annots.at(1), "/L"), {55, 53, 155, 53}, "/L");
    ExpectNumbers(Numbers(saved.annots.at(1), "/Rect"), {35, 33, 175, 73}, "/Rect");
    ExpectNumbers(Numbers(saved.annots.at(6), "/Vertices"), {315, 113, 355, 193, 385, 113}, "/Vertices");
    ExpectNumbers(Numbers(saved.annots.at(6), "/Rect"), {305, 103, 395, 203}, "/Rect");
}

// ---- Geometry -------------------------------------------------------------

TEST(OpenShapeGeometry, EndingPointsOfTheTable)
{
    using KWB::Annotation_Utils::CalculateLineEndingPoints;
    // The ending sits at the line's first point. Size is twice the width plus extra: the square
    // gets a side of 2 * 2 + 9 = 13, so its corners lie 6.5 from (100, 200). The arrow arms are 12
    // long at 30 degrees, giving 10.3923 and 6. A circle returns its centre and its radii, 2 *
    // width + 5, and ignores extra. On a line of no length the points fall together but keep their
    // number.
    const struct {
        QLineF line;
        A::LINE_ENDING_STYLE style;
        double width, extra;
        QVector<QPointF> points;
    } rows[] = {
        {{100, 200, 160, 120}, A::Square, 2, 9, {{106.5, 206.5}, {106.5, 193.5}, {93.5, 193.5}, {93.5, 206.5}}},
        {{100, 200, 160, 120}, A::Circle, 2, 9, {{100, 200}, {9, 9}}},
        {{0, 0, 10, 0}, A::OpenArrow, 1, 10, {{10.3923, -6}, {0, 0}, {10.3923, 6}}},
        {{0, 0, 10, 0}, A::ROpenArrow, 1, 10, {{-10.3923, -6}, {0, 0}, {-10.3923, 6}}},
        {{0, 0, 10, 0}, A::Butt, 1, 10, {{0, 6}, {0, -6}}},
        {{0, 0, 10, 0}, A::Slash, 1, 10, {{2.0521, 5.6382}, {-2.0521, -5.6382}}},
        {{10, 0, 0, 0}, A::OpenArrow, 1, 10, {{-0.3923, 6}, {10, 0}, {-0.3923, -6}}},
        {{5, 5, 5, 5}, A::Diamond, 1, 9, {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
        {{5, 5, 5, 5}, A::ClosedArrow, 1, 9, {{5, 5}, {5, 5}, {5, 5}}},
        {{5, 5, 5, 5}, A::Slash, 1, 9, {{5, 5}, {5, 5}}},
        {{5, 5, 5, 5}, A::Circle, 3, 9, {{5, 5}, {11, 11}}},
        {{0, 0, 10, 0}, A::None, 1, 9, {}},
    };
    for (const auto& row : rows) {
        const QVector<QPointF> got = CalculateLineEndingPoints(row.line, row.style, row.width, row.extra);
        // Stops before the loop can index past the shorter list; the style number in the message
        // tells which row failed.
        ASSERT_EQ(got.size(), row.points.size()) << int(row.style);
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x(), row.points[i].x(), 1e-3) << int(row.style) << " " << i;
            EXPECT_NEAR(got[i].y(), row.points[i].y(), 1e-3) << int(row.style) << " " << i;
        }
    }
}

// ---- Page items -------------------------------------------------------------

TEST_F(OpenShapesTest, LineItemShowsEndingsLeaderLinesAndHitBand)
{
    LineAnnotationViewItem* item = LineItem(0);
    ASSERT_TRUE(item);
    // Leader lines: perpendicular to the line and 2E long, centred on the
    // end points; the sign of /LL only swaps their ends.
    for (int index : {0, 1}) {
        LineAnnotationViewItem* it = LineItem(index);
        // Two leader lines, one for each end point, in the order of the line's own ends; the
        // centre checks below rely on that order.
        ASSERT_EQ(it->GetLeaderLines().size(), 2) << index;
        // Lengths and angles are measured after mapping back to user space, so they are in PDF
        // units whatever the scale of the view.
        auto user = [&](const QLineF& l) { return QLineF(it->MapToUserSpace(l.p1()), it->MapToUserSpace(l.p2())); };
        const QLineF line = user(it->GetLine());
        for (const QLineF& shown : it->GetLeaderLines()) {
            const QLineF leader = user(shown);
            EXPECT_NEAR(leader.length(), 6.0, 1e-9);
            const double dot = leader.dx() * line.dx() + leader.dy() * line.dy();
            // The dot product of two perpendicular vectors is 0, which tests the angle without
            // depending on which way the leader line runs.
            EXPECT_NEAR(dot, 0.0, 1e-9);
        }
        EXPECT_NEAR(QLineF(user(it->GetLeaderLines()[0]).center(), line.p1()).length(), 0, 1e-9);
        EXPECT_NEAR(QLineF(user(it->GetLeaderLines()[1]).center(), line.p2()).length(), 0, 1e-9);
    }
    EXPECT_TRUE(LineItem(2)->GetLeaderLines().isEmpty());
    // The Round end counts by its whole circle.
    const QPointF end = item->GetLine().p2();
    // The line is 2 wide, so the circle's radius is 2 * 2 + 5 = 9 by the same rule as in the table
    // of ending points.
    const double r = 2 * 2 + 5;
    EXPECT_TRUE(item->GetLineRect().contains(QRectF(end.x() - r, end.y() - r, 2 * r, 2 * r)));
    // The hit band of a horizontal line: -5 .. +10 along, +-3 across.
    LineAnnotationViewItem* flat = LineItem(3);
    const QRectF band = flat->shape().boundingRect();
    const QLineF l = flat->GetLine();
    EXPECT_NEAR(band.left(), l.x1() - 5, 1e-9);
    EXPECT_NEAR(band.right(), l.x2() + 10, 1e-9);
    EXPECT_NEAR(band.height(), 6, 1e-9);
    // An ending set to None has no points, and the rectangle shrinks.
    const QRectF before = item->GetLineRect();
    // Index 1 is the end of the line, 0 its start. Dropping the circle leaves the rectangle less
    // to enclose, so its area must fall.
    item->SetLineEnding(1, A::None);
    EXPECT_TRUE(item->GetEndEndingPoints().isEmpty());
    EXPECT_LT(item->GetLineRect().width() * item->GetLineRect().height(), before.width() * before.height());
    // There is no ending with index 2; the call must leave the end style alone.
    item->SetLineEnding(2, A::Square);
    EXPECT_EQ(item->GetEndStyle(), A::None);
}

// Follows one drag from mouse to file: the item emits a single request in user space, a command
// goes on the stack, the model changes, and the item takes its shown line from the model again.
// The position is checked at each of these stages.
TEST_F(OpenShapesTest, DraggingAnEndPointRequestsOneCommandJudgedInTheFile)
{
    LineAnnotationViewItem* item = LineItem(3); // (200 300)-(300 300)
    ASSERT_TRUE(item);
    Edit(item);
    int requests = 0;
    QLineF requested;
    // The last argument is the requested line; the one before it in the pair is ignored here. Its
    // coordinates are in model space, so the target (320, -310) appears unchanged in it.
    QObject::connect(item, &LineAnnotationViewItem::LineCoordindatesChanged,
                     [&](LineAnnotationViewItem*, QRectF, QLineF, QRectF, QLineF l) {
                         ++requests;
                         requested = l;
                     });
    const QPointF p2 = item->GetLine().p2();
    // Exactly 1.0 from the press is no drag; beyond it is.
    SceneDrag(item, p2, p2 + QPointF(1.0, 0));
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(Stack()->Count(), 0);
    const QPointF target = item->MapFromUserSpace(QPointF(320, -310));
    SceneDrag(item, p2, target);
    ASSERT_EQ(requests, 1);
    EXPECT_NEAR(requested.x2(), 320, 1e-6);
    EXPECT_NEAR(requested.y2(), -310, 1e-6);
    // The end that was not dragged must stay where it was in the request.
    EXPECT_NEAR(requested.x1(), 200, 1e-6);
    ASSERT_EQ(Stack()->Count(), 1);
    EXPECT_NEAR(item->GetLine().p2().x(), target.x(), 1e-6); // follows the model

    // Undo shows the old line, redo the new one; the saved file holds it.
    Stack()->Undo();
    // Back at the position read before the drag, which shows that the item follows the model on
    // undo too.
    EXPECT_NEAR(item->GetLine().p2().x(), p2.x(), 1e-6);
    Stack()->Redo();
    EXPECT_NEAR(item->GetLine().p2().x(), target.x(), 1e-6);
    SavedAnnots saved = m_cv.Save(m_dir);
    ExpectNumbers(Numbers(saved.annots.at(3), "/L"), {200, 300, 320, 310}, "/L");
    const QRectF rect = RectOf(saved.annots.at(3));
    // The rectangle has to be renewed along with the points, or the lengthened line would stick
    // out of it.
    EXPECT_TRUE(rect.contains(QPointF(320, 310)) && rect.contains(QPointF(200, 300)));
    ExpectKept(saved, 3, {"/LE", "/C"});

    // The first end dragged past the page's edge stops there.
    LineAnnotationViewItem* first = LineItem(4);
    Edit(first);
    QLineF got;
    QObject::connect(first, &LineAnnotationViewItem::LineCoordindatesChanged,
                     [&](LineAnnotationViewItem*, QRectF, QLineF, QRectF, QLineF l) { got = l; });
    // Far beyond the upper left corner. In model space that corner is (0, -400) on this page of
    // height 400, and both coordinates are stopped there independently of how far the mouse went.
    SceneDrag(first, first->GetLine().p1(), first->GetLine().p1() + QPointF(-5000, -5000));
    EXPECT_NEAR(got.x1(), 0, 1e-3);
    EXPECT_NEAR(got.y1(), -400, 1e-3);
}

TEST_F(OpenShapesTest, ShortLineGrabsItsFirstEndAndWholeDragsMove)
{
    LineAnnotationViewItem* item = LineItem(2); // (50 300)-(150 300)
    ASSERT_TRUE(item);
    Edit(item);
    // PointIndex works in item coordinates and tolerates a small miss: 1 beside the first end
    // still gives index 0.
    EXPECT_EQ(item->PointIndex(item->GetLine().p1().x() + 1, item->GetLine().p1().y()), 0u);
    // A line of length 2: both ends are close; the first wins.
    Line(2)->SetLineCoordinates(QPointF(50, -300), QPointF(52, -300), false);
    EXPECT_EQ(item->PointIndex(item->GetLine().p1().x() + 1, item->GetLine().p1().y()), 0u);
    // Back to the full length, so the middle is well away from both ends and the next press grabs
    // the line, not an end point.
    Line(2)->SetLineCoordinates(QPointF(50, -300), QPointF(150, -300), false);

    // The whole line dragged on the viewport: the base's move command.
    m_cv.View()->GetUndoStack();
    // The drag distance is chosen in user space, 30 right and 20 up, and turned into a scene
    // distance by mapping both points and subtracting, so the test does not depend on the view's
    // scale.
    const QPointF centre = item->MapToUserSpace(item->GetLine().center());
    const QPointF middle = item->mapToScene(item->MapFromUserSpace(centre));
    const QPointF step = item->mapToScene(item->MapFromUserSpace(centre + QPointF(30, -20))) - middle;
    m_cv.Drag(middle, middle + step);
    ASSERT_GE(Stack()->Count(), 1);
    SavedAnnots saved = m_cv.Save(m_dir);
    const QVector<double> l = Numbers(saved.annots.at(2), "/L");
    ASSERT_EQ(l.size(), 4);
    // Mouse positions on a viewport are whole pixels, hence the wide tolerance on the place. The
    // length of 100 is checked to 0.01 instead, since both ends must shift by the same amount.
    EXPECT_NEAR(l[0], 80, 1.5);
    EXPECT_NEAR(l[1], 320, 1.5);
    EXPECT_NEAR(l[2] - l[0], 100, 0.01);
    EXPECT_NEAR(RectOf(saved.annots.at(2)).left(), 60, 1.5);
}

// Three drags build on one another: a vertex, a vertex pushed past the page, then the whole shape.
// Each adds one command, and the final file is the sum of them, so their order matters to the
// expected numbers.
TEST_F(OpenShapesTest, PolylineVertexDragAndWholeMove)
{
    PolyLineAnnotationViewItem* item = PolyItem(6);
    ASSERT_TRUE(item);
    Edit(item);
    const QPointF middle = item->GetVertices()[1];
    SceneDrag(item, middle, middle + QPointF(1.0, 0));
    EXPECT_EQ(Stack()->Count(), 0);
    // (350 190) to (340 185) in PDF units.
    const QPointF moved = item->MapFromUserSpace(QPointF(340, -185));
    SceneDrag(item, middle, moved);
    ASSERT_EQ(Stack()->Count(), 1);
    EXPECT_NEAR(item->GetVertices()[1].x(), moved.x(), 1e-6);
    // Undo and redo leave the middle vertex at its new place, which the later drags and the saved
    // vertices assume.
    Stack()->Undo();
    EXPECT_NEAR(item->GetVertices()[1].x(), middle.x(), 1e-6);
    Stack()->Redo();
    // A vertex past the page's edge stops at it.
    SceneDrag(item, item->GetVertices()[2], item->GetVertices()[2] + QPointF(5000, 0));
    ASSERT_EQ(Stack()->Count(), 2);
    // The whole polyline, by scene events away from every vertex.
    const QPointF between = (item->GetVertices()[0] + item->GetVertices()[1]) / 2.0;
    const QPointF user = item->MapToUserSpace(between);
    SceneDrag(item, between, item->MapFromUserSpace(user + QPointF(-7, -4)));
    ASSERT_EQ(Stack()->Count(), 3);
    SavedAnnots saved = m_cv.Save(m_dir);
    const QVector<double> v = Numbers(saved.annots.at(6), "/Vertices");
    ASSERT_EQ(v.size(), 6);
    // The move is 7 left and 4 up. The first vertex goes from 310 110 to 303 114, and the middle
    // one, already dragged to 340 185, to 333 189. The clamped x of the last vertex is checked on
    // its own below.
    ExpectNumbers({v[0], v[1], v[2], v[3], v[5]}, {303, 114, 333, 189, 114}, "/Vertices");
    EXPECT_NEAR(v[4], 393, 1e-3); // the page's right edge, 400, less the move
    ExpectKept(saved, 6, {"/PrivKey", "/LE", "/C"});
    const QJsonObject bs = BorderStyle(saved, saved.annots.at(6));
    // The dashed border has to survive a drag that rewrites the vertices.
    EXPECT_EQ(bs.value("/S").toString(), "/D");
    ExpectNumbers(Numbers(bs, "/D"), {3, 2}, "/D");
    const QRectF rect = RectOf(saved.annots.at(6));
    EXPECT_TRUE(rect.contains(QPointF(333, 189)) && rect.contains(QPointF(393, 114)));
}

// ---- Dialog -----------------------------------------------------------------

// Runs `work` on the options dialog once it is up, then presses OK or
// Cancel.
void AnswerDialog(std::function<void(OpenShapeOptionsDialog&)> work, bool ok, bool* seen)
{
    // Queued before the dialog exists and run by the dialog's own event loop, since the call that
    // opens it blocks until it closes. The lambda copies its arguments, but what `seen` points to
    // and whatever `work` captures by reference must outlive the dialog.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<OpenShapeOptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Not up yet, or another modal widget is in front: queue again and look on the next
            // pass of the event loop.
            AnswerDialog(work, ok, seen);
            return;
        }
        *seen = true;
        // Runs while the dialog is still open, the one time a live preview can be observed. The
        // flag set just before lets the caller tell an answered dialog from one that never
        // appeared.
        work(*dialog);
        ok ? dialog->accept() : dialog->reject();
    });
}

// Uses three outcomes: cancel, which must restore the item and push nothing; OK without a change,
// which pushes a command but must leave the file's values alone; and OK with changes, which must
// write those and keep the rest.
TEST_F(OpenShapesTest, DialogPreviewsCancelsAndCommitsOnlyWhatChanged)
{
    LineAnnotationViewItem* item = LineItem(0);
    ASSERT_TRUE(item);
    m_cv.PauseAnswering(true); // the test answers every dialog
    bool seen = false;
    // Cancel after a live preview of ending, thickness, dash and opacity.
    int shownThickness = -1;
    A::LINE_ENDING_STYLE shownEnd = A::None;
    AnswerDialog(
        [&](OpenShapeOptionsDialog& d) {
            // The combo box rows follow the numbering of the ending enumeration, so an enumerator
            // serves as the row index.
            d.findChild<QComboBox*>("m_lineEndComboBox")->setCurrentIndex(A::Diamond);
            d.findChild<QSpinBox*>("m_lineThicknesSpinBox")->setValue(5);
            d.findChild<QComboBox*>("m_lineStyleComboBox")->setCurrentIndex(0);
            // Read inside the callback, because after the cancel the item shows its old values
            // again.
            shownThickness = item->GetPenThickness();
            shownEnd = item->GetEndStyle();
        },
        false, &seen);
    item->ShowPropertiesDialog();
    ASSERT_TRUE(seen);
    EXPECT_EQ(shownThickness, 5);
    EXPECT_EQ(shownEnd, A::Diamond);
    // The model was never changed during the preview, so the item returns to the width and ending
    // read from the file.
    EXPECT_EQ(item->GetPenThickness(), 2);
    EXPECT_EQ(item->GetEndStyle(), A::Circle);
    EXPECT_EQ(Stack()->Count(), 0);

    // OK without a change on the 1.5-wide line: one command, nothing written.
    LineAnnotationViewItem* wide = LineItem(1);
    seen = false;
    // The spin box holds whole numbers and cannot show 1.5. Confirming it untouched still pushes a
    // command, so the count rises to 1.
    AnswerDialog([](OpenShapeOptionsDialog&) {}, true, &seen);
    wide->ShowPropertiesDialog();
    ASSERT_TRUE(seen);
    EXPECT_EQ(Stack()->Count(), 1);
    seen = false;
    AnswerDialog([](OpenShapeOptionsDialog&) {}, true, &seen);
    item->ShowPropertiesDialog(); // opacity 0.333 and dash [3 2]
    EXPECT_EQ(Stack()->Count(), 2);
    // A thickness of 3 and a new start ending.
    seen = false;
    AnswerDialog(
        [](OpenShapeOptionsDialog& d) {
            d.findChild<QSpinBox*>("m_lineThicknesSpinBox")->setValue(3);
            d.findChild<QComboBox*>("m_lineStartComboBox")->setCurrentIndex(A::ClosedArrow);
        },
        true, &seen);
    wide->ShowPropertiesDialog();
    EXPECT_EQ(Stack()->Count(), 3);
    m_cv.PauseAnswering(false);
    EXPECT_EQ(wide->GetPenThickness(), 3);
    SavedAnnots saved = m_cv.Save(m_dir);
    // The opacity slider works in whole per cent and cannot hold 0.333. Keeping /CA equal here
    // means the confirmed dialog handed back the model's value and not the slider's.
    ExpectKept(saved, 0, {"/Rect", "/BS", "/CA", "/IC", "/LE", "/T", "/Subj", "/C", "/L"});
    EXPECT_NEAR(BorderStyle(saved, saved.annots.at(1)).value("/W").toDouble(), 3, 0.01);
    // The start was changed in the dialog; the end was a closed arrow already and must be written
    // back as it was.
    EXPECT_EQ(Names(saved.annots.at(1), "/LE"), (QStringList{"/ClosedArrow", "/ClosedArrow"}));
    ExpectKept(saved, 1, {"/C", "/L"});
    // The new rectangle holds the line, its arrows and the width.
    const QRectF rect = RectOf(saved.annots.at(1));
    EXPECT_NE(rect, RectOf(m_before.annots.at(1)));
    EXPECT_LT(rect.left(), 50);
    EXPECT_GT(rect.right(), 150);
    // These rectangles are in PDF units with y upwards, so top() is the lower edge on the page.
    // The bounds lie on both sides of the line at y 50.
    EXPECT_LT(rect.top(), 45);
    EXPECT_GT(rect.bottom(), 55);
}


// Works on the dialog alone, without a view or a model. It first checks the built state and the
// setters, then ChangedValues, which combines the model's values with what was altered through the
// widgets.
TEST(OpenShapeDialog, BuiltStateAndWhatTheUserChanged)
{
    OpenShapeOptionsDialog dialog(nullptr);
    // One counter for three signals, so a change that fires more than its own signal shows up as a
    // step greater than 1.
    int emitted = 0;
    QObject::connect(&dialog, &OpenShapeOptionsDialog::EndingChanged, [&] { ++emitted; });
    QObject::connect(&dialog, &OpenShapeOptionsDialog::ThicknessChanged, [&] { ++emitted; });
    QObject::connect(&dialog, &OpenShapeOptionsDialog::LineDashPatternChanged, [&] { ++emitted; });
    EXPECT_EQ(dialog.GetLineDashPattern(), (KWB::DashPattern{{1, 0}, 0}));
    EXPECT_EQ(dialog.GetFirstEndLineStyle(), A::Square);
    EXPECT_EQ(dialog.GetSecondEndLineStyle(), A::Square);
    EXPECT_EQ(dialog.GetThickness(), 1u);
    // The dialog starts with seven patterns; the checks below count from here to see whether a
    // pattern was found or appended.
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 7);
    auto* start = dialog.findChild<QComboBox*>("m_lineStartComboBox");
    ASSERT_TRUE(start);
    ASSERT_EQ(start->count(), 10);
    EXPECT_EQ(start->itemText(1), "Round");
    EXPECT_EQ(start->itemText(8), "Closed(Reverse)");
    // A pattern in the list is selected, another appended once.
    dialog.SetLineDashPattern(KWB::DashPattern{{3, 2}, 0});
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 7);
    dialog.SetLineDashPattern(KWB::DashPattern{{4, 4}, 0});
    // The second call finds the pattern that the first one appended, so the list stays at eight.
    dialog.SetLineDashPattern(KWB::DashPattern{{4, 4}, 0});
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 8);
    EXPECT_EQ(dialog.GetLineDashPattern(), (KWB::DashPattern{{4, 4}, 0}));
    // Above the range of the box: 20 is cut to 12.
    dialog.SetThickness(20);
    EXPECT_EQ(dialog.GetThickness(), 12u);
    dialog.SetOpacity(0.5);
    EXPECT_EQ(dialog.GetOpacity(), 0.5);
    // The setters' own widget changes are shown live but are no user change.
    const KWB::InDialogOpenShapeProperties model(Qt::red, Qt::transparent, 1.5, 0.333, KWB::DashPattern{{4, 4}, 0},
                                                 A::Circle, A::None, "t", "s");
    dialog.SetStartLineStyle(A::Circle);
    dialog.SetEndLineStyle(A::None);
    // The widgets now stand at thickness 12 and opacity 0.5, yet the model's 1.5 and 0.333 come
    // back, because those widget values came from the setters.
    const KWB::InDialogOpenShapeProperties same = dialog.ChangedValues(model);
    EXPECT_EQ(same.thickness, 1.5);
    EXPECT_EQ(same.opacity, 0.333);
    EXPECT_EQ(same.startStyle, A::Circle);
    // The setters above have emitted signals too, so the count is compared with its present state
    // and not with 0.
    const int before = emitted;
    // Changing the child widget directly stands for the user's action: it emits one signal and
    // marks the start ending as changed.
    start->setCurrentIndex(A::Slash);
    EXPECT_EQ(emitted, before + 1);
    dialog.findChild<QSpinBox*>("m_lineThicknesSpinBox")->setValue(0);
    const KWB::InDialogOpenShapeProperties changed = dialog.ChangedValues(model);
    EXPECT_EQ(changed.startStyle, A::Slash);
    // Zero is an accepted thickness and must be told apart from no change; opacity and the end
    // style, which were not touched, still come from the model.
    EXPECT_EQ(changed.thickness, 0.0);
    EXPECT_EQ(changed.endStyle, A::None);
    EXPECT_EQ(changed.opacity, 0.333);
    dialog.grab().save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations/open-shape-dialog.png"));
}

TEST_F(OpenShapesTest, PolylineDialogPreviewsColoursAndOpacityAndItsCommandUndoes)
{
    PolyLineAnnotationViewItem* item = PolyItem(5);
    ASSERT_TRUE(item);
    QColor pickedShown, picked;
    double opacityShown = -1;
    bool seen = false;
    AnswerDialog(
        [&](OpenShapeOptionsDialog& d) {
            // The colour pick, modal over the options dialog.
            QTimer::singleShot(0, [&] {
                // Queued before the click, because the click opens the colour picker and returns
                // only when it is closed. This runs in the picker's event loop, where the picker
                // is the active modal widget.
                QWidget* pick = QApplication::activeModalWidget();
                // If no picker came up, the options dialog itself would be the active one and
                // would be accepted too early; the comparison prevents that.
                if (pick && pick != &d) {
                    // Called by name through the meta object, so a renamed slot makes this fail at
                    // run time, not at compile time.
                    QMetaObject::invokeMethod(pick, "Button1Clicked");
                    qobject_cast<QDialog*>(pick)->accept();
                }
            });
            d.findChild<QPushButton*>("m_fillColorButton")->click();
            // The picker has closed by now, so the dialog holds the new colour and the item should
            // already preview it.
            picked = d.GetFillColor();
            pickedShown = item->GetFillColor();
            d.findChild<QSlider*>("m_opacitySlider")->setValue(40);
            // The slider counts in per cent: 40 must show as an opacity of 0.4.
            opacityShown = item->GetOpacity();
        },
        true, &seen);
    m_cv.PauseAnswering(true);
    item->ShowPropertiesDialog();
    m_cv.PauseAnswering(false);
    ASSERT_TRUE(seen);
    ASSERT_TRUE(picked.isValid());
    EXPECT_NE(picked, QColor(Qt::green));
    EXPECT_EQ(pickedShown, picked);
    EXPECT_DOUBLE_EQ(opacityShown, 0.4);
    ASSERT_EQ(Stack()->Count(), 1);
    EXPECT_EQ(item->GetFillColor(), picked);
    EXPECT_DOUBLE_EQ(item->GetOpacity(), 0.4);
    // Undo shows the model's old values again; the saved file holds them.
    Stack()->Undo();
    EXPECT_EQ(item->GetFillColor(), QColor(Qt::green));
    EXPECT_DOUBLE_EQ(item->GetOpacity(), 1.0);
    SavedAnnots saved = m_cv.Save(m_dir);
    ExpectKept(saved, 5, {"/IC", "/Rect", "/Vertices", "/LE", "/C"});
    // After the undo full opacity may be stored as /CA 1 or by having no /CA; both are accepted, a
    // value below 0.99 is not.
    EXPECT_FALSE(saved.annots.at(5).contains("/CA") && saved.annots.at(5).value("/CA").toDouble() < 0.99);
}

// Pixels of a gray render (72 dpi) darker than `level`.
QImage Render(const QString& program, const QString& pdf, const QString& dir, bool gray)
{
    // Program and colour mode are part of the name, so the renders of one test do not overwrite
    // each other. With -singlefile pdftoppm adds .png to this base itself, while mutool is given
    // the complete file name.
    const QString base = dir + QStringLiteral("/render-") + program + (gray ? "-gray" : "-rgb");
    bool ran = false;
    if (program == "pdftoppm")
        ran = RunProgram("pdftoppm", QStringList{"-r", "72"} + (gray ? QStringList{"-gray"} : QStringList()) +
                                         QStringList{"-png", "-singlefile", pdf, base});
    else
        ran = RunProgram("mutool",
                         {"draw", "-q", "-r", "72", "-c", gray ? "gray" : "rgb", "-o", base + ".png", pdf, "1"});
    // A null image stands for a program that failed or wrote nothing readable; the callers assert
    // on it. At 72 dpi one pixel is one PDF unit, which lets the tests use page coordinates as
    // pixel positions.
    return ran ? QImage(base + ".png") : QImage();
}

TEST_F(OpenShapesTest, RendersOfTheSavedPageDrawEveryShapeInsideItsRect)
{
    if (!HasProgram("pdftoppm") || !HasProgram("mutool"))
        GTEST_SKIP() << "pdftoppm or mutool missing";
    // Edit the shapes, so that the renders follow the new entries.
    Line(3)->SetLineCoordinates(QPointF(210, -290), QPointF(290, -310), false);
    // The rectangle is set along with the points so that it holds them: in the file it spans 190
    // to 310 across and 270 to 330 up.
    Line(3)->SetBoundingRect(QRectF(QPointF(190, -330), QPointF(310, -270)), false);
    Poly(6)->MoveAnnotation(QPointF(-5, 5));
    SavedAnnots saved = m_cv.Save(m_dir);
    // The name counts on this being the second save into the directory, after the one in SetUp.
    // Another save before it would leave this path at an older state.
    const QString pdf = m_dir.filePath(QStringLiteral("saved2.pdf"));
    for (const QString& program : {QStringLiteral("pdftoppm"), QStringLiteral("mutool")}) {
        const QImage image = Render(program, pdf, m_dir.path(), true);
        ASSERT_FALSE(image.isNull()) << program.toStdString();
        ASSERT_EQ(image.height(), 400);
        for (int index : {0, 1, 3, 5, 6}) {
            const QRectF r = RectOf(saved.annots.at(index));
            // In image rows y grows downwards.
            const QRect inside(int(std::floor(r.left())), 400 - int(std::ceil(r.bottom())),
                               int(std::ceil(r.width())) + 1, int(std::ceil(r.height())) + 1);
            int dark = 0;
            // Rounding outwards can put the area past the image's border, hence the contains check
            // before a pixel is read.
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 200)
                        ++dark;
            EXPECT_GT(dark, 20) << program.toStdString() << " annotation " << index;
        }
        // The moved line runs along its new points: its midpoint is drawn,
        // its old right end (300 300) is not.
        auto darkAt = [&](int x, int y) {
            // Takes page coordinates and searches the 5 by 5 pixels around them, so a thin or
            // antialiased line is found even when it is a pixel off.
            int n = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    n += qGray(image.pixel(x + dx, 400 - (y + dy))) < 200;
            return n;
        };
        // The midpoint of (210 290) and (290 310) is (250 300).
        EXPECT_GT(darkAt(250, 300), 0) << program.toStdString();
        EXPECT_EQ(darkAt(300, 300), 0) << program.toStdString();
        // The closed end of polyline 5 is filled with its green /IC: the
        // inside of the arrow at its last vertex (280 180).
        const QImage color = Render(program, pdf, m_dir.path(), false);
        ASSERT_FALSE(color.isNull());
        // Column 276, row 224. Green must lead red and blue by more than 60, which tolerates
        // blending at edges but rules out white, gray and black.
        const QColor inside = color.pixelColor(276, 400 - 176);
        EXPECT_GT(inside.green(), inside.red() + 60) << program.toStdString();
        EXPECT_GT(inside.green(), inside.blue() + 60) << program.toStdString();
    }
}

// ---- Hostile input ------------------------------------------------------------

class DamagedOpenShapesTest : public DocumentTest {
protected:
    // There is no common SetUp because the two tests open different files, and no TearDown, so
    // each test checks the collected errors itself. The order of the fields again keeps the files
    // until the view is gone.
    QTemporaryDir m_dir;
    ControllerView m_cv;
};

// First reads the damaged values through the models, then paints the items built on them, and last
// writes good values over the bad ones and checks that these reach the file.
TEST_F(DamagedOpenShapesTest, DamagedEntriesGiveFailureValuesAndItemsThatDrawNothing)
{
    ASSERT_TRUE(m_dir.isValid());
    if (!m_cv.Open(DamagedOpenShapesPdf(), m_dir))
        GTEST_SKIP() << "qpdf missing";
    ASSERT_TRUE(m_cv.WaitLoaded());
    // The line of three /L numbers gets no item (the page hands out no
    // model for it); its model read directly fails softly.
    QVector<AnnotationViewItem*> items = m_cv.Controller()->GetAnnotationItemList();
    ASSERT_EQ(items.size(), 4);
    // The file has five annotations and the first has no item. The null in front makes items[i]
    // match annotation i; items[0] must not be dereferenced.
    items.prepend(nullptr);
    std::shared_ptr<KWB::PdfPage> page = m_cv.Doc()->GetPdfPage(1);
    ASSERT_TRUE(page);
    // Asked of the page directly, since no item leads to this model. It may come back null, so
    // each use below tests it first.
    auto line0 = std::dynamic_pointer_cast<LineAnnotation>(page->GetAnnotation(0));
    auto line1 = std::dynamic_pointer_cast<LineAnnotation>(items[1]->GetAnnotation());
    auto poly2 = std::dynamic_pointer_cast<PolyLineAnnotation>(items[2]->GetAnnotation());
    auto poly3 = std::dynamic_pointer_cast<PolyLineAnnotation>(items[3]->GetAnnotation());
    auto poly4 = std::dynamic_pointer_cast<PolyLineAnnotation>(items[4]->GetAnnotation());
    ASSERT_TRUE(line1 && poly2 && poly3 && poly4);
    if (line0) {
        EXPECT_TRUE(line0->GetLineCoordinates().isEmpty());
    }
    EXPECT_EQ(line1->GetEndingFillColor(), QColor(Qt::transparent));
    // Vertices that cannot be read give an empty list and not a partial one.
    EXPECT_TRUE(poly2->GetPolyLine().isEmpty());
    EXPECT_TRUE(poly3->GetPolyLine().isEmpty());
    // Items of nothing draw nothing and hit nothing.
    for (int i : {2, 3}) {
        auto* item = qobject_cast<PolyLineAnnotationViewItem*>(items[i]);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->shape().isEmpty());
        // Painted straight onto a white image without a scene, so a single pixel that is not white
        // proves the item drew something.
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        item->paint(&painter, nullptr, nullptr);
        // Ends the painting before the pixels are read.
        painter.end();
        int changed = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                changed += image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(changed, 0) << i;
    }
    // Unreadable values count as different: new ones replace them.
    if (line0)
        line0->SetLineCoordinates(QPointF(20, -20), QPointF(100, -40), false);
    line1->SetEndingFillColor(QColor(Qt::red), false);
    poly4->SetEndingFillColor(QColor(Qt::blue), false);
    // Both points replace the unreadable entry, with y turned over again in the file: 160 110 200
    // 150.
    poly3->SetPolyLine({{160, -110}, {200, -150}}, false);
    SavedAnnots saved = m_cv.Save(m_dir);
    if (line0)
        ExpectNumbers(Numbers(saved.annots.at(0), "/L"), {20, 20, 100, 40}, "/L");
    else
        ExpectNumbers(Numbers(saved.annots.at(0), "/L"), {20, 20, 100}, "/L kept as it was");
    ExpectNumbers(Numbers(saved.annots.at(1), "/IC"), {1, 0, 0}, "/IC");
    ExpectNumbers(Numbers(saved.annots.at(4), "/IC"), {0, 0, 1}, "/IC");
    ExpectNumbers(Numbers(saved.annots.at(3), "/Vertices"), {160, 110, 200, 150}, "/Vertices");
    EXPECT_TRUE(m_cv.TakeErrors().isEmpty());
}

TEST_F(DamagedOpenShapesTest, AHundredThousandVerticesLoadAndDrag)
{
    ASSERT_TRUE(m_dir.isValid());
    QElapsedTimer timer;
    // Started before the file is built and opened, so the limit at the end covers generating,
    // loading and dragging together.
    timer.start();
    if (!m_cv.Open(ManyVerticesPdf(100000), m_dir))
        GTEST_SKIP() << "qpdf missing";
    ASSERT_TRUE(m_cv.WaitLoaded());
    auto* item = qobject_cast<PolyLineAnnotationViewItem*>(m_cv.Controller()->GetAnnotationItemList().value(0));
    ASSERT_TRUE(item);
    ASSERT_EQ(item->GetVertices().size(), 100000);
    item->SetSelected(true);
    item->SetEditable(true);
    const QPointF v = item->GetVertices()[50000];
    // Vertices this dense: the first one within reach is dragged.
    const unsigned grabbed = item->PointIndex(v.x(), v.y());
    // The search takes the lowest index in reach. Vertex 50000 lies exactly under the pointer, so
    // the result can be smaller but never larger.
    ASSERT_LE(grabbed, 50000u);
    const QPointF g = item->GetVertices()[int(grabbed)];
    // The press is on vertex 50000, but the grabbed vertex moves by the mouse's distance and does
    // not jump to the pointer: its y grows by 5 from its own old value.
    SceneDrag(item, v, v + QPointF(0, 5));
    ASSERT_EQ(m_cv.View()->GetUndoStack()->Count(), 1);
    EXPECT_NEAR(item->GetVertices()[int(grabbed)].y(), g.y() + 5, 1e-6);
    // The pressed vertex moves only if it was the one grabbed; otherwise it must be exactly where
    // it was.
    EXPECT_EQ(item->GetVertices()[50000], grabbed == 50000u ? v + QPointF(0, 5) : v);
    // A hang bound, far below what a quadratic walk over the vertices would
    // need and far beyond the seconds a linear one takes.
    EXPECT_LT(timer.elapsed(), 120000) << "the drag over 100,000 vertices did not end";
    EXPECT_TRUE(m_cv.TakeErrors().isEmpty());
}


// ---- Our own painting ----------------------------------------------------------

class OpenShapePaintingTest : public DocumentTest {
protected:
    // Opens the document without a controller or view; the tests build their items directly on the
    // page's models.
    void SetUp() override
    {
        m_doc = OpenPdf(EndingStylesPdf());
        ASSERT_TRUE(m_doc);
        m_page = m_doc->GetPdfPage(1);
        ASSERT_TRUE(m_page);
    }
    void TearDown() override
    {
        // The page is released before the document it came from.
        m_page.reset();
        m_doc.reset();
    }
    std::shared_ptr<LineAnnotation> Model(int index)
    {
        return std::dynamic_pointer_cast<LineAnnotation>(m_page->GetAnnotation(quint32(index)));
    }
    // The item alone (no page item: item coordinates are model space).
    static QImage Paint(LineAnnotationViewItem& item)
    {
        // An opaque white ground of fixed size, so the images differ only by what the item draws.
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Places the upper left corner of the line's rectangle at (10, 10). Every line then lands
        // at the same spot wherever it lies on its page, and strokes just outside the rectangle
        // stay visible.
        painter.translate(QPointF(10, 10) - item.GetLineRect().topLeft());
        item.paint(&painter, nullptr, nullptr);
        return image;
    }
    std::unique_ptr<KWB::PdfDocument> m_doc;
    std::shared_ptr<KWB::PdfPage> m_page;
};

TEST_F(OpenShapePaintingTest, EveryEndingStylePaintedSelectedAndNot)
{
    // The fixture holds one line for each ending, at the index equal to the style's number, so the
    // loop variable serves as both.
    for (int style = 0; style < 10; ++style) {
        auto model = Model(style);
        ASSERT_TRUE(model) << style;
        LineAnnotationViewItem item(model, nullptr, nullptr);
        ExpectGolden(Paint(item), QStringLiteral("open-shape-ending-%1").arg(style));
        // The selected look is compared for one style; the item from the plain case is reused,
        // which shows the selection as the one difference.
        if (style == A::ClosedArrow) {
            item.SetSelected(true);
            ExpectGolden(Paint(item), QStringLiteral("open-shape-ending-selected"));
        }
    }
}

TEST_F(OpenShapePaintingTest, PreviewFollowsTheLineAndItsEndings)
{
    // The index is the style again: this picks the line with circles at its ends.
    auto model = Model(A::Circle);
    ASSERT_TRUE(model);
    LineAnnotationViewItem item(model, nullptr, nullptr);
    KWB::LineAnnotationPrediction* preview = item.GetPrediction();
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(preview->GetLineCoordinates(), QLineF(20, -60, 80, -50));
    // Circle ends reach their whole circle (radius 2 * 2 + 5) around both
    // end points; boundingRect adds 5.
    const QRectF box = preview->GetBoundingRect();
    // With width 2 the radius is 9, so the box runs from 11 to 89 across and from -69 to -41 in y.
    EXPECT_NEAR(box.left(), 20 - 9, 1e-9);
    EXPECT_NEAR(box.right(), 80 + 9, 1e-9);
    EXPECT_NEAR(box.top(), -60 - 9, 1e-9);
    EXPECT_NEAR(box.bottom(), -50 + 9, 1e-9);
    EXPECT_EQ(preview->boundingRect(), box.adjusted(-5, -5, 5, 5));
    // Its own calculation uses the extra length 10: a square of side 2w + 10.
    preview->SetLineEndingStyle(A::Square, A::None);
    QVector<QPointF> own;
    // The points come back through the second argument and the style as the result; 0 asks for the
    // start of the line. The side is 2 * 2 + 10 = 14, against 13 with the extra length of 9 in the
    // table of ending points.
    EXPECT_EQ(preview->CalculateLineEndingPoints(0, own), A::Square);
    ASSERT_EQ(own.size(), 4);
    EXPECT_NEAR(QLineF(own[0], own[1]).length(), 14, 1e-9);
    // None keeps the rectangle until the next SetLine.
    preview->SetLineEndingStyle(A::None, A::None);
    EXPECT_EQ(preview->GetBoundingRect(), box);
    preview->SetLine(QLineF(0, 0, 10, 0));
    // Without endings the box is the bare line, so a horizontal one has a height of 0.
    EXPECT_EQ(preview->GetBoundingRect(), QRectF(0, 0, 10, 0));
    // The model's dash pattern reaches the pen.
    model->SetLineDashPattern(KWB::DashPattern{{3, 2}, 0}, false);
    EXPECT_EQ(preview->GetPen().dashPattern(), (QVector<qreal>{3, 2}));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
