// Drawings and pictures through vudconvert, judged by independent readers:
// a Ghostscript document of lines of several widths and colours, rectangles
// and a filled polygon; a picture and a picture under a two-subpath clip; 60
// pictures; a shading; rotated text. Converted to RTF and DOCX in both
// flavours: every DOCX relationship target exists and every media part is a
// JPEG or PNG that decodes; LibreOffice's PDF of each output shows the
// pictures, and outside the page's text its pages render as the source does
// (the metric of tests/support/ImageCompare.h).

#include "LibreOfficePrints.h"
#include "support/Ghostscript.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::Image;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

const char* const kGraphicsPs =
    "%!PS\n"
    "<< /PageSize [612 792] >> setpagedevice\n"
    "/Helvetica findfont 14 scalefont setfont\n"
    "72 740 moveto (Drawings) show\n"
    "0.5 setlinewidth 0 0 0 setrgbcolor 72 700 moveto 540 700 lineto stroke\n"
    "3 setlinewidth 1 0 0 setrgbcolor 72 650 moveto 300 650 lineto 300 500 lineto stroke\n"
    "6 setlinewidth 0 0 1 setrgbcolor 350 650 moveto 540 520 lineto stroke\n"
    "0 0.5 1 setrgbcolor 350 300 150 100 rectfill\n"
    "0 0.6 0 setrgbcolor newpath 100 200 moveto 250 200 lineto 175 330 lineto closepath fill\n"
    "2 setlinewidth 0.5 0 0.5 setrgbcolor 72 80 200 60 rectstroke\n"
    "showpage\n"
    "/Helvetica findfont 14 scalefont setfont\n"
    "72 740 moveto (Pictures) show\n"
    "gsave 72 450 translate 200 150 scale 16 16 8 [16 0 0 -16 0 16] {<00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff>} false 3 colorimage grestore\n"
    "gsave newpath 82 100 moveto 162 100 lineto 162 230 lineto 82 230 lineto closepath 182 110 moveto 262 110 lineto 262 210 lineto 182 210 lineto closepath clip newpath\n"
    "72 90 translate 200 150 scale 16 16 8 [16 0 0 -16 0 16] {<ff0000ffff0000ff00ff0000ff00ff0000ff00ff0000ff00ff0000ffff0000ff00ff0000ff00ff0000ff00ff0000ff>} false 3 colorimage grestore\n"
    "showpage\n"
    "/Helvetica findfont 14 scalefont setfont\n"
    "72 740 moveto (Sixty pictures) show\n"
    "0 1 59 { /i exch def gsave i 10 mod 50 mul 60 add i 10 idiv 60 mul 300 add translate 40 40 scale 4 4 8 [4 0 0 -4 0 4] {<00ff80ff0080ff00ff80ff0080ff00ff80ff0080ff00ff80ff0080ff00ff80ff00ff80ff0080ff00ff80ff0080ff00>} false 3 colorimage grestore } for\n"
    "showpage\n"
    "/Helvetica findfont 14 scalefont setfont\n"
    "72 740 moveto (Shading) show\n"
    "gsave << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [72 300 540 300] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> 72 200 468 300 rectclip shfill grestore\n"
    "showpage\n"
    "/Helvetica findfont 20 scalefont setfont\n"
    "72 740 moveto (Rotated text) show\n"
    "gsave 300 400 translate 30 rotate 0 0 moveto (Turned by thirty degrees) show grestore\n"
    "showpage\n";;

// Every relationship target of the package exists; every media part starts
// as a JPEG or PNG and decodes (djpeg, or the PNG reader of the zipfile
// check for PNG).
const char* const kPackagePy =
    "import sys, zipfile, re, subprocess, tempfile, os\n"
    "z = zipfile.ZipFile(sys.argv[1])\n"
    "names = set(z.namelist())\n"
    "for rels in [n for n in names if n.endswith('.rels')]:\n"
    "    base = os.path.dirname(os.path.dirname(rels))\n"
    "    for m in re.finditer(r'Target=\"([^\"]+)\"( TargetMode=\"External\")?', z.read(rels).decode()):\n"
    "        if m.group(2): continue\n"
    "        t = os.path.normpath(os.path.join(base, m.group(1))).lstrip('/')\n"
    "        if t not in names: sys.exit('missing target ' + t)\n"
    "media = [n for n in names if n.startswith('word/media/')]\n"
    "for n in media:\n"
    "    b = z.read(n)\n"
    "    if b[:3] == b'\\xff\\xd8\\xff':\n"
    "        r = subprocess.run(['djpeg', '-outfile', os.devnull], input=b)\n"
    "        if r.returncode: sys.exit('undecodable ' + n)\n"
    "    elif b[:8] != b'\\x89PNG\\r\\n\\x1a\\n': sys.exit('not a picture ' + n)\n"
    "print(len(media))\n";

// A document whose pages 2 to 6 carry the same header (a line of text and
// a logo) and footer; page 1 has its own first-page header.
const char* const kHeadFootPy =
    "import sys, zlib, struct, docx\n"
    "from docx.shared import Pt\n"
    "def png(path):\n"
    "    w = h = 24\n"
    "    raw = b''.join(b'\\x00' + bytes([200, 30, 30] * w) for y in range(h))\n"
    "    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
    "    open(path, 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))"
    " + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))\n"
    "png(sys.argv[2])\n"
    "d = docx.Document()\n"
    "st = d.styles['Normal']; st.font.name = 'Liberation Serif'; st.font.size = Pt(12)\n"
    "sec = d.sections[0]\n"
    "sec.different_first_page_header_footer = True\n"
    "hp = sec.header.paragraphs[0]\n"
    "hp.add_run().add_picture(sys.argv[2], width=Pt(18))\n"
    "hp.add_run('  Corvanta Quarterly Report')\n"
    "sec.footer.paragraphs[0].text = 'Confidential draft for review'\n"
    "for p in range(6):\n"
    "    for k in range(3):\n"
    "        d.add_paragraph('Page %d paragraph %d: body text that differs from page to page.' % (p + 1, k + 1))\n"
    "    if p < 5: d.add_page_break()\n"
    "d.save(sys.argv[1])\n";

// The header and footer texts of every section, as python3-docx finds them
// (text boxes included): "header|footer" per line.
const char* const kSectionsPy =
    "import sys, docx\n"
    "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}t'\n"
    "for s in docx.Document(sys.argv[1]).sections:\n"
    "    h = ''.join(t.text or '' for t in s.header._element.iter(W))\n"
    "    f = ''.join(t.text or '' for t in s.footer._element.iter(W))\n"
    "    print(h.strip() + '|' + f.strip())\n";

std::string Missing()
{
    for (const char* tool : {"gs", "soffice", "timeout", "pdftoppm", "pdfimages", "pdftotext", "djpeg"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx"}).status != 0)
        return "python3-docx";
    return "";
}

// Pictures per page of `pdf` as pdfimages lists them.
std::map<int, int> PicturesPerPage(const std::string& pdf)
{
    std::map<int, int> out;
    std::istringstream in(TestTools::Run({"pdfimages", "-list", pdf}).output);
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        int page = 0;
        if (n >= 2 && std::istringstream(line) >> page)
            ++out[page];
    }
    return out;
}

// Page `page` of `pdf` in gray at 36 dpi, rows from `top` points down.
Image Render(const ScratchDir& dir, const std::string& pdf, int page, const std::string& stem, int top)
{
    const std::string out = dir / stem;
    const std::string p = std::to_string(page);
    EXPECT_EQ(TestTools::Run({"pdftoppm", "-r", "36", "-gray", "-f", p, "-l", p, "-singlefile", "-png", pdf, out})
                  .status,
              0);
    Image whole;
    EXPECT_TRUE(Corvanta::TestSupport::ReadPng(out + ".png", whole));
    Image cut = whole;
    const unsigned skip = std::min<unsigned>(whole.height, static_cast<unsigned>(top / 2));
    cut.height = whole.height - skip;
    cut.pixels.assign(whole.pixels.begin() + static_cast<std::ptrdiff_t>(skip * whole.width * whole.channels),
                      whole.pixels.end());
    return cut;
}

} // namespace

TEST(WordGraphicsPeers, DrawingsAndPicturesReachTheOutputs)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    // Not "lines.ps": Ghostscript would find its own example of that name.
    const std::string source = dir / "graphics.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "graphics.ps", kGraphicsPs, source).status, 0);
    const LibreOfficePrints::Outputs formats = {{"rtf", "out-rtf.rtf"},
                                                {"rtf-frames", "out-rtf-frames.rtf"},
                                                {"docx", "out-docx.docx"},
                                                {"docx-frames", "out-docx-frames.docx"}};
    const std::vector<std::string> printed =
        LibreOfficePrints::ConvertAndPrint(dir.Path(), source, formats, [&](const auto& f) {
            if (f.second.find(".docx") == std::string::npos)
                return;
            const TestTools::Result p = TestTools::Run({"/usr/bin/python3", "-c", kPackagePy, dir / f.second});
            EXPECT_EQ(p.status, 0) << f.first << ": " << p.output;
            // Two pictures on page 2 (the clipped one stored once), sixty
            // background pieces on page 3, the shading's page on page 4.
            EXPECT_EQ(std::atoi(p.output.c_str()), 63) << f.first;
        });
    ASSERT_EQ(printed.size(), formats.size());

    std::vector<Image> reference;
    for (int page : {1, 3, 4})
        reference.push_back(Render(dir, source, page, "src" + std::to_string(page), 72));
    for (std::size_t n = 0; n < formats.size(); ++n) {
        const auto& f = formats[n];
        SCOPED_TRACE(f.first);
        const std::string& pdf = printed[n];
        std::map<int, int> pictures = PicturesPerPage(pdf);
        // LibreOffice draws no picture-filled free-form shape from RTF, so
        // the clipped picture counts in DOCX only.
        EXPECT_GE(pictures[2], f.second.find(".docx") != std::string::npos ? 2 : 1);
        EXPECT_EQ(pictures[3], 60);
        EXPECT_GE(pictures[4], 1);
        // Below the title line: drawings, pictures and the shading.
        int k = 0;
        for (int page : {1, 3, 4}) {
            const Image ours = Render(dir, pdf, page, f.first + std::to_string(page), 72);
            const auto c = Corvanta::TestSupport::CompareImages(reference[k++], ours, 64, 0.01, 0.004);
            EXPECT_TRUE(c.agrees) << "page " << page << ": " << c.Describe();
        }
    }
}

TEST(WordGraphicsPeers, RepeatedLinesBecomeRunningHeadersAndFooters)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string source = dir / "report.docx";
    ASSERT_EQ(TestTools::Run({"/usr/bin/python3", "-c", kHeadFootPy, source, dir / "logo.png"}).status, 0);
    const std::string profile = dir / "profile";
    ASSERT_SOFFICE_RAN(TestTools::Soffice(profile, {"--convert-to", "pdf", "--outdir", dir.Path(), source}), profile);
    const std::string pdf = dir / "report.pdf";
    const std::vector<std::string> options = {"-o", "AddHeader=true", "-o", "AutoHeader=true",
                                              "-o", "AddFooter=true", "-o", "AutoFooter=true"};
    std::vector<std::string> convert =
        TestTools::SofficeCommand(profile, {"--convert-to", "pdf", "--outdir", dir / "lo"});
    for (const std::string format : {"docx", "rtf"}) {
        std::vector<std::string> args = {VUDCONVERT_PATH};
        args.insert(args.end(), options.begin(), options.end());
        const std::string out = dir / ("out-" + format + "." + format);
        args.insert(args.end(), {format, pdf, out});
        const TestTools::Result r = TestTools::Run(args, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(r.status, 0) << format << ": " << r.output;
        convert.push_back(out);
    }
    // Page 1 has no header; pages 2 to 6 carry the repeated lines.
    const TestTools::Result sections = TestTools::Run({"/usr/bin/python3", "-c", kSectionsPy, dir / "out-docx.docx"});
    ASSERT_EQ(sections.status, 0) << sections.output;
    std::istringstream lines(sections.output);
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);)
        seen.push_back(line);
    ASSERT_EQ(seen.size(), 6u) << sections.output;
    EXPECT_EQ(seen[0], "|");
    for (std::size_t k = 1; k < 6; ++k)
        EXPECT_EQ(seen[k], "Corvanta Quarterly Report|Confidential draft for review") << k;
    const TestTools::Result media =
        TestTools::Run({"/usr/bin/python3", "-c", kPackagePy, dir / "out-docx.docx"});
    EXPECT_EQ(media.status, 0) << media.output;

    ASSERT_SOFFICE_RAN(TestTools::Run(convert), profile);
    for (const std::string name : {"out-docx", "out-rtf"}) {
        SCOPED_TRACE(name);
        const std::string lo = dir / ("lo/" + name + ".pdf");
        for (int page = 1; page <= 6; ++page) {
            const std::string p = std::to_string(page);
            const std::string text =
                TestTools::Run({"pdftotext", "-f", p, "-l", p, "-enc", "UTF-8", lo, "-"}).output;
            const bool running = page >= 2;
            EXPECT_EQ(text.find("Corvanta Quarterly Report") != std::string::npos, running) << page;
            EXPECT_EQ(text.find("Confidential draft for review") != std::string::npos, running) << page;
        }
    }
}

namespace {

// Black words over a light red picture, and a line below it.
const char* const kWordsOverPicturePs =
    "%!PS\n"
    "<< /PageSize [612 792] >> setpagedevice\n"
    "gsave 72 400 translate 468 300 scale /DeviceRGB setcolorspace\n"
    "<< /ImageType 1 /Width 2 /Height 2 /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [2 0 0 2 0 0]\n"
    "   /DataSource <FF9090 FFA0A0 FFA0A0 FF9090> >> image grestore\n"
    "0 setgray /Helvetica findfont 24 scalefont setfont\n"
    "100 540 moveto (Words over a photo) show\n"
    "/Helvetica findfont 12 scalefont setfont 72 360 moveto (A caption below it) show\n"
    "showpage\n";

} // namespace

// In every word-processor and slide format the words stay in front of the
// picture they lie on, as the reader shows them, and the picture shows.
TEST(WordGraphicsPeers, WordsOverAPictureStayInFront)
{
    const std::string missing = Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string source = dir / "over.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "over.ps", kWordsOverPicturePs, source).status, 0);
    const LibreOfficePrints::Outputs formats = {{"rtf", "o-rtf.rtf"},    {"rtf-frames", "o-rtf-frames.rtf"},
                                                {"docx", "o-docx.docx"}, {"docx-frames", "o-docx-frames.docx"},
                                                {"odt", "o-odt.odt"},    {"odp", "o-odp.odp"},
                                                {"pptx", "o-pptx.pptx"}};
    std::vector<std::string> pdfs = LibreOfficePrints::ConvertAndPrint(dir.Path(), source, formats);
    ASSERT_EQ(pdfs.size(), formats.size());
    pdfs.insert(pdfs.begin(), source);
    // The picture's box at 36 dpi (half a pixel a point), rows from the top.
    const unsigned left = 36, right = 270, top = (792 - 700) / 2, bottom = (792 - 400) / 2;
    for (const std::string& pdf : pdfs) {
        SCOPED_TRACE(pdf);
        const std::string text = TestTools::Run({"pdftotext", pdf, "-"}).output;
        EXPECT_NE(text.find("Words over a photo"), std::string::npos) << text;
        const Image page = Render(dir, pdf, 1, "page", 0);
        ASSERT_GE(page.width, right);
        ASSERT_GE(page.height, bottom);
        // Dark pixels of the words inside the box; the picture's light red
        // (gray about 180) over most of it.
        std::size_t ink = 0, picture = 0;
        for (unsigned y = top; y < bottom; ++y)
            for (unsigned x = left; x < right; ++x) {
                const int g = page.At(x, y, 0);
                ink += g < 80;
                picture += g >= 140 && g <= 215;
            }
        EXPECT_GE(ink, 40u) << "the words are hidden";
        EXPECT_GE(picture, (right - left) * (bottom - top) * 6 / 10) << "the picture is not shown";
    }
}
