// The annotation controller over byte-written hostile pages: replies and
// groups that come back to themselves, pop-up notes whose /Parent names a
// widget or nothing, and a page of 1,000 annotations.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Annotations/AnnotationContentEditorWidget.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/PopUp/AnnotationReplayWidget.h"
#include "KWB/Annotations/PopUp/PopUpAnnotationViewItem.h"
#include "KWB/UndoStack.h"
#include "KWB/Wrappers/PdfPage.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <string>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AnnotationViewItem;

// One 400 x 400 page whose /Annots are objects 5 on, in order.
QString HostilePage(const char* name, const std::vector<std::string>& annots)
{
    // The four fixed objects below take numbers 1 to 4, so annotation i is object 5 + i: three
    // annotations give "/Annots [5 0 R 6 0 R 7 0 R ]".
    std::string list = "/Annots [";
    for (size_t i = 0; i < annots.size(); ++i)
        list += std::to_string(5 + i) + " 0 R ";
    list += "]";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R " +
                                            list + " >>",
                                        "<< /Length 0 >>\nstream\n\nendstream"};
    // The annotations must directly follow the fixed objects. Another fixed object would shift
    // each number written into the tests' /IRT, /Popup and /Parent entries.
    objects.insert(objects.end(), annots.begin(), annots.end());
    return WriteFixture(QString::fromLatin1(name), BuildPdf(objects));
}

// x is both the place and the name of a note: Note(70, "") gets /Rect [70 300 90 320] and the
// contents "n70". Keep x distinct within a page, since the tests tell notes apart by that text.
// `extra` goes into the dictionary as raw PDF syntax, which is how the odd links get in.
std::string Note(int x, const std::string& extra)
{
    return "<< /Type /Annot /Subtype /Text /P 3 0 R /Rect [" + std::to_string(x) + " 300 " + std::to_string(x + 20) +
           " 320] /Contents (n" + std::to_string(x) + ") " + extra + " >>";
}

class AnnotationControllerHostileTest : public DocumentTest {
protected:
    bool Open(const QString& path)
    {
        if (!m_dir.isValid() || !m_cv.Open(path, m_dir))
            return false;
        return m_cv.WaitLoaded();
    }
    KWB::AnnotationController* C() const { return m_cv.Controller(); }
    // `index` counts /Annots entries from zero, so it is the object number less 5: Model(1) is
    // object 6.
    KWB::AnnotationPtr Model(quint32 index) const { return m_cv.Doc()->GetPdfPage(1)->GetAnnotation(index); }

    // Declared before the view so that it is destroyed after it; the directory outlives the
    // document opened from it.
    QTemporaryDir m_dir;
    ControllerView m_cv;
};

// 5 a root note, 6 and 7 replying to each other, 8 replying to itself; 9
// and 10 grouped with each other.
TEST_F(AnnotationControllerHostileTest, ReplyAndGroupCyclesEnd)
{
    // By index: 0 is n10, 1 and 2 are the pair n40 and n70, 3 is n100 replying to itself, 4 and 5
    // are the group n130 and n160.
    const QString path = HostilePage("annotcontroller-cycles.pdf",
                                     {Note(10, ""), Note(40, "/IRT 7 0 R"), Note(70, "/IRT 6 0 R"),
                                      Note(100, "/IRT 8 0 R"), Note(130, "/IRT 10 0 R /RT /Group"),
                                      Note(160, "/IRT 9 0 R /RT /Group")});
    if (!Open(path))
        GTEST_SKIP() << "qpdf missing";
    LogTail log;
    // The reply search of each note in a cycle ends.
    for (quint32 index : {1u, 2u, 3u}) {
        KWB::AnnotationPtr model = Model(index);
        ASSERT_TRUE(model) << index;
        // The page has no square and no index 40, so no hit can cut the search short: it has to go
        // round the whole cycle and still return.
        EXPECT_FALSE(C()->FindAnnotationReplay(model, KWB::AnnotationInfo{1, KWB::ANNOT_SQUARE, 40})) << index;
        // The counterpart that must be found: from n40 the key with index 2 leads to its reply
        // n70.
        EXPECT_EQ(C()->FindAnnotationReplay(Model(1), KWB::AnnotationInfo{1, KWB::ANNOT_STICKY_NOTE, 2})
                      ->GetAnnotationContent(),
                  QStringLiteral("n70"));
    }
    // The group cycle gives each member one item.
    const int before = C()->GetAnnotationItemList().size();
    AnnotationViewItem* grouped = C()->AddAnnotationViewItem(Model(4), m_cv.Page());
    ASSERT_TRUE(grouped);
    // Adding n130 brings in its partner n160 as well, hence two more items; following the link
    // back from n160 must not add n130 again.
    EXPECT_EQ(C()->GetAnnotationItemList().size(), before + 2);
    // A note of the reply cycle opens with a finite tree of reply widgets.
    AnnotationViewItem* cyclic = C()->AddAnnotationViewItem(Model(1), m_cv.Page());
    ASSERT_TRUE(cyclic);
    C()->ConnectAnotationViewItemToControllers(cyclic);
    C()->ShowPopUp(cyclic);
    // A missing entry and an item of another class both end as null here, so the next assertion
    // covers either case.
    auto* popUp = qobject_cast<KWB::PopUpAnnotationViewItem*>(C()->GetOpenPopUps().value(cyclic, nullptr));
    ASSERT_TRUE(popUp);
    ASSERT_TRUE(popUp->GetContentEditor());
    const QVector<KWB::AnnotationReplayWidget*> replies = popUp->GetContentEditor()->GetReplays();
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0]->GetContentText(), QStringLiteral("n70"));
    // n40 is itself a reply to n70, but it is already the root of this tree, so the branch stops
    // at n70.
    EXPECT_TRUE(replies[0]->GetChildren().isEmpty());
    if (log.Available()) {
        EXPECT_TRUE(log.Text().contains(QStringLiteral("comes back to annotation")));
    }
    // A self-reply ends at once.
    KWB::AnnotationReplayWidget self(std::dynamic_pointer_cast<KWB::MarkupAnnotation>(Model(3)), nullptr);
    EXPECT_TRUE(self.GetChildren().isEmpty());
}

// 5 a note with pop-up 6, whose /Parent is the widget 7; 8 a note with
// pop-up 9 without /Parent; 10 a note with its proper pop-up 11.
TEST_F(AnnotationControllerHostileTest, NotesOfUnknownParentsAreFramesThatIgnoreDrags)
{
    const QString path = HostilePage(
        "annotcontroller-popupparents.pdf",
        {Note(10, "/Popup 6 0 R"), "<< /Type /Annot /Subtype /Popup /P 3 0 R /Rect [50 200 250 280] /Parent 7 0 R >>",
         "<< /Type /Annot /Subtype /Widget /FT /Tx /T (w) /P 3 0 R /Rect [10 10 60 30] >>",
         Note(100, "/Popup 9 0 R"), "<< /Type /Annot /Subtype /Popup /P 3 0 R /Rect [50 100 250 180] >>",
         Note(200, "/Popup 11 0 R"), "<< /Type /Annot /Subtype /Popup /P 3 0 R /Rect [50 20 250 90] /Parent 10 0 R >>"});
    if (!Open(path))
        GTEST_SKIP() << "qpdf missing";
    // Notes whose pop-up names another parent, or none, open a note of their
    // own that shows them.
    for (AnnotationViewItem* owner : C()->GetAnnotationItemList()) {
        // The page also holds a widget, which has no note to compare.
        if (owner->GetAnnotation()->GetAnnotationType() != KWB::ANNOT_STICKY_NOTE)
            continue;
        C()->ShowPopUp(owner);
        auto* popUp = qobject_cast<KWB::PopUpAnnotationViewItem*>(C()->GetOpenPopUps().value(owner, nullptr));
        ASSERT_TRUE(popUp);
        ASSERT_TRUE(popUp->GetContentEditor());
        EXPECT_EQ(popUp->GetContentEditor()->GetContentText(), owner->GetAnnotation()->GetAnnotationContent());
    }
    // Closes the notes opened by the loop, so that the pop-up item added further down is a new
    // one.
    C()->ProcessMinimizeAllPopup();
    // A note whose parent the controller does not show: a frame only, which
    // takes presses, drags, releases and resizes without touching anything.
    AnnotationViewItem* third = nullptr;
    for (AnnotationViewItem* item : C()->GetAnnotationItemList())
        if (item->GetAnnotation()->GetAnnotationContent() == QStringLiteral("n200"))
            third = item;
    ASSERT_TRUE(third);
    // Taken before the removal, because the pop-up's model is reached through the owner's item.
    KWB::PopUpAnnotationPtr model = third->GetAnnotation()->GetPopUpAnnotation();
    ASSERT_TRUE(model);
    C()->RemoveAnnotationViewItem(third);
    auto* popUp = qobject_cast<KWB::PopUpAnnotationViewItem*>(C()->AddAnnotationViewItem(model, m_cv.Page()));
    ASSERT_TRUE(popUp);
    C()->ConnectAnotationViewItemToControllers(popUp);
    EXPECT_FALSE(popUp->GetContentEditor());
    EXPECT_FALSE(popUp->GetProxy());
    EXPECT_FALSE(popUp->GetAnnotationPredictionItem());
    QSignalSpy moved(popUp, &AnnotationViewItem::ItemMoved);
    QSignalSpy resized(popUp, &AnnotationViewItem::BoundingRectChanged);
    const QRectF r = popUp->GetBorderRect();
    // The centre starts a move and the point one unit inside the corner starts a resize, so both
    // kinds of drag are tried.
    for (QPointF from : {r.center(), r.bottomRight() - QPointF(1, 1)}) {
        for (QEvent::Type type :
             {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseMove, QEvent::GraphicsSceneMouseRelease}) {
            QGraphicsSceneMouseEvent event(type);
            // Move and release lie 40 units away on both axes, far more than the one unit that
            // still counts as a click.
            event.setPos(type == QEvent::GraphicsSceneMousePress ? from : from + QPointF(40, 40));
            event.setLastPos(from);
            // As in Qt's own events, a move names no button but keeps the left one in buttons(),
            // while a release names the button that buttons() no longer holds.
            event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
            event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
            // Sent straight to the item, so the result does not depend on hit testing or on what
            // lies above it.
            popUp->scene()->sendEvent(popUp, &event);
        }
    }
    popUp->Resize(30, 30);
    popUp->SetBorderRect(QRectF(50, -300, 80, 40));
    popUp->SaveContentData();
    EXPECT_EQ(moved.count() + resized.count(), 0);
    // Removing the owner and adding the frame leave no undo step either, so the count is still
    // zero here.
    EXPECT_EQ(m_cv.View()->GetUndoStack()->Count(), 0);
    // The frame is drawn without editor.
    QImage image(200, 200, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Passes if painting returns: the option and the widget are null, and no pixel is compared.
    popUp->paint(&painter, nullptr, nullptr);
}

TEST_F(AnnotationControllerHostileTest, ThousandAnnotationsLoadOnce)
{
    std::vector<std::string> annots;
    for (int i = 0; i < 1000; ++i) {
        // A grid of 40 columns and 25 rows. The steps of 9 and 15 exceed the 8 x 12 squares, so
        // none overlap: i = 41 gives [14 20 22 32], and the last square ends at y = 377, inside
        // the 400-unit page.
        const int x = 5 + (i % 40) * 9, y = 5 + (i / 40) * 15;
        annots.push_back("<< /Type /Annot /Subtype /Square /P 3 0 R /C [1 0 0] /Rect [" + std::to_string(x) + " " +
                         std::to_string(y) + " " + std::to_string(x + 8) + " " + std::to_string(y + 12) + "] >>");
    }
    if (!Open(HostilePage("annotcontroller-1000.pdf", annots)))
        GTEST_SKIP() << "qpdf missing";
    EXPECT_EQ(C()->GetAnnotationItemList().size(), 1000);
    // A repeated load of the same page must add no second set of items.
    C()->LoadAnnotationsForPage(1);
    EXPECT_EQ(C()->GetAnnotationItemList().size(), 1000);
    // The last item carries the last zero-based index, so the list follows the order of /Annots.
    EXPECT_EQ(C()->GetAnnotationItemList().last()->GetAnnotation()->GetAnnotationInfo().index, 999);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
