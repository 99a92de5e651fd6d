/*
 * Checks the typed page number when OK is pressed, and either accepts the dialog or warns. The
 * validator set in the constructor keeps out a leading zero while typing; the upper limit depends
 * on the page item's document, so OkButtonPressed tests it.
 */
#include "KWB/Annotations/Dialogs/LinkAnnotationPageDialog.h"

#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "ui_LinkPageDialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRegExpValidator>

namespace Corvanta {

LinkAnnotationPageDialog::LinkAnnotationPageDialog(KWB::MainDocViewPageItem* pageItem, QWidget* parent)
    : QDialog(parent), m_ui(new Ui_LinkPageDialog), m_pageItem(pageItem)
{
    m_ui->setupUi(this);
    m_ui->m_pageNoLineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[1-9]([0-9]){0,}"), Qt::CaseSensitive, QRegExp::RegExp), this));
    connect(m_ui->m_buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &LinkAnnotationPageDialog::OkButtonPressed);
}

LinkAnnotationPageDialog::~LinkAnnotationPageDialog()
{
    delete m_ui;
}

void LinkAnnotationPageDialog::OkButtonPressed()
{
    bool converted = false;
    // The conversion fails for a number past the int range, such as 99999999999, and m_pageNo is
    // then 0.
    m_pageNo = m_ui->m_pageNoLineEdit->text().toInt(&converted, 10);
    bool valid = converted && m_pageNo >= 0;
    if (valid && m_pageItem) {
        KWB::MainDocView* view = m_pageItem->GetDocView();
        // The number is not negative here, so the unsigned comparison is exact: with 10 pages, 10
        // passes and 11 does not.
        if (view && view->GetDoc() && quint64(m_pageNo) > quint64(view->GetPageCount()))
            valid = false;
    }
    if (valid) {
        accept();
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Error"), QStringLiteral("Invalid page number!"), QMessageBox::Ok,
                         QMessageBox::NoButton);
}

} // namespace Corvanta
