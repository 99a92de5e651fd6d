#pragma once
// The modal dialog "Column Types": for each column of each table of the
// page ranges offered, the conversion as default format, as text or not at
// all ("Skip", never offered for a table's first or last column). Edits go
// to the dialog's own copies of the items, handed back by
// GetPageRangeItems; the dialog changes nothing else.

#include "KWB/CustomExcelConversion/CECPageRangeItems.h"
#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class ComboBox;
class FooterButton;
class ListWidget;

class ColumnTypesDialog : public Dialog {
    Q_OBJECT

public:
    explicit ColumnTypesDialog(QWidget* parent = nullptr);
    ~ColumnTypesDialog() override;

    void AddPageRangeItem(CEC::PageRangeDialogItem item);
    void SetCurrentPageRange(const CEC::PageRange& range);
    QVector<CEC::PageRangeDialogItem> GetPageRangeItems() const { return m_items.Items(); }

    ComboBox* GetPageRangeBox() const { return m_pageRangeBox; }
    ListWidget* GetTableList() const { return m_tableList; }
    ListWidget* GetColumnList() const { return m_columnList; }
    ListWidget* GetTypeList() const { return m_typeList; }
    FooterButton* GetOKButton() const { return m_ok; }
    FooterButton* GetCancelButton() const { return m_cancel; }

private slots:
    void PageRangeChanged(int index);
    void TableItemChanged(int row);
    void ColumnItemChanged(int row);
    void ColumnTypeChanged(int row);

private:
    void AddTableItem(const CEC::TableItem& table);
    CEC::TableItem* GetTableItem(unsigned int page, quint64 section);
    QString CreateColumnName(unsigned int index, CEC::ColumnType type) const;

    CECPageRangeItems m_items;
    ComboBox* m_pageRangeBox;
    ListWidget* m_tableList;
    ListWidget* m_columnList;
    ListWidget* m_typeList;
    FooterButton* m_ok;
    FooterButton* m_cancel;
};

} // namespace KWB
} // namespace Corvanta
