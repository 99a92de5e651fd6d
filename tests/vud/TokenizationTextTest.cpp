// Plain-text files become tokens whose words are, line by line, those of the
// text layer's pages; hostile text files and glyph streams end in bounded
// time with bounded tokens.

#include "PDFSourceTestSupport.h"
#include "TokenizationTestSupport.h"

#include "converter/CharRemap.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/input/Text/Document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta;

namespace {

using Words = std::vector<std::u16string>;

// The words of `text` after the normalisation both sides of a comparison
// get: dashes read as "-", typographic quotes as ASCII ones, ligatures as
// their letters, soft hyphens dropped, no-break spaces as spaces.
void AddWords(Words& out, const std::u16string& raw)
{
    static const char16_t* const kLigatures[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl", u"st", u"st"};
    std::u16string text;
    for (const char16_t c : raw) {
        if (c >= 0x2010 && c <= 0x2015)
            text += u'-';
        else if (c == 0x2018 || c == 0x2019)
            text += u'\'';
        else if (c == 0x201C || c == 0x201D)
            text += u'"';
        else if (c >= 0xFB00 && c <= 0xFB06)
            text += kLigatures[c - 0xFB00];
        else if (c != 0xAD)
            text += c;
    }
    std::u16string word;
    for (const char16_t c : text) {
        if (c == u' ' || c == u'\t' || c == 0xA0 || c == 0 || c == u'\r') {
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty())
        out.push_back(word);
}

// The words of the page's active tokens, one entry per baseline, top to
// bottom.
std::vector<Words> TokenLines(const VUD::Page& page)
{
    std::map<float, Words> rows;
    for (const VUD::Token* t = page.PageTokenizer->pFirst; t; t = t->pNext)
        if (t->bActive)
            AddWords(rows[t->fYBottom], t->sText);
    std::vector<Words> lines;
    for (auto& row : rows)
        if (!row.second.empty())
            lines.push_back(row.second);
    return lines;
}

// The words of the text layer's page, one entry per line that has any.
std::vector<Words> TextLines(const std::u16string& content, const VUD::Options& options)
{
    std::vector<Words> lines;
    std::u16string line;
    const auto flush = [&]() {
        Words words;
        AddWords(words, line);
        if (!words.empty())
            lines.push_back(words);
        line.clear();
    };
    for (const char16_t c : content) {
        if (c == u'\n')
            flush();
        else if (c != 0)
            line.push_back(static_cast<char16_t>(VUD::RemapChar(c, options)));
    }
    flush();
    return lines;
}

std::string Show(const std::vector<Words>& lines)
{
    std::string out;
    for (const Words& words : lines) {
        out += "|";
        for (const std::u16string& w : words)
            out += TokenizationTest::Utf8(w) + " ";
    }
    return out;
}

class TokenizationText : public PDFSourceTest::PDFSource {
protected:
    // Draws every page for conversion and marks its tokens.
    std::unique_ptr<VUD::Text::Document> Tokenize(const std::string& name, const std::string& bytes)
    {
        auto document = std::make_unique<VUD::Text::Document>(
            VUD::Options(), VUDTest::StartedEngine::Wide(Write(name, bytes)), nullptr);
        document->SelectAllPages();
        for (VUD::PageNumber n = 1; n <= document->GetPagesNum(); ++n) {
            document->Drawer->DrawSelectedPage(n, true, false, nullptr, VUD::Options::FormConversionControlTokens);
            document->MarkAllSelectedTokens(n);
        }
        return document;
    }
};

std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char hi = static_cast<char>(c >> 8);
        const char lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

} // namespace

TEST_F(TokenizationText, WordsOfEachLineAreTheTextLayersWords)
{
    std::string pages;
    for (int i = 1; i <= 130; ++i)
        pages += "Line " + std::to_string(i) + " of a long file, amount 12.50 EUR\n";
    const std::u16string accented = u"Gr\u00FC\u00DFe aus K\u00F6ln, caf\u00E9 \u2013 na\u00EFve";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8.txt", "Gr\xC3\xBC\xC3\x9F"
                     "e aus K\xC3\xB6ln\nplain ASCII words here\n"},
        {"utf8bom.txt", "\xEF\xBB\xBF"
                        "caf\xC3\xA9 society\nsecond line\n"},
        {"utf16le.txt", Utf16(accented + u"\nnext line\n", false)},
        {"utf16be.txt", Utf16(accented + u"\r\nnext line\r\n", true)},
        {"latin1.txt", "Gr\xFC\xDF"
                       "e aus K\xF6ln\nna\xEFve\n"},
        {"crlf.txt", "first line\r\nsecond line\r\n\r\nfourth line\r\n"},
        {"tabs.txt", "name\tvalue\tmore\n\tindented\ttext\n"},
        {"empty-lines.txt", "\n\n\nafter empty lines\n\n\nand more\n"},
        {"pages.txt", pages},
        {"numbers.txt", "Totals 12 34 and 1,234.50 5.75\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<VUD::Text::Document> document = Tokenize(c.name, c.bytes);
        const TDL::Document::Ptr text = document->GetTextDocument();
        ASSERT_GT(document->GetPagesNum(), 0u);
        for (VUD::PageNumber n = 1; n <= document->GetPagesNum(); ++n) {
            const std::vector<Words> expected = TextLines(text->GetContentOfPage(n), document->ConvOptions);
            const std::vector<Words> got = TokenLines(*document->GetPage(n));
            EXPECT_EQ(got, expected) << "page " << n << "\n got " << Show(got) << "\nwant " << Show(expected);
        }
    }
    EXPECT_GE(Tokenize("pages2.txt", pages)->GetPagesNum(), 2u);
}

TEST_F(TokenizationText, DigitGroupsRepeatRowsAndDotRows)
{
    const std::unique_ptr<VUD::Text::Document> document =
        Tokenize("rows.txt", "12 34\nvalue 7\n======\n..........\nend\n");
    std::vector<const VUD::Token*> active;
    for (const VUD::Token* t = document->GetPage(1)->PageTokenizer->pFirst; t; t = t->pNext)
        if (t->bActive)
            active.push_back(t);
    std::vector<std::u16string> texts;
    for (const VUD::Token* t : active)
        texts.push_back(t->sText);
    // Two digit groups one space apart are two tokens; the row of "="
    // stays as a repeat row of kind 1; the row of dots, no word's leader, is
    // text.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"12", u"34", u"value 7", u"======", u"..........", u"end"}));
    ASSERT_EQ(active.size(), 6u);
    EXPECT_EQ(active[3]->iRepeatKind, 1);
    EXPECT_EQ(active[4]->iRepeatKind, 0);
    EXPECT_EQ(active[0]->iRepeatKind, 0);
}

// A million letters, digits or spaces on one line: each file is tokenized
// in bounded time into a bounded number of tokens.
TEST_F(TokenizationText, OneLineOfAMillionCharacters)
{
    for (const char c : {'a', '7', ' '}) {
        SCOPED_TRACE(std::string(1, c));
        const std::unique_ptr<VUD::Text::Document> document =
            Tokenize("million.txt", "x\n" + std::string(1000000, c) + "\ny\n");
        std::size_t tokens = 0;
        std::size_t characters = 0;
        for (const VUD::Token* t = document->GetPage(1)->PageTokenizer->pFirst; t; t = t->pNext)
            if (t->bActive) {
                ++tokens;
                characters += t->sText.size();
            }
        EXPECT_LE(tokens, 3u);
        EXPECT_EQ(characters, c == ' ' ? 2u : 1000002u);
    }
}

namespace {

using namespace TokenizationTest;

const char* const kSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";

} // namespace

// Glyph streams no page should hold still end in bounded time and tokens.
TEST(TokenizationHostile, GlyphsAtOnePointNotFiniteOrFarAway)
{
    if (!FontFileExists(kSerif))
        GTEST_SKIP() << kSerif << " is not installed";
    const Metrics m(kSerif, L"Liberation Serif");
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // 10,000 glyphs at one point: copies of one another.
    std::vector<Glyph> pile;
    for (int i = 0; i < 10000; ++i)
        Lay(pile, m, std::u16string(1, static_cast<char16_t>(u'a' + i % 26)), 100, 100);
    GlyphPage page;
    const std::vector<std::u16string> piled = page.Texts(pile);
    EXPECT_LE(piled.size(), 26u) << Show(piled);

    // Glyphs with infinite and undefined values are dropped; the others stay.
    std::vector<Glyph> broken;
    Lay(broken, m, u"good", 72, 100);
    for (const float bad : {inf, -inf, nan}) {
        for (int field = 0; field < 4; ++field) {
            Glyph g = broken.front();
            (field == 0 ? g.fX : field == 1 ? g.fY : field == 2 ? g.fWidth : g.fHeight) = bad;
            broken.push_back(g);
        }
    }
    Lay(broken, m, u"text", 72, 200);
    EXPECT_EQ(GlyphPage().Texts(broken), (std::vector<std::u16string>{u"good", u"text"}));

    // A glyph 10^7 points right of its token: no run of millions of spaces.
    std::vector<Glyph> far;
    const float x = Lay(far, m, u"near", 72, 100);
    Lay(far, m, u"far", x + 1.0e7f, 100);
    GlyphPage farPage;
    const Page& drawn = farPage.Draw(far);
    for (const Token* t = drawn.PageTokenizer->pFirst; t; t = t->pNext)
        EXPECT_LE(t->sText.size(), 999u);
    // The far glyph lies off the page: its token is made, not selected.
    std::u16string all;
    for (const Token* t = drawn.PageTokenizer->pFirst; t; t = t->pNext)
        all += t->sText + u"|";
    EXPECT_EQ(all, u"near|far|");
    EXPECT_EQ(ActiveTexts(drawn), (std::vector<std::u16string>{u"near"}));
}

// vudlayout: its records, its page range, options, timing, and its exit
// status for bad arguments and a file it cannot open.
TEST_F(TokenizationText, VudlayoutPrintsTokensAndReportsFailures)
{
    std::string text = "back\\slash word\n";
    for (int i = 0; i < 80; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string path = Write("layout.txt", text);
    const TestTools::Result all = TestTools::Run({VUDLAYOUT_PATH, "tokens", path});
    ASSERT_EQ(all.status, 0) << all.output;
    std::istringstream lines(all.output);
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first, "1\t36.0\t36.0\t126.0\t46.0\tback\\\\slash word");
    EXPECT_NE(all.output.find("\n2\t"), std::string::npos); // the second page

    const TestTools::Result second = TestTools::Run({VUDLAYOUT_PATH, "-f", "2", "-l", "2", "-timing", "tokens", path},
                                                    TestTools::ErrorOutput::Collected);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.output.find("1\t"), std::string::npos);
    EXPECT_NE(second.output.find("timing\t2\t"), std::string::npos);

    // An option by its persisted name: with KeepAllSpaces the two digit
    // groups of one line stay one token.
    const std::string digits = Write("digits.txt", "12 34\n");
    EXPECT_NE(TestTools::Run({VUDLAYOUT_PATH, "tokens", digits}).output.find("\t12\n"), std::string::npos);
    EXPECT_NE(TestTools::Run({VUDLAYOUT_PATH, "-opt", "KeepAllSpaces=true", "tokens", digits}).output.find("\t12 34\n"),
              std::string::npos);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{},
                                                {"tokens"},
                                                {"nomode", path},
                                                {"-f", "0", "tokens", path},
                                                {"-opt", "novalue", "tokens", path},
                                                {"-x", "tokens", path},
                                                {"tokens", path, "extra"}})
        EXPECT_EQ(TestTools::Run([&] {
                      std::vector<std::string> args{VUDLAYOUT_PATH};
                      args.insert(args.end(), bad.begin(), bad.end());
                      return args;
                  }())
                      .status,
                  2);
    const TestTools::Result missing =
        TestTools::Run({VUDLAYOUT_PATH, "tokens", scratch / "missing.pdf"}, TestTools::ErrorOutput::Collected);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("ERR_"), std::string::npos) << missing.output;
}
