#pragma once
// The document tabs of the main window, one per document, and the listener
// of every document factory.
//
// While a document opens its tab holds an overlay with the open-progress
// dialog (or, while a password is asked, an empty overlay); on success the
// overlay gives way to the document's main view at the same place, on
// failure the tab goes and the errors are shown (the factory's application
// error record first, then each engine's), so no failed open vanishes
// without a word. A created document (type 1) is titled "*" + the source's
// base name + ".pdf"; every other the file name; the tool tip is the source
// path or the file path.
//
// Saving never gives up the user's file before the new one is complete: a
// document is written to a new file beside the target and renamed over it
// (the document's SaveTo). Save As checks that the target can be replaced
// ("Cannot remove existing file: ..." otherwise), refuses the file of a
// document open in another tab ("The file is open in another tab: ..."),
// and asks again after a failure. Closing a modified document asks first; when "Yes" saves and the
// save fails, the error is shown and the tab stays open (CloseTab answers
// false), except after an error (errorHappened), when the tab closes. A
// read-only file ("Save" failing with code 37) runs Save As for that very
// tab. A closed document's temporary file is deleted once the event loop
// runs again. GUI thread only.

#include "KWB/AbstractDocumentFactoryListener.h"
#include "KWB/Model/Error.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QTabWidget>

namespace Corvanta {
namespace KWB {

class DocumentFactory;
class IReadOnlyDoc;
class MainDocView;
class MainDocViewOverlay;
class MainTabBar;
class MainWindow;
class ModeManager;

class MainTabWidget : public QTabWidget, public AbstractDocumentFactoryListener {
    Q_OBJECT

public:
    explicit MainTabWidget(ModeManager* manager, QWidget* parent = nullptr);
    ~MainTabWidget() override;

    void DocumentFactoryAboutToStart(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;
    void OnDocumentOpenCancelled(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;
    void OnDocumentOpenFailed(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;
    void OnDocumentSuccessfullyOpened(DocumentFactory* factory, IReadOnlyDoc* document) override;
    void OnFinished() override;
    void OnMessageChanged(const QString& message) override;
    void OnProgress(int value) override;
    void OnStarted(int minValue, int maxValue, int initialValue, const QString& message) override;
    void OnUnsupportedDocumentFormat(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;
    void OnWrongPasswordForDocument(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;

    IReadOnlyDoc* GetCurrentDoc() const;
    MainDocView* GetCurrentDocView() const;
    MainDocView* GetDocView(int index) const;
    MainDocView* GetDocView(IReadOnlyDoc* doc) const;
    int GetDocumentCount() const { return m_views.size(); }
    QWidget* GetMainWindow() const { return m_mainWindow; }
    QSize GetActualSize() const { return QSize(m_actualWidth, m_actualHeight); }
    MainTabBar* GetTabBar() const { return m_tabBar; }
    int GetHighlightedTab() const { return m_highlighted; }
    MainDocViewOverlay* GetMainDocViewOverlay(DocumentFactory* factory) const;
    MainDocViewOverlay* AddOverlayTab(MainDocViewOverlay* overlay, DocumentFactory* factory);
    void RemoveOverlayTab(MainDocViewOverlay* overlay);
    void InsertDocumentView(MainDocView* view, int index);
    bool SaveCreatedPDFDocumentAs(int index);
    // Whether `path` names the file of a document open (or opening) in a
    // tab other than `except`'s.
    bool IsOpenInAnotherTab(const QString& path, const MainDocView* except) const;
    void SetTabText(int index, const QString& text);
    void ShowErrorMessage(int index, MainDocViewOverlay* overlay, const VUD::Error& error);
    void ShowErrorMessage(int index, MainDocViewOverlay* overlay, const DOD::Error& error);
    void ShowErrorMessage(int index, MainDocViewOverlay* overlay, const TDL::Error& error);
    void ShowPasswordDialog(DocumentFactory* factory);
    void SetStyleSheet();
    void setStyleSheet(const QString& styleSheet) { QWidget::setStyleSheet(styleSheet); }

public slots:
    bool CloseTab(int index, bool errorHappened);
    bool CloseTab(int index) { return CloseTab(index, false); }
    void CloseTabDueToError(KWB::MainDocView* view);
    void CloseCurrentTab();
    void SaveCurrentDoc();
    bool SaveCurrentDocAs();
    void OnCleanChanged(bool clean);

signals:
    void DocumentClosed(MainDocView* mainDocView);
    void DocumentOpened(MainDocView* docViewPtr);
    void DocumentOpenCancelled(QString filePath);
    void DocumentPasswordChanged(QString filePath, QString password);
    void DocumentPasswordCancelled(QString filePath);
    void DocumentResourcesReleased(QString tempFilePath);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void tabInserted(int index) override;

private slots:
    void OnCurrentTabChanged(int index);
    void OnDocumentFilePathNameChanged(QString path);
    void OnProgressDialogCancelled();
    void ShowBubbleHintStep2();
    void OnDocumentResourcesReleased(QString path);
    void TabClicked(int index);

private:
    MainWindow* Window() const;
    void UpdateRecentFilesMenu();
    // Saves the document of tab `index` in place; false when the save
    // failed (the error has been shown). A read-only file runs Save As.
    bool SaveInPlace(int index, bool* readOnlyHandled);
    void DetachDialog(MainDocumentDispatcher* dispatcher, DocumentFactory* factory, MainDocViewOverlay* overlay);
    void ShowOpenErrors(DocumentFactory* factory, QWidget* parent);

    bool m_stepTwoHintGiven = false;
    int m_highlighted = -1;
    int m_actualWidth = -1;
    int m_actualHeight = -1;
    MainTabBar* m_tabBar;
    QWidget* m_mainWindow;
    QList<MainDocView*> m_views;
    QMap<DocumentFactory*, MainDocViewOverlay*> m_overlays;
    ModeManager* m_modeManager;
};

} // namespace KWB
} // namespace Corvanta
