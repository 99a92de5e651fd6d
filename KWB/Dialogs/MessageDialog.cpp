/*
 * Prepares what the message boxes share: an optional icon column, an empty content row and an OK
 * button. A derived box then adds its label from CreateMessageLabel to m_contentRow and hands
 * m_okButton to FinishLayout, as InfoMessageDialog does; the constructor leaves both steps open.
 */
#include "KWB/Dialogs/MessageDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/ImageLabel.h"
#include "KWB/Widgets/Label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

MessageDialog::MessageDialog(const char* iconPath, QWidget* parent)
    : Dialog(nullptr, parent, Qt::WindowFlags()), m_okButton(nullptr), m_contentRow(new QHBoxLayout)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_contentRow->setSpacing(GetUIScaledSize(10));
    if (iconPath) {
        auto* column = new QVBoxLayout;
        column->setSpacing(GetUIScaledSize(10));
        column->addWidget(
            new ImageLabel(QString::fromLatin1(iconPath), GetUIScaledSize(46), GetUIScaledSize(45), this));
        // The stretch takes up spare height, so the icon stays at the top beside a long text.
        column->addStretch();
        m_contentRow->addLayout(column);
    }
    m_mainLayout->addLayout(m_contentRow);
    m_okButton = new FooterButton(tr("&OK"), this);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::close);
}

MessageDialog::~MessageDialog() = default;

QLabel* MessageDialog::CreateMessageLabel(const QString& text)
{
    // The format is plain before the text arrives, so markup in it is never
    // parsed, not even once.
    auto* label = new Label(QString(), this);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    m_messageLabel = label;
    return label;
}

QString PadShortMessage(const QString& text)
{
    // A text with no break or one break gets another, while a text with two breaks is returned as
    // it is.
    if (text.count(QLatin1Char('\n')) <= 1)
        return text + QLatin1Char('\n');
    return text;
}

} // namespace KWB
} // namespace Corvanta
