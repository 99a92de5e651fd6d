/*
 * Turns edits, check boxes, buttons and keys into signals for whoever runs the search; no
 * searching happens here. Requests from the button and from Return both go through
 * OnSearchRequest, and Cancel and Escape both end in closeEvent. The state kept between showings
 * is the pending-edit flag, the button caption and the last window position.
 */
#include "KWB/Dialogs/SearchTextDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/LineEdit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {
const QString kSearchCaption = QStringLiteral("&Search");
const QString kNextCaption = QStringLiteral("&Next");
} // namespace

SearchTextDialog::SearchTextDialog(const QString& text, bool wholeWords, bool caseSensitive, QWidget* parent)
    : Dialog(nullptr, parent), m_text(new LineEdit(this)),
      m_wholeWords(new CheckBox(QStringLiteral("&Whole Words Only"), this)),
      m_caseSensitive(new CheckBox(QStringLiteral("C&ase-sensitive"), this)),
      m_search(new FooterButton(kSearchCaption, this)), m_cancel(new FooterButton(QStringLiteral("&Cancel"), this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Search"));
    m_text->setMinimumWidth(GetUIScaledSize(200));
    connect(m_text, &QLineEdit::textEdited, this, &SearchTextDialog::OnSearchTextEdited);
    m_mainLayout->addWidget(m_text);
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(m_wholeWords);
    row->addWidget(m_caseSensitive);
    m_mainLayout->addLayout(row);
    connect(m_wholeWords, &QAbstractButton::clicked, this, &SearchTextDialog::OnWholeWordsChecked);
    connect(m_caseSensitive, &QAbstractButton::clicked, this, &SearchTextDialog::OnCaseSensitiveChecked);

    connect(m_search, &QAbstractButton::clicked, this, &SearchTextDialog::OnSearchRequest);
    connect(m_cancel, &QAbstractButton::clicked, this, &SearchTextDialog::OnCancelRequest);
    FinishLayout(nullptr, m_search, m_cancel);
    // Comes after the layout is built, as it fills and focuses the widgets; the same call serves
    // later showings.
    Init(text, wholeWords, caseSensitive);
    m_search->setDefault(true);
}

SearchTextDialog::~SearchTextDialog() = default;

void SearchTextDialog::Init(const QString& text, bool wholeWords, bool caseSensitive)
{
    m_text->setText(text);
    // setText() doesn't emit textEdited, so OnSearchTextEdited doesn't run for this text: the
    // button state must be set here, and the text doesn't count as an edit to be sent.
    m_search->setEnabled(!text.isEmpty());
    // setChecked() doesn't emit clicked, so taking over the settings sends no SetWholeWords or
    // SetCaseSensitive back.
    m_wholeWords->setChecked(wholeWords);
    m_caseSensitive->setChecked(caseSensitive);
    // Before the first close there is no remembered place, and the window is left where it is.
    if (m_positionSet)
        move(m_position);
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->selectAll();
}

void SearchTextDialog::OnSearchTextEdited(const QString& text)
{
    const bool enable = !text.isEmpty();
    // True just when the text turns empty or stops being empty: typing "c" into an empty box
    // enables the button, going on to "ca" changes nothing here.
    if (enable != m_search->isEnabled()) {
        m_search->setEnabled(enable);
        m_search->setText(kSearchCaption);
    }
    m_textEdited = true;
}

void SearchTextDialog::OnWholeWordsChecked()
{
    m_search->setText(kSearchCaption);
    emit SetWholeWords(m_wholeWords->isChecked());
}

void SearchTextDialog::OnCaseSensitiveChecked()
{
    m_search->setText(kSearchCaption);
    emit SetCaseSensitive(m_caseSensitive->isChecked());
}

void SearchTextDialog::OnSearchRequest()
{
    m_search->setText(kNextCaption);
    if (m_textEdited) {
        // The flag is cleared before the signal goes out, so a second request with the same text
        // sends SearchNext alone.
        m_textEdited = false;
        emit SetSearchText(m_text->text());
    }
    emit SearchNext();
}

void SearchTextDialog::OnCancelRequest()
{
    close();
}

void SearchTextDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnSearchRequest();
        break;
    case Qt::Key_Escape:
        // Goes through close() so that closeEvent resets the caption, emits CancelSearch and
        // stores the position.
        close();
        break;
    default:
        break;
    }
    event->accept();
}

void SearchTextDialog::closeEvent(QCloseEvent* event)
{
    m_search->setText(kSearchCaption);
    emit CancelSearch();
    // Taken while closing, for Init to restore.
    m_position = pos();
    m_positionSet = true;
    event->accept();
}

} // namespace KWB
} // namespace Corvanta
