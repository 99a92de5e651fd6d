/*
 * Sets up the balloon's vertical layout and gives its nested widgets their look. The constructor
 * only prepares the layout; it takes effect when FinishLayout installs it, after the subclass has
 * added its content. Both label types go through one helper, so a change of style there reaches
 * the two alike.
 */
#include "KWB/Dialogs/BubbleDialog.h"

#include "KWB/Util/Model/UIScale.h"

#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

void StyleBubbleLabel(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    label->setStyleSheet(QStringLiteral("QLabel{font-size: %1px;color: white;}").arg(GetUIScaledSize(11)));
}

} // namespace

BubbleDialog::BubbleDialog(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout)
{
    const int margin = GetUIScaledSize(10);
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(0);
}

BubbleDialog::~BubbleDialog() = default;

void BubbleDialog::FinishLayout()
{
    // Keeps the balloon at the layout's size hint, so it follows its content until a subclass sets
    // another constraint.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(m_layout);
}

BubbleDialog::CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    StyleBubbleLabel(this, text);
}

BubbleDialog::CaptionLabel::~CaptionLabel() = default;

BubbleDialog::Label::Label(const QString& text, QWidget* parent) : QLabel(parent)
{
    StyleBubbleLabel(this, text);
}

BubbleDialog::Label::~Label() = default;

// The image's file extension is chosen at run time by GetUIScaledResourceFormat.
BubbleDialog::CloseButton::CloseButton(QWidget* parent)
    : ImageButton(QStringLiteral(":/Images/MainTabWidget/close.%1").arg(GetUIScaledResourceFormat()),
                  ImageButton::UnderscoreNaming, parent)
{
    setFixedSize(GetUIScaledSize(14), GetUIScaledSize(14));
    setFocusPolicy(Qt::NoFocus);
}

BubbleDialog::CloseButton::~CloseButton() = default;

} // namespace KWB
} // namespace Corvanta
