#pragma once
// The properties dialog of a free text: line (border and callout), fill and
// text colours, thickness (0 to 12), border style, callout line ending,
// opacity, title and subject, and the modification date shown. Its change
// signals drive the page item's live preview. ChangedValues gives the
// model's record with the dialog's value for every control the user
// changed, so that what the dialog cannot show (a width of 2.5, an opacity
// of 0.333, a dash array of another file) stays as it was. GUI thread only.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/FreeText/InDialogFreeTextAnnotationProperties.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace OptionsDialogKit {
class CommonFields;
}
} // namespace KWB

class Ui_FreeTextOptionsDialog;

class FreeTextOptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit FreeTextOptionsDialog(QWidget* parent = nullptr);
    ~FreeTextOptionsDialog() override;

    void SetLineColor(const QColor& color);
    void SetFillColor(const QColor& color);
    void SetTextColor(const QColor& color);
    void SetThickness(unsigned int thickness);
    void SetOpacity(double opacity);
    void SetLineDashPattern(const KWB::DashPattern& pattern);
    void SetCalloutLineEnding(KWB::Annotations::LINE_ENDING_STYLE style);
    void SetTitle(const QString& title);
    void SetSubject(const QString& subject);
    void SetModificationDate(const QDateTime& date);

    QColor GetLineColor() const { return m_lineColor; }
    QColor GetFillColor() const { return m_fillColor; }
    QColor GetTextColor() const { return m_textColor; }
    int GetThickness() const;
    double GetOpacity() const;
    KWB::DashPattern GetDashPattern() const;
    KWB::Annotations::LINE_ENDING_STYLE GetCalloutLineEnding() const;
    QString GetTitle() const;
    QString GetSubject() const;
    QVector<KWB::DashPattern> GetLineDashStyles() const { return m_dashPatterns; }

    // Forgets the changes counted so far (the filling is no change).
    void ResetChanges();
    KWB::InDialogFreeTextAnnotationProperties ChangedValues(
        const KWB::InDialogFreeTextAnnotationProperties& model) const;

public slots:
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    void ShowLineColorPickDialog();
    void ShowFillColorPickDialog();
    void ShowTextColorPickDialog();
    void EmitPenThicknessChanged(int value);
    void EmitEndingChanged(int index);
    void EmitDashPatternChanged(int index);
    void EmitOpacityChanged(int value);
    void AddLineDashStyle(const KWB::DashPattern& pattern);

signals:
    void OpacityChanged(qreal opacity);
    void LineWidthChanged(qreal width);
    void FillColorChanged(QColor color);
    void LineColorChanged(QColor color);
    void TextColorChanged(QColor color);
    void DashPatternChanged(KWB::DashPattern pattern);
    void CalloutEndingChanged(KWB::Annotations::LINE_ENDING_STYLE style);

private:
    bool Pick(QColor& color);

    Ui_FreeTextOptionsDialog* m_ui;
    std::unique_ptr<KWB::OptionsDialogKit::CommonFields> m_fields;
    QColor m_lineColor;
    QColor m_fillColor;
    QColor m_textColor;
    QVector<KWB::DashPattern> m_dashPatterns;
    bool m_lineColorChanged = false;
    bool m_fillColorChanged = false;
    bool m_textColorChanged = false;
    bool m_thicknessChanged = false;
    bool m_dashChanged = false;
    bool m_endingChanged = false;
};

} // namespace Corvanta
