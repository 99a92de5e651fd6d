// PPTX package parts written on their own into a package, read back with
// Python's zipfile and judged by xmllint; whole runs of the presentation
// writer over blank pages: the entries in their order, the slide size that
// holds every page, the template parts, the relationships and content types, and
// the failures that leave nothing behind.

#include "PageModelTestSupport.h"
#include "PptxChecks.h"

#include "converter/Initialize.h"
#include "converter/Error.h"
#include "converter/Util/StringConv.h"
#include "converter/output/PDF2Document.h"

#include "DOD/DAL/Initialize.h"
#include "support/ExpectEngineError.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

namespace {

namespace fs = std::filesystem;

// The parts of the package at `path`, by name.
std::map<std::string, std::string> Parts(const std::string& path)
{
    // Each part arrives as its name, a zero byte, its text and byte 1. XML 1.0 allows neither
    // byte, so they cannot occur inside a part. The map sorts by name and so loses the package
    // order, which Entries keeps.
    const TestTools::Result r =
        TestTools::Run({"/usr/bin/python3", "-c",
                        "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                        "for n in z.namelist():\n    sys.stdout.write(n + '\\x00' + z.read(n).decode() + '\\x01')",
                        path});
    EXPECT_EQ(r.status, 0) << r.output;
    std::map<std::string, std::string> parts;
    std::size_t at = 0;
    for (std::size_t end; (end = r.output.find('\x01', at)) != std::string::npos; at = end + 1) {
        // For name "a" and text "x" starting at 0, the zero byte is at 1 and byte 1 at 3: the name
        // is one character from 0, the text 3 - 1 - 1 = 1 character from 2.
        const std::size_t zero = r.output.find('\0', at);
        parts[r.output.substr(at, zero - at)] = r.output.substr(zero + 1, end - zero - 1);
    }
    return parts;
}

struct PptxParts {
    PptxParts()
    {
        TestDocument doc(std::vector<PageBox>{{612, 792, 0}});
        // No engine is started and no slide is drawn: the part writers called here need just an
        // open archive and the numbers passed to them.
        PDF2Document writer(&doc, doc.GetPage(1), PDF2Document::CT_PPTX);
        writer.OpenArchive(ToWStr(path));
        writer.CreateDocPropsAppPPT2007();
        writer.CreateDocPropsCorePPT2007();
        writer.Create_relsPPT2007();
        // The same slide count goes to the content types, the presentation and its relationships;
        // the three parts refer to the same slides and would contradict each other if the counts
        // differed.
        writer.CreateContentTypePPT2007(3);
        writer.CreatePptPresentationPPT2007(3, 612, 792);
        writer.CreatePpt_relsPresentationPPT2007(3);
        // The flag tells whether the slide stored a picture; it is set for slide 2 alone, so that
        // both outcomes can be compared.
        for (int i = 1; i <= 3; ++i)
            writer.CreateSlides_relsPPT2007(i, i == 2);
        // A ZIP file gets its directory at the end, so the package cannot be read before the
        // archive is closed.
        writer.CloseArchive();
        writer.outputRemover.Detach();
        parts = Parts(path);
    }
    // Must stay ahead of path, whose initialiser calls dir.Path(): members are initialised in the
    // order of their declaration.
    Corvanta::TestSupport::ScratchDir dir;
    std::string path = dir.Path() + "/p.pptx";
    std::map<std::string, std::string> parts;
};

} // namespace

TEST(PptxParts, PresentationSlideListSizeAndRelationships)
{
    PptxParts p;
    const std::string& pres = p.parts["ppt/presentation.xml"];
    // Slide ids start at 256, the lowest the format allows, and slide relationships at rId2. Slide
    // i therefore has id 255 + i and rId i + 1: slide 3 gets 258 and rId4.
    EXPECT_NE(pres.find("     <p:sldId id=\"256\" r:id=\"rId2\" />\n     <p:sldId id=\"257\" r:id=\"rId3\" />\n"
                        "     <p:sldId id=\"258\" r:id=\"rId4\" />\n"),
              std::string::npos)
        << pres;
    // Sizes are in EMU, 12700 to a point: 612 x 12700 = 7772400 and 792 x 12700 = 10058400.
    EXPECT_NE(pres.find("<p:sldSz cx=\"7772400\" cy=\"10058400\" />"), std::string::npos);
    // Each list level is indented by another 457200 EMU, half an inch: level 4 has 3 x 457200 =
    // 1371600 and level 9 has 8 x 457200 = 3657600.
    EXPECT_NE(pres.find("<a:lvl4pPr marL=\"1371600\" "), std::string::npos);
    EXPECT_NE(pres.find("<a:lvl9pPr marL=\"3657600\" "), std::string::npos);
    const std::string& rels = p.parts["ppt/_rels/presentation.xml.rels"];
    // The fixed parts are numbered after the slides, so their ids shift with the slide count:
    // three slides take rId2 to rId4, and the properties, theme and table styles follow as rId5 to
    // rId8.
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
        // Indexing the map with an unknown name yields an empty text. For slides 1 and 3 the
        // picture check would pass on that, but the layout check after it would not.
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
    // The slides must stand between layout 6 and the theme, in ascending order. A slide that is
    // not found gives npos, the largest value, so the next comparison with it fails.
    std::size_t last = layout6;
    for (int i = 1; i <= 3; ++i) {
        const std::size_t at = types.find("/ppt/slides/slide" + std::to_string(i) + ".xml");
        EXPECT_GT(at, last) << i;
        last = at;
    }
    EXPECT_LT(last, theme);
    // The time differs from run to run, so just its form is checked: UTC with seconds and a
    // closing Z.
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
        // Part names contain folders, such as ppt/_rels, which have to be created before the file
        // can be written.
        const fs::path file = fs::path(out.Path()) / name;
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so xmllint finds the
        // complete text on disk.
        std::ofstream(file, std::ios::binary) << text;
        const auto r = TestTools::Run({"xmllint", "--noout", file.string()});
        EXPECT_EQ(r.status, 0) << name << ": " << r.output;
    }
}

// Whole runs -----------------------------------------------------------------------

namespace {

// The engine with a private resource folder holding a copy of the build's
// "PPTX" templates, and a private temporary folder.
class PptxEngine {
public:
    PptxEngine()
    {
        // The copy lets a test delete a template without harming the build's own folder, which
        // other tests read as well.
        fs::copy(std::string(CORVANTA_DATA_DIR) + "/PPTX", fs::path(m_resources.Path()) / "PPTX",
                 fs::copy_options::recursive);
        using namespace Corvanta::DOD;
        m_dal = !DAL::Initialize({CORVANTA_DATA_DIR}, m_dalTemp.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                                 DAL::CS_ISO_COATED_V2, true)
                     .Failed();
        // The converter looks for its resources in the private folder, while the DAL above uses
        // the build's data folder directly.
        m_vud = !Initialize({ToWStr(m_resources.Path())}, ToWStr(m_temp.Path()), nullptr).Failed();
        EXPECT_TRUE(m_dal && m_vud);
    }
    // The converter goes down before the DAL, the reverse of the start, and each only if it came
    // up.
    ~PptxEngine()
    {
        if (m_vud)
            UnInitialize();
        if (m_dal)
            Corvanta::DOD::DAL::UnInitialize();
    }
    std::string Resources() const { return m_resources.Path(); }

private:
    Corvanta::TestSupport::ScratchDir m_resources, m_temp, m_dalTemp;
    bool m_dal = false, m_vud = false;
};

// The entry names of a package in their order.
std::vector<std::string> Entries(const std::string& path)
{
    // The exit status is not checked here; a failed run produces a list that does not match the
    // one the caller expects.
    const TestTools::Result r = TestTools::Run(
        {"/usr/bin/python3", "-c", "import sys, zipfile\nprint('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))",
         path});
    std::vector<std::string> names;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

} // namespace

// One slide size holds every page: the widest and the longest page as
// shown (turned pages turned), clamped to the sizes readers accept.
TEST(PptxPackage, SlidesInOrderSizedToHoldEveryPage)
{
    PptxEngine engine;
    struct Case {
        const char* what;
        std::vector<PageBox> pages;
        // Width and length are each the largest over all pages, possibly from different pages.
        // Pages of 612 x 792, 2000 x 1000 and 595 x 842 give 2000 x 1000 points, or 25400000 x
        // 12700000 EMU. A Letter page beside a turned one gives 792 both ways. The limits are 1
        // inch, 914400, and 56 inches, 51206400: 5000 points are cut to the latter, and 40 x 60 is
        // raised to 1 inch on both sides.
        const char* size;
    };
    const std::vector<Case> cases = {
        {"three pages, a wide one between letter and A4", {{612, 792, 0}, {2000, 1000, 0}, {595, 842, 0}},
         "<p:sldSz cx=\"25400000\" cy=\"12700000\" />"},
        {"a portrait page before a last page turned by 90 degrees", {{612, 792, 0}, {612, 792, 90}},
         "<p:sldSz cx=\"10058400\" cy=\"10058400\" />"},
        {"A4 alone", {{595, 842, 0}}, "<p:sldSz cx=\"7556500\" cy=\"10693400\" />"},
        {"sides beyond 56 inches are clamped", {{612, 792, 0}, {5000, 50, 0}},
         "<p:sldSz cx=\"51206400\" cy=\"10058400\" />"},
        {"sides below 1 inch are raised", {{40, 50, 0}, {30, 60, 0}}, "<p:sldSz cx=\"914400\" cy=\"914400\" />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Corvanta::TestSupport::ScratchDir dir;
        const std::string path = dir.Path() + "/out.pptx";
        TestDocument doc(c.pages);
        doc.SelectAllPages();
        { PDF2Document writer(&doc, PDF2Document::CT_PPTX, ToWStr(path), nullptr); }
        const int n = static_cast<int>(c.pages.size());
        // The list is built in package order. The slides come before the content types and the
        // presentation part, and their relationships follow only after those.
        std::vector<std::string> expected = {"docProps/app.xml", "docProps/core.xml", "_rels/.rels"};
        for (int i = 1; i <= n; ++i)
            expected.push_back("ppt/slides/slide" + std::to_string(i) + ".xml");
        for (const char* part : {"[Content_Types].xml", "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels"})
            expected.push_back(part);
        for (int i = 1; i <= n; ++i)
            expected.push_back("ppt/slides/_rels/slide" + std::to_string(i) + ".xml.rels");
        for (const char* part :
             {"ppt/theme/theme1.xml", "ppt/slideMasters/slideMaster1.xml", "ppt/slideMasters/_rels/slideMaster1.xml.rels"})
            expected.push_back(part);
        // Each layout is followed directly by its own relationships, unlike the slides, whose
        // relationships form a group of their own.
        for (int k = 1; k <= 11; ++k) {
            expected.push_back("ppt/slideLayouts/slideLayout" + std::to_string(k) + ".xml");
            expected.push_back("ppt/slideLayouts/_rels/slideLayout" + std::to_string(k) + ".xml.rels");
        }
        for (const char* part : {"ppt/presProps.xml", "ppt/tableStyles.xml", "ppt/viewProps.xml"})
            expected.push_back(part);
        // Comparing whole lists catches an entry that is missing, added, repeated or out of place.
        EXPECT_EQ(Entries(path), expected);
        std::map<std::string, std::string> parts = Parts(path);
        EXPECT_NE(parts["ppt/presentation.xml"].find(c.size), std::string::npos) << parts["ppt/presentation.xml"];
        // Blank pages store no picture: no slide names one.
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(parts["ppt/slides/_rels/slide" + std::to_string(i) + ".xml.rels"].find("rId2"), std::string::npos);
        EXPECT_EQ(PptxChecks::PackageProblems(path), "");
        // A plain condition instead of a skip: skipping would end the test and leave the remaining
        // cases unchecked.
        if (fs::exists("/usr/bin/xmllint"))
            for (const auto& [name, text] : parts) {
                const fs::path file = fs::path(dir.Path()) / "parts" / name;
                fs::create_directories(file.parent_path());
                std::ofstream(file, std::ios::binary) << text;
                const auto r = TestTools::Run({"xmllint", "--noout", file.string()});
                EXPECT_EQ(r.status, 0) << name << ": " << r.output;
            }
    }
}

TEST(PptxPackage, MissingTemplateLeavesNothingAndAThousandPagesConvert)
{
    // All three stand behind the slides in the package order checked above, viewProps.xml as the
    // very last entry.
    for (const char* missing :
         {"ppt/viewProps.xml", "ppt/slideLayouts/slideLayout11.xml", "ppt/slideMasters/_rels/slideMaster1.xml.rels"}) {
        SCOPED_TRACE(missing);
        PptxEngine engine;
        // The template is deleted after the engine has started, so the error has to come from the
        // conversion itself.
        fs::remove(fs::path(engine.Resources()) / "PPTX" / missing);
        Corvanta::TestSupport::ScratchDir dir;
        TestDocument doc(std::vector<PageBox>{{612, 792, 0}, {595, 842, 0}});
        doc.SelectAllPages();
        // Without this flag, a run that did not throw would pass over the checks in the handler
        // unnoticed.
        bool thrown = false;
        try {
            // When a constructor throws, the object's own destructor does not run, only those of
            // its finished members. Removing the partial file cannot be left to the writer's
            // destructor.
            PDF2Document writer(&doc, PDF2Document::CT_PPTX, ToWStr(dir.Path() + "/out.pptx"), nullptr);
        } catch (const Error& e) {
            thrown = true;
            EXPECT_EQ(e.Code(), ERR_MISSING_RESOURCE);
            // The message must name the missing template, so that a user can tell which file to
            // restore.
            EXPECT_NE(e.entries[0].description.find(missing), std::string::npos) << e.entries[0].description;
        }
        EXPECT_TRUE(thrown);
        // The target folder held nothing before the run, so this covers the unfinished package and
        // any helper file beside it.
        EXPECT_TRUE(fs::is_empty(dir.Path()));
    }
    // Too many pages to hold all drawn at once: each is drawn while its
    // slide is written, and every page gets its slide.
    PptxEngine engine;
    Corvanta::TestSupport::ScratchDir dir;
    const std::string path = dir.Path() + "/big.pptx";
    TestDocument doc(std::vector<PageBox>(1000, PageBox{612, 792, 0}));
    doc.SelectAllPages();
    PDF2Document(&doc, PDF2Document::CT_PPTX, ToWStr(path), nullptr);
    const std::map<std::string, std::string> parts = Parts(path);
    // Slide 1000 must exist and slide 1001 must not, which pins the end of the numbering to the
    // page count.
    EXPECT_EQ(parts.count("ppt/slides/slide1000.xml"), 1u);
    EXPECT_EQ(parts.count("ppt/slides/slide1001.xml"), 0u);
}
