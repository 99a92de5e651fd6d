#pragma once
// The one controller of folivex, made after the engines have started and
// deleted after the event loop (its destructor writes the user-interface
// settings). It builds the mode manager, the main window and the controllers
// of PDF creation, conversion, document opening, printing, document
// properties and whole-page editing; wires the commands to them; keeps the
// mode manager in step with the current tab's document; turns every request
// to open files into work for the dispatcher, skipping a path already open
// in a tab (exact, case-sensitive comparison); and, installed as the
// application's event filter, hides the hint bubbles when the user types,
// clicks or scrolls. GUI thread only.

#include "KWB/Conversion/Model/SelectionForcing.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/FilePathsAndSourceName.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Corvanta {
namespace KWB {

class ConversionController;
class DocumentPropertiesEditingController;
class MainDocView;
class MainDocumentDispatcher;
class MainWindow;
class ModeManager;
class OnWholePageEditingController;
class OptionsDialog;
class PDFCreationController;
class PDFCreationOptionsDialog;
class PrintController;
class SmallDialogsController;

class MainController : public QObject {
    Q_OBJECT

public:
    MainController();
    ~MainController() override;

    PDFCreationController* GetPDFCreationController() const { return m_pdfCreationController; }
    MainWindow* GetMainWindow() const;
    ModeManager* GetModeManager() const { return m_modeManager; }
    MainDocumentDispatcher* GetDocumentDispatcher() const { return m_dispatcher; }
    MainDocView* GetCurrentDocView() const;
    SmallDialogsController* GetSmallDialogsController() const { return m_smallDialogs; }

    // Called by the main window when it closes: the commands are deleted
    // and every connection of the controllers to this one is cut.
    void Disconnect();
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void DocumentInteractionModeChanged(DocumentInteractionMode mode);
    void EmitSaveButtonDisabledSignal(bool isDisabled);

public slots:
    void OnOpenFileRequested(const QString& filePath, const QString& sourceFilePath = QString(),
                             const QString& password = QString());
    void OnOpenFilesRequested(KWB::FilePathsAndSourceNames requests);

private slots:
    void ActivateBusyMode(KWB::MainDocView* view);
    void CreateShortcuts();
    void GoToPageDialogSlot();
    void OnDocumentOpen(KWB::MainDocView* view);
    void OnDocumentOpenCancelled(QString filePath);
    void OnDocumentSelectionChanged(KWB::MainDocView* view);
    void OnDocumentInteractionModeChanged(KWB::MainDocView* invoker, DocumentInteractionMode mainMode,
                                          DocumentInteractionSubMode subMode);
    void OnEditActionToggled(bool checked);
    void OnMainTabWidgetDocumentClosed(KWB::MainDocView* view);
    void OnMainTabWidgetTabChanged();
    void OnOCROptionChanged(SelectionForcing selectionForcing);
    void OnConversionOptionsChanged();
    void OnPDFCreationOptionsChanged();
    void OnTakeSnapshotActionTriggered();
    void OnDocOpenPasswordChanged(QString filePath, QString password);
    void OnDocOpenPasswordCancelled(QString filePath);
    void TellAFriendSlot();
    void HelpOnlineSlot();
    void UpdateActionAfterModeChange(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    void UpdateEditDocumentAction(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    void UpdateExcelSettings();
    void UpdateRotateButtonActions(DocumentInteractionMode mode);
    void OnPrintAction();
    void OnPageSetupAction();
    void ZoomToDialogSlot();
    void ShowBallonsSlot(bool checked);
    void ShowConversionOptionsDialog();
    void ShowPDFCreationOptionsDialog();
    void OnFooterToolbarVisible(bool visible);

private:
    void Connect();
    bool IsDocumentOpened(const QString& path) const;
    void SetConversionActionsEnabled(bool enabled);
    void ConnectView(MainDocView* view, bool connect);
    void SetMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    PrintController* Printing();

    // The window; null once it has closed (Disconnect) or gone.
    MainWindow* Window() const { return m_windowGuard && !m_disconnected ? m_mainWindow : nullptr; }
    MainWindow* m_mainWindow = nullptr;
    QPointer<QObject> m_windowGuard;
    bool m_disconnected = false;
    // Made when first shown, so that start-up does not wait for them.
    QPointer<OptionsDialog> m_conversionOptionsDialog;
    QPointer<PDFCreationOptionsDialog> m_pdfCreationOptionsDialog;
    PDFCreationController* m_pdfCreationController = nullptr;
    ConversionController* m_conversionController = nullptr;
    SmallDialogsController* m_smallDialogs = nullptr;
    PrintController* m_printController = nullptr;
    MainDocumentDispatcher* m_dispatcher = nullptr;
    DocumentPropertiesEditingController* m_propertiesController = nullptr;
    OnWholePageEditingController* m_wholePageController = nullptr;
    QPointer<MainDocView> m_currentView;
    ModeManager* m_modeManager = nullptr;
    ErrorHandler m_errorHandler;
};

} // namespace KWB
} // namespace Corvanta
