#include "KWB/AcroForms/TextEditFormFieldItem.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/Views/BasicPageItem.h"

#include <QFocusEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>

#include <algorithm>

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
    // The field's rectangle is the item's, however small: the editor's own
    // minimum would make the item of a low field taller than the field.
    setMinimumHeight(1);
    setMinimumWidth(1);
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
    ReadEditorState(!newField);
    // What embedding the editor would set on the item at once: the line
    // editor's cursor and the input method.
    if (!m_multiline)
        setCursor(Qt::IBeamCursor);
    setFlag(QGraphicsItem::ItemAcceptsInputMethod, true);
    SetFormsType(FF_TEXT);
}

TextEditFormFieldItem::~TextEditFormFieldItem() = default;

void TextEditFormFieldItem::ReadEditorState(bool fillFromModel)
{
    m_state = EditorState();
    Guarded("Cannot read the text field", [&] {
        if (fillFromModel) {
            m_state.text = m_textModel->GetText();
            const double modelSize = m_textModel->GetTextSize();
            m_state.size = static_cast<float>(modelSize) > 0 ? static_cast<float>(modelSize) : 11.0;
            m_state.color = m_textModel->GetTextColor();
        }
        m_state.password = m_textModel->GetTextSpecificFlag(TextAcroForm::Password);
        m_state.limit = m_textModel->GetCharacterLimit();
    }, false);
    if (fillFromModel) {
        // As read up to a refusal, the rest as the defaults.
        if (!m_state.text)
            m_state.text = QString();
        if (!m_state.size)
            m_state.size = 11.0;
    }
}

QWidget* TextEditFormFieldItem::MakeEditor()
{
    if (m_multiline) {
        m_textEdit = new TextEditFormFieldWidget(nullptr);
        if (m_state.text)
            m_textEdit->setPlainText(*m_state.text);
        if (m_state.size)
            m_textEdit->SetFontSize(*m_state.size);
        m_textEdit->SetTextColor(m_state.color);
        connect(m_textEdit, &QTextEdit::textChanged, this, &TextEditFormFieldItem::WriteTypedText);
        return m_textEdit;
    }
    m_lineEdit = new LineEditFormFieldWidget(nullptr);
    if (m_state.text)
        m_lineEdit->setText(*m_state.text);
    if (m_state.size)
        m_lineEdit->SetFontSize(*m_state.size);
    m_lineEdit->SetTextColor(m_state.color);
    m_lineEdit->setEchoMode(m_state.password ? QLineEdit::Password : QLineEdit::Normal);
    // What the field keeps is what can be typed (a comb's cells), so that
    // nothing typed is dropped when the text is written; QLineEdit counts
    // UTF-16 units, the library characters, which differ only beyond the
    // Basic Multilingual Plane.
    if (m_state.limit > 0)
        m_lineEdit->setMaxLength(int(std::min<unsigned>(m_state.limit, 32767)));
    connect(m_lineEdit, &QLineEdit::textEdited, this, &TextEditFormFieldItem::WriteTypedText);
    return m_lineEdit;
}

void TextEditFormFieldItem::WriteTypedText()
{
    if (!m_editing || IsReadOnly())
        return;
    bool password = true;
    const auto read = [&] { password = m_textModel->GetTextSpecificFlag(TextAcroForm::Password); };
    const auto write = [&] { m_textModel->SetText(GetText()); };
    // A password's value is never stored in the file.
    if (Guarded("Cannot read the text field", read, false) && !password)
        Guarded("Cannot write the text field", write, false);
}

void TextEditFormFieldItem::EnsureEditor()
{
    if (widget())
        return;
    const QRectF rect = geometry();
    const Qt::FocusPolicy policy = focusPolicy();
    const bool focusable = flags() & QGraphicsItem::ItemIsFocusable;
    setWidget(MakeEditor());
    setFocusPolicy(policy);
    setFlag(QGraphicsItem::ItemIsFocusable, focusable);
    SetGeometry(rect);
}

LineEditFormFieldWidget* TextEditFormFieldItem::GetLineEdit()
{
    EnsureEditor();
    return m_lineEdit;
}

TextEditFormFieldWidget* TextEditFormFieldItem::GetTextEdit()
{
    EnsureEditor();
    return m_textEdit;
}

void TextEditFormFieldItem::SetText(QString text)
{
    if (m_textEdit)
        m_textEdit->setPlainText(text);
    else if (m_lineEdit)
        m_lineEdit->setText(text);
    else
        m_state.text = text;
}

QString TextEditFormFieldItem::GetText() const
{
    if (m_textEdit)
        return m_textEdit->toPlainText();
    if (m_lineEdit)
        return m_lineEdit->text();
    return m_state.text.value_or(QString());
}

void TextEditFormFieldItem::SetTextColor(QColor color)
{
    if (m_textEdit)
        m_textEdit->SetTextColor(color);
    else if (m_lineEdit)
        m_lineEdit->SetTextColor(color);
    else
        m_state.color = color;
}

void TextEditFormFieldItem::SetTextSize(double size)
{
    if (m_textEdit)
        m_textEdit->SetFontSize(size);
    else if (m_lineEdit)
        m_lineEdit->SetFontSize(size);
    else
        m_state.size = size;
}

void TextEditFormFieldItem::SetMultiline(bool multiline)
{
    m_multiline = multiline;
    ReadEditorState(true);
    QWidget* previous = widget();
    if (!previous) {
        if (multiline)
            unsetCursor();
        else
            setCursor(Qt::IBeamCursor);
        return;
    }
    const QRectF rect = geometry();
    m_textEdit = nullptr;
    m_lineEdit = nullptr;
    QWidget* editor = MakeEditor();
    setWidget(editor); // the proxy gives up the previous editor without deleting it
    SetGeometry(rect);
    delete previous;
}

void TextEditFormFieldItem::SetPassword(bool password)
{
    if (m_lineEdit)
        m_lineEdit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    else if (!m_textEdit)
        m_state.password = password;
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

void TextEditFormFieldItem::ShowFieldValue()
{
    if (m_editing)
        return;
    QString text;
    bool password = false;
    if (!Guarded("Cannot read the text field", [&] {
            password = m_textModel->GetTextSpecificFlag(TextAcroForm::Password);
            text = m_textModel->GetText();
        }, false))
        return;
    if (!password)
        SetText(text);
    RenderNewPicture();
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
    EnsureEditor();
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
        if (!password && !IsReadOnly() &&
            Guarded("Cannot write the text field", [&] { m_textModel->SetText(GetText()); }, true))
            ShowValueInOtherWidgets();
    }
    RenderNewPicture();
    if (GetBackground())
        GetBackground()->Repaint(AcroFormField::Normal);
    ProxyFormFieldItem::focusOutEvent(event);
}

void TextEditFormFieldItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    EnsureEditor();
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
    EnsureEditor();
    QGraphicsProxyWidget::keyPressEvent(event);
}

// The editor follows the pointer (its cursor), offers its own context menu
// and takes dropped text, as when it is there from the start.
void TextEditFormFieldItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    EnsureEditor();
    ProxyFormFieldItem::hoverEnterEvent(event);
}

void TextEditFormFieldItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    EnsureEditor();
    ProxyFormFieldItem::contextMenuEvent(event);
}

void TextEditFormFieldItem::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    EnsureEditor();
    ProxyFormFieldItem::dragEnterEvent(event);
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
