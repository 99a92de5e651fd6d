// The token base: runs, the backward search and forward walk over q/Q
// blocks and ExtGStates, q/Q pairs, null tokens, and the transformation
// edits with their placement rules, atomicity and undo.

#include "TokenTestSupport.h"

#include <cmath>
#include <functional>
#include <random>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;
using DAL::Token;

namespace {

// A token of any kind over a unit square drawn by its CTM, as images are.
class SquareToken : public Token {
public:
    SquareToken(Type type, DAL::Core::Ptr core, DAL::Content::Ptr content, const OpIt& key)
        : Token(type, std::move(core), std::move(content), key)
    {
    }
    using Token::GetBoundingArea;
    // Takes the point back through the inverse of the cached CTM and tests it in the token's own
    // space, so a rotated or skewed square needs no special case. Points on the border count as
    // inside.
    bool IsInside(double x, double y) const override
    {
        GetCTMCacheRef().GetMatrix().Inverted().TransformPoint(x, y);
        return x >= 0 && x <= 1 && y >= 0 && y <= 1;
    }
    void GetBoundingRectangle(DAL::RectangleDoubles& rect) const override
    {
        // The corners come from the base overload that fills a point list, and the rectangle is
        // the smallest upright one around them. It starts from points[0] rather than from zero,
        // since a square lying wholly away from the origin would otherwise be stretched to reach
        // it.
        DAL::Points points;
        GetBoundingArea(points);
        rect.x1 = rect.x2 = points[0].x;
        rect.y1 = rect.y2 = points[0].y;
        for (const DAL::Point& p : points) {
            rect.x1 = std::min(rect.x1, p.x);
            rect.x2 = std::max(rect.x2, p.x);
            rect.y1 = std::min(rect.y1, p.y);
            rect.y2 = std::max(rect.y2, p.y);
        }
    }
    // Hands out the plain unit square and, separately, the matrix that places it. Declaring this
    // overload hides the base's overloads of the same name, which is why the class needs its
    // using-declaration for the point list version.
    void GetBoundingArea(DAL::RectangleDoubles& rect, Matrix& m) const override
    {
        rect = DAL::RectangleDoubles{0, 0, 1, 1};
        m = GetCTMCacheRef().GetMatrix();
    }
};

class TokenBaseTest : public TokenTest {
protected:
    // Makes a new token at each call over the fixture's core and content. The type is not checked
    // against the operator here, so tests can pair a key with a type that does not fit it.
    std::shared_ptr<SquareToken> Make(Token::Type type, Ops::iterator key)
    {
        return std::make_shared<SquareToken>(type, m_core, m_content, key);
    }
    std::shared_ptr<SquareToken> Vector(std::size_t index) { return Make(Token::TOKEN_VECTOR, Nth(index)); }
    // The count n is zero-based and runs over Do operators alone, so it still finds the same image
    // after q, cm and Q have been inserted before it, where an index into the whole list would
    // have shifted.
    std::shared_ptr<SquareToken> Image(std::size_t n = 0)
    {
        Ops::iterator it = NthOfType(OP_Do, n);
        return Make(Token::TOKEN_IMAGE, it);
    }
};

} // namespace

TEST_F(TokenBaseTest, RunOfAVectorTokenTakesItsPathAndClipButNoOtherOperator)
{
    // The numbers are zero-based positions in the operator list, operands not counted. In the
    // first case g is 0, m is 1, the lines are 2 and 3, h is 4, W is 5 and the key f is 6; the run
    // begins at the m and leaves the colour operator out, so first is 1.
    struct Case {
        const char* content;
        std::size_t key;
        std::vector<std::size_t> erase; // erased before the run is asked
        std::ptrdiff_t first;
    };
    const Case cases[] = {
        {"0 g 0 0 m 1 0 l 1 1 l h W f", 6, {}, 1},
        {"0 0 5 5 re W n 0 0 m 1 1 l S", 5, {}, 3},
        {"0 0 5 5 re W n 0 0 m 1 1 l S", 2, {}, 0},
        {"f", 0, {}, 0},
        {"0 g f", 1, {}, 1},
        // erased operators inside the run: the run still begins at the path
        {"q 0 0 m 1 0 l 1 1 l W n Q", 5, {4}, 1},
        {"q 0 0 m 1 0 l 1 1 l W n Q", 5, {2}, 1},
        // everything before the key erased: the key alone
        {"q 0 0 m 1 0 l n Q", 3, {1, 2}, 3},
        // an erased first operator of the path
        {"q 0 0 m 1 0 l n Q", 3, {1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        // An erased operator leaves its place in the list empty, so later positions do not shift:
        // with 1 and 2 erased from "q m l n Q", the key is still found at 3.
        for (std::size_t e : c.erase)
            m_content->EraseOperator(Nth(e));
        EXPECT_EQ(IndexOf(Vector(c.key)->GetTokenFirstOp()), c.first);
    }
    Open("0 0 m 1 1 l S");
    // The key here is the l, which builds a path but does not end one, so a vector token cannot
    // have a run there. A text token on the same key has no path to look for, and its run is the
    // key itself.
    EXPECT_EQ(CodeOf([&] { Vector(1)->GetTokenFirstOp(); }), ERR_INCONSISTENCY);
    EXPECT_EQ(IndexOf(Make(Token::TOKEN_TEXT, Nth(1))->GetTokenFirstOp()), 1);
}

TEST_F(TokenBaseTest, BackwardSearchSkipsClosedPairsAndLeavesTheTokensScope)
{
    // The start is examined too: a Tj asked for the text matrix answers with itself, because
    // showing text advances that matrix. A found of -1 means that no operator before the start
    // sets the parameter.
    struct Case {
        const char* content;
        std::size_t start;
        Token::GSParameter parameter;
        std::ptrdiff_t found;
    };
    // In the first case the search from S at 7 passes the q at 4, since the block around the token
    // is still open, and stops at the cm at 3. In the second, the Q closes a finished block, so
    // the cm inside it is skipped and nothing is found. A gs counts when its dictionary holds the
    // parameter, as GSW does for the line width and GSA does not.
    const Case cases[] = {
        {"q 1 0 0 1 5 5 cm Q 2 0 0 2 0 0 cm q 0 0 m 1 1 l S", 7, Token::GSP_CTM, 3},
        {"q 1 0 0 1 5 5 cm Q 0 0 m 1 1 l S", 5, Token::GSP_CTM, -1},
        {"BT /F1 12 Tf (a) Tj ET", 2, Token::GSP_TEXT_MATRIX, 2},
        {"BT /F1 12 Tf (a) Tj ET", 1, Token::GSP_TEXT_MATRIX, 0},
        {"BT /F1 12 Tf (a) Tj ET", 2, Token::GSP_TEXT_FONT, 1},
        {"/GSW gs 0 0 m 1 1 l S", 3, Token::GSP_LINE_WIDTH, 0},
        {"2 w /GSA gs 0 0 m 1 1 l S", 4, Token::GSP_LINE_WIDTH, 0},
        {"/GSF gs BT (a) Tj ET", 2, Token::GSP_TEXT_FONT, 0},
        {"1 0 0 RG 0 0 m 1 1 l S", 3, Token::GSP_STROKE_COLOR_SPACE, 0},
        {"/CS0 CS 0.5 SC 0 0 m S", 3, Token::GSP_STROKE_COLOR, 1},
        {"/CS0 CS 0.5 SC 0 0 m S", 3, Token::GSP_STROKE_COLOR_SPACE, 0},
        {"0.5 g 0 0 m S", 2, Token::GSP_STROKE_COLOR, -1},
        {"BT 3 TL 1 2 TD T* (a) Tj ET", 4, Token::GSP_TEXT_LEADING, 2},
        {"BT 1 2 (a) \" ET", 1, Token::GSP_CHAR_SPACING, 1},
        // a gs the resources lack sets nothing and breaks nothing
        {"2 w /Missing gs 0 0 m 1 1 l S", 4, Token::GSP_LINE_WIDTH, 0},
        {"/Missing gs 0 0 m 1 1 l S", 3, Token::GSP_CTM, -1},
        // a start at the list's end searches from the last operator
        {"2 w 0 0 m S", 99, Token::GSP_LINE_WIDTH, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        auto token = Vector(0);
        // The value 99 is a marker in the table for the end iterator, not a position. The search
        // runs from this start and not from the token's key, so a token on the first operator
        // serves every case.
        const Ops::iterator start = c.start == 99 ? m_content->GetOperatorList().end() : Nth(c.start);
        EXPECT_EQ(IndexOf(token->GetParamChangingOp(start, c.parameter)), c.found);
    }
    Open("0 0 m S");
    // The backward search answers for exactly one known parameter: zero, values it does not know
    // and two parameters joined are refused. The forward walk differs, taking a joined set and
    // also an empty one.
    for (Token::GSParameter bad : {Token::GSParameter(0), Token::GSParameter(1), Token::GSParameter(4),
                                   Token::GSP_CTM | Token::GSP_LINE_WIDTH, Token::GSParameter(1) << 37}) {
        try {
            Vector(1)->GetParamChangingOp(Nth(1), bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
            // The first entry of the error carries the refused value, so a caller can tell which
            // parameter was wrong.
            EXPECT_EQ(static_cast<Token::GSParameter>(e.entries[0].sec), bad);
        }
    }
}

TEST_F(TokenBaseTest, ForwardWalkTellsWhetherAChangeReachesAnotherOperator)
{
    // The token is the final "n"; the change is made just after the leading
    // operator of each content.
    struct Case {
        const char* between;
        Token::GSParameter set;
        bool safe;
    };
    // An operator ends the walk for a parameter only if it replaces the value. A w does so for the
    // line width, but a cm multiplies into the CTM and a Td moves on from the current line, so a
    // change made before them still shows after them. A w inside a closed q/Q pair is undone by
    // the Q and shields nothing. With two parameters both must be replaced: SC sets the colour,
    // yet the changed colour space still reaches the S.
    const Case cases[] = {
        {"0 0 m S", Token::GSP_LINE_WIDTH, false},
        {"2 w 0 0 m S", Token::GSP_LINE_WIDTH, true},
        {"Q 0 0 m S", Token::GSP_LINE_WIDTH, true},
        {"q 2 w Q 0 0 m S", Token::GSP_LINE_WIDTH, false},
        {"q 2 w q Q Q 0 0 m S", Token::GSP_LINE_WIDTH, false},
        {"q 2 w 0 0 m S Q", Token::GSP_LINE_WIDTH, true},
        {"0 0 m n", Token::GSP_LINE_WIDTH, true},
        {"/GSW gs 0 0 m S", Token::GSP_LINE_WIDTH, true},
        {"/GSA gs 0 0 m S", Token::GSP_LINE_WIDTH, false},
        {"/Missing gs 0 0 m S", Token::GSP_LINE_WIDTH, false},
        {"2 0 0 2 0 0 cm 0 0 m n", Token::GSP_CTM, false},
        {"q q /Im Do Q Q", Token::GSP_CTM, false},
        {"/Sh sh", Token::GSP_CTM, false},
        {"BT (a) Tj ET", Token::GSP_CTM, false},
        {"Q /Im Do", Token::GSP_CTM, true},
        {"1 0 0 RG 0 0 m S", Token::GSP_STROKE_COLOR, true},
        {"0.5 SC 0 0 m S", Token::GSP_STROKE_COLOR_SPACE | Token::GSP_STROKE_COLOR, false},
        {"0 0 m f", Token::GSP_STROKE_COLOR, true},
        {"BT T* (a) Tj ET", Token::GSP_TEXT_LEADING, false},
        {"BT 1 1 TD (a) Tj ET", Token::GSP_TEXT_LEADING, true},
        {"BT 1 1 (a) \" ET", Token::GSP_CHAR_SPACING, true},
        {"BT (a) ' ET", Token::GSP_TEXT_LEADING, false},
        {"BT 1 0 0 1 0 0 Tm (a) Tj ET", Token::GSP_TEXT_MATRIX, true},
        {"1 1 Td (a) Tj", Token::GSP_TEXT_MATRIX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        // The leading q takes position 0, so the walk starts at position 1, the first operator of
        // the tested piece. It also gives a Q in that piece something to close: "Q 0 0 m S" is
        // safe because the change ends with the block.
        Open(std::string("q ") + c.between + " 0 0 m n");
        const std::size_t last = m_content->GetOperatorList().size() - 1;
        auto token = Vector(last);
        EXPECT_EQ(token->IsGSParmSafeToChange(Nth(1), c.set, false), c.safe);
    }
    // Only the token's own operators before the scope closes.
    Open("q 0 0 m 1 1 l S Q 0 0 m S");
    // The walk starts on the m at 1, meets the token's own path and its S at 3, and the Q at 4
    // ends the changed scope before the second path is drawn.
    EXPECT_TRUE(Vector(3)->IsGSParmSafeToChange(Nth(1), Token::GSP_CTM, false));
    // This is an implication: if changing both parameters is safe from inside the block, then
    // changing the line width must be safe from the Q onwards.
    EXPECT_FALSE(Vector(3)->IsGSParmSafeToChange(Nth(1), Token::GSP_CTM | Token::GSP_LINE_WIDTH, false) &&
                 !Vector(3)->IsGSParmSafeToChange(Nth(4), Token::GSP_LINE_WIDTH, false));
    // With stop-at-token the walk ends true at the token.
    Open("0 0 m S 0 0 m S");
    // The token is the first S, at 1. The second S, at 3, would be drawn with the new width, so
    // the answer turns to false as soon as the walk may go past the token.
    EXPECT_TRUE(Vector(1)->IsGSParmSafeToChange(Nth(0), Token::GSP_LINE_WIDTH, true));
    EXPECT_FALSE(Vector(1)->IsGSParmSafeToChange(Nth(0), Token::GSP_LINE_WIDTH, false));
    EXPECT_TRUE(Vector(1)->IsGSParmSafeToChange(m_content->GetOperatorList().end(), Token::GSP_LINE_WIDTH, false));
    EXPECT_TRUE(Vector(1)->IsGSParmSafeToChange(Nth(0), 0, false));
}

// Unlike the parameter search, this one begins before the given position, so a w at the start does
// not find itself. It also looks for an operator type and accepts others with the same effect: a
// gs with a font for Tf, the double quote operator for Tc, TD for TL. A BT bars the way to an
// earlier Tm, because it resets the text matrix.
TEST_F(TokenBaseTest, LastOperatorOfTheSameContext)
{
    struct Case {
        const char* content;
        std::size_t from;
        OperatorTypeId type;
        std::ptrdiff_t found;
    };
    const Case cases[] = {
        {"1 0 0 1 0 0 Tm BT (a) Tj ET", 2, OP_Tm, -1},
        {"BT 1 0 0 1 0 0 Tm (a) Tj ET", 2, OP_Tm, 1},
        {"/GSF gs BT (a) Tj ET", 2, OP_Tf, 0},
        {"/GSW gs BT (a) Tj ET", 2, OP_Tf, -1},
        {"/GSW gs 0 0 m S", 2, OP_w, 0},
        {"2 w q 3 w Q 0 0 m S", 5, OP_w, 0},
        {"2 w q 0 0 m S", 3, OP_w, 0},
        {"BT 1 2 (a) \" (b) Tj ET", 2, OP_Tc, 1},
        {"BT 1 2 TD (b) Tj ET", 2, OP_TL, 1},
        {"2 w 0 0 m S", 0, OP_w, -1},
        {"/Missing gs 0 0 m S", 2, OP_w, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        auto token = Vector(m_content->GetOperatorList().size() - 1);
        // The position is both input and output: it moves to the operator found, and stays where
        // it was when there is none, which the last check of the loop relies on.
        Ops::iterator position = Nth(c.from);
        const bool found = token->FindLastOpSameContext(c.type, position);
        EXPECT_EQ(found, c.found >= 0);
        EXPECT_EQ(IndexOf(position), found ? c.found : static_cast<std::ptrdiff_t>(c.from));
    }
}

TEST_F(TokenBaseTest, QPairsWrapTheRunAndUndoInOneStep)
{
    Open("0 g 0 0 m 1 1 l W n /Im Do 0 0 m S");
    const std::string original = Names();
    m_core->TakeSnapshot();
    Image()->InsertQPair();
    EXPECT_EQ(Names(), "g m l W n q Do Q m S");
    // The image's pair went in behind position 4, so the n of the clipping path is still found
    // there. The pair goes around the whole run from m to n, because a q between the path and the
    // operator that ends it would break the path.
    Vector(4)->InsertQPair();
    EXPECT_EQ(Names(), "g q m l W n Q q Do Q m S");
    // One snapshot covers both insertions, so a single undo takes back the two pairs together.
    m_core->Undo(false);
    EXPECT_EQ(Names(), original);

    Open("BT (a) Tj ET");
    auto text = Make(Token::TOKEN_TEXT, Nth(1));
    EXPECT_EQ(CodeOf([&] { text->InsertQPair(); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // The overload that is given an operator wraps just that one and does not look at the token's
    // type, so it works where the plain call has refused the text token.
    text->InsertQPair(Nth(0));
    EXPECT_EQ(Names(), "q BT Q Tj ET");
}

TEST_F(TokenBaseTest, ANullTokenRefusesEverythingButItsKindAndNullness)
{
    // The three path operators are erased after both tokens are made. The vector token's key is
    // then an empty place in the list, while the image token in the same list stays alive.
    Open("0 0 m 1 1 l S /Im Do");
    auto vector = Vector(2);
    auto image = Image();
    for (std::size_t i = 0; i < 3; ++i)
        m_content->EraseOperator(Nth(i));
    EXPECT_TRUE(vector->IsNull());
    EXPECT_FALSE(image->IsNull());
    EXPECT_EQ(vector->GetTokenType(), Token::TOKEN_VECTOR);
    const DAL::Point p{1, 1};
    // The calls are kept in a list so that a failure is reported with its index and the remaining
    // calls still run.
    const std::vector<std::function<void()>> calls = {
        [&] { vector->GetCTMCacheRef(); },
        [&] { vector->GetTokenFirstOp(); },
        [&] { vector->InsertQPair(); },
        [&] { vector->Translate(1, 1); },
        [&] { vector->Rotate(p, 1); },
        [&] { vector->GetRotate(); },
        [&] { vector->SetTransformationMatrix(Matrix()); },
        [&] { vector->ResetPropertiesToDefaults(); },
        [&] { vector->FlattenTransformation(); },
        [&] { vector->IsGSParmSafeToChange(Nth(0), Token::GSP_CTM, false); },
        [&] {
            DAL::Points points;
            vector->GetBoundingArea(points);
        },
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(CodeOf(calls[i]), ERR_OBJECT_NOT_FOUND) << "call " << i;
    // The backward search needs no live key.
    EXPECT_EQ(IndexOf(vector->GetParamChangingOp(Nth(3), Token::GSP_CTM)), -1);
    // A key without a cache.
    EXPECT_EQ(CodeOf([&] { Make(Token::TOKEN_IMAGE, Nth(0))->GetCTMCacheRef(); }), ERR_OBJECT_NOT_FOUND);
    // Here the key is live, but an m holds no cached CTM. That is ERR_INCONSISTENCY with the
    // operator's type in the first entry, as opposed to ERR_OBJECT_NOT_FOUND for an empty place.
    Open("0 0 m S");
    try {
        Make(Token::TOKEN_IMAGE, Nth(0))->GetCTMCacheRef();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_INCONSISTENCY);
        EXPECT_EQ(e.entries[0].sec, OP_m);
    }
}

TEST_F(TokenBaseTest, ComponentsOfTheCachedCTM)
{
    Open("2 0 0 3 10 20 cm /Im Do");
    auto image = Image();
    double x = 0, y = 0;
    image->GetTranslate(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    image->GetScale(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(image->GetRotate(), 0);
    image->GetSkew(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // Rotation with scale stays in the undecomposed part.
    Open("2 0 0 2 0 0 cm 0 1 -1 0 0 0 cm /Im Do");
    image = Image();
    EXPECT_EQ(image->GetScaleX(), 1);
    EXPECT_EQ(image->GetScaleY(), 1);
    EXPECT_EQ(image->GetRotate(), 0);
    Matrix m;
    image->GetTransformationMatrix(m);
    ExpectNear(m, Matrix(0, 2, -2, 0, 0, 0), "whole matrix");
    // The list starts with a stray point to show that it is replaced and not appended to: four
    // corners must come back, not five.
    DAL::Points points{{9, 9}};
    image->GetBoundingArea(points);
    ASSERT_EQ(points.size(), 4u);
    // Corner 2 is the one opposite the origin. The matrix (0, 2, -2, 0, 0, 0) takes (1, 1) to x =
    // 0 * 1 - 2 * 1 = -2 and y = 2 * 1 + 0 * 1 = 2.
    EXPECT_NEAR(points[2].x, -2, 1e-9);
    EXPECT_NEAR(points[2].y, 2, 1e-9);
}

TEST_F(TokenBaseTest, EditsPlaceTheirCmSoThatOnlyTheTokenMoves)
{
    struct Case {
        const char* content;
        std::function<void(Token&)> edit;
        const char* after;
    };
    const DAL::Point p{100, 100};
    // Two questions decide the outcome: whether an existing cm can be rewritten without moving
    // something else, and whether a new cm would reach a later operator. In the case with the
    // outer cm the S also depends on it, so the edit puts its own cm inside the pair that is
    // already there.
    const Case cases[] = {
        // alone on the page: a cm right before the image, no pair
        {"/Im Do", [](Token& t) { t.Translate(5, 0); }, "cm Do"},
        // another painting operator after it in the same scope
        {"/Im Do 0 0 m S", [](Token& t) { t.Translate(5, 0); }, "q cm Do Q m S"},
        // a second edit rewrites the first one's cm
        {"/Im Do 0 0 m S",
         [p](Token& t) {
             t.Translate(5, 0);
             t.Rotate(p, 1);
             t.Scale(p, 2, 3);
         },
         "q cm Do Q m S"},
        // a cm no other operator uses is rewritten
        {"q 2 0 0 2 0 0 cm /Im Do Q 0 0 m S", [](Token& t) { t.Translate(5, 0); }, "q cm Do Q m S"},
        // a cm in the enclosing scope with its own user after the pair
        {"2 0 0 2 0 0 cm q /Im Do Q 0 0 m S", [](Token& t) { t.Translate(5, 0); }, "cm q cm Do Q m S"},
        {"/Im Do", [](Token& t) { t.SetTransformationMatrix(Matrix(1, 0, 0, 1, 0, 0)); }, "Do"},
        {"3 0 0 3 0 0 cm /Im Do", [](Token& t) { t.ResetPropertiesToDefaults(); }, "cm Do"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        auto image = Image();
        Matrix before;
        image->GetTransformationMatrix(before);
        c.edit(*image);
        // Names compares the kinds of operators and not their operands; that the numbers in the cm
        // are right is covered by the cache check that follows.
        EXPECT_EQ(Names(), c.after);
        ExpectCachesConsistent();
    }
}

// A Q restores the clipping path along with the CTM, so enclosing the path in a pair would take
// the clip away from the fill it is meant for. The edit therefore leaves the path in the open
// scope and cancels its cm with an inverse one after the n.
TEST_F(TokenBaseTest, AClippingPathIsMovedWithoutAPairThatWouldEndItsClip)
{
    struct Case {
        const char* content;
        std::size_t key;
        std::function<void(Token&)> edit;
        const char* after;
        Matrix placed;
    };
    const DAL::Point p{5, 5};
    const Case cases[] = {
        // later drawing uses the CTM: the move is taken back right after the path
        {"0 0 10 10 re W n 0 0 100 100 re f", 2, [](Token& t) { t.Translate(5, 0); }, "cm re W n cm re f",
         Matrix(1, 0, 0, 1, 5, 0)},
        // further edits rewrite that pair instead of adding one
        {"0 0 10 10 re W n 0 0 100 100 re f", 2,
         [p](Token& t) {
             t.Translate(5, 0);
             t.Rotate(p, std::acos(-1.0) / 2);
             t.Translate(0, 2);
         },
         "cm re W n cm re f", Matrix(0, 1, -1, 0, 10, 7)},
        // nothing drawn after it: a cm before the path alone
        {"0 0 10 10 re W n", 2, [](Token& t) { t.Translate(5, 0); }, "cm re W n", Matrix(1, 0, 0, 1, 5, 0)},
        // a path that is not a clip is still enclosed
        {"0 0 10 10 re n 0 0 100 100 re f", 1, [](Token& t) { t.Translate(5, 0); }, "q cm re n Q re f",
         Matrix(1, 0, 0, 1, 5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        const std::string original = Names();
        m_core->TakeSnapshot();
        auto token = Vector(c.key);
        // In the second case the first move gives an origin of (5, 0). A quarter turn about (5, 5)
        // takes a point (x, y) to (10 - y, x), so the origin goes to (10, 5), and the last move of
        // 2 upwards gives (10, 7), the e and f of the expected matrix.
        c.edit(*token);
        EXPECT_EQ(Names(), c.after);
        Matrix placed;
        token->GetTransformationMatrix(placed);
        ExpectNear(placed, c.placed, "the path");
        // every cache, the later fill's identity included, is what the operators give
        ExpectCachesConsistent();
        // Reads the cache on the n itself instead of asking the token, so the matrix held by the
        // operator that sets the clip is checked directly.
        ExpectNear((*NthOfType(OP_n))->GetCTM()->GetMatrix(), c.placed, "the clip");
        m_core->Undo(false);
        EXPECT_EQ(Names(), original);
    }
}

TEST_F(TokenBaseTest, PivotedEditsKeepThePivotWhereItWas)
{
    const double pi = std::acos(-1.0);
    Open("/Im Do");
    auto image = Image();
    // A quarter turn about (100, 100) takes (x, y) to (200 - y, x), which is where the 200 in the
    // expected matrix comes from.
    image->Rotate({100, 100}, pi / 2);
    Matrix m;
    image->GetTransformationMatrix(m);
    ExpectNear(m, Matrix(0, 1, -1, 0, 200, 0), "rotated", 1e-9);
    EXPECT_NEAR(image->GetRotate(), pi / 2, 1e-12);

    // Scale along the rotated axis, about a pivot that stays.
    const DAL::Point pivot{30, 40};
    image->ScaleX(pivot, 2);
    EXPECT_EQ(image->GetScaleX(), 2);
    image->GetTransformationMatrix(m);
    // The token's x axis now points up and is twice as long.
    EXPECT_NEAR(m.a, 0, 1e-9);
    EXPECT_NEAR(m.b, 2, 1e-9);
    double x = 30, y = 40;
    Matrix before = m;
    image->SkewX(pivot, 0.3);
    image->GetTransformationMatrix(m);
    // The pivot is taken back into the token's space by the matrix from before the skew and out
    // again by the new one. It must land on (30, 40) again, which would fail if the skew turned
    // about the origin instead.
    before.Inverted().TransformPoint(x, y);
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, 30, 1e-9);
    EXPECT_NEAR(y, 40, 1e-9);
    ExpectCachesConsistent();

    // Flattening keeps the matrix and clears the components; a later
    // rotation turns about its pivot as before.
    image->GetTransformationMatrix(before);
    image->FlattenTransformation();
    image->GetTransformationMatrix(m);
    ExpectNear(m, before, "flattened", 1e-12);
    EXPECT_EQ(image->GetRotate(), 0);
    EXPECT_EQ(image->GetScaleX(), 1);
    image->Rotate(pivot, 0.5);
    // The matrix read just before flattening still serves as the old placement, since flattening
    // has been shown to keep it.
    x = 30, y = 40;
    before.Inverted().TransformPoint(x, y);
    image->GetTransformationMatrix(m);
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, 30, 1e-9);
    EXPECT_NEAR(y, 40, 1e-9);

    // Shear and skew agree on an unskewed token.
    Open("/Im Do /Im Do");
    // Both images are drawn in the same scope, so the comparison also depends on the first edit
    // staying with its own image; if it leaked, the second matrix would hold the shear as well.
    auto a = Image(0);
    auto b = Image(1);
    a->ShearX(pivot, 0.5);
    b->SkewY(pivot, std::atan(0.5));
    Matrix ma, mb;
    a->GetTransformationMatrix(ma);
    b->GetTransformationMatrix(mb);
    ExpectNear(ma, mb, "shear and skew", 1e-12);
    // A horizontal shear moves points in x by h times y.
    double sx = 0, sy = 50;
    // The point (0, 50) lies 10 above the pivot's height of 40, so a shear of 0.5 moves it 5 to
    // the right and leaves its height alone.
    ma.TransformPoint(sx, sy);
    EXPECT_NEAR(sx, (50 - 40) * 0.5, 1e-9);
    EXPECT_NEAR(sy, 50, 1e-9);
}

TEST_F(TokenBaseTest, EditsThatChangeNothingRecordNothing)
{
    // The path after the image makes an unwanted edit easy to see: a move recorded here would add
    // q, cm and Q around the Do.
    Open("/Im Do 0 0 m S");
    auto image = Image();
    const DAL::Point p{3, 4};
    image->Translate(0, 0);
    image->Scale(p, 1, 1);
    image->Rotate(p, 0);
    image->Skew(p, 0, 0);
    image->Shear(p, 0, 0);
    image->ResetPropertiesToDefaults();
    image->SetTransformationMatrix(Matrix());
    EXPECT_FALSE(m_content->IsModified());
    EXPECT_EQ(Names(), "Do m S");
}

TEST_F(TokenBaseTest, AFailedEditLeavesCacheAndOperatorsAsTheyWere)
{
    struct Case {
        const char* content;
        std::function<void(Token&)> edit;
        ErrorCode code;
    };
    const DAL::Point p{1, 1};
    // The first three cases start from a CTM that has collapsed to a point and cannot be inverted.
    // In the fourth the new matrix is the singular one, with 1 * 4 - 2 * 2 = 0, and in the last a
    // scale factor of zero would flatten the image.
    const Case cases[] = {
        {"0 0 0 0 5 5 cm /Im Do", [](Token& t) { t.Translate(1, 0); }, ERR_PDF_SYNTAX},
        {"0 0 0 0 5 5 cm /Im Do", [](Token& t) { t.SetTransformationMatrix(Matrix(2, 0, 0, 2, 0, 0)); },
         ERR_PDF_SYNTAX},
        {"0 0 0 0 5 5 cm /Im Do", [p](Token& t) { t.Rotate(p, 1); }, ERR_WRONG_PARAM},
        {"/Im Do", [](Token& t) { t.SetTransformationMatrix(Matrix(1, 2, 2, 4, 0, 0)); }, ERR_WRONG_PARAM},
        {"/Im Do", [p](Token& t) { t.Scale(p, 0, 1); }, ERR_WRONG_PARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        auto image = Image();
        // This must be a copy. A reference would follow the cache, and the comparison after the
        // failed edit would then hold whatever the edit had left behind.
        const DecomposedMatrix cache = image->GetCTMCacheRef();
        const std::string text = Text();
        EXPECT_EQ(CodeOf([&] { c.edit(*image); }), c.code);
        EXPECT_TRUE(image->GetCTMCacheRef() == cache);
        EXPECT_EQ(Text(), text);
        EXPECT_FALSE(m_content->IsModified());
    }
    // UpdateCTMOps refuses a text token and singular matrices in that order.
    Open("BT /F1 1 Tf (a) Tj ET");
    auto text = Make(Token::TOKEN_TEXT, Nth(2));
    // The arguments are wrong in more than one way on purpose, to fix the order of the checks: the
    // token's type first, then the first matrix with ERR_PDF_SYNTAX, then the second with
    // ERR_WRONG_PARAM.
    EXPECT_EQ(CodeOf([&] { text->UpdateCTMOps(Matrix(0, 0, 0, 0, 0, 0), Matrix()); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    Open("/Im Do");
    EXPECT_EQ(CodeOf([&] { Image()->UpdateCTMOps(Matrix(0, 0, 0, 0, 0, 0), Matrix(0, 0, 0, 0, 0, 0)); }),
              ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Image()->UpdateCTMOps(Matrix(), Matrix(0, 0, 0, 0, 0, 0)); }), ERR_WRONG_PARAM);
}

TEST_F(TokenBaseTest, ABrokenGsAboveTheTokenDoesNotBlockItsEdits)
{
    Open("/Missing gs q /Im Do Q 0 0 m S");
    auto image = Image();
    // The missing dictionary lies on the path of the search for the operator that set the CTM. The
    // edit has to pass over it and still find that the existing pair keeps the new cm away from
    // the S.
    image->Translate(3, 4);
    EXPECT_EQ(Names(), "gs q cm Do Q m S");
    ExpectCachesConsistent();
}

TEST_F(TokenBaseTest, RandomEditsMoveOnlyTheEditedTokenAndUndoInOneStep)
{
    // The content mixes the situations that need different placements: an image and a path under
    // one cm, a clip with drawing after it, an image alone in a pair, and images and paths that
    // share the outermost scope.
    const std::string content = "q 1 0 0 1 10 10 cm 0 0 m 50 0 l 50 50 l f 2 0 0 2 0 0 cm /Im Do Q "
                                "q 0.5 0 0 0.5 5 5 cm 0 0 20 20 re W n /Im Do 0 0 m 10 10 l S Q "
                                "1 0 0 1 3 3 cm 0 0 m 5 5 l S q /Im Do Q /Im Do 0 0 m 1 1 l b";
    // The fixed seed makes a failing step come up again on the next run.
    std::mt19937 random(44);
    for (int round = 0; round < 8; ++round) {
        Open(content);
        const std::string original = Names();
        m_core->TakeSnapshot();
        // The keys are collected once, before any edit, and used through all twelve steps, so
        // edits must leave the iterators of existing operators valid. Operators inserted later are
        // not in this list.
        std::vector<Ops::iterator> keys;
        for (auto it = m_content->GetOperatorList().begin(); it != m_content->GetOperatorList().end(); ++it)
            if ((*it)->HasCTM())
                keys.push_back(it);
        for (int step = 0; step < 12; ++step) {
            const std::size_t pick = random() % keys.size();
            const Ops::iterator key = keys[pick];
            auto token = Make((*key)->GetTypeId() == OP_Do ? Token::TOKEN_IMAGE : Token::TOKEN_VECTOR, key);
            std::vector<Matrix> others;
            // The picked token's matrix is stored too, although it is not compared, so that others
            // and keys share the same indices.
            for (const auto& k : keys)
                others.push_back((*k)->GetCTM()->GetMatrix());
            const DAL::Point pivot{double(random() % 100), double(random() % 100)};
            switch (random() % 5) {
            case 0:
                // The remainder is converted to double before 10 is taken off, giving -10 to 9;
                // subtracting from the unsigned number would wrap round for small values.
                token->Translate(double(random() % 20) - 10, double(random() % 20));
                break;
            case 1:
                token->Rotate(pivot, 0.1 * double(random() % 30));
                break;
            case 2:
                // The x factor runs from 0.5 to 3.5 and is never zero, since a zero factor is
                // refused with an error.
                token->Scale(pivot, 0.5 + double(random() % 4), 1.5);
                break;
            case 3:
                token->Skew(pivot, 0.2, -0.1);
                break;
            default:
                // The determinant is 1 * 2 - 0.5 * 0 = 2 whatever the offset, so the matrix can
                // always be inverted and the next edit has a valid start.
                token->SetTransformationMatrix(Matrix(1, 0.5, 0, 2, double(random() % 30), 7));
                break;
            }
            ExpectCachesConsistent();
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (i != pick)
                    ExpectNear((*keys[i])->GetCTM()->GetMatrix(), others[i], "other token " + std::to_string(i));
        }
        // Saved and loaded again, the list gives the same operators.
        const std::string edited = Text();
        ASSERT_TRUE(m_content->Save());
        // A second content object reads the page afresh, so the comparison tests what was saved
        // and not the list still held in memory.
        auto reloaded = std::make_shared<DAL::Content>(m_core->TypedDocument, m_content->GetPage(), nullptr, 0);
        EXPECT_EQ(Written(*reloaded), edited);
        // The snapshot was taken before the first of the twelve edits, so one undo must bring back
        // the opening list, even with a save in between.
        m_core->Undo(false);
        EXPECT_EQ(Names(), original);
    }
}
