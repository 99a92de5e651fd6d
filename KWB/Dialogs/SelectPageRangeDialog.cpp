/*
 * Lays out one text field with a hint below it and returns the typed text through GetUserInput. OK
 * and Cancel go straight to QDialog's accept and reject, so an empty or malformed range is
 * accepted like a good one. The text is read from the field itself, so the dialog must still exist
 * when the caller asks for it.
 */
#include "KWB/Dialogs/SelectPageRangeDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

SelectPageRangeDialog::SelectPageRangeDialog(QWidget* parent)
    : Dialog("Edit-SelectPageRange.htm", parent), m_range(new LineEdit(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Select Page Range"));
    auto* grid = new QGridLayout;
    grid->setSpacing(GetUIScaledSize(10));
    grid->addWidget(new Label(tr("Range:"), this), 0, 0);
    m_range->setMinimumWidth(GetUIScaledSize(200));
    grid->addWidget(m_range, 0, 1);
    grid->addWidget(new Label(tr("(example: 4-9, 11, 14-19)"), this), 1, 1);
    m_mainLayout->addLayout(grid);
    m_mainLayout->addStretch();

    auto* ok = new FooterButton(tr("&OK"), this);
    auto* cancel = new FooterButton(tr("&Cancel"), this);
    // QDialog presses its default button on Return, so typing a range and pressing Return is
    // enough.
    ok->setDefault(true);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, ok, cancel);
    m_range->setFocus(Qt::OtherFocusReason);
}

SelectPageRangeDialog::~SelectPageRangeDialog() = default;

QString SelectPageRangeDialog::GetUserInput() const
{
    return m_range->text();
}

} // namespace KWB
} // namespace Corvanta
