// The snapshot tool on a Ghostscript document shown in a real view: the
// page a drag selects, both drag directions, the image on the clipboard
// against the view's own grab, the messages and the return to the
// conversion mode.

#include "kwb/MainView/MainViewSupport.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/Views/DocViewMouseHandlers.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace Corvanta {
namespace KWBTest {
namespace {

using Mode = KWB::DocumentInteractionMode;
using Sub = KWB::DocumentInteractionSubMode;

class SnapshotTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = EditableCopy(m_dir, 6);
        if (m_path.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        m_doc = KWB::PdfDocument::CreateNew(m_path, QString(), QString(), nullptr);
        ASSERT_NE(m_doc, nullptr);
        m_doc->InitializeForConversion();
        m_view = std::make_unique<KWB::MainDocView>(m_doc);
        ShowWithViewport(*m_view, QSize(500, 700));
        m_view->SetZoomDouble(0.4);
        Settle(2);
        m_viewport = m_view->GetGraphicsView()->viewport();
        m_doc->SetDocumentInteractionMode(Mode::Conversion, Sub::Snapshot);
    }
    void TearDown() override { m_view.reset(); }

    // Page `page` at the top, every visible page holding its image.
    void Settle(quint32 page)
    {
        m_view->GoToPage(page, true);
        ASSERT_TRUE(WaitFor([&] {
            for (quint32 p : m_view->GetVisiblePages())
                if (!m_view->GetPageItem(p)->HoldsImage())
                    return false;
            return !m_view->GetVisiblePages().isEmpty() && !m_view->IsPageJumpPending();
        }));
    }
    QPoint ToViewport(QPointF scene) const { return m_view->GetGraphicsView()->mapFromScene(scene); }
    // Presses at `from`, moves to `to` in one step (scene points); the
    // release is left to the test.
    void Drag(QPointF from, QPointF to)
    {
        QTest::mousePress(m_viewport, Qt::LeftButton, Qt::NoModifier, ToViewport(from));
        Move(to);
    }
    // A move with the left button held (QTest's moves carry no buttons).
    void Move(QPointF scene)
    {
        const QPoint at = ToViewport(scene);
        QMouseEvent event(QEvent::MouseMove, at, m_viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_viewport, &event);
    }
    void Release(QPointF at) { QTest::mouseRelease(m_viewport, Qt::LeftButton, Qt::NoModifier, ToViewport(at)); }
    // The page's snapshot outline in scene coordinates.
    QRectF Outline(quint32 page) const
    {
        KWB::MainDocViewPageItem* item = m_view->GetPageItem(page);
        return item->mapToScene(item->GetSnapshotSelection()).boundingRect();
    }

    PointIsPixel m_scale;
    QTemporaryDir m_dir;
    QString m_path;
    KWB::PdfDocument* m_doc = nullptr;
    std::unique_ptr<KWB::MainDocView> m_view;
    QWidget* m_viewport = nullptr;
};

TEST_F(SnapshotTest, DragSelectsOnePageAndCopiesThatArea)
{
    struct Case {
        quint32 current;
        quint32 chosen;
    };
    for (const Case c : {Case{3, 3}, Case{5, 2}}) {
        for (bool reversed : {false, true}) {
            // The mode change lays the pages out again: back to page 2 first.
            m_doc->SetDocumentInteractionMode(Mode::Conversion, Sub::Snapshot);
            Settle(2);
            QTest::qWait(100); // the layout's own updates of the current page are over
            m_doc->SetCurrentPage(c.current);
            const QRectF page2 = m_view->GetPageItem(2)->sceneBoundingRect();
            const QRectF page3 = m_view->GetPageItem(3)->sceneBoundingRect();
            ASSERT_TRUE(m_view->GetVisiblePages().contains(2) && m_view->GetVisiblePages().contains(3));
            const QPointF from(page2.left() + 20, page2.bottom() - 30);
            const QPointF to(page3.left() + 90, page3.top() + 60);
            const QRectF dragged = QRectF(from, to).normalized();
            reversed ? Drag(to, from) : Drag(from, to);
            KWB::SnapshotDocViewMouseHandler* handler = m_view->GetSnapshotDocViewMouseHandler();
            EXPECT_EQ(handler->GetChosenPage(), c.chosen) << c.current << reversed;
            const QRectF expected = dragged.intersected(m_view->GetPageItem(c.chosen)->sceneBoundingRect());
            EXPECT_NEAR(handler->GetSelection().left(), expected.left(), 1.0);
            EXPECT_NEAR(handler->GetSelection().bottom(), expected.bottom(), 1.0);
            EXPECT_NEAR(Outline(c.chosen).width(), expected.width(), 1.0) << c.current << reversed;
            EXPECT_NEAR(Outline(c.chosen).height(), expected.height(), 1.0) << c.current << reversed;
            EXPECT_TRUE(Outline(c.chosen == 3 ? 2 : 3).isEmpty()) << "one page only";

            const QRectF area = Outline(c.chosen);
            QApplication::clipboard()->clear();
            MessageCloser closer;
            Release(reversed ? from : to);
            ASSERT_EQ(closer.count, 1);
            EXPECT_TRUE(closer.texts.contains(QStringLiteral("The selected area has been copied to the clipboard.")))
                << closer.texts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(m_doc->GetDocumentInteractionMode(), Mode::Conversion);
            EXPECT_EQ(m_doc->GetDocumentInteractionSubMode(), Sub::Conversion);
            EXPECT_TRUE(Outline(c.chosen).isEmpty()) << "the outline is gone";

            const QImage copied = QApplication::clipboard()->image();
            const QRect rect(int(std::floor(area.x() + 0.5)), int(std::floor(area.y() + 0.5)),
                             int(std::floor(area.width() + 0.5)), int(std::floor(area.height() + 0.5)));
            ASSERT_EQ(copied.size(), rect.size());
            const QImage grabbed = m_view->grab(rect).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage ours = copied.convertToFormat(QImage::Format_ARGB32);
            int differing = 0;
            for (int y = 0; y < ours.height(); ++y)
                for (int x = 0; x < ours.width(); ++x)
                    differing += ours.pixel(x, y) != grabbed.pixel(x, y);
            EXPECT_EQ(differing, 0) << "the view as it shows that area";
            if (!reversed && c.current == 3) {
                const QString folder = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/mainview");
                QDir().mkpath(folder);
                copied.save(folder + QStringLiteral("/snapshot.png"));
                m_view->grab().save(folder + QStringLiteral("/snapshot-view.png"));
            }
        }
    }
}

TEST_F(SnapshotTest, AClickWithoutADragSelectsNothing)
{
    const QPointF at = m_view->GetPageItem(2)->sceneBoundingRect().center();
    MessageCloser closer;
    QTest::mousePress(m_viewport, Qt::LeftButton, Qt::NoModifier, ToViewport(at));
    Release(at);
    ASSERT_EQ(closer.count, 1);
    EXPECT_TRUE(closer.texts.contains(QStringLiteral("No selection was made.")));
    EXPECT_EQ(m_doc->GetDocumentInteractionSubMode(), Sub::Conversion);
    EXPECT_EQ(m_view->GetCurrentDocViewMouseHandler(),
              static_cast<KWB::AbstractDocViewMouseHandler*>(m_view->GetConversionDocViewMouseHandler()));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
