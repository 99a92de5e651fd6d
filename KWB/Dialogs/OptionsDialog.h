#pragma once
// The "Conversion Options" window: the everyday settings of the conversion
// engine and the application's conversion preferences on three tabs
// ("General", "Word", "Excel"), the common length unit, and the buttons that
// restore the standard options, make the current ones the default, and save
// or load a settings file. Ctrl+A opens the advanced name/value editor over
// the same working copy.
//
// All editing happens on working copies of the two settings objects given to
// the constructor. Every Exec (and Show) starts again from those objects; OK
// hands the copies over without writing files, "Save as Default" hands them
// over and writes the defaults files, Cancel and closing the window leave the
// objects as they were. Only a change of the common unit takes effect at once
// and stays after Cancel. Lengths of the engine are points; the fields show
// them in the common unit.
//
// The controls carry object names (see the constructor) so that their owner
// and tests can find them. User-interface thread only.

#include "KWB/Dialogs/Dialog.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/VUDOptions.h"

#include <functional>

class QCloseEvent;
class QShortcut;

namespace Corvanta {
namespace KWB {

class CheckBox;
class ComboBox;
class DoubleSpinBox;
class FooterButton;
class Label;
class RadioButton;
class SpinBox;
class StandardButton;
class TabWidget;

// The Word formatting preset of the "Formatting:" buttons.
enum MSWordFormatting {
    MSWordFormattingKeepLayout = 0,
    MSWordFormattingMoreEditable = 1,
    MSWordFormattingCustom = 2,
};

class OptionsDialog : public Dialog {
    Q_OBJECT

public:
    enum AnchorGraphicsType {
        AnchorGraphicsToPage = 0,
        AnchorGraphicsToParagraph = 1,
    };

    OptionsDialog(VUDOptions& vudOptions, ConversionOptions& conversionOptions, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // Copies the application's objects into the working copies, loads the
    // controls and runs the window modally; true when it was accepted (OK).
    bool Exec();
    // The same preparation, then shows the window without waiting.
    void Show();

    // Transfer between the controls and the working copies. The saves report
    // an engine setter's refusal through the dialog's error handler (an error
    // box) and return normally; settings after the refused one keep their
    // values.
    void LoadKWB();
    void LoadVUD();
    void SaveKWB();
    void SaveVUD();

    // Enabling rules of the Word tab (see the slots).
    void SetInsertHeadersConfiguration(bool insert, bool enabled);
    void SetInsertFootersConfiguration(bool insert, bool enabled);
    void SetAutoCalculateHeadersConfiguration(bool autoCalculate, bool enabled);
    void SetAutoCalculateFootersConfiguration(bool autoCalculate, bool enabled);
    void SetAnchorGraphicsConfiguration(AnchorGraphicsType type, bool enabled);
    void SetMSWordFormattingConfiguration(const MSWordFormatting& formatting);
    // Switches the common unit to the one an item of the unit combo box names
    // and converts the four length fields.
    void SetCommonUnit(const QString& unitText);

signals:
    // After OK and "Save as Default", once the application's objects hold the
    // new values.
    void ConversionOptionsChanged();

public slots:
    void OnAdvancedOptionsDialog();
    void AutoSpacingCheckBoxStateChanged();
    void UseCustomMarginsRadioButtonToggled(bool checked);
    void KeepLayoutRadioButtonToggled(bool checked);
    void MoreEditableRadioButtonToggled(bool checked);
    void CustomRadioButtonToggled(bool checked);
    void AutoManualGraphicsRadioButtonToggled(bool checked);
    void InsertHeaderCheckBoxStateChanged();
    void AutoCalculateHeadersCheckBoxStateChanged();
    void AutoCalculateFootersCheckBoxStateChanged();
    void InsertFootersCheckBoxStateChanged();
    void UseTablesCheckBoxStateChanged();
    void OnCommonUnitChange(const QString& newCommonUnit);
    void RestoreStandardButtonClicked();
    void SetAsDefaultButtonClicked();
    void LoadButtonClicked();
    void SaveButtonClicked();
    void OkButtonClicked();
    void CancelButtonClicked();
    void ErrorThrown(const KWB::Error& error);

protected:
    // Closing through the frame only ends the dialog, as Cancel does.
    void closeEvent(QCloseEvent* event) override;

private:
    void Prepare();
    void HandOver();
    void SetLengthRanges(int unit);
    void AddStandardResolutions();
    void SetFontSizeRowEnabled(bool enabled);
    void ReportTransferError(const Error& error);
    void Transfer(const char* function, int line, const std::function<void()>& body);

    QWidget* BuildGeneralTab();
    QWidget* BuildWordTab();
    QWidget* BuildExcelTab();

    VUDOptions& m_vudOptions;
    ConversionOptions& m_conversionOptions;
    VUDOptions m_workingVUDOptions;
    ConversionOptions m_workingConversionOptions;
    ErrorHandler m_errorHandler;

    TabWidget* m_tabWidget = nullptr;
    StandardButton* m_restoreStandardButton = nullptr;
    StandardButton* m_setAsDefaultButton = nullptr;
    StandardButton* m_loadButton = nullptr;
    StandardButton* m_saveButton = nullptr;
    ComboBox* m_unitComboBox = nullptr;
    FooterButton* m_okButton = nullptr;
    FooterButton* m_cancelButton = nullptr;
    QShortcut* m_advancedShortcut = nullptr;

    // General
    CheckBox* m_autoSpacingCheckBox = nullptr;
    CheckBox* m_autoSpacingNumbersCheckBox = nullptr;
    RadioButton* m_standardGapRadioButton = nullptr;
    RadioButton* m_smallerGapRadioButton = nullptr;
    CheckBox* m_replaceUnrecognizedCheckBox = nullptr;
    RadioButton* m_eliminateAllRadioButton = nullptr;
    RadioButton* m_eliminateExcelRadioButton = nullptr;
    RadioButton* m_keepAllCharsRadioButton = nullptr;
    CheckBox* m_retainFontNamesCheckBox = nullptr;
    ComboBox* m_resolutionComboBox = nullptr;
    CheckBox* m_openAfterConversionCheckBox = nullptr;

    // Word
    RadioButton* m_calculateMarginsRadioButton = nullptr;
    RadioButton* m_defaultMarginsRadioButton = nullptr;
    RadioButton* m_customMarginsRadioButton = nullptr;
    DoubleSpinBox* m_customMarginSpinBox = nullptr;
    RadioButton* m_autoGraphicsRadioButton = nullptr;
    RadioButton* m_manualGraphicsRadioButton = nullptr;
    CheckBox* m_imagesToBackgroundCheckBox = nullptr;
    CheckBox* m_vectorToBackgroundCheckBox = nullptr;
    RadioButton* m_rtfRadioButton = nullptr;
    RadioButton* m_word2007RadioButton = nullptr;
    CheckBox* m_keepHyphensCheckBox = nullptr;
    DoubleSpinBox* m_columnWidthSpinBox = nullptr;
    CheckBox* m_useTablesCheckBox = nullptr;
    CheckBox* m_exactRowHeightCheckBox = nullptr;
    RadioButton* m_keepLayoutRadioButton = nullptr;
    RadioButton* m_moreEditableRadioButton = nullptr;
    RadioButton* m_customRadioButton = nullptr;
    Label* m_lineBreaksLabel = nullptr;
    RadioButton* m_bestLayoutRadioButton = nullptr;
    RadioButton* m_fewerRadioButton = nullptr;
    RadioButton* m_minimumRadioButton = nullptr;
    CheckBox* m_insertHeadersCheckBox = nullptr;
    CheckBox* m_autoHeadersCheckBox = nullptr;
    Label* m_headerValueLabel = nullptr;
    DoubleSpinBox* m_headerValueSpinBox = nullptr;
    CheckBox* m_insertFootersCheckBox = nullptr;
    CheckBox* m_autoFootersCheckBox = nullptr;
    Label* m_footerValueLabel = nullptr;
    DoubleSpinBox* m_footerValueSpinBox = nullptr;
    Label* m_fontSizeLabel = nullptr;
    SpinBox* m_fontSizeSpinBox = nullptr;
    Label* m_fontSizePointsLabel = nullptr;
    Label* m_anchorLabel = nullptr;
    RadioButton* m_anchorPageRadioButton = nullptr;
    RadioButton* m_anchorParagraphRadioButton = nullptr;

    // Excel
    CheckBox* m_dataAsTextCheckBox = nullptr;
    CheckBox* m_trailingMinusCheckBox = nullptr;
    CheckBox* m_separateDollarCheckBox = nullptr;
    CheckBox* m_europeanCheckBox = nullptr;
    CheckBox* m_tableUnfoldCheckBox = nullptr;
    CheckBox* m_rotatedTextCheckBox = nullptr;
    RadioButton* m_csvRadioButton = nullptr;
    RadioButton* m_excel2007RadioButton = nullptr;
};

} // namespace KWB
} // namespace Corvanta
