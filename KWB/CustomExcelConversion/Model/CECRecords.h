#pragma once
// The records that carry page ranges and their tables between the custom
// spreadsheet side panel, its settings dialogs, the controller and the
// worker: plain values over implicitly shared lists, cheap to copy, and a
// copy handed to another thread does not change with the sender's.

#include "KWB/Conversion/Model/PageStructureTypes.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <limits>

namespace Corvanta {
namespace KWB {
namespace CEC {

// One column of a table as the settings dialogs list it.
struct TableColumn {
    quint32 index = 0;
    ColumnType type = GeneralColumn;
    // The first or the last column of the table: never offered as skipped.
    bool borderColumn = false;
};

// One table of a page range.
struct TableItem {
    QString name;
    // The table's section in the structure of `pageNumber`, the first page
    // of its range.
    quint64 section = 0;
    quint32 pageNumber = 0;
    QVector<TableColumn> columns;
    HorizontalLinesCalcMode calcMode = Standard;
    // Points by which the row lines move up; its fraction is dropped where it
    // is applied.
    double shift = 0.0;
    // Meaningful in KeyColumn mode only; all bits set for none.
    quint64 keyColumn = std::numeric_limits<quint64>::max();
};

// One page range with the tables of its structure, in section order.
struct PageRangeDialogItem {
    quint32 firstPage = 0;
    quint32 lastPage = 0;
    QVector<TableItem> tables;

    // The tables whose page lies in [from, to] clipped to the range, as
    // pointers into this item's own (unshared) list, for editing in place.
    // They stay valid while the list is neither resized nor reassigned.
    QVector<TableItem*> GetTablesInRange(unsigned int from, unsigned int to);
};

} // namespace CEC
} // namespace KWB
} // namespace Corvanta
