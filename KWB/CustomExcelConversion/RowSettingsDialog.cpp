/*
 * Loads one table's row settings at a time into the widgets and writes edits straight back to the
 * stored table. Choosing a page range fills the table list, and choosing a table there loads its
 * rule, key columns and shift. The change handlers look up the current entry's table by page
 * number and section and store what was edited. Loading sets the same widgets, so those handlers
 * run during it too, and the order of the loading steps keeps the stored key column from being
 * overwritten.
 */
#include "KWB/CustomExcelConversion/RowSettingsDialog.h"

#include "KWB/CustomExcelConversion/CECListWidgetItems.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/ListWidget.h"
#include "KWB/Widgets/RadioButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

RowSettingsDialog::RowSettingsDialog(QWidget* parent)
    : Dialog(nullptr, parent),
      m_pageRangeBox(new ComboBox(this)),
      m_tableList(new ListWidget(this)),
      m_standardButton(new RadioButton(QStringLiteral("&Standard"), this)),
      m_documentLinesButton(new RadioButton(QStringLiteral("&Use Document Horizontal Lines"), this)),
      m_keyColumnButton(new RadioButton(QStringLiteral("&Key Column:"), this)),
      m_keyColumnList(new ListWidget(this)),
      m_shiftBox(new DoubleSpinBox(this)),
      m_ok(new FooterButton(QStringLiteral("&OK"), this)),
      m_cancel(new FooterButton(QStringLiteral("&Cancel"), this)),
      m_ruleGroup(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Row Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const int gap = GetUIScaledSize(10);

    auto* left = new QVBoxLayout;
    left->setSpacing(gap);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->setSpacing(gap);
    rangeRow->addWidget(new Label(QStringLiteral("Page Range:"), this));
    m_pageRangeBox->setMinimumWidth(GetUIScaledSize(100));
    rangeRow->addWidget(m_pageRangeBox);
    rangeRow->addStretch();
    left->addLayout(rangeRow);
    left->addWidget(new Label(QStringLiteral("Table:"), this));
    left->addWidget(m_tableList);

    auto* right = new QVBoxLayout;
    right->setSpacing(gap);
    m_ruleGroup->setExclusive(true);
    m_ruleGroup->addButton(m_standardButton);
    m_ruleGroup->addButton(m_documentLinesButton);
    m_ruleGroup->addButton(m_keyColumnButton);
    // Checked before any signal is connected, so this starting choice runs no handler and writes
    // to no table.
    m_standardButton->setChecked(true);
    right->addWidget(m_standardButton);
    right->addWidget(m_documentLinesButton);
    right->addWidget(m_keyColumnButton);
    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(gap);
    keyRow->addSpacing(GetUIScaledSize(20));
    keyRow->addWidget(m_keyColumnList);
    m_keyColumnList->setEnabled(false);
    right->addLayout(keyRow);
    auto* shiftRow = new QHBoxLayout;
    shiftRow->setSpacing(gap);
    shiftRow->addWidget(new Label(QStringLiteral("Shift All Horizontal Lines Up by"), this));
    m_shiftBox->setMinimumWidth(GetUIScaledSize(80));
    // QDoubleSpinBox clamps to this range, so a stored shift of 150 would show as 100. The box
    // stays disabled until there is a table to edit.
    m_shiftBox->setRange(-100.0, 100.0);
    m_shiftBox->setEnabled(false);
    shiftRow->addWidget(m_shiftBox);
    shiftRow->addWidget(new Label(QStringLiteral("points"), this));
    right->addLayout(shiftRow);

    auto* body = new QHBoxLayout;
    body->setSpacing(gap);
    body->addLayout(left);
    body->addLayout(right);
    m_mainLayout->addLayout(body);
    m_mainLayout->addStretch();
    FinishLayout(nullptr, m_ok, m_cancel);
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    connect(m_pageRangeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RowSettingsDialog::PageRangeChanged);
    connect(m_tableList, &QListWidget::currentRowChanged, this, &RowSettingsDialog::TableItemChanged);
    // Switching rules toggles two buttons, so RuleButtonChanged runs for the one released as well
    // as for the one checked.
    for (RadioButton* button : {m_standardButton, m_documentLinesButton, m_keyColumnButton})
        connect(button, &QAbstractButton::toggled, this, &RowSettingsDialog::RuleButtonChanged);
    // Qt calls slots in the order of connection, so RuleButtonChanged has enabled the key column
    // list and stored the mode before this slot picks a first row.
    connect(m_keyColumnButton, &QAbstractButton::toggled, this, &RowSettingsDialog::OnKeyColumnRadioButtonToggled);
    connect(m_keyColumnList, &QListWidget::currentRowChanged, this, &RowSettingsDialog::ColumnItemChanged);
    connect(m_shiftBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &RowSettingsDialog::ShiftValueChanged);
    connect(m_ok, &QAbstractButton::clicked, this, &RowSettingsDialog::OKButtonClicked);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

RowSettingsDialog::~RowSettingsDialog() = default;

void RowSettingsDialog::AddPageRangeItem(const CEC::PageRangeDialogItem& item)
{
    // If this changes the box's current index, PageRangeChanged refills the table list at once.
    m_items.Add(item, m_pageRangeBox);
}

void RowSettingsDialog::SetCurrentPageRange(const CEC::PageRange& range)
{
    CECPageRangeItems::SelectRange(m_pageRangeBox, range);
}

CEC::TableItem* RowSettingsDialog::CurrentTable()
{
    // AddTableItem fills the list with CECTableListWidgetItem entries, which the unchecked cast
    // relies on.
    const auto* entry = static_cast<CECTableListWidgetItem*>(m_tableList->currentItem());
    return entry ? GetTableItem(entry->GetPageNumber(), entry->GetSection()) : nullptr;
}

void RowSettingsDialog::ColumnItemChanged(int index)
{
    // A row of -1 means that no column is current, as after clearing the list; the stored key
    // column then stays.
    if (index < 0 || index >= m_keyColumnList->count())
        return;
    CEC::TableItem* table = CurrentTable();
    if (!table)
        return;
    table->keyColumn = static_cast<CECColumnListWidgetItem*>(m_keyColumnList->item(index))->GetColumnIndex();
}

void RowSettingsDialog::OnKeyColumnRadioButtonToggled(bool toggle)
{
    // Gives the key column rule a column when none is selected: picking row 0 runs
    // ColumnItemChanged, which stores that column's index. A row already selected is kept.
    if (toggle && m_keyColumnList->currentRow() < 0 && m_keyColumnList->count() > 0)
        m_keyColumnList->setCurrentRow(0);
}

void RowSettingsDialog::OKButtonClicked()
{
    // The edits are already in m_items, so accepting only closes the dialog with its result.
    // Cancel does not roll them back, so a caller must check that result before using
    // GetPageRangeItems.
    accept();
}

void RowSettingsDialog::PageRangeChanged(int index)
{
    QVector<CEC::TableItem*> tables;
    if (!m_items.TablesOfEntry(m_pageRangeBox, index, tables))
        return;
    // TableItemChanged ignores the row of -1 that stands for an empty list; the first entry added
    // below then becomes current and loads its settings.
    m_tableList->clear();
    for (const CEC::TableItem* table : tables)
        AddTableItem(*table);
}

void RowSettingsDialog::RuleButtonChanged()
{
    CEC::TableItem* table = CurrentTable();
    if (!table)
        return;
    // sender() is set only while a signal is calling this slot, so a direct call would change
    // nothing. The isChecked() tests skip the button being released.
    QObject* button = sender();
    if (button == m_standardButton && m_standardButton->isChecked()) {
        m_keyColumnList->setEnabled(false);
        table->calcMode = CEC::Standard;
    } else if (button == m_documentLinesButton && m_documentLinesButton->isChecked()) {
        m_keyColumnList->setEnabled(false);
        table->calcMode = CEC::DocumentHorizontalLines;
    } else if (button == m_keyColumnButton && m_keyColumnButton->isChecked()) {
        m_keyColumnList->setEnabled(true);
        table->calcMode = CEC::KeyColumn;
    }
}

void RowSettingsDialog::ShiftValueChanged(double)
{
    if (CEC::TableItem* table = CurrentTable())
        table->shift = m_shiftBox->value();
}

void RowSettingsDialog::TableItemChanged(int index)
{
    if (index < 0 || index >= m_tableList->count())
        return;
    // Emptied before a rule button is checked: otherwise OnKeyColumnRadioButtonToggled could
    // select row 0 of the previous table's columns and store it as this table's key column.
    m_keyColumnList->clear();
    const auto* entry = static_cast<CECTableListWidgetItem*>(m_tableList->item(index));
    // This entry is already the list's current one when the signal arrives, so the handlers set
    // off below write to this table and not to the one just left.
    CEC::TableItem* table = GetTableItem(entry->GetPageNumber(), entry->GetSection());
    if (!table)
        return;
    // The rule's button; any other mode checks none, which an exclusive group
    // allows only while it is briefly not exclusive.
    switch (table->calcMode) {
    case CEC::Standard:
        m_standardButton->setChecked(true);
        break;
    case CEC::DocumentHorizontalLines:
        m_documentLinesButton->setChecked(true);
        break;
    case CEC::KeyColumn:
        m_keyColumnButton->setChecked(true);
        break;
    default:
        m_ruleGroup->setExclusive(false);
        // Releasing the button runs RuleButtonChanged, which finds it unchecked and leaves the
        // table's mode as it was.
        if (QAbstractButton* checked = m_ruleGroup->checkedButton())
            checked->setChecked(false);
        m_ruleGroup->setExclusive(true);
        break;
    }
    // Re-read: the buttons' handlers may have written to the table.
    table = GetTableItem(entry->GetPageNumber(), entry->GetSection());
    // Loops over a copy because selecting a row runs ColumnItemChanged, which writes to the stored
    // table in the middle of the loop.
    for (const CEC::TableColumn& column : QVector<CEC::TableColumn>(table->columns)) {
        m_keyColumnList->addItem(new CECColumnListWidgetItem(QStringLiteral("Column %1").arg(column.index),
                                                             column.index, column.type, column.borderColumn));
        // The item just added is the last row: with column indexes 0, 1, 2 and key column 2, the
        // third pass has a count of 3 and selects row 2. Without a match no row is selected.
        if (table->keyColumn == quint64(column.index))
            m_keyColumnList->setCurrentRow(m_keyColumnList->count() - 1);
    }
    m_shiftBox->setEnabled(true);
    // A changed value runs ShiftValueChanged, which stores what the box shows in this same table.
    m_shiftBox->setValue(table->shift);
}

CEC::TableItem* RowSettingsDialog::GetTableItem(unsigned int page, quint64 section)
{
    return m_items.GetTableItem(page, section);
}

void RowSettingsDialog::AddTableItem(const CEC::TableItem& table)
{
    m_tableList->addItem(new CECTableListWidgetItem(table.name, table.pageNumber, table.section));
    // Only the first entry after a clear brings the count to 1, so one table is loaded and later
    // entries leave the selection alone.
    if (m_tableList->count() == 1)
        m_tableList->setCurrentRow(0);
    if (const auto* entry = static_cast<CECTableListWidgetItem*>(m_tableList->currentItem()))
        if (GetTableItem(entry->GetPageNumber(), entry->GetSection()))
            m_shiftBox->setEnabled(true);
}

} // namespace KWB
} // namespace Corvanta
