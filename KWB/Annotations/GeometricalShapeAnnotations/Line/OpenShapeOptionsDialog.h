#pragma once
// The properties dialog of the open shapes (line, polyline): the two line
// endings, the dash style, thickness (0 to 12), colour, fill colour of the
// closed endings and opacity, title and subject, and the modification date
// shown. The dialog never touches an annotation: it holds values and
// reports the user's edits through its signals, for the page item's live
// preview.
//
// The style list offers seven patterns; a pattern set that none of them
// equals is appended once and selected. ChangedValues carries the model's
// value for every control the user did not change (a width of 1.5 shown as
// 1 stays 1.5). "Locked" and "Make Properties Default" are shown and have
// no effect. GUI thread only.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogOpenShapeProperties.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>

namespace Corvanta {
class Ui_OpenShapeOptionsDialog;

class OpenShapeOptionsDialog : public QDialog, public KWB::OptionsDialogKit::CommonFieldsOwner {
    Q_OBJECT

public:
    explicit OpenShapeOptionsDialog(QWidget* parent = nullptr);
    ~OpenShapeOptionsDialog() override;

    void SetStartLineStyle(KWB::Annotations::LINE_ENDING_STYLE style);
    void SetEndLineStyle(KWB::Annotations::LINE_ENDING_STYLE style);
    void SetLineDashPattern(const KWB::DashPattern& pattern);
    void SetThickness(unsigned int thickness);
    void SetLineColor(const QColor& color) { SetColor(color); }
    void SetFillColor(const QColor& color);
    // Opacity, title, subject and the date: the common fields'.
    void SetStyleIconSize(QSize size);
    void AddLineDashStyle(const KWB::DashPattern& pattern);
    void AddStartLinePic(const QPixmap& picture);
    void AddEndLinePic(const QPixmap& picture);

    KWB::Annotations::LINE_ENDING_STYLE GetFirstEndLineStyle() const;
    KWB::Annotations::LINE_ENDING_STYLE GetSecondEndLineStyle() const;
    KWB::DashPattern GetLineDashPattern() const;
    unsigned int GetThickness() const;
    QColor GetLineColor() const { return GetColor(); }
    QColor GetFillColor() const;
    // The patterns the style list offers, in its order.
    QVector<KWB::DashPattern> GetLineDashStyles() const { return m_style->DashStyles(); }

    // `model` with the dialog's value for every control the user changed.
    KWB::InDialogOpenShapeProperties ChangedValues(const KWB::InDialogOpenShapeProperties& model) const;

signals:
    void EndingChanged(unsigned int index, KWB::Annotations::LINE_ENDING_STYLE style);
    void ThicknessChanged(double width);
    void LineDashPatternChanged(KWB::DashPattern dashPattern);
    void OpacityChanged(double opacity);
    void LineColorChanged(QColor lineColor);
    void FillColorChanged(QColor fillColor);

private slots:
    void ShowLineColorPickDialog();
    void ShowFillColorPickDialog();
    void LineStartEndingChanged(int choice);
    void LineEndEndingChanged(int choice);
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    void EmitLineDashPatternChanged(int choice);
    void EmitThicknessChanged(int value);
    void EmitOpacityChanged(int value);

private:
    Ui_OpenShapeOptionsDialog* m_ui;
    // The line colour is the common fields' colour.
    std::unique_ptr<KWB::OptionsDialogKit::ShapeStyleFields> m_style;
    bool m_startChanged = false;
    bool m_endChanged = false;
};

} // namespace Corvanta
