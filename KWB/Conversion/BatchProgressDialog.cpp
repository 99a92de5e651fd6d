/*
 * Shows the progress of a batch on two bars, one for the current file and one for the files done.
 * Each file runs as a series of engine tasks, and every task start sets a scale and an offset that
 * map the task's own values onto the file bar's range of 0 to 1000. The task's end then moves the
 * offset on or, after the main task, counts the file as done. Initialize has to come before a
 * batch's first signals, since the offset carries over from task to task.
 */
#include "KWB/Conversion/BatchProgressDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ProgressWidgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

QHBoxLayout* BarRow(Progress::ProgressBar* bar, Progress::ProgressLabel* label)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(bar);
    row->addSpacing(GetUIScaledSize(15));
    row->addWidget(label);
    label->setFixedWidth(GetUIScaledSize(30));
    QObject::connect(bar, &QProgressBar::valueChanged, label, &Progress::ProgressLabel::SetValue);
    return row;
}

} // namespace

// FinishLayout comes last, once both rows and both captions are in the content layout.
BatchProgressDialog::BatchProgressDialog(QWidget* parent)
    : ProgressDialog(parent), m_batchBar(new Progress::ProgressBar(this)),
      m_documentBar(new Progress::ProgressBar(this)), m_documentLabel(new Progress::ProgressLabel(this)),
      m_batchLabel(new Progress::ProgressLabel(this)),
      m_documentCaption(new Progress::AnimatedDotsLabel(QStringLiteral("Converting"), this)),
      m_batchCaption(new Progress::AnimatedDotsLabel(QStringLiteral("Batch progress"), this))
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    m_contentLayout->addLayout(BarRow(m_documentBar, m_documentLabel));
    m_contentLayout->addSpacing(GetUIScaledSize(5));
    m_contentLayout->addWidget(m_documentCaption);
    m_contentLayout->addSpacing(GetUIScaledSize(15));
    m_contentLayout->addLayout(BarRow(m_batchBar, m_batchLabel));
    m_contentLayout->addSpacing(GetUIScaledSize(5));
    m_contentLayout->addWidget(m_batchCaption);
    connect(this, &ProgressDialog::Aborted, this, &BatchProgressDialog::Cancelled, Qt::UniqueConnection);
    m_documentCaption->StartAnimation();
    m_batchCaption->StartAnimation();
    FinishLayout();
}

BatchProgressDialog::~BatchProgressDialog() = default;

void BatchProgressDialog::Initialize(int fileCount)
{
    Init();
    m_offset = 0;
    m_documentBar->setValue(0);
    m_batchBar->setRange(0, fileCount);
    m_batchBar->setValue(0);
    m_batchLabel->SetRange(0, fileCount);
    m_batchLabel->SetInitialValue(0);
}

void BatchProgressDialog::OnDocumentConversionStarted(int minimum, int maximum, int, QString, int, int message)
{
    float range = float(maximum) - float(minimum);
    if (range <= 0)
        range = 1;
    // With a range of 0 to 50 a preparatory task gets 1000 / 50 = 20, then 2, so its end value 50
    // adds 100. A main task of 0 to 200 after it gets 5 * 900 / 1000 = 4.5, and its end value 200
    // lands on 900 + 100 = 1000.
    m_scale = 1000 / range;
    m_lastMessage = message;
    if (message != 0) {
        // A preparatory task fills at most a tenth of the bar.
        m_scale /= 10;
    } else {
        float remaining = 1000 - m_offset;
        if (remaining <= 0)
            remaining = 1;
        m_scale = m_scale * remaining / 1000;
    }
    m_documentBar->setRange(0, 1000);
    m_documentLabel->SetRange(0, 1000);
    m_documentLabel->SetInitialValue(int(m_offset));
    m_documentBar->setValue(int(m_offset));
}

void BatchProgressDialog::SetDocumentProgress(int value)
{
    m_documentBar->setValue(int(float(value) * m_scale + m_offset));
}

void BatchProgressDialog::OnDocumentConversionFinished()
{
    // A preparatory task only moves the offset on, so the next one starts where this one's tenth
    // ends. The main task, with message 0, fills the bar, counts the file and clears the offset
    // for the next file.
    if (m_lastMessage != 0) {
        m_offset += 100;
        return;
    }
    m_documentBar->setValue(m_documentBar->maximum());
    m_batchBar->setValue(m_batchBar->value() + 1);
    m_offset = 0;
}

// The captions are fixed, so the text is dropped; the slot exists for the converter's signal.
void BatchProgressDialog::SetMessage(const QString&) {}

} // namespace KWB
} // namespace Corvanta
