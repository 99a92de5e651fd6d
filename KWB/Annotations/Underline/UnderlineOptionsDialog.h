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

class Ui_UnderlineOptionsDialog;

class UnderlineOptionsDialog : public QDialog {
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

    void SetColor(const QColor& color);
    QColor GetColor() const;
    void SetOpacity(double opacity);
    double GetOpacity() const;
    void SetTitle(const QString& title);
    QString GetTitle() const;
    void SetSubject(const QString& subject);
    QString GetSubject() const;
    void SetModificationDate(const QDateTime& date);

    bool IsColorChanged() const;
    bool IsOpacityChanged() const;
    bool IsTitleChanged() const;
    bool IsSubjectChanged() const;
    Values ChangedValues(const Values& model) const;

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
    std::unique_ptr<KWB::OptionsDialogKit::CommonFields> m_fields;
};

} // namespace Corvanta
