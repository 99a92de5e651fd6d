#include "KWB/Dialogs/ProgressDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ProgressWidgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags()), m_contentLayout(new QVBoxLayout),
      m_closeButton(new Progress::CloseButton(this)), m_cancelButton(new Progress::StandardButton(tr("&Cancel"), this)),
      m_mainLayout(new QVBoxLayout)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int margin = GetUIScaledSize(3);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(margin, margin, margin, margin);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch();
    top->addWidget(m_closeButton, 0, Qt::AlignBottom);
    connect(m_closeButton, &QPushButton::clicked, this, &ProgressDialog::OnAbort);
    m_mainLayout->addLayout(top);
    m_mainLayout->addSpacing(GetUIScaledSize(-1));

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addSpacing(GetUIScaledSize(15));
    bottom->addWidget(m_cancelButton, 0, Qt::AlignTop);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProgressDialog::OnAbort);
    bottom->addSpacing(GetUIScaledSize(15));
    m_contentLayout->setAlignment(Qt::AlignTop);
    m_contentLayout->setSpacing(0);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->addSpacing(GetUIScaledSize(2));
    bottom->addLayout(m_contentLayout);
    bottom->addSpacing(GetUIScaledSize(30));
    m_mainLayout->addLayout(bottom);

    Init();
}

ProgressDialog::~ProgressDialog()
{
    if (!m_mainLayout->parent())
        delete m_mainLayout;
}

void ProgressDialog::Init()
{
    m_closeButton->setEnabled(true);
    m_cancelButton->setEnabled(true);
}

void ProgressDialog::FinishLayout()
{
    m_mainLayout->addSpacing(GetUIScaledSize(5));
    setLayout(m_mainLayout);
}

void ProgressDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(178, 178, 178, 200));
    const qreal radius = GetUIScaledSize(2);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), radius, radius, Qt::AbsoluteSize);
}

void ProgressDialog::OnAbort()
{
    m_closeButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    emit Aborted();
}

} // namespace KWB
} // namespace Corvanta
