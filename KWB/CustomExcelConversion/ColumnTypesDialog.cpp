/*
 * Runs a cascade of selections: a page range fills the table list, a table the column list, a
 * column the type list, and in each step selecting an entry triggers the next through its signal.
 * Table entries carry page and section rather than pointers, so the table is looked up again in
 * m_items for each step. Choosing a type writes straight into m_items, and Cancel does not roll
 * that back, so a caller has to go by the dialog's result.
 */
#include "KWB/CustomExcelConversion/ColumnTypesDialog.h"

#include "KWB/CustomExcelConversion/CECListWidgetItems.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/ListWidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

QVBoxLayout* TitledList(const QString& title, QWidget* list, QWidget* owner)
{
    // The layout starts without a parent; addLayout in the constructor hands it over to the row of
    // lists.
    auto* column = new QVBoxLayout;
    column->setSpacing(GetUIScaledSize(10));
    column->addWidget(new Label(title, owner));
    column->addWidget(list);
    return column;
}

} // namespace

ColumnTypesDialog::ColumnTypesDialog(QWidget* parent)
    : Dialog(nullptr, parent),
      m_pageRangeBox(new ComboBox(this)),
      m_tableList(new ListWidget(this)),
      m_columnList(new ListWidget(this)),
      m_typeList(new ListWidget(this)),
      m_ok(new FooterButton(QStringLiteral("&OK"), this)),
      m_cancel(new FooterButton(QStringLiteral("&Cancel"), this))
{
    setWindowTitle(QStringLiteral("Column Types"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* rangeRow = new QHBoxLayout;
    rangeRow->setSpacing(GetUIScaledSize(10));
    rangeRow->addWidget(new Label(QStringLiteral("Page Range:"), this));
    m_pageRangeBox->setMinimumWidth(GetUIScaledSize(100));
    rangeRow->addWidget(m_pageRangeBox);
    rangeRow->addStretch();
    // Qt also emits this when the first entry added to an empty box becomes current, so the
    // connection has to exist before page ranges are added.
    connect(m_pageRangeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ColumnTypesDialog::PageRangeChanged);

    auto* listsRow = new QHBoxLayout;
    listsRow->setSpacing(GetUIScaledSize(10));
    listsRow->addLayout(TitledList(QStringLiteral("Table:"), m_tableList, this));
    listsRow->addLayout(TitledList(QStringLiteral("Column:"), m_columnList, this));
    listsRow->addLayout(TitledList(QStringLiteral("Type:"), m_typeList, this));
    connect(m_tableList, &QListWidget::currentRowChanged, this, &ColumnTypesDialog::TableItemChanged);
    connect(m_columnList, &QListWidget::currentRowChanged, this, &ColumnTypesDialog::ColumnItemChanged);
    connect(m_typeList, &QListWidget::currentRowChanged, this, &ColumnTypesDialog::ColumnTypeChanged);

    m_mainLayout->addLayout(rangeRow);
    m_mainLayout->addLayout(listsRow);
    connect(m_ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_ok->setDefault(true);
    FinishLayout(nullptr, m_ok, m_cancel);
}

ColumnTypesDialog::~ColumnTypesDialog() = default;

void ColumnTypesDialog::AddPageRangeItem(CEC::PageRangeDialogItem item)
{
    m_items.Add(item, m_pageRangeBox);
}

void ColumnTypesDialog::SetCurrentPageRange(const CEC::PageRange& range)
{
    CECPageRangeItems::SelectRange(m_pageRangeBox, range);
}

void ColumnTypesDialog::PageRangeChanged(int index)
{
    QVector<CEC::TableItem*> tables;
    if (!m_items.TablesOfEntry(m_pageRangeBox, index, tables))
        return;
    // Clearing resets the current row to -1, which the row check in TableItemChanged ignores. It
    // also makes setCurrentRow(0) below a real change, without which no signal would fill the
    // columns.
    m_tableList->clear();
    for (const CEC::TableItem* table : tables)
        AddTableItem(*table);
    // Row 0 becoming current lists its columns.
    if (m_tableList->count() > 0)
        m_tableList->setCurrentRow(0);
}

void ColumnTypesDialog::TableItemChanged(int row)
{
    if (row < 0 || row >= m_tableList->count())
        return;
    m_columnList->clear();
    const auto* entry = static_cast<CECTableListWidgetItem*>(m_tableList->item(row));
    const CEC::TableItem* table = GetTableItem(entry->GetPageNumber(), entry->GetSection());
    if (!table)
        return;
    // The list widget owns the entries and deletes them on clear. Each holds its own copy of the
    // column's type, which ColumnItemChanged reads instead of the table's.
    for (const CEC::TableColumn& column : table->columns)
        m_columnList->addItem(new CECColumnListWidgetItem(CreateColumnName(column.index, column.type), column.index,
                                                          column.type, column.borderColumn));
    if (m_columnList->count() > 0)
        m_columnList->setCurrentRow(0);
}

void ColumnTypesDialog::ColumnItemChanged(int row)
{
    if (row < 0 || row >= m_columnList->count())
        return;
    const auto* column = static_cast<CECColumnListWidgetItem*>(m_columnList->item(row));
    // Emptying the list signals row -1 to ColumnTypeChanged, which returns before it can alter the
    // column.
    m_typeList->clear();
    m_typeList->addItem(new CECColumnTypeListWidgetItem(tr("Default"), CEC::GeneralColumn));
    m_typeList->addItem(new CECColumnTypeListWidgetItem(tr("Text"), CEC::TextColumn));
    if (!column->IsBorderColumn())
        m_typeList->addItem(new CECColumnTypeListWidgetItem(tr("Skip"), CEC::SkippedColumn));
    // The type's number serves as the row, so the entries above must stay in enum order:
    // TextColumn is 1 and selects "Text" in row 1. A border column of type 2 has only two rows, so
    // none is selected. Selecting a row runs ColumnTypeChanged, which merely writes the same type
    // back.
    const int type = int(column->GetColumnType());
    if (type >= 0 && type < m_typeList->count())
        m_typeList->setCurrentRow(type);
}

void ColumnTypesDialog::ColumnTypeChanged(int row)
{
    if (row < 0 || row >= m_typeList->count())
        return;
    auto* tableEntry = static_cast<CECTableListWidgetItem*>(m_tableList->currentItem());
    auto* columnEntry = static_cast<CECColumnListWidgetItem*>(m_columnList->currentItem());
    if (!tableEntry || !columnEntry)
        return;
    const CEC::ColumnType type = static_cast<CECColumnTypeListWidgetItem*>(m_typeList->item(row))->GetColumnType();
    // Keeps the entry's copy in step with the table, so that returning to this column selects the
    // new type.
    columnEntry->SetColumnType(type);
    CEC::TableItem* table = GetTableItem(tableEntry->GetPageNumber(), tableEntry->GetSection());
    if (!table)
        return;
    for (CEC::TableColumn& column : table->columns) {
        // Matches by the column's own index, since that need not equal its row in the list.
        if (column.index == columnEntry->GetColumnIndex()) {
            column.type = type;
            columnEntry->setText(CreateColumnName(column.index, type));
            return;
        }
    }
}

void ColumnTypesDialog::AddTableItem(const CEC::TableItem& table)
{
    m_tableList->addItem(new CECTableListWidgetItem(table.name, table.pageNumber, table.section));
}

CEC::TableItem* ColumnTypesDialog::GetTableItem(unsigned int page, quint64 section)
{
    return m_items.GetTableItem(page, section);
}

QString ColumnTypesDialog::CreateColumnName(unsigned int index, CEC::ColumnType type) const
{
    QString typeText;
    switch (type) {
    case CEC::GeneralColumn:
        typeText = tr("Default format");
        break;
    case CEC::TextColumn:
        typeText = tr("Text format");
        break;
    case CEC::SkippedColumn:
        typeText = tr("Skip column");
        break;
    }
    // Index 3 with TextColumn gives "Column 3 - Text format"; a value outside the enum leaves the
    // part after the dash empty.
    return QStringLiteral("Column %1 - %2").arg(index).arg(typeText);
}

} // namespace KWB
} // namespace Corvanta
