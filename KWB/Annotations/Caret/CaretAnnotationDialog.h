#pragma once
// The properties dialog of a caret annotation: colour, opacity (0 to 100
// per cent; the field takes 100 or at most two digits and stays empty until
// the slider moves), the paragraph symbol check box, title, subject and
// date. Live preview and ChangedValues as in the other options dialogs:
// only what the user changed leaves the model's value. GUI thread only.

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"

#include <QColor>
#include <QDialog>
#include <QString>

namespace Corvanta {

class Ui_CaretAnnotationDialog;

class CaretAnnotationDialog : public QDialog, public KWB::OptionsDialogKit::CommonFieldsOwner {
    Q_OBJECT

public:
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
        bool paragraphSymbol = false;
    };

    explicit CaretAnnotationDialog(QWidget* parent = nullptr);
    ~CaretAnnotationDialog() override;

    // Moves the slider only; the field shows the slider's value once the
    // slider has moved.
    void SetOpacity(double opacity);
    void SetParagraphSymbol(bool on);
    bool IsParagraphSymbolChecked() const;
    bool IsParagraphSymbolChanged() const { return m_paragraphChanged; }
    Values ChangedValues(const Values& model) const;

public slots:
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    void ShowColorPickDialog();
    void EmitOpacityChanged(int value);

signals:
    void ColorChanged(QColor color);
    void OpacityChanged(qreal opacity);
    void ParagraphCheckBoxChanged(bool selected);

private:
    Ui_CaretAnnotationDialog* m_ui;
    bool m_paragraphChanged = false;
};

} // namespace Corvanta
