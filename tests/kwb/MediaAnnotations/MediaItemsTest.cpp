// The stamp, file-attachment, sound and movie page items in an offscreen
// document view, driven with real mouse input: the rotation and properties
// commands through the view's undo stack (signals in order, the saved
// /AP /N /Matrix, /Rect, /CA, /T, /C and /Name), moves clamped to the page,
// proportional corner resizes, hover cursors, upright icons on a turned
// page, the property dialogs answered by timers, "Export attachment ...",
// and playback requested through a recording URL handler.

#include "kwb/MediaAnnotations/MediaTestSupport.h"

#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"
#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationViewItem.h"
#include "KWB/Annotations/FileAttachment/FileAttachmentPropertyDialog.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationPrediction.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationViewItem.h"
#include "KWB/Annotations/Movie/MovieAnnotationViewItem.h"
#include "KWB/Annotations/Sound/SoundAnnotationPropertyDialog.h"
#include "KWB/Annotations/Sound/SoundAnnotationViewItem.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Widgets/DialogButtons.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <cmath>

#include <sys/stat.h>

namespace Corvanta {
namespace KWBTest {


namespace {

using namespace KWB::Annotations;

// An unreadable file gives the marker text instead of an empty array, so a missing file cannot
// pass for an empty one and a comparison with the expected bytes fails.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Clicks the real OK button, so the dialog ends through its own button handling instead of a bare
// accept(). The function has to return void because ASSERT_TRUE leaves it with a plain return; the
// assert stops before a missing button box would be dereferenced.
void PressOk(QDialog* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(box);
    box->button(QDialogButtonBox::Ok)->click();
}

// A left-button drag sent to the item itself at exact item positions (the
// viewport's whole pixels would round the corner's place).
void ItemDrag(QGraphicsItem* item, QPointF from, QPointF to, int steps)
{
    QGraphicsScene* scene = item->scene();
    // Builds and sends one mouse event. Item and scene positions have to describe the same point,
    // since a handler may read either, so the scene ones are mapped from the item ones at the
    // moment of sending. The button-down positions stay at the start of the drag for the whole
    // gesture.
    const auto send = [&](QEvent::Type type, QPointF pos, QPointF last, Qt::MouseButtons buttons) {
        QGraphicsSceneMouseEvent event(type);
        event.setPos(pos);
        event.setLastPos(last);
        event.setScenePos(item->mapToScene(pos));
        event.setLastScenePos(item->mapToScene(last));
        event.setButtonDownPos(Qt::LeftButton, from);
        event.setButtonDownScenePos(Qt::LeftButton, item->mapToScene(from));
        // A move is caused by no button, so button() is NoButton while buttons() still reports the
        // left one as held. Press and release name the left button, and at the release buttons()
        // is already empty.
        event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
        event.setButtons(buttons);
        // Delivered straight to the item, past the scene's hit testing and mouse grabbing, so the
        // item gets the event even where the position lies outside its shape, as in a drag that
        // enlarges it.
        scene->sendEvent(item, &event);
    };
    send(QEvent::GraphicsSceneMousePress, from, from, Qt::LeftButton);
    QPointF last = from;
    // Counting from 1 leaves out the press position and ends exactly on the target: a drag of (40,
    // 10) in 4 steps moves at offsets (10, 2.5), (20, 5), (30, 7.5) and (40, 10). The last
    // position trails one step behind, so a handler that works with differences gets the right
    // ones. With steps below 1 the release would come without a move before it.
    for (int i = 1; i <= steps; ++i) {
        const QPointF at = from + (to - from) * (double(i) / steps);
        send(QEvent::GraphicsSceneMouseMove, at, last, Qt::LeftButton);
        last = at;
    }
    send(QEvent::GraphicsSceneMouseRelease, to, last, Qt::NoButton);
    QApplication::processEvents();
}

// Fixture for the stamp page. The index given to Stamp() is also the index into saved.annots, so
// an item on screen and its entry in the saved file are matched by position. The undo stack is the
// view's own, which makes its count a record of what a gesture or dialog pushed.
class MediaStampItemsTest : public MediaViewTest {
protected:
    void SetUp() override { OpenFixture(StampsPdf()); }
    KWB::StampAnnotationViewItem* Stamp(qint32 i) const { return At<KWB::StampAnnotationViewItem>(i); }
    KWB::UndoStack* Stack() const { return m_cv.View()->GetUndoStack(); }
    KWB::StampAnnotationController* StampController() const
    {
        // Looked up in the QObject tree below the view's annotation controller; findChild gives
        // null when there is no such child, which is why the rotation tests assert it before use.
        return m_cv.Controller()->findChild<KWB::StampAnnotationController*>();
    }
};

// Calls the controller directly with the old and the new state. One request has to be one undo
// step that sets matrix and rectangle together, with one signal for each. The last undo takes back
// the second rotation alone, so the file is saved with the first one still applied.
TEST_F(MediaStampItemsTest, RotationRequestUndoAndRedo)
{
    KWB::StampAnnotationViewItem* item = Stamp(0);
    ASSERT_TRUE(item && StampController());
    std::shared_ptr<KWB::StampAnnotation> model = item->GetStampAnnotation();
    const QTransform oldMatrix = model->GetTransformationMatrix(); // (0, -1, 1, 0)
    const QTransform newMatrix(0, 1, -1, 0, 0, 0);
    const QRectF oldRect = model->GetBoundingRect();
    // Scene y is the negated y of the file: this rectangle runs from -680 to -630, which is a
    // /Rect from 630 to 680, as the saved file shows at the end.
    const QRectF newRect(80, -680, 100, 50);
    QSignalSpy rotation(model.get(), &KWB::StampAnnotation::RotationChanged);
    QSignalSpy coordinates(model.get(), &KWB::Annotation::AnnotationCoordinatesChanged);
    StampController()->ProcessStampItemRotateRequest(item, oldMatrix, newMatrix, oldRect, newRect);
    ASSERT_EQ(Stack()->Count(), 1);
    ASSERT_EQ(rotation.count(), 1);
    ASSERT_EQ(coordinates.count(), 1);
    EXPECT_EQ(model->GetTransformationMatrix(), newMatrix);
    EXPECT_EQ(model->GetBoundingRect(), newRect);
    EXPECT_EQ(item->GetBorderRect().size(), newRect.size()); // the item follows
    Stack()->Undo();
    // The spies add up over the whole test: entry 0 belongs to the request, 1 to the undo and 2 to
    // the redo. Undo has to announce the old values and redo the new ones, not merely that
    // something changed.
    ASSERT_EQ(rotation.count(), 2);
    EXPECT_EQ(rotation.at(1).at(0).value<QTransform>(), oldMatrix);
    EXPECT_EQ(coordinates.at(1).at(0).toRectF(), oldRect);
    EXPECT_EQ(model->GetTransformationMatrix(), oldMatrix);
    EXPECT_EQ(model->GetBoundingRect(), oldRect);
    Stack()->Redo();
    ASSERT_EQ(rotation.count(), 3);
    EXPECT_EQ(rotation.at(2).at(0).value<QTransform>(), newMatrix);
    EXPECT_EQ(coordinates.at(2).at(0).toRectF(), newRect);
    // A second rotation is a step of its own.
    StampController()->ProcessStampItemRotateRequest(item, newMatrix, QTransform(), newRect, newRect);
    EXPECT_EQ(Stack()->Count(), 2);
    Stack()->Undo();

    const SavedAnnots saved = Save();
    const QJsonObject form = StreamDict(saved.json, saved.annots[0].value("/AP").toObject().value("/N").toString());
    // Because the y axis points the other way in the file, the two off-diagonal entries change
    // sign on writing: the model's (0, 1, -1, 0) is stored as 0 -1 1 0.
    EXPECT_EQ(Numbers(form.value("/Matrix")), (QVector<double>{0, -1, 1, 0, 0, 0}));
    EXPECT_EQ(RectOf(saved.annots[0]), QRectF(80, 630, 100, 50));
}

// The fixture's matrix is 0 1 -1 0 5 7, but the model reports it without the translation. An undo
// that wrote the model's value back would lose the 5 and the 7, so the saved form has to show them
// again, together with the first rectangle.
TEST_F(MediaStampItemsTest, UndoneRotationLeavesTheFileAsItWas)
{
    KWB::StampAnnotationViewItem* item = Stamp(0);
    ASSERT_TRUE(item && StampController());
    const QRectF rect = item->GetStampAnnotation()->GetBoundingRect();
    // Turns the stamp to the identity and shifts the rectangle 10 to the right, so that matrix and
    // rectangle both have something to undo.
    StampController()->ProcessStampItemRotateRequest(item, QTransform(0, -1, 1, 0, 0, 0), QTransform(), rect,
                                                     rect.adjusted(10, 0, 10, 0));
    Stack()->Undo();
    const SavedAnnots saved = Save();
    const QJsonObject form = StreamDict(saved.json, saved.annots[0].value("/AP").toObject().value("/N").toString());
    EXPECT_EQ(Numbers(form.value("/Matrix")), (QVector<double>{0, 1, -1, 0, 5, 7}));
    EXPECT_EQ(RectOf(saved.annots[0]), QRectF(100, 600, 50, 100));
}

TEST_F(MediaStampItemsTest, PropertiesDialogEditsAreKept)
{
    KWB::StampAnnotationViewItem* item = Stamp(0);
    ASSERT_TRUE(item);
    // The view's own box closer is switched off while a dialog is answered here, as it could
    // otherwise close the dialog first. It is switched on again once the dialogs are done.
    m_cv.SetClosingBoxes(false);
    {
        // OK without a change: one step that writes nothing.
        AnswerModal<MarkupAnnotationOptionsDialog> answer([](MarkupAnnotationOptionsDialog* d) { PressOk(d); });
        // The call comes back after the dialog has ended, so the answer has to be set up before
        // it. Answered() then proves that the dialog appeared at all and that the checks below did
        // not pass by default.
        item->ShowPropertiesDialog();
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_EQ(Stack()->Count(), 1);
    const SavedAnnots unchanged = Save();
    // The slider takes whole numbers, with 50 meaning 0.5, so 0.333 has no exact place on it.
    // Still finding 0.333 shows that an untouched value is not written back rounded.
    EXPECT_DOUBLE_EQ(unchanged.annots[0].value("/CA").toDouble(), 0.333);
    EXPECT_EQ(QpdfString(unchanged.annots[0].value("/T")), QStringLiteral("Stamper"));

    QSignalSpy opacity(item->GetStampAnnotation().get(), &KWB::MarkupAnnotation::OpacityChanged);
    {
        AnswerModal<MarkupAnnotationOptionsDialog> answer([&](MarkupAnnotationOptionsDialog* d) {
            d->findChild<QSlider*>("m_opacitySlider")->setValue(50); // previewed on the page
            EXPECT_DOUBLE_EQ(item->GetOpacity(), 0.5);
            QLineEdit* title = d->findChild<QLineEdit*>("m_titleLineEdit");
            title->selectAll();
            QTest::keyClicks(title, QStringLiteral("New title"));
            PressOk(d);
        });
        item->ShowPropertiesDialog();
    }
    EXPECT_EQ(Stack()->Count(), 2);
    EXPECT_DOUBLE_EQ(item->GetStampAnnotation()->GetOpacity(), 0.5);
    EXPECT_EQ(item->GetStampAnnotation()->GetTitle(), QStringLiteral("New title"));
    EXPECT_GE(opacity.count(), 1);
    {
        // Cancel after moving the slider gives the model's opacity back.
        AnswerModal<MarkupAnnotationOptionsDialog> answer([&](MarkupAnnotationOptionsDialog* d) {
            // Moving the slider changes the item at once, before any decision. Rejecting therefore
            // has to put the item back to the model's 0.5 and push no step, so the count stays at
            // 2.
            d->findChild<QSlider*>("m_opacitySlider")->setValue(10);
            d->reject();
        });
        item->ShowPropertiesDialog();
    }
    EXPECT_DOUBLE_EQ(item->GetOpacity(), 0.5);
    EXPECT_EQ(Stack()->Count(), 2);
    m_cv.SetClosingBoxes(true);
    const SavedAnnots saved = Save();
    EXPECT_DOUBLE_EQ(saved.annots[0].value("/CA").toDouble(), 0.5);
    EXPECT_EQ(QpdfString(saved.annots[0].value("/T")), QStringLiteral("New title"));
    EXPECT_EQ(QpdfString(saved.annots[0].value("/Subj")), QStringLiteral("stamp subject"));
    EXPECT_EQ(Numbers(saved.annots[0].value("/C")), (QVector<double>{1, 0, 0})); // colour left alone
    EXPECT_TRUE(saved.annots[0].contains("/AP"));
}

TEST_F(MediaStampItemsTest, CornersResizeWithTheProportionsAndMovesStopAtTheEdge)
{
    KWB::StampAnnotationViewItem* item = Stamp(3); // 200 x 50, box 200 x 50
    ASSERT_TRUE(item);
    std::shared_ptr<KWB::StampAnnotation> model = item->GetStampAnnotation();
    item->SetEditable(true);
    m_cv.Click(item->mapToScene(item->GetBorderRect().center()));
    ASSERT_TRUE(item->IsSelected());
    struct Case {
        QPointF drag;
        QSizeF size;
    };
    // Both sides take the smaller of the two factors the drag asks for. For the 200 x 50 stamp,
    // (40, 10) gives 1.2 and 1.2, so 240 x 60; (40, 0) gives 1.2 and 1.0, so nothing grows; (-40,
    // 0) gives 0.8 and 1.0, so 160 x 40.
    const Case cases[] = {{{40, 10}, {240, 60}}, {{40, 0}, {200, 50}}, {{-40, 0}, {160, 40}}};
    for (const Case& c : cases) {
        const QPointF corner = item->GetBorderRect().bottomRight();
        ItemDrag(item, corner, corner + c.drag, 4);
        EXPECT_FALSE(item->GetOutline()->isVisible());
        const QRectF rect = model->GetBoundingRect();
        EXPECT_NEAR(rect.width(), c.size.width(), 0.01) << c.drag.x() << "," << c.drag.y();
        EXPECT_NEAR(rect.height(), c.size.height(), 0.01) << c.drag.x() << "," << c.drag.y();
        EXPECT_NEAR(rect.left(), 300, 0.01); // the top-left corner stays
        EXPECT_NEAR(rect.top(), -730, 0.01);
        // Takes the resize back so that the next case starts from 200 x 50 again. The width and
        // the selection are checked afterwards because the next drag depends on both.
        if (Stack()->Count() > 0)
            Stack()->Undo();
        EXPECT_NEAR(model->GetBoundingRect().width(), 200, 0.01);
        ASSERT_TRUE(item->IsSelected());
    }
    // A drag far to the right stops the stamp at the page's edge (612).
    const QPointF centre = item->mapToScene(item->GetBorderRect().center());
    // The centre starts at x = 400, so the target lies far off the page. The stamp has to stop
    // with its right edge at 612 and its left at 412, keeping its width of 200 instead of being
    // squeezed; the saved width is checked below.
    m_cv.Drag(centre, centre + QPointF(1000, 0), 6);
    EXPECT_NEAR(model->GetBoundingRect().right(), 612, 1.0);
    // A click moves nothing.
    const int steps = Stack()->Count();
    m_cv.Click(item->mapToScene(item->GetBorderRect().center()));
    EXPECT_EQ(Stack()->Count(), steps);
    const SavedAnnots saved = Save();
    EXPECT_NEAR(RectOf(saved.annots[3]).right(), 612, 1.0);
    EXPECT_NEAR(RectOf(saved.annots[3]).width(), 200, 0.01);
    EXPECT_TRUE(saved.annots[3].contains("/AP")); // the picture moves with it
}

TEST_F(MediaStampItemsTest, HoverCursorsFollowThePageRotation)
{
    KWB::StampAnnotationViewItem* item = Stamp(3);
    ASSERT_TRUE(item);
    m_cv.Click(item->mapToScene(item->GetBorderRect().center()));
    ASSERT_TRUE(item->IsSelected());
    // Sends a hover move straight to the item and reads back the cursor the item has set, so the
    // real pointer's place has no influence.
    const auto cursorAt = [&](QPointF pos) {
        QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverMove);
        hover.setPos(pos);
        hover.setScenePos(item->mapToScene(pos));
        item->scene()->sendEvent(item, &hover);
        return item->cursor().shape();
    };
    const QPointF corner = item->GetBorderRect().topLeft();
    // A point 9.9 away from the corner along the diagonal, about 7.0 in both x and y. It has to
    // count as the corner while a point at distance 10 does not, which pins the reach of a corner
    // between the two.
    const double d = 9.9 / std::sqrt(2.0);
    EXPECT_EQ(cursorAt(corner + QPointF(d, d)), Qt::SizeFDiagCursor);
    EXPECT_EQ(cursorAt(corner + QPointF(10, 0)), Qt::ArrowCursor);
    EXPECT_EQ(cursorAt(item->GetBorderRect().topRight() + QPointF(-3, 3)), Qt::SizeBDiagCursor);
    EXPECT_EQ(item->AreaUnderCursor(corner.x() + d, corner.y() + d), 5);
    // Item coordinates stay the same when the page turns, but a quarter turn brings the item's
    // top-left corner to the top right on screen, where the other diagonal cursor fits. The
    // rotation is set back afterwards.
    m_cv.Page()->setRotation(90);
    EXPECT_EQ(cursorAt(corner + QPointF(d, d)), Qt::SizeBDiagCursor);
    m_cv.Page()->setRotation(0);
}

// Fixture for the page with attachments, sounds and a movie. In the tests below index 0 is an
// attachment, 3 to 5 are sounds and 6 is the movie.
class MediaIconItemsTest : public MediaViewTest {
protected:
    void SetUp() override { OpenFixture(MediaPdf()); }
    KWB::UndoStack* Stack() const { return m_cv.View()->GetUndoStack(); }
};

TEST_F(MediaIconItemsTest, IconsStayUprightAndDragsStopAtThePage)
{
    auto* attachment = At<KWB::FileAttachmentAnnotationViewItem>(0);
    auto* sound = At<KWB::SoundAnnotationViewItem>(3);
    auto* movie = At<KWB::MovieAnnotationViewItem>(6);
    ASSERT_TRUE(attachment && sound && movie);
    EXPECT_EQ(attachment->GetIconType(), FILE_ATTACHMENT_ICON_TAG);
    EXPECT_EQ(attachment->GetExportAction()->text(), QStringLiteral("Export attachment ..."));
    const QTransform before = attachment->transform();
    m_cv.Page()->setRotation(90);
    for (KWB::AnnotationViewItem* item : {static_cast<KWB::AnnotationViewItem*>(attachment),
                                          static_cast<KWB::AnnotationViewItem*>(sound),
                                          static_cast<KWB::AnnotationViewItem*>(movie)}) {
        // Maps a step of 10 along the item's x axis into the scene. With the page turned by 90
        // degrees, a step to the right of nearly 10 without a vertical part shows that the item
        // undoes the page's rotation and keeps its size.
        const QPointF c = item->GetBorderRect().topLeft();
        const QLineF xAxis(item->mapToScene(c), item->mapToScene(c + QPointF(10, 0)));
        EXPECT_GT(xAxis.dx(), 9.9);
        EXPECT_NEAR(xAxis.dy(), 0, 0.01);
    }
    m_cv.Page()->setRotation(0);
    // Turning the page back has to restore the first transform, offset included; otherwise an icon
    // would drift a little with each turn of the page.
    EXPECT_TRUE(qFuzzyCompare(attachment->transform().m11(), before.m11()));
    EXPECT_NEAR(attachment->transform().dx(), before.dx(), 1e-9);

    // A file attachment in the edit state drags without being selected;
    // a sound and a movie only when selected.
    for (KWB::AnnotationViewItem* item : m_cv.Controller()->GetAnnotationItemList())
        item->SetEditable(true);
    m_cv.Controller()->ClearSelection();
    const QPointF a = attachment->mapToScene(attachment->GetBorderRect().center());
    m_cv.Drag(a, a + QPointF(-1000, -1000), 5); // up and left beyond the page
    EXPECT_EQ(Stack()->Count(), 1);
    m_cv.Controller()->ClearSelection();
    const QPointF s = sound->mapToScene(sound->GetBorderRect().center());
    QWidget* viewport = m_cv.View()->GetGraphicsView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, m_cv.ToViewport(s));
    // Built by hand so that the event carries the left button as held; without it the move would
    // be a plain hover and would not test a drag.
    QMouseEvent move(QEvent::MouseMove, m_cv.ToViewport(s + QPointF(30, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, m_cv.ToViewport(s + QPointF(30, 0)));
    EXPECT_EQ(Stack()->Count(), 1); // not selected: nothing moved
    m_cv.Click(s);
    EXPECT_TRUE(sound->IsSelected());
    m_cv.Drag(s, s + QPointF(30, 0), 3); // purely horizontal
    EXPECT_EQ(Stack()->Count(), 2);
    m_cv.Click(movie->mapToScene(movie->GetBorderRect().center()));
    EXPECT_TRUE(movie->IsSelected());
    const QPointF m = movie->mapToScene(movie->GetBorderRect().center());
    // The movie lies between 400 and 520 in the file, so another 400 upwards would take its upper
    // edge to 920. It has to stop at the page's 792.
    m_cv.Drag(m, m + QPointF(0, -400), 5); // up beyond the page
    EXPECT_EQ(Stack()->Count(), 3);

    const SavedAnnots saved = Save();
    // RectOf keeps the file's upward y, so top() is the lower edge and top() + height() the upper
    // one. The attachment went up and left and has to end in the page's top-left corner, at left 0
    // and upper edge 792.
    EXPECT_NEAR(RectOf(saved.annots[0]).left(), 0, 1.0);
    EXPECT_NEAR(RectOf(saved.annots[0]).top() + RectOf(saved.annots[0]).height(), 792, 1.0);
    EXPECT_NEAR(RectOf(saved.annots[3]).left(), 130, 1.0);
    EXPECT_NEAR(RectOf(saved.annots[3]).top(), 600, 1.0);
    EXPECT_NEAR(RectOf(saved.annots[6]).top() + RectOf(saved.annots[6]).height(), 792, 1.0);
}

TEST_F(MediaIconItemsTest, ColourOnlyAndIconOnlyEditsAsCommands)
{
    auto* attachment = At<KWB::FileAttachmentAnnotationViewItem>(0);
    auto* sound = At<KWB::SoundAnnotationViewItem>(3);
    ASSERT_TRUE(attachment && sound);
    std::shared_ptr<KWB::FileAttachmentAnnotation> model = attachment->GetFileAttachmentAnnotation();
    QSignalSpy color(model.get(), &KWB::Annotation::AnnotationColorChanged);
    QSignalSpy opacity(model.get(), &KWB::MarkupAnnotation::OpacityChanged);
    QSignalSpy icon(model.get(), &KWB::FileAttachmentAnnotation::IconTypeChanged);
    QSignalSpy title(model.get(), &KWB::MarkupAnnotation::TitleChanged);
    QSignalSpy subject(model.get(), &KWB::MarkupAnnotation::SubjectChanged);
    // Both records hold the full set of five values. Since after differs from before in the colour
    // alone, the first run of the command has to announce the colour and nothing else.
    const KWB::InDialogFileAttachAnnotationProperties before(model->GetColor(), model->GetOpacity(),
                                                             model->GetIconType(), model->GetTitle(),
                                                             model->GetSubject());
    KWB::InDialogFileAttachAnnotationProperties after = before;
    after.m_color = QColor(0, 0, 255);
    // The item's signal reaches the controller through the annotation
    // controller's wiring.
    emit attachment->InDialogPropertiesChanged(attachment, before, after);
    ASSERT_EQ(Stack()->Count(), 1);
    EXPECT_EQ(color.count(), 1);
    EXPECT_EQ(opacity.count() + icon.count() + title.count() + subject.count(), 0);
    Stack()->Undo();
    // Undo applies the whole earlier record, so the four unchanged properties are announced too:
    // the colour goes from 1 to 2, the others from 0 to 1. Redo goes the same way, which brings
    // the icon count to 2.
    EXPECT_EQ(color.count(), 2);
    EXPECT_EQ(color.at(1).at(0).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(opacity.count(), 1);
    EXPECT_EQ(icon.count(), 1);
    EXPECT_EQ(title.count(), 1);
    EXPECT_EQ(subject.count(), 1);
    EXPECT_EQ(model->GetColor(), QColor(255, 0, 0));
    Stack()->Redo();
    EXPECT_EQ(color.count(), 3);
    EXPECT_EQ(icon.count(), 2);
    EXPECT_EQ(attachment->GetColor(), QColor(0, 0, 255));

    // A sound's icon chosen in its dialog; the rest stays as the file has it.
    m_cv.SetClosingBoxes(false);
    {
        AnswerModal<SoundAnnotationPropertyDialog> answer([&](SoundAnnotationPropertyDialog* d) {
            QListWidget* list = d->GetIconList();
            ASSERT_EQ(list->count(), 3);
            EXPECT_EQ(list->currentRow(), 1); // Mic
            // visualItemRect gives the row in the viewport's coordinates, so the click has to go
            // to the viewport and not to the list widget.
            const QRect ear = list->visualItemRect(list->item(2));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, ear.center());
            EXPECT_EQ(sound->GetIconType(), SOUND_ANNOTATION_ICON_EAR); // previewed
            PressOk(d);
        });
        sound->ShowPropertiesDialog();
        EXPECT_TRUE(answer.Answered());
    }
    m_cv.SetClosingBoxes(true);
    EXPECT_EQ(Stack()->Count(), 2);
    EXPECT_EQ(sound->GetSoundAnnotation()->GetIconType(), SOUND_ANNOTATION_ICON_EAR);
    const SavedAnnots saved = Save();
    EXPECT_EQ(Numbers(saved.annots[0].value("/C")), (QVector<double>{0, 0, 1}));
    // Undo and redo have set opacity and icon to the values they already had. The file still
    // holding 0.333 and the padded name shows that setting an equal value writes nothing.
    EXPECT_DOUBLE_EQ(saved.annots[0].value("/CA").toDouble(), 0.333);
    EXPECT_EQ(QpdfName(saved.annots[0].value("/Name")), QByteArray(" Tag ")); // never rewritten
    EXPECT_EQ(QpdfName(saved.annots[3].value("/Name")), QByteArray("Ear"));
    EXPECT_DOUBLE_EQ(saved.annots[3].value("/CA").toDouble(), 0.333);
    EXPECT_EQ(Numbers(saved.annots[3].value("/C")), (QVector<double>{1, 0, 0}));
}

// Ends a save dialog accepted with `path` chosen. The name goes into the
// dialog's name field itself: selectFile leaves the field alone while it has
// the focus, which the dialog may already have taken. Qt's own checks of a
// typed name (which list the folder while they run) are not ours to test.
void ChooseAndAccept(QFileDialog* dialog, const QString& path)
{
    const QFileInfo info(path);
    dialog->setDirectory(info.absolutePath());
    dialog->selectFile(path);
    // The field gets the bare file name because the folder is set already. Its object name belongs
    // to Qt's own dialog, so the lookup may find nothing and is checked for null.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(info.fileName());
    // QFileDialog makes done() protected, so it is called through QDialog, where it is public;
    // being virtual, it still runs the file dialog's version. This goes past accept(), where the
    // typed name would be checked.
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
}

TEST_F(MediaIconItemsTest, ExportAttachmentToAChosenPathOrShowsTheError)
{
    auto* attachment = At<KWB::FileAttachmentAnnotationViewItem>(0);
    ASSERT_TRUE(attachment);
    const QString target = m_dir.filePath(QStringLiteral("exported.txt"));
    m_cv.SetClosingBoxes(false);
    {
        AnswerModal<QFileDialog> answer([&](QFileDialog* d) { ChooseAndAccept(d, target); });
        attachment->GetExportAction()->trigger();
        EXPECT_TRUE(answer.Answered());
    }
    m_cv.SetClosingBoxes(true);
    EXPECT_TRUE(ReadAll(target) == HelloBytes());
    m_cv.TakeErrors();
    // /proc takes no new files, whoever asks.
    const QString unwritable = QStringLiteral("/proc/exported-129.txt");
    m_cv.SetClosingBoxes(false);
    {
        AnswerModal<QFileDialog> answer([&](QFileDialog* d) { ChooseAndAccept(d, unwritable); });
        QTimer closing;
        QStringList shown;
        // The error box opens while trigger() is still running, so a timer has to close it. File
        // dialogs are left to the answer above; another modal dialog has its title noted and is
        // then rejected.
        QObject::connect(&closing, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box && !qobject_cast<QFileDialog*>(box)) {
                shown << box->windowTitle();
                box->reject();
            }
        });
        closing.start(20);
        attachment->GetExportAction()->trigger();
        // Exactly one entry: the failure is shown once, and no second box follows it.
        EXPECT_EQ(shown, QStringList{QStringLiteral("Error")});
    }
    m_cv.SetClosingBoxes(true);
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

TEST_F(MediaIconItemsTest, DoubleClicksPlayFromThePrivateFolder)
{
    auto* wav = At<KWB::SoundAnnotationViewItem>(3);
    auto* raw = At<KWB::SoundAnnotationViewItem>(4);
    auto* odd = At<KWB::SoundAnnotationViewItem>(5);
    auto* movie = At<KWB::MovieAnnotationViewItem>(6);
    ASSERT_TRUE(wav && raw && odd && movie);
    // Canonical paths are compared on both sides, so a symbolic link in the temporary path cannot
    // make one and the same folder look like two.
    const QString privateDir = QDir(KWB::GetTempDirPath()).canonicalPath();
    // Records the requested URLs instead of letting them reach the desktop, so it has to exist
    // before the first double click.
    OpenedUrls urls;
    m_cv.DoubleClick(wav->mapToScene(wav->GetBorderRect().center()));
    // Asserted and not merely expected, because the next line indexes the list.
    ASSERT_EQ(urls.opened.size(), 1);
    const QString played = urls.opened[0];
    EXPECT_EQ(QFileInfo(played).canonicalPath(), privateDir);
    EXPECT_TRUE(ReadAll(played) == WavBytes());
    struct stat info {};
    ASSERT_EQ(::stat(played.toLocal8Bit().constData(), &info), 0);
    // The mask drops the file type bits; 0600 means that the owner alone may read and write the
    // played file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // MatchContent judges by the bytes, so this shows that the file is a WAV in substance and not
    // just by its suffix.
    EXPECT_EQ(QMimeDatabase().mimeTypeForFile(played, QMimeDatabase::MatchContent).name(),
              QStringLiteral("audio/x-wav"));
    // Each double click writes a new file.
    m_cv.DoubleClick(wav->mapToScene(wav->GetBorderRect().center()));
    ASSERT_EQ(urls.opened.size(), 2);
    EXPECT_NE(urls.opened[1], played);

    // Raw samples are no audio type: opened only after yes. The view's
    // box closer answers No.
    m_cv.DoubleClick(raw->mapToScene(raw->GetBorderRect().center()));
    EXPECT_EQ(urls.opened.size(), 2);
    m_cv.SetClosingBoxes(false);
    {
        AnswerModal<KWB::QuestionMessageDialog> yes(
            [](KWB::QuestionMessageDialog* d) { d->GetYesButton()->click(); });
        m_cv.DoubleClick(raw->mapToScene(raw->GetBorderRect().center()));
        EXPECT_TRUE(yes.Answered());
    }
    m_cv.SetClosingBoxes(true);
    ASSERT_EQ(urls.opened.size(), 3);
    EXPECT_TRUE(ReadAll(urls.opened[2]) == RawSampleBytes());
    // The suffix follows the content: .bin for samples that are no known audio type, .wav for the
    // WAV sound.
    EXPECT_TRUE(urls.opened[2].endsWith(QLatin1String(".bin"))) << urls.opened[2].toStdString();
    EXPECT_TRUE(played.endsWith(QLatin1String(".wav"))) << played.toStdString();

    // A /CO of "../x" gives no part of the name; nothing is written beside
    // the private folder.
    const QString beside = QDir(privateDir).filePath(QStringLiteral("../x"));
    m_cv.SetClosingBoxes(false);
    {
        AnswerModal<KWB::QuestionMessageDialog> yes(
            [](KWB::QuestionMessageDialog* d) { d->GetYesButton()->click(); });
        // After a modal question inside a double click the view takes the
        // next double click as part of a triple one: played directly.
        EXPECT_TRUE(odd->PlaySound());
        EXPECT_TRUE(yes.Answered());
    }
    m_cv.SetClosingBoxes(true);
    ASSERT_EQ(urls.opened.size(), 4);
    EXPECT_EQ(QFileInfo(urls.opened[3]).canonicalPath(), privateDir);
    EXPECT_TRUE(urls.opened[3].endsWith(QLatin1String(".bin"))) << urls.opened[3].toStdString();
    EXPECT_FALSE(QFileInfo::exists(beside));

    EXPECT_TRUE(movie->PlayMovie()); // video: no question
    ASSERT_EQ(urls.opened.size(), 5);
    // The movie takes the same way as the sounds: a file in the private folder with the embedded
    // bytes unchanged, here with the suffix .mp4.
    EXPECT_EQ(QFileInfo(urls.opened[4]).canonicalPath(), privateDir);
    EXPECT_TRUE(ReadAll(urls.opened[4]) == MovieBytes());
    EXPECT_TRUE(urls.opened[4].endsWith(QLatin1String(".mp4"))) << urls.opened[4].toStdString();
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta

