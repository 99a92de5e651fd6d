#pragma once
// The spreadsheet preview of one page as the conversion engine computes it:
// rows from top to bottom, each the texts of its cells in column order.
// Plain values over implicitly shared containers, copied freely; a preview
// without rows is empty.

#include "converter/Types.h"

#include <QString>
#include <QVector>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWB {
namespace CEC {

struct TablePreviewRowData {
    TablePreviewRowData() = default;
    explicit TablePreviewRowData(const QVector<QString>& texts) : cells(texts) {}
    // One text per engine cell, decoded from UCS-4 with the cell's own
    // length, so an empty cell keeps its column.
    explicit TablePreviewRowData(const std::vector<std::wstring>& engineCells);

    QVector<QString> cells;
};

struct TablePreviewData {
    TablePreviewData() = default;
    explicit TablePreviewData(const QVector<TablePreviewRowData>& previewRows) : rows(previewRows) {}
    // One row record per engine row, empty rows included.
    explicit TablePreviewData(const VUD::Table& table);

    bool IsEmpty() const { return rows.isEmpty(); }

    QVector<TablePreviewRowData> rows;
};

} // namespace CEC
} // namespace KWB
} // namespace Corvanta
