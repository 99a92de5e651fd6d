#pragma once
// The options of a conversion to a CAD drawing: format, colour palette,
// units, polyline width, insertion point, merging of segments and scale.
// Starts from the stored conversion settings and stores the choices only
// when "save as default" is checked. Numbers are shown as the shortest text
// that reads back as the same value, so accepting unchanged passes on the
// stored values exactly.

#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Dialogs/Dialog.h"

class QButtonGroup;

namespace Corvanta {
namespace KWB {

class CheckBox;
class FooterButton;
class LineEdit;
class RadioButton;

class Convert2AutoCADDialog : public Dialog {
    Q_OBJECT
public:
    explicit Convert2AutoCADDialog(QWidget* parent);
    ~Convert2AutoCADDialog() override;

    void accept() override;

    ConversionParams::TargetFormat GetFormat() const { return m_format; }
    AutoCADConversionOptions::ColorPalette GetColorPalette() const { return m_palette; }
    AutoCADConversionOptions::Units GetUnits() const { return m_units; }
    AutoCADConversionOptions::PolylineWidth GetPolylineWidth() const { return m_width; }
    double GetInsertionPointX() const { return m_x; }
    double GetInsertionPointY() const { return m_y; }
    bool GetMergeSegments() const { return m_merge; }
    double GetScale() const { return m_scale; }

    // The controls, for the caller's tests and the screenshots.
    LineEdit* GetXEdit() const { return m_xEdit; }
    LineEdit* GetYEdit() const { return m_yEdit; }
    LineEdit* GetScaleEdit() const { return m_scaleEdit; }
    CheckBox* GetSaveAsDefault() const { return m_saveAsDefault; }
    RadioButton* GetDXFButton() const { return m_dxf; }
    FooterButton* GetConvertButton() const { return m_convert; }
    FooterButton* GetCancelButton() const { return m_cancel; }

    // The shortest text that reads back as `value`.
    static QString NumberText(double value);

private:
    ConversionParams::TargetFormat m_format;
    AutoCADConversionOptions::ColorPalette m_palette;
    AutoCADConversionOptions::Units m_units;
    AutoCADConversionOptions::PolylineWidth m_width;
    double m_x, m_y;
    bool m_merge;
    double m_scale;

    QButtonGroup* m_groups[4];
    RadioButton* m_dwg;
    RadioButton* m_dxf;
    LineEdit* m_xEdit;
    LineEdit* m_yEdit;
    LineEdit* m_scaleEdit;
    CheckBox* m_mergeBox;
    CheckBox* m_saveAsDefault;
    FooterButton* m_convert;
    FooterButton* m_cancel;
};

} // namespace KWB
} // namespace Corvanta
