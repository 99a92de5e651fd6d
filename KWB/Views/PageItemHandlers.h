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

#include <QObject>
#include <QPointF>

class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneHoverEvent;
class QGraphicsSceneMouseEvent;
class QKeyEvent;

namespace Corvanta {
namespace KWB {

class Annotation_AbstractTool;
class BaseCECTool;
class MainDocViewPageItem;
class TokenEditAbstractTool;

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

class AnnotationPageItemMouseHandler : public NoOpPageItemMouseHandler {
    Q_OBJECT
public:
    explicit AnnotationPageItemMouseHandler(QObject* parent = nullptr) : NoOpPageItemMouseHandler(parent) {}
    void SetAnnotationTool(Annotation_AbstractTool* tool);
    Annotation_AbstractTool* GetAnnotationTool() const { return m_tool; }

    void OnMouseHoverEnter(QGraphicsSceneHoverEvent* event) override;
    void OnMouseHoverMove(QGraphicsSceneHoverEvent* event) override;
    void OnMouseHoverLeave(QGraphicsSceneHoverEvent* event) override;
    void OnMousePress(QGraphicsSceneMouseEvent* event) override;
    void OnMouseMove(QGraphicsSceneMouseEvent* event) override;
    void OnMouseRelease(QGraphicsSceneMouseEvent* event) override;

private:
    Annotation_AbstractTool* m_tool = nullptr;
};

class CECPageItemMouseHandler : public NoOpPageItemMouseHandler {
    Q_OBJECT
public:
    explicit CECPageItemMouseHandler(QObject* parent = nullptr) : NoOpPageItemMouseHandler(parent) {}
    void SetTool(BaseCECTool* tool);
    BaseCECTool* GetCurrentTool() const { return m_tool; }

    void OnMouseHoverEnter(QGraphicsSceneHoverEvent* event) override;
    void OnMouseHoverMove(QGraphicsSceneHoverEvent* event) override;
    void OnMouseHoverLeave(QGraphicsSceneHoverEvent* event) override;
    void OnMousePress(QGraphicsSceneMouseEvent* event) override;
    void OnMouseMove(QGraphicsSceneMouseEvent* event) override;
    void OnMouseRelease(QGraphicsSceneMouseEvent* event) override;

private:
    BaseCECTool* m_tool = nullptr;
};

class TokenEditMouseHandler : public NoOpPageItemMouseHandler {
public:
    explicit TokenEditMouseHandler(QObject* parent = nullptr) : NoOpPageItemMouseHandler(parent) {}
    void SetTokenEditTool(TokenEditAbstractTool* tool);
    TokenEditAbstractTool* GetTokenEditTool() const { return m_tool; }

    void OnMouseHoverEnter(QGraphicsSceneHoverEvent* event) override;
    void OnMouseHoverMove(QGraphicsSceneHoverEvent* event) override;
    void OnMouseHoverLeave(QGraphicsSceneHoverEvent* event) override;
    void OnMousePress(QGraphicsSceneMouseEvent* event) override;
    void OnMouseMove(QGraphicsSceneMouseEvent* event) override;
    void OnMouseRelease(QGraphicsSceneMouseEvent* event) override;
    void OnMouseDoubleClick(QGraphicsSceneMouseEvent* event) override;

private:
    TokenEditAbstractTool* m_tool = nullptr;
};

} // namespace KWB
} // namespace Corvanta
