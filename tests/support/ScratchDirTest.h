/*
 * Ties the life of a ScratchDir to a test's SetUp and TearDown, while tests reach its files
 * through m_dir or Path. A derived fixture with its own SetUp must call this one first, or m_dir
 * stays empty and Path gives names relative to the working directory.
 */
#pragma once
// A test fixture with a fresh private folder per test in the system's
// temporary directory, removed afterwards, and whole-file helpers.

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<Corvanta::TestSupport::ScratchDir>(std::filesystem::temp_directory_path().string(),
                                                                        "corvtest");
        // ScratchDir's path ends with a slash, so parent_path takes off just that:
        // "/tmp/corvtestAb12Cd/" becomes "/tmp/corvtestAb12Cd".
        m_dir = std::filesystem::path(m_scratch->Path()).parent_path();
    }
    void TearDown() override { m_scratch.reset(); }

    std::wstring Path(const char* name) const { return (m_dir / name).wstring(); }

    // A file that cannot be opened gives an empty string, not an error.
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

    std::filesystem::path m_dir; // the folder, without a trailing "/"

private:
    std::unique_ptr<Corvanta::TestSupport::ScratchDir> m_scratch;
};
