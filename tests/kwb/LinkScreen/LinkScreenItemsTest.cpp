// The link and screen page items and dialogs driven offscreen: drags and
// resizes at two zooms and on a turned page, the dialogs' undoable changes
// and OK without a change, judged on the saved file by qpdf.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/OpenShapeFixtures.h"

#include "KWB/Annotations/Link/LinkAnnotationOptionsDialog.h"
#include "KWB/Annotations/Link/LinkAnnotationViewItem.h"
#include "KWB/Annotations/Screen/ScreenAnnotationViewItem.h"
#include "KWB/Annotations/Screen/ScreenOptionsDialog.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Page 1 of 300 x 300 points, turned by the first argument's degrees:
//  0 link without border (/Border [0 0 0]), /H /O, go-to page 2
//  1 link /BS /W 2 /S /B (beveled), URI
//  2 link /BS /W 4 /S /D /D [2 2], JavaScript
//  3 link remote go-to, page 3, /NewWindow true
//  4 screen without /BS, /Border [0 0 2 [4 2]], /C [1 0 0]
//  5 link /BS /W 1.5 /S /D /D [1 2 3 4 5], launch
const char* const kScript = R"PY(
import sys, pikepdf
from pikepdf import Name, Dictionary, Array, String
out, rotate = sys.argv[1], int(sys.argv[2])
pdf = pikepdf.new()
for _ in range(3):
    pdf.add_blank_page(page_size=(300, 300))
p = pdf.pages
if rotate:
    p[0].Rotate = rotate
def annot(sub, row, **kw):
    y = 280 - row * 40
    return pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=sub, Rect=Array([40, y - 30, 140, y]), **kw))
a = [
  annot(Name.Link, 0, Border=Array([0, 0, 0]), H=Name.O, A=Dictionary(S=Name.GoTo, D=Array([p[1].obj, Name.Fit]))),
  annot(Name.Link, 1, BS=Dictionary(W=2, S=Name.B), A=Dictionary(S=Name.URI, URI=String("https://example.org/"))),
  annot(Name.Link, 2, BS=Dictionary(W=4, S=Name.D, D=Array([2, 2])), A=Dictionary(S=Name.JavaScript, JS=String("x"))),
  annot(Name.Link, 3, A=Dictionary(S=Name.GoToR, F=String("other.pdf"), D=Array([2, Name.Fit]), NewWindow=True)),
  annot(Name.Screen, 4, Border=Array([0, 0, 2, Array([4, 2])]), C=Array([1, 0, 0]), P=p[0].obj),
  annot(Name.Link, 5, BS=Dictionary(W=1.5, S=Name.D, D=Array([1, 2, 3, 4, 5])),
        A=Dictionary(S=Name.Launch, F=String("prog"))),
]
p[0].Annots = Array(a)
pdf.save(out)
)PY";

// Builds a page of six annotations with pikepdf, opens it in a controller view and drives the
// items as a user would. Open saves the untouched document once, and that copy in m_before is what
// later saves are compared with. Dialogs are answered by a timer set before they are shown; drags
// go to the items through the scene and are judged on the models' rectangles. An error message
// left in the view at the end fails the test.
class LinkScreenItemsTest : public DocumentTest {
protected:
    void Open(int rotate)
    {
        if (!QFileInfo::exists("/usr/bin/python3") || !HasProgram("qpdf"))
            GTEST_SKIP() << "python3 or qpdf missing";
        QByteArray out;
        // Python may be there without pikepdf, so the import is tried by itself; a failure of the
        // real script below is then a true failure and not a reason to skip.
        if (!RunProgram("/usr/bin/python3", {"-c", "import pikepdf"}, &out))
            GTEST_SKIP() << "pikepdf missing";
        ASSERT_TRUE(m_dir.isValid());
        const QString fixture = m_dir.filePath("items.pdf");
        ASSERT_TRUE(RunProgram("/usr/bin/python3", {"-c", kScript, fixture, QString::number(rotate)}, &out))
            << out.constData();
        ASSERT_TRUE(m_cv.Open(fixture, m_dir));
        ASSERT_TRUE(m_cv.WaitLoaded(1));
        // The baseline goes through the same save as the later results, so whatever saving alone
        // does to the dictionaries is in both and cancels out.
        m_before = m_cv.Save(m_dir);
        // The tests address the annotations by the indexes 0 to 5 listed above the script.
        ASSERT_EQ(m_before.annots.size(), 6);
    }
    void TearDown() override
    {
        const QStringList errors = m_cv.TakeErrors();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    }
    // Looks for the annotation's index on the page and not the place in the list, so the order of
    // the items does not matter. Gives nullptr when no item has that index.
    AnnotationViewItem* Item(qint32 index) const
    {
        for (AnnotationViewItem* item : m_cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == index)
                return item;
        return nullptr;
    }
    UndoStack* Stack() const { return m_cv.View()->GetUndoStack(); }
    // QJsonDocument takes an array or an object at its top, so the value is wrapped in an array to
    // let a number or a string through as well. Objects keep their keys sorted, so two equal
    // dictionaries give the same text.
    static std::string Json(const QJsonValue& value)
    {
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
    }
    // Runs `work` on the modal dialog of type D once it is up, then OK.
    template <typename D> void Answer(std::function<void(D&)> work, bool* seen)
    {
        // Must be posted before the dialog is shown, because the timer fires inside the dialog's
        // own event loop. The lambda copies work but keeps seen as a pointer, so that flag has to
        // live until the dialog has been answered.
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            // The dialog is not up yet or is of another type: post again and look on the next turn
            // of the event loop.
            if (!dialog) {
                Answer<D>(work, seen);
                return;
            }
            *seen = true;
            // The work comes before accept, as OK takes over what the controls hold at that
            // moment.
            work(*dialog);
            dialog->accept();
        });
    }
    // In edit state and selected through the controller, by a click on the frame.
    void Select(AnnotationViewItem* item)
    {
        // Edit state comes first, then a click two units inside the left edge, because a screen in
        // edit state can be hit on its frame and not in its middle.
        item->SetEditable(true);
        const QRectF b = item->GetBorderRect();
        m_cv.Click(item->mapToScene(QPointF(b.left() + 2, b.center().y() + 3)));
        // Falls back to selecting directly when the click did not reach the item.
        if (!item->IsSelected())
            item->SetSelected(true);
    }
    QPointF SceneOf(const QPoint& viewport) const { return m_cv.View()->GetGraphicsView()->mapToScene(viewport); }

    // Declared before the view, so it is destroyed after it and the folder outlives the document
    // opened from it.
    QTemporaryDir m_dir;
    ControllerView m_cv;
    SavedAnnots m_before;
};

TEST_F(LinkScreenItemsTest, OkWithoutAChangeLeavesEveryDictionary)
{
    Open(0);
    m_cv.PauseAnswering(true);
    for (int i = 0; i < 6; ++i) {
        AnnotationViewItem* item = Item(i);
        ASSERT_TRUE(item) << i;
        bool seen = false;
        // Index 4 is the screen and has its own dialog type; waiting for the wrong type would
        // leave the dialog unanswered.
        if (i == 4)
            Answer<ScreenOptionsDialog>([](ScreenOptionsDialog&) {}, &seen);
        else
            Answer<LinkAnnotationOptionsDialog>([](LinkAnnotationOptionsDialog&) {}, &seen);
        item->ShowPropertiesDialog();
        EXPECT_TRUE(seen) << i;
    }
    m_cv.PauseAnswering(false);
    // OK pushes a step even when nothing was changed, one for each of the six dialogs. The
    // dictionaries must still come out the same.
    EXPECT_EQ(Stack()->Count(), 6);
    const SavedAnnots saved = m_cv.Save(m_dir);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Json(saved.annots[i]), Json(m_before.annots[i])) << i;
}

TEST_F(LinkScreenItemsTest, DialogsWriteTheirChangesAsOneUndoableStep)
{
    Open(0);
    m_cv.PauseAnswering(true);
    bool seen = false;
    Answer<LinkAnnotationOptionsDialog>(
        [](LinkAnnotationOptionsDialog& d) {
            // The controls are found by object name, so renaming one in the dialog makes findChild
            // return null here. The entries chosen stand for push, dashed and a width of 3, as the
            // check below reads them from the file.
            d.findChild<QComboBox*>("m_highlightTypeComboBox")->setCurrentIndex(3);
            d.findChild<QComboBox*>("m_borderStyleComboBox")->setCurrentIndex(1);
            d.findChild<QComboBox*>("m_borderWidthComboBox")->setCurrentIndex(2);
        },
        &seen);
    Item(1)->ShowPropertiesDialog();
    ASSERT_TRUE(seen);
    // Cleared so that the second assertion speaks for the screen's dialog and not for the link's.
    seen = false;
    Answer<ScreenOptionsDialog>(
        [](ScreenOptionsDialog& d) {
            d.findChild<QComboBox*>("m_lineWidthComboBox")->setCurrentIndex(2);
            d.findChild<QComboBox*>("m_dashStyleComboBox")->setCurrentIndex(1);
        },
        &seen);
    Item(4)->ShowPropertiesDialog();
    ASSERT_TRUE(seen);
    m_cv.PauseAnswering(false);
    // Three controls changed in one dialog and two in the other, yet there are two steps: a dialog
    // is undone as a whole.
    ASSERT_EQ(Stack()->Count(), 2);

    // Defined here but run after undo and redo, so it shows that redo writes the dialogs' values
    // to the file again.
    auto check = [&](const SavedAnnots& saved) {
        const QJsonObject link = saved.annots[1];
        EXPECT_EQ(link.value("/H").toString(), "/P");
        const QJsonObject bs = link.value("/BS").toObject();
        EXPECT_EQ(bs.value("/S").toString(), "/D");
        EXPECT_EQ(Json(bs.value("/D")), Json(QJsonArray{3, 3}));
        EXPECT_EQ(bs.value("/W").toDouble(), 3);
        // The action as it was (the library names its /Type when it writes).
        QJsonObject action = link.value("/A").toObject();
        action.remove("/Type");
        EXPECT_EQ(Json(action), Json(m_before.annots[1].value("/A")));
        const QJsonObject screenBs = saved.annots[4].value("/BS").toObject();
        EXPECT_EQ(screenBs.value("/W").toDouble(), 3);
        EXPECT_EQ(screenBs.value("/S").toString(), "/D");
        EXPECT_EQ(Json(screenBs.value("/D")), Json(QJsonArray{3, 3}));
    };
    auto link = std::dynamic_pointer_cast<LinkAnnotation>(Item(1)->GetAnnotation());
    auto screen = std::dynamic_pointer_cast<ScreenAnnotation>(Item(4)->GetAnnotation());
    ASSERT_TRUE(link && screen);
    EXPECT_EQ(link->GetHighlightMode(), LINK_HIGHLIGHT_PUSH);
    // Takes back the screen's step first, then the link's, as the stack is last in, first out.
    Stack()->Undo();
    Stack()->Undo();
    EXPECT_EQ(link->GetHighlightMode(), LINK_HIGHLIGHT_INVERT); // no /H
    EXPECT_EQ(link->GetBorderStyle(), BORDER_LINE_BEVELED);
    EXPECT_EQ(link->GetBorderLineWidth(), 2);
    // The width of 2 is the third number of the screen's /Border [0 0 2 [4 2]]. The style is
    // expected to be solid although that array also holds a dash pattern.
    EXPECT_EQ(screen->GetBorderLineWidth(), 2);
    EXPECT_EQ(screen->GetBorderStyle(), BORDER_LINE_SOLID);
    Stack()->Redo();
    Stack()->Redo();
    check(m_cv.Save(m_dir));
    // The items show the models' values again.
    auto* linkItem = qobject_cast<LinkAnnotationViewItem*>(Item(1));
    ASSERT_TRUE(linkItem);
    EXPECT_EQ(linkItem->GetHighlightMode(), LINK_HIGHLIGHT_PUSH);
    auto* screenItem = qobject_cast<ScreenAnnotationViewItem*>(Item(4));
    ASSERT_TRUE(screenItem);
    EXPECT_EQ(screenItem->GetPenThickness(), 3);
}

// The page's turn in degrees and the view's zoom factor for one run of the drag test.
struct DragCase {
    int rotate;
    double zoom;
};

// Takes over the fixture and adds the parameter; the tests written for the base class are not run
// again for it.
class LinkScreenDragTest : public LinkScreenItemsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(LinkScreenDragTest, BodyDragsMoveByTheMappedOffsetAndEdgesKeepFiveUnits)
{
    Open(GetParam().rotate);
    m_cv.View()->SetZoomDouble(GetParam().zoom);
    QApplication::processEvents();
    // The zoom is changed after loading, so the test waits for the page again before it touches an
    // item.
    ASSERT_TRUE(m_cv.WaitLoaded(1));
    for (int index : {0, 4}) {
        AnnotationViewItem* item = Item(index);
        ASSERT_TRUE(item);
        Select(item);
        const QRectF before = item->GetAnnotation()->GetBoundingRect();
        // A body drag by (20, 10) item units, starting off the handles.
        const QPointF from = item->GetBorderRect().center() + QPointF(7, 3);
        const QPointF to = from + QPointF(20, 10);
        SceneDrag(item, from, to);
        // The expected move is mapped by the item itself, since on a turned page a drag to the
        // right is not a move along the model's x. Taking the difference of two mapped points
        // leaves scale and turn and drops any shift.
        const QPointF offset = item->MapToUserSpace(to) - item->MapToUserSpace(from);
        const QRectF after = item->GetAnnotation()->GetBoundingRect();
        EXPECT_NEAR(after.x() - before.x(), offset.x(), 0.6) << index;
        EXPECT_NEAR(after.y() - before.y(), offset.y(), 0.6) << index;
        EXPECT_NEAR(after.width(), before.width(), 1e-6) << index;
        // The left edge dragged far to the right stops five units short of
        // the right edge.
        const QRectF border = item->GetBorderRect();
        const QPointF left(border.left(), border.center().y());
        SceneDrag(item, left, left + QPointF(1000, 0));
        const QRectF shrunk = item->GetAnnotation()->GetBoundingRect();
        // The rectangles are 100 by 30. Unturned, the drag shrinks the width to 5; on the page
        // turned by 90 degrees it shrinks the other side. The smaller side is 5 either way.
        EXPECT_NEAR(std::min(shrunk.width(), shrunk.height()), 5.0, 0.6) << index;
    }
    // A body drag far beyond the page stops at the page's edge.
    AnnotationViewItem* item = Item(1);
    Select(item);
    const QPointF centre = item->GetBorderRect().center() + QPointF(7, 3);
    SceneDrag(item, centre, centre + QPointF(-2000, -2000));
    const QRectF moved = item->GetAnnotation()->GetBoundingRect();
    // The model's y is minus the PDF's, so a page from 0 to 300 runs from -300 to 0 here.
    const QRectF page(0, -300, 300, 300);
    EXPECT_TRUE(page.adjusted(-0.6, -0.6, 0.6, 0.6).contains(moved)) << moved.x() << " " << moved.y();
}

INSTANTIATE_TEST_SUITE_P(ZoomsAndTurns, LinkScreenDragTest,
                         ::testing::Values(DragCase{0, 1.0}, DragCase{0, 1.5}, DragCase{90, 1.0}));

TEST_F(LinkScreenItemsTest, InEditStateAClickInsideAScreensFrameReachesThePage)
{
    Open(0);
    auto* screen = qobject_cast<ScreenAnnotationViewItem*>(Item(4));
    ASSERT_TRUE(screen);
    const QPointF inside = screen->GetBorderRect().center();
    EXPECT_TRUE(screen->shape().contains(inside));
    screen->SetEditable(true);
    EXPECT_FALSE(screen->shape().contains(inside));
    EXPECT_TRUE(screen->shape().contains(QPointF(screen->GetBorderRect().left(), inside.y())));
    // The scene looks items up by their shape, so a hole in the shape lets the click through to
    // what lies below.
    const QList<QGraphicsItem*> hit = m_cv.View()->GetGraphicsView()->scene()->items(screen->mapToScene(inside));
    EXPECT_FALSE(hit.contains(screen));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
