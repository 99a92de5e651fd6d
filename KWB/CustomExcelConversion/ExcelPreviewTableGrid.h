#pragma once
// An interactive outline of one table over the spreadsheet preview in a
// graphics scene: a rectangle with column lines and row lines.
//
// The mode (ACTION_MASK) says what the left button does: remove the line
// under the cursor, drag a line between its neighbours, drag the whole
// grid, insert a row or column line, split the grid at the cursor, or
// toggle the selection by a click. Dragging a border resizes the grid in
// every mode; with Ctrl held from the press the lines are scaled with it
// (lines that have no copy saved at a Ctrl press keep their places),
// without Ctrl they keep their distance to the border. The right button
// removes the line under the cursor (except in the grid-moving mode).
//
// Two grids side by side or one below the other whose lines line up can be
// merged (Combine, MERGE_MODE); the absorbed grid is left for the caller to
// remove. Every grid takes the next designator from a class-wide counter.
//
// Units are the grid's own; the hit tolerance is 5 divided by the parent
// item's scale, so it keeps its size on the screen.

#include "KWB/CustomExcelConversion/Model/GridMergeModes.h"
#include "KWB/CustomExcelConversion/HorizontalLine.h"
#include "KWB/CustomExcelConversion/Tools/VerticalLine.h"

#include <QColor>
#include <QGraphicsWidget>
#include <QList>

class QGraphicsSceneEvent;
class QGraphicsSceneMouseEvent;

namespace Corvanta {
namespace KWB {

class ExcelPreviewTableGrid : public QGraphicsWidget, public GridMergeModes {
    Q_OBJECT

public:
    enum ACTION_MASK {
        ACTION_NONE = 0,
        ACTION_REMOVE_LINE = 1,
        ACTION_MOVE_LINE = 2,
        ACTION_MOVE_GRID = 4,
        ACTION_INSERT_ROW_LINE = 8,
        ACTION_INSERT_COLUMN_LINE = 16,
        ACTION_SPLIT_HORIZONTAL = 32,
        ACTION_SELECT = 64,
    };
    // MERGE_MODE: KWB/CustomExcelConversion/Model/GridMergeModes.h.
    Q_ENUM(ACTION_MASK)
    // Bits of the area under the cursor.
    enum AREA {
        AREA_LEFT = 1,
        AREA_RIGHT = 2,
        AREA_TOP = 4,
        AREA_BOTTOM = 8,
        AREA_ROW_LINE = 16,
        AREA_COLUMN_LINE = 32,
    };

    // Size 0 at the parent's origin, mode ACTION_MOVE_LINE.
    explicit ExcelPreviewTableGrid(QGraphicsItem* parent = nullptr);
    // Translated to (x, y), sized (width, height), mode ACTION_MOVE_GRID.
    ExcelPreviewTableGrid(double x, double y, double width, double height, QGraphicsItem* parent = nullptr);
    ~ExcelPreviewTableGrid() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

    unsigned int Designator() const { return m_designator; }
    void SetDesignator(unsigned int designator) { m_designator = designator; }
    unsigned int GetLineWidth() const { return m_lineWidth; }
    // The mode, or ACTION_NONE for a value that is none of the modes.
    ACTION_MASK Action() const;
    bool IsSelected() const { return m_selected; }
    double Tolerance() const { return m_tolerance; }

    QList<VerticalLine> VerticalLines() const { return m_columnLines; }
    QList<HorizontalLine> HorizontalLines() const { return m_rowLines; }
    // The lines in order up to the first one at or past the right (bottom)
    // border.
    QList<VerticalLine> VisibleVerticalLines() const;
    QList<HorizontalLine> VisibleHorizontalLines() const;
    QRectF borderRectMappedToParent() const;

    // Adds a line across the grid unless one lies exactly there; no repaint.
    void InsertRowLine(double y);
    void InsertColumnLine(double x);
    // The column line under the event's x, else the row line under its y.
    void RemoveLineUnderACursor(QGraphicsSceneMouseEvent* event);
    void MoveVLines(double dx);
    void MoveHLines(double dy);

    // AREA bits at the event's item position (hover and mouse events).
    unsigned int AreaUnderCursor(QGraphicsSceneEvent* event);
    // AREA bits at (x, y); records the index of the line found, or -1.
    unsigned int LineUndersACursor(double x, double y);
    // Index of the first column line within the tolerance of x, or -1.
    int VLineUnderACursor(double x, double y) const;
    // Index of the first row line within the tolerance of y, or -1.
    int HLineUnderACursor(double x, double y) const;
    int LineIndex() const { return m_lineIndex; }

    // Split in two grids 4 units apart, centred on y (x); the new grid is
    // returned, placed under the same parent item (or in the same scene).
    ExcelPreviewTableGrid* HorizontalSplit(double y);
    ExcelPreviewTableGrid* VerticalSplit(double x);
    MERGE_MODE CanMergeWithGrid(const ExcelPreviewTableGrid* other) const;
    // This grid takes the other's lines and covers both; the mode used.
    MERGE_MODE Combine(ExcelPreviewTableGrid* other);
    bool AlignedHorizontalyWithGrid(const ExcelPreviewTableGrid* other, double distance) const;
    bool AlignedVerticalyWithGrid(const ExcelPreviewTableGrid* other, double distance) const;
    bool VerticalLinesAreAligned(const ExcelPreviewTableGrid* other) const;
    bool HorizontalLinesAreAligned(const ExcelPreviewTableGrid* other) const;
    // The click handling of a release: a release within 2 × tolerance / 5
    // of the press toggles the selection in ACTION_SELECT and emits Clicked.
    void MouseClickEvent(QGraphicsSceneMouseEvent* event);

public slots:
    void SetLineWidth(unsigned int newWidth);
    void SetAction(ACTION_MASK action);
    void ClearSelection();

signals:
    void Clicked(ExcelPreviewTableGrid* grid);
    void GridSplitted(ExcelPreviewTableGrid* grid1, ExcelPreviewTableGrid* grid2);
    void GridChanged();

protected:
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void Init(QGraphicsItem* parent);
    void UpdateTolerance();
    bool ParentTurnedSideways() const;
    void SetColumnLineX(int index, double x);
    void SetRowLineY(int index, double y);
    void DragLine(double cursor, bool rows);
    void AdoptParentOf(ExcelPreviewTableGrid* grid) const;

    static unsigned int m_counter;

    QColor m_colour = Qt::white;
    bool m_selected = false;
    int m_action = ACTION_MOVE_LINE;
    unsigned int m_area = 0;
    QPointF m_pressPosition;
    QList<VerticalLine> m_columnLines;
    QList<HorizontalLine> m_rowLines;
    QList<VerticalLine> m_savedColumnLines;
    QList<HorizontalLine> m_savedRowLines;
    int m_lineIndex = -1;
    unsigned int m_lineWidth = 2;
    int m_pressWidth = 0;
    int m_pressHeight = 0;
    unsigned int m_designator = 0;
    QRectF m_borderRect;
    double m_tolerance = 5.0;
    bool m_changed = false;
};

} // namespace KWB
} // namespace Corvanta
