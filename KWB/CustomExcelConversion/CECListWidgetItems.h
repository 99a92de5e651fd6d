#pragma once
// The entries of the lists of the column types and row settings dialogs:
// a table of a page range, a column of a table, and a column type. Each is
// created without a list and inserted at the end of its list.

#include "KWB/CustomExcelConversion/Model/CECTypes.h"

#include <QListWidgetItem>

namespace Corvanta {
namespace KWB {

class CECTableListWidgetItem : public QListWidgetItem {
public:
    CECTableListWidgetItem(const QString& text, quint32 pageNumber, quint64 section, QListWidget* list = nullptr,
                           int type = Type);
    ~CECTableListWidgetItem() override;

    quint32 GetPageNumber() const { return m_pageNumber; }
    quint64 GetSection() const { return m_section; }

private:
    quint32 m_pageNumber;
    quint64 m_section;
};

class CECColumnListWidgetItem : public QListWidgetItem {
public:
    CECColumnListWidgetItem(const QString& text, quint32 columnIndex, CEC::ColumnType columnType, bool borderColumn,
                            QListWidget* list = nullptr, int type = Type);
    ~CECColumnListWidgetItem() override;

    quint32 GetColumnIndex() const { return m_columnIndex; }
    CEC::ColumnType GetColumnType() const { return m_columnType; }
    bool IsBorderColumn() const { return m_borderColumn; }
    // The field only; the shown text stays.
    void SetColumnType(CEC::ColumnType type) { m_columnType = type; }

private:
    quint32 m_columnIndex;
    CEC::ColumnType m_columnType;
    bool m_borderColumn;
};

class CECColumnTypeListWidgetItem : public QListWidgetItem {
public:
    CECColumnTypeListWidgetItem(const QString& text, CEC::ColumnType columnType, QListWidget* list = nullptr,
                                int type = Type);
    ~CECColumnTypeListWidgetItem() override;

    CEC::ColumnType GetColumnType() const { return m_columnType; }

private:
    CEC::ColumnType m_columnType;
};

} // namespace KWB
} // namespace Corvanta
