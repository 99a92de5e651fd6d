#pragma once
// The document view of one tab.
//
// Placeholder: this first form holds only what the menu bar, its signal
// mapper and the footer tool bar bind to, and is filled in place by the
// view itself. It keeps the view mode that SetViewMode sets (the page layout
// follows with the view modes), owns the conversion selection controller of
// its document and declares PageCountChanged, which the page operations emit
// once they exist. GUI thread only.

#include "KWB/Error.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/Views/BasicDocView.h"

class QDialog;

namespace Corvanta {
namespace KWB {

class ConversionSelectionController;
class ModeManager;
class UndoStack;

// The page layout of a view: continuous for 1 and 3, page by page for 0
// and 2; two pages side by side for 2 and 3.
enum ViewMode {
    SinglePageView = 0,
    SinglePageContinuousView = 1,
    TwoPageView = 2,
    TwoPageContinuousView = 3,
};

class MainDocView : public BasicDocView {
    Q_OBJECT

public:
    MainDocView(IReadOnlyDoc* doc, QWidget* parent = nullptr);
    ~MainDocView() override;

    // A view of `doc` with main page items; the view owns the document.
    static MainDocView* CreateMainDocView(IReadOnlyDoc* doc, ModeManager* modeManager, QWidget* parent);

    ViewMode GetViewMode() const { return m_viewMode; }
    ConversionSelectionController* GetConversionSelectionController() const { return m_selectionController; }
    QObject* GetSearchTextController() const { return nullptr; }
    QObject* GetCECDocController() const { return nullptr; }
    QObject* GetAnnotationController() const { return nullptr; }
    // The undo stack of a PDF document; null for other documents.
    UndoStack* GetUndoStack() const { return m_undoStack; }

    // Saving a PDF document in place or under a new name; failures of
    // SaveDocument are thrown, those of SaveToDocument fill `error`.
    void SaveDocument();
    void SaveToDocument(QString path, KWB::Error* error);
    bool IsDocumentModified() const;

    void SetBubbleHintStep2Visibility(bool visible) { m_bubbleHintStep2Visible = visible; }
    bool GetBubbleHintStep2Visibility() const { return m_bubbleHintStep2Visible; }

public slots:
    void SetViewMode(ViewMode viewMode);

    void SignalError(KWB::Error error);

signals:
    void PageCountChanged(quint32 pageCount);
    void ConversionSelectionChanged(KWB::MainDocView* view);
    void DocumentInteractionModeChanged(KWB::MainDocView* invoker, DocumentInteractionMode mainMode,
                                        DocumentInteractionSubMode subMode);
    void DocumentInteractionModeChanged(DocumentInteractionMode mainMode, DocumentInteractionSubMode subMode);
    void CloseDocumentSignal(KWB::MainDocView* view);
    void ErrorOccured(KWB::Error errorPtr);
    void ShowBubbleHintStep2Signal();

private:
    ViewMode m_viewMode = SinglePageContinuousView;
    ConversionSelectionController* m_selectionController;
    UndoStack* m_undoStack = nullptr;
    bool m_bubbleHintStep2Visible = false;
};

// Shows one dialog (the open progress, a password question) centred over
// a tab and keeps presses from the view while it is shown.
class MainDocViewOverlay : public QWidget {
    Q_OBJECT

public:
    explicit MainDocViewOverlay(QWidget* parent = nullptr);
    ~MainDocViewOverlay() override;

    void SetDialog(QDialog* dialog);
    QDialog* GetDialog() const { return m_dialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private slots:
    void RemoveDialog();

private:
    void Centre();

    QDialog* m_dialog = nullptr;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::ViewMode)
