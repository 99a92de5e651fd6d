// The annotation creation tools driven for real: a Ghostscript page of known
// words in a main view offscreen, each tool installed through the annotation
// controller's SetTool, gestures sent to the viewport, dialogs and menus
// answered by timers. The records a tool emits are taken from it (the
// controller's own creation is disconnected), so what is judged here is the
// tool's output in page user space.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/TextMarkupFixtures.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Annotations/AnnotationCreationData.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/CreateEllipseAnnotationTool.h"
#include "KWB/Annotations/CreateFreeTextWithCalloutsAnnotationTool.h"
#include "KWB/Annotations/CreateInkAnnotationTool.h"
#include "KWB/Annotations/CreatePolygonAnnotationTool.h"
#include "KWB/Annotations/CreateStampAnnotationTool.h"
#include "KWB/Annotations/Dialogs/AddFileAttachmentToAnnotationDialog.h"
#include "KWB/Annotations/Dialogs/LinkAnnotationPageDialog.h"
#include "KWB/Annotations/Dialogs/ScreenToolDialog.h"
#include "KWB/Annotations/FileAttachmentAnnotationCreationData.h"
#include "KWB/Annotations/FreeTextWithCalloutsAnnotationCreationData.h"
#include "KWB/Annotations/InkAnnotationCreationData.h"
#include "KWB/Annotations/LineAnnotationCreationData.h"
#include "KWB/Annotations/LinkAnnotationCreationData.h"
#include "KWB/Annotations/MovieAnnotationCreationData.h"
#include "KWB/Annotations/NoOperationAnnotationTool.h"
#include "KWB/Annotations/PolyLineAnnotationCreationData.h"
#include "KWB/Annotations/PolygonAnnotationCreationData.h"
#include "KWB/Annotations/ScreenAnnotationCreationData.h"
#include "KWB/Annotations/SelectAnnotationTool.h"
#include "KWB/Annotations/SoundAnnotationCreationData.h"
#include "KWB/Annotations/StampAnnotationCreationData.h"
#include "KWB/Annotations/StickyNoteAnnotationCreationData.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Wrappers/PdfPage.h"
#include "KWB/Views/PageItemHandlers.h"
#include "KWB/Widgets/Menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsSceneHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using Record = std::unique_ptr<KWB::AnnotationCreationData>;

// Three pages of 400 x 400; page 1 has three words, each shown on its own.
QString WordsPdf()
{
    // PostScript counts y upward from the bottom of the page, while the tools' user space used in
    // these tests runs from -400 at the top edge to 0 at the bottom. A baseline at 300 here is
    // therefore y = -300 there, and the words start at x = 40, 140 and 240.
    return Ghostscript(QStringLiteral("creationtools2-w130.pdf"), R"(%!PS
<< /PageSize [400 400] >> setpagedevice
/Helvetica findfont 20 scalefont setfont
40 300 moveto (Alpha) show
0 0 0.5 0.5 rectfill
140 300 moveto (Bravo) show
0 0 0.5 0.5 rectfill
240 300 moveto (Charlie) show
showpage
40 300 moveto (page two) show showpage
40 300 moveto (page three) show showpage
)");
}

// Answers modal dialogs, message boxes and menus in turn: each step gets
// the widget that came up and returns once it has answered it; a step may
// open the next widget itself (an OK that shows a message box).
class Answerer : public QObject {
public:
    using Step = std::function<void(QWidget*)>;
    // Must exist before the gesture that opens the first widget. A modal dialog or menu runs its
    // own event loop inside the mouse call, so the test gets control back only after this timer,
    // firing in that nested loop, has closed the widget.
    explicit Answerer(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        // The connection has no context object, yet the lambda cannot outlive this object: the
        // timer is a member, and its connections go with it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(15);
    }
    // Counts the steps that were handed out, not those whose effect has arrived. It turns true
    // just before the last step runs, and the OK click of FillAndOk is still queued then. Callers
    // that expect a record therefore also wait for the record itself.
    bool AllAnswered() const { return m_next == m_steps.size(); }
    QStringList Seen() const { return m_seen; }

protected:
    // A widget answered once is answered again only after it was hidden.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Forgetting the widget when it hides lets the same menu or dialog object be answered
        // again when it comes up a second time. A refused dialog needs no Hide: the message box
        // takes over m_last, so once the box is gone the still open dialog counts as new and gets
        // the next step.
        if (event->type() == QEvent::Hide && watched == m_last)
            m_last = nullptr;
        // The event is only watched; false lets the widget handle it as usual.
        return false;
    }

private:
    void Poll()
    {
        // With its steps used up an Answerer goes idle, so a test can create a second one while
        // the first is still in scope without both reaching for the same widget. A widget that
        // comes up after the last step is left open.
        if (m_next >= m_steps.size())
            return;
        // The popup is asked for first, because a menu opened over a dialog is what takes the
        // input at that moment while the dialog below still counts as the active modal widget.
        QWidget* widget = QApplication::activePopupWidget();
        if (!widget)
            widget = QApplication::activeModalWidget();
        // The dialog stays active for a while after its step, until the queued OK click has run.
        // Without the comparison with m_last, a poll in that time would spend the next step on the
        // same dialog.
        if (!widget || !widget->isVisible() || widget == m_last)
            return;
        // Noted before the step runs, because the step may hide the widget at once: the Hide event
        // must find m_last already set in order to clear it.
        m_last = widget;
        // A dialog that is answered several times gets the filter installed several times. Qt
        // keeps one installation for each filter object, so its events still arrive here once.
        widget->installEventFilter(this);
        m_seen.append(QString::fromLatin1(widget->metaObject()->className()));
        // The index moves on before the call, so whatever the step sets off already finds the
        // following step as the next one.
        const Step step = m_steps[m_next++];
        step(widget);
    }

    QTimer m_timer;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    // A guarded pointer becomes null when the widget is destroyed. A later dialog allocated at the
    // same address is thus not mistaken for the one already answered.
    QPointer<QWidget> m_last;
    QStringList m_seen;
};

// A step that triggers the menu entry with this text.
Answerer::Step Choose(const QString& text)
{
    // Works for entries that act on their triggered signal, which trigger() emits directly. The
    // text must match exactly, and only the menu's own entries are searched, not those of its
    // submenus.
    return [text](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        // A failed ASSERT returns from the function it stands in, here the lambda, which is why
        // steps return void. The test body goes on and sees the failure through its own checks.
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                // Hidden before the entry runs, so that its handler, which may change the tool,
                // does not work under an open menu.
                menu->hide();
                action->trigger();
                return;
            }
        // The menu is closed in this case too, since an open menu would keep the test inside its
        // event loop.
        ADD_FAILURE() << "no entry " << text.toStdString();
        menu->hide();
    };
}

Answerer::Step Dismiss()
{
    // Serves both kinds of widget with one step: a menu closes without a choice, and a dialog ends
    // as if its Cancel button had been pressed.
    return [](QWidget* widget) {
        if (auto* menu = qobject_cast<QMenu*>(widget))
            menu->hide();
        else if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
    };
}

// Sets the first line edit of the dialog and presses OK (which may open a
// message box; that comes to the next step).
Answerer::Step FillAndOk(const QString& text, int comboIndex = -1)
{
    return [text, comboIndex](QWidget* widget) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        ASSERT_TRUE(dialog);
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
        edit->setText(text);
        // With the default of -1 the combo box is not even looked up, so the step also suits
        // dialogs that have none.
        if (comboIndex >= 0)
            dialog->findChild<QComboBox*>()->setCurrentIndex(comboIndex);
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // The click is queued so that this step returns to Poll first. A refused input opens a
        // message box with its own event loop; run from here, that loop would sit inside the
        // timer's own timeout, where the timer does not fire again, and the step that closes the
        // box would not come. With the button as context, the click is dropped if the button is
        // destroyed first.
        QTimer::singleShot(0, ok, &QPushButton::click);
    };
}

// The texts are appended in the order the boxes came up. The list belongs to the caller and must
// live as long as the Answerer that holds this step.
Answerer::Step CloseBox(QStringList* texts)
{
    return [texts](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_TRUE(box);
        texts->append(box->text());
        // Ends the box's event loop with OK as its result, which lets the dialog that showed the
        // box carry on and be answered again.
        box->done(QMessageBox::Ok);
    };
}

// Tests the condition before the first wait, so a state already reached costs no time. The waits
// process events, which keeps the Answerer timers and queued clicks running. The default limit of
// 300000 ms is five minutes; the condition is asked once more after it, and that answer is
// returned.
bool WaitFor(const std::function<bool()>& done, int ms = 300000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

// Fixture for the tools on a live page. Install sets a tool through the controller and redirects
// its records into m_records; Hover, Click, Drag and RightClick turn page user space into viewport
// positions and send mouse events there; the test then compares the records with the points it
// used. The tolerance is mostly one device pixel, because a viewport position is a whole pixel. A
// test that expects a dialog or menu creates its Answerer before the gesture.
class CreationToolsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        const QString pdf = WordsPdf();
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the bodies can
        // use the view and its page without checking them again.
        if (pdf.isEmpty() || !m_view.Open(pdf, m_dir))
            GTEST_SKIP() << "Ghostscript or qpdf missing";
        ASSERT_TRUE(m_view.WaitLoaded());
        m_view.View()->SetDocumentInteractionMode(KWB::DocumentInteractionMode::PDFEdit,
                                                  KWB::DocumentInteractionSubMode::EditAnnotations);
        QApplication::processEvents();
        // The gestures reach a tool through the page's annotation mouse handler, so each test
        // depends on the edit mode having made it the current one.
        ASSERT_EQ(Page()->GetCurrentMouseHandler(), Page()->GetAnnotationMouseHandler());
        // The view's own timer closes every modal box at once. It is stopped here, because it
        // would race the Answerer of a test for the same widgets.
        m_view.PauseAnswering(true);
    }

    void SetZoom(double zoom)
    {
        m_view.View()->SetZoomDouble(zoom);
        QApplication::processEvents();
        // A fatal check here ends SetZoom but not the test that called it; the position checks
        // that follow would then report their own failures.
        ASSERT_NEAR(Page()->scale(), zoom, 1e-9);
        // The gestures are mouse events on the viewport, so a point of the page can be hit only
        // where the page is scrolled into sight.
        Page()->GetDocView()->GetGraphicsView()->ensureVisible(Page(), 0, 0);
        QApplication::processEvents();
    }

    KWB::MainDocViewPageItem* Page() const { return m_view.Page(1); }
    // Asked for anew on every call, since SetTool puts another tool in place. A pointer taken
    // before an Install should not be used after it.
    KWB::Annotation_AbstractTool* Tool() const { return Page()->GetAnnotationMouseHandler()->GetAnnotationTool(); }

    // Installs the tool of `value` and takes over what its page-1 tool emits.
    KWB::Annotation_AbstractTool* Install(int value)
    {
        // Counts of records in the tests start from zero with each Install, so a test that
        // compares records across gestures must keep the same tool.
        m_records.clear();
        m_view.Controller()->SetTool(KWB::ANNOTATION_TOOL(value));
        QApplication::processEvents();
        KWB::Annotation_AbstractTool* tool = Tool();
        // With the switch off the controller's connection is left untouched, and each record
        // becomes an annotation as in the application.
        if (!m_takeRecords)
            return tool;
        // The cast gives null for tools that create nothing, such as the select tool, and these
        // are returned as they are.
        if (auto* creation = qobject_cast<KWB::CreateAnnotation*>(tool)) {
            // Cuts this one signal and no other. The tool's ToolChanged signal still reaches the
            // controller, and the test that picks a tool from the context menu relies on that.
            // Were the creation signal left connected, the controller and m_records would both act
            // on the same data pointer.
            QObject::disconnect(creation, &KWB::CreateAnnotation::CreateAnnotationSignal, m_view.Controller(),
                                nullptr);
            QObject::connect(creation, &KWB::CreateAnnotation::CreateAnnotationSignal,
                             [this](KWB::AnnotationCreationData* data, KWB::MainDocViewPageItem* page) {
                                 EXPECT_EQ(page, Page());
                                 // The signal passes a bare pointer. With the controller
                                 // disconnected the fixture is the receiver, so it takes ownership
                                 // here.
                                 m_records.emplace_back(data);
                             });
        }
        return tool;
    }

    // Scene position of a point of page user space.
    QPointF Scene(QPointF user) const { return Page()->mapToScene(Page()->MapFromUserSpace(user)); }
    QWidget* Viewport() const { return m_view.View()->GetGraphicsView()->viewport(); }
    // A move with no button held becomes a hover in the scene rather than a drag. The polygon,
    // polyline and callout tools follow the pointer this way between clicks, so their tests hover
    // to a point before clicking it.
    void Hover(QPointF user)
    {
        const QPoint at = m_view.ToViewport(Scene(user));
        QMouseEvent move(QEvent::MouseMove, at, Viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &move);
        QApplication::processEvents();
    }
    void Click(QPointF user) { m_view.Click(Scene(user)); }
    // The pointer enters the page (it may already be over it).
    void Enter()
    {
        // Calls the tool's handler directly, because the scene sends no second enter event for a
        // pointer that is already over the page.
        QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
        Tool()->hoverEnterEvent(&enter);
    }
    void Drag(QPointF from, QPointF to) { m_view.Drag(Scene(from), Scene(to)); }
    void RightClick(QPointF user)
    {
        // A context menu may open inside this call and hold it until the menu is closed.
        QTest::mouseClick(Viewport(), Qt::RightButton, Qt::NoModifier, m_view.ToViewport(Scene(user)));
        QApplication::processEvents();
    }
    // One device pixel in page user space.
    double Pixel() const { return 1.0 / (Page()->GetPixelsPerUnitX() * Page()->scale()) + 1e-9; }

    // Declared before the view and so destroyed after it: the view works on a copy of the page
    // that lies in this folder.
    QTemporaryDir m_dir;
    ControllerView m_view;
    std::vector<Record> m_records;
    // Off: the controller makes the annotations, as in the application.
    bool m_takeRecords = true;
};

// Compares the four edges instead of position and size, so an error in one edge is reported for
// that edge and each edge has the whole tolerance to itself.
void ExpectRectNear(const QRectF& got, const QRectF& want, double tolerance)
{
    EXPECT_NEAR(got.left(), want.left(), tolerance);
    EXPECT_NEAR(got.top(), want.top(), tolerance);
    EXPECT_NEAR(got.right(), want.right(), tolerance);
    EXPECT_NEAR(got.bottom(), want.bottom(), tolerance);
}

void ExpectPointNear(const QPointF& got, const QPointF& want, double tolerance)
{
    EXPECT_NEAR(got.x(), want.x(), tolerance);
    EXPECT_NEAR(got.y(), want.y(), tolerance);
}

} // namespace

// ---- Records -----------------------------------------------------------------

TEST(CreationRecordsTest, RecordsKeepWhatTheyAreGiven)
{
    // An empty polygon must give a rectangle of zeros, and a single point an empty rectangle at
    // that point, so neither case needs special treatment by whoever reads the record.
    const KWB::PolygonAnnotationCreationData none{QPolygonF()};
    EXPECT_EQ(none.rect, QRectF(0, 0, 0, 0));
    EXPECT_EQ(none.annotationType, KWB::ANNOT_POLYGON);
    const KWB::PolyLineAnnotationCreationData one{QPolygonF({QPointF(7, -9)})};
    EXPECT_EQ(one.rect, QRectF(7, -9, 0, 0));
    const KWB::AnnotationCreationData negative(KWB::ANNOT_SQUARE, QRectF(10, 20, -4, -8));
    EXPECT_EQ(negative.rect, QRectF(10, 20, -4, -8)); // not normalised

    QVector<QPointF> callout{{1, 2}, {3, 4}, {5, 6}};
    QString path = QStringLiteral("/tmp/a file.wav");
    const KWB::FreeTextWithCalloutsAnnotationCreationData free(callout, QRectF(1, 1, 2, 2), QRectF(0, 0, 9, 9));
    const KWB::ScreenAnnotationCreationData screen(KWB::SCREEN_SOUND, path, QStringLiteral("audio/wav"),
                                                   QRectF(1, 2, 3, 4));
    // Emptying the sources after the records were built shows that the records hold their own
    // values and do not refer to the caller's variables.
    callout.clear();
    path.clear();
    EXPECT_EQ(free.calloutPoints.size(), 3);
    EXPECT_EQ(free.textRect, QRectF(1, 1, 2, 2));
    EXPECT_EQ(free.rect, QRectF(0, 0, 9, 9));
    EXPECT_EQ(screen.filePath, QStringLiteral("/tmp/a file.wav"));
    EXPECT_EQ(screen.annotationType, KWB::ANNOT_SCREEN);

    struct Case {
        KWB::AnnotationCreationData* record;
        KWB::ANNOTATION_TYPE type;
        QRectF rect;
    };
    // Records that carry a position, such as notes, stamps and attachments, leave the rectangle
    // null. Those made from a drag carry it as given.
    const Case cases[] = {
        {new KWB::StickyNoteAnnotationCreationData(QPointF(1, 2)), KWB::ANNOT_STICKY_NOTE, QRectF()},
        {new KWB::LinkAnnotationCreationData(3, QRectF(1, 2, 3, 4)), KWB::ANNOT_LINK, QRectF(1, 2, 3, 4)},
        {new KWB::LineAnnotationCreationData(QLineF(0, 0, 5, 5), QRectF(0, 0, 5, 5)), KWB::ANNOT_LINE,
         QRectF(0, 0, 5, 5)},
        {new KWB::StampAnnotationCreationData(KWB::STAMP_TYPE(20), QPointF(1, 1)), KWB::ANNOT_STAMP, QRectF()},
        {new KWB::InkAnnotationCreationData(QPolygonF({QPointF(1, 1)}), QRectF(1, 1, 0, 0)), KWB::ANNOT_INK,
         QRectF(1, 1, 0, 0)},
        {new KWB::FileAttachmentAnnotationCreationData(QStringLiteral("f"), QPointF()), KWB::ANNOT_FILE_ATTACHMENT,
         QRectF()},
        {new KWB::SoundAnnotationCreationData(QStringLiteral("s"), QPointF()), KWB::ANNOT_SOUND, QRectF()},
        {new KWB::MovieAnnotationCreationData(QStringLiteral("m"), QPointF()), KWB::ANNOT_MOVIE, QRectF()},
    };
    for (const Case& c : cases) {
        std::unique_ptr<KWB::AnnotationCreationData> owned(c.record); // released through the base
        // The checks do not stop the loop on failure, so every record of the table is still taken
        // over by a unique_ptr and freed.
        EXPECT_EQ(owned->annotationType, c.type);
        EXPECT_EQ(owned->rect, c.rect);
    }
}

// ---- Tool base ---------------------------------------------------------------

TEST(AnnotationToolBaseTest, WithoutPageItemNothingIsMapped)
{
    // The tool looks for a page item among its parents and finds a plain rectangle instead. The
    // order of declaration matters: a graphics item deletes its children, so these stack objects
    // must go child first, and they do because the tool is declared last.
    QGraphicsRectItem holder;
    QGraphicsRectItem layer(&holder);
    KWB::NoOperationAnnotationTool tool(&layer);
    EXPECT_EQ(tool.GetPageItem(), nullptr);
    EXPECT_EQ(tool.GetContextMenu(), nullptr);
    EXPECT_EQ(tool.MapToUserSpace(QPointF(10, 20)), QPointF(10, 20));
    EXPECT_EQ(tool.MapFromUserSpace(QPointF(10, 20)), QPointF(10, 20));
    // Points pass through unchanged, but a rectangle is still normalised. Starting at (10, 40)
    // with size (-4, -8) it covers x 6 to 10 and y 32 to 40, which gives (6, 32, 4, 8).
    EXPECT_EQ(tool.MapToUserSpace(QRectF(10, 40, -4, -8)), QRectF(6, 32, 4, 8));
    EXPECT_EQ(tool.MapToUserSpace(QVector<QPointF>{{1, 2}}), (QVector<QPointF>{{1, 2}}));
    const QTransform t(2, 0, 0, 3, 5, 7);
    EXPECT_EQ(tool.MapToUserSpace(t), t);
    tool.ShowContextMenu(QPointF(1, 1)); // nothing to show, returns at once
    EXPECT_TRUE(tool.boundingRect().isNull());
}

// Two view pixels per point while it lives; the content factor is given
// back.
class TwoPixelsPerUnit {
public:
    TwoPixelsPerUnit() : m_saved(KWB::GetContentScaleFactor())
    {
        // The resolution is a divisor in the next statement and may still be unset when this is
        // the first test of the process to need it.
        if (KWB::GetPhysicalDPI() <= 0)
            KWB::InitScaleValues();
        // At 96 dpi the factor is 144 / 96 = 1.5, and 96 / 72 pixels per point times 1.5 makes 2.
        KWB::SetContentScaleFactor(2 * 72.0 / KWB::GetPhysicalDPI());
    }
    // As a local object it ends before the fixture's view does, so the one pixel per point that
    // the view had set up is back in force for the teardown.
    ~TwoPixelsPerUnit() { KWB::SetContentScaleFactor(m_saved); }

private:
    double m_saved;
};

TEST_F(CreationToolsTest, MappingWithTwoPixelsPerUnit)
{
    TwoPixelsPerUnit two;
    // The page item takes up the new factor here. The tool is installed afterwards, so it works
    // with the new scale from its start.
    Page()->UpdateOnNewSize();
    ASSERT_NEAR(Page()->GetPixelsPerUnitX(), 2.0, 1e-9);
    ASSERT_NEAR(Page()->GetPixelsPerUnitY(), 2.0, 1e-9);
    KWB::Annotation_AbstractTool* tool = Install(KWB::AnnotToolSquare);
    ASSERT_TRUE(tool && tool->GetPageItem() == Page());
    // The rectangle is normalised to (6, 32, 4, 8) and then halved to (3, 16, 2, 4).
    EXPECT_EQ(tool->MapToUserSpace(QRectF(10, 40, -4, -8)), QRectF(3, 16, 2, 4));
    EXPECT_EQ(tool->MapToUserSpace(QPointF(10, 40)), QPointF(5, 20));
    EXPECT_EQ(tool->MapFromUserSpace(QPointF(5, 20)), QPointF(10, 40));
    EXPECT_EQ(tool->MapFromUserSpace(QRectF(3, 16, 2, 4)), QRectF(6, 32, 4, 8));
    EXPECT_EQ(tool->MapToUserSpace(QVector<QPointF>{{2, 4}, {-6, 8}}), (QVector<QPointF>{{1, 2}, {-3, 4}}));
    EXPECT_EQ(tool->MapFromUserSpace(QVector<QPointF>{{1, 2}}), (QVector<QPointF>{{2, 4}}));
    // Transforms get the scaling only.
    const QTransform t = QTransform::fromTranslate(10, 20);
    // Mapping the origin shows the translation alone: (10, 20) is halved to (5, 10) on the way to
    // user space and doubled to (20, 40) on the way back.
    EXPECT_EQ(tool->MapToUserSpace(t).map(QPointF(0, 0)), QPointF(5, 10));
    EXPECT_EQ(tool->MapFromUserSpace(t).map(QPointF(0, 0)), QPointF(20, 40));
    Install(KWB::AnnotToolSelection); // no tool of this scale outlives it
}

TEST_F(CreationToolsTest, ToolMenuTable)
{
    KWB::Annotation_AbstractTool* tool = Install(KWB::AnnotToolSquare);
    ASSERT_TRUE(tool && tool->GetContextMenu());
    KWB::Menu* menu = tool->GetContextMenu();
    QStringList top;
    for (QAction* action : menu->actions())
        top << action->text();
    EXPECT_EQ(top, QStringList({"Create Caret", "Create File Attachment", "Create Free Text",
                                "Create Free Text With Callouts", "Create Circle", "Create Ink", "Create Line",
                                "Create Polygon", "Create Poly line", "Create Square", "Stamp", "Create Highlight",
                                "Create Link", "Create Movie", "Create Sound", "Create Squiggly",
                                "Create Sticky note", "Create Strikeout", "Create Underline", "Create Screen",
                                "Select tool"}));
    // Entry 10 of the list just checked is "Stamp", the one that opens a submenu; hence the check
    // on the texts must stay ahead of this index.
    QMenu* stamp = menu->actions().at(10)->menu();
    ASSERT_TRUE(stamp);
    ASSERT_EQ(stamp->actions().size(), 3);
    struct Sub {
        const char* title;
        QStringList entries;
        std::vector<int> values;
    };
    // Each value is the tool number that the entry at the same place in the list must announce.
    // The lists follow the order of the menu, not that of the numbers.
    const Sub subs[] = {
        {"Business Stamps",
         {"Create Approved", "Create Not Approved", "Create Draft", "Create Final", "Create Completed",
          "Create Confidential", "Create For Public Release", "Create Not For Public Release", "Create For Comment",
          "Create Void", "Create Preliminary Results"},
         {11, 19, 14, 15, 12, 13, 17, 20, 16, 22, 21}},
        {"Sign Here Stamps",
         {"Create Witness", "Create Initial", "Create Sign Here", "Create Accepted", "Create Rejected"},
         {27, 25, 26, 24, 23}},
        {"Dynamic Stamps",
         {"Create Revised", "Create Reviewed", "Create Received", "Create Approved", "Create Confidential"},
         {32, 31, 30, 28, 29}},
    };
    // The tool is only asked: its choice does not go to the controller.
    QObject::disconnect(tool, &KWB::Annotation_AbstractTool::ToolChanged, m_view.Controller(), nullptr);
    QSignalSpy changed(tool, &KWB::Annotation_AbstractTool::ToolChanged);
    std::vector<int> seen;
    // Gives the announced tool number, or -1 unless the entry emitted ToolChanged exactly once. A
    // silent entry and one that fires twice both show up as a wrong value.
    auto value = [&](QAction* action) {
        changed.clear();
        action->trigger();
        return changed.size() == 1 ? int(changed.at(0).at(0).value<KWB::ANNOTATION_TOOL>()) : -1;
    };
    for (int i = 0; i < 3; ++i) {
        QMenu* sub = stamp->actions().at(i)->menu();
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->title(), QString::fromLatin1(subs[i].title));
        QStringList entries;
        for (QAction* action : sub->actions()) {
            entries << action->text();
            seen.push_back(value(action));
            EXPECT_TRUE(action->icon().isNull());
            EXPECT_FALSE(action->isCheckable());
        }
        EXPECT_EQ(entries, subs[i].entries);
    }
    std::vector<int> want;
    for (const Sub& sub : subs)
        want.insert(want.end(), sub.values.begin(), sub.values.end());
    EXPECT_EQ(seen, want);
    // Top-level values, "Stamp" apart.
    std::vector<int> topValues;
    for (QAction* action : menu->actions())
        if (!action->menu())
            topValues.push_back(value(action));
    // The values 1 to 10 and 33 to 42 here and the stamp values above together cover 1 to 42,
    // except 18, which no entry of the menu announces.
    EXPECT_EQ(topValues, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}));
}

TEST_F(CreationToolsTest, RightClickOffersTheToolMenuAndCreatesNothing)
{
    // The list includes tools that open a dialog on a left click or drag, such as 34 for links and
    // 2 for attachments. A right click must bring up the menu for them as well.
    for (int value : {3, 5, 10, 34, 38, 11, 2, 35, 7, 8, 9, 6, 4, 33, 40, 42, 43}) {
        SCOPED_TRACE(value);
        Install(value);
        Answerer answer({Dismiss()});
        RightClick(QPointF(100, -100));
        ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered(); }));
        // Comparing the whole list proves that the menu was the single widget answered, with no
        // dialog in its place.
        EXPECT_EQ(answer.Seen(), QStringList({"Corvanta::KWB::Menu"}));
        EXPECT_TRUE(m_records.empty());
    }
    // Choosing an entry from the menu changes the tool everywhere.
    Install(KWB::AnnotToolSquare);
    // This works although the fixture takes the records away, because Install leaves the tool's
    // ToolChanged connection to the controller alone.
    Answerer answer({Choose(QStringLiteral("Create Sticky note"))});
    RightClick(QPointF(100, -100));
    ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered(); }));
    QApplication::processEvents();
    // The tool is fetched again here, since the choice in the menu has put a new one in place of
    // the square tool.
    EXPECT_STREQ(Tool()->metaObject()->className(), "Corvanta::KWB::CreateStickyNoteAnnotationTool");
}

// ---- Rectangle and click tools -----------------------------------------------

TEST_F(CreationToolsTest, DragToolsEmitTheDraggedRectangle)
{
    struct Case {
        int tool;
        KWB::ANNOTATION_TYPE type;
    };
    const Case cases[] = {{10, KWB::ANNOT_SQUARE}, {5, KWB::ANNOT_CIRCLE}, {3, KWB::ANNOT_FREE_TEXT}};
    // Records are in page user space, so the same gesture must give the same numbers at both
    // zooms. Only the tolerance changes: one pixel is 1 unit at zoom 1 and about 0.67 at 1.5.
    for (double zoom : {1.0, 1.5}) {
        SetZoom(zoom);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "tool " << c.tool << " zoom " << zoom);
            Install(c.tool);
            const QRectF want(QPointF(50, -350), QPointF(150, -250));
            Drag(want.topLeft(), want.bottomRight());
            Drag(want.bottomRight() + QPointF(10, 10), want.topLeft() + QPointF(10, 10)); // up and to the left
            Click(QPointF(200, -200));                                                 // a plain click: nothing
            // Two drags and one click must leave two records, so a record made by the click would
            // be noticed here.
            ASSERT_EQ(m_records.size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                const KWB::AnnotationCreationData& record = *m_records[i];
                // An exact type comparison: a derived record would pass a dynamic_cast but fails
                // here. These three tools are told apart by annotationType alone.
                EXPECT_TRUE(typeid(record) == typeid(KWB::AnnotationCreationData));
                EXPECT_EQ(m_records[i]->annotationType, c.type);
                // The second drag is the first one moved by (10, 10) and drawn backwards. For i =
                // 1 the expected rectangle runs from (60, -340) to (160, -240), with its edges in
                // normal order in spite of the direction.
                ExpectRectNear(m_records[i]->rect, want.translated(10.0 * i, 10.0 * i), Pixel());
            }
            EXPECT_TRUE(Tool()->boundingRect().isNull()); // the band is idle again
        }
    }
}

TEST_F(CreationToolsTest, LinkToolAsksForThePage)
{
    Install(KWB::AnnotToolLink);
    const QRectF drag(QPointF(60, -300), QPointF(160, -260));
    QStringList boxes;
    {
        // Empty, page count plus one and 0 refused, then 3 accepted.
        Answerer answer({FillAndOk(QString()), CloseBox(&boxes), FillAndOk(QStringLiteral("4")), CloseBox(&boxes),
                         FillAndOk(QStringLiteral("3"))});
        Drag(drag.topLeft(), drag.bottomRight());
        // The last OK is still queued when the last step counts as answered, so the wait also asks
        // for the record that this click brings.
        ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && !m_records.empty(); }));
    }
    // One box for each refusal. The same dialog stays open behind the box and takes the next
    // number, which is why every refused entry needs two steps.
    EXPECT_EQ(boxes, QStringList({"Invalid page number!", "Invalid page number!"}));
    ASSERT_EQ(m_records.size(), 1u);
    auto* link = dynamic_cast<KWB::LinkAnnotationCreationData*>(m_records[0].get());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->annotationType, KWB::ANNOT_LINK);
    EXPECT_EQ(link->pageNo, 3);
    ExpectRectNear(link->rect, drag, Pixel());
    // Cancel adds nothing and clears the band.
    Answerer cancel({Dismiss()});
    Drag(drag.topLeft(), drag.bottomRight());
    ASSERT_TRUE(WaitFor([&] { return cancel.AllAnswered(); }));
    // The count still includes the link made before; the cancelled dialog has added none.
    EXPECT_EQ(m_records.size(), 1u);
    EXPECT_TRUE(Tool()->boundingRect().isNull());
}

TEST(LinkPageDialogTest, DigitsOnlyAndAnyPositiveNumberWithoutPage)
{
    LinkAnnotationPageDialog dialog(nullptr, nullptr);
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("m_pageNoLineEdit"));
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, QStringLiteral("0x12"));
    EXPECT_EQ(edit->text(), QStringLiteral("12")); // no leading zero, no letters
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
    edit->setText(QStringLiteral("99999"));
    // There is no page here and so no page count to compare with, and 99999 is accepted. Over the
    // three page document of the previous test the dialog refuses 4.
    dialog.OkButtonPressed();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetPageNo(), 99999);
}

TEST_F(CreationToolsTest, ClickToolsEmitTheClickPoint)
{
    for (double zoom : {1.0, 1.5}) {
        SetZoom(zoom);
        std::vector<int> values{38};
        // Tool numbers 11 to 32 are the stamps of the menu, and 18 is left out because the menu
        // has no entry for it. 38 is the sticky note.
        for (int v = 11; v <= 32; ++v)
            if (v != 18)
                values.push_back(v);
        for (int value : values) {
            SCOPED_TRACE(testing::Message() << "tool " << value << " zoom " << zoom);
            Install(value);
            // The cross cursor is set when the pointer enters the page, and making the annotation
            // sets the arrow again. Entering anew for each tool makes both changes visible.
            Enter();
            EXPECT_EQ(Page()->cursor().shape(), Qt::CrossCursor);
            Click(QPointF(120, -120));
            Drag(QPointF(130, -130), QPointF(140, -140)); // not a click
            ASSERT_EQ(m_records.size(), 1u);
            // A click has no extent: the record keeps a null rectangle and carries the click in
            // its position.
            EXPECT_EQ(m_records[0]->rect, QRectF());
            EXPECT_EQ(Page()->cursor().shape(), Qt::ArrowCursor);
            if (value == 38) {
                auto* note = dynamic_cast<KWB::StickyNoteAnnotationCreationData*>(m_records[0].get());
                ASSERT_TRUE(note);
                ExpectPointNear(note->position, QPointF(120, -120), Pixel());
            } else {
                auto* stamp = dynamic_cast<KWB::StampAnnotationCreationData*>(m_records[0].get());
                ASSERT_TRUE(stamp);
                // Tool numbers and stamp types run in parallel, 3 apart: tool 11 makes stamp type
                // 14 and tool 32 makes type 35.
                EXPECT_EQ(int(stamp->stampType), value + 3);
                ExpectPointNear(stamp->position, QPointF(120, -120), Pixel());
            }
        }
    }
    // The stamp type can change between clicks.
    auto* stamp = qobject_cast<KWB::CreateStampAnnotationTool*>(Install(11));
    ASSERT_TRUE(stamp);
    Click(QPointF(50, -50));
    // Changes the installed tool in place. Another Install would have cleared the first record,
    // and both are compared below: type 14 from tool 11, then 35.
    stamp->SetStampType(KWB::STAMP_TYPE(35));
    Click(QPointF(60, -60));
    ASSERT_EQ(m_records.size(), 2u);
    EXPECT_EQ(static_cast<KWB::StampAnnotationCreationData*>(m_records[0].get())->stampType, 14);
    EXPECT_EQ(static_cast<KWB::StampAnnotationCreationData*>(m_records[1].get())->stampType, 35);
}

// ---- Line, polygon, polyline ---------------------------------------------------

TEST_F(CreationToolsTest, LineToolNeedsMoreThanFiveUnits)
{
    Install(KWB::AnnotToolLine);
    // The offsets 3 and 4 give a length of exactly 5, so this pins the limit as one that must be
    // exceeded and not merely reached.
    Drag(QPointF(100, -100), QPointF(103, -104)); // 5 units: nothing
    EXPECT_TRUE(m_records.empty());
    Drag(QPointF(200, -100), QPointF(120, -180)); // up and to the left
    ASSERT_EQ(m_records.size(), 1u);
    auto* line = dynamic_cast<KWB::LineAnnotationCreationData*>(m_records[0].get());
    ASSERT_TRUE(line);
    // The line keeps its direction, from press to release, while the rectangle below is normalised
    // to x 120 to 200 and y -180 to -100.
    ExpectPointNear(line->line.p1(), QPointF(200, -100), Pixel());
    ExpectPointNear(line->line.p2(), QPointF(120, -180), Pixel());
    ExpectRectNear(line->rect, QRectF(QPointF(120, -180), QPointF(200, -100)), Pixel());
}

TEST_F(CreationToolsTest, PolygonClosesNearItsFirstVertex)
{
    Install(KWB::AnnotToolPolygon);
    const QPointF a(100, -100), b(200, -100), c(200, -200);
    Hover(a);
    Click(a);
    Hover(b);
    Click(b);
    Click(b); // the same spot without a move: no vertex
    Hover(c);
    Click(c);
    EXPECT_TRUE(m_records.empty());
    // The click lies about 2.2 units from the first vertex, near enough to count as closing the
    // shape.
    Hover(a + QPointF(2, 1));
    Click(a + QPointF(2, 1));
    ASSERT_EQ(m_records.size(), 1u);
    auto* polygon = dynamic_cast<KWB::PolygonAnnotationCreationData*>(m_records[0].get());
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->points.size(), 4);
    ExpectPointNear(polygon->points[0], a, Pixel());
    ExpectPointNear(polygon->points[1], b, Pixel());
    ExpectPointNear(polygon->points[2], c, Pixel());
    // Compared without tolerance: the closing point is the first vertex repeated, not the spot
    // that was clicked 2 units away.
    EXPECT_EQ(polygon->points[3], polygon->points[0]);
    ExpectRectNear(polygon->rect, QRectF(QPointF(100, -200), QPointF(200, -100)), Pixel());
    // One vertex and "Complete": the vertex and the moving point (hostile).
    Hover(a);
    Click(a);
    Hover(b);
    Answerer answer({Choose(QStringLiteral("Complete"))});
    RightClick(b);
    ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && m_records.size() == 2; }));
    // One vertex was placed, and the pointer's present position counts as the second point, so
    // even this unfinished shape gives a record.
    EXPECT_EQ(static_cast<KWB::PolygonAnnotationCreationData*>(m_records[1].get())->points.size(), 2);
    // "Cancel" drops the shape; the next click starts afresh.
    Hover(a);
    Click(a);
    Answerer cancel({Choose(QStringLiteral("Cancel"))});
    Hover(b);
    RightClick(b);
    ASSERT_TRUE(WaitFor([&] { return cancel.AllAnswered(); }));
    EXPECT_EQ(m_records.size(), 2u);
    // The record count alone would not show points left behind, and these would turn up in the
    // next shape.
    EXPECT_TRUE(qobject_cast<KWB::CreatePolygonAnnotationTool*>(Tool())->GetPolygon().isEmpty());
}

TEST_F(CreationToolsTest, PolyLineCompletesFromItsMenu)
{
    Install(KWB::AnnotToolPolyLine);
    const QPointF points[] = {{100, -100}, {150, -150}, {200, -100}};
    for (const QPointF& p : points) {
        Hover(p);
        Click(p);
    }
    Answerer answer({Choose(QStringLiteral("Complete"))});
    RightClick(points[2]); // no move since the last click: three points
    ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && !m_records.empty(); }));
    auto* line = dynamic_cast<KWB::PolyLineAnnotationCreationData*>(m_records[0].get());
    ASSERT_TRUE(line);
    ASSERT_EQ(line->points.size(), 3);
    // The points come back in the order of the clicks, and unlike the polygon the first one is not
    // repeated at the end.
    for (int i = 0; i < 3; ++i)
        ExpectPointNear(line->points[i], points[i], Pixel());
    ExpectRectNear(line->rect, QRectF(QPointF(100, -150), QPointF(200, -100)), Pixel());
}

// ---- Ink and callout -----------------------------------------------------------

TEST_F(CreationToolsTest, InkStrokeCompletes)
{
    Install(KWB::AnnotToolInk);
    // The tool opens its menu when the stroke ends, inside the Drag call, so the Answerer has to
    // be in place before it.
    Answerer answer({Choose(QStringLiteral("Complete"))});
    Drag(QPointF(100, -100), QPointF(180, -140));
    ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && !m_records.empty(); }));
    auto* ink = dynamic_cast<KWB::InkAnnotationCreationData*>(m_records[0].get());
    ASSERT_TRUE(ink);
    ASSERT_GE(ink->points.size(), 5); // the press and every move
    ExpectPointNear(ink->points.first(), QPointF(100, -100), Pixel());
    ExpectPointNear(ink->points.last(), QPointF(180, -140), Pixel());
    ExpectRectNear(ink->rect, QRectF(QPointF(100, -140), QPointF(180, -100)), Pixel());
    // A dismissed menu keeps the points; "Cancel" drops them.
    Answerer keep({Dismiss(), Choose(QStringLiteral("Cancel"))});
    Drag(QPointF(50, -50), QPointF(60, -70));
    Drag(QPointF(70, -50), QPointF(80, -70));
    ASSERT_TRUE(WaitFor([&] { return keep.AllAnswered(); }));
    EXPECT_EQ(m_records.size(), 1u);
    EXPECT_TRUE(qobject_cast<KWB::CreateInkAnnotationTool*>(Tool())->GetInkLine().isEmpty());
}

TEST_F(CreationToolsTest, CalloutInThreeSteps)
{
    auto* tool = qobject_cast<KWB::CreateFreeTextWithCalloutsAnnotationTool*>(Install(KWB::AnnotToolFreeTextCallout));
    ASSERT_TRUE(tool);
    // The step count follows the gestures: 0 while the box is drawn, 1 once it stands, 2 after the
    // knee, and 0 again when the end point has emitted the record.
    Drag(QPointF(100, -200), QPointF(200, -150)); // the box
    EXPECT_EQ(tool->GetStep(), 1);
    Click(QPointF(150, -170)); // inside the box: ignored
    EXPECT_EQ(tool->GetStep(), 1);
    // The hover sets up the preview of the callout line, and the click fixes what the preview
    // shows. A click without it would be ignored.
    Hover(QPointF(250, -175));
    Click(QPointF(250, -175)); // the knee, right of the box
    EXPECT_EQ(tool->GetStep(), 2);
    Hover(QPointF(300, -100));
    Click(QPointF(300, -100)); // the end point
    ASSERT_EQ(m_records.size(), 1u);
    auto* free = dynamic_cast<KWB::FreeTextWithCalloutsAnnotationCreationData*>(m_records[0].get());
    ASSERT_TRUE(free);
    EXPECT_EQ(free->annotationType, KWB::ANNOT_FREE_TEXT);
    ExpectRectNear(free->textRect, QRectF(QPointF(100, -200), QPointF(200, -150)), Pixel());
    // The points are stored in the reverse of the order they were made in: end point, knee, and
    // last the point on the box, which the tool works out itself.
    ASSERT_EQ(free->calloutPoints.size(), 3);
    ExpectPointNear(free->calloutPoints[0], QPointF(300, -100), Pixel());   // end
    ExpectPointNear(free->calloutPoints[1], QPointF(250, -175), Pixel());   // knee
    ExpectPointNear(free->calloutPoints[2], QPointF(200, -175), 2 * Pixel()); // middle of the right side
    // The rectangle encloses box and callout together: the box reaches x 200 and y -150, and the
    // end point at (300, -100) extends it to the right and downward. Two pixels are allowed, since
    // the edges combine several rounded points.
    ExpectRectNear(free->rect, QRectF(QPointF(100, -200), QPointF(300, -100)), 2 * Pixel());
    EXPECT_EQ(tool->GetStep(), 0);
}

TEST(CalloutToolTest, FirstCalloutPointFacesThePointer)
{
    QGraphicsRectItem holder;
    QGraphicsRectItem layer(&holder);
    // Without a page item the mapping leaves points as they are, so the positions below can be
    // compared exactly.
    KWB::CreateFreeTextWithCalloutsAnnotationTool tool(&layer);
    // Set the box through a drag of the tool's own handlers.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setPos(QPointF(0, 0));
    tool.mousePressEvent(&press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    // A move event has no button that caused it, so the held buttons are set instead. Press and
    // release name the single button.
    move.setButtons(Qt::LeftButton);
    move.setPos(QPointF(100, 50));
    tool.mouseMoveEvent(&move);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    release.setPos(QPointF(100, 50));
    tool.mouseReleaseEvent(&release);
    EXPECT_EQ(tool.GetTextEditRect(), QRectF(0, 0, 100, 50));
    // The box is 100 by 50 with its centre at (50, 25). The result is the middle of the side
    // facing the pointer: for a pointer above it (50, 0), to the right (100, 25), to the left (0,
    // 25), and below (50, 50).
    EXPECT_EQ(tool.GetFirstCalloutPoint(QPointF(50, -40)), QPointF(50, 0));
    EXPECT_EQ(tool.GetFirstCalloutPoint(QPointF(200, 25)), QPointF(100, 25));
    EXPECT_EQ(tool.GetFirstCalloutPoint(QPointF(-30, 25)), QPointF(0, 25));
    EXPECT_EQ(tool.GetFirstCalloutPoint(QPointF(50, 100)), QPointF(50, 50));
    EXPECT_EQ(tool.GetFirstCalloutPoint(QPointF(60, 30)), QPointF(0, 0)); // inside: crosses none
    // A knee press that no hover move outside the box came before finds no
    // preview: ignored, and so is the end press that would follow.
    QSignalSpy created(&tool, &KWB::CreateAnnotation::CreateAnnotationSignal);
    for (const QPointF& at : {QPointF(200, 25), QPointF(300, 100)}) {
        press.setPos(at);
        tool.mousePressEvent(&press);
        release.setPos(at);
        tool.mouseReleaseEvent(&release);
        // The step stays at 1 for both clicks. Since the first is not taken as the knee, the
        // second cannot be taken as the end point either.
        EXPECT_EQ(tool.GetStep(), 1);
    }
    EXPECT_EQ(created.size(), 0);
    EXPECT_TRUE(tool.GetCalloutLines().isEmpty());
}

// ---- Text markups --------------------------------------------------------------

TEST_F(CreationToolsTest, TextMarkupToolsMarkEachWordUnderTheDrag)
{
    if (!HasProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    // The words' boxes as pdftotext sees them (y from the page top).
    QByteArray html;
    ASSERT_TRUE(RunProgram(QStringLiteral("pdftotext"),
                           {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("1"), WordsPdf(), QStringLiteral("-")},
                           &html));
    QVector<QRectF> words;
    // The pattern contains a closing parenthesis followed by a quote, which would end a plain raw
    // string, so the literal carries its own delimiter. Each match gives the four box numbers and
    // requires a word after them.
    QRegularExpression word(QStringLiteral(
        R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\w+)<)re"));
    for (auto it = word.globalMatch(QString::fromUtf8(html)); it.hasNext();) {
        const auto m = it.next();
        // Page user space: y = yMin - page height.
        words.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble() - 400),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble() - 400)));
    }
    ASSERT_EQ(words.size(), 3);
    // From inside the first word to inside the last.
    const QRectF drag(QPointF(words[0].center().x(), words[0].top() - 5),
                      QPointF(words[2].center().x(), words[2].bottom() + 5));
    struct Case {
        int tool;
        KWB::ANNOTATION_TYPE type;
    };
    const Case cases[] = {{33, KWB::ANNOT_HIGHLIGHT},
                          {40, KWB::ANNOT_UNDERLINE},
                          {37, KWB::ANNOT_SQUIGGLY},
                          {39, KWB::ANNOT_STRIKE_OUT},
                          {1, KWB::ANNOT_CARET}};
    for (double zoom : {1.0, 1.5}) {
        SetZoom(zoom);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "tool " << c.tool << " zoom " << zoom);
            Install(c.tool);
            Drag(drag.topLeft(), drag.bottomRight());
            // Three words under the drag give three records, so the count that follows also shows
            // that this click added none.
            Click(words[1].center()); // a click marks nothing
            ASSERT_EQ(m_records.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                const QRectF& area = m_records[i]->rect;
                EXPECT_EQ(m_records[i]->annotationType, c.type);
                // Clipped to the drag, inside the word horizontally, over it
                // vertically, in the page's word order.
                EXPECT_GE(area.left(), std::max(drag.left(), words[i].left()) - 1.5);
                EXPECT_LE(area.right(), std::min(drag.right(), words[i].right()) + 1.5);
                EXPECT_GT(area.width(), 5);
                // User space y grows downward, so the top edge must lie above the word's centre,
                // with a smaller y, and the bottom edge below it.
                EXPECT_LT(area.top(), words[i].center().y());
                EXPECT_GT(area.bottom(), words[i].center().y());
            }
            // The drag starts in the middle of the first word and ends in the middle of the last.
            // The outer markups must be cut at these points and not widened to whole words.
            EXPECT_NEAR(m_records[0]->rect.left(), drag.left(), Pixel() + 1e-6);
            EXPECT_NEAR(m_records[2]->rect.right(), drag.right(), Pixel() + 1e-6);
            EXPECT_TRUE(Tool()->boundingRect().isNull());
        }
    }
    // Over no text: nothing.
    Install(33);
    // This band lies in the lowest quarter of the page, far below the words near y = -300.
    Drag(QPointF(50, -100), QPointF(300, -50));
    EXPECT_TRUE(m_records.empty());
}

// ---- Media and attachment --------------------------------------------------------

TEST_F(CreationToolsTest, FileAttachmentToolTakesOnlyAReadableFile)
{
    const QString file = m_dir.filePath(QStringLiteral("attached.txt"));
    {
        // The block closes the file at its end, so the bytes are on disk before the tool's dialog
        // looks for it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("attached bytes\n");
    }
    Install(KWB::AnnotToolFileAttachment);
    QStringList boxes;
    // A folder, a missing file, then the file.
    Answerer answer({FillAndOk(m_dir.path()), CloseBox(&boxes), FillAndOk(file + QStringLiteral(".gone")),
                     CloseBox(&boxes), FillAndOk(file)});
    Hover(QPointF(80, -80));
    Click(QPointF(80, -80));
    ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && !m_records.empty(); }));
    // The folder and the absent file are refused with the same text, so the two entries are told
    // apart by their order alone.
    EXPECT_EQ(boxes, QStringList({"File does not exists", "File does not exists"}));
    auto* attachment = dynamic_cast<KWB::FileAttachmentAnnotationCreationData*>(m_records[0].get());
    ASSERT_TRUE(attachment);
    EXPECT_EQ(attachment->filePath, file);
    ExpectPointNear(attachment->position, QPointF(80, -80), Pixel());
    EXPECT_EQ(Page()->cursor().shape(), Qt::ArrowCursor);
    // Cancel: nothing, the cross cursor stays.
    Enter();
    Answerer cancel({Dismiss()});
    Click(QPointF(90, -90));
    ASSERT_TRUE(WaitFor([&] { return cancel.AllAnswered(); }));
    EXPECT_EQ(m_records.size(), 1u);
    EXPECT_EQ(Page()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(CreationToolsTest, ScreenToolsAskForMediaAndType)
{
    const QString media = m_dir.filePath(QStringLiteral("clip.wav"));
    {
        QFile out(media);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("RIFF....WAVE");
    }
    struct Case {
        int tool;
        KWB::ScreenType type;
        int comboIndex;
        QString mime;
    };
    // Index 2 of the type list is audio/wav. The movie case leaves the combo box alone and expects
    // an empty type.
    const Case cases[] = {{36, KWB::SCREEN_SOUND, 2, QStringLiteral("audio/wav")},
                          {35, KWB::SCREEN_MOVIE, -1, QString()}};
    const QRectF drag(QPointF(60, -300), QPointF(200, -200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Install(c.tool);
        QStringList boxes;
        // The first two entries, an empty path and the path with an x added, are refused, and each
        // takes a dialog step and a box step. The type is chosen together with the path that is
        // accepted.
        Answerer answer({FillAndOk(QString()), CloseBox(&boxes), FillAndOk(media + QStringLiteral("x")),
                         CloseBox(&boxes), FillAndOk(media, c.comboIndex)});
        Drag(drag.bottomRight(), drag.topLeft());
        ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && !m_records.empty(); }));
        EXPECT_EQ(boxes, QStringList({"You must specify a file to import", "You must specify a file to import"}));
        auto* screen = dynamic_cast<KWB::ScreenAnnotationCreationData*>(m_records[0].get());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->screenType, c.type);
        EXPECT_EQ(screen->filePath, media);
        EXPECT_EQ(screen->mimeData, c.mime);
        ExpectRectNear(screen->rect, drag, Pixel());
        // A drag of 1 unit opens nothing.
        Drag(QPointF(100, -100), QPointF(101, -100));
        // Gives a record that arrives late the time to do so before the count is taken.
        QTest::qWait(50);
        EXPECT_EQ(m_records.size(), 1u);
    }
}

TEST(ScreenToolDialogTest, SoundOffersThreeTypes)
{
    ScreenToolDialog sound(KWB::SCREEN_SOUND, nullptr);
    auto* combo = sound.findChild<QComboBox*>(QStringLiteral("m_mimeDataComboBox"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(sound.GetMimeData(), QStringLiteral("audio/aiff"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("audio/mpeg3"));
    // The movie form offers no type, and the empty string it returns is what the record of the
    // movie tool carries.
    ScreenToolDialog movie(KWB::SCREEN_MOVIE, nullptr);
    EXPECT_EQ(movie.GetMimeData(), QString());
    EXPECT_EQ(movie.objectName(), QStringLiteral("ScreenToolDialog"));
    AddFileAttachmentToAnnotationDialog attach(nullptr);
    EXPECT_EQ(attach.height(), 76);
    EXPECT_EQ(attach.windowTitle(), QStringLiteral("Dialog"));
}

// The three dialogs as they show, for review by eye in
// test-artefacts/annotations; a cancelled chooser keeps the typed path.
TEST(CreationToolDialogsTest, DialogsShowTheirFormsAndKeepTheirInput)
{
    const QString folder = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations");
    QDir().mkpath(folder);
    AddFileAttachmentToAnnotationDialog attach(nullptr);
    LinkAnnotationPageDialog link(nullptr, nullptr);
    ScreenToolDialog screen(KWB::SCREEN_SOUND, nullptr);
    const std::pair<QDialog*, const char*> dialogs[] = {
        {&attach, "tool-dialog-attachment.png"}, {&link, "tool-dialog-link.png"}, {&screen, "tool-dialog-screen.png"}};
    for (const auto& d : dialogs) {
        // Shown without exec, so the test keeps control; processing the events lets the layout
        // settle before the picture is taken.
        d.first->show();
        QApplication::processEvents();
        const QImage shot = d.first->grab().toImage();
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + QLatin1String(d.second)));
        // Every label and button of the form is laid out inside the dialog.
        for (QWidget* child : d.first->findChildren<QWidget*>())
            if (child->isVisible() && (qobject_cast<QLabel*>(child) || qobject_cast<QPushButton*>(child))) {
                EXPECT_TRUE(d.first->rect().contains(child->geometry())) << child->objectName().toStdString();
            }
        d.first->hide();
    }
    EXPECT_EQ(attach.findChild<QLabel*>(QStringLiteral("m_fileLocationLabel"))->text(), QStringLiteral("File:"));
    EXPECT_EQ(screen.findChild<QPushButton*>(QStringLiteral("m_browseButton"))->text(), QStringLiteral("Browse ..."));

    // "Browse..." then the chooser's Cancel: the typed path stays.
    auto* edit = attach.findChild<QLineEdit*>(QStringLiteral("m_fileLocationLineEdit"));
    edit->setText(QStringLiteral("/typed/path"));
    Answerer answer({Dismiss()});
    // Returns only after the file chooser has closed, so the answer is already given on the next
    // line and no wait is needed.
    attach.OpenFileChooseDialog();
    EXPECT_TRUE(answer.AllAnswered());
    EXPECT_EQ(attach.GetFile(), QStringLiteral("/typed/path"));
}

// ---- Select tool -----------------------------------------------------------------

class SelectToolTest : public DocumentTest {};

TEST_F(SelectToolTest, ClickClearsExceptWithControlAlone)
{
    const QString pdf = TextMarkupsPdf();
    QTemporaryDir dir;
    ControllerView view;
    if (pdf.isEmpty() || !view.Open(pdf, dir))
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    ASSERT_TRUE(view.WaitLoaded());
    KWB::AnnotationController* controller = view.Controller();
    controller->SetTool(KWB::AnnotToolSelection);
    auto* select = qobject_cast<KWB::SelectAnnotationTool*>(view.Page()->GetAnnotationMouseHandler()->GetAnnotationTool());
    ASSERT_TRUE(select);
    // The cases below select the first item of this list, so the page must bring at least one
    // annotation.
    ASSERT_FALSE(controller->GetAnnotationItemList().isEmpty());
    EXPECT_TRUE(select->boundingRect().isNull());
    QSignalSpy clicked(select, &KWB::SelectAnnotationTool::MouseClicked);
    // Feeds the tool's handlers directly, which leaves the items of the page out of it. The
    // release lies half a unit from the press and still counts as a click. The modifiers are set
    // on the release alone, so it is the release that decides whether the selection is cleared.
    auto click = [&](Qt::KeyboardModifiers modifiers, Qt::MouseButton button = Qt::LeftButton) {
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setPos(QPointF(380, -20));
        press.setButton(button);
        select->mousePressEvent(&press);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setPos(QPointF(380.5, -20));
        release.setButton(button);
        release.setModifiers(modifiers);
        select->mouseReleaseEvent(&release);
    };
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool clears;
    };
    // Control with Shift clears just as Shift does, so the rule compares the whole set of
    // modifiers with Control and does not merely test for it.
    const Case cases[] = {{Qt::NoModifier, true},
                          {Qt::ControlModifier, false},
                          {Qt::ControlModifier | Qt::ShiftModifier, true},
                          {Qt::ShiftModifier, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        // Selects the item afresh for each case, because the case before may have cleared the
        // selection and an empty one could not show whether the click clears anything.
        controller->ProcessItemClickEvent(controller->GetAnnotationItemList().first(), nullptr);
        ASSERT_EQ(controller->GetSelection().size(), 1);
        click(c.modifiers);
        EXPECT_EQ(controller->GetSelection().isEmpty(), c.clears);
    }
    EXPECT_EQ(clicked.size(), 0); // the tool's own handlers never announce it
}

// ---- Hostile use ------------------------------------------------------------------

TEST_F(CreationToolsTest, HostileGesturesStayBounded)
{
    // A 20,000-point stroke, fed to the tool's handlers directly.
    auto* ink = qobject_cast<KWB::CreateInkAnnotationTool*>(Install(KWB::AnnotToolInk));
    ASSERT_TRUE(ink);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setPos(QPointF(0, 0));
    ink->mousePressEvent(&press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setButtons(Qt::LeftButton);
    // The press counts as the first point, and 19,999 moves bring the total to 20,000.
    for (int i = 1; i < 20000; ++i) {
        // Both coordinates take every whole value from 0 to 399, y because 7 and 400 share no
        // factor. The bounding rectangle is therefore exactly (0, 0, 399, 399).
        move.setPos(QPointF(i % 400, (i * 7) % 400));
        ink->mouseMoveEvent(&move);
    }
    EXPECT_EQ(ink->boundingRect(), QRectF(0, 0, 399, 399));
    // Called directly: no release was sent, so no menu came up that could offer "Complete".
    ink->CompleteInk();
    ASSERT_EQ(m_records.size(), 1u);
    EXPECT_EQ(static_cast<KWB::InkAnnotationCreationData*>(m_records[0].get())->points.size(), 20000);
    // A drag far outside the page keeps following the pointer.
    Install(KWB::AnnotToolSquare);
    Drag(QPointF(350, -50), QPointF(480, 60));
    ASSERT_EQ(m_records.size(), 1u);
    // The page is 400 wide and the drag ends at x = 480, so a right edge beyond 400 shows that the
    // rectangle is not cut at the page border.
    EXPECT_GT(m_records[0]->rect.right(), 400);
    // A file that vanishes right after the dialog took it.
    const QString file = m_dir.filePath(QStringLiteral("vanishing.txt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
    Install(KWB::AnnotToolFileAttachment);
    Answerer answer({[&](QWidget* widget) {
        // Queues the OK click first; the removal is queued after it. The dialog thus still finds
        // the file when it checks the path, and the file is gone by the time the record is used.
        FillAndOk(file)(widget);
        QTimer::singleShot(0, [file] { QFile::remove(file); });
    }});
    Click(QPointF(80, -80));
    ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && !m_records.empty(); }));
    // The path goes on as the dialog gave it; embedding it is the controller's.
    EXPECT_EQ(static_cast<KWB::FileAttachmentAnnotationCreationData*>(m_records[0].get())->filePath, file);
}

// ---- Through the controller into the saved file -------------------------------

namespace {

QVector<double> Numbers(const QJsonObject& annot, const char* key)
{
    // A key that is absent or holds no array gives an empty list, which is why the callers check
    // the size before they index it.
    QVector<double> out;
    for (const QJsonValue& v : annot.value(QLatin1String(key)).toArray())
        out.append(v.toDouble());
    return out;
}

// A rectangle of page user space as a PDF /Rect (x1 y1 x2 y2).
QVector<double> PdfRect(const QRectF& user)
{
    // Changing the sign of y also swaps top and bottom. User space (20, -390) to (120, -340)
    // becomes 20 340 120 390.
    return {user.left(), -user.bottom(), user.right(), -user.top()};
}

// A dictionary of the saved file, given inline or by reference; a
// stream's dictionary for a stream.
QJsonObject Dict(const QJsonObject& json, const QJsonValue& value)
{
    if (value.isObject())
        return value.toObject();
    // In qpdf's JSON the second element of the "qpdf" array maps names such as "obj:12 0 R" to the
    // objects, so a reference string becomes a key with the prefix added.
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    const QJsonObject object = objects.value(QStringLiteral("obj:") + value.toString()).toObject();
    if (object.contains(QStringLiteral("stream")))
        return object.value(QStringLiteral("stream")).toObject().value(QStringLiteral("dict")).toObject();
    // A reference that leads nowhere ends as an empty object. A chain of lookups then gives empty
    // strings and fails in the comparison at its end.
    return object.value(QStringLiteral("value")).toObject();
}

void ExpectRectWithin(const QVector<double>& got, const QVector<double>& want, double grown, double pixel)
{
    ASSERT_EQ(got.size(), 4);
    // The sign turns each difference into growth, positive when the edge moved outward. With a
    // wanted left edge of 20, a growth of 2 and a pixel of 1, the edge may lie from 17 to 21: 3
    // outward at most, and no more than the pixel inward.
    const double sign[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(std::abs(got[i] - want[i]), grown + pixel) << i;
        EXPECT_GE((got[i] - want[i]) * sign[i], -pixel) << i; // never smaller
    }
}

} // namespace

// Runs the same gestures with the controller still connected, so a record becomes an annotation
// and a step of the undo stack. The tests count the steps first and then save and read the file,
// since saving through the view ends the history.
class CreationToolsSavedTest : public CreationToolsTest {
protected:
    void SetUp() override
    {
        m_takeRecords = false;
        CreationToolsTest::SetUp();
    }
    KWB::UndoStack* Stack() const { return m_view.View()->GetUndoStack(); }
    // The saved annotations of one subtype, pop-ups apart.
    QVector<QJsonObject> OfSubtype(const SavedAnnots& saved, const char* subtype) const
    {
        // The order of the file is kept. The tests that make several annotations of one subtype
        // match them to their table by position.
        QVector<QJsonObject> found;
        for (const QJsonObject& a : saved.annots)
            if (a.value(QStringLiteral("/Subtype")).toString() == QLatin1String(subtype))
                found.append(a);
        return found;
    }
    void DragAndClickTools(double zoom);
    void MarkWords(int tool, const char* subtype);
};

void CreationToolsSavedTest::DragAndClickTools(double zoom)
{
    SetZoom(zoom);
    // The places are kept apart, because a gesture that starts on an annotation made earlier would
    // go to its item and not to the tool.
    const QRectF square(QPointF(20, -390), QPointF(120, -340));
    const QRectF circle(QPointF(140, -390), QPointF(240, -340));
    const QRectF free(QPointF(260, -390), QPointF(360, -340));
    const QPointF note(60, -200), stamp(200, -120);
    int steps = Stack()->Count();
    // Each gesture must add exactly one undo step. The plain click further down has no check of
    // its own: a step added by it would make the next count one too high.
    auto oneStep = [&](const char* what) {
        EXPECT_EQ(Stack()->Count(), ++steps) << what;
    };
    Install(10);
    Drag(square.topLeft(), square.bottomRight());
    oneStep("square");
    Install(5);
    Drag(circle.bottomRight(), circle.topLeft()); // up and to the left
    oneStep("circle");
    Install(3);
    Drag(free.topLeft(), free.bottomRight());
    oneStep("free text");
    Click(QPointF(300, -250)); // a plain click adds nothing
    Install(38);
    Click(note);
    oneStep("note");
    Install(11);
    Click(stamp);
    oneStep("stamp");
    Install(7);
    // The length is about 2.8 units, below the line tool's limit.
    Drag(QPointF(30, -60), QPointF(32, -62)); // too short: nothing
    Answerer menu({Dismiss()});
    RightClick(QPointF(200, -250)); // nothing either
    ASSERT_TRUE(WaitFor([&] { return menu.AllAnswered(); }));
    EXPECT_EQ(Stack()->Count(), steps);

    const SavedAnnots saved = m_view.Save(m_dir, true);
    // One device pixel in user space plus a small allowance for rounding in the file, about 0.68
    // at zoom 1.5.
    const double px = 1.0 / zoom + 0.01;
    const auto squares = OfSubtype(saved, "/Square"), circles = OfSubtype(saved, "/Circle"),
               frees = OfSubtype(saved, "/FreeText"), notes = OfSubtype(saved, "/Text"),
               stamps = OfSubtype(saved, "/Stamp");
    ASSERT_EQ(squares.size(), 1);
    ASSERT_EQ(circles.size(), 1);
    ASSERT_EQ(frees.size(), 1);
    ASSERT_EQ(notes.size(), 1);
    ASSERT_EQ(stamps.size(), 1);
    ExpectRectWithin(Numbers(squares[0], "/Rect"), PdfRect(square), 2, px);
    ExpectRectWithin(Numbers(circles[0], "/Rect"), PdfRect(circle), 2, px);
    ExpectRectWithin(Numbers(frees[0], "/Rect"), PdfRect(free), 0.5, px);
    // Note and stamp are centred on the click, each with its pop-up.
    for (const auto& [annot, at] : {std::make_pair(notes[0], note), std::make_pair(stamps[0], stamp)}) {
        const QVector<double> r = Numbers(annot, "/Rect");
        ASSERT_EQ(r.size(), 4);
        EXPECT_NEAR((r[0] + r[2]) / 2, at.x(), px);
        EXPECT_NEAR((r[1] + r[3]) / 2, -at.y(), px);
        EXPECT_TRUE(annot.contains(QStringLiteral("/Popup")));
    }
    EXPECT_EQ(notes[0].value(QStringLiteral("/Name")).toString(), QStringLiteral("/Comment"));
    // The stamp of tool 11 at its default size.
    EXPECT_EQ(stamps[0].value(QStringLiteral("/Name")).toString(), QStringLiteral("/SBApproved"));
    const QVector<double> s = Numbers(stamps[0], "/Rect");
    EXPECT_NEAR(s[2] - s[0], 163.5, 0.01);
    EXPECT_NEAR(s[3] - s[1], 49.5, 0.01);
    EXPECT_TRUE(squares[0].contains(QStringLiteral("/Popup")));
}

TEST_F(CreationToolsSavedTest, DragAndClickToolsAtZoomOne)
{
    DragAndClickTools(1.0);
}

TEST_F(CreationToolsSavedTest, DragAndClickToolsAtZoomOneAndAHalf)
{
    DragAndClickTools(1.5);
}

// Every stamp of the menu, clicked at the same point: the saved /Name and
// the default size of its kind, centred on the click. Each stamp made is
// hidden before the next click, so that the click reaches the tool.
TEST_F(CreationToolsSavedTest, EveryStampOfTheMenuIsNamedAndCentred)
{
    struct Stamp {
        int tool;
        const char* name; // as qpdf --json reads the saved name
        double width, height;
    };
    // Ordered as the stamps are made, which is also the order they are read back in, so entry i
    // belongs to annotation i. A row that is moved moves its click with it.
    const Stamp stamps[] = {
        {11, "/SBApproved", 163.5, 49.5},
        {12, "/SBCompleted", 175.875, 49.5},
        {13, "/SBConfidential", 209.623, 49.5},
        {14, "/SBDraft", 113.143, 49.748},
        {15, "/SBFinal", 97.798, 49.748},
        {16, "/SBForComment", 211.872, 49.5},
        {17, "/SBForPublicRelease", 290.036, 49.553},
        {19, "/SBNotApproved", 218.622, 49.5},
        {20, "/SBNotForPublicRelease", 346.036, 49.553},
        {21, "/SBPreliminaryResults", 304.036, 49.552},
        {22, "/SBVoid", 91.035, 49.748},
        {23, "/SBRejected", 22.684, 22.659},
        {24, "/SHAccepted", 23.289, 20.452},
        {25, "/SHInitialHere", 99.694, 30.337},
        {26, "/SHSignHere", 99.694, 30.337},
        {27, "/SHWitness", 99.694, 30.337},
        {28, "/#DApproved", 255.637, 53.826},
        {29, "/#DConfidential", 163.278, 57.097},
        {30, "/#DReceived", 255.638, 55.109},
        {31, "/#DReviewed", 255.638, 55.109},
        {32, "/#DRevised", 127.47, 55.845},
    };
    const QPointF at(200, -200);
    for (const Stamp& stamp : stamps) {
        Install(stamp.tool);
        Click(at);
        for (KWB::AnnotationViewItem* item : m_view.Controller()->GetAnnotationItemList())
            item->setVisible(false);
    }
    const SavedAnnots saved = m_view.Save(m_dir, true);
    const auto found = OfSubtype(saved, "/Stamp");
    ASSERT_EQ(found.size(), int(std::size(stamps)));
    for (int i = 0; i < found.size(); ++i) {
        const Stamp& stamp = stamps[i];
        SCOPED_TRACE(stamp.name);
        EXPECT_EQ(found[i].value(QStringLiteral("/Name")).toString(), QLatin1String(stamp.name));
        const QVector<double> r = Numbers(found[i], "/Rect");
        ASSERT_EQ(r.size(), 4);
        EXPECT_NEAR(r[2] - r[0], stamp.width, 0.01);
        EXPECT_NEAR(r[3] - r[1], stamp.height, 0.01);
        // The tolerance is one pixel at zoom 1, the zoom this test runs at, with a little for
        // rounding.
        EXPECT_NEAR((r[0] + r[2]) / 2, at.x(), 1.01);
        EXPECT_NEAR((r[1] + r[3]) / 2, -at.y(), 1.01);
        EXPECT_TRUE(found[i].contains(QStringLiteral("/Popup")));
    }
}

TEST_F(CreationToolsSavedTest, PointToolsReachTheFile)
{
    Install(7);
    Drag(QPointF(40, -40), QPointF(140, -90));
    Install(8);
    // The fourth point lies about 2.2 units from the first and closes the polygon. The saved
    // vertices therefore end with 200 40 again, not with the clicked 202 41.
    for (const QPointF& p : {QPointF(200, -40), QPointF(300, -40), QPointF(300, -120), QPointF(202, -41)}) {
        Hover(p);
        Click(p);
    }
    Install(9);
    for (const QPointF& p : {QPointF(40, -150), QPointF(90, -200), QPointF(140, -150)}) {
        Hover(p);
        Click(p);
    }
    {
        Answerer complete({Choose(QStringLiteral("Complete"))});
        RightClick(QPointF(140, -150));
        ASSERT_TRUE(WaitFor([&] { return complete.AllAnswered(); }));
    }
    Install(6);
    {
        Answerer complete({Choose(QStringLiteral("Complete"))});
        Drag(QPointF(200, -200), QPointF(280, -160));
        ASSERT_TRUE(WaitFor([&] { return complete.AllAnswered(); }));
    }
    Install(4);
    // The bottom side of this box runs from x 40 to 140 at y = -330. The knee lies below it, so
    // the callout must start at that side's middle, (90, -330), saved as 90 330.
    Drag(QPointF(40, -380), QPointF(140, -330)); // the box
    Hover(QPointF(90, -300));
    Click(QPointF(90, -300)); // the knee, below the box
    Hover(QPointF(200, -280));
    Click(QPointF(200, -280)); // the end
    // One step each for line, polygon, polyline, ink and callout, however many clicks the shape
    // took.
    EXPECT_EQ(Stack()->Count(), 5);

    const SavedAnnots saved = m_view.Save(m_dir, true);
    const double px = 1.01;
    const auto lines = OfSubtype(saved, "/Line"), polygons = OfSubtype(saved, "/Polygon"),
               polylines = OfSubtype(saved, "/PolyLine"), inks = OfSubtype(saved, "/Ink"),
               frees = OfSubtype(saved, "/FreeText");
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(polygons.size(), 1);
    ASSERT_EQ(polylines.size(), 1);
    ASSERT_EQ(inks.size(), 1);
    ASSERT_EQ(frees.size(), 1);
    auto expectNumbers = [&](const QVector<double>& got, const QVector<double>& want, const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (int i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], px) << what << " " << i;
    };
    expectNumbers(Numbers(lines[0], "/L"), {40, 40, 140, 90}, "/L");
    expectNumbers(Numbers(polygons[0], "/Vertices"), {200, 40, 300, 40, 300, 120, 200, 40}, "/Vertices");
    expectNumbers(Numbers(polylines[0], "/Vertices"), {40, 150, 90, 200, 140, 150}, "/Vertices");
    // The list holds one array per stroke, and a stroke is a flat run of x y pairs. The last two
    // numbers are therefore the end of the drag, with y turned positive.
    const QJsonArray ink = inks[0].value(QStringLiteral("/InkList")).toArray();
    ASSERT_EQ(ink.size(), 1);
    const QJsonArray stroke = ink.at(0).toArray();
    ASSERT_GE(stroke.size(), 4);
    EXPECT_NEAR(stroke.at(0).toDouble(), 200, px);
    EXPECT_NEAR(stroke.at(1).toDouble(), 200, px);
    EXPECT_NEAR(stroke.at(stroke.size() - 2).toDouble(), 280, px);
    EXPECT_NEAR(stroke.at(stroke.size() - 1).toDouble(), 160, px);
    // /CL: end point, knee, middle of the box side facing the knee.
    expectNumbers(Numbers(frees[0], "/CL"), {200, 280, 90, 300, 90, 330}, "/CL");
}

// One view per tool: a drag that starts on an earlier markup goes to its
// item, not to the tool.
void CreationToolsSavedTest::MarkWords(int tool, const char* subtype)
{
    // Over the three words (pdftotext: y 85.6 to 104.1 from the top).
    const QRectF drag(QPointF(60, -320), QPointF(270, -280));
    Install(tool);
    Drag(drag.topLeft(), drag.bottomRight());
    EXPECT_EQ(Stack()->Count(), 3); // one step per word
    const SavedAnnots saved = m_view.Save(m_dir, true);
    const auto found = OfSubtype(saved, subtype);
    ASSERT_EQ(found.size(), 3);
    for (const QJsonObject& a : found) {
        const QVector<double> r = Numbers(a, "/Rect");
        ASSERT_EQ(r.size(), 4);
        // Grown by the markup's rounded ends at most.
        EXPECT_GE(r[0], drag.left() - 5.5);
        EXPECT_LE(r[2], drag.right() + 5.5);
        // Together with the next line this asks only that the rectangle overlaps the dragged band,
        // which lies between 280 and 320 in the file's coordinates.
        EXPECT_GT(r[3], 280);
        EXPECT_LT(r[1], 320);
        // Carets are left out of this check. For the others, 8 numbers are the four corners of one
        // area, so each annotation covers a single word.
        if (QLatin1String(subtype) != QLatin1String("/Caret")) {
            EXPECT_EQ(a.value(QStringLiteral("/QuadPoints")).toArray().size(), 8);
        }
    }
}

TEST_F(CreationToolsSavedTest, HighlightMarksEveryWord)
{
    MarkWords(33, "/Highlight");
}
TEST_F(CreationToolsSavedTest, UnderlineMarksEveryWord)
{
    MarkWords(40, "/Underline");
}
TEST_F(CreationToolsSavedTest, SquigglyMarksEveryWord)
{
    MarkWords(37, "/Squiggly");
}
TEST_F(CreationToolsSavedTest, StrikeOutMarksEveryWord)
{
    MarkWords(39, "/StrikeOut");
}
TEST_F(CreationToolsSavedTest, CaretMarksEveryWord)
{
    MarkWords(1, "/Caret");
}

TEST_F(CreationToolsSavedTest, LinkAttachmentAndScreenReachTheFile)
{
    const QString file = m_dir.filePath(QStringLiteral("attached-w130.txt"));
    const QString media = m_dir.filePath(QStringLiteral("clip-w130.wav"));
    for (const QString& path : {file, media}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(path == file ? "attached bytes\n" : "RIFF....WAVEfmt ");
    }
    Install(34);
    {
        Answerer answer({FillAndOk(QStringLiteral("3"))});
        Drag(QPointF(40, -200), QPointF(140, -160));
        ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && Stack()->Count() == 1; }));
    }
    {
        Answerer cancel({Dismiss()}); // a cancelled dialog adds no step
        // Drawn well away from the link just made, so the drag reaches the tool and not the link's
        // item.
        Drag(QPointF(40, -120), QPointF(140, -80));
        ASSERT_TRUE(WaitFor([&] { return cancel.AllAnswered(); }));
        EXPECT_EQ(Stack()->Count(), 1);
    }
    Install(2);
    {
        Answerer answer({FillAndOk(file)});
        Click(QPointF(300, -100));
        ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && Stack()->Count() == 2; }));
    }
    // A sound screen (audio/wav) and a movie screen (no type).
    struct Screen {
        int tool, comboIndex;
        QRectF rect;
        QString type;
    };
    // In qpdf's JSON a text string carries the prefix "u:", so the type audio/wav is read back
    // with it.
    const Screen screenCases[] = {{36, 2, QRectF(QPointF(200, -260), QPointF(320, -160)), QStringLiteral("u:audio/wav")},
                                  {35, -1, QRectF(QPointF(330, -390), QPointF(390, -330)), QString()}};
    for (const Screen& screen : screenCases) {
        Install(screen.tool);
        const int before = Stack()->Count();
        Answerer answer({FillAndOk(media, screen.comboIndex)});
        Drag(screen.rect.topLeft(), screen.rect.bottomRight());
        // The next case starts only after this screen has become an undo step. The order of the
        // two in the file is thus fixed, and the checks below index them by it.
        ASSERT_TRUE(WaitFor([&] { return answer.AllAnswered() && Stack()->Count() == before + 1; }));
    }
    const SavedAnnots saved = m_view.Save(m_dir, true);
    const QString savedFile = m_dir.filePath(QStringLiteral("saved1.pdf"));
    const auto links = OfSubtype(saved, "/Link"), attachments = OfSubtype(saved, "/FileAttachment"),
               screens = OfSubtype(saved, "/Screen");
    ASSERT_EQ(links.size(), 1);
    ASSERT_EQ(attachments.size(), 1);
    ASSERT_EQ(screens.size(), 2);
    const QRectF linkRect(QPointF(40, -200), QPointF(140, -160));

    // The link goes to the third page object, inverts when pressed and has
    // a solid border.
    ExpectRectWithin(Numbers(links[0], "/Rect"), PdfRect(linkRect), 0, 1.01);
    const QJsonObject go = Dict(saved.json, links[0].value(QStringLiteral("/A")));
    EXPECT_EQ(go.value(QStringLiteral("/S")).toString(), QStringLiteral("/GoTo"));
    const QJsonValue target = go.value(QStringLiteral("/D"));
    // The destination may stand in the action itself or be an object of its own; both forms are
    // followed to the array, whose first element is the page reference.
    const QJsonArray destination =
        target.isArray() ? target.toArray() : QpdfObject(saved.json, target.toString()).value(QStringLiteral("value")).toArray();
    const QJsonObject pages = QpdfObject(saved.json, QpdfCatalog(saved.json).value(QStringLiteral("/Pages")).toString());
    ASSERT_FALSE(destination.isEmpty());
    // Compares object references: page number 3 in the dialog must lead to the third entry of
    // /Kids, index 2.
    EXPECT_EQ(destination.at(0).toString(), pages.value(QStringLiteral("/Kids")).toArray().at(2).toString());
    // /H /I is the default a writer may leave out.
    EXPECT_EQ(links[0].value(QStringLiteral("/H")).toString(QStringLiteral("/I")), QStringLiteral("/I"));
    const QJsonObject border = Dict(saved.json, links[0].value(QStringLiteral("/BS")));
    // An absent border style reads as /S, since solid is the default, so a file that leaves it out
    // passes as well.
    EXPECT_EQ(border.value(QStringLiteral("/S")).toString(QStringLiteral("/S")), QStringLiteral("/S"));

    // Each screen plays the embedded clip with its MIME type and has a
    // normal appearance that pdftoppm draws inside its rectangle.
    const QImage bare = PopplerGray(WordsPdf(), m_dir.path(), QStringLiteral("bare-w130"));
    const QImage drawn = PopplerGray(savedFile, m_dir.path(), QStringLiteral("saved-w130"));
    ASSERT_FALSE(bare.isNull() || drawn.isNull()) << "pdftoppm failed";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(screenCases[i].tool);
        const QJsonObject& screen = screens[i];
        ExpectRectWithin(Numbers(screen, "/Rect"), PdfRect(screenCases[i].rect), 2, 1.01);
        const QJsonObject play = Dict(saved.json, screen.value(QStringLiteral("/A")));
        EXPECT_EQ(play.value(QStringLiteral("/S")).toString(), QStringLiteral("/Rendition"));
        const QJsonObject rendition = Dict(saved.json, play.value(QStringLiteral("/R")));
        // The path through the file runs from the action to its rendition, to the clip with its
        // type, and on to the file specification. Any of these may be inline or a reference, so
        // each hop goes through Dict.
        const QJsonObject clip = Dict(saved.json, rendition.value(QStringLiteral("/C")));
        const QString type = clip.value(QStringLiteral("/CT")).toString();
        if (screenCases[i].type.isEmpty())
            EXPECT_TRUE(type.isEmpty() || type == QStringLiteral("u:")) << type.toStdString();
        else
            EXPECT_EQ(type, screenCases[i].type);
        const QJsonObject spec = Dict(saved.json, clip.value(QStringLiteral("/D")));
        // The embedded stream hangs under /EF /F. Its presence shows that the media travels inside
        // the file and is not just named by path.
        EXPECT_TRUE(Dict(saved.json, spec.value(QStringLiteral("/EF"))).contains(QStringLiteral("/F")));
        const QJsonObject appearance = Dict(saved.json, screen.value(QStringLiteral("/AP")));
        EXPECT_TRUE(appearance.contains(QStringLiteral("/N")));
        const QVector<double> r = Numbers(screen, "/Rect");
        ASSERT_EQ(r.size(), 4);
        // The unannotated page is the baseline, so what differs within the rectangle was drawn by
        // the annotation's appearance.
        const ChangedPixels changed = CountChanged(drawn, bare, QRectF(QPointF(r[0], r[1]), QPointF(r[2], r[3])), 400);
        EXPECT_GT(changed.inside, 10);
    }

    // The attached file: its bytes under its name for pdfdetach.
    EXPECT_EQ(Numbers(attachments[0], "/Rect").size(), 4);
    if (HasProgram("pdfdetach")) {
        QByteArray listed;
        ASSERT_TRUE(RunProgram(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), savedFile}, &listed));
        EXPECT_TRUE(listed.contains("1: attached-w130.txt")) << listed.constData();
        const QString out = m_dir.filePath(QStringLiteral("detached-w130.txt"));
        QByteArray ignored;
        ASSERT_TRUE(RunProgram(QStringLiteral("pdfdetach"),
                               {QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), out, savedFile},
                               &ignored));
        QFile detached(out);
        ASSERT_TRUE(detached.open(QIODevice::ReadOnly));
        // Extracted by a separate program and compared byte for byte, which shows the content and
        // not just the name survived.
        EXPECT_EQ(detached.readAll(), QByteArray("attached bytes\n"));
    }

    // Outside the edit state (the select tool) a click on the link shows
    // page 3.
    Install(42);
    // Finds the item that the view still holds for the link after saving. The test made exactly
    // one link, so the last match is that one.
    KWB::AnnotationViewItem* link = nullptr;
    for (KWB::AnnotationViewItem* item : m_view.Controller()->GetAnnotationItemList())
        if (item->GetAnnotation()->GetAnnotationType() == KWB::ANNOT_LINK)
            link = item;
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->IsInEditState());
    // The click must change something for the test to mean anything, so the view has to be on page
    // 1 before it.
    ASSERT_EQ(m_view.View()->GetCurrentPageNo(), 1u);
    Click(linkRect.center());
    // The page change may need further events after the click, so it is waited for and not checked
    // at once.
    EXPECT_TRUE(WaitFor([&] { return m_view.View()->GetCurrentPageNo() == 3u; }));
}

} // namespace KWBTest
} // namespace Corvanta
