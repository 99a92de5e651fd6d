// Which pictures of a page are its scan: a picture of at least three
// quarters of the page each way, or strips (or tiles) drawn edge to edge,
// or a little over one another, that together fill most of the page.
// Pictures apart from each other, in an L, of part of the page, or a stamp
// over the strips are none. A US Letter
// page of 612 by 792 points, boxes y down.

#include "converter/Layout/Draw.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using Corvanta::VUD::PictureBox;
using Corvanta::VUD::PicturesOfMostOfPage;

constexpr double kWidth = 612.0;
constexpr double kLength = 792.0;

// `count` strips across the page from `top` to `bottom`, each `gap` points
// short of the next (negative: over it).
std::vector<PictureBox> Strips(int count, double top, double bottom, double gap)
{
    std::vector<PictureBox> boxes;
    const double step = (bottom - top) / count;
    for (int k = 0; k < count; ++k)
        boxes.push_back({0.0, top + k * step, kWidth, top + (k + 1) * step - gap});
    return boxes;
}

TEST(PictureOfMostOfPage, StripsEdgeToEdgeAreOnePictureOfThePage)
{
    struct Case {
        const char* what;
        std::vector<PictureBox> pictures;
        std::size_t at;
        bool page;
    } cases[] = {
        {"one picture of the whole page", {{0, 0, kWidth, kLength}}, 0, true},
        {"one picture of 80 % each way", {{40, 60, 40 + 0.8 * kWidth, 60 + 0.8 * kLength}}, 0, true},
        {"one picture of 70 % of the height", {{0, 0, kWidth, 0.7 * kLength}}, 0, false},
        {"one picture beyond the page, 60 % of it on the page", {{0, 0.4 * kLength, kWidth, 2 * kLength}}, 0, false},
        {"two halves edge to edge", Strips(2, 0, kLength, 0), 1, true},
        {"four strips half a point apart", Strips(4, 0, kLength, 0.5), 2, true},
        {"three strips over one another by 2 points", Strips(3, 0, kLength, -2), 0, true},
        {"forty strips of a page", Strips(40, 0, kLength, 0), 17, true},
        {"two halves 40 points apart", {{0, 0, kWidth, 372}, {0, 412, kWidth, kLength}}, 0, false},
        {"strips of 70 % of the height", Strips(3, 0, 0.7 * kLength, 0), 1, false},
        {"an L of two bands", {{0, 0, kWidth, 100}, {0, 100, 100, kLength}}, 0, false},
        {"a stamp over strips of the page",
         {{0, 0, 100, 100}, {0, 0, kWidth, 396}, {0, 396, kWidth, kLength}},
         0,
         false},
        {"the strips under a stamp", {{0, 0, 100, 100}, {0, 0, kWidth, 396}, {0, 396, kWidth, kLength}}, 2, true},
        {"four tiles of a grid",
         {{0, 0, 306, 396}, {306, 0, kWidth, 396}, {0, 396, 306, kLength}, {306, 396, kWidth, kLength}},
         3,
         true},
    };
    for (const Case& c : cases) {
        const std::vector<bool> page = PicturesOfMostOfPage(c.pictures, kWidth, kLength);
        ASSERT_EQ(page.size(), c.pictures.size()) << c.what;
        EXPECT_EQ(page[c.at], c.page) << c.what;
    }
    // A page without extent has no picture of it.
    EXPECT_EQ(PicturesOfMostOfPage({{0, 0, kWidth, kLength}}, 0.0, kLength), std::vector<bool>{false});
    // Past the grouping bound, strips are measured one by one.
    EXPECT_FALSE(
        PicturesOfMostOfPage(Strips(Corvanta::VUD::kMostPicturesGrouped + 1, 0, kLength, 0), kWidth, kLength)[0]);
}

} // namespace
