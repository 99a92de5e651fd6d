#pragma once
// The View tab of the PDF-creation options dialog: the viewer preferences
// written into every created PDF (hidden parts of the viewer's window, window
// placement, page mode and layout) and, in the "Start With" group, the page
// and zoom it opens at. The index of a combo box entry is the value of its
// setting. GUI thread only.

#include "KWB/PDFCreation/PDFCreationOptionsDialogTabWidget.h"
#include "KWB/Widgets/GroupBox.h"

namespace Corvanta {
namespace KWB {

class ComboBox;

class CreationStartWithGroupBox : public GroupBox {
    Q_OBJECT
public:
    CreationStartWithGroupBox(PCROptions& options, PDFCreationOptions& creationOptions, QWidget* parent = nullptr);
    ~CreationStartWithGroupBox() override;

    void LoadSettings();
    void SaveSettings();

public slots:
    // The percentage is enabled exactly while the zoom mode is "Custom".
    void EnableControls();

private:
    PCROptions& m_options;
    PDFCreationOptions& m_creationOptions;
    SpinBox* m_pageSpinBox;
    ComboBox* m_zoomModeComboBox;
    SpinBox* m_zoomSpinBox;
    Label* m_percentLabel;
};

class PDFCreationViewTabWidget : public PDFCreationOptionsDialogTabWidget {
    Q_OBJECT
public:
    PDFCreationViewTabWidget(PCROptions& options, PDFCreationOptions& creationOptions, QWidget* parent = nullptr);
    ~PDFCreationViewTabWidget() override;

public slots:
    void LoadSettings() override;
    void SaveSettings() override;
    // The page mode after full screen is enabled exactly while the page mode
    // is "Full Screen".
    void EnableControls();

private:
    CheckBox* m_hideToolbarCheckBox;
    CheckBox* m_hideUICheckBox;
    CheckBox* m_centerWindowCheckBox;
    CheckBox* m_hideMenubarCheckBox;
    CheckBox* m_resizeWindowCheckBox;
    CheckBox* m_showTitleCheckBox;
    Label* m_pageModeLabel;
    ComboBox* m_pageModeComboBox;
    Label* m_afterFullScreenLabel;
    ComboBox* m_afterFullScreenComboBox;
    Label* m_pageLayoutLabel;
    ComboBox* m_pageLayoutComboBox;
    CreationStartWithGroupBox* m_startWithGroupBox;
};

} // namespace KWB
} // namespace Corvanta
