#include "KWB/Dialogs/PasswordDialog.h"

#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

PasswordDialog::PasswordDialog(const QString& documentPath, QWidget* parent)
    : PasswordDialog(documentPath, false, parent)
{
}

PasswordDialog::PasswordDialog(const QString& documentPath, bool previousWrong, QWidget* parent)
    : Dialog(nullptr, parent), m_documentPath(documentPath), m_password(new LineEdit(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Password"));
    if (previousWrong) {
        m_wrongPassword = new Label(tr("The password given was wrong. Try again."), this);
        m_wrongPassword->setStyleSheet(QStringLiteral("color: #c00000;"));
        m_mainLayout->addWidget(m_wrongPassword);
    }
    m_mainLayout->addWidget(new Label(tr("The document is password protected. Enter the password below:"), this));
    auto* documentRow = new QHBoxLayout;
    documentRow->addWidget(new Label(tr("Document:"), this));
    // The file name is outside text: shown character for character.
    auto* fileName = new Label(QFileInfo(documentPath).fileName(), this);
    fileName->setTextFormat(Qt::PlainText);
    documentRow->addWidget(fileName);
    documentRow->addStretch();
    m_mainLayout->addLayout(documentRow);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(new Label(tr("Password:"), this));
    m_password->setEchoMode(QLineEdit::Password);
    passwordRow->addWidget(m_password);
    m_mainLayout->addLayout(passwordRow);
    m_mainLayout->addStretch();

    auto* ok = new FooterButton(tr("&OK"), this);
    auto* cancel = new FooterButton(tr("&Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, ok, cancel);
    m_password->setFocus();
}

PasswordDialog::~PasswordDialog() = default;

QString PasswordDialog::GetPassword() const
{
    return m_password->text();
}

} // namespace KWB
} // namespace Corvanta
