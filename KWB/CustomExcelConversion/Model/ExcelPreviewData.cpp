/*
 * Keeps preview cells in nested ordered maps, so the greatest row and column keys are read from
 * the map ends rather than stored. Writes funnel into SetItemAt, which takes ownership of the
 * cell, and value reads go through the private Cell lookup. The column count is cached: additions
 * raise it while it is known, and operations that may lower it mark it unknown, so the next
 * ColumnCount call rescans the rows. Row shifts rekey map nodes instead of copying cells, in an
 * order that keeps each target key free.
 */
#include "KWB/CustomExcelConversion/Model/ExcelPreviewData.h"

#include <algorithm>
#include <limits>

namespace Corvanta {
namespace KWB {

ExcelPreviewItem::ExcelPreviewItem(const QVariant& value, const QList<QFont>& fonts, quint32 designator)
    : m_value(value), m_fonts(fonts.mid(0, std::min(fonts.size(), value.toString().size()))),
      m_tableDesignator(designator)
{
}

QFont ExcelPreviewItem::FontAt(int index) const
{
    if (index < 0 || index >= m_fonts.size())
        return QFont();
    return m_fonts.at(index);
}

// Inserting rather than replacing means repeated calls lengthen the list. With text "abc" and no
// fonts, index 2 first pads entries 0 and 1 with default fonts, then puts the font at 2.
void ExcelPreviewItem::SetFontAt(int index, const QFont& font)
{
    if (index < 0 || index >= m_value.toString().size())
        return;
    while (m_fonts.size() < index)
        m_fonts.append(QFont());
    m_fonts.insert(index, font);
}

ExcelPreviewData::ExcelPreviewData() = default;
ExcelPreviewData::~ExcelPreviewData() = default;

int ExcelPreviewData::RowCount() const
{
    return m_rows.empty() ? 0 : m_rows.rbegin()->first + 1;
}

// Rescans only when the cached count is -1. Columns are ordered within a row, so the last key of
// each non-empty row is enough: rows ending at columns 2 and 4 give 5. Starting from 1 keeps the
// minimum for a store without cells.
int ExcelPreviewData::ColumnCount() const
{
    if (m_columnCount < 0) {
        int count = 1;
        for (const auto& row : m_rows)
            if (!row.second.empty())
                count = std::max(count, row.second.rbegin()->first + 1);
        m_columnCount = count;
    }
    return m_columnCount;
}

// An unknown count stays unknown here. Raising -1 to c + 1 would pass off the new cell's column as
// the widest, although an older row may reach further.
void ExcelPreviewData::CellAdded(int c)
{
    if (m_columnCount >= 0)
        m_columnCount = std::max(m_columnCount, c + 1);
}

bool ExcelPreviewData::ContainsRow(int r) const
{
    return m_rows.count(r) != 0;
}

bool ExcelPreviewData::ContainsData(int r, int c) const
{
    return Cell(r, c) != nullptr;
}

const ExcelPreviewItem* ExcelPreviewData::Cell(int r, int c) const
{
    auto row = m_rows.find(r);
    if (row == m_rows.end())
        return nullptr;
    auto cell = row->second.find(c);
    return cell == row->second.end() ? nullptr : cell->second.get();
}

ExcelPreviewItem* ExcelPreviewData::Cell(int r, int c)
{
    return const_cast<ExcelPreviewItem*>(static_cast<const ExcelPreviewData*>(this)->Cell(r, c));
}

bool ExcelPreviewData::SetData(int r, int c, const QVariant& value, const QList<QFont>& fonts, quint32 designator)
{
    // Checked before the cast, which would turn a negative column into a huge unsigned one.
    if (r < 0 || c < 0)
        return false;
    return SetItemAt(r, static_cast<quint32>(c), new ExcelPreviewItem(value, fonts, designator));
}

void ExcelPreviewData::AddData(int r, int c, const QVariant& value, quint32 designator)
{
    SetData(r, c, value, QList<QFont>(), designator);
}

bool ExcelPreviewData::SetItemAt(int r, quint32 c, ExcelPreviewItem* cell)
{
    // Ownership is taken before the checks, so a refused cell is destroyed on return.
    std::unique_ptr<ExcelPreviewItem> owned(cell);
    if (r < 0 || c > static_cast<quint32>(std::numeric_limits<int>::max()) || !owned)
        return false;
    const int column = static_cast<int>(c);
    // Refills write row after row, cell after cell: append at the ends
    // without a search.
    RowMap& row =
        !m_rows.empty() && m_rows.rbegin()->first == r ? m_rows.rbegin()->second : m_rows.try_emplace(r).first->second;
    if (row.empty() || row.rbegin()->first < column)
        row.emplace_hint(row.end(), column, std::move(owned));
    else
        row[column] = std::move(owned);
    CellAdded(column);
    return true;
}

QVariant ExcelPreviewData::Data(int r, int c) const
{
    const ExcelPreviewItem* cell = Cell(r, c);
    return cell ? cell->Data() : QVariant();
}

QList<QFont> ExcelPreviewData::FontList(int r, int c) const
{
    const ExcelPreviewItem* cell = Cell(r, c);
    return cell ? cell->FontList() : QList<QFont>();
}

quint32 ExcelPreviewData::Designator(int r, int c) const
{
    const ExcelPreviewItem* cell = Cell(r, c);
    return cell ? cell->TableDesignator() : 0;
}

QList<int> ExcelPreviewData::RowKeys() const
{
    QList<int> keys;
    keys.reserve(static_cast<int>(m_rows.size()));
    for (const auto& row : m_rows)
        keys.append(row.first);
    return keys;
}

// The cached column count is dropped when the pointer is handed out, not when the row is edited.
// Edits must therefore be done before the next ColumnCount call, which would cache the width
// again. The const overload leaves the cache alone.
ExcelPreviewData::RowMap* ExcelPreviewData::GetRow(int r)
{
    auto row = m_rows.find(r);
    if (row == m_rows.end())
        return nullptr;
    CellsDropped(); // the caller may edit the row
    return &row->second;
}

const ExcelPreviewData::RowMap* ExcelPreviewData::GetRow(int r) const
{
    auto row = m_rows.find(r);
    return row == m_rows.end() ? nullptr : &row->second;
}

// Compares addresses, not contents, so an equal copy of a row is not found. The search is linear
// in the number of rows.
int ExcelPreviewData::Row(const RowMap* row) const
{
    for (const auto& entry : m_rows)
        if (&entry.second == row)
            return entry.first;
    return -1;
}

void ExcelPreviewData::SetItemFontList(int r, int c, const QList<QFont>& fonts)
{
    if (ExcelPreviewItem* cell = Cell(r, c))
        cell->SetFonts(fonts);
}

void ExcelPreviewData::SetItemFontAt(int r, int c, int index, const QFont& font)
{
    if (ExcelPreviewItem* cell = Cell(r, c))
        cell->SetFontAt(index, font);
}

bool ExcelPreviewData::MoveDataItem(int sr, int sc, int dr, int dc)
{
    auto source = m_rows.find(sr);
    if (source == m_rows.end())
        return false;
    auto cell = source->second.find(sc);
    if (cell == source->second.end())
        return false;
    if (sr == dr && sc == dc)
        return true;
    if (dr < 0 || dc < 0)
        return false;
    // The emptied map entry is erased before the target is written, because an entry holding a
    // null pointer would break loops that dereference each cell, such as RemoveDataWithDesignator.
    std::unique_ptr<ExcelPreviewItem> moved = std::move(cell->second);
    source->second.erase(cell);
    m_rows[dr][dc] = std::move(moved);
    CellsDropped();
    return true;
}

void ExcelPreviewData::RemoveDataWithDesignator(quint32 designator)
{
    const int rc = RowCount();
    const int cc = ColumnCount();
    for (auto row = m_rows.begin(); row != m_rows.end() && row->first < rc;) {
        for (auto cell = row->second.begin(); cell != row->second.end() && cell->first < cc;) {
            if (cell->second->TableDesignator() == designator)
                cell = row->second.erase(cell);
            else
                ++cell;
        }
        // Rows that were already empty before the call go as well, whatever table is being
        // removed.
        if (row->second.empty())
            row = m_rows.erase(row);
        else
            ++row;
    }
    CellsDropped();
}

void ExcelPreviewData::RemoveRow(int r)
{
    if (m_rows.erase(r))
        CellsDropped();
}

void ExcelPreviewData::RemoveRows(int first, int count)
{
    if (count <= 0)
        return;
    // Computed in 64 bits, since first + count may exceed int. With rows 0, 2, 5 and 6, removing 2
    // rows from row 2 gives end 4: row 2 is destroyed, then 5 becomes 3 and 6 becomes 4.
    const long long end = static_cast<long long>(first) + count;
    auto row = m_rows.lower_bound(first);
    bool dropped = false;
    while (row != m_rows.end() && row->first < end) {
        row = m_rows.erase(row);
        dropped = true;
    }
    if (dropped)
        CellsDropped();
    // In rising order, each row lands below every row still to move.
    while (row != m_rows.end()) {
        // The iterator steps on before its node is detached, so it stays valid for the next round.
        auto node = m_rows.extract(row++);
        node.key() -= count;
        m_rows.insert(std::move(node));
    }
}

void ExcelPreviewData::CleanRow(int r)
{
    auto row = m_rows.find(r);
    if (row == m_rows.end())
        return;
    row->second.clear();
    CellsDropped();
}

void ExcelPreviewData::Clear()
{
    m_rows.clear();
    // The count without cells is known to be 1, so no rescan is requested.
    m_columnCount = 1;
}

void ExcelPreviewData::CreateRow(int r)
{
    if (r >= 0)
        m_rows[r];
}

// The gap is as high as the other store's row count, holes included. Only cells are copied, so a
// row without cells in the other store becomes a hole here.
bool ExcelPreviewData::Insert(int r, const ExcelPreviewData& other)
{
    const int cols = other.ColumnCount();
    const int n = other.RowCount();
    ShiftRowsDown(r, static_cast<quint32>(n));
    for (const auto& row : other.m_rows)
        for (const auto& cell : row.second)
            if (cell.first < cols)
                SetData(r + row.first, cell.first, cell.second->Data(), cell.second->FontList(),
                        cell.second->TableDesignator());
    return true;
}

void ExcelPreviewData::ShiftRowsDown(int r, quint32 count)
{
    if (count == 0 || m_rows.empty())
        return;
    // Keys stay within int; a shift that would leave it changes nothing.
    if (static_cast<long long>(m_rows.rbegin()->first) + count > std::numeric_limits<int>::max())
        return;
    auto first = m_rows.lower_bound(std::max(r, 0));
    std::vector<int> keys;
    for (auto row = first; row != m_rows.end(); ++row)
        keys.push_back(row->first);
    // Works from the greatest key down, so the target key is already free. Moving rows 1 and 2
    // down by one takes 2 to 3, then 1 to 2; in rising order row 1 would meet the occupied key 2
    // and its node would not be inserted.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        auto node = m_rows.extract(*key);
        node.key() = *key + static_cast<int>(count);
        m_rows.insert(std::move(node));
    }
}

// Each pass starts one row higher because the block has just moved up. ShiftRowsUp(5, 2) on rows 0
// to 6 first puts 5 on 4 and 6 on 5, then 4 on 3 and 5 on 4: old rows 3 and 4 are gone and old row
// 5 is now row 3.
void ExcelPreviewData::ShiftRowsUp(int r, quint32 count)
{
    for (quint32 i = 0; i < count; ++i)
        ShiftRowsUpByOne(r - static_cast<int>(i));
}

void ExcelPreviewData::ShiftRowsUpByOne(int r)
{
    if (r >= RowCount())
        return;
    std::vector<int> keys;
    // Starting at 1 at the earliest keeps row 0 from getting key -1. Keys are collected first
    // because the loop below rekeys the map.
    for (auto row = m_rows.lower_bound(std::max(r, 1)); row != m_rows.end(); ++row)
        keys.push_back(row->first);
    if (keys.empty())
        return;
    for (int key : keys) {
        // The row above is destroyed to free its key. In a run of adjacent rows this hits only the
        // first one: for keys 4 and 5, row 3 is replaced by 4, and by then key 4 is already free
        // for 5.
        if (m_rows.erase(key - 1))
            CellsDropped();
        auto node = m_rows.extract(key);
        node.key() = key - 1;
        m_rows.insert(std::move(node));
    }
}

// Only column 0 is examined, so a table whose cells start further right is not found. Together
// with GetEndRow this gives a table's span, which may also include rows that belong to other
// tables.
int ExcelPreviewData::GetStartingRow(quint32 designator) const
{
    for (const auto& row : m_rows) {
        auto cell = row.second.find(0);
        if (cell != row.second.end() && cell->second->TableDesignator() == designator)
            return row.first;
    }
    return -1;
}

int ExcelPreviewData::GetEndRow(quint32 designator) const
{
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row) {
        auto cell = row->second.find(0);
        if (cell != row->second.end() && cell->second->TableDesignator() == designator)
            return row->first;
    }
    return -1;
}

} // namespace KWB
} // namespace Corvanta
