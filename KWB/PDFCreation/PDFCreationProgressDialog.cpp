#include "KWB/PDFCreation/PDFCreationProgressDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ProgressWidgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

const char* const kDefaultState = "Printing";

} // namespace

PDFCreationProgressDialog::PDFCreationProgressDialog(const QString& text, const QString& secondText, QWidget* parent)
    : QWidget(parent), m_cancelButton(new Progress::StandardButton(tr("&Cancel"), this)),
      m_closeButton(new Progress::CloseButton(this)),
      m_secondLineLabel(secondText.isEmpty() ? nullptr : new Progress::Label(secondText, this)),
      m_headingLabel(new Progress::Label(text, this)),
      m_stateLabel(new Progress::AnimatedDotsLabel(QString::fromLatin1(kDefaultState), this))
{
    setWindowFlags(Qt::FramelessWindowHint);
    setMinimumSize(GetUIScaledSize(500), GetUIScaledSize(30));
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setAttribute(Qt::WA_TranslucentBackground);

    m_headingLabel->setTextFormat(Qt::PlainText);
    if (m_secondLineLabel)
        m_secondLineLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setTextFormat(Qt::PlainText);

    auto* mainLayout = new QVBoxLayout;
    const int margin = GetUIScaledSize(3);
    mainLayout->setContentsMargins(margin, margin, margin, margin);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(m_closeButton);
    connect(m_closeButton, &QAbstractButton::clicked, this, &PDFCreationProgressDialog::CancelRequestSlot);
    mainLayout->addLayout(closeRow);

    auto* contentRow = new QHBoxLayout;
    contentRow->addSpacing(GetUIScaledSize(15));
    contentRow->addWidget(m_cancelButton);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &PDFCreationProgressDialog::CancelRequestSlot);
    contentRow->addSpacing(GetUIScaledSize(15));
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_headingLabel, 0, Qt::AlignBottom);
    if (m_secondLineLabel)
        texts->addWidget(m_secondLineLabel, 0, Qt::AlignBottom);
    texts->addWidget(m_stateLabel, 0, Qt::AlignTop);
    contentRow->addLayout(texts);
    mainLayout->addLayout(contentRow);
    mainLayout->addSpacing(GetUIScaledSize(5));

    setLayout(mainLayout);
}

PDFCreationProgressDialog::~PDFCreationProgressDialog() = default;

void PDFCreationProgressDialog::Show()
{
    QWidget::show();
    m_stateLabel->StartAnimation();
}

void PDFCreationProgressDialog::Hide()
{
    m_stateLabel->StopAnimation();
    QWidget::hide();
}

void PDFCreationProgressDialog::SetProgressStateMessage(QString message)
{
    m_stateLabel->SetText(message.isEmpty() ? QString::fromLatin1(kDefaultState) : message);
}

void PDFCreationProgressDialog::CancelRequestSlot()
{
    QWidget::hide();
    m_stateLabel->StopAnimation();
    emit CancelSignal();
}

void PDFCreationProgressDialog::ConversionEnd()
{
    emit CloseRequestSignal(this);
}

void PDFCreationProgressDialog::SetVisibleRegion(const QPainterPath& path)
{
    setMask(QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill));
}

void PDFCreationProgressDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath plate;
    const qreal radius = GetUIScaledSize(2);
    plate.addRoundedRect(QRectF(0, 0, width(), height()), radius, radius, Qt::AbsoluteSize);
    painter.fillPath(plate, QBrush(QColor(178, 178, 178, 200)));
}

} // namespace KWB
} // namespace Corvanta
