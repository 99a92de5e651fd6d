// Libraries loaded on first use: the loader's answers when a library or an
// entry point is missing, and the first use of libjpeg, OpenJPEG, jbig2dec
// and FreeType from two threads at once in a fresh process (the death
// test's child runs this program again), each thread through the code that
// needs the library.

#include "DOD/COS/Filter/JBIG2Filter.h"
#include "DOD/COS/Filter/JPXFilter.h"
#include "DOD/Util/FTFace.h"
#include "DOD/Util/Libfreetype.h"
#include "DOD/Util/Libjpeg.h"
#include "platform/ImagingKit/JBIG2Codec.h"
#include "platform/ImagingKit/JPEG2000Codec.h"
#include "platform/System/SharedLibrary.h"

#include "dod/FilterTestSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

using namespace CorvantaTest;
namespace Platform = Corvanta::Platform;
namespace Util = Corvanta::DOD::Util;
namespace FreeType = Corvanta::DOD::FreeType;

namespace {

struct OneEntry {
    const char* (*zlibVersion)() = nullptr;
};

struct MissingEntry {
    const char* (*zlibVersion)() = nullptr;
    void (*nothing)() = nullptr;
};

} // namespace

TEST(LazyLibraries, TheLoaderNamesWhatIsMissingAndKeepsItsAnswer)
{
    using Platform::LoadedLibrary;
    using Platform::SharedLibrary;
    const LoadedLibrary<OneEntry> none("libcorvanta-no-such-library.so.1", [](SharedLibrary& l, OneEntry& e) {
        return l.Bind("zlibVersion", e.zlibVersion);
    });
    std::string why;
    EXPECT_EQ(none.Find(&why), nullptr);
    EXPECT_NE(why.find("libcorvanta-no-such-library.so.1"), std::string::npos) << why;
    // Without a place for the reason the answer is the same.
    EXPECT_EQ(none.Find(), nullptr);

    const LoadedLibrary<MissingEntry> partial("libz.so.1", [](SharedLibrary& l, MissingEntry& e) {
        return l.Bind("zlibVersion", e.zlibVersion) && l.Bind("corvanta_no_such_entry", e.nothing);
    });
    why.clear();
    EXPECT_EQ(partial.Find(&why), nullptr);
    EXPECT_NE(why.find("libz.so.1"), std::string::npos) << why;
    EXPECT_NE(why.find("corvanta_no_such_entry"), std::string::npos) << why;

    const LoadedLibrary<OneEntry> zlib(
        "libz.so.1", [](SharedLibrary& l, OneEntry& e) { return l.Bind("zlibVersion", e.zlibVersion); });
    why = "untouched";
    ASSERT_NE(zlib.Find(&why), nullptr);
    EXPECT_EQ(std::string(zlib.Find()->zlibVersion()).compare(0, 2, "1."), 0);
    EXPECT_EQ(why, "untouched");
}

namespace {

// A gray picture with smooth and sharp changes.
std::string GrayPicture(std::uint32_t width, std::uint32_t height, std::uint32_t seed)
{
    std::string samples(std::size_t(width) * height, '\0');
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            samples[std::size_t(y) * width + x] = static_cast<char>((x * 3 + y * 5 + seed * 17) % 256 < 128 ? 40 : 210);
    return samples;
}

// Largest difference of two sample strings of the same length, 256 when the
// lengths differ.
int Farthest(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return 256;
    int far = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        far = std::max(far, std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])));
    return far;
}

COS::ObjectPtr GrayImage(std::uint32_t width, std::uint32_t height, int bits)
{
    return Dict({{"Width", Int(width)}, {"Height", Int(height)}, {"BitsPerComponent", Int(bits)}});
}

// Each use codes and decodes its own picture; true when it got it back.
bool UseLibjpeg(int i)
{
    const std::uint32_t w = 97 + 31 * i, h = 41 + 7 * i;
    const std::string in = GrayPicture(w, h, i);
    std::string data = in;
    COS::ObjectPtr parms;
    Filter::DCTEncode(data, parms, w, h, 8, "DeviceGray", 100);
    Filter::DCTDecode(data, *GrayImage(w, h, 8), nullptr, nullptr);
    return Farthest(data, in) <= 24;
}

bool UseOpenJPEG(int i)
{
    const std::uint32_t w = 64 + 16 * i, h = 33 + 5 * i;
    const std::string in = GrayPicture(w, h, i);
    std::string data = in;
    COS::ObjectPtr image = GrayImage(w, h, 8);
    Filter::JPXEncode(data, *image, w, h, 8, "DeviceGray", 100);
    Filter::JPXDecode(data, *image, nullptr);
    return Farthest(data, in) <= 24;
}

bool UseJbig2dec(int i)
{
    const std::uint32_t w = 200 + 40 * i, h = 30 + 3 * i;
    std::string in((w + 7) / 8 * h, '\0');
    for (std::size_t k = 0; k < in.size(); ++k)
        in[k] = static_cast<char>((k * 37 + i * 11) % 7 == 0 ? 0xF0 : 0x00);
    // Pad bits stay white, as the decoder gives them.
    const std::uint32_t tail = w % 8;
    for (std::uint32_t y = 0; y < h && tail; ++y)
        in[(y + 1) * ((w + 7) / 8) - 1] &= static_cast<char>(0xFF << (8 - tail));
    std::string data = in;
    COS::ObjectPtr parms;
    Filter::JBIG2Encode(data, parms, w, h, 1);
    Filter::JBIG2Decode(data, COS::ConstObjectPtr(), nullptr);
    return data == in;
}

bool UseFreeType(int i)
{
    const char* const fonts[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"};
    const auto library = std::make_shared<FreeType::Library>();
    FreeType::Face face(library, fonts[i]);
    if (!face.SetCharmap(FreeType::Face::Unicode))
        return false;
    const FreeType::GID gid = face.GetGID(static_cast<unsigned long>('M'));
    return gid != 0 && face.GetGlyphHorAdvance(gid, FT_LOAD_NO_SCALE) > 0.5;
}

// Two threads use the library at once, both starting together; whether it
// was found and both uses worked, on stderr.
bool UseFromTwoThreadsAtOnce(const std::function<bool(int)>& use, const std::function<bool()>& found)
{
    std::atomic<int> waiting{2};
    bool worked[2] = {false, false};
    auto run = [&](int i) {
        waiting.fetch_sub(1);
        while (waiting.load() > 0)
            std::this_thread::yield();
        try {
            worked[i] = use(i);
        } catch (...) {
        }
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    first.join();
    second.join();
    const bool there = found();
    std::fprintf(stderr, "found %d, worked %d %d\n", there, worked[0], worked[1]);
    return there && worked[0] && worked[1];
}

} // namespace

class LazyLibrariesFirstUse : public FilterTest {};

TEST_F(LazyLibrariesFirstUse, FromTwoThreadsAtOnce)
{
    const struct {
        const char* library;
        std::function<bool(int)> use;
        std::function<bool()> found;
    } cases[] = {
        {"libjpeg", UseLibjpeg, [] { return Util::FindLibjpeg() != nullptr; }},
        {"OpenJPEG", UseOpenJPEG, [] { return Platform::ImagingKit::JP2_Library_Unavailable().empty(); }},
        {"jbig2dec", UseJbig2dec, [] { return Platform::ImagingKit::JB2_Library_Unavailable().empty(); }},
        {"FreeType", UseFreeType, [] { return Util::FindLibfreetype() != nullptr; }},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        EXPECT_EXIT(std::exit(UseFromTwoThreadsAtOnce(c.use, c.found) ? 0 : 1), ::testing::ExitedWithCode(0),
                    "found 1, worked 1 1");
    }
}
