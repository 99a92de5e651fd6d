/*
 * Lays out four check boxes in a two-by-two grid, seeds them from the constructor's arguments and
 * reads the answers straight from the boxes. No separate copy of the values is held, so the
 * getters follow each click, and after a cancel they still return the edited state rather than the
 * initial one.
 */
#include "KWB/CustomExcelConversion/HeaderFooterSettingsDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/DialogButtons.h"

#include <QGridLayout>

namespace Corvanta {
namespace KWB {

HeaderFooterSettingsDialog::HeaderFooterSettingsDialog(bool headerEnabled, bool footerEnabled, bool keepFirstHeader,
                                                       bool keepLastFooter, QWidget* parent)
    : Dialog(nullptr, parent),
      m_headerBox(new CheckBox(QStringLiteral("Enable &Headers"), this)),
      m_keepFirstHeaderBox(new CheckBox(QStringLiteral("&Keep First Header"), this)),
      m_footerBox(new CheckBox(QStringLiteral("Enable &Footers"), this)),
      m_keepLastFooterBox(new CheckBox(QStringLiteral("Keep &Last Footer"), this)),
      m_ok(new FooterButton(QStringLiteral("&OK"), this)),
      m_cancel(new FooterButton(QStringLiteral("&Cancel"), this))
{
    setWindowTitle(QStringLiteral("Header/Footer Settings"));
    // Clears just the context-help bit and keeps the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Created without a parent; addLayout() below hands it to the main layout, which then owns it.
    auto* grid = new QGridLayout;
    grid->setSpacing(GetUIScaledSize(10));
    grid->addWidget(m_headerBox, 0, 0);
    grid->addWidget(m_keepFirstHeaderBox, 0, 1);
    grid->addWidget(m_footerBox, 1, 0);
    grid->addWidget(m_keepLastFooterBox, 1, 1);

    m_headerBox->setChecked(headerEnabled);
    m_footerBox->setChecked(footerEnabled);
    // Set explicitly because toggled fires only on a change and is connected further down: with
    // headerEnabled false, no signal would arrive to grey this box out.
    m_keepFirstHeaderBox->setEnabled(headerEnabled);
    m_keepFirstHeaderBox->setChecked(keepFirstHeader);
    m_keepLastFooterBox->setEnabled(footerEnabled);
    m_keepLastFooterBox->setChecked(keepLastFooter);
    connect(m_headerBox, &QAbstractButton::toggled, m_keepFirstHeaderBox, &QWidget::setEnabled);
    connect(m_footerBox, &QAbstractButton::toggled, m_keepLastFooterBox, &QWidget::setEnabled);

    m_mainLayout->addLayout(grid);
    m_mainLayout->addStretch();
    // The dialog's result code is what tells OK from Cancel.
    connect(m_ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, m_ok, m_cancel);
    m_headerBox->setFocus(Qt::OtherFocusReason);
}

HeaderFooterSettingsDialog::~HeaderFooterSettingsDialog() = default;

bool HeaderFooterSettingsDialog::GetHeaderEnabled() const
{
    return m_headerBox->isChecked();
}

bool HeaderFooterSettingsDialog::GetFooterEnabled() const
{
    return m_footerBox->isChecked();
}

bool HeaderFooterSettingsDialog::GetKeepFirstHeader() const
{
    return m_keepFirstHeaderBox->isChecked();
}

bool HeaderFooterSettingsDialog::GetKeepLastFooter() const
{
    // With footerEnabled false and keepLastFooter true at construction, this returns true while
    // GetFooterEnabled() returns false, so callers need both.
    return m_keepLastFooterBox->isChecked();
}

} // namespace KWB
} // namespace Corvanta
