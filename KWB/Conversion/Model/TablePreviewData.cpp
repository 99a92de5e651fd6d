#include "KWB/Conversion/Model/TablePreviewData.h"

namespace Corvanta {
namespace KWB {
namespace CEC {

static_assert(sizeof(wchar_t) == 4, "the engine's wide strings hold UCS-4 code points");

TablePreviewRowData::TablePreviewRowData(const std::vector<std::wstring>& engineCells)
{
    cells.reserve(static_cast<int>(engineCells.size()));
    for (const std::wstring& cell : engineCells)
        cells.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(cell.data()), static_cast<int>(cell.size())));
}

TablePreviewData::TablePreviewData(const VUD::Table& table)
{
    rows.reserve(static_cast<int>(table.size()));
    for (const std::vector<std::wstring>& row : table)
        rows.append(TablePreviewRowData(row));
}

} // namespace CEC
} // namespace KWB
} // namespace Corvanta
