#pragma once
// The modal dialog "Row Settings": for each table of the page ranges
// offered, how its row lines are found (standard, the document's own
// horizontal lines, or a key column) and by how many points they all move
// up. Edits go to the dialog's own copies of the items, handed back by
// GetPageRangeItems; the dialog changes nothing else.

#include "KWB/CustomExcelConversion/CECPageRangeItems.h"
#include "KWB/Dialogs/Dialog.h"

class QButtonGroup;

namespace Corvanta {
namespace KWB {

class ComboBox;
class DoubleSpinBox;
class FooterButton;
class ListWidget;
class RadioButton;

class RowSettingsDialog : public Dialog {
    Q_OBJECT

public:
    explicit RowSettingsDialog(QWidget* parent = nullptr);
    ~RowSettingsDialog() override;

    void AddPageRangeItem(const CEC::PageRangeDialogItem& item);
    void SetCurrentPageRange(const CEC::PageRange& range);
    QVector<CEC::PageRangeDialogItem> GetPageRangeItems() const { return m_items.Items(); }

    ComboBox* GetPageRangeBox() const { return m_pageRangeBox; }
    ListWidget* GetTableList() const { return m_tableList; }
    RadioButton* GetStandardButton() const { return m_standardButton; }
    RadioButton* GetDocumentLinesButton() const { return m_documentLinesButton; }
    RadioButton* GetKeyColumnButton() const { return m_keyColumnButton; }
    ListWidget* GetKeyColumnList() const { return m_keyColumnList; }
    DoubleSpinBox* GetShiftBox() const { return m_shiftBox; }
    FooterButton* GetOKButton() const { return m_ok; }
    FooterButton* GetCancelButton() const { return m_cancel; }

private slots:
    void ColumnItemChanged(int index);
    void OnKeyColumnRadioButtonToggled(bool toggle);
    void OKButtonClicked();
    void PageRangeChanged(int index);
    void RuleButtonChanged();
    void ShiftValueChanged(double);
    void TableItemChanged(int index);

private:
    CEC::TableItem* GetTableItem(unsigned int page, quint64 section);
    void AddTableItem(const CEC::TableItem& table);
    // The stored table of the table list's current entry, or null.
    CEC::TableItem* CurrentTable();

    CECPageRangeItems m_items;
    ComboBox* m_pageRangeBox;
    ListWidget* m_tableList;
    RadioButton* m_standardButton;
    RadioButton* m_documentLinesButton;
    RadioButton* m_keyColumnButton;
    ListWidget* m_keyColumnList;
    DoubleSpinBox* m_shiftBox;
    FooterButton* m_ok;
    FooterButton* m_cancel;
    QButtonGroup* m_ruleGroup;
};

} // namespace KWB
} // namespace Corvanta
