/*
 * Builds the three list entry kinds by passing text, list and type to QListWidgetItem and storing
 * the extra values beside them. With a non-null list, the Qt base constructor appends the entry at
 * once and the list then owns it; with null, the creator owns it until it is inserted.
 */
#include "KWB/CustomExcelConversion/CECListWidgetItems.h"

namespace Corvanta {
namespace KWB {

CECTableListWidgetItem::CECTableListWidgetItem(const QString& text, quint32 pageNumber, quint64 section,
                                               QListWidget* list, int type)
    : QListWidgetItem(text, list, type), m_pageNumber(pageNumber), m_section(section)
{
}

// Defined here and not in the header, so the class has an out-of-line virtual member.
CECTableListWidgetItem::~CECTableListWidgetItem() = default;

CECColumnListWidgetItem::CECColumnListWidgetItem(const QString& text, quint32 columnIndex, CEC::ColumnType columnType,
                                                 bool borderColumn, QListWidget* list, int type)
    : QListWidgetItem(text, list, type), m_columnIndex(columnIndex), m_columnType(columnType),
      m_borderColumn(borderColumn)
{
}

CECColumnListWidgetItem::~CECColumnListWidgetItem() = default;

CECColumnTypeListWidgetItem::CECColumnTypeListWidgetItem(const QString& text, CEC::ColumnType columnType,
                                                         QListWidget* list, int type)
    : QListWidgetItem(text, list, type), m_columnType(columnType)
{
}

CECColumnTypeListWidgetItem::~CECColumnTypeListWidgetItem() = default;

} // namespace KWB
} // namespace Corvanta
