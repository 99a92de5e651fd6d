#pragma once
// What the column types and row settings dialogs share: their own copies of
// the page range items, the page range box's texts and keys ("7" or "3-5"
// shown, "7 7" or "3 5" as the key under Qt::UserRole), the reading of a
// key, and the look-up of the stored tables of a range or of one table.
// Every edit of a dialog goes to these copies only.

#include "KWB/CustomExcelConversion/Model/CECRecords.h"

#include <QVector>

class QComboBox;

namespace Corvanta {
namespace KWB {

class CECPageRangeItems {
public:
    // Stores the copy first, then appends its entry to the box (which, for
    // the first entry, makes it current and runs the box's handler, which
    // then finds the item stored).
    void Add(const CEC::PageRangeDialogItem& item, QComboBox* box);
    QVector<CEC::PageRangeDialogItem> Items() const { return m_items; }

    // A key is two decimal numbers split by one blank, the first not 0 and
    // not above the second.
    static bool ReadKey(const QString& key, unsigned int& first, unsigned int& last);
    // The entry's key read, false for an index out of range or a bad key.
    static bool ReadEntry(const QComboBox* box, int index, unsigned int& first, unsigned int& last);
    // The stored tables of the range of entry `index`; false for a bad entry.
    bool TablesOfEntry(const QComboBox* box, int index, QVector<CEC::TableItem*>& tables);
    // Makes the first entry of `range` current; false (nothing changed) when
    // none matches.
    static bool SelectRange(QComboBox* box, const CEC::PageRange& range);

    // Pointers into the stored copies, valid until the next Add.
    QVector<CEC::TableItem*> GetTablesInRange(unsigned int first, unsigned int last);
    CEC::TableItem* GetTableItem(unsigned int page, quint64 section);

private:
    QVector<CEC::PageRangeDialogItem> m_items;
};

} // namespace KWB
} // namespace Corvanta
