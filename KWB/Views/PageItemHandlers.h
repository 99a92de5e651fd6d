#pragma once
// The mouse and key handlers of a main page item: small strategy objects
// that the item switches when the interaction mode changes and to which it
// passes every event.
//
// - The no-op handlers do nothing.
// - The form handler turns presses, drags and releases into field
//   selection and field creation in the form design modes.
// - The annotation, custom spreadsheet and token-edit handlers forward each
//   event to the tool active on the page, when one is set. The annotation
//   and custom spreadsheet handlers accept presses, moves and releases, tool
//   or not, so that the item grabs the mouse and the view-level handler does
//   not see them; the token-edit handler accepts nothing itself.
// A handler owns its tool: setting another schedules the previous one for
// deletion. Every handler is a Qt child of its page item. GUI thread only.

#include "KWB/Annotations/Annotation_AbstractTool.h"
#include "KWB/CustomExcelConversion/Tools/BaseCECTool.h"
#include "KWB/Token_Editing/TokenEditAbstractTool.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QObject>
#include <QPointF>

class QGraphicsSceneContextMenuEvent;
class QKeyEvent;

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;

class AbstractPageItemKeyHandler : public QObject {
    Q_OBJECT
public:
    explicit AbstractPageItemKeyHandler(QObject* parent = nullptr) : QObject(parent) {}
    virtual void OnKeyPress(MainDocViewPageItem* item, QKeyEvent* event) = 0;
    virtual void OnKeyRelease(MainDocViewPageItem* item, QKeyEvent* event) = 0;
};

class NoOpPageItemKeyHandler : public AbstractPageItemKeyHandler {
public:
    explicit NoOpPageItemKeyHandler(QObject* parent = nullptr) : AbstractPageItemKeyHandler(parent) {}
    void OnKeyPress(MainDocViewPageItem*, QKeyEvent*) override {}
    void OnKeyRelease(MainDocViewPageItem*, QKeyEvent*) override {}
};

class AbstractPageItemMouseHandler : public QObject {
    Q_OBJECT
public:
    explicit AbstractPageItemMouseHandler(QObject* parent = nullptr) : QObject(parent) {}
    virtual void OnMouseHoverEnter(QGraphicsSceneHoverEvent* event) = 0;
    virtual void OnMouseHoverMove(QGraphicsSceneHoverEvent* event) = 0;
    virtual void OnMouseHoverLeave(QGraphicsSceneHoverEvent* event) = 0;
    virtual void OnMousePress(QGraphicsSceneMouseEvent* event) = 0;
    virtual void OnMouseMove(QGraphicsSceneMouseEvent* event) = 0;
    virtual void OnMouseRelease(QGraphicsSceneMouseEvent* event) = 0;
    virtual void OnMouseDoubleClick(QGraphicsSceneMouseEvent* event) = 0;
    virtual void OnContextMenuEvent(QGraphicsSceneContextMenuEvent* event) = 0;
};

class NoOpPageItemMouseHandler : public AbstractPageItemMouseHandler {
public:
    explicit NoOpPageItemMouseHandler(QObject* parent = nullptr) : AbstractPageItemMouseHandler(parent) {}
    void OnMouseHoverEnter(QGraphicsSceneHoverEvent*) override {}
    void OnMouseHoverMove(QGraphicsSceneHoverEvent*) override {}
    void OnMouseHoverLeave(QGraphicsSceneHoverEvent*) override {}
    void OnMousePress(QGraphicsSceneMouseEvent*) override {}
    void OnMouseMove(QGraphicsSceneMouseEvent*) override {}
    void OnMouseRelease(QGraphicsSceneMouseEvent*) override {}
    void OnMouseDoubleClick(QGraphicsSceneMouseEvent*) override {}
    void OnContextMenuEvent(QGraphicsSceneContextMenuEvent*) override {}
};

// Works with the item's form fields controller and the view's main form
// fields controller; without either, presses and releases are only
// accepted.
class AcroFormPageItemMouseHandler : public NoOpPageItemMouseHandler {
public:
    explicit AcroFormPageItemMouseHandler(MainDocViewPageItem* item);
    void OnMousePress(QGraphicsSceneMouseEvent* event) override;
    void OnMouseMove(QGraphicsSceneMouseEvent* event) override;
    void OnMouseRelease(QGraphicsSceneMouseEvent* event) override;

private:
    MainDocViewPageItem* m_item;
    bool m_dragged = false;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
    QPointF m_pressPos;
    QPointF m_lastPressPos;
};

// Hands each event to the tool of the page, when one is set; `Accepting`
// handlers accept presses, moves and releases, tool or not, and
// `DoubleClicks` ones also forward double clicks. Owns its tool.
template <typename Tool, bool Accepting, bool DoubleClicks>
class ForwardingPageItemMouseHandler : public NoOpPageItemMouseHandler {
public:
    explicit ForwardingPageItemMouseHandler(QObject* parent) : NoOpPageItemMouseHandler(parent) {}

    void OnMouseHoverEnter(QGraphicsSceneHoverEvent* event) override { Forward(&Tool::hoverEnterEvent, event); }
    void OnMouseHoverMove(QGraphicsSceneHoverEvent* event) override { Forward(&Tool::hoverMoveEvent, event); }
    void OnMouseHoverLeave(QGraphicsSceneHoverEvent* event) override { Forward(&Tool::hoverLeaveEvent, event); }
    void OnMousePress(QGraphicsSceneMouseEvent* event) override { Take(&Tool::mousePressEvent, event); }
    void OnMouseMove(QGraphicsSceneMouseEvent* event) override { Take(&Tool::mouseMoveEvent, event); }
    void OnMouseRelease(QGraphicsSceneMouseEvent* event) override { Take(&Tool::mouseReleaseEvent, event); }
    void OnMouseDoubleClick(QGraphicsSceneMouseEvent* event) override
    {
        if constexpr (DoubleClicks)
            Forward(&Tool::mouseDoubleClickEvent, event);
    }

protected:
    Tool* CurrentTool() const { return m_tool; }
    // The previous tool goes later: it may be the caller.
    void ReplaceTool(Tool* tool)
    {
        if (m_tool && m_tool != tool)
            m_tool->deleteLater();
        m_tool = tool;
    }

private:
    template <typename Event> void Forward(void (Tool::*handler)(Event*), Event* event)
    {
        if (m_tool)
            (m_tool->*handler)(event);
    }
    void Take(void (Tool::*handler)(QGraphicsSceneMouseEvent*), QGraphicsSceneMouseEvent* event)
    {
        Forward(handler, event);
        if constexpr (Accepting)
            event->accept();
    }

    Tool* m_tool = nullptr;
};

class AnnotationPageItemMouseHandler : public ForwardingPageItemMouseHandler<Annotation_AbstractTool, true, false> {
    Q_OBJECT
public:
    explicit AnnotationPageItemMouseHandler(QObject* parent = nullptr) : ForwardingPageItemMouseHandler(parent) {}
    void SetAnnotationTool(Annotation_AbstractTool* tool) { ReplaceTool(tool); }
    Annotation_AbstractTool* GetAnnotationTool() const { return CurrentTool(); }
};

class CECPageItemMouseHandler : public ForwardingPageItemMouseHandler<BaseCECTool, true, false> {
    Q_OBJECT
public:
    explicit CECPageItemMouseHandler(QObject* parent = nullptr) : ForwardingPageItemMouseHandler(parent) {}
    void SetTool(BaseCECTool* tool) { ReplaceTool(tool); }
    BaseCECTool* GetCurrentTool() const { return CurrentTool(); }
};

class TokenEditMouseHandler : public ForwardingPageItemMouseHandler<TokenEditAbstractTool, false, true> {
public:
    explicit TokenEditMouseHandler(QObject* parent = nullptr) : ForwardingPageItemMouseHandler(parent) {}
    void SetTokenEditTool(TokenEditAbstractTool* tool) { ReplaceTool(tool); }
    TokenEditAbstractTool* GetTokenEditTool() const { return CurrentTool(); }
};

} // namespace KWB
} // namespace Corvanta
