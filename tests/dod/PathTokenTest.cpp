// Path values, and the colours and line style of path tokens: what is read
// through q/Q blocks, gs dictionaries and named colour spaces, where each
// setter rewrites, inserts or encloses, what it refuses, and undo.

#include "TokenTestSupport.h"

#include "DOD/DAL/Initialize.h"
#include "DOD/DAL/Path.h"
#include "DOD/DAL/PathToken.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;
using DAL::PathToken;
using DAL::Token;

namespace {

// A path token whose geometry the tests do not need.
class BarePathToken : public PathToken {
public:
    using PathToken::PathToken;
    // These overrides supply no geometry: the hit test is false and the output arguments keep
    // whatever the caller put in them.
    bool IsInside(double, double) const override { return false; }
    void GetBoundingRectangle(DAL::RectangleDoubles&) const override {}
    void GetBoundingArea(DAL::RectangleDoubles&, Matrix&) const override {}
};

class PathTokenTest : public TokenTest {
protected:
    // The token over the last painting or text-showing operator.
    std::shared_ptr<BarePathToken> Last()
    {
        Ops& list = m_content->GetOperatorList();
        // Tests the operator before comparing with begin(), so the first one is examined too and
        // the iterator does not step in front of it. The list must hold at least one operator,
        // because the walk starts at the one before end().
        for (auto it = std::prev(list.end());; --it) {
            if ((*it)->IsPathPaintingOperator())
                return std::make_shared<BarePathToken>(Token::TOKEN_VECTOR, m_core, m_content, it);
            if ((*it)->IsTextShowingOperator())
                return std::make_shared<BarePathToken>(Token::TOKEN_TEXT, m_core, m_content, it);
            if (it == list.begin())
                break;
        }
        ADD_FAILURE() << "no token";
        return nullptr;
    }
    // The index counts operators from 0 and skips operands: in "2 w 0 0 m S 0 0 m S" the w is 0,
    // the first S is 2 and the second S is 4.
    std::shared_ptr<BarePathToken> VectorAt(std::size_t index)
    {
        return std::make_shared<BarePathToken>(Token::TOKEN_VECTOR, m_core, m_content, Nth(index));
    }
};

// Turns a path into a short string that a table row can hold. Coordinates are cut to int, so the
// rows use whole numbers.
std::string Describe(const Corvanta::DOD::DAL::Path& path)
{
    std::string out;
    for (unsigned i = 0; i < path.ElementCount(); ++i) {
        const auto e = path.ElementAt(i);
        switch (e->GetElemntType()) {
        case DAL::MoveToElement: {
            const auto& p = static_cast<const DAL::ElementMoveTo&>(*e).m_point;
            out += "M" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " ";
            break;
        }
        case DAL::LineToElement: {
            const auto& p = static_cast<const DAL::ElementLineTo&>(*e).m_point;
            out += "L" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " ";
            break;
        }
        case DAL::CubicToElement: {
            const auto& c = static_cast<const DAL::ElementCubicTo&>(*e);
            // Samples one coordinate from each end of the curve: control points (1,2) and (3,4)
            // with end point (5,6) give "C1,6".
            out += "C" + std::to_string(int(c.m_control1.x)) + "," + std::to_string(int(c.m_endPoint.y)) + " ";
            break;
        }
        case DAL::CloseSubPathElement:
            out += "Z ";
            break;
        }
    }
    return out;
}

} // namespace

TEST(PathValueTest, DrawingCallsCollapseMovesAndCloses)
{
    using DAL::Path;
    struct Case {
        const char* name;
        std::function<void(Path&)> draw;
        const char* elements;
    };
    // A line or curve on an empty path first gets a move to the origin, which is where the "M0,0"
    // in the expected strings comes from.
    const Case cases[] = {
        {"line on empty", [](Path& p) { p.LineTo(5, 5); }, "M0,0 L5,5 "},
        {"cubic on empty",
         [](Path& p) {
             p.CubicTo({1, 2}, {3, 4}, {5, 6});
         },
         "M0,0 C1,6 "},
        {"moves collapse",
         [](Path& p) {
             p.MoveTo(1, 1);
             p.MoveTo(DAL::Point{2, 2});
         },
         "M2,2 "},
        {"second close does nothing",
         [](Path& p) {
             p.MoveTo(1, 1);
             p.LineTo(2, 2);
             p.LineTo(3, 1);
             p.CloseSubPath();
             p.CloseSubPath();
         },
         "M1,1 L2,2 L3,1 Z "},
        {"close replaces a trailing move",
         [](Path& p) {
             p.MoveTo(1, 1);
             p.LineTo(2, 2);
             p.MoveTo(7, 7);
             // The last element is the move to 7,7, so the close takes its place and the move is
             // gone from the result, which ends the subpath drawn before it.
             p.CloseSubPath();
         },
         "M1,1 L2,2 Z "},
        {"single move closed",
         [](Path& p) {
             p.MoveTo(1, 1);
             // The same replacement applied to a lone move leaves Z as the first element, so code
             // that walks a path must accept a close with no move before it.
             p.CloseSubPath();
         },
         "Z "},
        {"close on empty", [](Path& p) { p.CloseSubPath(); }, ""},
        {"cleared then drawn",
         [](Path& p) {
             p.MoveTo(4, 4);
             p.LineTo(5, 5);
             p.Clear();
             // Clear also forgets the current point: the line starts from 0,0 and not from 5,5,
             // where the earlier drawing ended.
             p.LineTo(1, 2);
         },
         "M0,0 L1,2 "},
    };
    for (const Case& c : cases) {
        Path path;
        c.draw(path);
        EXPECT_EQ(Describe(path), c.elements) << c.name;
        // A copy is an independent value.
        Path copy = path;
        // Emptying the source after the copy was taken would show up in the copy if the two shared
        // their element list.
        path.Clear();
        EXPECT_EQ(Describe(copy), c.elements) << c.name;
        // The count itself is the first invalid index. For the "close on empty" row this asks an
        // empty path for element 0.
        EXPECT_THROW(copy.ElementAt(copy.ElementCount()), std::out_of_range);
    }
}

TEST_F(PathTokenTest, LineStyleInForceThroughBlocksAndExtGStates)
{
    struct Case {
        const char* content;
        double width;
        DAL::LineCapStyle cap;
        DAL::LineJoinStyle join;
        double miter;
        std::vector<double> dashes;
        double phase;
    };
    // With no operator in force the values are width 1, butt cap, miter join, limit 10 and a solid
    // line. Q brings back the 2 of "2 w q 5 w Q", while without the Q the 5 holds. The cap number
    // 3 does not exist and reads as butt, yet the j after it still counts. Two gs operators in a
    // row add up, the second leaving in place what the first one set.
    const Case cases[] = {
        {"0 0 m 1 1 l S", 1, DAL::ButtCap, DAL::MiterJoin, 10, {}, 0},
        {"S", 1, DAL::ButtCap, DAL::MiterJoin, 10, {}, 0},
        {"2 w q 5 w Q 0 0 m 1 1 l S", 2, DAL::ButtCap, DAL::MiterJoin, 10, {}, 0},
        {"2 w q 5 w 0 0 m 1 1 l S", 5, DAL::ButtCap, DAL::MiterJoin, 10, {}, 0},
        {"3 J 1 j 0 0 m S", 1, DAL::ButtCap, DAL::RoundJoin, 10, {}, 0},
        {"2 J 4 M [4 0] 2 d 0 0 m S", 1, DAL::ProjectingSquareCap, DAL::MiterJoin, 4, {4, 0}, 2},
        {"1 w /GSW gs 0 0 m S", 3, DAL::ButtCap, DAL::MiterJoin, 10, {}, 0},
        {"1 w /GSA gs 0 0 m S", 1, DAL::ButtCap, DAL::MiterJoin, 10, {}, 0},
        {"/GSD gs /GSL gs 0 0 m S", 1, DAL::ProjectingSquareCap, DAL::RoundJoin, 4, {3, 2}, 1},
        // a gs the resources lack sets nothing
        {"6 w /Missing gs 0 0 m S", 6, DAL::ButtCap, DAL::MiterJoin, 10, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        auto token = Last();
        EXPECT_EQ(token->GetLineWidth(), c.width);
        EXPECT_EQ(token->GetLineCap(), c.cap);
        EXPECT_EQ(token->GetLineJoin(), c.join);
        EXPECT_EQ(token->GetMiterLimit(), c.miter);
        const DAL::LineDashPattern dash = token->GetLineDashPattern();
        EXPECT_EQ(dash.dashArray, c.dashes);
        EXPECT_EQ(dash.phase, c.phase);
    }
}

TEST_F(PathTokenTest, ColoursInForce)
{
    struct Case {
        const char* content;
        bool stroke;
        DAL::ColorModel model;
        std::vector<double> expected;
    };
    // The model is the one asked for and need not be the one in the content: CMYK 0 0 0 0 has no
    // ink, so as gray it reads 1, which is white. Choosing a colour space without a colour gives
    // that space's initial colour, black for DeviceRGB. Stroke and fill are separate, so "1 g"
    // leaves the stroke at 0.
    const Case cases[] = {
        {"0 0 m S", true, DAL::CM_GRAY, {0}},
        {"0 0 m S", false, DAL::CM_RGB, {0, 0, 0}},
        {"1 0 0 RG q 0 1 0 RG Q 0 0 m S", true, DAL::CM_RGB, {1, 0, 0}},
        {"/DeviceRGB cs 0 0 1 sc 0 0 m f", false, DAL::CM_RGB, {0, 0, 1}},
        {"/DeviceRGB cs 0 0 m f", false, DAL::CM_RGB, {0, 0, 0}},
        {"/DeviceCMYK CS 0 0 0 0 SC 0 0 m S", true, DAL::CM_GRAY, {1}},
        {"/Idx cs 1 sc 0 0 m f", false, DAL::CM_RGB, {0, 0, 1}},
        {"1 g 0 0 m S", true, DAL::CM_GRAY, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        auto token = Last();
        std::vector<double> out;
        if (c.stroke)
            token->GetStrokeColor(c.model, c.model == DAL::CM_GRAY ? DAL::CS_GRAY_GAMMA_2_2 : DAL::CS_SRGB, out);
        else
            token->GetFillColor(c.model, c.model == DAL::CM_GRAY ? DAL::CS_GRAY_GAMMA_2_2 : DAL::CS_SRGB, out);
        ASSERT_EQ(out.size(), c.expected.size());
        // The tolerance leaves room for rounding when a colour is converted from the space in the
        // content to the one requested.
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 0.02) << i;
    }
    std::vector<double> out;
    // The uppercase CS selects Pattern for stroking alone. Reading the stroke colour has to fail
    // because a pattern has no components to convert, while the fill keeps its own space and is
    // still readable.
    Open("/Pattern CS 0 0 m S");
    EXPECT_EQ(CodeOf([&] { Last()->GetStrokeColor(DAL::CM_RGB, DAL::CS_SRGB, out); }), ERR_PDF_UNSUPPORTED_FEATURE);
    EXPECT_EQ(CodeOf([&] { Last()->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, out); }), ErrorCode(0));
    // Opening content that names an unknown colour space succeeds; the error appears when the
    // colour is asked for.
    Open("/Nowhere cs 0 0 m f");
    EXPECT_EQ(CodeOf([&] { Last()->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, out); }), ERR_PDF_STREAM_CORRUPTED);
}

TEST_F(PathTokenTest, LineSettersRewriteInsertOrEnclose)
{
    struct Case {
        const char* content;
        std::function<void(PathToken&)> set;
        const char* after; // operator names
        bool modified;
        std::ptrdiff_t key = -1; // the token's operator; -1 the last
    };
    // Names() gives operators without operands, so "w m S" looks the same after 2 w becomes 4 w,
    // and the modified flag is what tells a rewrite from no change. In the row with key 4, the w
    // at 0 also serves the S at 2 and so must stay. A new w before the second path would reach the
    // S at 6 as well, hence the q and Q around it.
    const Case cases[] = {
        // the value in force: nothing changes, nothing is recorded
        {"2 w 0 0 m S", [](PathToken& t) { t.SetLineWidth(2); }, "w m S", false},
        {"0 0 m S", [](PathToken& t) { t.SetLineWidth(1); }, "m S", false},
        {"/GSD gs 0 0 m S",
         [](PathToken& t) {
             t.SetLineDashPattern({{3, 2}, 1});
         },
         "gs m S", false},
        // the token's own setter is rewritten
        {"2 w 0 0 m S", [](PathToken& t) { t.SetLineWidth(4); }, "w m S", true},
        // a w shared with an earlier path is left, one before the token is added
        {"2 w 0 0 m S 0 0 m S", [](PathToken& t) { t.SetLineWidth(4); }, "w m S w m S", true},
        // ... enclosed when a later path would see it
        {"2 w 0 0 m S 0 0 m S 0 0 m S", [](PathToken& t) { t.SetLineWidth(4); }, "w m S q w m S Q m S", true, 4},
        // a value from a gs or the default is overridden by a new operator
        {"/GSL gs 0 0 m S", [](PathToken& t) { t.SetLineCap(DAL::RoundCap); }, "gs J m S", true},
        {"0 0 m S 0 0 m f", [](PathToken& t) { t.SetLineJoin(DAL::BevelJoin); }, "q j m S Q m f", true, 1},
        {"0 0 m S 0 0 m f", [](PathToken& t) { t.SetLineJoin(DAL::BevelJoin); }, "m S j m f", true},
        {"0 0 m S", [](PathToken& t) { t.SetMiterLimit(3); }, "M m S", true},
        {"[2 2] 0 d 0 0 m S", [](PathToken& t) { t.SetLineDashPattern({}); }, "d m S", true},
        // a dotted line of round caps holds a zero
        {"0 0 m S",
         [](PathToken& t) {
             t.SetLineDashPattern({{0, 4}, 0});
         },
         "d m S", true},
        // an n that follows uses no line style: no pair
        {"0 0 m S 0 0 m n", [](PathToken& t) { t.SetLineWidth(9); }, "w m S m n", true, 1},
        // a clipping path is not enclosed (the Q would end its clip): the
        // value in force is set again after it, and a second edit rewrites
        {"0 0 m 9 9 l W S 0 0 m S", [](PathToken& t) { t.SetLineWidth(9); }, "w m l W S w m S", true, 3},
        {"0 0 m 9 9 l W S 0 0 m S",
         [](PathToken& t) {
             // The first call puts a w before the path and another after the S that returns the
             // width to 1. The second does the same with J: right before the m, so behind the new
             // w, and right after the S, so ahead of the restoring w. The third finds the token's
             // own w and changes its operand, adding nothing.
             t.SetLineWidth(9);
             t.SetLineCap(DAL::RoundCap);
             t.SetLineWidth(7);
         },
         "w J m l W S J w m S", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        const std::string original = Names();
        // Taken after Open and before the edit, so that the single Undo below leads back to the
        // content as opened, including in rows where the setter changed nothing.
        m_core->TakeSnapshot();
        auto token = c.key < 0 ? Last() : VectorAt(static_cast<std::size_t>(c.key));
        c.set(*token);
        EXPECT_EQ(Names(), c.after);
        EXPECT_EQ(m_content->IsModified(), c.modified);
        ExpectCachesConsistent();
        m_core->Undo(false);
        EXPECT_EQ(Names(), original);
    }
    // Written values read back.
    Open("2 w 0 0 m S 0 0 m S 0 0 m S");
    // Index 4 is the S of the second path, which shares its w with the paths on both sides.
    auto middle = VectorAt(4);
    middle->SetLineWidth(4.5);
    middle->SetLineDashPattern({{0, 4}, 1.5});
    // The token still stands on its own S although q, w and d have been inserted in front of it
    // and a Q behind it.
    EXPECT_EQ(middle->GetLineWidth(), 4.5);
    EXPECT_EQ(middle->GetLineDashPattern().dashArray, (std::vector<double>{0, 4}));
    EXPECT_EQ(middle->GetLineDashPattern().phase, 1.5);
    // The Q ends the new width before the third path. Index 2 below is still the first S, because
    // the insertions come after it.
    EXPECT_EQ(Last()->GetLineWidth(), 2);
    EXPECT_EQ(VectorAt(2)->GetLineWidth(), 2);
}

TEST_F(PathTokenTest, LineSettersRefuseBadValuesBeforeAnyChange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::function<void(PathToken&)> set;
        ErrorCode code;
    };
    // Negative finite widths and miter limits are out of range, while NaN, infinity, unknown enum
    // values and bad dash arrays are wrong parameters. A dash array of zeros alone is refused, but
    // a zero next to a positive length, such as {0, 4}, is valid. The number of colour components
    // has to match the model, so two values for RGB fail.
    const Case cases[] = {
        {[](PathToken& t) { t.SetLineWidth(-1); }, ERR_OUT_OF_RANGE},
        {[nan](PathToken& t) { t.SetLineWidth(nan); }, ERR_WRONG_PARAM},
        {[inf](PathToken& t) { t.SetMiterLimit(inf); }, ERR_WRONG_PARAM},
        {[](PathToken& t) { t.SetMiterLimit(-0.5); }, ERR_OUT_OF_RANGE},
        {[](PathToken& t) { t.SetLineCap(static_cast<DAL::LineCapStyle>(3)); }, ERR_WRONG_PARAM},
        {[](PathToken& t) { t.SetLineJoin(static_cast<DAL::LineJoinStyle>(-1)); }, ERR_WRONG_PARAM},
        {[](PathToken& t) {
             t.SetLineDashPattern({{3, -1}, 0});
         },
         ERR_WRONG_PARAM},
        {[](PathToken& t) {
             t.SetLineDashPattern({{0, 0}, 0});
         },
         ERR_WRONG_PARAM},
        {[nan](PathToken& t) {
             t.SetLineDashPattern({{3, nan}, 0});
         },
         ERR_WRONG_PARAM},
        {[inf](PathToken& t) {
             t.SetLineDashPattern({{3}, inf});
         },
         ERR_WRONG_PARAM},
        {[nan](PathToken& t) {
             t.SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, {1, nan, 0});
         },
         ERR_WRONG_PARAM},
        {[](PathToken& t) {
             t.SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0});
         },
         ERR_WRONG_PARAM},
        {[](PathToken& t) { t.SetStrokeColor(static_cast<DAL::ColorModel>(25), DAL::CS_SRGB, {1}); }, ERR_WRONG_PARAM},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // The w is shared with the first path, so a valid new width would have to insert an
        // operator here. An unmodified content therefore shows that the value was checked before
        // any insertion.
        Open("2 w 0 0 m S 0 0 m S");
        auto token = Last();
        EXPECT_EQ(CodeOf([&] { cases[i].set(*token); }), cases[i].code) << "case " << i;
        EXPECT_FALSE(m_content->IsModified()) << "case " << i;
    }
}

TEST_F(PathTokenTest, ColourSettersRewriteInsertOrEnclose)
{
    struct Case {
        const char* content;
        bool stroke;
        DAL::ColorModel model;
        std::vector<double> colour;
        const char* after;
        std::ptrdiff_t key = -1;
    };
    // The operator written depends on the colour space in force and on who else uses the present
    // setter. A setter serving this token alone is rewritten if its space and component count fit
    // the new colour; otherwise a new operator goes in front of the path or text. Painting that
    // follows is shielded by q and Q or by setting the old colour again, unless it sets its own
    // colour first.
    const Case cases[] = {
        // DeviceGray in force (one component): a new RG, no pair when nothing else strokes
        {"0 0 m S", true, DAL::CM_RGB, {1, 0, 0}, "RG m S"},
        // ... enclosed when a later operator strokes
        {"0 0 m S 0 0 m S", true, DAL::CM_RGB, {1, 0, 0}, "q RG m S Q m S", 1},
        // a later operator that sets both colour space and colour protects
        {"0 0 m S 0 G 0 0 m S", true, DAL::CM_RGB, {1, 0, 0}, "RG m S G m S", 1},
        // a g in force stays; a new rg goes before the path
        {"0.5 g 0 0 m f", false, DAL::CM_RGB, {0, 1, 0}, "g rg m f"},
        // an rg used by the token alone is rewritten
        {"1 0 0 rg 0 0 m f", false, DAL::CM_RGB, {0, 1, 0}, "rg m f"},
        // a gray g used by the token alone is rewritten with gray
        {"0.5 g 0 0 m f", false, DAL::CM_GRAY, {0.2}, "g m f"},
        // CalRGB sc rewritten in place
        {"/Cal cs 0.2 0.3 0.4 sc 0 0 m f", false, DAL::CM_GRAY, {0.5}, "cs sc m f"},
        // an sc with one component in an RGB space: a new scn with three
        {"/DeviceRGB cs 0.5 sc 0 0 m f", false, DAL::CM_RGB, {0, 0, 1}, "cs sc scn m f"},
        // Indexed is special: a new device operator
        {"/Idx cs 1 sc 0 0 m f", false, DAL::CM_RGB, {0, 1, 0}, "cs sc rg m f"},
        // the colour-space operator sets the colour: a new scn in that space
        {"/DeviceRGB cs 0 0 m f", false, DAL::CM_RGB, {0, 1, 0}, "cs scn m f"},
        // text: the colour goes right before the text-showing operator
        {"BT /F1 12 Tf (a) Tj ET", false, DAL::CM_RGB, {1, 0, 0}, "BT Tf rg Tj ET"},
        // a clipping path: the colour in force is set again after it
        {"0.5 g 0 0 9 9 re W f 0 0 m f", false, DAL::CM_RGB, {0, 1, 0}, "g rg re W f g m f", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        const std::string original = Names();
        m_core->TakeSnapshot();
        auto token = c.key < 0 ? Last() : VectorAt(static_cast<std::size_t>(c.key));
        const DAL::ColorSpace space = c.model == DAL::CM_GRAY ? DAL::CS_GRAY_GAMMA_2_2 : DAL::CS_SRGB;
        if (c.stroke)
            token->SetStrokeColor(c.model, space, c.colour);
        else
            token->SetFillColor(c.model, space, c.colour);
        EXPECT_EQ(Names(), c.after);
        // Operator names cannot show a changed operand: "1 0 0 rg" turned into "0 1 0 rg" is still
        // "rg m f". Reading the colour back through the same token is what proves the edit.
        std::vector<double> back;
        if (c.stroke)
            token->GetStrokeColor(c.model, space, back);
        else
            token->GetFillColor(c.model, space, back);
        ASSERT_EQ(back.size(), c.colour.size());
        // The value may have been stored in another space, such as gray 0.5 written as a CalRGB
        // sc, so the way there and back is not exact.
        for (std::size_t i = 0; i < back.size(); ++i)
            EXPECT_NEAR(back[i], c.colour[i], 0.02) << i;
        m_core->Undo(false);
        EXPECT_EQ(Names(), original);
    }
}

TEST_F(PathTokenTest, ASecondColourEditRewritesTheFirstOnesOperator)
{
    Open("0 0 m f 0 0 m f");
    auto first = VectorAt(1);
    first->SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0, 0});
    // The first edit had to enclose the path to protect the second one. This one finds the rg
    // inside that pair used by its token alone and rewrites it, where a further q and Q would
    // otherwise pile up with repeated edits.
    first->SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 0, 1});
    EXPECT_EQ(Names(), "q rg m f Q m f");
    std::vector<double> other;
    Last()->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, other);
    // Blue is the component the second edit set to 1, so it is the one that would show the new
    // colour leaking past the Q.
    EXPECT_NEAR(other[2], 0, 0.02);
}

TEST_F(PathTokenTest, ATextTokenSetsTheColourInForceAgainInsteadOfAPair)
{
    struct Case {
        const char* content;
        const char* after;
    };
    // PDF does not allow q and Q between BT and ET, so the old colour is written again for the
    // next Tj. With no setter in the content that is a g for the default black. Under Cal the new
    // colour is an scn in the same space, whereas under Idx it needs an rg, which also changes the
    // space; in both rows cs and sc are repeated.
    const Case cases[] = {
        {"BT /F1 12 Tf (a) Tj (b) Tj ET", "BT Tf rg Tj g Tj ET"},
        {"0 0 1 rg BT /F1 12 Tf (a) Tj (b) Tj ET", "rg BT Tf scn Tj rg Tj ET"},
        {"/Cal cs 0.1 0.2 0.3 sc BT /F1 12 Tf (a) Tj (b) Tj ET", "cs sc BT Tf scn Tj cs sc Tj ET"},
        {"/Idx cs 1 sc BT /F1 12 Tf (a) Tj (b) Tj ET", "cs sc BT Tf rg Tj cs sc Tj ET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        auto first = std::make_shared<BarePathToken>(Token::TOKEN_TEXT, m_core, m_content, NthOfType(OP_Tj));
        std::vector<double> before;
        // Read before the edit, as the reference for the second Tj.
        Last()->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, before);
        first->SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0, 0});
        EXPECT_EQ(Names(), c.after);
        std::vector<double> after;
        Last()->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, after);
        // Compared without a tolerance: the repeated operators must give the second Tj exactly the
        // colour it had.
        EXPECT_EQ(after, before);
        first->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, after);
        EXPECT_NEAR(after[0], 1, 0.01);
    }
    // A line-style setter that would need a pair fails, changing nothing.
    Open("BT /F1 12 Tf (a) Tj ET 0 0 m S");
    auto text = std::make_shared<BarePathToken>(Token::TOKEN_TEXT, m_core, m_content, NthOfType(OP_Tj));
    // The S after ET uses the line width too, so a new w would have to be enclosed, which is
    // impossible inside the text object. Unlike a colour, the width is not set again afterwards;
    // the call is refused.
    EXPECT_EQ(CodeOf([&] { text->SetLineWidth(3); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_FALSE(m_content->IsModified());
}

TEST_F(PathTokenTest, ResetMakesColoursBlackAndPlacementIdentity)
{
    // The b operator both fills and strokes, so both colours belong to this token, and the cm
    // gives it a scaling by 2 to get rid of.
    Open("2 0 0 2 0 0 cm 1 0 0 rg 0 0 1 RG 5 w 0 0 m b");
    auto token = Last();
    token->ResetPropertiesToDefaults();
    std::vector<double> colour;
    token->GetFillColor(DAL::CM_RGB, DAL::GetDefaultRGBCS(), colour);
    EXPECT_EQ(colour, (std::vector<double>{0, 0, 0}));
    token->GetStrokeColor(DAL::CM_RGB, DAL::GetDefaultRGBCS(), colour);
    EXPECT_EQ(colour, (std::vector<double>{0, 0, 0}));
    Matrix m;
    token->GetTransformationMatrix(m);
    EXPECT_TRUE(m.IsIdentity());
    // Resetting covers colours and placement; the line style stays, here the width from "5 w".
    EXPECT_EQ(token->GetLineWidth(), 5);

    // Colours are already black and the placement is already identity, so the reset must not
    // insert operators that change nothing.
    Open("0 0 m b");
    Last()->ResetPropertiesToDefaults();
    EXPECT_FALSE(m_content->IsModified());
}

TEST_F(PathTokenTest, AnErasedTokenRefusesEverything)
{
    Open("0 0 m S");
    auto token = Last();
    // Index 1 is the S the token stands on. The token object outlives its operator, and later
    // calls have to notice that.
    m_content->EraseOperator(Nth(1));
    std::vector<double> out;
    // Covers getters as well as setters, since reading through an erased operator has to be
    // refused just like an edit.
    const std::vector<std::function<void()>> calls = {
        [&] { token->GetLineWidth(); },
        [&] { token->SetLineWidth(3); },
        [&] { token->GetLineDashPattern(); },
        [&] { token->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, out); },
        [&] {
            token->SetStrokeColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0, 0});
        },
        [&] { token->ResetPropertiesToDefaults(); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(CodeOf(calls[i]), ERR_OBJECT_NOT_FOUND) << "call " << i;
}
