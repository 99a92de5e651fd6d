#pragma once
// The properties dialog of underline and squiggly annotations: the markup
// dialog's colour, title, subject and date, with an opacity slider from 1
// to 100 per cent and an opacity field without validator (its text read as
// a whole number, anything else as 0, which the slider raises to 1).
//
// Live preview: the page item fills the dialog from its model, connects
// ColorChanged and OpacityChanged to its own display setters, runs the
// dialog and afterwards shows the model's values again. ChangedValues gives
// the dialog's value only for the controls the user changed (a setter is
// no change), so an opacity of 0, which the slider shows as 1, stays 0
// unless the user moves it. GUI thread only.

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"

#include <QColor>
#include <QDialog>
#include <QString>

namespace Corvanta {

class Ui_UnderlineOptionsDialog;

class UnderlineOptionsDialog : public QDialog, public KWB::OptionsDialogKit::CommonFieldsOwner {
    Q_OBJECT

public:
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
    };

    explicit UnderlineOptionsDialog(QWidget* parent = nullptr);
    ~UnderlineOptionsDialog() override;

    Values ChangedValues(const Values& model) const { return ChangedCommonValues(model); }

public slots:
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    void ShowColorPickDialog();
    void EmitOpacityChanged(int value);

signals:
    void OpacityChanged(qreal opacity);
    void ColorChanged(QColor lineColor);

private:
    Ui_UnderlineOptionsDialog* m_ui;
};

} // namespace Corvanta
