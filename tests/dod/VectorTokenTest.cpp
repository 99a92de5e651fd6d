// Vector tokens: subpaths, lines and points counted over runs with
// rectangles, closes and placeholders; each path edit's rewrite of the
// operators; painting and clipping modes; hit test and bounds; and random
// edits of the vector tokens of a content that keep every other drawing.

#include "TokenTestSupport.h"

#include "DOD/DAL/VectorToken.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;
using DAL::VectorToken;

namespace {

// Default stream formatting drops trailing zeros, so 10.0 becomes "10" and -1.0 becomes "-1". The
// expected strings in the tables below rely on that form.
std::string Num(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

// Vector() finds the token to edit and Ops_() prints what the edit left behind. A test compares
// that text with its table, so a changed print format means changing the tables too.
class VectorTokenTest : public TokenTest {
protected:
    // The token over the n-th painting operator.
    std::shared_ptr<VectorToken> Vector(std::size_t n = 0)
    {
        // n counts painting operators from zero, and n counts as one of them: "0 0 m 10 0 l W n"
        // gives its token at index 0. Path and clipping operators are skipped by the predicate.
        return NthToken<VectorToken>([](const Operator& op) { return op.IsPathPaintingOperator(); }, n);
    }

    // The operators with their end points: "m0,0 l10,0 c5,5 h S".
    std::string Ops_() const
    {
        // Of a curve, just the end point is printed, and re, v, y and cm appear without operands.
        // A test that depends on control points or on a rectangle's size can't see them here and
        // has to ask the token.
        std::string out;
        for (const auto* op : m_content->GetOperatorList()) {
            // Erased operators stay in the list as null or OP_NULL. Skipping them lets the text
            // before an edit equal the text after its undo, even when placeholders remain between
            // the operators.
            if (!op || op->GetTypeId() == OP_NULL)
                continue;
            if (!out.empty())
                out += ' ';
            out += GetOperatorText(op->GetTypeId());
            switch (op->GetTypeId()) {
            // The type id selects the cast, so each static_cast must name the class that belongs
            // to its case label.
            case OP_m:
                out += Num(static_cast<const Operator_m*>(op)->x) + "," + Num(static_cast<const Operator_m*>(op)->y);
                break;
            case OP_l:
                out += Num(static_cast<const Operator_l*>(op)->x) + "," + Num(static_cast<const Operator_l*>(op)->y);
                break;
            case OP_c:
                out += Num(static_cast<const Operator_c*>(op)->x3) + "," + Num(static_cast<const Operator_c*>(op)->y3);
                break;
            default:
                break;
            }
        }
        return out;
    }
};

} // namespace

TEST_F(VectorTokenTest, SubpathsLinesAndPointsAreCountedOverTheRun)
{
    // lines, closed and points each hold one value per subpath, indexed by k in the loop below, so
    // their lengths must equal subpaths.
    struct Case {
        const char* content;
        std::uint32_t subpaths;
        std::vector<std::uint32_t> lines;
        std::vector<bool> closed;
        std::vector<std::uint32_t> points;
    };
    // In these rows a closed subpath has as many points as lines and an open one has one point
    // more. The triangle with h has 3 lines and 3 points; without h it has 2 lines and 3 points. s
    // adds the closing line just as h does, while f leaves the subpath counted as open. In the row
    // with b, the closing falls on the last subpath, the rectangle, so the line before it stays
    // open with 1 line and 2 points.
    const Case cases[] = {
        {"0 0 10 20 re f", 1, {4}, {true}, {4}},
        {"0 0 m 10 0 l 10 10 l h S", 1, {3}, {true}, {3}},
        {"0 0 m 10 0 l 10 10 l S", 1, {2}, {false}, {3}},
        {"0 0 m 10 0 l 10 10 l s", 1, {3}, {true}, {3}},
        {"0 0 m 10 0 l 10 10 l f", 1, {2}, {false}, {3}},
        {"0 0 m 10 0 l W n", 1, {1}, {false}, {2}},
        {"0 0 m 5 5 m 10 0 l 0 0 4 4 re b", 3, {0, 1, 4}, {false, false, true}, {1, 2, 4}},
        {"0 0 m 1 1 2 2 3 3 c 4 4 5 5 v 6 6 7 7 y h f", 1, {4}, {true}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        auto token = Vector();
        // This must be an ASSERT: with a wrong count, the loop would go on to index the row's
        // vectors by a number that does not belong to them.
        ASSERT_EQ(token->GetNumSubpaths(), c.subpaths);
        for (std::uint32_t k = 0; k < c.subpaths; ++k) {
            EXPECT_EQ(token->GetNumLines(k), c.lines[k]) << k;
            EXPECT_EQ(token->IsSubpathClosed(k), c.closed[k]) << k;
            EXPECT_EQ(token->GetNumPoints(k), c.points[k]) << k;
        }
        // Indices start at zero, so the count itself is the first index that must be refused.
        EXPECT_EQ(CodeOf([&] { token->GetNumLines(c.subpaths); }), ERR_OUT_OF_RANGE);
    }
    // Points of a rectangle, and the closing line's end.
    Open("10 20 5 -5 re f");
    // Corners run from the origin along the width, then the height: (10,20), (15,20), (15,15),
    // (10,15). The height is negative, so point 2 lies below the origin at y = 20 - 5 = 15.
    double x = 0, y = 0;
    Vector()->GetPoint(x, y, 2, 0);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 15);
    Open("0 0 m 10 0 l 10 10 l h S");
    Vector()->GetLineEnd(x, y, 2, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The start is not counted a second time as the end of the closing line, so point 3 of this
    // triangle does not exist.
    EXPECT_EQ(CodeOf([&] { Vector()->GetPoint(x, y, 3, 0); }), ERR_OUT_OF_RANGE);
    // Erased operators in the run change no numbering.
    Open("0 0 m 10 0 l 10 10 l 0 10 l S");
    // Nth counts from zero, so this erases "10 10 l". Two segments remain, and point 2 is now
    // (0,10) instead of (10,10).
    m_content->EraseOperator(Nth(2));
    EXPECT_EQ(Vector()->GetNumLines(0), 2u);
    Vector()->GetPoint(x, y, 2, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 10);
    // A run that starts with a segment has no start point.
    Open("0 0 m 5 5 l S 10 10 l 20 20 l S");
    // Vector(1) is the second S. Its run begins after the first S and therefore opens with "10 10
    // l", with no m of its own to supply a start.
    EXPECT_EQ(CodeOf([&] { Vector(1)->GetNumLines(0); }), ERR_PDF_STREAM_CORRUPTED);
}

// Each row applies one edit, compares the resulting operators and then undoes it. Lines, points
// and subpaths are numbered from zero, with the subpath as the last argument.
TEST_F(VectorTokenTest, PathEditsRewriteTheRun)
{
    struct Case {
        const char* content;
        std::function<void(VectorToken&)> edit;
        const char* after;
    };
    const Case cases[] = {
        {"0 0 10 10 re f", [](VectorToken& t) { t.MovePointTo(20, 20, 2, 0); }, "m0,0 l10,0 l20,20 l0,10 h f"},
        {"0 0 m 10 0 l 10 10 l s", [](VectorToken& t) { t.CloseSubpath(0); }, "m0,0 l10,0 l10,10 s"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.CloseSubpath(0); }, "m0,0 l10,0 l10,10 s"},
        {"0 0 m 10 0 l 10 10 l n", [](VectorToken& t) { t.CloseSubpath(0); }, "m0,0 l10,0 l10,10 h n"},
        {"0 0 m 10 0 l 10 10 l f", [](VectorToken& t) { t.CloseSubpath(0); }, "m0,0 l10,0 l10,10 f"},
        {"0 0 m 10 0 l 10 10 l 0 10 l h S", [](VectorToken& t) { t.DeleteLine(1, 0); },
         "m0,0 l10,0 m10,10 l0,10 l0,0 S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.SetLineEnd(5, 5, 0, 0); }, "m0,0 l5,5 m10,0 l10,10 S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.DeletePoint(0, 0); }, "m10,0 l10,10 S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.AddPoint(5, 5, 2, 0); }, "m0,0 l10,0 l5,5 l10,10 S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.AddPoint(5, 5, 0, 0); }, "m5,5 l0,0 l10,0 l10,10 S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.AddSubpath(7, 7); }, "m7,7 m0,0 l10,0 l10,10 S"},
        {"0 0 m 10 0 l 5 5 m 6 6 l S", [](VectorToken& t) { t.DeleteSubpath(0); }, "m5,5 l6,6 S"},
        {"0 0 m 10 0 l 10 10 l b", [](VectorToken& t) { t.SetLineBegin(3, 3, 2, 0); }, "m0,0 l10,0 l10,10 m3,3 l0,0 B"},
        {"0 0 m 10 0 l 10 10 l h S", [](VectorToken& t) { t.SetLineEnd(4, 4, 2, 0); }, "m0,0 l10,0 l10,10 l4,4 S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.SetControlPoints(1, 1, 2, 2, 1, 0); }, "m0,0 l10,0 c10,10 S"},
        {"0 0 m 10 0 l 10 10 l W b", [](VectorToken& t) { t.SetControlPoints(1, 1, 2, 2, 2, 0); },
         "m0,0 l10,0 l10,10 c0,0 W B"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.MovePointTo(-1, -2, 1, 0); }, "m0,0 l-1,-2 l10,10 S"},
        {"0 0 m 10 0 l 10 10 l h S", [](VectorToken& t) { t.DeleteLine(2, 0); }, "m0,0 l10,0 l10,10 S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.DeleteLine(1, 0); }, "m0,0 l10,0 S"},
        // the end of a line whose operator is no segment stays, and no
        // point is added at the origin, open or closed
        {"5 5 m W 10 0 l S", [](VectorToken& t) { t.SetLineEnd(1, 1, 0, 0); }, "m5,5 W l10,0 S"},
        {"5 5 m W 10 0 l h S", [](VectorToken& t) { t.SetLineEnd(1, 1, 0, 0); }, "m5,5 W l10,0 h S"},
        {"5 5 m 6 6 l W 10 0 l 9 9 l h S", [](VectorToken& t) { t.SetLineBegin(1, 1, 1, 0); },
         "m5,5 l6,6 W l10,0 l9,9 h S"},
        // the closing line of a lone point is made explicit and moved
        {"5 5 m h S", [](VectorToken& t) { t.SetLineEnd(1, 1, 0, 0); }, "m5,5 l1,1 m5,5 S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        const std::string original = Ops_();
        // The snapshot must come before the edit, because Undo goes back to it. The original text
        // is taken first as well, for the comparison at the end of the loop.
        m_core->TakeSnapshot();
        auto token = Vector();
        c.edit(*token);
        EXPECT_EQ(Ops_(), c.after);
        ExpectCachesConsistent();
        // Undo has to bring back the operators themselves: an expanded rectangle must read as re
        // again, and a B that came from b as b.
        m_core->Undo(false);
        EXPECT_EQ(Ops_(), original);
    }
    // Refusals, before any change.
    struct Refusal {
        const char* content;
        std::function<void(VectorToken&)> edit;
        ErrorCode code;
    };
    const Refusal refusals[] = {
        {"0 0 m 10 0 l S", [](VectorToken& t) { t.DeleteSubpath(0); }, ERR_OUT_OF_RANGE},
        {"0 0 m S", [](VectorToken& t) { t.DeletePoint(0, 0); }, ERR_OUT_OF_RANGE},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.AddPoint(1, 1, 3, 0); }, ERR_OUT_OF_RANGE},
        {"0 0 m 10 0 l S", [](VectorToken& t) { t.SetLineEnd(1, 1, 1, 0); }, ERR_OUT_OF_RANGE},
        {"0 0 10 10 re f", [](VectorToken& t) { t.MovePointTo(1, 1, 4, 0); }, ERR_OUT_OF_RANGE},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.content);
        Open(r.content);
        auto token = Vector();
        EXPECT_EQ(CodeOf([&] { r.edit(*token); }), r.code);
        // The index has to be checked before the path is touched. A rectangle already expanded
        // when point 4 is refused would be a change left behind by a failed call.
        EXPECT_FALSE(m_content->IsModified());
    }
    // A point 0 without a segment after it stays.
    Open("0 0 m h S");
    // Unlike "0 0 m S" among the refusals, this call raises no error; it returns and leaves the
    // operators as they were.
    Vector()->DeletePoint(0, 0);
    EXPECT_EQ(Ops_(), "m0,0 h S");
}

TEST_F(VectorTokenTest, ControlPointsOfCurves)
{
    Open("0 0 m 10 0 l 1 1 2 2 3 3 c 4 4 5 5 v 6 6 7 7 y S");
    auto token = Vector();
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    EXPECT_FALSE(token->GetControlPoints(x1, y1, x2, y2, 0, 0));
    EXPECT_EQ(x1, -1);
    EXPECT_TRUE(token->GetControlPoints(x1, y1, x2, y2, 1, 0));
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y2, 2);
    // v: the first control point is the current point.
    EXPECT_TRUE(token->GetControlPoints(x1, y1, x2, y2, 2, 0));
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(x2, 4);
    // For y, the second control point coincides with the end of the curve, so (7,7) serves as both
    // and x2 is 7.
    EXPECT_TRUE(token->GetControlPoints(x1, y1, x2, y2, 3, 0));
    EXPECT_EQ(x1, 6);
    EXPECT_EQ(x2, 7);
}

// The rendering mode covers painting plus clipping, the path mode just the clipping rule. An edit
// through one setter must therefore show up correctly in both getters.
TEST_F(VectorTokenTest, PaintingAndClippingModes)
{
    // mode and pathMode are read back from the same token after the edit, so the token has to
    // follow the operators it has just replaced.
    struct Case {
        const char* content;
        std::function<void(VectorToken&)> edit;
        const char* after;
        DAL::RenderingMode mode;
        DAL::PathMode pathMode;
    };
    using R = DAL::RenderingMode;
    // R(5) is what a path that is stroked and also clips reads back. Leaving s for a fill must
    // write h, because f carries no closing of its own. Adding a clip takes the rule from the
    // painting operator, so f* gets W*; an existing W* stays when B becomes f. In "h W S" the h
    // goes before W, since the clipping operator has to stand directly before the painting
    // operator. PathMode 3 ends up with no clip, whether or not one was there.
    const Case cases[] = {
        {"0 0 m 10 0 l W n", [](VectorToken& t) { t.SetRenderingMode(DAL::RM_FILL); }, "m0,0 l10,0 f", DAL::RM_FILL,
         DAL::PM_NORMAL},
        {"0 0 m 10 0 l s", [](VectorToken& t) { t.SetRenderingMode(DAL::RM_FILL); }, "m0,0 l10,0 h f", DAL::RM_FILL,
         DAL::PM_NORMAL},
        {"0 0 m 10 0 l s",
         [](VectorToken& t) {
             // The second change does not fold "h S" back into s: once the closing is explicit, it
             // stays explicit.
             t.SetRenderingMode(DAL::RM_FILL);
             t.SetRenderingMode(DAL::RM_STROKE);
         },
         "m0,0 l10,0 h S", DAL::RM_STROKE, DAL::PM_NORMAL},
        {"0 0 m 10 0 l 10 10 l h b", [](VectorToken& t) { t.SetRenderingMode(DAL::RM_INVISIBLE); },
         "m0,0 l10,0 l10,10 h n", DAL::RM_INVISIBLE, DAL::PM_NORMAL},
        {"0 0 m 10 0 l f*", [](VectorToken& t) { t.SetRenderingMode(DAL::RM_FILL_CLIP); }, "m0,0 l10,0 W* f*",
         DAL::RM_FILL_CLIP, DAL::PM_CLIP_EVENODD},
        {"0 0 m 10 0 l W* B", [](VectorToken& t) { t.SetRenderingMode(DAL::RM_FILL_CLIP); }, "m0,0 l10,0 W* f",
         DAL::RM_FILL_CLIP, DAL::PM_CLIP_EVENODD},
        {"0 0 m 10 0 l W S", [](VectorToken& t) { t.SetPathMode(static_cast<DAL::PathMode>(3)); }, "m0,0 l10,0 S",
         DAL::RM_STROKE, DAL::PM_NORMAL},
        {"0 0 m 10 0 l S", [](VectorToken& t) { t.SetPathMode(static_cast<DAL::PathMode>(3)); }, "m0,0 l10,0 S",
         DAL::RM_STROKE, DAL::PM_NORMAL},
        {"0 0 m 10 0 l W S", [](VectorToken& t) { t.SetPathMode(DAL::PM_CLIP_EVENODD); }, "m0,0 l10,0 W* S", R(5),
         DAL::PM_CLIP_EVENODD},
        {"0 0 m 10 0 l F", [](VectorToken&) {}, "m0,0 l10,0 f", DAL::RM_FILL, DAL::PM_NORMAL},
        {"0 0 m 10 0 l b*", [](VectorToken& t) { t.SetRenderingMode(DAL::RM_FILL_STROKE_CLIP); }, "m0,0 l10,0 W* b*",
         DAL::RM_FILL_STROKE_CLIP, DAL::PM_CLIP_EVENODD},
        {"0 0 m 10 0 l S", [](VectorToken& t) { t.AddClipOp(false); }, "m0,0 l10,0 W S", R(5), DAL::PM_CLIP_NONZERO},
        {"0 0 m 10 0 l W S", [](VectorToken& t) { t.RemoveClipOp(); }, "m0,0 l10,0 S", DAL::RM_STROKE, DAL::PM_NORMAL},
        {"0 0 m 10 0 l W S", [](VectorToken& t) { t.AddPathCloseOp(); }, "m0,0 l10,0 h W S", R(5),
         DAL::PM_CLIP_NONZERO},
        {"0 0 m 10 0 l h S", [](VectorToken& t) { t.RemovePathCloseOp(); }, "m0,0 l10,0 S", DAL::RM_STROKE,
         DAL::PM_NORMAL},
        // a painting operator first in the list has nothing before it
        {"S", [](VectorToken& t) { t.AddPathCloseOp(); }, "S", DAL::RM_STROKE, DAL::PM_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        const std::string original = Ops_();
        m_core->TakeSnapshot();
        auto token = Vector();
        c.edit(*token);
        EXPECT_EQ(Ops_(), c.after);
        EXPECT_EQ(token->GetRenderingMode(), c.mode);
        EXPECT_EQ(token->GetPathMode(), c.pathMode);
        ExpectCachesConsistent();
        m_core->Undo(false);
        EXPECT_EQ(Ops_(), original);
    }
    Open("0 0 m 10 0 l S");
    // A plain try block is used here because the error's entry is checked as well as its code.
    try {
        // The random edits below use modes 0 to 7, so 8 is the first value past the valid range.
        // The error must carry the rejected value in its first entry.
        Vector()->SetRenderingMode(static_cast<DAL::RenderingMode>(8));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
        EXPECT_EQ(e.entries[0].sec, 8);
    }
    // The token is taken before its operator is erased, because Vector() searches the list and
    // would no longer find the S. Each call then meets a token whose operator is gone and must
    // report that instead of editing a neighbour.
    auto token = Vector();
    m_content->EraseOperator(Nth(2));
    for (auto call : std::vector<std::function<void()>>{
             [&] { token->AddClipOp(true); }, [&] { token->RemoveClipOp(); }, [&] { token->AddPathCloseOp(); },
             [&] { token->RemovePathCloseOp(); }, [&] { token->GetNumSubpaths(); }})
        EXPECT_EQ(CodeOf(call), ERR_OBJECT_NOT_FOUND);
}

TEST_F(VectorTokenTest, HitTestAndBounds)
{
    struct Hit {
        const char* content;
        double x, y;
        bool inside;
    };
    // The edge rows fit a ray to the right that counts an edge at its lower end but not at its
    // upper end. From (-5,10) neither edge at the apex counts: no crossings, outside. From (5,5)
    // both edges at the notch count, plus the right side: three crossings, inside. The same rule
    // makes the bottom edge of the square a hit and the top edge a miss. For the circle, (1.5,1.5)
    // is about 12 from the centre (10,10), beyond the radius of 10.
    const Hit hits[] = {
        // open triangle counts as closed
        {"0 0 m 10 0 l 5 10 l S", 5, 3, true},
        // level with a vertex
        {"0 0 m 10 5 l 0 10 l f", 5, 5, true},
        {"0 0 m 10 5 l 0 10 l f", 11, 5, false},
        // far right, beyond x = 1000
        {"1500 0 m 1600 0 l 1600 10 l 1500 10 l f", 1550, 5, true},
        // nested squares with f*: inside the inner square still hits
        {"0 0 10 10 re 3 3 4 4 re f*", 5, 5, true},
        // a circle: the corner of its control square is outside
        {"10 0 m 15.52 0 20 4.48 20 10 c 20 15.52 15.52 20 10 20 c 4.48 20 0 15.52 0 10 c 0 4.48 4.48 0 10 0 c f", 1.5,
         1.5, false},
        {"10 0 m 15.52 0 20 4.48 20 10 c 20 15.52 15.52 20 10 20 c 4.48 20 0 15.52 0 10 c 0 4.48 4.48 0 10 0 c f", 10,
         19.5, true},
        // the point is in the content's space, mapped through the CTM
        {"2 0 0 2 100 100 cm 0 0 10 10 re f", 110, 110, true},
        {"2 0 0 2 100 100 cm 0 0 10 10 re f", 5, 5, false},
        {"0 0 0 0 0 0 cm 0 0 10 10 re f", 0, 0, false},
        // the ray through an apex both of whose edges lie below it
        {"0 0 m 10 10 l 20 0 l f", -5, 10, false},
        // the ray through a notch both of whose edges lie above it
        {"0 0 m 20 0 l 20 10 l 10 5 l 0 10 l f", 5, 5, true},
        {"0 0 m 20 0 l 20 10 l 10 5 l 0 10 l f", 10, 7, false},
        // level with a horizontal edge
        {"0 0 m 10 0 l 10 10 l 0 10 l f", 5, 0, true},
        {"0 0 m 10 0 l 10 10 l 0 10 l f", 5, 10, false},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.content);
        Open(h.content);
        EXPECT_EQ(Vector()->IsInside(h.x, h.y), h.inside);
    }

    // Segment crossings: only a crossing inside both segments counts.
    struct Crossing {
        DAL::Points a, b;
        bool crosses;
    };
    // In the fourth row the lines would meet at (2.5,2.5), which lies on neither segment. In the
    // fifth, the first segment of b crosses at (3,0), and that is enough even though the second
    // one crosses nothing.
    const Crossing crossings[] = {
        {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, true},       {{{0, 0}, {10, 0}}, {{5, 0}, {5, 5}}, false}, // touching
        {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, false}, // a shared end
        {{{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, false},   // collinear overlap
        {{{0, 0}, {1, 1}}, {{5, 0}, {6, -1}}, false},    // the lines cross outside
        {{{0, 0}, {10, 0}}, {{3, -1}, {3, 1}, {9, 9}}, true}, {{{0, 0}}, {{3, -1}, {3, 1}}, false}, // no segment
    };
    for (const Crossing& c : crossings) {
        EXPECT_EQ(VectorToken::Intersect(c.a, c.b), c.crosses) << c.a[0].x << "," << c.b[0].x;
        // Swapping the arguments must not change the answer, including for touching ends and for
        // the list with a single point.
        EXPECT_EQ(VectorToken::Intersect(c.b, c.a), c.crosses) << c.a[0].x << "," << c.b[0].x;
    }
    const DAL::Points axis{{0, 0}, {10, 0}};
    // The result behaves like the product of two cross products with the axis. For (1,1) that is
    // 10 * 1 = 10 and for (2,-1) it is 10 * -1 = -10, which gives -100. The sign tells the sides
    // apart, and a point on the line makes the product 0.
    EXPECT_EQ(VectorToken::SameSide(axis, {1, 1}, {2, -1}), -100);
    EXPECT_GT(VectorToken::SameSide(axis, {1, 1}, {50, 3}), 0);
    EXPECT_EQ(VectorToken::SameSide(axis, {3, 0}, {2, -1}), 0);

    struct Bounds {
        const char* content;
        DAL::RectangleDoubles rect;
    };
    // Rectangles are given as x1, y1, x2, y2 with the smaller value first, even where the width or
    // height in the file is negative. The third row maps (10,5) to (2 * 10 + 1, 2 * 5 + 1) =
    // (21,11). The curve's height is 30 * t * (1 - t), which peaks at 7.5 for t = 0.5, well below
    // its control points at 10.
    const Bounds bounds[] = {
        {"10 20 -5 -5 re f", {5, 15, 10, 20}},
        {"-10 -10 m -5 -20 l S", {-10, -20, -5, -10}},
        {"2 0 0 2 1 1 cm 0 0 m 10 5 l S", {1, 1, 21, 11}},
        // a curve's bounds hug the curve, not its control points
        {"0 0 m 0 10 10 10 10 0 c S", {0, 0, 10, 7.5}},
    };
    for (const Bounds& b : bounds) {
        SCOPED_TRACE(b.content);
        Open(b.content);
        DAL::RectangleDoubles r;
        Vector()->GetBoundingRectangle(r);
        // The tolerance leaves room for a curve whose peak is found by approximation.
        EXPECT_NEAR(r.x1, b.rect.x1, 0.05);
        EXPECT_NEAR(r.y1, b.rect.y1, 0.05);
        EXPECT_NEAR(r.x2, b.rect.x2, 0.05);
        EXPECT_NEAR(r.y2, b.rect.y2, 0.05);
    }
    // No subpath: the rectangle's extremes, but an empty area.
    Open("W n");
    // With no point to take in, the rectangle keeps inverted limits, the smallest x above the
    // largest. A caller must check for this before computing a width from it.
    DAL::RectangleDoubles r;
    Vector()->GetBoundingRectangle(r);
    EXPECT_EQ(r.x1, std::numeric_limits<double>::max());
    EXPECT_EQ(r.x2, -std::numeric_limits<double>::max());
    Matrix m;
    // The area overloads may not pass those limits on: transforming the largest double could
    // overflow to infinity, so they give zeros and finite corners.
    Vector()->GetBoundingArea(r, m);
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.y2, 0);
    DAL::Points area;
    Vector()->GetBoundingArea(area);
    EXPECT_TRUE(std::isfinite(area[2].x));

    // The area: the file's geometry, with the token's edits as the matrix.
    Open("0 0 m 10 5 l S");
    auto token = Vector();
    token->Translate(3, 4);
    // The rectangle still ends at x = 10 rather than 13; the shift of (3,4) appears in the matrix
    // alone. Applying it to both would move the area twice.
    token->GetBoundingArea(r, m);
    EXPECT_EQ(r.x2, 10);
    ExpectNear(m, Matrix(1, 0, 0, 1, 3, 4), "edits");
}

// A path of thousands of subpaths of every kind (rectangles, closed and
// open polylines, curves, a placeholder left by an erase) in a row along x:
// its bounds reach the first and the last subpath exactly, and the hit test
// finds the last one and misses the gaps between them.
TEST_F(VectorTokenTest, BoundsAndHitTestOfAPathOfManySubpaths)
{
    const int count = 4000;
    // The scale of 2 doubles the coordinates in the checks below, so a result left in the path's
    // own units would be off by half.
    std::string content = "2 0 0 2 0 0 cm ";
    for (int k = 0; k < count; ++k) {
        // Subpath k covers x from 3k to 3k + 1, which leaves a gap two units wide before the next
        // one.
        const std::string x = std::to_string(3 * k), x1 = std::to_string(3 * k + 1);
        switch (k % 4) {
        case 0:
            content += x + " 0 1 1 re ";
            break;
        case 1:
            content += x + " 0 m " + x1 + " 0 l " + x1 + " 1 l h ";
            break;
        case 2:
            // the curve's control points stay inside its ends' box
            content += x + " 0 m " + x + " 0.5 " + x1 + " 0.5 " + x1 + " 1 c ";
            break;
        default:
            content += x + " 1 m " + x1 + " 0 l ";
            break;
        }
    }
    // The middle subpath reaches lowest, the last one highest.
    content += "6000 -5 m 6000.5 -5 l 11997 0 m 11998 9 l f";
    Open(content);
    // A placeholder inside the run renumbers nothing: erase the second
    // subpath's corner at 4,1 (after cm, re, m and l).
    m_content->EraseOperator(Nth(4));
    auto token = Vector();
    // 4000 subpaths come from the loop and two from the line appended after it. The erase takes
    // away a segment, not an m, so the number stays 4002.
    ASSERT_EQ(token->GetNumSubpaths(), static_cast<std::uint32_t>(count + 2));
    DAL::RectangleDoubles r;
    token->GetBoundingRectangle(r);
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.y1, -10);
    EXPECT_EQ(r.x2, 2 * 11998);
    EXPECT_EQ(r.y2, 18);
    // Inside the last rectangle (subpath 3996 at x 11988) and the last
    // closed triangle (3997 at 11991); between subpaths there is nothing.
    EXPECT_TRUE(token->IsInside(2 * 11988.5, 1));
    // The slanted side of this triangle is at y = 0.9 where x is 11991.9, so the point at 0.5 lies
    // inside, below it.
    EXPECT_TRUE(token->IsInside(2 * 11991.9, 2 * 0.5));
    // 11990 falls between the rectangle, which ends at 11989, and the triangle, which starts at
    // 11991. The last check has the rectangle's x but y = 1.5, above its top at 1.
    EXPECT_FALSE(token->IsInside(2 * 11990, 1));
    EXPECT_FALSE(token->IsInside(2 * 11988.5, 2 * 1.5));
}

// One path is edited at a time, and after each step the matrices of the other operators are
// compared with those from before it. Saving, reloading and undoing are then checked once per
// round.
TEST_F(VectorTokenTest, RandomEditsKeepEveryOtherDrawing)
{
    // The content mixes nested q and Q, a cm outside them, a clip, an image and several painting
    // operators, so an edit has neighbours that would notice a leaked matrix.
    const std::string content = "q 1 0 0 1 10 10 cm 0 0 m 50 0 l 50 50 l f 0 0 20 20 re W n /Im Do Q "
                                "0.5 0 0 0.5 5 5 cm 0 0 m 10 10 l 5 5 6 6 7 7 c S 1 0 0 RG 0 0 m 5 5 l 9 0 l h b "
                                "q 2 w 0 0 30 30 re f* Q 3 3 m 9 9 l S";
    // The fixed seed makes a failing step come back on the next run. The standard fixes the output
    // of mt19937 but not that of its distributions, which is why the draws below use the
    // remainder.
    std::mt19937 random(42);
    for (int round = 0; round < 6; ++round) {
        Open(content);
        const std::string original = Names();
        m_core->TakeSnapshot();
        for (int step = 0; step < 15; ++step) {
            // Gathered anew at each step, since earlier edits may have added or replaced
            // operators. The iterators are used again after the edit, so the other operators must
            // keep their places in the list while it runs.
            std::vector<Ops::iterator> keys;
            for (auto it = m_content->GetOperatorList().begin(); it != m_content->GetOperatorList().end(); ++it)
                if (*it && (*it)->HasCTM())
                    keys.push_back(it);
            // The matrices are copied by value before the edit, so that the later comparison has
            // the old state.
            std::vector<Matrix> ctms;
            std::vector<std::string> others;
            for (const auto& k : keys)
                ctms.push_back((*k)->GetCTM()->GetMatrix());
            // This holds positions in keys, not operators, so that pick can be compared with i
            // when the edited token is left out.
            std::vector<std::size_t> vectors;
            for (std::size_t i = 0; i < keys.size(); ++i)
                if ((*keys[i])->IsPathPaintingOperator())
                    vectors.push_back(i);
            // There is a painting operator to pick at each step because the edits replace such
            // operators but don't remove them: even the invisible mode leaves an n.
            const std::size_t pick = vectors[random() % vectors.size()];
            VectorToken token(m_core, m_content, keys[pick]);
            // Braces evaluate their elements from left to right, so the two draws come in the same
            // order with any compiler.
            const DAL::Point pivot{double(random() % 50), double(random() % 50)};
            try {
                switch (random() % 8) {
                case 0:
                    token.Translate(double(random() % 9), -2);
                    break;
                case 1:
                    token.Rotate(pivot, 0.3);
                    break;
                case 2:
                    token.MovePointTo(1, 2, 0, 0);
                    break;
                case 3:
                    // All eight values are valid modes, so an error from this call is a failure
                    // like one from the other edits.
                    token.SetRenderingMode(static_cast<DAL::RenderingMode>(random() % 8));
                    break;
                case 4:
                    token.SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0, 0});
                    break;
                case 5:
                    token.SetLineWidth(double(random() % 5));
                    break;
                case 6:
                    token.AddPoint(4, 4, 0, 0);
                    break;
                default:
                    token.Scale(pivot, 1.5, 0.5);
                    break;
                }
            } catch (const Error& e) {
                // The failure is recorded without leaving the loop, so the checks below still show
                // what the failed edit did to the content.
                ADD_FAILURE() << "edit failed with " << e.Code();
            }
            ExpectCachesConsistent();
            // An edit may place a new matrix in front of its own path. If that matrix reached past
            // the path, the operators after it would show a changed CTM here.
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (i != pick)
                    ExpectNear((*keys[i])->GetCTM()->GetMatrix(), ctms[i], "other token " + std::to_string(i));
        }
        // Taken before Save, so that what a fresh read of the page gives is compared with the
        // content as it was edited.
        const std::string edited = Text();
        ASSERT_TRUE(m_content->Save());
        auto reloaded = std::make_shared<DAL::Content>(m_core->TypedDocument, m_content->GetPage(), nullptr, 0);
        EXPECT_EQ(Written(*reloaded), edited);
        // One snapshot was taken before the first of the 15 edits, so this single undo takes back
        // the whole round, and it has to work after a save too.
        m_core->Undo(false);
        EXPECT_EQ(Names(), original);
    }
}
