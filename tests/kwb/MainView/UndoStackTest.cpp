// The undo stack and commands over a real document: the signals of each
// step in order, the title read back after undo and redo, the limit of ten,
// and first runs that fail.

#include "kwb/MainView/MainViewSupport.h"

#include "KWB/Views/MainDocView.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Corvanta {
namespace KWBTest {
namespace {

// Runs a KWB::UndoStack over title changes on a real PDF copy, so that each check can compare the
// stack's own state with the title read back from the document. SetUp opens the copy and keeps its
// first title, Command() makes one title change, and the tests push it and step back and forth. A
// StackRecorder collects the signals between two calls of Take(). The document is shared by all
// stacks of one test, so the title one loop pass leaves is what the next starts from.
class UndoStackTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = EditableCopy(m_dir, 2);
        // A skip here also keeps the test body from running, so no test sees a null m_doc.
        if (m_path.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        m_doc = std::make_unique<SnapshotDoc>(m_path);
        m_original = m_doc->GetTitle();
    }
    // The pointer is raw because Push() takes the command over: a refused one is deleted, as the
    // failure tests check.
    TitleCommand* Command(const QString& title) { return new TitleCommand(m_doc.get(), title); }

    // Declared before m_doc, so destroyed after it: the document is closed before its folder is
    // removed.
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<SnapshotDoc> m_doc;
    QString m_original;
};

// One table of steps: the operation, the signals it emits in order, the
// title afterwards and the stack's state.
TEST_F(UndoStackTest, StepsEmitTheirSignalsInOrder)
{
    KWB::UndoStack stack(10);
    StackRecorder recorder(stack);
    struct Step {
        const char* what;
        std::function<void()> run;
        // Only changes are announced. The second push emits nothing, since undo was already
        // possible and the stack already not clean. UpdateStackState is the exception and sends
        // all three values again.
        const char* signalsEmitted;
        QString title;
        int count;
        bool canUndo, canRedo, clean;
    };
    // The rows share one stack and one document, so each starts where the row before ended, and
    // moving or removing a row changes what the later ones should see.
    const std::vector<Step> steps = {
        {"undo with nothing to undo", [&] { stack.Undo(); }, "", m_original, 0, false, false, true},
        {"redo with nothing to redo", [&] { stack.Redo(); }, "", m_original, 0, false, false, true},
        {"first push", [&] { EXPECT_TRUE(stack.Push(Command("One"))); }, "Clean(0) Undo(1)", "One", 1, true, false,
         false},
        {"undo it", [&] { stack.Undo(); }, "Undo(0) Redo(1) Clean(1)", m_original, 1, false, true, true},
        {"redo it", [&] { stack.Redo(); }, "Redo(0) Undo(1) Clean(0)", "One", 1, true, false, false},
        {"second push", [&] { EXPECT_TRUE(stack.Push(Command("Two"))); }, "", "Two", 2, true, false, false},
        {"undo the second", [&] { stack.Undo(); }, "Redo(1)", "One", 2, true, true, false},
        {"third push drops the undone one", [&] { EXPECT_TRUE(stack.Push(Command("Three"))); }, "Redo(0)", "Three",
         2, true, false, false},
        {"undo once", [&] { stack.Undo(); }, "Redo(1)", "One", 2, true, true, false},
        {"SetClean with done and undone commands", [&] { stack.SetClean(); }, "Clean(1) Undo(0) Redo(0)", "One", 0,
         false, false, true},
        {"undo after SetClean", [&] { stack.Undo(); }, "", "One", 0, false, false, true},
        {"push after SetClean", [&] { EXPECT_TRUE(stack.Push(Command("Four"))); }, "Clean(0) Undo(1)", "Four", 1,
         true, false, false},
        {"UpdateStackState", [&] { stack.UpdateStackState(); }, "Redo(0) Undo(1) Clean(0)", "Four", 1, true, false,
         false},
        {"DisableStackState", [&] { stack.DisableStackState(); }, "Redo(0) Undo(0)", "Four", 1, true, false, false},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(recorder.Take(), QString::fromLatin1(step.signalsEmitted)) << step.what;
        EXPECT_EQ(m_doc->GetTitle(), step.title) << step.what;
        // Undone commands still count until a push drops them: with "One" done and "Two" undone
        // the count is 2, and pushing "Three" replaces "Two", so it stays 2.
        EXPECT_EQ(stack.Count(), step.count) << step.what;
        EXPECT_EQ(stack.CanUndo(), step.canUndo) << step.what;
        EXPECT_EQ(stack.CanRedo(), step.canRedo) << step.what;
        EXPECT_EQ(stack.IsClean(), step.clean) << step.what;
    }
}

TEST_F(UndoStackTest, UndoAndRedoRefreshThroughTheCommandOnly)
{
    KWB::UndoStack stack(10);
    auto* command = Command("Refreshed");
    // An assertion that ends the test, because a refused command is deleted and the counters below
    // would be read through a dangling pointer.
    ASSERT_TRUE(stack.Push(command));
    EXPECT_EQ(command->firsts, 1);
    stack.Undo();
    stack.Redo();
    stack.Undo();
    EXPECT_EQ(command->firsts, 1) << "later runs do not repeat the change";
    EXPECT_EQ(command->undos, 2);
    EXPECT_EQ(command->redos, 1);
    EXPECT_EQ(m_doc->GetTitle(), m_original);
}

TEST_F(UndoStackTest, ElevenPushesWithLimitTenNeverCleanAgain)
{
    KWB::UndoStack stack(10);
    StackRecorder recorder(stack);
    for (int i = 1; i <= 11; ++i)
        ASSERT_TRUE(stack.Push(Command(QStringLiteral("T%1").arg(i))));
    // The eleventh push drops the command of "T1", the oldest, and keeps "T2" to "T11". Ten undos
    // therefore end at the title "T1", and the clean state before it can't be reached by undoing.
    EXPECT_EQ(stack.Count(), 10);
    // Throws away the signals of the pushes, so that the check below sees those of the ten undos
    // only.
    recorder.Take();
    for (int i = 0; i < 10; ++i)
        stack.Undo();
    EXPECT_FALSE(recorder.Take().contains(QStringLiteral("Clean(1)")));
    EXPECT_FALSE(stack.IsClean());
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_EQ(m_doc->GetTitle(), QStringLiteral("T1")) << "the oldest change stays";
    stack.UpdateStackState();
    EXPECT_EQ(recorder.Take(), QStringLiteral("Redo(1) Undo(0) Clean(0)"));
    // Clean is a mark on the present state, not on the original title, so it can be set again even
    // with the first change still in the document.
    stack.SetClean();
    EXPECT_TRUE(stack.IsClean());
}

// A first run that throws after changing the title leaves the document as
// it was, emits nothing and deletes the command; library and document
// errors show the error box.
TEST_F(UndoStackTest, FailingFirstRunsRollBackAndAreDeleted)
{
    struct Case {
        const char* what;
        std::function<void()> fail;
        int boxes;
    };
    const std::vector<Case> cases = {
        {"library error", [] { throw DOD::Error(DOD::ERR_INCONSISTENCY, CORVANTA_HERE); }, 1},
        {"document error", [] { throw KWB::Error(KWB::ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__); }, 1},
        {"standard exception", [] { throw std::runtime_error("broken"); }, 0},
    };
    for (const Case& c : cases) {
        KWB::UndoStack stack(10);
        ASSERT_TRUE(stack.Push(Command("Before")));
        // Attached after the first push, whose Clean(0) and Undo(1) would otherwise be taken for
        // signals of the failing one.
        StackRecorder recorder(stack);
        // Kept outside the command, which can't be asked once it is gone.
        bool deleted = false;
        MessageCloser closer;
        EXPECT_FALSE(stack.Push(new TitleCommand(m_doc.get(), "Failed", nullptr, c.fail, &deleted))) << c.what;
        QApplication::processEvents();
        EXPECT_TRUE(deleted) << c.what;
        EXPECT_EQ(recorder.Take(), QString()) << c.what;
        EXPECT_EQ(closer.count, c.boxes) << c.what;
        EXPECT_EQ(m_doc->GetTitle(), QStringLiteral("Before")) << c.what;
        EXPECT_EQ(stack.Count(), 1) << c.what;
        // One undo must lead from "Before" to the original title. This also resets the shared
        // document for the next case.
        stack.Undo();
        EXPECT_EQ(m_doc->GetTitle(), m_original) << c.what << ": the earlier step is still there, once";
    }
}

TEST_F(UndoStackTest, AFailedSnapshotUndoesNoEarlierStep)
{
    KWB::UndoStack stack(10);
    ASSERT_TRUE(stack.Push(Command("Kept")));
    // The failure comes before the command has changed anything, so a rollback here would have
    // only the change of "Kept" to take back.
    m_doc->failSnapshot = true;
    bool deleted = false;
    MessageCloser closer;
    EXPECT_FALSE(stack.Push(new TitleCommand(m_doc.get(), "Never", nullptr, nullptr, &deleted)));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(closer.count, 1);
    EXPECT_EQ(m_doc->GetTitle(), QStringLiteral("Kept")) << "the earlier command's change was not rolled back";
    m_doc->failSnapshot = false;
    stack.Undo();
    EXPECT_EQ(m_doc->GetTitle(), m_original);
}

// An undo or a redo that fails (the library refuses the step, the document
// unchanged) leaves the stack where it was: nothing is announced, and the
// next redo or undo takes the same command again.
TEST_F(UndoStackTest, AFailedUndoOrRedoLeavesTheStackWhereItWas)
{
    struct Case {
        const char* what;
        std::function<void()> fail;
        int boxes;
    };
    const std::vector<Case> cases = {
        {"library error", [] { throw DOD::Error(DOD::ERR_INCONSISTENCY, CORVANTA_HERE); }, 1},
        {"document error", [] { throw KWB::Error(KWB::ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__); }, 1},
        {"standard exception", [] { throw std::runtime_error("broken"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KWB::UndoStack stack(10);
        ASSERT_TRUE(stack.Push(Command("One")));
        ASSERT_TRUE(stack.Push(Command("Two")));
        StackRecorder recorder(stack);
        // Take() empties the recorder, so each call covers the signals since the last check. The
        // index is that of the last command done: 1 with both done, 0 with only "One" done.
        const auto expectState = [&](const char* step, int index, const char* title, bool canUndo, bool canRedo) {
            EXPECT_EQ(stack.GetIndex(), index) << step;
            EXPECT_EQ(m_doc->GetTitle(), QString::fromLatin1(title)) << step;
            EXPECT_EQ(stack.CanUndo(), canUndo) << step;
            EXPECT_EQ(stack.CanRedo(), canRedo) << step;
            EXPECT_EQ(recorder.Take(), QString()) << step << ": nothing announced";
        };
        // Every box answered, also those a stack that moved would cause.
        MessageCloser closer;
        // Set for a single call and cleared straight after, so that the next step meets a document
        // that works again.
        m_doc->failUndo = c.fail;
        stack.Undo();
        m_doc->failUndo = nullptr;
        EXPECT_EQ(closer.count, c.boxes);
        expectState("failed undo", 1, "Two", true, false);
        // Nothing is there to redo. Had the failed undo moved the index to 0, this would run "Two"
        // a second time.
        stack.Redo();
        expectState("redo after the failed undo", 1, "Two", true, false);
        stack.Undo();
        EXPECT_EQ(recorder.Take(), QStringLiteral("Redo(1)"));
        EXPECT_EQ(m_doc->GetTitle(), QStringLiteral("One")) << "the same command undone";
        m_doc->failRedo = c.fail;
        stack.Redo();
        m_doc->failRedo = nullptr;
        // The closer counts over the whole case: one failure's boxes after the undo, two failures'
        // after the redo.
        EXPECT_EQ(closer.count, 2 * c.boxes);
        expectState("failed redo", 0, "One", true, true);
        stack.Redo();
        EXPECT_EQ(recorder.Take(), QStringLiteral("Redo(0)"));
        EXPECT_EQ(stack.GetIndex(), 1);
        EXPECT_EQ(m_doc->GetTitle(), QStringLiteral("Two")) << "the same command redone";
        EXPECT_EQ(closer.count, 2 * c.boxes) << "no box but the two failures'";
    }
}

// The view: commands only for PDF documents, deleted when refused; the
// stack is cleared after a save that succeeded only.
TEST_F(UndoStackTest, ViewExecutesCommandsAndSaves)
{
    // The fixture gives up the document to the view here. m_doc is null from now on, so Command()
    // can't be used and the command gets the pointer directly.
    auto* doc = m_doc.release();
    KWB::MainDocView view(doc);
    ASSERT_NE(view.GetUndoStack(), nullptr);
    EXPECT_TRUE(view.ExecuteCommand(new TitleCommand(doc, "Saved title", &view)));
    EXPECT_TRUE(view.IsDocumentModified());
    KWB::Error error;
    view.SaveToDocument(QStringLiteral("/nonexistent-folder/x.pdf"), &error);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(view.GetUndoStack()->IsClean()) << "a failed save keeps the history";
    const QString target = m_dir.filePath(QStringLiteral("saved.pdf"));
    // The same error object goes in again, so the check below also requires a successful save to
    // leave nothing of the earlier failure in it.
    view.SaveToDocument(target, &error);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_TRUE(view.GetUndoStack()->IsClean());
    EXPECT_FALSE(view.IsDocumentModified());
    QByteArray info;
    // Another program reads the title, which shows that it reached the file and not just the
    // document in memory.
    ASSERT_TRUE(RunProgram(QStringLiteral("pdfinfo"), {target}, &info));
    EXPECT_TRUE(info.contains("Saved title")) << info.constData();
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
