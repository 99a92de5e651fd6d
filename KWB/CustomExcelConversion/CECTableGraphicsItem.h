#pragma once
// One table of the custom spreadsheet mode drawn over its page item: a copy
// of the section's column lines (each with the type of the column to its
// right) and row lines (the first and the last the table's edges), the
// rectangles of the page's tokens inside it, eight handles, hover cursors, a
// column-type context menu, and the mouse editing of the current tool. It
// never changes the page's structure: every edit leaves as a signal, and the
// page controller pushes the result back through the item's slots.

#include "KWB/Actions/Model/ToolValues.h"
#include "KWB/CustomExcelConversion/Model/CECTypes.h"

#include <QGraphicsItem>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtGlobal>

#include <memory>
#include <utility>

class QAction;

namespace Corvanta {
namespace KWB {

class BasicConversionPage;
class MainDocViewPageItem;
class Menu;

namespace CEC {

// One column line as a table item holds it: its x in item units, truncated
// toward zero, and the type of the column to its right.
struct VertLine {
    qint32 position = 0;
    ColumnType columnType = GeneralColumn;
    bool operator<(const VertLine& other) const { return position < other.position; }
};

} // namespace CEC

class CECTableGraphicsItem : public QObject, public QGraphicsItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    static constexpr int s_lineWidth = 1;
    static constexpr int s_mouseTolerance = 4;

    CECTableGraphicsItem(MainDocViewPageItem* pageItem, QGraphicsItem* parent);
    ~CECTableGraphicsItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetupContextMenu();
    void SetSectionNumber(quint64 sectionNo) { m_sectionNumber = sectionNo; }
    quint64 GetSectionNumber() const { return m_sectionNumber; }
    void SetLeftStartIndex(quint64 index) { m_leftStartIndex = index; }
    void SetRightStartIndex(quint64 index) { m_rightStartIndex = index; }
    quint64 GetLeftStartIndex() const { return m_leftStartIndex; }
    quint64 GetRightStartIndex() const { return m_rightStartIndex; }
    CEC::Tool GetMode() const { return m_mode; }
    void SetMode(CEC::Tool tool);
    // Each of the page item's three line signals reaches the item at most once.
    void ConnectToModel();
    void DisconnectFromModel();
    bool IsConnectedToModel() const { return m_connected; }

    // The table's editable rectangle (between the start-index lines).
    QRectF GetRect() const;

    void AddHorizontalLine(double y);
    void AddVerticalLine(CEC::VertLine line);
    void ClearLines(CEC::LineType type);
    // Only inner lines (0 < index < count - 1), index truncated.
    void RemoveLine(CEC::LineType type, double index);
    int GetLineCount(CEC::LineType type) const;
    // 0 for an index outside the list.
    double GetLinePos(CEC::LineType type, unsigned int index);
    QList<double> GetRowLines() const { return m_rowLines; }
    QList<CEC::VertLine> GetColumnLines() const { return m_columnLines; }
    QList<QRectF> GetTokenRectangles() const { return m_tokenRects; }
    int ColumnOrRowUnderCursor(CEC::LineType type, double coordinate);
    // (column-line index, row-line index), -1 for none.
    std::pair<int, int> IndicesUnderMouse(QPointF pos);
    void CalculateLeftAndRightOffset();
    void UpdateTokensRectangles();
    Menu* GetContextMenu() const { return m_contextMenu.get(); }

public slots:
    void SetColumnType(quint64 sectionNum, quint32 columnNum, Corvanta::KWB::CEC::ColumnType columnType);
    void SetSectionTopPosition(quint64 sectionNum, qint32 newPos);
    void SetSectionBottomPosition(quint64 sectionNum, qint32 newPos);

private slots:
    void MapColumnSignal(int columnType);
    void SetLinePosition(quint64 sectionNum, Corvanta::KWB::CEC::LineType lineType, quint32 lineIndex, qint32 newPos);
    void AddNewVerticalLine(quint64 sectionNum, Corvanta::KWB::CEC::ColumnType columnType, qint32 posInUserSpace);
    void AddNewHorizontalLine(quint64 sectionNum, qint32 posInUserSpace);
    void RemoveLine(quint64 sectionNum, Corvanta::KWB::CEC::LineType lineType, quint64 lineIndex);

signals:
    void ColumnTypeChanged(quint64 sectionNo, quint32 columnNumber, Corvanta::KWB::CEC::ColumnType columnType);
    void DeleteTableRequestSignal(quint64 sectionNo);
    void LinePositionChanged(quint64 sectionNo, Corvanta::KWB::CEC::LineType lineType, quint32 lineIndex,
                             qint32 newPos);
    void LinePositionChanged(quint64 sectionNo, quint32 lineTypes, quint32 verticalLineIndex, qint32 newVerticalPos,
                             quint32 horizontalLineIndex, qint32 newHorizontalPos);
    void NewVerticalLineAdded(quint64 sectionNo, Corvanta::KWB::CEC::ColumnType columnType, qint32 pos);
    void NewHorizontalLineAdded(quint64 sectionNo, qint32 pos);
    void RemoveLineSignal(quint64 sectionNo, Corvanta::KWB::CEC::LineType lineType, quint64 lineIndex);
    void RemoveRowOrColumnSignal(Corvanta::KWB::CECTableGraphicsItem* invoker, Corvanta::KWB::CEC::LineType lineType,
                                 quint64 index);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    void AddMoveModeMousePressEvent(QGraphicsSceneMouseEvent* event);
    void NoOpModeMousePressEvent(QGraphicsSceneMouseEvent* event);
    void AddMoveModeMouseMoveEvent(QGraphicsSceneMouseEvent* event);
    void NoOpModeMouseMoveEvent(QGraphicsSceneMouseEvent* event);
    void AddMoveModeMouseReleaseEvent(QGraphicsSceneMouseEvent* event);
    void NoOpModeMouseReleaseEvent(QGraphicsSceneMouseEvent* event);
    void EraseLineModeMousePressEvent(QGraphicsSceneMouseEvent* event);
    void DeleteRowColumnMousePressEvent(QGraphicsSceneMouseEvent* event);
    void DeleteTableMousePressEvent(QGraphicsSceneMouseEvent* event);
    // The grab of a press in the drag tools.
    void Grab(QGraphicsSceneMouseEvent* event);
    void Drag(QGraphicsSceneMouseEvent* event);
    void Drop(QGraphicsSceneMouseEvent* event);

    std::shared_ptr<BasicConversionPage> Page() const;
    bool Straight() const;
    double Units(int uiPixels) const;
    double ItemX(double userValue) const;
    double ItemY(double userValue) const;
    qint32 UserX(double itemX) const;
    qint32 UserY(double itemY) const;
    void RepaintPage();

    CEC::Tool m_mode = CEC::ToolNone;
    MainDocViewPageItem* m_pageItem;
    QList<double> m_rowLines;
    QList<CEC::VertLine> m_columnLines;
    QList<QRectF> m_tokenRects;
    bool m_dragging = false;
    bool m_customRowLines = false;
    int m_pressedColumn = -1;
    int m_pressedRow = -1;
    double m_dragOffsetX = 0;
    double m_dragOffsetY = 0;
    double m_columnStart = 0;
    double m_rowStart = 0;
    double m_minY = 0;
    double m_maxY = 0;
    double m_minX = 0;
    double m_maxX = 0;
    QPointF m_pressPos;
    std::unique_ptr<Menu> m_contextMenu;
    QPointF m_contextMenuPos;
    quint64 m_sectionNumber = 0;
    quint64 m_leftStartIndex = 0;
    quint64 m_rightStartIndex = 0;
    QAction* m_defaultAction = nullptr;
    QAction* m_textAction = nullptr;
    QAction* m_skipAction = nullptr;
    bool m_connected = false;
};

} // namespace KWB
} // namespace Corvanta
