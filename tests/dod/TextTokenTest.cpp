// Text tokens: characters, text, widths and displacements in both writing
// modes; the placement edits that cut a token out of its line and
// paragraph while the text around it stays; hit test and bounds.

#include "TokenTestSupport.h"

#include "DOD/DAL/TextToken.h"

#include <cmath>
#include <functional>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;
using DAL::TextToken;

namespace {

class TextTokenTest : public TokenTest {
protected:
    TextToken::Ptr Text(std::size_t n)
    {
        return NthToken<TextToken>([](const Operator& op) { return op.IsTextShowingOperator(); }, n);
    }
    // Where each text-showing operator starts, by a fresh walk (placements
    // made anew), as "x,y" pairs.
    std::string Starts()
    {
        std::string out;
        Ops& list = m_content->GetOperatorList();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (!*it || !(*it)->IsTextShowingOperator())
                continue;
            auto* shown = static_cast<TextShowingOperator*>(*it);
            const DecomposedMatrix kept = shown->tmCtm;
            const bool valid = shown->tmCtmValid;
            shown->tmCtmValid = false;
            const Matrix m = TextToken(m_core, m_content, it).GetTMCTMCacheRef().GetMatrix();
            shown->tmCtm = kept;
            shown->tmCtmValid = valid;
            out += (out.empty() ? "" : " ") + std::to_string(int(std::lround(m.e))) + "," +
                   std::to_string(int(std::lround(m.f)));
        }
        return out;
    }
};

} // namespace

TEST_F(TextTokenTest, CharactersWidthsAndDisplacements)
{
    Open("BT /F3 10 Tf 2 Tw 50 Tz [(A B) -1000 (B)] TJ ET");
    auto token = Text(0);
    EXPECT_EQ(token->GetCharCodes(), "A BB");
    EXPECT_EQ(token->GetNumberOfChars(), 4u);
    EXPECT_EQ(token->GetText(), Corvanta::DOD::Util::U16String(u"A BB"));
    EXPECT_EQ(token->GetCharWidth(3), 0.6);
    EXPECT_EQ(token->GetCharUCS2Code(1), 32);
    // (5 + 2.5 + 2 + 6) * 0.5 + 10 * 0.5 + 6 * 0.5
    EXPECT_NEAR(token->GetTextWidth(), 15.75, 1e-9);
    EXPECT_EQ(token->GetTextHeight(), 10);
    EXPECT_EQ(token->GetCharDisplacement(2), 0);
    EXPECT_EQ(token->GetCharDisplacement(3), 1);
    EXPECT_EQ(CodeOf([&] { token->GetCharDisplacement(4); }), ERR_WRONG_PARAM);
    EXPECT_FALSE(token->HasBlankText());

    // Vertical writing: advances go into the height, displacements down.
    Open("BT /TV 10 Tf [<0041> -500 <0042>] TJ ET");
    token = Text(0);
    EXPECT_EQ(token->GetNumberOfChars(), 2u);
    EXPECT_NEAR(token->GetTextHeight(), -10 + 5 - 10, 1e-9);
    EXPECT_EQ(token->GetCharDisplacement(1), -0.5);

    Open("BT /F3 10 Tf ( ) Tj ET");
    EXPECT_TRUE(Text(0)->HasBlankText());

    // New text through the font in force; a TJ becomes a Tj.
    Open("BT /F3 10 Tf [(A) -100 (B)] TJ ET");
    m_core->TakeSnapshot();
    Text(0)->SetText(u"BA");
    EXPECT_EQ(Names(), "BT Tf Tj ET");
    EXPECT_EQ(Text(0)->GetCharCodes(), "BA");
    m_core->Undo(false);
    EXPECT_EQ(Names(), "BT Tf TJ ET");
}

TEST_F(TextTokenTest, MovesCutTheTokenOutOfItsLineAndKeepTheRest)
{
    struct Case {
        const char* content;
        std::size_t token;
        std::function<void(TextToken&)> edit;
        const char* names;
        const char* starts;
    };
    const Case cases[] = {
        // alone after BT and a Tm: the Tm is rewritten
        {"BT /F3 10 Tf 1 0 0 1 20 30 Tm (AB) Tj ET", 0, [](TextToken& t) { t.Translate(10, 0); }, "BT Tf Tm Tj ET",
         "30,30"},
        // the middle of three strings: Tm before it, Tm after it, nothing else moves
        {"BT /F3 10 Tf 1 0 0 1 20 30 Tm (A) Tj (B) Tj (A) Tj ET", 1, [](TextToken& t) { t.Translate(10, 0); },
         "BT Tf Tm Tj Tm Tj Tm Tj ET", "20,30 35,30 31,30"},
        // the middle of a line followed by more lines
        {"BT /F3 10 Tf 20 30 Td (A) Tj (B) Tj (A) Tj 0 -12 Td (B) Tj ET", 1, [](TextToken& t) { t.Translate(0, 5); },
         "BT Tf Td Tj Tm Tj Tm Tj Td Tj ET", "20,30 25,35 31,30 20,18"},
        // a text matrix that scales: the next line's Td is made up in its
        // space
        {"BT /F3 1 Tf 10 0 0 10 20 30 Tm (A) Tj (B) Tj 0 -1.2 Td (A) Tj ET", 0, [](TextToken& t) { t.Translate(5, 0); },
         "BT Tf Tm Tj Tm Tj Td Tj ET", "25,30 25,30 20,18"},
        {"BT /F3 10 Tf 20 30 Td (A) Tj (B) Tj ET", 0,
         [](TextToken& t) {
             t.Rotate({20, 30}, std::acos(-1.0) / 2);
         },
         "BT Tf Td Tm Tj Tm Tj ET", "20,30 25,30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        const std::string original = Names();
        const std::string starts = Starts();
        m_core->TakeSnapshot();
        auto token = Text(c.token);
        c.edit(*token);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Starts(), c.starts);
        m_core->Undo(false);
        EXPECT_EQ(Names(), original);
        EXPECT_EQ(Starts(), starts);
    }
    // Edits that change nothing record nothing.
    Open("BT /F3 10 Tf (A) Tj (B) Tj ET");
    auto token = Text(0);
    token->Translate(0, 0);
    token->Rotate({1, 1}, 0);
    token->Scale({1, 1}, 1, 1);
    token->Shear({1, 1}, 0, 0);
    token->ResetPropertiesToDefaults();
    EXPECT_FALSE(m_content->IsModified());
    // Shear adds atan(h) to the skew y angle.
    token->Shear({0, 0}, 0.5, 0);
    EXPECT_NEAR(token->GetSkewY(), std::atan(0.5), 1e-12);
    EXPECT_EQ(token->GetSkewX(), 0);
    // Cutting out a token to delete it: a Td, and the next line's Td made up.
    Open("BT /F3 10 Tf 20 30 Td (A) Tj (B) Tj 0 -12 Td (B) Tj ET");
    Text(0)->ExcludeOpFromLinePar(false);
    EXPECT_EQ(Names(), "BT Tf Td Tj Td Tj Td Tj ET");
    m_content->EraseOperator(NthOfType(OP_Tj));
    EXPECT_EQ(Starts(), "25,30 20,18");
    Open("BT /F3 1 Tf 10 0 0 10 20 30 Tm (A) Tj (B) Tj 0 -1.2 Td (B) Tj ET");
    Text(0)->ExcludeOpFromLinePar(false);
    m_content->EraseOperator(NthOfType(OP_Tj));
    EXPECT_EQ(Starts(), "25,30 20,18");
}

TEST_F(TextTokenTest, HitTestAndBoundsOfTheTextBox)
{
    Open("BT /F3 10 Tf 1 0 0 1 20 30 Tm (AB) Tj ET");
    auto token = Text(0);
    EXPECT_TRUE(token->IsInside(20, 30));
    EXPECT_TRUE(token->IsInside(31, 40));
    EXPECT_FALSE(token->IsInside(31.001, 35));
    DAL::RectangleDoubles r;
    token->GetBoundingRectangle(r);
    EXPECT_NEAR(r.x1, 20, 1e-9);
    EXPECT_NEAR(r.x2, 31, 1e-9);
    EXPECT_NEAR(r.y2, 40, 1e-9);

    Open("BT /F3 10 Tf 0 1 -1 0 -50 0 Tm (AB) Tj ET");
    Text(0)->GetBoundingRectangle(r);
    EXPECT_NEAR(r.x1, -60, 1e-9);
    EXPECT_NEAR(r.x2, -50, 1e-9);
    EXPECT_NEAR(r.y2, 11, 1e-9);

    // A collapsed placement covers nothing.
    Open("BT /F3 10 Tf 0 0 0 0 5 5 Tm (AB) Tj ET");
    EXPECT_FALSE(Text(0)->IsInside(5, 5));
    Text(0)->GetBoundingRectangle(r);
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.x2, 5);
}
