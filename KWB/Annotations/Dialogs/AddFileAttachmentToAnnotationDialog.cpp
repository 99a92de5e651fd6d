#include "KWB/Annotations/Dialogs/AddFileAttachmentToAnnotationDialog.h"

#include "KWB/Dialogs/FileDialog.h"
#include "ui_FileAttachmentToolDialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace Corvanta {

AddFileAttachmentToAnnotationDialog::AddFileAttachmentToAnnotationDialog(QWidget* parent)
    : QDialog(parent), m_ui(new Ui_FileAttachmentToolDialog)
{
    m_ui->setupUi(this);
    connect(m_ui->m_buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &AddFileAttachmentToAnnotationDialog::OkButtonPressed);
    connect(m_ui->m_browseLocationPushButton, &QPushButton::clicked, this,
            &AddFileAttachmentToAnnotationDialog::OpenFileChooseDialog);
}

AddFileAttachmentToAnnotationDialog::~AddFileAttachmentToAnnotationDialog()
{
    delete m_ui;
}

QString AddFileAttachmentToAnnotationDialog::GetFile() const
{
    return m_ui->m_fileLocationLineEdit->text();
}

void AddFileAttachmentToAnnotationDialog::OpenFileChooseDialog()
{
    const QString path = KWB::FileDialog::GetOpenFileDialog(this, m_filter);
    if (!path.isEmpty())
        m_ui->m_fileLocationLineEdit->setText(path);
}

void AddFileAttachmentToAnnotationDialog::OkButtonPressed()
{
    // Only a file that can be embedded: a folder or an unreadable path would
    // make an annotation whose embedding fails.
    const QFileInfo info(GetFile());
    if (!GetFile().isEmpty() && info.exists() && info.isFile() && info.isReadable()) {
        accept();
        return;
    }
    QMessageBox::warning(this, tr("Error!"), tr("File does not exists"), QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace Corvanta
