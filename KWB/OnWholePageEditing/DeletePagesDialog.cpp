/*
 * Builds a page range form with two footer buttons and keeps the Delete button in step with the
 * range: a change of either spin box runs IsStateValid again. The dialog deletes nothing itself;
 * once it is accepted, the range can be read from its getters.
 */
#include "KWB/OnWholePageEditing/DeletePagesDialog.h"

#include "KWB/OnWholePageEditing/PageRangeForm.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/SpinBox.h"

namespace Corvanta {
namespace KWB {

DeletePagesDialog::DeletePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int pageCount,
                                     QWidget* parent)
    : Dialog("Edit-Pages-Delete.htm", parent), m_pageCount(pageCount)
{
    setWindowTitle(tr("Delete Pages"));
    RemoveContextHelpButton(this);
    const PageRangeForm range = AddPageRangeForm(this, firstPage, lastPage, pageCount);
    m_firstPage = range.firstPage;
    m_lastPage = range.lastPage;
    connect(m_firstPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &DeletePagesDialog::OnFirstPageChanged);
    connect(m_lastPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &DeletePagesDialog::OnLastPageChanged);

    m_deleteButton = new FooterButton(tr("&Delete"), this);
    m_cancelButton = new FooterButton(tr("&Cancel"), this);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    // The slots run only on later changes, so the button's first state is set here from the
    // starting range.
    m_deleteButton->setEnabled(IsStateValid());
    FinishLayout(nullptr, m_deleteButton, m_cancelButton);
    FocusFirstPage(m_firstPage);
}

DeletePagesDialog::~DeletePagesDialog() = default;

int DeletePagesDialog::GetFirstPage() const
{
    return m_firstPage->value();
}

int DeletePagesDialog::GetLastPage() const
{
    return m_lastPage->value();
}

// With 10 pages, 1 to 10 is refused as the whole document, 2 to 10 passes and 5 to 3 fails on the
// order. With a single page, 1 to 1 is the whole document, so the button stays disabled.
bool DeletePagesDialog::IsStateValid() const
{
    const quint32 first = static_cast<quint32>(GetFirstPage()), last = static_cast<quint32>(GetLastPage());
    return (first != 1 || last != m_pageCount) && last >= first;
}

void DeletePagesDialog::OnFirstPageChanged(int)
{
    m_deleteButton->setEnabled(IsStateValid());
}

void DeletePagesDialog::OnLastPageChanged(int)
{
    m_deleteButton->setEnabled(IsStateValid());
}

} // namespace KWB
} // namespace Corvanta
