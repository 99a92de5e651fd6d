#pragma once
// The properties dialog of the closed shapes (circle, square, polygon): the
// border's dash pattern, thickness (0 to 12), colour and opacity, the fill
// colour, title and subject, and the modification date shown.
//
// The style list offers seven patterns; a pattern set that none of them
// equals is appended once and selected. Live preview and ChangedValues as
// in MarkupAnnotationOptionsDialog: a width of 1.5, shown as 1, stays 1.5
// unless the user changes the thickness. GUI thread only.

#include "KWB/Annotations/DashPattern.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace OptionsDialogKit {
class CommonFields;
}
} // namespace KWB

class Ui_ClosedShapeOptionsDialog;

class ClosedShapeOptionsDialog : public QDialog {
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
    QVector<KWB::DashPattern> GetLineDashStyles() const { return m_dashPatterns; }
    void SetThickness(unsigned int thickness);
    int GetThickness() const;
    void SetOpacity(double opacity);
    double GetOpacity() const;
    void SetLineColor(const QColor& color);
    QColor GetLineColor() const;
    void SetFillColor(const QColor& color);
    QColor GetFillColor() const { return m_fillColor; }
    void SetTitle(const QString& title);
    QString GetTitle() const;
    void SetSubject(const QString& subject);
    QString GetSubject() const;
    void SetModificationDate(const QDateTime& date);

    bool IsLineDashPatternChanged() const { return m_dashChanged; }
    bool IsThicknessChanged() const { return m_thicknessChanged; }
    bool IsLineColorChanged() const;
    bool IsFillColorChanged() const { return m_fillColorChanged; }
    bool IsOpacityChanged() const;
    bool IsTitleChanged() const;
    bool IsSubjectChanged() const;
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
    std::unique_ptr<KWB::OptionsDialogKit::CommonFields> m_fields;
    QColor m_fillColor;
    QVector<KWB::DashPattern> m_dashPatterns;
    bool m_dashChanged = false;
    bool m_thicknessChanged = false;
    bool m_fillColorChanged = false;
};

} // namespace Corvanta
