#pragma once
// The gestures the creation tools share.
//
// RubberBandCreationTool: a left drag draws a red rubber band (the
// rectangle from the press point to the pointer, normalised, following the
// pointer only while the left button alone is held); a left release more
// than 1 unit from the press hands the band, mapped to page user space, to
// Finish(). A plain click creates nothing. Every release then goes to the
// base (tool menu after a right click).
//
// ClickPlacementTool: a cross cursor over the page; a left release less than
// 1 unit from the press hands the press point, mapped to page user space, to
// Place(). Draws nothing.
//

#include "KWB/Annotations/CreateAnnotation.h"

#include <QAction>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

namespace Corvanta {
namespace KWB {

class Menu;

// A default pen in red, one pixel wide at any zoom.
QPen RedCosmeticPen();

class RubberBandCreationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit RubberBandCreationTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}

    QRectF boundingRect() const override { return m_band; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    QRectF GetRubberBand() const { return m_band; }

protected:
    // `band` in page user space; may run a dialog.
    virtual void Finish(const QRectF& band) = 0;
    virtual void DrawBand(QPainter* painter, const QRectF& band);
    // Where the band starts.
    virtual QPointF Anchor() const { return m_pressPoint; }
    void ClearBand();

    QRectF m_band;
    QPointF m_pressPoint;
};

class ClickPlacementTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit ClickPlacementTool(QGraphicsItem* parent) : CreateAnnotation(parent) {}

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    QPointF GetPosition() const { return m_pressPoint; }

protected:
    // `position`: the press point in page user space.
    virtual void Place(const QPointF& position) = 0;
    void SetPageCursor(Qt::CursorShape shape);

    QPointF m_pressPoint;
};

// The click tools that ask for a file after the click (file attachment,
// sound, movie): an accepted dialog makes the record, a cancelled one
// nothing (the cross cursor stays).
class FilePlacementTool : public ClickPlacementTool {
    Q_OBJECT
public:
    explicit FilePlacementTool(QGraphicsItem* parent) : ClickPlacementTool(parent) {}

    // The file of the last accepted dialog.
    QString GetFile() const { return m_file; }

protected:
    void Place(const QPointF& position) override;
    // The chooser's name filter; empty for all files.
    virtual QString Filter() const = 0;
    virtual AnnotationCreationData* MakeRecord(const QString& file, const QPointF& position) const = 0;

private:
    QString m_file;
};

// The base of the tools that gather points (polygon, polyline, ink): while
// points are gathered a right click offers their own "Complete"/"Cancel"
// menu instead of the tool menu. The menu and its actions go with the tool.
class PointListCreationTool : public CreateAnnotation {
    Q_OBJECT
public:
    explicit PointListCreationTool(QGraphicsItem* parent);
    ~PointListCreationTool() override;

    void HideContextMenu() override;
    void ShowContextMenu(QPointF screenPos) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

    Menu* GetOwnMenu() const { return m_menu.get(); }

protected:
    virtual bool HasPoints() const = 0;
    virtual void CompleteShape() = 0;
    virtual void CancelShape() = 0;

private:
    std::unique_ptr<Menu> m_menu;
    std::unique_ptr<QAction> m_complete;
    std::unique_ptr<QAction> m_cancel;
};

} // namespace KWB
} // namespace Corvanta
