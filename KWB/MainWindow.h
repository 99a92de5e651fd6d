#pragma once
// The application's one top-level window: the menu bar, the "Tools" tool
// bar with the main tool bar, the document tabs, the footer tool bar in the
// status bar and three docks (the preview panel on the left, the custom
// spreadsheet panel on the right, the custom spreadsheet preview table at
// the bottom), all hidden at start. It restores and stores its geometry and
// dock state through the user-interface options, turns dropped files and
// File > Open into one OpenFilesRequest each, follows the current document
// view (DocumentChange, passed on to the menu bar, the footer, the preview
// panel and the custom spreadsheet panel in that order), places the hint
// bubbles and the PDF-creation progress bubble, and closes every tab (each
// may ask first) before it closes itself.
//
// Exit (action 11, Control+Q) is added to the window so that its shortcut
// works wherever the focus is. Control+Alt+A opens the advanced interface
// options. GUI thread only.

#include "KWB/Dialogs/BubbleHintDialog.h"
#include "KWB/DocumentSwap.h"
#include "KWB/Model/Error.h"
#include "KWB/FilePathsAndSourceName.h"
#include "KWB/ModeManager/ModeObjectItem.h"

#include <QMainWindow>
#include <QPointer>

class QToolBar;

namespace Corvanta {
namespace KWB {

class BubbleHintController;
class CreationProgressBubble;
class CustomExcelPanel;
class DockWidget;
class FooterToolBar;
class IReadOnlyDoc;
class MainController;
class MainDocView;
class MainTabWidget;
class MainToolBar;
class MenuBar;
class ModeManager;
class PreviewPanelWidget;
class SolicitedPDFCreationProgressPanel;
class StatusBar;
class TableView;

class MainWindow : public QMainWindow, public ModeObjectItem, public DocumentSwap {
    Q_OBJECT

public:
    MainWindow(ModeManager* modeManager, MainController* controller, QWidget* parent = nullptr);
    ~MainWindow() override;

    MenuBar* GetMenuBar() const { return m_menuBar; }
    QWidget* GetCentralWidget() const { return m_centralWidget; }
    MainTabWidget* GetTabWidget() const { return m_tabWidget; }
    MainToolBar* GetMainToolBar() const { return m_mainToolBar; }
    FooterToolBar* GetFooterToolBar() const { return m_footerToolBar; }
    StatusBar* GetStatusBar() const { return m_statusBar; }
    QToolBar* GetToolBarHolder() const { return m_toolBarHolder; }
    PreviewPanelWidget* GetPreviewPanel() const { return m_previewPanel; }
    TableView* GetCustomExcelPreviewTable() const { return m_previewTable; }
    DockWidget* GetCustomExcelPreviewDock() const { return m_previewDock; }
    CustomExcelPanel* GetCustomExcelPanel() const { return m_customExcelPanel; }
    QWidget* GetContentAndLayoutPanel() const { return nullptr; }
    BubbleHintController* GetBubbleHintController() const { return m_bubbleController; }
    BubbleHintDialog* GetBubble(BubbleHintDialog::BubbleMeaning meaning) const;
    CreationProgressBubble* GetCreationProgressBubble() const { return m_creationProgressBubble; }
    SolicitedPDFCreationProgressPanel* GetCreationProgressPanel() const { return m_creationProgressPanel; }
    MainDocView* GetCurrentView() const;
    bool IsCustomExcelPreviewDockVisible() const;
    bool IsCreationProgressVisible() const;

    // The hint flag: whether hint bubbles are switched on. Written by the
    // bubble controller only.
    bool GetHintFlag() const { return m_hintFlag; }
    void SetHintFlag(bool on) { m_hintFlag = on; }

    QPoint CalculateBubblesPosition(BubbleHintDialog::BubbleMeaning meaning) const;
    QPoint GetTabWidgetCentralPosition() const;
    void ShowCreationProgressBubble(bool show);

    void DocumentChange(MainDocView* previous, MainDocView* current) override;
    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

public slots:
    void OpenTwitter();
    void OpenFacebook();
    void SetMainToolbarVisible(bool visible);
    void SetCustomExcelPanelVisible(bool visible);
    void ShowCustomExcelPanel(bool show);
    void ShowCustomExcelPreviewTableDock(bool show);
    void ShowErrorMessageBox(KWB::Error error);
    void ShowFileOpenDialog();
    void ShowPreviewPanel(bool show);
    void ShowFirstStepBubble();

signals:
    void LoadCECTemplateRequest(QString filePath);
    void SaveCECTemplateRequest(QString filePath);
    void OpenFilesRequest(KWB::FilePathsAndSourceNames requests);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void CleanUp();
    void CalculateProgressBubblePosition();
    void LoadCustomExcelTemplate();
    void SaveCustomExcelTemplate();
    void HideCustomExcelPreviewDock();
    void ShowCustomExcelPreviewDock();
    void CustomExcelPreviewModelChanged(KWB::IReadOnlyDoc* docPtr);

private:
    void SetupMenuBar();
    void SetupMainLayout();
    void CreatePreviewPanel();
    void BindActions();
    QPoint CreationProgressBubblePosition() const;

    bool m_hintFlag = false;
    QPointer<MainDocView> m_currentView;
    MainController* m_controller;
    ModeManager* m_modeManager;
    MenuBar* m_menuBar = nullptr;
    QWidget* m_centralWidget = nullptr;
    MainTabWidget* m_tabWidget = nullptr;
    MainToolBar* m_mainToolBar = nullptr;
    FooterToolBar* m_footerToolBar = nullptr;
    StatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBarHolder = nullptr;
    PreviewPanelWidget* m_previewPanel = nullptr;
    TableView* m_previewTable = nullptr;
    DockWidget* m_previewDock = nullptr;
    CustomExcelPanel* m_customExcelPanel = nullptr;
    BubbleHintController* m_bubbleController = nullptr;
    BubbleHintDialog* m_stepOneBubble = nullptr;
    BubbleHintDialog* m_stepTwoBubble = nullptr;
    BubbleHintDialog* m_stepThreeBubble = nullptr;
    CreationProgressBubble* m_creationProgressBubble = nullptr;
    SolicitedPDFCreationProgressPanel* m_creationProgressPanel = nullptr;
    bool m_previewPanelRelayed = false;
};

} // namespace KWB
} // namespace Corvanta
