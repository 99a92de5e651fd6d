// Replies of replies edited, added and removed through the reply widgets of
// an open pop-up note, then saved the way the application saves (through the
// view): the saved file as qpdf reads it.

#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/Annotations/ControllerFixture.h"

#include "KWB/Annotations/AnnotationContentEditorWidget.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/PopUp/AnnotationReplayWidget.h"
#include "KWB/Annotations/PopUp/PopUpAnnotationViewItem.h"
#include "KWB/UndoStack.h"
#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Widgets/PixmapButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextEdit>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AnnotationReplayWidget;
using KWB::AnnotationViewItem;
using KWB::PopUpAnnotationViewItem;

// The fixture page's /Annots entries (AnnotationFixtures.h).
constexpr int kAnnots = 23;

// Works on one fixture document opened in a ControllerView. The helpers look up items and widgets
// anew on each call, by the annotation's index in /Annots, so a test never needs to hold a widget
// over a save, an undo or a removal. A test first changes replies through the widgets, then judges
// the saved entries, where annots and refs run in parallel: refs.at(i) is the reference of
// annots.at(i).
class ReplySaveTest : public DocumentTest {
protected:
    void SetUp() override
    {
        m_fixture = ModelsPdf();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        // A missing tool skips the test, but a bad directory or a document that does not finish
        // loading fails it. Either way the test body does not run, while TearDown still does.
        ASSERT_TRUE(m_dir.isValid());
        if (!m_cv.Open(m_fixture, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv.WaitLoaded());
    }
    void TearDown() override
    {
        // Errors gathered during the test fail it even when the checks in its body passed. They
        // are joined into one line so that a failure shows them together.
        const QStringList errors = m_cv.TakeErrors();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    }
    KWB::AnnotationController* C() const { return m_cv.Controller(); }
    KWB::UndoStack* Stack() const { return m_cv.View()->GetUndoStack(); }
    AnnotationViewItem* Note() const
    {
        // The note is the item whose annotation has index 0. Without such an item the result is
        // null.
        for (AnnotationViewItem* item : C()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == 0)
                return item;
        return nullptr;
    }
    // Reply 1's widget in the note's pop-up, opened if need be.
    AnnotationReplayWidget* ReplyOne()
    {
        C()->ShowPopUp(Note());
        // A note without an open pop-up yields the null default, and the cast passes null on, so
        // the next test covers that case as well as a pop-up without an editor or without replies.
        auto* popUp = qobject_cast<PopUpAnnotationViewItem*>(C()->GetOpenPopUps().value(Note(), nullptr));
        if (!popUp || !popUp->GetContentEditor() || popUp->GetContentEditor()->GetReplays().isEmpty())
            return nullptr;
        return popUp->GetContentEditor()->GetReplays().at(0);
    }
    KWB::AnnotationContentEditorWidget* Editor() const
    {
        // Unlike ReplyOne this does not open the pop-up, so a test calls ReplyOne first.
        auto* popUp = qobject_cast<PopUpAnnotationViewItem*>(C()->GetOpenPopUps().value(Note(), nullptr));
        return popUp ? popUp->GetContentEditor() : nullptr;
    }
    // The child widget of `parent` showing /Annots entry `index`.
    static AnnotationReplayWidget* Child(AnnotationReplayWidget* parent, qint32 index)
    {
        // Looks at direct children and passes over those without an annotation. Null means that no
        // child shows that entry, which the tests assert before they use the result.
        for (AnnotationReplayWidget* child : parent->GetChildren())
            if (child->GetAnnotation() && child->GetAnnotation()->GetAnnotationInfo().index == index)
                return child;
        return nullptr;
    }
    static void Type(AnnotationReplayWidget* widget, const QString& text)
    {
        // The cursor goes to the end so that the keys append: " edited" typed into "reply 2" gives
        // "reply 2 edited".
        widget->GetTextEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(widget->GetTextEdit(), text);
    }
    static void Menu(AnnotationReplayWidget* widget, const QString& text)
    {
        // The text must match exactly. Without a match nothing is triggered and nothing fails
        // here; the child counts checked afterwards show it.
        for (QAction* action : widget->GetContextMenu()->actions())
            if (action->text() == text)
                action->trigger();
        // Lets pending events run before the caller looks at the widgets again.
        QApplication::processEvents();
    }
    // Every /IRT and pop-up /Parent of the saved page names an entry of its
    // /Annots.
    static void ExpectNoDanglingLinks(const SavedAnnots& saved)
    {
        for (int i = 0; i < saved.annots.size(); ++i)
            for (const char* key : {"/IRT", "/Parent"}) {
                // A missing key reads as an empty string, so annotations without the link pass.
                const QString ref = saved.annots[i].value(QLatin1String(key)).toString();
                EXPECT_TRUE(ref.isEmpty() || saved.refs.contains(ref)) << i << key << ref.toStdString();
            }
    }
    static int Count(const SavedAnnots& saved, const char* key, const QString& value)
    {
        int n = 0;
        for (const QJsonObject& annot : saved.annots)
            n += TextOf(annot, key) == value;
        return n;
    }

    QString m_fixture;
    QTemporaryDir m_dir;
    // Declared after the directory and so destroyed before it: the view is gone by the time its
    // files are deleted.
    ControllerView m_cv;
};

TEST_F(ReplySaveTest, RepliesOfRepliesAreEditedAddedAndRemovedInTheSavedFile)
{
    AnnotationReplayWidget* first = ReplyOne();
    ASSERT_TRUE(first);
    // At the start reply 1 has one answer, "reply 2", which is entry 3 of /Annots.
    ASSERT_EQ(first->GetChildren().size(), 1);
    EXPECT_EQ(first->GetChildren().at(0)->GetContentText(), QStringLiteral("reply 2"));

    // "Add replay" in reply 1's widget, then texts typed into the reply of
    // reply 1 and into the new one, accepted in one step.
    Menu(first, QStringLiteral("Add replay"));
    ASSERT_EQ(first->GetChildren().size(), 2);
    // The file's entries are 0 to 22, so the added reply takes index 23, which is kAnnots.
    ASSERT_TRUE(Child(first, 3) && Child(first, kAnnots));
    Type(Child(first, 3), QStringLiteral(" edited"));
    Type(Child(first, kAnnots), QStringLiteral("an answer"));
    QTest::mouseClick(Editor()->GetAcceptButton(), Qt::LeftButton);
    QApplication::processEvents();
    // One command for the added reply and one for the accept, although the accept covers two
    // changed texts.
    EXPECT_EQ(Stack()->Count(), 2);

    SavedAnnots saved = m_cv.Save(m_dir, true);
    // 23 + 2 = 25 entries: the new reply at 23 and its pop-up at 24.
    ASSERT_EQ(saved.annots.size(), kAnnots + 2);
    EXPECT_EQ(TextOf(saved.annots.at(3), "/Contents"), QStringLiteral("reply 2 edited"));
    // Entry 2 is reply 1. Editing the text must leave the link to it as it was.
    EXPECT_EQ(saved.annots.at(3).value(QStringLiteral("/IRT")).toString(), saved.refs.at(2));
    const QJsonObject& added = saved.annots.at(kAnnots);
    EXPECT_EQ(TextOf(added, "/Subtype"), QStringLiteral("/Text"));
    EXPECT_EQ(TextOf(added, "/Contents"), QStringLiteral("an answer"));
    EXPECT_EQ(added.value(QStringLiteral("/IRT")).toString(), saved.refs.at(2));
    EXPECT_EQ(TextOf(saved.annots.at(kAnnots + 1), "/Subtype"), QStringLiteral("/Popup"));
    EXPECT_EQ(saved.annots.at(kAnnots + 1).value(QStringLiteral("/Parent")).toString(), saved.refs.at(kAnnots));
    ExpectNoDanglingLinks(saved);

    // "Remove this replay" on the new reply (with its pop-up), then on the
    // reply of reply 1 that came with the file.
    first = ReplyOne();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->GetChildren().size(), 2);
    ASSERT_TRUE(Child(first, 3) && Child(first, kAnnots));
    EXPECT_EQ(Child(first, 3)->GetContentText(), QStringLiteral("reply 2 edited"));
    EXPECT_EQ(Child(first, kAnnots)->GetContentText(), QStringLiteral("an answer"));
    // The new reply goes first, while entry 3 still has its index; the next lookup relies on that
    // index.
    Menu(Child(first, kAnnots), QStringLiteral("Remove this replay"));
    first = ReplyOne();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->GetChildren().size(), 1);
    ASSERT_TRUE(Child(first, 3));
    Menu(Child(first, 3), QStringLiteral("Remove this replay"));
    first = ReplyOne();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->GetChildren().isEmpty());
    EXPECT_EQ(Stack()->Count(), 2);

    saved = m_cv.Save(m_dir, true);
    // Of the 25 entries the new reply, its pop-up and the file's own reply are gone, which leaves
    // 22.
    EXPECT_EQ(saved.annots.size(), kAnnots - 1);
    // Counted by text, because removing entry 3 shifts the indexes of the entries behind it.
    EXPECT_EQ(Count(saved, "/Contents", QStringLiteral("an answer")), 0);
    EXPECT_EQ(Count(saved, "/Contents", QStringLiteral("reply 2 edited")), 0);
    // Removing both answers must leave the reply they answered in place.
    EXPECT_EQ(Count(saved, "/Contents", QStringLiteral("reply 1")), 1);
    EXPECT_EQ(Count(saved, "/Subtype", QStringLiteral("/Popup")), 1) << "only the note's own pop-up is left";
    ExpectNoDanglingLinks(saved);
}

// After a library undo the note's reply widgets are made anew; their writes
// reach the restored document.
TEST_F(ReplySaveTest, ReplyWritesAfterAnUndoReachTheSavedFile)
{
    // This reply answers the note itself and is added through the controller, not through a
    // widget, so that there is one command to undo before the widgets are used.
    C()->ProcessAddReplayRequest(qobject_cast<KWB::MarkupAnnotationViewItem*>(Note()));
    ASSERT_EQ(Stack()->Count(), 1);
    Stack()->Undo();

    AnnotationReplayWidget* first = ReplyOne();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->GetChildren().size(), 1) << "the undone reply is not shown";
    Menu(first, QStringLiteral("Add replay"));
    // The index is 23 again, so the undone reply has left no entry behind that would push the new
    // one further.
    ASSERT_TRUE(Child(first, kAnnots));
    Type(Child(first, kAnnots), QStringLiteral("an answer"));
    Type(Child(first, 3), QStringLiteral(" edited"));
    QTest::mouseClick(Editor()->GetAcceptButton(), Qt::LeftButton);
    QApplication::processEvents();
    SavedAnnots saved = m_cv.Save(m_dir, true);
    // Again 23 + 2. A leftover of the undone reply would make the count larger.
    ASSERT_EQ(saved.annots.size(), kAnnots + 2);
    EXPECT_EQ(TextOf(saved.annots.at(3), "/Contents"), QStringLiteral("reply 2 edited"));
    EXPECT_EQ(TextOf(saved.annots.at(kAnnots), "/Contents"), QStringLiteral("an answer"));
    EXPECT_EQ(saved.annots.at(kAnnots).value(QStringLiteral("/IRT")).toString(), saved.refs.at(2));

    first = ReplyOne();
    ASSERT_TRUE(first && Child(first, 3));
    Menu(Child(first, 3), QStringLiteral("Remove this replay"));
    saved = m_cv.Save(m_dir, true);
    // Entry 3 has no pop-up of its own, so one entry goes: 25 - 1 = 24. The added reply and its
    // pop-up stay.
    ASSERT_EQ(saved.annots.size(), kAnnots + 1);
    EXPECT_EQ(Count(saved, "/Contents", QStringLiteral("reply 2 edited")), 0);
    EXPECT_EQ(Count(saved, "/Contents", QStringLiteral("an answer")), 1);
    ExpectNoDanglingLinks(saved);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
