/*
 * Collects a page range and a percentage and keeps the Scale button in step with them: each of the
 * three value signals ends in UpdateButton(), which asks IsStateValid(). The percentage stays in
 * the spin box as shown and becomes a factor only in GetScaleValue(). Since the field starts at
 * 100 percent, the button starts disabled until the percentage is changed.
 */
#include "KWB/OnWholePageEditing/ScalePagesDialog.h"

#include "KWB/OnWholePageEditing/PageRangeForm.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/SpinBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace Corvanta {
namespace KWB {

ScalePagesDialog::ScalePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int pageCount,
                                   QWidget* parent)
    : Dialog("Edit-Pages-Scale.htm", parent), m_pageCount(pageCount)
{
    setWindowTitle(tr("Scale Pages"));
    RemoveContextHelpButton(this);
    const PageRangeForm range = AddPageRangeForm(this, firstPage, lastPage, pageCount);
    m_firstPage = range.firstPage;
    m_lastPage = range.lastPage;
    // These slots read m_scale and m_scaleButton, both created below, so the page values must stay
    // unchanged until then.
    connect(m_firstPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &ScalePagesDialog::OnFirstPageChanged);
    connect(m_lastPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &ScalePagesDialog::OnLastPageChanged);
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    m_scale = new DoubleSpinBox(this);
    m_scale->setMinimumWidth(GetUIScaledSize(80));
    // Range, decimals and value are set before the signal is connected: setRange() already lifts a
    // QDoubleSpinBox from its initial 0 to 1, and a slot run at that point would reach
    // m_scaleButton before it exists.
    m_scale->setRange(1.0, 1000.0);
    m_scale->setDecimals(2);
    m_scale->setSingleStep(1.0);
    m_scale->setValue(100.0);
    connect(m_scale, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ScalePagesDialog::OnScaleValueChanged);
    row->addWidget(m_scale);
    row->addWidget(new Label(QStringLiteral("%"), this));
    AddFormRow(range.form, tr("Scale:"), row);
    auto* notice = new Label(tr("Notice: The page(s) will be scaled along with the contents and annotations. If you "
                                "want to resize the media only use \"Resize...\" tool"),
                             this);
    notice->setWordWrap(true);
    GetMainLayout()->addWidget(notice);

    m_scaleButton = new FooterButton(tr("&Scale"), this);
    m_cancelButton = new FooterButton(tr("&Cancel"), this);
    connect(m_scaleButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    UpdateButton();
    FinishLayout(nullptr, m_scaleButton, m_cancelButton);
    FocusFirstPage(m_firstPage);
}

ScalePagesDialog::~ScalePagesDialog() = default;

int ScalePagesDialog::GetFirstPage() const
{
    return m_firstPage->value();
}

int ScalePagesDialog::GetLastPage() const
{
    return m_lastPage->value();
}

double ScalePagesDialog::GetScaleValue() const
{
    // 150 percent gives 1.5; the spin box range keeps the factor between 0.01 and 10.
    return m_scale->value() / 100.0;
}

bool ScalePagesDialog::IsStateValid() const
{
    // Two decimals make 0.01 the smallest real change, and the 1e-9 leaves room for binary
    // rounding: 99.99 and 100.01 count as changes, 100.00 does not.
    return GetLastPage() >= GetFirstPage() && std::fabs(m_scale->value() - 100.0) >= 0.01 - 1e-9;
}

void ScalePagesDialog::UpdateButton()
{
    m_scaleButton->setEnabled(IsStateValid());
}

void ScalePagesDialog::OnFirstPageChanged(int)
{
    UpdateButton();
}

void ScalePagesDialog::OnLastPageChanged(int)
{
    UpdateButton();
}

void ScalePagesDialog::OnScaleValueChanged(double)
{
    UpdateButton();
}

} // namespace KWB
} // namespace Corvanta
