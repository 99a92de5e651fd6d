#pragma once
// The properties dialog of an annotation with an icon: the markup dialog's
// colour, opacity (1 to 100 per cent, no validator), title, subject and
// date, and a list of icons to choose from. The movie page item runs it;
// its form is also the sticky-note dialog's.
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
#include <QIcon>
#include <QString>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace OptionsDialogKit {
class CommonFields;
}
} // namespace KWB

class Ui_AttachedAnnotationsOptionsDialog;

class AttachedAnnotationsOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // The values the dialog edits.
    struct Values {
        QColor color;
        double opacity = 1.0;
        QString title;
        QString subject;
        int iconIndex = -1;
    };

    explicit AttachedAnnotationsOptionsDialog(QWidget* parent = nullptr);
    ~AttachedAnnotationsOptionsDialog() override;

    void SetColor(const QColor& color);
    QColor GetColor() const;
    void SetOpacity(double opacity);
    double GetOpacity() const;
    void SetTitle(const QString& title);
    QString GetTitle() const;
    void SetSubject(const QString& subject);
    QString GetSubject() const;
    void SetModificationDate(const QDateTime& date);
    // Appends an entry to the icon list.
    void AddIconChoice(const QIcon& icon, const QString& text);
    // Makes the row current (IconChanged when it changes).
    void SetCurrentIconIndex(unsigned int index);
    // The current row; -1 when there is none.
    int GetIconIndex() const;

    // Whether the user changed the control since the dialog was made.
    bool IsColorChanged() const;
    bool IsOpacityChanged() const;
    bool IsTitleChanged() const;
    bool IsSubjectChanged() const;
    bool IsIconChanged() const { return m_iconChanged; }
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
    void IconChanged(int index);
    void ColorChanged(QColor color);

private:
    Ui_AttachedAnnotationsOptionsDialog* m_ui;
    std::unique_ptr<KWB::OptionsDialogKit::CommonFields> m_fields;
    bool m_iconChanged = false;
};

} // namespace Corvanta
