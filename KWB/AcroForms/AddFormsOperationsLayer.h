#pragma once
// The overlay over a document view's whole scene that shows where a new
// form field goes while the user places it: a light-blue box of the new
// field's size whose top-left corner follows the pointer, and two dotted
// guide lines through the pointer across the scene, with the system
// pointer hidden while it is over the scene. The layer itself paints
// nothing.
#include <QGraphicsObject>

class QGraphicsLineItem;
class QGraphicsRectItem;

namespace Corvanta {
namespace KWB {

class AddFormsOperationsLayer : public QGraphicsObject {
    Q_OBJECT
public:
    explicit AddFormsOperationsLayer(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // Shows or hides the box, the vertical and the horizontal line.
    virtual void MakeCursorIndicatorVisible(bool box, bool vertical, bool horizontal);
    void SetCursorIndicatorGeometry(QPointF position, QSizeF size);

    QGraphicsRectItem* GetBox() const { return m_box; }
    QGraphicsLineItem* GetVerticalLine() const { return m_vertical; }
    QGraphicsLineItem* GetHorizontalLine() const { return m_horizontal; }

public slots:
    void SetBoundingRect(QRectF rect);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    QRectF m_bounds;
    QGraphicsLineItem* m_vertical;
    QGraphicsLineItem* m_horizontal;
    QGraphicsRectItem* m_box;
};

} // namespace KWB
} // namespace Corvanta
