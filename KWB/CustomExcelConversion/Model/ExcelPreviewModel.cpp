/*
 * Presents an ExcelPreviewData store as a Qt table model and edits it by blocks of rows and by
 * table designators. Changes follow the order Qt requires: the model announces new rows or
 * columns, changes the store, closes the announcement, and then reports changed cells. The column
 * count shown to views is a separate number, m_columns, raised by GrowColumnsTo before wider cells
 * are written and matched to the store by SettleColumns after removals. Merging two tables
 * relabels the second table's cells and hands them to the coordinate form of MoveData, which
 * closes the rows left behind.
 */
#include "KWB/CustomExcelConversion/Model/ExcelPreviewModel.h"

#include "KWB/Model/DebugLogger.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvanta {
namespace KWB {

namespace {

// 1 + base + ... + base^exponent in floating point, as a whole number
// clamped to the int range.
double GeometricSum(int base, int exponent)
{
    if (exponent < 0)
        return 0;
    // The closed formula below would divide by zero for base 1, where the sum is just exponent + 1
    // ones.
    if (base == 1)
        return exponent + 1.0;
    // For base 26 and exponent 2 this is (17576 - 1) / 25 = 703, which equals 1 + 26 + 676.
    return (std::pow(static_cast<double>(base), exponent + 1.0) - 1.0) / (base - 1.0);
}

} // namespace

ExcelPreviewModel::ExcelPreviewModel(QObject* parent) : QAbstractTableModel(parent), m_data(new ExcelPreviewData) {}

ExcelPreviewModel::~ExcelPreviewModel() = default;

int ExcelPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_data->RowCount();
}

// Answers from m_columns, not from the store, whose width can change in the middle of an edit
// before views have been told.
int ExcelPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ExcelPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_data->Data(index.row(), index.column());
    // One font stands for the whole cell here, that of the first character; the per-character
    // fonts are given under Qt::UserRole.
    case Qt::FontRole: {
        const ExcelPreviewData::RowMap* row = m_data->GetRow(index.row());
        if (!row)
            return QVariant::fromValue(QFont());
        auto cell = row->find(index.column());
        return QVariant::fromValue(cell == row->end() ? QFont() : cell->second->FontAt(0));
    }
    case Qt::UserRole: {
        const ExcelPreviewData::RowMap* row = m_data->GetRow(index.row());
        QVariantList fonts;
        if (!row)
            return fonts;
        auto cell = row->find(index.column());
        if (cell == row->end())
            return fonts;
        // The list gets one font string per character of the text: missing entries are filled with
        // the default font and surplus ones are left out. A missing cell gives an empty list.
        const int length = cell->second->Data().toString().size();
        const QString defaultFont = QFont().toString();
        fonts.reserve(length);
        const QList<QFont> list = cell->second->FontList();
        for (int i = 0; i < length; ++i)
            fonts.append(i < list.size() ? list.at(i).toString() : defaultFont);
        return fonts;
    }
    default:
        return QVariant();
    }
}

QVariant ExcelPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::BackgroundRole)
        return QBrush(QColor(16, 160, 234, 255), Qt::SolidPattern);
    if (role != Qt::DisplayRole)
        return QVariant();
    // Column headings are letters from Convert and row headings count from 1, while sections count
    // from 0.
    if (orientation == Qt::Horizontal)
        return Convert(section);
    return section + 1;
}

bool ExcelPreviewModel::insertRows(int first, int count, const QModelIndex& parent)
{
    // A first row equal to the row count is allowed and appends.
    if (parent.isValid() || first < 0 || count < 1 || first > m_data->RowCount())
        return false;
    if (static_cast<long long>(m_data->RowCount()) + count > std::numeric_limits<int>::max())
        return false;
    beginInsertRows(QModelIndex(), first, first + count - 1);
    m_data->ShiftRowsDown(first, static_cast<quint32>(count));
    // The new rows must really exist, because the row count comes from the greatest key. Appending
    // 2 rows to 3 shifts nothing; creating rows 3 and 4 is what raises the count to the announced
    // 5.
    for (int r = first; r < first + count; ++r)
        m_data->CreateRow(r);
    endInsertRows();
    return true;
}

// Columns cannot be inserted or removed through the item model interface; their number follows the
// cells.
bool ExcelPreviewModel::insertColumns(int, int, const QModelIndex&)
{
    return false;
}

bool ExcelPreviewModel::removeColumns(int, int, const QModelIndex&)
{
    return false;
}

bool ExcelPreviewModel::removeRows(int first, int count, const QModelIndex& parent)
{
    const int rows = m_data->RowCount();
    // Comparing count with rows - first avoids the overflow that first + count could cause.
    if (parent.isValid() || first < 0 || count < 1 || first >= rows || count > rows - first)
        return false;
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    m_data->RemoveRows(first, count);
    // Holes before the removed rows still count as rows.
    if (m_data->RowCount() < rows - count)
        m_data->CreateRow(rows - count - 1);
    endRemoveRows();
    // Runs after the row removal is closed, since it may announce a column change of its own.
    SettleColumns();
    return true;
}

// Creating the last row is enough, as the rows between become holes that still count. With 3 rows,
// EnsureRow(6) announces rows 3 to 6.
void ExcelPreviewModel::EnsureRow(int row)
{
    const int rows = m_data->RowCount();
    if (row < rows)
        return;
    beginInsertRows(QModelIndex(), rows, row);
    m_data->CreateRow(row);
    endInsertRows();
}

void ExcelPreviewModel::GrowColumnsTo(int count)
{
    if (count <= m_columns)
        return;
    beginInsertColumns(QModelIndex(), m_columns, count - 1);
    m_columns = count;
    endInsertColumns();
}

// Call this after cells may have gone or come, outside any open begin/end pair. The count never
// falls below 1, because the store reports at least one column.
void ExcelPreviewModel::SettleColumns()
{
    const int count = m_data->ColumnCount();
    if (count > m_columns) {
        GrowColumnsTo(count);
    } else if (count < m_columns) {
        beginRemoveColumns(QModelIndex(), count, m_columns - 1);
        m_columns = count;
        endRemoveColumns();
    }
}

// The block is clipped to the current table, and nothing is emitted when no part of it is left.
// The empty role list tells views that any role may have changed.
void ExcelPreviewModel::BlockChanged(int row, int column, int rows, int columns)
{
    const int lastRow = std::min(row + rows, m_data->RowCount()) - 1;
    const int lastColumn = std::min(column + columns, m_columns) - 1;
    if (row < 0 || column < 0 || lastRow < row || lastColumn < column)
        return;
    emit dataChanged(index(row, column), index(lastRow, lastColumn), {});
}

void ExcelPreviewModel::AllDataChanged()
{
    BlockChanged(0, 0, m_data->RowCount(), m_columns);
}

// Measures up to the last cell, gaps included: cells in columns 0 and 4 give 5. A missing or empty
// row gives 0.
int ExcelPreviewModel::WidthOfRow(int row) const
{
    const ExcelPreviewData::RowMap* cells = m_data->GetRow(row);
    return cells && !cells->empty() ? cells->rbegin()->first + 1 : 0;
}

bool ExcelPreviewModel::SetData(int row, int column, const QVariant& value, const QList<QFont>& fonts,
                                quint32 designator)
{
    if (row < 0 || column < 0 || column == std::numeric_limits<int>::max())
        return false;
    // Rows and columns are announced before the write. Written first, the cell would already have
    // raised the row count, and EnsureRow would find nothing to announce.
    EnsureRow(row);
    GrowColumnsTo(column + 1);
    m_data->SetData(row, column, value, fonts, designator);
    BlockChanged(row, column, 1, 1);
    return true;
}

// Stacks the rows of all tables without a gap and gives each cell designator 0. A row without
// cells is not created but still takes up a row number, so it shows as a hole when a later row has
// cells. A model reset covers the whole exchange, including the new column count.
void ExcelPreviewModel::SetTableData(const QVector<CEC::TablePreviewData>& tables)
{
    beginResetModel();
    m_data->Clear();
    int r = 0;
    for (const CEC::TablePreviewData& table : tables) {
        for (const CEC::TablePreviewRowData& row : table.rows) {
            for (int j = 0; j < row.cells.size(); ++j)
                m_data->SetData(r, j, QVariant(row.cells.at(j)), QList<QFont>(), 0);
            ++r;
        }
    }
    m_columns = m_data->ColumnCount();
    endResetModel();
}

void ExcelPreviewModel::InsertData(int row, const ExcelPreviewData& other)
{
    const int n = other.RowCount();
    const int rows = m_data->RowCount();
    if (row < 0 || n == 0 || static_cast<long long>(std::max(row, rows)) + n > std::numeric_limits<int>::max())
        return;
    const QList<int> keys = other.RowKeys();
    // A row beyond the end also brings the holes before it. With 3 rows, inserting 2 rows at row 5
    // announces rows 3 to 6, and the count becomes 7.
    beginInsertRows(QModelIndex(), std::min(row, rows), row + n - 1);
    m_data->ShiftRowsDown(row, static_cast<quint32>(n));
    // The other store's last key always exists, so creating its rows brings the count to the
    // announced value before endInsertRows. Cells follow only after the columns have grown.
    for (int key : keys)
        m_data->CreateRow(row + key);
    endInsertRows();
    GrowColumnsTo(other.ColumnCount());
    for (int key : keys)
        for (const auto& cell : *other.GetRow(key))
            m_data->SetData(row + key, cell.first, cell.second->Data(), cell.second->FontList(),
                            cell.second->TableDesignator());
    BlockChanged(row, 0, n, other.ColumnCount());
    SettleColumns();
}

void ExcelPreviewModel::InsertRow(int row, quint32 designator)
{
    const int rows = m_data->RowCount();
    if (row < 0 || rows == std::numeric_limits<int>::max())
        return;
    beginInsertRows(QModelIndex(), std::min(row, rows), row);
    m_data->ShiftRowsDown(row, 1);
    // The cell has no value, but its designator in column 0 is what makes the new row part of a
    // table.
    m_data->SetData(row, 0, QVariant(), QList<QFont>(), designator);
    endInsertRows();
    AllDataChanged();
}

// Removes the whole span from the table's first to its last row, whatever lies between. Returns
// the table's former first row, not lowered when the blank row above it goes too, or -1 when no
// row has the designator.
int ExcelPreviewModel::RemoveDataWithTableDesignator(quint32 designator)
{
    const int s = m_data->GetStartingRow(designator);
    const int e = m_data->GetEndRow(designator);
    if (s < 0 || e < 0)
        return -1;
    removeRows(s, e - s + 1);
    // The blank row that separated the table from its neighbour goes with
    // it; a row of another table stays.
    const int blank = s > 0 ? s - 1 : 0;
    if (blank < m_data->RowCount() && !m_data->ContainsData(blank, 0))
        removeRows(blank, 1);
    AllDataChanged();
    return s;
}

// Moves lastRowOffset + 1 rows, so an offset of 0 moves one row. Each source row is removed once
// its cells have left, including any cells it had outside the block, unless the move stays within
// that row. The row numbers are adjusted as rows close up.
void ExcelPreviewModel::MoveData(int sourceRow, int sourceColumn, int targetRow, int targetColumn,
                                 quint32 lastRowOffset, quint32 columns)
{
    constexpr long long kMax = std::numeric_limits<int>::max();
    if (sourceRow < 0 || sourceColumn < 0 || targetRow < 0 || targetColumn < 0)
        return;
    if (sourceRow + static_cast<long long>(lastRowOffset) + 1 >= kMax ||
        static_cast<long long>(targetColumn) + columns >= kMax ||
        sourceColumn + static_cast<long long>(columns) >= kMax)
        return;
    const int end = sourceRow + static_cast<int>(lastRowOffset) + 1;
    const int width = static_cast<int>(columns);
    GrowColumnsTo(targetColumn + width);
    // A blank row (or hole) right after the block closes up.
    if (!m_data->ContainsData(end, 0)) {
        // The target lies below the row about to close and moves up with it: for a block in rows 2
        // and 3 and target row 7, closing row 4 makes the target 6.
        if (end < targetRow)
            --targetRow;
        if (end + 1 < m_data->RowCount())
            removeRows(end, 1);
    }
    for (quint32 i = 0; i <= lastRowOffset; ++i) {
        bool anyCell = false;
        for (int k = 0; k < width && !anyCell; ++k)
            anyCell = m_data->ContainsData(sourceRow, sourceColumn + k);
        // The target row is announced here, because MoveDataItem would otherwise create it without
        // telling the views. A source row without block cells needs no target.
        if (anyCell)
            EnsureRow(targetRow);
        // Cells go right to left or left to right so that none lands on a
        // block cell that has yet to move.
        for (int step = 0; step < width; ++step) {
            // Moving columns 0 to 2 one to the right goes 2 to 3, 1 to 2, 0 to 1. Starting at the
            // left would overwrite column 1 before it had moved.
            const int k = (sourceRow == targetRow && targetColumn > sourceColumn) ? width - 1 - step : step;
            m_data->MoveDataItem(sourceRow, sourceColumn + k, targetRow, targetColumn + k);
        }
        if (sourceRow == targetRow) {
            // The block moved within its own row, which stays.
            ++sourceRow;
            ++targetRow;
            continue;
        }
        if (sourceRow < m_data->RowCount())
            removeRows(sourceRow, 1);
        // Removing the source row brings the next block row to the same number. A target above
        // must therefore advance: moving rows 5 and 6 to 2 takes 5 to 2, then 5 again to 3. A
        // target below stays, since the removal has already pulled the rows under it up by one.
        if (targetRow < sourceRow)
            ++targetRow;
    }
    // Blank rows the move left at the end go.
    for (int last = m_data->RowCount() - 1; last >= 0; --last) {
        const ExcelPreviewData::RowMap* cells = static_cast<const ExcelPreviewData&>(*m_data).GetRow(last);
        if (!cells || !cells->empty())
            break;
        // When a hole becomes the last row, removeRows turns it into an empty row, so the next
        // round removes it too.
        removeRows(last, 1);
    }
    SettleColumns();
    AllDataChanged();
}

void ExcelPreviewModel::MoveData(GridMergeModes::MERGE_MODE mode, quint32 designator1, quint32 designator2)
{
    if (designator1 == designator2)
        return;
    const int s2 = m_data->GetStartingRow(designator2);
    const int e2 = m_data->GetEndRow(designator2);
    if (s2 < 0 || e2 < 0)
        return;
    int blockStart = s2;
    int blockEnd = e2;
    int targetRow = 0;
    int targetColumn = 0;
    int width = 0;
    if (mode == GridMergeModes::MERGE_HORIZONTAL) {
        const int s1 = m_data->GetStartingRow(designator1);
        const int e1 = m_data->GetEndRow(designator1);
        // Side by side, both tables must span the same number of rows. With table 1 in rows 0 to
        // 2, 3 columns wide, and table 2 in rows 4 to 6, 2 columns wide, the block goes to row 0,
        // column 3, giving 3 rows of 5 columns.
        if (s1 < 0 || e1 < 0 || e2 - s2 != e1 - s1)
            return;
        targetRow = s1;
        targetColumn = WidthOfRow(s1);
        width = WidthOfRow(s2);
    } else if (mode == GridMergeModes::MERGE_VERTICAL) {
        KWB_LOG << Message(designator1) << Message("designator2:") << Message(designator2);
        const int e1 = m_data->GetEndRow(designator1);
        if (e1 < 0)
            return;
        // Table 2 directly under table 1 has no blank row to take.
        if (m_data->ContainsData(e1 + 1, 0) && m_data->Designator(e1 + 1, 0) == designator2)
            return;
        width = WidthOfRow(s2);
        // Only the rows that will meet are compared: the last row of table 1 and the first of
        // table 2.
        if (WidthOfRow(e1) != width)
            return;
        const int m = e2 - s2 + 1;
        // Opens a gap of m rows under table 1 so that nothing there is overwritten; at the end of
        // the data no gap is needed. The shift itself raises the row count by m, so the gap can
        // consist of holes.
        if (e1 + 1 < m_data->RowCount()) {
            if (static_cast<long long>(m_data->RowCount()) + m > std::numeric_limits<int>::max())
                return;
            beginInsertRows(QModelIndex(), e1 + 1, e1 + m);
            m_data->ShiftRowsDown(e1 + 1, static_cast<quint32>(m));
            endInsertRows();
        }
        // Table 2 was below the gap and has moved with it. With table 1 in rows 0 and 1 and table
        // 2 in rows 3 and 4, the gap is rows 2 and 3, table 2 now sits in rows 5 and 6, and the
        // target is row 2.
        if (s2 > e1 + 1) {
            blockStart = s2 + m;
            blockEnd = e2 + m;
        }
        targetRow = e1 + 1;
        targetColumn = 0;
    } else {
        return;
    }
    // Relabelled while the block's position is still known; the cells carry the new designator
    // with them.
    for (int r = blockStart; r <= blockEnd; ++r)
        for (int c = 0; c < width; ++c)
            ChangeDataDesignator(r, c, designator1);
    MoveData(blockStart, 0, targetRow, targetColumn, static_cast<quint32>(blockEnd - blockStart),
             static_cast<quint32>(width));
}

void ExcelPreviewModel::CopyData(int sourceRow, int sourceColumn, int targetRow, int targetColumn, quint32 rows,
                                 quint32 columns)
{
    if (sourceRow < 0 || sourceColumn < 0 || targetRow < 0 || targetColumn < 0)
        return;
    const long long lastSourceRow = sourceRow + static_cast<long long>(rows);
    const long long lastSourceColumn = sourceColumn + static_cast<long long>(columns);
    // Copying through a separate block lets source and target overlap. Copying rows 0 and 1 to row
    // 1 reads old row 1 before it is overwritten. Empty places in the source are not copied, so
    // target cells opposite them stay.
    ExcelPreviewData block;
    for (int key : m_data->RowKeys()) {
        if (key < sourceRow || key >= lastSourceRow)
            continue;
        const ExcelPreviewData::RowMap* cells = static_cast<const ExcelPreviewData&>(*m_data).GetRow(key);
        for (auto cell = cells->lower_bound(sourceColumn); cell != cells->end() && cell->first < lastSourceColumn;
             ++cell)
            block.SetData(key - sourceRow, cell->first - sourceColumn, cell->second->Data(), cell->second->FontList(),
                          cell->second->TableDesignator());
    }
    if (block.RowKeys().isEmpty())
        return;
    constexpr long long kMax = std::numeric_limits<int>::max();
    if (targetRow + static_cast<long long>(block.RowCount()) >= kMax ||
        targetColumn + static_cast<long long>(block.ColumnCount()) >= kMax)
        return;
    // The block's row count ends at its last row with cells, so empty source rows at the end do
    // not enlarge the table.
    EnsureRow(targetRow + block.RowCount() - 1);
    GrowColumnsTo(targetColumn + block.ColumnCount());
    for (int key : block.RowKeys())
        for (const auto& cell : *static_cast<const ExcelPreviewData&>(block).GetRow(key))
            m_data->SetData(targetRow + key, targetColumn + cell.first, cell.second->Data(), cell.second->FontList(),
                            cell.second->TableDesignator());
    BlockChanged(targetRow, targetColumn, block.RowCount(), block.ColumnCount());
}

void ExcelPreviewModel::DeleteData(int row, int column, quint32 rows, quint32 columns)
{
    if (row < 0 || column < 0)
        return;
    const long long lastColumn = column + static_cast<long long>(columns);
    // Rows left empty go, and the rows below move up; a run of such rows
    // goes in one removal, so a large block costs one pass over the rows.
    int r = row;
    // i counts rows of the original block, while r is the current position, so rows that move up
    // from below are not taken for part of it. For rows 1 to 3 where only row 2 keeps a cell, row
    // 1 goes, old row 2 settles at 1, r becomes 2, and old row 3 goes from there.
    for (quint32 i = 0; i < rows && r < m_data->RowCount();) {
        int run = 0;
        bool kept = false;
        while (i < rows && r + run < m_data->RowCount()) {
            ++i;
            // The editable row is fetched on purpose: it marks the store's column count unknown,
            // so SettleColumns sees the narrower width.
            if (ExcelPreviewData::RowMap* cells = m_data->GetRow(r + run)) {
                for (auto cell = cells->lower_bound(column); cell != cells->end() && cell->first < lastColumn;)
                    cell = cells->erase(cell);
                if (cells->empty()) {
                    ++run;
                    continue;
                }
            }
            // A hole, or a row with cells outside the block: it stays.
            kept = true;
            break;
        }
        if (run > 0)
            removeRows(r, run);
        if (kept)
            ++r;
    }
    SettleColumns();
    AllDataChanged();
}

quint32 ExcelPreviewModel::GetDesignator(int row, int column) const
{
    return m_data->Designator(row, column);
}

// A missing cell is ignored and no change signal is sent. Reading through the const store keeps
// its cached column count, which a new designator cannot alter.
void ExcelPreviewModel::ChangeDataDesignator(int row, int column, quint32 designator)
{
    const ExcelPreviewData::RowMap* cells = static_cast<const ExcelPreviewData&>(*m_data).GetRow(row);
    if (!cells)
        return;
    auto cell = cells->find(column);
    if (cell != cells->end())
        cell->second->SetTableDesignator(designator);
}

// Walks the existing rows rather than the numbers in the range, so a huge range over few rows
// stays cheap. Zero or negative counts match nothing.
void ExcelPreviewModel::ChangeDataDesignator(int row, int column, int rows, int columns, quint32 designator)
{
    const long long lastRow = row + static_cast<long long>(rows);
    const long long lastColumn = column + static_cast<long long>(columns);
    for (int key : m_data->RowKeys()) {
        if (key < row || key >= lastRow)
            continue;
        const ExcelPreviewData::RowMap* cells = static_cast<const ExcelPreviewData&>(*m_data).GetRow(key);
        for (auto cell = cells->lower_bound(column); cell != cells->end() && cell->first < lastColumn; ++cell)
            cell->second->SetTableDesignator(designator);
    }
}

int ExcelPreviewModel::GetRowFromTheTop(quint32 designator) const
{
    return m_data->GetStartingRow(designator);
}

int ExcelPreviewModel::GetRowFromTheBottom(quint32 designator) const
{
    return m_data->GetEndRow(designator);
}

void ExcelPreviewModel::SetFontList(int row, int column, const QList<QFont>& fonts)
{
    if (!m_data->ContainsData(row, column))
        return;
    m_data->SetItemFontList(row, column, fonts);
    BlockChanged(row, column, 1, 1);
}

QVariant ExcelPreviewModel::GetData(int row, int column) const
{
    return m_data->Data(row, column);
}

QList<QFont> ExcelPreviewModel::GetFontList(int row, int column) const
{
    return m_data->FontList(row, column);
}

void ExcelPreviewModel::ShiftRowsDown(int row, quint32 count)
{
    const int rows = m_data->RowCount();
    // A row at or past the end is refused: the store would shift nothing, and the announced rows
    // would not appear in the count.
    if (row < 0 || count == 0 || row >= rows || static_cast<long long>(rows) + count > std::numeric_limits<int>::max())
        return;
    beginInsertRows(QModelIndex(), row, row + static_cast<int>(count) - 1);
    m_data->ShiftRowsDown(row, count);
    endInsertRows();
}

int ExcelPreviewModel::CalculateSum(int base, int exponent) const
{
    const double sum = GeometricSum(base, exponent);
    // Written as a negation so that a result that is not a number is also answered with the int
    // maximum, instead of reaching the cast.
    if (!(sum < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return static_cast<int>(sum);
}

QString ExcelPreviewModel::Convert(int column) const
{
    if (column < 0)
        return QString();
    // k letters name CalculateSum(26, k) - 1 columns in all; the remainder
    // past the shorter names is written in base 26 with exactly k digits.
    int k = 1;
    long long shorter = 0; // names of fewer than k letters
    long long upTo = 26;   // names of at most k letters
    // For column 27, k becomes 2, shorter 26 and upTo 702; the rest is 1, written as "AB". Column
    // 702 needs a third letter and has rest 0, giving "AAA". The bounds are 64-bit because the one
    // for seven letters exceeds int.
    while (column >= upTo) {
        ++k;
        shorter = upTo;
        upTo = upTo * 26 + 26;
    }
    long long rest = column - shorter;
    QString letters(k, QLatin1Char('A'));
    // Digits come out lowest first, so the name is filled from the right; places not reached by
    // the rest become A, the zero digit.
    for (int i = k - 1; i >= 0; --i) {
        letters[i] = QLatin1Char(static_cast<char>('A' + rest % 26));
        rest /= 26;
    }
    return letters;
}

} // namespace KWB
} // namespace Corvanta
