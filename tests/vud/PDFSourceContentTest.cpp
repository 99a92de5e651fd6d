// What the PDF source reads of a page's content: page kinds, fonts and the
// font cache, images and their bitmaps, web links, and form fields.

#include "PDFSourceTestSupport.h"

#include "support/ExpectEngineError.h"

#include "converter/input/PDF/Annotations.h"
#include "converter/input/PDF/BasicContentAnalyzer.h"
#include "converter/input/PDF/Font.h"
#include "converter/input/PDF/Form.h"
#include "converter/input/PDF/Image.h"
#include "converter/input/PDF/Resource.h"

#include <algorithm>
#include <sstream>

using namespace PDFSourceTest;
namespace ADP = Corvanta::DOD::ADP;

namespace {

// Builds small PDF files as strings, opens them through the fixture, and compares what the
// document, its pages and their resources give back with values worked out by hand or listed by an
// outside program. The usual path runs from bytes to a document, to page 1, through LoadResources
// to GetCurrentResources, and from there to a font, image or form by its resource name. The font
// and form caches belong to the document, so those tests compare object identity as well as
// contents. The tests that share the constants below rely on object numbers and resource names
// agreeing.
const std::string kImage = "10 0 R";
// A 2 x 2 RGB image, a 1-bit mask of 8 x 2 and a form drawing itself.
const std::vector<std::pair<int, std::string>> kObjects = {
    {10, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
         "/Length 12 >>\nstream\n\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF\nendstream"},
    {11, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Me 11 0 R >> >> "
         "/Length 7 >>\nstream\n/Me Do \nendstream"},
    {12, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 13 >>\nstream\nBT (Hi) Tj ET\nendstream"},
    {13, "<< /Type /XObject /Subtype /Image /Width 8 /Height 2 /ImageMask true /Decode [1 0] /Length 2 >>\n"
         "stream\n\xF0\x0F\nendstream"},
    {14, "<< /Type /XObject /Subtype /Image /Width 100000 /Height 100000 /ColorSpace /DeviceGray "
         "/BitsPerComponent 8 /Length 4 >>\nstream\nabcd\nendstream"},
};
// The numbers must match those in kObjects, so a page that uses this string also needs kObjects
// passed to OnePage. The content streams then draw by these names, as in "/Im Do".
const std::string kResources =
    "/Resources << /XObject << /Im 10 0 R /Self 11 0 R /Text 12 0 R /Mask 13 0 R /Huge 14 0 R >> >>";

} // namespace

// Each case opens a document of its own, so no page kind or loaded content carries over from one
// case to the next.
TEST_F(PDFSource, PageKindsFromContent)
{
    // The entries go into the page dictionary and the content into the page's stream, so a case
    // can vary what the page declares apart from what it draws.
    struct Case {
        const char* name;
        std::string entries;
        std::string content;
        VUD::Page::PageKind kind;
    };
    // The page only declares this pattern and its content never selects it. The drawing is the
    // same as in "paths only", so the resource entry alone turns the result from image to text.
    const std::string pattern = "/Resources << /XObject << /Im 10 0 R >> /Pattern << /P0 << /PatternType 2 "
                                "/Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function "
                                "<< /FunctionType 2 /Domain [0 1] /N 1 >> >> >> >> >>";
    // Most cases start from an image and add one thing that may or may not tip the page to text.
    // Text counts when it is visible and not just spaces: render mode 3 draws nothing, while 9
    // lies outside the modes 0 to 7, so the mode stays 0 and "(x) Tj" is seen. Paths alone leave
    // the page an image, but a path painted under a clip makes it text.
    const std::vector<Case> cases = {
        {"image only", kResources, "q 100 0 0 100 0 0 cm /Im Do Q", VUD::Page::PK_IMAGE},
        {"inline image", kResources, "q BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q", VUD::Page::PK_IMAGE},
        {"visible text", kResources, "/Im Do BT /F1 12 Tf (Hello) Tj ET", VUD::Page::PK_TEXT},
        {"text in a form", kResources, "/Im Do /Text Do", VUD::Page::PK_TEXT},
        {"invisible text over an image", kResources, "/Im Do BT 3 Tr (Hello) Tj ET", VUD::Page::PK_IMAGE},
        {"spaces only", kResources, "/Im Do BT [(  ) -20 ( )] TJ ET", VUD::Page::PK_IMAGE},
        {"paths only", kResources, "0 0 m 100 100 l S", VUD::Page::PK_IMAGE},
        {"paths with a pattern", pattern, "0 0 m 100 100 l S", VUD::Page::PK_TEXT},
        {"clip ended with n", kResources, "0 0 100 100 re W n 0 0 50 50 re W f", VUD::Page::PK_TEXT},
        {"a widget", kResources + " /Annots [20 0 R]", "/Im Do", VUD::Page::PK_TEXT},
        {"Tr 9 passed over", kResources, "/Im Do BT 9 Tr (x) Tj ET", VUD::Page::PK_TEXT},
        {"Tj of a number passed over", kResources, "/Im Do BT 5 Tj ET", VUD::Page::PK_IMAGE},
        {"a form drawing itself", kResources, "/Self Do /Im Do", VUD::Page::PK_IMAGE},
        {"unreadable rest", kResources, "/Im Do BT <zz> Tj ) ] >> ET", VUD::Page::PK_IMAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, std::string>> objects = kObjects;
        // The widget is added to the file in each case, but only the case "a widget" names it in
        // /Annots. The other results show that an annotation object the page does not refer to has
        // no effect.
        objects.push_back({20, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [0 0 10 10] >>"});
        auto doc = OpenBytes(OnePage(c.entries, c.content, objects));
        EXPECT_EQ(doc->GetPDFPage(1)->GetPageKind(nullptr), c.kind);
    }
}

TEST_F(PDFSource, PageKindScansOfTheStreamAndOfTheLoadedContentAgree)
{
    // A page whose content is loaded already is judged from its typed
    // operators; one not loaded from its stream. Both see the same: damaged
    // operators (operands where none belong), "F", clips, render modes that
    // change, all three quote forms, inline images, forms, and a text page
    // with rules.
    std::string textPage = "q 0.5 0 0 0.5 0 0 cm 1 0 0 rg ";
    // Forty lines of text, each followed by a rule 10 units lower. The baselines run from 700 down
    // to 700 - 14 * 39 = 154, so all of them stay on the page. The rule's path stands after ET,
    // outside the text object.
    for (int line = 0; line < 40; ++line)
        textPage += "BT /F1 12 Tf 72 " + std::to_string(700 - 14 * line) + " Td [(Line) -250 (" + std::to_string(line) +
                    ")] TJ ET 72 " + std::to_string(690 - 14 * line) + " m 300 0 l S ";
    textPage += "Q";
    // There is no expected result beside a case, because this test asks only that the two scans
    // agree. The page kinds themselves are pinned in PageKindsFromContent.
    const std::string cases[] = {
        textPage,
        "/Im Do " + textPage,
        "0 0 m 10 10 l 12 S",
        "/Im Do 0 0 m 1 1 l F",
        "/Im Do 0 0 10 10 re W n 0 0 5 5 re b*",
        "/Im Do 0 0 10 10 re W 0 0 m 1 1 l f 0 0 m 2 2 l B*",
        "/Im Do 0 0 10 10 re 12 W 0 0 m 1 1 l f",
        "/Im Do 0 0 10 10 re W* 0 0 m 1 1 l f",
        "/Im Do 0 0 10 10 re W 5 n 0 0 m 1 1 l s",
        "/Im Do BT 3 Tr (a) Tj 0 Tr ( ) Tj (b) Tj ET",
        "/Im Do BT 3 Tr [(a)] TJ 1 2 Tr [(b)] TJ ET",
        "/Im Do BT 3 Tr (a) Tj 9 Tr (b) Tj ET",
        "/Im Do BT ( ) ' 1 2 ( ) \" 1 2 (y) \" ET",
        "/Im Do BT (x) 5 Tj ET",
        "BT (Hi) Tj ET 0 0 m 5 5 l S q BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q",
        "/Text Do /Self Do",
        "/Im Do BT <zz> Tj ) ] >> ET",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content.substr(0, 60));
        // A fresh document for each case is what leaves the page's content not yet loaded for the
        // first scan.
        auto doc = OpenBytes(OnePage(kResources, content, kObjects));
        const DOD::DAL::Core::Ptr core = doc->GetCore();
        const ADP::Dictionary_PagePtr page = doc->GetPDFPage(1)->GetPageDictionary();
        // Guards the premise of the comparison: if fetching the page or its dictionary had loaded
        // the content, both scans would take the typed path and agree without proving anything.
        ASSERT_FALSE(core->ContentExists(page));
        // Two separate analyzers are needed because the flags of both are read side by side after
        // the second scan.
        VUD::PDF::BasicContentAnalyzer stream(core);
        const bool streamOCR = stream.Analyze(page, {});
        // This call is the switch between the two paths, so it must stand between the two Analyze
        // calls. The pointer is not read again; it holds the content while the typed scan runs.
        const DOD::DAL::Content::Ptr loaded = core->GetContent(page);
        ASSERT_TRUE(core->ContentExists(page));
        VUD::PDF::BasicContentAnalyzer typed(core);
        EXPECT_EQ(typed.Analyze(page, {}), streamOCR);
        EXPECT_EQ(typed.IsTextSeen(), stream.IsTextSeen());
        EXPECT_EQ(typed.IsImageSeen(), stream.IsImageSeen());
        EXPECT_EQ(typed.IsVGSeen(), stream.IsVGSeen());
        EXPECT_EQ(typed.IsPatternSeen(), stream.IsPatternSeen());
    }
}

TEST_F(PDFSource, FontsLoadWithTheirNamesMatchesAndCache)
{
    // 101 distinct Helvetica dictionaries, one damaged font and a Shift-JIS name.
    PdfWriter w = PageNaming("Font", "F", 101, 100, "/Bad 300 0 R /SJ 301 0 R", "BT /F0 12 Tf 72 700 Td (Hi) Tj ET");
    // The dictionaries are equal in contents and differ only in object number, so the cache
    // reaches its limit only if it tells fonts apart by object.
    for (int i = 0; i < 101; ++i)
        w.Object(100 + i, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    w.Object(300, "<< /Type /Font /Subtype /TrueType /BaseFont /Broken /FontDescriptor 302 0 R >>");
    w.Object(302, "<< /Type /FontDescriptor /FontName /Broken /Flags 32 /FontFile2 303 0 R >>");
    w.Stream(303, "", "this is no TrueType program");
    w.Object(301, "<< /Type /Font /Subtype /Type1 /BaseFont /#82l#82r#96#BE#92#A9 >>"); // Shift-JIS
    auto doc = OpenBytes(w.Finish());
    auto page = doc->GetPDFPage(1);
    page->LoadResources();
    auto resources = page->GetCurrentResources();
    ASSERT_TRUE(resources);

    auto first = resources->GetObjectNamedFont("F0");
    ASSERT_TRUE(first);
    // A name that is not found yields the default font and not null, as "Missing" shows below. A
    // non-null result is therefore not enough to prove that F0 was loaded.
    EXPECT_NE(first, doc->GetDefaultFont());
    EXPECT_EQ(first->name, L"Helvetica");
    EXPECT_EQ(first->GetTypeName(), "Type1");
    // Opening the file proves that the path found for the font really exists. The path is narrowed
    // character by character, which suits plain ASCII paths only.
    EXPECT_TRUE(std::ifstream(std::string(first->fontPath.begin(), first->fontPath.end())).good());
    EXPECT_EQ(resources->GetObjectNamedFont("F0"), first);
    // A dictionary of the same contents but another object is another font.
    EXPECT_NE(resources->GetObjectNamedFont("F1"), first);
    // F0 and F1 are loaded already, so these 99 lookups bring the number of distinct fonts to 101.
    // Loading in order makes F0 the oldest entry.
    for (int i = 2; i < 101; ++i)
        resources->GetObjectNamedFont(("F" + std::to_string(i)).c_str());
    ASSERT_EQ(doc->GetCachedFonts().size(), VUD::PDF::Document::kMaxFonts);
    EXPECT_NE(doc->GetCachedFonts().front(), first) << "the 101st evicts the first";
    // Makes the resources let go of the fonts they have looked up, so that the next request for F0
    // has to go back to the document, whose cache no longer holds it.
    resources->ClearCache();
    auto again = resources->GetObjectNamedFont("F0");
    // The old font is still held by "first", so the new one cannot happen to get the same address,
    // and the pointer comparison is sound.
    EXPECT_NE(again, first) << "made anew after eviction";

    // A font program that cannot be read: the library stands an installed
    // face in for it, and the font keeps its own name.
    auto bad = resources->GetObjectNamedFont("Bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->name, L"Broken");
    EXPECT_EQ(resources->GetObjectNamedFont("Missing"), doc->GetDefaultFont());
    EXPECT_EQ(doc->GetDefaultFont()->name, L"Times-Roman");

    auto japanese = resources->GetObjectNamedFont("SJ");
    ASSERT_TRUE(japanese);
    EXPECT_NE(japanese, doc->GetDefaultFont());
    // The name is written as six #xx escapes and two plain letters, which makes 8 bytes and so 8
    // characters.
    EXPECT_EQ(japanese->name.size(), 8u) << "one character per byte of a name that is no UTF-8";

    EXPECT_VUD_ERROR(first->GetUnicodeValue(""), VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(first->GetUnicodeValue("A"), 'A');
    // Two characters are passed but the answer is 1: the size is that of the first code, and this
    // Type1 font uses codes of one byte.
    EXPECT_EQ(first->GetCharCodeSize("AB"), 1u);
    // Flushing empties the font cache, yet the default font must still be available afterwards.
    doc->FlushResources();
    EXPECT_TRUE(doc->GetCachedFonts().empty());
    EXPECT_EQ(doc->GetDefaultFont()->name, L"Times-Roman");
}

TEST_F(PDFSource, FontsEqualPdffonts)
{
    const std::string pdf = FromPostScript("fonts", R"(%!PS
/Helvetica findfont 12 scalefont setfont 72 700 moveto (Sans) show
/Times-Bold findfont 12 scalefont setfont 72 680 moveto (Serif bold) show
/Courier findfont 12 scalefont setfont 72 660 moveto (Mono) show showpage)");
    // An empty path means that no PDF could be made from the PostScript, so the test is skipped
    // and not failed on a machine without the tools.
    if (pdf.empty() || !TestTools::HaveProgram("pdffonts"))
        GTEST_SKIP() << "needs gs and pdffonts";
    std::vector<std::string> expected;
    std::istringstream in(TestTools::Run({"pdffonts", pdf}, TestTools::ErrorOutput::Passed).output);
    std::string line;
    // The first two lines pdffonts prints are the column titles and a row of dashes.
    for (int skip = 0; skip < 2 && std::getline(in, line); ++skip) {
    }
    // The name is the first column, so the text up to the first space is taken, with any subset
    // prefix left in place.
    while (std::getline(in, line))
        if (!line.empty())
            expected.push_back(line.substr(0, line.find(' ')));
    auto doc = Open(pdf);
    auto page = doc->GetPDFPage(1);
    std::vector<std::string> names;
    {
        auto resources = page->GetResources();
        // Keeps the resource dictionary locked while its entries are walked. The inner block ends
        // the lock before the names are compared.
        DOD::ADP::Memory::AutoLockPtr pin(resources);
        for (const auto& entry : resources->m_Font.Entries) {
            auto font = doc->LoadFont(entry.second);
            ASSERT_TRUE(font);
            names.emplace_back(font->name.begin(), font->name.end());
            EXPECT_TRUE(std::ifstream(std::string(font->fontPath.begin(), font->fontPath.end())).good());
        }
    }
    // The two sides may list the fonts in different orders. Sorting removes that difference but
    // still catches a font that is missing or listed twice.
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

TEST_F(PDFSource, ImagesAndTheirBitmaps)
{
    auto doc = OpenBytes(OnePage(kResources, "/Im Do /Mask Do /Huge Do", kObjects));
    auto page = doc->GetPDFPage(1);
    page->LoadResources();
    auto resources = page->GetCurrentResources();

    auto rgb = resources->GetObjectNamedImage("Im");
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->width, 2u);
    EXPECT_EQ(rgb->height, 2u);
    // The image has three components of 8 bits and the field still says 8, so it counts the bits
    // of one component and not of a whole pixel.
    EXPECT_EQ(rgb->bitsPerPixel, 8u);
    EXPECT_FALSE(rgb->IsMask());
    EXPECT_FALSE(resources->GetObjectNamedImage("Self")) << "a form is no image";
    EXPECT_TRUE(resources->GetObjectNamedForm("Self"));
    auto bitmap = rgb->GetBitmap(false, 0, nullptr, false, 0);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetWidth(), 2u);
    EXPECT_EQ(bitmap->GetHeight(), 2u);
    // The rectangle is given as left, top, width and height in fractions of the image. Left 0.5 of
    // 2 columns starts at the second one, and the width of 1 runs past the edge and is cut there,
    // leaving 1 x 2 pixels. A quarter turn makes that 2 x 1.
    VUD::RectF right{0.5, 0, 1, 1};
    auto part = rgb->GetBitmap(false, 0, &right, false, 90);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetWidth(), 2u) << "one column turned a quarter";
    EXPECT_EQ(part->GetHeight(), 1u);

    auto mask = resources->GetObjectNamedImage("Mask");
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->IsMask());
    EXPECT_EQ(mask->bitsPerPixel, 1u);
    // The colour has the same value, 0x40, in red, green and blue, so the check below does not
    // depend on the order of the channels.
    auto painted = mask->GetBitmap(false, 0xFF404040, nullptr, false, 0);
    ASSERT_TRUE(painted);
    ASSERT_EQ(painted->GetWidth(), 8u);
    ASSERT_EQ(painted->GetHeight(), 2u);
    // Decode [1 0]: the bits that are 1 take the colour, the others stay
    // white. Rows hold 11110000 and 00001111.
    const unsigned char* pixels = painted->GetPixels();
    ASSERT_NE(pixels, nullptr);
    // Rows are stepped by the bitmap's own row length and not by 8 * 3 = 24 bytes, since a row may
    // be padded.
    const std::size_t row = painted->GetRowLength();
    std::string rows[2];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c) {
            const unsigned char v = pixels[r * row + c * 3];
            // Any value other than the colour or white becomes "?", so a blended or wrong pixel
            // makes the string comparison fail.
            rows[r] += v == 0x40 ? '1' : v == 255 ? '0' : '?';
        }
    // The rows may lie in memory from the top down or from the bottom up. Sorting accepts both, so
    // this checks the contents of the rows but not their order.
    std::sort(rows, rows + 2);
    EXPECT_EQ(rows[0], "00001111");
    EXPECT_EQ(rows[1], "11110000");

    auto huge = resources->GetObjectNamedImage("Huge");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->width, 100000u);
    // The size is still read from the dictionary, but a bitmap would need 100000 * 100000 = 10^10
    // gray samples. The answer is null and not an exception.
    EXPECT_FALSE(huge->GetBitmap(false, 0, nullptr, false, 0)) << "refused: the data hold four bytes";

    const unsigned char raw[6] = {1, 2, 3, 4, 5, 6};
    // An image can also be made from raw samples without a PDF object: 2 x 1 pixels of 3 bytes are
    // the 6 bytes given. A length of 0 is refused by the constructor below.
    VUD::PDF::Image raster(doc.get(), raw, 6, 2, 1, 8);
    auto copy = raster.GetBitmap(false, 0, nullptr, false, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 2u);
    EXPECT_VUD_ERROR(VUD::PDF::Image(doc.get(), raw, 0, 2, 1, 8), VUD::ERR_WRONG_PARAM);
}

TEST_F(PDFSource, WebLinks)
{
    // Objects 20 and 21 cover the same area, but 21 gives its corners in reverse and has a /PA
    // entry beside /A. Object 22 jumps within the document and 24 is a note, so neither is a web
    // link. Object 23 has /QuadPoints much smaller than its /Rect.
    const std::vector<std::pair<int, std::string>> objects = {
        {20, "<< /Type /Annot /Subtype /Link /Rect [100 700 200 720] /A << /S /URI /URI (http://a.example/) >> >>"},
        {21, "<< /Type /Annot /Subtype /Link /Rect [200 720 100 700] /A << /S /URI /URI (http://b.example/) >> "
             "/PA << /S /URI /URI (http://pa.example/) >> >>"},
        {22, "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /A << /S /GoTo /D [3 0 R /Fit] >> >>"},
        {23, "<< /Type /Annot /Subtype /Link /Rect [0 0 600 600] /QuadPoints [10 10 60 30 10 30 60 10] "
             "/A << /S /URI /URI (http://q.example/) >> >>"},
        {24, "<< /Type /Annot /Subtype /Text /Rect [0 0 50 50] >>"},
    };
    auto doc = OpenBytes(OnePage("/Resources << >> /Annots [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R]", "", objects));
    auto page = doc->GetPDFPage(1);
    page->Load();
    ASSERT_TRUE(page->LinkAnnotations);
    const auto& links = page->LinkAnnotations->m_HyperLinks;
    // Objects 22 and 24 drop out, and the other three keep the order of /Annots. The later checks
    // index the links by that order.
    ASSERT_EQ(links.size(), 3u);
    struct Expected {
        const char* uri;
        double left, top, right, bottom;
    };
    // PDF measures y from the bottom of the page, the links from the top. On a page 792 high the
    // first link's top is 792 - 720 = 72 and its bottom 792 - 700 = 92. The third comes from the
    // quad points: 792 - 30 = 762 and 792 - 10 = 782.
    const Expected expected[] = {{"http://a.example/", 100, 72, 200, 92},
                                 {"http://pa.example/", 100, 72, 200, 92},
                                 {"http://q.example/", 10, 762, 60, 782}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(links[i]->m_URI, expected[i].uri);
        EXPECT_DOUBLE_EQ(links[i]->m_Left, expected[i].left);
        EXPECT_DOUBLE_EQ(links[i]->m_Top, expected[i].top);
        EXPECT_DOUBLE_EQ(links[i]->m_Right, expected[i].right);
        EXPECT_DOUBLE_EQ(links[i]->m_Bottom, expected[i].bottom);
    }
    // Left edge inside, top edge outside; the first link in order wins.
    EXPECT_EQ(page->LinkAnnotations->FindHyperLink(100, 80), links[0]);
    EXPECT_FALSE(page->LinkAnnotations->FindHyperLink(150, 72));
    // This point lies inside the /Rect of object 23, which spans 192 to 792 from the top, but
    // outside its quad points. Finding nothing shows that the quad points replace the rectangle.
    EXPECT_FALSE(page->LinkAnnotations->FindHyperLink(300, 300));

    // An extra check where the tool is installed; without it the test still counts, since the
    // expected values above stand alone.
    if (TestTools::HaveProgram("pdfinfo")) {
        const std::string urls = TestTools::Run({"pdfinfo", "-url",
                                                 Write("links.pdf", OnePage("/Resources << >> /Annots [20 0 R 21 0 R "
                                                                            "22 0 R 23 0 R 24 0 R]",
                                                                            "", objects))})
                                     .output;
        // pdfinfo lists the "A" URI; the links without "PA" agree with it.
        for (std::size_t i : {0u, 2u})
            EXPECT_NE(urls.find(links[i]->m_URI), std::string::npos) << links[i]->m_URI;
    }
}

TEST_F(PDFSource, FormFieldsAndTheirTypes)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R] /DR << >> >> >>");
    // Both pages inherit their resources and media box from this node, as neither page has entries
    // of its own for them.
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources << >> /MediaBox [0 0 612 792] >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 13 0 R] >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /Annots [14 0 R] >>");
    // A merged text field, a radio group with a widget on each page, a node.
    w.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 10 10] /P 3 0 R >>");
    // The flag 32768 is 2^15, which marks a button field as a radio group. Its kids have no /T of
    // their own, so they are widgets of this field and not fields themselves.
    w.Object(11, "<< /FT /Btn /Ff 32768 /T (choice) /Kids [13 0 R 14 0 R] >>");
    // The kid of this node has its own /T and /FT, so the kid is the terminal field and the node
    // only groups it. That is why three fields are found and the third is object 15.
    w.Object(12, "<< /T (node) /Kids [15 0 R] >>");
    w.Object(13, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [0 0 10 10] /P 3 0 R >>");
    w.Object(14, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [0 0 10 10] /P 4 0 R >>");
    // The flag 65536 is 2^16, which marks a push button. No page lists this widget in /Annots, so
    // it shows up in the count for the whole document but in neither page's.
    w.Object(15, "<< /Type /Annot /Subtype /Widget /Parent 12 0 R /FT /Btn /Ff 65536 /T (push) /Rect [0 0 5 5] >>");
    auto doc = OpenBytes(w.Finish());

    std::vector<std::pair<ADP::Dictionary_InteractiveForm_FieldPtr, DOD::DAL::FormFieldDicType>> fields;
    doc->EnumTerminalFormFields(fields);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].second, DOD::DAL::FFDT_MERGED);
    EXPECT_EQ(fields[1].second, DOD::DAL::FFDT_FIELD);
    EXPECT_EQ(fields[2].second, DOD::DAL::FFDT_MERGED);
    EXPECT_EQ(VUD::PDF::Document::GetFieldType(fields[0].first), VUD::PDF::Document::FT_TEXT);
    EXPECT_EQ(VUD::PDF::Document::GetFieldType(fields[1].first), VUD::PDF::Document::FT_RADIO_BUTTON);
    EXPECT_EQ(VUD::PDF::Document::GetFieldType(fields[2].first), VUD::PDF::Document::FT_PUSH_BUTTON);

    for (unsigned page : {1u, 2u}) {
        SCOPED_TRACE(page);
        std::vector<VUD::PDF::Document::FieldWidgetPair> pairs;
        doc->EnumTerminalFormFields(pairs, page);
        // Page 1 carries the text field and one radio widget, so 2 pairs; page 2 carries only the
        // other radio widget, so 1. The radio group comes last on both pages, which lets back()
        // find it.
        ASSERT_EQ(pairs.size(), page == 1 ? 2u : 1u);
        // The radio group pairs with the widget of the page asked about only.
        const auto& radio = pairs.back();
        EXPECT_EQ(radio.m_Field.GetRef(), fields[1].first.GetRef());
        std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> widgets;
        doc->GetPDFPage(page)->EnumWidgets(widgets);
        // The radio widget is also the last entry in each page's /Annots: object 13 on page 1 and
        // 14 on page 2. Comparing references checks that it is the same PDF object.
        EXPECT_EQ(radio.m_Widget.GetRef(), widgets.back().GetRef());
    }
    // The /DR dictionary is empty but present, and that is enough for a result. A document without
    // /AcroForm raises an error instead, as the last check shows.
    EXPECT_TRUE(doc->GetAcroFormResources().IsEmpty() == false);
    EXPECT_VUD_ERROR(VUD::PDF::Document::GetFieldType(ADP::Dictionary_InteractiveForm_FieldPtr()),
                     VUD::ERR_WRONG_PARAM);
    auto plain = OpenBytes(OnePage("/Resources << >>", ""));
    EXPECT_VUD_ERROR(plain->GetAcroFormResources(), VUD::ERR_INCONSISTENCY);
}

TEST_F(PDFSource, FormCacheEvictsTheOldestOfEleven)
{
    // Eleven form XObjects, each its own object.
    PdfWriter w = PageNaming("XObject", "F", 11, 10, "", "/F0 Do");
    // The fifth number of the matrix is the form's index, so GetMatrix()[4] tells later which form
    // was loaded under a name.
    for (int i = 0; i < 11; ++i)
        w.Stream(10 + i,
                 "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [1 0 0 1 " + std::to_string(i) + " 0]",
                 "0 0 5 5 re f");
    auto doc = OpenBytes(w.Finish());
    auto page = doc->GetPDFPage(1);
    page->LoadResources();
    auto resources = page->GetCurrentResources();

    std::vector<std::shared_ptr<VUD::PDF::Form>> forms;
    // The vector keeps all eleven forms alive, the evicted one too, so the pointer comparisons
    // below cannot be fooled by a reused address. The cache grows by one with each load until it
    // reaches its limit.
    for (int i = 0; i < 11; ++i) {
        forms.push_back(resources->GetObjectNamedForm(("F" + std::to_string(i)).c_str()));
        ASSERT_TRUE(forms.back());
        EXPECT_EQ(forms.back()->GetMatrix()[4], i);
        ASSERT_EQ(doc->GetCachedForms().size(), std::min<std::size_t>(i + 1, VUD::PDF::Document::kMaxForms));
    }
    // The eleventh took the place of the first; the other ten stay, in order.
    const auto& cached = doc->GetCachedForms();
    for (std::size_t k = 0; k < cached.size(); ++k)
        EXPECT_EQ(cached[k], forms[k + 1]) << k;
    // Asking again through the document: a cached form is the same object,
    // the evicted one is made anew and evicts the next oldest.
    EXPECT_EQ(doc->LoadForm(forms[5]->GetStream()), forms[5]);
    // The cache holds forms 1 to 10 at this point. Loading form 0 again drops form 1, so form 2
    // moves to the front and the new object stands at the back.
    const auto again = doc->LoadForm(forms[0]->GetStream());
    ASSERT_TRUE(again);
    EXPECT_NE(again, forms[0]);
    EXPECT_EQ(doc->GetCachedForms().front(), forms[2]);
    EXPECT_EQ(doc->GetCachedForms().back(), again);
}

TEST_F(PDFSource, BitmapPartsFlipsTurnsAndShortData)
{
    auto doc = OpenBytes(OnePage("/Resources << >>", ""));
    // A raster of 3 x 2 pixels whose red byte names it: 1 2 3 over 11 12 13.
    std::vector<unsigned char> raw;
    // The red byte is 10 * row + column + 1, and green and blue are 0, so each pixel can be
    // recognised wherever a turn or flip puts it. The raster takes 3 * 2 * 3 = 18 bytes.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            raw.insert(raw.end(), {static_cast<unsigned char>(10 * r + c + 1), 0, 0});
    VUD::PDF::Image raster(doc.get(), raw.data(), raw.size(), 3, 2, 8);
    // The flag "part" decides whether the rectangle is passed at all; without it GetBitmap gets a
    // null pointer, which means the whole image. The rows hold the expected red bytes from the top
    // down.
    struct Case {
        const char* what;
        bool part;
        VUD::RectF rect; // left, top, width, height
        bool flip;
        unsigned rotation;
        std::vector<std::vector<int>> rows;
    };
    // The part is cut first, then flipped top to bottom, then turned clockwise. Flipping gives 11
    // 12 13 over 1 2 3, and a quarter turn of that starts with the row 1 11. Turning first and
    // flipping afterwards would start with 13 3, so the case with both pins the order.
    const std::vector<Case> cases = {
        {"whole", false, {}, false, 0, {{1, 2, 3}, {11, 12, 13}}},
        {"right two columns", true, {1.0 / 3, 0, 2.0 / 3, 1}, false, 0, {{2, 3}, {12, 13}}},
        {"middle column", true, {0.3, 0, 0.3, 1}, false, 0, {{2}, {12}}},
        {"lower row", true, {0, 0.5, 1, 0.5}, false, 0, {{11, 12, 13}}},
        {"width past the image", true, {0.5, 0, 1, 1}, false, 0, {{2, 3}, {12, 13}}},
        {"flipped", false, {}, true, 0, {{11, 12, 13}, {1, 2, 3}}},
        {"a quarter clockwise", false, {}, false, 90, {{11, 1}, {12, 2}, {13, 3}}},
        {"half a turn", false, {}, false, 180, {{13, 12, 11}, {3, 2, 1}}},
        {"three quarters", false, {}, false, 270, {{3, 13}, {2, 12}, {1, 11}}},
        {"flipped, then a quarter", false, {}, true, 90, {{1, 11}, {2, 12}, {3, 13}}},
        {"part turned", true, {0, 0, 2.0 / 3, 1}, false, 90, {{11, 1}, {12, 2}}},
    };
    // The case is copied, so GetBitmap gets the address of a rectangle that is separate from the
    // constant table.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        auto bitmap = raster.GetBitmap(false, 0, c.part ? &c.rect : nullptr, c.flip, c.rotation);
        ASSERT_TRUE(bitmap);
        const ImageReaders::Decoded pixels = PixelsOf(*bitmap);
        ASSERT_TRUE(pixels.ok);
        // The sizes are asserted before the loop because it indexes the expected rows with the
        // bitmap's own width and height.
        ASSERT_EQ(pixels.height, c.rows.size());
        ASSERT_EQ(pixels.width, c.rows.front().size());
        for (unsigned y = 0; y < pixels.height; ++y)
            for (unsigned x = 0; x < pixels.width; ++x)
                EXPECT_EQ(pixels.pixels[(y * pixels.width + x) * 3], c.rows[y][x]) << y << "," << x;
    }
    // On 3 x 2 pixels this part spans 1.5 to 1.8 across and 1.0 to 1.2 down. The result is null
    // and not a bitmap of no size.
    VUD::RectF empty{0.5, 0.5, 0.1, 0.1};
    EXPECT_FALSE(raster.GetBitmap(false, 0, &empty, false, 0)) << "a part of no whole pixel";

    // Short data: a gray image of 2 x 4 pixels with 5 bytes; rows 2 and 3
    // repeat row 1, the last complete one. A stencil mask without Decode
    // paints its 0 bits.
    const std::string samples("\x00\xFF\xFF\x00\x00", 5);
    auto shortDoc = OpenBytes(OnePage(
        "/Resources << /XObject << /G 10 0 R /M 11 0 R >> >>", "/G Do /M Do",
        {{10, "<< /Type /XObject /Subtype /Image /Width 2 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8 "
              "/Length 5 >>\nstream\n" +
                  samples + "\nendstream"},
         {11, "<< /Type /XObject /Subtype /Image /Width 4 /Height 1 /ImageMask true /Length 1 >>\nstream\n\x50\n"
              "endstream"}}));
    auto page = shortDoc->GetPDFPage(1);
    page->LoadResources();
    auto gray = page->GetCurrentResources()->GetObjectNamedImage("G");
    ASSERT_TRUE(gray);
    auto bitmap = gray->GetBitmap(false, 0, nullptr, false, 0);
    ASSERT_TRUE(bitmap);
    const ImageReaders::Decoded pixels = PixelsOf(*bitmap);
    ASSERT_TRUE(pixels.ok);
    ASSERT_EQ(pixels.width, 2u);
    ASSERT_EQ(pixels.height, 4u);
    // Each pixel becomes "k" when dark and "w" when light, so the whole image can be compared as
    // one string, row by row.
    std::string rows;
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 2; ++x)
            rows += pixels.pixels[(y * 2 + x) * 3] < 128 ? 'k' : 'w';
        rows += ' ';
    }
    EXPECT_EQ(rows, "kw wk wk wk ");

    auto mask = page->GetCurrentResources()->GetObjectNamedImage("M");
    ASSERT_TRUE(mask);
    // The byte 0x50 is 01010000, and a mask 4 pixels wide uses its first four bits, 0101. The two
    // 0 bits take the opaque blue given here.
    auto painted = mask->GetBitmap(false, 0xFF0000FF, nullptr, false, 0);
    ASSERT_TRUE(painted);
    const ImageReaders::Decoded maskPixels = PixelsOf(*painted);
    ASSERT_TRUE(maskPixels.ok);
    std::string bits;
    // White also has a blue byte of 255, so the red byte must be 0 as well before a pixel counts
    // as painted.
    for (unsigned x = 0; x < 4; ++x) // 0101: bits 0 take blue
        bits += maskPixels.pixels[x * 3 + 2] == 255 && maskPixels.pixels[x * 3] == 0 ? 'p' : 'w';
    EXPECT_EQ(bits, "pwpw");
}
