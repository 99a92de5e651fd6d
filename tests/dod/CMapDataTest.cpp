// Every CMap that poppler-data ships, loaded by name through the data
// directory the build puts together: each Unicode CMap reads, each encoding
// CMap answers the first and last code of its code-space ranges; and the
// CID-to-Unicode CMap of each character collection agrees with
// poppler-data's cidToUnicode table of that collection (an independent
// listing, one value per CID) apart from the CIDs listed below, where the
// two sources choose different code points (Adobe-Japan1 CID 1, for
// example: U+0020 in the CMap, U+00A0 in the table).

#include "DataDirLayerTest.h"

#include "DOD/DAL/Helpers/CMap.h"
#include "DOD/DAL/Initialize.h"

#include "support/Caught.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Helpers;

namespace {

const char kCidToUnicode[] = "/usr/share/poppler/cidToUnicode/";

// The CIDs where the collection's UCS2 CMap and its cidToUnicode table
// differ, as ranges.
const char* const kKnownDifferences[][2] = {
    {"Adobe-CNS1", "104,113,228,257-258,260,262-263,548,13648,13748,14007,14049,17632,18622"},
    {"Adobe-GB1", "573-600,814-907,7716,10013"},
    {"Adobe-Japan1", "1,64-65,95-96,98,114,128,133,138,151,231,244,294-295,633,7808,7811,7887-7890,7892-7893,7897-7916,"
                     "7957,8268,8312,12167-12168,13645,13682,13729,13739,13747,13833,13847,13956,13971,14078,14084,"
                     "14088-14089,14095,14097,14168,14690,15391"},
    {"Adobe-Korea1", "101,106,113,176-177,227,8059-8061,8093,8154,8239-8240,8248,8275,8284,8320,8475-8478,8594,8604,"
                     "8612-8613,8700,8717,8752,8779-8782,8791-8795,8864,9191-9192,9322,9324,9326,9330"},
};

std::set<CID> Parse(const std::string& list)
{
    std::set<CID> cids;
    std::istringstream in(list);
    std::string part;
    while (std::getline(in, part, ',')) {
        const std::size_t dash = part.find('-');
        const CID first = static_cast<CID>(std::stoul(part.substr(0, dash)));
        const CID last = dash == std::string::npos ? first : static_cast<CID>(std::stoul(part.substr(dash + 1)));
        for (CID cid = first; cid <= last; ++cid)
            cids.insert(cid);
    }
    return cids;
}

class CMapDataTest : public CorvantaTest::DataDirLayerTest {
protected:
    void SetUp() override { StartLayer({CORVANTA_DATA_DIR}); }
};

// The shipped CMaps of one kind: those mapping codes to CIDs (or only
// naming a base that does), or those mapping to Unicode.
std::vector<std::string> ShippedCMaps(bool toCIDs)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORVANTA_DATA_DIR) + "/CMaps")) {
        const std::string text = TestSupport::ReadFile(entry.path().string());
        const bool mapsToCIDs = text.find("begincidrange") != std::string::npos ||
                                text.find("begincidchar") != std::string::npos ||
                                text.find("beginbf") == std::string::npos;
        if (mapsToCIDs == toCIDs)
            names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST_F(CMapDataTest, EveryShippedUnicodeCMapLoadsByName)
{
    const std::vector<std::string> names = ShippedCMaps(false);
    EXPECT_GT(names.size(), 30u);
    for (const std::string& name : names) {
        CIDToUnicodeCMap cmap;
        EXPECT_EQ(TestSupport::CodeOf<Error>([&] { cmap.LoadStandard(name); }), ERR_SUCCESS) << name;
        EXPECT_FALSE(cmap.GetCharMappings().empty() && cmap.GetRangeMappings().empty()) << name;
    }
}

TEST_F(CMapDataTest, EveryShippedEncodingCMapAnswersItsCodeSpace)
{
    const std::vector<std::string> names = ShippedCMaps(true);
    EXPECT_GT(names.size(), 150u);
    for (const std::string& name : names) {
        EncodingCMap cmap;
        ASSERT_EQ(TestSupport::CodeOf<Error>([&] { cmap.LoadStandard(name); }), ERR_SUCCESS) << name;
        std::size_t ranges = 0;
        for (const EncodingCMap* map = &cmap; map; map = map->GetBaseCMap().get()) {
            for (const CSRange& range : map->GetCodeSpaceRanges()) {
                ++ranges;
                for (const std::string& code : {range.Low(), range.High()}) {
                    std::size_t length = 0;
                    CID cid = 0;
                    const ErrorCode error = TestSupport::CodeOf<Error>([&] { cmap.CharCode2CID(code, length, cid); });
                    EXPECT_TRUE(error == ERR_SUCCESS || error == ERR_CANNOT_MAP_CHARACTER)
                        << name << ": " << GetErrorCodeName(error);
                    EXPECT_EQ(length, code.size()) << name;
                }
            }
        }
        EXPECT_GT(ranges, 0u) << name;
    }
}

TEST_F(CMapDataTest, CIDToUnicodeAgreesWithPopplersTables)
{
    for (const auto& collection : kKnownDifferences) {
        const std::string name = collection[0];
        std::ifstream table(kCidToUnicode + name);
        if (!table)
            GTEST_SKIP() << "poppler-data's cidToUnicode tables are not installed";
        const std::set<CID> known = Parse(collection[1]);
        const std::string registry = name.substr(0, name.find('-'));
        CIDToUnicodeCMap cmap;
        cmap.LoadStandard(registry, name.substr(name.find('-') + 1));
        std::set<CID> differing;
        std::size_t compared = 0;
        std::string line;
        for (CID cid = 0; std::getline(table, line); ++cid) {
            const unsigned long expected = line.empty() ? 0 : std::stoul(line, nullptr, 16);
            if (expected == 0 || expected > 0xFFFF)
                continue;
            std::u16string text;
            if (TestSupport::CodeOf<Error>([&] { cmap.CID2Unicode(cid, text); }) != ERR_SUCCESS || text.size() != 1)
                continue;
            ++compared;
            if (text[0] != expected)
                differing.insert(cid);
        }
        EXPECT_EQ(differing, known) << name;
        EXPECT_GT(compared, 10000u) << name;
    }
}

} // namespace
