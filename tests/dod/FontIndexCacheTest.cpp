// The index of installed fonts across starts of the layer: nothing is read
// before a font is needed, the index is kept in the user's cache folder and
// taken from there while the font folders are unchanged, made anew when a
// folder changes or other folders are asked for, and a cache file that does
// not check out (damaged, cut short, a link) is never trusted. The index
// taken from the cache is the scanned one, record for record.
//
// Each test runs over font folders of its own (CORVANTA_FONT_DIRS) and a
// cache folder of its own (XDG_CACHE_HOME); folder times are set into the
// past, since an index whose folders changed moments ago is not kept.

#include "DataDirLayerTest.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Helpers/FontIndexCache.h"
#include "DOD/DAL/Helpers/Fonts.h"
#include "DOD/DAL/Initialize.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using Collector = DAL::Helpers::Fonts::FontCollector;
using DAL::Helpers::FontIndexCache;
using TestSupport::ScratchDir;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Sets the modification time of a folder to `ago` seconds before now.
void SetAge(const std::string& folder, long ago)
{
    const struct timespec times[2] = {{std::time(nullptr) - ago, 0}, {std::time(nullptr) - ago, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0) << folder;
}

using Names = std::vector<std::pair<std::string, std::string>>;

class FontIndexCacheTest : public CorvantaTest::DataDirLayerTest {
protected:
    void SetUp() override
    {
        if (!TestSupport::Exists(kDejaVu) || !TestSupport::Exists(kDejaVuBold))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        std::filesystem::create_directories(m_fonts / "sub");
        std::filesystem::create_directories(m_data / "Fonts");
        TestSupport::WriteFile(m_fonts / "sub/sans.ttf", TestSupport::ReadFile(kDejaVu));
        Age(3600);
        m_pin = std::make_unique<TestSupport::ScopedEnv>("CORVANTA_FONT_DIRS", m_fonts.Path());
        m_cacheHome = std::make_unique<TestSupport::ScopedEnv>("XDG_CACHE_HOME", m_cache.Path());
    }
    void TearDown() override
    {
        CorvantaTest::DataDirLayerTest::TearDown();
        m_cacheHome.reset();
        m_pin.reset();
    }

    // Every folder of the test gets the same time, `ago` seconds back.
    void Age(long ago)
    {
        for (const std::string& folder : {m_fonts.Path(), m_fonts / "sub", m_data / "Fonts"})
            SetAge(folder, ago);
    }
    // A start of the layer that needs its fonts: the index as it lists them.
    Names StartAndList()
    {
        StartLayer({m_data.Path()});
        DAL::Helpers::Fonts::SystemFontList list;
        DAL::Helpers::Fonts().GetSystemFonts(list);
        return list;
    }
    void Stop()
    {
        while (DAL::IsInitialized())
            ASSERT_FALSE(DAL::UnInitialize().Failed());
    }
    // The index file of the test's folders (each set of folders has a file
    // of its own): the first one made, remembered once seen.
    std::string CacheFile() const
    {
        std::error_code error;
        if (m_cacheFile.empty())
            for (const auto& entry : std::filesystem::directory_iterator(m_cache / "corvanta", error))
                if (entry.path().filename().string().rfind("font-index-", 0) == 0)
                    m_cacheFile = entry.path().string();
        return m_cacheFile;
    }
    std::size_t CacheFiles() const
    {
        std::size_t count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_cache / "corvanta", error))
            count += entry.path().filename().string().rfind("font-index-", 0) == 0;
        return count;
    }
    bool CacheChecksOut() const
    {
        FontIndexCache::Index index;
        return FontIndexCache::Load(CacheFile(), index);
    }

    ScratchDir m_fonts;
    ScratchDir m_data;
    ScratchDir m_cache;
    mutable std::string m_cacheFile;
    std::unique_ptr<TestSupport::ScopedEnv> m_pin;
    std::unique_ptr<TestSupport::ScopedEnv> m_cacheHome;
};

TEST_F(FontIndexCacheTest, StartingAndOpeningADocumentReadNoFont)
{
    const std::uint64_t scanned = Collector::ScannedFiles();
    const std::uint64_t loads = Collector::CacheLoads();
    // The build's data directory has the colour profiles a document needs.
    StartLayer({m_data.Path(), CORVANTA_DATA_DIR});
    {
        // A new document and its font cache: still nothing read.
        DAL::Document document(DAL::DocumentOptions{});
        EXPECT_EQ(Collector::ScannedFiles(), scanned);
        EXPECT_EQ(Collector::CacheLoads(), loads);
        EXPECT_FALSE(TestSupport::Exists(m_cache / "corvanta"));

        // The first need of a font makes the index and keeps it.
        DAL::Helpers::Fonts::SystemFontList list;
        try {
            document.GetSystemFonts(list);
        } catch (const Error& e) {
            FAIL() << GetErrorCodeName(e.Code()) << " " << e.entries[0].function << ":" << e.entries[0].line;
        }
        EXPECT_EQ(list, (Names{{"Deja Vu Sans", m_fonts / "sub/sans.ttf"}}));
    }
    EXPECT_EQ(Collector::ScannedFiles(), scanned + 1);
    EXPECT_EQ(TestSupport::Mode(m_cache / "corvanta"), 0700);
    EXPECT_EQ(TestSupport::Mode(CacheFile()), 0600);
    EXPECT_TRUE(CacheChecksOut());
    // No temporary file is left beside it.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_cache / "corvanta"))
        entries += entry.path().filename().string().rfind("font-index-", 0) != 0;
    EXPECT_EQ(entries, 0u);
    EXPECT_EQ(CacheFiles(), 1u);
}

TEST_F(FontIndexCacheTest, IndexIsTakenFromTheCacheUntilAFolderChanges)
{
    const Names one = {{"Deja Vu Sans", m_fonts / "sub/sans.ttf"}};
    ASSERT_EQ(StartAndList(), one);
    Stop();

    // Each row: a change of the installed fonts (none: the cache serves),
    // and the index the next start lists.
    const struct {
        const char* what;
        std::function<void()> change;
        Names expected;
    } steps[] = {
        {"nothing changed", [] {}, one},
        {"a font added below",
         [&] { TestSupport::WriteFile(m_fonts / "sub/bold.ttf", TestSupport::ReadFile(kDejaVuBold)); },
         {{"Deja Vu Sans Bold", m_fonts / "sub/bold.ttf"}, {"Deja Vu Sans", m_fonts / "sub/sans.ttf"}}},
        {"a new folder with a font",
         [&] {
             std::filesystem::create_directories(m_fonts / "new");
             std::filesystem::rename(m_fonts / "sub/bold.ttf", m_fonts / "new/bold.ttf");
             SetAge(m_fonts / "new", 3600);
         },
         {{"Deja Vu Sans Bold", m_fonts / "new/bold.ttf"}, {"Deja Vu Sans", m_fonts / "sub/sans.ttf"}}},
        {"a font in a data directory",
         [&] { TestSupport::WriteFile(m_data / "Fonts/data.ttf", TestSupport::ReadFile(kDejaVu)); },
         {{"Deja Vu Sans Bold", m_fonts / "new/bold.ttf"},
          {"Deja Vu Sans", m_fonts / "sub/sans.ttf"},
          {"Deja Vu Sans", m_data / "Fonts/data.ttf"}}},
        {"fonts removed",
         [&] { std::filesystem::remove_all(m_fonts / "new"); },
         {{"Deja Vu Sans", m_fonts / "sub/sans.ttf"}, {"Deja Vu Sans", m_data / "Fonts/data.ttf"}}},
        {"nothing changed again",
         [] {},
         {{"Deja Vu Sans", m_fonts / "sub/sans.ttf"}, {"Deja Vu Sans", m_data / "Fonts/data.ttf"}}},
    };
    long age = 3000;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const bool changes = std::string(step.what).rfind("nothing", 0) != 0;
        step.change();
        if (changes)
            Age(age -= 100); // a new time, as a change gives
        const std::uint64_t scanned = Collector::ScannedFiles();
        const std::uint64_t loads = Collector::CacheLoads();
        EXPECT_EQ(StartAndList(), step.expected);
        if (changes) {
            EXPECT_EQ(Collector::ScannedFiles(), scanned + step.expected.size());
            EXPECT_EQ(Collector::CacheLoads(), loads);
        } else {
            EXPECT_EQ(Collector::ScannedFiles(), scanned);
            EXPECT_EQ(Collector::CacheLoads(), loads + 1);
        }
        EXPECT_TRUE(CacheChecksOut());
        Stop();
    }

    // Other folders asked for: another index, though the cache holds one.
    ScratchDir other;
    TestSupport::WriteFile(other / "bold.ttf", TestSupport::ReadFile(kDejaVuBold));
    SetAge(other.Path(), 3600);
    {
        TestSupport::ScopedEnv pin("CORVANTA_FONT_DIRS", other.Path());
        EXPECT_EQ(StartAndList(),
                  (Names{{"Deja Vu Sans Bold", other / "bold.ttf"}, {"Deja Vu Sans", m_data / "Fonts/data.ttf"}}));
        Stop();
    }
    EXPECT_EQ(CacheFiles(), 2u);
    // Back to the first folders (two installations used in turn): their own
    // index still serves, nothing is scanned again.
    const std::uint64_t scanned = Collector::ScannedFiles();
    const std::uint64_t loads = Collector::CacheLoads();
    EXPECT_EQ(StartAndList(),
              (Names{{"Deja Vu Sans", m_fonts / "sub/sans.ttf"}, {"Deja Vu Sans", m_data / "Fonts/data.ttf"}}));
    EXPECT_EQ(Collector::ScannedFiles(), scanned);
    EXPECT_EQ(Collector::CacheLoads(), loads + 1);
}

TEST_F(FontIndexCacheTest, CacheFileThatDoesNotCheckOutIsMadeAnew)
{
    const Names one = {{"Deja Vu Sans", m_fonts / "sub/sans.ttf"}};
    ASSERT_EQ(StartAndList(), one);
    Stop();
    const std::string good = TestSupport::ReadFile(CacheFile());
    ASSERT_FALSE(good.empty());
    // An index that would list another font, were it trusted.
    std::string elsewhere = good;
    const std::string path = m_fonts / "sub/sans.ttf";
    elsewhere.replace(elsewhere.find(path), path.size(), std::string(path.size() - 4, 'x') + ".ttf");
    ScratchDir outside;

    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"cut short", [&] { TestSupport::WriteFile(CacheFile(), good.substr(0, good.size() / 2)); }},
        {"last byte missing", [&] { TestSupport::WriteFile(CacheFile(), good.substr(0, good.size() - 1)); }},
        {"a path changed", [&] { TestSupport::WriteFile(CacheFile(), elsewhere); }},
        {"empty", [&] { TestSupport::WriteFile(CacheFile(), ""); }},
        {"another version", [&] { TestSupport::WriteFile(CacheFile(), "corvanta font index 9" + good.substr(21)); }},
        {"no file but a folder",
         [&] {
             std::filesystem::remove(CacheFile());
             std::filesystem::create_directories(CacheFile() + "/x");
         }},
        {"a link to a good index",
         [&] {
             std::filesystem::remove_all(CacheFile());
             TestSupport::WriteFile(outside / "index", good);
             std::filesystem::create_symlink(outside / "index", CacheFile());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        const std::uint64_t scanned = Collector::ScannedFiles();
        const std::uint64_t loads = Collector::CacheLoads();
        EXPECT_EQ(StartAndList(), one);
        EXPECT_EQ(Collector::ScannedFiles(), scanned + 1);
        EXPECT_EQ(Collector::CacheLoads(), loads);
        Stop();
        // Made anew where a file can be: a file of its own, never through
        // a link.
        if (std::filesystem::is_directory(CacheFile())) {
            std::filesystem::remove_all(CacheFile());
            continue;
        }
        EXPECT_FALSE(std::filesystem::is_symlink(CacheFile()));
        EXPECT_TRUE(CacheChecksOut());
        EXPECT_EQ(TestSupport::ReadFile(CacheFile()), good);
    }
    EXPECT_EQ(TestSupport::ReadFile(outside / "index"), good);
}

TEST_F(FontIndexCacheTest, CachedMachineIndexIsTheScannedOne)
{
    const std::vector<std::string> folders = {"/usr/share/fonts"};
    TestSupport::ScopedEnv pin("CORVANTA_FONT_DIRS", folders[0]);
    StartLayer({CORVANTA_DATA_DIR});
    Collector::Instance(); // made, and kept unless a folder changed just now
    Stop();
    StartLayer({CORVANTA_DATA_DIR});
    const std::uint64_t loads = Collector::CacheLoads();
    const Collector::Ptr cached = Collector::Instance();
    if (Collector::CacheLoads() != loads + 1)
        GTEST_SKIP() << "a font folder of the machine changed moments ago";
    const Collector scanned(folders);
    ASSERT_EQ(cached->GetRecords().size(), scanned.GetRecords().size());
    for (std::size_t i = 0; i < scanned.GetRecords().size(); ++i) {
        const auto& a = cached->GetRecords()[i];
        const auto& b = scanned.GetRecords()[i];
        EXPECT_EQ(std::tie(a.m_Name, a.m_Components, a.m_Path, a.m_FaceIndex, a.m_Family),
                  std::tie(b.m_Name, b.m_Components, b.m_Path, b.m_FaceIndex, b.m_Family))
            << i;
    }
    ASSERT_EQ(cached->GetCommonFonts().size(), scanned.GetCommonFonts().size());
    for (const auto& [key, record] : scanned.GetCommonFonts())
        EXPECT_EQ(cached->GetCommonFonts().at(key).m_Path, record.m_Path) << key;
}

TEST(FontIndexCacheFormatTest, EveryByteCounts)
{
    FontIndexCache::Index index;
    index.systemFolders = {"/fonts", "/more fonts"};
    index.dataFolders = {"/data/Fonts"};
    index.folders = {{"/fonts", true, 1700000000, 5}, {"/more fonts", false, 0, 0}, {"/data/Fonts", true, 12, 0}};
    // A family the font names, and none.
    index.faces = {{"Deja Vu Sans", "/fonts/a b\n.ttf", 0, "DejaVu Sans"}, {"Face Two", "/fonts/c.ttc", 1, ""}};
    const std::string bytes = FontIndexCache::Serialize(index);
    FontIndexCache::Index back;
    ASSERT_TRUE(FontIndexCache::Parse(bytes, back));
    EXPECT_EQ(back.systemFolders, index.systemFolders);
    EXPECT_EQ(back.dataFolders, index.dataFolders);
    EXPECT_EQ(back.folders, index.folders);
    EXPECT_EQ(back.faces, index.faces);
    // Any single byte changed, and any cut, is refused.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        EXPECT_FALSE(FontIndexCache::Parse(changed, back)) << "byte " << i;
        EXPECT_FALSE(FontIndexCache::Parse(bytes.substr(0, i), back)) << "cut at " << i;
    }
}

} // namespace
