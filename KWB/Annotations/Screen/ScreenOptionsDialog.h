#pragma once
// The properties dialog of one screen: its border (shown or not, width,
// solid or dashed, colour). As the link dialog, it changes only what the
// user changed: each getter answers the value its setter was given until the
// user touches that control. GUI thread only.

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Model/LinkBorder.h"

#include <QColor>
#include <QDialog>
#include <QVector>

#include <memory>

namespace Corvanta {

class Ui_ScreenOptionsDialog;

class ScreenOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScreenOptionsDialog(QWidget* parent);
    ~ScreenOptionsDialog() override;

    KWB::DashPattern GetBorderDashPattern() const;
    double GetBorderWidth() const;
    QColor GetBorderColor() const { return m_color; }

    void SetBorderWidth(double width);
    void SetBorderStyle(KWB::BORDER_LINE_STYLE style);
    void SetBorderColor(const QColor& color);
    void SetBorderDashPattern(const KWB::DashPattern& pattern) { m_givenPattern = pattern; }

    Ui_ScreenOptionsDialog* GetUi() const { return m_ui.get(); }

signals:
    void BorderWidthChanged(qreal width);
    void BorderDashPatternChanged(KWB::DashPattern pattern);
    void BorderColorChanged(QColor color);
    void BorderStyleChanged(KWB::BORDER_LINE_STYLE style);

public slots:
    void EmitBorderDashPatternChanged(int index);
    void EmitBorderWidthChanged(int index);
    void BorderVisibilityChanged(bool visible);
    void ShowColorPickDialog();

private:
    std::unique_ptr<Ui_ScreenOptionsDialog> m_ui;
    QColor m_color;
    QVector<KWB::DashPattern> m_patterns;
    bool m_loading = false;
    double m_givenWidth = 0;
    KWB::DashPattern m_givenPattern;
    bool m_widthChanged = false, m_dashChanged = false;
};

} // namespace Corvanta
