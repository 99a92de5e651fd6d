// Text turned upside down (or at any angle) on an upright page reaches
// every writer that writes turned text as text, in the order its glyphs
// were drawn in: the plain text (file and memory) and the simple RTF as
// lines after the page's own, the word art of DOCX and RTF (both
// flavours) and the text entities of DXF hold each line as it reads, never
// its glyphs re-sorted left to right along the page. (The page-picture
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
    const Writer writers[] = {{"txt", "out.txt", Bytes},           {"txt-memory", "memory.txt", Bytes},
                              {"rtf-simple", "simple.rtf", Bytes}, {"docx", "out.docx", DocxBody},
                              {"docx-frames", "fr.docx", DocxBody}, {"rtf", "out.rtf", Bytes},
                              {"rtf-frames", "fr.rtf", Bytes},     {"dxf", "out.dxf", Bytes}};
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

} // namespace
