// The conversion engine's temporary file system and resource look-up. The
// engine's file system has one life per process, so each case that needs a
// fresh one runs in a process of its own.

#include "converter/Util/FileSystem.h"
#include "DOD/Util/StringConv.h"
#include "converter/Error.h"
#include "platform/System/Process.h"

#include "support/ExpectEngineError.h"
#include "support/ScratchDir.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Corvanta;
using TestSupport::ScratchDir;

namespace {

std::string Pid()
{
    return TestSupport::ProcessIdHex();
}

std::string U8(const std::wstring& text)
{
    return DOD::Util::ToU8(text);
}

std::wstring W(const std::string& text)
{
    return DOD::Util::ToWStr(text);
}

bool Initialised()
{
    try {
        VUD::GetTempDirPath();
        return true;
    } catch (const VUD::Error&) {
        return false;
    }
}

// Answers as told, counting the questions; may supply the file first.
class Handler : public VUD::MissingResourceHandler {
public:
    bool GetMissingResource(const std::wstring& name) override
    {
        ++asked;
        lastName = name;
        if (!supplyIn.empty())
            TestSupport::WriteFile(supplyIn + U8(name), "supplied");
        return answer;
    }

    int asked = 0;
    bool answer = false;
    std::string supplyIn;
    std::wstring lastName;
};

// The code a resource look-up fails with in a process whose file system was
// started with `dirs`; -1 when it does not fail.
int LookUpCodeAfterStart(const std::vector<std::wstring>& dirs)
{
    ScratchDir scratch;
    VUD::InitFileSystem(dirs, nullptr, W(scratch.Path()));
    try {
        VUD::GetResourceFullPath(L"a.txt", true);
    } catch (const VUD::Error& error) {
        return error.Code();
    }
    return -1;
}

} // namespace

TEST(VUDFileSystem, StartUpResourcesAndShutDown)
{
    if (Initialised())
        GTEST_SKIP() << "the engine's file system was started elsewhere in this process";
    EXPECT_VUD_ERROR(VUD::GetResourceFullPath(L"a.txt", true), VUD::ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(VUD::GetModuleDirPath(), VUD::ERR_NOT_INITIALIZED);

    ScratchDir scratch;
    for (const char* folder : {"r1", "r2", "r2/sub", "temp"})
        ASSERT_EQ(::mkdir((scratch / folder).c_str(), 0700), 0);
    TestSupport::WriteFile(scratch / "r1/a.txt", "1");
    TestSupport::WriteFile(scratch / "r2/a.txt", "2");
    TestSupport::WriteFile(scratch / "r2/b.txt", "2");
    TestSupport::WriteFile(scratch / "r2/sub/c.txt", "2");

    Handler handler;
    VUD::InitFileSystem({W(scratch / "r1"), L"", W(scratch / "r2/")}, &handler, W(scratch / "temp"));
    EXPECT_VUD_ERROR(VUD::InitFileSystem({}, nullptr, L""), VUD::ERR_INCONSISTENCY);
    const std::string folder = scratch / "temp/";
    EXPECT_EQ(U8(VUD::GetTempDirPath()), folder);
    std::string programDir;
    ASSERT_EQ(Platform::GetProgramDirPath(programDir), 0);
    EXPECT_EQ(U8(VUD::GetModuleDirPath()), programDir);

    // The first directory that holds a name wins; folders count.
    EXPECT_EQ(U8(VUD::GetResourceFullPath(L"a.txt", false)), scratch / "r1/a.txt");
    EXPECT_EQ(U8(VUD::GetResourceFullPath(L"b.txt", false)), scratch / "r2/b.txt");
    EXPECT_EQ(U8(VUD::GetResourceFullPath(L"sub/c.txt", false)), scratch / "r2/sub/c.txt");
    EXPECT_EQ(U8(VUD::GetResourceFullPath(L"sub", false)), scratch / "r2/sub");
    for (const wchar_t* bad : {L"", L"/a.txt", L"sub/"})
        EXPECT_VUD_ERROR(VUD::GetResourceFullPath(bad, true), VUD::ERR_WRONG_PARAM);
    try {
        VUD::GetResourceFullPath(L"missing.txt", false);
        ADD_FAILURE() << "no error";
    } catch (const VUD::Error& error) {
        EXPECT_EQ(error.Code(), VUD::ERR_MISSING_RESOURCE);
        EXPECT_EQ(error.entries[0].description, "missing.txt");
    }
    EXPECT_EQ(handler.asked, 0);

    // A handler that claims success without supplying anything is asked
    // once; one that supplies the file makes the second search succeed.
    handler.answer = true;
    EXPECT_VUD_ERROR(VUD::GetResourceFullPath(L"missing.txt", true), VUD::ERR_MISSING_RESOURCE);
    EXPECT_EQ(handler.asked, 1);
    EXPECT_TRUE(handler.lastName == L"missing.txt");
    handler.supplyIn = scratch / "r2/";
    EXPECT_EQ(U8(VUD::GetResourceFullPath(L"late.txt", true)), scratch / "r2/late.txt");
    EXPECT_EQ(handler.asked, 2);

    // Names: "vud", process id, "_", prefix, 8-digit counter.
    const std::string name = U8(VUD::GetTempFilePath(L"img", L"png"));
    const std::string stem = folder + "vud" + Pid() + "_img";
    ASSERT_EQ(name.compare(0, stem.size(), stem), 0) << name;
    EXPECT_EQ(name.size(), stem.size() + 8 + 4);
    EXPECT_NE(U8(VUD::GetTempFilePath(L"img", L"png")), name);
    EXPECT_VUD_ERROR(VUD::GetTempFilePath(L"", L"a/b"), VUD::ERR_WRONG_PARAM);

    int fd = -1;
    const std::string own = U8(VUD::CreateTempFile(L"page", L"", fd));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::close(fd), 0);
    EXPECT_EQ(TestSupport::Mode(own), 0600);
    const std::string other = folder + "vud00000001_page00000001";
    TestSupport::WriteFile(other, "x");

    VUD::UnInitFileSystem();
    EXPECT_FALSE(TestSupport::Exists(own));
    EXPECT_TRUE(TestSupport::Exists(other));
    EXPECT_VUD_ERROR(VUD::GetTempDirPath(), VUD::ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(VUD::GetResourceFullPath(L"a.txt", true), VUD::ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(VUD::GetModuleDirPath(), VUD::ERR_NOT_INITIALIZED);

    // Set up again without a handler: the one given before (which its owner
    // kept alive only until the shut-down) is never asked again.
    VUD::InitFileSystem({W(scratch / "r2")}, nullptr, W(scratch / "temp2"));
    EXPECT_EQ(U8(VUD::GetTempDirPath()), scratch / "temp2/");
    EXPECT_VUD_ERROR(VUD::GetResourceFullPath(L"missing.txt", true), VUD::ERR_MISSING_RESOURCE);
    EXPECT_EQ(handler.asked, 2);
    VUD::UnInitFileSystem();
}

TEST(VUDFileSystemDeathTest, EmptyDirectoryListLeavesNoResources)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(LookUpCodeAfterStart({}) == VUD::ERR_NOT_INITIALIZED ? 0 : 1), ::testing::ExitedWithCode(0),
                "");
    EXPECT_EXIT(std::exit(LookUpCodeAfterStart({L"", L""}) == VUD::ERR_MISSING_RESOURCE ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}
