// PPTX package parts written on their own into a package, read back with
// Python's zipfile and judged by xmllint.

#include "PageModelTestSupport.h"

#include "converter/Util/StringConv.h"
#include "converter/output/PDF2Document.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

namespace {

namespace fs = std::filesystem;

// The parts of the package at `path`, by name.
std::map<std::string, std::string> Parts(const std::string& path)
{
    const TestTools::Result r =
        TestTools::Run({"/usr/bin/python3", "-c",
                        "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                        "for n in z.namelist():\n    sys.stdout.write(n + '\\x00' + z.read(n).decode() + '\\x01')",
                        path});
    EXPECT_EQ(r.status, 0) << r.output;
    std::map<std::string, std::string> parts;
    std::size_t at = 0;
    for (std::size_t end; (end = r.output.find('\x01', at)) != std::string::npos; at = end + 1) {
        const std::size_t zero = r.output.find('\0', at);
        parts[r.output.substr(at, zero - at)] = r.output.substr(zero + 1, end - zero - 1);
    }
    return parts;
}

struct PptxParts {
    PptxParts()
    {
        TestDocument doc(std::vector<PageBox>{{612, 792, 0}});
        PDF2Document writer(&doc, doc.GetPage(1), PDF2Document::CT_PPTX);
        writer.OpenArchive(ToWStr(path));
        writer.CreateDocPropsAppPPT2007();
        writer.CreateDocPropsCorePPT2007();
        writer.Create_relsPPT2007();
        writer.CreateContentTypePPT2007(3);
        writer.CreatePptPresentationPPT2007(3, 612, 792);
        writer.CreatePpt_relsPresentationPPT2007(3);
        for (int i = 1; i <= 3; ++i)
            writer.CreateSlides_relsPPT2007(i, i == 2);
        writer.CloseArchive();
        writer.outputRemover.Detach();
        parts = Parts(path);
    }
    Corvanta::TestSupport::ScratchDir dir;
    std::string path = dir.Path() + "/p.pptx";
    std::map<std::string, std::string> parts;
};

} // namespace

TEST(PptxParts, PresentationSlideListSizeAndRelationships)
{
    PptxParts p;
    const std::string& pres = p.parts["ppt/presentation.xml"];
    EXPECT_NE(pres.find("     <p:sldId id=\"256\" r:id=\"rId2\" />\n     <p:sldId id=\"257\" r:id=\"rId3\" />\n"
                        "     <p:sldId id=\"258\" r:id=\"rId4\" />\n"),
              std::string::npos)
        << pres;
    EXPECT_NE(pres.find("<p:sldSz cx=\"7772400\" cy=\"10058400\" />"), std::string::npos);
    EXPECT_NE(pres.find("<a:lvl4pPr marL=\"1371600\" "), std::string::npos);
    EXPECT_NE(pres.find("<a:lvl9pPr marL=\"3657600\" "), std::string::npos);
    const std::string& rels = p.parts["ppt/_rels/presentation.xml.rels"];
    for (const char* rel :
         {"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/presProps",
          "rId6\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/viewProps",
          "rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme",
          "rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "tableStyles",
          "rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide\" "
          "Target=\"slides/slide3.xml\""})
        EXPECT_NE(rels.find(rel), std::string::npos) << rel;
    // The picture relationship only for the slide that stored its picture.
    for (int i = 1; i <= 3; ++i) {
        const std::string& slide = p.parts["ppt/slides/_rels/slide" + std::to_string(i) + ".xml.rels"];
        EXPECT_EQ(slide.find("Id=\"rId2\"") != std::string::npos, i == 2) << slide;
        EXPECT_NE(slide.find("Target=\"../slideLayouts/slideLayout7.xml\""), std::string::npos);
    }
}

TEST(PptxParts, ContentTypesAndProperties)
{
    PptxParts p;
    const std::string& types = p.parts["[Content_Types].xml"];
    const std::size_t layout6 = types.find("/ppt/slideLayouts/slideLayout6.xml");
    const std::size_t theme = types.find("/ppt/theme/theme1.xml");
    std::size_t last = layout6;
    for (int i = 1; i <= 3; ++i) {
        const std::size_t at = types.find("/ppt/slides/slide" + std::to_string(i) + ".xml");
        EXPECT_GT(at, last) << i;
        last = at;
    }
    EXPECT_LT(last, theme);
    EXPECT_EQ(std::regex_search(p.parts["docProps/core.xml"],
                                std::regex("<dcterms:created xsi:type=\"dcterms:W3CDTF\">\\d{4}-\\d\\d-\\d\\dT\\d\\d:"
                                           "\\d\\d:\\d\\dZ</dcterms:created>")),
              true)
        << p.parts["docProps/core.xml"];
    EXPECT_NE(p.parts["docProps/app.xml"].find("<vt:vector size=\"4\" baseType=\"variant\">"), std::string::npos);
    EXPECT_EQ(p.parts["_rels/.rels"].find("rId2"), std::string::npos);

    if (!fs::exists("/usr/bin/xmllint"))
        GTEST_SKIP() << "xmllint missing";
    Corvanta::TestSupport::ScratchDir out;
    for (const auto& [name, text] : p.parts) {
        const fs::path file = fs::path(out.Path()) / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        const auto r = TestTools::Run({"xmllint", "--noout", file.string()});
        EXPECT_EQ(r.status, 0) << name << ": " << r.output;
    }
}
