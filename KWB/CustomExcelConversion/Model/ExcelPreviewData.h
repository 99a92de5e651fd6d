#pragma once
// The cell store behind the spreadsheet preview: a sparse grid of cells
// addressed by zero-based row and column keys. Each cell holds its value,
// one font per character of its text, and a table designator telling to
// which table of the preview it belongs.
//
// Rows and columns are holes wherever no key exists; a row may exist and be
// empty, and still counts. The row count is the greatest row key plus one
// (0 without rows); the column count is one more than the greatest column
// key of the rows in [0, row count), and at least 1. Both are sized by the
// keys present, never by a count read from elsewhere.
//
// The table of a row is the designator of the row's column-0 cell; a row
// without a column-0 cell belongs to no table (the blank row between two
// tables of the preview).
//
// The store owns every row and cell; whatever it drops is destroyed.
// Reading a missing row or cell gives the empty answer (invalid QVariant,
// empty font list, designator 0, null row, key -1), editing one changes
// nothing. Negative keys are refused: a write there changes nothing and
// returns false, and row 0 does not move further up. No locking: the preview model uses it on the GUI thread.

#include <QFont>
#include <QList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace Corvanta {
namespace KWB {

class ExcelPreviewItem {
public:
    // Keeps the first min(fonts.size(), length of the text) fonts.
    ExcelPreviewItem(const QVariant& value, const QList<QFont>& fonts, quint32 designator);

    QVariant Data() const { return m_value; }
    QList<QFont> FontList() const { return m_fonts; }
    // A default font for a negative index or one past the list.
    QFont FontAt(int index) const;
    quint32 TableDesignator() const { return m_tableDesignator; }

    // Replaces the value; the fonts stay.
    void SetData(const QVariant& value) { m_value = value; }
    // Inserts `font` at `index` (later entries move back by one), after
    // padding the list with default fonts up to `index`; an index at or past
    // the text's end changes nothing.
    void SetFontAt(int index, const QFont& font);
    // Replaces the whole list, without trimming it to the text.
    void SetFonts(const QList<QFont>& fonts) { m_fonts = fonts; }
    void SetTableDesignator(quint32 designator) { m_tableDesignator = designator; }

private:
    QVariant m_value;
    QList<QFont> m_fonts;
    quint32 m_tableDesignator;
};

class ExcelPreviewData {
public:
    using RowMap = std::map<int, std::unique_ptr<ExcelPreviewItem>>;

    ExcelPreviewData();
    ~ExcelPreviewData();
    ExcelPreviewData(const ExcelPreviewData&) = delete;
    ExcelPreviewData& operator=(const ExcelPreviewData&) = delete;

    int RowCount() const;
    int ColumnCount() const;
    bool ContainsRow(int r) const;
    bool ContainsData(int r, int c) const;

    // Replaces the cell at (r, c), creating row r when needed; true (false
    // for a negative key).
    bool SetData(int r, int c, const QVariant& value, const QList<QFont>& fonts, quint32 designator);
    void AddData(int r, int c, const QVariant& value, quint32 designator);
    // Stores `cell` (the store takes it over, also when refused) at (r, c).
    bool SetItemAt(int r, quint32 c, ExcelPreviewItem* cell);

    QVariant Data(int r, int c) const;
    QList<QFont> FontList(int r, int c) const;
    quint32 Designator(int r, int c) const;
    QList<int> RowKeys() const;
    // Row r for direct reading and writing, or null.
    RowMap* GetRow(int r);
    const RowMap* GetRow(int r) const;
    // The key of that very row object, or -1.
    int Row(const RowMap* row) const;

    void SetItemFontList(int r, int c, const QList<QFont>& fonts);
    void SetItemFontAt(int r, int c, int index, const QFont& font);

    // Moves the cell at (sr, sc) to (dr, dc), replacing a cell there; false
    // when there is no source cell. Row sr stays, even when now empty.
    // Moving a cell onto its own place leaves it there.
    bool MoveDataItem(int sr, int sc, int dr, int dc);
    // Destroys the cells of that table and every row left without cells;
    // nothing is shifted, the rows become holes.
    void RemoveDataWithDesignator(quint32 designator);
    // Destroys row r; later rows keep their keys.
    void RemoveRow(int r);
    // Destroys rows first to first + count - 1 and moves every later row up
    // by `count`, in one pass over the rows that move.
    void RemoveRows(int first, int count);
    // Destroys the cells of row r; the row stays, empty.
    void CleanRow(int r);
    void Clear();
    // Creates row r, empty, when it does not exist (not for a negative r).
    void CreateRow(int r);
    // Moves the rows from r on down by other's row count and copies other's
    // cells into the gap; true.
    bool Insert(int r, const ExcelPreviewData& other);
    // Every row at r or below moves down by `count`.
    void ShiftRowsDown(int r, quint32 count);
    // `count` times ShiftRowsUpByOne, starting at r and falling by one.
    void ShiftRowsUp(int r, quint32 count);
    // Every row from r on moves up by one, replacing the row above it; a hole
    // at k leaves k - 1 as it was.
    void ShiftRowsUpByOne(int r);
    // First and last row whose column-0 cell has that designator, or -1.
    int GetStartingRow(quint32 designator) const;
    int GetEndRow(quint32 designator) const;

private:
    const ExcelPreviewItem* Cell(int r, int c) const;
    ExcelPreviewItem* Cell(int r, int c);

    void CellAdded(int c);
    void CellsDropped() { m_columnCount = -1; }

    std::map<int, RowMap> m_rows;
    // The column count while known; -1 after anything that may lower it.
    mutable int m_columnCount = 1;
};

} // namespace KWB
} // namespace Corvanta
