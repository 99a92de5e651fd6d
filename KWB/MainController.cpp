/*
 * Builds the main window and the controllers around it, then wires their signals and the
 * registry's actions together. Requests to open files are reduced to canonical paths that are not
 * open yet and go to the dispatcher, whose factories report to the tab widget; its signals then
 * come back here. The current view is the shared state: a tab change moves the signal connections
 * to the new view and announces the switch. The interaction mode is held both by the mode manager
 * and by the document, so several handlers set the two one after the other.
 */
#include "KWB/MainController.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/BubbleHintController.h"
#include "KWB/Config.h"
#include "KWB/Conversion/ConversionController.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/GoToPageDialog.h"
#include "KWB/Dialogs/OptionsDialog.h"
#include "KWB/Dialogs/ZoomToDialog.h"
#include "KWB/DocumentFactory.h"
#include "KWB/DocumentPropertiesEditing/DocumentPropertiesEditingController.h"
#include "KWB/MainDocumentDispatcher.h"
#include "KWB/MainWindow.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/Model/BasicDocument.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/OnWholePageEditing/OnWholePageEditingController.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/PDFCreationController.h"
#include "KWB/PDFCreation/PDFCreationOptionsDialog.h"
#include "KWB/PreviewPanel/PreviewPanelWidget.h"
#include "KWB/Printing/PrintController.h"
#include "KWB/SmallDialogsController.h"
#include "KWB/UndoStack.h"
#include "KWB/Util/Model/HelpFile.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/FooterToolBar.h"
#include "KWB/Widgets/MainTabWidget.h"
#include "KWB/Widgets/MenuBar.h"
#include "KWB/Widgets/MenuBarSignalMapper.h"
#include "KWB/Widgets/PageNoLineEdit.h"
#include "KWB/Widgets/RegistryAction.h"
#include "KWB/Widgets/ZoomComboBox.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>

namespace Corvanta {
namespace KWB {

namespace {

// An identifier without an action is ignored, so callers can pass whole lists of identifiers
// without checking which of them the registry holds.
void SetActionEnabled(unsigned identifier, bool enabled)
{
    if (Action* action = RegistryAction(identifier))
        action->SetEnabled(enabled);
}

// Connects an action's signal to a receiver's slot when the action exists.
template <typename Signal, typename Receiver, typename Slot>
void ConnectAction(unsigned identifier, Signal signal, Receiver* receiver, Slot slot)
{
    if (Action* action = RegistryAction(identifier))
        QObject::connect(action, signal, receiver, slot);
}

// The absolute path with links and "." and ".." resolved; a path at which
// nothing exists is made absolute and clean only.
QString CanonicalDocumentPath(const QString& path)
{
    // Kept empty, because making an empty path absolute would turn "no file" into a path that
    // looks real.
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath returns an empty string when nothing exists at the path, which selects the
    // fallback. A missing "/docs/x/../a.pdf" thus becomes "/docs/a.pdf", with its links left as
    // they are.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

// The order matters. The mode manager comes before the window, the conversion controller and the
// dispatcher, which take it as an argument; the window comes before the controllers that need its
// panel or its tabs. Connect uses all of them, so it runs after the last one is made, and the
// first mode is set only when the connections stand.
MainController::MainController()
{
    m_smallDialogs = new SmallDialogsController(this);
    RegisterFilePathsAndSourceNamesMetaType();
    // The spelling the views' and the window's signals use.
    qRegisterMetaType<FilePathsAndSourceNames>("KWB::FilePathsAndSourceNames");
    m_modeManager = new ModeManager(this);
    m_mainWindow = new MainWindow(m_modeManager, this, nullptr);
    // A second, guarded pointer to the window. The destructor tests this one to learn whether the
    // window still exists, which the plain m_mainWindow cannot tell.
    m_windowGuard = m_mainWindow;
    m_pdfCreationController = new PDFCreationController(m_mainWindow->GetCreationProgressPanel(), m_mainWindow);
    m_conversionController = new ConversionController(m_mainWindow->GetTabWidget(), m_modeManager, this);
    m_dispatcher = new MainDocumentDispatcher(m_modeManager, this);
    m_propertiesController = new DocumentPropertiesEditingController(m_mainWindow, this);
    m_wholePageController = new OnWholePageEditingController(m_mainWindow, this);
    m_mainWindow->show();
    m_smallDialogs->SetMainWindow(m_mainWindow);
    CreateShortcuts();
    Connect();
    SetMode(DocumentInteractionMode::NoDocument, DocumentInteractionSubMode::NoDocument);
    m_mainWindow->ShowFirstStepBubble();
}

MainController::~MainController()
{
    // A window still open (the program ends otherwise than by closing it)
    // goes with the controller; its tabs close without questions.
    if (!m_disconnected)
        Disconnect();
    if (m_windowGuard)
        delete m_windowGuard.data();
    // The window's state could not be kept: said once, as the program ends.
    ErrorMessageDialog::ReportFailure(Options::GetInstance()->SaveDefault(), nullptr);
}

void MainController::SetMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode)
{
    m_modeManager->SetInteractionMode(mode, subMode);
}

void MainController::CreateShortcuts()
{
    if (Action* escape = RegistryAction(CancelAddingFormFieldAction)) {
        // A shortcut works only while its action belongs to a widget. Adding the action to the
        // main window makes the key work there even if no menu or tool bar shows the action.
        escape->setShortcut(QKeySequence(Qt::Key_Escape));
        m_mainWindow->addAction(escape);
    }
    if (Action* deleteForms = RegistryAction(DeleteFormFieldsAction)) {
        deleteForms->setShortcut(QKeySequence(Qt::Key_Delete));
        m_mainWindow->addAction(deleteForms);
    }
}

// Every connection that lasts as long as the window is made here, once. The connections to a
// single view are left to ConnectView, since they move with the current tab. An action missing
// from the registry is passed over by ConnectAction, so its command simply has no effect.
void MainController::Connect()
{
    MainWindow* window = m_mainWindow;
    MainTabWidget* tabs = window->GetTabWidget();
    MenuBarSignalMapper* mapper = window->GetMenuBar()->GetMenuBarSignalMapper();
    FooterToolBar::ZoomComboBox* zoom = window->GetFooterToolBar()->GetZoomComboBox();

    ConnectAction(OpenAction, &QAction::triggered, window, &MainWindow::ShowFileOpenDialog);
    ConnectAction(CreatePdfAction, &QAction::triggered, m_pdfCreationController, &PDFCreationController::CreatePDF);
    ConnectAction(PdfCreationProgressAction, &QAction::triggered, m_pdfCreationController,
                  &PDFCreationController::ShowProgressDialogPanel);
    ConnectAction(SaveAction, &QAction::triggered, tabs, &MainTabWidget::SaveCurrentDoc);
    ConnectAction(SaveAsAction, &QAction::triggered, tabs, &MainTabWidget::SaveCurrentDocAs);
    ConnectAction(CloseAction, &QAction::triggered, tabs, &MainTabWidget::CloseCurrentTab);
    ConnectAction(PrintAction, &QAction::triggered, this, &MainController::OnPrintAction);
    ConnectAction(PageSetupAction, &QAction::triggered, this, &MainController::OnPageSetupAction);
    // The mapper's signal is overloaded, so QOverload picks the one that carries a
    // SelectionForcing; the plain name would be ambiguous.
    connect(mapper, QOverload<SelectionForcing>::of(&MenuBarSignalMapper::Mapped), this,
            &MainController::OnOCROptionChanged);
    ConnectAction(FooterBarAction, &QAction::toggled, this, &MainController::OnFooterToolbarVisible);
    ConnectAction(MainToolBarAction, &QAction::toggled, window, &MainWindow::SetMainToolbarVisible);
    ConnectAction(ZoomInAction, &QAction::triggered, zoom, &ZoomComboBox::ZoomIn);
    ConnectAction(ZoomOutAction, &QAction::triggered, zoom, &ZoomComboBox::ZoomOut);
    // The three toggles share one slot. It needs no argument to tell them apart, because
    // UpdateExcelSettings reads the state of all three.
    for (unsigned identifier : {45u, 46u, 44u})
        ConnectAction(identifier, &QAction::toggled, this, &MainController::UpdateExcelSettings);
    ConnectAction(AboutAction, &QAction::triggered, m_smallDialogs, &SmallDialogsController::ShowAboutDialog);
    ConnectAction(QuickStartTipsAction, &QAction::triggered, m_smallDialogs,
                  &SmallDialogsController::ShowQuickStartTipsDialog);
    ConnectAction(GoToPageAction, &QAction::triggered, this, &MainController::GoToPageDialogSlot);
    ConnectAction(ZoomToAction, &QAction::triggered, this, &MainController::ZoomToDialogSlot);
    ConnectAction(ShowTipBalloonsAction, &QAction::toggled, this, &MainController::ShowBallonsSlot);
    ConnectAction(TellAFriendAction, &QAction::triggered, this, &MainController::TellAFriendSlot);
    ConnectAction(HelpTopicsAction, &QAction::triggered, this, &MainController::HelpOnlineSlot);
    ConnectAction(BatchConversionAction, &QAction::triggered, m_conversionController,
                  &ConversionController::BatchConvert);
    ConnectAction(ConversionOptionsAction, &QAction::triggered, this, &MainController::ShowConversionOptionsDialog);
    ConnectAction(PdfCreationOptionsAction, &QAction::triggered, this, &MainController::ShowPDFCreationOptionsDialog);
    // This is the controller's own signal, emitted by OnEditActionToggled and OnPrintAction.
    // SetMode alone does not emit it, so code that changes the mode and wants the rotate button to
    // follow must emit it as well.
    connect(this, &MainController::DocumentInteractionModeChanged, this, &MainController::UpdateRotateButtonActions);
    ConnectAction(SnapshotAction, &QAction::triggered, this, &MainController::OnTakeSnapshotActionTriggered);
    connect(m_conversionController, &ConversionController::ActivateBusyMode, this,
            &MainController::ActivateBusyMode);
    // The mapper supplies only a path. The lambda drops to the defaults for the source file and
    // the password, which a direct connection to the slot could not do.
    connect(mapper, &QSignalMapper::mappedString, this,
            [this](const QString& path) { OnOpenFileRequested(path); });
    connect(tabs, &MainTabWidget::DocumentClosed, this, &MainController::OnMainTabWidgetDocumentClosed);
    connect(tabs, &QTabWidget::currentChanged, this, &MainController::OnMainTabWidgetTabChanged);
    connect(tabs, &MainTabWidget::DocumentPasswordCancelled, this, &MainController::OnDocOpenPasswordCancelled);
    connect(tabs, &MainTabWidget::DocumentPasswordChanged, this, &MainController::OnDocOpenPasswordChanged);
    connect(tabs, &MainTabWidget::DocumentOpenCancelled, this, &MainController::OnDocumentOpenCancelled);
    connect(tabs, &MainTabWidget::DocumentOpened, this, &MainController::OnDocumentOpen);
    connect(window, &MainWindow::OpenFilesRequest, this, &MainController::OnOpenFilesRequested);
    // A newly created PDF goes the same way as an ordinary open, but brings its source file and
    // its password along.
    connect(m_pdfCreationController, &PDFCreationController::NewPDFDocumentCreated, this,
            [this](QString filePath, QString sourceFilePath, QString password) {
                OnOpenFileRequested(filePath, sourceFilePath, password);
            });
    ConnectAction(DocumentInformationAction, &QAction::triggered, m_propertiesController,
                  &DocumentPropertiesEditingController::DoPropertiesEditing);
    ConnectAction(ViewerPreferencesAction, &QAction::triggered, m_propertiesController,
                  &DocumentPropertiesEditingController::DoViewerPreferencesEditing);
    m_wholePageController->ConnectActions();
}

// Takes the wiring down while the objects still exist, so that signals sent during closing do not
// run handlers on half-destroyed state. Both m_disconnected and m_currentView are left in their
// final state, and the destructor skips this step once it has run.
void MainController::Disconnect()
{
    m_disconnected = true;
    if (ActionManager* registry = ActionManager::GetInstance())
        registry->DeleteActions();
    // Some of these can be null: the print controller and the two dialogs are created only at
    // first use. Calling disconnect without arguments cuts everything connected to the object's
    // signals, whoever the receiver is.
    for (QObject* object : std::initializer_list<QObject*>{m_conversionController, m_pdfCreationController,
                                                            m_printController, m_modeManager,
                                                            m_conversionOptionsDialog.data(),
                                                            m_pdfCreationOptionsDialog.data()})
        if (object)
            object->disconnect();
    // This cuts only the signals that the controller sends; those it receives are cut sender by
    // sender below.
    disconnect();
    // Nothing of the closing window reaches this controller any more.
    if (m_windowGuard) {
        m_mainWindow->disconnect(this);
        m_mainWindow->GetTabWidget()->disconnect(this);
    }
    // The views' own connections to this controller go as well.
    if (m_currentView)
        ConnectView(m_currentView, false);
    m_currentView = nullptr;
}

// --- Opening ----------------------------------------------------------------------

void MainController::OnOpenFileRequested(const QString& filePath, const QString& sourceFilePath,
                                         const QString& password)
{
    // A single file is wrapped as a list of one, so the canonical path and the duplicate check
    // apply to it as well.
    OnOpenFilesRequested(FilePathsAndSourceNames{FilePathsAndSourceName{filePath, sourceFilePath, password}});
}

// Both sides are made canonical before they are compared, so a file opened through a link is
// recognised under its real path too. Tabs without a view or a document are passed over. Each call
// asks the file system once for every tab it looks at.
bool MainController::IsDocumentOpened(const QString& path) const
{
    if (!Window())
        return false;
    const QString wanted = CanonicalDocumentPath(path);
    MainTabWidget* tabs = m_mainWindow->GetTabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        MainDocView* view = tabs->GetDocView(i);
        if (view && view->GetDoc() && CanonicalDocumentPath(view->GetDoc()->GetFilePath()) == wanted)
            return true;
    }
    return false;
}

// Filters the requests, then has the dispatcher open what is left. The requests are copied one by
// one, so the path can be rewritten before it is compared and stored.
void MainController::OnOpenFilesRequested(KWB::FilePathsAndSourceNames requests)
{
    if (!Window())
        return;
    FilePathsAndSourceNames remaining;
    QStringList paths;
    for (FilePathsAndSourceName request : requests) {
        // Whoever asks (the command line, a panel, the recent files, a
        // drop), the document is known by one absolute, canonical path.
        request.filePath = CanonicalDocumentPath(request.filePath);
        // Drops files that are already open and repeats within the same list. With "/d/a.pdf" in a
        // tab, a request for "/d/a.pdf", "/d/b.pdf" and "/d/./b.pdf" leaves one entry for b.pdf,
        // with the password of its first mention.
        if (paths.contains(request.filePath) || IsDocumentOpened(request.filePath))
            continue;
        remaining.append(request);
        paths.append(request.filePath);
    }
    if (remaining.isEmpty())
        return;
    m_dispatcher->InitializeDocumentFactories(remaining);
    MainTabWidget* tabs = m_mainWindow->GetTabWidget();
    // The tab widget is attached before Start, so that it is listening by the time the first
    // factory has something to report.
    for (DocumentFactory* factory : m_dispatcher->GetDocumentFactories())
        m_dispatcher->AttachListener(factory, tabs);
    m_dispatcher->Start(paths);
    // A file is on its way: "open your file" no longer applies.
    BubbleHintController* bubbles = m_mainWindow->GetBubbleHintController();
    // The hint goes only if it is the active one and a tab exists by now; another hint on the
    // screen is left alone.
    if (bubbles->GetActiveMeaning() == BubbleHintDialog::Step1OpenFile && tabs->count() > 0)
        bubbles->HideBubble();
}

// The tab widget reports a new password here, and the opening of that file starts again with it.
// The path is the key by which the dispatcher finds the pending file, so it has to be the same
// path that was given to Start.
void MainController::OnDocOpenPasswordChanged(QString filePath, QString password)
{
    m_dispatcher->RestartFileOpen(filePath, password);
}

void MainController::OnDocOpenPasswordCancelled(QString filePath)
{
    m_dispatcher->CancelOpenOfDocumentWithPassword(filePath);
}

void MainController::OnDocumentOpenCancelled(QString filePath)
{
    m_dispatcher->CancelDocumentOpen(filePath);
}

// --- The current document ---------------------------------------------------------------

void MainController::ConnectView(MainDocView* view, bool on)
{
    using ModeSignal3 = void (MainDocView::*)(MainDocView*, DocumentInteractionMode, DocumentInteractionSubMode);
    using ModeSignal2 = void (MainDocView::*)(DocumentInteractionMode, DocumentInteractionSubMode);
    // The view has two signals of this name, one with the view as its first argument and one
    // without. The typed pointers choose between them and serve for both connecting and
    // disconnecting, so the two branches cannot drift apart.
    const ModeSignal3 mode3 = &MainDocView::DocumentInteractionModeChanged;
    const ModeSignal2 mode2 = &MainDocView::DocumentInteractionModeChanged;
    if (on) {
        // UniqueConnection makes a second call for the same view harmless: without it, each
        // handler would run twice for every signal. Qt supports this for member functions but not
        // for lambdas, so the slots here must stay member functions.
        connect(view, mode3, this, &MainController::OnDocumentInteractionModeChanged, Qt::UniqueConnection);
        connect(view, &MainDocView::ConversionSelectionChanged, this, &MainController::OnDocumentSelectionChanged,
                Qt::UniqueConnection);
        connect(view, mode2, this, &MainController::UpdateActionAfterModeChange, Qt::UniqueConnection);
    } else {
        disconnect(view, mode3, this, &MainController::OnDocumentInteractionModeChanged);
        disconnect(view, &MainDocView::ConversionSelectionChanged, this, &MainController::OnDocumentSelectionChanged);
        disconnect(view, mode2, this, &MainController::UpdateActionAfterModeChange);
    }
}

void MainController::OnMainTabWidgetTabChanged()
{
    if (!Window())
        return;
    // The tab widget does not say which tab was left, so the previous view comes from
    // m_currentView, which must not be overwritten before this point. It is null after start-up
    // and after the current view has been closed.
    MainDocView* previous = m_currentView.data();
    if (previous) {
        ConnectView(previous, false);
        // The two editing controllers work on PDF documents only. They are released from the old
        // view first and get the new one below only if that is a PDF too, so with a text document
        // in front they hold no view.
        if (qobject_cast<PdfDocument*>(previous->GetDoc())) {
            m_propertiesController->SetDocView(nullptr);
            m_wholePageController->SetDocView(nullptr);
        }
    }
    MainDocView* current = m_mainWindow->GetTabWidget()->GetCurrentDocView();
    m_currentView = current;
    if (current) {
        current->setFocus(Qt::OtherFocusReason);
        // Each document remembers its own mode, so returning to a tab brings back the mode it was
        // left in. This happens before ConnectView, and therefore before the view's mode signals
        // can reach this controller.
        if (auto* doc = qobject_cast<BasicDocument*>(current->GetDoc()))
            SetMode(doc->GetDocumentInteractionMode(), doc->GetDocumentInteractionSubMode());
        ConnectView(current, true);
        if (qobject_cast<PdfDocument*>(current->GetDoc())) {
            m_propertiesController->SetDocView(current);
            m_wholePageController->SetDocView(current);
        }
    }
    // The switch is announced last, when the mode and m_currentView already describe the new tab.
    // Both views may be null, for example when the last tab has gone.
    if (ActionManager* registry = ActionManager::GetInstance())
        registry->DocumentChange(previous, current);
    m_mainWindow->DocumentChange(previous, current);
    // The page commands rebuild the thumbnails after every change of pages.
    if (PreviewPanelWidget* panel = m_mainWindow->GetPreviewPanel())
        m_wholePageController->SetThumbnailsWidget(panel->GetThumbnailWidget());
    m_mainWindow->GetMenuBar()->GetMenuBarSignalMapper()->DocumentChange(previous, current);
}

void MainController::OnDocumentOpen(KWB::MainDocView* view)
{
    m_mainWindow->GetBubbleHintController()->HideBubble();
    // A new document starts in Conversion mode whatever mode was set before. The document is then
    // given the values read back from the mode manager, so the two agree.
    SetMode(DocumentInteractionMode::Conversion, DocumentInteractionSubMode::Conversion);
    if (auto* doc = qobject_cast<BasicDocument*>(view->GetDoc()))
        doc->SetDocumentInteractionMode(m_modeManager->GetDocumentInteractionMode(),
                                        m_modeManager->GetDocumentInteractionSubMode());
    m_mainWindow->ShowCustomExcelPreviewTableDock(false);
    connect(view, &MainDocView::ErrorOccured, m_mainWindow, &MainWindow::ShowErrorMessageBox,
            Qt::UniqueConnection);
}

void MainController::OnMainTabWidgetDocumentClosed(KWB::MainDocView* view)
{
    if (Window())
        disconnect(view, &MainDocView::ErrorOccured, m_mainWindow, &MainWindow::ShowErrorMessageBox);
    // Only the current view carries the connections made by ConnectView. Closing a tab in the
    // background leaves m_currentView and its connections untouched.
    if (view == m_currentView.data()) {
        ConnectView(view, false);
        m_currentView = nullptr;
    }
    // The rest is for the last tab only. While another tab is current, the footer and the panels
    // belong to that document and must keep their contents.
    if (!Window() || m_mainWindow->GetTabWidget()->currentIndex() >= 0)
        return;
    FooterToolBar* footer = m_mainWindow->GetFooterToolBar();
    footer->GetPageNoLineEdit()->ClearValue();
    footer->GetPageCountLabel()->setText(QString());
    m_mainWindow->ShowPreviewPanel(false);
    m_mainWindow->ShowCustomExcelPanel(false);
    SetMode(DocumentInteractionMode::NoDocument, DocumentInteractionSubMode::NoDocument);
}

// --- Modes ---------------------------------------------------------------------------------

void MainController::OnDocumentInteractionModeChanged(KWB::MainDocView* invoker, DocumentInteractionMode mainMode,
                                                      DocumentInteractionSubMode subMode)
{
    // A view in the background may still send its signal; only the current one may change the mode
    // shown by the window.
    if (invoker != m_currentView.data() || !invoker)
        return;
    // Read before SetMode, which overwrites the old mode. Going from Busy to Conversion returns
    // the focus to the page, while going from Busy to Busy or from Conversion to PDFEdit does not.
    const bool wasBusy = m_modeManager->GetDocumentInteractionMode() == DocumentInteractionMode::Busy;
    SetMode(mainMode, subMode);
    // A finished job (a conversion, ...) gives the keyboard back to the page,
    // wherever the disabled controls pushed the focus meanwhile.
    if (wasBusy && mainMode != DocumentInteractionMode::Busy)
        invoker->setFocus(Qt::OtherFocusReason);
}

// Used when a conversion begins. The mode manager is set even if there is no view, so the window
// is busy in either case; the document's own mode follows when there is one.
void MainController::ActivateBusyMode(KWB::MainDocView* view)
{
    SetMode(DocumentInteractionMode::Busy, DocumentInteractionSubMode::Busy);
    if (view)
        if (auto* doc = qobject_cast<BasicDocument*>(view->GetDoc()))
            doc->SetDocumentInteractionMode(m_modeManager->GetDocumentInteractionMode(),
                                            m_modeManager->GetDocumentInteractionSubMode());
}

void MainController::OnTakeSnapshotActionTriggered()
{
    MainDocView* view = m_currentView.data();
    if (!view)
        return;
    // Only the document's mode is set here. The mode manager is not touched directly; it changes
    // when the view's mode signal arrives at OnDocumentInteractionModeChanged.
    if (auto* doc = qobject_cast<BasicDocument*>(view->GetDoc()))
        doc->SetDocumentInteractionMode(DocumentInteractionMode::Conversion, DocumentInteractionSubMode::Snapshot);
}

void MainController::OnEditActionToggled(bool checked)
{
    MainDocView* view = m_currentView.data();
    auto* doc = view ? qobject_cast<PdfDocument*>(view->GetDoc()) : nullptr;
    if (!doc)
        return;
    const DocumentInteractionMode mode = m_modeManager->GetDocumentInteractionMode();
    DocumentInteractionMode targetMode;
    DocumentInteractionSubMode targetSubMode;
    // Two transitions exist: checked takes Conversion to PDFEdit, and unchecked takes PDFEdit back
    // to Conversion. Anything else, such as checked while the mode is Busy or already PDFEdit,
    // returns without a change.
    if (checked && mode == DocumentInteractionMode::Conversion) {
        targetMode = DocumentInteractionMode::PDFEdit;
        targetSubMode = DocumentInteractionSubMode::EditPageContentAndLayout;
    } else if (!checked && mode == DocumentInteractionMode::PDFEdit) {
        targetMode = DocumentInteractionMode::Conversion;
        targetSubMode = DocumentInteractionSubMode::Conversion;
    } else {
        return;
    }
    SetMode(targetMode, targetSubMode);
    doc->SetDocumentInteractionMode(targetMode, targetSubMode);
    emit DocumentInteractionModeChanged(targetMode);
}

void MainController::UpdateRotateButtonActions(DocumentInteractionMode mode)
{
    if (!Window())
        return;
    // One button serves two commands: it gets action 71 in PDFEdit and action 40 in every other
    // mode.
    if (ActionPixmapButton* rotate = m_mainWindow->GetFooterToolBar()->GetRotateButton())
        rotate->SetAction(RegistryAction(mode == DocumentInteractionMode::PDFEdit ? 71 : 40));
}

// Corrects the state of single actions for the current document after its mode has changed. The
// two arguments are ignored; the type of the document, its page count and its modified state
// decide. It asks the tab widget for the view and does not use m_currentView.
void MainController::UpdateActionAfterModeChange(DocumentInteractionMode, DocumentInteractionSubMode)
{
    if (!Window())
        return;
    MainDocView* view = m_mainWindow->GetTabWidget()->GetCurrentDocView();
    IReadOnlyDoc* doc = view ? view->GetDoc() : nullptr;
    if (!doc)
        return;
    if (doc->GetType() == 1) {
        for (unsigned identifier : {4u, 24u, 53u, 52u, 54u, 55u, 51u, 12u, 13u, 1u, 2u})
            SetActionEnabled(identifier, false);
    } else if (doc->GetType() == 0) {
        const bool modified = view->IsDocumentModified();
        SetActionEnabled(SaveAction, modified);
        SetActionEnabled(SaveAsAction, modified);
        SetActionEnabled(DocumentInformationAction, true);
        SetActionEnabled(ViewerPreferencesAction, true);
        // A PDF must keep at least one page, and a single page has nowhere to move. This branch
        // only turns the two actions off; with more pages it leaves them as they are.
        if (doc->GetPageCount() == 1) {
            SetActionEnabled(MovePagesAction, false);
            SetActionEnabled(DeletePagesAction, false);
        }
        // Refreshes the state of the view's undo stack at the end, if the view has a stack.
        if (UndoStack* stack = view->GetUndoStack())
            stack->UpdateStackState();
    }
}

void MainController::UpdateEditDocumentAction(DocumentInteractionMode, DocumentInteractionSubMode) {}

// --- Selection and conversion options ----------------------------------------------------

void MainController::OnDocumentSelectionChanged(KWB::MainDocView* view)
{
    if (view != m_currentView.data() || !view)
        return;
    const Action* mainToolbar = RegistryAction(MainToolBarAction);
    // The hint to convert is shown only while the main tool bar's action is checked.
    if (mainToolbar && mainToolbar->isChecked())
        m_mainWindow->GetBubbleHintController()->ShowBubble(BubbleHintDialog::Step3Convert);
    auto* doc = qobject_cast<BasicConversionDocument*>(view->GetDoc());
    // A document that is not a BasicConversionDocument gives a null pointer, which counts as
    // having no selection and turns the conversion actions off.
    SetConversionActionsEnabled(doc && doc->HasSelectionSet());
}

void MainController::SetConversionActionsEnabled(bool enabled)
{
    for (unsigned identifier : {72u, 73u, 75u})
        SetActionEnabled(identifier, enabled);
    // This action has a second condition: with a Word format of 2 it stays disabled even if
    // something is selected. The other actions depend on the argument alone.
    SetActionEnabled(WordTextOnlyConversionAction, enabled && ConversionOptions::GetInstance()->GetMSWordFormat() != 2);
    for (unsigned identifier : {76u, 79u, 80u, 81u, 83u, 78u, 82u})
        SetActionEnabled(identifier, enabled);
}

void MainController::UpdateExcelSettings()
{
    // This runs as a slot, and Qt does not support exceptions that leave a slot, so each one ends
    // here. The error is logged and kept in m_lastError, and no message is shown at this point.
    try {
        VUD::Options& options = VUDOptions::GetInstance()->GetOptions();
        const Action* fonts = RegistryAction(ExcelFontsAction);
        const Action* spacing = RegistryAction(ExcelSpacingAction);
        const Action* single = RegistryAction(ExcelSingleWorksheetAction);
        if (fonts)
            options.SetExcelFonts(fonts->isChecked());
        if (spacing)
            options.SetExcelSpacing(spacing->isChecked());
        if (single)
            options.SetExcelSingleWorksheet(single->isChecked());
    } catch (const VUD::Error& error) {
        KWB_LOG << Message(error);
        m_errorHandler.m_lastError = Error(error);
    } catch (const Error& error) {
        KWB_LOG << Message(error);
        m_errorHandler.m_lastError = error;
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
        m_errorHandler.m_lastError = Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__);
    }
}

void MainController::OnConversionOptionsChanged()
{
    try {
        const VUD::Options& options = VUDOptions::GetInstance()->GetOptions();
        if (Action* single = RegistryAction(ExcelSingleWorksheetAction))
            single->setChecked(options.GetExcelSingleWorksheet());
        if (Action* fonts = RegistryAction(ExcelFontsAction))
            fonts->setChecked(options.GetExcelFonts());
        if (Action* spacing = RegistryAction(ExcelSpacingAction))
            spacing->setChecked(options.GetExcelSpacing());
        MainDocView* view = m_currentView.data();
        if (view && view->GetDoc()) {
            auto* doc = qobject_cast<BasicConversionDocument*>(view->GetDoc());
            // The Word format is one of the conditions in SetConversionActionsEnabled, so the
            // actions are worked out again although the selection has not changed.
            SetConversionActionsEnabled(doc && doc->HasSelectionSet());
        }
    } catch (const VUD::Error& error) {
        KWB_LOG << Message(error);
        m_errorHandler.m_lastError = Error(error);
    } catch (const Error& error) {
        KWB_LOG << Message(error);
        m_errorHandler.m_lastError = error;
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
        m_errorHandler.m_lastError = Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__);
    }
}

void MainController::OnPDFCreationOptionsChanged() {}

void MainController::OnOCROptionChanged(SelectionForcing) {}

// --- Printing and dialogs ------------------------------------------------------------------

void MainController::OnPrintAction()
{
    MainDocView* view = m_currentView.data();
    // Printing starts only from Conversion mode. While a print runs the mode is Busy, so a second
    // print command arriving in the meantime ends here.
    if (!view || m_modeManager->GetDocumentInteractionMode() != DocumentInteractionMode::Conversion)
        return;
    auto* doc = qobject_cast<BasicDocument*>(view->GetDoc());
    // Kept for the way back. The main mode is known to be Conversion, but the sub-mode can differ,
    // for example Snapshot, and is restored with it.
    const DocumentInteractionMode mode = m_modeManager->GetDocumentInteractionMode();
    const DocumentInteractionSubMode subMode = m_modeManager->GetDocumentInteractionSubMode();
    // The mode is set in three places, and all three are put back after Print: the mode manager,
    // the listeners of this controller's signal, and the document.
    SetMode(DocumentInteractionMode::Busy, DocumentInteractionSubMode::Printing);
    emit DocumentInteractionModeChanged(DocumentInteractionMode::Busy);
    if (doc)
        doc->SetDocumentInteractionMode(DocumentInteractionMode::Busy, DocumentInteractionSubMode::Printing);
    Printing()->Print(view);
    SetMode(mode, subMode);
    emit DocumentInteractionModeChanged(mode);
    // The view can go away while Print runs. If there is no current view afterwards, the document
    // is not touched.
    if (doc && m_currentView)
        doc->SetDocumentInteractionMode(mode, subMode);
}

// Made at the first print or page set-up: its printer loads the printing
// system's plug-in, which start-up need not wait for. It keeps the page
// set-up from then on.
PrintController* MainController::Printing()
{
    if (!m_printController)
        m_printController = new PrintController(this);
    return m_printController;
}

void MainController::OnPageSetupAction()
{
    // Unlike printing, this works without an open document and then passes a null view.
    Printing()->PageSetup(m_currentView.data());
}

void MainController::GoToPageDialogSlot()
{
    MainDocView* view = m_currentView.data();
    if (!view)
        return;
    GoToPageDialog dialog(view->GetPageCount(), view->GetCurrentPageNo(), m_mainWindow);
    // The dialog runs its own event loop, in which the current view can become null; the chosen
    // page number is then dropped.
    if (dialog.exec() == QDialog::Accepted && m_currentView)
        view->GoToPage(dialog.GetPageNo(), false);
}

void MainController::ZoomToDialogSlot()
{
    if (!Window())
        return;
    QComboBox* footerZoom = m_mainWindow->GetFooterToolBar()->GetZoomComboBox();
    ZoomToDialog dialog(m_mainWindow);
    // The dialog starts with the text now in the footer's zoom box. If that box has no line edit,
    // the text of its current item is taken.
    if (QLineEdit* edit = dialog.GetComboBox()->lineEdit())
        edit->setText(footerZoom->lineEdit() ? footerZoom->lineEdit()->text() : footerZoom->currentText());
    const int result = dialog.exec();
    QLineEdit* footerEdit = footerZoom->lineEdit();
    if (!footerEdit)
        return;
    if (result == QDialog::Accepted && dialog.GetComboBox()->lineEdit())
        footerEdit->setText(dialog.GetComboBox()->lineEdit()->text());
    // The dialog does not set the zoom itself. Its text is put into the footer's line edit and
    // followed by an Enter key press, as if typed there, so reading and checking the zoom value
    // stay in one place. sendEvent delivers the event before it returns, so the event may live on
    // the stack.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier, QString(), false, 1);
    QApplication::sendEvent(footerEdit, &enter);
}

void MainController::ShowConversionOptionsDialog()
{
    // The dialog is created at first use and kept, so the connection below is made once per dialog
    // and not at every showing. The window is needed only for creating it; without a window and
    // without a dialog nothing happens.
    if (!m_conversionOptionsDialog) {
        MainWindow* window = Window();
        if (!window)
            return;
        m_conversionOptionsDialog =
            new OptionsDialog(*VUDOptions::GetInstance(), *ConversionOptions::GetInstance(), window);
        connect(m_conversionOptionsDialog, &OptionsDialog::ConversionOptionsChanged, this,
                &MainController::OnConversionOptionsChanged);
    }
    m_conversionOptionsDialog->Exec();
}

void MainController::ShowPDFCreationOptionsDialog()
{
    if (!m_pdfCreationOptionsDialog) {
        MainWindow* window = Window();
        if (!window)
            return;
        // Handled like the conversion options: the dialog is made once with the window as its
        // parent, and later calls only run it again.
        m_pdfCreationOptionsDialog = new PDFCreationOptionsDialog(
            PDFCreationOptionsDialog::Main, PCROptions::GetInstance(), PDFCreationOptions::GetInstance(), window);
        connect(m_pdfCreationOptionsDialog, &PDFCreationOptionsDialog::PDFCreationOptionsChanged, this,
                &MainController::OnPDFCreationOptionsChanged);
    }
    m_pdfCreationOptionsDialog->Exec();
}

void MainController::ShowBallonsSlot(bool checked)
{
    Options::GetInstance()->SetBalloonsVisible(checked);
    BubbleHintController* bubbles = m_mainWindow->GetBubbleHintController();
    // The visible balloon is removed first, and the new setting is in place before ShowBubble is
    // called, so the first hint is judged by the new setting. It is requested only when no tab is
    // open, because it asks the user to open a file.
    bubbles->HideBubble();
    bubbles->SetBubblesVisibility(checked);
    if (m_mainWindow->GetTabWidget()->count() == 0)
        bubbles->ShowBubble(BubbleHintDialog::Step1OpenFile);
}

void MainController::OnFooterToolbarVisible(bool visible)
{
    Options::GetInstance()->SetFooterToolbarVisible(visible);
}

void MainController::TellAFriendSlot()
{
    QDesktopServices::openUrl(QUrl(GetURL(URL_TELL_A_FRIEND), QUrl::TolerantMode));
}

void MainController::HelpOnlineSlot()
{
    OpenHelpFile(nullptr);
}

// --- Event filter ----------------------------------------------------------------------------

bool MainController::eventFilter(QObject* watched, QEvent* event)
{
    MainWindow* window = Window();
    // The cheap tests come first, since a filter is called for every event of the objects it
    // watches.
    if (!window || !window->GetHintFlag())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Resize:
    case QEvent::Wheel:
    // Sent before a key press is matched against the shortcuts, so a balloon also goes when the
    // key triggers a command and no ordinary KeyPress follows.
    case QEvent::ShortcutOverride:
    case QEvent::NonClientAreaMouseButtonPress:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    BubbleHintController* bubbles = window->GetBubbleHintController();
    const bool progressShown = window->IsCreationProgressVisible();
    if (!bubbles->IsSomeBubbleActive() && !progressShown)
        return QObject::eventFilter(watched, event);
    // The progress balloon takes precedence: while it is shown, a click or key hides it and leaves
    // any hint for a later event. A resize counts only if the main window itself is resized, as
    // child widgets also resize when the layout changes. Hints ignore resizing altogether.
    if (progressShown) {
        if (event->type() != QEvent::Resize || qobject_cast<MainWindow*>(watched))
            window->ShowCreationProgressBubble(false);
    } else if (event->type() != QEvent::Resize) {
        bubbles->HideBubble();
    }
    return QObject::eventFilter(watched, event);
}

MainDocView* MainController::GetCurrentDocView() const
{
    // Null when no tab is open, and also from the closing of the current view until the next tab
    // change.
    return m_currentView.data();
}

MainWindow* MainController::GetMainWindow() const
{
    // Can be null, so callers have to test the result, as the handlers above do.
    return Window();
}

} // namespace KWB
} // namespace Corvanta
