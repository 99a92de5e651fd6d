// The picture, border and hover-frame items of a form field, offscreen:
// the picture item's switching, the hover frame's rounding, handle squares,
// label placement and z-values, and what the frame paints in each design
// state compared with golden images of its own output
// (tests/data/kwb/FormItems; every run's render is kept under the build
// tree's kwb-form-items folder for review).
#include "kwb/AcroForms/FormModelSupport.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/BorderRectangle.h"
#include "KWB/AcroForms/EditHoverIndicatorBorder.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QPainter>

#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// A single solid colour per picture lets == tell the pictures apart, and the colour can still be
// recognised at a sampled pixel after scaling.
QImage Filled(QColor color)
{
    QImage image(4, 2, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

// One item goes through a fixed sequence, and each step relies on the picture the previous step
// left on show. The picture list and the shown picture are separate state: SetImage changes the
// shown one alone, SetImages replaces the list and shows its first picture if there is one, and
// Repaint picks from the list by state.
TEST(FormItemsTest, BackgroundPictureSwitchesByState)
{
    BackgroundWidgetItem item(nullptr);
    item.SetGeometry(QRectF(5, 6, 40, 20));
    EXPECT_EQ(item.boundingRect(), QRectF(5, 6, 40, 20));
    EXPECT_TRUE(item.CurrentImage().isNull());

    const QImage one = Filled(Qt::red);
    item.SetImage(one);
    item.Repaint(AcroFormField::Down);
    EXPECT_EQ(item.CurrentImage(), one) << "no pictures yet: Repaint changes nothing";
    EXPECT_FALSE(item.HasImages());

    const QVector<QImage> three{Filled(Qt::white), Filled(Qt::green), Filled(Qt::blue)};
    item.SetImages(three);
    EXPECT_EQ(item.CurrentImage(), three[0]);
    // The state serves as index into the list: Rollover takes picture 1 and, further down, Down
    // takes picture 2.
    item.Repaint(AcroFormField::Rollover);
    EXPECT_EQ(item.CurrentImage(), three[1]);
    // State 5 lies past the three pictures, so the green one chosen for Rollover stays on show.
    item.Repaint(AcroFormField::PictureStates(5));
    EXPECT_EQ(item.CurrentImage(), three[1]);
    item.SetImage(one);
    EXPECT_EQ(item.CurrentImage(), one);
    item.Repaint(AcroFormField::Down);
    EXPECT_EQ(item.CurrentImage(), three[2]) << "SetImage keeps the pictures";

    item.SetImages({Filled(Qt::yellow)});
    item.Repaint(AcroFormField::Down);
    EXPECT_EQ(item.CurrentImage(), Filled(Qt::yellow)) << "a state without a picture keeps the one shown";
    // Emptying the list leaves the shown picture alone, so yellow is still there although no state
    // can select it any more.
    item.SetImages({});
    EXPECT_EQ(item.CurrentImage(), Filled(Qt::yellow));

    // It paints the current picture scaled into its rectangle.
    QImage canvas(60, 40, QImage::Format_RGB888);
    canvas.fill(Qt::white);
    item.SetImages(three);
    item.Repaint(AcroFormField::Down);
    {
        // The painter has a block of its own so that it has finished with the canvas before pixels
        // are read.
        QPainter painter(&canvas);
        item.paint(&painter, nullptr, nullptr);
    }
    // The item covers x 5 to 45 and y 6 to 26. (20, 15) is inside it and shows the stretched 4 x 2
    // picture; (50, 15) is to its right and must keep the canvas white.
    EXPECT_EQ(canvas.pixelColor(20, 15), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(50, 15), QColor(Qt::white));
}

TEST(FormItemsTest, BorderRectangleIsInvisible)
{
    BorderRectangle border(nullptr);
    EXPECT_EQ(border.acceptedMouseButtons(), Qt::NoButton);
    EXPECT_FALSE(border.acceptHoverEvents());
    EXPECT_TRUE(border.flags() & QGraphicsItem::ItemIsFocusable);
    EXPECT_EQ(border.GetWorkingMode(), DocumentInteractionSubMode::Conversion);
    border.SetGeometry(QRectF(10, 10, 50, 20));
    // The bounding rectangle reaches 3 units past the geometry on each side: 10 - 3 = 7, 50 + 6 =
    // 56 and 20 + 6 = 26.
    EXPECT_EQ(border.boundingRect(), QRectF(7, 7, 56, 26));
    for (const bool required : {false, true}) {
        border.SetAsRequired(required);
        EXPECT_EQ(border.IsRequired(), required);
        QImage canvas(80, 40, QImage::Format_RGB888);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            border.paint(&painter, nullptr, nullptr);
        }
        QImage white(80, 40, QImage::Format_RGB888);
        white.fill(Qt::white);
        // Comparing the whole canvas also catches a stray pixel in the 3 unit margin, for the
        // required state as well as the optional one.
        EXPECT_EQ(canvas, white) << required;
    }
}

TEST(FormItemsTest, HoverFrameGeometryAndZValues)
{
    EditHoverIndicatorBorder frame(nullptr);
    EXPECT_EQ(frame.acceptedMouseButtons(), Qt::NoButton);
    // The fractions round both ways: 10.4 to 10, 20.6 to 21, 100.5 up to 101 and 30.2 down to 30.
    frame.SetGeometry(QRectF(10.4, 20.6, 100.5, 30.2));
    EXPECT_EQ(frame.rect(), QRectF(10, 21, 101, 30));
    EXPECT_EQ(frame.boundingRect(), QRectF(7, 18, 107, 36));
    // Each square is 6 wide and centred on the rounded frame. The top middle one starts at 10 +
    // 101 / 2 - 3 = 57.5 and the bottom row at 21 + 30 - 3 = 48. The order is part of the check:
    // top row, bottom row, then the middles of the left and right sides.
    const std::array<QRectF, 8> expected{QRectF(7, 18, 6, 6),      QRectF(57.5, 18, 6, 6), QRectF(108, 18, 6, 6),
                                         QRectF(7, 48, 6, 6),      QRectF(57.5, 48, 6, 6), QRectF(108, 48, 6, 6),
                                         QRectF(7, 33, 6, 6),      QRectF(108, 33, 6, 6)};
    EXPECT_EQ(frame.HandleSquares(), expected);

    // The z-value depends on the last setter called as well as on the flags: focus holds it at 1
    // against a hover, losing focus drops it to 0, and a further SetHover(true) is needed to reach
    // 2.
    frame.SetFocus(true);
    frame.SetHover(true);
    EXPECT_EQ(frame.zValue(), 1.0);
    frame.SetFocus(false);
    EXPECT_EQ(frame.zValue(), 0.0) << "even while hovered";
    frame.SetHover(true);
    EXPECT_EQ(frame.zValue(), 2.0);
    frame.SetSelected(true);
    EXPECT_EQ(frame.zValue(), 0.0);
    frame.SetHover(false);
    EXPECT_EQ(frame.zValue(), 0.0);

    // Label placement by the name's size against the frame's.
    struct Case {
        const char* name;
        QRectF frame;
        std::function<void(const QRectF& label, const QRectF& frame, QSizeF text)> check;
    };
    // Half a unit of tolerance allows for a label position rounded to whole units.
    const auto centredV = [](const QRectF& l, const QRectF& f) { EXPECT_NEAR(l.center().y(), f.center().y(), 0.5); };
    const auto centredH = [](const QRectF& l, const QRectF& f) { EXPECT_NEAR(l.center().x(), f.center().x(), 0.5); };
    const std::vector<Case> cases{
        {"name", QRectF(0, 0, 200, 60),
         [&](const QRectF& l, const QRectF& f, QSizeF t) {
             EXPECT_EQ(l.size(), t);
             centredV(l, f);
             centredH(l, f);
         }},
        {"a field name much wider than its field", QRectF(0, 0, 40, 60),
         [&](const QRectF& l, const QRectF& f, QSizeF t) {
             EXPECT_EQ(l.x(), f.x());
             EXPECT_EQ(l.width(), f.width());
             EXPECT_EQ(l.height(), t.height());
             centredV(l, f);
         }},
        {"tall", QRectF(0, 0, 200, 4),
         [&](const QRectF& l, const QRectF& f, QSizeF t) {
             EXPECT_EQ(l.y(), f.y());
             EXPECT_EQ(l.height(), f.height());
             EXPECT_EQ(l.width(), t.width());
             centredH(l, f);
         }},
        {"wide and tall", QRectF(0, 0, 10, 4), [](const QRectF& l, const QRectF& f, QSizeF) { EXPECT_EQ(l, f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditHoverIndicatorBorder f(nullptr);
        f.SetWidgetName(QString::fromLatin1(c.name), false);
        EXPECT_EQ(f.GetWidgetName(), QString::fromLatin1(c.name));
        f.SetGeometry(c.frame);
        QFont font(QStringLiteral("Arial"), 8);
        // The expected text size is measured with Arial 8, which has to match the font the frame
        // uses for its label at the default pixels per unit.
        const QRect box = QFontMetrics(font).boundingRect(QString::fromLatin1(c.name));
        c.check(f.LabelRect(), f.rect(), QSizeF(box.width(), box.height()));
    }
    // The label grows with the pixels per unit.
    EditHoverIndicatorBorder big(nullptr);
    big.SetWidgetName(QStringLiteral("name"), false);
    big.SetGeometry(QRectF(0, 0, 400, 200));
    const QRectF small = big.LabelRect();
    big.SetPixelsPerUnitX(2);
    // The 400 x 200 frame is roomy enough not to clip the label at either scale. The factor is 1.8
    // and not 2 because font metrics do not double exactly with the size.
    EXPECT_GT(big.LabelRect().width(), 1.8 * small.width());
}

// The frame in one state painted on white, grown by a margin.
QImage Paint(const std::function<void(EditHoverIndicatorBorder&)>& state)
{
    EditHoverIndicatorBorder frame(nullptr);
    frame.SetWidgetName(QStringLiteral("Customer name"), true);
    frame.SetGeometry(QRectF(10, 10, 120, 30));
    state(frame);
    // The frame spans 10 to 130 by 10 to 40, so the image leaves 10 pixels around it, enough for
    // the handles that stick out by 3.
    QImage image(140, 50, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    frame.paint(&painter, nullptr, nullptr);
    return image;
}


TEST(FormItemsTest, HoverFramePaintsEachStateAsItsGoldenImage)
{
    struct State {
        const char* name;
        std::function<void(EditHoverIndicatorBorder&)> set;
        QColor outline;
    };
    const std::vector<State> states{
        {"idle", [](EditHoverIndicatorBorder&) {}, Qt::black},
        {"hovered", [](EditHoverIndicatorBorder& f) { f.SetHover(true); }, Qt::black},
        {"selected", [](EditHoverIndicatorBorder& f) { f.SetSelected(true); }, Qt::cyan},
        {"focused", [](EditHoverIndicatorBorder& f) { f.SetFocus(true); }, Qt::blue},
        {"required", [](EditHoverIndicatorBorder& f) { f.SetAsRequired(true); }, Qt::red},
        {"hovered-required",
         [](EditHoverIndicatorBorder& f) {
             f.SetAsRequired(true);
             f.SetHover(true);
         },
         Qt::red},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        // The left edge is at x = 10. The corner handle there covers y 7 to 13 and the middle one
        // y 22 to 28, so y = 20 meets the bare outline.
        const QImage image = Paint(s.set);
        // The outline's colour on the frame's left edge, away from handles.
        EXPECT_EQ(image.pixelColor(10, 20), s.outline);
        ExpectFormGolden(image, QString::fromLatin1(s.name));
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
