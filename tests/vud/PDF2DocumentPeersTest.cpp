// Real files through vudconvert, judged by independent readers: Ghostscript
// pages of US Letter, A4 and 2000 x 1000 points, a python3-docx document of
// several page sizes (one landscape) exported by LibreOffice, PDFs whose font
// names are hostile, and the machine's PDFs. Every DOCX loads in python3-docx
// with one section per selected page of the source's size (fitted to 22
// inches when larger) and orientation (pdfinfo), every XML part passes xmllint, every relationship of a PPTX
// names a part it holds and every part has a content type, and LibreOffice
// turns every file into a PDF of as many pages as were selected (a
// presentation's slides all in the size of the last page).

#include "../dod/MachinePdfs.h"
#include "PptxChecks.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

const char* const kFormats[] = {"rtf", "rtf-frames", "docx", "docx-frames", "odt", "pptx"};

struct PageSize {
    double width, height;
};

bool HaveTools(std::string& missing)
{
    for (const char* tool : {"gs", "pdfinfo", "xmllint", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool)) {
            missing = tool;
            return false;
        }
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx"}).status != 0) {
        missing = "python3-docx";
        return false;
    }
    if (TestTools::Run({"/usr/bin/python3", "-c", "import odf"}).status != 0) {
        missing = "python3-odf";
        return false;
    }
    return true;
}

// The displayed page sizes of pages first to last, by pdfinfo.
std::vector<PageSize> PdfPageSizes(const std::string& pdf, int first, int last)
{
    const TestTools::Result r = TestTools::Run(
        {"pdfinfo", "-f", std::to_string(first), "-l", std::to_string(last), pdf}, TestTools::ErrorOutput::Passed);
    std::map<int, PageSize> sizes;
    std::map<int, int> rotations;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        int n = 0, rot = 0;
        double w = 0, h = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &n, &w, &h) == 3)
            sizes[n] = {w, h};
        else if (std::sscanf(line.c_str(), "Page %d rot: %d", &n, &rot) == 2)
            rotations[n] = rot;
    }
    std::vector<PageSize> out;
    for (auto& [n, size] : sizes) {
        if (rotations[n] % 180 != 0)
            std::swap(size.width, size.height);
        out.push_back(size);
    }
    return out;
}

int PdfPages(const std::string& pdf)
{
    const TestTools::Result r = TestTools::Run({"pdfinfo", pdf}, TestTools::ErrorOutput::Passed);
    const std::size_t at = r.output.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(r.output.c_str() + at + 6);
}

// The sections of a DOCX that start a page, as python3-docx reads them:
// width, height in points and whether it is landscape, one line each. (A
// continuous section, the columns of a part of a page, starts none.)
std::vector<std::string> DocxSections(const std::string& docx)
{
    const TestTools::Result r =
        TestTools::Run({"/usr/bin/python3", "-c",
                        "import sys, docx\nfrom docx.enum.section import WD_ORIENT, WD_SECTION\n"
                        "for s in docx.Document(sys.argv[1]).sections:\n"
                        "    if s.start_type != WD_SECTION.CONTINUOUS:\n"
                        "        print('%d %d %d' % (round(s.page_width.pt), round(s.page_height.pt),"
                        " s.orientation == WD_ORIENT.LANDSCAPE))\n",
                        docx},
                       TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << docx;
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every XML part of the package passes xmllint; the package has at least
// `leastParts` of them.
void ExpectWellFormedParts(const std::string& docx, const std::string& folder, int leastParts = 10)
{
    const TestTools::Result r =
        TestTools::Run({"/usr/bin/python3", "-c",
                        "import sys, zipfile\nz = "
                        "zipfile.ZipFile(sys.argv[1])\nz.extractall(sys.argv[2])\nprint('\\n'.join(z.namelist()))",
                        docx, folder},
                       TestTools::ErrorOutput::Passed);
    ASSERT_EQ(r.status, 0) << docx;
    std::istringstream in(r.output);
    int parts = 0;
    for (std::string name; std::getline(in, name);) {
        if (name.size() < 4 || (name.substr(name.size() - 4) != ".xml" && name.substr(name.size() - 5) != ".rels"))
            continue;
        ++parts;
        const TestTools::Result lint = TestTools::Run({"xmllint", "--noout", folder + "/" + name});
        EXPECT_EQ(lint.status, 0) << docx << ": " << name << "\n" << lint.output;
    }
    EXPECT_GE(parts, leastParts) << docx;
}

// Runs LibreOffice once over `files`, writing them as `format` (PDF unless
// told) into `outdir`.
bool OfficeConvert(const std::vector<std::string>& files, const std::string& outdir, const std::string& profile,
                   const std::string& format = "pdf")
{
    std::vector<std::string> args =
        TestTools::SofficeCommand(profile, {"--convert-to", format, "--outdir", outdir}, 600);
    args.insert(args.end(), files.begin(), files.end());
    return TestTools::Run(args).status == 0;
}

std::string Vudconvert(const std::vector<std::string>& args)
{
    std::vector<std::string> full = {VUDCONVERT_PATH};
    full.insert(full.end(), args.begin(), args.end());
    const TestTools::Result r = TestTools::Run(full, TestTools::ErrorOutput::Passed);
    return r.status == 0 ? std::string() : "status " + std::to_string(r.status) + ": " + r.output;
}

const char* const kSizesPs = "%!PS\n"
                             "/Helvetica findfont 20 scalefont setfont\n"
                             "<< /PageSize [612 792] >> setpagedevice 72 700 moveto (US Letter) show showpage\n"
                             "<< /PageSize [595 842] >> setpagedevice 72 700 moveto (A4) show showpage\n"
                             "<< /PageSize [2000 1000] >> setpagedevice 72 700 moveto (Wide) show showpage\n";

// Three sections: US Letter, A5 and A4 landscape, each with two paragraphs.
const char* const kSectionsPy =
    "import sys, docx\nfrom docx.shared import Pt\nfrom docx.enum.section import WD_ORIENT, WD_SECTION\n"
    "d = docx.Document()\n"
    "st = d.styles['Normal']; st.font.name = 'Liberation Serif'; st.font.size = Pt(12)\n"
    "sizes = [(612, 792, False), (420, 595, False), (842, 595, True)]\n"
    "for i, (w, h, land) in enumerate(sizes):\n"
    "    s = d.sections[0] if i == 0 else d.add_section(WD_SECTION.NEW_PAGE)\n"
    "    s.page_width = Pt(w); s.page_height = Pt(h)\n"
    "    s.orientation = WD_ORIENT.LANDSCAPE if land else WD_ORIENT.PORTRAIT\n"
    "    d.add_paragraph('Page %d of the section test, %d by %d points.' % (i + 1, w, h))\n"
    "    d.add_paragraph('A second paragraph on the same page.')\n"
    "d.save(sys.argv[1])\n";

// Writes a one-page PDF whose two fonts are named with the characters that
// break RTF and XML, and with letters outside Windows-1252.
const char* const kHostilePy =
    "import sys\n"
    "names = [b'Q#22#26#3C#7B#7D#5C#3B#E9#D0#96', b'Caf#C3#A9#20#E2#82#AC']\n"
    "objs = [b'<< /Type /Catalog /Pages 2 0 R >>', b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',\n"
    "        b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R'\n"
    "        b' /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>']\n"
    "c = b'BT /F1 24 Tf 72 700 Td (Hostile one) Tj ET BT /F2 24 Tf 72 600 Td (Hostile two) Tj ET'\n"
    "objs.append(b'<< /Length %d >>\\nstream\\n' % len(c) + c + b'\\nendstream')\n"
    "for n in names:\n"
    "    objs.append(b'<< /Type /Font /Subtype /Type1 /BaseFont /' + n + b' /Encoding /WinAnsiEncoding >>')\n"
    "out = b'%PDF-1.4\\n'; offs = []\n"
    "for i, o in enumerate(objs):\n"
    "    offs.append(len(out)); out += b'%d 0 obj\\n' % (i + 1) + o + b'\\nendobj\\n'\n"
    "x = len(out); out += b'xref\\n0 %d\\n0000000000 65535 f \\n' % (len(objs) + 1)\n"
    "for o in offs:\n"
    "    out += b'%010d 00000 n \\n' % o\n"
    "out += b'trailer\\n<< /Size %d /Root 1 0 R >>\\nstartxref\\n%d\\n%%%%EOF\\n' % (len(objs) + 1, x)\n"
    "open(sys.argv[1], 'wb').write(out)\n";

// The fixture PDFs, made once per test program in the build tree, the
// LibreOffice export cached under the hash of its generator.
struct Fixtures {
    std::string sizes, sections, hostile;
    std::string error;
};

const Fixtures& MakeFixtures()
{
    static Fixtures f = [] {
        Fixtures r;
        const std::string dir = std::string(CORVANTA_BINARY_DIR) + "/vud-fixtures/writer-" +
                                std::to_string(std::hash<std::string>()(std::string(kSizesPs) + kSectionsPy));
        fs::create_directories(dir);
        r.sizes = dir + "/sizes.pdf";
        r.sections = dir + "/sections.pdf";
        r.hostile = dir + "/hostile.pdf";
        // Each fixture is made in a private folder and renamed into place
        // complete, so that test processes running at once never read a part
        // of one.
        ScratchDir scratch;
        if (!fs::exists(r.sizes)) {
            if (TestTools::PdfFromProgram(scratch / "sizes.ps", kSizesPs, scratch / "sizes.pdf").status != 0 ||
                std::rename((scratch / "sizes.pdf").c_str(), r.sizes.c_str()) != 0)
                r.error = "gs failed";
        }
        if (!fs::exists(r.hostile) &&
            (TestTools::Run({"/usr/bin/python3", "-c", kHostilePy, scratch / "hostile.pdf"}).status != 0 ||
             std::rename((scratch / "hostile.pdf").c_str(), r.hostile.c_str()) != 0))
            r.error = "the hostile PDF was not written";
        if (!fs::exists(r.sections)) {
            if (TestTools::Run({"/usr/bin/python3", "-c", kSectionsPy, scratch / "sections.docx"}).status != 0 ||
                !OfficeConvert({scratch / "sections.docx"}, scratch.Path(), scratch / "profile") ||
                std::rename((scratch / "sections.pdf").c_str(), r.sections.c_str()) != 0)
                r.error = "LibreOffice did not export the sections document";
        }
        return r;
    }();
    return f;
}

// Converts pages first to last of `pdf` to every format, then judges the
// files.
void ConvertAndJudge(const std::string& pdf, int first, int last, const std::vector<std::string>& options = {})
{
    ScratchDir out;
    std::vector<std::string> converted;
    for (const char* format : kFormats) {
        const std::string extension = format[0] == 'r'   ? ".rtf"
                                      : format[0] == 'o' ? ".odt"
                                      : format[0] == 'p' ? ".pptx"
                                                         : ".docx";
        const std::string target = out / (std::string("out-") + format + extension);
        std::vector<std::string> args = options;
        args.insert(args.end(), {"-p", std::to_string(first) + "-" + std::to_string(last), format, pdf, target});
        EXPECT_EQ(Vudconvert(args), "") << format << " " << pdf;
        converted.push_back(target);
    }
    const std::vector<PageSize> source = PdfPageSizes(pdf, first, last);
    ASSERT_EQ(static_cast<int>(source.size()), last - first + 1) << pdf;
    for (const std::string& file : converted) {
        if (file.substr(file.size() - 4) == ".odt" && fs::exists(file)) {
            ScratchDir parts;
            ExpectWellFormedParts(file, parts.Path(), 3);
            // python3-odf loads it; the stored "mimetype" comes first.
            const TestTools::Result odf =
                TestTools::Run({"/usr/bin/python3", "-c",
                                "import sys, zipfile\nfrom odf.opendocument import load\nload(sys.argv[1])\n"
                                "i = zipfile.ZipFile(sys.argv[1]).infolist()[0]\nprint(i.filename, i.compress_type)",
                                file});
            EXPECT_EQ(odf.output, "mimetype 0\n") << file;
            // One master page per selected page.
            const std::string styles = ReadFile(parts / "styles.xml");
            int masters = 0;
            for (std::size_t at = styles.find("<style:master-page "); at != std::string::npos;
                 at = styles.find("<style:master-page ", at + 1))
                ++masters;
            EXPECT_EQ(masters, last - first + 1) << file;
        }
        if (file.substr(file.size() - 5) == ".pptx" && fs::exists(file)) {
            ScratchDir parts;
            ExpectWellFormedParts(file, parts.Path(), 28);
            EXPECT_EQ(PptxChecks::PackageProblems(file), "") << file;
        }
        if (file.substr(file.size() - 5) != ".docx" || !fs::exists(file))
            continue;
        const std::vector<std::string> sections = DocxSections(file);
        ASSERT_EQ(sections.size(), source.size()) << file;
        for (std::size_t i = 0; i < source.size(); ++i) {
            int w = 0, h = 0, landscape = 0;
            ASSERT_EQ(std::sscanf(sections[i].c_str(), "%d %d %d", &w, &h, &landscape), 3);
            // A page larger than Word's 22 inches (1584 points) is fitted to
            // them, its sides in proportion.
            const double fit = std::min(1.0, 1584.0 / std::max(source[i].width, source[i].height));
            EXPECT_LE(std::fabs(w - source[i].width * fit), 1.0) << file << " section " << i + 1;
            EXPECT_LE(std::fabs(h - source[i].height * fit), 1.0) << file << " section " << i + 1;
            EXPECT_EQ(landscape != 0, source[i].width > source[i].height) << file << " section " << i + 1;
        }
        ScratchDir parts;
        ExpectWellFormedParts(file, parts.Path());
    }
    ScratchDir pdfs;
    ASSERT_TRUE(OfficeConvert(converted, pdfs.Path(), pdfs / "profile"));
    for (const std::string& file : converted) {
        const std::string stem = fs::path(file).stem().string();
        EXPECT_EQ(PdfPages(pdfs / (stem + ".pdf")), last - first + 1) << file;
        if (fs::path(file).extension() == ".pptx") {
            // One slide size holds every page: the widest and the longest.
            double width = 0, height = 0;
            for (const PageSize& page : source) {
                width = std::max(width, page.width);
                height = std::max(height, page.height);
            }
            for (const PageSize& slide : PdfPageSizes(pdfs / (stem + ".pdf"), 1, last - first + 1)) {
                EXPECT_LE(std::fabs(slide.width - width), 1.0) << file;
                EXPECT_LE(std::fabs(slide.height - height), 1.0) << file;
            }
        }
    }
}

} // namespace

TEST(PDF2DocumentPeers, GhostscriptAndLibreOfficePagesKeepTheirSizes)
{
    std::string missing;
    if (!HaveTools(missing))
        GTEST_SKIP() << missing << " is not installed";
    const Fixtures& f = MakeFixtures();
    ASSERT_EQ(f.error, "");
    ConvertAndJudge(f.sizes, 1, 3);
    ConvertAndJudge(f.sections, 1, 3);
    // A selection of pages: the second alone.
    ConvertAndJudge(f.sections, 2, 2);
}

TEST(PDF2DocumentPeers, HostileFontNamesAreEscaped)
{
    std::string missing;
    if (!HaveTools(missing))
        GTEST_SKIP() << missing << " is not installed";
    const Fixtures& f = MakeFixtures();
    ASSERT_EQ(f.error, "");
    ScratchDir out;
    ASSERT_EQ(Vudconvert({"-o", "KeepOrigFontNames=true", "rtf", f.hostile, out / "h.rtf"}), "");
    const std::string rtf = ReadFile(out / "h.rtf");
    // The name's bytes are read one character each: "\xE9" is e acute,
    // "\xD0" Eth, "\x96" a C1 control, which Windows-1252 lacks.
    EXPECT_NE(rtf.find("{\\f2 Q\"&<\\{\\}\\\\\\'e9\\'d0\\u150?;}"), std::string::npos) << rtf.substr(0, 200);
    EXPECT_NE(rtf.find("{\\f3 Caf\\'e9 \\'80;}"), std::string::npos) << rtf.substr(0, 200);
    // LibreOffice reads both names back from the font table whole: its flat
    // ODT declares a font face for each.
    ASSERT_TRUE(OfficeConvert({out / "h.rtf"}, out.Path(), out / "profile", "fodt"));
    const std::string fodt = ReadFile(out / "h.fodt");
    EXPECT_NE(fodt.find("style:font-face style:name=\"Caf\u00e9 \u20ac\""), std::string::npos);
    EXPECT_NE(fodt.find("style:font-face style:name=\"Q&quot;&amp;&lt;{}\\\u00e9\u00d0\u0096\""), std::string::npos);
    ConvertAndJudge(f.hostile, 1, 1, {"-o", "KeepOrigFontNames=true"});
}

class PDF2DocumentMachinePdfs : public testing::TestWithParam<std::string> {};

TEST_P(PDF2DocumentMachinePdfs, ConvertsToEveryFormat)
{
    if (GetParam().empty())
        GTEST_SKIP() << "the machine holds no PDF";
    std::string missing;
    if (!HaveTools(missing))
        GTEST_SKIP() << missing << " is not installed";
    const TestTools::Result info = TestTools::Run({"pdfinfo", GetParam()}, TestTools::ErrorOutput::Passed);
    if (info.status != 0)
        GTEST_SKIP() << "pdfinfo cannot read " << GetParam();
    const int pages = PdfPages(GetParam());
    ASSERT_GT(pages, 0);
    ConvertAndJudge(GetParam(), 1, std::min(pages, 4));
}

INSTANTIATE_TEST_SUITE_P(Files, PDF2DocumentMachinePdfs, testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return CorvantaTest::PathTestName(info.param);
                         });
