// The thumbnails panel and the preview dock over real documents: thumbnails
// that agree with pdftoppm at their render size, selection and keyboard
// focus, the size limits, deleted pages, pages whose crop box cannot be
// drawn, the column layout, the main view's page change followed without
// answering back, the annotations a thumbnail shows, and the dock's tabs
// and folding, grabbed for review.
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"
#include "kwb/Printing/UsagePage.h"
#include "kwb/Views/ViewFixtures.h"
#include "kwb/Widgets/KitScale.h"

#include "KWB/Actions/ActionManager.h"
#include "KWB/Model/BasicDocument.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/PreviewPanel/AttachmentsWidget.h"
#include "KWB/PreviewPanel/BookmarksWidget.h"
#include "KWB/PreviewPanel/PreviewPanelWidget.h"
#include "KWB/PreviewPanel/ThumbnailPageItem.h"
#include "KWB/PreviewPanel/ThumbnailViewArea.h"
#include "KWB/PreviewPanel/ThumbnailViewMode.h"
#include "KWB/PreviewPanel/ThumbnailsWidget.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Widgets/BasicShowHidePanelWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <memory>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

namespace Corvanta {
namespace KWBTest {
namespace {

// Ghostscript: twelve pages, portrait, landscape and square in turn, each
// with a coloured block and its number; qpdf turns pages 4 and 10 by 90°.
QString TwelvePagesPdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("thumbs12.pdf"));
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("gs") || !HasProgram("qpdf"))
        return QString();
    QByteArray ps = "%!PS\n";
    const char* sizes[] = {"612 792", "792 612", "600 600"};
    for (int n = 1; n <= 12; ++n) {
        ps += "<< /PageSize [" + QByteArray(sizes[(n - 1) % 3]) + "] >> setpagedevice\n";
        ps += QByteArray::number((n * 37 % 100) / 100.0) + " 0.3 0.7 setrgbcolor 40 40 300 200 rectfill\n";
        ps += "0 setgray /Helvetica findfont 120 scalefont setfont 60 300 moveto (" + QByteArray::number(n) +
              ") show 0 0 1 setrgbcolor 10 10 40 400 rectfill showpage\n";
    }
    const QString source = WriteFixture(QStringLiteral("thumbs12.ps"), ps);
    const QString plain = path + QStringLiteral(".plain.pdf");
    if (!PdfFromPostScript(source, plain))
        return QString();
    const QString temp = path + QStringLiteral(".part");
    if (!RunProgram(QStringLiteral("qpdf"), {plain, QStringLiteral("--rotate=+90:4,10"), temp}))
        return QString();
    QFile::rename(temp, path);
    return path;
}

// Three pages: a good one, one whose crop box has no width, one whose crop
// box side is too large for a double.
QString DegeneratePdf()
{
    const std::string huge = "1" + std::string(400, '0');
    return WriteFixture(QStringLiteral("thumbs-degenerate.pdf"),
                        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                  "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /CropBox [100 0 100 792] >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /CropBox [0 0 " + huge +
                                      " 792] >>"}));
}

bool WaitFor(const std::function<bool()>& condition, int ms = 300000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

class ThumbnailsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_fixture = TwelvePagesPdf();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript or qpdf missing";
        m_modes = std::make_unique<KWB::ModeManager>();
        KWB::ActionManager::GetInstance(m_modes.get());
    }
    void TearDown() override
    {
        m_panel.reset();
        m_document.reset();
        KWB::ActionManager::Destroy();
        QApplication::processEvents();
    }
    // The document in a main view and a thumbnails panel of the given height.
    KWB::ThumbnailViewArea* Open(const QString& fixture, int height = 700)
    {
        m_document = std::make_unique<OpenedDocument>(m_dir, fixture);
        if (!m_document->Ok())
            return nullptr;
        m_panel = std::make_unique<KWB::ThumbnailsWidget>(m_modes.get());
        m_panel->resize(260, height);
        m_panel->show();
        m_panel->SetDoc(m_document->Doc(), 0);
        m_panel->SetCurrentMainDocView(m_document->View());
        QApplication::processEvents();
        return m_panel->GetThumbnailViewArea();
    }
    QString m_fixture;
    KWB::KitTest::ScopedScale m_scale{1.0};
    QTemporaryDir m_dir;
    std::unique_ptr<KWB::ModeManager> m_modes;
    std::unique_ptr<OpenedDocument> m_document;
    std::unique_ptr<KWB::ThumbnailsWidget> m_panel;
};

TEST_F(ThumbnailsTest, EveryRenderedThumbnailAgreesWithPdftoppmAtItsRenderSize)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    KWB::ThumbnailViewArea* area = Open(m_fixture, 700);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetPageCount(), 12u);
    for (quint32 n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        area->GoToPage(n, false);
        KWB::ThumbnailPageItem* item = area->GetPageItem(n);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(WaitFor([&] { return !item->GetImage().isNull(); })) << "rendered";
        const QImage image = item->GetImage();
        EXPECT_EQ(image.size(), item->GetRenderSize());
        // The image is the unturned page; the item turns it when painting.
        const quint16 rotation = item->GetImageRotation();
        const QImage turned = image.transformed(QTransform().rotate(rotation));
        TestSupport::Image reference;
        // pdftoppm scales the page before it turns it.
        const QSize scaleTo = rotation % 180 ? turned.size().transposed() : turned.size();
        ASSERT_TRUE(Pdftoppm(m_document->Path(), int(n), 0, reference, scaleTo));
        // At about 120 pixels a page's thin strokes and glyph edges fall on
        // different pixels in the two renderers: a looser share than for
        // full pages, still far from a wrong or misplaced page.
        const TestSupport::Comparison c = TestSupport::CompareImages(ToTestImage(turned), reference, 48, 0.03, 0.025);
        EXPECT_TRUE(c.agrees) << c.Describe();
        if (!c.agrees) {
            const QString folder = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/dialogs/");
            turned.save(folder + QStringLiteral("thumb-%1-ours.png").arg(n));
            TestSupport::WritePng((folder + QStringLiteral("thumb-%1-pdftoppm.png").arg(n)).toStdString(), reference);
        }
        EXPECT_EQ(rotation, (n == 4 || n == 10) ? 90 : 0);
        // Portrait fits by height, landscape by width, a square fills the square.
        const QSize size = item->GetRenderSize();
        if ((n - 1) % 3 == 0)
            EXPECT_GT(size.height(), size.width());
        else if ((n - 1) % 3 == 1)
            EXPECT_GT(size.width(), size.height());
        else
            EXPECT_EQ(size.width(), size.height());
    }
    KWB::DialogTest::GrabAndKeep(m_panel.get(), QStringLiteral("thumbnails-panel"));
}

// A thumbnail is the page as the screen shows it: the annotations are in
// its picture, left out by their flags (Hidden, NoView) and by the view's
// optional content, and the layers are as viewed.
TEST_F(ThumbnailsTest, ThumbnailsShowTheAnnotationsTheScreenShows)
{
    using namespace UsagePage;
    KWB::ThumbnailViewArea* area = Open(UsagePdf(QStringLiteral("thumbs-usage.pdf")), 700);
    ASSERT_NE(area, nullptr);
    KWB::ThumbnailPageItem* item = area->GetPageItem(1);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !item->GetImage().isNull(); }));
    const QImage image = item->GetImage().convertToFormat(QImage::Format_RGB888);
    ASSERT_GE(image.width(), 100);
    EXPECT_TRUE(Inked(image, 10, 30)) << "content for the screen";
    EXPECT_FALSE(Inked(image, 30, 30)) << "content for print";
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kAnnotations[i].name);
        EXPECT_EQ(Inked(image, i * 20 + 10, 10), kAnnotations[i].viewed);
    }
}

// A conversion holds the document for as long as it runs. The panel's
// thumbnails that were never measured (the far ones of a long document,
// reached by scrolling while the job runs) must not make the window wait for
// the job's end, which would leave its Cancel button dead: they stay empty
// and are measured and drawn once the document is free again.
TEST_F(ThumbnailsTest, FarThumbnailsDoNotWaitForAJobThatHoldsTheDocument)
{
    KWB::ThumbnailViewArea* area = Open(m_fixture, 200);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetPageCount(), 12u);
    auto* document = dynamic_cast<KWB::BasicDocument*>(m_document->Doc());
    ASSERT_NE(document, nullptr);
    // What the window does when a conversion starts.
    m_modes->SetInteractionMode(KWB::DocumentInteractionMode::Busy, KWB::DocumentInteractionSubMode::Busy);
    document->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Busy, KWB::DocumentInteractionSubMode::Busy);

    std::atomic<bool> held{false}, windowDone{false}, waitedOut{false};
    std::thread job([&] {
        document->Lock();
        held = true;
        QElapsedTimer timer;
        timer.start();
        while (!windowDone && timer.elapsed() < 20000)
            QThread::msleep(5);
        waitedOut = !windowDone;
        document->Unlock();
    });
    while (!held)
        QThread::msleep(1);
    // The far end of the document, then a taller panel: both lay out pages
    // the panel has not measured yet.
    area->GoToPage(12, false);
    m_panel->resize(260, 1400);
    QApplication::processEvents();
    windowDone = true;
    job.join();
    EXPECT_FALSE(waitedOut) << "the window waited for the job";

    m_modes->SetInteractionMode(KWB::DocumentInteractionMode::Conversion, KWB::DocumentInteractionSubMode::Conversion);
    document->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                         KWB::DocumentInteractionSubMode::Conversion);
    KWB::ThumbnailPageItem* last = area->GetPageItem(12);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !last->GetImage().isNull() && last->GetImage().size() == last->GetRenderSize(); }));
    // Page 12 is a square page: drawn at its own size, not as an empty cell.
    const QSize size = last->GetRenderSize();
    EXPECT_GT(size.width(), 1);
    EXPECT_EQ(size.width(), size.height());
}

TEST_F(ThumbnailsTest, MainViewPageChangeSelectsTheThumbnailWithoutAnsweringBackAndClicksPickPages)
{
    KWB::ThumbnailViewArea* area = Open(m_fixture);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetSelection().size(), 1);
    EXPECT_EQ(area->GetFocusedPageNo(), 1u);
    QSignalSpy picked(m_panel.get(), &KWB::ThumbnailsWidget::CurrentPageChanged);
    ASSERT_TRUE(WaitFor([&] { return !m_document->View()->IsPageJumpPending(); }));
    m_document->View()->GoToPage(7);
    ASSERT_TRUE(WaitFor([&] { return area->GetFocusedPageNo() == 7; }));
    ASSERT_EQ(area->GetSelection().size(), 1);
    EXPECT_EQ(area->GetSelection().first()->GetThumbnailPageNo(), 7u);
    EXPECT_TRUE(area->GetPageItem(7)->IsSelected());
    EXPECT_FALSE(area->GetPageItem(1)->IsSelected());
    EXPECT_EQ(picked.count(), 0) << "following the view does not answer back";

    // A click on thumbnail 3 picks page 3.
    KWB::ThumbnailPageItem* third = area->GetPageItem(3);
    area->GoToPage(3, false);
    QApplication::processEvents();
    QWidget* viewport = area->GetGraphicsView()->viewport();
    const QPoint at = area->GetGraphicsView()->mapFromScene(third->sceneBoundingRect().center());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toUInt(), 3u);
    EXPECT_EQ(area->GetFocusedPageNo(), 3u);

    // After the page commands rebuild the area it still follows the view.
    // (The new area may take the old one's address: the old one is gone.)
    QPointer<KWB::ThumbnailViewArea> old(area);
    m_panel->SetDoc(m_document->Doc(), 0);
    KWB::ThumbnailViewArea* rebuilt = m_panel->GetThumbnailViewArea();
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_TRUE(old.isNull()) << "the area was not rebuilt";
    // The main view takes one far jump at a time.
    ASSERT_TRUE(WaitFor([&] { return !m_document->View()->IsPageJumpPending(); }));
    m_document->View()->GoToPage(10);
    ASSERT_TRUE(WaitFor([&] { return rebuilt->GetFocusedPageNo() == 10; }))
        << "view at " << m_document->View()->GetCurrentPageNo() << ", thumbnails at " << rebuilt->GetFocusedPageNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ThumbnailsTest, KeysMoveTheFocusWithinTheDocumentAndReturnSelects)
{
    KWB::ThumbnailViewArea* area = Open(m_fixture);
    ASSERT_NE(area, nullptr);
    struct Row {
        quint32 from;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 to;
    };
    const quint32 v = quint32(area->GetViewModeObject()->GetVisiblePagesCount());
    const Row rows[] = {
        {5, Qt::Key_Down, Qt::NoModifier, 6},    {5, Qt::Key_Up, Qt::NoModifier, 4},
        {1, Qt::Key_Up, Qt::NoModifier, 1},      {12, Qt::Key_Down, Qt::NoModifier, 12},
        {5, Qt::Key_Home, Qt::NoModifier, 1},    {5, Qt::Key_End, Qt::NoModifier, 12},
        {5, Qt::Key_Left, Qt::NoModifier, 5},    {5, Qt::Key_Down, Qt::ShiftModifier, 5},
        {5, Qt::Key_Down, Qt::ControlModifier, 5}, {5, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier, 6},
        {1, Qt::Key_PageDown, Qt::NoModifier, std::min(12u, 1 + v)}, {12, Qt::Key_PageUp, Qt::NoModifier, 12 - v},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("from %1 key %2").arg(row.from).arg(row.key).toStdString());
        area->SelectPage(row.from, false);
        QTest::keyClick(area, Qt::Key(row.key), row.modifiers);
        EXPECT_EQ(area->GetFocusedPageNo(), row.to);
        ASSERT_EQ(area->GetSelection().size(), 1);
        EXPECT_EQ(area->GetSelection().first()->GetThumbnailPageNo(), row.from) << "the selection stays";
        for (quint32 n = 1; n <= 12; ++n)
            EXPECT_EQ(area->GetPageItem(n)->HasFocus(), n == row.to) << n;
    }
    QSignalSpy selected(area, &KWB::ThumbnailViewArea::SinglePageSelected);
    area->SelectPage(2, false);
    QTest::keyClick(area, Qt::Key_Down);
    QTest::keyClick(area, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toUInt(), 3u);
    EXPECT_EQ(area->GetSelection().first()->GetThumbnailPageNo(), 3u);
}

TEST_F(ThumbnailsTest, SizeCommandsStopAtTheirLimitsAndDeletingTheFocusedPageFocusesPageOne)
{
    KWB::ThumbnailViewArea* area = Open(m_fixture);
    ASSERT_NE(area, nullptr);
    for (int i = 0; i < 6; ++i)
        m_panel->GetReduceAction()->trigger();
    EXPECT_NEAR(area->GetZoom(), 0.262144, 1e-9);
    m_panel->GetReduceAction()->trigger();
    EXPECT_NEAR(area->GetZoom(), 0.262144, 1e-9) << "a seventh reduction is refused";
    area->SetZoomDouble(1.0);
    for (int i = 0; i < 4; ++i)
        area->Enlarge();
    EXPECT_NEAR(area->GetZoom(), 2.44140625, 1e-9);
    area->Enlarge();
    EXPECT_NEAR(area->GetZoom(), 2.44140625, 1e-9) << "a fifth enlargement is refused";
    area->SetZoomDouble(1.0);

    area->SelectPage(3, false);
    KWB::Error error;
    m_document->Pdf()->DeletePages(3, 3, &error);
    ASSERT_TRUE(error.IsEmpty());
    area->OnDocumentPagesDeleted(3, 3);
    EXPECT_EQ(area->GetPageCount(), 11u);
    EXPECT_EQ(area->GetFocusedPageNo(), 1u);
    ASSERT_EQ(area->GetSelection().size(), 1);
    EXPECT_EQ(area->GetSelection().first(), area->GetPageItem(1));
    EXPECT_TRUE(area->GetPageItem(1)->HasFocus());
    // With the selection empty, the exclude request says nothing.
    area->RemovePageFromSelection(area->GetPageItem(1));
    QSignalSpy exclude(area, &KWB::ThumbnailViewArea::CECExcludePageFromRange);
    area->EmitCECExcludePagesFromRange();
    EXPECT_EQ(exclude.count(), 0);
}

TEST_F(ThumbnailsTest, PagesWhoseCropBoxCannotBeDrawnShowTheirMediaBoxOrAFiniteCell)
{
    // The main view may report the page it cannot draw in its error box
    // (seen once when the whole program ran in one process); the box is
    // closed so that the thumbnails are judged and the run goes on.
    KWB::DialogTest::ModalAnswer errorBox([](QWidget* box) { box->close(); });
    KWB::ThumbnailViewArea* area = Open(DegeneratePdf());
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetPageCount(), 3u);
    // A crop box of no width counts as none, as other readers take it: the
    // page is drawn at its media box, as the first page is.
    KWB::ThumbnailPageItem* item = area->GetPageItem(2);
    EXPECT_EQ(item->GetRenderSize(), area->GetPageItem(1)->GetRenderSize());
    EXPECT_FALSE(item->GetImageRect().isEmpty());
    // A side beyond any real page: a finite size within the cell.
    const QSize huge = area->GetPageItem(3)->GetRenderSize();
    EXPECT_GE(huge.width(), 1);
    EXPECT_GE(huge.height(), 1);
    EXPECT_LE(std::max(huge.width(), huge.height()), 123);
    QTest::qWait(200);
    const QImage grab = m_panel->grab().toImage();
    EXPECT_FALSE(grab.isNull());
    KWB::DialogTest::GrabAndKeep(m_panel.get(), QStringLiteral("thumbnails-degenerate"));
}

TEST_F(ThumbnailsTest, ColumnLayoutSumsRoundedRowsAndNamesTheNeighbours)
{
    KWB::ThumbnailViewArea* area = Open(m_fixture, 700);
    ASSERT_NE(area, nullptr);
    auto* mode = qobject_cast<KWB::ThumbnailViewMode*>(area->GetViewModeObject());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetMode(), 2);
    int v = 0, h = 0;
    mode->GoTo(3, QPointF(), v, h);
    EXPECT_EQ(v, 0);
    area->SetZoomDouble(1.25);
    mode->SetPageSizes({QSizeF(150, 150), QSizeF(150, 150), QSizeF(150, 150)});
    EXPECT_EQ(mode->GetPageTops(), (QVector<double>{0, 188, 376}));
    EXPECT_EQ(mode->GetContentHeight(), 564);
    // One step of the bar at zoom 1.25 from 100.
    area->SetZoomDouble(1.0);
    mode->InitLayout();
    area->UpdateScrolls();
    QVector<QPointF> positions(12);
    QSet<quint32> shown, neighbours;
    quint32 first = 0;
    double zoom = 0;
    bool hNeeded = false, vNeeded = false;
    mode->GetNewLayout(positions, shown, neighbours, first, zoom, hNeeded, vNeeded, true);
    EXPECT_EQ(first, 1u);
    EXPECT_TRUE(shown.contains(1));
    EXPECT_FALSE(neighbours.contains(1));
    const quint32 last = *std::max_element(shown.begin(), shown.end());
    EXPECT_EQ(neighbours, (QSet<quint32>{last + 1})) << "the page below the band";
    EXPECT_TRUE(vNeeded);
}

TEST_F(ThumbnailsTest, ControlClicksInTheCustomSpreadsheetModeStayInTheAnchorsRangeAndExcludeTheirSpan)
{
    KWB::ThumbnailViewArea* area = Open(m_fixture, 2000);
    ASSERT_NE(area, nullptr);
    KWB::Error error;
    m_document->Pdf()->ActivateCustomSpreadsheetMode(KWB::CEC::OneRangeConversion, nullptr, &error);
    ASSERT_TRUE(error.IsEmpty());
    const KWB::CEC::PageRange range = m_document->Pdf()->GetPageRange(1, nullptr);
    ASSERT_EQ(range.firstPage, 1u);
    ASSERT_GE(range.lastPage, 5u);
    m_modes->SetInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                KWB::DocumentInteractionSubMode::CustomSpreadsheetConversion);
    auto controlClick = [&](quint32 n) {
        KWB::ThumbnailPageItem* item = area->GetPageItem(n);
        const QPoint at = area->GetGraphicsView()->mapFromScene(item->sceneBoundingRect().center());
        QTest::mouseClick(area->GetGraphicsView()->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    };
    auto selected = [&] {
        QList<quint32> pages;
        for (KWB::ThumbnailPageItem* item : area->GetSelection())
            pages << item->GetThumbnailPageNo();
        return pages;
    };
    controlClick(3);
    EXPECT_EQ(selected(), (QList<quint32>{1, 3}));
    controlClick(1);
    EXPECT_EQ(selected(), (QList<quint32>{1, 3})) << "the anchor stays";
    controlClick(3);
    EXPECT_EQ(selected(), (QList<quint32>{1}));
    controlClick(5);
    controlClick(2);
    QSignalSpy exclude(m_panel.get(), &KWB::ThumbnailsWidget::CECExcludePageFromRange);
    area->GetPageItem(2)->EmitCECExcludePageFromRange();
    ASSERT_EQ(exclude.count(), 1);
    const auto span = exclude.at(0).at(0).value<KWB::CEC::PageRange>();
    EXPECT_EQ(span.firstPage, 1u);
    EXPECT_EQ(span.lastPage, 5u);
    // Outside the mode a Control-click selects like a plain click.
    m_modes->SetInteractionMode(KWB::DocumentInteractionMode::Conversion, KWB::DocumentInteractionSubMode::Conversion);
    controlClick(4);
    EXPECT_EQ(selected(), (QList<quint32>{4}));
}

// ------------------------------------------------------------------ dock

TEST_F(ThumbnailsTest, DockTabsFoldAndUnfoldAndPanelsFollowTheDocumentType)
{
    m_document = std::make_unique<OpenedDocument>(m_dir, m_fixture);
    ASSERT_TRUE(m_document->Ok());
    KWB::PreviewPanelWidget dock(m_modes.get());
    dock.resize(300, 700);
    dock.show();
    dock.DocumentChange(nullptr, m_document->View());
    QApplication::processEvents();
    // The panels that read the whole document are filled once the view has
    // shown its first page.
    ASSERT_TRUE(WaitFor([&] { return m_document->View()->IsFirstPageShown(); }));
    ASSERT_TRUE(WaitFor([&] {
        return dock.GetThumbnailWidget() && dock.GetThumbnailWidget()->GetThumbnailViewArea() != nullptr;
    }));
    ASSERT_NE(dock.GetThumbnailWidget(), nullptr);
    ASSERT_NE(dock.GetBookmarksWidget(), nullptr);
    ASSERT_NE(dock.GetAttachmentsWidget(), nullptr);
    KWB::PreviewPanelTabBar* tabs = dock.GetTabBar();
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->height(), std::min(KWB::GetUIScaledSize(144), tabs->parentWidget()->height()));
    EXPECT_EQ(dock.GetAttachmentsWidget()->GetDoc(), m_document->Pdf());
    KWB::DialogTest::GrabAndKeep(&dock, QStringLiteral("preview-dock-thumbnails"));

    // The current tab folds the body; pressing it again unfolds it.
    const int width = dock.width();
    auto press = [&](int index) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        QApplication::processEvents();
    };
    press(0);
    EXPECT_TRUE(dock.GetStack()->isHidden());
    EXPECT_EQ(dock.maximumWidth(), tabs->width());
    KWB::DialogTest::GrabAndKeep(&dock, QStringLiteral("preview-dock-folded"));
    press(0);
    EXPECT_FALSE(dock.GetStack()->isHidden());
    EXPECT_EQ(dock.maximumWidth(), 10000);
    EXPECT_EQ(dock.minimumWidth(), dock.GetThumbnailWidget()->minimumWidth());
    EXPECT_EQ(dock.width(), width);
    // Another tab while folded unfolds and shows it.
    press(0);
    press(2);
    EXPECT_FALSE(dock.GetStack()->isHidden());
    EXPECT_EQ(dock.GetStack()->currentIndex(), 2);
    KWB::DialogTest::GrabAndKeep(&dock, QStringLiteral("preview-dock-attachments"));
    press(1);
    EXPECT_EQ(dock.GetStack()->currentIndex(), 1);
    // The collapse button of a panel's header folds too.
    auto* header = dock.GetStack()->currentWidget()->findChild<KWB::BasicShowHidePanelWidget*>();
    ASSERT_NE(header, nullptr);
    header->GetCollapseButton()->click();
    EXPECT_TRUE(dock.GetStack()->isHidden());
    press(1);

    // A page picked in a panel reaches the view, queued.
    ASSERT_TRUE(WaitFor([&] { return !m_document->View()->IsPageJumpPending(); }));
    emit dock.PageChanged(9);
    ASSERT_TRUE(WaitFor([&] { return m_document->View()->GetCurrentPageNo() == 9; }));
    // Coming back to the tab: the new thumbnail area starts at the view's page.
    dock.DocumentChange(m_document->View(), m_document->View());
    ASSERT_TRUE(WaitFor([&] { return dock.GetThumbnailWidget()->GetThumbnailViewArea()->GetFocusedPageNo() == 9; }));

    // A text document: thumbnails, but no bookmarks or attachments.
    QTemporaryDir textDir;
    const QString text = textDir.filePath(QStringLiteral("source.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Some plain text\nover two lines\n");
    }
    OpenedDocument textDocument(textDir, text, QStringLiteral("notes.txt"));
    ASSERT_TRUE(textDocument.Ok());
    dock.DocumentChange(m_document->View(), textDocument.View());
    ASSERT_TRUE(WaitFor([&] { return dock.GetThumbnailWidget()->GetThumbnailViewArea() != nullptr; }));
    EXPECT_EQ(dock.GetAttachmentsWidget()->GetDoc(), nullptr);
    EXPECT_EQ(dock.GetBookmarksWidget()->GetTree()->topLevelItemCount(), 0);
    EXPECT_NE(dock.GetThumbnailWidget()->GetThumbnailViewArea(), nullptr);
    // The last document closes: empty panels, the dock stays enabled.
    dock.DocumentChange(textDocument.View(), nullptr);
    EXPECT_TRUE(dock.isEnabled());
    EXPECT_EQ(dock.GetThumbnailWidget()->GetThumbnailViewArea(), nullptr);
    EXPECT_EQ(tabs->count(), 3);
    // The replaced areas go before their documents, as the window's tab
    // closing orders it (the area's deletion is posted before the view's).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pages that count how often their box is read.
class CountingDoc : public FakeViewDoc {
public:
    using FakeViewDoc::FakeViewDoc;
    std::shared_ptr<KWB::IPage> GetPage(quint32 n) const override
    {
        const std::shared_ptr<KWB::IPage> plain = FakeViewDoc::GetPage(n);
        if (!plain)
            return nullptr;
        if (reads.size() < int(n))
            reads.resize(int(n));
        return std::make_shared<Page>(this, n, plain->GetCropBox(), &reads[int(n) - 1]);
    }
    mutable QVector<int> reads;

private:
    class Page : public FakeViewPage {
    public:
        Page(const FakeViewDoc* doc, quint32 no, QRectF crop, int* reads)
            : FakeViewPage(doc, no, crop, 0), m_reads(reads)
        {
        }
        QRectF GetCropBox() const override
        {
            ++*m_reads;
            return FakeViewPage::GetCropBox();
        }
        qreal GetInchesInUnit() const override
        {
            ++*m_reads;
            return FakeViewPage::GetInchesInUnit();
        }

    private:
        int* m_reads;
    };
};

// A long document's thumbnails read nothing of their pages when they are
// made; a thumbnail reads its page's box when its image is first asked for,
// and draws it in the page's proportions.
TEST(ThumbnailCells, PagesAreMeasuredWhenTheirImageIsFirstAskedFor)
{
    const KWB::KitTest::ScopedScale scale(1.0);
    CountingDoc doc(QVector<QSizeF>(60, QSizeF(200, 100)));
    doc.GetPage(60); // the counters exist, none read
    std::unique_ptr<KWB::ThumbnailViewArea> area(KWB::ThumbnailViewArea::CreateThumbnailViewArea(&doc, nullptr, nullptr, 0));
    ASSERT_EQ(area->GetPageCount(), 60u);
    EXPECT_EQ(std::count(doc.reads.begin(), doc.reads.end(), 0), 60) << "a page read while the cells were made";
    KWB::ThumbnailPageItem* far = area->GetPageItem(59);
    ASSERT_NE(far, nullptr);
    const QRectF image = far->GetImageRect();
    EXPECT_GT(doc.reads[58], 0);
    EXPECT_EQ(doc.reads[57], 0) << "another cell read its page";
    ASSERT_GT(image.height(), 0);
    EXPECT_NEAR(image.width() / image.height(), 2.0, 0.02);
    const QSize size = far->GetRenderSize();
    EXPECT_NEAR(double(size.width()) / size.height(), 2.0, 0.05);
    EXPECT_EQ(area->GetPageItem(1)->GetRenderSize(), size);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
