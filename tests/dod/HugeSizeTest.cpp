// Tiny files that declare huge sizes end in a clean error or in a result
// bounded by their data, without the memory their sizes claim. The files
// are written by the table in HugeSizeFiles.h; the hostile files kept in
// the shared fixtures folder run through the same check when present.

#include "DocumentTestFiles.h"
#include "HugeSizeFiles.h"
#include "PeakMemory.h"

using namespace CorvantaTest;

namespace {

// Far below what any of the files claims (a gigabyte and more), far above
// what reading them needs.
constexpr long long kPeakAllowance = 160ll << 20;

void Check(const HugeSizeCase& c)
{
    SCOPED_TRACE(c.name);
    HugeSizeOutcome outcome;
    const long long growth = PeakGrowth([&] { outcome = HugeSize::Run(c); });
    if (c.mustFail) {
        EXPECT_TRUE(outcome.failed) << "decoded " << outcome.decoded << " bytes";
    } else if (!outcome.failed) {
        EXPECT_LE(outcome.decoded, c.maxDecoded);
    }
    if (growth >= 0) {
        EXPECT_LT(growth, kPeakAllowance) << "peak memory grew by " << growth << " bytes";
    }
}

} // namespace

class HugeSizeTest : public DocumentTest {};

TEST_F(HugeSizeTest, TinyFilesDeclaringHugeSizes)
{
    for (const HugeSizeCase& c : HugeSize::Cases())
        Check(c);
}

TEST_F(HugeSizeTest, PredictorRowWiderThanTheData)
{
    // predictor-columns-2p31.pdf: a Flate stream of 64 bytes under
    // /Predictor 12 /Columns 2147483648; a row buffer sized by /Columns
    // takes 2 GB. What decodes is at most the 64 bytes there are.
    std::ifstream in(CORVANTA_TEST_DATA "/hostile/predictor-columns-2p31.pdf", std::ios::binary);
    ASSERT_TRUE(in) << "tests/data/hostile/predictor-columns-2p31.pdf is missing";
    HugeSizeCase c;
    c.name = "predictor-columns-2p31.pdf";
    c.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    c.object = 4;
    c.maxDecoded = 64;
    Check(c);
}

TEST_F(HugeSizeTest, SharedHostileFixtures)
{
    const std::vector<HugeSizeCase> cases =
        HugeSize::FixtureCases(CORVANTA_TEST_DATA "/../../../shared/fixtures/hostile");
    if (cases.empty())
        GTEST_SKIP() << "the shared hostile fixtures are not beside the sources";
    for (const HugeSizeCase& c : cases)
        Check(c);
}
