// The text operators of the PDF interpreter on small pages written by the
// test: positions under TJ adjustments, spacing and scaling, directions,
// clipping, invisible text, missing fonts, ActualText and ligatures.

#include "PDFSourceTestSupport.h"

#include "support/ExpectEngineError.h"
#include "support/WavyPolygon.h"

#include "converter/Layout/Draw.h"
#include "converter/Layout/GlyphObserver.h"
#include "converter/Layout/GlyphSorter.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace PDFSourceTest {
namespace {

class Glyphs : public VUD::GlyphObserver {
public:
    Glyphs() { VUD::Draw::SetGlyphObserver(this); }
    ~Glyphs() override { VUD::Draw::SetGlyphObserver(nullptr); }
    void OnCollectorGlyph(const VUD::Glyph& glyph) override { list.push_back(glyph); }
    std::u16string Text() const
    {
        std::u16string text;
        for (const VUD::Glyph& g : list)
            text += static_cast<char16_t>(g.uChar);
        return text;
    }
    std::vector<VUD::Glyph> list;
};

// Helvetica (not embedded) as F1; WinAnsi.
const std::vector<std::pair<int, std::string>> kHelvetica = {
    {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"}};
const std::string kResources = "/Resources << /Font << /F1 10 0 R >> >>";
// Widths of Helvetica in thousandths.
constexpr double kA = 667, kB = 667, kSpace = 278;

class PDFText : public PDFSource {
protected:
    // The glyphs of one page with `content` drawn as a conversion draws it.
    std::vector<VUD::Glyph> Draw(const std::string& content, const VUD::Options& options = VUD::Options(),
                                 const std::string& resources = kResources, std::size_t* errors = nullptr)
    {
        const std::string path = Write("t" + std::to_string(++m_n) + ".pdf", OnePage(resources, content, kHelvetica));
        document =
            std::make_unique<VUD::PDF::Document>(options, VUDTest::StartedEngine::Wide(path), false, nullptr, "");
        Glyphs glyphs;
        document->SelectPage(1);
        document->Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
        if (errors)
            *errors = static_cast<VUD::PDF::Draw&>(*document->Drawer).GetErrorCount();
        return glyphs.list;
    }
    std::unique_ptr<VUD::PDF::Document> document;

private:
    int m_n = 0;
};

TEST_F(PDFText, AdjustmentsSpacingAndScalingMoveTheGlyphs)
{
    struct Case {
        const char* name;
        std::string content;
        std::u16string text;
        double secondX; // x of the second glyph on the page
        double firstX;
    } cases[] = {
        // One thousand units back at size 10 are ten points forward.
        {"TJ number", "BT /F1 10 Tf 100 700 Td [(A) -1000 (B)] TJ ET", u"AB", 100 + kA / 100 + 10, 100},
        // A leading number moves once, character spacing with it.
        {"leading number", "BT /F1 10 Tf 2 Tc 100 700 Td [-500 (A)] TJ ET", u"A", 0, 100 + 5 + 2},
        {"Tc", "BT /F1 10 Tf 3 Tc 100 700 Td (AB) Tj ET", u"AB", 100 + kA / 100 + 3, 100},
        // Word spacing applies to a one-byte space only.
        {"Tw", "BT /F1 10 Tf 5 Tw 100 700 Td (A B) Tj ET", u"A B", 100 + kA / 100, 100},
        {"Tz", "BT /F1 10 Tf 50 Tz 100 700 Td (AB) Tj ET", u"AB", 100 + kA / 200, 100},
        {"Ts rises", "BT /F1 10 Tf 4 Ts 100 700 Td (AB) Tj ET", u"AB", 100 + kA / 100, 100},
        // T*, ' and " go down by the leading.
        {"TL T*", "BT /F1 10 Tf 12 TL 100 700 Td T* (A) Tj ET", u"A", 0, 100},
        {"quote", "BT /F1 10 Tf 12 TL 100 700 Td (A) ' ET", u"A", 0, 100},
        {"double quote", "BT /F1 10 Tf 12 TL 100 700 Td 7 1 (AB) \" ET", u"AB", 100 + kA / 100 + 1, 100},
        {"TD", "BT /F1 10 Tf 100 700 TD 0 -20 TD (A) Tj ET", u"A", 0, 100},
        {"Tm", "BT /F1 10 Tf 1 0 0 1 50 60 Tm (AB) Tj ET", u"AB", 50 + kA / 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<VUD::Glyph> glyphs = Draw(c.content);
        std::u16string text;
        for (const VUD::Glyph& g : glyphs)
            text += static_cast<char16_t>(g.uChar);
        ASSERT_EQ(text, c.text);
        EXPECT_NEAR(glyphs[0].fX, c.firstX, 0.01);
        EXPECT_NEAR(glyphs[0].fWidth, kA / 100 * (c.name == std::string("Tz") ? 0.5 : 1), 0.01);
        EXPECT_EQ(glyphs[0].iRotation, 0);
        if (c.text.size() > 1 && c.text[1] != u' ') {
            EXPECT_NEAR(glyphs[1].fX, c.secondX, 0.01);
        }
    }
    // Baselines: y down from the top of the 792-point page.
    EXPECT_NEAR(Draw("BT /F1 10 Tf 100 700 Td (A) Tj ET")[0].fY, 92, 0.01);
    EXPECT_NEAR(Draw("BT /F1 10 Tf 4 Ts 100 700 Td (A) Tj ET")[0].fY, 88, 0.01);
    EXPECT_NEAR(Draw("BT /F1 10 Tf 12 TL 100 700 Td T* (A) Tj ET")[0].fY, 104, 0.01);
    EXPECT_NEAR(Draw("BT /F1 10 Tf 100 700 TD 0 -20 TD (A) Tj ET")[0].fY, 112, 0.01);
    // The space after Tw: B is the space's advance plus 5 further.
    const std::vector<VUD::Glyph> spaced = Draw("BT /F1 10 Tf 5 Tw 100 700 Td (A B) Tj ET");
    ASSERT_EQ(spaced.size(), 3u);
    EXPECT_NEAR(spaced[2].fX, 100 + (kA + kSpace) / 100 + 5, 0.01);
    (void)kB;
}

TEST_F(PDFText, DirectionsAreTheAnglesDrawn)
{
    struct Case {
        double degrees; // the text matrix turned counter-clockwise
        bool snap;
        int angle;
        bool rotated;
    } cases[] = {
        // Turned by less than 3 degrees either way: upright text.
        {0, false, 0, false},    {1, false, 0, false},     {-1, false, 0, false},   {2.9, false, 0, false},
        {-2.9, false, 0, false}, {357.5, false, 0, false}, {3.2, false, 3, true},   {-3.2, false, 357, true},
        {30, false, 30, true},   {90, false, 90, true},    {180, false, 180, true}, {270, false, 270, true},
        {88, false, 88, true},   {88, true, 90, true},     {182, true, 180, true},  {-89, true, 270, true},
    };
    const agg::trans_affine flip(1, 0, 0, -1, 0, 792);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double t = c.degrees * 3.14159265358979 / 180;
        const agg::trans_affine m = agg::trans_affine(std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0) * flip;
        bool rotated = !c.rotated;
        EXPECT_EQ(VUD::PDF::Draw::TextAngle(m, 10, c.snap, rotated), c.angle);
        EXPECT_EQ(rotated, c.rotated);
    }
    bool rotated = true;
    // Slanted glyphs on a horizontal baseline are upright.
    EXPECT_EQ(VUD::PDF::Draw::TextAngle(agg::trans_affine(1, 0, 0.5, 1, 0, 0) * flip, 10, false, rotated), 0);
    EXPECT_FALSE(rotated);
    // A mirrored matrix takes the baseline's direction and is not turned text.
    EXPECT_EQ(VUD::PDF::Draw::TextAngle(agg::trans_affine(-1, 0, 0, 1, 0, 0) * flip, 10, false, rotated), 180);
    EXPECT_FALSE(rotated);
    // A negative size and a text matrix turned upside down cancel.
    EXPECT_EQ(VUD::PDF::Draw::TextAngle(agg::trans_affine(1, 0, 0, -1, 0, 0) * flip, -10, false, rotated), 0);

    // On a page: glyphs of text drawn at 90 degrees run upwards and count.
    VUD::Options fixed;
    fixed.SetUseAutoRotation(false);
    const std::vector<VUD::Glyph> glyphs = Draw("BT /F1 10 Tf 0 1 -1 0 300 300 Tm (AB) Tj ET", fixed);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].iRotation, 90);
    EXPECT_NEAR(glyphs[0].fX, 300, 0.01);
    EXPECT_NEAR(glyphs[0].fY, 492, 0.01);
    EXPECT_NEAR(glyphs[1].fY, 492 - kA / 100, 0.01);
    const VUD::Page::Ptr page = document->GetPage(1);
    EXPECT_EQ(page->Glyphs90, 2);
    EXPECT_EQ(page->GlyphsNotUpright, 2);
    EXPECT_EQ(page->GlyphsUpright, 0);

    // Text mirrored left to right stands upright, each glyph's box running
    // leftwards from its origin.
    const std::vector<VUD::Glyph> mirrored = Draw("BT /F1 10 Tf -1 0 0 1 300 300 Tm (AB) Tj ET", fixed);
    ASSERT_EQ(mirrored.size(), 2u);
    EXPECT_EQ(mirrored[0].iRotation, 0);
    EXPECT_EQ(mirrored[1].iRotation, 0);
    EXPECT_NEAR(mirrored[0].fX, 300 - kA / 100, 0.01);
    EXPECT_NEAR(mirrored[0].fWidth, kA / 100, 0.01);
    EXPECT_NEAR(mirrored[0].fY, 492, 0.01);
    EXPECT_LT(mirrored[1].fX, mirrored[0].fX);
}

TEST_F(PDFText, NegativeSizesTurnTheTextHalfRound)
{
    // A negative size scales text space by -1 both ways: glyphs of the
    // absolute size, with widths of their own, along the text matrix turned
    // half round.
    VUD::Options fixed;
    fixed.SetUseAutoRotation(false);
    const std::vector<VUD::Glyph> turned = Draw("BT /F1 -10 Tf 1 0 0 1 300 300 Tm (AB) Tj ET", fixed);
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[0].iRotation, 180);
    EXPECT_NEAR(turned[0].fX, 300, 0.01);
    EXPECT_NEAR(turned[0].fWidth, kA / 100, 0.01);
    EXPECT_NEAR(turned[0].fHeight, 10, 0.01);
    EXPECT_NEAR(turned[1].fX, 300 - kA / 100, 0.01);
    // Turned half round by the text matrix too, the text stands upright.
    const std::vector<VUD::Glyph> upright = Draw("BT /F1 -10 Tf -1 0 0 -1 300 300 Tm (AB) Tj ET", fixed);
    ASSERT_EQ(upright.size(), 2u);
    EXPECT_EQ(upright[0].iRotation, 0);
    EXPECT_NEAR(upright[0].fX, 300, 0.01);
    EXPECT_NEAR(upright[0].fWidth, kA / 100, 0.01);
    EXPECT_NEAR(upright[1].fX, 300 + kA / 100, 0.01);
}

TEST_F(PDFText, InvisibleAndClippedText)
{
    // Mode 3 moves the position without glyphs.
    std::vector<VUD::Glyph> glyphs = Draw("BT /F1 10 Tf 100 700 Td 3 Tr (AA) Tj 0 Tr (B) Tj ET");
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_NEAR(glyphs[0].fX, 100 + 2 * kA / 100, 0.01);

    // A clip whose right edge leaves a fraction of the glyph A (6.67 wide,
    // from x 100) visible; rectangular and as a polygon with a bevel far
    // from the glyph, which goes through the polygon clipper.
    struct Case {
        double visible;
        bool clipping;
        bool kept;
    } cases[] = {{0.5, true, true}, {0.2, true, false}, {0.2, false, true}, {0.0, true, false}};
    for (const bool polygon : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.visible) + (polygon ? " polygon" : " rectangle"));
            const double right = 100 + c.visible * kA / 100;
            const std::string clip = polygon ? "0 0 m " + std::to_string(right) + " 0 l " + std::to_string(right) +
                                                   " 750 l 10 792 l 0 792 l h W n "
                                             : "0 0 " + std::to_string(right) + " 792 re W n ";
            VUD::Options options;
            options.SetUseClippingPath(c.clipping);
            glyphs = Draw(clip + "BT /F1 10 Tf 100 700 Td (A) Tj ET", options);
            EXPECT_EQ(glyphs.size(), c.kept ? 1u : 0u);
        }
    }
}

// Clips of many vertices are read for the polygon clipper once, for every
// glyph under them: the glyphs kept are those each clip in force shows,
// when another clip of as many vertices follows and when Q gives an outer
// clip back.
TEST_F(PDFText, GlyphsFollowEachClipOfManyVertices)
{
    using Corvanta::TestSupport::WavyPolygon;
    const std::string a = WavyPolygon(150, 400, 100, 300), b = WavyPolygon(450, 400, 100, 300);
    auto at = [](double x, const char* text) {
        return "BT /F1 10 Tf " + std::to_string(x) + " 400 Td (" + text + ") Tj ET ";
    };
    const std::string content = "q " + a + "W n " + at(140, "A") + at(440, "B") + "Q q " + b + "W n " + at(140, "C") +
                                at(440, "D") + "q 0 0 612 792 re W n " + at(140, "E") + "Q " + at(140, "F") +
                                at(440, "G") + "Q";
    std::u16string kept;
    for (const VUD::Glyph& g : Draw(content))
        kept += g.uChar;
    std::sort(kept.begin(), kept.end());
    EXPECT_TRUE(kept == u"ADG") << std::string(kept.begin(), kept.end());
}

// Glyphs under clips of tens of thousands of vertices (a band round a hole,
// W*) are kept where each clip in force shows them and dropped elsewhere:
// inside the band by either ring where one group of the clip's runs ends
// and the next begins, beyond it, in the hole; under a clip that follows
// another of as many vertices, whose kept reading must not answer for it;
// and under one clip narrowed by another.
TEST_F(PDFText, GlyphsFollowBandClipsOfTensOfThousandsOfVertices)
{
    using Corvanta::TestSupport::WavyPolygon;
    constexpr double kPi = 3.14159265358979;
    static constexpr int outerN = 24000, holeN = 6000, group = 512;
    static constexpr double outerR = 150, holeR = 50, depth = 0.02;
    struct Band {
        double cx, cy;
        std::string path() const
        {
            return WavyPolygon(cx, cy, outerR, outerN, 41, depth) + WavyPolygon(cx, cy, holeR, holeN, 13, depth);
        }
        // Whether a glyph's box (within 8 of (x, y)) lies inside the band,
        // or clear of it, by a point at least.
        bool Shows(double x, double y) const
        {
            const double d = std::hypot(x - cx, y - cy);
            return d + 9 < outerR * (1 - depth) && d - 9 > holeR;
        }
        bool Hides(double x, double y) const
        {
            const double d = std::hypot(x - cx, y - cy);
            return d - 9 > outerR || d + 9 < holeR * (1 - depth);
        }
    };
    struct Probe {
        double x, y; // the centre of the glyph's box
    };
    // Probes round a band: by either ring at its group borders, inside and
    // out, in the middle of the band, and in the hole.
    auto probes = [&](const Band& b) {
        std::vector<Probe> out;
        for (int g = 0; g < 8; ++g) {
            const double a = 2 * kPi * g * group / outerN + 0.01, h = 2 * kPi * g * group / holeN + 0.01;
            for (double r : {outerR * (1 - depth) - 10, outerR + 10, 100.0})
                out.push_back({b.cx + r * std::cos(a), b.cy + r * std::sin(a)});
            for (double r : {holeR + 10, holeR * (1 - depth) - 11})
                out.push_back({b.cx + r * std::cos(h), b.cy + r * std::sin(h)});
        }
        out.push_back({b.cx, b.cy});
        return out;
    };
    // An H of size 8 whose box is centred near (x, y): its origin.
    auto show = [](const Probe& p) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "BT /F1 8 Tf %.2f %.2f Td (H) Tj ET ", p.x - 3, p.y - 3);
        return std::string(buffer);
    };
    const Band a{200, 400}, b{416, 400}, narrowing{330, 400};
    struct Case {
        const char* name;
        std::string content;
        std::vector<Probe> probes;
        std::function<bool(const Probe&)> shows, hides;
    };
    std::vector<Case> cases;
    {
        Case c{"one band", "q " + a.path() + "W* n ", probes(a), nullptr, nullptr};
        for (const Probe& p : c.probes)
            c.content += show(p);
        c.shows = [&](const Probe& p) { return a.Shows(p.x, p.y); };
        c.hides = [&](const Probe& p) { return a.Hides(p.x, p.y); };
        c.content += "Q";
        cases.push_back(c);
    }
    {
        // The first band's probes, then the second's: all under the second.
        // The second is the first moved by a matrix: the same path.
        Case c{"a band after another",
               "q " + a.path() + "W* n " + show({a.cx, a.cy - 100}) + "Q q 1 0 0 1 " + std::to_string(b.cx - a.cx) +
                   " " + std::to_string(b.cy - a.cy) + " cm " + a.path() + "W* n 1 0 0 1 " +
                   std::to_string(a.cx - b.cx) + " " + std::to_string(a.cy - b.cy) + " cm ",
               probes(a), nullptr, nullptr};
        for (const Probe& p : probes(b))
            c.probes.push_back(p);
        for (const Probe& p : c.probes)
            c.content += show(p);
        c.content += "Q";
        c.shows = [&](const Probe& p) { return b.Shows(p.x, p.y); };
        c.hides = [&](const Probe& p) { return b.Hides(p.x, p.y); };
        // The glyph shown under the first band only.
        c.probes.insert(c.probes.begin(), Probe{a.cx, a.cy - 100});
        cases.push_back(c);
    }
    {
        Case c{"a band narrowed by another", "q " + a.path() + "W* n " + narrowing.path() + "W* n ", probes(a), nullptr,
               nullptr};
        for (const Probe& p : probes(narrowing))
            c.probes.push_back(p);
        for (const Probe& p : c.probes)
            c.content += show(p);
        c.content += "Q";
        c.shows = [&](const Probe& p) { return a.Shows(p.x, p.y) && narrowing.Shows(p.x, p.y); };
        c.hides = [&](const Probe& p) { return a.Hides(p.x, p.y) || narrowing.Hides(p.x, p.y); };
        cases.push_back(c);
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<VUD::Glyph> glyphs = Draw(c.content);
        int shown = 0, hidden = 0;
        for (std::size_t i = 0; i < c.probes.size(); ++i) {
            const Probe& p = c.probes[i];
            bool kept = false;
            for (const VUD::Glyph& g : glyphs)
                kept = kept || (std::fabs(g.fX - (p.x - 3)) < 0.02 && std::fabs(g.fY - (792 - (p.y - 3))) < 0.02);
            // The first glyph of the second case stands under the first band.
            const bool first = std::string(c.name) == "a band after another" && i == 0;
            if (first ? a.Shows(p.x, p.y) : c.shows(p)) {
                EXPECT_TRUE(kept) << "probe " << i << " at " << p.x << ", " << p.y;
                ++shown;
            } else if (first ? a.Hides(p.x, p.y) : c.hides(p)) {
                EXPECT_FALSE(kept) << "probe " << i << " at " << p.x << ", " << p.y;
                ++hidden;
            }
        }
        EXPECT_GT(shown, 5);
        EXPECT_GT(hidden, 5);
    }
}

TEST_F(PDFText, TextWithoutUsableFontUsesTheFallbackFont)
{
    // No Tf yet; a Tf naming nothing; a Tf on a page without resources.
    struct Case {
        const char* content;
        std::string resources;
    } cases[] = {
        {"BT 10 0 0 10 100 700 Tm (Hi) Tj ET", kResources},
        {"BT /Nothing 10 Tf 100 700 Td (Hi) Tj ET", kResources},
        {"BT /F1 10 Tf 100 700 Td (Hi) Tj ET", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::size_t errors = 99;
        const std::vector<VUD::Glyph> glyphs = Draw(c.content, VUD::Options(), c.resources, &errors);
        EXPECT_EQ(errors, 0u);
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_EQ(glyphs[0].uChar, u'H');
        EXPECT_EQ(glyphs[1].uChar, u'i');
        EXPECT_EQ(glyphs[0].pFont, static_cast<VUD::Font*>(document->GetDefaultFont().get()));
        EXPECT_GT(glyphs[1].fX, glyphs[0].fX);
    }
}

// The interpreter's table of character values and its kept device colours
// hold what the pages drawn met, in blocks made as values of them are met,
// not a table of every value: every page worker has tables of its own.
// What the text and colours give stays what the tables gave before.
TEST_F(PDFText, CharacterAndColourTablesHoldWhatThePagesMeet)
{
    struct Case {
        const char* name;
        std::string content;
        std::u16string text;
        std::size_t blocks; // of character values
    } cases[] = {
        {"plain letters", "BT /F1 10 Tf 100 700 Td (Hello there) Tj ET", u"Hello there", 1},
        // WinAnsi 0x80 is the euro sign, 0x92 the right single quote: both
        // in the block of U+2000 to U+20FF.
        {"letters and punctuation", "BT /F1 10 Tf 100 700 Td (It\222s 5\200) Tj ET", u"It\u2019s 5\u20AC", 2},
        {"coloured letters", "BT /F1 10 Tf 1 0 0 rg 100 700 Td (A) Tj 0 0 1 rg (B) Tj 0.5 g (A) Tj ET", u"ABA", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<VUD::Glyph> glyphs = Draw(c.content);
        std::u16string text;
        for (const VUD::Glyph& g : glyphs)
            text += static_cast<char16_t>(g.uChar);
        EXPECT_TRUE(text == c.text);
        const auto& draw = static_cast<const VUD::PDF::Draw&>(*document->Drawer);
        EXPECT_EQ(draw.CharInfoEntries(), c.blocks * 256);
        EXPECT_LE(draw.DeviceColorEntries(), 512u);
    }
}

TEST_F(PDFText, LigaturesAndActualText)
{
    // \256 is the fi ligature in the standard encoding.
    // F3: Times-Roman whose a and b have no advance (a mark and the first
    // piece of a vowel the font draws in two), c half an em.
    const std::string resources = "/Resources << /Font << /F2 11 0 R /F3 12 0 R >> >>";
    const std::string fi = "BT /F2 10 Tf 100 700 Td (\\256) Tj ET";
    auto draw = [&](const std::string& content, double expand) {
        VUD::Options options;
        options.SetUnicodeExpandLigatures(expand);
        const std::string path =
            Write("lig" + std::to_string(expand) + std::to_string(content.size()) + ".pdf",
                  OnePage(resources, content,
                          {{11, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"},
                           {12, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 97 /LastChar 99 "
                                "/Widths [0 0 500] >>"}}));
        document =
            std::make_unique<VUD::PDF::Document>(options, VUDTest::StartedEngine::Wide(path), false, nullptr, "");
        Glyphs glyphs;
        document->SelectPage(1);
        document->Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
        return glyphs.list;
    };
    // Times-Roman's fi is 556 thousandths wide.
    std::vector<VUD::Glyph> glyphs = draw(fi, 0);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].uChar, 0xFB01);
    EXPECT_NEAR(glyphs[0].fWidth, 5.56, 0.01);
    glyphs = draw(fi, 1);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].uChar, u'f');
    EXPECT_EQ(glyphs[1].uChar, u'i');
    EXPECT_NEAR(glyphs[0].fWidth, 2.78, 0.01);
    EXPECT_NEAR(glyphs[1].fX, 100 + 2.78, 0.01);

    // ActualText replaces the font's values; what no glyph takes ends, at
    // EMC, as glyphs of no width after the sequence's last glyph. Once it
    // is used up, the sequence's further glyphs give nothing; a glyph
    // without advance takes marks only, a letter waits for a glyph with a
    // width (Thai mai tho and sara am over a mark, a nikhahit and a sara
    // aa, as LibreOffice draws them).
    struct Case {
        const char* name;
        std::string content;
        std::u16string text;
    } cases[] = {
        {"two for two", "/Span << /ActualText <FEFF00580059> >> BDC BT /F2 10 Tf 100 700 Td (ab) Tj ET EMC", u"XY"},
        {"ligature", "/Span << /ActualText <FEFF00660069> >> BDC " + fi + " EMC", u"fi"},
        {"longer", "/Span << /ActualText <FEFF00580059005A> >> BDC BT /F2 10 Tf 100 700 Td (a) Tj ET EMC", u"XYZ"},
        {"line feed ignored", "/Span << /ActualText <FEFF0058000A> >> BDC BT /F2 10 Tf 100 700 Td (a) Tj ET EMC", u"a"},
        {"no byte-order mark", "/Span << /ActualText (XY) >> BDC BT /F2 10 Tf 100 700 Td (ab) Tj ET EMC", u"ab"},
        {"little endian", "/Span << /ActualText <FFFE5800> >> BDC BT /F2 10 Tf 100 700 Td (a) Tj ET EMC", u"X"},
        {"used up", "BT /F2 10 Tf 100 700 Td /Span << /ActualText <FEFF0058> >> BDC (abc) Tj EMC (d) Tj ET", u"Xd"},
        {"pieces", "/Span << /ActualText <FEFF0E490E33> >> BDC BT /F3 10 Tf 100 700 Td (abc) Tj ET EMC",
         u"\u0E49\u0E33"},
        {"no glyph with a width", "/Span << /ActualText <FEFF0058> >> BDC BT /F3 10 Tf 100 700 Td (ab) Tj ET EMC",
         u"X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glyphs = draw(c.content, 0);
        std::u16string text;
        for (const VUD::Glyph& g : glyphs)
            text += static_cast<char16_t>(g.uChar);
        EXPECT_EQ(text, c.text);
        if (c.name == std::string("pieces")) {
            // The mark on the first glyph, the vowel over the sara aa.
            ASSERT_EQ(glyphs.size(), 2u);
            EXPECT_EQ(glyphs[0].fWidth, 0.0f);
            EXPECT_NEAR(glyphs[1].fX, 100, 0.01);
            EXPECT_NEAR(glyphs[1].fWidth, 5, 0.01);
        }
        if (c.name == std::string("no glyph with a width")) {
            ASSERT_EQ(glyphs.size(), 1u);
            EXPECT_NEAR(glyphs[0].fX, 100, 0.01);
            EXPECT_EQ(glyphs[0].fWidth, 0.0f);
        }
        if (c.name == std::string("ligature") || c.name == std::string("longer")) {
            const VUD::Glyph& last = glyphs.back();
            const VUD::Glyph& taker = glyphs.front();
            EXPECT_EQ(last.fWidth, 0.0f);
            EXPECT_NEAR(last.fX, taker.fX + taker.fWidth, 0.01);
            EXPECT_EQ(last.fY, taker.fY);
            EXPECT_EQ(last.fHeight, taker.fHeight);
            EXPECT_EQ(last.iZOrder, taker.iZOrder);
            EXPECT_EQ(last.pFont, taker.pFont);
        }
    }
}

TEST_F(PDFText, HostileStringsEndInBoundedWork)
{
    // Ten million bytes: the text runs off the page, where the page's clip
    // drops it; a font whose codes are all unreadable gives nothing.
    const std::string huge = "BT /F1 10 Tf 100 700 Td <" + std::string(20000000, '4') + "> Tj ET";
    std::size_t errors = 99;
    const std::vector<VUD::Glyph> glyphs = Draw(huge, VUD::Options(), kResources, &errors);
    EXPECT_EQ(errors, 0u);
    EXPECT_GT(glyphs.size(), 10u);
    EXPECT_LT(glyphs.size(), 200u);
    for (const VUD::Glyph& g : glyphs)
        ASSERT_EQ(g.uChar, u'D');

    // A long ActualText is taken unit by unit without copying what is left.
    std::string units;
    for (int k = 0; k < 200000; ++k)
        units += "0058";
    std::size_t longErrors = 99;
    const std::vector<VUD::Glyph> replaced =
        Draw("/Span << /ActualText <FEFF" + units + "> >> BDC BT /F1 10 Tf 100 700 Td (" + std::string(200000, 'a') +
                 ") Tj ET EMC",
             VUD::Options(), kResources, &longErrors);
    EXPECT_EQ(longErrors, 0u);
    ASSERT_FALSE(replaced.empty());
    for (const VUD::Glyph& g : replaced)
        ASSERT_EQ(g.uChar, u'X');

    const std::string broken = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Nothing /DescendantFonts [] >>";
    const std::string path = Write(
        "broken.pdf", OnePage("/Resources << /Font << /F1 10 0 R >> >>",
                              "BT /F1 10 Tf 100 700 Td (" + std::string(100000, 'a') + ") Tj ET", {{10, broken}}));
    document =
        std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(path), false, nullptr, "");
    Glyphs seen;
    document->SelectPage(1);
    document->Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
    for (const VUD::Glyph& g : seen.list)
        EXPECT_NE(g.uChar, 0);
}

} // namespace
} // namespace PDFSourceTest

namespace PDFSourceTest {
namespace {

TEST_F(PDFText, AutomaticRotationTurnsSidewaysPagesUpright)
{
    // `upright` glyphs drawn normally and `turned` ones at `angle`.
    auto content = [](int upright, int turned, int angle) {
        const char* matrix = angle == 90 ? "0 1 -1 0" : angle == 180 ? "-1 0 0 -1" : "0 -1 1 0";
        return "BT /F1 10 Tf 50 750 Td (" + std::string(upright, 'A') + ") Tj ET BT /F1 10 Tf " + matrix +
               " 300 400 Tm (" + std::string(turned, 'B') + ") Tj ET";
    };
    struct Case {
        int upright, turned, angle;
        unsigned turn;
    } cases[] = {
        {5, 40, 90, 0}, // 4.0 is not more than 5
        {3, 40, 90, 90}, {0, 10, 270, 270}, {0, 10, 180, 180}, {1, 30, 270, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.upright) + " " + std::to_string(c.turned) + " " + std::to_string(c.angle));
        const std::string path = Write("rot" + std::to_string(c.upright) + "-" + std::to_string(c.angle) + ".pdf",
                                       OnePage(kResources, content(c.upright, c.turned, c.angle), kHelvetica));
        auto doc = Open(path);
        EXPECT_EQ(doc->GetPage(1)->DetectPageRotation(nullptr), c.turn);
        EXPECT_EQ(doc->GetPage(1)->GetPageRotation(), c.turn);

        // A conversion's page pass turns the page as well, and its glyphs
        // then read upright where they were drawn turned.
        auto again = Open(path);
        const std::vector<VUD::Glyph> glyphs = [&] {
            Glyphs seen;
            again->SelectPage(1);
            again->Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
            return seen.list;
        }();
        EXPECT_EQ(again->GetPage(1)->GetPageRotation(), c.turn);
        ASSERT_GE(glyphs.size(), static_cast<std::size_t>(c.upright + c.turned));
        const VUD::Glyph& last = glyphs.back();
        EXPECT_EQ(last.uChar, u'B');
        EXPECT_EQ(last.iRotation, c.turn == 0 ? c.angle : 0);

        // Switched off, nothing turns.
        VUD::Options off;
        off.SetUseAutoRotation(false);
        document = std::make_unique<VUD::PDF::Document>(off, VUDTest::StartedEngine::Wide(path), false, nullptr, "");
        document->SelectPage(1);
        document->Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
        EXPECT_EQ(document->GetPage(1)->GetPageRotation(), 0u);
    }
}

} // namespace
} // namespace PDFSourceTest
