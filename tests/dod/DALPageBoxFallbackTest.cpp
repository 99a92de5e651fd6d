// Page boxes that cannot measure a page (empty, of no width or height, not
// numbers) count as absent, as other readers take them: the media box comes
// from above, else is US Letter; a crop, bleed, trim or art box falls back
// as an absent one does. Where the media box fell back, the other boxes are
// clipped to it (one with nothing inside counts as absent); a sound media
// box clips nothing. Inverted corners are read in order. Every getter of
// the page handle answers so.

#include "DALCoreTestSupport.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Page.h"
#include "support/DamagedObjectFixtures.h"

#include <gtest/gtest.h>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

class DALPageBoxFallbackTest : public DALCoreTest {
protected:
    DAL::Document::Ptr Open(const std::string& bytes)
    {
        DAL::DocumentOptions options;
        return std::make_shared<DAL::Document>(Over(NewFile(bytes)), nullptr, options);
    }
};

std::vector<double> Numbers(const DAL::RectangleDoubles& b)
{
    return {b.x1, b.y1, b.x2, b.y2};
}

} // namespace

TEST_F(DALPageBoxFallbackTest, UnusableBoxesFallBackAsAbsentOnesDo)
{
    using namespace Corvanta::TestSupport::DamagedObjects;
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    struct Case {
        const char* name;
        std::string parentBox; // the root node's entries
        std::string pageBoxes; // the page's own
        std::vector<double> media, crop, trim;
    };
    const std::vector<double> letter = {0, 0, 612, 792};
    const std::vector<Case> cases = {
        {"empty under an empty parent box", "/MediaBox [0 0 0 0]", "/MediaBox [0 0 0 0]", letter, letter, letter},
        {"empty under a parent box",
         "/MediaBox [0 0 400 500]",
         "/MediaBox [0 0 0 0]",
         {0, 0, 400, 500},
         {0, 0, 400, 500},
         {0, 0, 400, 500}},
        {"no width",
         "/MediaBox [0 0 400 500]",
         "/MediaBox [100 100 100 500]",
         {0, 0, 400, 500},
         {0, 0, 400, 500},
         {0, 0, 400, 500}},
        {"no height, nothing above", "", "/MediaBox [0 50 300 50]", letter, letter, letter},
        {"inverted", "", "/MediaBox [612 792 0 0]", letter, letter, letter},
        {"not numbers",
         "/MediaBox [0 0 400 500]",
         "/MediaBox [0 0 /a /b]",
         {0, 0, 400, 500},
         {0, 0, 400, 500},
         {0, 0, 400, 500}},
        {"no width, a crop box beyond the box above",
         "/MediaBox [0 0 400 500]",
         "/MediaBox [100 100 100 500] /CropBox [0 0 700 900] /TrimBox [-50 100 200 600]",
         {0, 0, 400, 500},
         {0, 0, 400, 500},
         {0, 100, 200, 500}},
        {"empty, a crop box outside US Letter", "",
         "/MediaBox [0 0 0 0] /CropBox [700 800 900 1000] /TrimBox [700 800 900 1000]", letter, letter, letter},
        {"a sound media box clips nothing",
         "",
         "/MediaBox [0 0 300 300] /CropBox [-10 100 200 400] /TrimBox [400 400 500 500]",
         {0, 0, 300, 300},
         {-10, 100, 200, 400},
         {400, 400, 500, 500}},
        {"crop box of no area",
         "",
         "/MediaBox [0 0 300 300] /CropBox [10 10 10 10]",
         {0, 0, 300, 300},
         {0, 0, 300, 300},
         {0, 0, 300, 300}},
        {"empty crop box inherited, the page's media box",
         "/CropBox [0 0 0 0]",
         "/MediaBox [0 0 300 300]",
         {0, 0, 300, 300},
         {0, 0, 300, 300},
         {0, 0, 300, 300}},
        {"trim box of no area",
         "",
         "/MediaBox [0 0 300 300] /CropBox [0 0 200 200] /TrimBox [50 50 50 80]",
         {0, 0, 300, 300},
         {0, 0, 200, 200},
         {0, 0, 200, 200}},
        {"sound boxes stay",
         "/MediaBox [0 0 400 500]",
         "/CropBox [10 20 300 400] /TrimBox [20 30 200 300]",
         {0, 0, 400, 500},
         {10, 20, 300, 400},
         {20, 30, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = Build({{1, catalog},
                                       {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 " + c.parentBox + " >>"},
                                       {3, Page(2, 4, c.pageBoxes)},
                                       {4, Content("words")}});
        const DAL::Document::Ptr doc = Open(pdf);
        const auto pages = doc->GetPages();
        ASSERT_EQ(pages.size(), 1u);
        DAL::RectangleDoubles box;
        pages[0]->GetMediaBox(box);
        EXPECT_EQ(Numbers(box), c.media);
        pages[0]->GetCropBox(box);
        EXPECT_EQ(Numbers(box), c.crop);
        pages[0]->GetTrimBox(box);
        EXPECT_EQ(Numbers(box), c.trim);
        pages[0]->GetArtBox(box);
        EXPECT_EQ(Numbers(box), c.crop);
    }
}
