// Vector tokens over pages of paths as Ghostscript writes them and as cairo
// writes them again: every vector token's fill colour set to red, saved;
// the result passes qpdf --check, renders (pdftoppm) unlike the original
// only inside the tokens' bounds grown by their line width, reads back red
// after reopening, and the same edits undone render exactly as the
// original. Skipped when gs, pdftocairo, qpdf, pdftoppm or pdftotext is
// missing.

#include "TokenRealFiles.h"

#include "DOD/DAL/VectorToken.h"

#include <algorithm>
#include <cmath>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Fills, strokes with joins and dashes, curves, a clip, a stroked
// rectangle and an even-odd fill with a hole.
const char kPathsProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
0 0 1 setrgbcolor 20 20 moveto 120 20 lineto 70 100 lineto closepath fill
1 0 0 setrgbcolor 4 setlinewidth 150 20 moveto 280 120 lineto 200 110 lineto stroke
0 0.5 0 setrgbcolor 2 setlinewidth [6 3] 0 setdash 30 150 moveto 80 250 150 100 200 200 curveto stroke
[] 0 setdash
gsave 200 200 50 0 360 arc clip 0.8 setgray 150 150 100 100 rectfill grestore
0.2 setgray 1 setlinewidth 220 40 60 40 rectstroke
0.5 0.5 0 setrgbcolor newpath 160 230 moveto 260 230 lineto 260 280 lineto 160 280 lineto closepath
  180 245 moveto 240 245 lineto 240 265 lineto 180 265 lineto closepath eofill
showpage
)";

class VectorTokenRealFiles : public TokenRealFilesTest {
protected:
    static std::vector<std::shared_ptr<DAL::VectorToken>> Tokens(const DAL::Core::Ptr& core, unsigned page)
    {
        std::vector<std::shared_ptr<DAL::VectorToken>> tokens;
        auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, page));
        auto& list = content->GetOperatorList();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it && (*it)->IsPathPaintingOperator())
                tokens.push_back(std::make_shared<DAL::VectorToken>(core, content, it));
        return tokens;
    }
};

TEST_P(VectorTokenRealFiles, RedFillsSaveRenderInsideTheirBoundsReadBackAndUndo)
{
    const std::string original = Make(kPathsProgram);
    const std::string bytes = Corvanta::TestSupport::ReadFile(original);
    const std::vector<unsigned> pages = Pages(original);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<double> red{1, 0, 0};

    std::string& edited = NewFile();
    std::string& undone = NewFile();
    std::vector<DAL::RectangleDoubles> boxes;
    std::size_t count = 0;
    try {
        for (int pass = 0; pass < 2; ++pass) {
            DAL::Document document(Over(NewFile(bytes)), nullptr, DAL::DocumentOptions{10, false});
            auto core = document.GetCore();
            core->TakeSnapshot();
            auto tokens = Tokens(core, pages[0]);
            count = tokens.size();
            for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
                DAL::VectorToken& token = **it;
                if (pass == 0 && token.GetNumSubpaths() > 0) {
                    DAL::RectangleDoubles box;
                    token.GetBoundingRectangle(box);
                    const Matrix ctm = token.GetCTMCacheRef().GetMatrix();
                    const double grow = token.GetLineWidth() * std::sqrt(std::fabs(ctm.Determinant())) *
                                            std::max(1.0, token.GetMiterLimit()) / 2 +
                                        2;
                    boxes.push_back({box.x1 - grow, box.y1 - grow, box.x2 + grow, box.y2 + grow});
                }
                token.SetFillColor(DAL::CM_RGB, DAL::CS_SRGB, red);
            }
            if (pass == 1)
                core->Undo(false);
            document.SaveTo(Over(pass == 0 ? edited : undone));
        }
    } catch (const Error& e) {
        FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
    }
    ASSERT_GE(count, 5u);
    const std::string editedPath = Path("edited.pdf"), undonePath = Path("undone.pdf");
    WriteFile(editedPath, edited);
    WriteFile(undonePath, undone);
    EXPECT_TRUE(Run({"qpdf", "--check", editedPath}));

    int width = 0;
    const std::string before = Render(original, 1, &width);
    const std::string after = Render(editedPath, 1);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GT(width, 0);
    const int height = static_cast<int>(before.size() / 3 / static_cast<std::size_t>(width));
    std::size_t changed = 0, outside = 0;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const std::size_t at =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)) * 3;
            if (before.compare(at, 3, after, at, 3) == 0)
                continue;
            ++changed;
            const double x = col + 0.5, y = height - row - 0.5;
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const DAL::RectangleDoubles& b) {
                return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
            });
            outside += inside ? 0 : 1;
        }
    EXPECT_GT(changed, 0u);
    EXPECT_EQ(outside, 0u) << "pixels changed outside every token's bounds";
    EXPECT_TRUE(Render(undonePath, 1) == before) << "undone edits render unlike the original";

    try {
        DAL::Document document(Over(NewFile(edited)), nullptr, DAL::DocumentOptions{10, false});
        std::size_t read = 0;
        for (const auto& token : Tokens(document.GetCore(), Pages(editedPath)[0])) {
            std::vector<double> colour;
            token->GetFillColor(DAL::CM_RGB, DAL::CS_SRGB, colour);
            ASSERT_EQ(colour.size(), 3u);
            EXPECT_NEAR(colour[0], 1, 0.01);
            EXPECT_NEAR(colour[1], 0, 0.01);
            ++read;
        }
        EXPECT_EQ(read, count);
    } catch (const Error& e) {
        FAIL() << "reading back failed with " << e.Code() << " raised in " << e.entries[0].function;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, VectorTokenRealFiles, ::testing::Values(false, true), TokenRealFilesName);

} // namespace
