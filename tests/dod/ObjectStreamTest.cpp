// Object streams: the decoded data in a temporary file that lives as long as
// its last share.

#include "DOD/COS/ObjectStream.h"
#include "DOD/Util/FileSystem.h"

#include "ObjectTestEnv.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <string>

using namespace Corvanta;
using namespace Corvanta::DOD::COS;
using CorvantaTest::ExpectDODError;

namespace {

// Object streams live in the PDF library's temporary folder; set one up
// unless another test already did.
class ObjectStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GetTempDirPath throws ERR_NOT_INITIALIZED while no temporary folder is set, and that
        // error is the signal to set one up. When the call returns, the folder belongs to another
        // test, so m_ownsFileSystem stays false and TearDown leaves the file system running.
        try {
            DOD::GetTempDirPath();
        } catch (const DOD::Error& e) {
            ASSERT_EQ(e.Code(), DOD::ERR_NOT_INITIALIZED);
            DOD::InitFileSystem(m_dir.Path());
            m_ownsFileSystem = true;
        }
    }
    void TearDown() override
    {
        if (m_ownsFileSystem)
            DOD::UnInitFileSystem();
    }

    TestSupport::ScratchDir m_dir;
    bool m_ownsFileSystem = false;
};

TEST_F(ObjectStreamTest, KeepsTheDecodedDataInATemporaryFile)
{
    const std::string data = "11 0 12 7 << /A 1 >> [ 2 ]";
    std::string path;
    {
        // The 10 is the length of the leading "11 0 12 7 ", so first marks the position of "<<",
        // where the objects begin after the number pairs.
        ObjectStream os(41, data, 10);
        EXPECT_EQ(os.objNum, 41u);
        EXPECT_EQ(os.first, 10);
        ASSERT_TRUE(os.file);
        // The path is copied out because it is needed after the block, when os and its share of
        // the file are gone.
        path = os.file->GetFilePath();
        EXPECT_TRUE(TestSupport::Exists(path));
        EXPECT_NE(path.find("osm"), std::string::npos);
        EXPECT_EQ(path.substr(path.size() - 4), ".cos");
        ASSERT_EQ(os.file->GetLength(), static_cast<long long>(data.size()));
        std::string back;
        os.file->GetChars(0, data.size(), back);
        EXPECT_EQ(back, data);
        EXPECT_EQ(TestSupport::ReadFile(path), data);
    }
    EXPECT_FALSE(TestSupport::Exists(path));
}

TEST_F(ObjectStreamTest, EmptyDataGiveAnEmptyFileThatGoesWithItsLastShare)
{
    DOD::IO::TempFile::Ptr kept;
    std::string path;
    {
        ObjectStream os(3, std::string(), 0);
        EXPECT_EQ(os.file->GetLength(), 0);
        // This second share outlives os, so the file must survive the block and disappear at the
        // reset below.
        kept = os.file;
        path = kept->GetFilePath();
    }
    EXPECT_TRUE(TestSupport::Exists(path)) << "a share of the file is still held";
    kept.reset();
    EXPECT_FALSE(TestSupport::Exists(path));
}

TEST_F(ObjectStreamTest, ObjectNumberZeroIsRefused)
{
    ExpectDODError([] { ObjectStream os(0, "1 0", 4); }, DOD::ERR_WRONG_PARAM);
}

// A plain TEST, because the fixture would set up the folder whose absence is needed here. When
// another test has already set it up, the failure cannot be provoked and the case is skipped.
TEST(ObjectStreamWithoutFileSystem, TemporaryFileFailurePassesThrough)
{
    try {
        DOD::GetTempDirPath();
        GTEST_SKIP() << "the temporary file system is set up by another test";
    } catch (const DOD::Error&) {
    }
    ExpectDODError([] { ObjectStream os(5, "x", 0); }, DOD::ERR_NOT_INITIALIZED);
}

} // namespace
