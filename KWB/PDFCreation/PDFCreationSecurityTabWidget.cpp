#include "KWB/PDFCreation/PDFCreationSecurityTabWidget.h"

#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

CreationPasswordsGroupBox::CreationPasswordsGroupBox(const QString& title, PCROptions& options,
                                                     PDFCreationOptions& creationOptions, QWidget* parent)
    : GroupBox(title, parent), m_options(options), m_creationOptions(creationOptions),
      m_userEdit(NamedCreationControl(new LineEdit(), "userPasswordEdit")),
      m_ownerEdit(NamedCreationControl(new LineEdit(), "ownerPasswordEdit"))
{
    m_userEdit->setEchoMode(QLineEdit::Password);
    m_ownerEdit->setEchoMode(QLineEdit::Password);
    QFormLayout* form = CreateCreationFormLayout();
    form->addRow(new Label(tr("User:")), m_userEdit);
    form->addRow(new Label(tr("Owner:")), m_ownerEdit);
    setLayout(form);
    connect(m_ownerEdit, &QLineEdit::textChanged, this, &CreationPasswordsGroupBox::OwnerContentChanged);
}

CreationPasswordsGroupBox::~CreationPasswordsGroupBox() = default;

QString CreationPasswordsGroupBox::GetOwner() const
{
    return m_ownerEdit->text();
}

QString CreationPasswordsGroupBox::GetUser() const
{
    return m_userEdit->text();
}

void CreationPasswordsGroupBox::SetEnable(bool enable)
{
    m_userEdit->setEnabled(enable);
    m_ownerEdit->setEnabled(enable);
}

void CreationPasswordsGroupBox::LoadSettings()
{
    m_userEdit->setText(m_options.GetSecurity().GetPasswordOpen());
    m_ownerEdit->setText(m_options.GetSecurity().GetPasswordChange());
}

void CreationPasswordsGroupBox::SaveSettings()
{
    m_options.GetSecurity().SetPasswordOpen(m_userEdit->text());
    m_options.GetSecurity().SetPasswordChange(m_ownerEdit->text());
}

CreationPermissionsGroupBox::CreationPermissionsGroupBox(const QString& title, PCROptions& options,
                                                         PDFCreationOptions& creationOptions, QWidget* parent)
    : GroupBox(title, parent), m_options(options), m_creationOptions(creationOptions),
      m_printCheckBox(NamedCreationControl(new CheckBox(tr("Allow Printing")), "allowPrintCheckBox")),
      m_lowResPrintCheckBox(
          NamedCreationControl(new CheckBox(tr("Low-resolution Printing Only")), "lowResPrintCheckBox")),
      m_copyCheckBox(NamedCreationControl(new CheckBox(tr("Allow Copying Content")), "allowCopyCheckBox")),
      m_copyAccessibilityCheckBox(NamedCreationControl(new CheckBox(tr("Allow Copying Content for Accessibility")),
                                                       "allowCopyAccessibilityCheckBox")),
      m_modifyCheckBox(NamedCreationControl(new CheckBox(tr("Allow Modyfing Document")), "allowModifyCheckBox")),
      m_fillFormsCheckBox(NamedCreationControl(new CheckBox(tr("Allow Filling in Forms")), "allowFillFormsCheckBox")),
      m_commentsCheckBox(NamedCreationControl(new CheckBox(tr("Allow Adding Comments")), "allowCommentsCheckBox")),
      m_assembleCheckBox(
          NamedCreationControl(new CheckBox(tr("Allow Assemblying Document")), "allowAssembleCheckBox"))
{
    auto* grid = new QGridLayout();
    grid->setSpacing(GetUIScaledSize(10));
    grid->addWidget(m_printCheckBox, 0, 0);
    grid->addWidget(m_lowResPrintCheckBox, 0, 1);
    grid->addWidget(m_copyCheckBox, 1, 0);
    grid->addWidget(m_copyAccessibilityCheckBox, 1, 1);
    grid->addWidget(m_modifyCheckBox, 2, 0);
    grid->addWidget(m_fillFormsCheckBox, 2, 1);
    grid->addWidget(m_commentsCheckBox, 3, 0);
    grid->addWidget(m_assembleCheckBox, 3, 1);
    setLayout(grid);
}

CreationPermissionsGroupBox::~CreationPermissionsGroupBox() = default;

void CreationPermissionsGroupBox::SetEnable(bool enable)
{
    for (CheckBox* box : {m_printCheckBox, m_lowResPrintCheckBox, m_copyCheckBox, m_copyAccessibilityCheckBox,
                          m_modifyCheckBox, m_fillFormsCheckBox, m_commentsCheckBox, m_assembleCheckBox})
        box->setEnabled(enable);
}

void CreationPermissionsGroupBox::LoadSettings()
{
    const PCROptions::Security& security = m_options.GetSecurity();
    m_printCheckBox->setChecked(security.GetAllowPrint());
    m_lowResPrintCheckBox->setChecked(security.GetLowResPrintOnly());
    m_copyCheckBox->setChecked(security.GetAllowCopyContent());
    m_copyAccessibilityCheckBox->setChecked(security.GetAllowCopyContentForAccessibility());
    m_modifyCheckBox->setChecked(security.GetAllowModifyDocument());
    m_fillFormsCheckBox->setChecked(security.GetAllowFillForms());
    m_commentsCheckBox->setChecked(security.GetAllowAddComments());
    m_assembleCheckBox->setChecked(security.GetAllowAssembleDocument());
}

void CreationPermissionsGroupBox::SaveSettings()
{
    PCROptions::Security& security = m_options.GetSecurity();
    security.SetAllowPrint(m_printCheckBox->isChecked());
    security.SetLowResPrintOnly(m_lowResPrintCheckBox->isChecked());
    security.SetAllowCopyContent(m_copyCheckBox->isChecked());
    security.SetAllowCopyContentForAccessibility(m_copyAccessibilityCheckBox->isChecked());
    security.SetAllowModifyDocument(m_modifyCheckBox->isChecked());
    security.SetAllowFillForms(m_fillFormsCheckBox->isChecked());
    security.SetAllowAddComments(m_commentsCheckBox->isChecked());
    security.SetAllowAssembleDocument(m_assembleCheckBox->isChecked());
}

PDFCreationSecurityTabWidget::PDFCreationSecurityTabWidget(PCROptions& options, PDFCreationOptions& creationOptions,
                                                           QWidget* parent)
    : PDFCreationOptionsDialogTabWidget(options, creationOptions, parent),
      m_secureCheckBox(NamedCreationControl(new CheckBox(tr("Secure PDF")), "securePDFCheckBox")),
      m_passwordsGroupBox(new CreationPasswordsGroupBox(tr("Passwords"), options, creationOptions)),
      m_permissionsGroupBox(new CreationPermissionsGroupBox(tr("Permissions"), options, creationOptions))
{
    m_passwordsGroupBox->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_permissionsGroupBox->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    auto* column = new QVBoxLayout();
    column->setSpacing(GetUIScaledSize(10));
    column->addWidget(m_secureCheckBox);
    column->addWidget(m_passwordsGroupBox);
    column->addWidget(m_permissionsGroupBox);
    column->addStretch();
    setLayout(column);
    connect(m_secureCheckBox, &QCheckBox::toggled, this, &PDFCreationSecurityTabWidget::DoEnabling);
    connect(m_passwordsGroupBox, &CreationPasswordsGroupBox::OwnerContentChanged, this,
            &PDFCreationSecurityTabWidget::DoEnabling);
}

PDFCreationSecurityTabWidget::~PDFCreationSecurityTabWidget() = default;

void PDFCreationSecurityTabWidget::DoEnabling()
{
    const bool secure = m_secureCheckBox->isChecked();
    m_passwordsGroupBox->SetEnable(secure);
    m_permissionsGroupBox->SetEnable(secure && !m_passwordsGroupBox->GetOwner().isEmpty());
}

void PDFCreationSecurityTabWidget::LoadSettings()
{
    m_secureCheckBox->setChecked(m_options.GetSecurity().GetSecurePDF());
    m_passwordsGroupBox->LoadSettings();
    m_permissionsGroupBox->LoadSettings();
    DoEnabling();
}

void PDFCreationSecurityTabWidget::SaveSettings()
{
    m_options.GetSecurity().SetSecurePDF(m_secureCheckBox->isChecked());
    m_passwordsGroupBox->SaveSettings();
    m_permissionsGroupBox->SaveSettings();
}

bool PDFCreationSecurityTabWidget::IsValuesValid()
{
    if (!m_secureCheckBox->isChecked())
        return true;
    if (m_passwordsGroupBox->GetOwner().isEmpty()) {
        InfoMessageDialog::ShowInfo(tr("\"Security\": \"Owner\" password must not be empty"), this);
        return false;
    }
    if (m_passwordsGroupBox->GetUser() == m_passwordsGroupBox->GetOwner()) {
        InfoMessageDialog::ShowInfo(tr("\"Security\": \"User\" and \"Owner\" passwords must be different"), this);
        return false;
    }
    return true;
}

} // namespace KWB
} // namespace Corvanta
