#include "converter/VGTable.h"

namespace Corvanta {
namespace VUD {

void VGTable::Init()
{
    Usable = true;
    RowCount = 0;
    ColumnCount = 0;
    LastHorLine = 0;
    LastVertLine = 0;
}

void VGTable::Clean()
{
    Init();
    HorLines.clear();
    VertLines.clear();
    RowBounds.clear();
    ColumnBounds.clear();
    HorLineRow.clear();
    VertLineColumn.clear();
}

} // namespace VUD
} // namespace Corvanta
