#pragma once
// A combo box on its page: a transparent, always editable QComboBox over
// the field's picture. At rest only its drop-down button shows; while it
// is edited or its list is open the background shows the field without its
// text and the combo box shows the text in the field's colour. A choice
// from the list goes into the PDF field at once; typed text (only where
// the field allows custom text) at focus-out by mouse or Tab.
#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>

namespace Corvanta {
namespace KWB {

// The line inside the combo box: transparent at rest, passing keys on
// only when the field allows custom text.
class LineEditComboBox : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEditComboBox(QWidget* parent);

    void SetEditable(bool editable) { m_editable = editable; }
    bool IsEditable() const { return m_editable; }
    void SetColor(QColor color) { m_color = color; }
    void SetStyleSheet(bool coloured);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_editable = false;
    QColor m_color;
};

class ComboBoxFormFieldWidget : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBoxFormFieldWidget(QWidget* parent);

    void SetStyleSheet(bool editing);
    void SetFontSize(double size);
    void SetTextColor(QColor color);
    void SetEditable(bool editable) { m_line->SetEditable(editable); }
    void SetItems(const QStringList& items);
    LineEditComboBox* GetLine() const { return m_line; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void HidePopUp();
    void ShowPopUp();
    // After the list has opened (and taken its place).
    void PopUpOpened();

protected:
    void focusInEvent(QFocusEvent* event) override { QComboBox::focusInEvent(event); }
    void focusOutEvent(QFocusEvent* event) override { QComboBox::focusOutEvent(event); }

private:
    QColor m_textColor;
    LineEditComboBox* m_line;
};

class ComboBoxFormFieldItem : public ProxyFormFieldItem {
    Q_OBJECT
public:
    // The stacking value of an item whose list is open: above every other
    // item of the scene.
    static constexpr double PopUpZValue = 1.7e308;

    ComboBoxFormFieldItem(bool newField, FormFieldsControler* controller, BackgroundWidgetItem* background,
                          std::shared_ptr<ComboBoxAcroForm> model, QGraphicsItem* parent);
    ~ComboBoxFormFieldItem() override;

    void SetWorkingMode(DocumentInteractionSubMode mode) override;
    void RenderNewPicture() override;
    void ShowFieldValue() override;
    AcroFormField::PictureStates ShownPicture() const override
    {
        return m_editingLook ? AcroFormField::Down : AcroFormField::Normal;
    }
    void GetProperties(QMap<QString, QVariant>& properties) override;
    void SetProperties(bool& needsRender, QMap<QString, QVariant>& properties) override;

    void ChangeCurrentItem(QString) {}
    void SetItems(QStringList items);
    void SetSelection(QString text);
    void SetTextColor(QColor color) { m_widget->SetTextColor(color); }
    void SetTextSize(double size) { m_widget->SetFontSize(size); }
    void SetEditable(bool editable) { m_widget->SetEditable(editable); }
    void Sort();

    ComboBoxFormFieldWidget* GetComboBox() const { return m_widget; }
    bool IsPopUpShown() const { return m_popUpShown; }

public slots:
    void HidePopUp();
    void ShowPopUp();
    void ChangeCurrentSelection(QString text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void ConnectChoice(bool on);
    void OnIndexChanged(int index);
    // Typing makes the document count as changed while the field still has
    // the focus (Save, the question on closing); the value is written when
    // the field gives the focus up, which saving and closing make it do.
    void OnTextTyped();
    // Writes `text` as the field's selection and renders anew; a refused
    // write shows the error and brings the widget back to the model.
    void WriteSelection(const QString& text);
    void ShowModelSelection();
    void SetLook(bool editing);
    // Moves the open list (a proxy of the scene) into the part of the page
    // its view shows: below the field where it fits there, else above it,
    // else as high as it fits; no taller than the view.
    void PlacePopUp();

    bool m_mousePressed = false;
    bool m_popUpShown = false;
    bool m_editingLook = false;
    ComboBoxFormFieldWidget* m_widget;
    std::shared_ptr<ComboBoxAcroForm> m_comboModel;
    QMetaObject::Connection m_choice;
};

} // namespace KWB
} // namespace Corvanta
