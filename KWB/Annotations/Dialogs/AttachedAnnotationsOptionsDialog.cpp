#include "KWB/Annotations/Dialogs/AttachedAnnotationsOptionsDialog.h"

#include "ui_AttachedAnnotationsOptionsDialog.h"

#include <climits>

namespace Corvanta {

AttachedAnnotationsOptionsDialog::AttachedAnnotationsOptionsDialog(QWidget* parent)
    : CommonOptionsDialog(parent), m_ui(new Ui_AttachedAnnotationsOptionsDialog)
{
    m_ui->setupUi(this);
    StartCommonFields(*m_ui);
    connect(m_ui->m_iconListWidget, &QListWidget::currentRowChanged, this,
            &AttachedAnnotationsOptionsDialog::IconChanged);
    connect(m_ui->m_iconListWidget, &QListWidget::currentRowChanged, this,
            [this] { m_iconChanged |= !m_fields->InSetter(); });
    m_fields->Track(this);
}

AttachedAnnotationsOptionsDialog::~AttachedAnnotationsOptionsDialog()
{
    delete m_ui;
}

void AttachedAnnotationsOptionsDialog::AddIconChoice(const QIcon& icon, const QString& text)
{
    m_fields->Setting([&] { m_ui->m_iconListWidget->addItem(new QListWidgetItem(icon, text)); });
}

void AttachedAnnotationsOptionsDialog::SetCurrentIconIndex(unsigned int index)
{
    m_fields->Setting([&] { m_ui->m_iconListWidget->setCurrentRow(index > unsigned(INT_MAX) ? -1 : int(index)); });
}

int AttachedAnnotationsOptionsDialog::GetIconIndex() const
{
    return m_ui->m_iconListWidget->currentRow();
}

AttachedAnnotationsOptionsDialog::Values AttachedAnnotationsOptionsDialog::ChangedValues(const Values& model) const
{
    Values values = ChangedCommonValues(model);
    if (m_iconChanged)
        values.iconIndex = GetIconIndex();
    return values;
}

} // namespace Corvanta
