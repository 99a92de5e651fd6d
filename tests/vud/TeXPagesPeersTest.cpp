// Pages drawn the way TeX documentation draws them (pdfTeX text with the
// drawing packages over it): every writer gives their words as pdftotext
// reads the page. Each case is a page in Helvetica, 10 points, written by the
// test:
// - words under a translucent fill (a TikZ box of opacity 0.5 over a table
//   row) show through it and are text, where an opaque fill hides them;
// - a slide title set letter by letter in growing sizes, each letter
//   narrowed by the text matrix to one advance (MetaPost's slideshow): the
//   glyphs are as narrow as the page draws them, not as wide as their size;
// - an image and words drawn by a form whose bounding box shows part of
//   them (graphicx's viewport and clip of an included page): what the box
//   cuts off hides no words and is no text.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

std::string Line(double x, double y, const std::string& text)
{
    char at[64];
    std::snprintf(at, sizeof at, "BT /F1 10 Tf %.2f %.2f Td ", x, y);
    return at + text + " TJ ET\n";
}

// A pink fill over the rectangle in the graphics state `state` ("" for the
// page's).
std::string Box(const std::string& state, double x, double y, double w, double h)
{
    char box[128];
    std::snprintf(box, sizeof box, "q 1 0.75 0.75 rg %s %.2f %.2f %.2f %.2f re f Q\n",
                  state.empty() ? "" : ("/" + state + " gs").c_str(), x, y, w, h);
    return box;
}

// `word` set letter by letter as a slide title squeezed to the width of its
// letters (MetaPost's slideshow): each letter in a size of its own, 50 to
// 140 points, narrowed by the text matrix to an advance of 5.5 points.
std::string Squeezed(double x, double y, const std::string& word)
{
    // Helvetica's advance of each letter, in thousandths of the size.
    const auto advance = [](char c) { return c == 'I' || c == 'i' ? 278.0 : c == 't' ? 278.0 : c == 'r' ? 333.0 : 556.0; };
    std::string out = "BT\n";
    for (std::size_t k = 0; k < word.size(); ++k) {
        const double size = 50.0 + 10.0 * static_cast<double>(k % 10);
        const double squeeze = 5.5 / (advance(word[k]) / 1000.0 * size);
        char glyph[160];
        std::snprintf(glyph, sizeof glyph, "/F1 %.3f Tf %.5f 0 0 1 %.2f %.2f Tm (%c) Tj\n", size, squeeze,
                      x + 5.5 * static_cast<double>(k), y, word[k]);
        out += glyph;
    }
    return out + "ET\n";
}

// The form /Fm shown at (60, 560): a grey image of 220 by 220 points at
// its origin, then the words "Boxed words" at (12, 80) of the form, all
// seen through the form's bounding box `box` (graphicx's viewport of an
// included page).
std::string Page(const std::string& content, const std::string& box = "0 0 220 220")
{
    std::string pixels(512, '8');
    const std::string form = "q 220 0 0 220 0 0 cm /Im Do Q BT /F1 10 Tf 12 80 Td (Boxed words) Tj ET";
    return PDFSourceTest::OnePage(
        "/Resources << /Font << /F1 10 0 R >> /ExtGState << /Half 11 0 R /Whole 12 0 R >> /XObject << /Fm 13 0 R >> >>",
        content,
        {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
         {11, "<< /Type /ExtGState /CA 0.5 /ca 0.5 >>"},
         {12, "<< /Type /ExtGState /CA 1 /ca 1 >>"},
         {13, "<< /Type /XObject /Subtype /Form /BBox [" + box +
                  "] /Resources << /Font << /F1 10 0 R >> /XObject << /Im 14 0 R >> >> /Length " +
                  std::to_string(form.size()) + " >>\nstream\n" + form + "\nendstream"},
         {14, "<< /Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray /BitsPerComponent 8 "
              "/Filter /ASCIIHexDecode /Length " +
                  std::to_string(pixels.size() + 1) + " >>\nstream\n" + pixels + ">\nendstream"}});
}

struct Case {
    const char* name;
    std::string content;
    // The bounding box of the form /Fm.
    std::string box;
    // The words the page shows, when pdftotext also reads words that a
    // fill hides.
    std::vector<std::string> shown;
    // Letters of sizes of their own, which every reader cuts into words of
    // its own: the characters are compared, not the words.
    bool characters = false;
};

// The characters of `words`, sorted, as one word each.
std::vector<std::string> Characters(const std::vector<std::string>& words)
{
    std::vector<std::string> out;
    for (const std::string& w : words)
        for (const char c : w)
            out.push_back(std::string(1, c));
    std::sort(out.begin(), out.end());
    return out;
}

std::string Output(const std::vector<std::string>& args)
{
    const TestTools::Result r = TestTools::Run(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.output;
    return r.output;
}

TEST(TeXPagesPeers, EveryWriterGivesTheWordsThePageShows)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::string rows = Line(72, 700, "[(Heading above the table)]") + Line(72, 680, "[(a row of words)]") + Line(72, 660, "[(last row of words)]");
    const std::vector<Case> cases = {
        {"words under a translucent fill", rows + Box("Half", 60, 672, 220, 20), {}, {}},
        {"words under an opaque fill after a translucent one",
         rows + Box("Half", 60, 672, 220, 20) + "q /Half gs Q " + Box("", 60, 652, 220, 20), {},
         {"Heading", "above", "the", "table", "a", "row", "of", "words"}},
        {"words under an opaque fill", rows + Box("Whole", 60, 672, 220, 20), {},
         {"Heading", "above", "the", "table", "last", "row", "of", "words"}},
        {"a title squeezed letter by letter",
         rows + Squeezed(72, 400, "Introducing"), {},
         {"Heading", "above", "the", "table", "a", "row", "of", "words", "last", "row", "of", "words", "Introducing"},
         true},
        // The image would reach over every row; the form's box shows its
        // lowest 60 points only, and none of the form's words.
        {"words above an image that its form's box cuts off", rows + "q 1 0 0 1 60 560 cm /Fm Do Q", "0 0 220 60",
         {"Heading", "above", "the", "table", "a", "row", "of", "words", "last", "row", "of", "words"}},
        // The box shows the band of the image over the middle row only.
        {"words under the band of an image that its form's box shows", rows + "q 1 0 0 1 60 560 cm /Fm Do Q",
         "0 112 220 132", {"Heading", "above", "the", "table", "last", "row", "of", "words"}},
        // The form's words over its image, inside the box, are text.
        {"words a form draws over its image inside its box", rows + "q 1 0 0 1 60 560 cm /Fm Do Q", "0 0 220 90",
         {}},
    };
    const std::vector<FormatTextReaders::Format> formats = {
        {"txt", "txt", "txt"},   {"txt-memory", "txt", "txt"}, {"html", "html", "html"}, {"xml", "xml", "xml"},
        {"odp", "odp", "odp"},   {"pptx", "pptx", "pptx"},     {"docx", "docx", "docx"}, {"odt", "odt", "odt"},
        {"rtf", "rtf", "soffice"}, {"csv", "csv", "csv"},      {"xlsx", "xlsx", "xlsx"}, {"ods", "ods", "ods"},
        {"dxf", "dxf", "dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        WriteFile(pdf, c.box.empty() ? Page(c.content) : Page(c.content, c.box));
        const std::vector<std::string> peer = Words(Output({"pdftotext", pdf, "-"}));
        const std::vector<std::string>& wanted = c.shown.empty() ? peer : c.shown;
        ASSERT_FALSE(wanted.empty());
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            const std::string format = formats[i].name;
            SCOPED_TRACE(format + ": " + Shown(read[i]));
            // The XML document gives its properties, then each line's text
            // followed by its words; the table formats give the table's cells
            // row by row, the drawing the texts in its own order: the words
            // are compared in order where the format keeps the page's flow.
            if (c.characters) {
                std::vector<std::string> got = Characters(read[i]), expected = Characters(wanted);
                if (format == "xml")
                    EXPECT_TRUE(std::includes(got.begin(), got.end(), expected.begin(), expected.end()));
                else
                    EXPECT_EQ(got, expected);
            } else if (format == "xml" || format == "dxf" || format == "csv" || format == "xlsx" || format == "ods") {
                std::vector<std::string> sorted = read[i], expected = wanted;
                std::sort(expected.begin(), expected.end());
                std::sort(sorted.begin(), sorted.end());
                if (format == "xml")
                    EXPECT_TRUE(std::includes(sorted.begin(), sorted.end(), expected.begin(), expected.end()));
                else
                    EXPECT_EQ(sorted, expected);
            } else {
                EXPECT_EQ(read[i], wanted);
            }
        }
        // The searchable PDF: a page that carries its text is copied as it
        // is, each word once; where every page goes through recognition,
        // the page as drawn, then its text layer.
        const std::string layered = dir / "layered.pdf";
        Output({VUDCONVERT_PATH, "searchable-pdf", pdf, layered});
        std::vector<std::string> drawnAndLayer = Words(Output({"pdftotext", "-raw", pdf, "-"}));
        EXPECT_EQ(Words(Output({"pdftotext", "-raw", layered, "-"})), drawnAndLayer) << "searchable-pdf, as drawn";
        const std::string recognised = dir / "recognised.pdf";
        Output({VUDCONVERT_PATH, "-o", "OCRMode=2", "searchable-pdf", pdf, recognised});
        drawnAndLayer.insert(drawnAndLayer.end(), wanted.begin(), wanted.end());
        const std::vector<std::string> layer = Words(Output({"pdftotext", "-raw", recognised, "-"}));
        if (c.characters)
            EXPECT_EQ(Characters(layer), Characters(drawnAndLayer)) << "searchable-pdf";
        else
            EXPECT_EQ(layer, drawnAndLayer) << "searchable-pdf";
    }
}

} // namespace
