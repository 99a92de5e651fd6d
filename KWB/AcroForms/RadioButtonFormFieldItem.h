#pragma once
// A radio button on its page: a click switches the button in the PDF field
// (the library switches the others of its field) and every button of the
// field, on every page of the view, renders its new state.
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/ToggleFormFieldItem.h"

namespace Corvanta {
namespace KWB {

class RadioButtonFormFieldItem;

class RadioButtonFormFieldWidget : public ToggleFormFieldWidget {
    Q_OBJECT
public:
    explicit RadioButtonFormFieldWidget(QWidget* parent) : ToggleFormFieldWidget(false, parent) {}

    void SetImage(const QImage& image);
    void SetImages(const QVector<QImage>& images);

protected:
    bool event(QEvent* event) override { return QFrame::event(event); }
    void mousePressEvent(QMouseEvent* event) override { ToggleFormFieldWidget::mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override { ToggleFormFieldWidget::mouseMoveEvent(event); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override { ToggleFormFieldWidget::focusInEvent(event); }
    void focusOutEvent(QFocusEvent* event) override { ToggleFormFieldWidget::focusOutEvent(event); }
};

// The buttons of one radio field, on every page of a view.
class RadioButtonGroupControler : public ToggleFieldGroup<RadioButtonFormFieldItem> {
public:
    using ToggleFieldGroup::ToggleFieldGroup;
    void AddNewRadioButton(RadioButtonFormFieldItem* item) { Append(item); }
    void DeleteRadioButton(RadioButtonFormFieldItem* item) { RemoveFirst(item); }
};

class RadioButtonFormFieldItem : public ToggleFormFieldItem<RadioButtonFormFieldWidget, RadioButtonAcroForm> {
    Q_OBJECT
public:
    RadioButtonFormFieldItem(FormFieldsControler* controller, BackgroundWidgetItem* background,
                             std::shared_ptr<RadioButtonAcroForm> model, QGraphicsItem* parent);

    std::shared_ptr<RadioButtonAcroForm> GetRadiobuttonFormField() const { return m_model; }
    void RenderNewPicture() override { RenderAndKeepPictures(true); }
    void GetProperties(QMap<QString, QVariant>& properties) override;
    void SetProperties(bool& needsRender, QMap<QString, QVariant>& properties) override;

public slots:
    void EmitStateChanged() override;

protected:
    void keyPressEvent(QKeyEvent* event) override { ProxyFormFieldItem::keyPressEvent(event); }
    void keyReleaseEvent(QKeyEvent* event) override { ProxyFormFieldItem::keyReleaseEvent(event); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool m_builtChecked = false;
    QImage m_image;
};

} // namespace KWB
} // namespace Corvanta
