/*
 * Reads one page number from a digits-only field and checks it when OK is pressed, not while
 * typing. OK runs OnAccepted, which closes the dialog through accept() just for a number within
 * the count; otherwise it shows a message and returns the user to the field. GetPageNo parses the
 * text again, so no page is stored.
 */
#include "KWB/Dialogs/GoToPageDialog.h"

#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"

#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

GoToPageDialog::GoToPageDialog(unsigned pageCount, unsigned currentPage, QWidget* parent)
    : Dialog("Document-GoToPage.htm", parent), m_pageCount(pageCount), m_pageNumber(new LineEdit(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Go to Page"));
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(new Label(tr("Page:"), this));
    m_pageNumber->setMinimumWidth(GetUIScaledSize(50));
    // The pattern also matches an empty field and numbers of any length, so OnAccepted still has
    // to check both.
    m_pageNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pageNumber));
    m_pageNumber->setText(QString::number(currentPage));
    m_pageNumber->selectAll();
    row->addWidget(m_pageNumber);
    row->addWidget(new Label(tr("of ") + QString::number(pageCount), this));
    m_mainLayout->addLayout(row);
    m_mainLayout->addStretch();

    auto* ok = new FooterButton(tr("&OK"), this);
    auto* cancel = new FooterButton(tr("&Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QAbstractButton::clicked, this, &GoToPageDialog::OnAccepted);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, ok, cancel);
    m_pageNumber->setFocus(Qt::OtherFocusReason);
}

GoToPageDialog::~GoToPageDialog() = default;

unsigned GoToPageDialog::GetPageNo() const
{
    bool ok = false;
    // 4294967295 still parses; 4294967296 overflows 32 bits and gives 0.
    const unsigned page = m_pageNumber->text().toUInt(&ok, 10);
    return ok ? page : 0;
}

void GoToPageDialog::OnAccepted()
{
    bool ok = false;
    const unsigned page = m_pageNumber->text().toUInt(&ok, 10);
    // With 12 pages, 0 and 12 pass and 13 is refused; an empty field fails through ok.
    if (ok && page <= m_pageCount) {
        accept();
        return;
    }
    InfoMessageDialog::ShowInfo(tr("Invalid Page Number!\n\nPlease enter a page number in valid page range"), this);
    m_pageNumber->setFocus(Qt::OtherFocusReason);
    m_pageNumber->selectAll();
}

} // namespace KWB
} // namespace Corvanta
