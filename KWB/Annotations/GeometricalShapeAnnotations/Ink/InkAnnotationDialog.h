#pragma once
// The options dialog of an ink annotation: line colour, dash style,
// thickness (0 to 99) and opacity on its "Appearance" page, title, subject
// and the modification date on its "General" page. The dialog never touches
// an annotation: it holds values and reports the user's edits through its
// signals, for the page item's live preview.
//
// The style list offers seven patterns; a pattern set that none of them
// equals (list and offset) is appended and selected. ChangedValues carries
// the model's value for every control the user did not change (a width of
// 1.5 shown as 1 stays 1.5, an opacity of 0.333 stays). "Locked" and "Make
// Properties Default" are shown and have no effect. GUI thread only.

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InDialogInkAnnotationProperties.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QVector>

class Ui_InkAnnotationDialog;

namespace Corvanta {

class InkAnnotationDialog : public QDialog {
    Q_OBJECT

public:
    explicit InkAnnotationDialog(QWidget* parent = nullptr);
    ~InkAnnotationDialog() override;

    void SetLineDashPattern(const KWB::DashPattern& pattern);
    void SetThickness(unsigned int thickness);
    void SetOpacity(double opacity);
    void SetLineColor(const QColor& color);
    void SetTitle(const QString& title);
    void SetSubject(const QString& subject);
    void SetModificationDate(const QDateTime& date);
    void AddLineDashStyle(const KWB::DashPattern& pattern);

    KWB::DashPattern GetLineDashPattern() const;
    int GetThickness() const;
    double GetOpacity() const;
    QColor GetLineColor() const;
    QString GetTitle() const;
    QString GetSubject() const;
    // The patterns the style list offers, in its order.
    QVector<KWB::DashPattern> GetLineDashStyles() const { return m_dashPatterns; }

    // `model` with the dialog's value for every control the user changed.
    KWB::InDialogInkAnnotationProperties ChangedValues(const KWB::InDialogInkAnnotationProperties& model) const;

signals:
    void ThicknessChanged(double width);
    void LineDashPatternChanged(KWB::DashPattern dashPattern);
    void OpacityChanged(double opacity);
    void LineColorChanged(QColor lineColor);

private slots:
    void ShowColorPickDialog();
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    void EmitLineDashPatternChanged(int index);
    void EmitThicknessChanged(int value);
    void EmitOpacityChanged(int value);

private:
    ::Ui_InkAnnotationDialog* m_ui;
    std::unique_ptr<KWB::OptionsDialogKit::CommonFields> m_fields;
    QVector<KWB::DashPattern> m_dashPatterns;
    bool m_dashChanged = false;
    bool m_thicknessChanged = false;
};

} // namespace Corvanta
