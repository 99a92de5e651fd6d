// The path editor over a vector token's box on a shown page: clicks append
// points, drags move nodes, double clicks insert and remove nodes, and the
// edited path reaches the page through GetToolInfo and CreateVectorToken.
#include "kwb/Token_Editing/TokenViewFixture.h"
#include "kwb/Annotations/GoldenImage.h"

#include "KWB/Token_Editing/Model/PdfVectorToken.h"
#include "KWB/Token_Editing/Model/TokenCreationData.h"
#include "KWB/Token_Editing/VectorBoundingBox.h"
#include "KWB/Token_Editing/VectorTokenEdit.h"
#include "KWB/Token_Editing/VectorViewPrediction.h"
#include "KWB/Wrappers/PdfPage.h"

#include <QElapsedTimer>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Corvanta {
namespace KWBTest {

using namespace KWB;

namespace {

// The double-click interval for one test, given back however it ends.
class DoubleClickInterval {
public:
    // The interval is one setting for the whole application. The old value is read in the
    // initialiser, before the body overwrites it.
    explicit DoubleClickInterval(int ms) : m_old(QApplication::doubleClickInterval())
    {
        QApplication::setDoubleClickInterval(ms);
    }
    ~DoubleClickInterval() { QApplication::setDoubleClickInterval(m_old); }

private:
    int m_old;
};

// Lists a subpath's nodes in the editor's own coordinates: the first segment's begin, then each
// segment's end, so n segments give n + 1 nodes and a closed path names its first node twice.
// Later begin points are not read, so a gap between two segments would not show here; the tests
// compare the shared node pointers for that. A subpath with only a start point gives an empty
// list.
QVector<QPointF> Nodes(const SubpathInfoPtr& s)
{
    QVector<QPointF> nodes;
    if (s->segments.isEmpty())
        return nodes;
    nodes.append(s->segments.first()->GetBeginPoint()->GetPosition());
    for (const LineInfoPtr& l : s->segments)
        nodes.append(l->GetEndPoint()->GetPosition());
    return nodes;
}

} // namespace

// SetUp places a box over the gray rectangle but starts no editor. A test must call StartEditing
// or EditRecord to set m_editor before it uses SendToEditor or PageNodes, which read the pointer
// unchecked.
class PathEditorTest : public TokenEditingViewTest {
protected:
    void SetUp() override
    {
        TokenEditingViewTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before m_item is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The gray rectangle (390, 290, 120 x 70): a box wide enough to
        // take the pointer.
        auto* token = dynamic_cast<PdfVectorToken*>(m_item->GetContentEditor()->GetVectorToken(3));
        ASSERT_TRUE(token);
        m_box = new VectorBoundingBox(token, m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer),
                                      VectorTokenToolInfo::PolylineTemplate, TokenEditMoveScale);
    }
    void TearDown() override
    {
        // The box was built on the page item and its layer, so it goes before the base class takes
        // the view down. After a skipped SetUp the pointer is null and the delete does nothing.
        delete m_box;
        TokenEditingViewTest::TearDown();
    }
    // Converts page coordinates to those of the page item. The tests pass the result to the
    // editor's mapFromParent, which is right only while the editor's parent shares the page item's
    // coordinates.
    QPointF Item(QPointF page) const { return m_item->MapFromUserSpace(page); }
    // A scene event of an exact position straight to the editor.
    void SendToEditor(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The position is in the editor's coordinates and may be fractional. The button is the one
        // that changed, the buttons are those still down, so a release names the left button but
        // holds none.
        QGraphicsSceneMouseEvent event(type);
        event.setPos(pos);
        event.setScenePos(m_editor->mapToScene(event.pos()));
        event.setButton(button);
        event.setButtons(buttons);
        m_gv->scene()->sendEvent(m_editor, &event);
    }
    void DoubleClickAt(QPointF page)
    {
        // The second press of a double click arrives as a MouseButtonDblClick in place of a press.
        // The timers are settled only after the last release; settled in between, the first click
        // could take effect as a single click.
        Send(QEvent::MouseButtonPress, page, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, page, Qt::LeftButton, Qt::NoButton);
        Send(QEvent::MouseButtonDblClick, page, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, page, Qt::LeftButton, Qt::NoButton);
        SettleClickTimers();
    }
    // An editor of a record in user space.
    VectorTokenEdit* EditRecord(const QVector<QVector<QPointF>>& subpaths, const QVector<bool>& closed,
                                bool curves = false)
    {
        auto record = std::make_shared<VectorTokenToolInfo>();
        record->templateKind = VectorTokenToolInfo::PolylineTemplate;
        for (int s = 0; s < subpaths.size(); ++s) {
            auto subpath = std::make_shared<SubpathInfo>();
            const QVector<QPointF>& p = subpaths[s];
            // A closed subpath gets one more segment, from the last point back to the first: four
            // points give four segments closed and three open. The modulo below makes that wrap.
            const int n = closed[s] ? p.size() : p.size() - 1;
            for (int i = 0; i < n; ++i) {
                // Separate point objects per segment, as a record may have.
                const QPointF a = p[i], b = p[(i + 1) % p.size()];
                // The control points stand at a third and two thirds of the chord, 10 units above
                // it, since page y grows downwards. At t = 1/2 they weigh 3/8 each, so the curve
                // rises 3/4 of 10, or 7.5: from (400, -310) to (500, -310) it passes through (450,
                // -317.5).
                if (curves)
                    subpath->segments << std::make_shared<CubicBezierCurve>(
                        MakeNode(a), MakeControl(a + (b - a) / 3 + QPointF(0, -10)),
                        MakeControl(a + 2 * (b - a) / 3 + QPointF(0, -10)), MakeNode(b));
                else
                    subpath->segments << std::make_shared<StraightLine>(MakeNode(a), MakeNode(b));
            }
            subpath->closed = closed[s];
            subpath->noStartPoint = false;
            record->subpaths << subpath;
        }
        // Each call starts a new editor, so a caller fetches GetSubpaths() again afterwards; a
        // subpath kept from before belongs to the earlier record.
        m_editor = m_box->StartEditing(record);
        return m_editor;
    }
    // Maps the nodes out of the editor's coordinates into page coordinates, so that they can be
    // compared with the points a test clicked, wherever the editor itself lies.
    QVector<QPointF> PageNodes(int subpath) const
    {
        QVector<QPointF> page;
        for (const QPointF& p : Nodes(m_editor->GetSubpaths()[subpath]))
            page.append(m_item->MapToUserSpace(m_editor->mapToParent(p)));
        return page;
    }

    VectorBoundingBox* m_box = nullptr;
    VectorTokenEdit* m_editor = nullptr;
};

void ExpectPoints(const QVector<QPointF>& got, const QVector<QPointF>& want, double tolerance = 0.01)
{
    // Unequal sizes end only this function, before an index runs past the shorter list; the
    // calling test goes on. The tolerance holds for x and y separately.
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x(), want[i].x(), tolerance) << i;
        EXPECT_NEAR(got[i].y(), want[i].y(), tolerance) << i;
    }
}

TEST_F(PathEditorTest, TheClickTimerWaitsHalfTheDoubleClickIntervalAndTwentyMilliseconds)
{
    for (const int interval : {400, 401, 500}) {
        DoubleClickInterval guard(interval);
        // The halving is a whole-number division: 401 gives 200 + 20 = 220, the same as 400, and
        // 500 gives 270. Each guard restores the interval at the end of its round, so the next one
        // saves the true old value.
        EXPECT_EQ(VectorTokenEdit::ClickInterval(), interval / 2 + 20) << interval;
    }
    DoubleClickInterval guard(400);
    EXPECT_EQ(VectorTokenEdit::ClickInterval(), 220);
}

TEST_F(PathEditorTest, ClicksOnEmptySpaceAppendPointsAndDragsMoveThem)
{
    m_editor = m_box->StartEditing();
    // Each point within reach of the last: the editor covers the path and
    // 20 units around the pointer.
    const QPointF a(400, -300), b(415, -312), c(430, -300);
    Click(a);
    ASSERT_EQ(m_editor->GetSubpaths().size(), 1);
    // The pointer is kept through the whole test: later clicks must extend this same subpath, not
    // replace it with a new one.
    const SubpathInfoPtr s = m_editor->GetSubpaths()[0];
    EXPECT_EQ(s->color, QColor(Qt::red));
    EXPECT_EQ(s->width, 3);
    EXPECT_FALSE(s->noStartPoint);
    EXPECT_TRUE(s->segments.isEmpty()); // nothing drawn yet, only the start's handle
    ASSERT_TRUE(s->startPoint);
    EXPECT_EQ(m_item->MapToUserSpace(m_editor->mapToParent(s->startPoint->GetPosition())), a);
    Click(b);
    ASSERT_EQ(s->segments.size(), 1);
    // Compares pointers, not positions: the first segment has to begin at the very node that the
    // first click made.
    EXPECT_EQ(s->segments[0]->GetBeginPoint(), s->startPoint);
    Click(c);
    ASSERT_EQ(s->segments.size(), 2);
    EXPECT_EQ(s->segments[1]->GetBeginPoint(), s->segments[0]->GetEndPoint()); // one node between them
    ExpectPoints(PageNodes(0), {a, b, c});
    // Dragging the middle node moves it in both segments.
    Drag(b, b + QPointF(10, 15));
    ExpectPoints(PageNodes(0), {a, b + QPointF(10, 15), c});
    // The node is still one object after the drag. Were it two at the same place, the drag would
    // have moved one end and torn the path.
    EXPECT_EQ(s->segments[1]->GetBeginPoint(), s->segments[0]->GetEndPoint());
    // A click on the straight segment selects it without handles.
    Click((a + b + QPointF(10, 15)) / 2);
    // The click fell at (412.5, -298.5), halfway between (400, -300) and the dragged node at (425,
    // -297). A straight segment has no control points to show.
    EXPECT_FALSE(m_editor->ShowsControlHandles());
    EXPECT_EQ(s->segments.size(), 2); // no point appended
}

TEST_F(PathEditorTest, AReleaseLessThanTwoUnitsFromThePressIsAClick)
{
    m_editor = m_box->StartEditing();
    const QPointF a = m_editor->mapFromParent(Item(QPointF(420, -320)));
    struct Case {
        double distance;
        bool click;
    };
    for (const Case c : {Case{1.99, true}, Case{2.0, false}}) {
        SCOPED_TRACE(c.distance);
        // Counts points: none without a subpath, otherwise the start point and one for each
        // segment. The first round goes from 0 to 1, and the second must stay at 1.
        const int before = m_editor->GetSubpaths().isEmpty() ? 0 : 1 + m_editor->GetSubpaths()[0]->segments.size();
        SendToEditor(QEvent::GraphicsSceneMousePress, a, Qt::LeftButton, Qt::LeftButton);
        SendToEditor(QEvent::GraphicsSceneMouseRelease, a + QPointF(c.distance, 0), Qt::LeftButton, Qt::NoButton);
        // Asked before the timers are settled, because a click stays pending only until its timer
        // runs out. The point is appended then, so the count is taken after settling.
        EXPECT_EQ(m_editor->IsClickPending(), c.click);
        SettleClickTimers();
        const int after = m_editor->GetSubpaths().isEmpty() ? 0 : 1 + m_editor->GetSubpaths()[0]->segments.size();
        EXPECT_EQ(after, before + (c.click ? 1 : 0));
    }
}

TEST_F(PathEditorTest, AClickOnACurveShowsItsHandlesAndDoubleClicksInsertNodes)
{
    const QPointF a(400, -310), b(500, -310);
    EditRecord({QVector<QPointF>{a, b}}, {false}, true);
    const SubpathInfoPtr s = m_editor->GetSubpaths()[0];
    ASSERT_EQ(s->segments.size(), 1);
    ASSERT_TRUE(s->segments[0]->IsCubic());
    // The curve at t = 1/2 lies 7.5 units above the chord.
    const QPointF onCurve(450, -317.5);
    // Both end nodes have y -310, so a box drawn around the nodes alone would miss the bulge at
    // -317.5.
    EXPECT_TRUE(m_editor->boundingRect().contains(m_editor->mapFromParent(Item(onCurve))));
    EXPECT_TRUE(m_editor->IsPressedOnLine(m_editor->mapFromParent(Item(onCurve))));
    Click(onCurve);
    EXPECT_TRUE(m_editor->ShowsControlHandles());
    EXPECT_EQ(m_editor->GetPressedSegment(), s->segments[0]);
    DoubleClickAt(onCurve);
    ASSERT_EQ(s->segments.size(), 2);
    EXPECT_FALSE(m_editor->ShowsControlHandles());
    // The split leaves one node object shared by the two halves, so a later drag keeps them
    // joined.
    EXPECT_EQ(s->segments[0]->GetEndPoint(), s->segments[1]->GetBeginPoint());
    // The inserted node is allowed 1.5 units of distance from the pointer on a curve; the straight
    // segment below is held to the default 0.01.
    ExpectPoints(PageNodes(0), {a, onCurve, b}, 1.5);
    // On a straight segment the node goes exactly where the pointer is.
    m_editor = nullptr;
    EditRecord({QVector<QPointF>{a, b}}, {false});
    const SubpathInfoPtr line = m_editor->GetSubpaths()[0];
    DoubleClickAt(QPointF(430, -311));
    ASSERT_EQ(line->segments.size(), 2);
    // The pointer was one unit off the line, which runs at y -310. The node is expected at -311,
    // where the pointer was, and not moved onto the line.
    ExpectPoints(PageNodes(0), {a, QPointF(430, -311), b});
}

TEST_F(PathEditorTest, DoubleClicksRemoveInnerEndAndSeamNodes)
{
    const QPointF a(400, -300), b(450, -340), c(500, -300), d(450, -295);
    struct Case {
        const char* name;
        bool closed;
        QPointF node;
        QVector<QPointF> after;
    };
    const Case cases[] = {
        {"inner node", false, b, {a, c, d}},
        {"end node", false, d, {a, b, c}},
        {"seam node of a closed path", true, a, {d, b, c, d}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EditRecord({QVector<QPointF>{a, b, c, d}}, {k.closed});
        DoubleClickAt(k.node);
        // Without its seam a, the closed path a b c d a becomes d b c d: the first segment now
        // begins at d, and the one that led from d back to a is gone. An open path instead loses
        // its last segment with its end node, or has the neighbours of an inner node joined.
        ExpectPoints(PageNodes(0), k.after);
        const SubpathInfoPtr s = m_editor->GetSubpaths()[0];
        // Starts at the second segment, so the joints inside the path are checked but not the seam
        // of a closed one.
        for (int j = 1; j < s->segments.size(); ++j)
            EXPECT_EQ(s->segments[j]->GetBeginPoint(), s->segments[j - 1]->GetEndPoint()) << j;
    }
    // Between two curves: one straight segment from the first's begin to
    // the second's end.
    EditRecord({QVector<QPointF>{a, b, c}}, {false}, true);
    DoubleClickAt(b);
    const SubpathInfoPtr s = m_editor->GetSubpaths()[0];
    ASSERT_EQ(s->segments.size(), 1);
    EXPECT_FALSE(s->segments[0]->IsCubic());
    ExpectPoints(PageNodes(0), {a, c});
}

TEST_F(PathEditorTest, ADoubleClickOnAControlPointChangesNothing)
{
    const QPointF a(400, -300), b(460, -300), c(500, -300);
    EditRecord({QVector<QPointF>{a, b, c}}, {false}, true);
    const SubpathInfoPtr s = m_editor->GetSubpaths()[0];
    // Press the end node first: it records the neighbouring segments.
    Click(c);
    // The first control point of the first curve, near (420, -310). It is read back from the
    // editor and mapped to the page, since DoubleClickAt takes page coordinates.
    const QPointF control = m_item->MapToUserSpace(m_editor->mapToParent(s->segments[0]->GetControlPoints()[0]->GetPosition()));
    DoubleClickAt(control);
    // Removing a node would leave one segment and inserting one would leave three.
    EXPECT_EQ(s->segments.size(), 2);
    ExpectPoints(PageNodes(0), {a, b, c});
}

TEST_F(PathEditorTest, ARecordsPathIsDrawnAtOnceAndStaysJoinedWhenAnInnerNodeIsDragged)
{
    const QPointF a(400, -300), b(450, -340), c(500, -300);
    EditRecord({QVector<QPointF>{a, b, c}}, {false});
    // Drawn at once: the clip covers the path.
    const QRectF clip = m_editor->GetClipRect();
    EXPECT_TRUE(clip.contains(m_editor->mapFromParent(Item(a))));
    EXPECT_TRUE(clip.contains(m_editor->mapFromParent(Item(b))));
    const SubpathInfoPtr s = m_editor->GetSubpaths()[0];
    // EditRecord made two separate point objects for b. The editor has to merge them into one on
    // loading, or the drag below would move only one of the segments.
    EXPECT_EQ(s->segments[0]->GetEndPoint(), s->segments[1]->GetBeginPoint());
    Drag(b, b + QPointF(0, 20));
    ExpectPoints(PageNodes(0), {a, b + QPointF(0, 20), c});
    // What the view shows: the editor's path (drawn in the record's
    // colour, black when it has none) halfway along each segment.
    const QImage image = m_gv->viewport()->grab().toImage();
    for (const QPointF& mid : {(a + b + QPointF(0, 20)) / 2, (b + QPointF(0, 20) + c) / 2}) {
        const QPoint p = At(mid);
        int dark = 0;
        // Looks at 5 x 5 pixels around the midpoint, which allows for rounding and smoothed edges.
        // Both midpoints, (425, -310) and (475, -310), lie over the gray rectangle, so a pixel has
        // to be darker than 100 to count, not merely other than white.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                dark += image.valid(p.x() + dx, p.y() + dy) && qGray(image.pixel(p.x() + dx, p.y() + dy)) < 100;
        EXPECT_GT(dark, 0) << mid.x() << "," << mid.y();
    }
}

TEST_F(PathEditorTest, TheEditedPathReachesThePageAsDrawn)
{
    if (QdfContent(m_fixture).isEmpty())
        GTEST_SKIP() << "qpdf is not available";
    m_editor = m_box->StartEditing();
    const QPointF a(400, -300), b(415, -312), c(428, -303);
    for (const QPointF& p : {a, b, c})
        Click(p);
    Drag(b, b + QPointF(-5, 10));
    const VectorTokenToolInfoPtr info = m_box->GetToolInfo();
    ASSERT_EQ(info->templateKind, VectorTokenToolInfo::PolylineTemplate);
    ASSERT_EQ(info->subpaths.size(), 1);
    auto page = std::dynamic_pointer_cast<PdfPage>(m_item->GetPage());
    ASSERT_TRUE(page);
    page->CreateVectorToken(info);
    const QString saved = Save(*m_doc);
    const QVector<ContentOp> ops = ContentOps(QdfContent(saved));
    // The last path: m l l and its painting operator.
    int m = ops.size() - 1;
    while (m >= 0 && ops[m].op != "m")
        --m;
    ASSERT_GE(m, 0);
    ASSERT_GE(ops.size() - m, 3);
    EXPECT_EQ(ops[m + 1].op, "l");
    EXPECT_EQ(ops[m + 2].op, "l");
    const QVector<QPointF> want{a, b + QPointF(-5, 10), c};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(ops[m + k].operands.size(), 2);
        EXPECT_NEAR(ops[m + k].operands[0], want[k].x(), 0.01) << k;
        // The content stream has y growing upwards, so the sign turns: the node dragged to (410,
        // -302) is written as 410 302.
        EXPECT_NEAR(ops[m + k].operands[1], -want[k].y(), 0.01) << k;
    }
    const QImage image = Pdftoppm(saved);
    if (image.isNull())
        GTEST_SKIP() << "pdftoppm is not available";
    // Stroked pixels halfway along each segment.
    for (int k = 0; k < 2; ++k) {
        // The picture has one pixel per page unit and its rows count from the top of the 792 unit
        // high page. The first midpoint, (405, -301), is therefore looked for at column 405, row
        // 491.
        const QPointF mid = (want[k] + want[k + 1]) / 2;
        int ink = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (qGray(image.pixel(int(std::lround(mid.x())) + dx, int(std::lround(792 + mid.y())) + dy)) < 160)
                    ++ink;
        EXPECT_GT(ink, 0) << k;
    }
}

TEST_F(PathEditorTest, HostileRecordsLoadAndReachThePageWithoutNonFiniteNumbers)
{
    if (QdfContent(m_fixture).isEmpty())
        GTEST_SKIP() << "qpdf is not available";
    // 100,000 segments, then repeated and non-finite points.
    QVector<QPointF> many;
    many.reserve(100001);
    // Gives 100,001 points and so 100,000 segments, a zigzag from x 400 to 500 with y switching
    // between -300 and -310.
    for (int i = 0; i <= 100000; ++i)
        many.append(QPointF(400 + 0.001 * i, -300 - 10 * (i % 2)));
    QElapsedTimer timer;
    timer.start();
    EditRecord({many}, {false});
    ASSERT_EQ(m_editor->GetSubpaths()[0]->segments.size(), 100000);
    const VectorTokenToolInfoPtr info = m_box->GetToolInfo();
    // The full count must come back: no segment may be dropped or merged on the way through the
    // editor.
    ASSERT_EQ(info->subpaths[0]->segments.size(), 100000);
    // A hang bound, far from the 100,000² steps of a quadratic walk and far
    // beyond the seconds a linear one takes.
    EXPECT_LT(timer.elapsed(), 120000) << "100,000 segments did not reach the page";

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The first segment has no length, and the next three each touch a point with a NaN or
    // infinite coordinate.
    EditRecord({QVector<QPointF>{{400, -300}, {400, -300}, {nan, -310}, {450, inf}, {480, -320}}}, {false});
    auto page = std::dynamic_pointer_cast<PdfPage>(m_item->GetPage());
    page->CreateVectorToken(m_box->GetToolInfo());
    const QByteArray content = QdfContent(Save(*m_doc));
    ASSERT_FALSE(content.isEmpty());
    EXPECT_FALSE(content.contains("nan"));
    EXPECT_FALSE(content.contains("inf"));
    const QVector<ContentOp> ops = ContentOps(content);
    ASSERT_FALSE(ops.isEmpty());
    int m = ops.size() - 1;
    while (m >= 0 && ops[m].op != "m")
        --m;
    ASSERT_GE(m, 0);
    // Goes from the last path start to the end of the content, so it covers the operands written
    // for this path. This complements the text search above, which looks only for the spelled-out
    // names.
    for (int k = m; k < ops.size(); ++k)
        for (const double v : ops[k].operands)
            EXPECT_TRUE(std::isfinite(v));
    // Path painting operators take no operands, while m, l and c do, so an empty list here means
    // that the content does not stop in the middle of a path.
    EXPECT_EQ(ops.last().operands.size(), 0u);
}

// What the editor and its overlay draw, item by item on white (the page
// under them apart), against golden pictures: a polyline with its node
// squares and dashed outline, and a curve whose control handles show after
// a click on it.
TEST_F(PathEditorTest, TheEditorDrawsItsPathNodesAndHandlesAsItsGoldenPictures)
{
    // Reads m_editor when called, not when defined, so the same lambda draws the second editor
    // further down.
    auto picture = [this] {
        VectorViewPrediction* overlay = m_editor->GetPreview();
        QRectF area = m_editor->sceneBoundingRect();
        if (overlay)
            area |= overlay->sceneBoundingRect();
        // Rounds outwards to whole pixels and adds a margin of 4, so that strokes and handles at
        // the edge are not cut off.
        const QRect box = area.toAlignedRect().adjusted(-4, -4, 4, 4);
        QImage image(box.size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels; without the fill the comparison would depend on
        // leftover memory.
        image.fill(Qt::white);
        QPainter painter(&image);
        const QStyleOptionGraphicsItem option;
        // The editor is painted first and the overlay over it. The casts give both one pointer
        // type, and a missing overlay stays null and is skipped.
        for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(m_editor), static_cast<QGraphicsItem*>(overlay)}) {
            if (!item)
                continue;
            painter.save();
            // Takes the item's coordinates to the scene and then shifts the corner of the box to
            // pixel (0, 0). Save and restore keep one item's pen, brush and transform from
            // reaching the next.
            painter.setWorldTransform(item->sceneTransform() * QTransform::fromTranslate(-box.x(), -box.y()));
            item->paint(&painter, &option, nullptr);
            painter.restore();
        }
        return image;
    };
    const QPointF a(400, -300), b(440, -335), c(480, -300), d(440, -290);
    EditRecord({QVector<QPointF>{a, b, c, d}}, {false});
    // Without this check a missing overlay would be left out of the picture without a word and
    // show only as a difference from the golden one.
    ASSERT_TRUE(m_editor->GetPreview());
    ExpectGolden(picture(), QStringLiteral("path-editor-polyline"), QStringLiteral("Token_Editing"));

    m_editor = nullptr;
    EditRecord({QVector<QPointF>{QPointF(400, -310), QPointF(500, -310)}}, {false}, true);
    Click(QPointF(450, -317.5)); // on the curve
    // Checked before the comparison, so that a click which missed the curve is reported as that
    // and not as a wrong picture.
    ASSERT_TRUE(m_editor->ShowsControlHandles());
    ExpectGolden(picture(), QStringLiteral("path-editor-curve-handles"), QStringLiteral("Token_Editing"));
}

} // namespace KWBTest
} // namespace Corvanta
