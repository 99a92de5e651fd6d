/*
 * Gives a test a uniquely named folder under the system's temporary directory: SetUp makes it and
 * keeps its path in m_dir, Path names files inside it, and TearDown deletes it with all it holds.
 */
#pragma once
// A fresh private folder per test, removed afterwards, and whole-file helpers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvtestXXXXXX").string();
        // mkdtemp overwrites the six X in place with the unique ending, so it needs a writable
        // string, which holds the real name after the call.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::wstring Path(const char* name) const { return (m_dir / name).wstring(); }

    static std::string ReadAll(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<unsigned char> ReadBytes(const std::filesystem::path& p)
    {
        const std::string s = ReadAll(p);
        return std::vector<unsigned char>(s.begin(), s.end());
    }
    static void WriteAll(const std::filesystem::path& p, const std::string& s)
    {
        std::ofstream out(p, std::ios::binary);
        out << s;
    }

    std::filesystem::path m_dir;
};
