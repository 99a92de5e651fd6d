#include "KWB/AcroForms/RenameFormFieldDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    setStyleSheet(QStringLiteral("QLabel { color: blue ;}"));
}

void LinkLabel::SetText(QString text)
{
    setText(QStringLiteral("<U>") + text + QStringLiteral("</U>"));
}

void LinkLabel::enterEvent(QEvent*)
{
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void LinkLabel::mousePressEvent(QMouseEvent*) {}

RenameFormFieldDialog::RenameFormFieldDialog(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(220, 90);
    setMaximumSize(220, 90);
    m_label = new QLabel(tr("Field name:"), this);
    m_link = new LinkLabel(this);
    m_link->SetText(tr("All Properties"));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setStyleSheet(QStringLiteral(
        "QLineEdit { border-left: 1px solid black;}QLineEdit { border-top: 1px solid black;}QLineEdit { "
        "border-bottom: 1px solid white;}QLineEdit { border-right: 1px solid white;}"));
    m_requiredBox = new QCheckBox(tr("Required field"), this);
    m_requiredBox->setChecked(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_nameEdit);
    auto* row = new QHBoxLayout();
    row->addWidget(m_requiredBox);
    row->addSpacing(40);
    row->addWidget(m_link);
    layout->addLayout(row);
    connect(m_nameEdit, &QLineEdit::textEdited, this, &RenameFormFieldDialog::DeselectLabelText);
}

void RenameFormFieldDialog::SetName(QString name)
{
    m_nameBefore = name;
    m_nameEdit->setText(name);
    m_nameEdit->selectAll();
}

QString RenameFormFieldDialog::GetName() const
{
    return m_nameEdit->text();
}

bool RenameFormFieldDialog::IsRenamed() const
{
    return m_nameEdit->text() != m_nameBefore;
}

void RenameFormFieldDialog::SetRequired(bool required)
{
    m_requiredBefore = required;
    m_requiredBox->setChecked(required);
}

bool RenameFormFieldDialog::IsRequiredField() const
{
    return m_requiredBox->isChecked();
}

bool RenameFormFieldDialog::IsRequirementChanged() const
{
    return m_requiredBox->isChecked() != m_requiredBefore;
}

bool RenameFormFieldDialog::ChangeMade() const
{
    return IsRenamed() || IsRequirementChanged();
}

void RenameFormFieldDialog::SetEditingFocus()
{
    m_nameEdit->setFocus(Qt::TabFocusReason);
}

void RenameFormFieldDialog::DeselectLabelText()
{
    m_nameEdit->deselect();
}

void RenameFormFieldDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::yellow);
}

RenameDialogProxyWidget::RenameDialogProxyWidget(QGraphicsItem* parent) : QGraphicsProxyWidget(parent)
{
    setAcceptHoverEvents(true);
}

void RenameDialogProxyWidget::SetRenameDialog(RenameFormFieldDialog* dialog)
{
    m_dialog = dialog;
    setWidget(dialog);
}

void RenameDialogProxyWidget::SetEditingFocus()
{
    if (m_dialog)
        m_dialog->SetEditingFocus();
}

void RenameDialogProxyWidget::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsProxyWidget::mousePressEvent(event);
}

void RenameDialogProxyWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsProxyWidget::mouseReleaseEvent(event);
}

void RenameDialogProxyWidget::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsProxyWidget::hoverEnterEvent(event);
}

void RenameDialogProxyWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsProxyWidget::hoverLeaveEvent(event);
}

void RenameDialogProxyWidget::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsProxyWidget::hoverMoveEvent(event);
}

} // namespace KWB
} // namespace Corvanta
