#pragma once
// The properties dialog of the closed shapes (circle, square, polygon): the
// border's dash pattern, thickness (0 to 12), colour and opacity, the fill
// colour, title and subject, and the modification date shown.
//
// The style list offers seven patterns; a pattern set that none of them
// equals is appended once and selected. Live preview and ChangedValues as
// in MarkupAnnotationOptionsDialog: a width of 1.5, shown as 1, stays 1.5
// unless the user changes the thickness. GUI thread only.

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

namespace Corvanta {
class Ui_ClosedShapeOptionsDialog;

class ClosedShapeOptionsDialog : public QDialog, public KWB::OptionsDialogKit::CommonFieldsOwner {
    Q_OBJECT

public:
    struct Values {
        KWB::DashPattern dashPattern;
        double thickness = 1.0;
        QColor lineColor;
        QColor fillColor;
        double opacity = 1.0;
        QString title;
        QString subject;
    };

    explicit ClosedShapeOptionsDialog(QWidget* parent = nullptr);
    ~ClosedShapeOptionsDialog() override;

    void AddLineDashStyle(const KWB::DashPattern& pattern);
    void SetLineDashPattern(const KWB::DashPattern& pattern);
    KWB::DashPattern GetLineDashPattern() const;
    // The patterns the style list offers, in its order.
    QVector<KWB::DashPattern> GetLineDashStyles() const { return m_style->DashStyles(); }
    void SetThickness(unsigned int thickness);
    int GetThickness() const;
    void SetLineColor(const QColor& color) { SetColor(color); }
    QColor GetLineColor() const { return GetColor(); }
    void SetFillColor(const QColor& color);
    QColor GetFillColor() const;
    // Opacity, title, subject and the date: the common fields'.

    bool IsLineDashPatternChanged() const;
    bool IsThicknessChanged() const;
    bool IsLineColorChanged() const { return IsColorChanged(); }
    bool IsFillColorChanged() const;
    // `model` with the dialog's value for every control the user changed.
    Values ChangedValues(const Values& model) const;

public slots:
    void ShowLineColorPickDialog();
    void ShowFillColorPickDialog();
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    void EmitDashChanged(int index);
    void EmitThicknessChanged(int width);
    void EmitOpacityChanged(int value);

signals:
    void ThicknessChanged(qreal);
    void LineDashPatternChanged(KWB::DashPattern dashPattern);
    void OpacityChanged(qreal opacity);
    void LineColorChanged(QColor lineColor);
    void FillColorChanged(QColor fillColor);

private:
    Ui_ClosedShapeOptionsDialog* m_ui;
    // The line colour is the common fields' colour.
    std::unique_ptr<KWB::OptionsDialogKit::ShapeStyleFields> m_style;
};

} // namespace Corvanta
