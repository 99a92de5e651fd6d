// The annotation controller of a document view over the Ghostscript page of
// the model tests (AnnotationFixtures.h), offscreen: loading once per page,
// the tool table, the wiring, selection and groups with real clicks,
// deletions, moves and texts with their undo steps judged in the saved file
// (qpdf --check, qpdf --json), pop-up notes and replies.

#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/Annotations/ControllerFixture.h"

#include "KWB/Actions/Action.h"
#include "KWB/Annotations/AnnotationContentEditorWidget.h"
#include "KWB/Annotations/AnnotationCreationData.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/AnnotationGroupItem.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/PopUp/AnnotationReplayWidget.h"
#include "KWB/Annotations/PopUp/PopUpAnnotationViewItem.h"
#include "KWB/Annotations/SelectAnnotationTool.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/PageItemHandlers.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Widgets/PixmapButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AnnotationViewItem;
using KWB::PopUpAnnotationViewItem;

// QObject::receivers, which is protected, through a member pointer taken
// where it is accessible.
class Peek : public QObject {
public:
    static int Count(const QObject* object, const char* signal) { return (object->*(&Peek::receivers))(signal); }
};
int Receivers(QObject* object, const char* signal)
{
    return Peek::Count(object, signal);
}

class AnnotationControllerTest : public DocumentTest {
protected:
    void SetUp() override
    {
        m_fixture = ModelsPdf();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        ASSERT_TRUE(m_dir.isValid());
        if (!m_cv.Open(m_fixture, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv.WaitLoaded());
    }

    void TearDown() override
    {
        const QStringList errors = m_cv.TakeErrors();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    }
    KWB::AnnotationController* C() const { return m_cv.Controller(); }
    KWB::UndoStack* Stack() const { return m_cv.View()->GetUndoStack(); }
    // The item of /Annots entry `index` of the fixture.
    AnnotationViewItem* Item(qint32 index) const
    {
        for (AnnotationViewItem* item : C()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == index &&
                item->GetAnnotation()->GetAnnotationType() != KWB::ANNOT_POP_UP)
                return item;
        return nullptr;
    }
    QPointF Centre(AnnotationViewItem* item) const { return item->mapToScene(item->GetBorderRect().center()); }
    // An unfilled circle is hit on its outline only: the top of its box.
    QPointF OnOutline(AnnotationViewItem* item) const
    {
        const QRectF box = item->GetBorderRect();
        return item->mapToScene(QPointF(box.center().x(), box.top()));
    }
    PopUpAnnotationViewItem* PopUpOf(AnnotationViewItem* owner) const
    {
        return qobject_cast<PopUpAnnotationViewItem*>(C()->GetOpenPopUps().value(owner, nullptr));
    }

    QString m_fixture;
    QTemporaryDir m_dir;
    ControllerView m_cv;
};

TEST_F(AnnotationControllerTest, PageLoadsOnceWithEveryItemWired)
{
    // The page's own annotations (no pop-ups, markup replies or grouped
    // ones; the link replying to the note is no markup), the free text's two
    // group members right after it.
    const QVector<qint32> expected = {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    auto indexes = [&] {
        QVector<qint32> found;
        for (AnnotationViewItem* item : C()->GetAnnotationItemList())
            found.append(item->GetAnnotation()->GetAnnotationInfo().index);
        return found;
    };
    EXPECT_EQ(indexes(), expected);
    EXPECT_FALSE(C()->AreAnnotationsLoaded(2));
    // Further images and loads of the same page add nothing.
    m_cv.View()->SetZoomDouble(2.0);
    QTest::qWait(300);
    C()->LoadAnnotationsForPage(1);
    C()->LoadAnnotations();
    EXPECT_EQ(indexes(), expected);
    for (AnnotationViewItem* item : C()->GetAnnotationItemList())
        EXPECT_EQ(item->parentItem(), m_cv.Page()->GetLayer(0));

    // Eleven general connections, the markup one and four of the free text's.
    AnnotationViewItem* freeText = Item(6);
    ASSERT_TRUE(freeText);
    const char* general[] = {
        SIGNAL(Clicked(KWB::AnnotationViewItem*, QGraphicsSceneMouseEvent*)),
        SIGNAL(DoubleClicked(KWB::AnnotationViewItem*, QGraphicsSceneMouseEvent*)),
        SIGNAL(KeyPresssed(KWB::AnnotationViewItem*, QKeyEvent*)),
        SIGNAL(ItemMoved(KWB::AnnotationViewItem*, QPointF)),
        SIGNAL(SaveContent(KWB::AnnotationViewItem*, QMap<KWB::AnnotationInfo, QPair<QString, QString>>)),
        SIGNAL(BoundingRectChanged(KWB::AnnotationViewItem*, QRectF, QRectF)),
        SIGNAL(ShowPopUp(KWB::AnnotationViewItem*)),
        SIGNAL(DeleteRequested(KWB::AnnotationViewItem*)),
        SIGNAL(OpenAllPopup()),
        SIGNAL(MinimizeAllPopup()),
        SIGNAL(StateChanged(KWB::AnnotationViewItem*, KWB::StickyNoteState)),
    };
    for (const char* signal : general)
        EXPECT_EQ(Receivers(freeText, signal), 1) << signal;
    EXPECT_EQ(Receivers(freeText, SIGNAL(AddReplayRequested(KWB::MarkupAnnotationViewItem*))), 1);
    const char* freeTextOwn[] = {
        SIGNAL(InDialogPropertiesChanged(KWB::FreeTextAnnotationViewItem*, InDialogFreeTextAnnotationProperties,
                                         QRectF, QPainterPath, InDialogFreeTextAnnotationProperties, QRectF,
                                         QPainterPath)),
        SIGNAL(EditRectChanged(KWB::FreeTextAnnotationViewItem*, QRectF, QRectF, QVector<QPointF>,
                               QVector<QPair<QString, QPointF>>, QRectF, QRectF, QVector<QPointF>,
                               QVector<QPair<QString, QPointF>>)),
        SIGNAL(CalloutPositionChanged(KWB::FreeTextAnnotationViewItem*, QRectF, QVector<QPointF>, QPainterPath,
                                      QRectF, QVector<QPointF>, QPainterPath)),
        SIGNAL(ContentTextChanged(KWB::FreeTextAnnotationViewItem*, QString, QVector<QPair<QString, QPointF>>,
                                  QString, QVector<QPair<QString, QPointF>>)),
    };
    for (const char* signal : freeTextOwn)
        EXPECT_EQ(Receivers(freeText, signal), 1) << signal;

    // A pop-up item: the eleven and its own five, no markup connection.
    C()->ShowPopUp(Item(0));
    PopUpAnnotationViewItem* popUp = PopUpOf(Item(0));
    ASSERT_TRUE(popUp);
    for (const char* signal : general)
        if (QByteArray(signal).contains("ShowPopUp"))
            EXPECT_EQ(Receivers(popUp, signal), 2) << signal; // general and its own
        else
            EXPECT_EQ(Receivers(popUp, signal), 1) << signal;
    const char* popUpOwn[] = {
        SIGNAL(ClosePopUp(KWB::AnnotationViewItem*)),
        SIGNAL(RequestAddReplay(KWB::PopUpAnnotationViewItem*, KWB::AnnotationPtr)),
        SIGNAL(DeleteReplay(KWB::AnnotationViewItem*, KWB::AnnotationReplayWidget*)),
        SIGNAL(DeleteReplay(KWB::AnnotationViewItem*, KWB::AnnotationReplayWidget*, KWB::AnnotationReplayWidget*)),
    };
    for (const char* signal : popUpOwn)
        EXPECT_EQ(Receivers(popUp, signal), 1) << signal;

    // Look-ups: a reply of a reply is found by its key; an unknown key is not.
    const KWB::AnnotationInfo replyOfReply{1, KWB::ANNOT_STICKY_NOTE, 3};
    ASSERT_TRUE(C()->GetAnnotation(replyOfReply));
    EXPECT_EQ(C()->GetAnnotation(replyOfReply)->GetAnnotationContent(), QStringLiteral("reply 2"));
    EXPECT_FALSE(C()->GetAnnotation(KWB::AnnotationInfo{1, KWB::ANNOT_SQUARE, 77}));
}

TEST_F(AnnotationControllerTest, EveryToolNumberInstallsItsToolAndEditability)
{
    auto toolClass = [&] {
        KWB::Annotation_AbstractTool* tool = m_cv.Page()->GetAnnotationMouseHandler()->GetAnnotationTool();
        return tool ? QString::fromLatin1(tool->metaObject()->className()) : QString();
    };
    auto editableTypes = [&] {
        QSet<int> types;
        for (AnnotationViewItem* item : C()->GetAnnotationItemList())
            if (item->IsInEditState())
                types.insert(int(item->GetAnnotation()->GetAnnotationType()));
        return types;
    };
    EXPECT_EQ(toolClass(), QStringLiteral("Corvanta::KWB::SelectAnnotationTool"));
    const struct {
        int tool;
        const char* cls; // null: nothing installed
        int editable;    // -1 none, -2 unchanged
    } cases[] = {
        {1, "CreateCaretAnnotationTool", 13}, {2, "CreateFileAttachmentAnnotationTool", 16},
        {3, "CreateFreeTextAnnotationTool", 2}, {4, "CreateFreeTextWithCalloutsAnnotationTool", 2},
        {5, "CreateEllipseAnnotationTool", 5}, {6, "CreateInkAnnotationTool", 14},
        {7, "CreateLineAnnotationTool", 3}, {8, "CreatePolygonAnnotationTool", 6},
        {9, "CreatePolyLineAnnotationTool", 7}, {10, "CreateSquareAnnotationTool", 4},
        {11, "CreateStampAnnotationTool", 12}, {32, "CreateStampAnnotationTool", 12},
        {33, "CreateHighlightAnnotationTool", 8}, {34, "CreateLinkAnnotationTool", 1},
        {35, "CreateScreenAnnotationTool", 20}, {36, "CreateScreenAnnotationTool", 17},
        {37, "CreateSquigglyTool", 10}, {38, "CreateStickyNoteAnnotationTool", 0},
        {39, "CreateStrikeOutAnnotationTool", 11}, {40, "CreateUnderLineAnnotationTool", 9},
        {41, nullptr, -2}, {42, "SelectAnnotationTool", -1}, {43, "NoOperationAnnotationTool", -1},
        {44, nullptr, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // From another tool, so that "unchanged" shows.
        C()->SetTool(KWB::ANNOTATION_TOOL(c.tool == 6 ? 43 : 6));
        const QString before = toolClass();
        const QSet<int> editableBefore = editableTypes();
        C()->SetTool(KWB::ANNOTATION_TOOL(c.tool));
        if (!c.cls)
            EXPECT_EQ(toolClass().toStdString(), before.toStdString());
        else
            EXPECT_EQ(toolClass().toStdString(), std::string("Corvanta::KWB::") + c.cls);
        if (c.editable == -2)
            EXPECT_EQ(editableTypes(), editableBefore);
        else if (c.editable == -1)
            EXPECT_TRUE(editableTypes().isEmpty());
        else
            EXPECT_EQ(editableTypes(), QSet<int>{c.editable});
        EXPECT_EQ(int(C()->GetCurrentTool()), c.tool);
        // The same tool again: the select tool, editability kept.
        const QSet<int> editableNow = editableTypes();
        C()->SetTool(KWB::ANNOTATION_TOOL(c.tool));
        EXPECT_EQ(toolClass().toStdString(), "Corvanta::KWB::SelectAnnotationTool");
        EXPECT_EQ(editableTypes(), editableNow);
    }
    QApplication::processEvents();

    // The select tool's click clears the selection; a drag does not.
    C()->SetTool(KWB::AnnotToolSelection);
    C()->ProcessItemClickEvent(Item(0), nullptr);
    ASSERT_EQ(C()->GetSelection().size(), 1);
    auto* select = qobject_cast<KWB::SelectAnnotationTool*>(m_cv.Page()->GetAnnotationMouseHandler()->GetAnnotationTool());
    ASSERT_TRUE(select);
    auto send = [&](QEvent::Type type, QPointF at) {
        QGraphicsSceneMouseEvent event(type);
        event.setPos(at);
        event.setButton(Qt::LeftButton);
        type == QEvent::GraphicsSceneMousePress ? select->mousePressEvent(&event) : select->mouseReleaseEvent(&event);
    };
    send(QEvent::GraphicsSceneMousePress, QPointF(300, -300));
    send(QEvent::GraphicsSceneMouseRelease, QPointF(303, -300));
    EXPECT_EQ(C()->GetSelection().size(), 1);
    send(QEvent::GraphicsSceneMousePress, QPointF(300, -300));
    send(QEvent::GraphicsSceneMouseRelease, QPointF(300.5, -300));
    EXPECT_TRUE(C()->GetSelection().isEmpty());
}


// The fixture's /Annots count.
constexpr int kAnnots = 23;

// The library keeps no undo steps across a save, so each history is saved
// once, at its end; a second view over a fresh copy judges the undone state.
TEST_F(AnnotationControllerTest, ClicksGroupAndDeleteWithUndo)
{
    AnnotationViewItem* note = Item(0);
    AnnotationViewItem* circle = Item(9);
    AnnotationViewItem* highlight = Item(12);
    AnnotationViewItem* polygon = Item(10);
    ASSERT_TRUE(note && circle && highlight && polygon);
    KWB::Action* deleteAll = KWB::ActionManager::GetInstance()->GetAction(178);

    m_cv.Click(Centre(note));
    EXPECT_EQ(C()->GetSelection(), QVector<AnnotationViewItem*>({note}));
    m_cv.Click(OnOutline(circle), Qt::ControlModifier);
    EXPECT_EQ(C()->GetSelection(), QVector<AnnotationViewItem*>({note, circle}));
    ASSERT_TRUE(C()->GetGroupItem());
    EXPECT_EQ(C()->GetGroupItem()->GetChildItems().size(), 2);
    EXPECT_TRUE(C()->GetGroupItem()->hasFocus());
    // Control-click again: the group dissolves, the note is selected alone.
    m_cv.Click(OnOutline(circle), Qt::ControlModifier);
    EXPECT_EQ(C()->GetSelection(), QVector<AnnotationViewItem*>({note}));
    EXPECT_FALSE(C()->GetGroupItem());
    EXPECT_TRUE(note->IsSelected());
    EXPECT_FALSE(circle->IsSelected());
    // A highlight is selected beside the group, outside it.
    m_cv.Click(Centre(highlight), Qt::ControlModifier);
    ASSERT_TRUE(C()->GetGroupItem());
    EXPECT_EQ(C()->GetSelection(), QVector<AnnotationViewItem*>({note, highlight}));
    EXPECT_EQ(C()->GetGroupItem()->GetChildItems(), QList<AnnotationViewItem*>({note}));
    // A plain click elsewhere: only that item, no group, action 178 off.
    ASSERT_TRUE(deleteAll);
    deleteAll->setEnabled(true);
    m_cv.Click(Centre(polygon));
    EXPECT_EQ(C()->GetSelection(), QVector<AnnotationViewItem*>({polygon}));
    EXPECT_FALSE(C()->GetGroupItem());
    EXPECT_FALSE(note->IsSelected());
    ASSERT_TRUE(deleteAll);
    EXPECT_FALSE(deleteAll->isEnabled());

    // Backspace does nothing; Delete on the item is one step; undo makes a
    // new item for the key, redo removes that one.
    auto has = [&](KWB::ANNOTATION_TYPE type) {
        for (AnnotationViewItem* item : C()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationType() == type)
                return true;
        return false;
    };
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    polygon->scene()->sendEvent(polygon, &backspace);
    EXPECT_EQ(Stack()->Count(), 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    polygon->scene()->sendEvent(polygon, &press);
    QApplication::processEvents();
    EXPECT_EQ(Stack()->Count(), 1);
    EXPECT_FALSE(has(KWB::ANNOT_POLYGON));
    Stack()->Undo();
    EXPECT_TRUE(has(KWB::ANNOT_POLYGON));
    Stack()->Redo();
    QApplication::processEvents();
    EXPECT_FALSE(has(KWB::ANNOT_POLYGON));
    Stack()->Undo();

    // Delete with the group's focus: every selected item, also the
    // highlight outside the group, in one step.
    C()->ProcessItemClickEvent(Item(9), nullptr);
    QGraphicsSceneMouseEvent ctrl(QEvent::GraphicsSceneMouseRelease);
    ctrl.setModifiers(Qt::ControlModifier);
    C()->ProcessItemClickEvent(Item(0), &ctrl);
    C()->ProcessItemClickEvent(Item(12), &ctrl);
    ASSERT_TRUE(C()->GetGroupItem());
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    C()->ProcessGroupKeyEvents(&del);
    EXPECT_EQ(Stack()->Count(), 1); // the undone step is dropped
    EXPECT_TRUE(Stack()->CanUndo());
    EXPECT_FALSE(has(KWB::ANNOT_CIRCLE) || has(KWB::ANNOT_HIGHLIGHT) || has(KWB::ANNOT_STICKY_NOTE));
    Stack()->Undo();
    EXPECT_TRUE(has(KWB::ANNOT_CIRCLE) && has(KWB::ANNOT_HIGHLIGHT) && has(KWB::ANNOT_STICKY_NOTE));
    Stack()->Redo();
    // The note, its pop-up and its three markup replies, the circle, the
    // highlight.
    SavedAnnots saved = m_cv.Save(m_dir);
    QStringList subtypes;
    for (const QJsonObject& annot : saved.annots)
        subtypes.append(TextOf(annot, "/Subtype"));
    EXPECT_FALSE(subtypes.contains(QStringLiteral("/Circle")));
    EXPECT_FALSE(subtypes.contains(QStringLiteral("/Highlight")));
    EXPECT_FALSE(subtypes.contains(QStringLiteral("/Text")));
    EXPECT_TRUE(subtypes.contains(QStringLiteral("/Polygon")));

    // Undone in a second view: the file holds everything again.
    ControllerView second;
    ASSERT_TRUE(second.Open(m_fixture, m_dir) && second.WaitLoaded());
    second.Controller()->ProcessItemDeleteRequest(second.Controller()->GetAnnotationItemList().at(0));
    second.View()->GetUndoStack()->Undo();
    EXPECT_EQ(second.Controller()->GetAnnotationItemList().size(), 19);
    EXPECT_EQ(second.Save(m_dir).annots.size(), kAnnots);
}

TEST_F(AnnotationControllerTest, GroupDragIsOneMoveOfEveryKey)
{
    AnnotationViewItem* note = Item(0);
    AnnotationViewItem* circle = Item(9);
    ASSERT_TRUE(note && circle);
    const QRectF noteRect(10, 20, 100, 50), circleRect(200, 20, 40, 40);
    m_cv.Click(Centre(note));
    m_cv.Click(OnOutline(circle), Qt::ControlModifier);
    ASSERT_TRUE(C()->GetGroupItem());
    const QPointF sceneStep = m_cv.Page()->mapToScene(m_cv.Page()->MapFromUserSpace(QPointF(30, -10))) -
                              m_cv.Page()->mapToScene(m_cv.Page()->MapFromUserSpace(QPointF(0, 0)));
    m_cv.Drag(OnOutline(circle), OnOutline(circle) + sceneStep);
    ASSERT_EQ(Stack()->Count(), 1);
    auto left = [](AnnotationViewItem* item) { return item->MapToUserSpace(item->GetBorderRect()).left(); };
    EXPECT_NEAR(left(note), 40, 1.0);
    EXPECT_NEAR(left(circle), 230, 1.0);
    // Undo: both items follow the restored models.
    Stack()->Undo();
    EXPECT_NEAR(left(note), 10, 0.01);
    EXPECT_NEAR(left(circle), 200, 0.01);
    Stack()->Redo();
    EXPECT_NEAR(left(circle), 230, 1.0);
    SavedAnnots saved = m_cv.Save(m_dir);
    const QRectF movedNote = RectOf(saved.annots.at(0));
    EXPECT_NEAR(movedNote.left() - noteRect.left(), 30, 1.0);
    EXPECT_NEAR(movedNote.top() - noteRect.top(), 10, 1.0); // PDF y points up
    EXPECT_NEAR(movedNote.width(), noteRect.width(), 0.01);
    EXPECT_NEAR(RectOf(saved.annots.at(9)).left() - circleRect.left(), 30, 1.0);
    EXPECT_NEAR(RectOf(saved.annots.at(10)).left(), 250, 0.01); // not selected

    ControllerView second;
    ASSERT_TRUE(second.Open(m_fixture, m_dir) && second.WaitLoaded());
    AnnotationViewItem* secondNote = second.Controller()->GetAnnotationItemList().at(0);
    second.Controller()->ProcessItemMoveRequest(secondNote, QPointF(5, 5));
    second.View()->GetUndoStack()->Undo();
    EXPECT_NEAR(RectOf(second.Save(m_dir).annots.at(0)).left(), 10, 0.01);
}

// The note n1 has a pop-up, replies 1 (with reply 2) and a state reply.
TEST_F(AnnotationControllerTest, PopUpNoteEditsEveryTextInOneStep)
{
    AnnotationViewItem* note = Item(0);
    ASSERT_TRUE(note);
    C()->ProcessItemDoubleClicked(note, nullptr);
    PopUpAnnotationViewItem* popUp = PopUpOf(note);
    ASSERT_TRUE(popUp);
    KWB::AnnotationContentEditorWidget* editor = popUp->GetContentEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetContentText(), QStringLiteral("note text"));
    ASSERT_TRUE(editor->GetTitleLabel());
    EXPECT_EQ(editor->GetTitleLabel()->text(), QStringLiteral("Alice"));
    // Reply 1 with its reply; the reply carrying a state is not shown.
    const QVector<KWB::AnnotationReplayWidget*> replies = editor->GetReplays();
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0]->GetContentText(), QStringLiteral("reply 1"));
    ASSERT_EQ(replies[0]->GetChildren().size(), 1);
    KWB::AnnotationReplayWidget* nested = replies[0]->GetChildren()[0];
    EXPECT_EQ(nested->GetContentText(), QStringLiteral("reply 2"));

    // A picture of the open note.
    QApplication::processEvents();
    const QString artefacts = QDir::current().filePath(QStringLiteral("test-artefacts/annotations"));
    QDir().mkpath(artefacts);
    EXPECT_TRUE(m_cv.View()->grab().save(artefacts + QStringLiteral("/popup-open.png")));
    // The accept and cancel pictures are drawn: green and red strokes.
    auto strokes = [](QWidget* button, bool green) {
        const QImage image = button->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += green ? (c.green() > c.red() + 60) : (c.red() > c.green() + 60);
            }
        return count;
    };
    EXPECT_GT(strokes(editor->GetAcceptButton(), true), 10);
    EXPECT_GT(strokes(editor->GetCancelButton(), false), 10);
    EXPECT_TRUE(editor->GetAcceptButton()->grab().save(artefacts + QStringLiteral("/popup-accept.png")));

    // Cancel saves nothing and closes the note.
    QTest::mouseClick(editor->GetCancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(PopUpOf(note));
    EXPECT_EQ(Stack()->Count(), 0);

    // Typing in the note and in the reply to a reply, then accept: one step.
    auto editAndAccept = [](PopUpAnnotationViewItem* item) {
        KWB::AnnotationContentEditorWidget* e = item->GetContentEditor();
        KWB::AnnotationReplayWidget* r = e->GetReplays().at(0)->GetChildren().at(0);
        e->GetTextEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(e->GetTextEdit(), QStringLiteral(" edited"));
        r->GetTextEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(r->GetTextEdit(), QStringLiteral(" <b>x</b>"));
        QTest::mouseClick(e->GetAcceptButton(), Qt::LeftButton);
        QApplication::processEvents();
    };
    C()->ProcessItemDoubleClicked(note, nullptr);
    ASSERT_TRUE(PopUpOf(note) && PopUpOf(note)->GetContentEditor());
    editAndAccept(PopUpOf(note));
    EXPECT_EQ(Stack()->Count(), 1);
    EXPECT_FALSE(PopUpOf(note));
    const KWB::AnnotationInfo replyOfReply{1, KWB::ANNOT_STICKY_NOTE, 3};
    EXPECT_EQ(C()->GetAnnotation(replyOfReply)->GetAnnotationContent(), QStringLiteral("reply 2 <b>x</b>"));
    Stack()->Undo();
    EXPECT_EQ(note->GetAnnotation()->GetAnnotationContent(), QStringLiteral("note text"));
    EXPECT_EQ(C()->GetAnnotation(replyOfReply)->GetAnnotationContent(), QStringLiteral("reply 2"));
    Stack()->Redo();
    // Accepting texts the user did not touch (one looks like HTML) adds a
    // step that writes nothing.
    C()->ShowPopUp(note);
    ASSERT_TRUE(PopUpOf(note) && PopUpOf(note)->GetContentEditor());
    EXPECT_EQ(PopUpOf(note)->GetContentEditor()->GetReplays().at(0)->GetChildren().at(0)->GetContentText(),
              QStringLiteral("reply 2 <b>x</b>"));
    QTest::mouseClick(PopUpOf(note)->GetContentEditor()->GetAcceptButton(), Qt::LeftButton);
    QApplication::processEvents();
    SavedAnnots saved = m_cv.Save(m_dir);
    EXPECT_EQ(TextOf(saved.annots.at(0), "/Contents"), QStringLiteral("note text edited"));
    EXPECT_EQ(TextOf(saved.annots.at(3), "/Contents"), QStringLiteral("reply 2 <b>x</b>"));
    EXPECT_EQ(TextOf(saved.annots.at(2), "/Contents"), QStringLiteral("reply 1"));

    // Undone in a second view: both texts as they were.
    ControllerView second;
    ASSERT_TRUE(second.Open(m_fixture, m_dir) && second.WaitLoaded());
    AnnotationViewItem* secondNote = second.Controller()->GetAnnotationItemList().at(0);
    second.Controller()->ShowPopUp(secondNote);
    auto* secondPopUp =
        qobject_cast<PopUpAnnotationViewItem*>(second.Controller()->GetOpenPopUps().value(secondNote, nullptr));
    ASSERT_TRUE(secondPopUp && secondPopUp->GetContentEditor());
    editAndAccept(secondPopUp);
    second.View()->GetUndoStack()->Undo();
    saved = second.Save(m_dir);
    EXPECT_EQ(TextOf(saved.annots.at(0), "/Contents"), QStringLiteral("note text"));
    EXPECT_EQ(TextOf(saved.annots.at(3), "/Contents"), QStringLiteral("reply 2"));

    // Open all and minimise all.
    C()->ProcessOpenAllPopup();
    EXPECT_EQ(C()->GetOpenPopUps().size(), 1);
    C()->ProcessMinimizeAllPopup();
    EXPECT_TRUE(C()->GetOpenPopUps().isEmpty());
    for (AnnotationViewItem* item : C()->GetAnnotationItemList())
        EXPECT_NE(item->GetAnnotation()->GetAnnotationType(), KWB::ANNOT_POP_UP);
}

TEST_F(AnnotationControllerTest, ShapeWithoutNoteGetsALinkedOneAndReusesIt)
{
    AnnotationViewItem* circle = Item(9);
    ASSERT_TRUE(circle);
    const int before = kAnnots;
    m_cv.DoubleClick(OnOutline(circle));
    PopUpAnnotationViewItem* popUp = PopUpOf(circle);
    ASSERT_TRUE(popUp);
    ASSERT_TRUE(popUp->GetContentEditor());
    SavedAnnots saved = m_cv.Save(m_dir);
    ASSERT_EQ(saved.annots.size(), before + 1);
    const QJsonObject circleDict = saved.annots.at(9);
    const QString popUpRef = circleDict.value(QStringLiteral("/Popup")).toString();
    ASSERT_FALSE(popUpRef.isEmpty());
    EXPECT_EQ(TextOf(QpdfObject(saved.json, popUpRef), "/Subtype"), QStringLiteral("/Popup"));
    EXPECT_EQ(QpdfObject(saved.json, popUpRef).value(QStringLiteral("/Parent")).toString(), saved.refs.at(9));
    // Second double click closes it, a third opens the same note again.
    m_cv.DoubleClick(OnOutline(circle));
    EXPECT_FALSE(PopUpOf(circle));
    m_cv.DoubleClick(OnOutline(circle));
    ASSERT_TRUE(PopUpOf(circle));
    EXPECT_EQ(m_cv.Save(m_dir).annots.size(), before + 1);
}

// 250 x 250 notes 20 page-item units off the corner that faces the page
// centre, in each quadrant.
TEST_F(AnnotationControllerTest, NotesArePlacedTowardsThePageCentre)
{
    KWB::MainDocViewPageItem* page = m_cv.Page();
    const QRectF p = page->boundingRect();
    const double w = 30, h = 20;
    const struct {
        const char* where;
        QPointF centre;
        QPointF corner; // of the note, from the annotation's page-item rectangle a
    } cases[] = {
        {"up right", QPointF(p.right() - 60, p.top() + 60), QPointF(-20 - 250, h + 20)},
        {"up left", QPointF(p.left() + 60, p.top() + 60), QPointF(w + 20, h + 20)},
        {"down left", QPointF(p.left() + 60, p.bottom() - 60), QPointF(w + 20, -20 - 250)},
        {"down right", QPointF(p.right() - 60, p.bottom() - 60), QPointF(-20 - 250, -20 - 250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QRectF a(c.centre - QPointF(w / 2, h / 2), QSizeF(w, h));
        const QRectF note =
            KWB::AnnotationController::CalculatePopUpBorderRect(page, page->MapToUserSpace(a), 250, 250);
        const QRectF mapped = page->MapFromUserSpace(note);
        EXPECT_NEAR(mapped.left(), a.left() + c.corner.x(), 1e-6);
        EXPECT_NEAR(mapped.top(), a.top() + c.corner.y(), 1e-6);
        EXPECT_NEAR(mapped.width(), 250, 1e-6);
    }
}

class PopUpDragTest : public AnnotationControllerTest {
protected:
    void SetUp() override
    {
        AnnotationControllerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        C()->ShowPopUp(Item(0));
        m_popUp = PopUpOf(Item(0));
        ASSERT_TRUE(m_popUp);
    }
    void Send(QEvent::Type type, QPointF itemPos, QPointF lastItemPos, Qt::MouseButton button,
              Qt::MouseButtons buttons)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setPos(itemPos);
        event.setLastPos(lastItemPos);
        event.setScenePos(m_popUp->mapToScene(itemPos));
        event.setLastScenePos(m_popUp->mapToScene(lastItemPos));
        event.setButton(button);
        event.setButtons(buttons);
        m_popUp->scene()->sendEvent(m_popUp, &event);
    }
    // Press at `from`, move in one step to `to`, release there.
    void Drag(QPointF from, QPointF to)
    {
        Send(QEvent::GraphicsSceneMousePress, from, from, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::GraphicsSceneMouseMove, to, from, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::GraphicsSceneMouseRelease, to, to, Qt::LeftButton, Qt::NoButton);
    }
    Qt::CursorShape HoverAt(QPointF at)
    {
        QGraphicsSceneHoverEvent event(QEvent::GraphicsSceneHoverMove);
        event.setPos(at);
        m_popUp->scene()->sendEvent(m_popUp, &event);
        return m_popUp->cursor().shape();
    }
    PopUpAnnotationViewItem* m_popUp = nullptr;
};

TEST_F(PopUpDragTest, CursorsFollowTheEdgesAndThePageRotation)
{
    const QRectF r = m_popUp->GetBorderRect();
    const QPointF bottomRight = r.bottomRight() - QPointF(1, 1), top(r.center().x(), r.top() + 1),
                  left(r.left() + 1, r.center().y()), topRight(r.right() - 1, r.top() + 1);
    const struct {
        int rotation;
        Qt::CursorShape corner, antiCorner, topEdge, leftEdge;
    } cases[] = {
        {0, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeHorCursor},
        {44, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeHorCursor},
        {45, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeVerCursor},
        {90, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeVerCursor},
        {134, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeVerCursor},
        {135, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeHorCursor},
        {270, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeVerCursor},
    };
    const qreal saved = m_cv.Page()->rotation();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        m_cv.Page()->setRotation(c.rotation);
        EXPECT_EQ(HoverAt(bottomRight), c.corner);
        EXPECT_EQ(HoverAt(topRight), c.antiCorner);
        EXPECT_EQ(HoverAt(top), c.topEdge);
        EXPECT_EQ(HoverAt(left), c.leftEdge);
        EXPECT_EQ(HoverAt(r.center()), Qt::ArrowCursor);
    }
    m_cv.Page()->setRotation(saved);
    // A press inside the note shows the move cursor.
    Send(QEvent::GraphicsSceneMousePress, r.center(), r.center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_popUp->cursor().shape(), Qt::SizeAllCursor);
    Send(QEvent::GraphicsSceneMouseRelease, r.center(), r.center(), Qt::LeftButton, Qt::NoButton);
}

TEST_F(PopUpDragTest, DragsAndResizesBecomeOneStepEach)
{
    QSignalSpy moved(m_popUp, &AnnotationViewItem::ItemMoved);
    QSignalSpy resized(m_popUp, &AnnotationViewItem::BoundingRectChanged);
    const QRectF r = m_popUp->GetBorderRect();
    const QRectF model = m_popUp->GetAnnotation()->GetBoundingRect();
    // A release 1 unit away is a click.
    Drag(r.center(), r.center() + QPointF(1, 0));
    Drag(r.bottomRight() - QPointF(1, 1), r.bottomRight() - QPointF(1, 0));
    EXPECT_EQ(moved.count() + resized.count(), 0);
    EXPECT_EQ(Stack()->Count(), 0);
    EXPECT_FALSE(m_popUp->GetAnnotationPredictionItem()->isVisible());

    // The left edge dragged past the right one leaves 5 units.
    Drag(QPointF(r.left() + 1, r.center().y()), QPointF(r.right() + 100, r.center().y()));
    ASSERT_EQ(resized.count(), 1);
    const QRectF narrow = resized.at(0).at(2).toRectF();
    EXPECT_EQ(resized.at(0).at(1).toRectF(), model);
    EXPECT_NEAR(m_popUp->MapFromUserSpace(narrow).width(), 5, 1e-6);
    EXPECT_EQ(Stack()->Count(), 1);
    EXPECT_NEAR(m_popUp->GetAnnotation()->GetBoundingRect().width(), narrow.width(), 1e-6);
    Stack()->Undo();
    EXPECT_NEAR(m_popUp->GetAnnotation()->GetBoundingRect().width(), model.width(), 1e-6);
    EXPECT_NEAR(m_popUp->GetBorderRect().width(), r.width(), 1e-6);

    // The bottom-right corner far outside the page stops at its border and
    // changes both sides in one step.
    const QRectF page = m_popUp->mapRectFromItem(m_cv.Page(), m_cv.Page()->boundingRect());
    Drag(r.bottomRight() - QPointF(1, 1), r.bottomRight() + QPointF(5000, 5000));
    ASSERT_EQ(resized.count(), 2);
    const QRectF big = m_popUp->MapFromUserSpace(resized.at(1).at(2).toRectF());
    EXPECT_NEAR(big.right(), page.right(), 1e-6);
    EXPECT_NEAR(big.bottom(), page.bottom(), 1e-6);
    EXPECT_NEAR(big.left(), r.left(), 1e-6);
    Stack()->Undo();

    // A move upwards stops at the page's top; the step is saved.
    Drag(r.center(), r.center() + QPointF(-10, -5000));
    ASSERT_EQ(moved.count(), 1);
    const QPointF offset = moved.at(0).at(1).toPointF();
    EXPECT_NEAR(m_popUp->MapFromUserSpace(model.translated(offset)).top(), page.top(), 1e-6);
    // Undo puts the note back, redo moves it again; the file has the move.
    Stack()->Undo();
    EXPECT_NEAR(m_popUp->GetAnnotation()->GetBoundingRect().left(), model.left(), 1e-6);
    Stack()->Redo();
    EXPECT_NEAR(m_popUp->MapFromUserSpace(m_popUp->GetAnnotation()->GetBoundingRect()).top(), page.top(), 1e-6);
    SavedAnnots saved = m_cv.Save(m_dir);
    const QRectF popUpRect = RectOf(saved.annots.at(1));
    EXPECT_NEAR(popUpRect.left(), 120 - 10 / (m_popUp->MapFromUserSpace(QRectF(0, 0, 1, 1)).width()), 0.02);
    EXPECT_NEAR(popUpRect.bottom(), 400, 0.02);
    EXPECT_NEAR(popUpRect.width(), 100, 0.02);
}


TEST_F(AnnotationControllerTest, RepliesAreAddedRemovedAndStatesSet)
{
    auto* note = qobject_cast<KWB::MarkupAnnotationViewItem*>(Item(0));
    ASSERT_TRUE(note);
    // "Add replay" in reply 1's widget replies to reply 1, shown at once.
    C()->ShowPopUp(note);
    ASSERT_TRUE(PopUpOf(note));
    KWB::AnnotationReplayWidget* first = PopUpOf(note)->GetContentEditor()->GetReplays().at(0);
    first->GetContextMenu()->actions().at(0)->trigger();
    EXPECT_EQ(Stack()->Count(), 1);
    ASSERT_EQ(first->GetChildren().size(), 2);

    // "Remove this replay" on the reply to reply 1 closes the note.
    first->GetChildren().at(0)->GetContextMenu()->actions().at(1)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(PopUpOf(note));
    EXPECT_EQ(Stack()->Count(), 2);

    // "Set Status" writes /State on a reply of the circle.
    Item(9)->SetStatusCompleted();

    // The undo comes last: reply writes through models made before a
    // library undo do not reach the restored document.
    // "Reply" from the annotation's menu: the note opens and gets a reply;
    // undo closes the note and takes the reply back.
    QTimer::singleShot(0, [&] {
        for (QAction* action : note->GetContextMenu()->actions())
            if (action->text() == QStringLiteral("Reply"))
                action->trigger();
        note->GetContextMenu()->close();
    });
    note->ShowContextMenu(QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_EQ(Stack()->Count(), 3);
    ASSERT_TRUE(PopUpOf(note));
    EXPECT_EQ(PopUpOf(note)->GetContentEditor()->GetReplays().size(), 2);
    Stack()->Undo();
    EXPECT_FALSE(PopUpOf(note));
    C()->ShowPopUp(note);
    ASSERT_TRUE(PopUpOf(note));
    EXPECT_EQ(PopUpOf(note)->GetContentEditor()->GetReplays().size(), 1);
    C()->ProcessMinimizeAllPopup();

    SavedAnnots saved = m_cv.Save(m_dir);
    int toNote = 0, completed = 0;
    for (int i = 0; i < saved.annots.size(); ++i) {
        const QJsonObject& annot = saved.annots[i];
        const QString irt = annot.value(QStringLiteral("/IRT")).toString();
        if (TextOf(annot, "/Subtype") != QStringLiteral("/Text") || irt.isEmpty())
            continue;
        toNote += irt == saved.refs.at(0);
        completed += irt == saved.refs.at(9) && TextOf(annot, "/State") == QStringLiteral("Completed");
    }
    EXPECT_EQ(toNote, 2); // reply 1 and the state reply; the undone one is gone
    EXPECT_EQ(completed, 1);

    // A reply kept: a sticky note with /IRT and a pop-up of its own.
    ControllerView second;
    ASSERT_TRUE(second.Open(m_fixture, m_dir) && second.WaitLoaded());
    auto* secondNote = qobject_cast<KWB::MarkupAnnotationViewItem*>(second.Controller()->GetAnnotationItemList().at(0));
    ASSERT_TRUE(secondNote);
    secondNote->Replay();
    EXPECT_EQ(second.View()->GetUndoStack()->Count(), 1);
    saved = second.Save(m_dir);
    ASSERT_EQ(saved.annots.size(), kAnnots + 2);
    EXPECT_EQ(saved.annots.at(kAnnots).value(QStringLiteral("/IRT")).toString(), saved.refs.at(0));
    EXPECT_EQ(TextOf(saved.annots.at(kAnnots + 1), "/Subtype"), QStringLiteral("/Popup"));
    EXPECT_EQ(saved.annots.at(kAnnots + 1).value(QStringLiteral("/Parent")).toString(), saved.refs.at(kAnnots));
}

TEST_F(AnnotationControllerTest, NothingIsMadeForMissingKeysOrFailedCreations)
{
    const int items = C()->GetAnnotationItemList().size();
    EXPECT_FALSE(C()->CreateAnnotationView(KWB::AnnotationInfo{1, KWB::ANNOT_SQUARE, -1}));
    EXPECT_FALSE(C()->CreateAnnotationView(KWB::AnnotationInfo{1, KWB::ANNOT_SQUARE, 999}));
    EXPECT_FALSE(C()->CreateAnnotationView(KWB::AnnotationInfo{7, KWB::ANNOT_SQUARE, 0}));
    EXPECT_FALSE(C()->AddAnnotationViewItem(KWB::AnnotationPtr(), m_cv.Page()));
    EXPECT_EQ(C()->GetAnnotationItemList().size(), items);

    // A creation that makes no item (a kind the page cannot add): the
    // command fails (its error shown), nothing is kept.
    C()->ProcessAddAnnotationRequest(
        new KWB::AnnotationCreationData(KWB::ANNOTATION_TYPE(19), QRectF(50, -100, 40, 30)), m_cv.Page());
    EXPECT_EQ(Stack()->Count(), 0);
    EXPECT_EQ(m_cv.TakeErrors().size(), 1);

    // A deleted annotation's open note closes with it.
    C()->ShowPopUp(Item(0));
    ASSERT_TRUE(PopUpOf(Item(0)));
    C()->ProcessItemDeleteRequest(Item(0));
    EXPECT_TRUE(C()->GetOpenPopUps().isEmpty());
    for (AnnotationViewItem* item : C()->GetAnnotationItemList())
        EXPECT_NE(item->GetAnnotation()->GetAnnotationType(), KWB::ANNOT_POP_UP);
    Stack()->Undo();
    // Removing a reply with `false` changes nothing.
    C()->RemoveReplayFromAnnotation(KWB::AnnotationInfo{1, KWB::ANNOT_STICKY_NOTE, 0},
                                    KWB::AnnotationInfo{1, KWB::ANNOT_STICKY_NOTE, 2}, false);
    EXPECT_EQ(m_cv.Save(m_dir).annots.size(), kAnnots);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
