/*
 * Keeps each dialog's slot equal to its index in m_dialogs: a new dialog is appended and placed at
 * the end, and a closed one has its followers moved up before it leaves the list. Adding and
 * closing both finish by recomputing the panel's fixed size from the list.
 */
#include "KWB/PDFCreation/SolicitedPDFCreationProgressPanel.h"

#include "KWB/PDFCreation/PDFCreationProgressDialog.h"
#include "KWB/Util/Model/UIScale.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

SolicitedPDFCreationProgressPanel::SolicitedPDFCreationProgressPanel(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("PDF creation processes in progress"));
    QDialog::hide();
}

SolicitedPDFCreationProgressPanel::~SolicitedPDFCreationProgressPanel() = default;

void SolicitedPDFCreationProgressPanel::Place(PDFCreationProgressDialog* dialog, int slot)
{
    // Before scaling, slot 2 starts at 178 and ends at 266, one unit above slot 3 at 267.
    dialog->setGeometry(0, GetUIScaledSize(89 * slot), dialog->width(), GetUIScaledSize(88));
}

PDFCreationProgressDialog* SolicitedPDFCreationProgressPanel::AddProgressDialog(const QString& text, const QString&)
{
    auto* dialog = new PDFCreationProgressDialog(text, QString(), nullptr);
    m_dialogs.append(dialog);
    // Reparenting turns the dialog into a child widget and leaves it hidden, so Show has to
    // follow.
    dialog->setParent(this);
    dialog->Show();
    Place(dialog, m_dialogs.size() - 1);
    CalculateManagerSize();
    connect(dialog, &PDFCreationProgressDialog::CloseRequestSignal, this,
            &SolicitedPDFCreationProgressPanel::OneDialogIsClosed, Qt::QueuedConnection);
    return dialog;
}

void SolicitedPDFCreationProgressPanel::LayoutDialog(PDFCreationProgressDialog* dialog)
{
    dialog->setParent(this);
    dialog->Show();
    Place(dialog, m_dialogs.size() - 1);
}

void SolicitedPDFCreationProgressPanel::CalculateManagerSize()
{
    if (m_dialogs.isEmpty()) {
        QDialog::hide();
        return;
    }
    int width = 0;
    for (PDFCreationProgressDialog* dialog : m_dialogs)
        width = qMax(width, dialog->width());
    setFixedSize(width, GetUIScaledSize(89 * m_dialogs.size()));
}

void SolicitedPDFCreationProgressPanel::OneDialogIsClosed(PDFCreationProgressDialog* dialog)
{
    const int position = m_dialogs.indexOf(dialog);
    // A second queued request from the same dialog finds no index and stops here, before the
    // pointer is used.
    if (position < 0)
        return;
    for (int i = position + 1; i < m_dialogs.size(); ++i)
        Place(m_dialogs[i], i - 1);
    m_dialogs.removeAt(position);
    dialog->deleteLater();
    // Emitted after the removal, so a listener that asks for the number of dialogs gets the
    // reduced count.
    emit OneDialogIsClosedSignal();
    CalculateManagerSize();
}

void SolicitedPDFCreationProgressPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
}

} // namespace KWB
} // namespace Corvanta
