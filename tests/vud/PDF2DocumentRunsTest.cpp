// The word-processor writer's run text on hand-built tokens: RTF font
// switches and the ODT run state, the characters of a token as RTF runs
// (escapes, Unicode escapes, hyperlink fields, control characters), the
// text measure in the output fonts, and the scale and spacing rules.

#include "PageModelTestSupport.h"

#include "converter/Error.h"
#include "converter/Font.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/output/PDF2Document.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

namespace {

const char* kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

Font::Ptr MakeFont(const std::wstring& face, bool bold = false, bool italic = false, bool underlined = false,
                   const std::string& path = kSans)
{
    auto font = std::make_shared<Font>();
    font->name = font->faceName = font->secondName = face;
    font->fontPath = std::wstring(path.begin(), path.end());
    font->isBold = bold;
    font->isItalic = italic;
    font->isUnderlined = underlined;
    return font;
}

// An RTF writer on page 1 of a one-page document.
struct Runs {
    explicit Runs(PDF2Document::ConversionType type = PDF2Document::CT_RTF) : doc(std::vector<PageBox>{{612, 792, 0}})
    {
        doc.GetPage(1)->Load();
        writer.reset(new PDF2Document(&doc, doc.GetPage(1), type));
    }
    unsigned Id(const Font::Ptr& font, double size, Color color = 0xff000000u)
    {
        return doc.OutputFonts.GetFontID(font, size, color, false);
    }
    // What the RTF body has received since the last call.
    std::string Take()
    {
        std::string s = writer->rtfBodyStream.str();
        writer->rtfBodyStream.str("");
        return s;
    }
    // A text token whose characters all use font `id`, `step` points apart.
    Token* Word(const std::u16string& text, unsigned id, float left = 100, float step = 6)
    {
        Token* t = new Token(Token::Text, left, 112, left + step * text.size(), 100, false);
        owned.emplace_back(t);
        t->sText = text;
        t->vFontIds.assign(text.size(), id);
        for (std::size_t i = 0; i < text.size(); ++i)
            t->vCharX.push_back(left + step * static_cast<float>(i));
        t->fXMax = left + step * static_cast<float>(text.size());
        t->dFontSize = 10;
        t->bActive = true;
        t->bEmpty = false;
        return t;
    }

    TestDocument doc;
    std::unique_ptr<PDF2Document> writer;
    std::vector<std::unique_ptr<Token>> owned;
};

} // namespace

TEST(PDF2DocumentRuns, RtfFontSwitches)
{
    Runs r;
    PDF2Document& w = *r.writer;
    const unsigned ten = r.Id(MakeFont(L"Sans"), 10);
    const unsigned tenFour = r.Id(MakeFont(L"Sans"), 10.4);
    const unsigned six = r.Id(MakeFont(L"Sans"), 6);
    const unsigned twelve = r.Id(MakeFont(L"Sans"), 12);
    const unsigned boldUnderlined = r.Id(MakeFont(L"Serif", true, false, true), 10);
    const unsigned italic = r.Id(MakeFont(L"Serif", false, true), 10);
    const unsigned struck = r.doc.OutputFonts.GetStrikeOut(ten);
    const auto fontWords = [](unsigned id) {
        return "\\cf" + std::to_string(id - 1) + "\\rtlch\\af" + std::to_string(id) + "\\ltrch\\f" +
               std::to_string(id) + "\\dbch\\af" + std::to_string(id) + "\\loch\\f" + std::to_string(id);
    };

    struct Case {
        const char* what;
        unsigned before; // font in force first (0: none)
        unsigned id;
        int script;
        std::string rtf;
        bool underlined;
    };
    const std::vector<Case> cases = {
        {"normal 10 pt rounds up by 0.15", 0, ten, 0, "\\ul0\\nosupersub" + fontWords(ten) + "\\fs20\\b0\\i0 ", false},
        {"normal 10.4 pt", 0, tenFour, 0, "\\ul0\\nosupersub" + fontWords(tenFour) + "\\fs21\\b0\\i0 ", false},
        {"the font in force is not repeated", ten, ten, 0, "", false},
        {"a superscript always is", ten, ten, 1, "\\ul0\\super" + fontWords(ten) + "\\fs30\\b0\\i0 ", false},
        {"subscript 6 pt", 0, six, -1, "\\ul0\\sub" + fontWords(six) + "\\fs18\\b0\\i0 ", false},
        {"superscript 6 pt after 12 pt", twelve, six, 1, "\\ul0\\super" + fontWords(six) + "\\fs19\\b0\\i0 ", false},
        {"superscript 6 pt after 6 pt", 0, six, 1, "\\ul0\\super" + fontWords(six) + "\\fs18\\b0\\i0 ", false},
        {"bold underlined", 0, boldUnderlined, 0,
         "\\ul0\\nosupersub" + fontWords(boldUnderlined) + "\\fs20\\b\\i0\\ul ", true},
        {"italic", 0, italic, 0, "\\ul0\\nosupersub" + fontWords(italic) + "\\fs20\\b0\\i ", false},
        {"struck out opens a group", 0, struck, 0, "\\ul0\\nosupersub" + fontWords(struck) + "\\fs20\\b0\\i0{\\strike ",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.iCurFontId = c.before;
        w.bStrikeOpen = false;
        EXPECT_EQ(w.SetFont(c.id, c.script), c.underlined);
        EXPECT_EQ(r.Take(), c.rtf);
        EXPECT_EQ(w.iCurFontId, c.id);
    }
    // The open strike-out group closes before a plain font.
    w.SetFont(italic, 0);
    EXPECT_EQ(r.Take(), "}\\ul0\\nosupersub" + fontWords(italic) + "\\fs20\\b0\\i ");
    EXPECT_FALSE(w.bStrikeOpen);

    // Options: no bold words; no strike-out group.
    r.doc.ConvOptions.SetBoldInRTF(false);
    r.doc.ConvOptions.SetStrikeInRTF(false);
    w.iCurFontId = 0;
    w.SetFont(struck, 0);
    EXPECT_EQ(r.Take(), "\\ul0\\nosupersub" + fontWords(struck) + "\\fs20\\i0 ");

    // A font id without a tracker is an internal fault, never a crash.
    for (unsigned bad : {0u, 1u, r.doc.OutputFonts.GetFontsNumber() + 1}) {
        w.iCurFontId = 0;
        EXPECT_VUD_ERROR(w.SetFont(bad, 0), ERR_INCONSISTENCY);
    }
}

TEST(PDF2DocumentRuns, OdtRunFontState)
{
    Runs r(PDF2Document::CT_ODT);
    PDF2Document& w = *r.writer;
    w.bODT = true;
    const unsigned plain = r.Id(MakeFont(L"Sans"), 10);
    const unsigned bold = r.Id(MakeFont(L"Sans", true), 10);
    const unsigned larger = r.Id(MakeFont(L"Sans"), 10.5);
    const unsigned red = r.Id(MakeFont(L"Sans"), 10.5, 0x80ff0000u);
    EXPECT_FALSE(w.SetFont(plain, 0));
    EXPECT_TRUE(w.bNewOOTextStyle);
    EXPECT_EQ(w.sCurFontName, L"Sans");
    EXPECT_DOUBLE_EQ(w.dCurFontSize, 10);
    w.bNewOOTextStyle = false;
    // Bold alone is no change of the run font.
    EXPECT_FALSE(w.SetFont(bold, 0));
    EXPECT_FALSE(w.bNewOOTextStyle);
    EXPECT_FALSE(w.bCurBold);
    EXPECT_EQ(w.iCurFontId, bold);
    // A size 0.5 points larger and another colour are.
    EXPECT_FALSE(w.SetFont(larger, 0));
    EXPECT_TRUE(w.bNewOOTextStyle);
    w.bNewOOTextStyle = false;
    EXPECT_FALSE(w.SetFont(red, 1));
    EXPECT_TRUE(w.bNewOOTextStyle);
    EXPECT_EQ(w.curColor & 0xffffffu, 0xff0000u);
    // Nothing is written in ODT.
    EXPECT_EQ(r.Take(), "");
}

TEST(PDF2DocumentRuns, RtfRunText)
{
    Runs r;
    PDF2Document& w = *r.writer;
    r.doc.ConvOptions.SetProcessHyperLinks(false);
    const unsigned f = r.Id(MakeFont(L"Sans"), 10);
    const std::string sw = "\\ul0\\nosupersub\\cf" + std::to_string(f - 1) + "\\rtlch\\af" + std::to_string(f) +
                           "\\ltrch\\f" + std::to_string(f) + "\\dbch\\af" + std::to_string(f) + "\\loch\\f" +
                           std::to_string(f) + "\\fs20\\b0\\i0 ";

    struct Case {
        const char* what;
        std::u16string text;
        bool braced, keepHyphen, collapse;
        std::string rtf;
    };
    const std::vector<Case> cases = {
        {"braces and backslash escaped, braced", u"a{b}\\", true, false, false, "{" + sw + "a\\{b\\}\\\\}"},
        {"trailing hyphen dropped", u"pro-", false, false, false, sw + "pro"},
        {"trailing hyphen kept", u"pro-", false, true, false, sw + "pro-"},
        {"a braced token keeps it", u"pro-", true, false, false, "{" + sw + "pro-}"},
        {"Unicode escapes", u"\u00e9\u4e2d\ufffd", false, false, false, sw + "\\u233?\\u20013?\\u-3?"},
        {"Greek and Cyrillic", u"\u03b1\u0416", false, false, false, sw + "\\u945?\\u1046?"},
        {"blanks collapsed", u"a  b", false, false, true, sw + "a b"},
        {"blanks kept", u"a  b", false, false, false, sw + "a  b"},
        {"tab and control characters", std::u16string{u'a', u'\t', u'b', 1, 0, 0x1f, u'c'}, false, false, false, sw + "a\\tab b" + "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.iCurFontId = 0;
        w.GetTokenFontPaddedText_Word_RTF(r.Word(c.text, f), c.braced, c.keepHyphen, c.collapse, false);
        EXPECT_EQ(r.Take(), c.rtf);
    }
    // The next token of the same font continues the run; a forced switch
    // repeats it once.
    w.GetTokenFontPaddedText_Word_RTF(r.Word(u"x", f), false, false, false, false);
    EXPECT_EQ(r.Take(), "x");
    w.GetTokenFontPaddedText_Word_RTF(r.Word(u"xy", f), false, false, false, true);
    EXPECT_EQ(r.Take(), sw + "xy");
    // An empty token writes nothing; mismatched vectors are refused.
    w.GetTokenFontPaddedText_Word_RTF(r.Word(u"", f), true, false, false, false);
    EXPECT_EQ(r.Take(), "");
    Token* broken = r.Word(u"ab", f);
    broken->vFontIds.pop_back();
    EXPECT_VUD_ERROR(w.GetTokenFontPaddedText_Word_RTF(broken, false, false, false, false), ERR_INCONSISTENCY);
    Token* noFont = r.Word(u"ab", 1);
    w.iCurFontId = 0;
    EXPECT_VUD_ERROR(w.GetTokenFontPaddedText_Word_RTF(noFont, false, false, false, false), ERR_INCONSISTENCY);
}

TEST(PDF2DocumentRuns, RtfHyperlinkFieldsAndScripts)
{
    Runs r;
    PDF2Document& w = *r.writer;
    r.doc.ConvOptions.SetProcessHyperLinks(true);
    const unsigned f = r.Id(MakeFont(L"Sans"), 10);
    const unsigned u = r.Id(MakeFont(L"Sans", false, false, true), 10);
    const std::string sw = "\\ul0\\nosupersub\\cf" + std::to_string(f - 1) + "\\rtlch\\af" + std::to_string(f) +
                           "\\ltrch\\f" + std::to_string(f) + "\\dbch\\af" + std::to_string(f) + "\\loch\\f" +
                           std::to_string(f) + "\\fs20\\b0\\i0 ";
    // The link over characters 5 to 12; the target holds every character
    // that could break the field.
    Token* t = r.Word(u"see xxxxxxxx now", f);
    t->iLinkCount = 1;
    t->aLinks[0] = {5, 12, L"http://a.eu/\"q\"}{\\par\u00e9\x01"};
    w.GetTokenFontPaddedText_Word_RTF(t, false, false, false, false);
    const std::string field = "{\\field{\\*\\fldinst {HYPERLINK \"http://a.eu/%22q%22\\}\\{\\\\par\\u233?\" }}{\\fldrslt {";
    EXPECT_EQ(r.Take(), sw + "see " + field + sw + "xxxxxxxx}}}" + sw + " now");
    EXPECT_FALSE(w.bHyperlinkOpen);
    // A link that reaches the token's end is closed there too.
    Token* open = r.Word(u"at xyz", f);
    open->iLinkCount = 1;
    open->aLinks[0] = {4, 9, L"http://www.b.eu/{"};
    w.GetTokenFontPaddedText_Word_RTF(open, false, false, false, false);
    const std::string written = r.Take();
    int depth = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\\') {
            ++i;
            continue;
        }
        depth += written[i] == '{' ? 1 : written[i] == '}' ? -1 : 0;
        EXPECT_GE(depth, 0) << written;
    }
    EXPECT_EQ(depth, 0) << written;

    // A raised range: its own switch, and the normal run switched back
    // after it; a raised range that ends the token is closed there, and
    // underlining ends with the token.
    r.doc.ConvOptions.SetProcessHyperLinks(false);
    Token* note = r.Word(u"word12", u);
    note->vSubSupScripts.push_back({4, 5, 1});
    w.iCurFontId = 0;
    w.GetTokenFontPaddedText_Word_RTF(note, false, false, false, false);
    const std::string us = "\\cf" + std::to_string(u - 1) + "\\rtlch\\af" + std::to_string(u) + "\\ltrch\\f" +
                           std::to_string(u) + "\\dbch\\af" + std::to_string(u) + "\\loch\\f" + std::to_string(u);
    EXPECT_EQ(r.Take(), "\\ul0\\nosupersub" + us + "\\fs20\\b0\\i0\\ul word\\ul0\\super" + us +
                            "\\fs30\\b0\\i0\\ul 12\\nosupersub \\ul0 ");
    // The next token's first run switches its font again.
    EXPECT_EQ(w.iCurFontId, 0u);
    r.doc.ConvOptions.SetProcessSubSupers(false);
    w.iCurFontId = 0;
    w.GetTokenFontPaddedText_Word_RTF(note, false, false, false, false);
    EXPECT_EQ(r.Take(), "\\ul0\\nosupersub" + us + "\\fs20\\b0\\i0\\ul word12\\ul0 ");
}

TEST(PDF2DocumentRuns, ScaleAndSpacingRules)
{
    // Limit 150 (half way 125), 20 half-points, 10 characters over 50
    // points, gap 0.39: the smallest scale kept at 100 is 92.76.
    EXPECT_NEAR(dDifMin0(0.39, 10, 50), 92.76, 0.01);
    struct Case {
        double scale;
        int count;
        bool number;
        int expected;
    };
    const std::vector<Case> cases = {
        {200, 10, false, 150}, {140, 10, false, 130}, {101, 10, false, 100}, {90, 10, false, 94},
        {130, 1, false, 120},  {130, 1, true, 125},   {60, 10, false, 57},   {20, 10, false, 40},
        {120, 80, false, 118}, {40, 80, false, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharScaleX(c.scale, 20, c.count, c.number, 150, 50, 0.39), c.expected)
            << c.scale << " over " << c.count;
    // Outside 2 to 28 half-points no gap correction: 90 - 2.5.
    EXPECT_EQ(CharScaleX(90, 40, 10, false, 150, 50, 0.39), 87);

    Runs r;
    PDF2Document& w = *r.writer;
    Token* t = r.Word(u"abcdefghij", r.Id(MakeFont(L"Sans"), 10), 100, 5); // 50 points
    // Beyond the limit the excess is spacing: (50 x 0.25 / 10 - 0.1) x 20.
    EXPECT_NEAR(w.CharSpacingX(200, 20, 10, false, t, 0.39), 23, 1e-9);
    // Between half way and the limit half of it: t = 132.5.
    EXPECT_NEAR(w.CharSpacingX(140, 20, 10, false, t, 0.39), (50 * (1 - 132.5 / 140) / 10 - 0.1) * 20, 1e-9);
    // Scaled expansion up to half way: no spacing.
    EXPECT_EQ(w.CharSpacingX(110, 20, 10, false, t, 0.39), 0);
    // Condensing below the gap's minimum: negative spacing.
    const double v = (50.0 * 20 / 10) * (1 - 100 / 92.76);
    EXPECT_NEAR(w.CharSpacingX(90, 20, 10, false, t, 0.39), v - 0.3, 0.01);
    EXPECT_NEAR(w.CharSpacingX(101, 20, 10, false, t, 0.39), 100 * (1 - 100 / 101.0) + 0.3, 1e-9);
    for (double none : {w.CharSpacingX(90, 40, 10, false, t, 0.39), w.CharSpacingX(60, 20, 10, false, t, 0.39),
                        w.CharSpacingX(90, 20, 0, false, t, 0.39), w.CharSpacingX(90, 20, 10, false, nullptr, 0.39)})
        EXPECT_EQ(none, 0);
}

TEST(PDF2DocumentRuns, TextLengthInTheOutputFonts)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    Runs r;
    PDF2Document& w = *r.writer;
    const unsigned sans = r.Id(MakeFont(L"Arial"), 10);
    const unsigned bold = r.Id(MakeFont(L"Arial Bold", true), 10);
    // 10 + 0.15 rounded down to half points is 10; "A" is 1366/2048 em.
    const double a = 10 * 1366.0 / 2048.0;
    Token* t = r.Word(u"AA ", sans);
    EXPECT_NEAR(w.Experimental_GetTokenLengthInWord(t), 2 * a, 1e-6);
    EXPECT_NEAR(t->dLengthInWord, 2 * a, 1e-6);
    // Cached: the fonts are not looked at again.
    t->vFontIds.assign(3, 1u);
    EXPECT_NEAR(w.Experimental_GetTokenLengthInWord(t), 2 * a, 1e-6);
    EXPECT_NEAR(w.Experimental_GetTokenLengthInWord(r.Word(u"A", bold)), a * 1.07, 1e-6);
    EXPECT_EQ(w.Experimental_GetTokenLengthInWord(r.Word(u"", sans)), 0);
    EXPECT_VUD_ERROR(w.Experimental_GetTokenLengthInWord(r.Word(u"A", 0)), ERR_INCONSISTENCY);
}

TEST(PDF2DocumentRuns, StringCompare)
{
    EXPECT_TRUE(bCheckStr("\\par abc", 5, "abc"));
    EXPECT_FALSE(bCheckStr("\\par abc", 4, "abc"));
    EXPECT_FALSE(bCheckStr(nullptr, 0, "abc"));
}

// Paragraphs on hand-built lines --------------------------------------------

namespace {

struct TextLine {
    std::vector<std::pair<float, float>> spans; // left, right of each token
    float baseline;
    std::u16string first = u"word word word";
    double size = 12;
};

// The lines as one paragraph of page 1, written as RTF; the index of the
// last token consumed (-1: the chain ended inside the paragraph) and the
// body.
struct Written {
    int last;
    std::string rtf;
};

Written WriteParagraph(const std::vector<TextLine>& lines)
{
    if (!std::filesystem::exists(kSans))
        return {-2, ""};
    Runs r;
    PDF2Document& w = *r.writer;
    std::vector<Token*> tokens;
    int row = 0;
    for (const TextLine& line : lines) {
        ++row;
        const unsigned font = r.Id(MakeFont(L"Liberation Sans"), line.size);
        bool firstOfLine = true;
        for (auto [left, right] : line.spans) {
            const std::u16string text = firstOfLine ? line.first : u"word";
            Token* t = r.Word(text, font, left, (right - left) / text.size());
            t->fYBottom = line.baseline;
            t->fYTop = line.baseline - static_cast<float>(line.size);
            t->dFontSize = line.size;
            t->iRow = row;
            t->iRowY = static_cast<int>(line.baseline);
            t->iBlock = 0;
            t->bInParagraph = true;
            if (!tokens.empty()) {
                tokens.back()->pNext = t;
                t->pPrev = tokens.back();
            }
            tokens.push_back(t);
            firstOfLine = false;
        }
    }
    Tokenizer& tk = *r.doc.GetPage(1)->PageTokenizer;
    tk.AnalyzeTableOrParagraph(tokens.front(), false);
    w.iCurParId = 0;
    w.pFirstFlowToken = tokens.front();
    Token* last = w.Word_RTF_ParagraphNew(tokens.front(), false, 0, false, false);
    for (Token* t : tokens)
        t->pNext = t->pPrev = nullptr;
    int index = -1;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i] == last)
            index = static_cast<int>(i);
    return {index, r.Take()};
}

} // namespace

TEST(PDF2DocumentParagraphs, ScanCutsTheParagraph)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    const std::pair<float, float> full{72, 500};
    struct Case {
        const char* what;
        std::vector<TextLine> lines;
        int last; // index of the last token written, -1 all
    };
    const std::vector<Case> cases = {
        {"three even lines stay one paragraph", {{{full}, 100}, {{full}, 114}, {{full}, 128}}, -1},
        {"a line gap over 1.5 x the average size", {{{full}, 100}, {{full}, 140}}, 0},
        {"a gap just under it is kept", {{{full}, 100}, {{full}, 135}}, -1},
        {"a pitch over 1.15 x the last one", {{{full}, 100}, {{full}, 114}, {{full}, 131}}, 1},
        {"a bullet line", {{{full}, 100}, {{full}, 114, u"\u2022 item item"}}, 0},
        {"a wide gap on a later line moves it out",
         {{{full}, 100}, {{{72, 200}, {300, 500}}, 114}, {{full}, 128}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Written w = WriteParagraph(c.lines);
        EXPECT_EQ(w.last, c.last) << w.rtf;
        EXPECT_EQ(w.rtf.find("\\line", w.rtf.size() > 7 ? w.rtf.size() - 7 : 0), std::string::npos) << w.rtf;
    }
}

TEST(PDF2DocumentParagraphs, AlignmentAndLineSpacing)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // Even lines of 12 points, 14 points apart: justified, exact 280 twips.
    Written w = WriteParagraph({{{{72, 500}}, 100}, {{{72, 500}}, 114}, {{{72, 500}}, 128}});
    EXPECT_NE(w.rtf.find("\\qj "), std::string::npos) << w.rtf;
    EXPECT_NE(w.rtf.find("\\sl-280\\slmult0"), std::string::npos) << w.rtf;
    // A ragged right edge: left-aligned.
    w = WriteParagraph({{{{72, 500}}, 100}, {{{72, 300}}, 114}, {{{72, 450}}, 128}});
    EXPECT_NE(w.rtf.find("\\ql "), std::string::npos) << w.rtf;
    // Large text with equal ends and unequal starts: right-aligned.
    TextLine a{{{100, 500}}, 100, u"word word word", 24}, b{{{200, 500}}, 128, u"word word word", 24};
    w = WriteParagraph({a, b});
    EXPECT_NE(w.rtf.find("\\qr "), std::string::npos) << w.rtf;
    // Lines closer than the font allows get the minimum of 9 x 24 half-points.
    w = WriteParagraph({{{{72, 500}}, 100}, {{{72, 500}}, 105}, {{{72, 500}}, 110}});
    EXPECT_NE(w.rtf.find("\\sl-216\\slmult0"), std::string::npos) << w.rtf;
    // Spacing before never goes negative.
    EXPECT_EQ(w.rtf.find("\\sb-"), std::string::npos) << w.rtf;
}

// Tabs, sections and list starts ----------------------------------------------

TEST(PDF2DocumentTabs, RtfTabStopsGatherAfterTheProperties)
{
    Runs r;
    PDF2Document& w = *r.writer;
    std::iostream& rtf = w.GetRTFStream();
    rtf << "\\pard";
    int stop = static_cast<int>(rtf.tellp());
    rtf << "\\ql text";
    int second = stop + 3;
    w.InsertTab(stop, 1000, false, &second);
    // Both positions moved on by the 7 bytes of "\\tx1000".
    EXPECT_EQ(second, stop + 3);
    w.InsertTab(stop, 2000, true, nullptr);
    EXPECT_EQ(r.Take(), "\\pard\\tx1000\\tldot\\tx2000\\ql text\\tab \\expndtw0\\charscalex100\\tab ");
    // Nothing without a recorded position, nor without a leader when tabs
    // are off.
    int none = 0;
    w.InsertTab(none, 1000, true, nullptr);
    EXPECT_EQ(r.Take(), "");
    r.doc.ConvOptions.SetTabsInParNew(false);
    int pos = 1;
    rtf << "ab";
    w.InsertTab(pos, 1000, false, nullptr);
    EXPECT_EQ(r.Take(), "ab");
    // An underlined run ends before the tab and is switched on again after.
    r.doc.ConvOptions.SetTabsInParNew(true);
    rtf << "ab";
    w.iCurFontId = r.Id(MakeFont(L"U", false, false, true), 10);
    w.InsertTab(pos, 500, false, nullptr);
    EXPECT_EQ(r.Take(), "a\\tx500b\\ul0\\tab ");
    EXPECT_EQ(w.iCurFontId, 0u);
}

TEST(PDF2DocumentTabs, DocxTabListAndTabRuns)
{
    Runs r(PDF2Document::CT_DOCX);
    PDF2Document& w = *r.writer;
    std::iostream& doc = w.GetDOCXDocumentStream();
    doc << "    <w:pPr>\n";
    const int stop = static_cast<int>(doc.tellp());
    doc << "    </w:pPr>\n";
    w.iDocxParTextPos = static_cast<int>(doc.tellp());
    const int textPos = w.iDocxParTextPos;
    Token* t = r.Word(u"x", r.Id(MakeFont(L"Liberation Sans"), 11, 0xff102030u));
    w.InsertTabDOCX(t, stop, 1000, false);
    w.InsertTabDOCX(t, stop, 2000, true);
    const std::string body = w.docxDocStream.str();
    const std::string tabs = "    <w:pPr>\n    <w:tabs>\n      <w:tab w:val=\"left\" w:pos=\"1000\" />\n"
                             "      <w:tab w:val=\"left\" w:leader=\"dot\" w:pos=\"2000\" />\n    </w:tabs>\n"
                             "    </w:pPr>\n";
    EXPECT_EQ(body.substr(0, tabs.size()), tabs);
    EXPECT_EQ(w.iDocxParTextPos, textPos + static_cast<int>(tabs.size()) - 25);
    // Two tab runs in the token's font, colour and size (11 x 2 + 0.2).
    std::size_t runs = 0;
    for (std::size_t at = body.find("<w:tab />"); at != std::string::npos; at = body.find("<w:tab />", at + 1))
        ++runs;
    EXPECT_EQ(runs, 2u);
    EXPECT_NE(body.find("w:ascii=\"Liberation Sans\""), std::string::npos);
    EXPECT_NE(body.find("<w:color w:val=\"102030\" />"), std::string::npos);
    EXPECT_NE(body.find("<w:sz w:val=\"22\" />"), std::string::npos);
}

TEST(PDF2DocumentTabs, SectionsColumnGapsLineSignsAndSpaceAfter)
{
    Runs r;
    PDF2Document& w = *r.writer;
    Token* first = r.Word(u"a", 0);
    EXPECT_FALSE(w.StartNewSectRTF(first));
    Token* column = r.Word(u"b", 0);
    column->iColParCount = 1;
    column->iColParState = 3;
    first->pPrev = column;
    w.bFlowMode = true;
    w.dMarginLeft = 36;
    EXPECT_TRUE(w.StartNewSectRTF(first));
    EXPECT_EQ(r.Take(), "\\sect\\sectd\\sbknone \\marglsxn720\\margrsxn0\\margtsxn0\\margbsxn0");
    column->iColParState = 2;
    EXPECT_FALSE(w.StartNewSectRTF(first));
    first->pPrev = nullptr;

    for (auto [left, expected] : std::vector<std::pair<int, int>>{{1630, 20}, {1631, 40}, {1801, 160}}) {
        r.doc.GetPage(1)->PageTokenizer->vColParColumns = {{{600, 1000}, {left, 1000}}};
        EXPECT_EQ(w.iDistBetweenCols(0, 0), expected) << left;
    }

    std::iostream& rtf = w.GetRTFStream();
    rtf << "abc\\line def";
    w.InsertLineSignRTF(9);
    EXPECT_EQ(r.Take(), "abc\\line def");
    rtf << "abc def";
    w.InsertLineSignRTF(3);
    EXPECT_EQ(r.Take(), "abc\\line def");
    rtf << "abcdef";
    w.InsertLineSignRTF(3);
    EXPECT_EQ(r.Take(), "abc\\line def");

    rtf << "\\pard\\ql x";
    int pos = 5, second = 8;
    w.InsertParAfter(pos, second, 120);
    EXPECT_EQ(r.Take(), "\\pard\\sa120\\ql x");
    EXPECT_EQ(pos, 11);
    EXPECT_EQ(second, 14);
    int descending[] = {1, 3, 2};
    std::qsort(descending, 3, sizeof(int), compare1);
    EXPECT_EQ(descending[0], 3);
    EXPECT_EQ(descending[2], 1);
}

TEST(PDF2DocumentTabs, ListNumberingStarts)
{
    Runs r;
    PDF2Document& w = *r.writer;
    struct Case {
        std::u16string text;
        std::u16string next; // the next token on the same line, if any
        bool expected;
    };
    const std::vector<Case> cases = {
        {u"a.", u"", true},         {u"a. x", u"", true},      {u"a.b", u"", false},
        {u"1.", u"", false},        {u"1.1", u"", true},       {u"12.", u"", true},
        {u"7", u"Chapter", true},   {u"7", u"chapter", false}, {u"7", u"Chap", false},
        {u"0", u"Chapter", false},  {u"\u2022", u"", true},    {u"(iv)", u"", true},
        {u"1-5", u"", true},        {u"a)x", u"", true},       {u"(3)", u"", true},
        {u"- item", u"", true},     {u"*", u"", true},         {u"12 apples", u"", true},
        {u"o   item", u"", true},   {u"! note", u"", true},    {u"word", u"", false},
        {u"\uF0B7  item", u"", true}, {u"\u25CF item", u"", true}, {u"\u25E6 item", u"", true},
        {u"", u"", false},
    };
    for (const Case& c : cases) {
        Token* t = r.Word(c.text, 0);
        t->dFontSize = 10;
        if (!c.next.empty()) {
            Token* n = r.Word(c.next, 0, t->fXMax + 5);
            n->iRowY = t->iRowY;
            t->pNext = n;
        }
        EXPECT_EQ(w.bTokenStartsFromListNumbering(t), c.expected)
            << std::string(c.text.begin(), c.text.end()) << " + " << std::string(c.next.begin(), c.next.end());
    }
}

TEST(PDF2DocumentParagraphs, LongParagraphsAndTokensBeyondThePage)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // 5,000 tokens on 500 even lines: one paragraph, written to its end.
    std::vector<TextLine> lines;
    for (int i = 0; i < 500; ++i) {
        TextLine line{{}, 100.0f + 14.0f * static_cast<float>(i)};
        for (int k = 0; k < 10; ++k)
            line.spans.push_back({72.0f + 43.0f * k, 72.0f + 43.0f * k + 40.0f});
        lines.push_back(line);
    }
    Written w = WriteParagraph(lines);
    EXPECT_EQ(w.last, -1);
    std::size_t words = 0;
    for (std::size_t at = w.rtf.find("word"); at != std::string::npos; at = w.rtf.find("word", at + 1))
        ++words;
    EXPECT_EQ(words, 5000u * 1 + 500u * 2); // each line's first token holds three words
    // A token reaching beyond the 612-point page is moved to end 0.1 point
    // past it; its left indent follows.
    w = WriteParagraph({{{{100, 700}}, 100}});
    // 700 - 612 - 0.1 = 87.9 points to the left: 12.1 points, 241 twips.
    EXPECT_NE(w.rtf.find("\\li241\\sb"), std::string::npos) << w.rtf;
}

TEST(PDF2DocumentParagraphs, HyphenAtALineEnd)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // A word broken over a short last line is joined: the hyphen goes.
    Written w = WriteParagraph({{{{72, 500}}, 100, u"text exam-"}, {{{72, 300}}, 114, u"ple text"}});
    EXPECT_NE(w.rtf.find("exam\\up0 "), std::string::npos) << w.rtf;
    EXPECT_EQ(w.rtf.find("exam-"), std::string::npos) << w.rtf;
    // A number range keeps its hyphen and its line break.
    w = WriteParagraph({{{{72, 500}}, 100, u"text 10-"}, {{{72, 300}}, 114, u"20 text"}});
    EXPECT_NE(w.rtf.find("10-\\line "), std::string::npos) << w.rtf;
}
