/*
 * Builds the form from its generated Ui object and connects the widgets to the dialog's slots. A
 * user edit, setSave and the folder chooser all change a line edit's text, and its textChanged
 * signal leads to UpdateSaveButton, so the button's state is worked out in one place.
 */
#include "KWB/Dialogs/AppStoreSaveAsDialog.h"

#include "KWB/Dialogs/FileDialog.h"

#include "ui_AppStoreSaveAsDialog.h"

namespace Corvanta {
namespace KWB {

AppStoreSaveAsDialog::AppStoreSaveAsDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_AppStoreSaveAsDialog)
{
    m_ui->setupUi(this);
    // The connections come later, so the starting state is set by hand here.
    m_ui->savePushButton->setEnabled(false);
    connect(m_ui->cancelPushButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_ui->savePushButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_ui->lineEdit, &QLineEdit::textChanged, this, &AppStoreSaveAsDialog::OnSaveChanged);
    connect(m_ui->lineEdit_2, &QLineEdit::textChanged, this, &AppStoreSaveAsDialog::OnWhereChanged);
    connect(m_ui->openFolderToolButton, &QAbstractButton::clicked, this, &AppStoreSaveAsDialog::OnOpenFolder);
}

AppStoreSaveAsDialog::~AppStoreSaveAsDialog()
{
    // The Ui object only holds pointers; the widgets are children of the dialog and are deleted
    // with it.
    delete m_ui;
}

QString AppStoreSaveAsDialog::GetSaveName() const
{
    return m_ui->lineEdit->text();
}

QString AppStoreSaveAsDialog::GetSaveDir() const
{
    return m_ui->lineEdit_2->text();
}

void AppStoreSaveAsDialog::setSave(const QString& name)
{
    m_ui->lineEdit->setText(name);
}

void AppStoreSaveAsDialog::OnSaveChanged(const QString&)
{
    UpdateSaveButton();
}

void AppStoreSaveAsDialog::OnWhereChanged(const QString&)
{
    UpdateSaveButton();
}

void AppStoreSaveAsDialog::OnOpenFolder()
{
    const QString folder = FileDialog::GetDirectoryDialog(this);
    // An empty result leaves the previous folder in place.
    if (!folder.isEmpty())
        m_ui->lineEdit_2->setText(folder);
}

void AppStoreSaveAsDialog::UpdateSaveButton()
{
    m_ui->savePushButton->setEnabled(!m_ui->lineEdit->text().isEmpty() && !m_ui->lineEdit_2->text().isEmpty());
}

} // namespace KWB
} // namespace Corvanta
