#pragma once
// The creation tools of page-content editing: each draws a rubber-band
// preview in page-item coordinates and, when its gesture ends, emits
// CreateToken with a record of the new path token in page user space.
//
// - CreateLineTokenTool: a left drag; a line longer than 5 units is emitted
//   and cleared, a shorter one stays drawn until the next drag.
// - CreateSquareTokenTool, CreateCircleTokenTool: a left drag, emitted on
//   release whatever its size (a click without a move gives an empty
//   rectangle at the origin), as the rectangle or the inscribed ellipse.
// - CreateVectorTokenTool: left presses add points, the last point follows
//   the pointer while hovering; "Complete" of its context menu emits the
//   polyline, "Cancel" drops it.
//
// The tools take every press, move and release they are given (the page
// item's handler leaves that to its tool), so that a gesture that starts on
// the page ends there. The receiver of CreateToken owns the record. GUI
// thread.

#include "KWB/Token_Editing/Model/TokenCreationData.h"
#include "KWB/Token_Editing/TokenEditAbstractTool.h"

#include <QLineF>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

class QAction;

namespace Corvanta {
namespace KWB {

class Menu;

class AbstractCreateTokenTool : public TokenEditAbstractTool {
    Q_OBJECT

public:
    AbstractCreateTokenTool(MainDocViewPageItem* item, QGraphicsItem* parent);

signals:
    void CreateToken(TokenCreationData* data);

protected:
    // Red, solid, one pixel wide whatever the zoom.
    static QPen RubberBandPen();
    // prepareGeometryChange, the new bounds, update.
    void SetBounds(QRectF* field, const QRectF& bounds);
};

class CreateLineTokenTool : public AbstractCreateTokenTool {
public:
    CreateLineTokenTool(MainDocViewPageItem* item, QGraphicsItem* parent);

    TokenEditTool GetToolType() const override { return TokenEditCreateLine; }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    QLineF GetLine() const { return m_line; }

private:
    QLineF m_line;
    QRectF m_bounds;
    QPointF m_press;
    QPen m_pen;
};

// The rectangle and ellipse tools' common drag.
class CreateBoxTokenTool : public AbstractCreateTokenTool {
public:
    CreateBoxTokenTool(MainDocViewPageItem* item, QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

protected:
    virtual void Draw(QPainter* painter, const QRectF& bounds) const = 0;
    virtual TokenCreationData* MakeRecord(const QRectF& bounds) const = 0;

private:
    QRectF m_bounds;
    QPointF m_press;
    QPen m_pen;
};

class CreateSquareTokenTool : public CreateBoxTokenTool {
public:
    using CreateBoxTokenTool::CreateBoxTokenTool;
    TokenEditTool GetToolType() const override { return TokenEditCreateRectangle; }

protected:
    void Draw(QPainter* painter, const QRectF& bounds) const override;
    TokenCreationData* MakeRecord(const QRectF& bounds) const override;
};

class CreateCircleTokenTool : public CreateBoxTokenTool {
public:
    using CreateBoxTokenTool::CreateBoxTokenTool;
    TokenEditTool GetToolType() const override { return TokenEditCreateEllipse; }

protected:
    void Draw(QPainter* painter, const QRectF& bounds) const override;
    TokenCreationData* MakeRecord(const QRectF& bounds) const override;
};

class CreateVectorTokenTool : public AbstractCreateTokenTool {
    Q_OBJECT

public:
    CreateVectorTokenTool(MainDocViewPageItem* item, QGraphicsItem* parent);
    ~CreateVectorTokenTool() override;

    TokenEditTool GetToolType() const override { return TokenEditCreatePath; }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

    // Runs the context menu modally at the screen point, rounded.
    void ShowContextMenu(QPointF screenPos);
    void HideContextMenu();
    Menu* GetMenu() const { return m_menu; }
    QPolygonF GetPoints() const { return m_points; }

public slots:
    void CompleteVectorToken();
    void CancelCreation();

private:
    void PointsChanged();

    QRectF m_bounds;
    QPolygonF m_points;
    Menu* m_menu;
    QAction* m_complete;
    QAction* m_cancel;
    QPen m_pen;
};

} // namespace KWB
} // namespace Corvanta
