// Paragraphs: the tests that decide whether a text token joins the last row
// or opens a new one, with their thresholds; dropped capitals; bounds and
// shared properties; and the content editor's paragraph recognition and
// text-token additions, and its single walk agreeing with the tokens' own
// hit tests and bounds.

#include "TokenTestSupport.h"

#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Paragraph.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;
using DAL::ContentEditor;
using DAL::Paragraph;
using DAL::RecognizingParams;
using DAL::TextToken;

namespace {

class ParagraphTest : public TokenTest {
protected:
    TextToken::Ptr Text(std::size_t n)
    {
        return NthToken<TextToken>([](const Operator& op) { return op.IsTextShowingOperator(); }, n);
    }
    std::shared_ptr<ContentEditor> Editor() { return std::make_shared<ContentEditor>(m_core, m_content); }
    // A paragraph of the first token.
    Paragraph::Ptr First() { return std::make_shared<Paragraph>(m_core, m_content, Text(0)); }
    // The paragraphs' texts, rows joined by "/", paragraphs by "|".
    static std::string Texts(const std::vector<Paragraph::Ptr>& paragraphs)
    {
        std::string out;
        for (const auto& p : paragraphs) {
            if (!out.empty())
                out += "|";
            for (std::uint32_t r = 0; r < p->GetNumberOfRows(); ++r) {
                Paragraph::Row row;
                p->GetRow(r, row);
                if (r)
                    out += "/";
                for (const auto& t : row)
                    for (auto unit : t->GetText())
                        out += static_cast<char>(unit);
            }
        }
        return out;
    }
};

} // namespace

TEST_F(ParagraphTest, TheTestsOfANewTokenAndTheirThresholds)
{
    struct Case {
        const char* what;
        // Token 0 opens the paragraph, the tokens up to `offered` - 1 are
        // added (each must be taken), token `offered` is tested.
        std::string content;
        std::size_t offered;
        std::function<void(RecognizingParams&)> tune;
        std::function<bool(Paragraph&, TextToken::Ptr, const RecognizingParams&)> test;
        bool expected;
    };
    const auto sameRow = [](Paragraph& p, TextToken::Ptr t, const RecognizingParams& r) {
        return p.SameRowAsLastToken(t, r);
    };
    const auto spacing = [](Paragraph& p, TextToken::Ptr t, const RecognizingParams& r) {
        return p.IsHorizontalSpacingOk(t, r);
    };
    const auto size = [](Paragraph& p, TextToken::Ptr t, const RecognizingParams& r) { return p.IsFontSizeOk(t, r); };
    const auto vertical = [](Paragraph& p, TextToken::Ptr t, const RecognizingParams& r) {
        return p.IsNewVerticalSpacingOk(t, r);
    };
    const auto aligned = [](Paragraph& p, TextToken::Ptr t, const RecognizingParams& r) {
        return p.IsLeftAligned(t, r);
    };
    const auto capital = [](Paragraph& p, TextToken::Ptr, const RecognizingParams& r) {
        return p.HasDroppedCapital(r);
    };
    const auto factor = [](double RecognizingParams::*field, double value) {
        return [=](RecognizingParams& p) { p.*field = value; };
    };
    const auto none = [](RecognizingParams&) {};
    // Sizes 10 and 12 with the tops 2, 5.9 and 6.01 apart.
    const char* rows = "BT /F3 10 Tf 1 0 0 1 0 100 Tm (A) Tj /F3 12 Tf 1 0 0 1 50 %s Tm (B) Tj ET";
    const auto Rows = [&](const char* y) {
        std::string s = rows;
        return s.replace(s.find("%s"), 2, y);
    };
    const Case cases[] = {
        {"one baseline", Rows("100"), 1, factor(&RecognizingParams::SameRowFactor, 0.5), sameRow, true},
        {"tops 5.9 apart", Rows("103.9"), 1, factor(&RecognizingParams::SameRowFactor, 0.5), sameRow, true},
        {"tops 6.01 apart", Rows("104.01"), 1, factor(&RecognizingParams::SameRowFactor, 0.5), sameRow, false},
        // "AB" is 11 wide at size 10; any gap forward keeps the row, a
        // start back before the last token's end up to a fifth of its size
        // (times the factor), whatever the last token's own kerning
        {"starts at the end", "BT /F3 10 Tf 1 0 0 1 0 0 Tm (AB) Tj 1 0 0 1 11 0 Tm (B) Tj ET", 1, none, spacing, true},
        {"a word space after", "BT /F3 10 Tf 1 0 0 1 0 0 Tm (AB) Tj 1 0 0 1 14 0 Tm (B) Tj ET", 1, none, spacing, true},
        {"far after", "BT /F3 10 Tf 1 0 0 1 0 0 Tm (AB) Tj 1 0 0 1 150 0 Tm (B) Tj ET", 1, none, spacing, true},
        {"back a fifth of the size", "BT /F3 10 Tf 1 0 0 1 0 0 Tm (AB) Tj 1 0 0 1 9 0 Tm (B) Tj ET", 1, none, spacing,
         true},
        {"back further", "BT /F3 10 Tf 1 0 0 1 0 0 Tm (AB) Tj 1 0 0 1 8.5 0 Tm (B) Tj ET", 1, none, spacing, false},
        {"drawn over the last", "BT /F3 10 Tf 1 0 0 1 0 0 Tm (AB) Tj 1 0 0 1 0.5 0 Tm (AB) Tj ET", 1, none, spacing,
         false},
        {"back half the size, factor 0.5", "BT /F3 10 Tf 1 0 0 1 0 0 Tm (AB) Tj 1 0 0 1 6 0 Tm (B) Tj ET", 1,
         factor(&RecognizingParams::HorizontalSpacingFactor, 0.5), spacing, true},
        {"back further, factor 0.5", "BT /F3 10 Tf 1 0 0 1 0 0 Tm (AB) Tj 1 0 0 1 5.5 0 Tm (B) Tj ET", 1,
         factor(&RecognizingParams::HorizontalSpacingFactor, 0.5), spacing, false},
        // scaled by 2: "AB" ends at 22 and the size is 20
        {"scaled, back within", "BT /F3 10 Tf 2 0 0 2 0 0 Tm (AB) Tj 2 0 0 2 18 0 Tm (B) Tj ET", 1, none, spacing,
         true},
        {"scaled, back beyond", "BT /F3 10 Tf 2 0 0 2 0 0 Tm (AB) Tj 2 0 0 2 17.5 0 Tm (B) Tj ET", 1, none, spacing,
         false},
        // "A", 200 and "B" are 13 wide
        {"after kerned text", "BT /F3 10 Tf 1 0 0 1 0 0 Tm [(A) -200 (B)] TJ 1 0 0 1 16 0 Tm (B) Tj ET", 1, none,
         spacing, true},
        {"back into kerned text", "BT /F3 10 Tf 1 0 0 1 0 0 Tm [(A) -200 (B)] TJ 1 0 0 1 10.5 0 Tm (B) Tj ET", 1, none,
         spacing, false},
        {"after one character", "BT /F3 10 Tf 1 0 0 1 0 0 Tm (A) Tj 1 0 0 1 5 0 Tm (B) Tj ET", 1, none, spacing, true},
        {"size 10.5, tolerance 0.5", "BT /F3 10 Tf 1 0 0 1 0 100 Tm (A) Tj /F3 10.5 Tf 1 0 0 1 0 80 Tm (B) Tj ET", 1,
         factor(&RecognizingParams::FontSizeTolerance, 0.5), size, true},
        {"size 10.5, tolerance 0.4", "BT /F3 10 Tf 1 0 0 1 0 100 Tm (A) Tj /F3 10.5 Tf 1 0 0 1 0 80 Tm (B) Tj ET", 1,
         factor(&RecognizingParams::FontSizeTolerance, 0.4), size, false},
        {"14 below, factor 14/12", "BT /F3 12 Tf 1 0 0 1 0 100 Tm (A) Tj 1 0 0 1 0 86 Tm (B) Tj ET", 1,
         factor(&RecognizingParams::RowDistanceFactor, 14.0 / 12), vertical, true},
        {"14 below, factor 1.1", "BT /F3 12 Tf 1 0 0 1 0 100 Tm (A) Tj 1 0 0 1 0 86 Tm (B) Tj ET", 1,
         factor(&RecognizingParams::RowDistanceFactor, 1.1), vertical, false},
        {"then 20 below, growth 6/14",
         "BT /F3 12 Tf 1 0 0 1 0 100 Tm (A) Tj 1 0 0 1 0 86 Tm (B) Tj 1 0 0 1 0 66 Tm (A) Tj ET", 2,
         [](RecognizingParams& p) {
             p.RowDistanceFactor = 2;
             p.RowSpacingGrowthFactor = 6.0 / 14;
         },
         vertical, true},
        {"then 20 below, growth 0.4",
         "BT /F3 12 Tf 1 0 0 1 0 100 Tm (A) Tj 1 0 0 1 0 86 Tm (B) Tj 1 0 0 1 0 66 Tm (A) Tj ET", 2,
         [](RecognizingParams& p) {
             p.RowDistanceFactor = 2;
             p.RowSpacingGrowthFactor = 0.4;
         },
         vertical, false},
        // twenty A are 100 wide at size 10
        {"10 off a row 100 wide, 0.1",
         "BT /F3 10 Tf 1 0 0 1 0 100 Tm (AAAAAAAAAAAAAAAAAAAA) Tj 1 0 0 1 10 88 Tm (B) Tj ET", 1,
         factor(&RecognizingParams::SingleRowAlignFactor, 0.1), aligned, true},
        {"10 off a row 100 wide, 0.09",
         "BT /F3 10 Tf 1 0 0 1 0 100 Tm (AAAAAAAAAAAAAAAAAAAA) Tj 1 0 0 1 10 88 Tm (B) Tj ET", 1,
         factor(&RecognizingParams::SingleRowAlignFactor, 0.09), aligned, false},
        {"capital twice as large, ratio 1.5",
         "BT /F3 20 Tf 1 0 0 1 0 100 Tm (A) Tj /F3 10 Tf 1 0 0 1 10 108 Tm (AB) Tj (B) Tj ET", 2,
         factor(&RecognizingParams::DroppedCapitalRatio, 1.5), capital, true},
        {"capital twice as large, ratio 2",
         "BT /F3 20 Tf 1 0 0 1 0 100 Tm (A) Tj /F3 10 Tf 1 0 0 1 10 108 Tm (AB) Tj (B) Tj ET", 2,
         factor(&RecognizingParams::DroppedCapitalRatio, 2), capital, false},
        // under a dropped capital the rows align with the text beside it
        {"aligned under a capital",
         "BT /F3 20 Tf 1 0 0 1 0 100 Tm (A) Tj /F3 10 Tf 1 0 0 1 10 108 Tm (AB) Tj 1 0 0 1 10 96 Tm (B) Tj "
         "1 0 0 1 1 84 Tm (B) Tj ET",
         3,
         [](RecognizingParams& p) {
             p.LeftAlignTolerance = 2;
             p.CheckFontSize = false;
         },
         aligned, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.content);
        RecognizingParams params;
        c.tune(params);
        auto paragraph = First();
        RecognizingParams lax = params;
        lax.CheckFontSize = lax.CheckHorizontalSpacing = lax.CheckVerticalSpacing = lax.CheckLeftAlignment = false;
        for (std::size_t i = 1; i < c.offered; ++i)
            ASSERT_TRUE(paragraph->AddTextTokenToEnd(Text(i), lax));
        EXPECT_EQ(c.test(*paragraph, Text(c.offered), params), c.expected);
    }
}

TEST_F(ParagraphTest, RowsBoundsAndSharedProperties)
{
    // Two rows: the second starts a row, the third joins it.
    Open("BT /F3 10 Tf 1 0 0 1 -100 100 Tm (AB) Tj 1 0 0 1 -100 88 Tm (A) Tj 1 0 0 1 -95 88 Tm (B) Tj ET");
    RecognizingParams params;
    auto paragraph = First();
    EXPECT_TRUE(paragraph->AddTextTokenToEnd(Text(1), params));
    EXPECT_TRUE(paragraph->AddTextTokenToEnd(Text(2), params));
    EXPECT_EQ(paragraph->GetNumberOfRows(), 2u);
    Paragraph::Row row;
    paragraph->GetRow(1, row);
    EXPECT_EQ(row.size(), 2u);
    EXPECT_EQ(CodeOf([&] { paragraph->GetRow(2, row); }), ERR_OUT_OF_RANGE);
    EXPECT_EQ(CodeOf([&] { paragraph->GetRowWidthInDeviceSpace(2); }), ERR_OUT_OF_RANGE);
    EXPECT_EQ(CodeOf([&] { paragraph->AddTextTokenToEnd(nullptr, params); }), ERR_WRONG_PARAM);
    EXPECT_DOUBLE_EQ(paragraph->GetRowWidthInDeviceSpace(1), 11);
    EXPECT_EQ(paragraph->GetFirstTokenOfRowBeforeLastRow()->GetKeyOperator(), Text(0)->GetKeyOperator());
    // Wholly at negative x: the right edge is where the rows end.
    DAL::RectangleDoubles r;
    paragraph->GetBoundingRectangle(r);
    EXPECT_DOUBLE_EQ(r.x1, -100);
    EXPECT_DOUBLE_EQ(r.x2, -89);
    EXPECT_DOUBLE_EQ(r.y1, 88);
    EXPECT_DOUBLE_EQ(r.y2, 110);

    double size = 0;
    EXPECT_TRUE(paragraph->GetFontSize(size));
    EXPECT_EQ(size, 10);
    std::vector<double> colour;
    EXPECT_TRUE(paragraph->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, colour));
    EXPECT_EQ(colour, (std::vector<double>{0, 0, 0}));
    ASSERT_TRUE(paragraph->GetFont());
    EXPECT_EQ(paragraph->GetFont()->GetFontPtr().GetRef(), Ref<ADP::Dictionary_FontPtr>(*m_core, 12).GetRef());

    // Another font, size and colour: the properties no longer agree, until
    // they are set for the whole paragraph.
    Open("BT /F3 10 Tf 1 0 0 1 0 100 Tm (AB) Tj 1 0 0 rg /F1 11 Tf 1 0 0 1 0 88 Tm (A) Tj ET");
    paragraph = First();
    params.FontSizeTolerance = 2;
    EXPECT_TRUE(paragraph->AddTextTokenToEnd(Text(1), params));
    EXPECT_FALSE(paragraph->GetFont());
    EXPECT_FALSE(paragraph->GetFontSize(size));
    EXPECT_FALSE(paragraph->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, colour));
    EXPECT_TRUE(paragraph->GetStrokeColor(DAL::CM_RGB, DAL::CS_SRGB, colour));
    auto courier = std::make_shared<DAL::Font>(m_core, Ref<ADP::Dictionary_FontPtr>(*m_core, 11));
    paragraph->SetFont(courier);
    paragraph->SetFontSize(9);
    paragraph->SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 0, 1});
    ASSERT_TRUE(paragraph->GetFont());
    EXPECT_TRUE(*paragraph->GetFont() == *courier);
    EXPECT_TRUE(paragraph->GetFontSize(size));
    EXPECT_EQ(size, 9);
    EXPECT_TRUE(paragraph->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, colour));
    EXPECT_EQ(Text(1)->GetFontSize(), 9);
    // A token in another font breaks the paragraph when asked to.
    Open("BT /F3 10 Tf 1 0 0 1 0 100 Tm (AB) Tj /F2 10 Tf 1 0 0 1 0 88 Tm (A) Tj ET");
    paragraph = First();
    EXPECT_TRUE(paragraph->IsFontChanged(Text(1)));
    params.FontChangeBreaks = 1;
    EXPECT_FALSE(paragraph->AddTextTokenToEnd(Text(1), params));
    EXPECT_EQ(paragraph->GetNumberOfRows(), 1u);

    // An erased token.
    m_content->EraseOperator(Text(0)->GetKeyOperator());
    EXPECT_EQ(CodeOf([&] { paragraph->GetNumberOfRows(); }), ERR_OBJECT_NOT_FOUND);
}

TEST_F(ParagraphTest, TheEditorGroupsTextInReadingOrder)
{
    // Written bottom-up and right to left; a blank string; a second block
    // far below; a dropped capital.
    const char* page = "BT /F3 10 Tf 1 0 0 1 11 88 Tm (A) Tj 1 0 0 1 0 88 Tm (BA) Tj 1 0 0 1 11 100 Tm (B) Tj "
                       "1 0 0 1 0 100 Tm (AB) Tj 1 0 0 1 30 100 Tm ( ) Tj 1 0 0 1 0 20 Tm (AA) Tj ET";
    Open(page);
    RecognizingParams params;
    std::vector<Paragraph::Ptr> paragraphs;
    Editor()->GetParagraphs(params, paragraphs);
    EXPECT_EQ(Texts(paragraphs), "ABB/BAA|AA");
    params.MaxParagraphsToTry = 0;
    Editor()->GetParagraphs(params, paragraphs);
    EXPECT_EQ(Texts(paragraphs), "AB|B|BA|A|AA");
    params.MaxParagraphsToTry = 3;
    params.MinRows = 2;
    Editor()->GetParagraphs(params, paragraphs);
    EXPECT_EQ(Texts(paragraphs), "ABB/BAA");
    params.Recognize = false;
    Editor()->GetParagraphs(params, paragraphs);
    EXPECT_TRUE(paragraphs.empty());
    // No text token: the vector stays as it was.
    Open("0 0 m 1 1 l S");
    params.Recognize = true;
    paragraphs.resize(2);
    Editor()->GetParagraphs(params, paragraphs);
    EXPECT_EQ(paragraphs.size(), 2u);

    // A dropped capital gets a paragraph of its own in front, and stays in
    // its paragraph.
    Open("BT /F3 20 Tf 1 0 0 1 0 100 Tm (A) Tj /F3 10 Tf 1 0 0 1 10 108 Tm (AB) Tj 1 0 0 1 10 96 Tm (B) Tj ET");
    params = RecognizingParams();
    params.CheckFontSize = false;
    params.SingleRowAlignFactor = 0.5;
    Editor()->GetParagraphs(params, paragraphs);
    EXPECT_EQ(Texts(paragraphs), "A|AAB/B");
    params.KeepDroppedCapitals = true;
    Editor()->GetParagraphs(params, paragraphs);
    EXPECT_EQ(Texts(paragraphs), "AAB/B");
}

TEST_F(ParagraphTest, WordsDrawnOnePerOperatorJoinIntoRowsAndParagraphs)
{
    // Seven words, each its own Tj placed after a word space, in two lines,
    // and a word far right on the first baseline: pdftotext -raw reads two
    // lines. A block far below is a paragraph of its own.
    Open("BT /F3 10 Tf 1 0 0 1 0 100 Tm (AB) Tj 1 0 0 1 14 100 Tm (BA) Tj 1 0 0 1 28 100 Tm (AAB) Tj "
         "1 0 0 1 47 100 Tm (B) Tj 1 0 0 1 120 100 Tm (BBB) Tj "
         "1 0 0 1 0 88 Tm (AB) Tj 1 0 0 1 14 88 Tm (BB) Tj 1 0 0 1 29 88 Tm (A) Tj "
         "1 0 0 1 0 40 Tm (AB) Tj ET");
    std::vector<Paragraph::Ptr> paragraphs;
    Editor()->GetParagraphs(RecognizingParams(), paragraphs);
    EXPECT_EQ(Texts(paragraphs), "ABBAAABBBBB/ABBBA|AB");
    ASSERT_EQ(paragraphs.size(), 2u);
    DAL::RectangleDoubles r;
    paragraphs[0]->GetBoundingRectangle(r);
    EXPECT_DOUBLE_EQ(r.x1, 0);
    EXPECT_DOUBLE_EQ(r.x2, 138);
    EXPECT_DOUBLE_EQ(r.y1, 88);
    EXPECT_DOUBLE_EQ(r.y2, 110);

    // The same words in content order, offered one by one: the row ends
    // where the text goes back to the start of the next line.
    auto paragraph = First();
    RecognizingParams params;
    for (std::size_t i = 1; i < 8; ++i)
        EXPECT_TRUE(paragraph->AddTextTokenToEnd(Text(i), params)) << i;
    EXPECT_EQ(Texts({paragraph}), "ABBAAABBBBB/ABBBA");
    EXPECT_FALSE(paragraph->AddTextTokenToEnd(Text(8), params));
}

TEST_F(ParagraphTest, TheEditorsWalkAgreesWithTheTokens)
{
    // q/Q around state, a font from a gs, a " setting spacings, a font set
    // inside the text object, vertical writing, a second text object
    // without BT before its Tm, a collapsed placement.
    const char* page = "1 Tc q 3 Tc Q /GSF3 gs BT 2 0 0 2 10 10 Tm (AB) Tj 50 Tz (A B) Tj 12 TL 1 2 (BA) \" "
                       "[(A) -300 (B)] TJ ET q 0.5 0 0 0.5 20 30 cm BT /F3 8 Tf 0 -10 Td (AB) ' /TV 6 Tf <00410042> "
                       "Tj ET Q BT 0 0 0 0 5 5 Tm (A) Tj ET 1 0 0 1 0 150 Tm (B) Tj";
    Open(page);
    auto editor = Editor();
    const std::uint32_t count = editor->GetNumberOfTextTokens();
    ASSERT_EQ(count, 8u);
    // The walk fills the placements; the tokens made afresh agree.
    std::vector<TextToken::Ptr> texts;
    std::vector<DAL::VectorToken::Ptr> vectors;
    std::vector<DAL::ImageToken::Ptr> images;
    editor->GetAllTokens(-1000, -1000, texts, vectors, images);
    std::vector<Matrix> walked;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* op = static_cast<TextShowingOperator*>(*Text(i)->GetKeyOperator());
        ASSERT_TRUE(op->tmCtmValid);
        walked.push_back(op->tmCtm.GetMatrix());
        op->tmCtmValid = false;
        ExpectNear(Text(i)->GetTMCTMCacheRef().GetMatrix(), walked.back(), "token " + std::to_string(i));
    }
    // Hit tests over a grid, and bounds inside rectangles, as the tokens
    // answer them themselves.
    for (double x = -5; x <= 80; x += 1.5)
        for (double y = -5; y <= 160; y += 1.5) {
            editor->GetAllTokens(x, y, texts, vectors, images);
            std::size_t next = 0;
            for (std::uint32_t i = 0; i < count; ++i) {
                auto token = Text(i);
                if (!token->IsInside(x, y))
                    continue;
                ASSERT_LT(next, texts.size()) << x << "," << y;
                EXPECT_EQ(texts[next++]->GetKeyOperator(), token->GetKeyOperator());
            }
            EXPECT_EQ(next, texts.size()) << x << "," << y;
        }
    editor->GetAllTokens({-1, -1}, {60, 60}, texts, vectors, images);
    std::size_t inside = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        DAL::RectangleDoubles r;
        Text(i)->GetBoundingRectangle(r);
        inside += r.x1 > -1 && r.y1 > -1 && r.x2 < 60 && r.y2 < 60;
    }
    EXPECT_EQ(texts.size(), inside);
    EXPECT_GT(inside, 2u);

    // A string with no font in force: the walk leaves it to the token, which
    // reports it.
    Open("BT (A) Tj ET");
    EXPECT_EQ(CodeOf([&] { Editor()->GetAllTokens(0, 0, texts, vectors, images); }), ERR_PDF_SYNTAX);
}

TEST_F(ParagraphTest, TheEditorAddsTextTokens)
{
    auto courier = [&] { return std::make_shared<DAL::Font>(m_core, Ref<ADP::Dictionary_FontPtr>(*m_core, 11)); };
    // Past the last: a text object of its own at the end.
    Open("BT /F3 10 Tf (A) Tj (B) Tj ET");
    m_core->TakeSnapshot();
    auto token = Editor()->AddTextToken(5, courier(), 14);
    EXPECT_EQ(Names(), "BT Tf Tj Tj ET BT Tf Tj ET");
    EXPECT_EQ(Editor()->GetTextToken(2)->GetKeyOperator(), token->GetKeyOperator());
    EXPECT_EQ(token->GetFontSize(), 14);
    EXPECT_TRUE(*token->GetFont() == *courier());
    token->SetText(u"AB");
    EXPECT_EQ(token->GetText(), Corvanta::DOD::Util::U16String(u"AB"));
    m_core->Undo(false);
    EXPECT_EQ(Names(), "BT Tf Tj Tj ET");

    // In front of the first: the old first becomes number 1 and keeps its
    // place, and so does the text after it.
    Open("BT /F3 10 Tf 1 0 0 1 20 30 Tm (A) Tj (B) Tj ET");
    const Matrix a = Text(0)->GetTMCTMCacheRef().GetMatrix();
    token = Editor()->AddTextToken(0, courier(), 12);
    EXPECT_EQ(Editor()->GetNumberOfTextTokens(), 3u);
    EXPECT_EQ(Editor()->GetTextToken(0)->GetKeyOperator(), token->GetKeyOperator());
    auto* old = static_cast<TextShowingOperator*>(*Editor()->GetTextToken(1)->GetKeyOperator());
    old->tmCtmValid = false;
    ExpectNear(Editor()->GetTextToken(1)->GetTMCTMCacheRef().GetMatrix(), a, "the old first token");
    EXPECT_EQ(Editor()->GetTextToken(1)->GetFontSize(), 10);
    EXPECT_EQ(Editor()->GetTextToken(2)->GetFontSize(), 10);

    // Refused arguments leave the list as it was.
    Open("BT /F3 10 Tf (A) Tj ET");
    const std::string before = Names();
    EXPECT_EQ(CodeOf([&] { Editor()->AddTextToken(0, courier(), 0); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { Editor()->AddTextTokenBack(courier(), std::nan("")); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { Editor()->AddTextTokenBack(nullptr, 10); }), ERR_WRONG_PARAM);
    EXPECT_EQ(Names(), before);
    EXPECT_FALSE(m_content->IsModified());
}

namespace {

// A text token's bounds from its own backward searches (font, spacings,
// scaling before it) and its placement, as each token found them before the
// states of a whole list were kept.
DAL::RectangleDoubles SearchedBounds(const TextToken& token)
{
    const auto key = token.GetKeyOperator();
    TextToken::ShowState state;
    TextToken::OpIt found;
    ADP::Dictionary_FontPtr font;
    state.size = token.GetFontInfo(found, font);
    state.font = token.GetCore()->Fonts.CacheFont(font);
    state.tc = token.GetTcRel(key, found);
    state.tw = token.GetTwRel(key, found);
    state.th = token.GetThRel(std::prev(key), found);
    double w = 0, h = 0;
    TextToken::RunExtent(**key, state, w, h);
    return DAL::Token::BoundsOf(token.GetTMCTMCacheRef().GetMatrix(), 0, 0, w, h);
}

std::string Describe(const DAL::RectangleDoubles& r)
{
    return std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) + " " + std::to_string(r.y2);
}

} // namespace

TEST_F(ParagraphTest, BoundsOfEveryTokenAreThoseOfItsOwnSearchesBeforeAndAfterEdits)
{
    // q/Q around state, a font from a gs, a " setting spacings, a TJ,
    // scaling, vertical writing, two text objects.
    Open("1 Tc q 3 Tc Q /GSF3 gs BT 2 0 0 2 10 10 Tm (AB) Tj 50 Tz (A B) Tj 12 TL 1 2 (BA) \" [(A) -300 (B)] TJ "
         "(BB) Tj ET q 0.5 0 0 0.5 20 30 cm BT /F3 8 Tf 0 -10 Td (AB) ' /TV 6 Tf <00410042> Tj /F3 9 Tf (AAB) Tj ET "
         "Q");
    m_content->TakeSnapshot();
    auto editor = Editor();
    // Every bound, through the tokens one after another as a caller goes
    // through them, against each token's own searches; whether any differs
    // from `before`.
    const auto check = [&](const std::vector<DAL::RectangleDoubles>& before, const std::string& when) {
        SCOPED_TRACE(when);
        std::vector<DAL::RectangleDoubles> all;
        const std::uint32_t count = editor->GetNumberOfTextTokens();
        for (std::uint32_t i = 0; i < count; ++i) {
            DAL::RectangleDoubles r;
            editor->GetTextToken(i)->GetBoundingRectangle(r);
            const DAL::RectangleDoubles searched = SearchedBounds(*editor->GetTextToken(i));
            EXPECT_TRUE(r.x1 == searched.x1 && r.y1 == searched.y1 && r.x2 == searched.x2 && r.y2 == searched.y2)
                << "token " << i << ": " << Describe(r) << " against " << Describe(searched);
            all.push_back(r);
        }
        bool changed = before.size() != all.size();
        for (std::size_t i = 0; !changed && i < all.size(); ++i)
            changed = Describe(all[i]) != Describe(before[i]);
        EXPECT_TRUE(before.empty() || changed) << "the edit changed no bound";
        return all;
    };
    auto bounds = check({}, "as loaded");
    // Asked again, unchanged.
    EXPECT_EQ(check({}, "again").size(), bounds.size());

    // Edits that change the state or text of later tokens: each must be
    // seen by the next question.
    m_content->InsertOperator(std::next(editor->GetTextToken(0)->GetKeyOperator()), new Operator_Tc(2));
    bounds = check(bounds, "character spacing inserted");
    editor->GetTextToken(4)->SetFontSize(14);
    bounds = check(bounds, "font size set");
    editor->GetTextToken(1)->SetText({'B', 'B', 'B'});
    bounds = check(bounds, "text set");
    editor->DeleteTextToken(0);
    bounds = check(bounds, "token deleted");
    m_content->Undo(true);
    bounds = check(bounds, "undone");
    EXPECT_EQ(bounds.size(), 8u);
}

TEST_F(ParagraphTest, PlacementsFilledForManyTokensAreThoseEachTokenWalks)
{
    const std::string page = "BT /F3 10 Tf 12 TL 2 0 0 2 10 10 Tm (AB) Tj (A B) Tj T* [(A) -300 (B)] TJ 1 2 (BA) \" "
                             "(B) ' 5 -3 Td (AAB) Tj ET q 0.5 0 0 0.5 20 30 cm BT /F3 8 Tf 0 -10 Td (AB) ' ET Q";
    // Made one after another on a list just loaded (the walk of the whole
    // list places them), and each on its own.
    Open(page);
    std::vector<Matrix> together;
    for (std::size_t i = 0; i < 7; ++i)
        together.push_back(Text(i)->GetTMCTMCacheRef().GetMatrix());
    for (std::size_t i = 0; i < 7; ++i) {
        Open(page);
        const Matrix own = Text(i)->GetTMCTMCacheRef().GetMatrix();
        const Matrix& t = together[i];
        EXPECT_TRUE(own.a == t.a && own.b == t.b && own.c == t.c && own.d == t.d && own.e == t.e && own.f == t.f)
            << "token " << i;
    }
}
