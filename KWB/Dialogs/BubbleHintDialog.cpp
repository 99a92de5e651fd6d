/*
 * Builds, sizes and paints one hint balloon. The constructor measures the texts with the labels'
 * final fonts and fixes the widget's size from them. paintEvent then draws the outline for that
 * size and has SetVisibleAndMouseSensitiveRegion renew the mask. Outline and mask compute the
 * arrow separately, from the same sizes and StepOneArrowX, so the two have to be changed together.
 */
#include "KWB/Dialogs/BubbleHintDialog.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Util/Model/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QVBoxLayout>

#include <algorithm>

namespace Corvanta {
namespace KWB {

// Step 3 leaves the switch for the final return, which also gives a value outside the enumeration
// a text.
QString BubbleHintDialog::CaptionText(BubbleMeaning meaning)
{
    switch (meaning) {
    case Step1OpenFile:
        return QStringLiteral("STEP 1: OPEN YOUR FILE");
    case Step2SelectData:
        return QStringLiteral("STEP 2: SELECT DATA YOU WANT TO CONVERT");
    case Step3Convert:
        break;
    }
    return QStringLiteral("STEP 3: CONVERT TO YOUR DESIRED OUTPUT FORMAT");
}

QString BubbleHintDialog::HintText(BubbleMeaning meaning)
{
    switch (meaning) {
    case Step1OpenFile:
        return QStringLiteral("Use your mouse to click on \"Open\" in the \"File\" menu <CTRL+O>\nand search your hard "
                              "drive for the document (document.pdf etc..)\nyou want to convert");
    case Step2SelectData:
        return QStringLiteral(
            "You must select the data you want to convert\n(1) Use your mouse - hold down the mouse button and drag "
            "your mouse over the data you want to convert;\nOR (2) Click on the \"Select All\" icon on the Main Tool "
            "Bar;\nOR (3) Use the \"Select...\" options from the \"Edit\" menu");
    case Step3Convert:
        break;
    }
    return QStringLiteral("The following output options can be selected on the toolbar;\n\n"
                          "      Excel              OpenOffice\n"
                          "      Word              HTML\n"
                          "      PowerPoint     AutoCAD\n"
                          "      Publisher        Image\n\n"
                          "NOTE: To DISABLE these helper balloons, uncheck \"Show Tips Ballons\" option in \"Help\" "
                          "menu <F4>");
}

BubbleHintDialog::BubbleHintDialog(unsigned cornerRadius, unsigned arrowWidth, unsigned arrowHeight,
                                   BubbleMeaning meaning, QWidget* parent)
    : BubbleDialog(parent), m_cornerRadius(cornerRadius), m_arrowWidth(arrowWidth), m_arrowHeight(arrowHeight),
      m_meaning(meaning), m_caption(new CaptionLabel(QString(), this)), m_text(new Label(QString(), this)),
      m_close(new CloseButton(this))
{
    connect(m_close, &QAbstractButton::clicked, this, &QWidget::close);
    // Semi-transparent: what lies below shows through, and no window colour
    // is laid under the balloon's own painting (nor under a grab of it).
    setAttribute(Qt::WA_NoSystemBackground);
    // The labels' style sheets set their fonts; measure with those.
    m_caption->ensurePolished();
    m_text->ensurePolished();
    const QFontMetrics captionMetrics(m_caption->font());
    const QFontMetrics textMetrics(m_text->font());

    const QString caption = CaptionText(meaning);
    const QString text = HintText(meaning);
    m_caption->setText(caption);
    m_text->setText(text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int captionLine = captionMetrics.boundingRect(caption).height();
    // The text line that sets the balloon's width, chosen by its place in the hint: the second for
    // steps 1 and 2, the last for step 3. If an edit of HintText moves the longest line, the
    // choice here must follow.
    QString widthLine;
    int textHeight = 0;
    switch (meaning) {
    case Step1OpenFile:
        widthLine = lines.value(1);
        // Heights are counted in caption lines: with a line of 14 pixels and an arrow of 20, step
        // 1 measures 4 * 14 + 20 = 76.
        textHeight = 4 * captionLine;
        break;
    case Step2SelectData:
        widthLine = lines.value(1);
        textHeight = 5 * captionLine;
        break;
    case Step3Convert:
        widthLine = lines.last();
        textHeight = 7 * captionLine + GetUIScaledSize(10);
        break;
    }

    // Keeps the content below the arrow: with an arrow of 20 and an unscaled top margin of 10, the
    // header row starts at 19 + 10 = 29, which is 9 pixels inside the body.
    m_layout->addSpacing(int(m_arrowHeight) - 1);
    auto* header = new QHBoxLayout;
    header->setSpacing(GetUIScaledSize(10));
    header->addWidget(m_caption, 0, Qt::AlignBottom);
    header->addStretch();
    header->addWidget(m_close);
    m_layout->addLayout(header);
    m_layout->addSpacing(GetUIScaledSize(10));
    m_layout->addWidget(m_text);
    // Installs the layout with the base class's fixed-size constraint. That has to be replaced
    // before setFixedSize, or the layout would put its own size hint in place of the measured
    // size.
    FinishLayout();
    // The balloon's size is the measured one: the width line plus 30, the
    // arrow plus the text height. The layout places the content inside it;
    // only where the content needs more height than measured (the caption
    // row, the spacing and every text line) does the balloon grow to it, so
    // that no line of the hint is cut off.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    const int measuredHeight = int(m_arrowHeight) + textHeight;
    setFixedSize(textMetrics.boundingRect(widthLine).width() + GetUIScaledSize(30),
                 std::max(measuredHeight, m_layout->totalSizeHint().height()));
}

BubbleHintDialog::~BubbleHintDialog() = default;

int BubbleHintDialog::StepOneArrowX() const
{
    // Without a manager or without the action, the tool bar counts as shown.
    bool toolbarShown = true;
    if (ActionManager* registry = ActionManager::GetInstance())
        if (Action* action = registry->GetAction(MainToolBarAction))
            toolbarShown = action->isChecked();
    return GetUIScaledSize(toolbarShown ? 30 : 20);
}

void BubbleHintDialog::paintEvent(QPaintEvent* event)
{
    BubbleDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::transparent);

    const qreal w = width(), h = height();
    const qreal r = m_cornerRadius, aw = m_arrowWidth, ah = m_arrowHeight;
    QPainterPath path;
    path.moveTo(r, ah);
    // Qt measures angles counterclockwise from three o'clock, so this arc runs from the top of the
    // corner to its left side. The outline goes on down the left, along the bottom and up the
    // right.
    path.arcTo(QRectF(0, ah, 2 * r, 2 * r), 90, 90);
    path.lineTo(0, h - r);
    path.arcTo(QRectF(0, h - 2 * r, 2 * r, 2 * r), 180, 90);
    // arcTo joins the current point to the start of its arc with a line, so the bottom edge is
    // unbroken up to w - r although this line ends at w - 2r.
    path.lineTo(w - 2 * r, h);
    path.arcTo(QRectF(w - 2 * r, h - 2 * r, 2 * r, 2 * r), 270, 90);
    path.lineTo(w, ah + r);
    path.arcTo(QRectF(w - 2 * r, ah, 2 * r, 2 * r), 0, 90);
    if (m_meaning == Step1OpenFile) {
        const qreal x0 = StepOneArrowX();
        path.lineTo(x0 + aw, ah);
        path.lineTo(x0, 0);
        path.lineTo(x0, ah);
    } else {
        const int halfW = width() / 2, halfAw = int(m_arrowWidth) / 2;
        path.lineTo(halfW + halfAw, ah);
        path.lineTo(halfW, 0);
        path.lineTo(halfW - halfAw, ah);
    }
    path.closeSubpath();
    painter.fillPath(path, QBrush(QColor(76, 76, 76, 230), Qt::SolidPattern));
    SetVisibleAndMouseSensitiveRegion();
}

void BubbleHintDialog::SetVisibleAndMouseSensitiveRegion()
{
    const int w = width(), h = height();
    const int aw = int(m_arrowWidth), ah = int(m_arrowHeight);
    QPolygon polygon;
    polygon << QPoint(0, ah) << QPoint(0, h) << QPoint(w, h) << QPoint(w, ah);
    if (m_meaning == Step1OpenFile) {
        const int x0 = StepOneArrowX();
        polygon << QPoint(x0 + aw + GetUIScaledSize(1), ah) << QPoint(x0, 0) << QPoint(x0, ah);
    } else {
        // The mask's arrow has a wider base than the painted one, which leaves room for the
        // softened slanted edges. Unscaled, with a width of 300 and an arrow of 16, its base runs
        // from 160 to 140, the painted one from 158 to 142.
        polygon << QPoint((w + aw) / 2 + GetUIScaledSize(2), ah) << QPoint(w / 2, 0)
                << QPoint(w / 2 - aw / 2 - GetUIScaledSize(2), ah);
    }
    polygon << QPoint(0, ah);
    const QRegion region(polygon, Qt::OddEvenFill);
    // This runs inside paintEvent and a new mask can cause another paint, so an unchanged one is
    // not set again.
    if (mask() != region)
        setMask(region);
}

} // namespace KWB
} // namespace Corvanta
