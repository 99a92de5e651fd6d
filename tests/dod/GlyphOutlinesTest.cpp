// Glyph outlines and bitmaps of the page renderer over Debian's fonts: the
// outline cache decomposes a glyph once however often it is placed, keeps
// faces apart, keeps fractional sizes, and clamps sizes that FreeType or the
// 26.6 coordinates cannot hold. Tests skip when a font package is absent.

#include "DOD/DAL/Rendering/GlyphOutlines.h"

#include "support/ScratchDir.h"

#include <agg_bounding_rect.h>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace Corvanta;
using DOD::DAL::Rendering::GlyphBitmap;
using DOD::DAL::Rendering::GlyphBitmapCache;
using DOD::DAL::Rendering::GlyphOutlines;
using DOD::FreeType::Face;
using DOD::FreeType::GID;
using DOD::FreeType::Library;

namespace {

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kNimbusOTF[] = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

#define REQUIRE_FONT(path)                                                                                             \
    do {                                                                                                               \
        if (!TestSupport::Exists(path))                                                                                \
            GTEST_SKIP() << "font not installed: " << (path);                                                          \
    } while (0)

Face::Ptr OpenFace(const char* path)
{
    static Library::Ptr library = std::make_shared<Library>();
    return std::make_shared<Face>(library, DOD::Util::U8String(path));
}

GID GlyphOf(const Face::Ptr& face, char c)
{
    return FT_Get_Char_Index(face->GetHandle(), FT_ULong(c));
}

struct Box {
    double x1, y1, x2, y2;
};

Box BoundsOf(agg::path_storage& path)
{
    Box b{0, 0, 0, 0};
    agg::bounding_rect_single(path, 0, &b.x1, &b.y1, &b.x2, &b.y2);
    return b;
}

std::vector<double> Vertices(agg::path_storage& path)
{
    std::vector<double> out;
    path.rewind(0);
    double x, y;
    unsigned cmd;
    while (!agg::is_stop(cmd = path.vertex(&x, &y))) {
        if (agg::is_vertex(cmd)) {
            out.push_back(x);
            out.push_back(y);
        }
    }
    return out;
}

TEST(GlyphOutlinesTest, OutlineSizeClampsAndRefusesDegenerateSizes)
{
    struct Case {
        double in, out;
    } cases[] = {
        {0.0, 0.0},
        {-3.0, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {std::numeric_limits<double>::infinity(), 0.0},
        {0.01, GlyphOutlines::kMinPixelsPerEm},
        {12.5, 12.5},
        {1e12, GlyphOutlines::kMaxPixelsPerEm},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlyphOutlines::OutlineSize(c.in), c.out) << c.in;
}

TEST(GlyphOutlinesTest, RepeatedGlyphAtNewPositionsIsDecomposedOnceAndPlacedExactly)
{
    REQUIRE_FONT(kDejaVu);
    Face::Ptr face = OpenFace(kDejaVu);
    GlyphOutlines glyphs;
    ASSERT_TRUE(glyphs.Select(face, 20.0));
    const GID a = GlyphOf(face, 'A');
    const agg::trans_affine unit(0.5, 0.0, 0.0, 0.5, 0.0, 0.0);

    agg::path_storage atOrigin;
    ASSERT_TRUE(glyphs.Append(a, unit, 1.0, atOrigin));
    std::vector<double> origin = Vertices(atOrigin);
    ASSERT_FALSE(origin.empty());

    const double dx[] = {10.3, -250.75, 1000.125};
    for (double shift : dx) {
        agg::path_storage moved;
        agg::trans_affine placed = unit;
        placed.tx = shift;
        placed.ty = shift / 2;
        ASSERT_TRUE(glyphs.Append(a, placed, 1.0, moved));
        std::vector<double> v = Vertices(moved);
        ASSERT_EQ(v.size(), origin.size());
        for (std::size_t i = 0; i < v.size(); i += 2) {
            EXPECT_NEAR(v[i], origin[i] + shift, 1e-9);
            EXPECT_NEAR(v[i + 1], origin[i + 1] + shift / 2, 1e-9);
        }
    }
    EXPECT_EQ(glyphs.Decompositions(), 1u);

    // A new linear part is a new outline.
    agg::path_storage turned;
    ASSERT_TRUE(glyphs.Append(a, agg::trans_affine(0.0, 0.5, -0.5, 0.0, 0.0, 0.0), 1.0, turned));
    EXPECT_EQ(glyphs.Decompositions(), 2u);
}

TEST(GlyphOutlinesTest, TwoFacesAtTheSameSizeAndMatrixDoNotShareOutlines)
{
    REQUIRE_FONT(kDejaVu);
    REQUIRE_FONT(kNimbusOTF);
    Face::Ptr dejavu = OpenFace(kDejaVu);
    Face::Ptr nimbus = OpenFace(kNimbusOTF);
    GlyphOutlines glyphs;
    const agg::trans_affine m(1.0, 0.0, 0.0, 1.0, 5.0, 5.0);

    agg::path_storage first, second, again;
    ASSERT_TRUE(glyphs.Select(dejavu, 40.0));
    ASSERT_TRUE(glyphs.Append(GlyphOf(dejavu, 'g'), m, 1.0, first));
    ASSERT_TRUE(glyphs.Select(nimbus, 40.0));
    ASSERT_TRUE(glyphs.Append(GlyphOf(nimbus, 'g'), m, 1.0, second));
    EXPECT_NE(Vertices(first), Vertices(second));
    ASSERT_TRUE(glyphs.Select(dejavu, 40.0));
    ASSERT_TRUE(glyphs.Append(GlyphOf(dejavu, 'g'), m, 1.0, again));
    EXPECT_EQ(Vertices(first), Vertices(again));
    EXPECT_EQ(glyphs.Decompositions(), 2u);
}

TEST(GlyphOutlinesTest, ManyMatricesAndSizesOutgrowTheCacheAndStayExact)
{
    // Every size and linear part is a font of its own in the outline cache,
    // which holds a bounded number of them: a page of glyphs at a hundred
    // rotations and sizes goes past that bound, and each outline is still
    // the one a fresh cache gives (and the sanitizer build sees no copy of
    // the cache's table onto itself).
    REQUIRE_FONT(kDejaVu);
    Face::Ptr face = OpenFace(kDejaVu);
    GlyphOutlines glyphs;
    const GID a = GlyphOf(face, 'a');
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 100; ++i) {
            const double angle = i * 0.05;
            const double size = 10.0 + i % 7;
            const agg::trans_affine m(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 3.0, 4.0);
            agg::path_storage path;
            ASSERT_TRUE(glyphs.Select(face, size));
            ASSERT_TRUE(glyphs.Append(a, m, 1.0, path)) << i;
            GlyphOutlines fresh;
            agg::path_storage expected;
            ASSERT_TRUE(fresh.Select(face, size));
            ASSERT_TRUE(fresh.Append(a, m, 1.0, expected));
            ASSERT_EQ(Vertices(path), Vertices(expected)) << round << " " << i;
        }
    // The second round found nothing cached from the first beyond the bound.
    EXPECT_GT(glyphs.Decompositions(), 100u);
}

TEST(GlyphOutlinesTest, FractionalSizesAreKept)
{
    REQUIRE_FONT(kDejaVu);
    Face::Ptr face = OpenFace(kDejaVu);
    GlyphOutlines glyphs;
    const GID h = GlyphOf(face, 'H');
    agg::path_storage small, large;
    ASSERT_TRUE(glyphs.Select(face, 12.5));
    ASSERT_TRUE(glyphs.Append(h, agg::trans_affine(), 1.0, small));
    ASSERT_TRUE(glyphs.Select(face, 25.0));
    ASSERT_TRUE(glyphs.Append(h, agg::trans_affine(), 1.0, large));
    const Box s = BoundsOf(small), l = BoundsOf(large);
    // Cap height of DejaVu Sans is 0.729 em: 9.11 pixels at 12.5, not 8.75 at 12.
    EXPECT_NEAR(s.y2 - s.y1, 0.729 * 12.5, 0.1);
    EXPECT_NEAR((l.y2 - l.y1) / (s.y2 - s.y1), 2.0, 0.02);
}

TEST(GlyphOutlinesTest, HugeAndTinyGlyphsStayWithinTheirPlace)
{
    REQUIRE_FONT(kDejaVu);
    Face::Ptr face = OpenFace(kDejaVu);
    GlyphOutlines glyphs;
    const GID h = GlyphOf(face, 'H');
    // A glyph of 1e7 and one of 0.05 pixels per em: outlines at the clamped
    // size, scaled back by the glyph matrix.
    const double sizes[] = {1e7, 0.05};
    for (double k : sizes) {
        const double size = GlyphOutlines::OutlineSize(k);
        ASSERT_TRUE(glyphs.Select(face, size));
        agg::path_storage path;
        const double scale = k / size / k; // one em of user space
        ASSERT_TRUE(glyphs.Append(h, agg::trans_affine(scale, 0, 0, scale, 0, 0), 1.0, path)) << k;
        const Box b = BoundsOf(path);
        // Within 1/64 unit of the cap height at one unit per em; at the
        // smallest size the outline is hinted by nothing but rounded to
        // 1/64 of a pixel, so allow that share of an em.
        EXPECT_NEAR(b.y2 - b.y1, 0.729, size < 2 ? 0.2 : 0.02) << k;
        EXPECT_GT(b.x2 - b.x1, 0.0) << k;
    }
}

TEST(GlyphOutlinesTest, GlyphZeroAndMissingFaceDrawNothing)
{
    REQUIRE_FONT(kDejaVu);
    GlyphOutlines glyphs;
    agg::path_storage path;
    EXPECT_FALSE(glyphs.Append(5, agg::trans_affine(), 1.0, path)); // no face yet
    EXPECT_FALSE(glyphs.Select(nullptr, 10.0));
    Face::Ptr face = OpenFace(kDejaVu);
    EXPECT_FALSE(glyphs.Select(face, 0.0));
    ASSERT_TRUE(glyphs.Select(face, 10.0));
    EXPECT_FALSE(glyphs.Append(0, agg::trans_affine(), 1.0, path));
    EXPECT_FALSE(glyphs.Append(face->GetHandle()->num_glyphs + 10, agg::trans_affine(), 1.0, path));
    EXPECT_EQ(path.total_vertices(), 0u);
    // The space glyph has no outline: found, nothing appended.
    EXPECT_TRUE(glyphs.Append(GlyphOf(face, ' '), agg::trans_affine(), 1.0, path));
    EXPECT_EQ(path.total_vertices(), 0u);
}

TEST(GlyphOutlinesTest, BitmapGlyphIsCoverageTopRowFirst)
{
    REQUIRE_FONT(kDejaVu);
    Face::Ptr face = OpenFace(kDejaVu);
    GlyphOutlines glyphs;
    ASSERT_TRUE(glyphs.Select(face, 24.0));
    GlyphBitmap bitmap;
    // 'T': its bar is the top rows, its stem a narrow column below.
    ASSERT_TRUE(glyphs.RenderBitmap(GlyphOf(face, 'T'), bitmap));
    ASSERT_GT(bitmap.width, 8);
    ASSERT_GT(bitmap.rows, 8);
    ASSERT_EQ(bitmap.coverage.size(), std::size_t(bitmap.width * bitmap.rows));
    EXPECT_NEAR(bitmap.top, 0.729 * 24, 1.0);
    auto rowInk = [&](int y) {
        unsigned sum = 0;
        for (int x = 0; x < bitmap.width; ++x)
            sum += bitmap.coverage[std::size_t(y * bitmap.width + x)];
        return sum;
    };
    EXPECT_GT(rowInk(0), 3 * rowInk(bitmap.rows - 1));
    GlyphBitmap none;
    EXPECT_FALSE(glyphs.RenderBitmap(0, none));

    // Stretched along one axis: that axis shrinks by the stretch, the other
    // keeps its pixels; a stretch outside (0, 1] gives none.
    struct Case {
        double stretchX, stretchY;
    } cases[] = {{0.5, 1.0}, {1.0, 0.5}, {0.25, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stretchX) + " " + std::to_string(c.stretchY));
        GlyphBitmap stretched;
        ASSERT_TRUE(glyphs.RenderBitmap(GlyphOf(face, 'T'), stretched, 0.0, 0.0, c.stretchX, c.stretchY));
        EXPECT_NEAR(stretched.width, bitmap.width * c.stretchX, 1.5);
        EXPECT_NEAR(stretched.rows, bitmap.rows * c.stretchY, 1.5);
        EXPECT_NEAR(stretched.top, bitmap.top * c.stretchY, 1.0);
    }
    for (double bad : {0.0, -0.5, 1.5, std::nan("")}) {
        GlyphBitmap refused;
        EXPECT_FALSE(glyphs.RenderBitmap(GlyphOf(face, 'T'), refused, 0.0, 0.0, bad, 1.0)) << bad;
        EXPECT_FALSE(glyphs.Bitmap(GlyphOf(face, 'T'), 0.0, 0.0, 1.0, bad)) << bad;
    }
}

// Keeps the process's bitmap cache as the test found it.
struct CacheScope {
    CacheScope() { GlyphBitmapCache::Instance().Clear(); }
    ~CacheScope()
    {
        GlyphBitmapCache::Instance().SetLimit(0);
        GlyphBitmapCache::Instance().Clear();
    }
};

bool SameBitmap(const GlyphBitmap& a, const GlyphBitmap& b)
{
    return a.width == b.width && a.rows == b.rows && a.left == b.left && a.top == b.top && a.coverage == b.coverage;
}

// A long document's fonts come and go: the bitmaps of a face that was freed
// can never be found again, and they leave the cache once it has grown past
// its first sweep mark, long before its limit would drop them.
TEST(GlyphBitmapCacheTest, TheBitmapsOfFreedFacesLeaveTheCache)
{
    REQUIRE_FONT(kDejaVu);
    CacheScope scope;
    GlyphBitmapCache& cache = GlyphBitmapCache::Instance();
    const auto fill = [&](const Face::Ptr& face, int count) {
        for (int i = 0; i < count; ++i) {
            auto bitmap = std::make_shared<GlyphBitmap>();
            bitmap->width = 32;
            bitmap->rows = 32;
            bitmap->coverage.assign(1024, 0x80);
            GlyphBitmapCache::Key key;
            key.face = face.get();
            key.size = 12;
            key.gid = static_cast<GID>(i);
            cache.Insert(key, face, bitmap);
        }
    };
    // Each face's bitmaps about 0.6 of the sweep mark.
    const int count = static_cast<int>(GlyphBitmapCache::kSweepFloor * 6 / 10 / 1024);
    Face::Ptr first = OpenFace(kDejaVu);
    fill(first, count);
    EXPECT_EQ(cache.Entries(), static_cast<std::size_t>(count));
    first.reset();
    const Face::Ptr second = OpenFace(kDejaVu);
    fill(second, count);
    EXPECT_LT(cache.Bytes(), cache.Limit());
    EXPECT_EQ(cache.Entries(), static_cast<std::size_t>(count)) << "the freed face's bitmaps stayed";
    EXPECT_LT(cache.Bytes(), GlyphBitmapCache::kSweepFloor);
}

TEST(GlyphBitmapCacheTest, BitmapsAreRenderedOncePerFaceSizeGlyphAndQuarterPixelMoveAcrossRenders)
{
    REQUIRE_FONT(kDejaVu);
    CacheScope scope;
    Face::Ptr face = OpenFace(kDejaVu);
    const GID a = GlyphOf(face, 'a');
    // Each row: the size and move asked for by a second render, whether the
    // first render's bitmap (moved by 0.25, 0.5) serves it, and the move of
    // the bitmap FreeType renders for it.
    const struct {
        double size, shiftX, shiftY;
        bool kept;
        double placedX, placedY;
        double stretchX = 1.0, stretchY = 1.0;
    } cases[] = {
        {12.0, 0.25, 0.5, true, 0.25, 0.5},
        {12.0, 0.25 + 0.001, 0.5, true, 0.25, 0.5},
        // Within the same quarter of a pixel, either side.
        {12.0, 0.25 + 0.12, 0.5 - 0.12, true, 0.25, 0.5},
        {12.0, 0.25 - 0.12, 0.5 + 0.12, true, 0.25, 0.5},
        // A quarter of a pixel or more away, on either axis.
        {12.0, 0.5, 0.5, false, 0.5, 0.5},
        {12.0, 0.0, 0.5, false, 0.0, 0.5},
        {12.0, 0.25, 0.75, false, 0.25, 0.75},
        {12.0, 0.25, 0.25, false, 0.25, 0.25},
        {12.0, 0.25, 0.0, false, 0.25, 0.0},
        // Nearer the next quarter than this one.
        {12.0, 0.25 + 0.13, 0.5, false, 0.5, 0.5},
        {12.0, -0.25, -0.5, false, -0.25, -0.5},
        {12.5, 0.25, 0.5, false, 0.25, 0.5},
        {12.0, 0.25, 0.5, false, 0.25, 0.5, 0.8, 1.0},
        {12.0, 0.25, 0.5, false, 0.25, 0.5, 1.0, 0.8},
        {12.0, 0.25, 0.5, true, 0.25, 0.5, 1.0, 1.0 - 1e-7}, // the same 16.16 matrix
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.shiftX) + " " + std::to_string(c.shiftY) + " " +
                     std::to_string(c.stretchX) + " " + std::to_string(c.stretchY));
        GlyphBitmapCache::Instance().Clear();
        GlyphOutlines first;
        ASSERT_TRUE(first.Select(face, 12.0));
        const auto made = first.Bitmap(a, 0.25, 0.5);
        ASSERT_TRUE(made);
        EXPECT_EQ(first.BitmapsRendered(), 1u);
        GlyphOutlines second;
        ASSERT_TRUE(second.Select(face, c.size));
        const auto got = second.Bitmap(a, c.shiftX, c.shiftY, c.stretchX, c.stretchY);
        ASSERT_TRUE(got);
        EXPECT_EQ(second.BitmapsRendered(), c.kept ? 0u : 1u);
        EXPECT_EQ(got == made, c.kept);
        // Whether kept or new, the bitmap is the one FreeType renders at the
        // quarter of a pixel nearest the move asked for.
        GlyphBitmap direct;
        ASSERT_TRUE(second.RenderBitmap(a, direct, c.placedX, c.placedY, c.stretchX, c.stretchY));
        EXPECT_TRUE(SameBitmap(*got, direct));
        // And a move a quarter of a pixel away is seen in the coverage: the
        // bitmaps not kept are not the first one's pixels under a new key.
        if (!c.kept && c.size == 12.0 && c.stretchX == 1.0 && c.stretchY == 1.0) {
            EXPECT_FALSE(SameBitmap(*got, *made));
        }
    }
    EXPECT_FALSE(GlyphOutlines().Bitmap(a));
}

TEST(GlyphBitmapCacheTest, FacesAreToldApartByTheObjectsTheCacheWatches)
{
    REQUIRE_FONT(kDejaVu);
    REQUIRE_FONT(kNimbusOTF);
    CacheScope scope;
    GlyphBitmapCache& cache = GlyphBitmapCache::Instance();
    Face::Ptr dejaVu = OpenFace(kDejaVu);
    Face::Ptr nimbus = OpenFace(kNimbusOTF);
    GlyphOutlines glyphs;
    ASSERT_TRUE(glyphs.Select(dejaVu, 20.0));
    ASSERT_TRUE(glyphs.Bitmap(GlyphOf(dejaVu, 'g')));
    GlyphBitmapCache::Key key;
    key.face = dejaVu.get();
    key.size = 20.0;
    key.gid = GlyphOf(dejaVu, 'g');
    EXPECT_TRUE(cache.Find(key, dejaVu));
    // Another face under the same key, as a face made where a freed one was
    // would be: not the watched object, so nothing is found and the stale
    // entry goes.
    EXPECT_FALSE(cache.Find(key, nimbus));
    EXPECT_FALSE(cache.Find(key, dejaVu));
    EXPECT_EQ(cache.Entries(), 0u);
    // Made anew for the face it was asked for.
    EXPECT_TRUE(glyphs.Bitmap(GlyphOf(dejaVu, 'g')));
    EXPECT_EQ(glyphs.BitmapsRendered(), 2u);
    EXPECT_TRUE(cache.Find(key, dejaVu));
}

TEST(GlyphBitmapCacheTest, CacheStaysWithinItsLimitDroppingTheLeastRecentlyUsed)
{
    REQUIRE_FONT(kDejaVu);
    CacheScope scope;
    GlyphBitmapCache& cache = GlyphBitmapCache::Instance();
    Face::Ptr face = OpenFace(kDejaVu);
    GlyphOutlines glyphs;
    ASSERT_TRUE(glyphs.Select(face, 30.0));
    const auto keyOf = [&](char c) {
        GlyphBitmapCache::Key key;
        key.face = face.get();
        key.size = 30.0;
        key.gid = GlyphOf(face, c);
        return key;
    };
    ASSERT_TRUE(glyphs.Bitmap(GlyphOf(face, 'A')));
    const std::size_t one = cache.Bytes();
    ASSERT_GT(one, 0u);
    // Room for about four glyphs of this size.
    cache.SetLimit(one * 4 + one / 2);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char c : letters) {
        ASSERT_TRUE(glyphs.Bitmap(GlyphOf(face, c)));
        // 'A' used again before each new glyph: it stays.
        ASSERT_TRUE(cache.Find(keyOf('A'), face)) << c;
        EXPECT_LE(cache.Bytes(), cache.Limit());
    }
    EXPECT_TRUE(cache.Find(keyOf('Z'), face));
    EXPECT_FALSE(cache.Find(keyOf('B'), face));
    EXPECT_GE(cache.Entries(), 2u);
    // A lower limit drops entries at once.
    cache.SetLimit(1);
    EXPECT_EQ(cache.Entries(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

} // namespace
