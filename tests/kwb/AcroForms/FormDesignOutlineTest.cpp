// Form design on a real page item offscreen: the outlines' pointer shapes
// per zone at rotations 0 and 90, resize drags per zone (flipping, clipped
// to the page, zero size) ending in the resize request in user space, the
// move group kept on the page, the context menu and properties requests;
// then the placement layer's box and guide lines and its pointer handling.
#include "kwb/AcroForms/FormPageFixture.h"

#include "KWB/AcroForms/AddFormsOperationsLayer.h"
#include "KWB/Views/BasicScrollArea.h"

#include <QGraphicsLineItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QSignalSpy>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Does what the page controller does with presses on outlines: a left
// press inside forms the move group over the selection (movable unless
// Control is held), the release dissolves it and reports the move.
class DesignControler : public FormFieldsControler {
public:
    explicit DesignControler(MainDocViewPageItem* page)
        : FormFieldsControler(page), group(new PredictionGroupItem(this, page->GetLayer(MainDocViewPageItem::FormFieldPredictionsLayer)))
    {
        // The group is built once and reused for each drag: hidden here, shown by CreateGroup,
        // hidden again by DestroyGroup.
        group->hide();
    }
    // The call is logged before any filtering, so presses also counts the ones that form no group.
    // An entry reads "button zone": Qt::LeftButton is 1, so "1 0" is a left press inside the
    // outline and "1 1" a left press on an edge or corner. The latter returns early, which leaves
    // a resize drag to the outline itself.
    void UpdateSelection(Qt::MouseButton button, bool zone, bool, FormFieldsPrediction* outline, QPointF start,
                         QPointF press) override
    {
        presses << QStringLiteral("%1 %2").arg(int(button)).arg(zone);
        if (zone || button != Qt::LeftButton)
            return;
        outline->SetSelected(true);
        outline->SetFocus(true);
        focused = outline;
        selection = {outline};
        // Control is read from the application's current keyboard state, not from the press, so a
        // caller that sends events by hand cannot set it through the event.
        CreateGroup(!(QApplication::keyboardModifiers() & Qt::ControlModifier), start, press, outline->rect());
    }
    // The group gets its place before the outlines join it. They become its children, so setting
    // the geometry afterwards would carry them along and shift them.
    void CreateGroup(bool movable, QPointF, QPointF press, QRectF rect) override
    {
        SetScrollingEnabled(false);
        group->show();
        group->SetGeometry(rect);
        group->SetClickedPosition(press);
        group->SetMOvable(movable);
        for (FormFieldsPrediction* o : selection) {
            o->SetColor(QColor(204, 224, 236, 235), QColor(153, 193, 218, 235));
            group->addToGroup(o);
        }
    }
    // The outlines leave the group first, so the positions read and set below are no longer
    // relative to it. The selection and the focused outline are kept; the next left press inside
    // an outline replaces them.
    void DestroyGroup(bool movable, bool moved) override
    {
        SetScrollingEnabled(true);
        for (FormFieldsPrediction* o : selection) {
            o->SetColor(Qt::transparent, Qt::transparent);
            group->removeFromGroup(o);
        }
        group->hide();
        destroyed << QStringLiteral("%1 %2").arg(movable).arg(moved);
        // Without a real move the displacement keeps its earlier value. With one, the outlines are
        // put back: a drag from x 100 to x 130 gives a displacement of 30, and taking 30 off each
        // position returns the outline to 100.
        if (movable && moved && focused) {
            displacement = focused->CurrentTopLeftPoint() - focused->GetStartPosition();
            for (FormFieldsPrediction* o : selection)
                o->setPos(o->pos() - displacement);
        }
    }
    PredictionGroupItem* group;
    FormFieldsPrediction* focused = nullptr;
    QList<FormFieldsPrediction*> selection;
    QStringList presses;
    // One "movable moved" entry per DestroyGroup call, so "1 1" is a completed drag and "0 0" a
    // release of a group that was held in place.
    QStringList destroyed;
    QPointF displacement;
};

class FormDesignOutlineTest : public FormPageTest {
protected:
    void SetUp() override
    {
        FormPageTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked here
        // before the page is used. The pointers below then stay null, which does no harm because
        // the test bodies do not run either.
        if (IsSkipped())
            return;
        EnterDesign();
        m_design = new DesignControler(m_page);
        m_outline = new FormFieldsPrediction(m_design, m_page->GetLayer(MainDocViewPageItem::FormFieldPredictionsLayer));
        m_frame = new EditHoverIndicatorBorder(m_page->GetLayer(MainDocViewPageItem::FormFieldBordersLayer));
        m_outline->SetHoverIndicatorBorder(m_frame);
        // An arbitrary number that the resize test expects back as the second argument of the
        // signal.
        m_outline->SetOrderNumber(7);
        // Page-item coordinates start at the page's top-left corner; the
        // tests give points from there.
        m_o = m_page->boundingRect().topLeft();
        m_outline->SetGeometry(QRectF(100, 100, 80, 40).translated(m_o));
        m_outline->setZValue(50);
    }
    // The event goes straight to the outline, without the scene's hit testing. The point is used
    // as an item coordinate as it is, which works because the outline sits at position zero and
    // holds its place in its rectangle.
    void Hover(QPointF at)
    {
        QGraphicsSceneHoverEvent e(QEvent::GraphicsSceneHoverMove);
        e.setPos(at + m_o);
        e.setScenePos(m_outline->mapToScene(at + m_o));
        Scene()->sendEvent(m_outline, &e);
    }
    // Unlike Hover this maps from the page to the item, because the group has a position of its
    // own that changes with each move. The button fields follow Qt's convention: a move has no
    // causing button but reports the held ones, and a release reports none held.
    void Mouse(QGraphicsItem* item, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        QGraphicsSceneMouseEvent e(type);
        e.setPos(item->mapFromItem(m_page, at + m_o));
        e.setScenePos(m_page->mapToScene(at + m_o));
        e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
        e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
        Scene()->sendEvent(item, &e);
    }
    // The result is rounded to whole viewport pixels, so mapping it back to the page need not give
    // the same point.
    QPoint ViewAt(QPointF pageAt) const
    {
        return m_view->GetGraphicsView()->mapFromScene(m_page->mapToScene(pageAt + m_o));
    }

    DesignControler* m_design = nullptr;
    FormFieldsPrediction* m_outline = nullptr;
    EditHoverIndicatorBorder* m_frame = nullptr;
    QPointF m_o;
    // The page's bounds from its top-left corner.
    QRectF Bounds() const { return QRectF(QPointF(0, 0), m_page->boundingRect().size()); }
};

// A point inside each zone of the outline (100, 100, 80, 40).
const QPointF ZonePoint[9] = {{101, 101}, {101, 120}, {101, 138.5}, {140, 139}, {178.5, 138.5},
                              {179, 120}, {178.5, 101}, {140, 101}, {140, 120}};

// Zones run from 0 at the top-left corner down the left side, along the bottom, up the right side
// and back along the top to 7; 8 is the inside. A quarter turn of the page swaps the two diagonal
// shapes and the two split shapes, while the inside keeps the arrow.
TEST_F(FormDesignOutlineTest, PointerShapeFollowsTheZoneAndThePageRotation)
{
    struct Row {
        int zone;
        Qt::CursorShape upright, sideways;
    };
    const Row rows[] = {
        {0, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor}, {1, Qt::SplitHCursor, Qt::SplitVCursor},
        {2, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor}, {3, Qt::SplitVCursor, Qt::SplitHCursor},
        {4, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor}, {5, Qt::SplitHCursor, Qt::SplitVCursor},
        {6, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor}, {7, Qt::SplitVCursor, Qt::SplitHCursor},
        {8, Qt::ArrowCursor, Qt::ArrowCursor},
    };
    for (const quint16 rotation : {quint16(0), quint16(90)}) {
        m_page->SetRotation(rotation);
        ASSERT_EQ(m_design->GetPageRotation(), rotation);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << " zone " << row.zone);
            // The same points serve both rotations, since they are page-item coordinates and do
            // not turn with the view.
            Hover(ZonePoint[row.zone]);
            EXPECT_EQ(m_outline->GetZone(), row.zone);
            EXPECT_EQ(m_outline->cursor().shape(), rotation ? row.sideways : row.upright);
        }
    }
    // Hover enter and leave mark the hover frame.
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    Scene()->sendEvent(m_outline, &enter);
    EXPECT_TRUE(m_frame->IsHovered());
    QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
    Scene()->sendEvent(m_outline, &leave);
    EXPECT_FALSE(m_frame->IsHovered());
}

// The dragged edge lands on the pointer itself, with no offset from the press point: pressed at x
// 179 and moved to 220, the right edge ends at 220, not 221. An edge zone ignores the other
// coordinate, so the bottom stays at 140 there. An edge dragged past its opposite gives a
// normalized rectangle: the left edge at 250 with the right one at 180 becomes 180 to 250.
TEST_F(FormDesignOutlineTest, ResizeDragsPerZoneEndInTheResizeRequest)
{
    const QRectF b = Bounds();
    struct Row {
        const char* what;
        int zone;
        QPointF to;
        QRectF expected;
    };
    const Row rows[] = {
        {"right edge out", 5, {220, 110}, QRectF(QPointF(100, 100), QPointF(220, 140))},
        {"left edge past the right one flips", 1, {250, 120}, QRectF(QPointF(180, 100), QPointF(250, 140))},
        {"top-left corner", 0, {90, 95}, QRectF(QPointF(90, 95), QPointF(180, 140))},
        {"bottom-left corner", 2, {80, 160}, QRectF(QPointF(80, 100), QPointF(180, 160))},
        {"top-right corner", 6, {200, 90}, QRectF(QPointF(100, 90), QPointF(200, 140))},
        {"top edge past the bottom one flips", 7, {140, 160}, QRectF(QPointF(100, 140), QPointF(180, 160))},
        {"bottom edge onto the top: zero height", 3, {140, 100}, QRectF(100, 100, 80, 0)},
        {"bottom-right corner off the page is clipped", 4, b.bottomRight() + QPointF(50, 50),
         QRectF(QPointF(100, 100), b.bottomRight())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QSignalSpy resize(m_design, &FormFieldsControler::FormFieldHasToResizeSignal);
        // The press is sent directly and brings no hover along, so the hover first puts the
        // outline into this row's zone.
        Hover(ZonePoint[row.zone]);
        Mouse(m_outline, QEvent::GraphicsSceneMousePress, ZonePoint[row.zone]);
        // This is the opaque resize colour. CreateGroup's has an alpha of 235 and is not applied,
        // because UpdateSelection returns early for an edge press; the scroll lock checked next
        // does not come from CreateGroup either.
        EXPECT_EQ(m_outline->brush().color(), QColor(204, 224, 236));
        EXPECT_FALSE(m_view->GetScrollArea()->IsScrollingEnabled());
        Mouse(m_outline, QEvent::GraphicsSceneMouseMove, row.to);
        EXPECT_EQ(m_outline->rect(), row.expected.translated(m_o));
        Mouse(m_outline, QEvent::GraphicsSceneMouseRelease, row.to);
        EXPECT_TRUE(m_view->GetScrollArea()->IsScrollingEnabled());
        EXPECT_EQ(m_outline->brush().color(), QColor(Qt::transparent));
        EXPECT_EQ(m_outline->rect(), QRectF(100, 100, 80, 40).translated(m_o)); // until the command resizes the field
        // Stops the test on a wrong count, as the lines below index the first emission.
        ASSERT_EQ(resize.count(), 1);
        EXPECT_EQ(resize.at(0).at(0).toUInt(), m_page->GetPageNo());
        EXPECT_EQ(resize.at(0).at(1).toUInt(), 7u);
        const QRectF user = resize.at(0).at(2).toRectF();
        // The expected value goes through the page's own mapping, so this checks that the signal
        // carries the mapped rectangle, not that the mapping is right.
        const QRectF expectedUser = m_page->MapToUserSpace(row.expected.translated(m_o));
        EXPECT_NEAR(user.left(), expectedUser.left(), 1e-9);
        EXPECT_NEAR(user.top(), expectedUser.top(), 1e-9);
        EXPECT_NEAR(user.width(), expectedUser.width(), 1e-9);
        EXPECT_NEAR(user.height(), expectedUser.height(), 1e-9);
    }
    // A press and release without a move sends nothing; the selection was
    // asked for every press.
    QSignalSpy resize(m_design, &FormFieldsControler::FormFieldHasToResizeSignal);
    Hover(ZonePoint[5]);
    Mouse(m_outline, QEvent::GraphicsSceneMousePress, ZonePoint[5]);
    Mouse(m_outline, QEvent::GraphicsSceneMouseRelease, ZonePoint[5]);
    EXPECT_EQ(resize.count(), 0);
    // Eight table rows plus this press; the controller's log is not cleared between rows.
    EXPECT_EQ(m_design->presses.size(), 9);
    EXPECT_EQ(m_design->presses.last(), QStringLiteral("1 1"));
}

TEST_F(FormDesignOutlineTest, ContextMenuOncePerPressAndDoubleClickAsksForProperties)
{
    QSignalSpy menu(m_design, &FormFieldsControler::ShowFormFieldContextMenuSignal);
    QSignalSpy properties(m_design, &FormFieldsControler::ShowPropertiesDialogSignal);
    // Focus has to be set by hand, since no left press has gone through UpdateSelection to do it.
    m_outline->SetFocus(true);
    Hover(ZonePoint[8]);
    // A right press inside the focused field leaves the selection alone.
    Mouse(m_outline, QEvent::GraphicsSceneMousePress, ZonePoint[8], Qt::RightButton);
    EXPECT_TRUE(m_design->presses.isEmpty());
    QGraphicsSceneContextMenuEvent context(QEvent::GraphicsSceneContextMenu);
    context.setScreenPos(QPoint(321, 123));
    // Two menu events after one press must give a single signal; a second menu needs a new press.
    Scene()->sendEvent(m_outline, &context);
    Scene()->sendEvent(m_outline, &context);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toPoint(), QPoint(321, 123));
    EXPECT_EQ(m_outline->cursor().shape(), Qt::ArrowCursor);
    // Not after the mouse moved with a button held.
    Mouse(m_outline, QEvent::GraphicsSceneMousePress, ZonePoint[8], Qt::RightButton);
    Mouse(m_outline, QEvent::GraphicsSceneMouseMove, ZonePoint[8] + QPointF(5, 0), Qt::RightButton);
    // The press above would allow a new menu, but the move with the right button held cancels it,
    // so the count stays at one.
    Scene()->sendEvent(m_outline, &context);
    EXPECT_EQ(menu.count(), 1);

    QGraphicsSceneMouseEvent twice(QEvent::GraphicsSceneMouseDoubleClick);
    twice.setButton(Qt::LeftButton);
    // The view's controller takes the request directly (its properties flow
    // finds no focus field here and shows nothing); no signal goes out.
    Scene()->sendEvent(m_outline, &twice);
    EXPECT_EQ(properties.count(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Here the events enter through the viewport, so the view and scene choose the receiving item:
// first the outline, then the group once it has formed.
TEST_F(FormDesignOutlineTest, DraggedGroupMovesTheOutlineAndReportsTheDisplacement)
{
    QGraphicsView* view = m_view->GetGraphicsView();
    const QPointF start = ZonePoint[8];
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(start));
    ASSERT_EQ(m_design->presses, QStringList{QStringLiteral("1 0")});
    EXPECT_TRUE(m_design->group->isVisible());
    EXPECT_EQ(m_outline->parentItem(), m_design->group);
    EXPECT_EQ(m_outline->brush().color(), QColor(204, 224, 236, 235));
    EXPECT_TRUE(m_frame->IsSelected());
    for (int step = 1; step <= 3; ++step) {
        // QTest::mouseMove takes no button, so the move is built by hand with the left button
        // held.
        QMouseEvent move(QEvent::MouseMove, ViewAt(start + QPointF(10 * step, 5 * step)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    // Both ends are rounded to viewport pixels, so the real step may differ a little from (30,
    // 15). Comparing with the mapped-back step keeps the tolerance tight at any zoom.
    const QPointF pageStep = m_page->mapFromScene(view->mapToScene(ViewAt(start + QPointF(30, 15)))) -
                             m_page->mapFromScene(view->mapToScene(ViewAt(start)));
    // The group starts at the outline's top-left corner, 100 from the page's edge. Its final place
    // depends on the total distance from the press, not on the number of moves.
    EXPECT_NEAR(m_design->group->pos().x(), m_o.x() + 100 + pageStep.x(), 1e-6);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(start + QPointF(30, 15)));
    ASSERT_EQ(m_design->destroyed, QStringList{QStringLiteral("1 1")});
    EXPECT_NEAR(m_design->displacement.x(), pageStep.x(), 1e-6);
    EXPECT_NEAR(m_design->displacement.y(), pageStep.y(), 1e-6);
    // Back in place under the outline layer until the move command runs.
    EXPECT_EQ(m_outline->parentItem(), m_page->GetLayer(MainDocViewPageItem::FormFieldPredictionsLayer));
    // DestroyGroup has already taken the displacement off again, so the outline is back at 100
    // although the drag was reported.
    EXPECT_NEAR(m_outline->CurrentTopLeftPoint().x(), m_o.x() + 100, 1e-6);
    EXPECT_FALSE(m_design->group->isVisible());
}

// The group is driven directly with no selection and no focused outline, so DestroyGroup merely
// logs its arguments and computes no displacement.
TEST_F(FormDesignOutlineTest, GroupStaysOnThePage)
{
    const QRectF b = Bounds();
    PredictionGroupItem* group = m_design->group;
    struct Move {
        QPointF to;
        QPointF expected;
    };
    struct Row {
        const char* what;
        QRectF selection;
        bool movable;
        std::vector<Move> moves;
    };
    const Row rows[] = {
        {"free move", QRectF(100, 100, 80, 40), true, {{{150, 130}, {110, 110}}}},
        {"held at the right edge, vertical still follows",
         QRectF(100, 100, 80, 40),
         true,
         {{{140 + b.width(), 120}, {b.right() - 80, 100}}, {{160 + b.width(), 170}, {b.right() - 80, 150}}}},
        {"left and top", QRectF(100, 100, 80, 40), true, {{{-500, -500}, {b.left(), b.top()}}}},
        {"taller than the page: sideways, bottom on the bottom edge",
         QRectF(100, -10, 80, b.height() + 20),
         true,
         {{{150, 120}, {110, b.bottom() - (b.height() + 20)}}}},
        {"not movable", QRectF(100, 100, 80, 40), false, {{{300, 300}, {100, 100}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_design->destroyed.clear();
        group->show(); // as the controller shows it when it forms a group
        group->SetGeometry(row.selection.translated(m_o));
        // The grab point lies (40, 20) inside a selection at (100, 100). A pointer at (150, 130)
        // therefore puts the group at (110, 110), and one at x 140 plus the page width asks for a
        // full page width of travel, which is held at the right edge minus 80.
        group->SetClickedPosition(QPointF(140, 120) + m_o);
        group->SetMOvable(row.movable);
        for (const Move& m : row.moves) {
            Mouse(group, QEvent::GraphicsSceneMouseMove, m.to);
            EXPECT_NEAR(group->pos().x(), m.expected.x() + m_o.x(), 1e-9);
            EXPECT_NEAR(group->pos().y(), m.expected.y() + m_o.y(), 1e-9);
        }
        // Moves were sent in each row, yet the unmovable group must report "0 0": a move that had
        // no effect does not count as one.
        Mouse(group, QEvent::GraphicsSceneMouseRelease, row.moves.back().to);
        EXPECT_EQ(m_design->destroyed,
                  QStringList{QStringLiteral("%1 %2").arg(row.movable).arg(row.movable)});
    }
}

// The override cursor stack as it was, however the test ends.
struct OverrideCursors {
    // Override cursors form a stack shared by the whole application, so one left behind would
    // reach later tests. The loop pops until none is left, including the wait cursor that the test
    // below still has set when it ends.
    ~OverrideCursors()
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};

TEST(FormPlacementLayerTest, BoxAndGuideLinesFollowThePointer)
{
    OverrideCursors restore;
    QGraphicsScene scene(0, 0, 200, 150);
    auto* layer = new AddFormsOperationsLayer();
    scene.addItem(layer);
    QObject::connect(&scene, &QGraphicsScene::sceneRectChanged, layer, &AddFormsOperationsLayer::SetBoundingRect);
    EXPECT_EQ(layer->boundingRect(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(layer->zValue(), 1);
    // Connecting does not deliver the current scene rectangle, so the first one is passed by hand.
    // Later changes arrive through the signal, as the resize to 240 by 180 shows.
    layer->SetBoundingRect(scene.sceneRect());
    EXPECT_EQ(layer->GetVerticalLine()->line(), QLineF(0, 0, 0, 150));
    EXPECT_EQ(layer->GetHorizontalLine()->line(), QLineF(0, 0, 200, 0));
    scene.setSceneRect(0, 0, 240, 180);
    EXPECT_EQ(layer->boundingRect(), QRectF(0, 0, 240, 180));
    EXPECT_EQ(layer->GetHorizontalLine()->line(), QLineF(0, 0, 240, 0));
    // Sets the box's place and its 50 by 20 size without showing it; it takes a hover enter to do
    // that.
    layer->SetCursorIndicatorGeometry(QPointF(60, 40), QSizeF(50, 20));
    EXPECT_FALSE(layer->GetBox()->isVisible());

    // Enter without an override cursor: the pointer is hidden, all parts shown.
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    scene.sendEvent(layer, &enter);
    // The next line dereferences the cursor, so a null one has to end the test here.
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_TRUE(layer->GetBox()->isVisible() && layer->GetVerticalLine()->isVisible() &&
                layer->GetHorizontalLine()->isVisible());
    QGraphicsSceneHoverEvent move(QEvent::GraphicsSceneHoverMove);
    move.setPos(QPointF(80, 50));
    scene.sendEvent(layer, &move);
    EXPECT_EQ(layer->GetBox()->pos(), QPointF(80, 50));
    // Each guide line follows one coordinate: the vertical one takes x 80 and stays at y 0, the
    // horizontal one takes y 50 and stays at x 0. Both therefore keep spanning the whole layer.
    EXPECT_EQ(layer->GetVerticalLine()->pos(), QPointF(80, 0));
    EXPECT_EQ(layer->GetHorizontalLine()->pos(), QPointF(0, 50));

    QImage image(240, 180, QImage::Format_RGB888);
    // A new QImage holds uninitialized pixels, so it is filled before the scene is drawn over it.
    image.fill(Qt::white);
    {
        // The painter's own scope ends the painting before the pixels are read. Source and target
        // have the same size, so one scene unit is one pixel.
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 240, 180), QRectF(0, 0, 240, 180));
    }
    // The box at (80, 50) covers x 80 to 130 and y 50 to 70, so (100, 60) is inside it and clear
    // of both guide lines.
    EXPECT_EQ(image.pixelColor(100, 60), QColor(204, 224, 236));
    ExpectFormGolden(image, QStringLiteral("placement-layer"));

    // Leave: the pointer back, all parts hidden.
    QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
    scene.sendEvent(layer, &leave);
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_FALSE(layer->GetBox()->isVisible() || layer->GetVerticalLine()->isVisible());

    // Enter while another override cursor is set: nothing changes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The layer takes over the pointer only if no override cursor is set, so the wait cursor
    // survives and the box stays hidden.
    scene.sendEvent(layer, &enter);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(layer->GetBox()->isVisible());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
