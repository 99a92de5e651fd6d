#pragma once
// The Output tab of the PDF-creation options dialog (the print relay's
// settings window only): whether progress is shown, what is opened when a
// PDF is ready, whether the user confirms its name and folder, how the
// proposed name and folder are chosen (CreationOutputPDFNameGroupBox) and
// what happens when the file exists. GUI thread only.

#include "KWB/PDFCreation/PDFCreationOptionsDialogTabWidget.h"
#include "KWB/Widgets/GroupBox.h"

class QButtonGroup;

namespace Corvanta {
namespace KWB {

class ComboBox;
class StandardButton;

class CreationOutputPDFNameGroupBox : public GroupBox {
    Q_OBJECT
public:
    CreationOutputPDFNameGroupBox(const QString& title, PCROptions& options, PDFCreationOptions& creationOptions,
                                  QWidget* parent = nullptr);
    ~CreationOutputPDFNameGroupBox() override;

    void LoadSettings();
    void SaveSettings();

public slots:
    void BrowseButtonClicked();

private:
    PCROptions& m_options;
    PDFCreationOptions& m_creationOptions;
    RadioButton* m_defaultRadioButton;
    RadioButton* m_lastLocationRadioButton;
    RadioButton* m_lastLocationAndNameRadioButton;
    LineEdit* m_folderEdit;
    StandardButton* m_browseButton;
};

class PDFCreationOutputTabWidget : public PDFCreationOptionsDialogTabWidget {
    Q_OBJECT
public:
    PDFCreationOutputTabWidget(PCROptions& options, PDFCreationOptions& creationOptions, QWidget* parent = nullptr);
    ~PDFCreationOutputTabWidget() override;

public slots:
    void LoadSettings() override;
    void SaveSettings() override;

private:
    CheckBox* m_showProgressCheckBox;
    ComboBox* m_openResultComboBox;
    CheckBox* m_promptCheckBox;
    CreationOutputPDFNameGroupBox* m_nameGroupBox;
    RadioButton* m_replaceRadioButton;
    RadioButton* m_askRadioButton;
    RadioButton* m_alterRadioButton;
    QButtonGroup* m_replaceGroup;
};

} // namespace KWB
} // namespace Corvanta
