// The commands the registry binds to the current view reach that view and
// its controllers: each is triggered on a real document in the real main
// window offscreen, and what it did is read back from the view, its
// selection, its search and its undo stack.
#include "kwb/MainWindow/MainWindowSupport.h"

#include "KWB/Actions/ActionIds.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/ConversionSelectionController.h"
#include "KWB/Dialogs/SearchTextDialog.h"
#include "KWB/SearchTextController.h"
#include "KWB/UndoCommand.h"
#include "KWB/UndoStack.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QElapsedTimer>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

// A command that only counts its runs.
class CountingCommand : public UndoCommand {
public:
    CountingCommand(PdfDocument* document, MainDocView* view, int* undone, int* redone)
        : UndoCommand(document, nullptr, view), m_undone(undone), m_redone(redone)
    {
    }

protected:
    void UndoAction() override { ++*m_undone; }
    void FirstTimeRedoAction() override {}
    void RedoAction() override { ++*m_redone; }

private:
    int* m_undone;
    int* m_redone;
};

TEST_F(MainWindowTest, EveryCommandBoundToTheViewReachesIt)
{
    const QString three = SeveralPagesPdf(3);
    if (three.isEmpty())
        GTEST_SKIP() << "gs missing";
    Boxes boxes;
    ASSERT_TRUE(Open(three));
    MainDocView* view = Tabs()->GetDocView(0);
    ASSERT_TRUE(view);
    auto* doc = qobject_cast<BasicConversionDocument*>(view->GetDoc());
    ASSERT_TRUE(doc);

    const auto trigger = [](unsigned id) {
        Action* action = A(id);
        ASSERT_TRUE(action) << id;
        action->setEnabled(true);
        action->trigger();
        QApplication::processEvents();
    };

    // Page navigation and the view's rotation.
    struct Page {
        unsigned action;
        quint32 page;
    };
    for (const Page& step :
         {Page{NextPageAction, 2}, Page{LastPageAction, 3}, Page{PreviousPageAction, 2}, Page{FirstPageAction, 1}}) {
        trigger(step.action);
        // A move may finish its scrolling in later events: the page must be
        // reached and stay for a while before the next command.
        QElapsedTimer since;
        since.start();
        WaitFor(
            [&] {
                if (view->GetCurrentPageNo() != step.page)
                    since.restart();
                return since.elapsed() >= 300;
            },
            10000);
        EXPECT_EQ(view->GetCurrentPageNo(), step.page) << "after action " << step.action;
    }
    trigger(RotateViewClockwiseAction);
    EXPECT_EQ(view->GetViewRotation(), 90);
    trigger(RotateViewCounterclockwiseAction);
    EXPECT_EQ(view->GetViewRotation(), 0);

    // Selection: all pages, the last step undone, the current page, none;
    // the document's "can deselect" reaches the two deselect commands.
    trigger(SelectAllPagesAction);
    EXPECT_TRUE(doc->HasSelectionSet());
    EXPECT_TRUE(A(DeselectLastAction)->isEnabled());
    trigger(DeselectLastAction);
    EXPECT_FALSE(doc->HasSelectionSet());
    EXPECT_FALSE(A(DeselectLastAction)->isEnabled());
    trigger(SelectAllOnPageAction);
    EXPECT_TRUE(doc->HasSelectionSet());
    trigger(DeselectAllAction);
    EXPECT_FALSE(doc->HasSelectionSet());

    // The area selection follows the command's check mark.
    ConversionSelectionController* selection = view->GetConversionSelectionController();
    ASSERT_TRUE(selection);
    A(SelectAreaAction)->setChecked(true);
    EXPECT_TRUE(selection->IsAreaSelection());
    A(SelectAreaAction)->setChecked(false);
    EXPECT_FALSE(selection->IsAreaSelection());

    // The page range command asks for the range in a dialog of its own,
    // which the boxes' watcher closes.
    trigger(SelectPageRangeAction);
    EXPECT_EQ(boxes.Count(QStringLiteral("other: Corvanta::KWB::SelectPageRangeDialog")), 1)
        << boxes.Seen().join(QLatin1Char('|')).toStdString();
    boxes.Clear();

    // Search shows the view's search dialog.
    trigger(SearchAction);
    SearchTextController* search = view->GetSearchTextController();
    ASSERT_TRUE(search);
    ASSERT_TRUE(search->GetDialog());
    EXPECT_TRUE(search->GetDialog()->isVisible());
    search->GetDialog()->close();

    // Undo and Redo run the view's stack, whose states reach the commands.
    auto* pdf = qobject_cast<PdfDocument*>(view->GetDoc());
    ASSERT_TRUE(pdf);
    UndoStack* stack = view->GetUndoStack();
    ASSERT_TRUE(stack);
    int undone = 0, redone = 0;
    ASSERT_TRUE(stack->Push(new CountingCommand(pdf, view, &undone, &redone)));
    EXPECT_TRUE(A(UndoAction)->isEnabled());
    EXPECT_FALSE(A(RedoAction)->isEnabled());
    trigger(UndoAction);
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(A(RedoAction)->isEnabled());
    trigger(RedoAction);
    EXPECT_EQ(redone, 1);
    EXPECT_TRUE(boxes.Seen().isEmpty()) << boxes.Seen().join(QLatin1Char('|')).toStdString();
}

} // namespace
