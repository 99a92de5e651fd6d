/*
 * Tests the engine's file operations on wide paths: copying, reading a whole file and writing a
 * new one, with the error code for each way they fail. The operations shared between engines run
 * as a typed suite instantiated with this engine's traits, and the tests below add what is
 * particular to this one. They work in the fixture's directory, write and read files through its
 * helpers, and so check the engine against an independent view of the disk.
 */
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "support/EnginePathTests.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Corvanta;
namespace fs = std::filesystem;

namespace {

CORVANTA_ENGINE_PATH_TEST_TRAITS(VudPaths, VUD, "vudpath-\u00E4-");

using VudPathTest = EnginePathTest<VudPaths>;

template <typename Fn> void ExpectVudError(Fn fn, VUD::ErrorCode code)
{
    TestSupport::ExpectErrorCode<VUD::Error>(fn, code);
}

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Vud, EnginePathTest, VudPaths);

// The shared operations are tested in EnginePathTest; these two differ
// between the engines.
TEST(VudPathStrings, EngineOwnOperationsRefuseAnEmptyPath)
{
    // The unary plus turns each lambda into a plain function pointer, so that the list has one
    // element type to loop over.
    for (auto fn : {+[] { VUD::FileCopy(L"", L"x", true); },
                    +[] {
                        std::string c;
                        VUD::FileGetContent(L"", c);
                    }})
        ExpectVudError(fn, VUD::ERR_WRONG_PARAM);
}

TEST_F(VudPathTest, CopyHonoursFailIfExists)
{
    Write(N("src"), "source");
    Write(N("dst"), "destination");
    ExpectVudError([&] { VUD::FileCopy(W(L"src"), W(L"dst"), true); }, VUD::ERR_FILE_IO);
    EXPECT_EQ(Read(N("dst")), "destination");
    VUD::FileCopy(W(L"src"), W(L"dst"), false);
    EXPECT_EQ(Read(N("dst")), "source");
    VUD::FileCopy(W(L"src"), W(L"new"), true);
    EXPECT_EQ(Read(N("new")), "source");
    ExpectVudError([&] { VUD::FileCopy(W(L"missing"), W(L"x"), false); }, VUD::ERR_FILE_IO);
}

TEST_F(VudPathTest, WholeFileContents)
{
    std::string content = "stale";
    // The explicit length of 3 keeps the embedded zero byte; without it the string would end after
    // "a".
    Write(N("data"), std::string("a\0b", 3));
    VUD::FileGetContent(W(L"data"), content);
    EXPECT_EQ(content, std::string("a\0b", 3));

    Write(N("empty"), "");
    // Reading an empty file is an error, although writing one, further down, is allowed.
    ExpectVudError([&] { VUD::FileGetContent(W(L"empty"), content); }, VUD::ERR_WRONG_FORMAT);
    try {
        VUD::FileGetContent(W(L"missing"), content);
        ADD_FAILURE() << "no error thrown";
    } catch (const VUD::Error& e) {
        EXPECT_EQ(e.Code(), VUD::ERR_FILE_OPEN);
        EXPECT_EQ(e.entries[0].sec, ENOENT);
        EXPECT_EQ(e.entries[0].description, N("missing"));
    }

    try {
        VUD::FileGetContent(m_wdir, content);
        ADD_FAILURE() << "no error thrown";
    } catch (const VUD::Error& e) {
        EXPECT_EQ(e.Code(), VUD::ERR_FILE_OPEN);
        EXPECT_EQ(e.entries[0].sec, EISDIR);
    }

    // A new file only: an existing one stays untouched.
    ExpectVudError([&] { VUD::FileSetContent(W(L"data"), "replacement"); }, VUD::ERR_FILE_SAVE);
    EXPECT_EQ(Read(N("data")), std::string("a\0b", 3));
    ExpectVudError([&] { VUD::FileSetContent(m_wdir, "x"); }, VUD::ERR_FILE_SAVE);
    VUD::FileSetContent(W(L"blank"), "");
    EXPECT_TRUE(fs::exists(N("blank")));
    EXPECT_EQ(fs::file_size(N("blank")), 0u);
    VUD::FileSetContent(W(L"text"), "hello");
    EXPECT_EQ(Read(N("text")), "hello");
    ExpectVudError([&] { VUD::FileSetContent(W(L"no/such/dir"), "x"); }, VUD::ERR_FILE_CREATE);
}

TEST_F(VudPathTest, ShortWriteRemovesTheNewFile)
{
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with an
    // error that the engine can report.
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    // Only the soft limit drops; an unprivileged process could not raise a lowered hard limit
    // again.
    limit.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool ioError = false;
    try {
        VUD::FileSetContent(W(L"big"), std::string(100000, 'x'));
    } catch (const VUD::Error& e) {
        ioError = e.Code() == VUD::ERR_FILE_IO;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler belong to the whole process, so both are restored before the checks.
    std::signal(SIGXFSZ, handler);
    EXPECT_TRUE(ioError);
    EXPECT_FALSE(fs::exists(N("big")));
}
