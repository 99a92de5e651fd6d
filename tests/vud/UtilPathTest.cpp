#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace Corvanta;
namespace fs = std::filesystem;

namespace {

class VudPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vudpath-\u00E4-XXXXXX").string();
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        m_dir = pattern + "/";
        m_wdir = VUD::ToWStr(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::wstring W(const std::wstring& name) const { return m_wdir + name; }
    std::string N(const std::string& name) const { return m_dir + name; }

    static void Write(const std::string& path, const std::string& content)
    {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_dir;
    std::wstring m_wdir;
};

template <typename Fn> void ExpectVudError(Fn fn, VUD::ErrorCode code)
{
    try {
        fn();
        ADD_FAILURE() << "no error thrown";
    } catch (const VUD::Error& e) {
        EXPECT_EQ(e.Code(), code);
    }
}

} // namespace

TEST(VudPathStrings, DelimitersDirectoriesStemsAndExtensions)
{
    EXPECT_EQ(VUD::GetFileDirPath(L"/a/b.txt"), L"/a/");
    EXPECT_EQ(VUD::GetFileDirPath(L"b.txt"), L"");
    EXPECT_EQ(VUD::GetFileDirPath(L"/"), L"/");
    EXPECT_EQ(VUD::RemoveTrailingDelim(L"/a/b//"), L"/a/b/");
    EXPECT_EQ(VUD::RemoveTrailingDelim(L"/a/b"), L"/a/b");
    EXPECT_EQ(VUD::AppendTrailingDelimIfMissing(L"a"), L"a/");
    EXPECT_EQ(VUD::AppendTrailingDelimIfMissing(L"a/"), L"a/");
    EXPECT_EQ(VUD::GetFileStemName(L"/a/b.tar.gz"), L"b.tar");
    EXPECT_EQ(VUD::GetFileExtension(L"/a/b.tar.gz"), L"gz");
    EXPECT_EQ(VUD::GetFileStemName(L"/a/b"), L"b");
    EXPECT_EQ(VUD::GetFileExtension(L"/a/b"), L"");
    EXPECT_EQ(VUD::GetFileStemName(L"/d\u00E9j\u00E0/r\u00E9sum\u00E9.pdf"), L"r\u00E9sum\u00E9");
    EXPECT_EQ(VUD::GetFileExtension(L"x.\u00C4\u00D6"), L"\u00C4\u00D6");
    // A name that only starts with a dot has no extension.
    EXPECT_EQ(VUD::GetFileStemName(L"/home/u/.config"), L".config");
    EXPECT_EQ(VUD::GetFileExtension(L"/home/u/.config"), L"");
    EXPECT_EQ(VUD::GetFileExtension(L"archive."), L"");

    ExpectVudError([] { VUD::RemoveTrailingDelim(L"/"); }, VUD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    ExpectVudError([] { VUD::GetFileStemName(L"/a/"); }, VUD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    ExpectVudError([] { VUD::GetFileExtension(L"/a/"); }, VUD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    for (auto fn :
         {+[] { VUD::AppendTrailingDelimIfMissing(L""); }, +[] { VUD::RemoveTrailingDelim(L""); },
          +[] { VUD::GetFileDirPath(L""); }, +[] { VUD::GetFileStemName(L""); }, +[] { VUD::GetFileExtension(L""); },
          +[] { VUD::FileDirExists(L""); }, +[] { VUD::FileRemove(L""); }, +[] { VUD::CreateDir(L""); },
          +[] { VUD::FileOpen(L"", L"rb"); }, +[] { VUD::FileCopy(L"", L"x", true); },
          +[] {
              std::string c;
              VUD::FileGetContent(L"", c);
          }})
        ExpectVudError(fn, VUD::ERR_WRONG_PARAM);
    // A path with a lone surrogate cannot become UTF-8.
    ExpectVudError([] { VUD::FileDirExists(std::wstring(1, static_cast<wchar_t>(0xD800))); }, VUD::ERR_WRONG_PARAM);
}

TEST_F(VudPathTest, ExistenceRemovalAndFolders)
{
    EXPECT_TRUE(VUD::FileDirExists(m_wdir));
    EXPECT_FALSE(VUD::FileDirExists(W(L"missing")));
    Write(N("f"), "x");
    EXPECT_TRUE(VUD::FileDirExists(W(L"f")));
    VUD::FileRemove(W(L"f"));
    EXPECT_FALSE(fs::exists(N("f")));
    VUD::FileRemove(W(L"f")); // nothing there: no failure

    VUD::CreateDir(W(L"a/b/c"));
    EXPECT_TRUE(fs::is_directory(N("a/b/c")));
    VUD::CreateDir(W(L"a/b/c/")); // exists: nothing happens
    Write(N("a/b/c/file"), "x");
    ExpectVudError([&] { VUD::FileRemove(W(L"a/b/c")); }, VUD::ERR_FILE_IO);
    ExpectVudError([&] { VUD::CreateDir(W(L"a/b/c/file")); }, VUD::ERR_FILE_IO);
    ExpectVudError([&] { VUD::CreateDir(W(L"a/b/c/file/sub")); }, VUD::ERR_FILE_IO);

    EXPECT_EQ(VUD::FileOpen(W(L"missing"), L"rb"), nullptr);
    std::FILE* f = VUD::FileOpen(W(L"\u00E9.txt"), L"wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_TRUE(fs::exists(N("\xC3\xA9.txt")));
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
    Write(N("data"), std::string("a\0b", 3));
    VUD::FileGetContent(W(L"data"), content);
    EXPECT_EQ(content, std::string("a\0b", 3));

    Write(N("empty"), "");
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
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool ioError = false;
    try {
        VUD::FileSetContent(W(L"big"), std::string(100000, 'x'));
    } catch (const VUD::Error& e) {
        ioError = e.Code() == VUD::ERR_FILE_IO;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_TRUE(ioError);
    EXPECT_FALSE(fs::exists(N("big")));
}
