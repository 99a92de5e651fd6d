#pragma once
// A text field on its page: a transparent editor over the field's picture.
// While the field is edited the background shows the field without its
// text and the editor shows the text in the field's colour; at focus-out
// the text goes into the PDF field (a password field's never) and the
// pictures are rendered anew. The editor (and its embedding) is made when
// it is first needed (focus, a click, a key, or a caller asking for it);
// until then the item keeps what the editor would have been given.
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"

#include <QColor>
#include <QLineEdit>
#include <QTextEdit>

#include <optional>

namespace Corvanta {
namespace KWB {

class LineEditFormFieldWidget : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEditFormFieldWidget(QWidget* parent);

    void SetFontSize(double size);
    void SetTextColor(QColor color) { m_textColor = color; }
    void SetStyleSheet(bool editing);

signals:
    void TextEditIsCompleted(QString text);
    void TextEditIsStarted(QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override { QLineEdit::mousePressEvent(event); }
    void focusInEvent(QFocusEvent* event) override { QLineEdit::focusInEvent(event); }
    void focusOutEvent(QFocusEvent* event) override { QLineEdit::focusOutEvent(event); }

private:
    QColor m_textColor;
};

class TextEditFormFieldWidget : public QTextEdit {
    Q_OBJECT
public:
    explicit TextEditFormFieldWidget(QWidget* parent);

    void SetFontSize(double size);
    void SetTextColor(QColor color) { m_textColor = color; }
    void SetStyleSheet(bool editing);

protected:
    void mousePressEvent(QMouseEvent* event) override { QTextEdit::mousePressEvent(event); }
    void focusInEvent(QFocusEvent* event) override { QTextEdit::focusInEvent(event); }
    void focusOutEvent(QFocusEvent* event) override { QTextEdit::focusOutEvent(event); }

private:
    QColor m_textColor;
};

class TextEditFormFieldItem : public ProxyFormFieldItem {
    Q_OBJECT
public:
    TextEditFormFieldItem(bool newField, FormFieldsControler* controller, BackgroundWidgetItem* background,
                          std::shared_ptr<TextAcroForm> model, QGraphicsItem* parent);
    ~TextEditFormFieldItem() override;

    void SetText(QString text);
    QString GetText() const;
    void SetTextColor(QColor color);
    void SetTextSize(double size);
    void SetMultiline(bool multiline);
    void SetPassword(bool password);
    void SetScrollingLongText(bool) {}

    bool IsMultiline() const { return m_multiline; }
    bool IsEditing() const { return m_editing; }
    // The editor of the field's kind, made now if it is not there yet;
    // null for the other kind.
    LineEditFormFieldWidget* GetLineEdit();
    TextEditFormFieldWidget* GetTextEdit();
    bool HasEditor() const { return widget() != nullptr; }

    void RenderNewPicture() override;
    // The field's text in the editor (or what it will be made with) and
    // the pictures, unless the field is being edited here.
    void ShowFieldValue() override;
    AcroFormField::PictureStates ShownPicture() const override
    {
        return m_editing ? AcroFormField::Down : AcroFormField::Normal;
    }
    void GetProperties(QMap<QString, QVariant>& properties) override;
    void SetProperties(bool& needsRender, QMap<QString, QVariant>& properties) override;

signals:
    void TextEditIsCompletedSignal(unsigned int widgetNumber, QString text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    // What the editor is made with: read from the model (text, size and
    // colour only when `fillFromModel`) and kept up to date by the setters
    // while there is no editor.
    struct EditorState {
        std::optional<QString> text;
        std::optional<double> size;
        QColor color;
        bool password = false;
        // /MaxLen: the single-line editor takes no more characters.
        unsigned limit = 0;
    };
    void ReadEditorState(bool fillFromModel);
    // What the user types reaches the field at once, so that the document
    // counts as changed (Save, the question on closing) while the field
    // still has the focus; the focus-out writes it again and draws it.
    void WriteTypedText();
    // Makes the editor of the current kind from m_state.
    QWidget* MakeEditor();
    // Embeds the editor when there is none, the item's geometry and
    // input flags kept.
    void EnsureEditor();
    void SetEditingLook(bool editing);
    // Shows picture Down, drawing it first when the item was built without.
    void ShowDownPicture();

    bool m_multiline = false;
    bool m_editing = false;
    TextEditFormFieldWidget* m_textEdit = nullptr;
    LineEditFormFieldWidget* m_lineEdit = nullptr;
    std::shared_ptr<TextAcroForm> m_textModel;
    EditorState m_state;
};

} // namespace KWB
} // namespace Corvanta
