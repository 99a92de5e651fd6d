// The glyphs of PDF pages judged against poppler: Ghostscript makes the
// pages from PostScript (base-14 fonts not embedded, an embedded TrueType and
// CFF subset, a Type 3 font, spacing, kerning, colours, turned, mirrored and
// skewed text, a clip through a glyph), cairo rewrites them, and every page's
// non-space characters must equal `pdftotext -raw` in order, every word of
// `pdftotext -tsv` must be spelled by the glyphs inside its box.

#include "FontTestSupport.h"
#include "PDFSourceTestSupport.h"

#include "converter/Layout/Draw.h"
#include "converter/Layout/GlyphObserver.h"
#include "converter/Layout/GlyphSorter.h"

#include <algorithm>
#include <sstream>

namespace PDFSourceTest {
namespace {

const char* const kPostScript = R"PS(%!PS
/T3 8 dict begin /FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [0 0 1000 1000] def
/Encoding 256 array def 0 1 255 { Encoding exch /.notdef put } for Encoding 65 /A put Encoding 66 /B put
/CharProcs 3 dict def CharProcs begin /.notdef {} def
/A { 0 0 moveto 500 1000 lineto 1000 0 lineto closepath fill } def /B { 0 0 600 700 rectfill } def end
/BuildGlyph { 1000 0 0 0 1000 1000 setcachedevice exch /CharProcs get exch 2 copy known not { pop /.notdef } if
get exec } def
/BuildChar { 1 index /Encoding get exch get 1 index /BuildGlyph get exec } def
currentdict end /TypeThree exch definefont pop
/Times-Roman findfont 12 scalefont setfont 72 740 moveto (Plain Times words here.) show
/Helvetica findfont 11 scalefont setfont 72 720 moveto 1 0 (Spaced letters) ashow
72 705 moveto 6 0 32 (Wide word gaps) widthshow
72 690 moveto (Kerned AVATAR WAVE) [7.3 6.1 3.7 6.1 6.1 6.1 3.1 6.7 6.7 6.7 6.1 6.7 7.9 3.1 9.8 6.7 6.7 7.3] xshow
1 0 0 setrgbcolor 72 670 moveto (Red words) show 0 0 1 setrgbcolor 172 670 moveto (Blue words) show 0 setgray
/Courier findfont 10 scalefont setfont 72 650 moveto (Courier fixed) show
/LiberationSerif findfont 12 scalefont setfont 72 630 moveto (Serif TrueType) show
/NimbusSans-Regular findfont 12 scalefont setfont 72 610 moveto (Nimbus compact) show
/TypeThree findfont 12 scalefont setfont 72 590 moveto (ABBA) show
gsave 72 540 moveto 0 0 96.5 800 rectclip 72 540 moveto /Times-Roman findfont 12 scalefont setfont (Half) show grestore
showpage
/Helvetica findfont 12 scalefont setfont
gsave 300 100 translate 90 rotate 0 0 moveto (Turned ninety degrees) show 0 -20 moveto (Second turned line) show
grestore showpage
/Helvetica findfont 12 scalefont setfont
gsave 400 500 translate 180 rotate 0 0 moveto (Upside down text) show 0 -20 moveto (More of it) show grestore
showpage
/Helvetica findfont 12 scalefont setfont
gsave 300 700 translate 270 rotate 0 0 moveto (Turned the other way) show grestore
showpage
/Helvetica findfont 12 scalefont setfont
72 700 moveto (Upright first) show
gsave 100 400 translate 30 rotate 0 0 moveto (Thirty) show grestore
gsave 300 300 translate /Helvetica findfont [-12 0 0 12 0 0] makefont setfont 0 0 moveto (Mirror) show grestore
gsave 100 150 translate [1 0.5 0 1 0 0] concat 0 0 moveto (Skewed) show grestore
showpage
)PS";

// The glyphs of the last pass of a page (a page the automatic rotation
// turns is drawn again).
class LastPass : public VUD::GlyphObserver {
public:
    explicit LastPass(VUD::Page::Ptr page) : m_Page(std::move(page)), m_Rotation(m_Page->GetPageRotation())
    {
        VUD::Draw::SetGlyphObserver(this);
    }
    ~LastPass() override { VUD::Draw::SetGlyphObserver(nullptr); }
    void OnCollectorGlyph(const VUD::Glyph& glyph) override
    {
        if (m_Page->GetPageRotation() != m_Rotation) {
            m_Rotation = m_Page->GetPageRotation();
            glyphs.clear();
        }
        glyphs.push_back(glyph);
    }
    std::vector<VUD::Glyph> glyphs;

private:
    VUD::Page::Ptr m_Page;
    unsigned m_Rotation;
};

std::u16string Normalise(const std::u16string& text)
{
    std::u16string out;
    for (char16_t c : text) {
        // U+FFFD: poppler's guess for a glyph it cannot read (cairo's
        // rewrite of the Type 3 font), left out of the comparison.
        if (c == u' ' || c == u'\n' || c == u'\t' || c == u'\f' || c == u'\r' || c == 0xFFFD)
            continue;
        if (c == 0xFB01)
            out += u"fi";
        else if (c == 0xFB02)
            out += u"fl";
        else
            out += c;
    }
    return out;
}

std::u16string FromUtf8(const std::string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned value = c, extra = 0;
        if (c >= 0xF0)
            value = c & 7, extra = 3;
        else if (c >= 0xE0)
            value = c & 15, extra = 2;
        else if (c >= 0xC0)
            value = c & 31, extra = 1;
        ++i;
        for (unsigned k = 0; k < extra && i < text.size(); ++k, ++i)
            value = value << 6 | (static_cast<unsigned char>(text[i]) & 63);
        out += static_cast<char16_t>(value);
    }
    return out;
}

struct Word {
    double left, top, width, height;
    std::u16string text;
};

std::vector<Word> TsvWords(const std::string& pdf, unsigned page)
{
    const TestTools::Result r =
        TestTools::Run({"pdftotext", "-tsv", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    std::vector<Word> words;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t'))
            f.push_back(field);
        if (f.size() < 12 || f[0] != "5")
            continue;
        words.push_back(
            {std::stod(f[6]), std::stod(f[7]), std::stod(f[8]), std::stod(f[9]), Normalise(FromUtf8(f[11]))});
    }
    return words;
}

// The characters of the page against `pdftotext -raw`, and, with
// `positions`, every word of `pdftotext -tsv` against the glyphs whose box
// centre lies in it (widened by a tenth of the glyph's height, at least one
// point), ordered by x.
void ExpectPageAgrees(const std::string& file, unsigned n, const std::vector<VUD::Glyph>& glyphs, bool positions)
{
    std::u16string ours;
    for (const VUD::Glyph& g : glyphs)
        ours += static_cast<char16_t>(g.uChar);
    const TestTools::Result raw =
        TestTools::Run({"pdftotext", "-raw", "-f", std::to_string(n), "-l", std::to_string(n), file, "-"});
    EXPECT_EQ(Normalise(ours), Normalise(FromUtf8(raw.output)));
    if (!positions)
        return;
    const std::vector<Word> words = TsvWords(file, n);
    EXPECT_FALSE(words.empty());
    for (const Word& word : words) {
        std::vector<const VUD::Glyph*> inside;
        for (const VUD::Glyph& g : glyphs) {
            if (g.uChar == u' ')
                continue;
            const double widen = std::max(1.0, g.fHeight / 10.0);
            const double cx = g.fX + g.fWidth / 2, cy = g.fY - g.fHeight / 2;
            if (cx >= word.left - widen && cx <= word.left + word.width + widen && cy >= word.top - widen &&
                cy <= word.top + word.height + widen)
                inside.push_back(&g);
        }
        std::stable_sort(inside.begin(), inside.end(),
                         [](const VUD::Glyph* a, const VUD::Glyph* b) { return a->fX < b->fX; });
        std::u16string spelled;
        for (const VUD::Glyph* g : inside)
            spelled += static_cast<char16_t>(g->uChar);
        EXPECT_EQ(Normalise(spelled), word.text) << word.left << " " << word.top;
    }
}

class PDFTextPeers : public PDFSource {};

TEST_F(PDFTextPeers, GlyphsAgreeWithPdftotext)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string pdf = FromPostScript("peers", kPostScript);
    if (pdf.empty())
        GTEST_SKIP() << "Ghostscript is not installed";
    std::vector<std::string> files = {pdf};
    if (TestTools::HaveProgram("pdftocairo")) {
        const std::string cairo = scratch / "peers-cairo.pdf";
        if (TestTools::Run({"pdftocairo", "-pdf", pdf, cairo}).status == 0)
            files.push_back(cairo);
    }
    // The rotation each page is turned to, and whether its glyph positions
    // are compared (text at 30 degrees, mirrored and skewed is not upright).
    const unsigned rotations[] = {0, 90, 180, 270, 0};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        auto document = Open(file);
        ASSERT_EQ(document->GetPagesNum(), 5u);
        for (unsigned n = 1; n <= 5; ++n) {
            SCOPED_TRACE("page " + std::to_string(n));
            const VUD::Page::Ptr page = document->GetPage(n);
            LastPass pass(page);
            document->SelectPage(n);
            document->Drawer->DrawSelectedPage(n, true, true, nullptr, VUD::Options::FormConversionNothing);
            // cairo writes turned pages as pages of the turned size.
            EXPECT_EQ(page->GetPageRotation(), file == pdf ? rotations[n - 1] : 0u);

            ExpectPageAgrees(file, n, pass.glyphs, n != 5);

            if (n == 5) {
                // Only the 30-degree text is turned text of another angle.
                for (const VUD::Glyph& g : pass.glyphs)
                    EXPECT_EQ(g.iRotation, g.fX < 200 && g.fY > 300 && g.fY < 500 ? 30 : g.iRotation);
                // "Mirror", mirrored left to right, stands upright: its
                // glyphs count with "Upright first", none as turned half
                // round.
                EXPECT_EQ(page->Glyphs90 + page->Glyphs270, 0);
                EXPECT_EQ(page->Glyphs180, 0);
                EXPECT_EQ(page->GlyphsUpright, 12 + 6);
                EXPECT_GE(page->GlyphsNotUpright, 6 + 6);
                continue;
            }
            for (const VUD::Glyph& g : pass.glyphs)
                EXPECT_EQ(g.iRotation, 0);
            if (n == 1) {
                // The colours drawn.
                for (const VUD::Glyph& g : pass.glyphs) {
                    const bool red = g.fY > 165 && g.fY < 180 && g.fX < 150;
                    const bool blue = g.fY > 165 && g.fY < 180 && g.fX > 160;
                    EXPECT_EQ(g.uColor, red ? 0xFFFF0000u : blue ? 0xFF0000FFu : 0xFF000000u) << g.uChar;
                }
            }
        }
    }
}

// A page given /Rotate 90 by qpdf shows its text sideways: the automatic
// rotation turns it back, and its glyphs then agree with the page as it was.
TEST_F(PDFTextPeers, RotatedPageIsTurnedBackUpright)
{
    if (!TestTools::HaveProgram("pdftotext") || !TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "pdftotext or qpdf is not installed";
    const std::string pdf = FromPostScript("upright", kPostScript);
    if (pdf.empty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::string turned = scratch / "turned.pdf";
    ASSERT_EQ(TestTools::Run({"qpdf", "--rotate=+90:1", pdf, turned}).status, 0);
    auto document = Open(turned);
    const VUD::Page::Ptr page = document->GetPage(1);
    EXPECT_EQ(page->GetPageRotation(), 90u);
    LastPass pass(page);
    document->SelectPage(1);
    document->Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
    EXPECT_EQ(page->GetPageRotation(), 0u);
    ExpectPageAgrees(pdf, 1, pass.glyphs, true);
}

// The text operators that Ghostscript does not write (Tz, Ts, TL, T*, ' and
// ", word spacing on one-byte spaces, TJ adjustments, ActualText spans, one
// of them over a ligature) on a page written here and on its cairo rewrite:
// characters and words as poppler reads them.
TEST_F(PDFTextPeers, HandWrittenTextOperatorsAgreeWithPdftotext)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string content =
        "BT /F1 12 Tf 72 720 Td (Plain start here) Tj ET\n"
        "BT /F1 12 Tf 72 690 Td 60 Tz (Narrow scaled words) Tj 100 Tz ET\n"
        "BT /F1 12 Tf 72 660 Td 2 Tc (Spaced letters) Tj 0 Tc 300 0 Td 3 Ts (Raised) Tj 0 Ts ET\n"
        "BT /F1 12 Tf 72 630 Td 8 Tw (Wide word gaps) Tj 0 Tw ET\n"
        "BT /F1 12 Tf 72 600 Td [(Ke) 120 (rned) -500 (gap)] TJ ET\n"
        "BT /F1 12 Tf 14 TL 72 570 Td (First line) Tj T* (Second line) Tj (Third line) ' 4 1 (Fourth line) \" ET\n"
        "BT /F2 14 Tf 72 480 Td (Word ) Tj /Span << /ActualText <FEFF00660069> >> BDC (\\256) Tj EMC (nal) Tj ET\n"
        "BT /F2 14 Tf 72 450 Td /Span << /ActualText <FEFF005200650070006C00610063006500640020> >> BDC (Xyz) Tj EMC "
        "(after) Tj ET\n";
    const std::string path =
        Write("operators.pdf",
              OnePage("/Resources << /Font << /F1 10 0 R /F2 11 0 R >> >>", content,
                      {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
                       {11, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"}}));
    std::vector<std::string> files = {path};
    if (TestTools::HaveProgram("pdftocairo")) {
        const std::string cairo = scratch / "operators-cairo.pdf";
        if (TestTools::Run({"pdftocairo", "-pdf", path, cairo}).status == 0)
            files.push_back(cairo);
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        auto document = Open(file);
        const VUD::Page::Ptr page = document->GetPage(1);
        LastPass pass(page);
        document->SelectPage(1);
        document->Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
        ASSERT_GT(pass.glyphs.size(), 100u);
        ExpectPageAgrees(file, 1, pass.glyphs, true);
    }
}

// The same pages without Ghostscript's own page rotation: the text of pages
// 2 to 4 is drawn sideways and upside down on upright pages. The automatic
// rotation turns each until its text reads upright, and its glyphs then
// agree with the page's copy that qpdf turns by the same angle.
TEST_F(PDFTextPeers, SidewaysPagesTurnAsTheirQpdfCopies)
{
    if (!TestTools::HaveProgram("pdftotext") || !TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "pdftotext or qpdf is not installed";
    const std::string pdf = FromPostScript("sideways", kPostScript, {"-dAutoRotatePages=/None"});
    if (pdf.empty())
        GTEST_SKIP() << "Ghostscript is not installed";
    auto document = Open(pdf);
    ASSERT_EQ(document->GetPagesNum(), 5u);
    const unsigned turns[] = {0, 90, 180, 270};
    for (unsigned n = 2; n <= 4; ++n) {
        SCOPED_TRACE("page " + std::to_string(n));
        const VUD::Page::Ptr page = document->GetPage(n);
        ASSERT_EQ(page->GetPageRotation(), 0u);
        LastPass pass(page);
        document->SelectPage(n);
        document->Drawer->DrawSelectedPage(n, true, true, nullptr, VUD::Options::FormConversionNothing);
        const unsigned turn = turns[n - 1];
        ASSERT_EQ(page->GetPageRotation(), turn);
        for (const VUD::Glyph& g : pass.glyphs)
            EXPECT_EQ(g.iRotation, 0);
        const std::string turned = scratch / ("sideways-" + std::to_string(n) + ".pdf");
        ASSERT_EQ(
            TestTools::Run({"qpdf", "--rotate=+" + std::to_string(turn) + ":" + std::to_string(n), pdf, turned}).status,
            0);
        ExpectPageAgrees(turned, n, pass.glyphs, true);
    }
}

// A LibreOffice export of a flat ODT in three fonts with a table and a link;
// the paragraphs keep some space between them, so that one line's glyph
// boxes (the font size above the baseline) stay out of the next line's words.
TEST_F(PDFTextPeers, LibreOfficeExportAgreesWithPdftotext)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    if (!TestTools::HaveProgram("soffice"))
        GTEST_SKIP() << "soffice is not installed";
    const std::string fodt =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
        "<office:font-face-decls>"
        "<style:font-face style:name=\"Liberation Serif\" svg:font-family=\"'Liberation Serif'\"/>"
        "<style:font-face style:name=\"Liberation Sans\" svg:font-family=\"'Liberation Sans'\"/>"
        "<style:font-face style:name=\"Liberation Mono\" svg:font-family=\"'Liberation Mono'\"/>"
        "</office:font-face-decls><office:automatic-styles>"
        "<style:style style:name=\"S\" style:family=\"paragraph\">"
        "<style:paragraph-properties fo:margin-bottom=\"8pt\"/><style:text-properties "
        "style:font-name=\"Liberation Serif\" fo:font-size=\"12pt\" fo:hyphenate=\"false\"/></style:style>"
        "<style:style style:name=\"A\" style:family=\"paragraph\">"
        "<style:paragraph-properties fo:margin-bottom=\"8pt\"/><style:text-properties "
        "style:font-name=\"Liberation Sans\" fo:font-size=\"11pt\" fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"M\" style:family=\"paragraph\">"
        "<style:paragraph-properties fo:margin-bottom=\"8pt\"/><style:text-properties "
        "style:font-name=\"Liberation Mono\" fo:font-size=\"10pt\"/></style:style>"
        "</office:automatic-styles><office:body><office:text>"
        "<text:p text:style-name=\"S\">A serif paragraph with several words of ordinary text.</text:p>"
        "<text:p text:style-name=\"A\">Bold sans heading line</text:p>"
        "<text:p text:style-name=\"M\">mono spaced code = 42;</text:p>"
        "<table:table table:name=\"T\"><table:table-column table:number-columns-repeated=\"2\"/>"
        "<table:table-row><table:table-cell><text:p text:style-name=\"S\">North</text:p></table:table-cell>"
        "<table:table-cell><text:p text:style-name=\"S\">South</text:p></table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell><text:p text:style-name=\"S\">1234</text:p></table:table-cell>"
        "<table:table-cell><text:p text:style-name=\"S\">5678</text:p></table:table-cell></table:table-row>"
        "</table:table>"
        "<text:p text:style-name=\"S\">See <text:a xlink:type=\"simple\" xlink:href=\"https://example.org/\">"
        "the example site</text:a> for more.</text:p>"
        "</office:text></office:body></office:document>\n";
    const std::string pdf = scratch / "office.pdf";
    ASSERT_TRUE(VUDTest::ExportWithLibreOffice(scratch, fodt, pdf));
    auto document = Open(pdf);
    ASSERT_GE(document->GetPagesNum(), 1u);
    const VUD::Page::Ptr page = document->GetPage(1);
    LastPass pass(page);
    document->SelectPage(1);
    document->Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
    EXPECT_GT(pass.glyphs.size(), 100u);
    ExpectPageAgrees(pdf, 1, pass.glyphs, true);
}

} // namespace
} // namespace PDFSourceTest
