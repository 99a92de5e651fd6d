/*
 * Takes a document from the start of its factory to the closing of its tab. The start puts an
 * overlay with a progress dialog into a tab and records it in m_overlays under the factory; the
 * callback with the outcome finds it there, removes it and, on success, inserts a document view at
 * the same index and records that in m_views. Cancelling and password answers travel the other
 * way, as signals that carry the file path. CloseTab and the Save commands share SaveInPlace and
 * SaveCreatedPDFDocumentAs, the first falling back on the second when the file proves read-only.
 * Dialogs run nested event loops, so tab indices are looked up again from the view after them.
 */
#include "KWB/Widgets/MainTabWidget.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/BubbleHintController.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Dialogs/ListeningProgressDialog.h"
#include "KWB/Dialogs/PasswordDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/DocumentFactory.h"
#include "KWB/MainDocumentDispatcher.h"
#include "KWB/MainWindow.h"
#include "KWB/Model/BasicDocument.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/RecentFiles.h"
#include "KWB/UndoStack.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/MainTabBar.h"
#include "KWB/Widgets/MenuBar.h"
#include "KWB/Widgets/RegistryAction.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QResizeEvent>

#include <sys/stat.h>

namespace Corvanta {
namespace KWB {

namespace {

// Compared with GetDocumentFileType(). The value picks the way of saving: OwnFile is written in
// place, the other two go through Save As. CreatedFromSource also takes its title from the source
// path.
enum DocumentFileType { OwnFile = 0, CreatedFromSource = 1, ReadOnlyCopy = 2 };

// An identifier for which RegistryAction gives null is passed over, so callers need not test for
// it.
void SetActionEnabled(unsigned identifier, bool enabled)
{
    if (Action* action = RegistryAction(identifier))
        action->SetEnabled(enabled);
}

// completeBaseName() cuts off just the last suffix: "/docs/plan.v2.odt" becomes "*plan.v2.pdf".
QString CreatedTitle(const QString& sourcePath)
{
    return QStringLiteral("*") + QFileInfo(sourcePath).completeBaseName() + QStringLiteral(".pdf");
}

// Title and tool tip of a document's tab.
void TitleOf(const IReadOnlyDoc* doc, QString& title, QString& toolTip)
{
    // A document that is no BasicDocument has no file type to ask; the cast then gives null and
    // the plain file name is used. doc itself must not be null, as the else branch calls it
    // unchecked.
    const auto* basic = qobject_cast<const BasicDocument*>(doc);
    if (basic && basic->GetDocumentFileType() == CreatedFromSource) {
        title = CreatedTitle(basic->GetSourceFilePath());
        toolTip = basic->GetSourceFilePath();
    } else {
        title = doc->GetFileName();
        toolTip = doc->GetFilePath();
    }
}

void TitleOf(const DocumentFactory* factory, QString& title, QString& toolTip)
{
    // No document exists yet while the factory works, so a source path that is set stands in for
    // the file type CreatedFromSource. An overlay tab is thus titled by the same pattern as the
    // view that follows it.
    if (!factory->GetSourceFilePath().isEmpty()) {
        title = CreatedTitle(factory->GetSourceFilePath());
        toolTip = factory->GetSourceFilePath();
    } else {
        title = QFileInfo(factory->GetFilePath()).fileName();
        toolTip = factory->GetFilePath();
    }
}

// The newest entry's code: the one a caller tests.
ErrorCode LastCode(const Error& error)
{
    // Entries are numbered from 0, so with three of them the newest is number 2. An empty record
    // has to be caught first, because its index would be -1.
    return error.GetCount() ? error.GetErrorCode(error.GetCount() - 1) : ERR_SUCCESS;
}

// A file that can be replaced: no folder there, and a folder that takes a
// new file beside it.
bool Replaceable(const QString& path)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return false;
    // The folder's permission decides, not the file's: a rename over an existing file changes the
    // folder. A write-protected file therefore passes here, and SaveCreatedPDFDocumentAs asks
    // about it separately.
    const QFileInfo folder(target.absolutePath());
    return folder.isDir() && folder.isWritable();
}

// The same file: one device and inode where both exist (a link or another
// spelling of the path leads to it too), else the same absolute path.
bool SameFile(const QString& a, const QString& b)
{
    // Without this test two documents that have no path would both resolve to the same absolute
    // path and count as one file.
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat sa {
    }, sb{};
    // stat() follows symbolic links, so a link and its target agree here. If either call fails, as
    // for a Save As target that does not exist yet, the comparison of paths below decides.
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // cleanPath() resolves "." and ".." in the text alone: "/a/b/../c.pdf" and "/a/c.pdf" are
    // equal. Upper and lower case stay different.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

// The parent is kept twice over: as Qt's parent, which changes when the widget is moved into
// another one, and as m_mainWindow, which stays and serves as parent of the dialogs and as the
// source for Window().
MainTabWidget::MainTabWidget(ModeManager* manager, QWidget* parent)
    : QTabWidget(parent), m_tabBar(new MainTabBar(this)), m_mainWindow(parent), m_modeManager(manager)
{
    // Has to come before the first tab is added; QTabWidget does not support a change of its tab
    // bar later.
    setTabBar(m_tabBar);
    setAcceptDrops(true);
    connect(this, &QTabWidget::currentChanged, this, &MainTabWidget::OnCurrentTabChanged);
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, [this](int index) { CloseTab(index, false); });
    // Queued, so that the temporary file is removed only when control is back in the event loop.
    // CloseTab emits the signal while the closed view is still waiting for its own deferred
    // deletion.
    connect(this, &MainTabWidget::DocumentResourcesReleased, this, &MainTabWidget::OnDocumentResourcesReleased,
            Qt::QueuedConnection);
    connect(this, &QTabWidget::tabBarClicked, this, &MainTabWidget::TabClicked);
    SetStyleSheet();
}

MainTabWidget::~MainTabWidget() = default;

void MainTabWidget::SetStyleSheet()
{
    setStyleSheet(QStringLiteral("QTabWidget::pane{border-width: 0px;}"));
}

// Null when the parent is missing or is some other kind of widget; the callers test for it and
// then leave out menus and hints.
MainWindow* MainTabWidget::Window() const
{
    return qobject_cast<MainWindow*>(m_mainWindow);
}

void MainTabWidget::UpdateRecentFilesMenu()
{
    if (MainWindow* window = Window())
        if (window->GetMenuBar())
            window->GetMenuBar()->UpdateRecentFilesList();
}

// --- Look-ups ----------------------------------------------------------------

MainDocView* MainTabWidget::GetDocView(int index) const
{
    // Null both for an index out of range and for a tab that holds an overlay, so a caller looping
    // over all tabs has to test the result.
    return qobject_cast<MainDocView*>(widget(index));
}

MainDocView* MainTabWidget::GetCurrentDocView() const
{
    return qobject_cast<MainDocView*>(currentWidget());
}

IReadOnlyDoc* MainTabWidget::GetCurrentDoc() const
{
    MainDocView* view = GetCurrentDocView();
    return view ? view->GetDoc() : nullptr;
}

// Compares file paths, not pointers, so another document object with the same path finds the view
// as well. The loop runs to the end: with several matches the one opened last wins.
MainDocView* MainTabWidget::GetDocView(IReadOnlyDoc* doc) const
{
    MainDocView* found = nullptr;
    if (!doc)
        return nullptr;
    for (MainDocView* view : m_views)
        if (view->GetDoc() && view->GetDoc()->GetFilePath() == doc->GetFilePath())
            found = view;
    return found;
}

MainDocViewOverlay* MainTabWidget::GetMainDocViewOverlay(DocumentFactory* factory) const
{
    return m_overlays.value(factory, nullptr);
}

void MainTabWidget::SetTabText(int index, const QString& text)
{
    m_tabBar->SetTabText(index, text);
}

// --- Overlay tabs --------------------------------------------------------------

MainDocViewOverlay* MainTabWidget::AddOverlayTab(MainDocViewOverlay* overlay, DocumentFactory* factory)
{
    // One factory has at most one overlay tab. On a second request nothing is inserted and the
    // overlay passed in stays with the caller.
    if (m_overlays.contains(factory))
        return nullptr;
    SetActionEnabled(UndoAction, false);
    SetActionEnabled(RedoAction, false);
    SetActionEnabled(SaveAction, false);
    QString title, toolTip;
    TitleOf(factory, title, toolTip);
    const int index = addTab(overlay, title);
    setTabToolTip(index, toolTip);
    setCurrentIndex(index);
    // addTab() and setCurrentIndex() have already run tabInserted and possibly OnCurrentTabChanged
    // by now. Both recognise an overlay by its class and must not rely on this entry.
    m_overlays.insert(factory, overlay);
    return overlay;
}

void MainTabWidget::RemoveOverlayTab(MainDocViewOverlay* overlay)
{
    // The index is -1 when CloseTab has already taken the tab out; the overlay is then just
    // deleted. removeTab() does not delete the page, hence deleteLater(). The entry in m_overlays
    // is left to the caller.
    const int index = indexOf(overlay);
    if (index >= 0)
        removeTab(index);
    overlay->deleteLater();
}

void MainTabWidget::DetachDialog(MainDocumentDispatcher* dispatcher, DocumentFactory* factory,
                                 MainDocViewOverlay* overlay)
{
    if (!overlay)
        return;
    // Only a progress dialog was attached as a listener. It is detached before the overlay gives
    // it up, so that the dispatcher stops reporting to it first.
    if (auto* dialog = qobject_cast<ListeningProgressDialog*>(overlay->GetDialog()))
        if (dispatcher)
            dispatcher->DetachListener(factory, dialog);
    overlay->SetDialog(nullptr);
}

// Called by QTabWidget from within addTab() and insertTab(), before those return, so neither the
// tool tip nor the entry in m_overlays or m_views is there yet.
void MainTabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    if (!qobject_cast<MainDocViewOverlay*>(widget(index))) {
        // A view is shown highlighted when it takes the place of the highlighted tab, as after its
        // overlay, or when it is the last tab. count() already includes the new one: with five
        // tabs and m_highlighted 2, index 2 or 4 is highlighted, index 1 is not.
        m_tabBar->TabInserted(index == m_highlighted || index == count() - 1, index);
        return;
    }
    // An opening document takes the highlight over from the tab that had it; -1 means that no tab
    // has it.
    if (m_highlighted >= 0 && m_highlighted != index)
        if (MainTabBar::Label* label = m_tabBar->GetLabel(m_highlighted))
            label->SetColor(false);
    m_tabBar->TabInserted(true, index);
    m_highlighted = index;
}

// --- The listener ----------------------------------------------------------------

void MainTabWidget::DocumentFactoryAboutToStart(MainDocumentDispatcher* dispatcher, DocumentFactory* factory)
{
    KWB_LOG << Message("start");
    MainDocViewOverlay* overlay = nullptr;
    // A factory that is still in m_overlays starts once more, for example after
    // OnWrongPasswordForDocument left its overlay without a dialog. Its tab is kept and just gets
    // a new dialog.
    const bool restart = m_overlays.contains(factory);
    if (restart) {
        overlay = m_overlays.value(factory);
        if (!overlay) {
            KWB_LOG << Message("end");
            return;
        }
        overlay->SetDialog(nullptr);
    } else {
        overlay = new MainDocViewOverlay(this);
    }
    auto* dialog = new ListeningProgressDialog(true, this);
    connect(dialog, &ListeningProgressDialog::CancelClicked, this, &MainTabWidget::OnProgressDialogCancelled);
    dialog->SetFilePath(factory->GetFilePath());
    // The dialog is not attached yet, so the dispatcher cannot have told it of this start; it is
    // told by hand before it joins the listeners.
    dialog->DocumentFactoryAboutToStart(dispatcher, factory);
    dispatcher->AttachListener(factory, dialog);
    overlay->SetDialog(dialog);
    if (!restart)
        AddOverlayTab(overlay, factory);
    KWB_LOG << Message("end");
}

void MainTabWidget::OnDocumentOpenCancelled(MainDocumentDispatcher* dispatcher, DocumentFactory* factory)
{
    KWB_LOG << Message("start");
    if (MainDocViewOverlay* overlay = m_overlays.value(factory, nullptr)) {
        DetachDialog(dispatcher, factory, overlay);
        RemoveOverlayTab(overlay);
    }
    m_overlays.remove(factory);
    KWB_LOG << Message("end");
}

void MainTabWidget::ShowOpenErrors(DocumentFactory* factory, QWidget* parent)
{
    bool shown = false;
    // The four tests do not exclude each other: a factory with an application record and a DOD
    // record brings up two dialogs, one after the other.
    if (factory->HasKWBException()) {
        ErrorMessageDialog::ShowError(factory->GetKWBException(), factory->GetFilePath(), parent);
        shown = true;
    }
    if (factory->HasVUDException()) {
        ErrorMessageDialog::ShowError(factory->GetVUDException(), factory->GetFilePath(), parent);
        shown = true;
    }
    if (factory->HasDODException()) {
        ErrorMessageDialog::ShowError(factory->GetDODException(), factory->GetFilePath(), parent);
        shown = true;
    }
    if (factory->HasTDLException()) {
        ErrorMessageDialog::ShowError(factory->GetTDLException(), factory->GetFilePath(), parent);
        shown = true;
    }
    // A failure without a record still says which file could not be opened.
    if (!shown)
        ErrorMessageDialog::ShowError(Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__, 0,
                                            factory->GetFilePath().toStdString()),
                                      parent);
}

void MainTabWidget::OnDocumentOpenFailed(MainDocumentDispatcher* dispatcher, DocumentFactory* factory)
{
    KWB_LOG << Message("start");
    MainDocViewOverlay* overlay = m_overlays.value(factory, nullptr);
    // Has to come first, while the overlay still stands, because it is the parent of the messages.
    // A null overlay leaves them without a parent.
    ShowOpenErrors(factory, overlay);
    DetachDialog(dispatcher, factory, overlay);
    m_overlays.remove(factory);
    if (overlay)
        RemoveOverlayTab(overlay);
    KWB_LOG << Message("end");
}

void MainTabWidget::OnDocumentSuccessfullyOpened(DocumentFactory* factory, IReadOnlyDoc* document)
{
    KWB_LOG << Message("start");
    // Taken before the overlay goes, since removing the current tab makes QTabWidget select a
    // neighbour.
    const int current = currentIndex();
    MainDocViewOverlay* overlay = m_overlays.value(factory, nullptr);
    // Without an overlay the view goes to the end. An overlay whose tab is already gone gives -1,
    // which the insertion below turns into the end too.
    const int position = overlay ? indexOf(overlay) : count();
    m_overlays.remove(factory);
    if (overlay) {
        overlay->SetDialog(nullptr);
        RemoveOverlayTab(overlay);
    }
    MainDocView* view = MainDocView::CreateMainDocView(document, m_modeManager, nullptr);
    if (!view) {
        KWB_LOG << Message("end");
        return;
    }
    InsertDocumentView(view, position < 0 ? count() : position);
    KWB_LOG << Message(QStringLiteral("%1 %2 ").arg(current).arg(position) + document->GetFilePath());
    // The view is selected only if its overlay was. With the overlay at 1 and tab 1 current, the
    // view at 1 becomes current again; with tab 0 current the user stays there.
    if (current == position)
        setCurrentIndex(current);
    const auto* basic = qobject_cast<const BasicDocument*>(document);
    // A created document enters the recent files only when SaveCreatedPDFDocumentAs has given it a
    // path chosen by the user.
    if (basic && basic->GetDocumentFileType() != CreatedFromSource)
        RecentFiles::Instance()->PushFile(QDir::toNativeSeparators(document->GetFilePath()));
    UpdateRecentFilesMenu();
    KWB_LOG << Message("end");
}

void MainTabWidget::OnUnsupportedDocumentFormat(MainDocumentDispatcher* dispatcher, DocumentFactory* factory)
{
    KWB_LOG << Message("start");
    if (MainDocViewOverlay* overlay = m_overlays.value(factory, nullptr)) {
        DetachDialog(dispatcher, factory, overlay);
        RemoveOverlayTab(overlay);
        const QFileInfo file(factory->GetFilePath());
        // arg() with two strings fills both places in one pass, so a "%" and digit within the
        // suffix or file name is not taken for a placeholder.
        ErrorMessageDialog::ShowError(tr("Unsupported format %1 for document %2").arg(file.suffix(), file.fileName()),
                                      nullptr);
    }
    m_overlays.remove(factory);
    KWB_LOG << Message("end");
}

void MainTabWidget::OnWrongPasswordForDocument(MainDocumentDispatcher* dispatcher, DocumentFactory* factory)
{
    // Both branches leave the factory with an overlay that has no dialog. ShowPasswordDialog needs
    // that overlay and returns at once without it, and CloseTab tells a tab waiting for a password
    // by the missing progress dialog.
    if (MainDocViewOverlay* overlay = m_overlays.value(factory, nullptr))
        DetachDialog(dispatcher, factory, overlay);
    else
        AddOverlayTab(new MainDocViewOverlay(nullptr), factory);
    ShowPasswordDialog(factory);
}

void MainTabWidget::ShowPasswordDialog(DocumentFactory* factory)
{
    if (!m_overlays.value(factory, nullptr))
        return;
    PasswordDialog dialog(factory->GetFilePath(), factory->GivenPasswordRefused(), m_mainWindow);
    // exec() runs a nested event loop in which tabs can change. The answer is therefore built from
    // the dialog alone; factory and overlay are not touched afterwards.
    if (dialog.exec() == QDialog::Accepted)
        emit DocumentPasswordChanged(dialog.GetDocumentPath(), dialog.GetPassword());
    else
        emit DocumentPasswordCancelled(dialog.GetDocumentPath());
}

// The dialog attached in DocumentFactoryAboutToStart is the listener that shows these; the tabs
// react to the start and the outcome.
void MainTabWidget::OnFinished() {}
void MainTabWidget::OnMessageChanged(const QString&) {}
void MainTabWidget::OnProgress(int) {}
void MainTabWidget::OnStarted(int, int, int, const QString&) {}

void MainTabWidget::OnProgressDialogCancelled()
{
    // Several documents can be opening at once, and sender() tells whose button was pressed; it is
    // null when this is called directly and not through a signal. The tab stays until
    // OnDocumentOpenCancelled arrives.
    if (auto* dialog = qobject_cast<ListeningProgressDialog*>(sender()))
        emit DocumentOpenCancelled(dialog->GetFilePath());
}

// --- Document tabs -----------------------------------------------------------------

void MainTabWidget::InsertDocumentView(MainDocView* view, int index)
{
    IReadOnlyDoc* doc = view->GetDoc();
    // A view without a document is neither inserted nor recorded.
    if (!doc)
        return;
    QString title, toolTip;
    TitleOf(doc, title, toolTip);
    // insertTab() appends when the index is out of range, so the index it returns is the one to
    // use from here on.
    const int at = insertTab(index, view, title);
    setTabToolTip(at, toolTip);
    // The list is in order of opening, not in tab order; a position in it is no tab index, and
    // indexOf() has to translate.
    m_views.append(view);
    view->InitLayout();
    if (doc->GetType() == 0) {
        if (UndoStack* stack = view->GetUndoStack())
            connect(stack, &UndoStack::CleanChanged, this, &MainTabWidget::OnCleanChanged);
        if (auto* pdf = qobject_cast<PdfDocument*>(doc))
            connect(pdf, &PdfDocument::FilePathNameChanged, this, &MainTabWidget::OnDocumentFilePathNameChanged);
        connect(view, &MainDocView::CloseDocumentSignal, this, &MainTabWidget::CloseTabDueToError);
    }
    MainWindow* window = Window();
    // The hint is given once in the life of this widget, to the first view inserted while the
    // window's hint flag is set. That view alone is connected to ShowBubbleHintStep2.
    if (m_stepTwoHintGiven || !window || !window->GetHintFlag()) {
        view->SetBubbleHintStep2Visibility(false);
    } else {
        view->SetBubbleHintStep2Visibility(true);
        m_stepTwoHintGiven = true;
        connect(view, &MainDocView::ShowBubbleHintStep2Signal, this, &MainTabWidget::ShowBubbleHintStep2);
    }
    if (window)
        connect(view, &BasicDocView::OpenFilesRequest, window, &MainWindow::OpenFilesRequest);
    // Emitted last, so that receivers find the tab, its title and its entry in m_views in place.
    emit DocumentOpened(view);
}

void MainTabWidget::ShowBubbleHintStep2()
{
    if (MainWindow* window = Window())
        window->GetBubbleHintController()->ShowBubble(BubbleHintDialog::Step2SelectData);
}

bool MainTabWidget::SaveInPlace(int index, bool* readOnlyHandled)
{
    // The index must be that of a document tab; the view is used without a test for null. Both
    // callers make sure of it.
    MainDocView* view = GetDocView(index);
    *readOnlyHandled = false;
    Error error;
    try {
        view->SaveDocument();
        return true;
    } catch (const DOD::Error& dodError) {
        KWB_LOG << Message(dodError);
        error = Error(dodError);
    } catch (const Error& kwbError) {
        KWB_LOG << Message(kwbError);
        error = kwbError;
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
        ErrorMessageDialog::ShowError(Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__), nullptr);
        return false;
    }
    // The flag is set before Save As runs and so is true even if the user cancels there; the
    // return value alone says whether the document was saved.
    if (LastCode(error) == ERR_FILE_READ_ONLY) {
        *readOnlyHandled = true;
        return SaveCreatedPDFDocumentAs(index);
    }
    ErrorMessageDialog::ShowError(error, view->GetDoc() ? view->GetDoc()->GetFilePath() : QString(), view);
    return false;
}

// True when the tab is gone. False when the index has no tab, when the user cancels, or when the
// save asked for fails and errorHappened is not set.
bool MainTabWidget::CloseTab(int index, bool errorHappened)
{
    QWidget* content = widget(index);
    if (!content)
        return false;
    if (MainDocView* view = qobject_cast<MainDocView*>(content)) {
        IReadOnlyDoc* doc = view->GetDoc();
        auto* basic = qobject_cast<BasicDocument*>(doc);
        // What a field still being edited holds counts for the question.
        view->CommitFieldEdit();
        if (qobject_cast<PdfDocument*>(doc) && view->IsDocumentModified()) {
            // A document that is no BasicDocument counts as OwnFile. This also makes the use of
            // basic below valid: with CreatedFromSource it cannot be null.
            const int type = basic ? basic->GetDocumentFileType() : OwnFile;
            const QString name = type == CreatedFromSource
                                     ? QFileInfo(basic->GetSourceFilePath()).completeBaseName() + QStringLiteral(".pdf")
                                     : doc->GetFileName();
            QString text = tr("Do you want to save changes to '%1' before closing?").arg(name);
            if (errorHappened)
                text = tr("Some error has happened!\nDue to possibility of inconsistency this document is about to "
                          "close.\n\n") +
                       text;
            int answer = QuestionMessageDialog::ShowQuestion(
                text, errorHappened ? KWBDialogButtons(KWBYes | KWBNo) : KWBDialogButtons(KWBYes | KWBNo | KWBCancel),
                QString(), m_mainWindow, unsigned(GetUIScaledSize(350)));
            // After an error there is no Cancel button, but closing the dialog may still answer
            // with it. That counts as No, so the tab closes in any case.
            if (answer == KWBCancel && errorHappened)
                answer = KWBNo;
            if (answer == KWBCancel)
                return false;
            if (answer == KWBYes) {
                bool saved = false;
                if (type == CreatedFromSource || type == ReadOnlyCopy) {
                    saved = SaveCreatedPDFDocumentAs(index);
                } else {
                    bool readOnly = false;
                    saved = SaveInPlace(index, &readOnly);
                }
                // The user's edits stay open behind a failed save; after
                // an error the tab closes as asked.
                if (!saved && !errorHappened)
                    return false;
            }
        }
        if (MainWindow* window = Window())
            if (window->GetHintFlag())
                window->GetBubbleHintController()->SetBubblesVisibility(false);
        // What still runs on the document stops as its Cancel button stops
        // it, before anything waits for the document; nothing is put in
        // place.
        if (BasicConversionDocument* conversion = view->GetConversionDocument())
            conversion->CancelAndWaitJobs();
        // Fetched now, because the document is not to be asked any more once its view has been
        // given up.
        const QString tempPath = basic ? basic->GetTempFilePath() : QString();
        // The index is looked up anew, since the question and the save may have run event loops in
        // which tabs moved.
        removeTab(indexOf(view));
        m_views.removeAll(view);
        // The view has left the tabs and m_views but still exists, so receivers can use the
        // pointer during the signal. deleteLater() is needed because the view's own
        // CloseDocumentSignal can lead here, and deleting it at once would destroy the sender.
        emit DocumentClosed(view);
        view->deleteLater();
        if (!tempPath.isEmpty())
            emit DocumentResourcesReleased(tempPath);
    } else if (auto* overlay = qobject_cast<MainDocViewOverlay*>(content)) {
        // The map runs from factory to overlay, so this searches it backwards. The entry is kept
        // here, so that OnDocumentOpenCancelled can still find the overlay and delete it.
        DocumentFactory* factory = m_overlays.key(overlay, nullptr);
        removeTab(index);
        if (factory) {
            // A progress dialog means that the document is still being opened; any other overlay
            // is waiting for a password.
            if (qobject_cast<ListeningProgressDialog*>(overlay->GetDialog()))
                emit DocumentOpenCancelled(factory->GetFilePath());
            else
                emit DocumentPasswordCancelled(factory->GetFilePath());
        }
    } else {
        removeTab(index);
    }
    // Tabs to the right of the closed one have moved left: with the highlight at 3 and tab 1
    // closed it becomes 2. If the highlighted tab itself was closed the number stays and names the
    // tab that moved into its place. A highlight further left is not affected.
    if (m_highlighted >= index) {
        if (m_highlighted > index)
            --m_highlighted;
        if (MainTabBar::Label* label = m_tabBar->GetLabel(m_highlighted))
            label->SetColor(true);
        if (count() == 0)
            m_highlighted = -1;
    }
    return true;
}

void MainTabWidget::CloseTabDueToError(KWB::MainDocView* view)
{
    const int index = indexOf(view);
    if (index >= 0)
        CloseTab(index, true);
}

void MainTabWidget::CloseCurrentTab()
{
    CloseTab(currentIndex(), false);
}

bool MainTabWidget::SaveCreatedPDFDocumentAs(int index)
{
    MainDocView* view = GetDocView(index);
    if (!view) {
        KWB_LOG << Message("Error, the given tab index is out of range");
        return false;
    }
    auto* pdf = qobject_cast<PdfDocument*>(view->GetDoc());
    if (!pdf)
        return false;
    QString proposed;
    switch (pdf->GetDocumentFileType()) {
    case OwnFile:
    case ReadOnlyCopy:
        proposed = pdf->GetFilePath();
        break;
    // Proposes the source's name with the new suffix, "plan.odt" giving "plan.pdf", without the
    // "*" of the tab's title.
    case CreatedFromSource:
        proposed = QFileInfo(pdf->GetSourceFilePath()).completeBaseName() + QStringLiteral(".pdf");
        break;
    default:
        break;
    }
    // Left in two ways only: an empty choice returns false, a save without an error returns true.
    // Each refusal asks again, with the rejected path as the next proposal.
    for (;;) {
        const QString chosen = FileDialog::GetSaveAsDialog(m_mainWindow, proposed, QStringLiteral("PDF Files (*.pdf)"),
                                                           nullptr, QString(), false);
        if (chosen.isEmpty())
            return false;
        const QString path = QDir::toNativeSeparators(chosen);
        proposed = path;
        if (!Replaceable(path)) {
            ErrorMessageDialog::ShowError(tr("Cannot remove existing file: \n\n") + path +
                                              tr("\n\nTry another file name or path"),
                                          nullptr);
            continue;
        }
        // The file of a document open in another tab stays that tab's: once
        // replaced, that tab's next Save would write its own document over
        // this one, and this tab's over that one.
        if (IsOpenInAnotherTab(path, view)) {
            ErrorMessageDialog::ShowError(tr("The file is open in another tab: \n\n") + path +
                                              tr("\n\nClose it there first or try another file name or path"),
                                          nullptr);
            continue;
        }
        // The panel's own question says only that the file exists; a file
        // its owner protected is replaced only when the user says so again.
        const QFileInfo target(path);
        // isWritable() asks whether this process may write, WriteOwner whether the owner's bit is
        // set. Both are needed: for a process with root's rights a file of mode 0444 is writable,
        // yet its owner protected it.
        const bool writeProtected =
            target.isFile() && (!target.isWritable() || !target.permission(QFileDevice::WriteOwner));
        if (writeProtected &&
            QuestionMessageDialog::ShowQuestion(
                tr("The file \"%1\" is write-protected.\n\nDo you want to replace it anyway?").arg(path),
                KWBDialogButtons(KWBYes | KWBNo), QString(), m_mainWindow,
                unsigned(GetUIScaledSize(350))) != KWBYes)
            continue;
        // Failure is read from this record, and an empty one counts as success. It is created anew
        // in each round, so an earlier failure does not carry over.
        Error error;
        view->SaveToDocument(path, &error);
        if (!error.IsEmpty()) {
            KWB_LOG << Message(error);
            const QString sentence = Util::GetErrorSentence(error, path);
            ErrorMessageDialog::ShowError((sentence.isEmpty() ? QString() : sentence + QStringLiteral("\n\n")) +
                                              tr("Failed to create specified file: \n\n") + path +
                                              tr("\n\nTry another file name or path") + QStringLiteral("\n\n") +
                                              Util::GetCompleteErrorDescription(error, false),
                                          nullptr);
            continue;
        }
        SetActionEnabled(SaveAction, false);
        SetActionEnabled(SaveAsAction, false);
        // Looked up again from the view, because the dialogs above ran event loops and the index
        // passed in may be out of date.
        const int at = indexOf(view);
        SetTabText(at, QFileInfo(path).fileName());
        RecentFiles::Instance()->PushFile(path);
        UpdateRecentFilesMenu();
        setTabToolTip(at, path);
        return true;
    }
}

bool MainTabWidget::IsOpenInAnotherTab(const QString& path, const MainDocView* except) const
{
    for (MainDocView* other : m_views) {
        if (other == except || !other->GetDoc())
            continue;
        if (SameFile(path, other->GetDoc()->GetFilePath()))
            return true;
    }
    // Documents still opening have no view yet; their files are known through the factories alone.
    for (auto it = m_overlays.constBegin(); it != m_overlays.constEnd(); ++it)
        if (it.key() && SameFile(path, it.key()->GetFilePath()))
            return true;
    return false;
}

bool MainTabWidget::SaveCurrentDocAs()
{
    MainDocView* view = GetCurrentDocView();
    if (!view || !qobject_cast<PdfDocument*>(view->GetDoc()))
        return false;
    return SaveCreatedPDFDocumentAs(currentIndex());
}

void MainTabWidget::SaveCurrentDoc()
{
    MainDocView* view = GetCurrentDocView();
    auto* basic = view ? qobject_cast<BasicDocument*>(view->GetDoc()) : nullptr;
    if (!basic)
        return;
    const int type = basic->GetDocumentFileType();
    // Neither kind has a file of its own to be written in place, so Save acts as Save As for them.
    if (type == CreatedFromSource || type == ReadOnlyCopy) {
        SaveCurrentDocAs();
        return;
    }
    if (type != OwnFile || !qobject_cast<PdfDocument*>(basic))
        return;
    // A file that became read-only meanwhile is saved under a new name.
    bool readOnly = false;
    SaveInPlace(currentIndex(), &readOnly);
}

void MainTabWidget::OnCleanChanged(bool clean)
{
    // Goes over the tabs and not over m_views, because SetClean needs the tab index. Overlay tabs
    // give a null view and are skipped.
    for (int i = 0; i < count(); ++i) {
        MainDocView* view = GetDocView(i);
        // Values filled into form fields make no undo step: a history
        // undone to its start leaves them still to be saved.
        if (view && qobject_cast<PdfDocument*>(view->GetDoc()) && view->GetUndoStack() == sender())
            m_tabBar->SetClean(i, clean && !view->IsDocumentModified());
    }
}

void MainTabWidget::OnDocumentFilePathNameChanged(QString path)
{
    for (MainDocView* view : m_views) {
        // One slot serves all PDF documents; sender() tells which of them was renamed.
        if (view->GetDoc() != sender())
            continue;
        const int index = indexOf(view);
        SetTabText(index, QFileInfo(path).fileName());
        setTabToolTip(index, path);
    }
}

void MainTabWidget::OnCurrentTabChanged(int)
{
    QWidget* content = currentWidget();
    // An overlay has nothing to undo or save, so its actions go off. A document tab gets the
    // keyboard focus instead, and its actions are not set here.
    if (qobject_cast<MainDocViewOverlay*>(content)) {
        SetActionEnabled(UndoAction, false);
        SetActionEnabled(RedoAction, false);
        SetActionEnabled(SaveAction, false);
    } else if (MainDocView* view = qobject_cast<MainDocView*>(content)) {
        view->setFocus(Qt::OtherFocusReason);
    }
}

void MainTabWidget::OnDocumentResourcesReleased(QString path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

void MainTabWidget::TabClicked(int index)
{
    // tabBarClicked reports -1 for a click beside the tabs; the highlight then stays where it is.
    if (index < 0 || index >= count())
        return;
    // The old label is switched off before the new one is switched on; the other way round, a
    // click on the highlighted tab would leave it dark.
    if (MainTabBar::Label* label = m_tabBar->GetLabel(m_highlighted))
        label->SetColor(false);
    if (MainTabBar::Label* label = m_tabBar->GetLabel(index))
        label->SetColor(true);
    m_highlighted = index;
}

void MainTabWidget::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends the painter before the base class paints, as a widget can have only
        // one active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), count() > 0 ? QColor(51, 51, 51) : QColor(128, 128, 128));
    }
    QTabWidget::paintEvent(event);
}

void MainTabWidget::resizeEvent(QResizeEvent* event)
{
    // Kept for GetActualSize(), which answers -1 by -1 until the first resize.
    m_actualWidth = event->size().width();
    m_actualHeight = event->size().height();
    QTabWidget::resizeEvent(event);
}

// The index is ignored in all three overloads; the overlay serves as the parent of the message.
void MainTabWidget::ShowErrorMessage(int, MainDocViewOverlay* overlay, const VUD::Error& error)
{
    ErrorMessageDialog::ShowError(error, overlay);
}

void MainTabWidget::ShowErrorMessage(int, MainDocViewOverlay* overlay, const DOD::Error& error)
{
    ErrorMessageDialog::ShowError(error, overlay);
}

void MainTabWidget::ShowErrorMessage(int, MainDocViewOverlay* overlay, const TDL::Error& error)
{
    ErrorMessageDialog::ShowError(error, overlay);
}

} // namespace KWB
} // namespace Corvanta
