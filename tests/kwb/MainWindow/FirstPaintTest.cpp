// Opening a document as a new user sees it, offscreen through the real main
// window: the "open your file" bubble goes as soon as a file is on its way;
// the first page is shown before the panels that read the whole document
// (thumbnails, bookmarks, attachments) are filled, with no progress panel
// left over it; once they are filled the document is complete (page count,
// bookmarks, form fields); a document closed before that is left alone.
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/Model/BasicDocument.h"
#include "KWB/BubbleHintController.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/CustomGraphicsPathItem.h"
#include "KWB/Dialogs/ListeningProgressDialog.h"
#include "KWB/PreviewPanel/BookmarksWidget.h"
#include "KWB/PreviewPanel/ThumbnailViewArea.h"
#include "KWB/PreviewPanel/ThumbnailsWidget.h"
#include "KWB/Util/Icons.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/MenuBar.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

namespace Corvanta {
namespace KWBTest {
namespace {

// Ghostscript: 30 Letter pages, "Page n" on each; three bookmarks (pages 1,
// 10 and 20) and a text field "name" on page 2.
QString BookPdf()
{
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
                    "[/_objdef {tx} /type /dict /OBJ pdfmark\n";
    for (int n = 1; n <= 30; ++n) {
        ps += "/Helvetica findfont 48 scalefont setfont 60 700 moveto (Page " + QByteArray::number(n) + ") show\n";
        if (n == 1 || n == 10 || n == 20)
            ps += "[/Title (Part " + QByteArray::number(n) + ") /Page " + QByteArray::number(n) + " /OUT pdfmark\n";
        if (n == 2)
            ps += "[{tx} << /Type /Annot /Subtype /Widget /Rect [60 600 260 630] /FT /Tx /T (name) /V (value) /F 4"
                  " /DA (/Helv 10 Tf 0 g) >> /PUT pdfmark\n"
                  "[{ThisPage} << /Annots [{tx}] >> /PUT pdfmark\n";
        ps += "showpage\n";
    }
    ps += "[{Catalog} << /AcroForm << /Fields [{tx}] /NeedAppearances true /DA (/Helv 0 Tf 0 g) >> >> /PUT pdfmark\n";
    return Ghostscript(QStringLiteral("book-30.pdf"), ps);
}

bool ProgressPanelShown(QWidget* window)
{
    for (KWB::ListeningProgressDialog* dialog : window->findChildren<KWB::ListeningProgressDialog*>())
        if (dialog->isVisible())
            return true;
    return false;
}

// Calls `seen` before every paint of a widget.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> seen) : m_seen(std::move(seen)) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_seen();
        return false;
    }

private:
    std::function<void()> m_seen;
};

class FirstPaintTest : public MainWindowTest {
protected:
    // Waits for the first (and only) tab to hold its view.
    KWB::MainDocView* WaitForView()
    {
        WaitFor([this] { return Tabs()->count() == 1 && Tabs()->GetDocView(0); });
        return Tabs()->count() == 1 ? Tabs()->GetDocView(0) : nullptr;
    }
    void TearDown() override
    {
        // Its calls reach into the test body's variables.
        m_watch.reset();
        MainWindowTest::TearDown();
    }
    // Opens `path` and calls `atPaint` with the view before each paint of
    // its page area until the first page has been shown: the last call comes
    // before the paint that showed it. The view (null when none came);
    // m_shown tells whether the first page has been shown.
    KWB::MainDocView* OpenWatchingPaints(const QString& path, std::function<void(KWB::MainDocView*)> atPaint)
    {
        m_shown = false;
        const QMetaObject::Connection onOpened = QObject::connect(
            Tabs(), &KWB::MainTabWidget::DocumentOpened, Tabs(), [this, atPaint](KWB::MainDocView* made) {
                m_watch = std::make_unique<PaintWatch>(made->GetGraphicsView()->viewport(), [atPaint, made] {
                    if (!made->IsFirstPageShown())
                        atPaint(made);
                });
                QObject::connect(made, &KWB::BasicDocView::FirstPageShown, made, [this] { m_shown = true; });
            });
        m_controller->OnOpenFileRequested(path);
        KWB::MainDocView* view = WaitForView();
        QObject::disconnect(onOpened);
        return view;
    }
    KWB::ThumbnailViewArea* Thumbnails() const
    {
        KWB::ThumbnailsWidget* widget = Window()->GetPreviewPanel()->GetThumbnailWidget();
        return widget ? widget->GetThumbnailViewArea() : nullptr;
    }

    bool m_shown = false;
    std::unique_ptr<PaintWatch> m_watch;
};

TEST_F(FirstPaintTest, NoOpenYourFileBubbleWhileAFileOpens)
{
    const QString book = BookPdf();
    if (book.isEmpty())
        GTEST_SKIP() << "gs missing";
    // As at start-up with hints on and no tab: step 1 shows ("&Show Tip
    // Balloons" switched on).
    A(65)->setChecked(false);
    A(65)->setChecked(true);
    KWB::BubbleHintController* bubbles = Window()->GetBubbleHintController();
    KWB::BubbleHintDialog* stepOne = Window()->GetBubble(KWB::BubbleHintDialog::Step1OpenFile);
    ASSERT_TRUE(stepOne);
    ASSERT_EQ(bubbles->GetActiveMeaning(), int(KWB::BubbleHintDialog::Step1OpenFile));
    ASSERT_TRUE(stepOne->isVisible());

    // The command line's open, before the event loop ever runs.
    m_controller->OnOpenFileRequested(book);
    EXPECT_FALSE(stepOne->isVisible());
    EXPECT_NE(bubbles->GetActiveMeaning(), int(KWB::BubbleHintDialog::Step1OpenFile));
    bool seen = false;
    WaitFor([&] {
        seen = seen || stepOne->isVisible();
        return Tabs()->GetDocView(0) != nullptr;
    });
    EXPECT_FALSE(seen) << "step 1 shown while the file was opening";
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(stepOne->isVisible());

    // Switching the hints on again with a document open shows no step 1.
    A(65)->setChecked(false);
    A(65)->setChecked(true);
    EXPECT_FALSE(stepOne->isVisible());
}

TEST_F(FirstPaintTest, TheFirstPageShowsBeforeTheWholeDocumentIsReadAndTheDocumentIsCompleteAfter)
{
    const QString book = BookPdf();
    if (book.isEmpty())
        GTEST_SKIP() << "gs missing";
    // The view is watched from the moment it is made: a fast machine paints
    // the first page within the wait for the view.
    // What stood at each paint of the view's page area until a page showed:
    // the last record is the paint that showed the first page.
    bool progressAtShow = true, thumbnailsAtShow = true, shown = false;
    QElapsedTimer sinceView;
    KWB::MainDocView* opened = nullptr;
    std::unique_ptr<PaintWatch> watch;
    const QMetaObject::Connection onOpened =
        QObject::connect(Tabs(), &KWB::MainTabWidget::DocumentOpened, Tabs(), [&](KWB::MainDocView* made) {
            opened = made;
            sinceView.start();
            watch = std::make_unique<PaintWatch>(made->GetGraphicsView()->viewport(), [&, made] {
                if (made->IsFirstPageShown())
                    return;
                progressAtShow = ProgressPanelShown(Window());
                thumbnailsAtShow = Thumbnails() != nullptr;
            });
            QObject::connect(made, &KWB::BasicDocView::FirstPageShown, made, [&] { shown = true; });
        });
    m_controller->OnOpenFileRequested(book);
    EXPECT_TRUE(ProgressPanelShown(Window())) << "the open shows its progress";
    KWB::MainDocView* view = WaitForView();
    QObject::disconnect(onOpened);
    ASSERT_TRUE(view);
    ASSERT_EQ(view, opened);
    ASSERT_TRUE(WaitFor([&] { return shown; })) << "no page was painted";
    const qint64 showMs = sinceView.elapsed();
    EXPECT_TRUE(view->IsFirstPageShown());
    EXPECT_FALSE(progressAtShow) << "the progress panel stays over the shown page";
    // The panels wait for the first page at most kFirstPageWaitMs: on a
    // machine so loaded that the page took longer, they came first by design.
    if (showMs < KWB::BasicDocView::kFirstPageWaitMs - 100) {
        EXPECT_FALSE(thumbnailsAtShow) << "the thumbnails were read before the first page was shown";
    }

    // The panels follow at once: within the events already queued when the
    // page showed (a few rounds of them, however long a loaded machine takes
    // for each), not at the later fill of the open's fallback timer.
    for (int round = 0; round < 5 && !Thumbnails(); ++round)
        QCoreApplication::processEvents();
    ASSERT_TRUE(Thumbnails() != nullptr);
    EXPECT_EQ(Thumbnails()->GetPageCount(), 30u);
    EXPECT_EQ(view->GetPageCount(), 30u);
    KWB::BookmarksWidget* bookmarks = Window()->GetPreviewPanel()->GetBookmarksWidget();
    ASSERT_TRUE(bookmarks);
    ASSERT_TRUE(bookmarks->GetTree());
    QStringList titles;
    for (int i = 0; i < bookmarks->GetTree()->topLevelItemCount(); ++i)
        titles << bookmarks->GetTree()->topLevelItem(i)->text(0);
    EXPECT_EQ(titles, QStringList({QStringLiteral("Part 1"), QStringLiteral("Part 10"), QStringLiteral("Part 20")}));
    ASSERT_TRUE(view->GetMainFormFieldControler());
    QStringList names;
    view->GetMainFormFieldControler()->GetAllFormsFieldsNames(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("name")});
    EXPECT_FALSE(ProgressPanelShown(Window()));
}

// The pages the view prefetches beside the shown ones wait for the first
// page: at the paint that shows it, none of their renders has been asked for
// (they would hold the render thread, and the document, before it); they
// are rendered once it has been shown.
TEST_F(FirstPaintTest, ThePagesBesideTheFirstAreRenderedOnlyAfterItIsShown)
{
    const QString book = BookPdf();
    if (book.isEmpty())
        GTEST_SKIP() << "gs missing";
    // The pages only prefetched, and those of them whose render had been
    // asked for or done, at each paint of the page area until a page showed.
    QSet<quint32> prefetchOnly, requested;
    bool painted = false;
    KWB::MainDocView* view = OpenWatchingPaints(book, [&](KWB::MainDocView* made) {
        painted = true;
        prefetchOnly = made->GetPrefetchPages() - made->GetVisiblePages();
        requested.clear();
        for (quint32 p : prefetchOnly)
            if (made->GetPageItem(p)->renderState != KWB::BasicPageItem::NeedsRendering)
                requested.insert(p);
    });
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitFor([&] { return m_shown; })) << "no page was painted";
    ASSERT_TRUE(painted);
    ASSERT_FALSE(prefetchOnly.isEmpty()) << "the view prefetches no page beside the shown ones";
    EXPECT_TRUE(requested.isEmpty()) << "pages beside the first were rendered before it showed: " << requested.size();
    // Then they are rendered, without anything else asking for them.
    const QSet<quint32> beside = prefetchOnly;
    EXPECT_TRUE(WaitFor([&] {
        for (quint32 p : beside)
            if (view->GetPageItem(p)->renderState != KWB::BasicPageItem::Rendered)
                return false;
        return true;
    })) << "the pages beside the first were not rendered after it showed";
}

TEST_F(FirstPaintTest, ADocumentClosedBeforeItsPanelsAreFilledIsLeftAlone)
{
    const QString book = BookPdf();
    const QString other = SeveralPagesPdf(3);
    if (book.isEmpty() || other.isEmpty())
        GTEST_SKIP() << "gs missing";
    struct Row {
        const char* when;
        bool afterFirstPage;
    };
    // Closed at once, and closed while the thumbnail view's renders run.
    for (const Row& row : {Row{"before its first page shows", false}, Row{"while its thumbnails render", true}}) {
        SCOPED_TRACE(row.when);
        m_controller->OnOpenFileRequested(book);
        KWB::MainDocView* view = WaitForView();
        ASSERT_TRUE(view);
        // Closed at once, the first page may or may not have been painted
        // in the wait for the view (a fast machine paints it within it).
        if (row.afterFirstPage) {
            ASSERT_TRUE(WaitFor([this] { return Thumbnails() != nullptr; }));
        }
        EXPECT_TRUE(Tabs()->CloseTab(0));
        // Past the panels' latest fill.
        QElapsedTimer clock;
        clock.start();
        WaitFor([&] { return clock.elapsed() > KWB::PreviewPanelWidget::kFillAfterMs + 300; }, 5000);
        EXPECT_EQ(Tabs()->count(), 0);
        EXPECT_EQ(Thumbnails(), nullptr);
    }
    // The window goes on working.
    ASSERT_TRUE(Open(other));
    ASSERT_TRUE(WaitFor([this] { return Thumbnails() != nullptr; }));
    EXPECT_EQ(Thumbnails()->GetPageCount(), 3u);
}

// The work an open leaves for after the first page never runs inside a
// modal window's event loop, nor while the document is busy (a conversion
// or a print holds the document's lock for its whole run, and the
// thumbnails' renders would hold this thread until the job's end): it runs
// once both have ended, whichever ends first.
TEST_F(FirstPaintTest, TheWorkLeftForAfterTheFirstPageWaitsForAModalWindowAndABusyDocument)
{
    const QString book = BookPdf();
    if (book.isEmpty())
        GTEST_SKIP() << "gs missing";
    struct Row {
        const char* first; // what ends first
        bool modalEndsFirst;
    };
    for (const Row& row : {Row{"the modal window", true}, Row{"the busy document", false}}) {
        SCOPED_TRACE(row.first);
        const auto pastTheLatestFill = [] {
            QElapsedTimer clock;
            clock.start();
            WaitFor([&] { return clock.elapsed() > KWB::PreviewPanelWidget::kFillAfterMs + 300; }, 5000);
        };
        KWB::MainDocView* view = nullptr;
        KWB::BasicDocument* doc = nullptr;
        bool filledInModal = true, filledWhileHeld = true;
        QDialog modal(Window());
        modal.setModal(true);
        QTimer::singleShot(0, &modal, [&] {
            m_controller->OnOpenFileRequested(book);
            view = WaitForView();
            doc = view ? qobject_cast<KWB::BasicDocument*>(view->GetDoc()) : nullptr;
            if (doc) {
                // As a conversion starts (its panels are modal windows): the
                // page shows inside the panels' loop, the job then makes the
                // document busy (and its render results wait meanwhile).
                WaitFor([&] { return view->IsFirstPageShown(); });
                doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Busy, KWB::DocumentInteractionSubMode::Busy);
                pastTheLatestFill();
                filledInModal = Thumbnails() != nullptr;
                if (!row.modalEndsFirst) {
                    doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                                    KWB::DocumentInteractionSubMode::Conversion);
                    WaitFor([] { return false; }, 300);
                    filledWhileHeld = Thumbnails() != nullptr;
                }
            }
            modal.accept();
        });
        modal.exec();
        ASSERT_TRUE(doc);
        EXPECT_TRUE(view->IsFirstPageShown());
        EXPECT_FALSE(filledInModal) << "filled inside a modal window's event loop";
        if (row.modalEndsFirst) {
            pastTheLatestFill();
            filledWhileHeld = Thumbnails() != nullptr;
            doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                            KWB::DocumentInteractionSubMode::Conversion);
        }
        EXPECT_FALSE(filledWhileHeld) << "filled before both had ended";
        // Then at once (nothing but the end of both fills them now), and whole.
        ASSERT_TRUE(WaitFor([&] { return Thumbnails() != nullptr; }));
        EXPECT_EQ(Thumbnails()->GetPageCount(), 30u);
        // Every page in the mode page 1 took at once (its layers shown alike).
        const auto layers = [view](quint32 p) {
            QString shown;
            KWB::MainDocViewPageItem* page = view->GetPageItem(p);
            for (int layer = 0; layer <= 10; ++layer)
                if (QGraphicsItem* item = page->GetLayer(layer))
                    shown += item->isVisibleTo(page) ? QLatin1Char('v') : QLatin1Char('-');
            return shown;
        };
        for (quint32 p = 2; p <= view->GetPageCount(); ++p)
            EXPECT_EQ(layers(p), layers(1)) << p;
        EXPECT_TRUE(Tabs()->CloseTab(0));
        ASSERT_TRUE(WaitFor([this] { return Tabs()->count() == 0; }));
    }
}

// The page's tokens (what a drag over the page selects for conversion) are
// a page pass of the conversion engine on this thread: they are read when
// the user first selects on the page, not between its render and the paint
// that shows it, nor for the pages rendered beside it; then they are the
// engine's tokens of the page.
TEST_F(FirstPaintTest, ThePageTokensAreReadWhenFirstSelectedOnNotBeforeThePageShows)
{
    const QString book = BookPdf();
    if (book.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto tokensRead = [](KWB::MainDocView* view) {
        auto* doc = qobject_cast<KWB::BasicConversionDocument*>(view->GetDoc());
        return doc && doc->GetVUDDocument() ? doc->GetVUDDocument()->TokenInfosCache.size() : std::size_t(0);
    };
    std::size_t readAtShow = 0;
    KWB::MainDocView* view = OpenWatchingPaints(book, [&](KWB::MainDocView* made) { readAtShow = tokensRead(made); });
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitFor([&] { return m_shown; })) << "no page was painted";
    EXPECT_EQ(readAtShow, 0u) << "pages' tokens were read before the first page showed";
    // The pages beside it rendered too, still without their tokens.
    const QSet<quint32> beside = view->GetPrefetchPages();
    ASSERT_TRUE(WaitFor([&] {
        for (quint32 p : beside)
            if (view->GetPageItem(p)->renderState != KWB::BasicPageItem::Rendered)
                return false;
        return true;
    }));
    EXPECT_EQ(tokensRead(view), 0u) << "rendering pages read their tokens";

    // A drag over the whole first page selects every token the engine finds.
    auto* doc = qobject_cast<KWB::BasicConversionDocument*>(view->GetDoc());
    ASSERT_TRUE(doc);
    KWB::MainDocViewPageItem* item = view->GetPageItem(1);
    ASSERT_TRUE(item);
    item->SetInteractiveConversionSelection(item->boundingRect());
    const QList<QRectF> tokens = doc->GetConversionTokens(1, nullptr);
    ASSERT_FALSE(tokens.isEmpty()) << "the engine finds the page's text";
    QRectF expected;
    for (const QRectF& token : tokens)
        expected |= QRectF(token.x() * item->GetPixelsPerUnitX(), token.y() * item->GetPixelsPerUnitY(),
                           token.width() * item->GetPixelsPerUnitX(), token.height() * item->GetPixelsPerUnitY())
                        .intersected(item->boundingRect());
    const QRectF selected = item->GetConversionSelectionItem()->path().boundingRect();
    EXPECT_FALSE(selected.isEmpty());
    EXPECT_NEAR(selected.left(), expected.left(), 0.01);
    EXPECT_NEAR(selected.top(), expected.top(), 0.01);
    EXPECT_NEAR(selected.right(), expected.right(), 0.01);
    EXPECT_NEAR(selected.bottom(), expected.bottom(), 0.01);
    EXPECT_EQ(tokensRead(view), 1u) << "the first page's tokens only";
    item->ClearInteractiveConversionSelection();
}

// The menus' icons are drawn when their menu first opens, not while the
// window is built: until then no menu icon has been made, however far the
// first document got; opening a menu makes its icons, which are then the
// icons the menu always had (compared with icons made at once from the
// same images), and the menu is grabbed with them for a look.
TEST_F(FirstPaintTest, TheMenusIconsAreMadeWhenTheirMenuFirstOpens)
{
    const QString book = BookPdf();
    if (book.isEmpty())
        GTEST_SKIP() << "gs missing";
    // A window of its own, made from here on.
    qApp->removeEventFilter(m_controller.get());
    m_controller.reset();
    KWB::ActionManager::Destroy();
    const std::uint64_t before = KWB::SystemAreaIconsMade();
    m_controller.reset(new KWB::MainController());
    qApp->installEventFilter(m_controller.get());
    ASSERT_TRUE(OpenInShownWindow(book));
    KWB::MainDocView* view = Tabs()->GetDocView(0);
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitFor([view] { return view->IsFirstPageShown(); }));
    QCoreApplication::processEvents();
    const std::uint64_t atFirstPage = KWB::SystemAreaIconsMade() - before;

    // Some commands of each menu and the images their icons come from.
    struct Row {
        const char* menu;
        unsigned action;
        const char* base;
    };
    const Row rows[] = {{"&File", 0, ":/Images/Menu/open_file"},
                        {"&File", 72, ":/Images/Menu/excel"},
                        {"&Edit", 16, ":/Images/Menu/select_all"},
                        {"&Document", 25, ":/Images/Menu/first"},
                        {"&Help", 61, ":/Images/Menu/email"}};
    std::map<QString, QMenu*> menus;
    for (QAction* action : Window()->GetMenuBar()->actions())
        if (QMenu* menu = action->menu())
            menus[menu->title()] = menu;
    const QString folder = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/first-paint");
    QDir().mkpath(folder);
    std::uint64_t made = KWB::SystemAreaIconsMade();
    for (const auto& [title, menu] : menus) {
        SCOPED_TRACE(title.toStdString());
        int withIcons = 0;
        for (QAction* action : menu->actions())
            withIcons += !action->isSeparator() && !action->icon().isNull();
        // Asking whether an icon is there makes it: that count comes first.
        const std::uint64_t opened = KWB::SystemAreaIconsMade() - made;
        EXPECT_EQ(opened, std::uint64_t(withIcons)) << "icons made by the open of the menu";
        menu->popup(Window()->mapToGlobal(QPoint(20, 40)));
        ASSERT_TRUE(WaitFor([menu] { return menu->isVisible(); }, 5000));
        QCoreApplication::processEvents();
        const QImage shown = menu->grab().toImage();
        EXPECT_FALSE(shown.isNull());
        shown.save(folder + QStringLiteral("/menu-") + QString(title).remove(QLatin1Char('&')) +
                   QStringLiteral(".png"));
        menu->hide();
        made = KWB::SystemAreaIconsMade();
        for (const Row& row : rows) {
            if (title != QLatin1String(row.menu))
                continue;
            SCOPED_TRACE(row.base);
            const std::unique_ptr<QIcon> reference = KWB::GetSystemAreaIcon(QString::fromLatin1(row.base));
            made = KWB::SystemAreaIconsMade();
            const QIcon icon = A(row.action)->icon();
            for (const int size : {16, 18, 24, 32})
                EXPECT_TRUE(icon.pixmap(size).toImage() == reference->pixmap(size).toImage()) << size << " px";
        }
    }
    EXPECT_EQ(atFirstPage, 0u) << "menu icons were made before any menu opened";
}

// A mode change (the open's, a job's start and end) asks whether anything
// is selected for conversion, which enables the conversion commands: the
// answer is read from the selection without locking the document once per
// page (each lock tells the lock's listeners and takes the library's lock,
// while the render thread may hold or want it), and it stays the same.
TEST_F(FirstPaintTest, AModeChangeLocksTheDocumentAFewTimesHoweverManyPagesItHas)
{
    const int pages = 240;
    const QString book = SeveralPagesPdf(pages);
    if (book.isEmpty())
        GTEST_SKIP() << "gs missing";
    ASSERT_TRUE(Open(book));
    KWB::MainDocView* view = Tabs()->GetDocView(0);
    ASSERT_TRUE(view);
    auto* doc = qobject_cast<KWB::BasicConversionDocument*>(view->GetDoc());
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->GetPageCount(), quint32(pages));
    ASSERT_TRUE(WaitFor([view] { return view->IsFirstPageShown(); }));
    // The locks this thread takes; the render thread's are its own.
    int locks = 0;
    QThread* gui = QThread::currentThread();
    const QMetaObject::Connection counting = QObject::connect(
        doc, &KWB::IReadOnlyDoc::Locked, doc, [&] { locks += QThread::currentThread() == gui; }, Qt::DirectConnection);
    struct Row {
        const char* selection;
        quint32 wholePage; // 0: none
        quint32 rectanglePage;
        bool selected;
    };
    for (const Row& row : {Row{"nothing", 0, 0, false}, Row{"the last page whole", quint32(pages), 0, true},
                           Row{"a rectangle on the last page", 0, quint32(pages), true}}) {
        SCOPED_TRACE(row.selection);
        doc->DeselectAll();
        if (row.wholePage) {
            ASSERT_TRUE(doc->SelectWholePage(row.wholePage));
        }
        if (row.rectanglePage) {
            ASSERT_TRUE(doc->AddSelectionOnPage(row.rectanglePage, QRectF(60, 60, 200, 100)));
        }
        // As a job starts and ends.
        locks = 0;
        doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Busy, KWB::DocumentInteractionSubMode::Busy);
        doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                        KWB::DocumentInteractionSubMode::Conversion);
        EXPECT_LT(locks, pages / 4) << "locks taken by the mode change of a " << pages << "-page document";
        EXPECT_EQ(doc->HasSelectionSet(), row.selected);
        EXPECT_EQ(A(72)->isEnabled(), row.selected) << "the conversion commands follow the selection";
    }
    QObject::disconnect(counting);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
