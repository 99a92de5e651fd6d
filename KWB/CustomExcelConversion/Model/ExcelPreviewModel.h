#pragma once
// The Qt table model of the custom spreadsheet preview: the table previews
// of a document's pages one below the other, under spreadsheet headers
// (columns A, B, ... XFD, AAA ...; rows 1, 2, ...), over one cell store.
//
// Roles: Qt::DisplayRole gives the cell's value, Qt::FontRole its first
// font, Qt::UserRole one QFont::toString() text per character of the value
// (the cell delegate draws each character in its own font). Both headers
// carry the preview's blue background. Cells are selectable, not editable.
//
// Beyond SetTableData, which refills the model under a model reset, the
// model offers table-editing operations over the store's table designators
// (insert rows or a store, move, copy or delete blocks, remove a table,
// merge two tables side by side or one below the other). Every one of them
// tells the views exactly which rows and columns it inserts or removes, the
// begin notice before the store changes and the end notice after it, and
// reports changed cells with dataChanged. Columns exist as far as cells
// reach: a column count announced ahead of the cells (InsertData, MoveData,
// CopyData) is settled against the store when the operation ends.
// GUI thread only.

#include "KWB/Conversion/Model/TablePreviewData.h"
#include "KWB/CustomExcelConversion/Model/ExcelPreviewData.h"
#include "KWB/CustomExcelConversion/Model/GridMergeModes.h"

#include <QAbstractTableModel>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class ExcelPreviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ExcelPreviewModel(QObject* parent = nullptr);
    ~ExcelPreviewModel() override;

    // The store's counts; 0 under a valid parent (a table has no children).
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Empty rows at `first` (0 <= first <= rowCount), the rows from there on
    // moving down.
    bool insertRows(int first, int count, const QModelIndex& parent = QModelIndex()) override;
    // Columns exist as far as cells reach, so columns are not inserted or
    // removed on their own: both give false and change nothing.
    bool insertColumns(int first, int count, const QModelIndex& parent = QModelIndex()) override;
    // Removes the rows, the rows below moving up.
    bool removeRows(int first, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int first, int count, const QModelIndex& parent = QModelIndex()) override;

    // Writes one cell, adding rows and columns as needed; false for a
    // negative row or column.
    bool SetData(int row, int column, const QVariant& value, const QList<QFont>& fonts, quint32 designator);
    // Replaces all cells with the previews, one page below the other from
    // row 0, every cell with designator 0 and no fonts.
    void SetTableData(const QVector<CEC::TablePreviewData>& tables);
    // Inserts the whole of `other` at `row`, the rows from there on moving
    // down by other's row count.
    void InsertData(int row, const ExcelPreviewData& other);
    // Inserts one row of a table: rows from `row` on move down and the new
    // row holds a marker cell in column 0 (no value) with the designator.
    void InsertRow(int row, quint32 designator);
    // Merges table 2 into table 1: MERGE_HORIZONTAL puts it right of table 1
    // row by row (same height needed), MERGE_VERTICAL below table 1 (same
    // width needed, table 2 not directly after table 1). Table 2's cells
    // take designator1. Nothing changes when the conditions do not hold.
    void MoveData(GridMergeModes::MERGE_MODE mode, quint32 designator1, quint32 designator2);
    // Moves the block of lastRowOffset + 1 rows and `columns` columns at
    // (sourceRow, sourceColumn) to (targetRow, targetColumn). Each source row
    // goes as a whole, cells outside the block too; a blank row right after
    // the block goes with it.
    void MoveData(int sourceRow, int sourceColumn, int targetRow, int targetColumn, quint32 lastRowOffset,
                  quint32 columns);
    // Copies the block's cells; overlapping blocks are safe. Cells under
    // holes of the source stay as they were.
    void CopyData(int sourceRow, int sourceColumn, int targetRow, int targetColumn, quint32 rows, quint32 columns);
    // Deletes the cells of the block; a row left without cells is removed,
    // the rows below moving up.
    void DeleteData(int row, int column, quint32 rows, quint32 columns);
    quint32 GetDesignator(int row, int column) const;
    void ChangeDataDesignator(int row, int column, quint32 designator);
    void ChangeDataDesignator(int row, int column, int rows, int columns, quint32 designator);
    // Removes the table's rows and the blank row above it (below it for a
    // table at row 0); its first row, or -1 for no such table.
    int RemoveDataWithTableDesignator(quint32 designator);
    int GetRowFromTheTop(quint32 designator) const;
    int GetRowFromTheBottom(quint32 designator) const;
    void SetFontList(int row, int column, const QList<QFont>& fonts);
    QVariant GetData(int row, int column) const;
    QList<QFont> GetFontList(int row, int column) const;
    // Rows from `row` on move down by `count`, leaving empty rows.
    void ShiftRowsDown(int row, quint32 count);

    // 1 + base + ... + base^exponent.
    int CalculateSum(int base, int exponent) const;
    // The letters of a zero-based column: 0 A, 25 Z, 26 AA, 16383 XFD.
    QString Convert(int column) const;

private:
    // Announces and creates empty rows so that `row` exists.
    void EnsureRow(int row);
    // Removes row `row` (the rows below move up) with its notice; the count
    // falls by exactly one even where holes end the store.
    void RemoveOneRow(int row);
    // Announces columns up to `count` ahead of the cells that fill them.
    void GrowColumnsTo(int count);
    // Brings the announced column count to the store's.
    void SettleColumns();
    // dataChanged over every cell.
    void AllDataChanged();
    void BlockChanged(int row, int column, int rows, int columns);
    int WidthOfRow(int row) const;

    std::unique_ptr<ExcelPreviewData> m_data;
    int m_columns = 1; // the column count the views know
};

} // namespace KWB
} // namespace Corvanta
