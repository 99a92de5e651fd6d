/*
 * Loads and saves 8-bit gray or RGB images with libpng, reduces colour to gray, and compares two
 * images while tolerating shifts of one pixel. A comparison first marks the pixels without a close
 * match nearby in the other image, then groups the marks into connected regions, and judges by
 * both the total share and the largest region. The difference map draws the same marks, so it
 * shows what the comparison counted.
 */
#include "support/ImageCompare.h"

#include <png.h>

#include <cstring>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace Corvanta {
namespace TestSupport {

// A failure to read the header leaves `out` untouched, but a later decoding failure leaves it with
// the new size and unreliable pixels. `error` may be null.
bool ReadPng(const std::string& path, Image& out, std::string* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = path + ": " + why;
        return false;
    };
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return fail(image.message);
    // The file's own format must be examined before it is overwritten. The format set next is a
    // request: libpng converts palette, 16-bit and alpha images to plain 8-bit gray or RGB.
    const bool gray = (image.format & PNG_FORMAT_FLAG_COLOR) == 0;
    image.format = gray ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    out.width = image.width;
    out.height = image.height;
    out.channels = gray ? 1 : 3;
    // The size macro depends on the format chosen above: 10 x 4 pixels take 40 bytes in gray and
    // 120 in RGB.
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    // With no alpha in the output, transparent pixels are blended onto this background.
    png_color white = {255, 255, 255};
    if (!png_image_finish_read(&image, &white, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return fail(image.message);
    }
    return true;
}

// Any channel count but 1 is written as RGB, so `pixels` must then hold three bytes per pixel, in
// rows without padding.
bool WritePng(const std::string& path, const Image& in)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = in.width;
    image.height = in.height;
    image.format = in.channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, in.pixels.data(), 0, nullptr) != 0;
}

// `convert` gets packed RGB triples from 0 to 1, an output array and the number of colours, and is
// called at most once. A gray input is copied without it.
Image ToGray(const Image& rgb, const std::function<void(const double*, double*, std::size_t)>& convert)
{
    Image out;
    out.width = rgb.width;
    out.height = rgb.height;
    out.channels = 1;
    out.pixels.resize(std::size_t(rgb.width) * rgb.height);
    if (rgb.channels == 1) {
        out.pixels = rgb.pixels;
        return out;
    }
    // Renders hold few colours: convert each once.
    std::map<std::uint32_t, std::uint8_t> known;
    // Colours in order of first appearance; index k links a key to its triple in `in` and its
    // result in `gray`.
    std::vector<std::uint32_t> keys;
    const std::size_t n = out.pixels.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t key =
            std::uint32_t(rgb.pixels[3 * i]) << 16 | std::uint32_t(rgb.pixels[3 * i + 1]) << 8 | rgb.pixels[3 * i + 2];
        if (known.emplace(key, 0).second)
            keys.push_back(key);
    }
    std::vector<double> in(keys.size() * 3), gray(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        in[3 * k] = (keys[k] >> 16 & 255) / 255.0;
        in[3 * k + 1] = (keys[k] >> 8 & 255) / 255.0;
        in[3 * k + 2] = (keys[k] & 255) / 255.0;
    }
    if (!keys.empty())
        convert(in.data(), gray.data(), keys.size());
    // Clamping comes before the narrowing: 1.01 would otherwise round to 258 and wrap to 2. A gray
    // of 0.5 gives 127.5, rounded to 128.
    for (std::size_t k = 0; k < keys.size(); ++k)
        known[keys[k]] = std::uint8_t(std::lround(std::clamp(gray[k], 0.0, 1.0) * 255.0));
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t key =
            std::uint32_t(rgb.pixels[3 * i]) << 16 | std::uint32_t(rgb.pixels[3 * i + 1]) << 8 | rgb.pixels[3 * i + 2];
        out.pixels[i] = known[key];
    }
    return out;
}

namespace {

// Pixels of `a` farther than the threshold from every pixel of b's 3 x 3
// neighbourhood.
void MarkOneWay(const Image& a, const Image& b, int threshold, std::vector<std::uint8_t>& mark)
{
    const int w = int(a.width), h = int(a.height), channels = int(a.channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // One more than the largest possible channel difference, so any neighbour lowers it.
            // The loops stop as soon as one neighbour is within the threshold.
            int best = 256;
            for (int dy = -1; dy <= 1 && best > threshold; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h)
                    continue;
                for (int dx = -1; dx <= 1 && best > threshold; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= w)
                        continue;
                    // The distance of two pixels is their largest channel difference: (10, 20, 30)
                    // and (12, 50, 30) are 30 apart.
                    int worst = 0;
                    for (int c = 0; c < channels; ++c)
                        worst = std::max(worst, std::abs(int(a.At(x, y, c)) - int(b.At(xx, yy, c))));
                    best = std::min(best, worst);
                }
            }
            if (best > threshold)
                mark[std::size_t(y) * w + x] = 1;
        }
    }
}

// Both directions are needed. For a lone black dot in white `b` and an all-white `a`, each pixel
// of `a` finds white nearby and nothing is marked; only the pass from `b` marks the dot. The
// images must have equal sizes and channels.
std::vector<std::uint8_t> Differing(const Image& a, const Image& b, int threshold)
{
    std::vector<std::uint8_t> mark(std::size_t(a.width) * a.height, 0);
    MarkOneWay(a, b, threshold, mark);
    MarkOneWay(b, a, threshold, mark);
    return mark;
}

} // namespace

Comparison CompareImages(const Image& a, const Image& b, int threshold, double maxShare, double maxRegionShare)
{
    Comparison result;
    result.sameSize = a.width == b.width && a.height == b.height && a.channels == b.channels;
    if (!result.sameSize || a.pixels.empty())
        return result;
    result.pixels = std::size_t(a.width) * a.height;
    std::vector<std::uint8_t> mark = Differing(a, b, threshold);

    // Regions of differing pixels, 8-connected.
    std::vector<std::size_t> stack;
    const int w = int(a.width), h = int(a.height);
    // A mark is 0 for a match, 1 for a difference not yet visited and 2 for one already counted in
    // a region.
    for (std::size_t i = 0; i < mark.size(); ++i) {
        if (mark[i] != 1)
            continue;
        ++result.differing;
        std::size_t size = 0;
        stack.push_back(i);
        // Marked when pushed, not when popped, so no pixel enters the stack twice.
        mark[i] = 2;
        while (!stack.empty()) {
            const std::size_t p = stack.back();
            stack.pop_back();
            ++size;
            const int x = int(p % w), y = int(p / w);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h)
                        continue;
                    const std::size_t q = std::size_t(yy) * w + xx;
                    if (mark[q] == 1) {
                        mark[q] = 2;
                        ++result.differing;
                        stack.push_back(q);
                    }
                }
        }
        result.largestRegion = std::max(result.largestRegion, size);
    }

    // Unlike the marks, this error compares each sample with the one at the same place, so a shift
    // of one pixel lowers the PSNR without affecting `agrees`.
    double squares = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const double d = double(a.pixels[i]) - double(b.pixels[i]);
        squares += d * d;
    }
    const double mse = squares / double(a.pixels.size());
    // Equal images would divide by zero, so they get a fixed 99. A mean square error of 65.025
    // gives 30 dB.
    result.psnr = mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
    // The first limit is exclusive and the second inclusive: a `maxRegionShare` of 0 accepts
    // images without differences, a `maxShare` of 0 accepts none.
    result.agrees = result.DifferingShare() < maxShare && result.RegionShare() <= maxRegionShare;
    return result;
}

// Differing pixels are black on white. Images of unequal size or channels give an all-white map of
// the size of `a`, just as equal images do.
Image DifferenceMap(const Image& a, const Image& b, int threshold)
{
    Image out;
    out.width = a.width;
    out.height = a.height;
    out.channels = 1;
    out.pixels.assign(std::size_t(a.width) * a.height, 255);
    if (a.width != b.width || a.height != b.height || a.channels != b.channels)
        return out;
    const std::vector<std::uint8_t> mark = Differing(a, b, threshold);
    for (std::size_t i = 0; i < mark.size(); ++i)
        if (mark[i])
            out.pixels[i] = 0;
    return out;
}

std::string Comparison::Describe() const
{
    if (!sameSize)
        return "sizes differ";
    char text[160];
    std::snprintf(text, sizeof text, "%.3f%% of the pixels differ, largest region %.4f%%, PSNR %.1f dB",
                  100 * DifferingShare(), 100 * RegionShare(), psnr);
    return text;
}

} // namespace TestSupport
} // namespace Corvanta
