#pragma once
// The path editor: a graphics object over the page that holds a path as
// subpaths of the segment model (in its own item coordinates: a child of the
// page item's layer at its origin has the page item's), draws it and edits it
// with the mouse. It covers, and takes the pointer in, the area it draws in:
// its path and, while points are added, 20 units around the pointer (at
// first the box's frame).
//
// - A click (press and release less than 2 units apart, confirmed when no
//   second click follows within half the double-click interval + 20 ms) on
//   empty space appends a point to the last subpath (the first point of an
//   editor without subpaths makes a red subpath of width 3); a click on a
//   segment selects it, and a selected curve shows its control handles.
// - A drag moves the pressed node or control point.
// - A double click on a node removes it (an inner node's two segments become
//   one straight segment, an end node goes with its segment); on a segment
//   it inserts a node there; on a control point it does nothing.
//
// GetToolInfo hands the path to the page: the subpaths mapped back into the
// page's user space with the box's template kind. GUI thread.

#include "KWB/Token_Editing/Model/PdfPathToken.h"
#include "KWB/Token_Editing/Model/VectorTokenToolInfo.h"

#include <QColor>
#include <QGraphicsObject>
#include <QList>
#include <QTimer>
#include <QVector>

namespace Corvanta {
namespace KWB {

class VectorBoundingBox;
class VectorViewPrediction;

class VectorTokenEdit : public QGraphicsObject {
    Q_OBJECT

public:
    // An editor without a path; with a box, its clip rectangle is the box's
    // frame grown by 1 on every side.
    VectorTokenEdit(VectorBoundingBox* box, QGraphicsItem* parent);
    // An editor of the record's path (user space), mapped through the box's
    // page item into the editor's coordinates. Consecutive segments share
    // the node between them. The record and the editor share the subpaths.
    VectorTokenEdit(VectorTokenToolInfoPtr record, VectorBoundingBox* box, QGraphicsItem* parent);
    ~VectorTokenEdit() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    bool IsPressedOnLine(QPointF pos);
    bool IsPressedInsidePoint(QPointF pos);
    void CalculateBoundingRect(QPointF extra);
    void AppendPolylinePoint(QPointF pos);
    // The edited path in the page's user space, with the box's template kind
    // (an editor without a box gives an empty record).
    VectorTokenToolInfoPtr GetToolInfo() const;

    // Style setters and creation hooks: they store and create nothing.
    void SetWidth(int subpath, double width);
    void SetAllWidth(double width);
    void SetColor(int subpath, QColor color);
    void SetAllColor(QColor color);
    void SetLineJoin(int subpath, LineJoinStyle style);
    void SetLineCap(int subpath, LineCapStyle style);
    void SetDashPattern(QVector<double>) {}
    void SetPatternOffset(double) {}
    void CreateLine() {}
    void CreatePolyline() {}
    void CreateCircle() {}
    void CreateTriangle() {}
    void CreateRect() {}

    void SetPreview(VectorViewPrediction* preview) { m_preview = preview; }
    VectorViewPrediction* GetPreview() const { return m_preview; }
    void SetBox(VectorBoundingBox* box) { m_box = box; }
    const QList<SubpathInfoPtr>& GetSubpaths() const { return m_subpaths; }
    QRectF GetClipRect() const { return m_clipRect; }
    LineInfoPtr GetPressedSegment() const { return m_pressedSegment; }
    bool ShowsControlHandles() const { return m_showControlHandles; }
    bool IsClickPending() const { return m_clickPending; }
    // Half the double-click interval + 20 ms.
    static int ClickInterval();

public slots:
    void mouseClickEvent();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void SetScrolling(bool enabled) const;
    void UpdatePreview();
    void RemovePressedNode();
    void InsertNodeOnPressedSegment(QPointF pos);

    VectorViewPrediction* m_preview = nullptr;
    VectorBoundingBox* m_box = nullptr;
    QList<SubpathInfoPtr> m_subpaths;
    int m_pressedSegmentIndex = 0;
    SubpathInfoPtr m_pressedSubpath;
    LineInfoPtr m_pressedSegment;
    PointInfoPtr m_pressedPoint;
    LineInfoPtr m_segmentBefore, m_segmentAfter;
    bool m_pointPressed = false;
    bool m_openEnd = false;
    bool m_showControlHandles = false;
    QPointF m_pressPos, m_previousPos, m_lastPos;
    QRectF m_clipRect;
    bool m_doubleClicked = false;
    bool m_clickPending = false;
    QTimer m_clickTimer;
};

} // namespace KWB
} // namespace Corvanta
