#pragma once
// The "PDF Creation Options" window: every PDF-creation setting, the
// engine's (PCROptions) and the application's (PDFCreationOptions), on one
// tab per group. folivex runs it modally over the process-wide records
// (Main); the print relay shows it modeless and above other windows, with an
// extra Output tab (Standalone); the relay's save dialog runs it over one
// job's copies (PerJob, without "Save as Default").
//
// All editing happens on working copies. Every Show and Exec starts again
// from the records given to the constructor; OK and "Save as Default" hand
// the working copies back (the latter also writes both default files),
// Cancel and closing the window leave the records as they were. "Save to
// File..." writes the engine settings only, to a .pcrt template that is
// replaced only by a complete new file; "Load from File..." reads one into
// the working copy. OK, "Save as Default" and "Save to File..." first ask
// every tab whether its values may be saved; a refusing tab becomes current.
// GUI thread only.

#include "KWB/Dialogs/Dialog.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"

#include <QList>

namespace Corvanta {
namespace KWB {

class FooterButton;
class PDFCreationCompressionTabWidget;
class PDFCreationFontsAndColorsTabWidget;
class PDFCreationGeneralTabWidget;
class PDFCreationOptionsDialogTabWidget;
class PDFCreationOutputTabWidget;
class PDFCreationSecurityTabWidget;
class PDFCreationViewTabWidget;
class StandardButton;
class TabWidget;

class PDFCreationOptionsDialog : public Dialog {
    Q_OBJECT

public:
    enum Appearance { Main = 0, Standalone = 1, PerJob = 2 };

    PDFCreationOptionsDialog(Appearance appearance, PCROptions& options, PDFCreationOptions& creationOptions,
                             QWidget* parent = nullptr);
    ~PDFCreationOptionsDialog() override;

    // Copies the records into the working copies, loads every tab and shows
    // the window without waiting (neither raised nor activated).
    void Show();
    // The same preparation, then runs the window modally; true when it ended
    // with OK.
    bool Exec();

    void LoadSettings();
    void SaveSettings();
    // False at the first tab that refuses its values; that tab becomes current.
    bool IsValuesValid();

    TabWidget* GetTabWidget() const { return m_tabWidget; }
    const PCROptions& GetWorkingOptions() const { return m_workingOptions; }
    const PDFCreationOptions& GetWorkingCreationOptions() const { return m_workingCreationOptions; }

signals:
    void PDFCreationOptionsChanged();

public slots:
    void MetricsUnitChanged(const QString& unit);
    void RestoreStandardButtonPressed();
    void SetAsDefaultButtonPressed();
    void LoadFromFile();
    void SaveToFile();
    void accept() override;
    void reject() override;

private:
    void Prepare();
    void HandOver();
    QList<PDFCreationOptionsDialogTabWidget*> Tabs() const;

    PCROptions& m_options;
    PDFCreationOptions& m_creationOptions;
    PCROptions m_workingOptions;
    PDFCreationOptions m_workingCreationOptions;
    TabWidget* m_tabWidget = nullptr;
    StandardButton* m_restoreStandardButton = nullptr;
    StandardButton* m_setAsDefaultButton = nullptr;
    StandardButton* m_saveToFileButton = nullptr;
    StandardButton* m_loadFromFileButton = nullptr;
    FooterButton* m_okButton = nullptr;
    FooterButton* m_cancelButton = nullptr;
    PDFCreationGeneralTabWidget* m_generalTab = nullptr;
    PDFCreationSecurityTabWidget* m_securityTab = nullptr;
    PDFCreationCompressionTabWidget* m_compressionTab = nullptr;
    PDFCreationFontsAndColorsTabWidget* m_fontsAndColorsTab = nullptr;
    PDFCreationViewTabWidget* m_viewTab = nullptr;
    PDFCreationOutputTabWidget* m_outputTab = nullptr;
};

} // namespace KWB
} // namespace Corvanta
