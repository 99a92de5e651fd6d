#include "KWB/AcroForms/ButtonFormFieldTabs.h"

#include "KWB/AcroForms/ResetFormsDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Widgets/TreeWidget.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// The row of two push buttons under a parameter dialog's content:
// "OK" accepts, "Cancel" rejects.
void AddDialogButtons(QDialog* dialog, QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QDialog::tr("OK"), dialog);
    auto* cancel = new QPushButton(QDialog::tr("Cancel"), dialog);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace

// Captions.

CaptionBox::CaptionBox(QWidget* parent) : QGroupBox(parent)
{
    m_down = new QLineEdit(this);
    m_down->setFixedWidth(100);
    m_normal = new QLineEdit(this);
    m_normal->setFixedWidth(100);
    auto* form = new QFormLayout(this);
    form->setVerticalSpacing(20);
    form->addRow(tr("Noraml Caption"), m_normal);
    form->addRow(tr("Down caption"), m_down);
}

ButtonFormFieldOptionTab::ButtonFormFieldOptionTab(QWidget* parent) : QWidget(parent)
{
    m_captions = new CaptionBox(this);
    m_captions->setTitle(tr("Labels"));
    m_captions->setFixedWidth(250);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_captions);
    adjustSize();
}

ButtonFormFieldOptionTab::~ButtonFormFieldOptionTab() = default;

void ButtonFormFieldOptionTab::SetInitialValues(QString downCaption, QString normalCaption)
{
    m_initialDown = downCaption;
    m_initialNormal = normalCaption;
    m_captions->GetDownCaptionEdit()->setText(downCaption);
    m_captions->GetNormalCaptionEdit()->setText(normalCaption);
}

void ButtonFormFieldOptionTab::CheckForChange(QMap<QString, QVariant>& changes)
{
    const QString down = m_captions->GetDownCaptionEdit()->text();
    if (down != m_initialDown)
        changes.insert(QStringLiteral("ButtonDownCaption"), down);
    const QString normal = m_captions->GetNormalCaptionEdit()->text();
    if (normal != m_initialNormal)
        changes.insert(QStringLiteral("ButtonNormalCaption"), normal);
}

// Actions.

TreeWidgetItem::~TreeWidgetItem() = default;

void TreeWidgetItem::AddChild(QTreeWidgetItem* child)
{
    addChild(child);
    m_hasChildren = true;
}

AddActionsGroupBox::AddActionsGroupBox(QWidget*) : QGroupBox(nullptr)
{
    m_trigger = new QComboBox(this);
    m_trigger->setFixedWidth(150);
    for (const QString& text : {tr("Mouse Up"), tr("Mouse Down"), tr("Mouse Enter"), tr("Mouse Exit"), tr("On Focus")})
        m_trigger->addItem(text);
    m_action = new QComboBox(this);
    m_action->setFixedWidth(250);
    for (const QString& text : {tr("Reset Form Fields"), tr("Go to page"), tr("Open a file"), tr("Open a web link")})
        m_action->addItem(text);
    m_add = new QPushButton(tr("Add..."), this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Select Triger:"), this), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_trigger, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QLabel(tr("Select Action:"), this), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_action, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_add, 0, Qt::AlignRight);
    connect(m_add, &QPushButton::clicked, this, &AddActionsGroupBox::PrepareActionsForAdding);
}

void AddActionsGroupBox::PrepareActionsForAdding()
{
    emit NewActionHasToBeAdded(m_trigger->currentText(), m_action->currentText(),
                               static_cast<quint32>(m_action->currentIndex()));
}

ActionsGroupBox::ActionsGroupBox(QWidget*) : QGroupBox(nullptr)
{
    m_tree = new TreeWidget(this);
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({tr("Actions")});
    m_up = new QPushButton(tr("Up"), this);
    m_down = new QPushButton(tr("Down"), this);
    m_edit = new QPushButton(tr("Edit"), this);
    m_delete = new QPushButton(tr("Delete"), this);
    m_resetDialog = new ResetFormsDialog(this);
    auto* layout = new QVBoxLayout(this);
    auto* treeRow = new QHBoxLayout;
    treeRow->addWidget(m_tree);
    layout->addLayout(treeRow);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_up, m_down, m_edit, m_delete})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(m_up, &QPushButton::clicked, this, &ActionsGroupBox::MoveUpThroughThree);
    connect(m_down, &QPushButton::clicked, this, &ActionsGroupBox::MoveDownThroughThree);
    connect(m_tree, &QTreeWidget::itemClicked, this, &ActionsGroupBox::ItemClicked);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &ActionsGroupBox::UpdateButtonStates);
}

int ActionsGroupBox::GetWidth() const
{
    return m_tree->width();
}

void ActionsGroupBox::AddNewActionToTree(QString trigger, QString action, quint32 type)
{
    TreeWidgetItem* triggerItem = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount() && !triggerItem; ++i)
        if (m_tree->topLevelItem(i)->text(0) == trigger)
            triggerItem = static_cast<TreeWidgetItem*>(m_tree->topLevelItem(i));
    if (!triggerItem) {
        triggerItem = new TreeWidgetItem(m_tree, QTreeWidgetItem::Type);
        triggerItem->setText(0, trigger);
    }
    auto* actionItem = new TreeWidgetItem(static_cast<QTreeWidgetItem*>(nullptr), QTreeWidgetItem::Type);
    actionItem->setText(0, action);
    triggerItem->AddChild(actionItem);
    triggerItem->setExpanded(true);
    if (m_current)
        m_current->setSelected(false);
    m_current = actionItem;
    actionItem->setSelected(true);

    if (type != 2)
        return;
    const QString path = FileDialog::GetOpenFileDialog(parentWidget(), tr("PDF Files (*.pdf);;Text Files (*.txt)"));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    auto* fileItem = new TreeWidgetItem(static_cast<QTreeWidgetItem*>(nullptr), QTreeWidgetItem::Type);
    fileItem->setText(0, QDir::toNativeSeparators(path));
    actionItem->AddChild(fileItem);
}

void ActionsGroupBox::MoveCurrent(int step)
{
    QTreeWidgetItem* parent = m_current ? m_current->parent() : nullptr;
    if (!parent)
        return;
    const int index = parent->indexOfChild(m_current);
    const int target = index + step;
    if (target < 0 || target >= parent->childCount()) {
        m_current->setSelected(true);
        return;
    }
    const bool expanded = m_current->isExpanded();
    QTreeWidgetItem* passed = parent->child(target);
    parent->takeChild(index);
    parent->insertChild(target, m_current);
    m_current->setExpanded(expanded);
    passed->setSelected(false);
    m_current->setSelected(true);
}

void ActionsGroupBox::MoveUpThroughThree()
{
    MoveCurrent(-1);
}

void ActionsGroupBox::MoveDownThroughThree()
{
    MoveCurrent(1);
}

void ActionsGroupBox::ItemClicked(QTreeWidgetItem* item, int column)
{
    if (!item)
        return;
    m_current = item;
    if (item->text(column) == AddActionsGroupBox::tr("Reset Form Fields"))
        m_resetDialog->exec();
}

ButtonFormFieldActionsTab::ButtonFormFieldActionsTab(QWidget* parent) : QWidget(parent)
{
    m_addBox = new AddActionsGroupBox(this);
    m_actionsBox = new ActionsGroupBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_addBox);
    layout->addWidget(m_actionsBox);
    connect(m_addBox, &AddActionsGroupBox::NewActionHasToBeAdded, m_actionsBox, &ActionsGroupBox::AddNewActionToTree);
    adjustSize();
}

// Parameter dialogs.

GoToPageButtonActionDialog::GoToPageGroupBox::GoToPageGroupBox(QWidget* parent)
    : QGroupBox(GoToPageButtonActionDialog::tr("Go to a page in this document"), parent)
{
    m_countLabel = new QLabel(this);
    m_page = new QLineEdit(this);
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(GoToPageButtonActionDialog::tr("Page:"), this));
    row->addWidget(m_page);
    row->addWidget(m_countLabel);
}

void GoToPageButtonActionDialog::GoToPageGroupBox::SetPageNumber(unsigned int count)
{
    m_count = count;
    m_countLabel->setText(GoToPageButtonActionDialog::tr("of %1").arg(count));
}

GoToPageButtonActionDialog::GoToPageButtonActionDialog(QWidget*) : QDialog(nullptr)
{
    m_box = new GoToPageGroupBox(this);
    m_box->setFixedSize(120, 80);
    m_box->setTitle(tr("Options"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_box);
    AddDialogButtons(this, layout);
}

EditUrlButtonActionDialog::EditUrlButtonActionDialog(QWidget*) : QDialog(nullptr)
{
    m_urls = new QComboBox(this);
    m_urls->setEditable(true);
    m_urls->addItem(QStringLiteral("https://www.example.com/"));
    m_urls->addItem(QStringLiteral("https://www.example.org/"));
    m_urls->setCurrentIndex(-1);
    m_urls->setEditText(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Enter a URL for this link"), this));
    layout->addWidget(m_urls);
    AddDialogButtons(this, layout);
}

QString EditUrlButtonActionDialog::GetUrl() const
{
    return m_urls->currentText();
}

} // namespace KWB
} // namespace Corvanta
