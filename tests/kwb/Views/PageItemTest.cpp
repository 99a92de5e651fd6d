// The page item: its sizes from the crop box, the render states it accepts
// images in, and what it paints.

#include "kwb/Views/ViewFixtures.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/AcroForms/AcroFormPageItemKeyHandler.h"
#include "KWB/Conversion/CustomGraphicsPathItem.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Views/PageItemHandlers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QPainter>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicPageItem;
using KWB::RenderJob;

// The tests check page items without a render thread: jobs and states are set by hand, and the
// result is read from the item or from a picture painted off screen. An item's renderState is 2
// while it waits for its job, 0 once that job has brought an image or failed, and 1 after its
// cache is cleared. The later tests turn to the main view's item, which makes layers and handlers
// on first use, so there a check that nothing exists yet has to come before any accessor is
// called. The last one reads the log of a whole view.
class PageItemTest : public ::testing::Test {
protected:
    // The sizes expected below count one page point as one pixel at scale 1.
    PointIsPixel m_scale;
};

// Makes page 1 directly, so a test can give it any box, even an empty or NaN one, and the document
// itself may have no pages. The page gets the document's address, so the document has to outlive
// it.
std::shared_ptr<KWB::IPage> PageWithBox(const FakeViewDoc& doc, QRectF box)
{
    return std::make_shared<FakeViewPage>(&doc, 1, box, 0);
}

// The item painted at its scaled size on a grey ground.
QImage Paint(BasicPageItem& item)
{
    const QSize size = item.GetScaledBoundingSize();
    QImage image(size, QImage::Format_ARGB32);
    // Grey differs from the white of an empty page and from the red test image, so a spot the item
    // left unpainted can be told apart.
    image.fill(Qt::gray);
    QPainter painter(&image);
    painter.scale(item.scale(), item.scale());
    // Set after the scale, so the shift is in page units. With a box at (10, 20) and scale 1.5,
    // page point (10, 20) lands on pixel (0, 0) and (110, 20) on (150, 0).
    painter.translate(-item.boundingRect().topLeft());
    // Painting has to work without a style option or a widget, as both are null here.
    item.paint(&painter, nullptr, nullptr);
    return image;
}

TEST_F(PageItemTest, SizesFollowTheCropBox)
{
    FakeViewDoc doc({});
    struct Case {
        QRectF box;
        double scale;
        QRectF bounding;
        QSize scaled;
    };
    // The one-point minimum applies to the box before the scale does: the NaN width becomes 1 and
    // gives 2 pixels at scale 2.
    const Case cases[] = {
        {{10, 20, 612, 792}, 1.0, {10, 20, 612, 792}, {612, 792}}, // 72 dpi, scale 1: the crop box
        {{0, 0, 612, 792}, 1.5, {0, 0, 612, 792}, {918, 1188}},
        {{0, 0, 67, 10}, 1.5, {0, 0, 67, 10}, {101, 15}},          // 100.5 rounds away from zero
        {{0, 0, 0, 792}, 1.0, {0, 0, 1, 792}, {1, 792}},           // zero width: one pixel
        {{612, 792, -612, -792}, 1.0, {0, 0, 612, 792}, {612, 792}}, // corners put in order
        {{0, 0, std::nan(""), 50}, 2.0, {0, 0, 1, 50}, {2, 100}},
    };
    for (const Case& c : cases) {
        BasicPageItem item(PageWithBox(doc, c.box), nullptr);
        item.setScale(c.scale);
        EXPECT_EQ(item.boundingRect(), c.bounding) << c.box.width();
        EXPECT_EQ(item.GetScaledBoundingSize(), c.scaled) << c.box.width();
        const double ratio = KWB::GetDevicePixelRatio();
        // The render size is rounded from the already rounded scaled size, not from the exact one.
        // For the width of 67 at scale 1.5 and a pixel ratio of 1.5 that is 101 * 1.5 = 151.5, so
        // 152, where 67 * 1.5 * 1.5 = 150.75 would give 151.
        EXPECT_EQ(item.GetRenderSize(), QSize(int(std::lround(c.scaled.width() * ratio)),
                                              int(std::lround(c.scaled.height() * ratio))));
        EXPECT_GE(item.GetRenderSize().width(), 1);
    }
}

TEST_F(PageItemTest, TakesImagesOnlyForItsPendingJob)
{
    FakeViewDoc doc({{100, 100}});
    const auto page = doc.GetPage(1);
    BasicPageItem item(page, nullptr);
    const RenderJob job(1, 1.0, 1.0, 1.0, QSize(100, 100), KWB::MainView, nullptr, RenderJob::Foreground);
    // Same page, source and type as the first job, but another scale value and size, which is
    // enough to make the two unequal.
    const RenderJob other(1, 2.0, 1.0, 1.0, QSize(200, 200), KWB::MainView, nullptr, RenderJob::Foreground);
    QImage red(100, 100, QImage::Format_RGB32);
    red.fill(Qt::red);

    // The job matches here, so it is the state alone that turns the image away.
    for (unsigned state : {0u, 1u}) {
        item.renderState = state;
        item.currentJob = job;
        item.SetImage(red, page, job);
        EXPECT_TRUE(item.GetImage().isNull()) << "state " << state;
    }
    item.renderState = BasicPageItem::RenderPending;
    item.SetImage(red, page, other);
    EXPECT_TRUE(item.GetImage().isNull()) << "another job";
    item.SetImage(red, doc.GetPage(1), job);
    EXPECT_FALSE(item.GetImage().isNull()) << "an equal page object of the same page";
    EXPECT_EQ(item.renderState, 0u);
    // The job is reset along with the state, so the same result arriving twice would find nothing
    // waiting for it.
    EXPECT_EQ(item.currentJob, RenderJob());

    // A zoom alone keeps the picture, stretched to the new size.
    item.setScale(2.0);
    QImage painted = Paint(item);
    EXPECT_EQ(painted.size(), QSize(200, 200));
    // The image is 100 pixels wide and high, so red at (150, 150) shows that it was stretched over
    // the 200 pixel page and not drawn at its own size.
    EXPECT_EQ(painted.pixelColor(150, 150), QColor(Qt::red));
    item.ClearRenderCache();
    painted = Paint(item);
    EXPECT_EQ(painted.pixelColor(150, 150), QColor(Qt::white));
    EXPECT_EQ(item.renderState, 1u);
    EXPECT_FALSE(item.HoldsImage());

    // A failed job settles the page white and counts as shown.
    item.renderState = BasicPageItem::RenderPending;
    // The item now waits for the second job, so a failure of the first must leave it pending.
    item.currentJob = other;
    item.SettleFailedJob(job);
    EXPECT_EQ(item.renderState, 2u) << "not its job";
    item.SettleFailedJob(other);
    EXPECT_EQ(item.renderState, 0u);
    EXPECT_TRUE(item.HoldsImage());
}

TEST_F(PageItemTest, SearchHighlightIsClippedToThePage)
{
    FakeViewDoc doc({{100, 100}});
    BasicPageItem item(doc.GetPage(1), nullptr);
    QRectF empty(10, 10, 0, 30);
    item.SetSearchRect(empty);
    QImage painted = Paint(item);
    // The point lies on the rectangle's left edge and within its height of 10 to 40, where even a
    // thin outline would show.
    EXPECT_EQ(painted.pixelColor(10, 20), QColor(Qt::white)) << "width 0 paints nothing";
    // Reaches from x = 80 to 130 on a page 100 wide, so the part from 80 to 100 is left to paint;
    // x = 90 is inside it and x = 50 well outside.
    QRectF edge(80, 40, 50, 10);
    item.SetSearchRect(edge);
    painted = Paint(item);
    const QColor inside = painted.pixelColor(90, 45);
    EXPECT_NE(inside, QColor(Qt::white));
    // Yellow takes away blue and leaves red, whereas white or grey would have both equal.
    EXPECT_GT(inside.red(), inside.blue()) << "yellow wash";
    EXPECT_EQ(painted.pixelColor(50, 45), QColor(Qt::white));
    item.ClearSearchRect();
    EXPECT_EQ(Paint(item).pixelColor(90, 45), QColor(Qt::white));
}

TEST_F(PageItemTest, CentringATurnedItem)
{
    FakeViewDoc doc({{200, 100}});
    BasicPageItem item(doc.GetPage(1), nullptr);
    item.setScale(1.5);
    // The 200 by 100 page is 300 by 150 at this scale, and the quarter turn swaps that to 150 by
    // 300. Centring must use the turned rectangle, which then spans 225 to 375 across and 250 to
    // 550 down.
    item.SetRotation(90);
    item.SetSceneBoundingRectCenter(QPointF(300, 400));
    EXPECT_NEAR(item.sceneBoundingRect().center().x(), 300, 1e-9);
    EXPECT_NEAR(item.sceneBoundingRect().center().y(), 400, 1e-9);
    EXPECT_NEAR(item.sceneBoundingRect().width(), 150, 1e-9);
    EXPECT_NEAR(item.sceneBoundingRect().height(), 300, 1e-9);
    // Places the same turned rectangle by its corner; the item's own origin lies elsewhere once it
    // is rotated. The small tolerance allows for rounding in the rotation.
    item.SetSceneBoundingRectTopLeft(5, 7);
    EXPECT_NEAR(item.sceneBoundingRect().left(), 5, 1e-9);
    EXPECT_NEAR(item.sceneBoundingRect().top(), 7, 1e-9);
}

// The main view's page item makes its handlers, controllers and selection
// drawings when first asked for (a long document's far pages then cost
// little before the first page shows): none of them exists before, each
// accessor gives one part for good after, the drawings sit in their layers
// and the layers keep their stacking order; an item that has made nothing
// yet takes a mode without making them, and has the handlers of that mode
// when they are made.
TEST_F(PageItemTest, MainViewItemMakesItsPartsOnFirstNeed)
{
    using Item = KWB::MainDocViewPageItem;
    using Mode = KWB::DocumentInteractionMode;
    using Sub = KWB::DocumentInteractionSubMode;
    FakeViewDoc doc({{100, 100}});
    const std::shared_ptr<KWB::IPage> page = PageWithBox(doc, {0, 0, 100, 100});
    {
        Item item(page, nullptr);
        EXPECT_TRUE(item.childItems().isEmpty()) << "a layer made before it is needed";
        // Listed from bottom to top, not by number: layer 8 lies under 7 and layer 10 under 9.
        // There is no layer 1 in the list.
        QList<QGraphicsItem*> layers;
        for (int layer : {0, 2, 3, 4, 5, 6, 8, 7, 10, 9})
            layers << item.GetLayer(layer);
        // Kept to be compared again further down, to show that making handlers and drawings adds
        // no further direct child.
        const QList<QGraphicsItem*> children = item.childItems(); // in stacking order
        EXPECT_EQ(children, layers);
        // Asking for layers makes the layers alone; the drawings and handlers are still absent at
        // this point.
        EXPECT_TRUE(item.GetLayer(Item::ConversionSelectionLayer)->childItems().isEmpty());
        EXPECT_TRUE(item.GetLayer(Item::SnapshotLayer)->childItems().isEmpty());
        EXPECT_TRUE(item.findChildren<KWB::AbstractPageItemMouseHandler*>().isEmpty());
        EXPECT_TRUE(item.findChildren<KWB::AbstractPageItemKeyHandler*>().isEmpty());

        // The first call that needs handlers. An item that was never given a mode uses the ones
        // that do nothing.
        EXPECT_EQ(item.GetCurrentMouseHandler(), item.GetNoOpMouseHandler());
        EXPECT_EQ(item.GetCurrentKeyHandler(), item.GetNoOpKeyHandler());
        const QList<QObject*> mouse = {item.GetNoOpMouseHandler(), item.GetFormMouseHandler(),
                                       item.GetAnnotationMouseHandler(), item.GetCECPageItemMouseHandler(),
                                       item.GetTokenEditMouseHandler()};
        // Five accessors, five objects: the calls repeated above and in the list have made no
        // second copy.
        EXPECT_EQ(item.findChildren<KWB::AbstractPageItemMouseHandler*>().size(), mouse.size());
        for (QObject* handler : mouse) {
            ASSERT_NE(handler, nullptr);
            // As children of the item, the handlers are deleted with it.
            EXPECT_EQ(handler->parent(), &item);
            EXPECT_EQ(mouse.count(handler), 1);
        }
        EXPECT_NE(item.GetFormKeyHandler(), nullptr);
        EXPECT_NE(static_cast<QObject*>(item.GetFormKeyHandler()), item.GetNoOpKeyHandler());
        EXPECT_EQ(item.GetMouseHandler(Item::AnnotationHandler), item.GetAnnotationMouseHandler());
        EXPECT_EQ(item.GetMouseHandler(Item::CECHandler), item.GetCECPageItemMouseHandler());
        EXPECT_EQ(item.GetMouseHandler(Item::TokenEditHandler), item.GetTokenEditMouseHandler());
        ASSERT_NE(item.GetCECController(), nullptr);
        ASSERT_NE(item.GetEditingController(), nullptr);
        EXPECT_EQ(static_cast<QObject*>(item.GetCECController())->parent(), &item);
        EXPECT_EQ(static_cast<QObject*>(item.GetEditingController())->parent(), &item);
        ASSERT_NE(item.GetConversionSelectionItem(), nullptr);
        ASSERT_NE(item.GetSnapshotItem(), nullptr);
        EXPECT_EQ(item.GetConversionSelectionItem()->parentItem(), item.GetLayer(Item::ConversionSelectionLayer));
        EXPECT_EQ(item.GetSnapshotItem()->parentItem(), item.GetLayer(Item::SnapshotLayer));
        EXPECT_EQ(item.childItems(), children);

        item.SetSnapshotSelection(QRectF(1, 2, 30, 40));
        EXPECT_EQ(item.GetSnapshotSelection(), QRectF(1, 2, 30, 40));
        // Setting a selection reuses the drawing made by GetSnapshotItem, so the layer still has
        // one child.
        EXPECT_EQ(item.GetLayer(Item::SnapshotLayer)->childItems().size(), 1);
    }

    struct Case {
        Mode mode;
        Sub sub;
        // A function rather than a pointer, since the handler belongs to an item that is built
        // later, in the loop.
        std::function<QObject*(const Item&)> mouse;
        bool formKeys;
    };
    const Case cases[] = {
        {Mode::ReadOnly, Sub::ReadOnly, [](const Item& i) { return i.GetNoOpMouseHandler(); }, false},
        {Mode::PDFEdit, Sub::EditAcroForms, [](const Item& i) { return i.GetFormMouseHandler(); }, true},
        {Mode::PDFEdit, Sub::EditAnnotations, [](const Item& i) { return i.GetAnnotationMouseHandler(); }, false},
        {Mode::PDFEdit, Sub::VectorTokenCreation, [](const Item& i) { return i.GetTokenEditMouseHandler(); }, false},
        {Mode::Conversion, Sub::CustomSpreadsheetConversion,
         [](const Item& i) { return i.GetCECPageItemMouseHandler(); }, false},
    };
    for (const Case& c : cases) {
        // Puts both values in one number for the failure message: mode 2 with sub mode 5 would
        // read 2005.
        SCOPED_TRACE(int(c.mode) * 1000 + int(c.sub));
        Item item(page, nullptr);
        item.SetPageInteractionMode(c.mode, c.sub);
        // Has to stand before the next check, because asking for the current handler is what makes
        // the handlers.
        EXPECT_TRUE(item.findChildren<KWB::AbstractPageItemMouseHandler*>().isEmpty()) << "a mode alone makes none";
        EXPECT_EQ(item.GetCurrentMouseHandler(), c.mouse(item));
        // Of these modes, form editing alone brings its own key handler; the others share the one
        // that does nothing.
        EXPECT_EQ(static_cast<QObject*>(item.GetCurrentKeyHandler()),
                  c.formKeys ? static_cast<QObject*>(item.GetFormKeyHandler()) : item.GetNoOpKeyHandler());
    }
}

// The layers of an item that took modes before they were made show and
// take input as those of an item that had them from the start.
TEST_F(PageItemTest, LayersMadeLateHaveTheStatesOfTheModesTakenBefore)
{
    using Item = KWB::MainDocViewPageItem;
    using Mode = KWB::DocumentInteractionMode;
    using Sub = KWB::DocumentInteractionSubMode;
    FakeViewDoc doc({{100, 100}});
    const std::shared_ptr<KWB::IPage> page = PageWithBox(doc, {0, 0, 100, 100});
    using Steps = std::vector<std::pair<Mode, Sub>>;
    // Several cases go through more than one mode, so that a state left behind by an earlier mode
    // shows up. The empty one compares items that took no mode at all.
    const std::vector<Steps> cases = {
        {},
        {{Mode::ReadOnly, Sub::ReadOnly}},
        {{Mode::PDFEdit, Sub::EditAcroForms}, {Mode::ReadOnly, Sub::ReadOnly}},
        {{Mode::PDFEdit, Sub::EditAnnotations}},
        {{Mode::Conversion, Sub::CustomSpreadsheetConversion}, {Mode::ReadOnly, Sub::ReadOnly}},
        {{Mode::Conversion, Sub::Snapshot}, {Mode::PDFEdit, Sub::VectorTokenCreation}},
        {{Mode::Conversion, Sub::Conversion}, {Mode::Conversion, Sub::CustomSpreadsheetConversion},
         {Mode::PDFEdit, Sub::EditAcroForms}},
    };
    // Writes one entry per layer, such as "2v- " for a layer 2 that is visible but disabled, so a
    // mismatch can be read from the failure text. It calls GetLayer and therefore makes the layers
    // of an item that has none.
    const auto states = [](const Item& item) {
        QString text;
        for (int layer : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
            const QGraphicsItem* l = item.GetLayer(layer);
            text += QString::number(layer) + (l->isVisible() ? "v" : "-") + (l->isEnabled() ? "e " : "- ");
        }
        return text.toStdString();
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Item early(page, nullptr), late(page, nullptr);
        // Asking for one layer makes the item's layers now, so this item meets the modes with its
        // layers in place.
        early.GetLayer(0);
        for (const auto& [mode, sub] : cases[i]) {
            early.SetPageInteractionMode(mode, sub);
            late.SetPageInteractionMode(mode, sub);
        }
        // Checked before states() is called on the late item, which would make its layers.
        EXPECT_TRUE(late.childItems().isEmpty());
        EXPECT_EQ(states(late), states(early));
    }
}

// A view that makes the items of all its pages at once logs one line for
// them, not one per page; turning all its items later is one line too.
TEST_F(PageItemTest, AViewLogsOneLineForTheItemsOfAllItsPages)
{
    // Set up ahead of the view, whose constructor writes the line looked for.
    LogTail log;
    if (!log.Available())
        GTEST_SKIP() << "no log file";
    QVector<quint32> rotations(40, 0);
    // Indexes count from 0, so pages 4, 10 and 40 are the three rotated ones that the log line
    // must report.
    rotations[3] = rotations[9] = 90;
    rotations[39] = 270;
    FakeViewDoc doc(QVector<QSizeF>(40, QSizeF(100, 100)), rotations);
    ModeView view(&doc, 1, true, KWB::MainView);
    const QString made = log.Text();
    // The three rotated pages must not bring lines of their own while the items are made.
    EXPECT_EQ(made.count(QStringLiteral("Page item rotation")), 0) << made.toStdString();
    EXPECT_EQ(made.count(QStringLiteral("Page items made: 40 of 40 pages, 3 of them rotated")), 1)
        << made.toStdString();
    view.RotateCW();
    // Lets work the view has queued run before the log is read again.
    QCoreApplication::processEvents();
    const QString turned = log.Text();
    EXPECT_EQ(turned.count(QStringLiteral("Page item rotation")), 1) << turned.toStdString();
    const QRegularExpression items(QStringLiteral("Page item rotation: (\\d+) items"));
    const QRegularExpressionMatch match = items.match(turned);
    ASSERT_TRUE(match.hasMatch()) << turned.toStdString();
    // The one line has to account for all 40 items, so a line that covered just the visible pages
    // would not pass.
    EXPECT_GE(match.captured(1).toInt(), 40);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
