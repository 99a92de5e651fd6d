// Glyph streams laid out with the metrics of Liberation Serif and DejaVu
// Sans go through the tokenization driver and the glyph-to-token assembly;
// each case says which tokens the page must end with.

#include "TokenizationTestSupport.h"

#include <algorithm>
#include <functional>
#include <random>

using namespace TokenizationTest;

namespace {

const char* const kSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Case {
    const char* name;
    // Fills the glyphs drawn (and the images handed to the tokenizer).
    std::function<void(const Metrics&, std::vector<Glyph>&, std::vector<TokenizerGlyph>&)> draw;
    std::vector<std::u16string> expected;
};

TokenizerGlyph ImageGlyph(float left, float bottom, float width, float height, int z, bool clipped)
{
    TokenizerGlyph g;
    g.uChar = u'P';
    g.bImage = true;
    g.fX = left;
    g.fY = bottom;
    g.fWidth = width;
    g.fHeight = height;
    g.uColor = 0xff000000u;
    g.uImageColor = 0xff000000u;
    g.iZOrder = z;
    g.iClipId = clipped ? 1 : -1;
    g.bClipped = clipped;
    return g;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    const auto plain = [](const std::u16string& text) {
        return
            [text](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) { Lay(g, m, text, 72, 100); };
    };
    cases.push_back({"plain words", plain(u"Hello world"), {u"Hello world"}});
    cases.push_back({"kerned words",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         Setting s;
                         s.kern = true;
                         Lay(g, m, u"AVATAR Toyota Wave", 72, 100, s);
                     },
                     {u"AVATAR Toyota Wave"}});
    cases.push_back({"justified line",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         Setting s;
                         s.wordExtra = 0.45;
                         Lay(g, m, u"wide words set justified", 72, 100, s);
                     },
                     {u"wide words set justified"}});
    cases.push_back({"tight tracking",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         Setting s;
                         s.tracking = -0.06;
                         Lay(g, m, u"tightly tracked", 72, 100, s);
                     },
                     {u"tightly tracked"}});
    cases.push_back({"words without space glyphs",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         float x = Lay(g, m, u"one", 72, 100);
                         x = Lay(g, m, u"two", x + 3.0f, 100);
                         Lay(g, m, u"three", x + 3.0f, 100);
                     },
                     {u"one two three"}});
    cases.push_back({"drawn twice for bold",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         Lay(g, m, u"Bold text", 72, 100);
                         Lay(g, m, u"Bold text", 72.3f, 100);
                     },
                     {u"Bold text"}});
    cases.push_back({"shadow one point off",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         Setting grey;
                         grey.color = 0xff808080u;
                         Lay(g, m, u"Shadowed", 73, 101, grey);
                         Lay(g, m, u"Shadowed", 72, 100);
                     },
                     {u"Shadowed"}});
    cases.push_back({"acute accent over e",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         const float x = Lay(g, m, u"caf", 72, 100);
                         Lay(g, m, u"e", x, 100);
                         const float accent = static_cast<float>(m.Advance(0x00B4) * 12.0);
                         const float e = static_cast<float>(m.Advance(u'e') * 12.0);
                         Lay(g, m, u"\u00B4", x + (e - accent) / 2.0f, 100);
                     },
                     {u"caf\u00E9"}});
    cases.push_back({"another letter over the last one",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         const float x = Lay(g, m, u"ca", 72, 100);
                         Lay(g, m, u"t", x, 100);
                         Lay(g, m, u"s", x, 100);
                     },
                     {u"cas"}});
    cases.push_back({"another letter a little below the last one",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         const float x = Lay(g, m, u"ca", 72, 100);
                         Lay(g, m, u"t", x, 100);
                         Lay(g, m, u"s", x, 102);
                     },
                     {u"cats"}});
    cases.push_back({"ligatures fi and ffi", plain(u"\uFB01nd o\uFB03ce"), {u"find office"}});
    cases.push_back({"dot leader",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         Lay(g, m, u"Chapter 1 ....... 12", 72, 100);
                     },
                     {u"Chapter 1", u"12"}});
    cases.push_back({"superscript mark",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         const float x = Lay(g, m, u"footnote", 72, 100);
                         Setting small;
                         small.size = 7.0f;
                         Lay(g, m, u"1", x, 96, small);
                     },
                     {u"footnote1"}});
    cases.push_back({"subscript",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         float x = Lay(g, m, u"H", 72, 100);
                         Setting small;
                         small.size = 7.0f;
                         x = Lay(g, m, u"2", x, 102.5f, small);
                         Lay(g, m, u"O", x, 100);
                     },
                     {u"H2O"}});
    for (int spaces = 2; spaces <= 4; ++spaces) {
        const std::u16string text = u"12.50" + std::u16string(static_cast<std::size_t>(spaces), u' ') + u"13.75";
        cases.push_back({"numbers apart", plain(text), {u"12.50", u"13.75"}});
    }
    cases.push_back({"currency after a number", plain(u"Total 100 $"), {u"Total 100", u"$"}});
    cases.push_back({"text under a later opaque image",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>& direct) {
                         Lay(g, m, u"covered", 72, 100);
                         Lay(g, m, u"visible", 72, 200);
                         direct.push_back(ImageGlyph(60, 110, 200, 30, 50, false));
                     },
                     {u"[image]", u"visible"}});
    cases.push_back({"text under a later clipped image",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>& direct) {
                         Lay(g, m, u"covered", 72, 100);
                         direct.push_back(ImageGlyph(60, 110, 200, 30, 50, true));
                     },
                     {u"[image]", u"covered"}});
    cases.push_back({"underscore rule under text",
                     [](const Metrics& m, std::vector<Glyph>& g, std::vector<TokenizerGlyph>&) {
                         Lay(g, m, u"Name", 72, 100);
                         Lay(g, m, u"________", 68, 101);
                     },
                     {u"Name"}});
    return cases;
}

class GlyphStreams : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!FontFileExists(GetParam()))
            GTEST_SKIP() << GetParam() << " is not installed";
        const std::string path = GetParam();
        metrics = std::make_unique<Metrics>(path, path.find("DejaVu") != std::string::npos ? L"DejaVu Sans"
                                                                                           : L"Liberation Serif");
    }

    std::vector<std::u16string> Run(const std::vector<Glyph>& glyphs, const std::vector<TokenizerGlyph>& direct,
                                    int imageZ = 0)
    {
        GlyphPage page;
        page.doc.GetPage(1)->ImageZOrderLast = imageZ;
        return page.Texts(glyphs, direct);
    }

    std::unique_ptr<Metrics> metrics;
};

int LastImageZ(const std::vector<TokenizerGlyph>& direct)
{
    int z = 0;
    for (const TokenizerGlyph& g : direct)
        z = std::max(z, g.iZOrder);
    return z;
}

} // namespace

TEST_P(GlyphStreams, EachCaseGivesItsTokens)
{
    for (const Case& c : Cases()) {
        std::vector<Glyph> glyphs;
        std::vector<TokenizerGlyph> direct;
        c.draw(*metrics, glyphs, direct);
        const std::vector<std::u16string> texts = Run(glyphs, direct, LastImageZ(direct));
        EXPECT_EQ(texts, c.expected) << c.name << ": " << Show(texts);
    }
}

// The content order of a stream does not change its tokens: a line drawn
// right to left, the bottom line first, a raised mark drawn after its line.
TEST_P(GlyphStreams, ShuffledContentOrderGivesTheSameTokens)
{
    const Metrics& m = *metrics;
    std::vector<Glyph> lines;
    Lay(lines, m, u"First line of text", 72, 100);
    const std::size_t firstLine = lines.size();
    Lay(lines, m, u"Second 12.50 line", 72, 120);
    const std::size_t secondLine = lines.size();
    Lay(lines, m, u"Third line", 72, 140);
    const std::vector<std::u16string> expected = Run(lines, {});
    ASSERT_EQ(expected, (std::vector<std::u16string>{u"First line of text", u"Second 12.50 line", u"Third line"}))
        << Show(expected);

    // The second line right to left.
    std::vector<Glyph> reversed = lines;
    std::reverse(reversed.begin() + static_cast<long>(firstLine), reversed.begin() + static_cast<long>(secondLine));
    EXPECT_EQ(Run(reversed, {}), expected) << "right to left: " << Show(Run(reversed, {}));

    // The bottom line drawn before the others: the same tokens.
    std::vector<Glyph> bottomFirst(lines.begin() + static_cast<long>(secondLine), lines.end());
    bottomFirst.insert(bottomFirst.end(), lines.begin(), lines.begin() + static_cast<long>(secondLine));
    std::vector<std::u16string> got = Run(bottomFirst, {});
    std::vector<std::u16string> want = expected;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << "bottom first: " << Show(got);

    // A superscript drawn after the line it belongs to.
    std::vector<Glyph> marked;
    const float x = Lay(marked, m, u"Mark", 72, 100);
    Lay(marked, m, u" and more", x + 4.0f, 100);
    Setting small;
    small.size = 7.0f;
    std::vector<Glyph> mark;
    Lay(mark, m, u"2", x, 96, small);
    std::vector<Glyph> inOrder(marked.begin(), marked.begin() + 4);
    inOrder.insert(inOrder.end(), mark.begin(), mark.end());
    inOrder.insert(inOrder.end(), marked.begin() + 4, marked.end());
    std::vector<Glyph> late = marked;
    late.insert(late.end(), mark.begin(), mark.end());
    const std::vector<std::u16string> drawnInOrder = Run(inOrder, {});
    EXPECT_EQ(drawnInOrder, (std::vector<std::u16string>{u"Mark2 and more"})) << Show(drawnInOrder);
    EXPECT_EQ(Run(late, {}), drawnInOrder) << "mark after its line: " << Show(Run(late, {}));
}

// One rotated glyph on a page keeps the content order of all glyphs.
TEST_P(GlyphStreams, ARotatedGlyphKeepsTheOrder)
{
    std::vector<Glyph> glyphs;
    Lay(glyphs, *metrics, u"Lower", 72, 300);
    Lay(glyphs, *metrics, u"Upper", 72, 100);
    Glyph turned = glyphs.front();
    turned.uChar = u'R';
    turned.fX = 400;
    turned.fY = 500;
    turned.iRotation = 90;
    glyphs.push_back(turned);
    const std::vector<std::u16string> texts = Run(glyphs, {});
    ASSERT_GE(texts.size(), 2u) << Show(texts);
    EXPECT_EQ(texts[0], u"Lower");
    EXPECT_EQ(texts[1], u"Upper");
}

// What the assembly records besides the text: the end of a dot leader and
// the raised and lowered ranges.
TEST_P(GlyphStreams, LeadersAndScriptsAreRecorded)
{
    const Metrics& m = *metrics;
    std::vector<Glyph> glyphs;
    Lay(glyphs, m, u"Chapter 1 ....... 12", 72, 100);
    float x = Lay(glyphs, m, u"H", 72, 200);
    Setting small;
    small.size = 7.0f;
    x = Lay(glyphs, m, u"2", x, 202.5f, small);
    x = Lay(glyphs, m, u"O and x", x, 200);
    Lay(glyphs, m, u"2", x, 196, small);
    GlyphPage page;
    const Page& drawn = page.Draw(glyphs);
    const Token* title = drawn.PageTokenizer->pFirst;
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->sText, u"Chapter 1");
    const Token* number = title->pNext;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->sText, u"12");
    // The dots reach from the title to just before the number.
    EXPECT_GT(title->fDotsEndX, title->fXMax + 20.0f);
    EXPECT_LT(title->fDotsEndX, number->fXMin);

    const Token* formula = number->pNext;
    ASSERT_NE(formula, nullptr);
    ASSERT_EQ(formula->sText, u"H2O and x2");
    ASSERT_EQ(formula->vSubSupScripts.size(), 2u);
    EXPECT_EQ(formula->vSubSupScripts[0].iFirst, 1);
    EXPECT_EQ(formula->vSubSupScripts[0].iLast, 1);
    EXPECT_EQ(formula->vSubSupScripts[0].uKind, 0); // lowered
    EXPECT_EQ(formula->vSubSupScripts[1].iFirst, 9);
    EXPECT_EQ(formula->vSubSupScripts[1].uKind, 1); // raised
    // The baseline stays the line's, not the lowered digit's.
    EXPECT_FLOAT_EQ(formula->fYBottom, 200.0f);
}

INSTANTIATE_TEST_SUITE_P(Faces, GlyphStreams, ::testing::Values(kSerif, kSans));

namespace {

// `glyphs` as the tokenizer receives them from a source (no reading-order
// passes), each with the grid-gap mark when `gapAt` names its index.
std::vector<TokenizerGlyph> Direct(const std::vector<Glyph>& glyphs, int gapAt = -1)
{
    std::vector<TokenizerGlyph> out;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        TokenizerGlyph t;
        t.uChar = g.uChar;
        t.fX = g.fX;
        t.fY = g.fY;
        t.fWidth = g.fWidth;
        t.fHeight = g.fHeight;
        t.uColor = g.uColor;
        // A view of the glyph's font, which the test's metrics keep.
        t.pFont = std::shared_ptr<Font>(std::shared_ptr<Font>(), g.pFont);
        t.uImageColor = 0xff000000u;
        t.iZOrder = g.iZOrder;
        t.iClipId = -1;
        t.iRotation = g.iRotation;
        t.bGridGap = static_cast<int>(i) == gapAt;
        t.uNextChar = i + 1 < glyphs.size() ? glyphs[i + 1].uChar : 0;
        out.push_back(t);
    }
    return out;
}

} // namespace

// What the page's drawing tells the assembly: white-space columns of the
// gap grid, drawn vertical rules, opaque blocks drawn later; and breaks of
// the glyphs themselves (rotation, dashes).
TEST_P(GlyphStreams, PageDrawingsBreakOrHideGlyphs)
{
    const Metrics& m = *metrics;
    const auto run = [this](const std::vector<TokenizerGlyph>& direct, const std::function<void(Page&)>& setup) {
        GlyphPage page;
        setup(*page.doc.GetPage(1));
        return page.Texts({}, direct);
    };
    const auto nothing = [](Page&) {};
    std::vector<Glyph> letters;
    Lay(letters, m, u"abcd", 72, 100);
    std::vector<Glyph> mixed;
    Lay(mixed, m, u"ab12", 72, 100);

    // A white-space column between two adjacent letters is ignored; between
    // a letter and a digit it breaks.
    EXPECT_EQ(run(Direct(letters, 2), nothing), (std::vector<std::u16string>{u"abcd"}));
    EXPECT_EQ(run(Direct(mixed, 2), nothing), (std::vector<std::u16string>{u"ab", u"12"}));

    // A drawn vertical rule between "ab" and "cd" (1 point apart, which
    // joins without the rule) breaks the word.
    std::vector<Glyph> ruled;
    const float gap = Lay(ruled, m, u"ab", 72, 100);
    Lay(ruled, m, u"cd", gap + 1.0f, 100);
    EXPECT_EQ(run(Direct(ruled), nothing), (std::vector<std::u16string>{u"abcd"}));
    const float rule = gap + 0.5f;
    EXPECT_EQ(run(Direct(ruled),
                  [rule](Page& page) {
                      VGVertLine v;
                      v.X = rule;
                      v.Y1 = 80;
                      v.Y2 = 110;
                      page.VGVertLines = {v};
                      page.VGVertLineCount = 1;
                  }),
              (std::vector<std::u16string>{u"ab", u"cd"}));

    // An opaque block drawn later hides the glyphs under it; drawn before
    // them it hides nothing.
    for (const int blockZ : {50, 0}) {
        std::vector<Glyph> lines;
        Setting s;
        s.z = 10;
        Lay(lines, m, u"shown", 72, 60, s);
        Lay(lines, m, u"covered", 72, 100, s);
        const auto block = [blockZ](Page& page) {
            Shape shape;
            shape.iX1 = 60;
            shape.iX2 = 200;
            shape.iY1 = 85;
            shape.iY2 = 105;
            shape.iZOrder = blockZ;
            page.PathShapes = std::make_shared<ShapeRecords>(1, shape);
            page.PathOutlines.push_back({blockZ, {{60, 85}, {200, 85}, {200, 105}, {60, 105}}});
            page.PathZOrderLast = blockZ;
        };
        const std::vector<std::u16string> expected =
            blockZ > 10 ? std::vector<std::u16string>{u"shown"} : std::vector<std::u16string>{u"shown", u"covered"};
        EXPECT_EQ(run(Direct(lines), block), expected) << blockZ;
    }

    // A glyph turned by more than a degree against its token starts a new
    // one; an en dash inside a word is stored as "-".
    std::vector<Glyph> turned;
    Lay(turned, m, u"up", 72, 100);
    Lay(turned, m, u"x", turned.back().fX + turned.back().fWidth, 100);
    turned.back().iRotation = 2;
    const std::vector<std::u16string> split = run(Direct(turned), nothing);
    ASSERT_EQ(split.size(), 1u) << Show(split); // the turned token is set aside when closed
    EXPECT_EQ(split[0], u"up");
    std::vector<Glyph> dashed;
    Lay(dashed, m, u"well\u2013known", 72, 100);
    EXPECT_EQ(run(Direct(dashed), nothing), (std::vector<std::u16string>{u"well-known"}));
}

namespace {

// Every glyph the tokenization driver hands the tokenizer, as it hands it.
class TokenizerGlyphLog : public GlyphObserver {
public:
    TokenizerGlyphLog() { Draw::SetGlyphObserver(this); }
    ~TokenizerGlyphLog() override { Draw::SetGlyphObserver(nullptr); }
    TokenizerGlyphLog(const TokenizerGlyphLog&) = delete;
    TokenizerGlyphLog& operator=(const TokenizerGlyphLog&) = delete;
    void OnTokenizerGlyph(PageNumber, const TokenizerGlyph& glyph) override { glyphs.push_back(glyph); }
    std::vector<TokenizerGlyph> glyphs;
};

// The whole chain of a page: every token with its text, box and marks.
std::string ChainDump(const Page& page)
{
    std::string out;
    for (const Token* t = page.PageTokenizer ? page.PageTokenizer->pFirst : nullptr; t; t = t->pNext) {
        out += std::to_string(static_cast<int>(t->iType)) + " '" + Utf8(t->sText) + "' ";
        for (const float v : {t->fXMin, t->fXMax, t->fXMaxRaw, t->fXMaxClosed, t->fYBottom, t->fYTop})
            out += std::to_string(v) + " ";
        out += std::to_string(t->bEmpty) + std::to_string(t->bActive) + std::to_string(t->bSetAside) +
               std::to_string(t->bOverlaps) + "\n";
    }
    return out;
}

// Lines of words drawn over one another as pages do: words drawn twice
// (fake bold), a little off (shadows), other letters or sizes at the same
// place, rules of underscores, large lettering under a line, lines in a
// shuffled order.
std::vector<Glyph> OverdrawnLines(const Metrics& m, unsigned seed)
{
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const std::u16string kWords[] = {u"alpha", u"Beta", u"12.50", u"gamma", u"____", u"(3)", u"d\u00E9j\u00E0",
                                            u"x", u"1,234", u"over", u"..."};
    std::vector<Glyph> glyphs;
    std::vector<float> lines = {100, 114, 128, 142, 156};
    std::shuffle(lines.begin(), lines.end(), random);
    for (const float y : lines) {
        if (pick(2) == 0) {
            // Lettering much larger than the line (a watermark) under it.
            Setting huge;
            huge.size = 80.0f;
            Lay(glyphs, m, u"WM", 90.0f + static_cast<float>(pick(60)), y + 30.0f, huge);
        }
        float x = 72.0f + static_cast<float>(pick(20));
        for (int w = 0; w < 6; ++w) {
            const std::u16string& word = kWords[pick(11)];
            Setting s;
            s.size = pick(4) == 0 ? 7.0f : 12.0f;
            s.z = 1 + pick(3);
            const float end = Lay(glyphs, m, word, x, y + (s.size < 12.0f ? -4.0f : 0.0f), s);
            switch (pick(5)) {
            case 0: // drawn twice
                Lay(glyphs, m, word, x + 0.3f, y, s);
                break;
            case 1: // a grey shadow
                s.color = 0xff808080u;
                Lay(glyphs, m, word, x + 1.0f, y + 1.0f, s);
                break;
            case 2: // other letters at the same place
                Lay(glyphs, m, kWords[pick(11)], x, y, s);
                break;
            case 3: // a larger copy over it
                s.size = 20.0f;
                Lay(glyphs, m, word, x, y, s);
                break;
            default:
                break;
            }
            x = end + static_cast<float>(pick(3) == 0 ? 0.5 : 3.0 + pick(30));
        }
    }
    return glyphs;
}

} // namespace

// Within the driver's glyph run the assembly keeps which earlier tokens lie
// on a line from one glyph to the next. Fed the same glyphs one by one
// outside a run, the tokenizer must end with exactly the same chain: tokens
// discarded, cut, merged and revived by overlapping glyphs included.
TEST_P(GlyphStreams, AGlyphRunGivesTheChainOfSingleGlyphs)
{
    const auto compare = [](const std::vector<Glyph>& glyphs, const std::string& name) {
        GlyphPage run;
        std::vector<TokenizerGlyph> fed;
        {
            TokenizerGlyphLog log;
            run.Draw(glyphs);
            fed = log.glyphs;
        }
        ASSERT_FALSE(fed.empty()) << name;
        GlyphPage single;
        const std::string expected = ChainDump(single.Draw({}, fed));
        const std::string chain = ChainDump(*run.doc.GetPage(1));
        EXPECT_FALSE(chain.empty()) << name;
        EXPECT_EQ(chain, expected) << name;
    };
    for (const Case& c : Cases()) {
        std::vector<Glyph> glyphs;
        std::vector<TokenizerGlyph> direct;
        c.draw(*metrics, glyphs, direct);
        if (direct.empty())
            compare(glyphs, c.name);
    }
    for (unsigned seed = 1; seed <= 40; ++seed)
        compare(OverdrawnLines(*metrics, seed), "overdrawn lines, seed " + std::to_string(seed));
}
