#pragma once
// The options of a conversion to page images: format, JPEG quality, HTML
// gallery or one multi-page file, GIF speed, black and white, and the size
// by a dimension or by a scale. Edits the caller's settings record, which
// changes only when Convert is pressed.

#include "KWB/Conversion/Convert2ImagesDialogSettings.h"
#include "KWB/Dialogs/Dialog.h"

class QButtonGroup;
class QLabel;

namespace Corvanta {
namespace KWB {

class CheckBox;
class FooterButton;
class RadioButton;
class Slider;
class SpinBox;

class Convert2ImagesDialog : public Dialog {
    Q_OBJECT
public:
    Convert2ImagesDialog(Convert2ImagesDialogSettings& settings, QWidget* parent);
    ~Convert2ImagesDialog() override;

    // Runs the dialog on the caller's record; true when accepted.
    bool Exec();
    void Load();
    void Save();

    // The controls, for tests and screenshots.
    RadioButton* GetFormatButton(int format) const { return m_formats[format]; }
    RadioButton* GetSizeByButton(int by) const { return by == 0 ? m_byDimension : m_byScale; }
    RadioButton* GetDimensionButton(int dimension) const { return dimension == 0 ? m_widthButton : m_heightButton; }
    RadioButton* GetScaleButton(int index) const { return m_scales[index]; } // 25, 50, 100, 200, 400, Other
    Slider* GetQualitySlider() const { return m_quality; }
    QLabel* GetQualityValueLabel() const { return m_qualityValue; }
    CheckBox* GetGalleryBox() const { return m_gallery; }
    CheckBox* GetMultipageBox() const { return m_multipage; }
    SpinBox* GetSpeedBox() const { return m_speed; }
    SpinBox* GetWidthBox() const { return m_width; }
    SpinBox* GetHeightBox() const { return m_height; }
    SpinBox* GetOtherScaleBox() const { return m_otherScale; }
    FooterButton* GetConvertButton() const { return m_convert; }
    FooterButton* GetCancelButton() const { return m_cancel; }
    FooterButton* GetResetButton() const { return m_reset; }

public slots:
    void OnImageFormatChanged(QWidget* button);
    void OnJPEGImageQualitySliderValueChanged(int value);
    void OnCreateHTMLGalleryCheckBoxToggled(bool checked);
    void OnMultipageImageCheckBoxToggled(bool checked);
    void OnImageSizeIsDefinedByChanged(QWidget* button);
    void OnDimensionChanged(QWidget* button);
    void OnScaleChanged(QWidget* button);
    void OnConvertButtonClicked();
    void OnCancelButtonClicked();
    void OnResetButtonClicked();

private:
    void SetQualityRowEnabled(bool enabled);
    void SetSpeedRowEnabled(bool enabled);
    bool IsFormat(int format) const;

    Convert2ImagesDialogSettings& m_settings;
    Convert2ImagesDialogSettings m_work;

    RadioButton* m_formats[5];
    QLabel* m_qualityLabel;
    Slider* m_quality;
    QLabel* m_qualityValue;
    CheckBox* m_gallery;
    CheckBox* m_multipage;
    QLabel* m_speedLabel;
    SpinBox* m_speed;
    QLabel* m_speedUnit;
    CheckBox* m_blackAndWhite;
    RadioButton* m_byDimension;
    RadioButton* m_byScale;
    RadioButton* m_widthButton;
    RadioButton* m_heightButton;
    SpinBox* m_width;
    SpinBox* m_height;
    QLabel* m_widthUnit;
    QLabel* m_heightUnit;
    RadioButton* m_scales[6];
    SpinBox* m_otherScale;
    QLabel* m_percent;
    FooterButton* m_convert;
    FooterButton* m_cancel;
    FooterButton* m_reset;
};

} // namespace KWB
} // namespace Corvanta
