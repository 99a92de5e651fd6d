#include "KWB/AcroForms/TextEditFormFieldItem.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/Views/BasicPageItem.h"

#include <QFocusEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>

namespace Corvanta {
namespace KWB {

namespace {

QString EditingSheet(const char* kind, const QColor& color)
{
    const QColor c = color.isValid() ? color : QColor(0, 0, 0);
    return QStringLiteral("%1 {background: transparent}%1 {color: rgb(%2, %3, %4)}%1 {border: 0px solid transparent}")
        .arg(QLatin1String(kind))
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

QString RestingSheet(const char* kind)
{
    return QStringLiteral("%1{background: transparent}%1{color: transparent}%1{border: 0px solid transparent}")
        .arg(QLatin1String(kind));
}

template <typename Editor> void SetPointSize(Editor* editor, double size)
{
    QFont font = editor->font();
    font.setPointSizeF(size);
    editor->setFont(font);
}

} // namespace

LineEditFormFieldWidget::LineEditFormFieldWidget(QWidget* parent) : QLineEdit(parent)
{
    setStyleSheet(QStringLiteral(
        "QLineEdit {background: transparent}QLineEdit {color: transparent}QLineEdit {border: 0px solid transparent}"));
}

void LineEditFormFieldWidget::SetFontSize(double size)
{
    SetPointSize(this, size);
}

void LineEditFormFieldWidget::SetStyleSheet(bool editing)
{
    setStyleSheet(editing ? EditingSheet("QLineEdit", m_textColor) : RestingSheet("QLineEdit"));
}

TextEditFormFieldWidget::TextEditFormFieldWidget(QWidget* parent) : QTextEdit(parent)
{
    setMinimumHeight(1);
    setMinimumWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The field's value is plain text, never markup.
    setAcceptRichText(false);
    setStyleSheet(QStringLiteral(
        "QTextEdit{ background: transparent}QTextEdit{ color: transparent}QTextEdit {border: 0px solid transparent}"));
}

void TextEditFormFieldWidget::SetFontSize(double size)
{
    SetPointSize(this, size);
}

void TextEditFormFieldWidget::SetStyleSheet(bool editing)
{
    setStyleSheet(editing ? EditingSheet("QTextEdit", m_textColor) : RestingSheet("QTextEdit"));
}

TextEditFormFieldItem::TextEditFormFieldItem(bool newField, FormFieldsControler* controller,
                                             BackgroundWidgetItem* background, std::shared_ptr<TextAcroForm> model,
                                             QGraphicsItem* parent)
    : ProxyFormFieldItem(controller, background, model, parent), m_textModel(std::move(model))
{
    Guarded("Cannot read the text field", [&] { m_multiline = m_textModel->GetTextSpecificFlag(TextAcroForm::Multiline); },
            false);
    setWidget(MakeEditor(!newField));
    SetFormsType(FF_TEXT);
}

TextEditFormFieldItem::~TextEditFormFieldItem() = default;

QWidget* TextEditFormFieldItem::MakeEditor(bool fillFromModel)
{
    QString text;
    double size = 11;
    QColor color;
    bool password = false;
    Guarded("Cannot read the text field", [&] {
        if (fillFromModel) {
            text = m_textModel->GetText();
            const double modelSize = m_textModel->GetTextSize();
            if (static_cast<float>(modelSize) > 0)
                size = static_cast<float>(modelSize);
            color = m_textModel->GetTextColor();
        }
        password = m_textModel->GetTextSpecificFlag(TextAcroForm::Password);
    }, false);
    if (m_multiline) {
        m_textEdit = new TextEditFormFieldWidget(nullptr);
        if (fillFromModel) {
            m_textEdit->setPlainText(text);
            m_textEdit->SetFontSize(size);
            m_textEdit->SetTextColor(color);
        }
        return m_textEdit;
    }
    m_lineEdit = new LineEditFormFieldWidget(nullptr);
    if (fillFromModel) {
        m_lineEdit->setText(text);
        m_lineEdit->SetFontSize(size);
        m_lineEdit->SetTextColor(color);
    }
    m_lineEdit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    return m_lineEdit;
}

void TextEditFormFieldItem::SetText(QString text)
{
    if (m_textEdit)
        m_textEdit->setPlainText(text);
    else if (m_lineEdit)
        m_lineEdit->setText(text);
}

QString TextEditFormFieldItem::GetText() const
{
    if (m_textEdit)
        return m_textEdit->toPlainText();
    return m_lineEdit ? m_lineEdit->text() : QString();
}

void TextEditFormFieldItem::SetTextColor(QColor color)
{
    if (m_textEdit)
        m_textEdit->SetTextColor(color);
    else if (m_lineEdit)
        m_lineEdit->SetTextColor(color);
}

void TextEditFormFieldItem::SetTextSize(double size)
{
    if (m_textEdit)
        m_textEdit->SetFontSize(size);
    else if (m_lineEdit)
        m_lineEdit->SetFontSize(size);
}

void TextEditFormFieldItem::SetMultiline(bool multiline)
{
    const QRectF rect = geometry();
    m_multiline = multiline;
    QWidget* previous = widget();
    m_textEdit = nullptr;
    m_lineEdit = nullptr;
    QWidget* editor = MakeEditor(true);
    setWidget(editor); // the proxy gives up the previous editor without deleting it
    SetGeometry(rect);
    delete previous;
}

void TextEditFormFieldItem::SetPassword(bool password)
{
    if (m_lineEdit)
        m_lineEdit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void TextEditFormFieldItem::SetEditingLook(bool editing)
{
    if (m_textEdit)
        m_textEdit->SetStyleSheet(editing);
    else if (m_lineEdit)
        m_lineEdit->SetStyleSheet(editing);
}

void TextEditFormFieldItem::RenderNewPicture()
{
    RenderPicturesToBackground();
}

void TextEditFormFieldItem::ShowDownPicture()
{
    BackgroundWidgetItem* background = GetBackground();
    if (!background)
        return;
    // Items built with their pictures leave the down picture to be drawn
    // the first time it is shown.
    BasicPageItem* page = GetControler() ? GetControler()->GetPageItem() : nullptr;
    if (page && background->HasImages() && background->Picture(AcroFormField::Down).isNull() &&
        !background->Picture(AcroFormField::Normal).isNull()) {
        QImage down;
        if (Guarded("Cannot render the form field", [&] {
                down = m_textModel->RenderDownPicture(page->scale(), page->GetPixelsPerUnitX(),
                                                      page->GetPixelsPerUnitY());
            }, false))
            background->SetPicture(AcroFormField::Down, down);
    }
    background->Repaint(AcroFormField::Down);
}

void TextEditFormFieldItem::focusInEvent(QFocusEvent* event)
{
    m_editing = true;
    ShowDownPicture();
    SetEditingLook(true);
    ProxyFormFieldItem::focusInEvent(event);
}

void TextEditFormFieldItem::focusOutEvent(QFocusEvent* event)
{
    m_editing = false;
    SetEditingLook(false);
    bool password = false;
    if (Guarded("Cannot read the text field", [&] { password = m_textModel->GetTextSpecificFlag(TextAcroForm::Password); },
                false)) {
        // A password's value is never stored in the file. A refused write
        // leaves the field as it was; the editor keeps what was typed.
        if (!password && !IsReadOnly())
            Guarded("Cannot write the text field", [&] { m_textModel->SetText(GetText()); }, true);
    }
    RenderNewPicture();
    if (GetBackground())
        GetBackground()->Repaint(AcroFormField::Normal);
    ProxyFormFieldItem::focusOutEvent(event);
}

void TextEditFormFieldItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_editing = true;
    ProxyFormFieldItem::mousePressEvent(event);
}

void TextEditFormFieldItem::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (m_editing)
        ProxyFormFieldItem::wheelEvent(event);
    else
        event->ignore();
}

void TextEditFormFieldItem::keyPressEvent(QKeyEvent* event)
{
    if (IsReadOnly())
        return;
    QGraphicsProxyWidget::keyPressEvent(event);
}

void TextEditFormFieldItem::GetProperties(QMap<QString, QVariant>& properties)
{
    ProxyFormFieldItem::GetProperties(properties);
    properties.insert(QStringLiteral("Name"), m_textModel->GetName());
    properties.insert(QStringLiteral("Text"), m_textModel->GetText());
    properties.insert(QStringLiteral("MultilineText"), m_textModel->GetTextSpecificFlag(TextAcroForm::Multiline));
    properties.insert(QStringLiteral("Scrolltext"), m_textModel->GetTextSpecificFlag(TextAcroForm::DoNotScroll));
    properties.insert(QStringLiteral("Password"), m_textModel->GetTextSpecificFlag(TextAcroForm::Password));
    properties.insert(QStringLiteral("LimitCharacters"), false);
    properties.insert(QStringLiteral("NumberOfLimitedCharacters"), 0);
}

void TextEditFormFieldItem::SetProperties(bool& needsRender, QMap<QString, QVariant>& properties)
{
    const QStringList keys = properties.keys();
    Guarded("Cannot update the text field", [&] {
        for (const QString& key : keys) {
            if (key == QLatin1String("MultilineText")) {
                SetMultiline(m_textModel->GetTextSpecificFlag(TextAcroForm::Multiline));
            } else if (key == QLatin1String("Name")) {
                SetName(m_textModel->GetPartialName());
            } else if (key == QLatin1String("Password")) {
                SetPassword(m_textModel->GetTextSpecificFlag(TextAcroForm::Password));
                needsRender = true;
            } else if (key == QLatin1String("Text")) {
                SetText(m_textModel->GetText());
                needsRender = true;
            } else if (key == QLatin1String("TextColor")) {
                SetTextColor(m_textModel->GetTextColor());
                needsRender = true;
            } else if (key == QLatin1String("TextSize")) {
                const float size = static_cast<float>(m_textModel->GetTextSize());
                if (size > 0)
                    SetTextSize(size);
                needsRender = true;
            }
        }
        ProxyFormFieldItem::SetProperties(needsRender, properties);
    }, false);
    if (needsRender)
        RenderNewPicture();
}

} // namespace KWB
} // namespace Corvanta
