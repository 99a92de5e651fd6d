#pragma once
// The outline of one form field: an invisible rectangle over the field on
// the page item's outline layer, which takes the mouse while the form is
// designed. It sets the pointer by the zone under it (eight resize zones
// along the border, or the inside), turns presses into selection changes
// of the page's controller, resizes the field with the mouse (shown as a
// light-blue box, clipped to the page, flipping past the opposite edge)
// and asks for the properties dialog and the context menu. It carries the
// field's index on its page.
#include <QGraphicsItemGroup>
#include <QGraphicsRectItem>
#include <QObject>

namespace Corvanta {
namespace KWB {

class BorderRectangle;
class EditHoverIndicatorBorder;
class FormFieldsControler;

class FormFieldsPrediction : public QObject, public QGraphicsRectItem {
    Q_OBJECT
public:
    // The inside of the field: no resize zone.
    static constexpr int Inside = 8;

    FormFieldsPrediction(FormFieldsControler* controller, QGraphicsItem* parent);

    void SetGeometry(const QRectF& rect);
    void SetColor(QColor fill, QColor pen);
    void SetOrderNumber(unsigned int number) { m_orderNumber = number; }
    unsigned int GetOrderNumber() const { return m_orderNumber; }
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    void SetFocus(bool focus);
    bool HasFocusMark() const { return m_focus; }
    void SetHoverIndicatorBorder(EditHoverIndicatorBorder* frame) { m_hoverFrame = frame; }
    EditHoverIndicatorBorder* GetHoverIndicatorBorder() const { return m_hoverFrame; }
    void SetBorderRectangle(BorderRectangle* border) { m_border = border; }
    BorderRectangle* GetBorderRectangle() const { return m_border; }
    // Where the field's top-left corner now lies in the parent (after a
    // group move).
    QPointF CurrentTopLeftPoint() const;
    QPointF GetStartPosition() const { return m_startPosition; }
    QRectF GetGeometry() const { return m_geometry; }
    int GetZone() const { return m_zone; }
    // The zone (0 to 8) of a point in item coordinates.
    int ZoneAt(QPointF point) const;
    // The pointer shape of a zone at a page rotation.
    static Qt::CursorShape CursorOf(int zone, unsigned int rotation);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool m_focus = false;
    bool m_selected = false;
    bool m_changed = false;
    bool m_menu = false;
    unsigned int m_orderNumber = 0;
    int m_zone = Inside;
    QPointF m_startPosition;
    double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    QRectF m_zones[8];
    QRectF m_geometry;
    EditHoverIndicatorBorder* m_hoverFrame = nullptr;
    BorderRectangle* m_border = nullptr;
    FormFieldsControler* m_controller;
};

// The move group of a page: the selected outlines while they are dragged,
// kept inside the page. On release it hands back to the controller.
class PredictionGroupItem : public QGraphicsItemGroup {
public:
    PredictionGroupItem(FormFieldsControler* controller, QGraphicsItem* parent);

    void SetGeometry(const QRectF& rect);
    void SetClickedPosition(QPointF position) { m_last = position; }
    void SetMOvable(bool movable) { m_movable = movable; }
    bool IsMovable() const { return m_movable; }

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool m_rightPassed = false, m_leftPassed = false, m_topPassed = false, m_bottomPassed = false;
    bool m_moved = false;
    bool m_movable = false;
    QPointF m_last;
    double m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
    QPointF m_displacement;
    QRectF m_selection;
    FormFieldsControler* m_controller;
};

} // namespace KWB
} // namespace Corvanta
