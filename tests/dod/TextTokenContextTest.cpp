// The text token's context: the text matrix walked from BT or Tm over every
// string shown before the token in both writing modes, the text state in
// force through q/Q blocks, ExtGStates and quotes, fonts set inside the text
// object, and the placement cached in the operator.

#include "TokenTestSupport.h"

#include "DOD/DAL/TextToken.h"

#include <functional>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;
using DAL::TextToken;
using DAL::Token;

namespace {

using ContextTextToken = TextToken;

class TextTokenContextTest : public TokenTest {
protected:
    // The token over the n-th text-showing operator.
    std::shared_ptr<ContextTextToken> Text(std::size_t n)
    {
        return NthToken<ContextTextToken>([](const Operator& op) { return op.IsTextShowingOperator(); }, n);
    }
};

} // namespace

TEST_F(TextTokenContextTest, TextMatrixWalksOverEverythingShownBefore)
{
    struct Case {
        const char* content;
        std::size_t token;
        double e, f;
    };
    const Case cases[] = {
        {"/F3 10 Tf BT (A) Tj ET", 0, 0, 0},
        {"BT /F3 10 Tf 1 0 0 1 50 60 Tm (A) Tj ET", 0, 50, 60},
        {"/F3 10 Tf BT 10 20 Td (A) Tj ET", 0, 10, 20},
        // TD sets the leading, so T* moves down by 14 once more
        {"BT /F3 10 Tf 0 -14 TD T* (A) Tj ET", 0, 0, -28},
        {"BT /F3 10 Tf (A) Tj (B) Tj ET", 1, 5, 0},
        // spacing: A 5 + 1, space 2.5 + 1 + 2 (word spacing), A 5 + 1
        {"BT /F3 10 Tf 1 Tc 2 Tw (A A) Tj (B) Tj ET", 1, 17.5, 0},
        // kerning numbers in TJ under 50 % scaling: 2.5 + 5 + 3
        {"BT /F3 10 Tf 50 Tz [(A) -1000 (B)] TJ (B) Tj ET", 1, 10.5, 0},
        // " sets word and character spacing and moves to the next line
        {"BT /F3 10 Tf 12 TL 3 1 (A) \" (A) Tj ET", 1, 6, -12},
        {"BT /F3 10 Tf 12 TL 3 1 (A) \" (A) Tj (A) Tj ET", 2, 12, -12},
        {"BT /F3 10 Tf 12 TL (A) ' (B) Tj ET", 1, 5, -12},
        // a Tf naming a font the resources lack changes nothing
        {"BT /F3 10 Tf /Nope 20 Tf (A) Tj (B) Tj ET", 1, 5, 0},
        // a gs with /Font sets font and size, one without changes nothing
        {"BT /F3 10 Tf /GSF3 gs (A) Tj (B) Tj ET", 1, 10, 0},
        {"BT /F3 10 Tf /GSW gs (A) Tj (B) Tj ET", 1, 5, 0},
        {"BT /F3 10 Tf /Missing gs (A) Tj (B) Tj ET", 1, 5, 0},
        // the state set before the text object is in force at its BT
        {"/F3 10 Tf 2 Tc BT (A) Tj (B) Tj ET", 1, 7, 0},
        // a second text object starts again at its BT
        {"BT /F3 10 Tf (AAA) Tj ET BT (B) Tj ET", 1, 0, 0},
        // two-byte codes: 0x00 0x20 is no space, so no word spacing
        {"BT /T0 10 Tf 5 Tw <0020> Tj <0041> Tj ET", 1, 5, 0},
        // vertical writing: advances and kerning go down
        {"BT /TV 10 Tf [<0041> 1000 <0041>] TJ <0041> Tj ET", 1, 0, -30},
        {"BT /TV 10 Tf 50 Tz 1 Tc <0041> Tj <0041> Tj ET", 1, 0, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        auto token = Text(c.token);
        const Matrix tm = token->GetTm();
        EXPECT_NEAR(tm.e, c.e, 1e-9);
        EXPECT_NEAR(tm.f, c.f, 1e-9);
        EXPECT_EQ(tm.a, 1);
        EXPECT_EQ(tm.d, 1);
    }
}

TEST_F(TextTokenContextTest, TextStateInForce)
{
    Open("1 Tc q 2 Tc Q BT /F3 10 Tf (A) Tj 0 -14 TD 3 4 (B) \" (C) Tj ET");
    auto first = Text(0);
    Token::OpIt found;
    EXPECT_EQ(first->GetTcRel(first->GetKeyOperator(), found), 1);
    EXPECT_EQ(IndexOf(found), 0);
    EXPECT_EQ(first->GetThRel(first->GetKeyOperator(), found), 100);
    EXPECT_EQ(IndexOf(found), -1);
    EXPECT_EQ(first->GetTlRel(first->GetKeyOperator(), found), 0);
    EXPECT_EQ(first->GetTl(found), 0);
    auto third = Text(2);
    EXPECT_EQ(third->GetTl(found), 14);
    EXPECT_EQ(third->GetTcRel(third->GetKeyOperator(), found), 4);
    EXPECT_EQ(third->GetTwRel(third->GetKeyOperator(), found), 3);
    ADP::Dictionary_FontPtr font;
    EXPECT_EQ(third->GetFontInfoRel(third->GetKeyOperator(), found, font), 10);
    EXPECT_EQ(IndexOf(found), 5);
    EXPECT_EQ(IndexOf(third->GetTmInitOp()), 4);

    Open("/GSF3 gs BT (A) Tj ET");
    auto viaGS = Text(0);
    EXPECT_EQ(viaGS->GetFontInfoRel(viaGS->GetKeyOperator(), found, font), 20);
    EXPECT_FALSE(font.IsEmpty());
}

TEST_F(TextTokenContextTest, ConstructionChecksTheOperatorAndCachesThePlacement)
{
    Open("/Im Do BT (A) Tj (B) Tj ET");
    try {
        ContextTextToken token(m_core, m_content, Nth(0));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
        EXPECT_EQ(e.entries[0].sec, OP_Do);
    }
    // A string shown before the token with no font in force at all; the
    // first string has nothing before it to measure.
    EXPECT_EQ(CodeOf([&] { Text(1); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Text(0); }), ErrorCode(0));
    auto* shown = static_cast<TextShowingOperator*>(*Nth(3));
    EXPECT_FALSE(shown->tmCtmValid);

    // No BT or Tm at all.
    Open("/F3 10 Tf (A) Tj");
    EXPECT_EQ(CodeOf([&] { Text(0); }), ERR_PDF_STRUCTURE);

    Open("2 0 0 2 10 10 cm BT /F3 10 Tf 5 5 Td (A) Tj ET");
    auto token = Text(0);
    Matrix placement = token->GetTMCTMCacheRef().GetMatrix();
    ExpectNear(placement, Matrix(2, 0, 0, 2, 20, 20), "placement");
    // A second token keeps the stored placement, even after changes above.
    m_content->InsertOperator(Nth(4), new Operator_Td(100, 0));
    placement = Text(0)->GetTMCTMCacheRef().GetMatrix();
    ExpectNear(placement, Matrix(2, 0, 0, 2, 20, 20), "kept placement");
    EXPECT_NEAR(Text(0)->GetTm().e, 105, 1e-9);

    // The quotes' text starts on the next line.
    Open("BT /F3 10 Tf 12 TL 2 3 Td (AB) Tj (A) ' 1 1 (B) \" ET");
    ExpectNear(Text(1)->GetTMCTMCacheRef().GetMatrix(), Matrix(1, 0, 0, 1, 2, -9), "single quote");
    ExpectNear(Text(2)->GetTMCTMCacheRef().GetMatrix(), Matrix(1, 0, 0, 1, 2, -21), "double quote");
    EXPECT_NEAR(Text(1)->GetTm().e, 13, 1e-9);

    Open("2 0 0 2 10 10 cm BT /F3 10 Tf 5 5 Td (A) Tj ET");
    token = Text(0);
    m_content->EraseOperator(Nth(4));
    Token::OpIt found;
    EXPECT_EQ(CodeOf([&] { token->GetTMCTMCacheRef(); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { token->GetTm(); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { token->GetTcRel(Nth(0), found); }), ERR_OBJECT_NOT_FOUND);
}
