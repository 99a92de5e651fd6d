#pragma once
// The base of the options dialogs built over the common fields (colour,
// opacity pair, title, subject and date; KWB/Annotations/Dialogs/
// OptionsDialogKit.h): their accessors, the slots of the opacity pair and
// of the colour button, and the two signals of the live preview.
//
// Live preview: the page item fills the dialog from its model, connects
// ColorChanged and OpacityChanged to its own display setters, runs the
// dialog and afterwards shows the model's values again. The dialog knows
// which controls the user changed (a setter is no change): ChangedValues
// gives the dialog's value for each of those and the model's for every other
// one, so an opacity of 0.333, which the slider shows as 33, stays 0.333
// unless the user moves it.
//
// A dialog builds its form, then StartCommonFields over the form's widgets
// (the common fields and the dialog's four connections, in this order:
// slider to UpdateOpacityLineEdit, line edit to UpdateOpacitySlider, colour
// button to ShowColorPickDialog, slider to EmitOpacityChanged), makes its own
// connections and calls m_fields->Track(this) last. GUI thread only.

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <memory>

namespace Corvanta {

class CommonOptionsDialog : public QDialog, public KWB::OptionsDialogKit::CommonFieldsOwner {
    Q_OBJECT

public slots:
    void UpdateOpacityLineEdit(int value);
    // Only a text the user edited moves the slider; the text a setter wrote
    // (33.3 for a third) stands for the value set.
    void UpdateOpacitySlider();
    // The colour picker preset with the colour; a picked colour is stored,
    // shown (ColorPicked) and announced.
    void ShowColorPickDialog();
    void EmitOpacityChanged(int value);

signals:
    void OpacityChanged(qreal opacity);
    void ColorChanged(QColor color);

protected:
    explicit CommonOptionsDialog(QWidget* parent) : QDialog(parent) {}

    template <typename Form> void StartCommonFields(Form& form)
    {
        StartCommonFields(form.m_colorButton, form.m_opacitySlider, form.m_opacityLineEdit, form.m_titleLineEdit,
                          form.m_subjectLineEdit, form.m_modifyDateValue);
    }
    // The same over widgets a form names its own way.
    void StartCommonFields(QAbstractButton* colorButton, QSlider* slider, QLineEdit* opacityEdit,
                           QLineEdit* titleEdit, QLineEdit* subjectEdit, QLabel* dateLabel)
    {
        m_fields = std::make_unique<KWB::OptionsDialogKit::CommonFields>(colorButton, slider, opacityEdit, titleEdit,
                                                                         subjectEdit, dateLabel);
        connect(slider, &QSlider::valueChanged, this, &CommonOptionsDialog::UpdateOpacityLineEdit);
        connect(opacityEdit, &QLineEdit::editingFinished, this, &CommonOptionsDialog::UpdateOpacitySlider);
        connect(colorButton, &QAbstractButton::clicked, this, &CommonOptionsDialog::ShowColorPickDialog);
        connect(slider, &QSlider::valueChanged, this, &CommonOptionsDialog::EmitOpacityChanged);
    }

    // What a dialog shows of a colour just picked, before ColorChanged.
    virtual void ColorPicked() {}
};

} // namespace Corvanta
