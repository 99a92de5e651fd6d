/*
 * Runs the engine's file wrapper and its self-removing file classes on real files in a scratch
 * folder, checking both the error codes of refused calls and what is left on disk. The guards and
 * the temporary file live in inner blocks, so their destructors have run before the existence
 * checks that follow. TempFile is used only between InitFileSystem and UnInitFileSystem.
 */
#include "pdfcreator/Error.h"
#include "pdfcreator/Util/File.h"
#include "pdfcreator/Util/FileSystem.h"

#include "support/ExpectEngineError.h"
#include "support/ScratchDirTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Corvanta;
using namespace Corvanta::PCR;

#define EXPECT_PCR_ERROR(statement, code) EXPECT_ENGINE_ERROR(Corvanta::PCR::Error, statement, code)

namespace {

class PCREngineFile : public ScratchDirTest {};

} // namespace

TEST_F(PCREngineFile, FileUsesTheEnginesCodes)
{
    WriteAll(m_dir / "kept", "x");
    // The same four flags succeed for "new" below, so it is the existing file that makes this
    // creation fail.
    EXPECT_PCR_ERROR(File(Path("kept"), true, true, true, true), ERR_FILE_CREATE);
    EXPECT_PCR_ERROR(File(Path("missing"), false, true, false, true), ERR_FILE_OPEN);
    EXPECT_PCR_ERROR(File(Path("x"), false, false, false, false), ERR_WRONG_PARAM);
    {
        File f(Path("new"), true, true, true, true);
        f.Write("pdf", 3);
        EXPECT_EQ(f.GetSize(), 3u);
        char big[8];
        // C streams need a repositioning between a write and a read. From the start only 3 of the
        // 8 bytes asked for exist, and such a short read is an error.
        std::rewind(f.GetHandle());
        EXPECT_PCR_ERROR(f.Read(big, 8), ERR_FILE_IO);
        f.Close();
        EXPECT_PCR_ERROR(f.Write("x", 1), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    }
    EXPECT_EQ(ReadAll(m_dir / "new"), "pdf");
}

TEST_F(PCREngineFile, TempFile)
{
    const std::filesystem::path temp = m_dir / "temp";
    std::filesystem::create_directories(temp);
    InitFileSystem(temp.wstring());
    std::wstring path;
    {
        TempFile t(L"gs", L"ps", false, true);
        path = t.GetFilePath();
        t.Write("%!", 2);
        t.Close();
        // Closing writes the bytes out but keeps the file; it goes when t is destroyed.
        EXPECT_EQ(ReadAll(path), "%!");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    UnInitFileSystem();
}

TEST_F(PCREngineFile, AutoRemoveIsLenient)
{
    {
        FileAutoRemove guard(Path("later"));
        WriteAll(m_dir / "later", "made after attaching");
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "later"));

    WriteAll(m_dir / "a", "a");
    {
        FileAutoRemove guard;
        guard.Attach(Path("missing")); // accepted: it need not exist
        guard.Attach(Path("a"));
        // The guard must still hold "a" after this refusal, which the check behind the block
        // confirms.
        EXPECT_PCR_ERROR(guard.Attach(L""), ERR_WRONG_PARAM);
        EXPECT_TRUE(std::filesystem::exists(m_dir / "a")); // a refused attach changes nothing
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "a"));

    WriteAll(m_dir / "b", "b");
    {
        FileAutoRemove guard(Path("b"));
        guard.Detach();
    }
    EXPECT_TRUE(std::filesystem::exists(m_dir / "b"));
}

TEST_F(PCREngineFile, FilesAutoRemove)
{
    for (const char* n : {"1", "2", "3"})
        WriteAll(m_dir / n, n);
    {
        // Entries with nothing to remove lie between real ones. Giving up at the first of them
        // would leave "3" when going forwards, or "1" and "2" when going backwards.
        FilesAutoRemove guard;
        guard.Add(Path("1"));
        guard.Add(Path("2"));
        guard.Add(Path("2")); // duplicates are allowed
        guard.Add(Path("missing"));
        guard.Add(Path("3"));
        EXPECT_PCR_ERROR(guard.Add(L""), ERR_WRONG_PARAM);
    }
    for (const char* n : {"1", "2", "3"})
        EXPECT_FALSE(std::filesystem::exists(m_dir / n)) << n;

    for (const char* n : {"1", "2"})
        WriteAll(m_dir / n, n);
    {
        FilesAutoRemove guard;
        guard.Add(Path("1"));
        guard.Add(Path("2"));
        guard.Clear();
    }
    EXPECT_TRUE(std::filesystem::exists(m_dir / "1"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "2"));
}
