// The preview table grid in an offscreen graphics view, driven by mouse
// events through the view: inserting, removing and dragging lines, border
// drags with and without Ctrl, moving, splitting, merging, selecting and
// the hover cursors.

#include "KWB/CustomExcelConversion/ExcelPreviewTableGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QSignalSpy>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using Grid = ExcelPreviewTableGrid;

// Reads the x of each line's start point in the grid's own coordinates, in the order the grid
// hands the lines out. Nothing is sorted here, so each comparison with an expected list also
// checks the order: columns inserted at 120 and then at 80 must come back as 80, 120.
QList<double> Xs(const QList<VerticalLine>& lines)
{
    QList<double> xs;
    for (const VerticalLine& line : lines)
        xs.append(line.toQLineF().x1());
    return xs;
}

QList<double> Ys(const QList<HorizontalLine>& lines)
{
    QList<double> ys;
    for (const HorizontalLine& line : lines)
        ys.append(line.toQLineF().y1());
    return ys;
}

// Drives a real view with synthetic mouse events, so hit testing, mouse grabbing and cursor
// changes run through Qt's own dispatch and not through direct calls to the item's handlers.
class ExcelPreviewTableGridTest : public ::testing::Test {
protected:
    // Makes one viewport pixel equal one scene unit: the scene rectangle has the size of the view,
    // and frame and scroll bars are off so that neither takes space. The exact positions expected
    // after a drag depend on this; a frame or another view size would shift or round them.
    void SetUp() override
    {
        view.reset(new QGraphicsView(&scene));
        view->setSceneRect(0, 0, 400, 300);
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFrameShape(QFrame::NoFrame);
        view->resize(400, 300);
        view->show();
    }

    // A grid at (10, 10), 200 by 100, in the given mode.
    Grid* MakeGrid(Grid::ACTION_MASK mode)
    {
        auto* grid = new Grid(10, 10, 200, 100);
        // The scene takes ownership, so the returned pointer stays valid until the scene is
        // destroyed and the tests must not delete it.
        scene.addItem(grid);
        grid->SetAction(mode);
        return grid;
    }

    // A mouse event at a point of the item's own coordinates.
    void Mouse(QGraphicsItem* item, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The point goes from item to scene to viewport, so this also works for an item under a
        // rotated parent. The last step rounds to whole pixels, and a fractional position
        // therefore reaches the grid as its nearest pixel.
        const QPoint p = view->mapFromScene(item->mapToScene(at));
        QMouseEvent event(type, p, view->viewport()->mapToGlobal(p), button, buttons, modifiers);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void Press(QGraphicsItem* item, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(item, QEvent::MouseButtonPress, at, button, button, modifiers);
    }
    // Moves to a point given in scene coordinates, the left button held.
    void DragTo(QPointF scenePoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Drags take scene points because the item's own coordinates shift while its left or top
        // border or the whole grid moves; a point given in those would mean another place after
        // each step.
        const QPoint p = view->mapFromScene(scenePoint);
        // A move reports no button of its own; the left button appears only in the set of held
        // buttons. Without it the view would treat the event as a hover and not as part of the
        // drag.
        QMouseEvent event(QEvent::MouseMove, p, view->viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                          modifiers);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void ReleaseAt(QPointF scenePoint, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint p = view->mapFromScene(scenePoint);
        // A release carries no modifiers, even after a Ctrl drag, so what Ctrl does must be
        // settled by the press and the moves.
        QMouseEvent event(QEvent::MouseButtonRelease, p, view->viewport()->mapToGlobal(p), button, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void Hover(QGraphicsItem* item, QPointF at) { Mouse(item, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }

    // Declared before the view and so destroyed after it: the view is gone by the time the scene
    // deletes its grids.
    QGraphicsScene scene;
    std::unique_ptr<QGraphicsView> view;
};

TEST_F(ExcelPreviewTableGridTest, LinesAreInsertedByMode)
{
    Grid* grid = MakeGrid(Grid::ACTION_INSERT_ROW_LINE);
    Press(grid, {50, 60});
    ReleaseAt(grid->mapToScene(50, 60));
    // No release follows this press or the next two, yet the line at 30 is expected below, so the
    // insertion belongs to the press.
    Press(grid, {50, 30});
    Press(grid, {50, 2});  // on the top border
    // 32 is 2 units from the line at 30 and the press before was 2 units from the border at 0.
    // Both add nothing, which leaves two lines, sorted although 60 came first.
    Press(grid, {50, 32}); // within the tolerance of a line
    EXPECT_EQ(Ys(grid->HorizontalLines()), (QList<double>{30, 60}));
    EXPECT_TRUE(grid->VerticalLines().isEmpty());
    // The direct call refuses a duplicate just as a click does.
    grid->InsertRowLine(60);
    EXPECT_EQ(grid->HorizontalLines().size(), 2) << "a line at an existing place";
    // Lines are kept in item coordinates and span the whole grid, here from 0 to the width of 200,
    // with no trace of the grid's position at (10, 10).
    EXPECT_EQ(grid->HorizontalLines().first().toQLineF(), QLineF(0, 30, 200, 30));

    grid->SetAction(Grid::ACTION_INSERT_COLUMN_LINE);
    Press(grid, {120, 45});
    Press(grid, {80, 45});
    Press(grid, {198, 45}); // on the right border
    EXPECT_EQ(Xs(grid->VerticalLines()), (QList<double>{80, 120}));
    EXPECT_EQ(grid->VerticalLines().first().toQLineF(), QLineF(80, 0, 80, 100));
}

TEST_F(ExcelPreviewTableGridTest, TheLineUnderTheCursorIsRemoved)
{
    Grid* grid = MakeGrid(Grid::ACTION_REMOVE_LINE);
    for (double y : {30.0, 60.0})
        grid->InsertRowLine(y);
    grid->InsertColumnLine(100);
    // The point lies exactly on the row line at 30 but 3 units beside the column line at 100. The
    // column line goes all the same, and one press removes one line only.
    Press(grid, {103, 30}); // column lines win over row lines
    EXPECT_TRUE(grid->VerticalLines().isEmpty());
    EXPECT_EQ(grid->HorizontalLines().size(), 2);
    // 57 is 3 units from the line at 60, still close enough to hit it.
    Press(grid, {50, 57});
    EXPECT_EQ(Ys(grid->HorizontalLines()), (QList<double>{30}));

    grid->SetAction(Grid::ACTION_MOVE_LINE);
    Press(grid, {50, 31}, Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(grid->HorizontalLines().isEmpty()) << "the right button removes in other modes too";

    grid->InsertRowLine(40);
    grid->SetAction(Grid::ACTION_MOVE_GRID);
    Press(grid, {50, 40}, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(grid->HorizontalLines().size(), 1) << "but not while the grid moves";
}

TEST_F(ExcelPreviewTableGridTest, ALineMovesBetweenItsNeighbours)
{
    Grid* grid = MakeGrid(Grid::ACTION_MOVE_LINE);
    grid->InsertRowLine(30);
    grid->InsertRowLine(60.6); // truncated to 60 for the limit
    // Created after the two insertions, so the count below covers the drag alone.
    QSignalSpy changed(grid, &Grid::GridChanged);
    Press(grid, {50, 30});
    // Taken once for the whole test, since moving lines leaves the grid itself in place.
    const QPointF origin = grid->mapToScene(0, 0);
    struct Step {
        double y;
        double expected;
    };
    // The first line keeps 7 units from the top and from its neighbour.
    for (const Step& step : {Step{45, 45}, Step{52, 52}, Step{53, 52}, Step{8, 8}, Step{7, 8}, Step{20, 20}}) {
        // The limits are exclusive. Below the top, 0 + 7 = 7 is refused and 8 taken; above the
        // neighbour, 60 - 7 = 53 is refused and 52 taken. With 60.6 not truncated the limit would
        // be 53.6 and 53 would pass. A refused step leaves the line at its last valid place, and
        // the drag goes on from there.
        DragTo(origin + QPointF(50, step.y));
        EXPECT_EQ(Ys(grid->HorizontalLines()).first(), step.expected) << step.y;
    }
    ReleaseAt(origin + QPointF(50, 20));
    // Six moves, one signal: a listener hears of the finished drag, not of its steps.
    EXPECT_EQ(changed.count(), 1);

    // The last line keeps 7 units from the bottom.
    Press(grid, {50, 60});
    // The bottom is at 100, so 100 - 7 = 93 is the first refused place and 92 the last one taken.
    DragTo(origin + QPointF(50, 92));
    EXPECT_EQ(Ys(grid->HorizontalLines()).last(), 92);
    DragTo(origin + QPointF(50, 93));
    EXPECT_EQ(Ys(grid->HorizontalLines()).last(), 92);
    ReleaseAt(origin + QPointF(50, 93));

    grid->InsertColumnLine(100);
    // The row lines are now at 20 and 92, so at y = 50 only the column line is within reach.
    Press(grid, {100, 50});
    DragTo(origin + QPointF(150, 50));
    EXPECT_EQ(Xs(grid->VerticalLines()), (QList<double>{150}));
    ReleaseAt(origin + QPointF(150, 50));
}

TEST_F(ExcelPreviewTableGridTest, BorderDrags)
{
    Grid* grid = MakeGrid(Grid::ACTION_NONE);
    grid->InsertColumnLine(50);
    grid->InsertColumnLine(100);
    grid->InsertRowLine(40);

    // Right border with Ctrl: the column lines scale with the width.
    Press(grid, {200, 50}, Qt::ControlModifier);
    // The right border goes from 210 to 310 in the scene, so the width grows from 200 to 300. The
    // factor 1.5 takes the columns from 50 and 100 to 75 and 150.
    DragTo(QPointF(310, 60), Qt::ControlModifier);
    ReleaseAt(QPointF(310, 60));
    EXPECT_EQ(grid->size(), QSizeF(300, 100));
    EXPECT_EQ(Xs(grid->VerticalLines()), (QList<double>{75, 150}));
    // Only the positions of the column lines scale with the width; their length still follows the
    // unchanged height.
    EXPECT_EQ(grid->VerticalLines().first().toQLineF().length(), 100);
    EXPECT_EQ(grid->HorizontalLines().first().toQLineF().length(), 300) << "row lines follow the new width";

    // Left border without Ctrl: the lines stay where they are on the page.
    Press(grid, {0, 50});
    // The left border moves 30 units to the right, and with it the origin of the item's
    // coordinates. To stay in place on the page the columns drop by 30, from 75 and 150 to 45 and
    // 120.
    DragTo(QPointF(40, 60));
    ReleaseAt(QPointF(40, 60));
    EXPECT_EQ(grid->borderRectMappedToParent(), QRectF(40, 10, 270, 100));
    EXPECT_EQ(Xs(grid->VerticalLines()), (QList<double>{45, 120}));

    // Bottom border with Ctrl: row lines scale, whole numbers.
    Press(grid, {100, 100}, Qt::ControlModifier);
    // The bottom goes from 110 to 85, so the height is 75 instead of 100 and the row line lands at
    // 40 × 0.75 = 30.
    DragTo(QPointF(100, 10 + 75), Qt::ControlModifier);
    ReleaseAt(QPointF(100, 85));
    EXPECT_EQ(grid->size(), QSizeF(270, 75));
    EXPECT_EQ(Ys(grid->HorizontalLines()), (QList<double>{30}));

    // Top border without Ctrl: the row lines stay on the page.
    Press(grid, {100, 0});
    // The top moves down by 10, so the height falls to 65 and the row line from 30 to 20 in item
    // coordinates.
    DragTo(QPointF(100, 20));
    ReleaseAt(QPointF(100, 20));
    EXPECT_EQ(grid->borderRectMappedToParent(), QRectF(40, 20, 270, 65));
    EXPECT_EQ(Ys(grid->HorizontalLines()), (QList<double>{20}));

    // Left border with Ctrl: new width / press width × the saved x.
    Press(grid, {0, 30}, Qt::ControlModifier);
    // The left border goes from 40 to 67, which leaves 243 of 270 units, a factor of 0.9. Column
    // lines keep their fraction: 45 becomes 40.5.
    DragTo(QPointF(67, 50), Qt::ControlModifier);
    ReleaseAt(QPointF(67, 50));
    EXPECT_EQ(grid->size().width(), 243);
    EXPECT_EQ(Xs(grid->VerticalLines()), (QList<double>{45 * 0.9, 120 * 0.9}));
}

TEST_F(ExcelPreviewTableGridTest, CtrlPressedDuringADrag)
{
    Grid* grid = MakeGrid(Grid::ACTION_NONE);
    grid->InsertColumnLine(50);
    grid->InsertRowLine(40);
    // Nothing was saved: the lines keep their places.
    Press(grid, {200, 99});
    // The press at (200, 99) took hold of the bottom right corner, 1 unit above the bottom, so
    // this one move changes the width to 240 and the height to 120.
    DragTo(QPointF(250, 130), Qt::ControlModifier);
    ReleaseAt(QPointF(250, 130));
    EXPECT_EQ(grid->size(), QSizeF(240, 120));
    EXPECT_EQ(Xs(grid->VerticalLines()), (QList<double>{50}));
    EXPECT_EQ(Ys(grid->HorizontalLines()), (QList<double>{40}));

    // A copy saved at an earlier Ctrl press covers only the lines that
    // existed then; a line added since keeps its place.
    Press(grid, {240, 50}, Qt::ControlModifier);
    // A Ctrl press released on the spot changes nothing visible but leaves a saved copy of the
    // column line at 50, which outlives this drag.
    ReleaseAt(grid->mapToScene(240, 50));
    grid->InsertColumnLine(200);
    Press(grid, {240, 50});
    // The width halves from 240 to 120. The saved line goes from 50 to 25, while the line at 200
    // has no saved place and stays, although it now lies beyond the right border.
    DragTo(grid->mapToScene(120, 50), Qt::ControlModifier);
    ReleaseAt(grid->mapToScene(120, 50));
    EXPECT_EQ(Xs(grid->VerticalLines()), (QList<double>{25, 200}));
}

TEST_F(ExcelPreviewTableGridTest, TheGridMovesInModeFourAndClicksSelectInModeSixtyFour)
{
    Grid* grid = MakeGrid(Grid::ACTION_MOVE_GRID);
    QSignalSpy changed(grid, &Grid::GridChanged);
    QSignalSpy clicked(grid, &Grid::Clicked);
    Press(grid, {100, 50});
    // The press was at (110, 60) in the scene, so the grid moves by (15, 5), the distance the
    // mouse has gone and not to the mouse itself.
    DragTo(QPointF(125, 65));
    ReleaseAt(QPointF(125, 65));
    EXPECT_EQ(grid->borderRectMappedToParent(), QRectF(25, 15, 200, 100));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(clicked.count(), 0) << "a drag is no click";
    EXPECT_EQ(grid->cursor().shape(), Qt::SizeAllCursor);

    grid->SetAction(Grid::ACTION_SELECT);
    // Fixed before the clicks, so that both releases are measured from the same press point.
    const QPointF at = grid->mapToScene(100, 50);
    Press(grid, {100, 50});
    ReleaseAt(at + QPointF(1, 0));
    EXPECT_TRUE(grid->IsSelected());
    EXPECT_EQ(clicked.count(), 1);
    Press(grid, {100, 50});
    ReleaseAt(at + QPointF(2, 0));
    EXPECT_TRUE(grid->IsSelected()) << "2 units away is no click";
    EXPECT_EQ(clicked.count(), 1);
    // Still the one from the move: selecting sends Clicked but no GridChanged.
    EXPECT_EQ(changed.count(), 1);

    // What the selected grid shows: the blue fill and the red lines.
    grid->InsertRowLine(50);
    // The lookups below use view coordinates as image coordinates, which holds as long as the
    // device pixel ratio is 1.
    const QImage image = view->viewport()->grab().toImage();
    image.save(QStringLiteral(CORVANTA_BINARY_DIR "/kwb-excel-preview-grid.png"));
    // Halfway between the top border and the row line at 50, so the pixel shows fill and not a
    // line.
    const QPoint inside = view->mapFromScene(grid->mapToScene(100, 25));
    const QColor fill = image.pixelColor(inside);
    EXPECT_GT(fill.blue(), fill.red());
    const QColor line = image.pixelColor(view->mapFromScene(grid->mapToScene(100, 50)));
    EXPECT_GT(line.red(), 200);
    EXPECT_LT(line.green(), 80);

    grid->SetAction(Grid::ACTION_INSERT_ROW_LINE);
    EXPECT_FALSE(grid->IsSelected()) << "leaving the select modes clears the selection";
}

TEST_F(ExcelPreviewTableGridTest, SplittingInTwo)
{
    Grid* grid = MakeGrid(Grid::ACTION_SPLIT_HORIZONTAL);
    for (double y : {20.0, 52.0, 80.0})
        grid->InsertRowLine(y);
    grid->InsertColumnLine(60);
    grid->InsertColumnLine(120);
    QSignalSpy split(grid, &Grid::GridSplitted);
    Press(grid, {100, 50});
    ReleaseAt(grid->mapToScene(100, 50));
    // Fatal on failure, because the next line reads the first recorded signal.
    ASSERT_EQ(split.count(), 1);
    // The new grid travels as the signal's second argument.
    auto* lower = split.at(0).at(1).value<Grid*>();
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->scene(), &scene);
    EXPECT_EQ(lower->Designator(), grid->Designator() + 1);
    // The cut at 50 leaves a gap of 4 units, 2 on each side: the upper part ends at 48, and the
    // lower one starts at 52, which is 62 in the scene. The line at 52 falls into the gap and
    // vanishes, and the one at 80 becomes 80 - 52 = 28.
    EXPECT_EQ(grid->borderRectMappedToParent(), QRectF(10, 10, 200, 48));
    EXPECT_EQ(lower->borderRectMappedToParent(), QRectF(10, 62, 200, 48));
    EXPECT_EQ(Ys(grid->HorizontalLines()), (QList<double>{20})) << "the line at the seam goes";
    EXPECT_EQ(Ys(lower->HorizontalLines()), (QList<double>{28}));
    EXPECT_EQ(Xs(lower->VerticalLines()), (QList<double>{60, 120}));

    // The first line stays even within the tolerance of the seam.
    std::unique_ptr<Grid> first(new Grid(0, 0, 200, 100));
    first->InsertRowLine(48);
    first->InsertRowLine(70);
    // Called directly on a grid without a scene, the split returns a part that the caller has to
    // delete.
    std::unique_ptr<Grid> below(first->HorizontalSplit(50));
    // The line is 2 units from the cut, like the one dropped above, but it is first in its list
    // and so stays, now exactly on the bottom border of the upper part.
    EXPECT_EQ(Ys(first->HorizontalLines()), (QList<double>{48}));
    EXPECT_EQ(Ys(below->HorizontalLines()), (QList<double>{18}));
    std::unique_ptr<Grid> none(below->HorizontalSplit(30));
    EXPECT_EQ(Ys(below->HorizontalLines()), (QList<double>{18})) << "no line below the split";
    EXPECT_TRUE(none->HorizontalLines().isEmpty());

    std::unique_ptr<Grid> wide(new Grid(10, 10, 200, 100));
    for (double x : {60.0, 98.0, 150.0})
        wide->InsertColumnLine(x);
    wide->InsertRowLine(40);
    // The same rules turned by 90 degrees: 98 is near the cut but not the first line, so it goes,
    // and 150 becomes 150 - 102 = 48.
    std::unique_ptr<Grid> right(wide->VerticalSplit(100));
    EXPECT_EQ(wide->borderRectMappedToParent(), QRectF(10, 10, 98, 100));
    EXPECT_EQ(right->borderRectMappedToParent(), QRectF(112, 10, 98, 100));
    EXPECT_EQ(Xs(wide->VerticalLines()), (QList<double>{60}));
    EXPECT_EQ(Xs(right->VerticalLines()), (QList<double>{48}));
    EXPECT_EQ(Ys(right->HorizontalLines()), (QList<double>{40}));
}

TEST_F(ExcelPreviewTableGridTest, MergingSideBySideAndOneBelowTheOther)
{
    // These grids live on the stack and are in no scene, so none of the merge checks may depend on
    // one.
    Grid left(10, 10, 100, 80);
    Grid right(112, 12, 90, 78);
    for (double y : {20.0, 40.0, 60.0})
        left.InsertRowLine(y);
    for (double y : {22.0, 41.0, 58.0})
        right.InsertRowLine(y);
    right.InsertColumnLine(30);
    // Left ends at x = 110 and right starts at 112; the tops differ by 2 and the bottoms meet at
    // 90. On the page the row lines lie at 30, 50, 70 and 34, 53, 70, at most 4 apart.
    EXPECT_TRUE(left.AlignedHorizontalyWithGrid(&right, 7));
    EXPECT_FALSE(left.AlignedVerticalyWithGrid(&right, 7));
    EXPECT_TRUE(left.HorizontalLinesAreAligned(&right));
    EXPECT_EQ(left.CanMergeWithGrid(&right), Grid::MERGE_HORIZONTAL);
    EXPECT_EQ(right.CanMergeWithGrid(&left), Grid::MERGE_HORIZONTAL);

    right.InsertRowLine(70);
    EXPECT_EQ(left.CanMergeWithGrid(&right), Grid::MERGE_NONE) << "3 and 4 visible row lines";
    // A refused merge reports MERGE_NONE and leaves the grid as it was.
    EXPECT_EQ(left.Combine(&right), Grid::MERGE_NONE);
    EXPECT_EQ(left.borderRectMappedToParent(), QRectF(10, 10, 100, 80));
    Grid rightAgain(112, 12, 90, 78);
    for (double y : {22.0, 41.0, 58.0, 78.0}) // the last one lies on the border, not visible
        rightAgain.InsertRowLine(y);
    rightAgain.InsertColumnLine(30);
    EXPECT_EQ(left.Combine(&rightAgain), Grid::MERGE_HORIZONTAL);
    EXPECT_EQ(left.borderRectMappedToParent(), QRectF(10, 10, 192, 80));
    // The seam becomes a column line of its own at 112 - 10 = 102, and the other grid's line moves
    // from 30 to 102 + 30 = 132.
    EXPECT_EQ(Xs(left.VerticalLines()), (QList<double>{102, 132}));
    EXPECT_EQ(rightAgain.borderRectMappedToParent(), QRectF(112, 12, 90, 78)) << "the other grid stays";

    Grid top(10, 10, 100, 50);
    Grid bottom(12, 62, 98, 40);
    for (Grid* g : {&top, &bottom})
        g->InsertColumnLine(g == &top ? 30 : 31);
    bottom.InsertRowLine(15);
    EXPECT_TRUE(bottom.AlignedVerticalyWithGrid(&top, 7));
    // Called on the lower grid, which then takes in the space of the upper one: its origin moves
    // up to (10, 10) and its height becomes 102 - 10 = 92.
    EXPECT_EQ(bottom.Combine(&top), Grid::MERGE_VERTICAL);
    EXPECT_EQ(bottom.borderRectMappedToParent(), QRectF(10, 10, 100, 92));
    EXPECT_EQ(Ys(bottom.HorizontalLines()), (QList<double>{52, 67})) << "the upper grid's lines, seam included";
    // The merge also rewrites the lines of the grid passed in, so they can't be read afterwards as
    // the state before it. The values are the seam at 62 - 10 = 52 and the lower line at 52 + 15 =
    // 67.
    EXPECT_EQ(Ys(top.HorizontalLines()), (QList<double>{52, 67}));

    // A grid inside the other, grids under different parents, grids apart.
    Grid outer(0, 0, 300, 300);
    Grid inner(20, 20, 50, 50);
    EXPECT_EQ(outer.CanMergeWithGrid(&inner), Grid::MERGE_NONE);
    // Must be declared before its child: the child is then destroyed first and detaches itself,
    // where a parent going first would delete an object on the stack.
    QGraphicsRectItem parent;
    Grid child(112, 12, 90, 78, &parent);
    for (double y : {22.0, 41.0, 58.0})
        child.InsertRowLine(y);
    Grid lone(10, 10, 100, 80);
    for (double y : {20.0, 40.0, 60.0})
        lone.InsertRowLine(y);
    // Places and lines are those of the pair that could merge at the start, so the different
    // parent alone decides here.
    EXPECT_EQ(lone.CanMergeWithGrid(&child), Grid::MERGE_NONE);
    Grid far(200, 200, 100, 80);
    EXPECT_EQ(lone.CanMergeWithGrid(&far), Grid::MERGE_NONE);
}

TEST_F(ExcelPreviewTableGridTest, HoverCursors)
{
    Grid* grid = MakeGrid(Grid::ACTION_MOVE_LINE);
    grid->InsertColumnLine(100);
    grid->InsertRowLine(50);
    // A point in grid coordinates, with the cursor expected there on an unturned grid and on one
    // turned by 90 degrees. The turn swaps the two diagonal cursors and the two straight ones; the
    // arrow stays.
    struct Case {
        QPointF at;
        Qt::CursorShape upright;
        Qt::CursorShape sideways;
    };
    const Case cases[] = {
        {{1, 1}, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},   {{199, 99}, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},
        {{199, 1}, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor}, {{1, 99}, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor},
        {{50, 1}, Qt::SizeVerCursor, Qt::SizeHorCursor},      {{50, 99}, Qt::SizeVerCursor, Qt::SizeHorCursor},
        {{1, 30}, Qt::SizeHorCursor, Qt::SizeVerCursor},      {{100, 30}, Qt::SizeHorCursor, Qt::SizeVerCursor},
        {{50, 50}, Qt::SizeVerCursor, Qt::SizeHorCursor},     {{50, 30}, Qt::ArrowCursor, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        Hover(grid, c.at);
        EXPECT_EQ(grid->cursor().shape(), c.upright) << c.at.x() << "," << c.at.y();
    }
    grid->SetAction(Grid::ACTION_MOVE_GRID);
    Hover(grid, {50, 30});
    EXPECT_EQ(grid->cursor().shape(), Qt::SizeAllCursor);
    grid->SetAction(Grid::ACTION_INSERT_ROW_LINE);
    // Directly over the column line: outside the mode that moves lines, a line offers no resize
    // cursor.
    Hover(grid, {100, 30});
    EXPECT_EQ(grid->cursor().shape(), Qt::ArrowCursor);

    // Under a parent turned by 90 degrees.
    auto* page = new QGraphicsRectItem(0, 0, 150, 250);
    page->setPos(300, 20);
    page->setRotation(90);
    scene.addItem(page);
    // The page owns this grid and the scene owns the page. With the turn, grid point (x, y) lies
    // at (280 - y, 40 + x) in the scene, so the top border point (50, 1) is at (279, 90), on an
    // edge that runs up and down the screen and needs the horizontal cursor.
    auto* turned = new Grid(20, 20, 200, 100, page);
    turned->SetAction(Grid::ACTION_MOVE_LINE);
    turned->InsertColumnLine(100);
    turned->InsertRowLine(50);
    // The rectangle is now wider than the view, which may scroll; Hover maps through the view and
    // so doesn't depend on the offset.
    view->setSceneRect(-300, 0, 700, 300);
    for (const Case& c : cases) {
        Hover(turned, c.at);
        EXPECT_EQ(turned->cursor().shape(), c.sideways) << "turned " << c.at.x() << "," << c.at.y();
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
