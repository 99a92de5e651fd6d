// The scroll area and its bars turn wheel turns and keys into bar actions
// (or into zoom commands with Control); the graphics view turns a drop of
// files into one open request.

#include "kwb/Actions/RegistryFixture.h"

#include "KWB/Views/BasicScrollArea.h"
#include "KWB/Views/GraphicsView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace Corvanta {
namespace KWB {
namespace {

class ScrollAreaTest : public ActionTest::RegistryTest {};

// Drops handed to the view's handler as the drag manager would.
struct DropView : GraphicsView {
    void Drop(QDropEvent* e) { dropEvent(e); }
};

// Spies on the actions of both bars, not on their values, so an action is recorded even where the
// value would not change. It must be built after the area, whose bars it connects to.
struct Recorder {
    explicit Recorder(BasicScrollArea& area)
        : v(area.GetScrollBar(Qt::Vertical), &QAbstractSlider::actionTriggered),
          h(area.GetScrollBar(Qt::Horizontal), &QAbstractSlider::actionTriggered)
    {
    }
    // "v1", "h2" or "" for the one action recorded since the last call.
    QString Take()
    {
        // Several actions are joined, for example "v1v1", so a turn or key handled twice fails the
        // comparison with a single entry.
        QString out;
        for (const auto& args : v)
            out += QStringLiteral("v%1").arg(args.first().toInt());
        for (const auto& args : h)
            out += QStringLiteral("h%1").arg(args.first().toInt());
        // Cleared so that the next row starts from an empty record.
        v.clear();
        h.clear();
        return out;
    }
    QSignalSpy v, h;
};

// Sends one wheel turn straight to the target. A positive delta turns away from the user, which
// scrolls up; 120 is one notch of a common wheel.
void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST_F(ScrollAreaTest, WheelAndKeysTable)
{
    BasicScrollArea area;
    for (auto o : {Qt::Vertical, Qt::Horizontal}) {
        area.GetScrollBar(o)->setRange(0, 1000);
        // The middle of the range leaves room for steps in both directions.
        area.GetScrollBar(o)->setValue(500);
    }
    area.resize(300, 300);
    area.show();
    Recorder rec(area);
    QSignalSpy zoomIn(A(34), &QAction::triggered), zoomOut(A(35), &QAction::triggered);
    // A disabled QAction ignores its trigger, and the spies would then count nothing.
    A(34)->setEnabled(true);
    A(35)->setEnabled(true);

    struct Row {
        bool enabled;
        bool hBarVisible;
        int key;     // 0: a wheel turn
        int delta;
        Qt::KeyboardModifiers modifiers;
        const char* actions;
    };
    // The digits are Qt's slider actions: 1 and 2 are a single step forward and back, 3 and 4 a
    // page step forward and back. Shift sends the wheel to the horizontal bar, and left and right
    // do nothing while that bar is hidden.
    const Row rows[] = {
        {true, true, 0, 120, Qt::NoModifier, "v2"},
        {true, true, 0, -120, Qt::NoModifier, "v1"},
        {true, true, 0, -120, Qt::ShiftModifier, "h1"},
        {true, true, 0, 120, Qt::ControlModifier, ""}, // zooms instead
        {false, true, 0, 120, Qt::NoModifier, ""},
        {true, true, Qt::Key_Up, 0, Qt::NoModifier, "v2"},
        {true, true, Qt::Key_Down, 0, Qt::NoModifier, "v1"},
        {true, true, Qt::Key_PageUp, 0, Qt::NoModifier, "v4"},
        {true, true, Qt::Key_PageDown, 0, Qt::NoModifier, "v3"},
        {true, true, Qt::Key_Left, 0, Qt::NoModifier, "h2"},
        {true, true, Qt::Key_Right, 0, Qt::NoModifier, "h1"},
        {true, false, Qt::Key_Left, 0, Qt::NoModifier, ""},
        {true, false, Qt::Key_Right, 0, Qt::NoModifier, ""},
        {false, true, Qt::Key_Down, 0, Qt::NoModifier, ""},
        {false, true, Qt::Key_PageDown, 0, Qt::NoModifier, ""},
    };
    for (const Row& r : rows) {
        // Both switches are set for each row, so no row depends on the one before it.
        area.SetScrollingEnabled(r.enabled);
        area.SetScrollBarVisible(Qt::Horizontal, r.hBarVisible);
        if (r.key)
            QTest::keyClick(&area, Qt::Key(r.key), r.modifiers);
        else
            Wheel(&area, r.delta, r.modifiers);
        EXPECT_EQ(rec.Take(), QString::fromLatin1(r.actions)) << "key " << r.key << " delta " << r.delta;
    }
    // The table holds a single row with Control; a second count would mean that another row had
    // zoomed as well.
    EXPECT_EQ(zoomIn.count(), 1);
    // A turn over the bar itself must zoom too, without also moving the bar.
    Wheel(area.GetScrollBar(Qt::Vertical), -120, Qt::ControlModifier);
    EXPECT_EQ(zoomOut.count(), 1);
    EXPECT_EQ(rec.Take(), QString());

    // With scrolling off the bars themselves still move.
    area.SetScrollingEnabled(false);
    // The flag stops the area's own handling, as the disabled rows above show, but a turn sent
    // directly to a bar still acts.
    Wheel(area.GetScrollBar(Qt::Vertical), -120, Qt::NoModifier);
    EXPECT_EQ(rec.Take(), QStringLiteral("v1"));
}

TEST_F(ScrollAreaTest, DropOfFilesAndSceneSize)
{
    DropView view;
    view.resize(320, 240);
    view.show();
    // Lets the pending show and resize events arrive, since the scene takes its size from the
    // view.
    QApplication::processEvents();
    EXPECT_EQ(view.GetScene()->sceneRect(), QRectF(0, 0, 320, 240));

    QSignalSpy spy(&view, &GraphicsView::OpenFilesRequest);
    QMimeData files;
    // The space in the second name shows that the request carries a local path and not the encoded
    // form of the URL.
    files.setUrls({QUrl::fromLocalFile("/tmp/a.pdf"), QUrl::fromLocalFile("/tmp/b c.pdf")});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    view.Drop(&drop);
    EXPECT_TRUE(drop.isAccepted());
    // One request for both files, not one per file. ASSERT is needed because first() below
    // requires a recorded signal.
    ASSERT_EQ(spy.count(), 1);
    const auto requests = spy.first().first().value<FilePathsAndSourceNames>();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].filePath, QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(requests[1].filePath, QStringLiteral("/tmp/b c.pdf"));
    // Dropped files have no separate source path.
    EXPECT_TRUE(requests[1].sourceFilePath.isEmpty());

    QMimeData text;
    text.setText("no files");
    QDropEvent plain(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    view.Drop(&plain);
    // Still the count from the first drop: text without URLs sends no request.
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
