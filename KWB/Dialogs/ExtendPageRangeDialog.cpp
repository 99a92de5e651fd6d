/*
 * Shows two spin boxes whose bounds are fixed from the current range, so input is checked by the
 * boxes themselves and OK can accept directly. The constructor sets bounds and start values; after
 * an accepted exec() the caller reads both pages back. Page numbers come in unsigned and pass
 * through ToInt, because the boxes work with int.
 */
#include "KWB/Dialogs/ExtendPageRangeDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/SpinBox.h"

#include <QHBoxLayout>

#include <algorithm>

namespace Corvanta {
namespace KWB {

namespace {

int ToInt(unsigned int value)
{
    // Values above 2147483647 become 2147483647, since a plain cast could turn them negative.
    return int(std::min(value, 0x7fffffffu));
}

} // namespace

ExtendPageRangeDialog::ExtendPageRangeDialog(unsigned int rangeStart, unsigned int rangeEnd, unsigned int sourcePageNo,
                                             unsigned int lowestPage, unsigned int highestPage, QWidget* parent)
    : Dialog(nullptr, parent),
      m_sourcePageNo(sourcePageNo),
      m_from(new SpinBox(this)),
      m_to(new SpinBox(this)),
      m_ok(new FooterButton(tr("&OK"), this)),
      m_cancel(new FooterButton(tr("&Cancel"), this))
{
    setWindowTitle(tr("Extend Page Range"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_mainLayout->addWidget(new Label(tr("Page Range:"), this));
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(new Label(tr("From:"), this));
    m_from->setMinimumWidth(GetUIScaledSize(80));
    // A range of 5 to 8 among pages 1 to 20 gives "From:" 1 to 5 starting at 5, and "To:" 8 to 20
    // starting at 8.
    m_from->setRange(ToInt(lowestPage), ToInt(rangeStart));
    m_from->setValue(ToInt(rangeStart));
    row->addWidget(m_from);
    row->addWidget(new Label(tr("To:"), this));
    m_to->setMinimumWidth(GetUIScaledSize(80));
    m_to->setRange(ToInt(rangeEnd), ToInt(highestPage));
    m_to->setValue(ToInt(rangeEnd));
    row->addWidget(m_to);
    m_mainLayout->addLayout(row);
    m_mainLayout->addStretch();
    connect(m_ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, m_ok, m_cancel);
}

ExtendPageRangeDialog::~ExtendPageRangeDialog() = default;

int ExtendPageRangeDialog::GetStartPage() const
{
    return m_from->value();
}

int ExtendPageRangeDialog::GetEndPage() const
{
    return m_to->value();
}

// Gives both boxes the same lower bound, in place of those from the constructor.
void ExtendPageRangeDialog::SetPageRangeMinimum(unsigned int minimum)
{
    m_from->setMinimum(ToInt(minimum));
    m_to->setMinimum(ToInt(minimum));
}

void ExtendPageRangeDialog::SetPageRangeMaximum(unsigned int maximum)
{
    m_from->setMaximum(ToInt(maximum));
    m_to->setMaximum(ToInt(maximum));
}

} // namespace KWB
} // namespace Corvanta
