#pragma once
// The document view of one tab.
//
// A scrolling view whose page items are main page items, and the hub of
// what a document can do in the application: it owns the document (a Qt
// child), the undo stack of a PDF document (ten commands), the per-document
// controllers (conversion selection, custom spreadsheet, text search, form
// fields and PDF actions of a PDF document), the four page layouts (one or
// two pages per row, page by page or continuous), the view-level mouse
// handler of the current interaction mode and an overlay that shows a
// dialog inside the tab over the document. When the document's interaction
// mode changes, the view passes it to every page item and to the form-field
// controller, picks its own mouse handler, refits and relays the pages and
// announces the change.
//
// Editing goes through ExecuteCommand, which takes the command in every
// case: a command that cannot run here (not a PDF document) or whose first
// run fails is deleted. Only the first renderer error of a view is shown.
// GUI thread only.

#include "KWB/Model/Error.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/Model/RenderJob.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Views/BasicPageItem.h"

#include <QDialog>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>

class QTimer;

namespace Corvanta {
namespace KWB {

class AbstractDocViewMouseHandler;
class ActionExecuter;
class AnnotationController;
class BasicConversionDocument;
class CECDocController;
class CECDocViewMouseHandler;
class ConversionDocViewMouseHandler;
class ConversionSelectionController;
class ContinuousViewMode;
class MainDocViewPageItem;
class MainEditingController;
class MainFormFieldsControler;
class NoOpDocViewMouseHandler;
class SearchTextController;
class SnapshotDocViewMouseHandler;
class UndoCommand;
class UndoStack;

// The page layout of a view: continuous for 1 and 3, page by page for 0
// and 2; two pages side by side for 2 and 3.
enum ViewMode : unsigned int {
    SinglePageView = 0,
    SinglePageContinuousView = 1,
    TwoPageView = 2,
    TwoPageContinuousView = 3,
};

// Makes main page items.
class MainDocViewPageItemFactory : public AbstractPageItemFactory {
public:
    BasicPageItem* Get(std::shared_ptr<IPage> page, BasicDocView* view, ModeManager* modeManager,
                       QGraphicsItem* parent) override;
};

// Covers the view while it shows a dialog: the document stays visible
// (transparent), presses do not reach it, and the dialog stays centred.
class MainDocViewOverlay : public QWidget {
    Q_OBJECT

public:
    explicit MainDocViewOverlay(QWidget* parent = nullptr);

    // Replaces the shown dialog (the earlier one is hidden and deleted
    // later); null removes it.
    void SetDialog(QDialog* dialog);
    QDialog* GetDialog() const { return m_dialog; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private slots:
    void RemoveDialog();

private:
    void Centre();

    QPointer<QDialog> m_dialog;
};

class MainDocView : public BasicDocView {
    Q_OBJECT

public:
    static MainDocView* CreateMainDocView(IReadOnlyDoc* doc, ModeManager* modeManager, QWidget* parent);

    MainDocView(IReadOnlyDoc* doc, std::shared_ptr<AbstractPageItemFactory> factory, RenderJobSource source,
                ModeManager* modeManager, QWidget* parent = nullptr);
    // Main page items, main view source, no mode manager.
    explicit MainDocView(IReadOnlyDoc* doc, QWidget* parent = nullptr);
    ~MainDocView() override;

    // Editing and saving (PDF documents only).
    bool ExecuteCommand(UndoCommand* command);
    UndoStack* GetUndoStack() const { return m_undoStack; }
    // Both save what a form field still being edited holds: the field
    // writes its value first (see CommitFieldEdit).
    void SaveDocument();
    void SaveToDocument(QString path, KWB::Error* error);
    // A form field with the focus writes what the user entered into it and
    // gives the focus up, as a click beside it does; nothing otherwise.
    void CommitFieldEdit();
    bool IsDocumentModified() const;
    void CloseDocument();

    // Controllers and parts.
    MainDocViewOverlay* GetOverlay() const { return m_overlay; }
    ActionExecuter* GetActionExecuter() const { return m_actionExecuter; }
    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    CECDocController* GetCECDocController() const { return m_cecDocController; }
    ConversionSelectionController* GetConversionSelectionController() const { return m_selectionController; }
    SearchTextController* GetSearchTextController() const { return m_searchController; }
    MainEditingController* GetMainEditingController() const { return m_editingController; }
    MainFormFieldsControler* GetMainFormFieldControler() const { return m_formFieldsController; }
    // Replaces the main form fields controller (the view owns it).
    void SetMainFormFieldControler(MainFormFieldsControler* controller);
    ModeManager* GetModeManager() const { return BasicDocView::GetModeManager(); }
    BasicConversionDocument* GetConversionDocument() const;
    AnnotationController* CreateAnnotationController();
    MainEditingController* CreateEditingController();

    // The view-level mouse handlers.
    AbstractDocViewMouseHandler* GetCurrentDocViewMouseHandler() const { return m_currentHandler; }
    NoOpDocViewMouseHandler* GetNoOpDocViewMouseHandler() const { return m_noOpHandler; }
    CECDocViewMouseHandler* GetCECDocViewMouseHandler() const { return m_cecHandler; }
    ConversionDocViewMouseHandler* GetConversionDocViewMouseHandler() const { return m_conversionHandler; }
    SnapshotDocViewMouseHandler* GetSnapshotDocViewMouseHandler() const { return m_snapshotHandler; }

    // Pages and layout.
    MainDocViewPageItem* GetPageItem(quint32 pageNo) const;
    bool IsPageVisible(quint32 pageNo) const { return GetVisiblePages().contains(pageNo); }
    void GoTo(quint32 pageNo, QPointF pointInUserSpace);
    ViewMode GetViewMode() const { return m_viewMode; }
    bool IsDiscrete() const { return m_viewMode == SinglePageView || m_viewMode == TwoPageView; }
    int GetPagesPerRow() const override;
    void SetScrollingEnabled(bool enabled);
    void ResetSearch();
    QPointF GetLastMousePressPos() const { return m_lastMousePressPos; }
    bool IsAutoScrolling() const { return m_autoScrolling; }
    int GetAutoScrollDirection() const { return m_autoScrollDirection; }
    QTimer* GetAutoScrollTimer() const { return m_autoScrollTimer; }

    // Bubble hint.
    void SetBubbleHintStep2Visibility(bool visible) { m_bubbleHintStep2Visibility = visible; }
    bool GetBubbleHintStep2Visibility() const { return m_bubbleHintStep2Visibility; }
    void ShowBubbleHintStep2Slot();

    // Overlay.
    void SetDialog(QDialog* dialog);
    QDialog* GetDialog() const;
    void RemoveDialog();

    void OnDocumentPagesDeleted(quint32 first, quint32 last) override;
    void OnDocumentPagesAdded(quint32 first, quint32 last) override;
    void OnDocumentPagesMoved(quint32 first, quint32 last, quint32 target, bool forward, bool redo) override;
    void OnDocumentPagesRotated(quint32 first, quint32 last) override;
    void OnDocumentPagesResized(quint32 first, quint32 last) override;
    void OnDocumentPagesScale(quint32 first, quint32 last);
    void UpdatePageRotation(BasicPageItem* item) override;
    // The items of every page, or of `nearPages` and the first two, take
    // the mode; they turn with it where the view is turned.
    void ItemsTakeMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode,
                       const QSet<quint32>* nearPages);
    void UpdateEditingButtonsAccordingToModeChange();

public slots:
    void OnFirstPageMoved(QPointF deltaPos);
    void OnPageClicked();
    void SetViewMode(Corvanta::KWB::ViewMode viewMode);
    void SignalError(KWB::Error errorPtr);
    void FormFieldsAreRendered(quint32 pageNo, ImageVector images);

    // Reached from the document, the renderer and the timer; public so
    // that callers and tests can drive them directly.
    void OnRendererException(KWB::Error error);
    void OnRendererException(DOD::Error error);
    void OnRendererException(TDL::Error error);
    void SetDocumentInteractionMode(Corvanta::KWB::DocumentInteractionMode mainMode,
                                    Corvanta::KWB::DocumentInteractionSubMode subMode);
    void ScrollPagesAutomatic();
    void SelectionChangedSlot(int pageNo);

signals:
    void ConversionSelectionChanged(MainDocView* view);
    void DocumentInteractionModeChanged(MainDocView* invoker, Corvanta::KWB::DocumentInteractionMode mainMode,
                                        Corvanta::KWB::DocumentInteractionSubMode subMode);
    void DocumentInteractionModeChanged(Corvanta::KWB::DocumentInteractionMode mainMode,
                                        Corvanta::KWB::DocumentInteractionSubMode subMode);
    void CloseDocumentSignal(MainDocView* view);
    void ErrorOccured(KWB::Error errorPtr);
    void ShowBubbleHintStep2Signal();
    void UpdateEditButtonsStateSignal(bool isUndoEnable, bool isRedoEnable, bool isSaveEnable);
    void PageCountChanged(quint32 pageCount);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Once the annotation controller is made, its items draw the annotations
    // of the kinds that have models; the page pictures leave them out.
    bool HasAnnotationItems() const override { return m_annotationController != nullptr; }

private:
    void ShowRendererError(const KWB::Error& error);

    UndoStack* m_undoStack = nullptr;
    MainDocViewOverlay* m_overlay = nullptr;
    ViewMode m_viewMode = SinglePageContinuousView;
    bool m_bubbleHintStep2Visibility = false;
    bool m_bubbleHintStep2Shown = false;
    bool m_reportRendererErrors = true;
    bool m_autoScrolling = false;
    int m_autoScrollDirection = 2;
    QTimer* m_autoScrollTimer = nullptr;
    QPointF m_lastMousePressPos{0, 0};
    AbstractDocViewMouseHandler* m_currentHandler = nullptr;
    NoOpDocViewMouseHandler* m_noOpHandler = nullptr;
    CECDocViewMouseHandler* m_cecHandler = nullptr;
    ConversionDocViewMouseHandler* m_conversionHandler = nullptr;
    SnapshotDocViewMouseHandler* m_snapshotHandler = nullptr;
    ConversionSelectionController* m_selectionController = nullptr;
    CECDocController* m_cecDocController = nullptr;
    SearchTextController* m_searchController = nullptr;
    MainEditingController* m_editingController = nullptr;
    MainFormFieldsControler* m_formFieldsController = nullptr;
    bool m_farPagesPending = false;
    // An item's turn was skipped while the document was busy.
    bool m_rotationsSkipped = false;
    AnnotationController* m_annotationController = nullptr;
    ActionExecuter* m_actionExecuter = nullptr;
    ContinuousViewMode* m_continuous = nullptr;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::ViewMode)
