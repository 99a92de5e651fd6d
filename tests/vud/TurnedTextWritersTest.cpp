// Text turned upside down (or at any angle) on an upright page reaches
// every writer that writes turned text as text, in the order its glyphs
// were drawn in: the plain text (file and memory) and the simple RTF as
// lines after the page's own, the word art of DOCX and RTF (both
// flavours) and the text entities of DXF hold each line as it reads, never
// its glyphs re-sorted left to right along the page. The XML document
// holds each turned line as a paragraph whose box is the one the line
// covers on the page (as pdftotext -bbox reads it), and the HTML turns the
// text it does not paint into the page's picture (upside down text) about
// the start of its baseline, where the page shows it. (The page-picture
// writers paint turned text into the picture, the searchable PDF keeps the
// page's own text, and the spreadsheets take turned text only when asked
// to.)

#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

std::string TurnedPage()
{
    PDFSourceTest::PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "",
             "BT /F1 12 Tf 72 720 Td (An upright line of words) Tj ET "
             "BT /F1 12 Tf -1 0 0 -1 500 300 Tm (Upside down words) Tj ET "
             "BT /F1 12 Tf -0.7071 -0.7071 0.7071 -0.7071 400 500 Tm (Falling backwards) Tj ET");
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

// The bytes of one member of a zip file.
std::string ZipMember(const std::string& zip, const char* member)
{
    const TestTools::Result r = TestTools::Run(
        {"/usr/bin/python3", "-c",
         "import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())", zip,
         member},
        TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << zip;
    return r.output;
}

TEST(TurnedText, EveryWriterOfTurnedTextKeepsItsLinesAsTheyRead)
{
    ScratchDir dir;
    const std::string pdf = dir / "turned.pdf";
    WriteFile(pdf, TurnedPage());
    enum Read { Bytes, DocxBody };
    struct Writer {
        const char* format;
        const char* file;
        Read read;
    };
    const Writer writers[] = {{"txt", "out.txt", Bytes},
                              {"txt-memory", "memory.txt", Bytes},
                              {"rtf-simple", "simple.rtf", Bytes},
                              {"docx", "out.docx", DocxBody},
                              {"docx-frames", "fr.docx", DocxBody},
                              {"rtf", "out.rtf", Bytes},
                              {"rtf-frames", "fr.rtf", Bytes},
                              {"dxf", "out.dxf", Bytes},
                              {"xml", "out.xml", Bytes}};
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.format);
        const std::string out = dir / w.file;
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, w.format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string text = w.read == DocxBody ? ZipMember(out, "word/document.xml") : ReadFile(out);
        EXPECT_NE(text.find("An upright line of words"), std::string::npos);
        EXPECT_NE(text.find("Upside down words"), std::string::npos);
        EXPECT_NE(text.find("Falling backwards"), std::string::npos);
    }
}

// The box of each turned line in our XML against the union of the boxes
// pdftotext -bbox gives in the band of the page the line lies in (it cuts
// slanted words into pieces): "line: d" per line, d the largest difference
// of the four edges. Arguments: the PDF, the XML, then line, top, bottom.
const char* const kTurnedBoxes = R"PY(
import re, subprocess, sys
import xml.etree.ElementTree as ET
pdf, xml = sys.argv[1], sys.argv[2]
bbox = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True).stdout
words = [[float(w.group(i)) for i in range(1, 5)] for w in re.finditer(
    r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">', bbox)]
blocks = {b.text: [float(b.get(k)) for k in ("left", "top", "right", "bottom")]
          for b in ET.parse(xml).getroot().iter("blockvalue")}
args = sys.argv[3:]
for line, top, bottom in zip(args[0::3], args[1::3], args[2::3]):
    if line not in blocks:
        print("%s: missing" % line)
        continue
    boxes = [b for b in words if float(top) <= b[1] <= float(bottom)]
    union = [min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes)]
    print("%s: %.1f" % (line, max(abs(a - b) for a, b in zip(blocks[line], union))))
)PY";

TEST(TurnedText, XMLAndHTMLPlaceTurnedTextWhereThePageShowsIt)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "turned.pdf";
    WriteFile(pdf, TurnedPage());
    const std::string xml = dir / "out.xml";
    ASSERT_EQ(TestTools::Run({VUDCONVERT_PATH, "xml", pdf, xml}).status, 0);
    const TestTools::Result boxes =
        TestTools::Run({"/usr/bin/python3", "-c", kTurnedBoxes, pdf, xml, "Upside down words", "450", "550",
                        "Falling backwards", "250", "400"},
                       TestTools::ErrorOutput::Passed);
    ASSERT_EQ(boxes.status, 0) << boxes.output;
    // pdftotext's boxes are its glyphs' own, ours the line's box of the
    // font size turned with it: they differ by less than that size (12).
    for (const char* line : {"Upside down words", "Falling backwards"}) {
        const std::size_t at = boxes.output.find(std::string(line) + ": ");
        ASSERT_NE(at, std::string::npos) << boxes.output;
        const std::string value = boxes.output.substr(at + std::string(line).size() + 2);
        ASSERT_FALSE(value.rfind("missing", 0) == 0) << boxes.output;
        EXPECT_LT(std::stod(value), 12.0) << line << "\n" << boxes.output;
    }

    // The HTML paints text at slanted angles into the page's picture; the
    // upside down line is text, turned half round about its baseline's
    // start (500, 492): a division of the line's height ending there.
    const std::string html = dir / "out.html";
    ASSERT_EQ(TestTools::Run({VUDCONVERT_PATH, "html", pdf, html}).status, 0);
    const std::string page = ReadFile(html);
    const std::size_t text = page.find("Upside down words");
    ASSERT_NE(text, std::string::npos);
    const std::size_t div = page.rfind("<div ", text);
    ASSERT_NE(div, std::string::npos);
    const std::string tag = page.substr(div, text - div);
    EXPECT_NE(tag.find("left:500.00px;top:480.00px;height:12.00px"), std::string::npos) << tag;
    EXPECT_NE(tag.find("transform-origin:0 100%;transform:rotate(-180deg)"), std::string::npos) << tag;
    EXPECT_EQ(page.find("Falling backwards"), std::string::npos);
}

} // namespace
