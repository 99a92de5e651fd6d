#pragma once
// The properties dialog of a caret annotation: colour, opacity (0 to 100
// per cent; the field takes 100 or at most two digits and stays empty until
// the slider moves), the paragraph symbol check box, title, subject and
// date. Live preview and ChangedValues as in the other options dialogs:
// only what the user changed leaves the model's value. GUI thread only.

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

class Ui_CaretAnnotationDialog;

class CaretAnnotationDialog : public QDialog {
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

    void SetColor(const QColor& color);
    QColor GetColor() const;
    void SetOpacity(double opacity);
    double GetOpacity() const;
    void SetTitle(const QString& title);
    QString GetTitle() const;
    void SetSubject(const QString& subject);
    QString GetSubject() const;
    void SetModificationDate(const QDateTime& date);
    void SetParagraphSymbol(bool on);
    bool IsParagraphSymbolChecked() const;

    bool IsColorChanged() const;
    bool IsOpacityChanged() const;
    bool IsTitleChanged() const;
    bool IsSubjectChanged() const;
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
    std::unique_ptr<KWB::OptionsDialogKit::CommonFields> m_fields;
    bool m_paragraphChanged = false;
};

} // namespace Corvanta
