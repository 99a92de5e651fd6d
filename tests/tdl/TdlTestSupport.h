#pragma once
// Shared helpers of the text layer tests: a scratch folder, file writing and a
// pinned set of font files, so that font matching does not depend on what the
// machine has installed.

#include "support/ScratchDir.h"
#include "textlayer/Font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Corvanta {
namespace TDL {
namespace TdlTest {

// A fresh folder in the system's temporary directory, removed with all it
// holds.
class TempDir {
public:
    TempDir()
        : m_Scratch(std::filesystem::temp_directory_path().string(), "tdl-test-"),
          m_Path(std::filesystem::path(m_Scratch.Path()).parent_path())
    {
    }

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path File(const std::string& name) const { return m_Path / name; }

private:
    TestSupport::ScratchDir m_Scratch;
    std::filesystem::path m_Path; // without a trailing "/"
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fclose(f), 0);
}

inline std::wstring Wide(const std::filesystem::path& path)
{
    return path.wstring();
}

// The Debian font files the tests index, by their installed paths.
inline const std::vector<std::string>& PinnedFontFiles()
{
    static const std::vector<std::string> files = {
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-BoldItalic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
        "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
        "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf",
        "/usr/share/fonts/opentype/urw-base35/NimbusSans-Italic.otf",
        "/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-Regular.otf",
        "/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-Bold.otf",
        "/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-BoldOblique.otf",
        "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf",
        "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf",
        "/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf",
        "/usr/share/fonts/opentype/urw-base35/D050000L.otf",
        "/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    return files;
}

inline bool PinnedFontsAvailable()
{
    for (const std::string& file : PinnedFontFiles())
        if (!std::filesystem::exists(file))
            return false;
    return true;
}

// Points the layer's font index at a folder holding links to the pinned
// files (in two subfolders, to exercise the recursive walk). Once per
// process; false when the fonts are not installed.
inline const TempDir& PinnedFolder()
{
    static TempDir folder;
    return folder;
}

inline bool PinFonts()
{
    static bool pinned = false;
    static bool available = PinnedFontsAvailable();
    if (!available)
        return false;
    if (!pinned) {
        const TempDir& folder = PinnedFolder();
        std::filesystem::create_directories(folder.Path() / "a");
        std::filesystem::create_directories(folder.Path() / "b" / "c");
        int i = 0;
        for (const std::string& file : PinnedFontFiles()) {
            const std::filesystem::path source(file);
            const std::filesystem::path sub = (i++ % 2) ? folder.Path() / "a" : folder.Path() / "b" / "c";
            std::filesystem::create_symlink(source, sub / source.filename());
        }
        Font::FontCollector::SetFontFolders({folder.Path().wstring()});
        pinned = true;
    }
    return true;
}

#define TDL_REQUIRE_FONTS()                                                                                            \
    do {                                                                                                               \
        if (!::Corvanta::TDL::TdlTest::PinFonts())                                                                     \
            GTEST_SKIP() << "the Debian fonts (fonts-liberation2, fonts-urw-base35, fonts-dejavu-core) are missing";   \
    } while (0)

} // namespace TdlTest
} // namespace TDL
} // namespace Corvanta
