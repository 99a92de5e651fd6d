// The object layer's start-up count, document identifiers and scratch buffer.

#include "DOD/COS/ObjectLayer.h"
#include "DOD/Util/FileSystem.h"
#include "DOD/Util/Locale.h"

#include "support/Caught.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace Corvanta;
namespace COS = DOD::COS;
using TestSupport::ScratchDir;

namespace {

DOD::ErrorCode CodeOf(const std::function<void()>& action)
{
    return TestSupport::CodeOf<DOD::Error>(action);
}

// Each case starts from a stopped layer and leaves it stopped; when some
// other part of this test program keeps the layer started, the cases that
// count start-ups cannot run.
class ObjectLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (COS::IsInitialized())
            GTEST_SKIP() << "the object layer is kept started elsewhere in this process";
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        for (unsigned id = 1; id <= 100; ++id)
            COS::ReleaseDecumentID(id);
        while (COS::IsInitialized())
            if (COS::UnInitialize().Failed())
                break;
    }

    ScratchDir m_dir;
};

} // namespace

TEST_F(ObjectLayer, StartUpsAreCounted)
{
    EXPECT_EQ(COS::UnInitialize().Code(), DOD::ERR_NOT_INITIALIZED);
    EXPECT_EQ(CodeOf([] { COS::GetStdLocale(); }), DOD::ERR_NOT_INITIALIZED);

    ASSERT_FALSE(COS::Initialize(m_dir.Path(), 1024).Failed());
    EXPECT_TRUE(COS::IsInitialized());
    EXPECT_NE(COS::GetStdLocale(), static_cast<locale_t>(nullptr));
    EXPECT_EQ(DOD::GetTempDirPath(), m_dir.Path());

    // A second start-up only counts: another size or folder is not looked at.
    ASSERT_FALSE(COS::Initialize(m_dir / "other", 4096).Failed());
    unsigned char* buffer = COS::GetBuffer(0);
    EXPECT_EQ(COS::GetBufferSize(buffer), 1024u);
    COS::ReleaseBuffer(buffer);
    EXPECT_EQ(DOD::GetTempDirPath(), m_dir.Path());

    EXPECT_FALSE(COS::UnInitialize().Failed());
    EXPECT_TRUE(COS::IsInitialized());
    EXPECT_FALSE(COS::UnInitialize().Failed());
    EXPECT_FALSE(COS::IsInitialized());
    EXPECT_EQ(COS::UnInitialize().Code(), DOD::ERR_NOT_INITIALIZED);

    // Everything made by the start-up is gone again.
    EXPECT_EQ(CodeOf([] { COS::GetStdLocale(); }), DOD::ERR_NOT_INITIALIZED);
    EXPECT_EQ(CodeOf([] { DOD::GetTempDirPath(); }), DOD::ERR_NOT_INITIALIZED);
    EXPECT_EQ(CodeOf([] { COS::GetDocumentID(); }), DOD::ERR_NOT_INITIALIZED);
    buffer = COS::GetBuffer(0);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(COS::GetBufferSize(buffer), 0u);
    COS::ReleaseBuffer(buffer);

    // And the layer starts again.
    ASSERT_FALSE(COS::Initialize("", 0).Failed());
    buffer = COS::GetBuffer(0);
    EXPECT_EQ(COS::GetBufferSize(buffer), COS::kDefaultBufferSize);
    COS::ReleaseBuffer(buffer);
}

TEST_F(ObjectLayer, DocumentIdentifiers)
{
    ASSERT_FALSE(COS::Initialize(m_dir.Path(), 64).Failed());
    EXPECT_EQ(COS::GetDocumentID(), 1u);
    EXPECT_EQ(COS::GetDocumentID(), 2u);
    EXPECT_EQ(COS::GetDocumentID(), 3u);
    COS::ReleaseDecumentID(2);
    COS::ReleaseDecumentID(0);
    COS::ReleaseDecumentID(77);
    EXPECT_EQ(COS::GetDocumentID(), 2u);
    EXPECT_EQ(COS::GetDocumentID(), 4u);

    for (unsigned expected = 5; expected <= 100; ++expected)
        ASSERT_EQ(COS::GetDocumentID(), expected);
    EXPECT_EQ(CodeOf([] { COS::GetDocumentID(); }), DOD::ERR_NOT_ENOUGH_RESOURCES);

    // The last shut-down waits for every document to be gone.
    for (unsigned id = 1; id < 100; ++id)
        COS::ReleaseDecumentID(id);
    EXPECT_EQ(COS::UnInitialize().Code(), DOD::ERR_OBJECT_BUSY);
    EXPECT_TRUE(COS::IsInitialized());
    EXPECT_EQ(COS::GetDocumentID(), 1u);
    COS::ReleaseDecumentID(1);
    COS::ReleaseDecumentID(100);
    EXPECT_FALSE(COS::UnInitialize().Failed());
    EXPECT_FALSE(COS::IsInitialized());
}

TEST_F(ObjectLayer, ScratchBufferGrowsAndKeepsItsContent)
{
    ASSERT_FALSE(COS::Initialize(m_dir.Path(), 16).Failed());
    unsigned char* buffer = COS::GetBuffer(0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(COS::GetBufferSize(buffer), 16u);
    std::memcpy(buffer, "0123456789abcdef", 16);

    // Asking for less changes nothing; asking for more gives exactly that.
    COS::ReleaseBuffer(buffer);
    buffer = COS::GetBuffer(8);
    EXPECT_EQ(COS::GetBufferSize(buffer), 16u);
    COS::ReleaseBuffer(buffer);
    buffer = COS::GetBuffer(1000);
    EXPECT_EQ(COS::GetBufferSize(buffer), 1000u);
    EXPECT_EQ(std::memcmp(buffer, "0123456789abcdef", 16), 0);
    buffer = COS::ExtendBuffer(buffer);
    EXPECT_EQ(COS::GetBufferSize(buffer), 2000u);
    EXPECT_EQ(std::memcmp(buffer, "0123456789abcdef", 16), 0);
    buffer[1999] = 'z';

    // Only the buffer itself is accepted back.
    EXPECT_EQ(CodeOf([&] { COS::ReleaseBuffer(buffer + 5); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { COS::ExtendBuffer(buffer + 5); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { COS::GetBufferSize(buffer + 5); }), DOD::ERR_WRONG_PARAM);
    COS::ReleaseBuffer(buffer);

    // The buffer never shrinks between start-up and shut-down.
    buffer = COS::GetBuffer(0);
    EXPECT_EQ(COS::GetBufferSize(buffer), 2000u);
    EXPECT_EQ(buffer[1999], 'z');
    COS::ReleaseBuffer(buffer);
}

TEST_F(ObjectLayer, ReAllocateBuffer)
{
    void* block = COS::ReAllocateBuffer(nullptr, 8);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abcdefgh", 8);
    block = COS::ReAllocateBuffer(block, 4096);
    EXPECT_EQ(std::memcmp(block, "abcdefgh", 8), 0);
    EXPECT_EQ(COS::ReAllocateBuffer(block, 0), nullptr);
}

TEST_F(ObjectLayer, ScratchBufferHasOneHolderAtATime)
{
    ASSERT_FALSE(COS::Initialize(m_dir.Path(), 64).Failed());
    unsigned char* held = COS::GetBuffer(0);
    std::atomic<bool> taken{false};
    std::thread other([&] {
        unsigned char* buffer = COS::GetBuffer(128);
        taken = true;
        COS::ReleaseBuffer(buffer);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(taken.load()) << "a second caller got the buffer while it was held";
    COS::ReleaseBuffer(held);
    other.join();
    EXPECT_TRUE(taken.load());
    unsigned char* buffer = COS::GetBuffer(0);
    EXPECT_EQ(COS::GetBufferSize(buffer), 128u);
    COS::ReleaseBuffer(buffer);
}

// The address sanitizer aborts on an allocation it cannot serve unless it is
// allowed to fail it, which can only be said when a program starts: under
// the sanitizer the case runs again in a fresh copy of this program that has
// that allowance, and passes when that run does.
constexpr const char* kChildMark = "CORVANTA_FAILED_START_UP_CHILD";

TEST_F(ObjectLayer, FailedStartUpLeavesNothingStarted)
{
#if defined(__SANITIZE_ADDRESS__)
    if (!std::getenv(kChildMark)) {
        const char* old = std::getenv("ASAN_OPTIONS");
        TestSupport::ScopedEnv asan("ASAN_OPTIONS", std::string(old && *old ? std::string(old) + ":" : "") +
                                                        "allocator_may_return_null=1");
        TestSupport::ScopedEnv mark(kChildMark, "1");
        // The child runs this one test whatever shard of the program this
        // process runs.
        TestSupport::ScopedEnv shards("GTEST_TOTAL_SHARDS", "1");
        TestSupport::ScopedEnv shard("GTEST_SHARD_INDEX", "0");
        const TestTools::Result r =
            TestTools::Run({"/proc/self/exe", "--gtest_filter=ObjectLayer.FailedStartUpLeavesNothingStarted"});
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
        return;
    }
#endif
    const DOD::Error error = COS::Initialize(m_dir.Path(), static_cast<std::size_t>(-1) / 2);
    EXPECT_EQ(error.Code(), DOD::ERR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(COS::IsInitialized());
    EXPECT_EQ(CodeOf([] { COS::GetStdLocale(); }), DOD::ERR_NOT_INITIALIZED);
    EXPECT_EQ(CodeOf([] { DOD::GetTempDirPath(); }), DOD::ERR_NOT_INITIALIZED);
    EXPECT_EQ(CodeOf([] { COS::GetDocumentID(); }), DOD::ERR_NOT_INITIALIZED);
    ASSERT_FALSE(COS::Initialize(m_dir.Path(), 64).Failed());
}

TEST_F(ObjectLayer, FileSystemFailureIsReturned)
{
    TestSupport::ScopedEnv env("TMPDIR", m_dir / "missing");
    EXPECT_EQ(COS::Initialize("", 64).Code(), DOD::ERR_DIR_GET_DEFAULT);
    EXPECT_FALSE(COS::IsInitialized());
    EXPECT_EQ(CodeOf([] { COS::GetStdLocale(); }), DOD::ERR_NOT_INITIALIZED);
}
