// Text turned upside down (or at any angle) on an upright page keeps the
// order its glyphs were drawn in through every writer that writes turned
// text as text: the plain text, the word art of DOCX and RTF (both
// flavours) and the text entities of DXF hold the line as it reads, never
// its glyphs re-sorted left to right along the page.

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

TEST(TurnedTextOrder, TurnedLinesReadAsDrawnInEveryWriterOfTurnedText)
{
    ScratchDir dir;
    const std::string pdf = dir / "turned.pdf";
    WriteFile(pdf, TurnedPage());
    struct Writer {
        const char* format;
        const char* file;
    };
    const Writer writers[] = {{"txt", "out.txt"},          {"txt-memory", "memory.txt"}, {"docx", "out.docx"},
                              {"docx-frames", "fr.docx"},   {"rtf", "out.rtf"},           {"rtf-frames", "fr.rtf"},
                              {"dxf", "out.dxf"}};
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.format);
        const std::string out = dir / w.file;
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, w.format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string file = std::string(w.file);
        const std::string text =
            file.size() > 5 && file.compare(file.size() - 5, 5, ".docx") == 0 ? ZipMember(out, "word/document.xml")
                                                                              : ReadFile(out);
        EXPECT_NE(text.find("An upright line of words"), std::string::npos);
        EXPECT_NE(text.find("Upside down words"), std::string::npos);
        EXPECT_NE(text.find("Falling backwards"), std::string::npos);
    }
}

} // namespace
