// The main document view over a real PDF document (Ghostscript) and a text
// document: what each gets, the view modes, the routing of interaction
// modes to page items and view-level handlers as one table, rotation,
// auto-scrolling, renderer errors, the bubble hint, the overlay and page
// deletion.

#include "kwb/MainView/MainViewSupport.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/AcroForms/AcroFormPageItemKeyHandler.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/Conversion/ConversionSelectionController.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/Token_Editing/MainEditingController.h"
#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicScrollArea.h"
#include "KWB/Views/DocViewMouseHandlers.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Views/PageItemHandlers.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace Corvanta {
namespace KWBTest {
namespace {

using Mode = KWB::DocumentInteractionMode;
using Sub = KWB::DocumentInteractionSubMode;

// Records the working modes and the list changes the view passes on.
class RecordingPageForms : public KWB::FormFieldsControler {
public:
    // Keeps the mode as a plain number so that it compares directly with the numbers in the mode
    // table. The base is not called.
    void SetWorkingMode(KWB::DocumentInteractionSubMode mode) override { modes << quint32(mode); }
    QList<quint32> modes;
};

// Notes the indexes in the order they arrive without passing them to the base class, so the
// sequence of removals can be compared exactly.
class RecordingMainForms : public KWB::MainFormFieldsControler {
public:
    void RemoveFormsControlerFromList(quint32 index) override { removed << index; }
    void InsertFormFields(quint32 first, quint32 last) override { inserted << qMakePair(first, last); }
    QList<quint32> removed;
    QList<QPair<quint32, quint32>> inserted;
};

class MainDocViewTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The tests change the title and delete pages, so each works on its own copy in the
        // temporary directory.
        m_path = EditableCopy(m_dir, 10);
        // Skipping here also keeps the test body from running, so the tests need no check of their
        // own for a missing document.
        if (m_path.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        m_doc = KWB::PdfDocument::CreateNew(m_path, QString(), QString(), nullptr);
        ASSERT_NE(m_doc, nullptr);
        m_doc->InitializeForConversion();
        m_view = std::make_unique<KWB::MainDocView>(m_doc);
        ShowWithViewport(*m_view, QSize(500, 400));
    }
    // Destroys the view, and the document with it, while the temporary directory still exists.
    // After a skipped setup the pointer is null and this does nothing.
    void TearDown() override { m_view.reset(); }

    QTemporaryDir m_dir;
    QString m_path;
    KWB::PdfDocument* m_doc = nullptr; // owned by the view
    std::unique_ptr<KWB::MainDocView> m_view;
};

TEST_F(MainDocViewTest, PdfViewOwnsItsPartsAndTextViewRefusesEditing)
{
    EXPECT_NE(m_view->GetUndoStack(), nullptr);
    EXPECT_NE(m_view->GetMainFormFieldControler(), nullptr);
    EXPECT_NE(m_view->GetActionExecuter(), nullptr);
    EXPECT_EQ(m_doc->parent(), m_view.get());
    EXPECT_EQ(m_view->GetPageCount(), 10u);
    EXPECT_NE(m_view->GetPageItem(1), nullptr) << "main page items";
    // These two are made on request, by CreateAnnotationController and CreateEditingController, so
    // a fresh view answers null and callers have to check.
    EXPECT_EQ(m_view->GetAnnotationController(), nullptr);
    EXPECT_EQ(m_view->GetMainEditingController(), nullptr);

    const QString text = TextFile("utf8");
    ASSERT_FALSE(text.isEmpty());
    auto* textDoc = KWB::TextDocument::CreateNew(text, nullptr);
    ASSERT_NE(textDoc, nullptr);
    KWB::MainDocView textView(textDoc);
    EXPECT_EQ(textView.GetUndoStack(), nullptr);
    EXPECT_EQ(textView.GetMainFormFieldControler(), nullptr);
    EXPECT_EQ(textView.GetActionExecuter(), nullptr);
    bool deleted = false;
    // The command works on the PDF document because TitleCommand takes no other kind; what is
    // tested is the text view refusing it. The flag is set by the command's destructor, so it
    // proves the deletion without touching the freed object.
    EXPECT_FALSE(textView.ExecuteCommand(new TitleCommand(m_doc, "Never", &textView, nullptr, &deleted)));
    EXPECT_TRUE(deleted) << "a refused command is deleted";
    EXPECT_FALSE(textView.IsDocumentModified());
}

TEST_F(MainDocViewTest, ViewModesChooseLayoutAndColumns)
{
    struct Case {
        unsigned mode;
        bool continuous;
        int perRow;
        bool discrete;
    };
    // Modes 0 and 2 are discrete, 1 and 3 continuous; 0 and 1 report 0 pages per row, 2 and 3
    // report 1. Mode 2 comes again after 3 to cover a switch where the columns stay the same and
    // only the layout changes.
    const Case cases[] = {{0, false, 0, true}, {1, true, 0, false}, {2, false, 1, true},
                          {3, true, 1, false}, {2, false, 1, true}};
    for (const Case& c : cases) {
        m_view->SetViewMode(KWB::ViewMode(c.mode));
        EXPECT_EQ(m_view->GetViewMode(), KWB::ViewMode(c.mode));
        // Looks at the class of the layout object, since the stored mode number alone would not
        // show that the layout was really exchanged.
        EXPECT_EQ(dynamic_cast<KWB::ContinuousViewMode*>(m_view->GetViewModeObject()) != nullptr, c.continuous)
            << c.mode;
        EXPECT_EQ(m_view->GetPagesPerRow(), c.perRow) << c.mode;
        EXPECT_EQ(m_view->IsDiscrete(), c.discrete) << c.mode;
    }
    // Back to the current page after the switch.
    m_view->SetViewMode(KWB::ViewMode(1));
    // Page 6 is chosen in a continuous mode and must survive the change to a discrete one, where
    // it has to be visible as well as current.
    m_view->GoToPage(6, true);
    ASSERT_EQ(m_view->GetCurrentPageNo(), 6u);
    m_view->SetViewMode(KWB::ViewMode(2));
    EXPECT_TRUE(m_view->IsPageVisible(6));
    EXPECT_EQ(m_view->GetCurrentPageNo(), 6u);
    const int value = m_view->GetScrollBarValue(Qt::Vertical);
    m_view->SetViewMode(KWB::ViewMode(2));
    EXPECT_EQ(m_view->GetScrollBarValue(Qt::Vertical), value) << "the same mode again changes nothing";

    // Mode 7 is not in the table above. Afterwards the mode number and the layout object no longer
    // belong together: the view reports 7 while it still uses the layout made for mode 2.
    KWB::AbstractViewMode* before = m_view->GetViewModeObject();
    m_view->SetViewMode(KWB::ViewMode(7));
    EXPECT_EQ(unsigned(m_view->GetViewMode()), 7u) << "an unknown mode is stored";
    EXPECT_EQ(m_view->GetViewModeObject(), before) << "and keeps the layout";
}

// Every row of the mode table: the page item's layers (visible and enabled:
// E both, D visible but disabled, h hidden but enabled, x neither; layers
// 0, 2, ..., 10), its mouse and key handlers, the working mode given to its
// form controller and the view-level handler. Rows run in order, so the
// unchanged layers ('-' in the table) come from the row before.
TEST_F(MainDocViewTest, InteractionModesRouteLayersAndHandlers)
{
    KWB::MainDocViewPageItem* item = m_view->GetPageItem(2);
    ASSERT_NE(item, nullptr);
    // Installed before the first mode change, so that it sees the working mode of each row.
    auto* forms = new RecordingPageForms;
    item->SetFormFieldsControler(forms);

    // Gives one letter per layer in the order of the list, which skips layer 1. The second letter
    // is therefore layer 2 and the sixth is layer 6. Visibility is asked relative to the item, so
    // a hidden parent further up does not change the answer.
    auto layers = [&] {
        QString s;
        for (int layer : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
            QGraphicsItem* l = item->GetLayer(layer);
            const bool visible = l->isVisibleTo(item), enabled = l->isEnabled();
            s += visible ? (enabled ? 'E' : 'D') : (enabled ? 'h' : 'x');
        }
        return s;
    };
    EXPECT_EQ(layers(), QStringLiteral("EEEEEEhhhE")) << "a new item";
    // There is no layer 1, and 11 lies past the last one; both give null.
    EXPECT_EQ(item->GetLayer(1), nullptr);
    EXPECT_EQ(item->GetLayer(11), nullptr);
    EXPECT_EQ(item->GetCurrentMouseHandler(), item->GetNoOpMouseHandler());

    // Short names for the handlers, so a row can be written before the objects are known. The
    // switches in the loop turn them into the pointers of this item and view.
    enum H { NoOp, Form, Annotation, Token, CEC };
    enum V { VNoOp, VConversion, VCEC, VSnapshot };
    struct Row {
        Mode mode;
        quint32 sub;
        const char* layers;
        H mouse;
        bool formKeys;
        int working; // -1: not passed
        V view;
    };
    // The order of the rows matters. Sub-mode 4096 appears twice: after 16 the eighth letter is E,
    // after 2 it is h, because that mode leaves layer 8 as it found it. Sub-modes 64, 8, 4 and
    // 4096 pass 2 to the form controller, 256 and 8192 pass nothing, and the others pass their own
    // number.
    const Row rows[] = {
        {Mode::PDFEdit, 32, "DxxxxEEEEx", Form, true, 32, VNoOp},
        {Mode::PDFEdit, 256, "DxxxxEEEEx", Form, true, -1, VNoOp},
        {Mode::Busy, 8192, "DxxxxEEEEx", Form, true, -1, VNoOp},
        {Mode::PDFEdit, 64, "ExxxxDhhEx", Annotation, false, 2, VNoOp},
        {Mode::PDFEdit, 8, "DxExxDhhEx", Token, false, 2, VNoOp},
        {Mode::PDFEdit, 128, "DxExxDhhEx", Token, false, 128, VNoOp},
        {Mode::Conversion, 2, "DExxxEhhEx", NoOp, false, 2, VConversion},
        {Mode::Conversion, 4, "DDxEEDhhhx", CEC, false, 2, VCEC},
        {Mode::Conversion, 1, "DxxxxEhhEE", NoOp, false, 1, VSnapshot},
        {Mode::PDFEdit, 16, "DxxxxEEEEx", Form, true, 16, VNoOp},
        {Mode::ReadOnly, 4096, "DxxxxDhEEx", NoOp, false, 2, VNoOp},
        {Mode::Conversion, 2, "DExxxEhhEx", NoOp, false, 2, VConversion},
        {Mode::ReadOnly, 4096, "DxxxxDhhEx", NoOp, false, 2, VNoOp},
    };
    for (const Row& row : rows) {
        const QString what = QStringLiteral("mode %1, sub-mode %2").arg(quint32(row.mode)).arg(row.sub);
        // Emptied for each row, so the list holds just the calls caused by this one change.
        forms->modes.clear();
        // The signal is overloaded, so the wanted signature has to be named. A new spy per row
        // makes the expected count 1 each time.
        QSignalSpy changed(m_view.get(), qOverload<KWB::MainDocView*, Mode, Sub>(
                                             &KWB::MainDocView::DocumentInteractionModeChanged));
        m_doc->SetDocumentInteractionMode(row.mode, Sub(row.sub));
        EXPECT_EQ(changed.count(), 1) << qPrintable(what);
        EXPECT_EQ(layers(), QString::fromLatin1(row.layers)) << qPrintable(what);
        KWB::AbstractPageItemMouseHandler* mouse = nullptr;
        switch (row.mouse) {
        case NoOp: mouse = item->GetNoOpMouseHandler(); break;
        case Form: mouse = item->GetFormMouseHandler(); break;
        case Annotation: mouse = item->GetAnnotationMouseHandler(); break;
        case Token: mouse = item->GetTokenEditMouseHandler(); break;
        case CEC: mouse = item->GetCECPageItemMouseHandler(); break;
        }
        EXPECT_EQ(item->GetCurrentMouseHandler(), mouse) << qPrintable(what);
        // The two handlers have different types, and the conditional operator needs a common one,
        // hence the casts to the base class.
        EXPECT_EQ(item->GetCurrentKeyHandler(),
                  row.formKeys ? static_cast<KWB::AbstractPageItemKeyHandler*>(item->GetFormKeyHandler())
                               : static_cast<KWB::AbstractPageItemKeyHandler*>(item->GetNoOpKeyHandler()))
            << qPrintable(what);
        // A working mode of -1 expects an empty list; otherwise exactly one call with that number,
        // so a repeated call fails too.
        EXPECT_EQ(forms->modes, row.working < 0 ? QList<quint32>() : QList<quint32>{quint32(row.working)})
            << qPrintable(what);
        KWB::AbstractDocViewMouseHandler* view = nullptr;
        switch (row.view) {
        case VNoOp: view = m_view->GetNoOpDocViewMouseHandler(); break;
        case VConversion: view = m_view->GetConversionDocViewMouseHandler(); break;
        case VCEC: view = m_view->GetCECDocViewMouseHandler(); break;
        case VSnapshot: view = m_view->GetSnapshotDocViewMouseHandler(); break;
        }
        EXPECT_EQ(m_view->GetCurrentDocViewMouseHandler(), view) << qPrintable(what);
        // The cross belongs to the snapshot row. The row after it also checks that the cross is
        // taken away again.
        const bool cross = row.view == VSnapshot;
        EXPECT_EQ(m_view->cursor().shape() == Qt::CrossCursor, cross) << qPrintable(what);
    }
    // Number 2 has no handler behind it, so the lookup gives null.
    EXPECT_EQ(item->GetMouseHandler(KWB::MainDocViewPageItem::MouseHandler(2)), nullptr);
}

TEST_F(MainDocViewTest, ViewRotationShowsOnlyWhileConverting)
{
    m_doc->SetDocumentInteractionMode(Mode::Conversion, Sub::Conversion);
    // The view keeps its 90 degrees through the mode changes below. What changes with the mode is
    // whether the page items show it.
    m_view->RotateCW();
    EXPECT_EQ(m_view->GetViewRotation(), 90);
    EXPECT_EQ(m_view->GetPageItem(1)->GetRotation(), 90);
    m_doc->SetDocumentInteractionMode(Mode::PDFEdit, Sub::EditAnnotations);
    EXPECT_EQ(m_view->GetPageItem(1)->GetRotation(), 0) << "the page's own rotation only";
    m_doc->SetDocumentInteractionMode(Mode::Busy, Sub::Busy);
    // Asking for the update directly must not bring the view's rotation back outside conversion.
    m_view->UpdatePageRotation(m_view->GetPageItem(1));
    EXPECT_EQ(m_view->GetPageItem(1)->GetRotation(), 0);
    m_doc->SetDocumentInteractionMode(Mode::Conversion, Sub::Conversion);
    // A page other than the first, to show that returning to conversion turns more than one item,
    // and without another call to RotateCW.
    EXPECT_EQ(m_view->GetPageItem(3)->GetRotation(), 90);
}

TEST_F(MainDocViewTest, DraggingPastTheEdgesScrollsInContinuousModesOnly)
{
    QScrollBar* bar = m_view->GetScrollArea()->GetScrollBar(Qt::Vertical);
    const int height = int(m_view->GetViewportSize().height());
    // Sends the move straight to the view with the left button held. That allows positions outside
    // the widget, which is how a drag past an edge arrives.
    auto move = [&](int y) {
        QMouseEvent event(QEvent::MouseMove, QPointF(100, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    };
    // The main view scrolls only once the pages around hold images.
    auto settle = [&] {
        // Waits until the visible and the prefetched pages hold images and no page jump is
        // pending. Without this a scroll step could be refused, and the comparisons of the bar's
        // value would fail by chance.
        EXPECT_TRUE(WaitFor([&] {
            for (quint32 p : m_view->GetVisiblePages() + m_view->GetPrefetchPages())
                if (!m_view->GetPageItem(p)->HoldsImage())
                    return false;
            return !m_view->IsPageJumpPending();
        }));
    };
    auto release = [&] {
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(100, 10), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    };
    struct Case {
        unsigned mode;
        bool scrolls;
    };
    // A structured run through both continuous modes and then both discrete ones; the discrete
    // modes must neither scroll nor start the timer.
    for (const Case c : {Case{1, true}, Case{3, true}, Case{0, false}, Case{2, false}}) {
        m_view->SetViewMode(KWB::ViewMode(c.mode));
        // Page 5 of 10 leaves room to scroll in both directions.
        m_view->GoToPage(5, true);
        settle();
        const int start = bar->value();
        move(height + 30);
        // Read before any event is processed, so it contains the immediate step and no timer tick.
        const int afterBelow = bar->value();
        EXPECT_EQ(m_view->IsAutoScrolling(), c.scrolls) << c.mode;
        EXPECT_EQ(m_view->GetAutoScrollTimer()->isActive(), c.scrolls) << c.mode;
        if (c.scrolls) {
            EXPECT_GT(afterBelow, start) << c.mode << ": one step at once";
            EXPECT_EQ(m_view->GetAutoScrollTimer()->interval(), 100);
            m_view->GetAutoScrollTimer()->stop(); // the test ticks itself
            // The first step may have brought new pages into range, so their images are awaited
            // before the next step.
            settle();
            m_view->ScrollPagesAutomatic();
            EXPECT_GT(bar->value(), afterBelow) << c.mode << ": one step per tick";
            // Half the height is inside the viewport, which ends the scrolling without a button
            // release.
            move(height / 2);
            EXPECT_FALSE(m_view->IsAutoScrolling()) << "back inside";
            settle();
            const int before = bar->value();
            // A point 20 above the top edge. The timer is stopped right after, so the smaller
            // value comes from the immediate step.
            move(-20);
            m_view->GetAutoScrollTimer()->stop();
            // Direction 1 is upwards; the release below puts it back to 2, the value for no
            // scrolling.
            EXPECT_EQ(m_view->GetAutoScrollDirection(), 1);
            EXPECT_LT(bar->value(), before) << c.mode << ": above scrolls up";
            release();
            EXPECT_FALSE(m_view->GetAutoScrollTimer()->isActive());
            EXPECT_EQ(m_view->GetAutoScrollDirection(), 2);
        } else {
            EXPECT_EQ(afterBelow, start) << c.mode;
            // Ends the drag here as well, so that the next mode does not start with one in
            // progress.
            release();
        }
    }
}

TEST_F(MainDocViewTest, RendererErrorsShowOneMessageAndTheHintSignalsOnce)
{
    // Has to exist before the first error, since it is what answers the modal box while the test
    // is held up by it.
    MessageCloser closer;
    m_view->OnRendererException(KWB::Error(KWB::ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__));
    // The second error is of the other library's type and still opens no second box: the two
    // overloads share the limit of one message.
    m_view->OnRendererException(DOD::Error(DOD::ERR_INCONSISTENCY, CORVANTA_HERE));
    EXPECT_EQ(closer.count, 1);

    QSignalSpy hint(m_view.get(), &KWB::MainDocView::ShowBubbleHintStep2Signal);
    KWB::MainDocViewPageItem* first = m_view->GetPageItem(1);
    // The empty image just serves to trigger the item's notification; its content does not matter
    // here.
    first->SetImage(QImage(), first->GetPage(), KWB::RenderJob());
    EXPECT_EQ(hint.count(), 0) << "visibility not set";
    m_view->SetBubbleHintStep2Visibility(true);
    first->SetImage(QImage(), first->GetPage(), KWB::RenderJob());
    first->SetImage(QImage(), first->GetPage(), KWB::RenderJob());
    // By now three images have come from two pages since the hint was switched on. One signal in
    // total shows that the limit belongs to the view and not to the page.
    m_view->GetPageItem(2)->SetImage(QImage(), m_view->GetPageItem(2)->GetPage(), KWB::RenderJob());
    EXPECT_EQ(hint.count(), 1);
}

TEST_F(MainDocViewTest, OverlayReplacesDialogsAndSwallowsPresses)
{
    KWB::MainDocViewOverlay* overlay = m_view->GetOverlay();
    EXPECT_FALSE(overlay->isVisible());
    // Guarded pointers, because the dialogs are deleted during the test and their end is checked
    // below.
    QPointer<QDialog> first = new QDialog;
    first->resize(200, 100);
    m_view->SetDialog(first);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->size(), m_view->size());
    // The dialog is centred on the overlay. On an overlay 500 wide, a dialog 200 wide would start
    // at x = (500 - 200) / 2 = 150.
    EXPECT_EQ(first->pos(), QPoint((overlay->width() - 200) / 2, (overlay->height() - 100) / 2));
    QPointer<QDialog> second = new QDialog;
    second->resize(120, 60);
    m_view->SetDialog(second);
    EXPECT_FALSE(first->isVisible());
    // The replaced dialog is hidden but not yet deleted, so it can still signal. Acting on that
    // signal would close the overlay under the second dialog.
    emit first->finished(0);
    EXPECT_TRUE(overlay->isVisible()) << "the old dialog's late finished is ignored";
    EXPECT_EQ(m_view->GetDialog(), second.data());

    m_doc->SetDocumentInteractionMode(Mode::Conversion, Sub::Snapshot);
    // Compared after the press: if the event got through the overlay, the view would have recorded
    // (37, 41) or a point near it.
    const QPointF before = m_view->GetLastMousePressPos();
    QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(37, 41));
    EXPECT_EQ(m_view->GetLastMousePressPos(), before) << "the press stays on the overlay";

    // Only the width grows, so the horizontal position is the one that shows the dialog being
    // centred anew.
    m_view->resize(m_view->width() + 40, m_view->height());
    QApplication::processEvents();
    EXPECT_EQ(overlay->size(), m_view->size());
    EXPECT_EQ(second->x(), (overlay->width() - 120) / 2);

    second->done(0);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(m_view->GetDialog(), nullptr);
    // Both dialogs are deleted through the event queue. No event loop runs here, so the deletions
    // are delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

// The first job of a PDF page asks for its form fields; once an image came
// at a size, only a new scale or size asks again.
TEST_F(MainDocViewTest, FormFieldsAreDrawnOncePerSize)
{
    KWB::MainDocViewPageItem* item = m_view->GetPageItem(1);
    ASSERT_NE(item->GetFormRenderInfo(), nullptr);
    // Waits for the first rendering to finish, as the fields count as drawn only after an image
    // has arrived.
    ASSERT_TRUE(WaitFor([&] { return item->HoldsImage() && item->renderState == KWB::BasicPageItem::Rendered; }));
    EXPECT_FALSE(item->DoFormFieldsdHaveToBeRendered());
    m_view->SetZoomDouble(m_view->GetZoom() * 1.5);
    EXPECT_TRUE(item->DoFormFieldsdHaveToBeRendered());
    // Reads as an implication: if a job is pending, it must include the form fields. If none is
    // pending at this moment, the line above is the check that counts.
    EXPECT_TRUE(item->currentJob.renderFormFields || item->renderState != KWB::BasicPageItem::RenderPending)
        << "the new job asks for the fields";
}

TEST_F(MainDocViewTest, RelaysOfTheViewsControllersAndSignals)
{
    // The editing controller relays every page's token selection.
    KWB::MainEditingController* editing = m_view->CreateEditingController();
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(m_view->CreateEditingController(), editing) << "one per view";
    QSignalSpy tokens(editing, &KWB::MainEditingController::TokenSelectionChanged);
    KWB::TokenTransformationData data;
    data.isValid = true;
    data.translateX = 3;
    // Emitted by hand on page 7, so the signal can reach the spy only through the main controller,
    // which must have connected itself to that page.
    emit m_view->GetPageItem(7)->GetEditingController()->TokenSelectionChanged(data);
    ASSERT_EQ(tokens.count(), 1);
    EXPECT_EQ(tokens.at(0).at(0).value<KWB::TokenTransformationData>().translateX, 3);
    EXPECT_NE(m_view->CreateAnnotationController(), nullptr);

    // A page's changed conversion selection reaches its item and the view's
    // listeners.
    QSignalSpy selection(m_view.get(), &KWB::MainDocView::ConversionSelectionChanged);
    QSignalSpy itemSelection(m_view->GetPageItem(4), &KWB::MainDocViewPageItem::ConversionSelectionChanged);
    // The selection is made on the document, not on the view, so both signals have to travel from
    // there. One change must give one signal on each spy.
    ASSERT_TRUE(m_doc->SelectWholePage(4));
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(itemSelection.count(), 1);
    m_view->GetConversionSelectionController()->DeselectAll();
    EXPECT_FALSE(m_doc->HasSelectionSet());

    // The edit buttons follow the stack in the editing modes only.
    QSignalSpy buttons(m_view.get(), &KWB::MainDocView::UpdateEditButtonsStateSignal);
    // Gives the stack one command to undo and none to redo, which is what the first two flags of
    // the first signal report.
    ASSERT_TRUE(m_view->ExecuteCommand(new TitleCommand(m_doc, "Edited", m_view.get())));
    m_doc->SetDocumentInteractionMode(Mode::PDFEdit, Sub::EditAnnotations);
    m_doc->SetDocumentInteractionMode(Mode::Conversion, Sub::Conversion);
    ASSERT_EQ(buttons.count(), 2);
    EXPECT_EQ(buttons.at(0), (QList<QVariant>{true, false, true}));
    // Nothing here has undone the command, yet the flags are all false, because conversion is not
    // an editing mode.
    EXPECT_EQ(buttons.at(1), (QList<QVariant>{false, false, false}));

    // Leaving the custom spreadsheet handling gives the arrow back.
    m_view->setCursor(Qt::CrossCursor);
    // The cross was set by hand just before, so the arrow must come from this call.
    m_view->GetCECDocController()->UnInitialize();
    EXPECT_EQ(m_view->cursor().shape(), Qt::ArrowCursor);

    QSignalSpy close(m_view.get(), &KWB::MainDocView::CloseDocumentSignal);
    QSignalSpy error(m_view.get(), &KWB::MainDocView::ErrorOccured);
    // Closing here means a request to the listeners: the view stays alive and is used again on the
    // next line.
    m_view->CloseDocument();
    m_view->SignalError(KWB::Error(KWB::ERR_WRONG_PARAM, "x", 1));
    EXPECT_EQ(close.count(), 1);
    ASSERT_EQ(error.count(), 1);
}

TEST_F(MainDocViewTest, DeletingPagesReportsTheNewCount)
{
    auto* forms = new RecordingMainForms;
    // Takes the place of the controller the view made for itself, and has to do so before the
    // deletion to record it.
    m_view->SetMainFormFieldControler(forms);
    QSignalSpy count(m_view.get(), &KWB::MainDocView::PageCountChanged);
    // The document drops the pages first and the view is told afterwards. Both ends of the range
    // are included, so 3 to 5 are three pages and 10 - 3 = 7 remain; the two calls together give
    // one count signal.
    m_doc->DeletePages(3, 5, nullptr);
    m_view->OnDocumentPagesDeleted(3, 5);
    ASSERT_EQ(count.count(), 1);
    EXPECT_EQ(count.at(0).at(0).toUInt(), 7u);
    EXPECT_EQ(m_view->GetPageCount(), 7u);
    // The indexes count from 0, so page 3 is index 2. It is the same each time because after a
    // removal the following controller moves down to that place.
    EXPECT_EQ(forms->removed, (QList<quint32>{2, 2, 2}));
    // The pages behind the gap are numbered anew, so position and page number agree again.
    EXPECT_EQ(m_view->GetPageItem(3)->GetPageNo(), 3u);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
