/*
 * Lets the user type a page range and checks it only when OK is clicked. OkButtonClicked runs the
 * validation methods one after another, shows a message for the first that fails and leaves the
 * dialog open; when all pass it clears m_showing and closes. RaiseDialog reads that flag after the
 * modal loop to tell OK from any other way of closing. SetPageNumber has to come first, since the
 * page count starts at 0 and no page is in range then.
 */
#include "KWB/OnWholePageEditing/ExtractDialog.h"

#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/OnWholePageEditing/PlainPageDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

ExtractDialog::ExtractDialog(QWidget* parent)
    : QDialog(parent), m_fromLabel(LaidOutByRect(new QLabel(tr("From:"), this))),
      m_toLabel(LaidOutByRect(new QLabel(tr("To:"), this))), m_pageCountLabel(LaidOutByRect(new QLabel(this))),
      m_fromEdit(LaidOutByRect(new QLineEdit(QStringLiteral("1"), this))),
      m_toEdit(LaidOutByRect(new QLineEdit(QStringLiteral("1"), this))),
      m_deleteCheck(LaidOutByRect(new QCheckBox(tr("Delete Pages After Extracting"), this))),
      m_separateCheck(LaidOutByRect(new QCheckBox(tr("Extract Pages As Separate Files"), this)))
{
    const PlainButtons buttons = MakePlainButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_buttonBox = buttons.box;
    m_deleteCheck->setEnabled(false);
    m_separateCheck->setEnabled(false);

    QVBoxLayout* layout = MakePlainMainLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_fromLabel);
    row->addWidget(m_fromEdit);
    row->addWidget(m_toLabel);
    row->addWidget(m_toEdit);
    row->addWidget(m_pageCountLabel);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(m_deleteCheck);
    layout->addWidget(m_separateCheck);
    FinishPlainLayout(layout, nullptr, m_buttonBox);
    connect(m_ok, &QPushButton::clicked, this, &ExtractDialog::OkButtonClicked);
    connect(m_cancel, &QPushButton::clicked, this, &ExtractDialog::CancelButtonClicked);
}

ExtractDialog::~ExtractDialog() = default;

void ExtractDialog::SetPageNumber(unsigned int pageCount)
{
    m_pageCount = pageCount;
    m_pageCountLabel->setText(QString::number(pageCount));
}

void ExtractDialog::SetBorderPages(unsigned int from, unsigned int to)
{
    m_fromEdit->setText(QString::number(from));
    m_toEdit->setText(QString::number(to));
}

// Gives 0 when the text cannot be read as a page number; 0 is below the valid range, so it cannot
// pass for a page.
unsigned int ExtractDialog::GetFromPage() const
{
    unsigned int page = 0;
    return ReadPageNumber(m_fromEdit, page) ? page : 0;
}

unsigned int ExtractDialog::GetToPage() const
{
    unsigned int page = 0;
    return ReadPageNumber(m_toEdit, page) ? page : 0;
}

// The answer comes from m_showing and not from exec, because OK and Cancel both end in close,
// which gives the same dialog result. Only a successful OK clears the flag, so Cancel or the
// Escape key leaves it true and the answer is false.
bool ExtractDialog::RaiseDialog()
{
    m_showing = true;
    exec();
    return !m_showing;
}

bool ExtractDialog::IsDeleteChecked() const
{
    return m_deleteCheck->isChecked();
}

bool ExtractDialog::IsExtractCheched() const
{
    return m_separateCheck->isChecked();
}

// Means something only after both fields have been read: two unreadable fields both count as 0 and
// would pass. Equal numbers pass too, so 3 to 3 extracts one page.
bool ExtractDialog::BorderValidation()
{
    return GetToPage() >= GetFromPage();
}

// On failure `text` receives what was typed, for the message; on success it is left as it was.
bool ExtractDialog::ContentValidationFrom(QString& text)
{
    unsigned int page = 0;
    if (ReadPageNumber(m_fromEdit, page))
        return true;
    text = m_fromEdit->text();
    return false;
}

bool ExtractDialog::ContentValidationTo(QString& text)
{
    unsigned int page = 0;
    if (ReadPageNumber(m_toEdit, page))
        return true;
    text = m_toEdit->text();
    return false;
}

// Page 0 is no page either.
bool ExtractDialog::ValidationPageNumberFrom()
{
    return GetFromPage() >= 1 && GetFromPage() <= m_pageCount;
}

bool ExtractDialog::ValidationPageNumberTo()
{
    return GetToPage() >= 1 && GetToPage() <= m_pageCount;
}

// The order matters: the range checks rely on readable text and the order check on two valid
// pages. With 10 pages, 12 to 5 is reported as a missing page 12, while 8 to 5 gets as far as the
// message about the order.
void ExtractDialog::OkButtonClicked()
{
    QString typed;
    if (!ContentValidationFrom(typed))
        InfoMessageDialog::ShowInfo(NoSuchPageMessage(typed), this);
    else if (!ValidationPageNumberFrom())
        InfoMessageDialog::ShowInfo(NoSuchPageMessage(QString::number(GetFromPage())), this);
    else if (!ContentValidationTo(typed))
        InfoMessageDialog::ShowInfo(NoSuchPageMessage(typed), this);
    else if (!ValidationPageNumberTo())
        InfoMessageDialog::ShowInfo(NoSuchPageMessage(QString::number(GetToPage())), this);
    else if (!BorderValidation())
        InfoMessageDialog::ShowInfo(
            tr("The starting page number must be less than or the same as the ending page number"), this);
    else {
        // The flag must be cleared before the dialog closes, as RaiseDialog looks at it once exec
        // returns.
        m_showing = false;
        close();
    }
}

void ExtractDialog::CancelButtonClicked()
{
    close();
}

} // namespace KWB
} // namespace Corvanta
