#pragma once
// The page item of a link annotation. Outside edit state it is a hyperlink:
// a pointing hand over it, the highlight effect while pressed, and a click
// runs the link's action through the view's action executer. In edit state
// it is selected, moved and resized with the mouse (its preview follows the
// drag, the model changes through the annotation controller on release),
// and its properties dialog edits border, highlight and action.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/Link/FrameItemKit.h"
#include "KWB/Annotations/Link/InDialogLinkAnnotationProperties.h"
#include "KWB/Annotations/Model/LinkAnnotation.h"

namespace Corvanta {
namespace KWB {

class LinkAnnotationPrediction : public FramePrediction {
    Q_OBJECT
public:
    LinkAnnotationPrediction(std::shared_ptr<LinkAnnotation> link, QGraphicsItem* parent);

private:
    std::shared_ptr<LinkAnnotation> m_link;
};

class LinkAnnotationViewItem : public AnnotationViewItem {
    Q_OBJECT
public:
    LinkAnnotationViewItem(std::shared_ptr<LinkAnnotation> annotation, MainDocViewPageItem* pageItem,
                           QGraphicsItem* parent);
    ~LinkAnnotationViewItem() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int AreaUnderCursor(double x, double y) const;
    // Runs the link's action (nothing without one).
    void ExecuteAction();
    LINK_HIGHLIGHT_MODE GetHighlightMode() const { return m_highlightMode; }
    BORDER_LINE_STYLE GetBorderStyle() const { return m_borderStyle; }
    bool IsPressed() const { return m_pressed; }

public slots:
    void ShowPropertiesDialog() override;
    void SetBorderRect(QRectF rect) override;
    void SetHighlightMode(KWB::LINK_HIGHLIGHT_MODE mode) { m_highlightMode = mode; }
    void SetBorderStyle(KWB::BORDER_LINE_STYLE style) { m_borderStyle = style; }

signals:
    void InDialogPropertiesChanged(KWB::LinkAnnotationViewItem* item, KWB::InDialogLinkAnnotationProperties before,
                                   KWB::InDialogLinkAnnotationProperties after);

protected:
    // Without notes and replies.
    void ExtendContextMenu(Menu& menu) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void MouseClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The border's pattern: /BS /D for a link with a border style, else the
    // /Border dashes.
    DashPattern ModelDashPattern() const;
    void TakeModelValues();
    void PaintHighlight(QPainter* painter);

    int m_grabbedArea = 0;
    QPointF m_pressScenePosition;
    LINK_HIGHLIGHT_MODE m_highlightMode = LINK_HIGHLIGHT_INVERT;
    BORDER_LINE_STYLE m_borderStyle = BORDER_LINE_SOLID;
    bool m_pressed = false;
    std::shared_ptr<LinkAnnotation> m_link;
    LinkAnnotationPrediction* m_preview = nullptr;
};

} // namespace KWB
} // namespace Corvanta
