#include "pdfcreator/Util/Locale.h"
#include "pdfcreator/Util/Numbers.h"
#include "pdfcreator/Util/Path.h"
#include "pdfcreator/Util/StringConv.h"
#include "support/EnginePathTests.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace Corvanta;
namespace fs = std::filesystem;

namespace {

CORVANTA_ENGINE_PATH_TEST_TRAITS(PcrPaths, PCR, "pcrpath-");

using PcrPathTest = EnginePathTest<PcrPaths>;

template <typename Fn> void ExpectPcrError(Fn fn, PCR::ErrorCode code)
{
    TestSupport::ExpectErrorCode<PCR::Error>(fn, code);
}

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Pcr, EnginePathTest, PcrPaths);

TEST(PcrLocale, CountedStartUpAndShutDown)
{
    EXPECT_FALSE(PCR::IsLocaleInitialized());
    ExpectPcrError([] { PCR::GetStdLocale(); }, PCR::ERR_NOT_INITIALIZED);
    ExpectPcrError([] { PCR::Str2Int(std::string("1"), true, 10); }, PCR::ERR_NOT_INITIALIZED);

    EXPECT_FALSE(PCR::InitializeLocale().Failed());
    EXPECT_FALSE(PCR::InitializeLocale().Failed());
    EXPECT_FALSE(PCR::UnInitializeLocale().Failed());
    EXPECT_TRUE(PCR::IsLocaleInitialized());
    EXPECT_NE(PCR::GetStdLocale(), nullptr);
    EXPECT_EQ(PCR::Str2Int(std::wstring(L" 12"), true, 10), 12);
    EXPECT_FALSE(PCR::UnInitializeLocale().Failed());
    EXPECT_FALSE(PCR::IsLocaleInitialized());
    const PCR::Error third = PCR::UnInitializeLocale();
    EXPECT_EQ(third.Code(), PCR::ERR_NOT_INITIALIZED);
    EXPECT_FALSE(PCR::IsLocaleInitialized());
}

TEST(PcrLocale, ConcurrentStartUpsShareOneHandle)
{
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 200; ++i) {
                if (PCR::InitializeLocale().Failed())
                    ++failures[t];
                double v = 0;
                if (!PCR::Str2Double(std::string("0.5"), true, v) || v != 0.5)
                    ++failures[t];
                if (PCR::UnInitializeLocale().Failed())
                    ++failures[t];
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
    EXPECT_FALSE(PCR::IsLocaleInitialized());
}

TEST(PcrStrings, FamilyAndCase)
{
    std::string narrow;
    ExpectPcrError([&] { PCR::U16ToStr(std::u16string(1, 0xDC00), narrow); }, PCR::ERR_WRONG_PARAM);
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    bool threw = false;
    try {
        PCR::ToStr(std::u32string(U"\u00FC"), false);
    } catch (const PCR::Error& e) {
        threw = e.Code() == PCR::ERR_WRONG_FORMAT;
    }
    const std::string replaced = PCR::ToStr(std::u32string(U"\u00FC"));
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_TRUE(threw);
    EXPECT_EQ(replaced, "?");
    EXPECT_EQ(PCR::ToU16(std::wstring(L"\U00010000")), (std::u16string{0xD800, 0xDC00}));
    EXPECT_EQ(PCR::ToLower(L"ABC\u00C4"), L"abc\u00C4");
    EXPECT_TRUE(PCR::CompareNoCaseASCII(std::string("Hello"), std::string("hELLO")));
}

TEST_F(PcrPathTest, CopyWithOwnerWrite)
{
    Write(N("ro"), "read only");
    ASSERT_EQ(::chmod(N("ro").c_str(), 0444), 0);
    PCR::FileCopy(W(L"ro"), W(L"plain"), true, false);
    PCR::FileCopy(W(L"ro"), W(L"writable"), true, true);
    struct stat st;
    ASSERT_EQ(::stat(N("plain").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ASSERT_EQ(::stat(N("writable").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(Read(N("writable")), "read only");
    ExpectPcrError([&] { PCR::FileCopy(W(L"ro"), W(L"plain"), true, true); }, PCR::ERR_FILE_IO);
    // Replacing a read-only destination works as the folder allows it.
    Write(N("src2"), "second");
    PCR::FileCopy(W(L"src2"), W(L"plain"), false, false);
    EXPECT_EQ(Read(N("plain")), "second");
}

TEST_F(PcrPathTest, ContentWithSizeLimit)
{
    std::string content = "stale";
    Write(N("ten"), "0123456789");
    PCR::FileGetContent(W(L"ten"), 10, content);
    EXPECT_EQ(content, "0123456789");
    ExpectPcrError([&] { PCR::FileGetContent(W(L"ten"), 9, content); }, PCR::ERR_NOT_ENOUGH_RESOURCES);
    EXPECT_TRUE(content.empty());
    ExpectPcrError([&] { PCR::FileGetContent(W(L"ten"), 0, content); }, PCR::ERR_WRONG_PARAM);
    Write(N("empty"), "");
    ExpectPcrError([&] { PCR::FileGetContent(W(L"empty"), 10, content); }, PCR::ERR_WRONG_FORMAT);
    ExpectPcrError([&] { PCR::FileGetContent(W(L"missing"), 10, content); }, PCR::ERR_FILE_OPEN);
    ExpectPcrError([&] { PCR::FileGetContent(m_wdir, 10, content); }, PCR::ERR_FILE_OPEN);
}

TEST_F(PcrPathTest, SetContentAndTextFiles)
{
    Write(N("f"), "old and long content");
    PCR::FileSetContent(W(L"f"), "new");
    EXPECT_EQ(Read(N("f")), "new");
    PCR::FileSetContent(W(L"f"), "");
    EXPECT_EQ(Read(N("f")), "");
    ExpectPcrError([&] { PCR::FileSetContent(W(L"no/dir/f"), "x"); }, PCR::ERR_FILE_CREATE);

    PCR::WriteToTextFile("line\n", W(L"log"), false);
    PCR::WriteToTextFile("line\n", W(L"log"), false);
    EXPECT_EQ(Read(N("log")), "line\nline\n");
    PCR::WriteToTextFile("only\n", W(L"log"), true);
    EXPECT_EQ(Read(N("log")), "only\n");
    ExpectPcrError([&] { PCR::WriteToTextFile("", W(L"log"), true); }, PCR::ERR_WRONG_PARAM);
    ExpectPcrError([&] { PCR::WriteToTextFile("x", L"", true); }, PCR::ERR_WRONG_PARAM);
    // A file that cannot be opened is reported, not passed over.
    ExpectPcrError([&] { PCR::WriteToTextFile("x", W(L"no/dir/log"), false); }, PCR::ERR_FILE_CREATE);
}
