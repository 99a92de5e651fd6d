#include "KWB/Annotations/FileAttachment/IconPropertyDialog.h"

#include "ui_AttachedAnnotationsOptionsDialog.h"

namespace Corvanta {

IconPropertyDialog::IconPropertyDialog(QWidget* parent)
    : CommonOptionsDialog(parent), m_ui(new Ui_AttachedAnnotationsOptionsDialog)
{
    m_ui->setupUi(this);
    StartCommonFields(*m_ui);
    connect(m_ui->m_iconListWidget, &QListWidget::itemClicked, this, &IconPropertyDialog::EmitIconChanged);
}

IconPropertyDialog::~IconPropertyDialog()
{
    delete m_ui;
}

QListWidget* IconPropertyDialog::GetIconList() const
{
    return m_ui->m_iconListWidget;
}

void IconPropertyDialog::UpdateIcons()
{
    RebuildIcons();
}

void IconPropertyDialog::EmitIconChanged(QListWidgetItem*)
{
    TakeClickedIcon();
}

} // namespace Corvanta
