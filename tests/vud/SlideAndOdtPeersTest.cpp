// Hostile input through vudconvert to ODT and PPTX, judged by independent
// readers: a PDF written by the test whose fonts carry names that break XML
// and style words ("Italic", "Bold"), and whose text maps through its
// ToUnicode table to U+0001, U+FFFE and a lone surrogate. The ODT and PPTX
// packages must be well-formed part by part (xmllint), load (python3-odf;
// the package checks of a presentation), convert in LibreOffice with their
// words, and every ODT text style must name a font face that content.xml
// declares; the RTF and DOCX flavours of the same page convert too, the
// DOCX well-formed and loading in python3-docx, the RTF read by LibreOffice.

#include "PptxChecks.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <vector>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;

// One page, three fonts: an italic and a bold standard font, one named with
// the characters XML escapes, and one whose codes A, B and C read as
// U+0001, U+FFFE and U+D800 (its text is "ABC Surrogates vanish here").
const char* const kHostilePy =
    "import sys\n"
    "cmap = (b'/CIDInit /ProcSet findresource begin 12 dict begin begincmap\\n'\n"
    "        b'/CMapName /H def 1 begincodespacerange <00> <FF> endcodespacerange\\n'\n"
    "        b'3 beginbfchar <41> <0001> <42> <FFFE> <43> <D800> endbfchar\\n'\n"
    "        b'2 beginbfrange <20> <40> <0020> <44> <7E> <0044> endbfrange\\n'\n"
    "        b'endcmap CMapName currentdict /CMap defineresource pop end end')\n"
    "objs = [b'<< /Type /Catalog /Pages 2 0 R >>', b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',\n"
    "        b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R'\n"
    "        b' /Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R /F4 8 0 R >> >> >>']\n"
    "c = (b'BT /F1 14 Tf 72 700 Td (Slanted words of the page) Tj ET'\n"
    "     b' BT /F2 18 Tf 72 660 Td (Heavy heading words) Tj ET'\n"
    "     b' BT /F3 14 Tf 72 620 Td (Escaped name words) Tj ET'\n"
    "     b' BT /F4 14 Tf 72 580 Td (ABC Surrogates vanish here) Tj ET')\n"
    "objs.append(b'<< /Length %d >>\\nstream\\n' % len(c) + c + b'\\nendstream')\n"
    "for n in [b'Times-Italic', b'Helvetica-Bold', b'Q#22#26#3C#3E#27Bold']:\n"
    "    objs.append(b'<< /Type /Font /Subtype /Type1 /BaseFont /' + n + b' /Encoding /WinAnsiEncoding >>')\n"
    "objs.append(b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding'\n"
    "            b' /ToUnicode 9 0 R >>')\n"
    "objs.append(b'<< /Length %d >>\\nstream\\n' % len(cmap) + cmap + b'\\nendstream')\n"
    "out = b'%PDF-1.4\\n'; offs = []\n"
    "for i, o in enumerate(objs):\n"
    "    offs.append(len(out)); out += b'%d 0 obj\\n' % (i + 1) + o + b'\\nendobj\\n'\n"
    "x = len(out); out += b'xref\\n0 %d\\n0000000000 65535 f \\n' % (len(objs) + 1)\n"
    "for o in offs:\n"
    "    out += b'%010d 00000 n \\n' % o\n"
    "out += b'trailer\\n<< /Size %d /Root 1 0 R >>\\nstartxref\\n%d\\n%%%%EOF\\n' % (len(objs) + 1, x)\n"
    "open(sys.argv[1], 'wb').write(out)\n";

std::string Missing()
{
    for (const char* tool : {"xmllint", "soffice", "timeout", "pdftotext"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    if (TestTools::Run({"/usr/bin/python3", "-c", "import odf"}).status != 0)
        return "python3-odf";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx"}).status != 0)
        return "python3-docx";
    return "";
}

std::string Vudconvert(const std::vector<std::string>& args)
{
    std::vector<std::string> full = {VUDCONVERT_PATH};
    full.insert(full.end(), args.begin(), args.end());
    const TestTools::Result r = TestTools::Run(full, TestTools::ErrorOutput::Passed);
    return r.status == 0 ? std::string() : "status " + std::to_string(r.status) + ": " + r.output;
}

// Extracts the package into `folder`; the names of its XML parts.
std::vector<std::string> XmlParts(const std::string& package, const std::string& folder)
{
    const TestTools::Result r =
        TestTools::Run({"/usr/bin/python3", "-c",
                        "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nz.extractall(sys.argv[2])\n"
                        "print('\\n'.join(n for n in z.namelist() if n.endswith('.xml') or n.endswith('.rels')))",
                        package, folder});
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> names;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

} // namespace

TEST(SlideAndOdtPeers, HostileNamesAndTextEndInWellFormedPackages)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "hostile.pdf";
    ASSERT_EQ(TestTools::Run({"/usr/bin/python3", "-c", kHostilePy, pdf}).status, 0);
    for (const char* format : {"odt", "pptx"}) {
        SCOPED_TRACE(format);
        const std::string out = dir / (std::string("h.") + format);
        ASSERT_EQ(Vudconvert({"-o", "KeepOrigFontNames=true", format, pdf, out}), "");
        const std::string folder = dir / (std::string("parts-") + format);
        const std::vector<std::string> parts = XmlParts(out, folder);
        EXPECT_GE(parts.size(), 3u);
        for (const std::string& part : parts) {
            const TestTools::Result lint = TestTools::Run({"xmllint", "--noout", folder + "/" + part});
            EXPECT_EQ(lint.status, 0) << part << "\n" << lint.output;
        }
    }
    // The presentation holds what it names; the escaped name reaches it.
    EXPECT_EQ(PptxChecks::PackageProblems(dir / "h.pptx"), "");
    const std::string slide = ReadFile(dir / "parts-pptx/ppt/slides/slide1.xml");
    EXPECT_NE(slide.find("typeface=\"Q&quot;&amp;&lt;&gt;&apos;Bold\""), std::string::npos) << slide;

    // python3-odf loads the text; every text style names a declared face.
    const TestTools::Result odf = TestTools::Run(
        {"/usr/bin/python3", "-c", "import sys\nfrom odf.opendocument import load\nload(sys.argv[1])", dir / "h.odt"});
    EXPECT_EQ(odf.status, 0) << odf.output;
    const std::string content = ReadFile(dir / "parts-odt/content.xml");
    std::set<std::string> faces, used;
    const std::regex face("<style:font-face style:name=\"([^\"]*)\""), name("style:font-name=\"([^\"]*)\"");
    for (std::sregex_iterator it(content.begin(), content.end(), face), end; it != end; ++it)
        faces.insert((*it)[1]);
    for (std::sregex_iterator it(content.begin(), content.end(), name), end; it != end; ++it)
        used.insert((*it)[1]);
    EXPECT_GE(used.size(), 2u) << content;
    for (const std::string& font : used)
        EXPECT_EQ(faces.count(font), 1u) << font << " is not declared\n" << content;
    EXPECT_EQ(content.find("Italic\""), std::string::npos) << content;

    // LibreOffice reads both back with their words.
    fs::copy_file(dir / "h.odt", dir / "text.odt");
    fs::copy_file(dir / "h.pptx", dir / "slides.pptx");
    ASSERT_SOFFICE_RAN(TestTools::Soffice(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "lo",
                                                            dir / "text.odt", dir / "slides.pptx"}),
                       dir / "profile");
    // The word-processor flavours of the same page.
    std::vector<std::string> words = {dir / "text.odt", dir / "slides.pptx"};
    for (const char* format : {"rtf", "rtf-frames", "docx", "docx-frames"}) {
        SCOPED_TRACE(format);
        const bool isDocx = format[0] == 'd';
        const std::string out = dir / (std::string(format) + (isDocx ? ".docx" : ".rtf"));
        ASSERT_EQ(Vudconvert({"-o", "KeepOrigFontNames=true", format, pdf, out}), "");
        words.push_back(out);
        if (!isDocx)
            continue;
        const std::string folder = dir / (std::string("parts-") + format);
        for (const std::string& part : XmlParts(out, folder)) {
            const TestTools::Result lint = TestTools::Run({"xmllint", "--noout", folder + "/" + part});
            EXPECT_EQ(lint.status, 0) << part << "\n" << lint.output;
        }
        const TestTools::Result load =
            TestTools::Run({"/usr/bin/python3", "-c", "import sys, docx\ndocx.Document(sys.argv[1])", out});
        EXPECT_EQ(load.status, 0) << load.output;
    }
    std::vector<std::string> office =
        TestTools::SofficeCommand(dir / "profile2", {"--convert-to", "pdf", "--outdir", dir / "lo2"});
    office.insert(office.end(), words.begin() + 2, words.end());
    ASSERT_SOFFICE_RAN(TestTools::Run(office), dir / "profile2");
    for (const char* back : {"lo/text.pdf", "lo/slides.pdf", "lo2/rtf.pdf", "lo2/rtf-frames.pdf", "lo2/docx.pdf",
                             "lo2/docx-frames.pdf"}) {
        SCOPED_TRACE(back);
        const std::string text = TestTools::Run({"pdftotext", "-enc", "UTF-8", dir / back, "-"}).output;
        for (const char* word : {"Slanted", "Heavy", "Escaped", "vanish"})
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    }
}

TEST(SlideAndOdtPeers, APagePictureIsNamedByItsSlideAndItsManifest)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("pdfimages"))
        GTEST_SKIP() << "gs or pdfimages is not installed";
    ScratchDir dir;
    // A line of text above a grey ramp drawn as an image.
    const std::string pdf = dir / "p.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "p.ps",
                                        "%!PS\n/Times-Roman findfont 14 scalefont setfont\n"
                                        "72 700 moveto (A page with a picture below this line.) show\n"
                                        "gsave 100 400 translate 200 150 scale 8 8 8 [8 0 0 8 0 0]\n"
                                        "{<00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
                                        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff>} image\n"
                                        "grestore showpage\n",
                                        pdf)
                  .status,
              0);
    ASSERT_EQ(Vudconvert({"pptx", pdf, dir / "slides.pptx"}), "");
    ASSERT_EQ(Vudconvert({"odt", pdf, dir / "text.odt"}), "");
    EXPECT_EQ(PptxChecks::PackageProblems(dir / "slides.pptx"), "");
    XmlParts(dir / "slides.pptx", dir / "pptx");
    EXPECT_NE(ReadFile(dir / "pptx/ppt/slides/slide1.xml").find("r:embed=\"rId2\""), std::string::npos);
    EXPECT_NE(ReadFile(dir / "pptx/ppt/slides/_rels/slide1.xml.rels").find("Target=\"../media/image1.jpeg\""),
              std::string::npos);
    XmlParts(dir / "text.odt", dir / "odt");
    EXPECT_NE(ReadFile(dir / "odt/META-INF/manifest.xml").find("manifest:full-path=\"Pictures/1.png\""),
              std::string::npos);
    const TestTools::Result odf = TestTools::Run(
        {"/usr/bin/python3", "-c", "import sys\nfrom odf.opendocument import load\nload(sys.argv[1])", dir / "text.odt"});
    EXPECT_EQ(odf.status, 0) << odf.output;
    // LibreOffice shows the picture on the slide and on the page.
    ASSERT_SOFFICE_RAN(TestTools::Soffice(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "lo",
                                                            dir / "slides.pptx", dir / "text.odt"}),
                       dir / "profile");
    for (const char* back : {"lo/slides.pdf", "lo/text.pdf"}) {
        const std::string list = TestTools::Run({"pdfimages", "-list", dir / back}).output;
        EXPECT_NE(list.find("image"), std::string::npos) << back << "\n" << list;
    }
}
