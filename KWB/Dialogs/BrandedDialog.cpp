/*
 * Lays out and paints a frameless window whose background is one SVG image, and styles the widgets
 * that go on it. The constructor sets the size and prepares a main layout that belongs to nobody
 * yet; a derived dialog fills it and FinishLayout installs it. The close button stays outside that
 * layout and is placed by coordinates, while paintEvent draws the image beneath the child widgets.
 */
#include "KWB/Dialogs/BrandedDialog.h"

#include "KWB/Util/Model/UIScale.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

BrandedDialog::Label::Label(const QString& text, QWidget* parent) : QLabel(parent, Qt::WindowFlags())
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(QStringLiteral("QLabel{font-size: %1px;color: white;}").arg(GetUIScaledSize(11)));
}

BrandedDialog::Label::~Label() = default;

BrandedDialog::TextEdit::TextEdit(QWidget* parent) : QTextEdit(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // The first arg() fills %1 with the font size; the second fills both %2 places, so border
    // width and corner radius share one value.
    setStyleSheet(QStringLiteral("QTextEdit{font-size: %1px;border: %2px solid rgb(209, 209, 209);border-radius: "
                                 "%2px;background-color: rgb(255, 255, 255);}QTextEdit:disabled{background-color: "
                                 "rgb(243, 243, 243);}")
                      .arg(GetUIScaledSize(11))
                      .arg(GetUIScaledSize(2)));
}

BrandedDialog::TextEdit::~TextEdit() = default;

BrandedDialog::StandardButton::StandardButton(const QString& text, QWidget* parent)
    : PushButton(QStringLiteral(":/Images/BrandedDialog/StandardButton.svg"), HyphenNaming, text, GetUIScaledSize(12),
                 parent)
{
    setFixedSize(GetUIScaledSize(150), GetUIScaledSize(32));
    // Appended to the present sheet, because setStyleSheet replaces the whole sheet and would drop
    // what the base class may have put there.
    setStyleSheet(styleSheet() + QStringLiteral("QPushButton{color: black;font-weight: bold;}QPushButton:disabled{"
                                                "color: rgb( 128, 128, 128 );}"));
}

BrandedDialog::StandardButton::~StandardButton() = default;

BrandedDialog::CloseButton::CloseButton(QWidget* parent)
    : ImageButton(QStringLiteral(":/Images/BrandedDialog/CloseButton.svg"), HyphenNaming, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(GetUIScaledSize(28), GetUIScaledSize(24));
}

BrandedDialog::CloseButton::~CloseButton() = default;

BrandedDialog::BrandedDialog(const QString& artworkPath, int width, int height, bool wideMargins, QWidget* parent,
                             Qt::WindowFlags flags)
    : QDialog(parent, flags), m_artworkPath(artworkPath), m_mainLayout(new QVBoxLayout)
{
    setFixedSize(width, height);
    if (wideMargins)
        m_mainLayout->setContentsMargins(GetUIScaledSize(40), GetUIScaledSize(20), GetUIScaledSize(40),
                                         GetUIScaledSize(40));
    else
        m_mainLayout->setContentsMargins(GetUIScaledSize(20), GetUIScaledSize(20), GetUIScaledSize(20),
                                         GetUIScaledSize(20));
    m_mainLayout->setSpacing(GetUIScaledSize(10));
    setWindowTitle(QString());
    // Added to the existing flags, so those passed by the caller are kept.
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
}

BrandedDialog::~BrandedDialog()
{
    // setLayout gives the layout a parent, which then deletes it; without that call it has to be
    // deleted here.
    if (!m_mainLayout->parent())
        delete m_mainLayout;
}

void BrandedDialog::FinishLayout(bool withCloseButton)
{
    if (withCloseButton) {
        auto* close = new CloseButton(this);
        // With unscaled sizes and a width of 500, x is 500 - 28 - 10 = 462. The window's width
        // must be set by now, which the constructor has done.
        close->move(width() - close->width() - GetUIScaledSize(10), GetUIScaledSize(10));
        connect(close, &QPushButton::clicked, this, &QDialog::close);
    }
    m_mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    setLayout(m_mainLayout);
}

void BrandedDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QSvgRenderer renderer(m_artworkPath);
    if (renderer.isValid())
        renderer.render(&painter, QRectF(0, 0, width(), height()));
}

} // namespace KWB
} // namespace Corvanta
