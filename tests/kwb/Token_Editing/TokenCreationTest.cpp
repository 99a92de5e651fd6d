// Creation records and tools: a record becomes one new path token of the
// page (judged in the saved file by qpdf and pdftoppm), undone and redone as
// one step; the tools, driven by real mouse events at two zooms, hand over
// the same user-space records.
#include "kwb/Token_Editing/TokenViewFixture.h"

#include "KWB/Token_Editing/Model/TokenCreationData.h"
#include "KWB/Token_Editing/TokenCreationTools.h"
#include "KWB/Token_Editing/TokenEditSelectTool.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Views/PageItemHandlers.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QGraphicsSceneContextMenuEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Corvanta {
namespace KWBTest {

using namespace KWB;

namespace {

// Both values test the finiteness check apart from the emptiness check: QRectF(kNaN, 10, 5, 5)
// still has a positive width and height, so isEmpty() alone would let it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

QPainterPath Ellipse(const QRectF& r)
{
    // The outline comes as cubic curves, the form an ellipse record carries: one move-to and four
    // curves of three points each, which is where the 13 path elements and 13 operand points
    // expected further down come from.
    return Util::ConvertEllipseToCubicCurves(r);
}

bool Constructs(const QByteArray& op)
{
    // The seven PDF operators that build a path. Painting operators such as S or s are not among
    // them, and LastPath relies on that to find where a path ends.
    return op == "m" || op == "l" || op == "c" || op == "v" || op == "y" || op == "h" || op == "re";
}

// The operators of the path painted last in a content stream: its
// construction operators and the painting operator after them.
QVector<ContentOp> LastPath(const QVector<ContentOp>& ops)
{
    // The walk starts at the end of the content and stops at the first operator that directly
    // follows a construction operator. For q m l S Q it goes from index 4 to 3, the S, since index
    // 2 is an l.
    int paint = ops.size() - 1;
    while (paint > 0 && !Constructs(ops[paint - 1].op))
        --paint;
    // A second walk goes back over the unbroken run of construction operators. In q m l S Q it
    // moves from 3 to 1 and stops at the q, so an earlier path, separated by its own painting
    // operator, is never joined on.
    int start = paint;
    while (start > 0 && Constructs(ops[start - 1].op))
        --start;
    // The extra one takes in the painting operator: from 1 to 3 makes three entries, m l S. In
    // content without a path both indexes end at 0 and the first operator alone comes back, which
    // matches none of the expected strings.
    return ops.mid(start, paint - start + 1);
}

QByteArray OpNames(const QVector<ContentOp>& ops)
{
    // Names are joined by single spaces with none at the ends, so the result can be compared
    // directly with strings such as "m l l S".
    QByteArray names;
    for (const ContentOp& op : ops) {
        if (!names.isEmpty())
            names += ' ';
        names += op.op;
    }
    return names;
}

// The points of a path's operators in user space (y up), in order.
QVector<QPointF> OperandPoints(const QVector<ContentOp>& ops)
{
    // Operands are taken in pairs, so m and l give one point, c gives three, and operators without
    // operands such as S give none. The operands of re would come out as a corner followed by a
    // size, not as two corners.
    QVector<QPointF> points;
    for (const ContentOp& op : ops)
        for (int i = 0; i + 1 < op.operands.size(); i += 2)
            points.append(QPointF(op.operands[i], op.operands[i + 1]));
    return points;
}

// Dark pixels of a 72-dpi render within 2 pixels of the point of a record
// (page space: the PDF y negated; the page is 792 high).
int InkNear(const QImage& image, QPointF p)
{
    // The search covers a square of 5 by 5 pixels, so the result lies between 0 and 25. The point
    // (220, -470) is looked for around column 220 and row 792 - 470 = 322. The gray limit of 160
    // lets the softened edge of a thin antialiased line count as ink, and valid() keeps points
    // near the border from reading outside the image.
    int ink = 0;
    const int cx = int(std::lround(p.x())), cy = int(std::lround(792 + p.y()));
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 160)
                ++ink;
    return ink;
}

} // namespace

// --- records into path records ------------------------------------------------

TEST(TokenCreationRecordTest, EachRecordKindBecomesThePathItDescribes)
{
    struct Case {
        const char* name;
        // A factory instead of a ready record: each call allocates a new one, which the caller
        // then owns.
        std::function<TokenCreationData*()> make;
        VectorTokenToolInfo::VectorTokenTemplate kind;
        // The expected number of segments in the single subpath; a closed rectangle counts its
        // closing side too, so it has 4.
        int segments;
        int curves;
        bool closed;
        // Left empty for the ellipse, whose nodes are then not compared. A filled list is one
        // longer than the number of segments.
        QVector<QPointF> nodes; // begin of the first segment, then each end
    };
    // Covers y from -300 to -260, which gives the corner values in the rectangle's node list.
    const QRectF r(100, -300, 80, 40);
    // The free path rows show the filtering. Five points with two repeats leave three nodes and
    // two segments; four points of which one has a NaN and one an infinity leave (5, -5) and (25,
    // -5), joined by one segment.
    const Case cases[] = {
        {"line", [] { return new LineTokenCreationData(QLineF(10, -20, 110, -70), QRectF()); },
         VectorTokenToolInfo::LineTemplate, 1, 0, false, {{10, -20}, {110, -70}}},
        {"rectangle", [&] { return new TokenCreationData(TokenTypeVector, r); }, VectorTokenToolInfo::RectangleTemplate,
         4, 0, true, {{100, -300}, {180, -300}, {180, -260}, {100, -260}, {100, -300}}},
        {"ellipse", [&] { return new CircleTokenCreationData(Ellipse(r), r); }, VectorTokenToolInfo::CircleTemplate, 4,
         4, true, {}},
        {"free path, repeated points drawn once",
         [] { return new VectorTokenCreationData(QPolygonF({{0, 0}, {0, 0}, {50, -10}, {50, -10}, {90, -40}})); },
         VectorTokenToolInfo::FreePathTemplate, 2, 0, false, {{0, 0}, {50, -10}, {90, -40}}},
        {"free path, non-finite points left out",
         [] { return new VectorTokenCreationData(QPolygonF({{kNaN, 0}, {5, -5}, {kInf, 3}, {25, -5}})); },
         VectorTokenToolInfo::FreePathTemplate, 1, 0, false, {{5, -5}, {25, -5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The conversion takes the record by reference, so it stays owned here and is freed at the
        // end of each pass.
        std::unique_ptr<TokenCreationData> record(c.make());
        EXPECT_EQ(record->type, TokenTypeVector);
        const VectorTokenToolInfoPtr info = MakeVectorTokenToolInfo(*record);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->templateKind, c.kind);
        ASSERT_EQ(info->subpaths.size(), 1);
        const SubpathInfoPtr& s = info->subpaths[0];
        ASSERT_EQ(s->segments.size(), c.segments);
        EXPECT_EQ(s->closed, c.closed);
        int curves = 0;
        // Begin and end points are compared as node objects, not by position, so two separate
        // nodes lying on the same spot would fail. An edit that moves a shared node thus carries
        // both neighboring segments along.
        for (int j = 0; j < s->segments.size(); ++j) {
            curves += s->segments[j]->IsCubic();
            // One node object between consecutive segments; a closed subpath
            // ends on its first node.
            if (j > 0) {
                EXPECT_EQ(s->segments[j]->GetBeginPoint(), s->segments[j - 1]->GetEndPoint()) << j;
            }
        }
        if (c.closed) {
            EXPECT_EQ(s->segments.last()->GetEndPoint(), s->segments.first()->GetBeginPoint());
        }
        EXPECT_EQ(curves, c.curves);
        if (!c.nodes.isEmpty()) {
            // Starting with the first begin point and adding each end point lists a closed shape's
            // start twice: the rectangle yields five nodes, (100, -300) first and last.
            QVector<QPointF> nodes{s->segments.first()->GetBeginPoint()->GetPosition()};
            for (const LineInfoPtr& l : s->segments)
                nodes.append(l->GetEndPoint()->GetPosition());
            EXPECT_EQ(nodes, c.nodes);
        }
    }
}

TEST(TokenCreationRecordTest, RecordsThatDrawNothingGiveNoPath)
{
    // Each entry fails for a reason of its own: no area, a zero width, a NaN position with a sound
    // size, a sound rectangle of the text type, a line without length or with an infinite end, an
    // empty outline inside a sound rectangle, and point lists with fewer than two distinct finite
    // points. The last list shrinks from three points to one.
    const std::function<TokenCreationData*()> degenerate[] = {
        [] { return new TokenCreationData(TokenTypeVector, QRectF()); },
        [] { return new TokenCreationData(TokenTypeVector, QRectF(10, 10, 0, 30)); },
        [] { return new TokenCreationData(TokenTypeVector, QRectF(kNaN, 10, 5, 5)); },
        [] { return new TokenCreationData(TokenTypeText, QRectF(10, 10, 50, 30)); },
        [] { return new LineTokenCreationData(QLineF(5, 5, 5, 5), QRectF()); },
        [] { return new LineTokenCreationData(QLineF(5, 5, kInf, 5), QRectF()); },
        [] { return new CircleTokenCreationData(Ellipse(QRectF()), QRectF()); },
        [] { return new CircleTokenCreationData(Ellipse(QRectF(0, 0, 10, kNaN)), QRectF()); },
        [] { return new CircleTokenCreationData(QPainterPath(), QRectF(0, 0, 10, 10)); },
        [] { return new VectorTokenCreationData(QPolygonF()); },
        [] { return new VectorTokenCreationData(QPolygonF({{3, 3}})); },
        [] { return new VectorTokenCreationData(QPolygonF({{3, 3}, {3, 3}, {kNaN, kNaN}})); },
    };
    int i = 0;
    for (const auto& make : degenerate) {
        std::unique_ptr<TokenCreationData> record(make());
        EXPECT_FALSE(MakeVectorTokenToolInfo(*record)) << i++;
    }
}

// --- records through the page editing controller -----------------------------

class TokenCreationViewTest : public TokenEditingViewTest {
protected:
    // Read from the page's editor on each call, so it follows undo and redo. The count before an
    // addition is also the index that the added token gets, as the selection test at the end of
    // the tool tests uses.
    unsigned Vectors() const { return m_item->GetContentEditor()->GetNumberOfVectorTokens(); }
};

// One record with the path expected for it in the saved content.
struct CreationCase {
    const char* name;
    std::function<TokenCreationData*()> make;
    // Expected operators of the saved path, separated by spaces as OpNames writes them.
    QByteArray ops;          // "s" closes and strokes
    // Empty means that the points are judged by their bounds instead, as for the ellipse.
    QVector<QPointF> points; // page space, as in the record
};

const QRectF kBox(100, -490, 80, 40); // PDF y from 450 to 490

// The rectangle needs only three l operators and four points, because the s draws the fourth side.
// The ellipse's last curve already returns to the start, so it is stroked with a plain S. The
// table's length of four is repeated in the range of the parameterized suite and in the counts of
// the test that undoes all of them, so a new row has to be added there as well.
const CreationCase kCreationCases[] = {
    {"line", [] { return new LineTokenCreationData(QLineF(60, -420, 220, -470), QRectF()); }, "m l S",
     {{60, -420}, {220, -470}}},
    {"rectangle", [] { return new TokenCreationData(TokenTypeVector, kBox); }, "m l l l s",
     {{100, -490}, {180, -490}, {180, -450}, {100, -450}}},
    {"ellipse", [] { return new CircleTokenCreationData(Ellipse(kBox), kBox); }, "m c c c c S", {}},
    {"free path", [] { return new VectorTokenCreationData(QPolygonF(QVector<QPointF>{{300, -420}, {350, -470}, {420, -430}})); },
     "m l l S", {{300, -420}, {350, -470}, {420, -430}}},
};

// The parameter is an index into kCreationCases.
class TokenCreationKindTest : public TokenCreationViewTest, public ::testing::WithParamInterface<int> {};

// A save ends the document's undo history: the saved state is checked last.
TEST_P(TokenCreationKindTest, ARecordBecomesOneNewPathTokenAtItsUserSpacePlace)
{
    const CreationCase& c = kCreationCases[GetParam()];
    SCOPED_TRACE(c.name);
    if (QdfContent(m_fixture).isEmpty())
        GTEST_SKIP() << "qpdf is not available";
    // Counts and stack position are taken before the edit, so the checks hold whatever the fixture
    // already contains.
    UndoStack* stack = m_view->GetUndoStack();
    const unsigned before = Vectors();
    const int index = stack->GetIndex();
    // The record is handed over with its ownership; nothing here frees it.
    m_controller->AddNewToken(c.make());
    EXPECT_EQ(Vectors(), before + 1);
    EXPECT_EQ(stack->GetIndex(), index + 1);
    stack->Undo();
    EXPECT_EQ(Vectors(), before);
    // The edit has to be back before the save, since the file is judged for the new path. The
    // assertion is fatal because without the token LastPath would pick out a path of the fixture
    // and compare that.
    stack->Redo();
    ASSERT_EQ(Vectors(), before + 1);
    const QString saved = Save(*m_doc);
    // The new token is expected to be painted after everything else on the page, which is why the
    // last path of the content is the one to judge.
    const QVector<ContentOp> path = LastPath(ContentOps(QdfContent(saved)));
    EXPECT_EQ(OpNames(path), c.ops);
    const QVector<QPointF> got = OperandPoints(path);
    QVector<QPointF> along = c.points;
    if (c.points.isEmpty()) {
        // Four curves from the start back to it, inside the rectangle.
        ASSERT_EQ(got.size(), 13);
        // A start and an end that coincide show the outline closed, although no closing operator
        // is written.
        EXPECT_NEAR(got.first().x(), got.last().x(), 0.01);
        EXPECT_NEAR(got.first().y(), got.last().y(), 0.01);
        // The control points of a quarter arc lie on the edges of the surrounding rectangle, so
        // the box around all 13 points equals the box of the ellipse. In these y-up values top()
        // is the smaller y, 450, and bottom() the larger, 490.
        const QRectF bounds = QPolygonF(got).boundingRect();
        EXPECT_NEAR(bounds.left(), 100, 0.01);
        EXPECT_NEAR(bounds.right(), 180, 0.01);
        EXPECT_NEAR(bounds.top(), 450, 0.01);
        EXPECT_NEAR(bounds.bottom(), 490, 0.01);
        // The four extreme points of the ellipse, in page space. They lie on the curve itself,
        // unlike its control points, so ink can be expected there: the middle of kBox is (140,
        // -470).
        along = {{100, -470}, {180, -470}, {140, -450}, {140, -490}};
    } else {
        ASSERT_EQ(got.size(), c.points.size());
        for (int k = 0; k < c.points.size(); ++k) {
            // Only y changes its sign between record and file: the line's start (60, -420) is
            // written as 60 420.
            EXPECT_NEAR(got[k].x(), c.points[k].x(), 0.01) << k;
            EXPECT_NEAR(got[k].y(), -c.points[k].y(), 0.01) << k;
        }
    }
    const QImage image = Pdftoppm(saved);
    // The operators have been checked by this point, so a missing renderer skips only the look at
    // the drawn page.
    if (image.isNull())
        GTEST_SKIP() << "pdftoppm is not available";
    for (const QPointF& p : along)
        EXPECT_GT(InkNear(image, p), 0) << p.x() << "," << p.y();
}

// The range excludes its upper end, giving the indexes 0 to 3, one for each row of the table.
INSTANTIATE_TEST_SUITE_P(Kinds, TokenCreationKindTest, ::testing::Range(0, 4));

TEST_F(TokenCreationViewTest, UndoingEveryNewTokenGivesTheOriginalContentBack)
{
    const QByteArray original = QdfContent(m_fixture);
    if (original.isEmpty())
        GTEST_SKIP() << "qpdf is not available";
    UndoStack* stack = m_view->GetUndoStack();
    const unsigned before = Vectors();
    const int index = stack->GetIndex();
    // All four records go onto the same page one after the other, each as a step of its own, so
    // four undo calls must lead back to the starting index.
    for (const CreationCase& c : kCreationCases)
        m_controller->AddNewToken(c.make());
    EXPECT_EQ(Vectors(), before + 4);
    for (int i = 0; i < 4; ++i)
        stack->Undo();
    EXPECT_EQ(stack->GetIndex(), index);
    EXPECT_EQ(Vectors(), before);
    // Compared byte for byte, without the tolerance used elsewhere: even a leftover operator that
    // draws nothing would fail here.
    EXPECT_EQ(QdfContent(Save(*m_doc)), original);
}

// A record without a path must not leave an undo step either, or the user would undo once with no
// visible effect. That is why the stack index is checked beside the token count.
TEST_F(TokenCreationViewTest, RecordsThatDrawNothingChangeNothing)
{
    UndoStack* stack = m_view->GetUndoStack();
    const unsigned before = Vectors();
    const int index = stack->GetIndex();
    m_controller->AddNewToken(new TokenCreationData(TokenTypeVector, QRectF()));
    m_controller->AddNewToken(new LineTokenCreationData(QLineF(5, 5, 5, 5), QRectF()));
    m_controller->AddNewToken(new VectorTokenCreationData(QPolygonF(QVector<QPointF>{{1, 1}, {1, 1}})));
    // A null record is accepted as well and is ignored like the empty ones.
    m_controller->AddNewToken(nullptr);
    EXPECT_EQ(Vectors(), before);
    EXPECT_EQ(stack->GetIndex(), index);
}

// --- the tools, driven through the view ----------------------------------------

// One finished gesture, copied out of its record.
struct Emitted {
    // Tells which of the fields below were filled: "line", "ellipse", "path" or "rectangle". The
    // rectangle uses rect alone.
    QString kind;
    QRectF rect;
    QLineF line;
    QPainterPath path;
    QPolygonF points;
};

// The parameter is the zoom of the view, set before each test body runs.
class CreationToolsTest : public TokenCreationViewTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        TokenCreationViewTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so control
        // still arrives here. Going on would use a view that may not have been set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The zoom is applied and its events are handled before centering, because the scene
        // position of a user-space point depends on the page's layout at that zoom.
        m_view->SetZoomDouble(GetParam());
        QApplication::processEvents();
        // Mouse events go to positions in the viewport, and at the larger zoom less of the page
        // fits in it. Centering on (200, -700) brings the area used by the gestures into view.
        m_gv->centerOn(m_item->mapToScene(m_item->MapFromUserSpace(QPointF(200, -700))));
        QApplication::processEvents();
    }
    // Puts the tool on the page and catches its records instead of the
    // controller.
    AbstractCreateTokenTool* Use(TokenEditTool kind)
    {
        // The tool object belongs to the page's mouse handler and is fetched only after the
        // switch. A tool that creates nothing, such as the selecting one, fails the cast and gives
        // null.
        m_controller->SetTool(kind);
        auto* handler = m_item->GetTokenEditMouseHandler();
        auto* tool = qobject_cast<AbstractCreateTokenTool*>(handler->GetTokenEditTool());
        if (!tool)
            return nullptr;
        EXPECT_EQ(tool->GetToolType(), kind);
        // The controller must be cut off first: it would take the emitted record too, and then two
        // owners would hold the same object. It also keeps the gestures from changing the page.
        QObject::disconnect(tool, nullptr, m_controller, nullptr);
        // The lambda becomes the record's owner and frees it on return, so everything needed is
        // copied into an Emitted. It stays connected for the tool's lifetime; fetching the same
        // tool object twice would connect two owners for one record.
        QObject::connect(tool, &AbstractCreateTokenTool::CreateToken, [this](TokenCreationData* data) {
            std::unique_ptr<TokenCreationData> record(data);
            Emitted e;
            e.rect = record->rect;
            if (auto* l = dynamic_cast<LineTokenCreationData*>(data)) {
                e.kind = "line";
                e.line = l->line;
            } else if (auto* c = dynamic_cast<CircleTokenCreationData*>(data)) {
                e.kind = "ellipse";
                e.path = c->path;
            } else if (auto* v = dynamic_cast<VectorTokenCreationData*>(data)) {
                e.kind = "path";
                e.points = v->points;
            } else {
                // A rectangle has no record class of its own: what is none of the three derived
                // kinds is the plain base record.
                e.kind = "rectangle";
            }
            m_emitted.append(e);
        });
        return tool;
    }
    // Without buttons this is a hover, with one it continues a drag. The changed button is none in
    // both cases, as for every mouse move in Qt.
    void Move(QPointF page, Qt::MouseButtons buttons)
    {
        Send(QEvent::MouseMove, page, Qt::NoButton, buttons);
    }
    void ExpectOnScreen(QPointF page)
    {
        // A fatal assertion in a helper ends only the helper. The test is marked as failed but
        // runs on, with the point named in the message.
        ASSERT_TRUE(m_gv->viewport()->rect().contains(At(page))) << page.x() << "," << page.y();
    }

    QVector<Emitted> m_emitted;
};

void ExpectNear(QPointF a, QPointF b, const char* what)
{
    EXPECT_NEAR(a.x(), b.x(), 0.01) << what;
    EXPECT_NEAR(a.y(), b.y(), 0.01) << what;
}

// The same page points give the same user-space records at any zoom.
TEST_P(CreationToolsTest, DraggedShapesAreHandedOverInUserSpace)
{
    // The drag runs 200 to the right and 60 down on the page, so the start is also the band's top
    // left corner.
    const QPointF from(60, -760), to(260, -700);
    ExpectOnScreen(from);
    ExpectOnScreen(to);
    const QRectF band = QRectF(from, to).normalized();
    for (const TokenEditTool kind : {TokenEditCreateRectangle, TokenEditCreateEllipse, TokenEditCreateLine}) {
        SCOPED_TRACE(int(kind));
        // Records of the previous kind must not count toward the single one expected from this
        // drag.
        m_emitted.clear();
        AbstractCreateTokenTool* tool = Use(kind);
        ASSERT_TRUE(tool);
        Drag(from, to);
        ASSERT_EQ(m_emitted.size(), 1);
        const Emitted& e = m_emitted[0];
        ExpectNear(e.rect.topLeft(), band.topLeft(), "rect");
        ExpectNear(e.rect.bottomRight(), band.bottomRight(), "rect");
        if (kind == TokenEditCreateLine) {
            // A line is checked by its own ends and not only by the band, since the band would be
            // the same for a line drawn the other way or along the other diagonal.
            ExpectNear(e.line.p1(), from, "line start");
            ExpectNear(e.line.p2(), to, "line end");
        } else if (kind == TokenEditCreateEllipse) {
            const QRectF bounds = e.path.boundingRect();
            ExpectNear(bounds.topLeft(), band.topLeft(), "ellipse");
            ExpectNear(bounds.bottomRight(), band.bottomRight(), "ellipse");
            // Qt stores a cubic curve as three path elements, so a move-to and four curves make 1
            // + 4 * 3 = 13.
            EXPECT_EQ(e.path.elementCount(), 13);
        }
        EXPECT_TRUE(tool->boundingRect().isEmpty()); // the band is gone
        // A right-button drag starts nothing.
        m_emitted.clear();
        Send(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        Move(to, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
        EXPECT_TRUE(m_emitted.isEmpty());
        EXPECT_TRUE(tool->boundingRect().isEmpty());
    }
}

TEST_P(CreationToolsTest, TheFreePathFollowsClicksAndHoverAndCompletesFromItsMenu)
{
    const QPointF a(80, -760), b(180, -720), c(240, -750);
    ExpectOnScreen(a);
    ExpectOnScreen(c);
    auto* tool = qobject_cast<CreateVectorTokenTool*>(Use(TokenEditCreatePath));
    ASSERT_TRUE(tool);
    // The first press leaves two points, the clicked one and one that follows the pointer; the
    // second press adds one more, hence three.
    for (const QPointF& p : {a, b}) {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    EXPECT_EQ(tool->GetPoints().size(), 3); // the start, the click, the pointer's point
    Move(c, Qt::NoButton);                  // hover: the last point follows the pointer
    ASSERT_EQ(tool->GetPoints().size(), 3);
    // The tool keeps its points in the coordinates of the page item, while the emitted record
    // holds user space. The point therefore has to be mapped before it can be compared with c.
    ExpectNear(m_item->MapToUserSpace(tool->GetPoints().last()), c, "hover");
    // "Complete" from the context menu at the pointer, chosen by a timer.
    bool shown = false;
    // An open menu holds up the code that showed it, so the choice must be prepared before the
    // event is sent. The timer keeps firing in the menu's own event loop and looks for a popup
    // every 10 ms.
    QTimer chooser;
    chooser.setInterval(10);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped at the first sight of the menu, so that the choice is made once.
        chooser.stop();
        shown = true;
        QAction* complete = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Complete"))
                complete = action;
        // Closing chooses nothing by itself; the action found before is triggered directly
        // afterwards.
        menu->close();
        if (complete)
            complete->trigger();
    });
    chooser.start();
    // The tool, an item of the scene, takes the context-menu event itself.
    QGraphicsSceneContextMenuEvent menuEvent(QEvent::GraphicsSceneContextMenu);
    // The scene position is the place on the page, the screen position the place for the popup;
    // both are derived from c.
    menuEvent.setScenePos(m_item->mapToScene(m_item->MapFromUserSpace(c)));
    menuEvent.setScreenPos(m_gv->viewport()->mapToGlobal(At(c)));
    // Qt creates events as accepted. Clearing the flag first makes the later check prove that the
    // tool took the event.
    menuEvent.setAccepted(false);
    m_gv->scene()->sendEvent(tool, &menuEvent);
    EXPECT_TRUE(menuEvent.isAccepted());
    // Needed for the case that no menu appeared: the timer would otherwise still be running.
    chooser.stop();
    EXPECT_TRUE(shown);
    ASSERT_EQ(m_emitted.size(), 1);
    const QPolygonF points = m_emitted[0].points;
    // Three points from two clicks: the one following the pointer becomes the last vertex when the
    // path is completed.
    ASSERT_EQ(points.size(), 3);
    ExpectNear(points[0], a, "first");
    ExpectNear(points[1], b, "second");
    ExpectNear(points[2], c, "where the pointer was");
    ExpectNear(m_emitted[0].rect.topLeft(), QRectF(points.boundingRect()).topLeft(), "rect");
    EXPECT_TRUE(tool->GetPoints().isEmpty());
    // "Cancel" drops the points and emits nothing.
    Send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
    ASSERT_FALSE(tool->GetPoints().isEmpty());
    // The menu is not shown this time; triggering its action is enough.
    for (QAction* action : tool->GetMenu()->actions())
        if (action->text() == QLatin1String("Cancel"))
            action->trigger();
    EXPECT_TRUE(tool->GetPoints().isEmpty());
    // The one record is still that of the completed path.
    EXPECT_EQ(m_emitted.size(), 1);
}

TEST_P(CreationToolsTest, ADrawnLineBecomesAPathTokenOfThePage)
{
    // Set directly and not through Use, so the controller stays connected and turns the record
    // into a token.
    m_controller->SetTool(TokenEditCreateLine);
    const unsigned before = Vectors();
    Drag({70, -770}, {250, -745});
    ASSERT_EQ(Vectors(), before + 1);
    // Back to selecting: an area around the new line selects it alone.
    m_controller->SetTool(TokenEditSelect);
    QApplication::processEvents();
    // The area leaves a margin on each side of the line, which spans x 70 to 250 and y -770 to
    // -745.
    Drag({60, -776}, {262, -738});
    ASSERT_EQ(Selected().size(), 1);
    // Tokens are numbered from 0, so with `before` tokens on the page the new one has exactly that
    // index.
    EXPECT_EQ(Selected()[0], (TokenInfo{TokenTypeVector, qint32(before)}));
}

INSTANTIATE_TEST_SUITE_P(Zooms, CreationToolsTest, ::testing::Values(1.0, 2.0));

// --- thresholds, with events of exact positions --------------------------------

QGraphicsSceneMouseEvent* MouseEvent(QEvent::Type type, QPointF pos, Qt::MouseButton button,
                                     Qt::MouseButtons buttons)
{
    // The caller owns the event. Only the position in the item's own coordinates and the buttons
    // are set, which suits handlers called directly, without the scene. The position can be
    // fractional, which the tests at exact thresholds depend on. `button` is the one that changed
    // and `buttons` those still held, so a left release carries LeftButton and NoButton.
    auto* event = new QGraphicsSceneMouseEvent(type);
    event->setPos(pos);
    event->setButton(button);
    event->setButtons(buttons);
    return event;
}

TEST_F(TokenCreationViewTest, TheLineToolCreatesOnlyLinesLongerThanFiveUnits)
{
    CreateLineTokenTool tool(m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer));
    std::vector<std::unique_ptr<TokenCreationData>> created;
    // Each emitted record passes into the vector, which frees it when cleared or destroyed.
    QObject::connect(&tool, &AbstractCreateTokenTool::CreateToken,
                     [&](TokenCreationData* data) { created.emplace_back(data); });
    const QPointF start(100, -300);
    struct Case {
        double length;
        bool creates;
    };
    // Exactly 5 is still too short and 5.01 is enough. The line is horizontal and starts at a
    // whole number, so its length of 5.0 is exact and the limit is not blurred by rounding.
    for (const Case c : {Case{5.0, false}, Case{5.01, true}}) {
        SCOPED_TRACE(c.length);
        created.clear();
        const QPointF end = start + QPointF(c.length, 0);
        std::unique_ptr<QGraphicsSceneMouseEvent> press(
            MouseEvent(QEvent::GraphicsSceneMousePress, start, Qt::LeftButton, Qt::LeftButton));
        std::unique_ptr<QGraphicsSceneMouseEvent> move(
            MouseEvent(QEvent::GraphicsSceneMouseMove, end, Qt::NoButton, Qt::LeftButton));
        std::unique_ptr<QGraphicsSceneMouseEvent> release(
            MouseEvent(QEvent::GraphicsSceneMouseRelease, end, Qt::LeftButton, Qt::NoButton));
        tool.mousePressEvent(press.get());
        tool.mouseMoveEvent(move.get());
        tool.mouseReleaseEvent(release.get());
        ASSERT_EQ(created.size(), c.creates ? 1u : 0u);
        if (c.creates) {
            EXPECT_TRUE(tool.GetLine().isNull()); // the preview is cleared
        } else {
            EXPECT_EQ(tool.GetLine().length(), 5.0); // and stays drawn
        }
    }
    // A move with another button held as well changes nothing.
    const QLineF kept = tool.GetLine();
    std::unique_ptr<QGraphicsSceneMouseEvent> both(
        MouseEvent(QEvent::GraphicsSceneMouseMove, start + QPointF(50, 50), Qt::NoButton,
                   Qt::LeftButton | Qt::RightButton));
    tool.mouseMoveEvent(both.get());
    EXPECT_EQ(tool.GetLine(), kept);
}

TEST_F(TokenCreationViewTest, TheSelectToolTellsAClickFromAnAreaAtOneUnit)
{
    TokenEditSelectTool tool(m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer));
    EXPECT_EQ(tool.GetToolType(), TokenEditSelect);
    QVector<QPointF> clicks;
    QVector<QRectF> areas;
    // The signal has two overloads, a point for a click and a rectangle for an area, so each
    // connection has to name the one it means.
    QObject::connect(&tool, qOverload<QGraphicsSceneMouseEvent*, QPointF>(&TokenEditSelectTool::AreaSelectionChanged),
                     [&](QGraphicsSceneMouseEvent*, QPointF p) { clicks.append(p); });
    QObject::connect(&tool, qOverload<QGraphicsSceneMouseEvent*, QRectF>(&TokenEditSelectTool::AreaSelectionChanged),
                     [&](QGraphicsSceneMouseEvent*, QRectF r) { areas.append(r); });
    const QPointF start(100, -300);
    // A distance of exactly 1 still counts as a click, 1.01 as an area.
    for (const double d : {1.0, 1.01}) {
        SCOPED_TRACE(d);
        clicks.clear();
        areas.clear();
        const QPointF end = start + QPointF(d, 0);
        std::unique_ptr<QGraphicsSceneMouseEvent> press(
            MouseEvent(QEvent::GraphicsSceneMousePress, start, Qt::LeftButton, Qt::LeftButton));
        std::unique_ptr<QGraphicsSceneMouseEvent> move(
            MouseEvent(QEvent::GraphicsSceneMouseMove, end, Qt::NoButton, Qt::LeftButton));
        std::unique_ptr<QGraphicsSceneMouseEvent> release(
            MouseEvent(QEvent::GraphicsSceneMouseRelease, end, Qt::LeftButton, Qt::NoButton));
        tool.mousePressEvent(press.get());
        tool.mouseMoveEvent(move.get());
        tool.mouseReleaseEvent(release.get());
        if (d <= 1.0) {
            ASSERT_EQ(clicks.count(), 1);
            EXPECT_EQ(areas.count(), 0);
            // The click is reported at the press position (100, -300), not at the release position
            // (101, -300).
            EXPECT_EQ(clicks[0], m_item->MapToUserSpace(start));
        } else {
            ASSERT_EQ(areas.count(), 1);
            EXPECT_EQ(clicks.count(), 0);
            // The drag is purely horizontal, so the area is 1.01 wide and has no height. It is
            // reported all the same, not dropped as empty.
            EXPECT_EQ(areas[0], m_item->MapToUserSpace(QRectF(start, end).normalized()));
        }
    }
}

TEST_F(TokenCreationViewTest, AClickWithTheRectangleToolGivesAnEmptyRectangleAtTheOrigin)
{
    CreateSquareTokenTool tool(m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer));
    std::vector<std::unique_ptr<TokenCreationData>> created;
    QObject::connect(&tool, &AbstractCreateTokenTool::CreateToken,
                     [&](TokenCreationData* data) { created.emplace_back(data); });
    // No move is sent between press and release, and the clicked position does not reach the
    // record: its rectangle sits at the mapped item origin instead of at (100, -300).
    const QPointF at(100, -300);
    std::unique_ptr<QGraphicsSceneMouseEvent> press(
        MouseEvent(QEvent::GraphicsSceneMousePress, at, Qt::LeftButton, Qt::LeftButton));
    std::unique_ptr<QGraphicsSceneMouseEvent> release(
        MouseEvent(QEvent::GraphicsSceneMouseRelease, at, Qt::LeftButton, Qt::NoButton));
    tool.mousePressEvent(press.get());
    tool.mouseReleaseEvent(release.get());
    ASSERT_EQ(created.size(), 1u);
    std::unique_ptr<TokenCreationData> record = std::move(created[0]);
    EXPECT_TRUE(record->rect.isEmpty());
    EXPECT_EQ(record->rect.topLeft(), m_item->MapToUserSpace(QPointF(0, 0)));
    // ... which the controller turns into nothing.
    const unsigned before = Vectors();
    // Ownership passes from the unique_ptr to the controller, which must not be given a record
    // that is still owned here.
    m_controller->AddNewToken(record.release());
    EXPECT_EQ(Vectors(), before);
}

TEST_F(TokenCreationViewTest, TheFreePathCompletesWhatWasClickedEvenASinglePointOrNone)
{
    CreateVectorTokenTool tool(m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer));
    // Qt sends moves without a pressed button only to items that accept hover events; without this
    // the last point could not follow the pointer between clicks.
    EXPECT_TRUE(tool.acceptHoverEvents());
    std::vector<std::unique_ptr<TokenCreationData>> created;
    QObject::connect(&tool, &AbstractCreateTokenTool::CreateToken,
                     [&](TokenCreationData* data) { created.emplace_back(data); });
    // Before any click: a record of no points and an empty rectangle.
    tool.CompleteVectorToken();
    ASSERT_EQ(created.size(), 1u);
    auto* none = dynamic_cast<VectorTokenCreationData*>(created[0].get());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->points.isEmpty());
    EXPECT_TRUE(none->rect.isEmpty());
    // One click, no move: the duplicate is dropped, one point is left.
    const QPointF at(120, -400);
    std::unique_ptr<QGraphicsSceneMouseEvent> press(
        MouseEvent(QEvent::GraphicsSceneMousePress, at, Qt::LeftButton, Qt::LeftButton));
    tool.mousePressEvent(press.get());
    EXPECT_EQ(tool.GetPoints().size(), 2);
    tool.CompleteVectorToken();
    ASSERT_EQ(created.size(), 2u);
    auto* one = dynamic_cast<VectorTokenCreationData*>(created[1].get());
    ASSERT_TRUE(one);
    // The two equal points (120, -400) become one, so the record is emitted although it is too
    // short to draw.
    ASSERT_EQ(one->points.size(), 1);
    EXPECT_EQ(one->points[0], m_item->MapToUserSpace(at));
    // A right press adds nothing; Cancel emits nothing.
    std::unique_ptr<QGraphicsSceneMouseEvent> right(
        MouseEvent(QEvent::GraphicsSceneMousePress, at, Qt::RightButton, Qt::RightButton));
    tool.mousePressEvent(right.get());
    EXPECT_TRUE(tool.GetPoints().isEmpty());
    // The press event is used a second time, to give the cancel something to discard. The count of
    // 2 afterwards shows that no third record was emitted.
    tool.mousePressEvent(press.get());
    tool.CancelCreation();
    EXPECT_TRUE(tool.GetPoints().isEmpty());
    EXPECT_EQ(created.size(), 2u);
    // Neither record draws anything on the page.
    EXPECT_FALSE(MakeVectorTokenToolInfo(*created[0]));
    EXPECT_FALSE(MakeVectorTokenToolInfo(*created[1]));
}

} // namespace KWBTest
} // namespace Corvanta
