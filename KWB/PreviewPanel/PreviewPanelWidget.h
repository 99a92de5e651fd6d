#pragma once
// The dock at the left of the main window with the side panels of the
// current document: Thumbnails, Bookmarks and Attachments, chosen by a
// vertical strip of icon tabs. Pressing the current tab folds the panel body
// away (only the strip stays); pressing a tab again unfolds it at its former
// width. The panels are made with the first document and then live as long
// as the dock; every document change feeds them the new document (bookmarks
// and attachments only a PDF document), routes a page picked in a panel to
// the view (queued, so the view scrolls after the click is handled) and the
// thumbnails' custom spreadsheet requests to the view's controller.
// GUI thread only.

#include "KWB/Conversion/Model/PageStructureTypes.h"
#include "KWB/DocumentSwap.h"
#include "KWB/FilePathsAndSourceName.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Widgets/DockWidget.h"

#include <QMetaObject>
#include <QPointer>
#include <QSize>
#include <QTabBar>

class QHBoxLayout;
class QStackedWidget;

namespace Corvanta {
namespace KWB {

class AttachmentsWidget;
class BookmarksWidget;
class IReadOnlyDoc;
class ThumbnailsWidget;

class PreviewPanelTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit PreviewPanelTabBar(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QSize tabSizeHint(int index) const override;
};

class PreviewPanelWidget : public DockWidget, public DocumentSwap {
    Q_OBJECT

public:
    class Separator : public QWidget {
    public:
        explicit Separator(QWidget* parent = nullptr);

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        QString m_imagePath;
        bool m_svg;
    };

    PreviewPanelWidget(ModeManager* modeManager, QWidget* parent = nullptr);
    ~PreviewPanelWidget() override;

    void SetCurrentDoc(IReadOnlyDoc* doc, unsigned short rotation);
    void DocumentChange(MainDocView* oldView, MainDocView* newView) override;
    void SetCurrentMainDocView(MainDocView* view);
    // Lets go of the current document at once (the window is going).
    void ReleaseDocument();
    QSize GetActualSize() const { return m_actualSize; }
    ThumbnailsWidget* GetThumbnailWidget() const { return m_thumbnails; }
    BookmarksWidget* GetBookmarksWidget() const { return m_bookmarks; }
    AttachmentsWidget* GetAttachmentsWidget() const { return m_attachments; }
    PreviewPanelTabBar* GetTabBar() const { return m_tabBar; }
    QStackedWidget* GetStack() const { return m_stack; }
    void AddPanel(const QString& title, const QString& iconPath, QWidget* panel);
    void CreateAndSetPanelWidgets();
    void SetPanelProperties();

public slots:
    void SetCurrentStackIndex(int index);
    void HideStackPanel();

signals:
    void PageChanged(quint32 pageNo);
    void CopyCECStructureOnPageRange(quint32 sourcePageNo, quint32 startPageNo, quint32 endPageNo);
    void CECExcludePageFromRange(KWB::CEC::PageRange range);
    void OpenFilesRequest(KWB::FilePathsAndSourceNames requests);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int ThumbnailsMinimumWidth() const;
    void EnsurePanels();
    // Gives the panels the view's document: thumbnails, bookmarks and
    // attachments read the whole document, so a view whose first page has
    // not been shown yet gets them once it has (see AfterFirstPage).
    void FillFromView(MainDocView* view);
    void FillPending(quint64 generation);

    PreviewPanelTabBar* m_tabBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    BookmarksWidget* m_bookmarks = nullptr;
    AttachmentsWidget* m_attachments = nullptr;
    ThumbnailsWidget* m_thumbnails = nullptr;
    QWidget* m_body = nullptr;
    int m_rememberedWidth = -1;
    QHBoxLayout* m_bodyLayout = nullptr;
    QSize m_actualSize{-1, -1};
    QList<QMetaObject::Connection> m_viewConnections;
    QPointer<MainDocView> m_pendingView;
    quint64 m_fillGeneration = 0;

public:
    static constexpr int kFillAfterMs = BasicDocView::kFirstPageWaitMs;
};

} // namespace KWB
} // namespace Corvanta
