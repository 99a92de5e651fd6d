/*
 * Builds a message box from the parts of MessageDialog and limits its label width, either run at
 * once by ShowInfo or returned for the caller to show and delete.
 */
#include "KWB/Dialogs/InfoMessageDialog.h"

#include "KWB/Util/Model/UIScale.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Corvanta {
namespace KWB {

void SetMessageLabelWidths(QWidget* label, unsigned minimumWidth)
{
    const int widest = GetUIScaledSize(800);
    // The INT_MAX limit keeps the cast from turning a huge width negative.
    const int wanted = minimumWidth == 0 ? GetUIScaledSize(300) : int(qMin<unsigned>(minimumWidth, INT_MAX));
    // At a scale of 1, a request of 1000 gives 800, so the minimum stays within the maximum.
    label->setMinimumWidth(qMin(wanted, widest));
    label->setMaximumWidth(widest);
}

InfoMessageDialog::InfoMessageDialog(const QString& text, QWidget* parent, unsigned minimumWidth)
    : MessageDialog(":/Images/MessageBox/message-icon-info.svg", parent)
{
    setWindowTitle(tr("Information"));
    QLabel* label = CreateMessageLabel(PadShortMessage(text));
    SetMessageLabelWidths(label, minimumWidth);
    m_contentRow->addWidget(label, 32);
    FinishLayout(nullptr, m_okButton);
}

InfoMessageDialog::~InfoMessageDialog() = default;

void InfoMessageDialog::ShowInfo(const QString& text, QWidget* parent, unsigned minimumWidth)
{
    InfoMessageDialog box(text, parent, minimumWidth);
    box.exec();
}

InfoMessageDialog* InfoMessageDialog::GetInfoDialog(const QString& text)
{
    return new InfoMessageDialog(text, nullptr, 0);
}

} // namespace KWB
} // namespace Corvanta
