/*
 * Asks where a blank page should go: before or after the first page, the last page or a page given
 * by number. The radio buttons choose the kind of target and switch the number field on or off;
 * OkButtonClicked checks the number only when the page button is chosen. As a successful OK clears
 * m_showing before closing, RaiseDialog can tell it from a cancelled dialog. The getters then
 * describe the choice, and nothing is inserted here.
 */
#include "KWB/OnWholePageEditing/InsertBlankPageDialog.h"

#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/OnWholePageEditing/PlainPageDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

InsertBlankPageDialog::InsertBlankPageDialog(QWidget* parent)
    : QDialog(parent), m_insertLabel(LaidOutByRect(new QLabel(tr("Insert:"), this))),
      m_blankPageLabel(LaidOutByRect(new QLabel(tr("Blank Page"), this))),
      m_locationLabel(LaidOutByRect(new QLabel(tr("Location:"), this))),
      m_pageCountLabel(LaidOutByRect(new QLabel(this))), m_location(LaidOutByRect(new QComboBox(this))),
      m_first(LaidOutByRect(new QRadioButton(tr("&First"), this))),
      m_last(LaidOutByRect(new QRadioButton(tr("&Last"), this))),
      m_page(LaidOutByRect(new QRadioButton(tr("&Page:"), this))),
      m_pageGroup(LaidOutByRect(new QGroupBox(tr("Page"), this))),
      m_pageEdit(LaidOutByRect(new QLineEdit(QStringLiteral("1"), this)))
{
    setWindowTitle(tr("Insert Pages"));
    const PlainButtons buttons = MakePlainButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_buttonBox = buttons.box;
    // GetComboStates depends on this order: index 0 has to be "After".
    m_location->addItem(tr("After"));
    m_location->addItem(tr("Before"));
    m_location->setMinimumContentsLength(tr("Before").size());

    QVBoxLayout* layout = MakePlainMainLayout(this);
    auto* insertRow = new QHBoxLayout;
    insertRow->addWidget(m_insertLabel);
    insertRow->addSpacing(16);
    insertRow->addWidget(m_blankPageLabel);
    insertRow->addStretch();
    layout->addLayout(insertRow);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(m_locationLabel);
    locationRow->addWidget(m_location);
    locationRow->addStretch();
    layout->addLayout(locationRow);
    // Adding the radio buttons to this layout makes them children of the group box, and radio
    // buttons that share a parent exclude one another.
    auto* group = new QVBoxLayout(m_pageGroup);
    group->addWidget(m_first);
    group->addWidget(m_last);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(m_page);
    pageRow->addWidget(m_pageEdit);
    pageRow->addWidget(m_pageCountLabel);
    pageRow->addStretch();
    group->addLayout(pageRow);
    // Checking a button from code does not emit clicked, so EnableLineEdit does not run here; the
    // number field is already enabled by default and matches.
    m_page->setChecked(true);
    layout->addWidget(m_pageGroup);
    FinishPlainLayout(layout, nullptr, m_buttonBox);

    connect(m_first, &QRadioButton::clicked, this, &InsertBlankPageDialog::DisableLineEdit);
    connect(m_last, &QRadioButton::clicked, this, &InsertBlankPageDialog::DisableLineEdit);
    connect(m_page, &QRadioButton::clicked, this, &InsertBlankPageDialog::EnableLineEdit);
    connect(m_ok, &QPushButton::clicked, this, &InsertBlankPageDialog::OkButtonClicked);
    connect(m_cancel, &QPushButton::clicked, this, &InsertBlankPageDialog::CancelButtonClicked);
}

InsertBlankPageDialog::~InsertBlankPageDialog() = default;

void InsertBlankPageDialog::SetPageNumber(unsigned int pageCount)
{
    m_pageCount = pageCount;
    m_pageCountLabel->setText(tr("of %1").arg(pageCount));
}

void InsertBlankPageDialog::SetPageEdit(unsigned int page)
{
    m_pageEdit->setText(QString::number(page));
}

// Gives 0 when the text cannot be read. The field keeps its text while disabled, so the number
// matters only when GetRadioStates returns 2.
unsigned int InsertBlankPageDialog::GetPageEdit() const
{
    unsigned int page = 0;
    return ReadPageNumber(m_pageEdit, page) ? page : 0;
}

// Returns 0 for the first page, 1 for the last and 2 for the numbered page, which is also the
// answer if no button is checked.
int InsertBlankPageDialog::GetRadioStates() const
{
    if (m_first->isChecked())
        return 0;
    if (m_last->isChecked())
        return 1;
    return 2;
}

// True for "After", false for "Before".
bool InsertBlankPageDialog::GetComboStates() const
{
    return m_location->currentIndex() == 0;
}

// Both OK and Cancel finish through close, so the result of exec cannot tell them apart. The flag
// is set anew on each call and only an accepted OK clears it, which makes the answer true.
bool InsertBlankPageDialog::RaiseDialog()
{
    m_showing = true;
    exec();
    return !m_showing;
}

// Fills `text` with the typed text only on failure, so that the message can quote it.
bool InsertBlankPageDialog::ContentValidationEdit(QString& text)
{
    unsigned int page = 0;
    if (ReadPageNumber(m_pageEdit, page))
        return true;
    text = m_pageEdit->text();
    return false;
}

// Page 0 is no page either.
bool InsertBlankPageDialog::ValidationEditNumber()
{
    return GetPageEdit() >= 1 && GetPageEdit() <= m_pageCount;
}

void InsertBlankPageDialog::DisableLineEdit()
{
    m_pageEdit->setEnabled(false);
}

void InsertBlankPageDialog::EnableLineEdit()
{
    m_pageEdit->setEnabled(true);
}

void InsertBlankPageDialog::OkButtonClicked()
{
    QString typed;
    // First and last need no number, so whatever is left in the disabled field, even unreadable
    // text, does not hold up OK.
    if (m_first->isChecked() || m_last->isChecked() || !m_page->isChecked()) {
        m_showing = false;
        close();
    } else if (!ContentValidationEdit(typed)) {
        InfoMessageDialog::ShowInfo(NoSuchPageMessage(typed), this);
    } else if (!ValidationEditNumber()) {
        // The text was readable but the number lies outside the document: with 5 pages, 6 is
        // refused here and the dialog stays open, while 5 is accepted.
        InfoMessageDialog::ShowInfo(NoSuchPageMessage(QString::number(GetPageEdit())), this);
    } else {
        m_showing = false;
        close();
    }
}

// Leaves m_showing true, so RaiseDialog returns false.
void InsertBlankPageDialog::CancelButtonClicked()
{
    close();
}

} // namespace KWB
} // namespace Corvanta
