// Round trips of the presentation and simple RTF writers: a document made
// with python3-docx (paragraphs in several fonts and colours, a bordered
// table, a picture, a two-column page) is printed to PDF by LibreOffice and
// converted to "odp" and "rtf-simple", whole and with one page selected.
// python3-odf loads the presentation; LibreOffice's PDF of it has one page
// per selected page in the source's size, carries the picture and places the
// source's words where they were; the words of both outputs follow the
// source's; LibreOffice's DOCX of the RTF holds the source table row by row.
// A hostile page (markup characters, U+0001, a broken picture between two
// good ones) gives well-formed parts, balanced RTF groups and unbroken
// picture numbering.

#include "TextXMLFixtures.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::Exists;
using Corvanta::TestSupport::ScratchDir;

const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/PresentationRoundTripTest.py";

TestTools::Result Python(std::vector<std::string> args)
{
    args.insert(args.begin(), {"/usr/bin/python3", kScript});
    return TestTools::Run(args, TestTools::ErrorOutput::Passed);
}

using TextXMLTest::Vudconvert;

bool Office(const ScratchDir& dir, const std::string& format, const std::string& outDir, const std::string& file)
{
    return TestTools::Soffice(dir / "profile", {"--convert-to", format, "--outdir", outDir, file}).status == 0 &&
           Exists(outDir + "/" + file.substr(file.rfind('/') + 1, file.rfind('.') - file.rfind('/') - 1) + "." +
                  format);
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every XML part of the package passes xmllint; the first entry is the
// stored "mimetype".
void ExpectPackageSound(const ScratchDir& dir, const std::string& zip)
{
    const std::string out = dir / "unpacked";
    TestTools::Run({"rm", "-rf", out});
    ASSERT_EQ(TestTools::Run({"unzip", "-o", "-q", zip, "-d", out}).status, 0) << zip;
    const TestTools::Result lint =
        TestTools::Run({"/bin/sh", "-c", "find \"$1\" -name '*.xml' | xargs -r xmllint --noout", "sh", out});
    EXPECT_EQ(lint.status, 0) << zip << ": " << lint.output;
    const TestTools::Result first = TestTools::Run(
        {"/usr/bin/python3", "-c",
         "import sys, zipfile\ni = zipfile.ZipFile(sys.argv[1]).infolist()[0]\nprint(i.filename, i.compress_type)",
         zip});
    EXPECT_EQ(first.output, "mimetype 0\n") << zip;
}

std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> v;
    std::istringstream s(text);
    double d;
    while (s >> d)
        v.push_back(d);
    return v;
}

bool HaveOracles()
{
    for (const char* tool : {"soffice", "timeout", "unzip", "xmllint", "pdftotext", "pdfinfo", "pdfimages"})
        if (!TestTools::HaveProgram(tool))
            return false;
    return TestTools::Run({"/usr/bin/python3", "-c", "import docx, odf, PIL"}).status == 0;
}

TEST(PresentationRoundTrip, SlidesAndFlowingTextKeepTheSource)
{
    if (!HaveOracles())
        GTEST_SKIP() << "LibreOffice, poppler-utils, xmllint, python3-docx, python3-odf or python3-pil missing";
    ScratchDir dir;
    ASSERT_EQ(Python({"make", dir / "source.docx"}).status, 0);
    ASSERT_TRUE(Office(dir, "pdf", dir.Path(), dir / "source.docx"));
    const std::string source = dir / "source.pdf";
    ASSERT_NE(TestTools::Run({"pdfinfo", source}).output.find("Pages:           2"), std::string::npos);

    const struct {
        const char* pages;   // vudconvert's selection
        const char* judged;  // the source pages it stands for
        const char* name;
    } selections[] = {{"1-2", "all", "all"}, {"2-2", "2", "p2"}};
    for (const auto& sel : selections) {
        SCOPED_TRACE(sel.name);
        const std::string odp = dir / (std::string("slides-") + sel.name + ".odp");
        const std::string rtf = dir / (std::string("flow-") + sel.name + ".rtf");
        ASSERT_EQ(Vudconvert({"-p", sel.pages, "odp", source, odp}), "");
        ASSERT_EQ(Vudconvert({"-p", sel.pages, "rtf-simple", source, rtf}), "");
        ExpectPackageSound(dir, odp);
        const std::string slides = std::string(sel.name) == "all" ? "2\n" : "1\n";
        EXPECT_EQ(Python({"odf", odp}).output, slides);

        const std::string lo = dir / (std::string("lo-") + sel.name);
        ASSERT_TRUE(Office(dir, "pdf", lo, odp));
        const std::string slidesPdf = lo + "/slides-" + sel.name + ".pdf";
        const std::string info = TestTools::Run({"pdfinfo", slidesPdf}).output;
        EXPECT_NE(info.find("Pages:           " + slides.substr(0, 1)), std::string::npos) << info;
        EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
        for (double s : Numbers(Python({"similarity", source, slidesPdf, sel.judged}).output))
            EXPECT_GE(s, 0.98);
        const std::vector<double> near = Numbers(Python({"positions", source, slidesPdf, sel.judged}).output);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_GE(near[0], 0.95);
        // The picture of page 1 is a frame of its own beside the two
        // backgrounds; page 2 has only its background.
        const std::string images = TestTools::Run({"pdfimages", "-list", slidesPdf}).output;
        int count = 0;
        std::istringstream rows(images);
        for (std::string row; std::getline(rows, row);) {
            std::istringstream fields(row);
            std::string page, num, type;
            if (fields >> page >> num >> type && type == "image" && std::isdigit(static_cast<unsigned char>(page[0])))
                ++count;
        }
        EXPECT_EQ(count, std::string(sel.name) == "all" ? 3 : 1) << images;

        ASSERT_TRUE(Office(dir, "pdf", lo, rtf));
        const std::vector<double> flow =
            Numbers(Python({"flowing", source, lo + "/flow-" + sel.name + ".pdf", sel.judged}).output);
        ASSERT_EQ(flow.size(), 1u);
        EXPECT_GE(flow[0], 0.98);
        if (std::string(sel.name) == "all") {
            ASSERT_TRUE(Office(dir, "docx", lo, rtf));
            EXPECT_EQ(Python({"table", lo + "/flow-all.docx"}).output,
                      "Region|Units|Revenue\nNorth|120|4800\nSouth|95|3900\n");
        }
    }
}

TEST(PresentationRoundTrip, HostilePageEndsCleanly)
{
    if (!HaveOracles())
        GTEST_SKIP() << "LibreOffice, poppler-utils, xmllint, python3-docx, python3-odf or python3-pil missing";
    ScratchDir dir;
    ASSERT_EQ(Python({"hostile", dir / "hostile.pdf"}).status, 0);
    ASSERT_EQ(Vudconvert({"odp", dir / "hostile.pdf", dir / "h.odp"}), "");
    ASSERT_EQ(Vudconvert({"rtf-simple", dir / "hostile.pdf", dir / "h.rtf"}), "");
    ExpectPackageSound(dir, dir / "h.odp");
    EXPECT_EQ(Python({"odf", dir / "h.odp"}).output, "1\n");
    // Two good pictures around a broken one: two BMPs numbered without a
    // gap, and two frames naming them.
    const std::string list = TestTools::Run({"unzip", "-Z1", dir / "h.odp"}).output;
    EXPECT_NE(list.find("Pictures/1000000000.bmp"), std::string::npos) << list;
    EXPECT_NE(list.find("Pictures/1000000001.bmp"), std::string::npos) << list;
    EXPECT_EQ(list.find("Pictures/1000000002.bmp"), std::string::npos) << list;
    const std::string content = Slurp(dir / "unpacked/content.xml");
    EXPECT_NE(content.find("Pictures/1000000001.bmp"), std::string::npos);
    EXPECT_EQ(content.find("Pictures/1000000002.bmp"), std::string::npos);
    EXPECT_EQ(Python({"balanced", dir / "h.rtf"}).output, "yes\n");
    EXPECT_NE(Slurp(dir / "h.rtf").find("\\{x\\} <&>"), std::string::npos);
}

TEST(PresentationRoundTrip, FullDiskLeavesNoFile)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript missing";
    ScratchDir dir;
    const std::string ps = dir / "pages.ps";
    const std::string pdf = dir / "pages.pdf";
    {
        std::ofstream out(ps, std::ios::binary);
        out << TextXMLTest::kThreePages;
    }
    ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
    for (const char* format : {"odp", "rtf-simple"}) {
        const std::string out = dir / (std::string("full.") + format);
        EXPECT_EQ(TextXMLTest::VudconvertWithFileLimit({format, pdf, out}, 100), "ERR_FILE_IO\n") << format;
        EXPECT_FALSE(Exists(out)) << format;
    }
}

} // namespace
