// The files with one bad object or one odd structure that other readers open
// (tests/support/DamagedObjectFixtures.h) have, through the library's page
// handles, the pages those readers show: as many as each fixture lists,
// which is the count qpdf and pdfinfo give (a Pages node listed twice counts
// once per listing, whatever form its cross reference takes), each measured
// by the box other readers measure it by.
// The renderer and the conversion are held to the same in
// tests/vud/ReadableDamagedFilesPeersTest.cpp.

#include "DALCoreTestSupport.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Page.h"
#include "support/DamagedObjectFixtures.h"

#include <gtest/gtest.h>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
namespace TS = Corvanta::TestSupport;

namespace {

class DALDamagedFixturesTest : public DALCoreTest {
protected:
    DAL::Document::Ptr Open(const std::string& bytes)
    {
        DAL::DocumentOptions options;
        return std::make_shared<DAL::Document>(Over(NewFile(bytes)), nullptr, options);
    }
};

} // namespace

TEST_F(DALDamagedFixturesTest, EachHasThePagesOtherReadersShow)
{
    // The crop box of each page of "page-boxes", as MuPDF shows them.
    const std::vector<std::vector<double>> boxes = {
        {0, 0, 612, 792}, {0, 0, 612, 792}, {0, 0, 400, 500}, {0, 0, 300, 300}};
    for (const TS::DamagedObjectFixture& f : TS::DamagedObjectFixtures()) {
        SCOPED_TRACE(f.name);
        DAL::Document::Ptr doc;
        ASSERT_NO_THROW(doc = Open(f.pdf));
        EXPECT_EQ(doc->GetPageCount(), f.pageWords.size());
        const auto pages = doc->GetPages();
        EXPECT_EQ(pages.size(), f.pageWords.size());
        if (std::string(f.name) != "page-boxes")
            continue;
        ASSERT_EQ(pages.size(), boxes.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            DAL::RectangleDoubles box;
            pages[i]->GetCropBox(box);
            EXPECT_EQ((std::vector<double>{box.x1, box.y1, box.x2, box.y2}), boxes[i]) << "page " << i + 1;
        }
    }
}
