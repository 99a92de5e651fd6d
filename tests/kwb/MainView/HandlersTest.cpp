// The page-item handlers: the form handler's press, move and release with
// recording form controllers; the forwarding handlers with and without a
// tool, and which presses reach the view-level handler through a real
// scene.

#include "kwb/MainView/ConversionDoubles.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/Annotations/Annotation_AbstractTool.h"
#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"
#include "KWB/Token_Editing/TokenEditAbstractTool.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Views/PageItemHandlers.h"

#include <gtest/gtest.h>

#include <QGraphicsSceneMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>

namespace Corvanta {
namespace KWBTest {
namespace {

using Mode = KWB::DocumentInteractionMode;
using Sub = KWB::DocumentInteractionSubMode;

// Writes a point as "(x,y)" with the default number format, so QPointF(10, 20) gives "(10,20)"
// without decimals. The expected logs are compared as text, so changing this format breaks them.
QString P(QPointF p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

// The flags are logged as digits, so a call with false, true, true reads "indicator 011".
class Layer : public KWB::AddFormsOperationsLayer {
public:
    explicit Layer(QStringList& log) : m_log(log) {}
    void MakeCursorIndicatorVisible(bool a, bool b, bool c) override
    {
        m_log << QStringLiteral("indicator %1%2%3").arg(a).arg(b).arg(c);
    }

private:
    QStringList& m_log;
};

// Records the calls of the form handler instead of selecting anything. Its answer to
// IsCurrentActive is the public flag, which a test sets before sending events.
class PageForms : public KWB::FormFieldsControler {
public:
    explicit PageForms(QStringList& log) : m_log(log) {}
    bool IsCurrentActive() override { return active; }
    void ClearSelection() override { m_log << "clear"; }
    void StartRectangleSelection() override { m_log << "start"; }
    void DrawSelectionRectangle(QPointF a, QPointF b) override { m_log << "draw " + P(a) + P(b); }
    void TerminateRectangleSelection(bool select) override { m_log << QStringLiteral("end %1").arg(select); }
    bool active = true;

private:
    QStringList& m_log;
};

// Shares one log with PageForms and Layer, so the order of calls across the three objects can be
// compared as one list. The `adding` flag plays the part of an active add tool.
class MainForms : public KWB::MainFormFieldsControler {
public:
    explicit MainForms(QStringList& log) : m_log(log), m_layer(log) {}
    void AddNewFormField(QPointF from, QPointF to) override { m_log << "add " + P(from) + P(to); }
    bool IsActiveAddFormOperation() override { return adding; }
    KWB::AddFormsOperationsLayer* GetAddFormsOperationLayer() override { return &m_layer; }
    void ManageActiveFormFieldControler(KWB::FormFieldsControler*) override { m_log << "activate"; }
    bool ShowPageContextMenu(QPoint at) override
    {
        m_log << QStringLiteral("menu %1,%2").arg(at.x()).arg(at.y());
        return false;
    }
    bool adding = false;

private:
    QStringList& m_log;
    // Handed out by address, so it is valid as long as this controller is.
    Layer m_layer;
};

class HandlersTest : public ::testing::Test {
protected:
    // The item comes from the view, so the view has to be built first. Both recording controllers
    // are in place before a test sends its first event.
    void SetUp() override
    {
        m_doc = new ConversionDocDouble({QSizeF(300, 300), QSizeF(300, 300)});
        m_view = std::make_unique<KWB::MainDocView>(m_doc);
        m_item = m_view->GetPageItem(1);
        m_pageForms = new PageForms(m_log);
        m_item->SetFormFieldsControler(m_pageForms);
        m_mainForms = new MainForms(m_log);
        m_view->SetMainFormFieldControler(m_mainForms);
    }
    // Sends one event of `type` to the handler; answers whether it was
    // accepted.
    bool Send(KWB::AbstractPageItemMouseHandler* handler, QEvent::Type type, Qt::MouseButton button, QPointF pos)
    {
        // The screen position is the item position shifted by (1000, 2000), so a log entry shows
        // which of the two the handler used: item point (7, 8) becomes screen point (1007, 2008).
        QGraphicsSceneMouseEvent event(type);
        event.setButton(button);
        event.setPos(pos);
        event.setScreenPos(QPoint(int(pos.x()) + 1000, int(pos.y()) + 2000));
        // Qt events start out accepted. Without this an accepted result would not show that the
        // handler had accepted anything.
        event.ignore();
        if (type == QEvent::GraphicsSceneMousePress)
            handler->OnMousePress(&event);
        else if (type == QEvent::GraphicsSceneMouseMove)
            handler->OnMouseMove(&event);
        else if (type == QEvent::GraphicsSceneMouseRelease)
            handler->OnMouseRelease(&event);
        else
            handler->OnMouseDoubleClick(&event);
        return event.isAccepted();
    }

    // Declared first, so it exists before SetUp builds the view and goes after the view is
    // destroyed.
    PointIsPixel m_scale;
    // The doubles and tools keep a reference to this list. It is declared before m_view and
    // therefore outlives it.
    QStringList m_log;
    ConversionDocDouble* m_doc = nullptr;
    std::unique_ptr<KWB::MainDocView> m_view;
    KWB::MainDocViewPageItem* m_item = nullptr;
    PageForms* m_pageForms = nullptr;
    MainForms* m_mainForms = nullptr;
};

TEST_F(HandlersTest, FormHandlerSelectsAndAddsFields)
{
    // One handler serves all the cases below, so state left over from one gesture would show up in
    // the next.
    KWB::AbstractPageItemMouseHandler* form = m_item->GetFormMouseHandler();
    struct Case {
        const char* what;
        bool dragged, adding;
        QStringList expected;
    };
    // A press logs "clear", then the indicator while adding, then "start"; a move logs "draw". The
    // release after a drag logs "end 1" to select or "end 0" before adding. The click cases also
    // release at (40,60), but without a move: the field still gets (0,0) as its second point, so
    // the release position alone does not make a drag.
    const QList<Case> cases = {
        {"drag with the add tool: a field of the dragged rectangle", true, true,
         {"clear", "indicator 011", "start", "draw (10,20)(40,60)", "end 0", "add (10,20)(40,60)"}},
        {"drag without it: the fields inside are selected", true, false,
         {"clear", "start", "draw (10,20)(40,60)", "end 1"}},
        {"click with the add tool: a field of the default size", false, true,
         {"clear", "indicator 011", "start", "add (10,20)(0,0)"}},
        {"click without it: nothing", false, false, {"clear", "start"}},
    };
    for (const Case& c : cases) {
        m_log.clear();
        m_mainForms->adding = c.adding;
        EXPECT_TRUE(Send(form, QEvent::GraphicsSceneMousePress, Qt::LeftButton, QPointF(10, 20))) << c.what;
        if (c.dragged) {
            EXPECT_TRUE(Send(form, QEvent::GraphicsSceneMouseMove, Qt::NoButton, QPointF(40, 60))) << c.what;
        }
        EXPECT_TRUE(Send(form, QEvent::GraphicsSceneMouseRelease, Qt::LeftButton, QPointF(40, 60))) << c.what;
        EXPECT_EQ(m_log, c.expected) << c.what;
    }

    // After a drag, a plain click with the add tool still makes a
    // default-sized field.
    m_log.clear();
    m_mainForms->adding = true;
    Send(form, QEvent::GraphicsSceneMousePress, Qt::LeftButton, QPointF(5, 5));
    Send(form, QEvent::GraphicsSceneMouseRelease, Qt::LeftButton, QPointF(5, 5));
    EXPECT_EQ(m_log.last(), QStringLiteral("add (5,5)(0,0)"));

    // The right button: the page menu, never while adding; an inactive page
    // controller is made the active one first.
    m_log.clear();
    m_pageForms->active = false;
    m_mainForms->adding = false;
    // The menu entry holds the screen position, and "activate" has to come before it.
    Send(form, QEvent::GraphicsSceneMousePress, Qt::RightButton, QPointF(7, 8));
    EXPECT_EQ(m_log, (QStringList{"activate", "menu 1007,2008"}));
    m_log.clear();
    m_pageForms->active = true;
    m_mainForms->adding = true;
    // With the add tool active, the right button's press, move and release leave no entry, so the
    // move starts no rectangle either. The release is still accepted.
    Send(form, QEvent::GraphicsSceneMousePress, Qt::RightButton, QPointF(7, 8));
    Send(form, QEvent::GraphicsSceneMouseMove, Qt::NoButton, QPointF(9, 9));
    EXPECT_TRUE(Send(form, QEvent::GraphicsSceneMouseRelease, Qt::RightButton, QPointF(9, 9)));
    EXPECT_TRUE(m_log.isEmpty()) << m_log.join(QLatin1Char(' ')).toStdString();

    // Without the page's controller the events are only accepted.
    m_item->SetFormFieldsControler(nullptr);
    // The handler pointer is the one fetched at the start; only the item's controller is gone, and
    // the handler has to cope with that.
    m_log.clear();
    EXPECT_TRUE(Send(form, QEvent::GraphicsSceneMousePress, Qt::LeftButton, QPointF(1, 1)));
    EXPECT_TRUE(Send(form, QEvent::GraphicsSceneMouseRelease, Qt::LeftButton, QPointF(1, 1)));
    EXPECT_TRUE(m_log.isEmpty());
}

// One recorder for the three tool base classes. It does not call the base, so a test sees just the
// forwarding and none of a tool's own work.
template <typename Base> class Tool : public Base {
public:
    explicit Tool(QStringList& log) : m_log(log) {}
    void mousePressEvent(QGraphicsSceneMouseEvent*) override { m_log << "press"; }
    void mouseMoveEvent(QGraphicsSceneMouseEvent*) override { m_log << "move"; }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override { m_log << "release"; }

private:
    QStringList& m_log;
};

// Adds the overrides that the other two tools are built without here. With an empty rectangle and
// an empty paint it draws nothing.
class TokenTool : public Tool<KWB::TokenEditAbstractTool> {
public:
    using Tool::Tool;
    KWB::TokenEditTool GetToolType() const override { return KWB::TokenEditNone; }
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

TEST_F(HandlersTest, ForwardingHandlersHandEventsToTheirTool)
{
    KWB::AnnotationPageItemMouseHandler* annotation = m_item->GetAnnotationMouseHandler();
    KWB::CECPageItemMouseHandler* cec = m_item->GetCECPageItemMouseHandler();
    KWB::TokenEditMouseHandler* token = m_item->GetTokenEditMouseHandler();
    struct Case {
        const char* what;
        KWB::AbstractPageItemMouseHandler* handler;
        bool accepts;
    };
    // The token handler leaves its events unaccepted, with a tool or without one. The other two
    // accept in both situations, so acceptance does not tell whether a tool was there.
    const Case cases[] = {{"annotation", annotation, true}, {"custom spreadsheet", cec, true}, {"token edit", token, false}};
    for (const Case& c : cases) {
        m_log.clear();
        EXPECT_EQ(Send(c.handler, QEvent::GraphicsSceneMousePress, Qt::LeftButton, QPointF(1, 1)), c.accepts)
            << c.what << " without a tool";
        EXPECT_TRUE(m_log.isEmpty());
    }
    // The guarded pointer turns null when the tool is deleted, which the end of the test relies
    // on.
    QPointer<Tool<KWB::Annotation_AbstractTool>> first = new Tool<KWB::Annotation_AbstractTool>(m_log);
    annotation->SetAnnotationTool(first);
    cec->SetTool(new Tool<KWB::BaseCECTool>(m_log));
    token->SetTokenEditTool(new TokenTool(m_log));
    for (const Case& c : cases) {
        m_log.clear();
        // A tool getting the event and the handler accepting it are separate: the token tool logs
        // all three events although each stays ignored.
        EXPECT_EQ(Send(c.handler, QEvent::GraphicsSceneMousePress, Qt::LeftButton, QPointF(1, 1)), c.accepts)
            << c.what;
        EXPECT_EQ(Send(c.handler, QEvent::GraphicsSceneMouseMove, Qt::NoButton, QPointF(2, 2)), c.accepts) << c.what;
        EXPECT_EQ(Send(c.handler, QEvent::GraphicsSceneMouseRelease, Qt::LeftButton, QPointF(2, 2)), c.accepts)
            << c.what;
        EXPECT_EQ(m_log, (QStringList{"press", "move", "release"})) << c.what;
    }
    EXPECT_NE(cec->GetCurrentTool(), nullptr);
    annotation->SetAnnotationTool(nullptr);
    EXPECT_FALSE(first.isNull()) << "the replaced tool goes later";
    // Deferred deletions wait for an event loop, and none runs here, so they are delivered by
    // hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

// Through the scene: a press that the page item's handler accepts does not
// reach the view; one it leaves does.
TEST_F(HandlersTest, PressesReachTheViewUnlessThePageTakesThem)
{
    ShowWithViewport(*m_view, QSize(400, 400));
    QWidget* viewport = m_view->GetGraphicsView()->viewport();
    // The page's centre in viewport coordinates, which is what the simulated mouse needs.
    const QPoint onPage = m_view->GetGraphicsView()->mapFromScene(m_item->sceneBoundingRect().center());
    struct Case {
        Mode mode;
        Sub sub;
        bool reachesView;
    };
    // The content editing row uses the token handler, which leaves the press, so it goes on to the
    // view. The annotation, spreadsheet and form handlers take theirs.
    const Case cases[] = {{Mode::PDFEdit, Sub::EditAnnotations, false},
                          {Mode::Conversion, Sub::CustomSpreadsheetConversion, false},
                          {Mode::PDFEdit, Sub::EditPageContentAndLayout, true},
                          {Mode::Conversion, Sub::Conversion, true},
                          {Mode::PDFEdit, Sub::EditAcroForms, false}};
    int offset = 0;
    for (const Case& c : cases) {
        m_doc->SetDocumentInteractionMode(c.mode, c.sub);
        // Moves each press one pixel further: centre plus (1,1), then plus (2,2). A position
        // remembered from an earlier case can then not pass for the current one.
        ++offset;
        const QPoint at = onPage + QPoint(offset, offset);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        // The view records in its own coordinates, the item in page item coordinates, so the same
        // click is converted in two ways.
        const QPointF expected = viewport->mapTo(m_view.get(), at);
        // Comparing the two truth values checks both directions: the position must match when the
        // press reaches the view and must differ when it does not.
        EXPECT_EQ(m_view->GetLastMousePressPos() == expected, c.reachesView) << quint32(c.sub);
        EXPECT_EQ(m_item->GetLastMousePressPos(), m_item->mapFromScene(m_view->GetGraphicsView()->mapToScene(at)))
            << "the item always records the press";
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
