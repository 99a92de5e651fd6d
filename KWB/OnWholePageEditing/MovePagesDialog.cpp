/*
 * Fills a form with a page range and a target, and lets one validity rule decide after every
 * change of the three values whether the move button is enabled. The target's range goes one past
 * the last page, so that its maximum can stand for the end of the document. The spin box turns
 * that maximum into words and back in three overrides, which have to agree on the same translated
 * text. The getters read the spin boxes directly, so the caller asks them while the dialog object
 * still exists.
 */
#include "KWB/OnWholePageEditing/MovePagesDialog.h"

#include "KWB/OnWholePageEditing/PageRangeForm.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

MoveToPageSpinBox::MoveToPageSpinBox(QWidget* parent) : SpinBox(parent) {}

MoveToPageSpinBox::~MoveToPageSpinBox() = default;

QString MoveToPageSpinBox::textFromValue(int value) const
{
    return value == maximum() ? tr("End of Document") : SpinBox::textFromValue(value);
}

int MoveToPageSpinBox::valueFromText(const QString& text) const
{
    // Case is ignored here as in validate, so every spelling accepted there is also read back as
    // the maximum.
    if (text.compare(tr("End of Document"), Qt::CaseInsensitive) == 0)
        return maximum();
    return SpinBox::valueFromText(text);
}

QValidator::State MoveToPageSpinBox::validate(QString& text, int& position) const
{
    // The words are a value too, and a beginning of them may still become
    // them.
    const QString end = tr("End of Document");
    if (text.compare(end, Qt::CaseInsensitive) == 0)
        return QValidator::Acceptable;
    // Empty text is left to the base class, because every string starts with an empty one.
    if (!text.isEmpty() && end.startsWith(text, Qt::CaseInsensitive))
        return QValidator::Intermediate;
    return SpinBox::validate(text, position);
}

MovePagesDialog::MovePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int, unsigned int pageCount,
                                 QWidget* parent)
    : Dialog("Edit-Pages-Move.htm", parent), m_pageCount(pageCount)
{
    setWindowTitle(tr("Move Pages"));
    RemoveContextHelpButton(this);
    const PageRangeForm range = AddPageRangeForm(this, firstPage, lastPage, pageCount);
    m_firstPage = range.firstPage;
    m_lastPage = range.lastPage;
    m_putBefore = new MoveToPageSpinBox(this);
    m_putBefore->setMinimumWidth(GetUIScaledSize(40));
    // With 10 pages the range is 1 to 11. It is set before the value, which is taken from the
    // maximum.
    m_putBefore->setRange(1, static_cast<int>(pageCount) + 1);
    m_putBefore->setValue(m_putBefore->maximum());
    AddFormRow(range.form, tr("Put Before Page:"), m_putBefore);
    auto* notice = new Label(
        tr("Notice: To move the page(s) to the end of the document set \"Put Before Page\" to \"End of Document\""),
        this);
    notice->setWordWrap(true);
    GetMainLayout()->addWidget(notice);

    m_moveButton = new FooterButton(tr("&Move"), this);
    m_cancelButton = new FooterButton(tr("&Cancel"), this);
    // Called once by hand, since the change signals are connected only further down and the values
    // set above trigger no update.
    UpdateButton();
    connect(m_moveButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_firstPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &MovePagesDialog::OnFirstPageChanged);
    connect(m_lastPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &MovePagesDialog::OnLastPageChanged);
    connect(m_putBefore, QOverload<int>::of(&QSpinBox::valueChanged), this, &MovePagesDialog::OnMoveToPageChanged);
    FinishLayout(nullptr, m_moveButton, m_cancelButton);
    FocusFirstPage(m_firstPage);
}

MovePagesDialog::~MovePagesDialog() = default;

int MovePagesDialog::GetFirstPage() const
{
    return m_firstPage->value();
}

int MovePagesDialog::GetLastPage() const
{
    return m_lastPage->value();
}

unsigned int MovePagesDialog::GetPutBeforePage() const
{
    return static_cast<unsigned int>(m_putBefore->value());
}

bool MovePagesDialog::IsStateValid() const
{
    const quint32 first = static_cast<quint32>(GetFirstPage()), last = static_cast<quint32>(GetLastPage());
    const quint32 before = GetPutBeforePage();
    // With 10 pages and the range 3 to 5, the targets 3 to 6 are refused and 1, 2 and 7 to 11
    // pass. The range 1 to 10 is refused for any target, as no page is left to move it past.
    return (first != 1 || last != m_pageCount) && last >= first && (before < first || before > last + 1);
}

void MovePagesDialog::UpdateButton()
{
    m_moveButton->setEnabled(IsStateValid());
}

void MovePagesDialog::OnFirstPageChanged(int)
{
    UpdateButton();
}

void MovePagesDialog::OnLastPageChanged(int)
{
    UpdateButton();
}

void MovePagesDialog::OnMoveToPageChanged(int)
{
    UpdateButton();
}

} // namespace KWB
} // namespace Corvanta
