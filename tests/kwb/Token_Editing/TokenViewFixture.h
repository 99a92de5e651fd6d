#pragma once
// The token page shown in a document view (offscreen) in page-content
// editing, with its editing controller, and real mouse events on it.
#include "kwb/Token_Editing/TokenFixtures.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/Token_Editing/BoundingBox.h"
#include "KWB/Token_Editing/MainEditingController.h"
#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

namespace Corvanta {
namespace KWBTest {

using namespace KWB;

// The token page shown in a view in page-content editing, with its editing
// controller. One page point is one view pixel, whatever screen resolution
// an earlier test read: the gestures' page points then fall on whole
// viewport pixels.
class TokenEditingViewTest : public TokenPageTest {
protected:
    void SetUp() override
    {
        TokenPageTest::SetUp();
        if (IsSkipped())
            return;
        std::unique_ptr<PdfDocument> doc = OpenCopy(m_fixture);
        ASSERT_TRUE(doc);
        m_doc = doc.get();
        m_view = std::make_unique<MainDocView>(doc.release());
        m_view->resize(1100, 1300);
        m_view->show();
        m_view->InitLayout();
        QApplication::processEvents();
        m_doc->SetDocumentInteractionMode(DocumentInteractionMode::PDFEdit,
                                          DocumentInteractionSubMode::EditPageContentAndLayout);
        m_main = m_view->CreateEditingController();
        ASSERT_TRUE(m_main);
        m_item = m_view->GetPageItem(1);
        ASSERT_TRUE(m_item);
        m_controller = m_item->GetEditingController();
        m_gv = m_view->GetGraphicsView();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_view.reset();
        QApplication::processEvents();
    }

    QPoint At(QPointF page) const
    {
        const QPointF item = m_item->MapFromUserSpace(page);
        return m_gv->mapFromScene(m_item->mapToScene(item));
    }
    void Send(QEvent::Type type, QPointF page, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint p = At(page);
        QMouseEvent event(type, p, m_gv->viewport()->mapToGlobal(p), button, buttons, modifiers);
        QApplication::sendEvent(m_gv->viewport(), &event);
    }
    // A click on the page or a box; waits for the box's click timer.
    void Click(QPointF page, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, page, Qt::LeftButton, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, page, Qt::LeftButton, Qt::NoButton, modifiers);
        SettleClickTimers();
    }
    // Waits out the double-click interval, then until no click timer of an
    // item on the scene is still running: on a loaded machine the timer can
    // come due after a plain wait has returned, and the next press would
    // then count as the second click of a double click.
    void SettleClickTimers()
    {
        QTest::qWait(QApplication::doubleClickInterval() + 60);
        const auto running = [this] {
            for (QGraphicsItem* item : m_gv->scene()->items())
                if (QGraphicsObject* object = item->toGraphicsObject())
                    for (QTimer* timer : object->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
                        if (timer->isActive() && timer->isSingleShot())
                            return true;
            return false;
        };
        QDeadlineTimer deadline(300000);
        while (running() && !deadline.hasExpired())
            QTest::qWait(10);
    }
    void Drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 10)
    {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        for (int i = 1; i <= steps; ++i)
            Send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
        SettleClickTimers();
    }
    QVector<TokenInfo> Selected() const
    {
        QVector<TokenInfo> infos;
        for (PdfToken* t : m_controller->GetSelectedTokens())
            infos << t->GetTokenInfo();
        return infos;
    }
    // The first word `text` (an empty word when there is none).
    static Word Find(const QList<Word>& words, const char* text)
    {
        for (const Word& w : words)
            if (w.text == QLatin1String(text))
                return w;
        return Word();
    }

    PointIsPixel m_scale;
    PdfDocument* m_doc = nullptr;
    std::unique_ptr<MainDocView> m_view;
    MainEditingController* m_main = nullptr;
    MainDocViewPageItem* m_item = nullptr;
    PageEditingController* m_controller = nullptr;
    QGraphicsView* m_gv = nullptr;
};

} // namespace KWBTest
} // namespace Corvanta
