/*
 * Edits two scale factors held by the shared CommonUIOptions instance. The constructor copies the
 * stored factors into spin boxes, and Accept writes both back and saves them. Until then the
 * instance stays untouched, so Cancel needs no undo.
 */
#include "KWB/Dialogs/AdvancedUIOptionsDialog.h"

#include "KWB/Options/Model/CommonUIOptions.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/Label.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

DoubleSpinBox* ScaleSpinBox(double value, QWidget* parent)
{
    DoubleSpinBox* spinBox = new DoubleSpinBox(parent);
    spinBox->setMinimumWidth(GetUIScaledSize(80));
    // Range and decimals are set before the value, because a spin box clamps and rounds a value to
    // the settings in force: 1.12345 keeps its digits at five decimals. The lower end must stay 0,
    // the entry for the system default.
    spinBox->setRange(0, 100);
    spinBox->setSingleStep(0.1);
    spinBox->setDecimals(5);
    spinBox->setValue(value);
    return spinBox;
}

} // namespace

AdvancedUIOptionsDialog::AdvancedUIOptionsDialog(QWidget* parent, Qt::WindowFlags flags)
    : Dialog(nullptr, parent, flags)
{
    setWindowTitle(tr("Advanced UI Options"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const CommonUIOptions* options = CommonUIOptions::GetInstance();

    QGridLayout* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(GetUIScaledSize(10));
    m_uiScaleSpinBox = ScaleSpinBox(options->GetUIScaleFactor(), this);
    m_contentScaleSpinBox = ScaleSpinBox(options->GetContentScaleFactor(), this);
    grid->addWidget(new Label(tr("UI Scale Factor (Set to 0 to Use System Default):"), this), 0, 0);
    grid->addWidget(m_uiScaleSpinBox, 0, 1);
    // The label asks the scale helper, while the box shows the stored option. The two can differ,
    // for instance when 0 is stored.
    grid->addWidget(new Label(tr("(current: %1)").arg(GetUIScaleFactor()), this), 0, 2);
    grid->addWidget(new Label(tr("Content Scale Factor (Set to 0 to Use System Default):"), this), 1, 0);
    grid->addWidget(m_contentScaleSpinBox, 1, 1);
    grid->addWidget(new Label(tr("(current: %1)").arg(GetContentScaleFactor()), this), 1, 2);
    GetMainLayout()->addLayout(grid);
    Label* notice = new Label(tr("Notice: You Must Restart Application to Apply Changes"), this);
    notice->setWordWrap(true);
    GetMainLayout()->addWidget(notice);

    m_okButton = new FooterButton(tr("&OK"), this);
    m_cancelButton = new FooterButton(tr("&Cancel"), this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &AdvancedUIOptionsDialog::Accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, m_okButton, m_cancelButton);
    m_uiScaleSpinBox->setFocus();
}

AdvancedUIOptionsDialog::~AdvancedUIOptionsDialog() = default;

void AdvancedUIOptionsDialog::Accept()
{
    CommonUIOptions* options = CommonUIOptions::GetInstance();
    // Both factors go into the shared instance before the single save, so one write covers them.
    options->SetUIScaleFactor(m_uiScaleSpinBox->value());
    options->SetContentScaleFactor(m_contentScaleSpinBox->value());
    // A failed save is handed to ReportFailure, but the dialog is accepted all the same and the
    // new factors stay in the shared instance.
    ErrorMessageDialog::ReportFailure(options->SaveDefault(), this);
    accept();
}

} // namespace KWB
} // namespace Corvanta
