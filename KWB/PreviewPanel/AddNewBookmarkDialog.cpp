/*
 * Builds a small form of two labelled fields and an OK/Cancel box, and reads the answers straight
 * from the fields when asked. The constructor must run setupUi first, because the validator and
 * the button connections need the widgets it creates. Nothing is copied out on OK, so a caller
 * reads the name and page while the dialog object still exists.
 */
#include "KWB/PreviewPanel/AddNewBookmarkDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Corvanta {

void Ui_AddNewBookmarkDialog::setupUi(QDialog* dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("AddNewBookmarkDialog"));
    dialog->resize(234, 99);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Made without a parent; addLayout below hands the row to verticalLayout, which then owns it.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    horizontalLayout->addWidget(label);
    lineEdit = new QLineEdit(dialog);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    horizontalLayout->addWidget(lineEdit);
    verticalLayout->addLayout(horizontalLayout);
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    label_2 = new QLabel(dialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    horizontalLayout_2->addWidget(label_2);
    lineEdit_2 = new QLineEdit(dialog);
    lineEdit_2->setObjectName(QStringLiteral("lineEdit_2"));
    horizontalLayout_2->addWidget(lineEdit_2);
    verticalLayout->addLayout(horizontalLayout_2);
    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    horizontalLayout_3->addWidget(buttonBox);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_3);
    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Matches slots to child widgets by object name, so it has to come after the names are set.
    QMetaObject::connectSlotsByName(dialog);
}

// Sets texts only and creates nothing, so it can run again after a language change.
void Ui_AddNewBookmarkDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("AddNewBookmarkDialog", "Dialog"));
    label->setText(QCoreApplication::translate("AddNewBookmarkDialog", "Bookmark name"));
    label_2->setText(QCoreApplication::translate("AddNewBookmarkDialog", "Page Number"));
}

AddNewBookmarkDialog::AddNewBookmarkDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_AddNewBookmarkDialog)
{
    m_ui->setupUi(this);
    // Typing 12 is accepted, while 0 or 012 is stopped at the first key. The dialog is the
    // validator's parent and deletes it.
    m_ui->lineEdit_2->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[1-9][0-9]*"), Qt::CaseSensitive, QRegExp::RegExp), this));
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QAbstractButton::clicked, this,
            &AddNewBookmarkDialog::Accept);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QAbstractButton::clicked, this, &QDialog::reject);
}

AddNewBookmarkDialog::~AddNewBookmarkDialog()
{
    // Frees only the struct of pointers. The widgets are children of the dialog and are deleted by
    // its base class.
    delete m_ui;
}

QString AddNewBookmarkDialog::BookmarkName() const
{
    return m_ui->lineEdit->text();
}

unsigned int AddNewBookmarkDialog::PageNumber() const
{
    bool ok = false;
    // 4294967295 is the largest page that converts; 4294967296 fails and gives 0. Since the
    // validator keeps a typed number from starting with 0, a result of 0 means that no usable
    // number was entered.
    const unsigned int page = m_ui->lineEdit_2->text().toUInt(&ok, 10);
    return ok ? page : 0;
}

void AddNewBookmarkDialog::Accept()
{
    accept();
}

} // namespace Corvanta
