// Ink annotations over fixtures the tests write: the model against the
// saved file (qpdf --check, qpdf --json), the preview's homothety, the page
// item's hit bands, moves and scaling from each of its eight handles, the
// options dialog answered by timers, the two commands' first run, undo and
// redo judged in the file saved after them, renders of the saved page
// (pdftoppm, mutool draw) and a stroke of 100,000 points.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/OpenShapeFixtures.h"
#include "kwb/Annotations/TextMarkupFixtures.h"
#include "kwb/Wrappers/DocumentFixtures.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Annotations/Model/InkAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationDialog.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationPrediction.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationViewItem.h"
#include "KWB/UndoStack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSpinBox>

#include <cmath>
#include <functional>
#include <string>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::InkAnnotation;
using KWB::InkAnnotationViewItem;
using KWB::Line;

// The order of the marks fixes the indexes 0 to 3 by which the tests ask for the annotations. The
// coordinates have y upwards as PDF does, while the model holds the same points with y negated: 60
// 260 here is read as (60, -260).
const char* const kInkMarks = R"(
[ /Rect [50 250 150 350] /Subtype /Ink /InkList [[60 260 100 340 140 300]] /BS << /W 1.5 /S /S >> /CA 0.333 /C [1 0 0] /T (Ink) /Subj (Sub) /PrivKey (ink key) /ANN pdfmark
[ /Rect [200 250 350 350] /Subtype /Ink /InkList [[210 260 240 340] [250 260 280 340 300 300] [310 260 340 340]] /BS << /W 2 /S /D /D [3 2] >> /C [0 0 1] /ANN pdfmark
[ /Rect [50 100 150 100] /Subtype /Ink /InkList [[50 100 150 100]] /C [0 0 0] /ANN pdfmark
[ /Rect [250 100 260 110] /Subtype /Ink /InkList [[255 105]] /C [0 0 0] /ANN pdfmark
)";

// Ghostscript pdfmark, one 400 x 400 page: 0 one stroke of three points,
// /BS W 1.5 solid, /CA 0.333, red, /T, /Subj, a private key; 1 three
// strokes, dashed [3 2] W 2; 2 a straight horizontal stroke whose /Rect has
// no height, no /BS; 3 a stroke of one point. `bare`: the page alone.
QString InkPdf(bool bare = false)
{
    // The marks must come before showpage, because a pdfmark annotation belongs to the page being
    // built when it is executed.
    const std::string program = std::string("%!PS\n<< /PageSize [400 400] >> setpagedevice\n") +
                                (bare ? "" : kInkMarks) + "showpage\n";
    // The two variants need different file names, since the render test has both open side by
    // side, one as the reference for the other.
    return Ghostscript(bare ? QStringLiteral("ink-bare-w127.pdf") : QStringLiteral("ink-w127.pdf"),
                       QByteArray::fromStdString(program));
}

// Byte-written page with one ink of a zigzag stroke of `count` points.
QString ManyPointsInkPdf(int count)
{
    // With i / count below 1 the last x stays short of 380: for 100,000 points the step is 0.0036,
    // the last x is 379.9964 and its y is 150, as 99,999 is odd.
    std::string stroke;
    stroke.reserve(size_t(count) * 12);
    for (int i = 0; i < count; ++i)
        stroke += std::to_string(20 + 360.0 * i / count) + " " + std::to_string(100 + (i % 2) * 50) + " ";
    const std::string content = "0 0 1 rg 380 380 10 10 re f";
    // The object numbers follow the order of this list, so the references such as 5 0 R hold only
    // while the ink stays the fifth entry.
    return WriteFixture(
        QStringLiteral("ink-many-w127.pdf"),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R /Annots [5 0 R] >>",
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /Annot /Subtype /Ink /Rect [20 100 380 150] /P 3 0 R /C [0 0 0] /InkList [[" + stroke +
                      "]] >>"}));
}

// An absent key or a value that is no array gives an empty vector, which ExpectNumbers then
// reports as a wrong size. An entry that is no number reads as 0.
QVector<double> Numbers(const QJsonObject& annot, const char* key)
{
    QVector<double> out;
    for (const QJsonValue& v : annot.value(QLatin1String(key)).toArray())
        out.append(v.toDouble());
    return out;
}

// Gives one inner vector per stroke, with x and y alternating as in the file. Point n of a stroke
// is therefore at 2n and 2n + 1, and y has the opposite sign to the model's.
QVector<QVector<double>> Strokes(const QJsonObject& annot)
{
    QVector<QVector<double>> out;
    for (const QJsonValue& stroke : annot.value("/InkList").toArray()) {
        QVector<double> numbers;
        for (const QJsonValue& v : stroke.toArray())
            numbers.append(v.toDouble());
        out.append(numbers);
    }
    return out;
}

// The assertion on the size leaves this helper alone, not the test that called it; it is there so
// that the loop can't read past the shorter vector. A NaN fails too, as no difference to it is
// within 0.01.
void ExpectNumbers(const QVector<double>& actual, const QVector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.01) << what << " [" << i << "]";
}

// Opens a fixture in a view of its own for each test and finds its inks both as model objects and
// as page items. Open has to succeed before the other helpers are used, as they go through the
// page and the loaded view; the tests skip themselves when it returns false.
class InkAnnotationsTest : public DocumentTest {
protected:
    bool Open(const QString& fixture)
    {
        // The order of the checks matters: the view is asked to open only a path that exists and a
        // directory that could be made, and is waited for only once it has opened.
        if (fixture.isEmpty() || !m_dir.isValid() || !m_cv.Open(fixture, m_dir) || !m_cv.WaitLoaded())
            return false;
        m_page = m_cv.Doc()->GetPdfPage(1);
        return bool(m_page);
    }
    // Runs before the members are destroyed, so the page is let go while the view and its document
    // still exist.
    void TearDown() override { m_page.reset(); }
    // Null when there is no such annotation or when it is not an ink, so tests check the result
    // before they use it.
    std::shared_ptr<InkAnnotation> Ink(int index)
    {
        return std::dynamic_pointer_cast<InkAnnotation>(m_page->GetAnnotation(quint32(index)));
    }
    // Compares the annotation's own index and not the position in the item list, so the result
    // does not depend on the order in which the controller keeps its items.
    InkAnnotationViewItem* Item(int index)
    {
        for (KWB::AnnotationViewItem* it : m_cv.Controller()->GetAnnotationItemList())
            if (it->GetAnnotation()->GetAnnotationInfo().index == index)
                return qobject_cast<InkAnnotationViewItem*>(it);
        return nullptr;
    }
    // Puts the item into the state in which the drag tests grab its handles. A missing item is
    // passed on as null for the caller to assert on.
    InkAnnotationViewItem* EditedItem(int index)
    {
        InkAnnotationViewItem* item = Item(index);
        if (item) {
            item->SetSelected(true);
            item->SetEditable(true);
        }
        return item;
    }
    KWB::UndoStack* Stack() { return m_cv.View()->GetUndoStack(); }
    // Members are destroyed from the last to the first, so the page goes before the view and the
    // view before the directory it was opened with. Keep this order of declaration.
    QTemporaryDir m_dir;
    ControllerView m_cv;
    std::shared_ptr<KWB::PdfPage> m_page;
};

TEST_F(InkAnnotationsTest, ModelReadsAndWritesStrokesInModelSpace)
{
    if (!Open(InkPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    // Saved before anything is changed, so that the end of the test can compare untouched
    // annotations and keys with what an ordinary save writes.
    const SavedAnnots before = m_cv.Save(m_dir);
    const struct {
        int index;
        int strokes;
        QPointF first;
        double width;
        KWB::DashPattern dash;
    } rows[] = {
        {0, 1, {60, -260}, 1.5, {{1, 0}, 0}},
        {1, 3, {210, -260}, 2, {{3, 2}, 0}},
        // No /BS: width 1, no dash list.
        {2, 1, {50, -100}, 1, {{}, 0}},
        {3, 1, {255, -105}, 1, {{}, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        auto ink = Ink(row.index);
        ASSERT_TRUE(ink);
        EXPECT_EQ(ink->GetAnnotationType(), KWB::ANNOT_INK);
        const QVector<Line> lines = ink->GetLines();
        ASSERT_EQ(lines.size(), row.strokes);
        EXPECT_EQ(lines[0].first(), row.first);
        EXPECT_EQ(ink->GetLineWidth(), row.width);
        EXPECT_EQ(ink->GetLineDashPattern(), row.dash);
    }
    // A single point must stay a stroke of its own; it is not dropped and not doubled into a line.
    EXPECT_EQ(Ink(3)->GetLines()[0].size(), 1);

    // Strokes within 1e-12 are no change; a forced call only announces.
    auto first = Ink(0);
    int announced = 0;
    QObject::connect(first.get(), &InkAnnotation::LinesPositionChanged, [&] { ++announced; });
    QVector<Line> near = first->GetLines();
    // Near 60 neighbouring doubles are about 7e-15 apart, so adding 1e-13 really changes the
    // number. The call below is thus judged by the tolerance and not by plain equality.
    near[0][0].rx() += 1e-13;
    first->SetLines(near, false);
    EXPECT_EQ(announced, 0);
    first->SetLines(near, true);
    EXPECT_EQ(announced, 1);
    // A pattern's phase is not stored; {1, 0} makes a dashed border solid.
    first->SetLineDashPattern(KWB::DashPattern{{3, 2}, 1}, false);
    // The pattern went in with phase 1 and comes back with phase 0, so a caller can't expect to
    // read back exactly what it set.
    EXPECT_EQ(first->GetLineDashPattern(), (KWB::DashPattern{{3, 2}, 0}));
    auto three = Ink(1);
    three->SetLineDashPattern(KWB::DashPattern{{1, 0}, 0}, false);
    // A null move only announces; a move shifts /Rect and every point.
    auto point = Ink(3);
    // The two signals are counted apart because the rectangle and the strokes are announced
    // separately, and an item has to hear of both.
    int rects = 0, strokes = 0;
    QObject::connect(point.get(), &KWB::Annotation::AnnotationCoordinatesChanged, [&] { ++rects; });
    QObject::connect(point.get(), &InkAnnotation::LinesPositionChanged, [&] { ++strokes; });
    point->MoveAnnotation(QPointF(0, 0));
    EXPECT_EQ(rects, 1);
    EXPECT_EQ(strokes, 1);
    // In the model up is negative, so -5 raises the ink by 5 in the file: /Rect 200 250 350 350
    // becomes 210 255 360 355, and the first point 210 260 becomes 220 265.
    three->MoveAnnotation(QPointF(10, -5));
    // No non-finite number is written.
    auto flat = Ink(2);
    flat->SetLines({Line{{50, -100}, {std::nan(""), -100}}}, false);
    // The end point is still the old one after the call with the NaN, and the comparison of
    // annotation 2 after saving shows that nothing reached the file either.
    EXPECT_EQ(flat->GetLines()[0][1], QPointF(150, -100));

    const SavedAnnots saved = m_cv.Save(m_dir);
    const QJsonObject bs0 = saved.annots.at(0).value("/BS").toObject();
    EXPECT_EQ(bs0.value("/S").toString(), "/D");
    ExpectNumbers(Numbers(bs0, "/D"), {3, 2}, "/D");
    EXPECT_NEAR(bs0.value("/W").toDouble(), 1.5, 0.01);
    // The private key and the opacity are compared as parsed values without a tolerance: changing
    // the dash must leave unrelated entries exactly as they were.
    EXPECT_EQ(saved.annots.at(0).value("/PrivKey"), before.annots.at(0).value("/PrivKey"));
    EXPECT_EQ(saved.annots.at(0).value("/CA"), before.annots.at(0).value("/CA"));
    const QJsonObject bs1 = saved.annots.at(1).value("/BS").toObject();
    // A border style without /S counts as solid in PDF, so a missing key and an explicit /S are
    // both accepted.
    EXPECT_TRUE(!bs1.contains("/S") || bs1.value("/S").toString() == "/S");
    ExpectNumbers(Numbers(bs1, "/D"), {1, 0}, "/D");
    ExpectNumbers(Numbers(saved.annots.at(1), "/Rect"), {210, 255, 360, 355}, "/Rect");
    const QVector<QVector<double>> moved = Strokes(saved.annots.at(1));
    ASSERT_EQ(moved.size(), 3);
    ExpectNumbers(moved[0], {220, 265, 250, 345}, "stroke 0");
    ExpectNumbers(moved[1], {260, 265, 290, 345, 310, 305}, "stroke 1");
    ExpectNumbers(moved[2], {320, 265, 350, 345}, "stroke 2");
    // Whole objects are compared, so any key added, lost or rewritten shows. Annotation 2 was
    // given a NaN and annotation 3 a null move, and neither may leave a trace.
    EXPECT_EQ(saved.annots.at(2), before.annots.at(2));
    EXPECT_EQ(saved.annots.at(3), before.annots.at(3));
}

TEST_F(InkAnnotationsTest, PreviewScalesAboutItsPivotAndMovesItsRectangleAlone)
{
    if (!Open(InkPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    auto ink = Ink(0);
    ASSERT_TRUE(ink);
    // Not over an ink page item: empty.
    KWB::InkAnnotationPrediction alone(ink, nullptr);
    EXPECT_TRUE(alone.boundingRect().isEmpty());
    EXPECT_TRUE(alone.GetLines().isEmpty());

    KWB::InkAnnotationPrediction preview(ink, nullptr);
    preview.SetBoundingRect(QRectF(0, 0, 100, 50));
    preview.SetLines({Line{{0, 0}, {100, 50}, {50, 25}}});
    // The current size: factors 1.
    preview.Resize(100, 50);
    EXPECT_EQ(preview.GetLines()[0], (Line{{0, 0}, {100, 50}, {50, 25}}));
    // About the bottom-right corner: twice the distance.
    preview.SetPivotPointHomot(QPointF(100, 50));
    // Both factors are 2, and each point goes to pivot + (point - pivot) * factor: (0, 0) gives
    // 100 - 200 = -100 and 50 - 100 = -50, while the corner at the pivot stays.
    preview.Resize(200, 100);
    EXPECT_EQ(preview.GetLines()[0][0], QPointF(-100, -50));
    EXPECT_EQ(preview.GetLines()[0][1], QPointF(100, 50));
    // The rectangle moved alone keeps the strokes in place on the page; a
    // resize about the right edge then keeps that edge.
    preview.SetBoundingRect(QRectF(0, 0, 100, 50));
    preview.SetLines({Line{{0, 25}, {100, 25}}});
    // mapToParent below applies the item's transform, so this case has to start from the identity.
    preview.setTransform(QTransform());
    preview.SetPivotPointHomot(QPointF(100, 25));
    // This pair of calls is what dragging the left edge 5 to the right amounts to. The factor is
    // 95 / 100, so the left point lands on 100 - 100 * 0.95 = 5 and the right one stays at 100.
    preview.TranslateBorderRectOnly(5, 0);
    preview.Resize(95, 50);
    // Checked in the parent's coordinates, because moving the rectangle may shift the item itself;
    // the item's own coordinates would not show whether the strokes kept their place on the page.
    const Line shown = preview.mapToParent(QPolygonF(preview.GetLines()[0]));
    EXPECT_NEAR(shown[1].x(), 100, 1e-9);
    EXPECT_NEAR(shown[0].x(), 5, 1e-9);
    // An axis without extent keeps its points (no division by zero).
    preview.setTransform(QTransform());
    preview.SetBoundingRect(QRectF(0, 0, 100, 0));
    preview.SetLines({Line{{0, 0}, {100, 0}}});
    preview.SetPivotPointHomot(QPointF(0, 0));
    // The height goes from 0 to 5, which has no finite ratio, so the vertical factor has to be 1.
    // The width still scales by 150 / 100 and takes the end point to 150.
    preview.Resize(150, 5);
    EXPECT_EQ(preview.GetVerticalFactor(), 1.0);
    EXPECT_EQ(preview.GetLines()[0], (Line{{0, 0}, {150, 0}}));
    // The dash pattern follows the model, and draws nothing.
    KWB::InkAnnotationPrediction follower(ink, nullptr);
    // Set on the model only, with no call to the preview in between: the preview has to pick the
    // pattern up by itself.
    ink->SetLineDashPattern(KWB::DashPattern{{4, 3}, 0}, false);
    EXPECT_EQ(follower.GetDashPattern(), (KWB::DashPattern{{4, 3}, 0}));
}

TEST_F(InkAnnotationsTest, ItemIsHitOnBandsAlongItsStrokes)
{
    if (!Open(InkPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    InkAnnotationViewItem* flat = Item(2);
    InkAnnotationViewItem* point = Item(3);
    InkAnnotationViewItem* first = Item(0);
    ASSERT_TRUE(flat && point && first);
    // The straight stroke: 6 units high, 5 beyond each end.
    const QPointF a = flat->MapFromUserSpace(QPointF(50, -100));
    const QPointF b = flat->MapFromUserSpace(QPointF(150, -100));
    const QPainterPath band = flat->shape();
    // Each limit is tested from both sides, 2.9 in and 3.1 out, 4.9 in and 5.1 out. The exact edge
    // is left alone, where rounding would decide.
    EXPECT_TRUE(band.contains((a + b) / 2 + QPointF(0, 2.9)));
    EXPECT_TRUE(band.contains((a + b) / 2 - QPointF(0, 2.9)));
    EXPECT_FALSE(band.contains((a + b) / 2 + QPointF(0, 3.1)));
    EXPECT_TRUE(band.contains(a - QPointF(4.9, 0)));
    EXPECT_FALSE(band.contains(a - QPointF(5.1, 0)));
    EXPECT_TRUE(band.contains(b + QPointF(4.9, 0)));
    // A stroke of one point: a band around the point, no non-finite point.
    const QPainterPath dot = point->shape();
    EXPECT_TRUE(dot.contains(point->MapFromUserSpace(QPointF(255, -105))));
    // One point gives no direction, and normalising a vector of length 0 would yield NaN. Such an
    // element can go unnoticed in contains(), so the elements are looked at one by one.
    for (int i = 0; i < dot.elementCount(); ++i)
        EXPECT_TRUE(std::isfinite(dot.elementAt(i).x) && std::isfinite(dot.elementAt(i).y));
    // Not selected: inside the rectangle away from the strokes misses;
    // selected: the frame hits, the inside still misses.
    const QRectF r = first->GetBorderRect();
    // With y downwards this is (60, 340) in the file. The nearest stroke segment, from (60, 260)
    // to (100, 340), is about 36 units away, well outside its band.
    const QPointF away = r.topLeft() + QPointF(10, 10);
    EXPECT_FALSE(first->shape().contains(away));
    const QPointF frame = r.topLeft() - QPointF(first->GetSensitivity() / 2, 0) + QPointF(0, r.height() / 2);
    EXPECT_FALSE(first->shape().contains(frame));
    // The same two points are asked again after selecting, so the only thing that can change the
    // answers is the selection.
    first->SetSelected(true);
    EXPECT_TRUE(first->shape().contains(frame));
    EXPECT_FALSE(first->shape().contains(away));
    // For review: the strokes, the selected one with its handles.
    QApplication::processEvents();
    const QString kept = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations/ink-view.png");
    // Saving a picture does not create directories, so the path has to exist first. The picture is
    // not compared with anything.
    QDir().mkpath(QFileInfo(kept).path());
    m_cv.View()->grab().save(kept);
}

TEST_F(InkAnnotationsTest, ItemScalesFromEachHandleAboutTheOppositeOne)
{
    if (!Open(InkPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    InkAnnotationViewItem* item = EditedItem(0);
    ASSERT_TRUE(item);
    // Keeps the arguments of one signal by value, so that they can be checked after the drag has
    // returned.
    struct Request {
        QRectF oldRect, newRect;
        QVector<Line> oldLines, newLines;
    };
    QVector<Request> requests;
    // The signal passes each rectangle with its strokes, whereas Request holds both rectangles
    // first. As the types are the same in pairs, a mistake in the order would still compile.
    QObject::connect(item, &InkAnnotationViewItem::BorderRectScaled,
                     [&](InkAnnotationViewItem*, QRectF oldRect, QVector<Line> oldLines, QRectF newRect,
                         QVector<Line> newLines) { requests.append({oldRect, newRect, oldLines, newLines}); });
    // Handles as (x, y) fractions of the rectangle; the opposite one.
    const struct {
        QPointF at, opposite;
    } handles[] = {{{1, 0.5}, {0, 0.5}}, {{0, 0.5}, {1, 0.5}}, {{0.5, 0}, {0.5, 1}}, {{0.5, 1}, {0.5, 0}},
                   {{0, 0}, {1, 1}},     {{1, 0}, {0, 1}},     {{0, 1}, {1, 0}},     {{1, 1}, {0, 0}}};
    // Works on any rectangle, so the same fractions give the handle in the item's coordinates and
    // the fixed point in the model's.
    auto at = [](const QRectF& r, QPointF f) { return QPointF(r.x() + f.x() * r.width(), r.y() + f.y() * r.height()); };
    for (const auto& handle : handles) {
        SCOPED_TRACE(testing::Message() << handle.at.x() << " " << handle.at.y());
        const int count = requests.size();
        // Read anew in each round, because the drag before it has left the item with another
        // rectangle.
        const QPointF from = at(item->GetBorderRect(), handle.at);
        // The drag goes along both axes, so a handle that scales just one of them gets a change on
        // its own axis too.
        SceneDrag(item, from, from + QPointF(8, 6));
        ASSERT_EQ(requests.size(), count + 1);
        // Refers into the vector, so it holds only until the next request is appended. The
        // assertion above makes sure that this drag has added one.
        const Request& q = requests.last();
        // The opposite handle stays; every point keeps its place relative
        // to it, scaled per axis by the new size over the old one.
        const QPointF pivot = at(q.oldRect, handle.opposite);
        EXPECT_LT(QLineF(at(q.newRect, handle.opposite), pivot).length(), 1e-6);
        // In the first round the right handle moves by 8, so the width goes from 100 to 108 and sx
        // is 1.08. The point at x 100, 50 from the pivot at 50, then belongs at 104.
        const double sx = q.newRect.width() / q.oldRect.width();
        const double sy = q.newRect.height() / q.oldRect.height();
        EXPECT_TRUE(sx != 1 || sy != 1);
        ASSERT_EQ(q.newLines.size(), q.oldLines.size());
        // Ink 0 has a single stroke, so looking at the first one covers all its points.
        for (int i = 0; i < q.oldLines[0].size(); ++i) {
            const QPointF o = q.oldLines[0][i];
            const QPointF expected(pivot.x() + (o.x() - pivot.x()) * sx, pivot.y() + (o.y() - pivot.y()) * sy);
            EXPECT_LT(QLineF(q.newLines[0][i], expected).length(), 1e-6);
        }
        // The command ran: the item shows the new rectangle; the preview
        // is back on the item.
        EXPECT_LT(QLineF(item->MapToUserSpace(item->GetBorderRect().topLeft()), q.newRect.topLeft()).length(), 1e-6);
        EXPECT_EQ(item->GetPrediction()->mapRectToItem(item, item->GetPrediction()->boundingRect()),
                  item->GetBorderRect());
    }
    // Eight drags give eight steps: scalings that follow one another are not merged into one.
    EXPECT_EQ(Stack()->Count(), 8);

    // A release exactly 1 unit from the press is no drag; the preview stays
    // on the item.
    const QPointF corner = item->GetBorderRect().bottomRight();
    SceneDrag(item, corner, corner + QPointF(1, 0));
    EXPECT_EQ(requests.size(), 8);
    EXPECT_EQ(item->GetPrediction()->mapRectToItem(item, item->GetPrediction()->boundingRect()), item->GetBorderRect());
    const QVector<Line> shown = item->GetPrediction()->GetLines();
    ASSERT_EQ(shown.size(), 1);
    // The frame alone could be back in place with the strokes still scaled, so the strokes are
    // compared as well, mapped to the item's coordinates.
    EXPECT_EQ(QPolygonF(item->GetPrediction()->mapToItem(item, QPolygonF(shown[0]))), QPolygonF(item->GetLines()[0]));

    // A whole move: the base's move request, in model space.
    QVector<QPointF> offsets;
    QObject::connect(item, &KWB::AnnotationViewItem::ItemMoved,
                     [&](KWB::AnnotationViewItem*, QPointF offset) { offsets.append(offset); });
    // A vertex of the stroke, because the item is hit only along its strokes; a point in the empty
    // part of the rectangle would miss it.
    const QPointF inside = item->GetLines()[0][1];
    SceneDrag(item, inside, inside + QPointF(-10, 20));
    ASSERT_EQ(offsets.size(), 1);
    EXPECT_LT(QLineF(offsets[0], QPointF(-10, 20)).length(), 1e-6);
    EXPECT_EQ(Stack()->Count(), 9);
}

TEST_F(InkAnnotationsTest, ScalingAStraightStrokeWritesOnlyFiniteNumbers)
{
    if (!Open(InkPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    InkAnnotationViewItem* item = EditedItem(2);
    ASSERT_TRUE(item);
    // The case depends on a height of exactly 0, where scaling by new over old height would be 0 /
    // 0.
    ASSERT_EQ(item->GetBorderRect().height(), 0);
    const QPointF right(item->GetBorderRect().right(), item->GetBorderRect().top());
    // Without height the right handle and both right corners share one point. A purely horizontal
    // drag gives the same result for each: the width grows from 100 to 120 and the end goes from
    // 150 to 170.
    SceneDrag(item, right, right + QPointF(20, 0));
    ASSERT_EQ(Stack()->Count(), 1);
    const SavedAnnots saved = m_cv.Save(m_dir);
    const QVector<QVector<double>> strokes = Strokes(saved.annots.at(2));
    ASSERT_EQ(strokes.size(), 1);
    ExpectNumbers(strokes[0], {50, 100, 170, 100}, "/InkList");
    for (const double v : Numbers(saved.annots.at(2), "/Rect"))
        EXPECT_TRUE(std::isfinite(v));
    ExpectNumbers(Numbers(saved.annots.at(2), "/Rect"), {50, 100, 170, 100}, "/Rect");
}

TEST_F(InkAnnotationsTest, DialogChangesOnlyWhatTheUserChanged)
{
    if (!Open(InkPdf()))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    const SavedAnnots before = m_cv.Save(m_dir);
    // Off while the AnswerModal objects below deal with the dialogs. Both saves lie outside this
    // stretch.
    m_cv.PauseAnswering(true);
    // OK without a change: one step that writes nothing (W 1.5, CA 0.333).
    {
        // Has to exist before the dialog is shown, since the test gets control back only after the
        // dialog has closed. Answered() then proves that the checks inside the lambda ran at all.
        AnswerModal<Corvanta::InkAnnotationDialog> answer([](Corvanta::InkAnnotationDialog* dialog) {
            // The dialog shows whole widths, so 1.5 appears as 1. Writing the shown value back on
            // OK would alter the file, which the comparison after the save would reveal.
            EXPECT_EQ(dialog->GetThickness(), 1);
            EXPECT_EQ(dialog->GetLineDashPattern(), (KWB::DashPattern{{1, 0}, 0}));
            PressOk(dialog);
        });
        Item(0)->ShowPropertiesDialog();
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_EQ(Stack()->Count(), 1);
    // A thickness changed while the dialog runs shows on the item; OK
    // writes it and keeps the rest.
    InkAnnotationViewItem* three = Item(1);
    {
        // Starts at a width that no item can have, so the check fails if the lambda is never
        // called.
        int shownWidth = -1;
        AnswerModal<Corvanta::InkAnnotationDialog> answer([&](Corvanta::InkAnnotationDialog* dialog) {
            // Found by its object name; if the spin box is renamed, findChild returns null and
            // this line dereferences it.
            dialog->findChild<QSpinBox*>(QStringLiteral("m_thicknessSpinBox"))->setValue(3);
            // Read before OK is pressed, so it is the live display that is checked and not the
            // effect of the command.
            shownWidth = three->GetPenThickness();
            PressOk(dialog);
        });
        three->ShowPropertiesDialog();
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(shownWidth, 3);
    }
    EXPECT_EQ(Stack()->Count(), 2);
    // Cancelled after a change: the item shows the model's pen again, no
    // step.
    InkAnnotationViewItem* flat = Item(2);
    {
        AnswerModal<Corvanta::InkAnnotationDialog> answer([](Corvanta::InkAnnotationDialog* dialog) {
            dialog->findChild<QSpinBox*>(QStringLiteral("m_thicknessSpinBox"))->setValue(9);
            dialog->reject();
        });
        flat->ShowPropertiesDialog();
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_EQ(flat->GetPenThickness(), 1);
    EXPECT_EQ(Stack()->Count(), 2);
    m_cv.PauseAnswering(false);
    const SavedAnnots saved = m_cv.Save(m_dir);
    // The first dialog added an undo step, yet the whole annotation must be equal to the one saved
    // before it.
    EXPECT_EQ(saved.annots.at(0), before.annots.at(0));
    const QJsonObject bs = saved.annots.at(1).value("/BS").toObject();
    EXPECT_NEAR(bs.value("/W").toDouble(), 3, 0.01);
    ExpectNumbers(Numbers(bs, "/D"), {3, 2}, "/D");
    EXPECT_EQ(saved.annots.at(1).value("/C"), before.annots.at(1).value("/C"));
    EXPECT_EQ(saved.annots.at(2), before.annots.at(2));
}

TEST_F(InkAnnotationsTest, DialogOffersSevenStylesAndCouplesItsOpacity)
{
    Corvanta::InkAnnotationDialog dialog(nullptr);
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 7);
    EXPECT_EQ(dialog.GetLineDashPattern(), (KWB::DashPattern{{1, 0}, 0}));
    EXPECT_EQ(dialog.GetThickness(), 0);
    // The phase 22 is 4 + 2 + 16, so the line begins with the last gap of 2 and goes on with the
    // dash of 4.
    EXPECT_EQ(dialog.GetLineDashStyles()[5], (KWB::DashPattern{{4, 2, 16, 2}, 22}));
    dialog.SetLineDashPattern(KWB::DashPattern{{3, 2}, 0});
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 7);
    // The phase counts when patterns are compared: {3, 2} with phase 0 is one of the seven, with
    // phase 1 it is a new one, which is added as the eighth entry and chosen.
    dialog.SetLineDashPattern(KWB::DashPattern{{3, 2}, 1});
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 8);
    EXPECT_EQ(dialog.GetLineDashPattern(), (KWB::DashPattern{{3, 2}, 1}));
    dialog.SetThickness(150);
    EXPECT_EQ(dialog.GetThickness(), 99);
    // Hundredths are cut off, not rounded: 0.555 gives 0.55. An opacity of 0.333 can't be shown
    // exactly either, so ChangedValues must not take it from the dialog.
    dialog.SetOpacity(0.555);
    EXPECT_DOUBLE_EQ(dialog.GetOpacity(), 0.55);
    dialog.SetOpacity(1.0);
    EXPECT_DOUBLE_EQ(dialog.GetOpacity(), 1.0);
    // Nothing changed by the user: the model's values stay.
    const KWB::InDialogInkAnnotationProperties model(Qt::red, 1.5, 0.333, KWB::DashPattern{{5, 1, 1}, 0}, "t", "s");
    // The dialog now holds thickness 99, opacity 1 and another dash pattern, all put there by its
    // setters. Since the model's values come back, values set by code do not count as the user's
    // changes.
    const KWB::InDialogInkAnnotationProperties after = dialog.ChangedValues(model);
    EXPECT_EQ(after.lineWidth, 1.5);
    EXPECT_EQ(after.opacity, 0.333);
    EXPECT_EQ(after.dashPattern, model.dashPattern);
    EXPECT_EQ(after.lineColor, model.lineColor);
}

// Each command's first run, undo and redo, each history saved at its end.
TEST_F(InkAnnotationsTest, CommandsFirstRunUndoAndRedoReachTheFile)
{
    const QString pdf = InkPdf();
    if (pdf.isEmpty() || !HasProgram("qpdf"))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    // 0 saves after the first run, 1 after undoing the properties alone, 2 after undoing both
    // commands and redoing both. Each history gets a fresh document, so none starts from the state
    // another one left.
    for (const int undos : {0, 1, 2}) {
        SCOPED_TRACE(undos);
        QTemporaryDir dir;
        ControllerView cv;
        ASSERT_TRUE(cv.Open(pdf, dir) && cv.WaitLoaded());
        InkAnnotationViewItem* item = nullptr;
        for (KWB::AnnotationViewItem* it : cv.Controller()->GetAnnotationItemList())
            if (it->GetAnnotation()->GetAnnotationInfo().index == 1)
                item = qobject_cast<InkAnnotationViewItem*>(it);
        ASSERT_TRUE(item);
        auto ink = std::dynamic_pointer_cast<InkAnnotation>(item->GetAnnotation());
        const QRectF oldRect = ink->GetBoundingRect();
        const QVector<Line> oldLines = ink->GetLines();
        QVector<Line> newLines = oldLines;
        // Halves the distance to x = 200, the left edge of /Rect, and keeps y: 250, 280 and 300
        // become 225, 240 and 250, and the width of 150 becomes 75.
        for (Line& line : newLines)
            for (QPointF& p : line)
                p = QPointF(200 + (p.x() - 200) * 0.5, p.y());
        const KWB::InDialogInkAnnotationProperties oldProps(ink->GetColor(), ink->GetLineWidth(), ink->GetOpacity(),
                                                            ink->GetLineDashPattern(), ink->GetTitle(),
                                                            ink->GetSubject());
        const KWB::InDialogInkAnnotationProperties newProps(Qt::green, 4, 0.5, KWB::DashPattern{{1, 2}, 0}, "Who",
                                                            "What");
        int colours = 0;
        QObject::connect(ink.get(), &KWB::Annotation::AnnotationColorChanged, [&] { ++colours; });
        // The signals are emitted directly in place of a drag and a dialog, with the old values
        // taken beforehand for undo. The scaling must come first, because the history with a
        // single undo expects it to be kept.
        emit item->BorderRectScaled(item, oldRect, oldLines, QRectF(200, -350, 75, 100), newLines);
        emit item->InDialogPropertiesChanged(item, oldProps, newProps);
        KWB::UndoStack* stack = cv.View()->GetUndoStack();
        ASSERT_EQ(stack->Count(), 2);
        for (int i = 0; i < undos; ++i)
            stack->Undo();
        if (undos == 2) {
            stack->Redo();
            stack->Redo();
        }
        // Every step announces, so that the item follows.
        EXPECT_EQ(colours, undos == 0 ? 1 : undos == 1 ? 2 : 3);
        const SavedAnnots saved = cv.Save(dir);
        const QJsonObject a = saved.annots.at(1);
        if (undos == 1) {
            // The properties undone, the scaling kept.
            ExpectNumbers(Numbers(a, "/C"), {0, 0, 1}, "/C");
            EXPECT_NEAR(a.value("/BS").toObject().value("/W").toDouble(), 2, 0.01);
            ExpectNumbers(Numbers(a.value("/BS").toObject(), "/D"), {3, 2}, "/D");
            // This ink had no title, so undo has to remove the key that the command added.
            EXPECT_FALSE(a.contains("/T"));
            ExpectNumbers(Numbers(a, "/Rect"), {200, 250, 275, 350}, "/Rect");
            continue;
        }
        ExpectNumbers(Numbers(a, "/Rect"), {200, 250, 275, 350}, "/Rect");
        ExpectNumbers(Strokes(a)[1], {225, 260, 240, 340, 250, 300}, "stroke 1");
        ExpectNumbers(Numbers(a, "/C"), {0, 1, 0}, "/C");
        EXPECT_NEAR(a.value("/CA").toDouble(), 0.5, 0.01);
        EXPECT_NEAR(a.value("/BS").toObject().value("/W").toDouble(), 4, 0.01);
        ExpectNumbers(Numbers(a.value("/BS").toObject(), "/D"), {1, 2}, "/D");
        EXPECT_EQ(TextOf(a, "/T"), "Who");
        EXPECT_EQ(TextOf(a, "/Subj"), "What");
    }
}

TEST_F(InkAnnotationsTest, RendersShowTheStrokesAtTheirNewPlace)
{
    if (!HasProgram("pdftoppm") || !HasProgram("mutool"))
        GTEST_SKIP() << "pdftoppm or mutool missing";
    // The same page without annotations, so that whatever differs from it in a render was drawn by
    // an annotation.
    const QString bare = InkPdf(true);
    if (!Open(InkPdf()) || bare.isEmpty())
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    // Right by 20 and, with the model's y downwards, up by 20: /Rect 200 250 350 350 becomes 220
    // 270 370 370.
    emit Item(1)->ItemMoved(Item(1), QPointF(20, -20));
    ASSERT_EQ(Stack()->Count(), 1);
    const SavedAnnots saved = m_cv.Save(m_dir);
    const QString file = m_dir.filePath("saved1.pdf");
    const QRectF rect = RectOf(saved.annots.at(1));
    EXPECT_EQ(rect, QRectF(QPointF(220, 270), QPointF(370, 370)));
    for (const bool mutool : {false, true}) {
        SCOPED_TRACE(mutool ? "mutool" : "pdftoppm");
        const QImage render = mutool ? MutoolGray(file, m_dir.path(), "ink-m") : PopplerGray(file, m_dir.path(), "ink-p");
        // Each renderer is compared with its own picture of the bare page, because two renderers
        // need not agree on the pixels.
        const QImage reference =
            mutool ? MutoolGray(bare, m_dir.path(), "bare-m") : PopplerGray(bare, m_dir.path(), "bare-p");
        ASSERT_FALSE(render.isNull() || reference.isNull());
        const ChangedPixels moved = CountChanged(render, reference, rect, 400);
        EXPECT_GT(moved.inside, 100);
        EXPECT_EQ(moved.band, 0);
        // Where the strokes were and are no more (left of the new /Rect).
        const ChangedPixels old = CountChanged(render, reference, QRectF(QPointF(203, 250), QPointF(215, 268)), 400);
        EXPECT_EQ(old.inside, 0);
        const ChangedPixels first = CountChanged(render, reference, RectOf(saved.annots.at(0)), 400);
        EXPECT_GT(first.inside, 50);
    }
}

TEST_F(InkAnnotationsTest, HundredThousandPointsLoadScaleAndSave)
{
    if (!Open(ManyPointsInkPdf(100000)))
        GTEST_SKIP() << "qpdf missing";
    InkAnnotationViewItem* item = EditedItem(0);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->GetLines().size(), 1);
    ASSERT_EQ(item->GetLines()[0].size(), 100000);
    const QPointF right(item->GetBorderRect().right(), item->GetBorderRect().center().y());
    // Pulls the right handle 60 to the left: the width goes from 360 to 300 about the left edge at
    // 20, and the new right edge is 320.
    SceneDrag(item, right, right - QPointF(60, 0));
    ASSERT_EQ(Stack()->Count(), 1);
    const SavedAnnots saved = m_cv.Save(m_dir);
    const QVector<QVector<double>> strokes = Strokes(saved.annots.at(0));
    ASSERT_EQ(strokes.size(), 1);
    ASSERT_EQ(strokes[0].size(), 200000);
    // An assertion, so that a broken stroke stops at its first bad number and does not report up
    // to 200,000 of them.
    for (const double v : strokes[0])
        ASSERT_TRUE(std::isfinite(v));
    ExpectNumbers(Numbers(saved.annots.at(0), "/Rect"), {20, 100, 320, 150}, "/Rect");
    // 199998 is 2 * 99999, the x of the last point. It was 379.9964 and becomes 20 + 359.9964 *
    // 300 / 360 = 319.997.
    EXPECT_NEAR(strokes[0][199998], 20 + (360.0 * 99999 / 100000) * 300 / 360, 0.01);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
