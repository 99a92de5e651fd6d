// The annotation page items over the Ghostscript page of the model tests,
// shown in an offscreen document view: placement at two zooms and with the
// page turned, the mappings to and from model space, clicks, keys, the
// context menu with its review states (answered by timers), the tool tip,
// the shaped item, the group drag, the live preview of the options dialogs,
// pictures of the selection frame, the tool tip and a group's preview, and
// hostile rectangles and contents.

#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/Annotations/GoldenImage.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/Annotations/AnnotationGroupItem.h"
#include "KWB/Annotations/AnnotationTooltipDisplay.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Dialogs/ClosedShapeOptionsDialog.h"
#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"
#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/Model/MarkupAnnotation.h"
#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <cmath>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AnnotationGroupItem;
using KWB::AnnotationViewItem;
using KWB::MainDocViewPageItem;

// One point is `ppu` view pixels while it lives.
class PixelsPerPoint {
public:
    // The factor in force is taken in the initialiser, before the body changes it, because the
    // destructor puts exactly that value back. Objects of this type must therefore be destroyed in
    // the reverse order of their creation.
    explicit PixelsPerPoint(double ppu) : m_saved(KWB::GetContentScaleFactor())
    {
        if (KWB::GetPhysicalDPI() <= 0)
            KWB::InitScaleValues();
        // A point is 1/72 inch, so the factor times the DPI divided by 72 gives the pixels per
        // point. With 96 DPI and ppu 2 the factor becomes 1.5, and 1.5 * 96 / 72 is 2 again. The
        // result does not depend on the machine's screen.
        KWB::SetContentScaleFactor(ppu * 72.0 / KWB::GetPhysicalDPI());
    }
    ~PixelsPerPoint() { KWB::SetContentScaleFactor(m_saved); }
    // A copy would restore the saved factor a second time, at a moment when another factor may be
    // wanted.
    PixelsPerPoint(const PixelsPerPoint&) = delete;
    PixelsPerPoint& operator=(const PixelsPerPoint&) = delete;

private:
    double m_saved;
};

// A preview that covers its item's border rectangle, drawn as a grey frame.
class FramePreview : public KWB::AnnotationViewPrediciton {
public:
    // The preview starts hidden, so making a shaped item puts no frame into the scene until a drag
    // shows it.
    FramePreview(QRectF rect, QGraphicsItem* parent) : AnnotationViewPrediciton(parent), m_rect(rect) { hide(); }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // A pen of width 0 is cosmetic in Qt: the line stays one pixel wide at any zoom or scale.
        painter->setPen(QPen(Qt::darkGray, 0, Qt::DashLine));
        painter->drawRect(m_rect);
    }

private:
    QRectF m_rect;
};

// A shaped item as the concrete types make them: with a preview, counting
// its properties requests.
class ShapeItem : public KWB::GeometricalShapeAnnotationViewItem {
public:
    ShapeItem(KWB::MarkupAnnotationPtr model, MainDocViewPageItem* page, QGraphicsItem* parent)
        : GeometricalShapeAnnotationViewItem(std::move(model), page, parent)
    {
        // The body can ask for the border rectangle because the base constructor has run by then;
        // `model` itself has been moved from and must not be read here. The preview keeps a copy
        // of the rectangle, so a later resize of the item does not reach it. Being a child of the
        // item, it is deleted with it.
        SetPredictionItem(new FramePreview(GetBorderRect(), this));
    }
    // Counting replaces opening a dialog, which would block the test until somebody answered it.
    void ShowPropertiesDialog() override { ++propertiesRequests; }
    int propertiesRequests = 0;
};

// Shows page 1 of the test document in a 600 x 600 view at one pixel per point and offers helpers
// that make items and send them events. The scale, the view and the page item depend on one
// another, so SetUp and TearDown keep a strict order, and the scale is changed through
// SetPixelsPerPoint only.
class AnnotationItemsTest : public ModelsPageTest {
protected:
    void SetUp() override
    {
        ModelsPageTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here. TearDown still runs afterwards and copes with pointers that were
        // never set.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The scale is set before the view exists, so the view is laid out with it from the start.
        // The page item is still null at this point and is left out of the call.
        SetPixelsPerPoint(1.0);
        // The view owns the document.
        m_view = std::make_unique<KWB::MainDocView>(m_doc.release());
        ShowWithViewport(*m_view, QSize(600, 600));
        m_pageItem = m_view->GetPageItem(1);
        ASSERT_NE(m_pageItem, nullptr);
    }
    void TearDown() override
    {
        // The page goes before the view, since the view owns the document the page belongs to. The
        // scale is restored last, when no view is left that could use it.
        m_page.reset();
        m_view.reset();
        m_ppu.reset();
        ModelsPageTest::TearDown();
    }

    void SetPixelsPerPoint(double ppu)
    {
        // The old object must be gone before the new one is made. Otherwise the new one would save
        // the old one's factor, and the old one's destructor, run by the assignment, would
        // overwrite the new factor with the original.
        m_ppu.reset();
        m_ppu = std::make_unique<PixelsPerPoint>(ppu);
        // An existing page item has to lay itself out again, as a changed factor alone does not
        // reach it here.
        if (m_pageItem)
            m_pageItem->UpdateOnNewSize();
    }
    KWB::PdfDocument* Doc() const { return static_cast<KWB::PdfDocument*>(m_view->GetDoc()); }

    KWB::MarkupAnnotationPtr Model(quint32 index)
    {
        // The cast gives null for an annotation that is not a markup annotation. The check reports
        // the index but does not stop the test, so the caller then receives a null pointer.
        auto model = std::dynamic_pointer_cast<KWB::MarkupAnnotation>(m_page->GetAnnotation(index));
        EXPECT_TRUE(model) << index;
        return model;
    }
    // An item on layer 0; the layer owns it.
    template <typename Item = ShapeItem> Item* MakeItem(quint32 index)
    {
        // A test may delete the item itself before the page goes: a destroyed graphics item takes
        // itself out of its parent's list, so the layer will not delete it again. Another `Item`
        // type needs the same three constructor arguments.
        return new Item(Model(index), m_pageItem, m_pageItem->GetLayer(0));
    }
    QGraphicsScene* Scene() const { return m_pageItem->scene(); }

    // A mouse event sent to `item` through the scene, at scene positions.
    void SendMouse(QGraphicsItem* item, QEvent::Type type, QPointF scenePos, QPointF lastScenePos,
                   Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event goes straight to the item, past the scene's hit testing and mouse grabbing, so
        // a test can send it to an item that is covered or not under the position. Scene and item
        // positions must be filled in by hand, since nothing derives one from the other.
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(scenePos);
        event.setLastScenePos(lastScenePos);
        event.setPos(item->mapFromScene(scenePos));
        // The button-down position is the position of this very event, for a release too. Where a
        // click was pressed is told by the press event and, in Click, by the last position of the
        // release.
        event.setButtonDownScenePos(button, scenePos);
        event.setButton(button);
        event.setButtons(buttons);
        event.setModifiers(modifiers);
        event.setAccepted(true);
        Scene()->sendEvent(item, &event);
    }
    void Click(QGraphicsItem* item, QPointF press, QPointF release, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        SendMouse(item, QEvent::GraphicsSceneMousePress, press, press, button, button, modifiers);
        // The release follows without a move in between and has no button left in `buttons`, as Qt
        // reports it when the last button goes up.
        SendMouse(item, QEvent::GraphicsSceneMouseRelease, release, press, button, Qt::NoButton, modifiers);
    }

    std::unique_ptr<PixelsPerPoint> m_ppu;
    std::unique_ptr<KWB::MainDocView> m_view;
    MainDocViewPageItem* m_pageItem = nullptr;
};

// The note at /Rect [10 20 110 70]: model (10, -70, 100, 50).
TEST_F(AnnotationItemsTest, PlacementAtTwoZoomsAndTurned)
{
    const struct {
        double ppu;
        double zoom;
        quint16 rotation;
    } cases[] = {{1, 1, 0}, {1, 2, 0}, {2, 1, 0}, {1, 1, 90}, {2, 2, 90}};
    // One view and one page item serve all the cases, so each round first sets scale, zoom and
    // rotation and then makes a new item under them.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ppu " << c.ppu << " zoom " << c.zoom << " rotation " << c.rotation);
        SetPixelsPerPoint(c.ppu);
        m_view->SetZoomDouble(c.zoom);
        m_pageItem->SetRotation(c.rotation);
        ASSERT_DOUBLE_EQ(m_pageItem->scale(), c.zoom);
        ShapeItem* item = MakeItem(0);
        // The transform contains the pixels per point but not the zoom, which sits in the page
        // item's own scale. With ppu 2 the item lies at (20, -140), whether the zoom is 1 or 2.
        EXPECT_EQ(item->transform(), QTransform::fromTranslate(10 * c.ppu, -70 * c.ppu));
        EXPECT_EQ(item->GetBorderRect(), QRectF(0, 0, 100 * c.ppu, 50 * c.ppu));
        // The margin is five pixels on the screen at any zoom, so in item units it shrinks as the
        // zoom grows: 2.5 at zoom 2. The selection frame lies half a margin outside the border,
        // here 1.25, and the bounding rectangle a whole one, so the frame is inside the area that
        // gets repainted.
        const double s = 5 / c.zoom;
        EXPECT_DOUBLE_EQ(item->GetSensitivity(), s);
        EXPECT_EQ(item->GetSelectionRect(), item->GetBorderRect().adjusted(-s / 2, -s / 2, s / 2, s / 2));
        EXPECT_EQ(item->boundingRect(), item->GetBorderRect().adjusted(-s, -s, s, s));
        EXPECT_EQ(item->GetPageRotation(), c.rotation);
        // The item lies where the page shows the annotation.
        const QPointF sceneCorner = m_pageItem->mapToScene(QPointF(10, -70) * c.ppu);
        // Scale and rotation leave rounding errors in the scene positions, so the distance is
        // compared with a tolerance instead of the points for equality.
        EXPECT_LT(QLineF(item->mapToScene(QPointF(0, 0)), sceneCorner).length(), 1e-9);
        EXPECT_LT(QLineF(item->MapToUserSpace(QPointF(0, 0)), QPointF(10, -70)).length(), 1e-9);
        // Zoom and rotation changes are followed.
        m_view->SetZoomDouble(c.zoom * 2);
        // The same item is asked again after the zoom has doubled: it must have been told of the
        // change, since nothing here updates it.
        EXPECT_DOUBLE_EQ(item->GetSensitivity(), s / 2);
        EXPECT_EQ(item->GetSelectionRect(), item->GetBorderRect().adjusted(-s / 4, -s / 4, s / 4, s / 4));
        m_pageItem->SetRotation(quint16((c.rotation + 90) % 360));
        EXPECT_EQ(item->GetPageRotation(), (c.rotation + 90) % 360);
        // The next round changes the scale, and this item was made for the present one.
        delete item;
    }
}

TEST_F(AnnotationItemsTest, MappingsToAndFromModelSpace)
{
    SetPixelsPerPoint(2.0);
    ShapeItem* item = MakeItem(0);
    // The item's origin is model (10, -70); two pixels per unit.
    EXPECT_EQ(item->MapFromUserSpace(QPointF(10, -70)), QPointF(0, 0));
    // (20, -60) lies ten units right of and ten units below the origin (10, -70), which makes (20,
    // 20) at two pixels per unit.
    EXPECT_EQ(item->MapFromUserSpace(QPointF(20, -60)), QPointF(20, 20));
    EXPECT_EQ(item->MapToUserSpace(QPointF(20, 20)), QPointF(20, -60));
    // This rectangle is given from its opposite corner with negative width and height; it covers
    // the same area as (10, -70, 100, 50). The mapping has to return it normalised, with its
    // corner at (0, 0).
    EXPECT_EQ(item->MapFromUserSpace(QRectF(110, -20, -100, -50)), QRectF(0, 0, 200, 100));
    EXPECT_EQ(item->MapToUserSpace(QRectF(0, 0, 200, 100)), QRectF(10, -70, 100, 50));
    const QVector<QPointF> points = {{10, -70}, {12, -69}, {110, -20}};
    EXPECT_EQ(item->MapFromUserSpace(points), (QVector<QPointF>{{0, 0}, {4, 2}, {200, 100}}));
    EXPECT_EQ(item->MapToUserSpace(item->MapFromUserSpace(points)), points);
    // Transforms and paths: the page's scaling only, not into the item.
    EXPECT_EQ(item->MapFromUserSpace(QTransform::fromTranslate(1, 2)), QTransform(2, 0, 0, 2, 2, 4));
    // The matrix moves by (1, 2) and then doubles, which is why its translation reads (2, 4).
    // Mapping back takes the doubling out and leaves the move alone.
    EXPECT_EQ(item->MapToUserSpace(QTransform(2, 0, 0, 2, 2, 4)), QTransform::fromTranslate(1, 2));
    QPainterPath path;
    path.addRect(1, 1, 2, 2);
    EXPECT_EQ(item->MapFromUserSpace(path).boundingRect(), QRectF(2, 2, 4, 4));
    EXPECT_EQ(item->MapToUserSpace(path).boundingRect(), QRectF(0.5, 0.5, 1, 1));
    // Element 0 is the path's starting point (1, 1): it doubles to 2 on the way into the page's
    // scale and halves to 0.5 on the way out.
    QPainterPath::Element e = path.elementAt(0);
    EXPECT_EQ(item->MapFromUserSpace(e).x, 2.0);
    EXPECT_EQ(item->MapToUserSpace(e).y, 0.5);
    // An item turned and moved inside its parent maps through its own
    // transform.
    item->TranslateLocaly(5, 5);
    // Five item units are 2.5 model units at two pixels per unit, so the origin goes from (10,
    // -70) to (12.5, -67.5). The move by -10 that follows takes off another five model units.
    EXPECT_EQ(item->MapToUserSpace(QPointF(0, 0)), QPointF(12.5, -67.5));
    item->Translate(-10, 0);
    EXPECT_EQ(item->MapToUserSpace(QPointF(0, 0)), QPointF(7.5, -67.5));
    // Without a page item every mapping is the identity and nothing breaks.
    AnnotationViewItem lone(Model(0), nullptr, nullptr);
    EXPECT_EQ(lone.MapToUserSpace(QPointF(3, 4)), QPointF(3, 4));
    EXPECT_EQ(lone.MapFromUserSpace(QRectF(1, 2, 3, 4)), QRectF(1, 2, 3, 4));
    EXPECT_EQ(lone.MapFromUserSpace(QTransform::fromScale(3, 3)), QTransform::fromScale(3, 3));
    EXPECT_EQ(lone.MapToUserSpace(points), points);
    // Without a page there is no scale to apply: the border has the model's 100 x 50 although two
    // pixels per point are still set.
    EXPECT_EQ(lone.GetBorderRect(), QRectF(0, 0, 100, 50));
    EXPECT_EQ(lone.transform(), QTransform::fromTranslate(10, -70));
    // Both updates would ask the page item for zoom and rotation. Without one they must leave the
    // default margin of 5 as it is.
    lone.UpdateSensitivity();
    lone.UpdateTotalRotation();
    EXPECT_EQ(lone.GetSensitivity(), 5.0);
}

TEST_F(AnnotationItemsTest, ClicksKeysAndEditState)
{
    ShapeItem* item = MakeItem(0);
    QSignalSpy clicked(item, &AnnotationViewItem::Clicked);
    // The position is kept in scene units, and the view is at zoom 1, so the distances in the
    // table are pixels too. The limit for a click is exclusive: 0.999 still counts, 1.0 does not.
    const QPointF at = item->mapToScene(QPointF(20, 20));
    const struct {
        double distance;
        Qt::MouseButton button;
        int clicks;
    } cases[] = {{0.0, Qt::LeftButton, 1},  {0.5, Qt::LeftButton, 1}, {0.999, Qt::LeftButton, 1},
                 {1.0, Qt::LeftButton, 0},  {3.0, Qt::LeftButton, 0}, {0.0, Qt::RightButton, 0},
                 {0.0, Qt::MiddleButton, 0}};
    for (const auto& c : cases) {
        clicked.clear();
        Click(item, at, at + QPointF(c.distance, 0), c.button);
        EXPECT_EQ(clicked.count(), c.clicks) << c.distance << " button " << c.button;
        // The signal's argument can be read only where a signal was recorded; for the other cases
        // the list is empty.
        if (c.clicks) {
            EXPECT_EQ(clicked[0][0].value<AnnotationViewItem*>(), item);
        }
    }
    QSignalSpy keys(item, &AnnotationViewItem::KeyPresssed);
    for (int key : {Qt::Key_Delete, Qt::Key_A, Qt::Key_Escape, Qt::Key_F1}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        Scene()->sendEvent(item, &event);
    }
    EXPECT_EQ(keys.count(), 4);
    QSignalSpy edit(item, &AnnotationViewItem::EditStateChanged);
    item->SetEditable(true);
    // Setting the state that already holds must not be reported again, hence two signals for three
    // calls.
    item->SetEditable(true);
    item->SetEditable(false);
    ASSERT_EQ(edit.count(), 2);
    EXPECT_TRUE(edit[0][0].toBool());
    EXPECT_FALSE(edit[1][0].toBool());
}

TEST_F(AnnotationItemsTest, FollowsTheModelsRectangleAndRepaintsOnlyOnChange)
{
    ShapeItem* item = MakeItem(0);
    KWB::AnnotationPtr model = item->GetAnnotation();
    // The page's own render first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pageItem->HoldsImage() && Doc()->GetRenderer()->IsIdle(); }, 300000))
        << "the page's render ended";
    // QGraphicsScene gathers changes and emits changed() later from the event loop. What is still
    // pending from the setup is delivered here, before the spy is attached; for the same reason
    // each later count is read only after the events have been processed.
    QApplication::processEvents();
    QSignalSpy changed(Scene(), &QGraphicsScene::changed);
    item->SetBorderRect(model->GetBoundingRect());
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    // The model moves: the item follows through the signal.
    model->SetBoundingRect(QRectF(20, -90, 40, 30), false);
    // The item keeps its transform at (10, -70) and expresses the new rectangle relative to it: 20
    // - 10 = 10 and -90 + 70 = -20. Code that needs the place on the page must therefore not read
    // it from the transform alone.
    EXPECT_EQ(item->GetBorderRect(), QRectF(10, -20, 40, 30));
    EXPECT_EQ(item->GetSelectionRect(), QRectF(7.5, -22.5, 45, 35));
    QApplication::processEvents();
    EXPECT_GE(changed.count(), 1);
    // Colour, dash and width repaint on change only.
    changed.clear();
    // Each value is written back unchanged, so a setter that repaints without comparing would show
    // up in the count.
    item->SetColor(item->GetColor());
    item->SetBorderDashPattern(item->GetBorderDashPattern());
    item->SetBorderLineWidth(item->GetBorderLineWidth());
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    item->SetBorderDashPattern(KWB::DashPattern{{3, 2}, 0});
    QApplication::processEvents();
    EXPECT_GE(changed.count(), 1);
    // Resizing keeps the corner; adjusting moves the edges.
    item->Resize(10, 5);
    EXPECT_EQ(item->GetBorderRect(), QRectF(10, -20, 10, 5));
    item->AdjustBorderRect(-1, -2, 3, 4);
    // The four numbers are added to the left, top, right and bottom edges: 10 - 1 = 9, -20 - 2 =
    // -22, 20 + 3 = 23 and -15 + 4 = -11, which makes 14 x 11. In the parent's coordinates the
    // transform's (10, -70) comes on top, giving (19, -92).
    EXPECT_EQ(item->GetBorderRect(), QRectF(9, -22, 14, 11));
    EXPECT_EQ(item->GetRectInParentsCoords(), QRectF(19, -92, 14, 11));
}

// The active popup menu and the action of that text in it or its submenus.
QAction* FindAction(QMenu* menu, const QString& text)
{
    // The search goes depth first in menu order and returns the first match. An entry whose own
    // text matches is returned without looking into its submenu, and null means that the text was
    // not found.
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* found = FindAction(action->menu(), text))
                return found;
    }
    return nullptr;
}

// Chooses `text` in the next popup menu (or its submenu) from a timer that
// polls every 10 ms, `tries` times at most.
void ChooseInPopup(const QString& text, bool* shown = nullptr, int tries = 500)
{
    // The timer has to be armed before the menu is opened: the call that opens it returns only
    // after the menu has closed, and the timer fires inside the menu's own event loop. `shown` is
    // written from the timer, so the variable must outlive the last poll.
    QTimer::singleShot(10, [text, shown, tries] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            // After the last try the helper gives up silently, by default after about five
            // seconds. The test notices it by the signal that did not come.
            if (tries > 1)
                ChooseInPopup(text, shown, tries - 1);
            return;
        }
        if (shown)
            *shown = true;
        QAction* action = FindAction(menu, text);
        // The menu is closed even if the text was not found, as the caller would otherwise stay
        // blocked in it. The action is looked up before that and triggered directly, so no mouse
        // position on the menu is needed.
        menu->close();
        if (action)
            action->trigger();
    });
}

void ContextMenuOn(QGraphicsScene* scene, QGraphicsItem* item)
{
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScenePos(item->mapToScene(QPointF(5, 5)));
    event.setScreenPos(QPoint(100, 100));
    // The event starts out ignored, so finding it accepted afterwards proves that the item handled
    // it. An unselected item has to accept it as well, although it shows no menu.
    event.setAccepted(false);
    scene->sendEvent(item, &event);
    EXPECT_TRUE(event.isAccepted());
}

QStringList Checked(KWB::Menu* menu)
{
    QStringList checked;
    // The result follows the order of this list, not that in the menu. All five entries must exist
    // in the menu or one of its submenus, because the search result is used without a test for
    // null.
    for (const char* text : {"None", "Accepted", "Cancelled", "Completed", "Rejected"})
        if (FindAction(menu, text)->isChecked())
            checked << text;
    return checked;
}

TEST_F(AnnotationItemsTest, ContextMenuEntriesAndReviewStates)
{
    ShapeItem* item = MakeItem(9);
    KWB::Menu* menu = item->GetContextMenu();
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Only the top level is listed, where "Set Status" stands for its whole submenu. The five
    // states inside it are reached through FindAction.
    EXPECT_EQ(texts, (QStringList{"Open Pop-Up Note", "-", "Reply", "Delete", "-", "Set Status", "-",
                                  "Open all Pop-Ups", "Minimize All Pop-Ups", "-", "Properties ..."}));
    EXPECT_TRUE(Checked(menu).isEmpty());
    // Unselected: nothing shows.
    bool shown = false;
    ChooseInPopup(QStringLiteral("Delete"), &shown, 5);
    QSignalSpy deleted(item, &AnnotationViewItem::DeleteRequested);
    ContextMenuOn(Scene(), item);
    // Five polls of 10 ms take about 50 ms, so the chain has ended well before this wait is over.
    // A poll still running would catch the next menu and press its entry.
    QTest::qWait(150);
    EXPECT_FALSE(shown);
    EXPECT_EQ(deleted.count(), 0);
    item->SetSelected(true);
    ChooseInPopup(QStringLiteral("Delete"));
    ContextMenuOn(Scene(), item);
    // No waiting is needed here: the menu has closed and its action has been triggered before
    // ContextMenuOn returns.
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted[0][0].value<AnnotationViewItem*>(), item);
    QSignalSpy openAll(item, &AnnotationViewItem::OpenAllPopup);
    QSignalSpy minimizeAll(item, &AnnotationViewItem::MinimizeAllPopup);
    QSignalSpy popUp(item, &AnnotationViewItem::ShowPopUp);
    QSignalSpy reply(item, &KWB::MarkupAnnotationViewItem::AddReplayRequested);
    for (const char* entry :
         {"Open all Pop-Ups", "Minimize All Pop-Ups", "Properties ...", "Open Pop-Up Note", "Reply"}) {
        ChooseInPopup(QString::fromLatin1(entry));
        ContextMenuOn(Scene(), item);
    }
    EXPECT_EQ(openAll.count(), 1);
    EXPECT_EQ(minimizeAll.count(), 1);
    EXPECT_EQ(item->propertiesRequests, 1);
    EXPECT_EQ(popUp.count(), 1);
    EXPECT_EQ(reply.count(), 1);
    // "Accepted": one request; the controller's answer (the model's state)
    // leaves it the only checked entry.
    KWB::AnnotationPtr model = item->GetAnnotation();
    QSignalSpy state(item, &AnnotationViewItem::StateChanged);
    // The lambda plays the controller, which writes the requested state into the model. The object
    // returned by SetAnnotationState is the caller's to delete, and the captured pointer keeps the
    // annotation alive as long as the connection exists.
    QObject::connect(item, &AnnotationViewItem::StateChanged,
                     [model](AnnotationViewItem*, KWB::StickyNoteState s) { delete model->SetAnnotationState(s); });
    ChooseInPopup(QStringLiteral("Accepted"));
    ContextMenuOn(Scene(), item);
    ASSERT_EQ(state.count(), 1);
    EXPECT_EQ(state[0][1].value<KWB::StickyNoteState>(), KWB::STATE_ACCEPTED);
    EXPECT_EQ(model->GetAnnotationState(), KWB::STATE_ACCEPTED);
    EXPECT_EQ(Checked(menu), QStringList{"Accepted"});
    // 1 and 2 change nothing, 7 unchecks all.
    item->SetState(KWB::STATE_MARKED);
    item->SetState(KWB::STATE_UNMARKED);
    EXPECT_EQ(Checked(menu), QStringList{"Accepted"});
    item->SetState(KWB::STATE_REJECTED);
    EXPECT_EQ(Checked(menu), QStringList{"Rejected"});
    item->SetState(KWB::STATE_UNREADABLE);
    EXPECT_TRUE(Checked(menu).isEmpty());
    // The status slots set the model's state themselves.
    item->SetStatusCompleted();
    EXPECT_EQ(model->GetAnnotationState(), KWB::STATE_COMPLETED);
    EXPECT_EQ(Checked(menu), QStringList{"Completed"});
}

TEST_F(AnnotationItemsTest, AMenuBuiltOverAStateChecksIt)
{
    // The note's replies carry Accepted.
    ShapeItem* item = MakeItem(0);
    // No state is set in this test, so the checked entry can only come from the model's state as
    // the menu finds it.
    EXPECT_EQ(Checked(item->GetContextMenu()), QStringList{"Accepted"});
}

TEST_F(AnnotationItemsTest, ToolTipPlacementTextsAndOwnership)
{
    ShapeItem* item = MakeItem(0);
    item->GetAnnotation()->SetAnnotationContent(QStringLiteral("<b>x</b>"), false);
    // Showing twice must not make a second tool tip. They are counted among the layer's children,
    // because the tool tip is a sibling of the item and not its child.
    item->SetTooltipVisible(true);
    item->SetTooltipVisible(true);
    QApplication::processEvents();
    int tips = 0;
    for (QGraphicsItem* child : m_pageItem->GetLayer(0)->childItems())
        tips += dynamic_cast<KWB::AnnotationTooltipDisplay*>(child) != nullptr;
    EXPECT_EQ(tips, 1);
    KWB::AnnotationTooltipDisplay* tip = item->GetTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(item->IsTooltipVisible());
    EXPECT_EQ(tip->parentItem(), m_pageItem->GetLayer(0));
    // The item starts at (10, -70) and is 50 high, so its lower left corner is (10, -20). The tool
    // tip begins ten units further right and down, at (20, -10).
    EXPECT_EQ(tip->mapToParent(QPointF(0, 0)), QPointF(10, -70 + 50) + QPointF(10, 10));
    EXPECT_EQ(tip->GetText(), QStringLiteral("<b>x</b>"));
    const QDateTime date = item->GetAnnotation()->GetModificationDate();
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(tip->GetDateText(), date.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    // With plain text the labels show the tags of the content literally, instead of reading an
    // annotation's text as markup.
    for (QLabel* label : tip->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // Hidden: deleted later; a second hide does nothing.
    QPointer<KWB::AnnotationTooltipDisplay> gone = tip;
    item->SetTooltipVisible(false);
    item->SetTooltipVisible(false);
    EXPECT_FALSE(item->IsTooltipVisible());
    // A deferred deletion waits for an event loop to come round, which does not happen inside the
    // test body; posting the event by hand carries it out now. The QPointer turns null once the
    // object is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    // A deleted item leaves neither its tool tip nor its menu behind.
    item->SetTooltipVisible(true);
    QPointer<KWB::AnnotationTooltipDisplay> tipOfDeleted = item->GetTooltip();
    QPointer<KWB::Menu> menuOfDeleted = item->GetContextMenu();
    delete item;
    // No events are processed after the delete, so the item's destructor must remove tool tip and
    // menu at once. A deletion left for later would fail here.
    EXPECT_TRUE(tipOfDeleted.isNull());
    EXPECT_TRUE(menuOfDeleted.isNull());
    EXPECT_TRUE(m_pageItem->GetLayer(0)->childItems().isEmpty());
}

void Hover(QGraphicsScene* scene, QGraphicsItem* item, QEvent::Type type, Qt::KeyboardModifiers modifiers)
{
    QGraphicsSceneHoverEvent event(type);
    event.setScenePos(item->mapToScene(QPointF(2, 2)));
    event.setModifiers(modifiers);
    scene->sendEvent(item, &event);
}

TEST_F(AnnotationItemsTest, ShapedItemHoverPenAndDoubleClick)
{
    ShapeItem* withText = MakeItem(0);
    ShapeItem* empty = MakeItem(9);
    ASSERT_TRUE(empty->GetAnnotation()->GetAnnotationContent().isEmpty());
    // Three conditions are tried in turn: without content no tool tip is made, with Ctrl held none
    // is made either, and only a plain hover over an item with content shows one.
    Hover(Scene(), empty, QEvent::GraphicsSceneHoverEnter, Qt::NoModifier);
    EXPECT_EQ(empty->GetTooltip(), nullptr);
    Hover(Scene(), withText, QEvent::GraphicsSceneHoverEnter, Qt::ControlModifier);
    EXPECT_EQ(withText->GetTooltip(), nullptr);
    Hover(Scene(), withText, QEvent::GraphicsSceneHoverEnter, Qt::NoModifier);
    EXPECT_TRUE(withText->IsTooltipVisible());
    Hover(Scene(), withText, QEvent::GraphicsSceneHoverLeave, Qt::NoModifier);
    // Leaving an item that never had a tool tip must do nothing, in particular not touch the
    // neighbour's.
    Hover(Scene(), empty, QEvent::GraphicsSceneHoverLeave, Qt::NoModifier);
    EXPECT_FALSE(withText->IsTooltipVisible());
    const struct {
        double width;
        int stored;
    } widths[] = {{2.7, 2}, {1.9, 1}, {0.5, 0}, {12, 12}, {-1.5, -1}, {NAN, 0}, {1e300, 0}};
    // The width is stored as an int, cut towards zero: 2.7 gives 2 and -1.5 gives -1. NaN and
    // 1e300 have no int value and converting them directly is undefined in C++, so they have to be
    // caught before and give 0.
    for (const auto& w : widths) {
        withText->SetPenThickness(w.width);
        EXPECT_EQ(withText->GetPenThickness(), w.stored) << w.width;
    }
    withText->SetFillColor(QColor(Qt::green));
    withText->SetLineDashPattern(KWB::DashPattern{{1, 2}, 1});
    EXPECT_EQ(withText->GetFillColor(), QColor(Qt::green));
    EXPECT_EQ(withText->GetLineDashPattern(), (KWB::DashPattern{{1, 2}, 1}));
    QSignalSpy doubled(withText, &AnnotationViewItem::DoubleClicked);
    QSignalSpy clicked(withText, &AnnotationViewItem::Clicked);
    const QPointF at = withText->mapToScene(QPointF(3, 3));
    // Qt delivers a double click as press, release, double click, release. Each of the two
    // releases ends a click at the press position, hence two clicks beside the one double click.
    Click(withText, at, at);
    SendMouse(withText, QEvent::GraphicsSceneMouseDoubleClick, at, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(withText, QEvent::GraphicsSceneMouseRelease, at, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(clicked.count(), 2);
}

// Adds a group with two members at two pixels per point. The members lie side by side with a gap
// of 20 page-item units, from 300 to 380 and from 400 to 480, and the hit tests and drags below
// rely on these numbers.
class GroupTest : public AnnotationItemsTest {
protected:
    void SetUp() override
    {
        AnnotationItemsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The scale has to be set before the items are made, as their rectangles are computed from
        // it. The square's left edge at 150 points becomes 300.
        SetPixelsPerPoint(2.0);
        // The square (150 20 190 60) and the circle (200 20 240 60), page
        // items of 80 x 80 at y -120.
        m_square = MakeItem(8);
        m_circle = MakeItem(9);
        m_group = new AnnotationGroupItem(m_pageItem, m_pageItem->GetLayer(0));
        // The order of adding is kept: it is the order of GetChildItems, and it decides which
        // member is found where two overlap.
        m_group->AddItemToGroup(m_square);
        m_group->AddItemToGroup(m_circle);
    }
    void TearDown() override
    {
        // The group is deleted while the view and its scene still exist. After a skipped setup the
        // pointer is null, and deleting that does nothing.
        delete m_group;
        AnnotationItemsTest::TearDown();
    }
    // A drag of the group by `step` scene units `steps` times.
    void Drag(QPointF from, QPointF step, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        SendMouse(m_group, QEvent::GraphicsSceneMousePress, from, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        QPointF at = from;
        for (int i = 0; i < steps; ++i) {
            // A move has no button of its own; the one held down appears only among `buttons`.
            // Each move names the previous position as its last one, and the group takes its step
            // from that pair.
            SendMouse(m_group, QEvent::GraphicsSceneMouseMove, at + step, at, Qt::NoButton, Qt::LeftButton, modifiers);
            at += step;
        }
        SendMouse(m_group, QEvent::GraphicsSceneMouseRelease, at, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    QRectF PreviewInPage() const
    {
        // The rectangle is given in the page item's coordinates, so the expected numbers hold at
        // any zoom.
        return m_group->GetPrediction()->mapRectToItem(m_pageItem, m_group->GetPrediction()->boundingRect());
    }

    ShapeItem* m_square = nullptr;
    ShapeItem* m_circle = nullptr;
    AnnotationGroupItem* m_group = nullptr;
};

TEST_F(GroupTest, MembersBorderAndItemAt)
{
    EXPECT_EQ(m_group->GetChildItems(), (QList<AnnotationViewItem*>{m_square, m_circle}));
    // The border is the union of both members: from 300 to 480 across and from -120 to -40 down.
    EXPECT_EQ(m_group->GetBorderRect(), QRectF(300, -120, 180, 80));
    // The members' previews hang below the group's own, so moving or showing that one moves or
    // shows them together.
    EXPECT_EQ(m_square->GetAnnotationPredictionItem()->parentItem(), m_group->GetPrediction());
    EXPECT_FALSE(m_group->GetPrediction()->isVisible());
    // Inside the margin (sensitivity 5) of the square, on nothing, and where
    // two members overlap.
    EXPECT_EQ(m_group->ItemAt(297, -100), m_square);
    // The square's margin ends at 385 and the circle's begins at 395, so 390 belongs to neither,
    // although it is inside the group's border.
    EXPECT_EQ(m_group->ItemAt(390, -100), nullptr);
    EXPECT_EQ(m_group->ItemAt(400, -100), m_circle);
    // The circle now covers 340 to 420 and overlaps the square, which ends at 380. At 350 both
    // would match, and the square is returned as the member added first.
    m_circle->Translate(-60, 0);
    EXPECT_EQ(m_group->ItemAt(350, -100), m_square);
    m_circle->Translate(60, 0);
    EXPECT_TRUE(m_group->shape().contains(QPointF(297, -100)));
    // Leaving: the preview goes back onto its member.
    m_group->RemoveItemFromGroup(m_circle);
    EXPECT_EQ(m_group->GetChildItems(), QList<AnnotationViewItem*>{m_square});
    KWB::AnnotationViewPrediciton* preview = m_circle->GetAnnotationPredictionItem();
    EXPECT_EQ(preview->parentItem(), m_circle);
    // After leaving the group the preview has to cover its member again. A leftover offset from
    // the group's preview would show up in this comparison.
    EXPECT_EQ(m_circle->mapFromItem(preview, preview->boundingRect().topLeft()), m_circle->GetBorderRect().topLeft());
    EXPECT_EQ(m_circle->parentItem(), m_pageItem->GetLayer(0));
    EXPECT_EQ(m_circle->mapToScene(QPointF(0, 0)), m_pageItem->mapToScene(QPointF(400, -120)));
    // Empty: neutral answers.
    m_group->RemoveItemFromGroup(m_square);
    EXPECT_TRUE(m_group->GetBorderRect().isNull());
    EXPECT_EQ(m_group->ItemAt(310, -100), nullptr);
    EXPECT_TRUE(m_group->shape().isEmpty());
    QSignalSpy moved(m_group, &AnnotationGroupItem::GroupMoved);
    const QPointF at = m_pageItem->mapToScene(QPointF(320, -100));
    // A full drag on an empty group is sent to show that press, move and release do not need a
    // member.
    Drag(at, QPointF(10, 0), 2);
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(GroupTest, CtrlClickOnAMember)
{
    QSignalSpy ctrl(m_group, &AnnotationGroupItem::ItemClickedWithCtrlOn);
    QSignalSpy moved(m_group, &AnnotationGroupItem::GroupMoved);
    const QPointF onCircle = m_pageItem->mapToScene(QPointF(420, -100));
    // Half a unit is below the click limit, so this is still a click. With Ctrl it names the
    // member under the pointer and must not count as a move.
    Click(m_group, onCircle, onCircle + QPointF(0.5, 0), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(ctrl.count(), 1);
    EXPECT_EQ(ctrl[0][0].value<AnnotationViewItem*>(), m_circle);
    // Between the members: nothing; with Shift as well: no Ctrl-click (a
    // move of half a unit).
    Click(m_group, m_pageItem->mapToScene(QPointF(390, -100)), m_pageItem->mapToScene(QPointF(390, -100)),
          Qt::LeftButton, Qt::ControlModifier);
    Click(m_group, onCircle, onCircle + QPointF(0.5, 0), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ctrl.count(), 1);
    // This is the one move from the click with Shift. It also shows that neither the Ctrl-click on
    // the circle nor the one between the members was taken for a drag.
    EXPECT_EQ(moved.count(), 1);
    // A release at the press position: nothing.
    Click(m_group, onCircle, onCircle);
    EXPECT_EQ(moved.count(), 1);
    // Keys are passed on; the group holds the focus.
    EXPECT_TRUE(m_group->isSelected());
    QSignalSpy keys(m_group, &AnnotationGroupItem::KeyPressed);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    Scene()->sendEvent(m_group, &key);
    EXPECT_EQ(keys.count(), 1);
}

TEST_F(GroupTest, DragMovesThePreviewAndReportsModelSpace)
{
    QSignalSpy moved(m_group, &AnnotationGroupItem::GroupMoved);
    const QPointF at = m_pageItem->mapToScene(QPointF(320, -100));
    SendMouse(m_group, QEvent::GraphicsSceneMousePress, at, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(m_group, QEvent::GraphicsSceneMouseMove, at + QPointF(10, 0), at, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(m_group->GetPrediction()->isVisible());
    // During the drag the members stay where they are; only the preview follows the pointer.
    EXPECT_EQ(m_square->mapToScene(QPointF(0, 0)), m_pageItem->mapToScene(QPointF(300, -120)));
    EXPECT_EQ(PreviewInPage().topLeft(), QPointF(310, -120));
    // Right button or two buttons: nothing moves.
    SendMouse(m_group, QEvent::GraphicsSceneMouseMove, at + QPointF(20, 0), at + QPointF(10, 0), Qt::NoButton,
              Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(PreviewInPage().topLeft(), QPointF(310, -120));
    SendMouse(m_group, QEvent::GraphicsSceneMouseRelease, at + QPointF(10, 0), at + QPointF(10, 0), Qt::LeftButton,
              Qt::NoButton);
    ASSERT_EQ(moved.count(), 1);
    // 10 page-item units at two pixels per unit.
    EXPECT_EQ(moved[0][1].toPointF(), QPointF(5, 0));
    // The release hides the preview and puts it back over the members at 300. The next drag would
    // otherwise start with the old offset.
    EXPECT_FALSE(m_group->GetPrediction()->isVisible());
    EXPECT_EQ(PreviewInPage().topLeft(), QPointF(300, -120));
    // Zoomed in, the preview still follows the pointer.
    m_view->SetZoomDouble(2.0);
    moved.clear();
    // The position is mapped again because the same page point has other scene coordinates at zoom
    // 2.
    const QPointF at2 = m_pageItem->mapToScene(QPointF(320, -100));
    Drag(at2, QPointF(0, 20), 1);
    ASSERT_EQ(moved.count(), 1);
    // Twenty scene units are ten page-item units at zoom 2, and those are five model units at two
    // pixels per unit.
    EXPECT_EQ(moved[0][1].toPointF(), QPointF(0, 5));
}

TEST_F(GroupTest, DragStopsAtThePagesEdge)
{
    // The members' top lies at -120 in the page item, whose top is -800;
    // steps of 100 page units upwards.
    const QPointF at = m_pageItem->mapToScene(QPointF(320, -100));
    // The step is taken as a difference of two mapped points, so it is 100 page-item units
    // whatever the zoom.
    const QPointF up = m_pageItem->mapToScene(QPointF(320, -200)) - at;
    SendMouse(m_group, QEvent::GraphicsSceneMousePress, at, at, Qt::LeftButton, Qt::LeftButton);
    QPointF pos = at;
    QVector<double> tops;
    for (int i = 0; i < 10; ++i) {
        SendMouse(m_group, QEvent::GraphicsSceneMouseMove, pos + up, pos, Qt::NoButton, Qt::LeftButton);
        pos += up;
        // The top goes -220, -320 and so on. At -720 it is still on the page, so the seventh step
        // is allowed and ends at -820, past the edge at -800. From there further steps upwards are
        // refused.
        tops << PreviewInPage().top();
    }
    // At most one step beyond the top, then no further.
    EXPECT_EQ(tops.last(), -820);
    EXPECT_EQ(tops[8], -820);
    // Back down it moves again.
    SendMouse(m_group, QEvent::GraphicsSceneMouseMove, pos - up, pos, Qt::NoButton, Qt::LeftButton);
    // The preview goes by the step of each move, not by the pointer's total way. The pointer is
    // ten steps up by now, but one step back already moves the preview from -820 to -720.
    EXPECT_EQ(PreviewInPage().top(), -720);
    QSignalSpy moved(m_group, &AnnotationGroupItem::GroupMoved);
    SendMouse(m_group, QEvent::GraphicsSceneMouseRelease, pos - up, pos - up, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(moved.count(), 1);
    // What is reported is the way of the preview: from -120 to -720 are -600 page-item units, or
    // -300 model units. The pointer itself has gone nine steps, which would be -450.
    EXPECT_EQ(moved[0][1].toPointF(), QPointF(0, -300));
}

// The live preview: the dialog's colour on the item while it is open, the
// model's again afterwards; an untouched dialog reports the model's width
// of 1.5 and opacity of 0.333, a changed opacity alone only the opacity.
TEST_F(AnnotationItemsTest, LivePreviewOfTheOptionsDialogs)
{
    ShapeItem* item = MakeItem(9);
    KWB::MarkupAnnotationPtr model = item->GetMarkupAnnotation();
    model->SetBorderLineWidth(1.5, false);
    model->SetOpacity(0.333, false);
    const QColor modelColor = model->GetColor();
    // Fills the dialog from the model and returns the same values unrounded. The dialog takes the
    // thickness as a whole number, 1 for the model's 1.5, so the exact value survives only in this
    // result.
    auto fill = [&](ClosedShapeOptionsDialog& dialog) {
        dialog.SetThickness(unsigned(model->GetBorderLineWidth()));
        dialog.SetOpacity(model->GetOpacity());
        dialog.SetLineColor(model->GetColor());
        dialog.SetLineDashPattern(model->GetBorderDashPattern());
        ClosedShapeOptionsDialog::Values values;
        values.thickness = model->GetBorderLineWidth();
        values.opacity = model->GetOpacity();
        values.lineColor = model->GetColor();
        values.dashPattern = model->GetBorderDashPattern();
        return values;
    };
    {
        ClosedShapeOptionsDialog dialog;
        fill(dialog);
        QColor shownWhileOpen;
        double opacityWhileOpen = 0;
        // The answer must be in place before the dialog is run, as that call blocks until the
        // dialog is closed. It runs while the dialog is open.
        KWB::DialogTest::ModalAnswer answer([&](QWidget* modal) {
            // The colour button opens a second dialog from within the first, so a second answer is
            // set up before the click on it.
            KWB::DialogTest::ModalAnswer pick([](QWidget* colors) {
                if (QPushButton* b = colors->findChild<QPushButton*>(QStringLiteral("m_standardColor8")))
                    QTest::mouseClick(b, Qt::LeftButton);
            });
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("m_colorButton")), Qt::LeftButton);
            modal->findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->setValue(20);
            // Colour and opacity are read before the dialog is rejected, since the rejection
            // brings the model's values back to the item.
            shownWhileOpen = item->GetColor();
            opacityWhileOpen = item->GetOpacity();
            static_cast<QDialog*>(modal)->reject();
        });
        EXPECT_EQ(item->RunOptionsDialog(dialog), 0);
        EXPECT_EQ(shownWhileOpen, QColor(Qt::blue));
        EXPECT_DOUBLE_EQ(opacityWhileOpen, 0.2);
        EXPECT_EQ(item->GetColor(), modelColor);
        EXPECT_DOUBLE_EQ(item->GetOpacity(), 0.333);
    }
    {
        ClosedShapeOptionsDialog dialog;
        const ClosedShapeOptionsDialog::Values before = fill(dialog);
        KWB::DialogTest::ModalAnswer answer([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
        ASSERT_EQ(item->RunOptionsDialog(dialog), 1);
        // ChangedValues takes from `before` whatever was not touched. The dialog's own controls
        // could give back only 1 for a thickness of 1.5.
        const ClosedShapeOptionsDialog::Values after = dialog.ChangedValues(before);
        EXPECT_EQ(after.thickness, 1.5);
        EXPECT_EQ(after.opacity, 0.333);
        EXPECT_EQ(after.dashPattern, before.dashPattern);
    }
    {
        ClosedShapeOptionsDialog dialog;
        const ClosedShapeOptionsDialog::Values before = fill(dialog);
        KWB::DialogTest::ModalAnswer answer([](QWidget* modal) {
            modal->findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->setValue(70);
            static_cast<QDialog*>(modal)->accept();
        });
        ASSERT_EQ(item->RunOptionsDialog(dialog), 1);
        const ClosedShapeOptionsDialog::Values after = dialog.ChangedValues(before);
        EXPECT_EQ(after.opacity, 0.7);
        EXPECT_EQ(after.thickness, 1.5);
        EXPECT_EQ(after.lineColor, before.lineColor);
        EXPECT_TRUE(dialog.IsOpacityChanged());
        // Moving one control must not mark the others as changed; an accepted dialog would
        // otherwise write rounded values over them.
        EXPECT_FALSE(dialog.IsThicknessChanged() || dialog.IsLineColorChanged() || dialog.IsLineDashPatternChanged());
    }
    // The markup dialog's preview.
    {
        // This dialog is given only a colour and an opacity, and takes another way into the item.
        // Rejecting it must restore the opacity just the same.
        MarkupAnnotationOptionsDialog dialog;
        dialog.SetColor(model->GetColor());
        dialog.SetOpacity(model->GetOpacity());
        double opacityWhileOpen = 0;
        KWB::DialogTest::ModalAnswer answer([&](QWidget* modal) {
            modal->findChild<QSlider*>(QStringLiteral("m_opacitySlider"))->setValue(45);
            opacityWhileOpen = item->GetOpacity();
            static_cast<QDialog*>(modal)->reject();
        });
        EXPECT_EQ(item->RunOptionsDialog(dialog), 0);
        EXPECT_DOUBLE_EQ(opacityWhileOpen, 0.45);
        EXPECT_DOUBLE_EQ(item->GetOpacity(), 0.333);
    }
}

// Paints `item` alone at the given zoom, on white.
QImage PaintAlone(QGraphicsItem* item, double zoom)
{
    // Four units of white are left around the bounding rectangle, so paint that strays outside it
    // becomes visible in the picture.
    const QRectF area = item->boundingRect().adjusted(-4, -4, 4, 4);
    QImage image((area.size() * zoom).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(zoom, zoom);
    // Painter transforms act on a point in the reverse order of the calls: it is first moved so
    // that the area starts at the origin, and then scaled. The other order would apply the zoom to
    // the picture but not to the offset.
    painter.translate(-area.topLeft());
    QStyleOptionGraphicsItem option;
    option.exposedRect = area;
    item->paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

// Renders the scene area of `rect` (scene coordinates) with the page's own
// picture left out.
QImage RenderArea(QGraphicsScene* scene, QGraphicsItem* page, QRectF rect)
{
    // With this flag Qt skips the page item's own painting but still draws its children, so the
    // annotation items and previews remain in the picture.
    page->setFlag(QGraphicsItem::ItemHasNoContents, true);
    QImage image(rect.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target have the same size, so one scene unit is one pixel and nothing is
    // resampled.
    scene->render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
    painter.end();
    page->setFlag(QGraphicsItem::ItemHasNoContents, false);
    return image;
}

TEST_F(AnnotationItemsTest, Pictures)
{
    GoldenFont font;
    ShapeItem* item = MakeItem(9);
    item->SetSelected(true);
    ExpectGolden(PaintAlone(item, 1.0), QStringLiteral("selection-frame-zoom1"));
    m_view->SetZoomDouble(2.0);
    ExpectGolden(PaintAlone(item, 2.0), QStringLiteral("selection-frame-zoom2"));
    item->SetSelected(false);
    // The painted area begins four units outside the bounding rectangle, so pixel (4, 4) is that
    // rectangle's corner at scale 1.
    EXPECT_EQ(PaintAlone(item, 1.0).pixel(4, 4), qRgb(255, 255, 255));
    m_view->SetZoomDouble(1.0);
    item->GetAnnotation()->SetAnnotationContent(QStringLiteral("Second line of a note"), false);
    item->SetTooltipVisible(true);
    KWB::AnnotationTooltipDisplay* tip = item->GetTooltip();
    ASSERT_NE(tip, nullptr);
    // The date varies with the run: the tool tip of a fixed date.
    KWB::AnnotationTooltipDisplay fixed(0, 0, QDateTime(QDate(2015, 3, 14), QTime(15, 5, 9)),
                                        QStringLiteral("<b>x</b> plain"), nullptr);
    QGraphicsScene alone;
    alone.addItem(&fixed);
    const QRectF tipArea = fixed.sceneBoundingRect();
    QImage tipImage(tipArea.size().toSize(), QImage::Format_RGB32);
    tipImage.fill(Qt::white);
    {
        QPainter painter(&tipImage);
        alone.render(&painter, QRectF(QPointF(0, 0), tipArea.size()), tipArea);
    }
    // A scene deletes the items it still holds. `fixed` is a local object declared before the
    // scene and so destroyed after it, and it must be taken out before the scene would delete it.
    alone.removeItem(&fixed);
    ExpectGolden(tipImage, QStringLiteral("tool-tip"));
}

TEST_F(GroupTest, PictureOfThePreviewMidDrag)
{
    GoldenFont font;
    const QPointF at = m_pageItem->mapToScene(QPointF(320, -100));
    SendMouse(m_group, QEvent::GraphicsSceneMousePress, at, at, Qt::LeftButton, Qt::LeftButton);
    // The drag stays open until the picture is taken, as the release would hide the preview.
    SendMouse(m_group, QEvent::GraphicsSceneMouseMove, at + QPointF(30, 20), at, Qt::NoButton, Qt::LeftButton);
    m_square->SetSelected(true);
    m_circle->SetSelected(true);
    // The members' previews have moved by (30, 20) and cover 330 to 510 across and -100 to -20
    // down. The area holds them together with the members at their old place.
    const QRectF area = m_pageItem->mapRectToScene(QRectF(290, -130, 230, 130));
    ExpectGolden(RenderArea(Scene(), m_pageItem, area), QStringLiteral("group-preview-mid-drag"));
    SendMouse(m_group, QEvent::GraphicsSceneMouseRelease, at + QPointF(30, 20), at + QPointF(30, 20), Qt::LeftButton,
              Qt::NoButton);
}

// An item whose annotation left the page: the status slots and the menu
// log the model's failure and change nothing; nothing leaves the slot.
TEST_F(AnnotationItemsTest, AnItemOfARemovedAnnotationStaysQuiet)
{
    ShapeItem* item = MakeItem(9);
    // The item still holds the annotation after this, so its methods keep a valid object that no
    // longer belongs to a page.
    m_page->RemoveAnnotation(item->GetAnnotation());
    QSignalSpy state(item, &AnnotationViewItem::StateChanged);
    // These slots are called from Qt's event handling in normal use, where an exception must not
    // pass through. A failed change also must not be announced, which the empty spy confirms
    // below.
    EXPECT_NO_THROW(item->SetStatusAccept());
    EXPECT_NO_THROW(item->SetStatusNone());
    EXPECT_TRUE(Checked(item->GetContextMenu()).isEmpty());
    EXPECT_EQ(state.count(), 0);
    item->SetTooltipVisible(true);
    ASSERT_NE(item->GetTooltip(), nullptr);
    EXPECT_TRUE(item->GetTooltip()->GetText().isEmpty());
}

TEST_F(AnnotationItemsTest, HostileRectanglesAndContents)
{
    KWB::MarkupAnnotationPtr model = Model(9);
    // The rectangles are one without any size and two far outside the page, in opposite
    // directions.
    const QRectF rects[] = {{50, -50, 0, 0}, {1e7, -1e7, 10, 10}, {-1e9, 1e9, 1e6, 1e6}};
    for (const QRectF& r : rects) {
        model->SetBoundingRect(r, false);
        ShapeItem* item = MakeItem(9);
        EXPECT_EQ(item->GetBorderRect(), QRectF(0, 0, r.width(), r.height()));
        EXPECT_EQ(item->transform(), QTransform::fromTranslate(r.x(), r.y()));
        item->SetSelected(true);
        // The picture is never compared, so it is not filled either; what counts is that painting
        // such an item comes to an end.
        QImage image(64, 64, QImage::Format_RGB32);
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
        painter.end();
        item->SetTooltipVisible(true);
        EXPECT_TRUE(item->IsTooltipVisible());
        // All rounds share one model. An item left over would follow the next rectangle through
        // the model's signal.
        delete item;
    }
    // The text has no blank at which a line could break, so wrapping at words alone would not keep
    // the tool tip narrow.
    model->SetAnnotationContent(QString(100000, QLatin1Char('w')), false);
    ShapeItem* item = MakeItem(9);
    item->SetTooltipVisible(true);
    KWB::AnnotationTooltipDisplay* tip = item->GetTooltip();
    ASSERT_NE(tip, nullptr);
    // The shown text is cut to the limit plus one character, so 100000 characters do not reach the
    // labels and the size stays within the bounds checked next.
    EXPECT_EQ(tip->GetText().size(), KWB::AnnotationTooltipDisplay::kMaxShownCharacters + 1);
    EXPECT_LE(tip->GetRect().width(), 440);
    EXPECT_LE(tip->GetRect().height(), 2000);
    RenderArea(Scene(), m_pageItem, tip->sceneBoundingRect());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
