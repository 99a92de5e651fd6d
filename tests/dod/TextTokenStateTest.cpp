// Text tokens: setting displacements (a Tj or a quote becoming a TJ, the
// text after the token kept in place, in both writing modes), and the font
// and text-state setters: each one rewriting the operator in force, inserting
// one before the token and restoring the old value after it, with undo.

#include "TokenTestSupport.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/TextToken.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;
using DAL::TextToken;

namespace {

class TextTokenStateTest : public TokenTest {
protected:
    TextToken::Ptr Text(std::size_t n)
    {
        return NthToken<TextToken>([](const Operator& op) { return op.IsTextShowingOperator(); }, n);
    }
    // The content as written, white space runs made one space, without
    // the points of whole numbers ("10." as "10") and the spaces inside
    // brackets.
    std::string Flat() const
    {
        const std::string written = TokenTest::Text();
        std::string out;
        for (std::size_t i = 0; i < written.size(); ++i) {
            const char c = written[i];
            const bool space = c == ' ' || c == '\n' || c == '\r';
            if (space && (out.empty() || out.back() == ' ' || out.back() == '['))
                continue;
            if (c == '.' && (i + 1 == written.size() || !std::isdigit(static_cast<unsigned char>(written[i + 1]))))
                continue;
            if (c == ']' && !out.empty() && out.back() == ' ')
                out.pop_back();
            out += space ? ' ' : c;
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out;
    }
    // Where each text-showing operator starts by a fresh walk, as "x,y".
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
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%s%.3g,%.3g", out.empty() ? "" : " ", m.e, m.f);
            out += buffer;
        }
        return out;
    }

    struct Case {
        const char* content;
        std::size_t token;
        std::function<void(TextToken&)> edit;
        // The content after the edit, written; nullptr: unchanged.
        const char* after;
    };
    // Runs each edit, checks the written content, when asked that every
    // text starts where it did, and that undo restores the content.
    void RunCases(const std::vector<Case>& cases, bool keepStarts)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.content);
            Open(c.content);
            const std::string original = Flat();
            const std::string starts = Starts();
            m_core->TakeSnapshot();
            c.edit(*Text(c.token));
            EXPECT_EQ(Flat(), c.after ? c.after : original);
            EXPECT_EQ(m_content->IsModified(), c.after != nullptr);
            if (keepStarts) {
                EXPECT_EQ(Starts(), starts);
            }
            m_core->Undo(false);
            EXPECT_EQ(Flat(), original);
        }
    }
};

} // namespace

TEST_F(TextTokenStateTest, SetCharDisplacementWritesTJNumbersAndKeepsWhatFollows)
{
    const auto set = [](std::uint32_t index, double d) {
        return [=](TextToken& t) { t.SetCharDisplacement(index, d); };
    };
    RunCases(
        {
            // a Tj becomes a TJ; the end is made up when text follows
            {"BT /F3 10 Tf (ABC) Tj (B) Tj ET", 0, set(1, 0.1), "BT /F3 10 Tf [(A) -100 (BC) 100] TJ (B) Tj ET"},
            {"BT /F3 10 Tf (ABC) Tj ET", 0, set(1, 0.1), "BT /F3 10 Tf [(A) -100 (BC)] TJ ET"},
            // a number set to 0 between two strings joins them
            {"BT /F3 10 Tf [(A) -100 (BC)] TJ ET", 0, set(1, 0), "BT /F3 10 Tf [(ABC)] TJ ET"},
            {"BT /F3 10 Tf [(A) -100 (BC)] TJ (B) Tj ET", 0, set(1, 0), "BT /F3 10 Tf [(ABC) -100] TJ (B) Tj ET"},
            // ... but not at the front, nor next to another number
            {"BT /F3 10 Tf [-100 (A)] TJ ET", 0, set(0, 0), "BT /F3 10 Tf [0 (A)] TJ ET"},
            {"BT /F3 10 Tf [(A) -100 -200 (B)] TJ ET", 0, set(1, 0), "BT /F3 10 Tf [(A) 0 -200 (B)] TJ ET"},
            // two numbers in a row: the first is the character's
            {"BT /F3 10 Tf [(A) -100 -200 (B)] TJ ET", 0, set(1, 0.3), "BT /F3 10 Tf [(A) -300 -200 (B)] TJ ET"},
            // the first character of a later string
            {"BT /F3 10 Tf [(A) (BC)] TJ ET", 0, set(1, -0.05), "BT /F3 10 Tf [(A) 50 (BC)] TJ ET"},
            // the quotes leave their line move and spacings in front
            {"BT /F3 10 Tf 12 TL (AB) ' ET", 0, set(0, 0.1), "BT /F3 10 Tf 12 TL T* [-100 (AB)] TJ ET"},
            {"BT /F3 10 Tf 12 TL 1 2 (AB) \" ET", 0, set(1, 0.1),
             "BT /F3 10 Tf 12 TL 1 Tw 2 Tc T* [(A) -100 (B)] TJ ET"},
            // the value in force changes nothing, not even the Tj
            {"BT /F3 10 Tf (ABC) Tj ET", 0, set(1, 0), nullptr},
            {"BT /F3 10 Tf [(A) -100 (BC)] TJ ET", 0, set(1, 0.1), nullptr},
        },
        false);

    // A displacement set reads back as set, in either writing mode (the
    // number written has the displacement's sign down, the other across),
    // and the text after the token stays where it was.
    const struct {
        const char* content;
        double number;
    } modes[] = {{"BT /F3 10 Tf 12 TL (ABC) ' (B) Tj 0 -12 Td (A) Tj ET", -250},
                 {"BT /TV 10 Tf <004100420043> Tj <0041> Tj ET", 250}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.content);
        Open(mode.content);
        const std::string starts = Starts();
        auto token = Text(0);
        token->SetCharDisplacement(2, 0.25);
        EXPECT_EQ(static_cast<const Operator_TJ*>(*token->GetKeyOperator())->items.at(1).number, mode.number);
        EXPECT_DOUBLE_EQ(token->GetCharDisplacement(2), 0.25);
        EXPECT_EQ(token->GetCharDisplacement(1), 0);
        const std::string after = Starts();
        EXPECT_EQ(after.substr(after.find(' ')), starts.substr(starts.find(' ')));
    }

    Open("BT /F3 10 Tf (AB) Tj ET");
    auto token = Text(0);
    EXPECT_EQ(CodeOf([&] { token->SetCharDisplacement(2, 0.1); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { token->SetCharDisplacement(0, std::nan("")); }), ERR_WRONG_PARAM);
    EXPECT_FALSE(m_content->IsModified());
}

TEST_F(TextTokenStateTest, TextStateSettersRewriteInsertAndRestore)
{
    RunCases(
        {
            // one Tc shared by two strings
            {"BT /F3 10 Tf 1 Tc (A) Tj (B) Tj ET", 0, [](TextToken& t) { t.SetCharSpacing(2); },
             "BT /F3 10 Tf 2 Tc (A) Tj 1 Tc (B) Tj ET"},
            {"BT /F3 10 Tf 1 Tc (A) Tj (B) Tj ET", 1, [](TextToken& t) { t.SetCharSpacing(2); },
             "BT /F3 10 Tf 1 Tc (A) Tj 2 Tc (B) Tj ET"},
            {"BT /F3 10 Tf (A) Tj (B) Tj ET", 0, [](TextToken& t) { t.SetWordSpacing(3); },
             "BT /F3 10 Tf 3 Tw (A) Tj 0 Tw (B) Tj ET"},
            // a " sets its own spacings, and leaves the old one to what follows
            {"BT /F3 10 Tf 12 TL 1 2 (A) \" (B) Tj ET", 0, [](TextToken& t) { t.SetCharSpacing(5); },
             "BT /F3 10 Tf 12 TL 1 5 (A) \" 2 Tc (B) Tj ET"},
            {"BT /F3 10 Tf 12 TL 1 2 (A) \" ET", 0, [](TextToken& t) { t.SetWordSpacing(4); },
             "BT /F3 10 Tf 12 TL 4 2 (A) \" ET"},
            {"BT /F3 10 Tf 12 TL 1 2 (A) \" ET", 0, [](TextToken& t) { t.SetWordSpacing(1); }, nullptr},
            {"BT /F3 10 Tf (A) Tj (B) Tj ET", 0, [](TextToken& t) { t.SetHorScaling(50); },
             "BT /F3 10 Tf 50 Tz (A) Tj 100 Tz (B) Tj ET"},
            {"BT /F3 10 Tf (A) Tj ET", 0, [](TextToken& t) { t.SetHorScaling(100); }, nullptr},
            {"BT /F3 10 Tf (A) Tj (B) Tj ET", 0, [](TextToken& t) { t.SetRenderingMode(DAL::RM_INVISIBLE); },
             "BT /F3 10 Tf 3 Tr (A) Tj 0 Tr (B) Tj ET"},
            {"BT /F3 10 Tf (A) Tj (B) Tj ET", 1, [](TextToken& t) { t.SetRenderingMode(DAL::RM_STROKE); },
             "BT /F3 10 Tf (A) Tj 1 Tr (B) Tj ET"},
            {"BT /F3 10 Tf (A) Tj ET", 0, [](TextToken& t) { t.SetRenderingMode(DAL::RM_FILL); }, nullptr},
            // nothing after the token: only one Ts
            {"BT /F3 10 Tf (A) Tj ET", 0, [](TextToken& t) { t.SetTextRise(3); }, "BT /F3 10 Tf 3 Ts (A) Tj ET"},
            // a Ts used only by the token is rewritten in place
            {"BT /F3 10 Tf 1 Ts (A) Tj ET", 0, [](TextToken& t) { t.SetTextRise(3); }, "BT /F3 10 Tf 3 Ts (A) Tj ET"},
            // a value set inside q ... Q is not the one in force after it
            {"q 2 Tc Q BT /F3 10 Tf (A) Tj ET", 0, [](TextToken& t) { t.SetCharSpacing(0); }, nullptr},
        },
        false);

    Open("BT /F3 10 Tf 12 TL 1 2 (A) \" 7 Tz 3 Tr 4 Ts (B) Tj ET");
    auto quote = Text(0);
    EXPECT_EQ(quote->GetWordSpacing(), 1);
    EXPECT_EQ(quote->GetCharSpacing(), 2);
    auto second = Text(1);
    EXPECT_EQ(second->GetHorScaling(), 7);
    EXPECT_EQ(second->GetRenderingMode(), DAL::RM_INVISIBLE);
    EXPECT_EQ(second->GetTextRise(), 4);
    EXPECT_EQ(second->GetCharSpacing(), 2);
    DAL::Token::OpIt found;
    EXPECT_EQ(second->GetTc(found), 2);
    EXPECT_EQ(found, quote->GetKeyOperator());

    // Refused values change nothing.
    Open("BT /F3 10 Tf (A) Tj ET");
    auto token = Text(0);
    EXPECT_EQ(CodeOf([&] { token->SetHorScaling(0); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { token->SetHorScaling(-5); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { token->SetCharSpacing(std::numeric_limits<double>::infinity()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { token->SetTextRise(std::nan("")); }), ERR_WRONG_PARAM);
    try {
        token->SetRenderingMode(static_cast<DAL::RenderingMode>(8));
        ADD_FAILURE() << "mode 8 taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
        EXPECT_EQ(e.entries[0].sec, 8);
    }
    EXPECT_FALSE(m_content->IsModified());
}

TEST_F(TextTokenStateTest, FontAndSize)
{
    RunCases(
        {
            // a size shared with later text
            {"BT /F3 12 Tf (A) Tj (B) Tj ET", 0, [](TextToken& t) { t.SetFontSize(20); },
             "BT /F3 12 Tf /F3 20 Tf (A) Tj /F3 12 Tf (B) Tj ET"},
            {"BT /F3 12 Tf (A) Tj (B) Tj ET", 1, [](TextToken& t) { t.SetFontSize(20); },
             "BT /F3 12 Tf (A) Tj /F3 20 Tf (B) Tj ET"},
            {"BT /F3 12 Tf (A) Tj ET", 0, [](TextToken& t) { t.SetFontSize(20); }, "BT /F3 20 Tf (A) Tj ET"},
            {"BT /F3 12 Tf (A) Tj ET", 0, [](TextToken& t) { t.SetFontSize(12); }, nullptr},
            // a font set by a gs is named among the fonts for the new Tf
            {"BT /GSF3 gs (A) Tj ET", 0, [](TextToken& t) { t.SetFontSize(30); }, "BT /GSF3 gs /F3 30 Tf (A) Tj ET"},
            {"BT /GSF3 gs (A) Tj (B) Tj ET", 1, [](TextToken& t) { t.SetFontSize(30); },
             "BT /GSF3 gs (A) Tj /F3 30 Tf (B) Tj ET"},
            {"BT /GSF3 gs (A) Tj (B) Tj ET", 0, [](TextToken& t) { t.SetFontSize(30); },
             "BT /GSF3 gs /F3 30 Tf (A) Tj /F3 20 Tf (B) Tj ET"},
        },
        false);

    // Another font of the resources keeps its name; the size stays.
    Open("BT /F3 12 Tf (A) Tj (B) Tj ET");
    auto courier = std::make_shared<DAL::Font>(m_core, Ref<ADP::Dictionary_FontPtr>(*m_core, 11));
    Text(0)->SetFont(courier);
    EXPECT_EQ(Flat(), "BT /F3 12 Tf /F2 12 Tf (A) Tj /F3 12 Tf (B) Tj ET");
    EXPECT_TRUE(*Text(0)->GetFont() == *courier);
    EXPECT_NE(Text(0)->GetFont(), Text(0)->GetFont());
    EXPECT_EQ(Text(1)->GetFontSize(), 12);
    Text(0)->SetFont(courier);
    EXPECT_EQ(Flat(), "BT /F3 12 Tf /F2 12 Tf (A) Tj /F3 12 Tf (B) Tj ET");

    // Refused arguments change nothing.
    Open("BT /F3 12 Tf (A) Tj ET");
    auto token = Text(0);
    EXPECT_EQ(CodeOf([&] { token->SetFontSize(0); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { token->SetFontSize(std::nan("")); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { token->SetFont(nullptr); }), ERR_WRONG_PARAM);
    EXPECT_FALSE(m_content->IsModified());
    // No font before the token.
    Open("BT (A) Tj ET");
    EXPECT_EQ(CodeOf([&] { Text(0)->GetFontSize(); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Text(0)->SetFontSize(3); }), ERR_PDF_SYNTAX);
}

TEST_F(TextTokenStateTest, AStandardFontAddedThroughTheDocumentEntersTheResources)
{
    auto& file = NewFile(OnePageWithContent("BT /F3 12 Tf (A) Tj (B) Tj ET"));
    auto doc = std::make_shared<DAL::Document>(Over(file), nullptr, DAL::DocumentOptions{});
    m_core = doc->GetCore();
    m_content = m_core->GetContent(Ref<ADP::Dictionary_PagePtr>(*m_core, 4));
    auto times = doc->AddStandardFont(DAL::SF_TIMES_ROMAN);
    Text(0)->SetFont(times);
    EXPECT_EQ(Flat(), "BT /F3 12 Tf /F0 12 Tf (A) Tj /F3 12 Tf (B) Tj ET");
    EXPECT_TRUE(*Text(0)->GetFont() == *times);
    EXPECT_EQ(Text(0)->GetFont()->GetBaseFontName(), "Times-Roman");
    m_content.reset();
    m_core.reset();
}
