/*
 * Checks the engine's file objects against the real file system: what their constructors accept,
 * which operations each mode allows, and which files remain once the object is gone. The first
 * three flags of File ask for create, read and write, in that order. A created file is kept only
 * if Close was called, while a file that was merely opened stays either way. TempFile removes its
 * file with the object even after Close, and FileAutoRemove does the same for an existing file it
 * holds.
 */
#include "converter/Error.h"
#include "converter/Util/File.h"
#include "converter/Util/FileSystem.h"

#include "support/ExpectEngineError.h"
#include "support/ScratchDirTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Corvanta;
using namespace Corvanta::VUD;

namespace {

class EngineFile : public ScratchDirTest {};

} // namespace

TEST_F(EngineFile, CreateRefusesExistingAndOpenNeedsExisting)
{
    WriteAll(m_dir / "kept.txt", "original");
    // Creating over an existing name fails, and the refused constructor must leave the old file as
    // it was, neither truncated nor removed.
    EXPECT_VUD_ERROR(File(Path("kept.txt"), true, false, true, true), ERR_FILE_CREATE);
    EXPECT_EQ(ReadAll(m_dir / "kept.txt"), "original");
    EXPECT_VUD_ERROR(File(Path("missing.txt"), false, true, false, true), ERR_FILE_OPEN);
    // Creating without write access is refused whether or not reading is asked for, and so is
    // opening for neither reading nor writing. None of the three attempts may leave an a.txt
    // behind.
    EXPECT_VUD_ERROR(File(Path("a.txt"), true, false, false, true), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(File(Path("a.txt"), true, true, false, true), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(File(Path("a.txt"), false, false, false, true), ERR_WRONG_PARAM);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "a.txt"));

    // A folder that does not exist: the operating system's error number and
    // the path travel with the error.
    try {
        File(Path("no/such/dir.txt"), true, false, true, true);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_FILE_CREATE);
        EXPECT_EQ(e.entries[0].sec, ENOENT);
        EXPECT_NE(e.entries[0].description.find("no/such/dir.txt"), std::string::npos);
    }
}

TEST_F(EngineFile, CreatedFileSurvivesOnlyAnExplicitClose)
{
    {
        File f(Path("dropped.bin"), true, false, true, true);
        f.Write("abc", 3);
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "dropped.bin"));
    {
        File f(Path("kept.bin"), true, true, true, true);
        f.Write("abc", 3);
        f.Close();
        f.Close(); // a second close does nothing
        char c;
        // The file was opened for both reading and writing, so these refusals come from the closed
        // state and not from the mode.
        EXPECT_VUD_ERROR(f.Read(&c, 1), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_VUD_ERROR(f.Write("x", 1), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_VUD_ERROR(f.GetSize(), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_VUD_ERROR(f.GetHandle(), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    }
    EXPECT_EQ(ReadAll(m_dir / "kept.bin"), "abc");
    {
        File f(Path("kept.bin"), false, true, false, true);
    }
    EXPECT_EQ(ReadAll(m_dir / "kept.bin"), "abc"); // opened, not created: stays
}

TEST_F(EngineFile, ModesAndPositions)
{
    WriteAll(m_dir / "data.bin", "0123456789");
    {
        File f(Path("data.bin"), false, true, false, true);
        EXPECT_VUD_ERROR(f.Write("x", 1), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        char buf[4] = {};
        f.Read(buf, 4);
        EXPECT_EQ(std::string(buf, 4), "0123");
        EXPECT_EQ(f.GetSize(), 10u);
        f.Read(buf, 2); // the size query kept the position
        EXPECT_EQ(std::string(buf, 2), "45");
        char big[10];
        // Six of the ten bytes are consumed, so four remain: a read that cannot fill the whole
        // request is an error, not a short count.
        EXPECT_VUD_ERROR(f.Read(big, 10), ERR_FILE_IO);
    }
    {
        File f(Path("data.bin"), false, false, true, true);
        char c;
        EXPECT_VUD_ERROR(f.Read(&c, 1), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        f.Write("AB", 2); // overwrites in place, never truncates
        f.Close();
    }
    EXPECT_EQ(ReadAll(m_dir / "data.bin"), "AB23456789");
}

TEST_F(EngineFile, TempFileLivesWithItsObject)
{
    const std::filesystem::path temp = m_dir / "temp";
    std::filesystem::create_directories(temp);
    InitFileSystem({}, nullptr, temp.wstring());
    std::wstring path;
    {
        TempFile t(L"img", L"png", true, true);
        path = t.GetFilePath();
        ASSERT_TRUE(std::filesystem::exists(path));
        struct stat st {};
        ASSERT_EQ(stat(std::filesystem::path(path).c_str(), &st), 0);
        // The mask drops the file-type bits; 0600 lets the owner read and write and gives group
        // and others nothing.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        t.Write("hello", 5);
        EXPECT_EQ(t.GetSize(), 5u);
        t.Close();
        EXPECT_TRUE(std::filesystem::exists(path)); // closed and kept until destroyed
        EXPECT_EQ(ReadAll(path), "hello");
    }
    EXPECT_FALSE(std::filesystem::exists(path));

    TempFile writeOnly(L"w", L"", false, true);
    char c;
    EXPECT_VUD_ERROR(writeOnly.Read(&c, 1), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    UnInitFileSystem();
}

TEST_F(EngineFile, AutoRemove)
{
    WriteAll(m_dir / "a", "a");
    WriteAll(m_dir / "b", "b");
    {
        FileAutoRemove guard;
        guard.Attach(Path("a"));
        // After Detach the guard holds no file, so its end leaves "a" in place.
        guard.Detach();
    }
    EXPECT_TRUE(std::filesystem::exists(m_dir / "a"));
    {
        FileAutoRemove guard;
        guard.Attach(Path("a"));
        guard.Attach(Path("b")); // the first file goes at once
        EXPECT_FALSE(std::filesystem::exists(m_dir / "a"));
        EXPECT_TRUE(std::filesystem::exists(m_dir / "b"));
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "b"));

    FileAutoRemove guard;
    // A missing file and an empty path are refused by Attach itself, not passed over until the
    // guard ends.
    EXPECT_VUD_ERROR(guard.Attach(Path("missing")), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(guard.Attach(L""), ERR_WRONG_PARAM);
}
