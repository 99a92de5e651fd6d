// The page renderer beside other renderers: vector pages that Ghostscript
// makes from PostScript (fills with both rules, strokes with every cap,
// join and dash, dotted lines, curves, nested clips, colours of every
// family, shadings of the seven types, shading and tiling patterns), also
// turned by qpdf and, for the shadings, rewritten by cairo, rendered by
// dodrender, pdftoppm and mutool at the same resolution in RGB and gray,
// and judged by the comparison
// metric of support/ImageCompare.h. Where the two references disagree with
// each other the page is judged against the nearer one and listed. CMYK
// renders are checked to put ink exactly where the RGB render has colour.
// Programs that are missing make their part skip.

#include "DALCoreTestSupport.h"
#include "GraphicsPrograms.h"
#include "ShadingPrograms.h"
#include "TextImagePrograms.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/IO/File.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace CorvantaTest;
using Corvanta::TestSupport::Image;

namespace {

// Strokes with every cap and join, dashes (dotted lines of zero-length
// dashes with round caps among them), thin lines, curves, both fill rules
// and clips nested in gsave/grestore.
const char kStrokesProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
0 1 2 { /cap exch def 0 1 2 { /join exch def
  cap setlinecap join setlinejoin 7 setlinewidth 0 0 0.6 setrgbcolor
  newpath 20 cap 95 mul add 20 join 30 mul add moveto 25 18 rlineto 25 -18 rlineto stroke
} for } for
0.6 0 0 setrgbcolor 4 setlinewidth
[8 4] 0 setdash 0 setlinecap newpath 20 120 moveto 280 120 lineto stroke
[2 3 6 3] 2 setdash 2 setlinecap newpath 20 132 moveto 280 132 lineto stroke
1 setlinecap [0 9] 0 setdash newpath 20 144 moveto 280 144 lineto stroke
[0 7] 0 setdash newpath 20 156 moveto 150 200 lineto stroke [] 0 setdash
0 setlinewidth 0 setgray newpath 160 160 moveto 280 170 lineto stroke
0.2 setlinewidth newpath 160 170 moveto 280 180 lineto stroke
2 setlinewidth 0 0.5 0 setrgbcolor newpath 60 240 40 0 360 arc closepath stroke
newpath 20 190 moveto 60 300 100 160 130 220 curveto 0.9 0.6 0.1 setrgbcolor 3 setlinewidth stroke
/star { newpath 225 290 moveto 248 218 lineto 187 262 lineto 263 262 lineto 202 218 lineto closepath } def
0.3 0.3 0.8 setrgbcolor star eofill
gsave 0 -1 translate star clip newpath 0.8 0.2 0.2 setrgbcolor 215 230 20 20 rectfill grestore
gsave 150 186 100 30 rectclip gsave newpath 200 200 22 0 360 arc clip
  0 0.7 0.7 setrgbcolor 0 0 300 300 rectfill grestore 0.5 setgray 150 186 20 30 rectfill grestore
showpage
)";

struct Page {
    std::string name;
    std::string pdf;
    int page;
};

class RenderCompare : public DALCoreTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        if (!TestTools::HaveProgram("gs"))
            GTEST_SKIP() << "Ghostscript is not installed";
        m_havePdftoppm = TestTools::HaveProgram("pdftoppm");
        m_haveMutool = TestTools::HaveProgram("mutool");
        m_dodrender = std::string(CORVANTA_BINARY_DIR) + "/tests/dodrender";
    }

    std::string Path(const std::string& name) { return m_dir.Path() + name; }

    std::string Ghostscript(const std::string& name, const std::string& program)
    {
        const std::string ps = Path(name + ".ps"), pdf = Path(name + ".pdf");
        Corvanta::TestSupport::WriteFile(ps, program);
        const TestTools::Result r =
            TestTools::Run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite", "-o", pdf, ps});
        EXPECT_TRUE(r.started && r.status == 0) << r.output;
        return pdf;
    }

    // The file turned by qpdf; empty without qpdf.
    std::string Rotated(const std::string& pdf, int angle)
    {
        if (!TestTools::HaveProgram("qpdf"))
            return std::string();
        const std::string out = pdf.substr(0, pdf.size() - 4) + "-r" + std::to_string(angle) + ".pdf";
        const TestTools::Result r = TestTools::Run({"qpdf", "--rotate=+" + std::to_string(angle), pdf, out});
        EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.output;
        return out;
    }

    // The system's gray of a reference's RGB render.
    Image Gray(const Image& rgb)
    {
        auto core = std::make_shared<DAL::Core>(DAL::DocumentOptions());
        ADP::ColorSpacePtr space;
        space.Reset(new ADP::ColorSpace(ADP::ColorSpace::TYPE_DEVICE_RGB));
        return Corvanta::TestSupport::ToGray(rgb, [&](const double* in, double* out, std::size_t n) {
            core->Colors.ConvertColor(space, in, std::uint32_t(3 * n), DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, out,
                                      std::uint32_t(n), ADP::FunctionPtr(), ADP::FunctionPtr());
        });
    }

    Image Read(const std::string& path)
    {
        Image image;
        std::string error;
        EXPECT_TRUE(Corvanta::TestSupport::ReadPng(path, image, &error)) << error;
        return image;
    }

    // Renders `page` with the three programs at `dpi` and judges it.
    void Compare(const Page& page, int dpi, bool gray)
    {
        const std::string tag = page.name + "-" + std::to_string(dpi) + (gray ? "-gray" : "-rgb");
        SCOPED_TRACE(tag);
        const std::string n = std::to_string(page.page);
        std::vector<std::string> args = {m_dodrender, "-r", std::to_string(dpi), "-f", n, "-l", n, "-singlefile"};
        if (gray)
            args.push_back("-gray");
        args.insert(args.end(), {page.pdf, Path(tag + "-dod")});
        const TestTools::Result dod = TestTools::Run(args);
        ASSERT_TRUE(dod.started);
        EXPECT_EQ(dod.status, 0) << dod.output;
        EXPECT_EQ(dod.output, "") << "the render reported errors";
        const Image ours = Read(Path(tag + "-dod.png"));

        std::vector<std::pair<std::string, Image>> references;
        if (m_havePdftoppm) {
            const TestTools::Result r = TestTools::Run({"pdftoppm", "-r", std::to_string(dpi), "-f", n, "-l", n,
                                                        "-singlefile", "-png", page.pdf, Path(tag + "-poppler")});
            if (r.started && r.status == 0)
                references.emplace_back("pdftoppm", Read(Path(tag + "-poppler.png")));
        }
        if (m_haveMutool) {
            const TestTools::Result r = TestTools::Run(
                {"mutool", "draw", "-q", "-r", std::to_string(dpi), "-o", Path(tag + "-mupdf.png"), page.pdf, n});
            if (r.started && r.status == 0)
                references.emplace_back("mutool", Read(Path(tag + "-mupdf.png")));
        }
        if (references.empty())
            GTEST_SKIP() << "neither pdftoppm nor mutool is installed";
        if (gray)
            for (auto& ref : references)
                ref.second = Gray(ref.second);

        std::vector<Corvanta::TestSupport::Comparison> results;
        for (const auto& ref : references) {
            results.push_back(Corvanta::TestSupport::CompareImages(ours, ref.second));
            std::printf("[ compare  ] %s against %s: %s\n", tag.c_str(), ref.first.c_str(),
                        results.back().Describe().c_str());
        }
        bool referencesAgree = true;
        if (references.size() == 2)
            referencesAgree = Corvanta::TestSupport::CompareImages(references[0].second, references[1].second).agrees;
        if (referencesAgree) {
            for (std::size_t i = 0; i < results.size(); ++i)
                EXPECT_TRUE(results[i].agrees) << references[i].first << ": " << results[i].Describe();
        } else {
            const std::size_t nearer = results[0].differing <= results[1].differing ? 0 : 1;
            std::printf("[ listed   ] %s: the references disagree; judged against %s\n", tag.c_str(),
                        references[nearer].first.c_str());
            EXPECT_TRUE(results[nearer].agrees) << references[nearer].first << ": " << results[nearer].Describe();
        }
        if (HasFailure())
            Corvanta::TestSupport::WritePng(Path(tag + "-diff.png"),
                                            Corvanta::TestSupport::DifferenceMap(ours, references[0].second));
    }

    // The file rewritten by cairo; empty without pdftocairo.
    std::string Cairo(const std::string& pdf)
    {
        if (!TestTools::HaveProgram("pdftocairo"))
            return std::string();
        const std::string out = pdf.substr(0, pdf.size() - 4) + "-cairo.pdf";
        const TestTools::Result r = TestTools::Run({"pdftocairo", "-pdf", pdf, out});
        EXPECT_TRUE(r.started && r.status == 0) << r.output;
        return out;
    }

    // The page of the corpus named `name`: "strokes" (also turned, as
    // "strokes-r90", "-r180", "-r270"), "graphics" (paths, dashes, clips),
    // "colours", "shadings" and "meshes" (also rewritten by cairo, as
    // "-cairo"), "patterns" and "patterns-p2".
    Page Make(const std::string& name)
    {
        if (name.rfind("strokes", 0) == 0) {
            const std::string strokes = Ghostscript("strokes", kStrokesProgram);
            if (name == "strokes")
                return {name, strokes, 1};
            const std::string turned = Rotated(strokes, std::stoi(name.substr(9)));
            return {name, turned, 1};
        }
        if (name == "graphics")
            return {name, Ghostscript("graphics", kGraphicsProgram), 1};
        // Shadings of types 1 to 3, coloured and uncoloured tiling patterns
        // and a shading pattern.
        if (name == "graphics-p2")
            return {name, Ghostscript("graphics", kGraphicsProgram), 2};
        if (name == "text")
            return {name, Ghostscript("text", kTextProgram), 1};
        if (name == "images")
            return {name, Ghostscript("images", kImagesProgram), 1};
        if (name == "shadings" || name == "shadings-cairo" || name == "meshes" || name == "meshes-cairo") {
            const bool meshes = name.rfind("meshes", 0) == 0;
            const std::string pdf =
                Ghostscript(meshes ? "meshes" : "shadings", meshes ? kMeshesProgram : kShadingsProgram);
            return {name, name.find("-cairo") == std::string::npos ? pdf : Cairo(pdf), 1};
        }
        // Cells of whole pixels on page 1 at 72 dpi but turned, scaled or
        // overlapping; page 2 nests one pattern in another's cells. The
        // references place tiles differently where cells fall between
        // pixels, so these pages are often judged against the nearer one.
        if (name == "patterns" || name == "patterns-p2")
            return {name, Ghostscript("patterns", kPatternsProgram), name == "patterns" ? 1 : 2};
        // The colour families, without the separation named All: its colour
        // is the library's own choice (a tint of every colorant), not the
        // tint transform the reference programs apply.
        std::string colours = ColoursProgram();
        const std::size_t all = colours.find("[/Separation /All");
        if (all != std::string::npos)
            colours.erase(all, colours.find('\n', all) + 1 - all);
        return {name, Ghostscript("colours", colours), 1};
    }

    Corvanta::TestSupport::ScratchDir m_dir;
    bool m_havePdftoppm = false;
    bool m_haveMutool = false;
    std::string m_dodrender;
};

const char* const kCorpus[] = {"strokes",        "strokes-r90", "strokes-r180", "strokes-r270", "graphics",
                               "graphics-p2",    "colours",     "text",         "images",       "shadings",
                               "shadings-cairo", "meshes",      "meshes-cairo", "patterns",     "patterns-p2"};

TEST_P(RenderCompare, VectorPagesAgreeWithOtherRenderers)
{
    const Page page = Make(GetParam());
    if (page.pdf.empty())
        GTEST_SKIP() << "qpdf or pdftocairo is not installed";
    Compare(page, 72, false);
    // Mesh colours are converted at the vertices and interpolated in the
    // output's space, as pdftoppm does in RGB; the gray of a reference's RGB
    // render converts after the interpolation instead, which through a
    // gamma curve differs by more than the metric allows between vertices
    // of distant hues. Gray meshes are checked in the tests of their own.
    if (page.name.rfind("meshes", 0) != 0)
        Compare(page, 72, true);
    // The unturned strokes also at twice the resolution; larger sets run
    // through bench/render-compare.
    if (page.name == "strokes" || page.name == "text" || page.name == "images" || page.name == "meshes" ||
        page.name.rfind("patterns", 0) == 0)
        Compare(page, 144, false);
}

// Ink where the RGB render has colour, none on the background.
TEST_P(RenderCompare, CmykRendersPutInkWhereRgbHasColour)
{
    {
        const Page page = Make(GetParam());
        if (page.pdf.empty())
            GTEST_SKIP() << "qpdf or pdftocairo is not installed";
        SCOPED_TRACE(page.name);
        auto file = std::make_shared<IO::File>(page.pdf, false, true);
        DAL::Document document(file, nullptr, DAL::DocumentOptions());
        DAL::Page::Ptr p = document.GetPage(page.page);
        DAL::RectangleDoubles box;
        p->GetMediaBox(box);
        const unsigned w = unsigned(box.x2 - box.x1), h = unsigned(box.y2 - box.y1);
        auto content = document.GetCore()->GetContent(p->GetPageDictionary());
        DAL::Rendering::Renderer renderer(document.GetCore(), content->GetResources(), content->GetOperators(),
                                          DAL::Rendering::RenderingOptions());
        std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3), cmyk(std::size_t(w) * h * 4);
        renderer.Render(DAL::Rendering::PixArray(rgb.data(), w, h, DAL::CM_RGB, DAL::CS_SRGB, {}), box.x1, box.x2,
                        box.y1, box.y2, box.x1, box.x2, box.y1, box.y2, 0, DAL::BA_OUTWARD,
                        static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
        renderer.Render(DAL::Rendering::PixArray(cmyk.data(), w, h, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, {}), box.x1,
                        box.x2, box.y1, box.y2, box.x1, box.x2, box.y1, box.y2, 0, DAL::BA_OUTWARD,
                        static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
        EXPECT_EQ(renderer.GetErrorCount(), 0u);
        std::size_t inkOnWhite = 0, noInkOnColour = 0, coloured = 0;
        for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
            // Edge pixels of a tiny coverage round to white in RGB and to
            // a trace of ink in CMYK.
            const bool white = rgb[3 * i] == 255 && rgb[3 * i + 1] == 255 && rgb[3 * i + 2] == 255;
            const bool strong = rgb[3 * i] < 200 || rgb[3 * i + 1] < 200 || rgb[3 * i + 2] < 200;
            const int ink = cmyk[4 * i] + cmyk[4 * i + 1] + cmyk[4 * i + 2] + cmyk[4 * i + 3];
            if (white && ink > 4)
                ++inkOnWhite;
            if (strong) {
                ++coloured;
                if (ink < 20)
                    ++noInkOnColour;
            }
        }
        EXPECT_GT(coloured, 0u);
        EXPECT_EQ(inkOnWhite, 0u);
        EXPECT_EQ(noInkOnColour, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(RenderCorpus, RenderCompare, ::testing::ValuesIn(kCorpus),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// A page with broken resources renders everything else, and dodrender
// prints each bad operator and still succeeds.
class DodrenderProgram : public RenderCompare {};

TEST_F(DodrenderProgram, ReportsBadOperatorsAndRendersTheRest)
{
    const std::string pdf = Path("broken.pdf");
    WriteFile(pdf, [] {
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << >> >>");
        b.Stream(4, "", "/Missing gs /NoSpace cs 1 0 0 rg 10 10 50 50 re f");
        b.ClassicXRef("/Size 5 /Root 1 0 R");
        return b.data;
    }());
    const TestTools::Result r = TestTools::Run({m_dodrender, pdf, Path("broken")});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("page 1: ERR_PDF_STRUCTURE operator gs at page"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("page 1: ERR_PDF_STRUCTURE operator cs at page"), std::string::npos) << r.output;
    const Image image = Read(Path("broken-1.png"));
    ASSERT_EQ(image.width, 100u);
    EXPECT_EQ(image.At(30, 70, 0), 255);
    EXPECT_EQ(image.At(30, 70, 1), 0);
    const TestTools::Result missing = TestTools::Run({m_dodrender, Path("none.pdf"), Path("none")});
    EXPECT_EQ(missing.status, 1);
}

} // namespace
