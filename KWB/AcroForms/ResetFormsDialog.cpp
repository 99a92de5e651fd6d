#include "KWB/AcroForms/ResetFormsDialog.h"

#include "KWB/Widgets/ListWidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

ResetFormsGroupBox::ResetFormsGroupBox(QWidget* parent) : QGroupBox(parent)
{
    m_list = new ListWidget(this);
    m_list->setFixedSize(200, 300);
    m_deselectAll = new QPushButton(tr("Deselect All"), this);
    m_selectAll = new QPushButton(tr("Select All"), this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_deselectAll);
    buttons->addWidget(m_selectAll);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_selectAll, &QPushButton::clicked, this, &ResetFormsGroupBox::SelectAll);
    connect(m_deselectAll, &QPushButton::clicked, this, &ResetFormsGroupBox::DeselectAll);
}

void ResetFormsGroupBox::SetFormFieldsList(QStringList& names)
{
    m_list->clear();
    for (const QString& name : names) {
        auto* row = new QListWidgetItem(name, m_list);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
    }
}

void ResetFormsGroupBox::FormsForReset(QStringList& names)
{
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* row = m_list->item(i);
        if ((row->flags() & Qt::ItemIsUserCheckable) && row->checkState() != Qt::Unchecked)
            names.append(row->text());
    }
}

void ResetFormsGroupBox::ItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    item->setCheckState(item->checkState() != Qt::Unchecked ? Qt::Unchecked : Qt::Checked);
    UpdateButtons();
}

void ResetFormsGroupBox::SetAllRows(bool checked)
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* row = m_list->item(i);
        if (row->flags() & Qt::ItemIsUserCheckable)
            row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// With no row checked, or fewer than two rows, only "Deselect All" is
// offered; otherwise only "Select All".
void ResetFormsGroupBox::UpdateButtons()
{
    bool anyChecked = false;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() != Qt::Unchecked)
            anyChecked = true;
    const bool first = !anyChecked || m_list->count() < 2;
    m_deselectAll->setEnabled(first);
    m_selectAll->setEnabled(!first);
}

ResetFormsDialog::ResetFormsDialog(QWidget* parent) : QDialog(parent)
{
    m_box = new ResetFormsGroupBox(this);
    m_box->setTitle(QStringLiteral("Select fields to reset"));
    m_ok = new QPushButton(tr("OK"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &ResetFormsDialog::OKClickedSlot);
    connect(m_cancel, &QPushButton::clicked, this, &ResetFormsDialog::CancelClickedSlot);
}

} // namespace KWB
} // namespace Corvanta
