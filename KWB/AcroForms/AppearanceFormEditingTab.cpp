#include "KWB/AcroForms/AppearanceFormEditingTab.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

const char* const kTemplateNames[] = {QT_TRANSLATE_NOOP("Corvanta::KWB::AppearanceFormEditingTab", "Light Gray"),
                                      QT_TRANSLATE_NOOP("Corvanta::KWB::AppearanceFormEditingTab", "Gray"),
                                      QT_TRANSLATE_NOOP("Corvanta::KWB::AppearanceFormEditingTab", "Dark Gray"),
                                      QT_TRANSLATE_NOOP("Corvanta::KWB::AppearanceFormEditingTab", "Custom")};

QString TemplateName(int value)
{
    if (value < 0 || value > 3)
        return QString();
    return AppearanceFormEditingTab::tr(kTemplateNames[value]);
}

// Both labels of the page get the width of the wider of the two texts.
int LabelWidth(const QWidget* box)
{
    const QFontMetrics metrics(box->font());
    return qMax(metrics.boundingRect(AppearanceFormEditingTab::tr("Graphic Templates:")).width(),
                metrics.boundingRect(AppearanceFormEditingTab::tr("Font Size:")).width()) +
           4;
}

QString SwatchSheet(bool pressed, const QColor& color)
{
    const QString form = pressed ? QStringLiteral("QPushButton:flat {border: 1px inset black;}QPushButton "
                                                  "{border-radius: 0px;}QPushButton {background: rgb(%1, %2, %3)}")
                                 : QStringLiteral("QPushButton {border: 1px outset black;}QPushButton "
                                                  "{border-radius: 0px;}QPushButton {background: rgb(%1, %2, %3)}");
    return form.arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace

// The colour swatch.

ColorButtonContent::ColorButtonContent(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(SwatchSheet(false, m_color));
}

void ColorButtonContent::SetColor(QColor color)
{
    m_color = color;
    setStyleSheet(SwatchSheet(false, m_color));
}

void ColorButtonContent::SetPressState(bool pressed)
{
    setStyleSheet(SwatchSheet(pressed, m_color));
}

void ColorButtonContent::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    event->ignore();
}

void ColorButtonContent::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    event->ignore();
}

ColorButton::ColorButton(QWidget* parent) : QWidget(parent)
{
    m_content = new ColorButtonContent(this);
    m_content->setGeometry(4, 4, 15, 15);
    setMinimumSize(22, 22);
    setMaximumSize(22, 22);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    connect(this, &ColorButton::Clicked, this, &ColorButton::ShowColorDialog);
}

void ColorButton::SetColor(QColor color)
{
    m_content->SetColor(color);
}

QColor ColorButton::GetColor() const
{
    return m_content->GetColor();
}

void ColorButton::ShowColorDialog()
{
    QColorDialog dialog(m_content->GetColor());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid() || chosen == m_content->GetColor())
        return;
    m_content->SetColor(chosen);
    emit ColorHasToBeChanged(chosen);
}

void ColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(m_hovered ? QColor(255, 175, 56) : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 6, 4, Qt::AbsoluteSize);
    if (m_focusFrame) {
        QPen pen(Qt::blue, 0, Qt::DotLine);
        pen.setCosmetic(true);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(3, 3), QPoint(width() - 4, height() - 4)));
    }
}

void ColorButton::enterEvent(QEvent*)
{
    m_hovered = true;
    update();
}

void ColorButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void ColorButton::focusInEvent(QFocusEvent* event)
{
    m_focusFrame = true;
    update();
    QWidget::focusInEvent(event);
}

void ColorButton::focusOutEvent(QFocusEvent* event)
{
    m_focusFrame = false;
    update();
    QWidget::focusOutEvent(event);
}

void ColorButton::mousePressEvent(QMouseEvent*)
{
    m_focusFrame = true;
    m_content->SetPressState(true);
    update();
}

void ColorButton::mouseReleaseEvent(QMouseEvent*)
{
    m_content->SetPressState(false);
    emit Clicked();
}

// The two group boxes.

TemplatesGroupBox::TemplatesGroupBox(QWidget* parent) : QGroupBox(AppearanceFormEditingTab::tr("Templates"), parent)
{
    m_templates = new QComboBox(this);
    int longest = 0;
    for (int value = 0; value <= 3; ++value) {
        m_templates->addItem(TemplateName(value));
        longest = qMax(longest, TemplateName(value).size());
    }
    m_templates->setMinimumContentsLength(longest);
    m_label = new QLabel(AppearanceFormEditingTab::tr("Graphic Templates:"), this);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setMinimumWidth(LabelWidth(this));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    row->addWidget(m_label, 0, Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_templates);
    row->addStretch();
}

TextGroupBox::TextGroupBox(QWidget* parent) : QGroupBox(AppearanceFormEditingTab::tr("Text"), parent)
{
    m_size = new QComboBox(this);
    m_size->setEditable(true);
    m_size->addItem(AppearanceFormEditingTab::tr("Auto"));
    for (const char* size : {"6", "8", "9", "10", "12", "14", "18"})
        m_size->addItem(QString::fromLatin1(size));
    m_size->setMinimumContentsLength(AppearanceFormEditingTab::tr("Auto").size());
    m_color = new ColorButton(this);
    m_label = new QLabel(AppearanceFormEditingTab::tr("Font Size:"), this);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setMinimumWidth(LabelWidth(this));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    row->addWidget(m_label, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* inner = new QHBoxLayout;
    inner->addWidget(m_size);
    inner->addSpacing(15);
    inner->addWidget(new QLabel(AppearanceFormEditingTab::tr("Text Color:"), this));
    inner->addWidget(m_color);
    row->addLayout(inner);
    row->addStretch();
}

// The page.

AppearanceFormEditingTab::AppearanceFormEditingTab(QWidget* parent) : QWidget(parent)
{
    m_text = new TextGroupBox(this);
    m_templates = new TemplatesGroupBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_templates, 0, Qt::AlignLeft);
    layout->addSpacing(20);
    layout->addWidget(m_text, 0, Qt::AlignLeft);
    m_templates->adjustSize();
    m_text->adjustSize();
    const int width = qMax(m_templates->width(), m_text->width());
    m_templates->setMinimumWidth(width);
    m_text->setMinimumWidth(width);
    connect(m_templates->GetTemplatesBox(), qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AppearanceFormEditingTab::CheckGraphicsTemplate);
}

AppearanceFormEditingTab::~AppearanceFormEditingTab() = default;

QString AppearanceFormEditingTab::GetAppTemplateAsString(AcroFormField::GraphicsTemplates graphicsTemplate)
{
    return TemplateName(static_cast<int>(graphicsTemplate));
}

QString AppearanceFormEditingTab::GetTextSizeAsString(double size)
{
    return size == 0 ? tr("Auto") : QString::number(size, 'g', 6);
}

void AppearanceFormEditingTab::CheckGraphicsTemplate(int graphicsTemplate)
{
    const bool applied = graphicsTemplate != AcroFormField::Custom;
    m_text->GetSizeBox()->setEnabled(applied);
    m_text->GetColorButton()->setEnabled(applied);
    emit DodGraphicsTemplateApplied(applied);
    m_currentTemplate = static_cast<AcroFormField::GraphicsTemplates>(graphicsTemplate);
}

void AppearanceFormEditingTab::SetInitialValues(AcroFormField::GraphicsTemplates graphicsTemplate, double size,
                                                QColor color)
{
    m_initialTemplate = graphicsTemplate;
    m_currentTemplate = graphicsTemplate;
    m_initialSize = size;
    m_initialColor = color;
    CheckGraphicsTemplate(static_cast<int>(graphicsTemplate));
    QComboBox* templates = m_templates->GetTemplatesBox();
    const int templateIndex = templates->findText(GetAppTemplateAsString(graphicsTemplate));
    if (templateIndex >= 0) {
        const QSignalBlocker blocker(templates); // the template has just been applied
        templates->setCurrentIndex(templateIndex);
    }
    QComboBox* sizes = m_text->GetSizeBox();
    const QString sizeText = GetTextSizeAsString(size);
    const int sizeIndex = sizes->findText(sizeText);
    if (sizeIndex >= 0)
        sizes->setCurrentIndex(sizeIndex);
    else
        sizes->setEditText(QString::number(size, 'g', 6));
    m_text->GetColorButton()->SetColor(color);
}

void AppearanceFormEditingTab::CheckForChange(QMap<QString, QVariant>& changes)
{
    QComboBox* templates = m_templates->GetTemplatesBox();
    if (templates->currentText() != GetAppTemplateAsString(m_initialTemplate))
        changes.insert(QStringLiteral("GraphicsTemplates"), static_cast<unsigned int>(m_currentTemplate));
    const QString sizeText = m_text->GetSizeBox()->currentText();
    if (sizeText != GetTextSizeAsString(m_initialSize)) {
        bool number = false;
        const double size = sizeText.trimmed().toDouble(&number);
        if (sizeText == tr("Auto") || (number && std::isfinite(size) && size > 0 && size <= 1000))
            changes.insert(QStringLiteral("TextSize"), sizeText);
    }
    const QColor color = m_text->GetColorButton()->GetColor();
    if (color != m_initialColor)
        changes.insert(QStringLiteral("TextColor"), color);
}

} // namespace KWB
} // namespace Corvanta
