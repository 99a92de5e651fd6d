/*
 * Finds the tables of a page range for editing in place.
 */
#include "KWB/CustomExcelConversion/Model/CECRecords.h"

#include <algorithm>

namespace Corvanta {
namespace KWB {
namespace CEC {

QVector<TableItem*> PageRangeDialogItem::GetTablesInRange(unsigned int from, unsigned int to)
{
    QVector<TableItem*> found;
    // For an item of pages 4 to 9, a request for 1 to 6 becomes 4 to 6; one for 10 to 12 becomes
    // 10 to 9 and finds nothing.
    const unsigned int low = std::max<unsigned int>(from, firstPage);
    const unsigned int high = std::min<unsigned int>(to, lastPage);
    if (low > high || tables.isEmpty())
        return found;
    tables.detach();
    for (TableItem& table : tables)
        if (table.pageNumber >= low && table.pageNumber <= high)
            found.append(&table);
    return found;
}

} // namespace CEC
} // namespace KWB
} // namespace Corvanta
