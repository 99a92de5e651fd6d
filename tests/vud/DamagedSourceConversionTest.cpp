// Conversions, in every format vudconvert offers, of sources that other
// readers read although parts of them are damaged or unusual: glyphs with
// negative advances (vertical writing through a -V CMap, kerning that steps
// back further than the glyph is wide), annotations without the rectangle
// their type requires, a page whose content stream does not inflate, a
// page with one such stream among others, files cut off inside their last
// object (which is read as far as it goes and recorded as cut), images,
// inline images (also of an annotation or a pattern's cell), shadings and
// patterns whose data do not decode (recorded once by every format that
// shows them), and fonts that cannot be read (recorded by every format, by
// PNG where its picture leaves their text out).
// Each page converts with what can be read, what was left out is reported
// on standard error ("skipped: N pages", then one line per item), and a
// conversion fails only when no selected page can be read. The text of each
// page is compared with pdftotext's.

#include "PDFSourceTestSupport.h"

#include "support/CutCatalogPdf.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

const char kHelvetica[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

std::string Text(const std::string& words, int y = 700)
{
    return "BT /F1 12 Tf 72 " + std::to_string(y) + " Td (" + words + ") Tj ET";
}

// Pages of Helvetica text, one content stream each; `extra` objects are
// numbered from 20, `pageEntries` are added to each page by index.
std::string Pages(const std::vector<std::string>& contents, const std::vector<std::string>& pageEntries = {},
                  const std::vector<std::pair<int, std::string>>& extra = {},
                  const std::vector<std::string>& filters = {})
{
    PdfWriter w;
    std::string kids;
    for (std::size_t i = 0; i < contents.size(); ++i)
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>");
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const int page = static_cast<int>(3 + 2 * i);
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Resources << /Font << /F1 19 0 R /F2 18 0 R >> >> " +
                           (i < pageEntries.size() ? pageEntries[i] : "") + " >>");
        w.Stream(page + 1, i < filters.size() ? filters[i] : "", contents[i]);
    }
    w.Object(19, kHelvetica);
    for (const auto& object : extra)
        w.Object(object.first, object.second);
    return w.Finish();
}

// A composite font over DejaVu Sans (not embedded) whose ToUnicode map gives
// CID n the n-th character of `chars`, written with `encoding`.
std::vector<std::pair<int, std::string>> CompositeFont(const std::string& encoding, const std::vector<unsigned>& chars)
{
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
                       "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /U def 1 begincodespacerange <0000> "
                       "<FFFF> endcodespacerange " +
                       std::to_string(chars.size()) + " beginbfchar\n";
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "<%04zX> <%04X>\n", i + 1, chars[i]);
        cmap += line;
    }
    cmap += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    return {
        {18, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /" + encoding +
                 " /DescendantFonts [21 0 R] /ToUnicode 22 0 R >>"},
        {21, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
             "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 23 0 R /DW 1000 /CIDToGIDMap /Identity >>"},
        {22, "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream"},
        {23, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
             "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>"},
    };
}

// The CIDs first to last as one hex string, or, with `between`, as one
// string each with `between` after all but the last (a TJ array's body).
std::string Cids(std::size_t first, std::size_t last, const std::string& between = "")
{
    std::string out = between.empty() ? "<" : "";
    for (std::size_t i = first; i <= last; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%04zX", i);
        out += between.empty() ? std::string(code) : "<" + std::string(code) + ">" + (i < last ? between : "");
    }
    return between.empty() ? out + ">" : out;
}

// Page 1: Japanese set vertically in two columns (a -V CMap: every advance
// is negative, down the page). Page 2: the same characters set horizontally
// with a kerning of -100 per glyph, a line of words, and a Latin line whose
// kerning steps back further than each glyph is wide.
std::string NegativeAdvances()
{
    const std::vector<unsigned> chars = {0x65E5, 0x672C, 0x8A9E, 0x7E26, 0x66F8, 0x304D, 0x306E, 0x6587, 0x7AE0};
    std::vector<std::pair<int, std::string>> extra = CompositeFont("Identity-V", chars);
    // The same map again, written horizontally.
    std::vector<std::pair<int, std::string>> horizontal = CompositeFont("Identity-H", chars);
    horizontal[0].first = 24;
    extra.push_back(horizontal[0]);
    const std::string vertical = "BT /F2 20 Tf 1 0 0 1 400 700 Tm " + Cids(1, 9) +
                                 " Tj ET\n"
                                 "BT /F2 20 Tf 1 0 0 1 350 700 Tm " +
                                 Cids(1, 5) + " Tj ET";
    const std::string across = "BT /F3 14 Tf 72 600 Td [" + Cids(1, 9, " -100 ") +
                               "] TJ ET\n"
                               "BT /F1 12 Tf 72 500 Td (Plain words here) Tj ET\n"
                               "BT /F1 12 Tf 72 400 Td [(k) 1500 (e) 1500 (r) 1500 (n)] TJ ET";
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    const std::string resources = "/Resources << /Font << /F1 19 0 R /F2 18 0 R /F3 24 0 R >> >> >>";
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R " + resources);
    w.Stream(4, "", vertical);
    w.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R " + resources);
    w.Stream(6, "", across);
    w.Object(19, kHelvetica);
    for (const auto& object : extra)
        w.Object(object.first, object.second);
    return w.Finish();
}

// Page 2 holds an Ink and a Popup annotation without /Rect and a web link.
std::string AnnotationsWithoutRect()
{
    return Pages({Text("first page words"), Text("second page words"), Text("third page words")},
                 {"", "/Annots [20 0 R 21 0 R 22 0 R]", ""},
                 {{20, "<< /Type /Annot /Subtype /Ink /InkList [[100 100 200 200]] /Popup 21 0 R >>"},
                  {21, "<< /Type /Annot /Subtype /Popup /Open false >>"},
                  {22, "<< /Type /Annot /Subtype /Link /Rect [70 690 200 715] /A << /S /URI /URI "
                       "(http://example.com/) >> >>"}});
}

// Page 1 draws a form whose resources name the form itself, and which
// draws itself: the drawing loop is refused at its Do (pdftotext draws the
// form's text once). A form held by its own resources must not outlive the
// conversion (the sanitizer build reports such a leak).
std::string SelfDrawingForm()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 19 "
                "0 R >> /XObject << /Fm 5 0 R >> >> >>");
    w.Stream(4, "", Text("page words") + " /Fm Do");
    w.Stream(5,
             "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 19 0 R >> /XObject << /Me "
             "5 0 R >> >>",
             "BT /F1 12 Tf 72 650 Td (form words) Tj ET /Me Do");
    w.Object(19, kHelvetica);
    return w.Finish();
}

// Page 1 is a filled-in form with remarks: a text field whose answer is in
// its appearance, a FreeText annotation whose appearance is drawn at twice
// its rectangle under a halving /Matrix, and a Stamp, each with a normal
// appearance; a hidden Stamp and a Square kept off the screen (NoView)
// show nothing. Readers and printers draw the appearances shown over the
// page; their words are the page's. Page 2 is a plain page.
std::string AnnotationAppearances()
{
    const auto form = [](const std::string& box, const std::string& extra, const std::string& content) {
        return "<< /Type /XObject /Subtype /Form /BBox [" + box + "] " + extra +
               " /Resources << /Font << /F1 19 0 R /Helv 19 0 R >> >> /Length " + std::to_string(content.size()) +
               " >>\nstream\n" + content + "\nendstream";
    };
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 30 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
                "19 0 R >> >> /Annots [20 0 R 22 0 R 24 0 R 26 0 R 28 0 R 31 0 R 32 0 R 33 0 R] >>");
    w.Stream(4, "", Text("page words"));
    w.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Resources << /Font << /F1 "
                "19 0 R >> >> >>");
    w.Stream(6, "", Text("second page words"));
    w.Object(19, kHelvetica);
    w.Object(20, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (filled answer) /F 4 /Rect [72 600 272 620] "
                 "/P 3 0 R /AP << /N 21 0 R >> >>");
    w.Object(21, form("0 0 200 20", "", "/Tx BMC BT /Helv 12 Tf 2 5 Td (filled answer) Tj ET EMC"));
    w.Object(22, "<< /Type /Annot /Subtype /FreeText /Rect [72 500 272 530] /F 4 /Contents (free remark) /DA (/Helv "
                 "12 Tf 0 g) /AP << /N 23 0 R >> >>");
    w.Object(23, form("0 0 400 60", "/Matrix [0.5 0 0 0.5 0 0]", "BT /F1 24 Tf 4 20 Td (free remark) Tj ET"));
    w.Object(24, "<< /Type /Annot /Subtype /Stamp /Rect [300 400 500 450] /F 4 /AP << /N 25 0 R >> >>");
    w.Object(25, form("0 0 200 50", "", "1 0 0 RG 2 w 2 2 196 46 re S BT /F1 20 Tf 30 18 Td (APPROVED) Tj ET"));
    w.Object(26, "<< /Type /Annot /Subtype /Stamp /Rect [300 300 500 350] /F 6 /AP << /N 27 0 R >> >>");
    w.Object(27, form("0 0 200 50", "", "BT /F1 20 Tf 30 18 Td (hiddenstamp) Tj ET"));
    w.Object(28, "<< /Type /Annot /Subtype /Square /Rect [300 200 500 250] /F 36 /AP << /N 29 0 R >> >>");
    w.Object(29, form("0 0 200 50", "", "BT /F1 20 Tf 30 18 Td (noviewbox) Tj ET"));
    w.Object(30, "<< /Fields [20 0 R] /DR << /Font << /Helv 19 0 R >> >> >>");
    // Free texts without an appearance: readers show their text, in lines
    // at its line breaks, inside the box less /RD; a hidden one shows none.
    w.Object(31, "<< /Type /Annot /Subtype /FreeText /Rect [72 150 272 200] /F 4 /Contents (typed remark\\rsecond "
                 "line) /DA (/Helv 10 Tf 0 g) >>");
    w.Object(32, "<< /Type /Annot /Subtype /FreeText /Rect [300 100 500 150] /F 4 /Contents (boxed note) /DA "
                 "(/Helv 10 Tf 0 g) /RD [5 5 5 5] /CL [250 60 280 90 300 120] /LE /OpenArrow >>");
    w.Object(33, "<< /Type /Annot /Subtype /FreeText /Rect [72 60 272 90] /F 6 /Contents (hiddennote) /DA (/Helv 10 "
                 "Tf 0 g) >>");
    return w.Finish();
}

const std::string kNotDeflate = std::string("x\x9c not deflate data ") + std::string(40, '\x07');

// Page 2's content stream does not inflate.
std::string UninflatablePage()
{
    return Pages({Text("first page words"), kNotDeflate, Text("third page words")}, {}, {},
                 {"", "/Filter /FlateDecode", ""});
}

// Page 1's "Contents" array holds a stream that does not inflate between
// two that do; page 2 is whole. The page converts from the streams that
// can be read, as pdftotext and mutool read it.
std::string UninflatablePart()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>");
    const std::string resources = " /Resources << /Font << /F1 19 0 R >> >> >>";
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents [4 0 R 5 0 R 6 0 R]" + resources);
    w.Stream(4, "", Text("words before the damage"));
    w.Stream(5, "/Filter /FlateDecode", kNotDeflate);
    w.Stream(6, "", Text("words after the damage", 650));
    w.Object(7, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R" + resources);
    w.Stream(8, "", Text("second page words"));
    w.Object(19, kHelvetica);
    return w.Finish();
}

// The file ends inside its last object, page 2's annotation, in the middle
// of its /Contents string (no cross-reference table, no trailer): the
// object is read as far as it goes, and recorded as cut. pdftotext and
// mutool refuse the file.
std::string CutAnnotation()
{
    const std::string whole = Pages({Text("first page words"), Text("second page words")}, {"", "/Annots [20 0 R]"},
                                    {{20, "<< /Type /Annot /Subtype /Text /Rect [300 700 320 720] /Contents (a "
                                          "remark cut off) >>"}});
    return whole.substr(0, whole.find("cut off") + 7);
}

// Page 2's dictionary holds a value nested 256 arrays deep, and its text
// annotation one 300 dictionaries deep: both read without that value.
std::string DeepValues()
{
    std::string dictionaries;
    for (int k = 0; k < 300; ++k)
        dictionaries += "<< /A ";
    for (int k = 0; k < 300; ++k)
        dictionaries += ">> ";
    return Pages({Text("first page words"), Text("second page words")},
                 {"", "/Deep " + std::string(256, '[') + std::string(256, ']') + " /Annots [20 0 R]"},
                 {{20, "<< /Type /Annot /Subtype /Text /Rect [300 700 320 720] /Contents (a remark) /Extra " +
                           dictionaries + ">>"}});
}

// A pdfTeX-like file cut inside its catalog's /Lang string (the catalog is
// read at the open, before any page).
std::string CutCatalogString()
{
    return CorvantaTest::CutCatalogPdf(Text("first page words"), Text("second page words"));
}

// Page 2 draws, beside its text, `drawing` with `resources` and `extra`
// objects (numbered from 20); page 1 is plain text.
std::string DamagedResource(const std::string& drawing, const std::string& resources,
                            const std::vector<std::pair<int, std::string>>& extra)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    const std::string entries = " /Resources << /Font << /F1 19 0 R >> " + resources + " >> >>";
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R" + entries);
    w.Stream(4, "", Text("first page words"));
    w.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R" + entries);
    w.Stream(6, "", Text("second page words") + " " + drawing);
    w.Object(19, kHelvetica);
    for (const auto& object : extra)
        w.Object(object.first, object.second);
    return w.Finish();
}

std::string StreamObject(const std::string& dictionary, const std::string& data)
{
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// An image of 40 by 40 samples whose data do not inflate.
std::string UndecodableImage()
{
    return DamagedResource("q 100 0 0 100 72 400 cm /Im1 Do Q", "/XObject << /Im1 20 0 R >>",
                           {{20, StreamObject("/Type /XObject /Subtype /Image /Width 40 /Height 40 /ColorSpace "
                                              "/DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                                              kNotDeflate)}});
}

// The same as an inline image (operator 8 of the page): the content list
// keeps it as it came.
std::string UndecodableInlineImage()
{
    return DamagedResource("q 100 0 0 100 72 400 cm BI /W 40 /H 40 /CS /G /BPC 8 /F /Fl ID\n" + kNotDeflate +
                               "\nEI Q",
                           "", {});
}

// A free-form shading (its data do not inflate) painted by sh, and an axial
// one whose sampled function does not inflate.
std::string UndecodableShadings()
{
    return DamagedResource(
        "q 72 400 100 100 re W n /Sh1 sh Q q 300 400 100 100 re W n /Sh2 sh Q", "/Shading << /Sh1 20 0 R /Sh2 21 0 R >>",
        {{20, StreamObject("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 "
                           "/BitsPerFlag 8 /Decode [0 612 0 792 0 1 0 1 0 1] /Filter /FlateDecode",
                           kNotDeflate)},
         {21, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [300 0 400 0] /Function 22 0 R >>"},
         {22, StreamObject("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [2] /BitsPerSample 8 "
                           "/Filter /FlateDecode",
                           kNotDeflate)}});
}

// Page 2's stamp shows the inline image of UndecodableInlineImage (its
// appearance's third operator, the page's eighth).
std::string InlineImageOfAnAnnotation()
{
    return Pages({Text("first page words"), Text("second page words")}, {"", "/Annots [20 0 R]"},
                 {{20, "<< /Type /Annot /Subtype /Stamp /Rect [72 400 172 500] /F 4 /AP << /N 21 0 R >> >>"},
                  {21, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << >>",
                                    "q 100 0 0 100 0 0 cm BI /W 40 /H 40 /CS /G /BPC 8 /F /Fl ID\n" + kNotDeflate +
                                        "\nEI Q")}});
}

// A tiling pattern (object 20) whose cell draws the inline image of
// UndecodableInlineImage, filling a square of four tiles.
std::string InlineImageOfAPatternCell()
{
    return DamagedResource("/Pattern cs /P1 scn 72 400 100 100 re f", "/Pattern << /P1 20 0 R >>",
                           {{20, StreamObject("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 50 50] /XStep 50 "
                                              "/YStep 50 /Resources << >>",
                                              "q 50 0 0 50 0 0 cm BI /W 40 /H 40 /CS /G /BPC 8 /F /Fl ID\n" +
                                                  kNotDeflate + "\nEI Q")}});
}

// A tiling pattern whose cell does not inflate, and a shading pattern whose
// shading does not, each filling a square.
std::string UndecodablePatterns()
{
    return DamagedResource(
        "/Pattern cs /P1 scn 72 400 100 100 re f /P2 scn 300 400 100 100 re f", "/Pattern << /P1 20 0 R /P2 21 0 R >>",
        {{20, StreamObject("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
                           "/Resources << >> /Filter /FlateDecode",
                           kNotDeflate)},
         {21, "<< /PatternType 2 /Shading 22 0 R >>"},
         {22, StreamObject("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 "
                           "/BitsPerFlag 8 /Decode [0 612 0 792 0 1 0 1 0 1] /Filter /FlateDecode",
                           kNotDeflate)}});
}

// Widths of the characters 32 to 126, 500 each.
std::string Widths()
{
    std::string widths;
    for (int i = 32; i <= 126; ++i)
        widths += "500 ";
    return widths;
}

// Page 2's text is set in `font` (object 20, /F2), with `extra` objects.
std::string TextInFont(const std::string& font, const std::vector<std::pair<int, std::string>>& extra = {})
{
    std::vector<std::pair<int, std::string>> objects = {{20, font}};
    objects.insert(objects.end(), extra.begin(), extra.end());
    return DamagedResource("BT /F2 12 Tf 72 650 Td (words in the other font) Tj ET", "/Font << /F1 19 0 R /F2 20 0 R >>",
                           objects);
}

// A TrueType font whose embedded program does not inflate.
std::string FontFileThatDoesNotInflate()
{
    return TextInFont("<< /Type /Font /Subtype /TrueType /BaseFont /Broken /FirstChar 32 /LastChar 126 /Widths [" +
                          Widths() + "] /FontDescriptor 21 0 R >>",
                      {{21, "<< /Type /FontDescriptor /FontName /Broken /Flags 32 /FontBBox [0 -200 1000 900] "
                            "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 22 0 R >>"},
                       {22, StreamObject("/Filter /FlateDecode", kNotDeflate)}});
}

// The file is cut off before page 2's font, its last object (no table: it
// is read by the repair scan), as a download that stopped leaves it.
std::string FontPastTheCut()
{
    const std::string whole = TextInFont("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    return whole.substr(0, whole.find("20 0 obj"));
}

// The same where page 2 sets all its text in that font: no font stands in
// for it in the page picture, which leaves the text out.
std::string OnlyFontPastTheCut()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 19 "
                "0 R >> >> >>");
    w.Stream(4, "", Text("first page words"));
    w.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Resources << /Font << /F2 20 "
                "0 R >> >> >>");
    w.Stream(6, "", "BT /F2 12 Tf 72 650 Td (words in the lost font) Tj ET");
    w.Object(19, kHelvetica);
    w.Object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    const std::string whole = w.Finish();
    return whole.substr(0, whole.find("20 0 obj"));
}

// Page 2's text is set in a composite font without its descendant font,
// which no reader can make a font of.
std::string FontThatCannotBeMade()
{
    return TextInFont("<< /Type /Font /Subtype /Type0 /BaseFont /Broken /Encoding /Identity-H /DescendantFonts [] >>");
}

// Fonts of intact files that have no program to read: page 1 sets text
// with no font resources at all, page 2 in a standard font, a TrueType font
// that is not embedded and a Type 3 font. Nothing is recorded.
std::string FontsWithoutPrograms()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << >> >>");
    w.Stream(4, "", Text("first page words"));
    w.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Resources << /Font << /F1 19 "
                "0 R /F2 20 0 R /F3 21 0 R /F4 22 0 R >> >> >>");
    w.Stream(6, "", "BT /F1 12 Tf 72 700 Td (second page words) Tj ET BT /F2 12 Tf 72 650 Td (times words) Tj ET BT /F3 "
                "12 Tf 72 600 Td (arial words) Tj ET BT /F4 12 Tf 72 550 Td (ab) Tj ET");
    w.Object(19, kHelvetica);
    w.Object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold >>");
    w.Object(21, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 32 /LastChar 126 /Widths [" +
                     Widths() +
                     "] /FontDescriptor 23 0 R >>");
    w.Object(22, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0] /CharProcs << "
                 "/a 24 0 R /b 24 0 R >> /Encoding << /Type /Encoding /Differences [97 /a /b] >> /FirstChar 97 "
                 "/LastChar 98 /Widths [10 10] /Resources << >> >>");
    w.Object(23, "<< /Type /FontDescriptor /FontName /Arial /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
                 "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    w.Stream(24, "", "10 0 0 0 10 10 d1 0 0 10 10 re f");
    return w.Finish();
}

// The formats whose output shows the page's images: as pictures of their
// own (RTF, DOCX, ODP, XML) or in the page picture (ODT, PPTX, HTML, PNG).
bool ShowsImages(const std::string& format)
{
    for (const char* f : {"rtf", "rtf-frames", "docx", "docx-frames", "odp", "xml", "odt", "pptx", "html", "png"})
        if (format == f)
            return true;
    return false;
}

// The formats that show the images of a tiling pattern's cell: those that
// draw images into the page picture. (The formats that carry images as
// pictures of their own draw none of a cell.)
bool ShowsImagesOfPatternCells(const std::string& format)
{
    for (const char* f : {"odt", "pptx", "html", "png"})
        if (format == f)
            return true;
    return false;
}

// The formats that show an annotation's images: PNG shows no annotation.
bool ShowsImagesOfAnnotations(const std::string& format)
{
    return ShowsImages(format) && format != "png";
}

// The formats that draw the page's graphics into a page picture: the
// formats that show images, and DXF, whose picture holds shadings (the
// ACAD conversion switches pattern fills off and leaves images out).
bool DrawsPagePicture(const std::string& format)
{
    return ShowsImages(format) || format == "dxf";
}

// The words of each page of pdftotext's text (pages end with a form feed).
std::vector<Corvanta::TestSupport::Words> PageWords(const std::string& text)
{
    std::vector<Corvanta::TestSupport::Words> pages;
    std::istringstream in(text);
    for (std::string piece; std::getline(in, piece, '\f');)
        pages.push_back(Corvanta::TestSupport::NormalisedWordsOf(piece));
    while (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

struct Fixture {
    const char* name;
    std::string (*make)();
    // What vudconvert prints on standard error, line by line (in any order).
    std::vector<std::string> skipped;
    // Whether pdftotext reads the file.
    bool pdftotext = true;
    // Lines of the formats that show what was left out besides.
    std::vector<std::string> shown = {};
    bool (*shows)(const std::string& format) = nullptr;
    // Whether the page picture leaves the text of the recorded font out:
    // PNG then records the font as well.
    bool pictureLacksText = false;
};

const Fixture kFixtures[] = {
    {"negative-advances", NegativeAdvances, {}},
    {"annotations-without-rect",
     AnnotationsWithoutRect,
     {"skipped: 0 pages", "skipped: page 2 annotation (object 20): ERR_PDF_OBJECT_DAMAGED",
      "skipped: page 2 annotation (object 21): ERR_PDF_OBJECT_DAMAGED"}},
    {"uninflatable-page",
     UninflatablePage,
     {"skipped: 1 pages", "skipped: page 2 page (object 5): ERR_PDF_STREAM_CORRUPTED"}},
    {"uninflatable-part",
     UninflatablePart,
     {"skipped: 0 pages", "skipped: page 1 content stream (object 5): ERR_PDF_STREAM_CORRUPTED"}},
    {"annotation-appearances", AnnotationAppearances, {}},
    {"self-drawing-form",
     SelfDrawingForm,
     {"skipped: 0 pages", "skipped: page 1 image or form (operator 12): ERR_PDF_STRUCTURE"}},
    {"cut-annotation", CutAnnotation, {"skipped: 0 pages", "skipped: cut object (object 20): ERR_PDF_SYNTAX"}, false},
    {"deep-values",
     DeepValues,
     {"skipped: 0 pages", "skipped: value nested too deep (object 5): ERR_PDF_STRUCTURE",
      "skipped: value nested too deep (object 20): ERR_PDF_STRUCTURE"}},
    {"cut-catalog-string",
     CutCatalogString,
     {"skipped: 0 pages", "skipped: cut object (object 10): ERR_PDF_SYNTAX",
      "skipped: cut object (object 7): ERR_PDF_SYNTAX"},
     false},
    {"undecodable-image",
     UndecodableImage,
     {},
     true,
     {"skipped: 0 pages", "skipped: image (object 20): ERR_PDF_STREAM_CORRUPTED"},
     ShowsImages},
    // The content list keeps the image as it came; it is placed as any
    // image, and recorded once by the formats that show images.
    {"undecodable-inline-image",
     UndecodableInlineImage,
     {},
     true,
     {"skipped: 0 pages", "skipped: page 2 image (operator 8): ERR_PDF_STREAM_CORRUPTED"},
     ShowsImages},
    {"inline-image-of-an-annotation",
     InlineImageOfAnAnnotation,
     {},
     true,
     {"skipped: 0 pages", "skipped: page 2 image (operator 8): ERR_PDF_STREAM_CORRUPTED"},
     ShowsImagesOfAnnotations},
    // The cell is drawn for each tile; the pattern is recorded once.
    {"inline-image-of-a-pattern-cell",
     InlineImageOfAPatternCell,
     {},
     true,
     {"skipped: 0 pages", "skipped: pattern (object 20): ERR_PDF_STREAM_CORRUPTED"},
     ShowsImagesOfPatternCells},
    {"undecodable-shadings",
     UndecodableShadings,
     {},
     true,
     {"skipped: 0 pages", "skipped: shading (object 20): ERR_PDF_STREAM_CORRUPTED",
      "skipped: shading (object 21): ERR_PDF_STREAM_CORRUPTED"},
     DrawsPagePicture},
    {"undecodable-patterns",
     UndecodablePatterns,
     {},
     true,
     {"skipped: 0 pages", "skipped: pattern (object 20): ERR_PDF_STREAM_CORRUPTED",
      "skipped: pattern (object 21): ERR_PDF_STREAM_CORRUPTED"},
     ShowsImages},
    // The text is set in a font that stands in for the one the file cannot
    // give, in every format.
    {"font-file-that-does-not-inflate",
     FontFileThatDoesNotInflate,
     {"skipped: 0 pages", "skipped: font (object 20): ERR_PDF_STREAM_CORRUPTED"}},
    {"font-past-the-cut",
     FontPastTheCut,
     {"skipped: 0 pages", "skipped: font (object 20): ERR_OBJECT_NOT_FOUND"},
     false},
    {"only-font-past-the-cut",
     OnlyFontPastTheCut,
     {"skipped: 0 pages", "skipped: font (object 20): ERR_OBJECT_NOT_FOUND"},
     false,
     {},
     nullptr,
     true},
    {"font-that-cannot-be-made",
     FontThatCannotBeMade,
     {"skipped: 0 pages", "skipped: font (object 20): ERR_PDF_RESOURCE_DAMAGED"},
     true,
     {},
     nullptr,
     true},

    // pdftotext sets no text in a font that the resources do not hold.
    {"fonts-without-programs", FontsWithoutPrograms, {}, false},
};

struct Converted {
    int status = -1;
    std::string out; // standard output: the error code's name on failure
    std::string err; // standard error
};

Converted Convert(const std::string& format, const std::string& pdf, const std::string& target)
{
    // Standard error comes with standard output; its lines are told apart
    // by their prefix.
    const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, target});
    Converted c;
    c.status = r.status;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        (line.rfind("skipped: ", 0) == 0 ? c.err : c.out) += line + "\n";
    return c;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

class DamagedSourceConversion : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedSourceConversion, EveryPageThatCanBeReadConverts)
{
    const std::string format = GetParam();
    ScratchDir dir;
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        const std::string pdf = dir / (std::string(fixture.name) + ".pdf");
        WriteFile(pdf, fixture.make());
        std::string target = dir / (std::string(fixture.name) + "-" + format);
        if (format == "png")
            target = dir / (std::string(fixture.name) + "-page");
        const Converted c = Convert(format, pdf, target);
        EXPECT_EQ(c.status, 0) << c.out;
        EXPECT_EQ(c.out.find("ERR_"), std::string::npos) << c.out;
        // The page images are rendered by the page renderer, which reads no
        // annotation, does not interpret forms as the conversion's drawing
        // does and loads fonts on its own: it records a font only where it
        // leaves the font's text out (a font whose program cannot be read is
        // drawn with one that stands in). An object the file cuts off is
        // recorded whoever read it (the open, the page tree), as the
        // document's library noted it.
        std::vector<std::string> expected;
        std::vector<std::string> lines = fixture.skipped;
        if (fixture.shows && fixture.shows(format))
            lines.insert(lines.end(), fixture.shown.begin(), fixture.shown.end());
        for (const std::string& line : lines)
            if (format != "png" ||
                (line.find(" annotation ") == std::string::npos && line.find(" image or form ") == std::string::npos &&
                 (line.find(" font ") == std::string::npos || fixture.pictureLacksText)))
                expected.push_back(line);
        if (expected.size() == 1 && expected[0] == "skipped: 0 pages")
            expected.clear();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Lines(c.err), expected);
    }
}

// A conversion of some pages reads only those: what a page outside the
// selection lacks (page 2's annotations without /Rect) is neither read nor
// reported.
TEST_P(DamagedSourceConversion, APageOutsideTheSelectionIsNotRead)
{
    const std::string format = GetParam();
    ScratchDir dir;
    const std::string pdf = dir / "annotations-without-rect.pdf";
    WriteFile(pdf, AnnotationsWithoutRect());
    for (const char* range : {"1-1", "3-3"}) {
        SCOPED_TRACE(range);
        const std::string target = dir / (std::string(range) + (format == "png" ? "-page" : "-" + format));
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "-p", range, format, pdf, target});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("skipped:"), std::string::npos) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedSourceConversion,
                         ::testing::Values("txt", "txt-memory", "rtf", "rtf-simple", "rtf-frames", "docx",
                                           "docx-frames", "odt", "pptx", "odp", "html", "xml", "xls", "xlsx", "ods",
                                           "xml2003", "csv", "csv-text", "preview", "fixed-xls", "fixed-csv", "dxf",
                                           "png", "searchable-pdf"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

TEST(DamagedSourceText, EachPageReadsAsPdftotextReadsIt)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    ScratchDir dir;
    for (const Fixture& fixture : kFixtures) {
        if (!fixture.pdftotext)
            continue;
        SCOPED_TRACE(fixture.name);
        const std::string pdf = dir / (std::string(fixture.name) + ".pdf");
        WriteFile(pdf, fixture.make());
        const TestTools::Result peer = TestTools::Run({"pdftotext", "-q", pdf, "-"});
        const auto expected = PageWords(peer.output);
        ASSERT_FALSE(expected.empty());
        for (std::size_t p = 0; p < expected.size(); ++p) {
            // One conversion per page: the text file has no page breaks. An
            // empty page keeps its place.
            const std::string out = dir / (std::string(fixture.name) + "-" + std::to_string(p + 1) + ".txt");
            const std::string range = std::to_string(p + 1) + "-" + std::to_string(p + 1);
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "-p", range, "txt", pdf, out});
            if (r.status != 0) {
                // Converted alone, a page that cannot be read fails the
                // conversion: pdftotext finds no text there either.
                EXPECT_TRUE(expected[p].empty()) << r.output;
                EXPECT_EQ(r.output, "ERR_PDF_STREAM_CORRUPTED\n");
                continue;
            }
            const auto ours = PageWords(ReadFile(out));
            const Corvanta::TestSupport::Words words = ours.empty() ? Corvanta::TestSupport::Words() : ours[0];
            auto sorted = [](Corvanta::TestSupport::Words w) {
                std::sort(w.begin(), w.end());
                return w;
            };
            // Columns of vertical writing may come in either order: the
            // words are compared as a set, and in order.
            EXPECT_EQ(sorted(words), sorted(expected[p])) << "page " << p + 1;
            EXPECT_GE(Corvanta::TestSupport::Similarity(words, expected[p]), 0.5) << "page " << p + 1;
        }
    }
}

TEST(DamagedSourceText, NoReadablePageFailsTheConversion)
{
    ScratchDir dir;
    // A page tree of the given "Kids", one readable page as object 3.
    const auto tree = [](const std::string& kids) {
        PdfWriter w;
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count 2 >>");
        w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                    "/Resources << /Font << /F1 19 0 R >> >> >>");
        w.Stream(4, "", Text("second"));
        w.Object(19, kHelvetica);
        return w.Finish();
    };
    const struct {
        const char* name;
        std::string pdf;
        int status;
        const char* output;
    } cases[] = {
        {"one unreadable page", Pages({kNotDeflate}, {}, {}, {"/Filter /FlateDecode"}), 1,
         "ERR_PDF_STREAM_CORRUPTED\n"},
        {"every page unreadable",
         Pages({kNotDeflate, kNotDeflate}, {}, {}, {"/Filter /FlateDecode", "/Filter /FlateDecode"}), 1,
         "ERR_PDF_STREAM_CORRUPTED\n"},
        {"one of two readable", Pages({kNotDeflate, Text("second")}, {}, {}, {"/Filter /FlateDecode"}), 0,
         "skipped: 1 pages\nskipped: page 1 page (object 3): ERR_PDF_STREAM_CORRUPTED\n"},
        {"every page object missing", tree("98 0 R 99 0 R"), 1, "ERR_PDF_OBJECT_DAMAGED\n"},
        {"a missing page object before a readable one", tree("98 0 R 3 0 R"), 0,
         "skipped: 1 pages\nskipped: page 1 page: ERR_PDF_OBJECT_DAMAGED\n"},
        // Other readers show one page there, which cannot be read.
        {"a root whose only kid is itself", tree("2 0 R"), 1, "ERR_PDF_OBJECT_DAMAGED\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir / "in.pdf";
        WriteFile(pdf, c.pdf);
        for (const char* format : {"txt", "docx", "xlsx"}) {
            SCOPED_TRACE(format);
            const std::string target = dir / (std::string("out.") + format);
            std::remove(target.c_str());
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, target});
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.output, c.output);
            EXPECT_EQ(Corvanta::TestSupport::Exists(target), c.status == 0);
        }
    }
}

TEST(DamagedSourceText, RepeatedPageTreeNodesGiveAPageInEachPlace)
{
    // A node or page listed twice is shown twice, as pdftotext shows it; a
    // node inside itself is a loop, dropped with what lies under it; a kid
    // that is a dictionary of no kind (no /Type, no page keys) is an empty
    // page, as poppler, qpdf and MuPDF show it (a stream without /Type is
    // in UnreadablePageTreeEntriesKeepTheirPlace). The conversion's pages
    // are vuddump's and dodrender's, and the text of each is its own.
    for (const char* tool : {"pdftotext", "qpdf"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    const auto page = [](int n, int parent) {
        return "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 612 792] /Contents " +
               std::to_string(n + 100) + " 0 R /Resources << /Font << /F1 19 0 R >> >> >>";
    };
    const struct {
        const char* name;
        std::string kids;
        std::vector<std::pair<int, std::string>> nodes;
        std::vector<std::string> words;
        // Whether qpdf walks the tree alike: it calls a node listed twice a
        // loop.
        bool qpdf = true;
    } cases[] = {
        {"node listed twice",
         "3 0 R 4 0 R 5 0 R 5 0 R",
         {{5, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R] /Count 1 >>"}},
         {"alpha", "beta", "gamma", "gamma"},
         false},
        {"page listed twice", "3 0 R 4 0 R 3 0 R", {}, {"alpha", "beta", "alpha"}},
        {"node inside itself",
         "3 0 R 5 0 R 4 0 R",
         {{5, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 5 0 R] /Count 2 >>"}},
         {"alpha", "gamma", "beta"},
         false},
        {"kid without page keys", "3 0 R 7 0 R 4 0 R", {{7, "<< /Foo /Bar >>"}}, {"alpha", "", "beta"}},
        {"empty dictionary kid", "3 0 R 7 0 R 4 0 R", {{7, "<< >>"}}, {"alpha", "", "beta"}},
        {"untyped kid naming a parent", "7 0 R 3 0 R", {{7, "<< /Parent 2 0 R /Rotate 90 >>"}}, {"", "alpha"}},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfWriter w;
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        w.Object(2, "<< /Type /Pages /Kids [" + c.kids + "] /Count " + std::to_string(c.words.size()) + " >>");
        const char* texts[] = {"alpha", "beta", "", "gamma"};
        for (int n : {3, 4, 6}) {
            w.Object(n, page(n, n == 6 ? 5 : 2));
            w.Stream(n + 100, "", Text(texts[n - 3]));
        }
        for (const auto& node : c.nodes)
            w.Object(node.first, node.second);
        w.Object(19, kHelvetica);
        const std::string pdf = dir / "tree.pdf";
        WriteFile(pdf, w.Finish());
        // An empty page holds no word.
        const auto wordsOf = [](const std::string& word) {
            return word.empty() ? Corvanta::TestSupport::Words() : Corvanta::TestSupport::Words{word};
        };
        const std::string peerText = TestTools::Run({"pdftotext", "-q", pdf, "-"}).output;
        EXPECT_EQ(static_cast<std::size_t>(std::count(peerText.begin(), peerText.end(), '\f')), c.words.size());
        const auto peer = PageWords(peerText);
        for (std::size_t p = 0; p < peer.size(); ++p)
            EXPECT_EQ(peer[p], wordsOf(c.words[p])) << p;
        // qpdf's walk (its --show-npages prints the root's /Count instead).
        if (c.qpdf) {
            std::istringstream shown(
                TestTools::Run({"qpdf", "--show-pages", pdf}, TestTools::ErrorOutput::Passed).output);
            std::size_t qpdfPages = 0;
            for (std::string line; std::getline(shown, line);)
                qpdfPages += line.rfind("page ", 0) == 0;
            EXPECT_EQ(qpdfPages, c.words.size());
        }
        const std::string dump = TestTools::Run({VUDDUMP_PATH, pdf}).output;
        std::size_t pages = 0;
        for (std::size_t at = dump.find("page\t"); at != std::string::npos; at = dump.find("\npage\t", at + 1))
            ++pages;
        EXPECT_EQ(pages, c.words.size()) << dump;
        // dodrender: one image per page.
        const std::string images = dir / (std::string("render-") + std::to_string(&c - cases));
        ASSERT_EQ(TestTools::Run({DODRENDER_PATH, "-r", "10", pdf, images}).status, 0);
        std::size_t rendered = 0;
        for (std::size_t p = 1; p <= c.words.size() + 1; ++p)
            rendered += Corvanta::TestSupport::Exists(images + "-" + std::to_string(p) + ".png");
        EXPECT_EQ(rendered, c.words.size());
        for (std::size_t p = 0; p < c.words.size(); ++p) {
            const std::string out = dir / ("page-" + std::to_string(p) + ".txt");
            std::remove(out.c_str());
            const std::string range = std::to_string(p + 1) + "-" + std::to_string(p + 1);
            ASSERT_EQ(TestTools::Run({VUDCONVERT_PATH, "-p", range, "txt", pdf, out}).status, 0);
            const auto ours = PageWords(ReadFile(out));
            EXPECT_EQ(ours.empty() ? Corvanta::TestSupport::Words() : ours[0], wordsOf(c.words[p])) << p;
        }
    }
}

// Width and height of a PNG file; 0, 0 when it is none.
std::pair<unsigned, unsigned> PngSize(const std::string& path)
{
    const std::string data = ReadFile(path);
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0)
        return {0, 0};
    const auto at = [&](std::size_t i) {
        return (unsigned(static_cast<unsigned char>(data[i])) << 24) |
               (unsigned(static_cast<unsigned char>(data[i + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(data[i + 2])) << 8) |
               unsigned(static_cast<unsigned char>(data[i + 3]));
    };
    return {at(16), at(20)};
}

TEST(DamagedSourceText, UnreadablePageTreeEntriesKeepTheirPlace)
{
    // A page-tree entry that holds no page that can be read (a missing
    // object, one that does not parse, a value or object that is no
    // dictionary, a dictionary of another kind, a missing object under a
    // node) is an empty page in its place, as qpdf walks the tree: the pages
    // after it keep their numbers in vuddump, dodrender and the conversion,
    // the empty page takes the media box it inherits, and the conversion
    // records it as a skipped page.
    for (const char* tool : {"pdftotext", "qpdf"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    const struct {
        const char* name;
        std::string kids;
        std::vector<std::pair<int, std::string>> objects;
        // The object the skipped page names; 0 when it names none (the
        // reader holds a missing object as a null).
        int object;
        bool qpdf = true;
    } cases[] = {
        {"missing object", "3 0 R 4 0 R 98 0 R 6 0 R", {}, 0},
        {"object that does not parse", "3 0 R 4 0 R 7 0 R 6 0 R", {{7, "<< /Type /Page /Contents [[[ %%% >>"}}, 7},
        {"value that is no reference", "3 0 R 4 0 R 7 6 0 R", {}, 0},
        {"object that is null", "3 0 R 4 0 R 7 0 R 6 0 R", {{7, "null"}}, 7},
        {"dictionary of another kind",
         "3 0 R 4 0 R 7 0 R 6 0 R",
         {{7, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >>"}},
         7},
        {"node holding a missing object",
         "3 0 R 4 0 R 8 0 R 6 0 R",
         {{8, "<< /Type /Pages /Parent 2 0 R /Kids [98 0 R] /Count 1 >>"}},
         0},
        // qpdf takes a stream for a page; poppler passes over it.
        {"stream without Type", "3 0 R 4 0 R 7 0 R 6 0 R", {{7, "<< /Length 2 >>\nstream\nxx\nendstream"}}, 7},
        // The reader holds a missing object as a null: a direct one cannot
        // be told from it (qpdf refuses the tree).
        {"direct null", "3 0 R 4 0 R null 6 0 R", {}, 0, false},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> words = {"alpha", "beta", "", "gamma"};
        PdfWriter w;
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        w.Object(2, "<< /Type /Pages /Kids [" + c.kids + "] /Count 4 /MediaBox [0 0 360 360] >>");
        const char* texts[] = {"alpha", "beta", "", "gamma"};
        for (int n : {3, 4, 6}) {
            w.Object(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(n + 100) +
                            " 0 R /Resources << /Font << /F1 19 0 R >> >> >>");
            w.Stream(n + 100, "", Text(texts[n - 3]));
        }
        for (const auto& object : c.objects)
            w.Object(object.first, object.second);
        w.Object(19, kHelvetica);
        const std::string pdf = dir / "tree.pdf";
        WriteFile(pdf, w.Finish());
        const auto wordsOf = [](const std::string& word) {
            return word.empty() ? Corvanta::TestSupport::Words() : Corvanta::TestSupport::Words{word};
        };
        // qpdf's walk (its --show-npages prints the root's /Count instead).
        if (c.qpdf) {
            std::istringstream shown(
                TestTools::Run({"qpdf", "--show-pages", pdf}, TestTools::ErrorOutput::Passed).output);
            std::size_t qpdfPages = 0;
            for (std::string line; std::getline(shown, line);)
                qpdfPages += line.rfind("page ", 0) == 0;
            EXPECT_EQ(qpdfPages, words.size());
        }
        const std::string dump = TestTools::Run({VUDDUMP_PATH, pdf}).output;
        std::size_t pages = 0;
        for (std::size_t at = dump.find("page\t"); at != std::string::npos; at = dump.find("\npage\t", at + 1))
            ++pages;
        EXPECT_EQ(pages, words.size()) << dump;
        // dodrender: one image per page, the empty one of the inherited size.
        const std::string images = dir / (std::string("render-") + std::to_string(&c - cases));
        EXPECT_EQ(TestTools::Run({DODRENDER_PATH, "-r", "10", pdf, images}).status, 0);
        for (std::size_t p = 1; p <= words.size() + 1; ++p) {
            const auto size = PngSize(images + "-" + std::to_string(p) + ".png");
            const std::pair<unsigned, unsigned> expected = p > words.size() ? std::make_pair(0u, 0u)
                                                           : p == 3         ? std::make_pair(50u, 50u)
                                                                            : std::make_pair(85u, 110u);
            EXPECT_EQ(size, expected) << p;
        }
        // The whole conversion records the empty page.
        const std::string wholeText = dir / "whole.txt";
        std::remove(wholeText.c_str());
        const Converted whole = Convert("txt", pdf, wholeText);
        EXPECT_EQ(whole.status, 0) << whole.out;
        const std::string object = c.object > 0 ? " (object " + std::to_string(c.object) + ")" : std::string();
        EXPECT_EQ(whole.err, "skipped: 1 pages\nskipped: page 3 page" + object + ": ERR_PDF_OBJECT_DAMAGED\n");
        // Each page's text is its own; pdftotext's pages, where it shows as
        // many, read alike, else its readable pages come in the same order.
        std::vector<Corvanta::TestSupport::Words> ours;
        for (std::size_t p = 0; p < words.size(); ++p) {
            const std::string out = dir / ("page-" + std::to_string(p) + ".txt");
            std::remove(out.c_str());
            const std::string range = std::to_string(p + 1) + "-" + std::to_string(p + 1);
            // The empty page alone is a selection without a readable page,
            // which fails as one whose content cannot be read does.
            const int status = TestTools::Run({VUDCONVERT_PATH, "-p", range, "txt", pdf, out}).status;
            ASSERT_EQ(status, words[p].empty() ? 1 : 0) << p;
            const auto page = status == 0 ? PageWords(ReadFile(out)) : std::vector<Corvanta::TestSupport::Words>();
            ours.push_back(page.empty() ? Corvanta::TestSupport::Words() : page[0]);
            EXPECT_EQ(ours.back(), wordsOf(words[p])) << p;
        }
        const std::string peerText = TestTools::Run({"pdftotext", "-q", pdf, "-"}).output;
        std::vector<Corvanta::TestSupport::Words> peer = PageWords(peerText);
        peer.resize(static_cast<std::size_t>(std::count(peerText.begin(), peerText.end(), '\f')));
        if (peer.size() == ours.size()) {
            EXPECT_EQ(peer, ours);
        } else {
            std::vector<Corvanta::TestSupport::Words> read, peerRead;
            for (const auto& page : ours)
                if (!page.empty())
                    read.push_back(page);
            for (const auto& page : peer)
                if (!page.empty())
                    peerRead.push_back(page);
            ASSERT_LE(peerRead.size(), read.size());
            EXPECT_TRUE(std::equal(peerRead.begin(), peerRead.end(), read.begin()));
        }
    }
}

// The words of a word-processor or HTML output: its text with markup and
// RTF control words taken out.
Corvanta::TestSupport::Words OutputWords(const std::string& format, const std::string& path)
{
    std::string text;
    if (format == "docx" || format == "odt") {
        const TestTools::Result r =
            TestTools::Run({"unzip", "-p", path, format == "docx" ? "word/document.xml" : "content.xml"});
        text = r.output;
    } else {
        text = ReadFile(path);
    }
    const std::string plain = Corvanta::TestSupport::MarkupStripped(text, format == "rtf");
    return Corvanta::TestSupport::NormalisedWordsOf(plain);
}

TEST(AnnotationAppearances, FormAnswersAndRemarksReachTheWordProcessorOutputs)
{
    // The remarks are text of the page in every writer; the field's answer
    // is the field's picture where the writer pictures widgets (the form
    // conversion method's default) and text of the page without it.
    if (!TestTools::HaveProgram("unzip"))
        GTEST_SKIP() << "unzip missing";
    ScratchDir dir;
    const std::string pdf = dir / "annotations.pdf";
    WriteFile(pdf, AnnotationAppearances());
    const auto has = [](const Corvanta::TestSupport::Words& words, const std::string& word) {
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    for (const bool pictures : {true, false}) {
        for (const char* format : {"docx", "docx-frames", "odt", "rtf", "rtf-frames", "html"}) {
            SCOPED_TRACE(std::string(format) + (pictures ? "" : ", widgets as page content"));
            std::string kind = format;
            kind = kind.substr(0, kind.find('-'));
            const std::string out = dir / (std::string(format) + (pictures ? "" : "-1") + "." + kind);
            std::vector<std::string> args = {VUDCONVERT_PATH};
            if (!pictures)
                args.insert(args.end(), {"-o", "FormConversionMethod1=1"});
            args.insert(args.end(), {"-p", "1-1", format, pdf, out});
            const TestTools::Result r = TestTools::Run(args);
            ASSERT_EQ(r.status, 0) << r.output;
            const Corvanta::TestSupport::Words words = OutputWords(kind, out);
            for (const char* word : {"page", "words", "free", "remark", "APPROVED", "typed", "second"})
                EXPECT_TRUE(has(words, word)) << word;
            EXPECT_EQ(has(words, "answer"), !pictures);
            for (const char* word : {"hiddenstamp", "noviewbox", "hiddennote"})
                EXPECT_FALSE(has(words, word)) << word;
        }
    }
}

TEST(AnnotationAppearances, FreeTextWithoutAppearanceKeepsCharactersItsFontLacks)
{
    // Free texts without an appearance whose characters Helvetica lacks:
    // page 1 in Greek reads as mutool reads it (pdftotext drops what its
    // Helvetica lacks); page 2 keeps a character of the supplementary plane
    // whole and leaves a lone surrogate out (no "?", no U+FFFD), where
    // mutool garbles both.
    if (!TestTools::HaveProgram("mutool") || !TestTools::HaveProgram("unzip"))
        GTEST_SKIP() << "mutool or unzip missing";
    ScratchDir dir;
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [10 0 R] >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [11 0 R] >>");
    // "Greek αβγ δέλτα" and "café naïve" (in PDFDocEncoding) on page 1;
    // "math 𝐀 x" with a lone surrogate after "math" on page 2.
    w.Object(10, "<< /Type /Annot /Subtype /FreeText /Rect [72 600 372 660] /F 4 /DA (/Helv 10 Tf 0 g) /Contents "
                 "<FEFF0047007200650065006B002003B103B203B3002003B403AD03BB03C403B1000A006300610066"
                 "00E90020006E006100EF00760065> >>");
    w.Object(11, "<< /Type /Annot /Subtype /FreeText /Rect [72 600 372 660] /F 4 /DA (/Helv 10 Tf 0 g) /Contents "
                 "<FEFF006D006100740068D8000020D835DC0000200078> >>");
    const std::string pdf = dir / "greek.pdf";
    WriteFile(pdf, w.Finish());
    const TestTools::Result peer = TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf, "1"});
    ASSERT_EQ(peer.status, 0) << peer.output;
    auto sorted = [](Corvanta::TestSupport::Words words) {
        std::sort(words.begin(), words.end());
        return words;
    };
    // Its own warnings left out.
    std::string peerText;
    std::istringstream peerLines(peer.output);
    for (std::string line; std::getline(peerLines, line);)
        if (line.rfind("warning: ", 0) != 0)
            peerText += line + "\n";
    const Corvanta::TestSupport::Words greek = Corvanta::TestSupport::NormalisedWordsOf(peerText);
    ASSERT_EQ(sorted(greek),
              sorted({"Greek", "\u03b1\u03b2\u03b3", "\u03b4\u03ad\u03bb\u03c4\u03b1", "caf\u00e9", "na\u00efve"}))
        << peer.output;
    const Corvanta::TestSupport::Words math = {"math", "\U0001d400", "x"};
    for (const char* format : {"txt", "docx", "html"}) {
        for (const int page : {1, 2}) {
            SCOPED_TRACE(std::string(format) + ", page " + std::to_string(page));
            const std::string out = dir / ("greek-" + std::to_string(page) + "." + format);
            const std::string range = std::to_string(page) + "-" + std::to_string(page);
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "-p", range, format, pdf, out});
            ASSERT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(sorted(OutputWords(format, out)), sorted(page == 1 ? greek : math));
        }
    }
}

} // namespace

TEST(DamagedSourceText, CoordinatesBeyondTheIntRangeConvert)
{
    // 2^128: a page box, a path and pictures there saturate the page's int
    // boxes (a picture without width or height is widened by a unit each
    // way); the sanitizer build reports any overflow on the way.
    const std::string huge = "340282366920938463463374607431768211456";
    const std::string samples(100, '\xC8');
    const auto page = [&](const std::string& box, const std::string& content) {
        PdfWriter w;
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [" + box +
                        "] /Contents 4 0 R /Resources << /Font << /F1 19 0 R >> /XObject << /Im1 5 0 R >> >> >>");
        w.Stream(4, "", content + " " + Text("Huge coordinates"));
        w.Stream(5, "/Type /XObject /Subtype /Image /Width 10 /Height 10 /ColorSpace /DeviceGray /BitsPerComponent 8",
                 samples);
        w.Object(19, kHelvetica);
        return w.Finish();
    };
    const std::string picture = "q " + huge + " 0 0 " + huge + " 0 0 cm /Im1 Do Q";
    const std::string farPicture = "q 1 0 0 1 " + huge + " " + huge + " cm /Im1 Do Q";
    const std::string path = "0 0 m " + huge + " " + huge + " l S " + huge + " " + huge + " " + huge + " 10 re f";
    const struct {
        const char* name;
        std::string pdf;
    } cases[] = {
        {"page box", page("0 0 " + huge + " " + huge, picture + " " + farPicture + " " + path)},
        {"picture", page("0 0 612 792", picture)},
        {"picture beyond the page", page("0 0 612 792", farPicture)},
        {"path", page("0 0 612 792", path)},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir / "in.pdf";
        WriteFile(pdf, c.pdf);
        for (const char* format : {"txt", "docx", "odt", "xlsx", "html", "dxf"}) {
            SCOPED_TRACE(format);
            const std::string target = dir / (std::string("out.") + format);
            std::remove(target.c_str());
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, target});
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
        }
    }
}
