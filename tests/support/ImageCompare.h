#pragma once
// Comparing a render with the renders of other programs.
//
// The metric: for each pixel of one image, the smallest largest-channel
// difference between it and the 3 x 3 neighbourhood of the same place in
// the other image, taken both ways (so that edges placed a pixel apart do
// not count). A pixel differs when that value exceeds the threshold in
// either direction. Two renders agree when fewer than `maxShare` of the
// pixels differ and no 8-connected region of differing pixels is larger
// than `maxRegionShare` of the area compared. The PSNR over all channels
// is reported beside.
//
// Gray renders are compared with a reference's RGB render turned gray by
// the caller's conversion (the system's own colour transform), because the
// reference programs weigh channels by fixed luma factors instead.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvanta {
namespace TestSupport {

struct Image {
    unsigned width = 0;
    unsigned height = 0;
    // 1 gray, 3 RGB; rows top first, packed.
    unsigned channels = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t At(unsigned x, unsigned y, unsigned c) const
    {
        return pixels[(std::size_t(y) * width + x) * channels + c];
    }
};

// Reads an 8-bit (or 16-bit, taken to 8) gray or RGB PNG, alpha dropped over
// white, palettes expanded. False with `error` set on failure.
bool ReadPng(const std::string& path, Image& out, std::string* error = nullptr);
bool WritePng(const std::string& path, const Image& image);

// The image with every pixel turned gray by `convert` (n RGB triples of 0
// to 1 into n gray values of 0 to 1), one call per distinct colour batch.
Image ToGray(const Image& rgb, const std::function<void(const double* rgb, double* gray, std::size_t n)>& convert);

struct Comparison {
    bool sameSize = false;
    std::size_t pixels = 0;
    std::size_t differing = 0;
    std::size_t largestRegion = 0;
    double psnr = 0;
    // Within the bounds asked.
    bool agrees = false;

    double DifferingShare() const { return pixels ? double(differing) / pixels : 0; }
    double RegionShare() const { return pixels ? double(largestRegion) / pixels : 0; }
    std::string Describe() const;
};

Comparison CompareImages(const Image& a, const Image& b, int threshold = 48, double maxShare = 0.005,
                         double maxRegionShare = 0.001);

// The image of the differing pixels (black on white), for looking at.
Image DifferenceMap(const Image& a, const Image& b, int threshold = 48);

} // namespace TestSupport
} // namespace Corvanta
