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

TEST_F(HugeSizeTest, SharedHostileFixtures)
{
    const std::vector<HugeSizeCase> cases =
        HugeSize::FixtureCases(CORVANTA_TEST_DATA "/../../../shared/fixtures/hostile");
    if (cases.empty())
        GTEST_SKIP() << "the shared hostile fixtures are not beside the sources";
    for (const HugeSizeCase& c : cases)
        Check(c);
}
