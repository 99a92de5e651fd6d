#include "KWB/AcroForms/ChoiceFormFieldOptionTabs.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

// The small widgets.

void AddedLineEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    emit ContentChanged(text());
}

void ExportedLineEdit::focusOutEvent(QFocusEvent* event)
{
    emit ExportedValueEdited(text());
    QLineEdit::focusOutEvent(event);
}

void PropertyListWidget::Select(const QStringList& texts)
{
    for (const QString& text : texts) {
        for (int row = 0; row < count(); ++row) {
            if (item(row)->text() == text) {
                item(row)->setSelected(true);
                break;
            }
        }
    }
}

void PropertyListWidget::mousePressEvent(QMouseEvent* event)
{
    m_moved = false;
    ListWidget::mousePressEvent(event);
}

void PropertyListWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_moved = true;
    ListWidget::mousePressEvent(event);
}

void PropertyListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_itemClicked = false;
    ListWidget::mouseReleaseEvent(event);
    if (!m_itemClicked && !m_moved) {
        clearSelection();
        setCurrentRow(-1);
    }
}

ListGroupBox::ListGroupBox(QWidget* parent) : QGroupBox(parent)
{
    const QString first = tr("Select an item in the list to make it default\n");
    const QString text = tr("Select an item in the list to make it default\nchoice.");
    m_label = new QLabel(text, this);
    const QFontMetrics metrics(font());
    m_label->setMinimumWidth(qMax(metrics.boundingRect(first).width(), metrics.boundingRect(tr("choice.")).width()) +
                             2);
    m_label->setMinimumHeight(2 * metrics.boundingRect(first).height());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
}

// What both pages share.

ChoiceFormFieldOptionTab::ChoiceFormFieldOptionTab(const QString& fourthBox, QWidget* parent) : QWidget(parent)
{
    m_itemEdit = new AddedLineEdit(this);
    m_itemEdit->setFixedWidth(150);
    m_exportEdit = new ExportedLineEdit(this);
    m_exportEdit->setFixedWidth(150);
    m_list = new PropertyListWidget(this);
    m_list->setFixedSize(150, 150);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_add = new QPushButton(tr("Add"), this);
    m_delete = new QPushButton(tr("Delete"), this);
    m_up = new QPushButton(tr("Up"), this);
    m_down = new QPushButton(tr("Down"), this);
    const QFontMetrics metrics(font());
    int buttonWidth = 0;
    for (QPushButton* button : {m_add, m_delete, m_up, m_down})
        buttonWidth = qMax(buttonWidth, metrics.boundingRect(button->text()).width());
    for (QPushButton* button : {m_add, m_delete, m_up, m_down})
        button->setFixedWidth(buttonWidth + 18);
    m_sort = new QCheckBox(tr("Sort items"), this);
    m_fourth = new QCheckBox(fourthBox, this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    auto label = [this](const QString& text, Qt::Alignment alignment) {
        auto* l = new QLabel(text, this);
        l->setAlignment(alignment);
        return l;
    };
    grid->addWidget(label(tr("Item:"), Qt::AlignRight | Qt::AlignVCenter), 0, 0);
    auto* itemRow = new QHBoxLayout;
    itemRow->setSpacing(10);
    itemRow->addWidget(m_itemEdit);
    itemRow->addWidget(m_add);
    itemRow->addStretch();
    grid->addLayout(itemRow, 0, 1);
    grid->addWidget(label(tr("Export Value:"), Qt::AlignRight | Qt::AlignVCenter), 1, 0);
    grid->addWidget(m_exportEdit, 1, 1, Qt::AlignLeft);
    grid->addWidget(label(tr("Item List:"), Qt::AlignRight | Qt::AlignTop), 2, 0);
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(10);
    listRow->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    buttons->addStretch();
    listRow->addLayout(buttons);
    listRow->addStretch();
    grid->addLayout(listRow, 2, 1);
    grid->addWidget(m_sort, 3, 1);
    grid->addWidget(m_fourth, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(10);
    layout->addWidget(new ListGroupBox(this));

    connect(m_add, &QPushButton::clicked, this, &ChoiceFormFieldOptionTab::AddNewItem);
    connect(m_delete, &QPushButton::clicked, this, &ChoiceFormFieldOptionTab::DeleteItem);
    connect(m_up, &QPushButton::clicked, this, &ChoiceFormFieldOptionTab::MoveUpThroughList);
    connect(m_down, &QPushButton::clicked, this, &ChoiceFormFieldOptionTab::MoveDownThroughList);
    connect(m_exportEdit, &ExportedLineEdit::ExportedValueEdited, this,
            &ChoiceFormFieldOptionTab::ExportedValueEditingFinish);
    connect(m_sort, &QCheckBox::stateChanged, this, &ChoiceFormFieldOptionTab::SortItems);
    connect(m_itemEdit, &AddedLineEdit::ContentChanged, this, &ChoiceFormFieldOptionTab::AddLineEditContentChange);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &ChoiceFormFieldOptionTab::SelectionChanged);
    connect(m_list, &QListWidget::itemClicked, this, &ChoiceFormFieldOptionTab::ListWidgetClicked);
    connect(m_list, &QListWidget::currentTextChanged, this, &ChoiceFormFieldOptionTab::CurrentItemChanged);
}

ChoiceFormFieldOptionTab::~ChoiceFormFieldOptionTab() = default;

QStringList ChoiceFormFieldOptionTab::AllItems() const
{
    QStringList items;
    items.reserve(m_list->count());
    for (int row = 0; row < m_list->count(); ++row)
        items.append(m_list->item(row)->text());
    return items;
}

QStringList ChoiceFormFieldOptionTab::ExportedValuesOf(const QStringList& items) const
{
    QStringList values;
    values.reserve(items.size());
    for (const QString& item : items)
        values.append(m_exported.value(item));
    return values;
}

void ChoiceFormFieldOptionTab::EnableAllWidgets(bool enable)
{
    setEnabled(enable);
}

void ChoiceFormFieldOptionTab::EnableEditingButtons(bool enable)
{
    for (QPushButton* button : {m_add, m_delete, m_up, m_down})
        button->setEnabled(enable);
}

void ChoiceFormFieldOptionTab::AddNewItem()
{
    const QString text = m_itemEdit->text();
    const bool sorted = m_sort->isChecked();
    if (sorted)
        m_list->setSortingEnabled(true);
    if (!text.isEmpty()) {
        auto* item = new QListWidgetItem(text);
        m_list->addItem(item); // sorted in while sorting is on
        m_exported.insert(text, m_exportEdit->text());
        m_lastAdded = text;
        m_list->setCurrentItem(item);
    }
    if (sorted)
        m_list->setSortingEnabled(false);
    m_itemEdit->setFocus();
    m_add->setEnabled(false);
}

void ChoiceFormFieldOptionTab::DeleteItem()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    QListWidgetItem* item = m_list->takeItem(row);
    m_exported.remove(item->text());
    delete item;
}

void ChoiceFormFieldOptionTab::SortItems(int state)
{
    if (state == Qt::Checked) {
        m_list->sortItems(Qt::AscendingOrder);
        m_up->setEnabled(false);
        m_down->setEnabled(false);
    } else if (state == Qt::Unchecked) {
        m_up->setEnabled(true);
        m_down->setEnabled(true);
    }
}

void ChoiceFormFieldOptionTab::MoveCurrent(int step)
{
    const int row = m_list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(target, item);
    m_list->setCurrentItem(item);
}

void ChoiceFormFieldOptionTab::MoveUpThroughList()
{
    MoveCurrent(-1);
}

void ChoiceFormFieldOptionTab::MoveDownThroughList()
{
    MoveCurrent(1);
}

void ChoiceFormFieldOptionTab::AddLineEditContentChange(QString text)
{
    bool met = false;
    for (int row = 0; row < m_list->count(); ++row) {
        if (text.isEmpty() || m_list->item(row)->text() == text) {
            met = true;
            break;
        }
    }
    if (met) {
        m_add->setEnabled(false);
        m_delete->setEnabled(true);
        QListWidgetItem* current = m_list->currentItem();
        m_exportEdit->setText(current ? m_exported.value(current->text()) : QString());
    } else {
        m_add->setEnabled(true);
        m_delete->setEnabled(false);
        m_exportEdit->setText(text);
    }
}

void ChoiceFormFieldOptionTab::SelectionChanged()
{
    const bool selected = !m_list->selectedItems().isEmpty();
    m_delete->setEnabled(selected);
    m_up->setEnabled(selected);
    m_down->setEnabled(selected);
    if (!selected) {
        m_itemEdit->clear();
        m_exportEdit->clear();
    }
}

void ChoiceFormFieldOptionTab::CurrentItemChanged(QString text)
{
    const QString value = m_exported.value(text);
    if (value.isEmpty())
        return;
    m_itemEdit->setText(text);
    m_exportEdit->setText(value);
    m_add->setEnabled(false);
}

void ChoiceFormFieldOptionTab::ListWidgetClicked()
{
    m_list->SetItemClicked(true);
}

void ChoiceFormFieldOptionTab::ExportedValueEditingFinish(QString value)
{
    QListWidgetItem* current = m_list->currentItem();
    m_exported.insert(current ? current->text() : m_lastAdded, value);
}

void ChoiceFormFieldOptionTab::Load(bool sorted, bool fourth, const QStringList& exportedValues,
                                    const QStringList& items)
{
    m_list->clear();
    m_list->addItems(items);
    {
        // The field's own order is shown as it is: sorting it here would
        // report an untouched list as changed.
        const QSignalBlocker blocker(m_sort);
        m_sort->setChecked(sorted);
    }
    m_up->setEnabled(!sorted);
    m_down->setEnabled(!sorted);
    m_fourth->setChecked(fourth);
    for (int i = 0; i < items.size(); ++i)
        m_exported.insert(items.at(i), i < exportedValues.size() ? exportedValues.at(i) : items.at(i));
}

// The combo-box page.

DropDownFormFieldOptionTab::DropDownFormFieldOptionTab(QWidget* parent)
    : ChoiceFormFieldOptionTab(tr("Allow user to enter custom text"), parent)
{
    adjustSize();
}

DropDownFormFieldOptionTab::~DropDownFormFieldOptionTab() = default;

void DropDownFormFieldOptionTab::SetInitialValues(bool editable, bool sorted, QString selection,
                                                  QStringList exportedValues, QStringList items)
{
    m_initialEditable = editable;
    m_initialSorted = sorted;
    m_initialItems = items;
    m_initialSelection = selection;
    m_initialExportedValues = exportedValues;
    // The list's exported values as the page reports them: an item past
    // the end of the given values exports its own text.
    for (int i = m_initialExportedValues.size(); i < items.size(); ++i)
        m_initialExportedValues.append(items.at(i));
    Load(sorted, editable, exportedValues, items);
    if (selection.isEmpty()) {
        EnableEditingButtons(false);
        return;
    }
    m_list->Select({selection});
    m_itemEdit->setText(selection);
    m_exportEdit->setText(m_exported.value(selection));
    QListWidgetItem* last = nullptr;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->text() == selection)
            last = m_list->item(row);
    if (last) {
        m_list->setCurrentItem(last); // single selection: the only one selected
    } else {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        m_itemEdit->setText(selection); // a custom text stays shown
    }
}

void DropDownFormFieldOptionTab::CheckForChange(QMap<QString, QVariant>& changes)
{
    if (m_fourth->isChecked() != m_initialEditable)
        changes.insert(QStringLiteral("EditComboBox"), m_fourth->isChecked());
    if (m_sort->isChecked() != m_initialSorted)
        changes.insert(QStringLiteral("SortComboBox"), m_sort->isChecked());
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty() && selected.first()->text() != m_initialSelection)
        changes.insert(QStringLiteral("ComboBoxSelection"), selected.first()->text());
    const QStringList items = AllItems();
    const QStringList exported = ExportedValuesOf(items);
    if (items != m_initialItems || exported != m_initialExportedValues) {
        changes.insert(QStringLiteral("ComboBoxItems"), items);
        changes.insert(QStringLiteral("ComboBoxExportedValues"), exported);
    }
}

// The list-box page.

ListBoxFormFieldOptionTab::ListBoxFormFieldOptionTab(QWidget* parent)
    : ChoiceFormFieldOptionTab(tr("Multiple selection"), parent)
{
    connect(m_fourth, &QCheckBox::stateChanged, this, &ListBoxFormFieldOptionTab::ChangeSelectionModel);
    adjustSize();
}

ListBoxFormFieldOptionTab::~ListBoxFormFieldOptionTab() = default;

void ListBoxFormFieldOptionTab::ChangeSelectionModel(int state)
{
    if (state == Qt::Checked)
        m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (state == Qt::Unchecked)
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
}

void ListBoxFormFieldOptionTab::SetInitialValues(bool multiselection, bool sorted, QStringList selection,
                                                 QStringList exportedValues, QStringList items)
{
    Load(sorted, multiselection, exportedValues, items);
    m_list->setSelectionMode(multiselection ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    if (selection.isEmpty()) {
        EnableEditingButtons(false);
    } else {
        m_exportEdit->setText(selection.first());
        m_list->Select(selection);
    }
    m_initialMultiselection = multiselection;
    m_initialSorted = sorted;
    m_initialItems = items;
    m_initialSelection = selection;
    m_initialExportedValues = exportedValues;
    for (int i = m_initialExportedValues.size(); i < items.size(); ++i)
        m_initialExportedValues.append(items.at(i));
}

void ListBoxFormFieldOptionTab::CheckForChange(QMap<QString, QVariant>& changes)
{
    if (m_fourth->isChecked() != m_initialMultiselection)
        changes.insert(QStringLiteral("Multiselection"), m_fourth->isChecked());
    if (m_sort->isChecked() != m_initialSorted)
        changes.insert(QStringLiteral("SortListBox"), m_sort->isChecked());
    QStringList selection;
    for (QListWidgetItem* item : m_list->selectedItems())
        selection.append(item->text());
    if (selection != m_initialSelection)
        changes.insert(QStringLiteral("ListBoxSelection"), selection);
    const QStringList items = AllItems();
    const QStringList exported = ExportedValuesOf(items);
    if (items != m_initialItems || exported != m_initialExportedValues) {
        changes.insert(QStringLiteral("ListBoxItems"), items);
        changes.insert(QStringLiteral("ListBoxExportedValues"), exported);
    }
}

} // namespace KWB
} // namespace Corvanta
