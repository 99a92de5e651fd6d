/*
 * Keeps a dialog's copies of the page range items and ties them to the entries of a combo box
 * through a text key stored as each entry's data. An index in the box becomes a page range by
 * reading that key, and the range becomes pointers into the stored copies. The shown text is never
 * parsed.
 */
#include "KWB/CustomExcelConversion/CECPageRangeItems.h"

#include <QComboBox>
#include <QStringList>

namespace Corvanta {
namespace KWB {

void CECPageRangeItems::Add(const CEC::PageRangeDialogItem& item, QComboBox* box)
{
    m_items.append(item);
    const QString text = item.firstPage == item.lastPage
                             ? QString::number(item.firstPage)
                             : QStringLiteral("%1-%2").arg(item.firstPage).arg(item.lastPage);
    box->addItem(text, QStringLiteral("%1 %2").arg(item.firstPage).arg(item.lastPage));
}

bool CECPageRangeItems::ReadKey(const QString& key, unsigned int& first, unsigned int& last)
{
    // Empty parts are kept so that a doubled blank is refused: "3", "" and "5" are three parts,
    // not two.
    const QStringList parts = key.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    bool firstOk = false;
    bool lastOk = false;
    const uint a = parts[0].toUInt(&firstOk, 10);
    const uint b = parts[1].toUInt(&lastOk, 10);
    // The outputs are written only after this test, so a bad key leaves the caller's values alone.
    // "7 7" passes, "0 4" and "5 3" do not.
    if (!firstOk || !lastOk || a == 0 || a > b)
        return false;
    first = a;
    last = b;
    return true;
}

bool CECPageRangeItems::ReadEntry(const QComboBox* box, int index, unsigned int& first, unsigned int& last)
{
    if (index < 0 || index >= box->count())
        return false;
    return ReadKey(box->itemData(index, Qt::UserRole).toString(), first, last);
}

bool CECPageRangeItems::TablesOfEntry(const QComboBox* box, int index, QVector<CEC::TableItem*>& tables)
{
    unsigned int first = 0;
    unsigned int last = 0;
    if (!ReadEntry(box, index, first, last))
        return false;
    tables = GetTablesInRange(first, last);
    return true;
}

bool CECPageRangeItems::SelectRange(QComboBox* box, const CEC::PageRange& range)
{
    for (int i = 0; i < box->count(); ++i) {
        unsigned int first = 0;
        unsigned int last = 0;
        if (ReadEntry(box, i, first, last) && first == range.firstPage && last == range.lastPage) {
            box->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

QVector<CEC::TableItem*> CECPageRangeItems::GetTablesInRange(unsigned int first, unsigned int last)
{
    QVector<CEC::TableItem*> found;
    // Items() hands out copies that share their data with this list. Detaching first makes the
    // pointers lead into this object's own data.
    m_items.detach();
    for (CEC::PageRangeDialogItem& item : m_items)
        found += item.GetTablesInRange(first, last);
    return found;
}

CEC::TableItem* CECPageRangeItems::GetTableItem(unsigned int page, quint64 section)
{
    for (CEC::TableItem* table : GetTablesInRange(page, page))
        if (table->section == section)
            return table;
    return nullptr;
}

} // namespace KWB
} // namespace Corvanta
