// The token commands through a shown document view with its editing
// controller: translate, rotate, scale and skew made by mouse gestures on
// the selection box and a path point moved by a command of the test, each
// one undo step, the saved file showing the edit after the first run and
// after redo and the original content after undo, the page redrawn by undo
// and redo; the four commands whose actions are empty stepping the
// document back; a command without a view closing the document of its
// stack's view when the document's undo fails; a wrapper over a run that
// a command removed.
#include "kwb/MainView/MainViewSupport.h"
#include "kwb/Token_Editing/TokenViewFixture.h"

#include "KWB/Token_Editing/PdfTokenCommands.h"
#include "KWB/Token_Editing/Model/TextTokenWrapper.h"

#include <QFile>
#include <QSignalSpy>
#include <QtMath>

#include <cmath>
#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

enum class State { Applied, Undone, Redone };

// The content's operators compared with a tolerance for the operands.
void ExpectSameOps(const QVector<ContentOp>& a, const QVector<ContentOp>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].op, b[i].op) << i;
        EXPECT_EQ(a[i].name, b[i].name) << i;
        ASSERT_EQ(a[i].operands.size(), b[i].operands.size()) << i;
        for (int k = 0; k < a[i].operands.size(); ++k)
            EXPECT_NEAR(a[i].operands[k], b[i].operands[k], 0.01) << i << " " << a[i].op.constData();
    }
}

// pdftoppm's red pixels of row `y` (user space) left of x 290: first and
// last column, -1 for none.
std::pair<int, int> RedSpan(const QImage& page, double y)
{
    int first = -1, last = -1;
    const int row = int(792 - y);
    for (int x = 0; x < 290; ++x) {
        const QColor c = page.pixelColor(x, row);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

class TokenCommandsTest;

struct CommandCase {
    const char* name;
    // Makes the edit through the view; false when it could not.
    std::function<void(TokenCommandsTest&)> run;
    // Judges a saved file that holds the edit.
    std::function<void(const QString& original, const QString& saved)> judge;
};

class TokenCommandsTest : public TokenEditingViewTest, public testing::WithParamInterface<std::tuple<int, State>> {
public:
    static const CommandCase kCases[5];

    void Rotate(QPointF pivot, double radius)
    {
        Send(QEvent::MouseButtonPress, pivot + QPointF(radius, 0), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 18; ++i) {
            const double a = M_PI / 2 * i / 18;
            Send(QEvent::MouseMove, pivot + QPointF(radius * std::cos(a), radius * std::sin(a)), Qt::NoButton,
                 Qt::LeftButton);
        }
        Send(QEvent::MouseButtonRelease, pivot + QPointF(0, radius), Qt::LeftButton, Qt::NoButton);
        SettleClickTimers();
    }
};

// The dashed line from (100, 300) to (300, 300), whose operands gs wrote ten
// times larger; its end point moved up by 50.
const QPointF kLineEnd(3000, 3000), kLineEndMoved(3000, 3500);

const CommandCase TokenCommandsTest::kCases[5] = {
    {"translate",
     [](TokenCommandsTest& t) {
         t.Click({87, -706});
         t.Drag({78, -706}, {78 + 30, -706 + 40});
     },
     [](const QString& original, const QString& saved) {
         const Word a = TokenEditingViewTest::Find(PdftotextWords(original), "Alpha");
         const Word b = TokenEditingViewTest::Find(PdftotextWords(saved), "Alpha");
         ASSERT_FALSE(a.text.isEmpty() || b.text.isEmpty());
         EXPECT_NEAR(b.box.left() - a.box.left(), 30, 0.5);
         EXPECT_NEAR(b.box.top() - a.box.top(), 40, 0.5);
     }},
    {"rotate",
     [](TokenCommandsTest& t) {
         t.Click({140, -130});
         t.Click({120, -130}); // on to the rotate tool
         t.Rotate({140, -130}, 30);
     },
     [](const QString&, const QString& saved) {
         // 80 x 60 about (140, 130) turned a quarter: x 110 ... 170.
         const QImage page = Pdftoppm(saved);
         const auto row = RedSpan(page, 130);
         EXPECT_NEAR(row.first, 110, 1.5);
         EXPECT_NEAR(row.second, 170, 1.5);
         EXPECT_GT(RedSpan(page, 165).first, 0);
     }},
    {"scale",
     [](TokenCommandsTest& t) {
         t.Click({140, -130});
         t.Drag({180, -130}, {200, -130}); // the right edge, the left one stays
     },
     [](const QString&, const QString& saved) {
         const auto span = RedSpan(Pdftoppm(saved), 130);
         EXPECT_NEAR(span.first, 100, 1);
         EXPECT_NEAR(span.second, 200, 1);
     }},
    {"skew",
     [](TokenCommandsTest& t) {
         t.Click({140, -130});
         t.Click({120, -130});
         t.Click({120, -130});             // on to the skew tool
         t.Drag({160, -160}, {180, -160}); // the top edge to the right
     },
     [](const QString&, const QString& saved) {
         // The pivot's row stays, rows above lean right and rows below left.
         const QImage page = Pdftoppm(saved);
         const auto middle = RedSpan(page, 130), high = RedSpan(page, 150), low = RedSpan(page, 110);
         EXPECT_NEAR(middle.first, 100, 1.5);
         EXPECT_NEAR(middle.second, 180, 1.5);
         EXPECT_GT(high.first, middle.first + 5);
         EXPECT_LT(low.first, middle.first - 5);
         EXPECT_NEAR(high.first - middle.first, middle.first - low.first, 1.5);
     }},
    {"path point move",
     [](TokenCommandsTest& t) {
         EXPECT_TRUE(t.m_view->ExecuteCommand(new PdfPathPointMoveCommand({TokenTypeVector, 2}, 1, 0, kLineEnd,
                                                                          kLineEndMoved, t.m_controller, t.m_doc)));
     },
     [](const QString&, const QString& saved) {
         // The dashed line's l: the third l of the content (after the two
         // rectangles' none), found by its operands.
         bool moved = false, old = false;
         for (const ContentOp& op : ContentOps(QdfContent(saved)))
             if (op.op == "l" && op.operands.size() == 2) {
                 moved |= std::abs(op.operands[0] - 3000) < 0.01 && std::abs(op.operands[1] - 3500) < 0.01;
                 old |= std::abs(op.operands[0] - 3000) < 0.01 && std::abs(op.operands[1] - 3000) < 0.01;
             }
         EXPECT_TRUE(moved);
         EXPECT_FALSE(old);
     }},
};

TEST_P(TokenCommandsTest, OneUndoStepShowingTheEditTheOriginalAfterUndoAndTheEditAfterRedo)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    const CommandCase& c = kCases[std::get<0>(GetParam())];
    const State state = std::get<1>(GetParam());
    SCOPED_TRACE(c.name);
    UndoStack* stack = m_view->GetUndoStack();
    const int before = stack->Count();
    c.run(*this);
    ASSERT_EQ(stack->Count(), before + 1);
    qRegisterMetaType<QList<QRectF>>();
    QSignalSpy redraws(m_item, &MainDocViewPageItem::PageContentChanged);
    if (state != State::Applied) {
        stack->Undo();
        EXPECT_GE(redraws.count(), 1) << "undo redraws the page";
    }
    if (state == State::Redone) {
        redraws.clear();
        stack->Redo();
        EXPECT_GE(redraws.count(), 1) << "redo redraws the page";
    }
    const QString saved = Save(*m_doc);
    if (state == State::Undone) {
        ExpectSameOps(ContentOps(QdfContent(saved)), ContentOps(QdfContent(m_fixture)));
        const QList<Word> a = PdftotextWords(m_fixture), b = PdftotextWords(saved);
        ASSERT_EQ(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].text, b[i].text);
            EXPECT_NEAR(a[i].box.left(), b[i].box.left(), 0.5);
            EXPECT_NEAR(a[i].box.top(), b[i].box.top(), 0.5);
        }
    } else {
        c.judge(m_fixture, saved);
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<int, State>>& info)
{
    static const char* const names[] = {"Translate", "Rotate", "Scale", "Skew", "PointMove"};
    static const char* const states[] = {"Applied", "Undone", "Redone"};
    return std::string(names[std::get<0>(info.param)]) + states[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Commands, TokenCommandsTest,
                         testing::Combine(testing::Range(0, 5),
                                          testing::Values(State::Applied, State::Undone, State::Redone)),
                         CaseName);

TEST_F(TokenEditingViewTest, APointMovesUndoAndRedoRedrawTheWholePage)
{
    qRegisterMetaType<QList<QRectF>>();
    QSignalSpy redraws(m_item, &MainDocViewPageItem::PageContentChanged);
    ASSERT_TRUE(m_view->ExecuteCommand(
        new PdfPathPointMoveCommand({TokenTypeVector, 2}, 1, 0, kLineEnd, kLineEndMoved, m_controller, m_doc)));
    redraws.clear();
    for (int step = 0; step < 2; ++step) {
        if (step == 0)
            m_view->GetUndoStack()->Undo();
        else
            m_view->GetUndoStack()->Redo();
        ASSERT_EQ(redraws.count(), 1) << step;
        const QList<QRectF> rects = redraws.takeFirst().at(1).value<QList<QRectF>>();
        EXPECT_EQ(rects, QList<QRectF>{m_item->boundingRect()}) << step;
    }
}

// The four commands whose own actions are empty: whoever pushes one makes
// the edit after its snapshot; undo steps the document back to it, redo
// forward again, each redrawing the page.
TEST_F(TokenEditingViewTest, CommandsWithEmptyActionsStepTheDocumentBackAndForth)
{
    const std::function<UndoCommand*()> makers[] = {
        [&] { return new AddNewTokenCommand(m_controller, m_doc); },
        [&] {
            return new DeleteTokenCommand({TokenTypeText, 0}, m_controller, m_doc);
        },
        [&] {
            return new AddPathPointCommand({{TokenTypeVector, 2}}, 1, QPointF(2000, 3000), m_controller, m_doc);
        },
        [&] {
            return new DeletePathPointCommand({{TokenTypeVector, 2}}, 1, m_controller, m_doc);
        },
    };
    PDFPageContentEditor* editor = m_item->GetContentEditor();
    ASSERT_TRUE(editor);
    UndoStack* stack = m_view->GetUndoStack();
    qRegisterMetaType<QList<QRectF>>();
    QSignalSpy redraws(m_item, &MainDocViewPageItem::PageContentChanged);
    int i = 0;
    for (const auto& make : makers) {
        SCOPED_TRACE(i++);
        const unsigned texts = editor->GetNumberOfTextTokens();
        const int before = stack->GetIndex();
        ASSERT_TRUE(m_view->ExecuteCommand(make()));
        EXPECT_EQ(stack->GetIndex(), before + 1);          // one step (the undone one before it dropped)
        EXPECT_EQ(editor->GetNumberOfTextTokens(), texts); // nothing of its own
        m_controller->DeleteToken({TokenTypeText, 0}, true);
        ASSERT_EQ(editor->GetNumberOfTextTokens(), texts - 1);
        redraws.clear();
        stack->Undo();
        EXPECT_EQ(editor->GetNumberOfTextTokens(), texts);
        EXPECT_EQ(redraws.count(), 1);
        stack->Redo();
        EXPECT_EQ(editor->GetNumberOfTextTokens(), texts - 1);
        EXPECT_EQ(redraws.count(), 2);
        stack->Undo();
    }
    // Every step undone: the saved page has all its runs.
    const QList<Word> a = PdftotextWords(m_fixture), b = PdftotextWords(Save(*m_doc));
    EXPECT_EQ(a.size(), b.size());
}

TEST_F(TokenEditingViewTest, AWrapperOverARunACommandRemovedAnswersWithoutCrashing)
{
    PDFPageContentEditor* editor = m_item->GetContentEditor();
    ASSERT_TRUE(editor);
    std::unique_ptr<PdfTextToken> run(editor->GetTextToken(0));
    TextTokenWrapper wrapper(run->GetDODTextToken(), 0, m_doc);
    EXPECT_EQ(wrapper.GetText(), QStringLiteral("Alpha"));
    ASSERT_TRUE(m_view->ExecuteCommand(new DeleteTokenCommand({TokenTypeText, 0}, m_controller, m_doc)));
    m_controller->DeleteToken({TokenTypeText, 0}, true);
    EXPECT_EQ(wrapper.GetText(), QString());
    EXPECT_EQ(wrapper.CalculateBoundingRect(), QRectF(0, 0, 0, 0));
    wrapper.Translate(5, 5);
    // Undo puts the operator back from the snapshot; the wrapper's layer
    // token answers from whatever it now stands on, never from freed memory.
    m_view->GetUndoStack()->Undo();
    const QString text = wrapper.GetText();
    EXPECT_TRUE(text.isEmpty() || text == QLatin1String("Alpha")) << text.toStdString();
    wrapper.GetBoundingRectangle();
    std::unique_ptr<PdfTextToken> again(editor->GetTextToken(0));
    EXPECT_EQ(again->GetText(), QStringLiteral("Alpha"));
}

// A document whose undo fails once asked to.
class FailingUndoDoc : public SnapshotDoc {
public:
    using SnapshotDoc::SnapshotDoc;
    void Undo(bool keepRedo) override
    {
        if (failUndo)
            throw KWB::Error(KWB::ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__);
        SnapshotDoc::Undo(keepRedo);
    }
    bool failUndo = false;
};

TEST_F(TokenPageTest, ATokenCommandBuiltWithoutAViewClosesTheDocumentOfItsStacksViewWhenUndoFails)
{
    const QString copy = m_dir.filePath(QStringLiteral("failing.pdf"));
    ASSERT_TRUE(QFile::copy(m_fixture, copy));
    auto* doc = new FailingUndoDoc(copy);
    MainDocView view(doc);
    view.resize(800, 1000);
    view.show();
    view.InitLayout();
    QApplication::processEvents();
    doc->SetDocumentInteractionMode(DocumentInteractionMode::PDFEdit,
                                    DocumentInteractionSubMode::EditPageContentAndLayout);
    ASSERT_TRUE(view.CreateEditingController());
    MainDocViewPageItem* item = view.GetPageItem(1);
    ASSERT_TRUE(item && item->GetEditingController());
    double dx = 5, dy = 5;
    auto* command = new PdfTokenTranslateCommand({{TokenTypeText, 0}}, {}, dx, dy, item->GetEditingController(), doc);
    EXPECT_EQ(command->GetView(), nullptr);
    ASSERT_TRUE(view.ExecuteCommand(command));
    EXPECT_EQ(command->GetView(), &view);
    QSignalSpy closes(&view, &MainDocView::CloseDocumentSignal);
    doc->failUndo = true;
    {
        MessageCloser closer;
        view.GetUndoStack()->Undo();
        EXPECT_EQ(closer.count, 1);
    }
    EXPECT_EQ(closes.count(), 1);
    doc->failUndo = false;
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
