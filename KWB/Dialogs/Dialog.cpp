/*
 * Provides a frame for dialogs: the constructor prepares margins and an unowned main layout, the
 * derived dialog fills it, and FinishLayout appends the footer row and installs it. The footer's
 * look and its content are separate: paintEvent fills a band of fixed height at the bottom, while
 * the layout puts the buttons over it. A help click or F1 leads to OnHelpButtonClicked.
 */
#include "KWB/Dialogs/Dialog.h"

#include "KWB/Util/Model/HelpFile.h"
#include "KWB/Util/Icons.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

Dialog::HelpButton::HelpButton(QWidget* parent)
    : ImageButton(QStringLiteral(":/Images/Dialog/HelpButton.svg"), HyphenNaming, parent)
{
    setFixedSize(GetUIScaledSize(26), GetUIScaledSize(26));
    setFocusPolicy(Qt::NoFocus);
}

Dialog::HelpButton::~HelpButton() = default;

Dialog::Dialog(const char* helpPage, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_mainLayout(new QVBoxLayout),
      m_helpPage(helpPage ? QString::fromLatin1(helpPage) : QString())
{
    setWindowIcon(*GetSystemAreaIcon(QStringLiteral(":/Icons/KWBS")));
    const int margin = GetUIScaledSize(10);
    m_mainLayout->setContentsMargins(margin, margin, margin, margin);
    m_mainLayout->setSpacing(GetUIScaledSize(10));
}

Dialog::~Dialog()
{
    // Until FinishLayout installs it, the layout belongs to nobody.
    if (!m_mainLayout->parent())
        delete m_mainLayout;
}

void Dialog::FinishLayout(QWidget* leftWidget, FooterButton* button1, FooterButton* button2, FooterButton* button3,
                          FooterButton* button4)
{
    m_mainLayout->addSpacing(GetUIScaledSize(10));
    auto* footer = new QHBoxLayout;
    footer->setSpacing(GetUIScaledSize(10));
    if (!m_helpPage.isEmpty()) {
        auto* help = new HelpButton(this);
        connect(help, &QPushButton::clicked, this, &Dialog::OnHelpButtonClicked);
        footer->addWidget(help);
        // F1 does what the help button does, wherever the focus is in the
        // dialog.
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1), this);
        connect(key, &QShortcut::activated, this, &Dialog::OnHelpButtonClicked);
    }
    if (leftWidget)
        footer->addWidget(leftWidget);
    footer->addStretch();
    // Null entries are skipped without a gap, and the stretch before them pushes the rest to the
    // right edge.
    for (FooterButton* button : {button1, button2, button3, button4})
        if (button)
            footer->addWidget(button);
    m_mainLayout->addLayout(footer);
    // Holds the dialog at its size hint, also when the content changes later; the user cannot
    // resize it.
    m_mainLayout->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(m_mainLayout);
}

void Dialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The height fits the layout: unscaled, the help button's 26 pixels, the bottom margin of 10
    // and 10 above make 46. A change of margin or button height has to be carried over here.
    const int band = GetUIScaledSize(46);
    const int w = width();
    const int h = height();
    painter.fillRect(QRect(0, 0, w, h - band), QColor(223, 223, 223));
    painter.fillRect(QRect(0, h - band, w, band), QColor(192, 192, 192));
}

void Dialog::OnHelpButtonClicked()
{
    // The local keeps the bytes alive while the call uses the pointer.
    const QByteArray page = m_helpPage.toUtf8();
    OpenHelpFile(page.constData());
}

} // namespace KWB
} // namespace Corvanta
