// Form widgets in the page pass, on a form Ghostscript makes from pdfmarks:
// control tokens with their subtypes, flags, texts, groups and boxes
// (method 2), one picture per widget (method 3), nothing for widgets of
// zero width.

#include "PDFSourceTestSupport.h"

#include "converter/ControlToken.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/GlyphObserver.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Image.h"

#include "support/ImageCompare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace PDFSourceTest {
namespace {

// Page 1 (612 x 792): a push button with both captions, a check box, two
// radio groups of three and two buttons, single and multi-line text
// fields, a combo box whose /Opt holds a string and a pair, a widget of zero
// width, and a parent chain that loops. Page 2 (/Rotate 90): one text field
// with /MK /R 270 and one without.
const char* const kForm = R"PS(%!PS
<< /PageSize [612 792] >> setpagedevice
[/_objdef {cross} /BBox [0 0 20 20] /BP pdfmark 1 0 0 setrgbcolor 0 0 20 20 rectfill [/EP pdfmark
[/_objdef {off20} /BBox [0 0 20 20] /BP pdfmark 0 setgray 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {wide} /BBox [0 0 100 20] /BP pdfmark 0 0 1 setrgbcolor 0 0 100 20 rectfill [/EP pdfmark
[/_objdef {radio} /type /dict /OBJ pdfmark
[/_objdef {other} /type /dict /OBJ pdfmark
[/_objdef {loopa} /type /dict /OBJ pdfmark
[/_objdef {loopb} /type /dict /OBJ pdfmark
[/_objdef {form} /type /dict /OBJ pdfmark
[/_objdef {push} /Rect [10 700 110 720] /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /F 4
  /MK << /CA (Go) /AC (Going) >> /AP << /N {wide} >> /ANN pdfmark
[/_objdef {check} /Rect [10 650 30 670] /Subtype /Widget /FT /Btn /T (check) /V /Yes /AS /Yes /F 4
  /AP << /N << /Yes {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {r1} /Rect [10 600 30 620] /Subtype /Widget /Parent {radio} /AS /Off /F 4
  /AP << /N << /A {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {r2} /Rect [40 600 60 620] /Subtype /Widget /Parent {radio} /AS /B /F 4
  /AP << /N << /B {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {r3} /Rect [70 600 90 620] /Subtype /Widget /Parent {radio} /AS /Off /F 4
  /AP << /N << /C {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {o1} /Rect [10 550 30 570] /Subtype /Widget /Parent {other} /AS /Off /F 4
  /AP << /N << /X {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {o2} /Rect [40 550 60 570] /Subtype /Widget /Parent {other} /AS /Off /F 4
  /AP << /N << /Y {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {single} /Rect [10 500 110 520] /Subtype /Widget /FT /Tx /T (single) /F 4 /AP << /N {wide} >> /ANN pdfmark
[/_objdef {multi} /Rect [10 440 110 490] /Subtype /Widget /FT /Tx /Ff 4096 /T (multi) /F 4 /AP << /N {wide} >> /ANN pdfmark
[/_objdef {combo} /Rect [10 400 110 420] /Subtype /Widget /FT /Ch /Ff 393216 /T (combo) /F 4
  /Opt [(a) [(x) (Display X)]] /AP << /N {wide} >> /ANN pdfmark
[/_objdef {thin} /Rect [200 400 200 420] /Subtype /Widget /FT /Tx /T (thin) /F 4 /AP << /N {wide} >> /ANN pdfmark
[/_objdef {looped} /Rect [200 300 220 320] /Subtype /Widget /Parent {loopa} /AS /Off /F 4
  /AP << /N << /Off {off20} >> >> /ANN pdfmark
[{radio} << /FT /Btn /Ff 49152 /T (radio) /V /B /Kids [{r1} {r2} {r3}] >> /PUT pdfmark
[{other} << /FT /Btn /Ff 49152 /T (other) /V /Off /Kids [{o1} {o2}] >> /PUT pdfmark
[{loopa} << /Parent {loopb} /T (a) /Kids [{looped}] >> /PUT pdfmark
[{loopb} << /Parent {loopa} /T (b) /Kids [{loopa}] >> /PUT pdfmark
showpage
<< /PageSize [612 792] >> setpagedevice
[{ThisPage} << /Rotate 90 >> /PUT pdfmark
[/_objdef {turned} /Rect [100 100 120 200] /Subtype /Widget /FT /Tx /T (turned) /F 4 /MK << /R 270 >>
  /AP << /N {wide} >> /ANN pdfmark
[/_objdef {straight} /Rect [200 100 220 200] /Subtype /Widget /FT /Tx /T (straight) /F 4
  /AP << /N {wide} >> /ANN pdfmark
[{form} << /Fields [{push} {check} {radio} {other} {single} {multi} {combo} {thin} {loopb} {turned} {straight}] >>
  /PUT pdfmark
[{Catalog} << /AcroForm {form} >> /PUT pdfmark
showpage
)PS";

struct Seen {
    std::vector<VUD::ControlToken> tokens;
    std::vector<VUD::TokenizerGlyph> pictures;
};

class Watch : public VUD::GlyphObserver {
public:
    explicit Watch(Seen& seen) : m_Seen(seen) { VUD::Draw::SetGlyphObserver(this); }
    ~Watch() override { VUD::Draw::SetGlyphObserver(nullptr); }
    void OnControlToken(VUD::PageNumber, const VUD::ControlToken& token) override
    {
        VUD::ControlToken copy(token.Subtype, token.Flags, token.fXMin, token.fYBottom, token.fXMax, token.fYTop);
        copy.Texts = token.Texts;
        copy.GroupNumber = token.GroupNumber;
        m_Seen.tokens.push_back(copy);
    }
    void OnTokenizerGlyph(VUD::PageNumber, const VUD::TokenizerGlyph& glyph) override
    {
        if (glyph.bImage)
            m_Seen.pictures.push_back(glyph);
    }

private:
    Seen& m_Seen;
};

// The /Rect of every annotation of page 1 as qpdf reads it, in page
// coordinates of a page `length` points long; every token's box is one.
void ExpectBoxesAreRects(const std::string& pdf, const std::vector<VUD::ControlToken>& tokens, double length)
{
    TestSupport::ScratchDir scratch;
    const std::string script = scratch / "rects.py";
    std::ofstream(script) << "import json, subprocess, sys\n"
                             "d = json.loads(subprocess.run(['qpdf', '--json', sys.argv[1]], capture_output=True,"
                             " check=True).stdout)\n"
                             "objs = {}\n"
                             "for part in d['qpdf']:\n"
                             "    for k, v in part.items():\n"
                             "        if k.startswith('obj:'): objs[k[4:]] = v\n"
                             "annots = objs[d['pages'][0]['object']]['value'].get('/Annots', [])\n"
                             "if isinstance(annots, str): annots = objs[annots]['value']\n"
                             "for a in annots:\n"
                             "    print(*objs[a]['value'].get('/Rect', []))\n";
    const TestTools::Result rects = TestTools::Run({"/usr/bin/python3", script, pdf});
    ASSERT_EQ(rects.status, 0);
    std::vector<std::array<double, 4>> boxes;
    std::istringstream lines(rects.output);
    double x1, y1, x2, y2;
    while (lines >> x1 >> y1 >> x2 >> y2)
        boxes.push_back({std::min(x1, x2), length - std::max(y1, y2), std::max(x1, x2), length - std::min(y1, y2)});
    for (const VUD::ControlToken& t : tokens) {
        const bool found = std::any_of(boxes.begin(), boxes.end(), [&](const std::array<double, 4>& b) {
            return std::abs(b[0] - t.fXMin) < 0.01 && std::abs(b[1] - t.fYTop) < 0.01 &&
                   std::abs(b[2] - t.fXMax) < 0.01 && std::abs(b[3] - t.fYBottom) < 0.01;
        });
        EXPECT_TRUE(found) << t.fXMin << " " << t.fYTop;
    }
    EXPECT_GE(boxes.size(), tokens.size());
}

class PDFWidgets : public PDFSource {
protected:
    Seen Pass(VUD::PDF::Document& document, VUD::PageNumber page, VUD::Options::FormConversionMethod method)
    {
        Seen seen;
        Watch watch(seen);
        document.SelectPage(page);
        document.Drawer->DrawSelectedPage(page, true, true, nullptr, method);
        return seen;
    }
};

TEST_F(PDFWidgets, ControlTokensAndPictures)
{
    const std::string pdf = FromPostScript("form", kForm);
    if (pdf.empty())
        GTEST_SKIP() << "Ghostscript is not installed";
    VUD::Options options;
    options.SetUseAutoRotation(false);
    VUD::PDF::Document document(options, VUDTest::StartedEngine::Wide(pdf), false, nullptr, "");
    ASSERT_EQ(document.GetPagesNum(), 2u);

    // Method 2: page coordinates, y down from the top of the 792-point page.
    struct Expected {
        int subtype;
        unsigned flags;
        float left, bottom, right, top;
        int group;
        std::vector<std::wstring> texts;
    } expected[] = {
        {1, 1, 10, 92, 110, 72, 0, {L"Go", L"Going"}},
        {1, 2, 10, 142, 30, 122, 0, {L"Yes"}},
        {1, 4, 10, 192, 30, 172, 1, {L"Off"}},
        {1, 4, 40, 192, 60, 172, 1, {L"B"}},
        {1, 4, 70, 192, 90, 172, 1, {L"Off"}},
        {1, 4, 10, 242, 30, 222, 2, {L"Off"}},
        {1, 4, 40, 242, 60, 222, 2, {L"Off"}},
        {2, 0, 10, 292, 110, 272, 0, {}},
        {2, 2, 10, 352, 110, 302, 0, {}},
        {3, 3, 10, 392, 110, 372, 0, {L"a", L"Display X"}}, // combo and edit
    };
    const Seen tokens = Pass(document, 1, VUD::Options::FormConversionControlTokens);
    // The looped widget has no field type: no token, and no hang.
    ASSERT_EQ(tokens.tokens.size(), std::size(expected));
    for (std::size_t i = 0; i < tokens.tokens.size(); ++i) {
        SCOPED_TRACE(i);
        const VUD::ControlToken& t = tokens.tokens[i];
        const Expected& e = expected[i];
        EXPECT_EQ(static_cast<int>(t.Subtype), e.subtype);
        EXPECT_EQ(t.Flags, e.flags);
        EXPECT_FLOAT_EQ(t.fXMin, e.left);
        EXPECT_FLOAT_EQ(t.fYBottom, e.bottom);
        EXPECT_FLOAT_EQ(t.fXMax, e.right);
        EXPECT_FLOAT_EQ(t.fYTop, e.top);
        EXPECT_EQ(t.GroupNumber, e.group);
        EXPECT_EQ(t.Texts, e.texts);
    }
    EXPECT_TRUE(tokens.pictures.empty());
    EXPECT_TRUE(document.GetPage(1)->PageTokenizer->bHasFormFields);

    // On the page turned by 90, only the widget turned back by 270 is a token.
    const Seen turned = Pass(document, 2, VUD::Options::FormConversionControlTokens);
    ASSERT_EQ(turned.tokens.size(), 1u);
    EXPECT_EQ(turned.tokens[0].Subtype, VUD::ControlToken::CT_TEXT);

    // Method 3: one picture per widget with an appearance (the thin one and
    // the looped one without a matching stream aside), sized by the
    // background resolution (150 dpi).
    const Seen pictures = Pass(document, 1, VUD::Options::FormConversionAppearance);
    EXPECT_TRUE(pictures.tokens.empty());
    ASSERT_EQ(pictures.pictures.size(), std::size(expected) + 1); // the looped widget's Off
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const VUD::TokenizerGlyph& g = pictures.pictures[i];
        EXPECT_EQ(g.uChar, 80);
        EXPECT_FLOAT_EQ(g.fX, expected[i].left);
        EXPECT_FLOAT_EQ(g.fY, expected[i].bottom);
        EXPECT_FLOAT_EQ(g.fWidth, expected[i].right - expected[i].left);
        EXPECT_FLOAT_EQ(g.fHeight, expected[i].bottom - expected[i].top);
        ASSERT_TRUE(g.pImage);
    }
    // Each picture shows the widget as the page does: its pixels are the
    // displayed box at 150 dpi and agree with poppler's render of that box
    // (pdftoppm draws widget appearances). Ghostscript writes the
    // appearances at ten times their size under /Matrix [0.1 0 0 0.1 0 0]:
    // the thin frames of the Off states show whether the appearance's box is
    // mapped onto the rectangle. On page 2 (/Rotate 90) the rectangles stand
    // upright in the page's own space and lie on their side as displayed.
    const auto expectAsPoppler = [&](unsigned page, const VUD::TokenizerGlyph& g, const std::string& name) {
        auto bitmap = g.pImage->GetBitmap(false, 0, nullptr, false, 0);
        ASSERT_TRUE(bitmap && bitmap->IsLoaded());
        const double scale = 150.0 / 72.0;
        EXPECT_EQ(bitmap->GetWidth(), static_cast<unsigned>(std::ceil(scale * g.fWidth)));
        EXPECT_EQ(bitmap->GetHeight(), static_cast<unsigned>(std::ceil(scale * g.fHeight)));
        if (!TestTools::HaveProgram("pdftoppm"))
            return;
        const std::string ours = scratch / ("widget-" + name + ".png");
        bitmap->SavePNG(VUDTest::StartedEngine::Wide(ours));
        const std::string theirs = scratch / ("poppler-" + name);
        const TestTools::Result r = TestTools::Run(
            {"pdftoppm", "-r", "150", "-f", std::to_string(page), "-l", std::to_string(page), "-singlefile", "-png",
             "-x", std::to_string(std::lround(g.fX * scale)), "-y",
             std::to_string(std::lround((g.fY - g.fHeight) * scale)), "-W", std::to_string(bitmap->GetWidth()), "-H",
             std::to_string(bitmap->GetHeight()), pdf, theirs});
        ASSERT_EQ(r.status, 0);
        TestSupport::Image a, b;
        ASSERT_TRUE(TestSupport::ReadPng(ours, a));
        ASSERT_TRUE(TestSupport::ReadPng(theirs + ".png", b));
        const TestSupport::Comparison c = TestSupport::CompareImages(a, b, 48, 0.05, 0.05);
        EXPECT_TRUE(c.agrees) << c.DifferingShare() << " " << c.RegionShare();
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        expectAsPoppler(1, pictures.pictures[i], std::to_string(i));
    }
    const Seen sideways = Pass(document, 2, VUD::Options::FormConversionAppearance);
    ASSERT_EQ(sideways.pictures.size(), 2u);
    for (std::size_t i = 0; i < sideways.pictures.size(); ++i) {
        SCOPED_TRACE("page 2, widget " + std::to_string(i));
        EXPECT_FLOAT_EQ(sideways.pictures[i].fWidth, 100);
        EXPECT_FLOAT_EQ(sideways.pictures[i].fHeight, 20);
        expectAsPoppler(2, sideways.pictures[i], "p2-" + std::to_string(i));
    }

    // Nothing else: neither the widget of zero width nor other methods.
    EXPECT_TRUE(Pass(document, 1, VUD::Options::FormConversionNothing).pictures.empty());
    EXPECT_EQ(static_cast<VUD::PDF::Draw&>(*document.Drawer).uFailedWidgets, 0u);

    // Every box is a widget's /Rect as qpdf reads it, in page coordinates.
    if (!TestTools::HaveProgram("qpdf") || access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "qpdf or /usr/bin/python3 is missing: the boxes were not checked against /Rect";
    ExpectBoxesAreRects(pdf, tokens.tokens, 792);
}

// The machine's CUPS form: every field a control token at its /Rect, or a
// picture, without failures.
TEST_F(PDFWidgets, MachineCupsForm)
{
    const std::string path = "/usr/share/cups/data/form_english.pdf";
    if (access(path.c_str(), R_OK) != 0)
        GTEST_SKIP() << path << " is not installed";
    if (!TestTools::HaveProgram("qpdf") || access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "qpdf or /usr/bin/python3 is missing";
    auto document = Open(path);
    const Seen tokens = Pass(*document, 1, VUD::Options::FormConversionControlTokens);
    EXPECT_FALSE(tokens.tokens.empty());
    ExpectBoxesAreRects(path, tokens.tokens, document->GetPage(1)->GetPageLength(true));
    const Seen pictures = Pass(*document, 1, VUD::Options::FormConversionAppearance);
    EXPECT_EQ(pictures.pictures.size(), tokens.tokens.size());
    EXPECT_EQ(static_cast<VUD::PDF::Draw&>(*document->Drawer).uFailedWidgets, 0u);
}

// A text field whose /Rect is a million points square: a control token of
// that box, and a picture of the part the page shows (the whole page, at
// the background picture's resolution), not of the whole box.
TEST_F(PDFWidgets, HugeWidgetRectIsBounded)
{
    const std::vector<std::pair<int, std::string>> objects = {
        {10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (huge) /F 4 /Rect [0 0 1000000 1000000] /P 3 0 R "
             "/AP << /N 11 0 R >> >>"},
        {11, "<< /Type /XObject /Subtype /Form /BBox [0 0 1000000 1000000] /Length 31 >>\nstream\n"
             "0 0 1 rg 0 0 1000000 1000000 re f\nendstream"},
        {12, "<< /Fields [10 0 R] >>"},
    };
    auto document = OpenBytes(OnePage("/Annots [10 0 R]", "", objects, "/AcroForm 12 0 R"));
    const Seen tokens = Pass(*document, 1, VUD::Options::FormConversionControlTokens);
    ASSERT_EQ(tokens.tokens.size(), 1u);
    EXPECT_FLOAT_EQ(tokens.tokens[0].fXMax - tokens.tokens[0].fXMin, 1e6f);

    const Seen pictures = Pass(*document, 1, VUD::Options::FormConversionAppearance);
    EXPECT_EQ(static_cast<VUD::PDF::Draw&>(*document->Drawer).uFailedWidgets, 0u);
    ASSERT_EQ(pictures.pictures.size(), 1u);
    auto bitmap = pictures.pictures[0].pImage->GetBitmap(false, 0, nullptr, false, 0);
    ASSERT_TRUE(bitmap && bitmap->IsLoaded());
    const std::uint64_t pixels = std::uint64_t(bitmap->GetWidth()) * bitmap->GetHeight();
    EXPECT_LE(pixels, VUD::PDF::Draw::kMaxBackgroundPixels);
    const double spi = document->ConvOptions.GetBackgroundImageSPI();
    EXPECT_NEAR(bitmap->GetWidth(), 612 * spi / 72, 2);
    EXPECT_NEAR(bitmap->GetHeight(), 792 * spi / 72, 2);
    EXPECT_FLOAT_EQ(pictures.pictures[0].fWidth, 612.0f);
    EXPECT_FLOAT_EQ(pictures.pictures[0].fHeight, 792.0f);
}

} // namespace
} // namespace PDFSourceTest
