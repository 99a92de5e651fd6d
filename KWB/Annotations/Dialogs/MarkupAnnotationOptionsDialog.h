#pragma once
// The properties dialog of a markup annotation: colour, opacity, title and
// subject, and the modification date shown. The highlight, strike-out and
// stamp page items run it (the stamp with colour picking switched off).
//
// Live preview: the page item fills the dialog from its model, connects
// ColorChanged and OpacityChanged to its own display setters, runs the
// dialog and afterwards shows the model's values again. The dialog knows
// which controls the user changed (a setter is no change): ChangedValues
// gives the dialog's value for each of those and the model's for every other
// one, so an opacity of 0.333, which the slider shows as 33, stays 0.333
// unless the user moves it. GUI thread only.

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace OptionsDialogKit {
class CommonFields;
}
} // namespace KWB

class Ui_MarkupAnnotationOptionsDialog;

class MarkupAnnotationOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // The values the dialog edits.
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
    };

    explicit MarkupAnnotationOptionsDialog(QWidget* parent = nullptr);
    ~MarkupAnnotationOptionsDialog() override;

    void SetColor(const QColor& color);
    QColor GetColor() const;
    void SetOpacity(double opacity);
    double GetOpacity() const;
    void SetTitle(const QString& title);
    QString GetTitle() const;
    void SetSubject(const QString& subject);
    QString GetSubject() const;
    void SetModificationDate(const QDateTime& date);
    void SetColorPickEnabled(bool enabled);

    // Whether the user changed the control since the dialog was made.
    bool IsColorChanged() const;
    bool IsOpacityChanged() const;
    bool IsTitleChanged() const;
    bool IsSubjectChanged() const;
    // `model` with the dialog's value for every control the user changed.
    Values ChangedValues(const Values& model) const;

public slots:
    void UpdateOpacityLineEdit(int value);
    // Only a text the user edited moves the slider; the text a setter wrote
    // (33.3 for a third) stands for the value set.
    void UpdateOpacitySlider();
    void ShowColorPickDialog();
    void EmitOpacityChanged(int value);

signals:
    void OpacityChanged(qreal opacity);
    void ColorChanged(QColor lineColor);

private:
    Ui_MarkupAnnotationOptionsDialog* m_ui;
    std::unique_ptr<KWB::OptionsDialogKit::CommonFields> m_fields;
};

} // namespace Corvanta
