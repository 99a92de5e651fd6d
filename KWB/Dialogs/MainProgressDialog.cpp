/*
 * Drives a progress bar, its percentage label and a message line. Values go to the bar, whose
 * valueChanged signal carries them on to the label, so the two stay in step. A cancel sets
 * m_cancelled, and from then on SetProgress and SetFinished leave the bar alone; nothing here
 * clears the flag.
 */
#include "KWB/Dialogs/MainProgressDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ProgressWidgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

MainProgressDialog::MainProgressDialog(bool flag, QWidget* parent)
    : ProgressDialog(parent), m_messageLabel(new Progress::AnimatedDotsLabel(QString(), this)),
      m_progressBar(new Progress::ProgressBar(this)), m_progressLabel(new Progress::ProgressLabel(this)), m_flag(flag)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_progressBar, 32);
    row->addSpacing(GetUIScaledSize(15));
    row->addWidget(m_progressLabel, 32);
    m_progressLabel->setMinimumWidth(GetUIScaledSize(35));
    connect(m_progressBar, &QProgressBar::valueChanged, m_progressLabel, &Progress::ProgressLabel::SetValue);

    m_contentLayout->addLayout(row);
    m_contentLayout->addSpacing(GetUIScaledSize(5));
    m_contentLayout->addWidget(m_messageLabel, 32);

    connect(this, &ProgressDialog::Aborted, this, &MainProgressDialog::OnCancelButtonClicked);
    m_messageLabel->StartAnimation();
    FinishLayout();
}

MainProgressDialog::~MainProgressDialog() = default;

void MainProgressDialog::Initialize(int minimum, int maximum, int value, QString message)
{
    // The range has to come first: QProgressBar ignores a value outside its range, such as 150
    // while the maximum is still 100.
    m_progressBar->setRange(minimum, maximum);
    m_progressBar->setValue(value);
    m_messageLabel->SetText(message);
    m_progressLabel->SetRange(minimum, maximum);
    // Set directly, because the bar sends no signal when its value stays the same.
    m_progressLabel->SetInitialValue(value);
}

void MainProgressDialog::SetProgress(int value)
{
    // After a cancel the bar stays where the work was: the work unwinding
    // (or the steps it reports on its way out) is no progress.
    if (m_cancelled)
        return;
    m_progressBar->setValue(value);
}

void MainProgressDialog::SetFinished()
{
    m_cancelButton->setEnabled(false);
    if (!m_cancelled)
        m_progressBar->setValue(m_progressBar->maximum());
}

void MainProgressDialog::SetMessage(QString message)
{
    m_messageLabel->SetText(message);
}

void MainProgressDialog::OnCancelButtonClicked()
{
    // Set before the signal goes out, so progress reported by a directly connected handler is
    // already ignored.
    m_cancelled = true;
    m_messageLabel->SetText(QStringLiteral("Cancelling..."));
    emit CancelClicked();
}

} // namespace KWB
} // namespace Corvanta
